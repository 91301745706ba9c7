#pragma once
// Number helpers shared by the statistics: the IEEE minimum and maximum
// (a NaN operand gives NaN, negative zero is less than positive zero, which
// std::min and std::fmin do not do) and the text of a value in a number
// format.
#include <cmath>
#include <cstdint>
#include <string>

#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::StatsNumbers {

inline double Min(double a, double b) noexcept {
    if (std::isnan(a)) return a;
    if (std::isnan(b)) return b;
    if (a == b) return std::signbit(a) ? a : b;
    return a < b ? a : b;
}

inline double Max(double a, double b) noexcept {
    if (std::isnan(a)) return a;
    if (std::isnan(b)) return b;
    if (a == b) return std::signbit(a) ? b : a;
    return a > b ? a : b;
}

inline std::int32_t Min(std::int32_t a, std::int32_t b) noexcept {
    return a < b ? a : b;
}
inline std::int32_t Max(std::int32_t a, std::int32_t b) noexcept {
    return a > b ? a : b;
}

inline std::string Text(double x, const Corvanta::Base::NumberFormatInfo& format) {
    return Corvanta::Base::FormatDouble(x, format);
}
inline std::string Text(std::int32_t x, const Corvanta::Base::NumberFormatInfo& format) {
    return Corvanta::Base::FormatInt(x, format);
}

}  // namespace Simulation::Zelmora::StatsNumbers
