/*
 * Turns variable types into panel names, timing levels into periods and periods into array
 * indexes, throwing for values outside the known set, and hands out three shared tag objects.
 */
#include "basis/variables/VariableConverters.h"

#include "basis/base/Errors.h"
#include "basis/variables/VariableTag.h"

namespace Corvanta::Variables {

std::string VariableTypeConverter::ToString(VariableType type) {
    switch (type) {
        case VariableType::Auxiliary: return "Auxiliary";
        case VariableType::Rate: return "Rate";
        case VariableType::Integral: return "Integral";
        case VariableType::Conveyer: return "Conveyer";
        case VariableType::Queue: return "Queue";
        case VariableType::Oven: return "Oven";
    }
    // The switch has no default, so a number cast to the enum that matches no enumerator ends up
    // here.
    throw Base::InvalidOperationException();
}

VariablePeriod VariablePeriodConverter::FromTiming(std::int32_t timing) {
    if (timing < 0 || timing > 3) throw Base::ArgumentException();
    return timing;
}

std::int32_t GetPeriodIndex(VariablePeriod period) {
    switch (period) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        case 3: return 3;
        default: throw Base::ArgumentException();
    }
}

// The function-local static is built on the first call and the same object is returned from then
// on, so its address can serve as identity.
const VariableTag& VariableTag::ParameterName() {
    static const VariableTag tag("ParameterName");
    return tag;
}
const VariableTag& VariableTag::ParameterTarget() {
    static const VariableTag tag("ParameterTarget");
    return tag;
}
const VariableTag& VariableTag::ParameterState() {
    static const VariableTag tag("ParameterState");
    return tag;
}

}  // namespace Corvanta::Variables
