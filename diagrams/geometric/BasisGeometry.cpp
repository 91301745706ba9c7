/*
 * Hashing, culture-aware text, rounding and union for the plain geometric values; the hashes of
 * points, sizes and rectangles all build on DoubleHash.
 */
#include "diagrams/geometric/BasisGeometry.h"

#include <bit>
#include <cmath>

#include "basis/base/Convert.h"
#include "basis/base/NumberFormatInfo.h"

namespace Corvanta::Utils {

std::int32_t DoubleHash(double x) noexcept {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    // -0 has its sign bit set but equals +0, so both need the same bits before hashing.
    if (x == 0)
        bits = 0;
    else if (std::isnan(x))
        bits = 0x7FF0000000000000ull;
    // Folds the two halves together: 1.0 is 0x3FF0000000000000 and hashes to 0x3FF00000.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^
                                     static_cast<std::uint32_t>(bits >> 32));
}

// XOR ignores order: swapped coordinates collide, and equal ones give 0.
std::int32_t PointD::GetHashCode() const noexcept {
    return DoubleHash(X) ^ DoubleHash(Y);
}

std::string PointD::ToString() const {
    auto f = Base::NumberFormatInfo::CurrentInfo();
    return "{X=" + Base::FormatDouble(X, *f) + ", Y=" + Base::FormatDouble(Y, *f) + "}";
}

PointD PointD::Round(PointD p) noexcept {
    return {Base::RoundHalfEven(p.X), Base::RoundHalfEven(p.Y)};
}

std::int32_t SizeD::GetHashCode() const noexcept {
    return DoubleHash(Width) ^ DoubleHash(Height);
}

std::string SizeD::ToString() const {
    auto f = Base::NumberFormatInfo::CurrentInfo();
    return "{Width=" + Base::FormatDouble(Width, *f) +
           ", Height=" + Base::FormatDouble(Height, *f) + "}";
}

std::int32_t RectangleD::GetHashCode() const noexcept {
    return Center().GetHashCode();
}

std::string RectangleD::ToString() const {
    auto f = Base::NumberFormatInfo::CurrentInfo();
    return "{X=" + Base::FormatDouble(X, *f) + ", Y=" + Base::FormatDouble(Y, *f) +
           ", Width=" + Base::FormatDouble(Width, *f) +
           ", Height=" + Base::FormatDouble(Height, *f) + "}";
}

RectangleD RectangleD::Union(const RectangleD& a, const RectangleD& b) noexcept {
    // Without this, a union started from the all-zero rectangle would take in the origin: adding
    // {5, 5, 1, 1} would give {0, 0, 6, 6}.
    if (a.IsAllZero()) return b;
    if (b.IsAllZero()) return a;
    double x = MinNaN(a.X, b.X);
    double y = MinNaN(a.Y, b.Y);
    double r = MaxNaN(a.Right(), b.Right());
    double bottom = MaxNaN(a.Bottom(), b.Bottom());
    // Far edges become sizes again: {0, 0, 2, 2} and {5, 1, 1, 4} give {0, 0, 6, 5}.
    return {x, y, r - x, bottom - y};
}

}  // namespace Corvanta::Utils
