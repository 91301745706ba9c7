#pragma once
// Small conversions of the variable graph: the kind of a model variable as
// the description panel shows it, and the period of a computation space's
// timing level.
#include <cstdint>
#include <string>

#include "basis/variables/VariableEventArgs.h"

namespace Corvanta::Variables {

enum class VariableType : std::int32_t {
    Auxiliary = 0,
    Rate = 1,
    Integral = 2,
    Conveyer = 3,
    Queue = 4,
    Oven = 5,
};

namespace VariableTypeConverter {
// "Auxiliary" ... "Oven"; any other value is an invalid-operation error.
std::string ToString(VariableType type);
}  // namespace VariableTypeConverter

namespace VariablePeriodConverter {
// Timing levels 0 to 3 are the periods 0 to 3; any other level is an
// argument error.
VariablePeriod FromTiming(std::int32_t timing);
}  // namespace VariablePeriodConverter

// The array index of a period in a variable's four-entry period arrays:
// period 0 at 1, 1 at 2, 2 at 0, 3 at 3; any other value is an argument error.
std::int32_t GetPeriodIndex(VariablePeriod period);

}  // namespace Corvanta::Variables
