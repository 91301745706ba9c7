#pragma once
// The diagram family of geometric values (Size, Point, Rect), used by the
// graph, the components, paging and the diagram control.  They compare
// structurally: value equality (==, NaN unequal), an equivalence for
// hashing containers (NaN fields equivalent), an ordering field by field
// (NaN first) and a hash over the fields from the last to the first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::Diagrams::Geometric {

namespace Detail {
// One step of the structural hash, in wrapping 32-bit arithmetic.
std::int32_t HashStep(std::int32_t h, double field) noexcept;
// -1, 0 or 1; a NaN field sorts before every number and equals another NaN.
int CompareField(double a, double b) noexcept;
inline bool Equivalent(double a, double b) noexcept {
    return a == b || (a != a && b != b);
}
}  // namespace Detail

struct Size {
    double Width = 0;
    double Height = 0;

    constexpr Size() = default;
    constexpr Size(double width, double height) : Width(width), Height(height) {}
    static constexpr Size Empty() { return {}; }

    friend constexpr bool operator==(Size a, Size b) {
        return a.Width == b.Width && a.Height == b.Height;
    }
    bool Equivalent(Size o) const noexcept {
        return Detail::Equivalent(Width, o.Width) && Detail::Equivalent(Height, o.Height);
    }
    int CompareTo(Size o) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    // "{ Width = 1.000000; Height = 2.000000 }"
    std::string ToString() const;
};

struct Point {
    double X = 0;
    double Y = 0;

    constexpr Point() = default;
    constexpr Point(double x, double y) : X(x), Y(y) {}
    static constexpr Point Empty() { return {}; }

    static constexpr Point FromPoint(Utils::PointD p) { return {p.X, p.Y}; }
    constexpr Utils::PointD ToPoint() const { return {X, Y}; }

    friend constexpr bool operator==(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }
    friend constexpr Point operator+(Point a, Point b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.X - b.X, a.Y - b.Y}; }
    bool Equivalent(Point o) const noexcept {
        return Detail::Equivalent(X, o.X) && Detail::Equivalent(Y, o.Y);
    }
    int CompareTo(Point o) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    // "{ X = 1.500000; Y = 2.000000 }"
    std::string ToString() const;
};

struct Rect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height)
        : X(x), Y(y), Width(width), Height(height) {}
    static constexpr Rect Empty() { return {}; }

    static constexpr Rect FromRectangle(const Utils::RectangleD& r) {
        return {r.X, r.Y, r.Width, r.Height};
    }
    constexpr Utils::RectangleD ToRectangle() const { return {X, Y, Width, Height}; }

    constexpr double Right() const noexcept { return X + Width; }
    constexpr double Bottom() const noexcept { return Y + Height; }
    constexpr Point Center() const noexcept { return {X + 0.5 * Width, Y + 0.5 * Height}; }

    // Grown by dx on the left and the right and by dy on the top and the
    // bottom; negative margins shrink it.
    constexpr Rect Extend(double dx, double dy) const noexcept {
        return {X - dx, Y - dy, Width + 2 * dx, Height + 2 * dy};
    }
    // The smallest rectangle holding both.  There is no empty rule: the
    // all-zero rectangle is a rectangle at the origin.  NaN propagates.
    Rect Union(const Rect& o) const noexcept;
    // Where the two overlap; none when they do not meet (touching edges
    // meet, in a rectangle of zero width or height).
    std::optional<Rect> Intersection(const Rect& o) const noexcept;
    // Closed extents overlap on both axes: touching edges intersect.
    constexpr bool IntersectsWith(const Rect& o) const noexcept {
        return X <= o.X + o.Width && o.X <= X + Width && Y <= o.Y + o.Height && o.Y <= Y + Height;
    }
    // Edges included.
    constexpr bool Contains(Point p) const noexcept {
        return X <= p.X && p.X <= X + Width && Y <= p.Y && p.Y <= Y + Height;
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    }
    bool Equivalent(const Rect& o) const noexcept {
        return Detail::Equivalent(X, o.X) && Detail::Equivalent(Y, o.Y) &&
               Detail::Equivalent(Width, o.Width) && Detail::Equivalent(Height, o.Height);
    }
    int CompareTo(const Rect& o) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    // "{ X = 0.000000; Y = 0.000000; Width = 1.000000; Height = 1.000000 }"
    std::string ToString() const;
};

// Hash and equivalence for unordered containers keyed by these values.
struct GeometricHash {
    std::size_t operator()(Size v) const noexcept {
        return static_cast<std::uint32_t>(v.GetHashCode());
    }
    std::size_t operator()(Point v) const noexcept {
        return static_cast<std::uint32_t>(v.GetHashCode());
    }
    std::size_t operator()(const Rect& v) const noexcept {
        return static_cast<std::uint32_t>(v.GetHashCode());
    }
};
struct GeometricEquivalence {
    bool operator()(Size a, Size b) const noexcept { return a.Equivalent(b); }
    bool operator()(Point a, Point b) const noexcept { return a.Equivalent(b); }
    bool operator()(const Rect& a, const Rect& b) const noexcept { return a.Equivalent(b); }
};

}  // namespace Corvanta::Diagrams::Geometric
