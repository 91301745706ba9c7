#include "diagrams/primitives/Color.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Corvanta::Diagrams::Primitives {

namespace {

bool SameDouble(double a, double b) noexcept {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// NaN below every number and equal to itself, so that ordering is total.
int CompareDouble(double a, double b) noexcept {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    return 1;
}

std::size_t HashDouble(double x) noexcept {
    if (x == 0.0) x = 0.0;  // +0 and -0 alike
    if (std::isnan(x)) return 0x7ff8;
    return std::hash<double>()(x);
}

void Mix(std::size_t& h, std::size_t v) noexcept {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

ColorPtr Opaque(double r, double g, double b) {
    return std::make_shared<const Color>(r, g, b, 1.0);
}

}  // namespace

bool operator==(const Color& a, const Color& b) noexcept {
    return SameDouble(a.red_, b.red_) && SameDouble(a.green_, b.green_) &&
           SameDouble(a.blue_, b.blue_) && SameDouble(a.alpha_, b.alpha_);
}

int Color::CompareTo(const Color& other) const noexcept {
    if (int c = CompareDouble(red_, other.red_)) return c;
    if (int c = CompareDouble(green_, other.green_)) return c;
    if (int c = CompareDouble(blue_, other.blue_)) return c;
    return CompareDouble(alpha_, other.alpha_);
}

std::size_t Color::Hash() const noexcept {
    std::size_t h = 0;
    Mix(h, HashDouble(red_));
    Mix(h, HashDouble(green_));
    Mix(h, HashDouble(blue_));
    Mix(h, HashDouble(alpha_));
    return h;
}

int DashStyle::CompareTo(const DashStyle& other) const noexcept {
    auto c = std::lexicographical_compare_three_way(dash_.begin(), dash_.end(), other.dash_.begin(),
                                                    other.dash_.end());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::size_t DashStyle::Hash() const noexcept {
    std::size_t h = dash_.size();
    for (std::int32_t d : dash_) Mix(h, std::hash<std::int32_t>()(d));
    return h;
}

// The named values are made in a fixed order on first use of any of them.
namespace {
struct Named {
    ColorPtr white = Opaque(1, 1, 1);
    ColorPtr black = Opaque(0, 0, 0);
    ColorPtr red = Opaque(1, 0, 0);
    ColorPtr green = Opaque(0, 1, 0);
    ColorPtr blue = Opaque(0, 0, 1);
    ColorPtr gray = Opaque(128.0 / 255.0, 128.0 / 255.0, 128.0 / 255.0);
    ColorPtr lightGray = Opaque(211.0 / 255.0, 211.0 / 255.0, 211.0 / 255.0);
    ColorPtr background = Opaque(227.0 / 255.0, 240.0 / 255.0, 251.0 / 255.0);
    DashStylePtr solid = std::make_shared<const DashStyle>(std::vector<std::int32_t>{});
    DashStylePtr dot = std::make_shared<const DashStyle>(std::vector<std::int32_t>{3, 3});
    HatchStylePtr hatch = std::make_shared<const HatchStyle>();
};
const Named& TheNamed() {
    static const Named named;
    return named;
}
}  // namespace

namespace ColorModule {
const ColorPtr& White() {
    return TheNamed().white;
}
const ColorPtr& Black() {
    return TheNamed().black;
}
const ColorPtr& Red() {
    return TheNamed().red;
}
const ColorPtr& Green() {
    return TheNamed().green;
}
const ColorPtr& Blue() {
    return TheNamed().blue;
}
const ColorPtr& Gray() {
    return TheNamed().gray;
}
const ColorPtr& LightGray() {
    return TheNamed().lightGray;
}
const ColorPtr& Background() {
    return TheNamed().background;
}
}  // namespace ColorModule

namespace DashStyleModule {
const DashStylePtr& Solid() {
    return TheNamed().solid;
}
const DashStylePtr& Dot() {
    return TheNamed().dot;
}
}  // namespace DashStyleModule

namespace HatchStyleModule {
const HatchStylePtr& Solid() {
    return TheNamed().hatch;
}
}  // namespace HatchStyleModule

}  // namespace Corvanta::Diagrams::Primitives
