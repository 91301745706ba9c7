/*
 * Converts a diagram colour to bytes, channel by channel.
 */
#include "diagrams/rendering/UiColor.h"

#include <algorithm>

#include "basis/base/Convert.h"

namespace Corvanta::Diagrams::Controls::ColorModule {

std::uint8_t ToChannel(double fraction) noexcept {
    // Adding 0.5 rounds to nearest: 0.5 gives 128.0, so 128; 2.0 gives 510.5, cut to 510 and
    // clamped to 255.
    std::int32_t c = Base::ToInt32Saturating(255.0 * fraction + 0.5);
    return static_cast<std::uint8_t>(std::clamp(c, 0, 255));
}

UiColor toUiColor(const Primitives::Color& color) noexcept {
    return {ToChannel(color.Alpha()), ToChannel(color.Red()), ToChannel(color.Green()),
            ToChannel(color.Blue())};
}

}  // namespace Corvanta::Diagrams::Controls::ColorModule
