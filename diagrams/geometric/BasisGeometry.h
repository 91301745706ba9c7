#pragma once
// The basis family of geometric values: plain pairs and quadruples of
// doubles in diagram units, used by the spatial index, the connector curves
// and the node layers.  None of them enforces an invariant such as a
// non-negative width.
#include <cstdint>
#include <string>

namespace Corvanta::Utils {

// The hash of a double as hashing containers see it: +0 and -0 hash alike,
// and so do all NaNs.
std::int32_t DoubleHash(double x) noexcept;

struct PointD {
    double X = 0;
    double Y = 0;

    constexpr PointD() = default;
    constexpr PointD(double x, double y) : X(x), Y(y) {}

    // Both coordinates compared with ==: a NaN coordinate is never equal.
    friend constexpr bool operator==(PointD a, PointD b) { return a.X == b.X && a.Y == b.Y; }
    friend constexpr PointD operator+(PointD a, PointD b) { return {a.X + b.X, a.Y + b.Y}; }

    std::int32_t GetHashCode() const noexcept;
    // "{X=1.5, Y=2}", numbers in the current culture.
    std::string ToString() const;

    // Both coordinates to the nearest whole number, halves to the even one.
    static PointD Round(PointD p) noexcept;
};

struct SizeD {
    double Width = 0;
    double Height = 0;

    constexpr SizeD() = default;
    constexpr SizeD(double width, double height) : Width(width), Height(height) {}

    friend constexpr bool operator==(SizeD a, SizeD b) {
        return a.Width == b.Width && a.Height == b.Height;
    }

    std::int32_t GetHashCode() const noexcept;
    // "{Width=1, Height=2}"
    std::string ToString() const;
};

struct RectangleD {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    constexpr RectangleD() = default;
    constexpr RectangleD(double x, double y, double width, double height)
        : X(x), Y(y), Width(width), Height(height) {}

    constexpr double Left() const noexcept { return X; }
    constexpr double Top() const noexcept { return Y; }
    constexpr double Right() const noexcept { return X + Width; }
    constexpr double Bottom() const noexcept { return Y + Height; }
    constexpr PointD Center() const noexcept { return {X + 0.5 * Width, Y + 0.5 * Height}; }
    // Every field exactly 0: the empty start of a growing union.
    constexpr bool IsAllZero() const noexcept {
        return X == 0 && Y == 0 && Width == 0 && Height == 0;
    }

    friend constexpr bool operator==(const RectangleD& a, const RectangleD& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    }

    // The hash of the centre: rectangles with one centre hash alike.
    std::int32_t GetHashCode() const noexcept;
    // "{X=0, Y=0, Width=1, Height=1}"
    std::string ToString() const;

    // The smallest rectangle holding both; the all-zero rectangle counts as
    // empty and gives the other one.  NaN propagates.
    static RectangleD Union(const RectangleD& a, const RectangleD& b) noexcept;
};

// Minimum and maximum that propagate NaN (std::min and std::max do not).
inline double MinNaN(double a, double b) noexcept {
    return (a != a) ? a : (b != b) ? b : (b < a ? b : a);
}
inline double MaxNaN(double a, double b) noexcept {
    return (a != a) ? a : (b != b) ? b : (b > a ? b : a);
}

}  // namespace Corvanta::Utils
