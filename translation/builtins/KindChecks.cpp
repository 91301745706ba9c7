#include "translation/builtins/KindChecks.h"

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::TranslationModule {

using Tags = Translation::Tags;

// The upper bound is exclusive because 2147483647.5 lies halfway and would round to the even
// 2147483648, which does not fit. The lower bound is inclusive because -2147483648.5 rounds to the
// even -2147483648, which does.
std::int32_t IntOfDouble::operator()(double x) const {
    // NaN fails both comparisons and so is refused too.
    if (!(x >= -2147483648.5 && x < 2147483647.5))
        throw Corvanta::Base::OverflowException("Value was either too large or too small for an Int32.");
    // Rounding must follow the range check, since casting a double beyond the int range is
    // undefined behaviour.
    const double r = Corvanta::Base::RoundHalfEven(x);
    return static_cast<std::int32_t>(r);  // within range, checked above
}

std::int32_t TruncateToInt::operator()(double x) const noexcept {
    // NaN has to be taken out first: both comparisons below are false for it, so it would
    // otherwise reach the cast.
    if (std::isnan(x)) return 0;
    // The limit is 2 to the power 31, so 2147483647.9 passes on and truncates to 2147483647, while
    // 2147483648.0 saturates.
    if (x >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (x < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(x));  // within range, checked above
}

namespace {

// The tag is tested before Comp() is read, so the payload is touched only in the matching case.
// Callers return the referenced computation by value and so hand out their own copy.
const TranslationComp& Expect(const Translation& t, Tags tag, const char* message) {
    if (t.TagOf() != tag) ThrowTranslation(message);
    return t.Comp();
}

}  // namespace

TranslationComp ToUnit(const Translation& t) {
    return Expect(t, Tags::UnitTranslation, "Expected to see an unit expression.");
}

// Any nonzero number counts as true, so 2 and -0.5 both give true.
TranslationComp ToBoolean(const Translation& t) {
    namespace TC = TranslationCompModule;
    switch (t.TagOf()) {
        case Tags::BooleanTranslation:
            return t.Comp();
        case Tags::IntTranslation:
            return TC::map<std::int32_t, bool>(BooleanOfInt{}, t.Comp());
        case Tags::DoubleTranslation:
            return TC::map<double, bool>(BooleanOfDouble{}, t.Comp());
        default:
            ThrowTranslation("Expected to see a boolean computation.");
    }
}

// Numbers and booleans are refused here, not formatted as text.
TranslationComp ToString(const Translation& t) {
    return Expect(t, Tags::StringTranslation, "Expected to see a String computation.");
}

// Doubles are rounded, not truncated: 2.5 gives 2, 3.5 gives 4, and 1e10 raises OverflowException,
// not a TranslationException.
TranslationComp ToInt(const Translation& t) {
    namespace TC = TranslationCompModule;
    switch (t.TagOf()) {
        case Tags::IntTranslation:
            return t.Comp();
        case Tags::BooleanTranslation:
            return TC::map<bool, std::int32_t>(IntOfBoolean{}, t.Comp());
        case Tags::DoubleTranslation:
            return TC::map<double, std::int32_t>(IntOfDouble{}, t.Comp());
        default:
            ThrowTranslation("Expected to see an integer computation.");
    }
}

// No precision is lost here, because a double holds every 32-bit integer exactly.
TranslationComp ToDouble(const Translation& t) {
    namespace TC = TranslationCompModule;
    switch (t.TagOf()) {
        case Tags::DoubleTranslation:
            return t.Comp();
        case Tags::BooleanTranslation:
            return TC::map<bool, double>(DoubleOfBoolean{}, t.Comp());
        case Tags::IntTranslation:
            return TC::map<std::int32_t, double>(DoubleOfInt{}, t.Comp());
        default:
            ThrowTranslation("Expected to see a Double computation.");
    }
}

TranslationComp ToIntSamplingStats(const Translation& t) {
    return Expect(t, Tags::IntSamplingStatsTranslation, "Expected to see an integer-based sampling statistics.");
}
TranslationComp ToDoubleSamplingStats(const Translation& t) {
    return Expect(t, Tags::DoubleSamplingStatsTranslation, "Expected to see a floating-based sampling statistics.");
}
TranslationComp ToIntTimingStats(const Translation& t) {
    return Expect(t, Tags::IntTimingStatsTranslation, "Expected to see an integer-based timing statistics.");
}
TranslationComp ToDoubleTimingStats(const Translation& t) {
    return Expect(t, Tags::DoubleTimingStatsTranslation, "Expected to see a floating-based timing statistics.");
}

// This check and its like below return a reference, not a copy, so use the result only while the
// translation is alive.
const LookupTranslation& ToLookup(const Translation& t) {
    if (!t.IsLookupTranslation()) ThrowTranslation("Expected to see a lookup.");
    return t.Lookup();
}
const EnumTranslation& ToEnum(const Translation& t) {
    if (!t.IsEnumTranslation()) ThrowTranslation("Expected to see a range.");
    return t.Enum();
}
const BlockTranslation& ToBlock(const Translation& t) {
    if (!t.IsBlockTranslation()) ThrowTranslation("Expected to see a block.");
    return t.Block();
}
const BlockChainTranslation& ToBlockChain(const Translation& t) {
    if (!t.IsBlockChainTranslation()) ThrowTranslation("Expected to see a block chain.");
    return t.BlockChain();
}
// This returns by value because the plain case builds a new object. The delayed case is tested
// first and passes through unchanged; the error appears only when the translation is neither.
BlockChainDelayedTranslation ToBlockChainDelayed(const Translation& t) {
    if (t.IsBlockChainDelayedTranslation()) return t.BlockChainDelayed();
    if (!t.IsBlockChainTranslation()) ThrowTranslation("Expected to see a block chain.");
    return BlockChainDelayedTranslation::NewBlockChainDelayedDictionaryTranslation(
        TranslationComp::NewConstTranslation(ValueType::BlockChain, t.BlockChain().Item()));
}
const GeneratorBlockTranslation& ToGeneratorBlock(const Translation& t) {
    if (!t.IsGeneratorBlockTranslation()) ThrowTranslation("Expected to see a generator block.");
    return t.GeneratorBlock();
}
const StreamTranslation& ToStream(const Translation& t) {
    if (!t.IsStreamTranslation()) ThrowTranslation("Expected to see a stream.");
    return t.Stream();
}
const SignalTranslation& ToSignal(const Translation& t) {
    if (!t.IsSignalTranslation()) ThrowTranslation("Expected to see a signal.");
    return t.Signal();
}
const ActionTranslation& ToAction(const Translation& t) {
    if (!t.IsActionTranslation()) ThrowTranslation("Expected to see an action.");
    return t.Action();
}
const EntityTranslation& ToEntity(const Translation& t) {
    if (!t.IsEntityTranslation()) ThrowTranslation("Expected to see the entity.");
    return t.Entity();
}

// Where ToInt turns -2.7 into -3 and refuses 1e10, this gives -2 and 2147483647.
TranslationComp CastToInt(const Translation& t) {
    namespace TC = TranslationCompModule;
    switch (t.TagOf()) {
        case Tags::IntTranslation:
            return t.Comp();
        case Tags::BooleanTranslation:
            return TC::map<bool, std::int32_t>(IntOfBoolean{}, t.Comp());
        case Tags::DoubleTranslation:
            return TC::map<double, std::int32_t>(TruncateToInt{}, t.Comp());
        default:
            ThrowTranslation("Expected to see a numeric operand.");
    }
}

namespace Detail {

TranslationComp NumericAsDouble(const Translation& t, const char* message) {
    switch (t.TagOf()) {
        case Tags::DoubleTranslation:
        case Tags::BooleanTranslation:
        case Tags::IntTranslation:
            return ToDouble(t);
        default:
            ThrowTranslation(message);
    }
}

}  // namespace Detail

}  // namespace Corvanta::Lang::Translations::TranslationModule
