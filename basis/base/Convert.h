#pragma once
// Numeric conversions whose results are defined for every input: a plain
// static_cast of NaN or of an out-of-range double is undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Corvanta::Base {

// Truncates towards zero; NaN gives 0, values beyond the range saturate.
inline std::int32_t ToInt32Saturating(double x) noexcept {
    if (std::isnan(x)) return 0;
    if (x >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (x < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

inline std::int64_t ToInt64Saturating(double x) noexcept {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// The integer nearest to x, ties to the even one (banker's rounding).
inline double RoundHalfEven(double x) noexcept {
    double r = std::floor(x);
    double d = x - r;
    if (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

// Throws OverflowException when the value does not fit.
std::int32_t ToInt32Checked(double x);
std::int32_t ToInt32Checked(std::int64_t x);

// 32-bit arithmetic that wraps instead of overflowing, and division and
// remainder that do not trap on zero or INT_MIN / -1.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapNeg(std::int32_t a) noexcept {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}
// Division by zero throws the platform's divide-by-zero error text.
std::int32_t CheckedDiv(std::int32_t a, std::int32_t b);
std::int32_t CheckedRem(std::int32_t a, std::int32_t b);

}  // namespace Corvanta::Base
