#pragma once
// The settings of the time-series chart: one line chart of the selected
// values against model time per run.  Its renderer draws with the widget
// toolkit and lives in the presentation layer, which registers it through
// RendererFactoryRegistry<TimeSeriesProvider>.
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class TimeSeriesProvider final : public SectionProvider,
                                 public IExperimentProvider<ExperimentWriter>,
                                 public ResultSelection,
                                 public TimeFilter {
public:
    // "Time Series", "It shows the Time Series chart(s).", the run title
    // "$TITLE / Run $RUN_INDEX of $RUN_COUNT", width 640, a filter always
    // true, identity transform and selection, the predefined colours.
    explicit TimeSeriesProvider(ResultPanelPtr panel);

    const std::string& RunTitle() const noexcept { return runTitle_; }
    void SetRunTitle(std::string runTitle) { runTitle_ = std::move(runTitle); }
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t width) noexcept { width_ = width; }
    // Always Width x 5 / 8.
    std::int32_t Height() const noexcept { return HeightOfWidth(width_); }
    const std::vector<Color>& SeriesColors() const noexcept { return seriesColors_; }
    void SetSeriesColors(std::vector<Color> colors);

    // The renderer of the registered factory; NotSupportedException when no
    // layer has registered one.
    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::string runTitle_;
    std::int32_t width_ = 640;
    std::vector<Color> seriesColors_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
