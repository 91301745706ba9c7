#pragma once
// What the providers of charts, tables and panels share: the colour of a
// series, the predefined palette, the run headings with their placeholders,
// and the factories of renderers that live in the layers above (the chart
// renderers draw with the widget toolkit, which this library does not use).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// An opaque or translucent colour as one 32-bit ARGB value.
struct Color {
    std::uint32_t Argb = 0xFF000000u;

    static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) noexcept {
        return Color{(std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) |
                     std::uint32_t{b}};
    }
    constexpr std::uint8_t A() const noexcept { return static_cast<std::uint8_t>(Argb >> 24); }
    constexpr std::uint8_t R() const noexcept { return static_cast<std::uint8_t>(Argb >> 16); }
    constexpr std::uint8_t G() const noexcept { return static_cast<std::uint8_t>(Argb >> 8); }
    constexpr std::uint8_t B() const noexcept { return static_cast<std::uint8_t>(Argb); }

    constexpr bool operator==(const Color&) const = default;
};

namespace ColorModule {
// Red, blue, green, cyan, yellow and magenta, all opaque: a fresh copy.
std::vector<Color> Predefined();
}  // namespace ColorModule

// The colour of series `index`: colours[index modulo their count].  An
// empty palette gives opaque black.
Color SeriesColor(const std::vector<Color>& colors, std::int32_t index);

// The colours themselves; an empty palette fails with ArgumentException.
std::vector<Color> CheckedColors(std::vector<Color> colors);

// The height of every chart and panel but the table: width x 5 / 8,
// truncated toward zero.
std::int32_t HeightOfWidth(std::int32_t width) noexcept;

// Every occurrence of `what` in `text` replaced by `with`.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

// A run heading: "$RUN_INDEX" replaced by the run number (counted from 1),
// then "$RUN_COUNT" by the run count, both written by the provider's number
// format, then `placeholder` ("$TITLE" or "$LINK") by `value`.
std::string RunHeading(const std::string& pattern, std::int32_t runNumber, std::int32_t runCount,
                       std::string_view placeholder, const std::string& value,
                       const Corvanta::Base::IFormatProvider& formatProvider);

// The factory of the renderers of one provider class whose renderer is
// built in a layer above this library; that layer registers it once, at
// start-up.  Without a factory the provider cannot make a renderer.
template <class Provider>
class RendererFactoryRegistry {
public:
    using Factory = std::function<ExperimentRendererPtr(
        const Provider& provider, const ExperimentContext<ExperimentWriter>& context)>;

    static void Register(Factory factory) {
        std::lock_guard lock(Mutex());
        Slot() = std::move(factory);
    }
    static Factory Get() {
        std::lock_guard lock(Mutex());
        return Slot();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static Factory& Slot() {
        static Factory f;
        return f;
    }
};

namespace Detail {
[[noreturn]] void ThrowNoRenderer(const std::string& title);

template <class Provider>
ExperimentRendererPtr CreateRegisteredRenderer(const Provider& provider,
                                               const ExperimentContext<ExperimentWriter>& context) {
    const auto factory = RendererFactoryRegistry<Provider>::Get();
    if (!factory) ThrowNoRenderer(provider.Title());
    return factory(provider, context);
}
}  // namespace Detail

}  // namespace Simulation::Zelmora::Experiments::Presentation
