#pragma once
// The form of a lookup table's function: interpolated between its points,
// or a step function that holds each point's value up to the next point.
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvanta::Data {

enum class TableType : std::int32_t {
    Linear = 0,
    Piecewise = 1,
};

namespace TableTypeConverter {

// "Linear" or "Piecewise" (the project file's text).
std::string ToString(TableType type);
// "linear" or "piecewise" (the model attribute's text).
std::string ToLowerString(TableType type);
// Exactly "Linear" or "Piecewise"; any other text raises
// InvalidOperationException "Invalid table type: " + text.
TableType FromString(std::string_view text);

}  // namespace TableTypeConverter

}  // namespace Corvanta::Data
