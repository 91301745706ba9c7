#pragma once
// The drawing values of shapes, lines and fills: colours, dash patterns and
// hatching.  All three are immutable and shared as shared_ptr<const ...>:
// the named instances are made once, and node layers test for their
// defaults by identity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Corvanta::Diagrams::Primitives {

// Four fractions (1.0 is full intensity; Alpha 1.0 is opaque), unchecked.
class Color {
public:
    Color(double red, double green, double blue, double alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    double Red() const noexcept { return red_; }
    double Green() const noexcept { return green_; }
    double Blue() const noexcept { return blue_; }
    double Alpha() const noexcept { return alpha_; }

    // Field by field; two NaN fields count as equal.
    friend bool operator==(const Color& a, const Color& b) noexcept;
    // Red, then Green, Blue, Alpha; NaN below every number, equal to NaN.
    int CompareTo(const Color& other) const noexcept;
    std::size_t Hash() const noexcept;

private:
    double red_, green_, blue_, alpha_;
};

using ColorPtr = std::shared_ptr<const Color>;

// The shared named colours, all opaque, made once on first use.
namespace ColorModule {
const ColorPtr& White();
const ColorPtr& Black();
const ColorPtr& Red();
const ColorPtr& Green();
const ColorPtr& Blue();
const ColorPtr& Gray();        // 128/255 each
const ColorPtr& LightGray();   // 211/255 each
const ColorPtr& Background();  // 227/255, 240/255, 251/255
}  // namespace ColorModule

// Alternating dash and gap lengths; empty for a solid line.
class DashStyle {
public:
    explicit DashStyle(std::vector<std::int32_t> dash) : dash_(std::move(dash)) {}
    const std::vector<std::int32_t>& Dash() const noexcept { return dash_; }

    friend bool operator==(const DashStyle& a, const DashStyle& b) = default;
    // Lexicographic over the lengths.
    int CompareTo(const DashStyle& other) const noexcept;
    std::size_t Hash() const noexcept;

private:
    std::vector<std::int32_t> dash_;
};

using DashStylePtr = std::shared_ptr<const DashStyle>;

namespace DashStyleModule {
const DashStylePtr& Solid();  // no dashes
const DashStylePtr& Dot();    // 3, 3
}  // namespace DashStyleModule

// Hatching carries no information yet: every hatch style is the plain fill.
class HatchStyle {
public:
    friend bool operator==(const HatchStyle&, const HatchStyle&) noexcept { return true; }
    int CompareTo(const HatchStyle&) const noexcept { return 0; }
    std::size_t Hash() const noexcept { return 0; }
};

using HatchStylePtr = std::shared_ptr<const HatchStyle>;

namespace HatchStyleModule {
const HatchStylePtr& Solid();
}  // namespace HatchStyleModule

}  // namespace Corvanta::Diagrams::Primitives
