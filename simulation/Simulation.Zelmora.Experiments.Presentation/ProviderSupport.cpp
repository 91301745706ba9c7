/*
 * Holds the small stateless helpers behind the section providers: palette lookup and checking, the
 * chart height, and the text of run headings. RunHeading builds its text by passing the pattern
 * through ReplaceAll three times.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"

#include <cstdint>

#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::Experiments::Presentation {

namespace ColorModule {
std::vector<Color> Predefined() {
    return {Color::FromArgb(255, 255, 0, 0),   Color::FromArgb(255, 0, 0, 255),
            Color::FromArgb(255, 0, 128, 0),   Color::FromArgb(255, 0, 255, 255),
            Color::FromArgb(255, 255, 255, 0), Color::FromArgb(255, 255, 0, 255)};
}
}  // namespace ColorModule

Color SeriesColor(const std::vector<Color>& colors, std::int32_t index) {
    if (colors.empty()) return Color{};
    const auto n = static_cast<std::int64_t>(colors.size());
    std::int64_t i = std::int64_t{index} % n;
    // The remainder takes the sign of the index, so a negative one is shifted into range: with 6
    // colours, index -1 gives -1, then 5, the last colour; index 7 gives 1.
    if (i < 0) i += n;
    return colors[static_cast<std::size_t>(i)];
}

std::vector<Color> CheckedColors(std::vector<Color> colors) {
    if (colors.empty())
        throw Corvanta::Base::ArgumentException(
            "The series colours must hold at least one colour.");
    return colors;
}

std::int32_t HeightOfWidth(std::int32_t width) noexcept {
    // Multiplying in 64 bits keeps a large width from overflowing. A width of 801 gives 4005 / 8 =
    // 500.
    return static_cast<std::int32_t>(std::int64_t{width} * 5 / 8);
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    // An empty search text matches at every position, so the loop below would not end.
    if (what.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Steps past the inserted text, so a replacement that itself contains `what` is not
        // replaced again.
        at += with.size();
    }
    return text;
}

std::string RunHeading(const std::string& pattern, std::int32_t runNumber, std::int32_t runCount,
                       std::string_view placeholder, const std::string& value,
                       const Corvanta::Base::IFormatProvider& formatProvider) {
    std::string text =
        ReplaceAll(pattern, "$RUN_INDEX", Corvanta::Base::FormatInt(runNumber, formatProvider));
    text = ReplaceAll(std::move(text), "$RUN_COUNT",
                      Corvanta::Base::FormatInt(runCount, formatProvider));
    // The value goes in last, so a title that happens to contain "$RUN_COUNT" keeps it unchanged.
    return ReplaceAll(std::move(text), placeholder, value);
}

namespace Detail {
void ThrowNoRenderer(const std::string& title) {
    throw Corvanta::Base::NotSupportedException("No renderer is registered for the section \"" +
                                                title + "\".");
}
}  // namespace Detail

}  // namespace Simulation::Zelmora::Experiments::Presentation
