#pragma once
// An ARGB colour of the plot model, kept as one 32-bit value so that a
// colour can be made more transparent by replacing its top byte.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

struct Color {
    std::uint32_t Argb = 0;

    static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) {
        return Color{(std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) |
                     std::uint32_t{b}};
    }

    constexpr std::uint8_t A() const { return static_cast<std::uint8_t>(Argb >> 24); }
    constexpr std::uint8_t R() const { return static_cast<std::uint8_t>(Argb >> 16); }
    constexpr std::uint8_t G() const { return static_cast<std::uint8_t>(Argb >> 8); }
    constexpr std::uint8_t B() const { return static_cast<std::uint8_t>(Argb); }

    // The same colour with another opacity.
    constexpr Color WithAlpha(std::uint8_t a) const {
        return Color{(Argb & 0x00FFFFFFu) | (std::uint32_t{a} << 24)};
    }

    constexpr bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color Transparent{0x00000000u};
inline constexpr Color White{0xFFFFFFFFu};
inline constexpr Color Black{0xFF000000u};
}  // namespace Colors

// Colours given, in turn, to the series that have none of their own.
inline constexpr std::array<Color, 8> AutomaticColors{
    Color{0xFF2E5EAAu},  // blue
    Color{0xFFE07B00u},  // orange
    Color{0xFF2E8B57u},  // green
    Color{0xFFC0392Bu},  // red
    Color{0xFF7D3C98u},  // purple
    Color{0xFF8B5A2Bu},  // brown
    Color{0xFF008B8Bu},  // teal
    Color{0xFF606060u},  // grey
};

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
