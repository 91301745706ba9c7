#pragma once
// The colour a view paints with: 8-bit alpha, red, green and blue, made from
// the diagram's colours (fractions) by ColorModule::toUiColor.
#include <cstdint>

#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Controls {

struct UiColor {
    std::uint8_t A = 0;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    static constexpr UiColor FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b) {
        return {a, r, g, b};
    }
    // 0xAARRGGBB
    constexpr std::uint32_t Argb() const noexcept {
        return (std::uint32_t{A} << 24) | (std::uint32_t{R} << 16) | (std::uint32_t{G} << 8) |
               std::uint32_t{B};
    }
    friend constexpr bool operator==(UiColor, UiColor) = default;
};

namespace ColorModule {
// One channel: the integer part of 255 c + 0.5, saturated (NaN gives 0),
// then limited to 0..255, so fractions outside 0..1 are clamped.
std::uint8_t ToChannel(double fraction) noexcept;
UiColor toUiColor(const Primitives::Color& color) noexcept;
}  // namespace ColorModule

}  // namespace Corvanta::Diagrams::Controls
