/*
 * Implements comparison, hashing, text output and rectangle set operations for the geometric
 * values. Each CompareTo and GetHashCode passes its fields to a shared helper, which folds them
 * through one per-field step in Detail. The order in which fields are listed is therefore part of
 * the result.
 */
#include "diagrams/geometric/Geometric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace Corvanta::Diagrams::Geometric {

namespace Detail {

std::int32_t HashStep(std::int32_t h, double field) noexcept {
    // Shifting and adding as unsigned lets the sum wrap modulo 2^32, where signed overflow would
    // be undefined.
    const std::uint32_t shiftedLeft = static_cast<std::uint32_t>(h) << 6;
    const std::uint32_t shiftedRight =
        static_cast<std::uint32_t>(h >> 2);  // arithmetic on the signed value
    const std::uint32_t sum = static_cast<std::uint32_t>(Utils::DoubleHash(field)) + shiftedLeft +
                              shiftedRight - static_cast<std::uint32_t>(1640531527);
    return static_cast<std::int32_t>(sum);
}

int CompareField(double a, double b) noexcept {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // Reached only when at least one side is NaN, since numbers were settled above; a NaN is the
    // one value unequal to itself.
    if (b == b) return -1;  // a is NaN
    if (a == a) return 1;   // b is NaN
    return 0;
}

}  // namespace Detail

namespace {

// "%f": fixed notation with six decimals, invariant culture.
std::string Fixed6(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    // The largest double has 309 integer digits; with sign, point and six decimals that is 317
    // characters, so the conversion fits and its error code needs no check.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    return std::string(buf, res.ptr);
}

// The first unequal field decides: sizes (1, 5) and (2, 0) give -1 from the width, and the heights
// are not compared.
int CompareFields(std::initializer_list<std::pair<double, double>> pairs) noexcept {
    for (auto [a, b] : pairs) {
        int c = Detail::CompareField(a, b);
        if (c != 0) return c;
    }
    return 0;
}

// Each step mixes in the hash so far, so swapping two fields generally changes the result.
std::int32_t HashFields(std::initializer_list<double> lastToFirst) noexcept {
    std::int32_t h = 0;
    for (double f : lastToFirst) h = Detail::HashStep(h, f);
    return h;
}

}  // namespace

int Size::CompareTo(Size o) const noexcept {
    return CompareFields({{Width, o.Width}, {Height, o.Height}});
}
std::int32_t Size::GetHashCode() const noexcept {
    return HashFields({Height, Width});
}
std::string Size::ToString() const {
    return "{ Width = " + Fixed6(Width) + "; Height = " + Fixed6(Height) + " }";
}

int Point::CompareTo(Point o) const noexcept {
    return CompareFields({{X, o.X}, {Y, o.Y}});
}
std::int32_t Point::GetHashCode() const noexcept {
    return HashFields({Y, X});
}
std::string Point::ToString() const {
    return "{ X = " + Fixed6(X) + "; Y = " + Fixed6(Y) + " }";
}

Rect Rect::Union(const Rect& o) const noexcept {
    double x = Utils::MinNaN(X, o.X);
    double y = Utils::MinNaN(Y, o.Y);
    // Edges are merged first and turned back into extents: x 0 width 2 with x 5 width 1 gives
    // right edge 6 and width 6.
    double r = Utils::MaxNaN(X + Width, o.X + o.Width);
    double b = Utils::MaxNaN(Y + Height, o.Y + o.Height);
    return {x, y, r - x, b - y};
}

std::optional<Rect> Rect::Intersection(const Rect& o) const noexcept {
    const double x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
    const double x1 = std::min(X + Width, o.X + o.Width);
    const double y1 = std::min(Y + Height, o.Y + o.Height);
    // Spans 0 to 2 and 3 to 5 give x0 = 3 and x1 = 2, so nothing is returned. The negated test
    // also rejects a NaN in x0, x1, y0 or y1.
    if (!(x1 >= x0) || !(y1 >= y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

int Rect::CompareTo(const Rect& o) const noexcept {
    return CompareFields({{X, o.X}, {Y, o.Y}, {Width, o.Width}, {Height, o.Height}});
}
std::int32_t Rect::GetHashCode() const noexcept {
    return HashFields({Height, Width, Y, X});
}
std::string Rect::ToString() const {
    return "{ X = " + Fixed6(X) + "; Y = " + Fixed6(Y) + "; Width = " + Fixed6(Width) +
           "; Height = " + Fixed6(Height) + " }";
}

}  // namespace Corvanta::Diagrams::Geometric
