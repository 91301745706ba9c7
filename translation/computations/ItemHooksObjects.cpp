// The hooks of the statistics and of block chains, and the table by value
// type.
#include "basis/base/Errors.h"
#include "translation/computations/ItemHooksImpl.h"

namespace Corvanta::Lang::Translations {

// Explicit instantiation emits the members of ItemHooks for these types in this translation unit;
// the plain types returned below get theirs from ItemHooksNumbers.cpp.
template struct ItemHooks<Simulation::Zelmora::SamplingStats<std::int32_t>>;
template struct ItemHooks<Simulation::Zelmora::SamplingStats<double>>;
template struct ItemHooks<Simulation::Zelmora::TimingStats<std::int32_t>>;
template struct ItemHooks<Simulation::Zelmora::TimingStats<double>>;
template struct ItemHooks<BlockChain>;

// Turns the run-time value type into the static table of the matching C++ type, so the caller gets
// a reference to a shared object and owns nothing. The switch has no default, which lets a
// compiler warn when a new value type is not listed.
const KindHooks& HooksOf(ValueType t) {
    namespace Z = Simulation::Zelmora;
    switch (t) {
        case ValueType::Unit:
            return ItemHooks<Unit>::Table;
        case ValueType::Boolean:
            return ItemHooks<bool>::Table;
        case ValueType::String:
            return ItemHooks<std::string>::Table;
        case ValueType::Int:
            return ItemHooks<std::int32_t>::Table;
        case ValueType::Double:
            return ItemHooks<double>::Table;
        case ValueType::IntSamplingStats:
            return ItemHooks<Z::SamplingStats<std::int32_t>>::Table;
        case ValueType::DoubleSamplingStats:
            return ItemHooks<Z::SamplingStats<double>>::Table;
        case ValueType::IntTimingStats:
            return ItemHooks<Z::TimingStats<std::int32_t>>::Table;
        case ValueType::DoubleTimingStats:
            return ItemHooks<Z::TimingStats<double>>::Table;
        case ValueType::BlockChain:
            return ItemHooks<BlockChain>::Table;
        case ValueType::Function:
            break;
    }
    // Reached by Function and by a value outside the enumeration.
    throw Corvanta::Base::InvalidOperationException("The value type has no kind hooks.");
}

}  // namespace Corvanta::Lang::Translations
