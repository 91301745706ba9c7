/*
 * Sets a time-series provider's defaults and leaves the making of its renderer to the factory
 * registered for this provider type.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"

#include <utility>

namespace Simulation::Zelmora::Experiments::Presentation {

TimeSeriesProvider::TimeSeriesProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "Time Series", "It shows the Time Series chart(s)."),
      runTitle_("$TITLE / Run $RUN_INDEX of $RUN_COUNT"),
      seriesColors_(ColorModule::Predefined()) {}

void TimeSeriesProvider::SetSeriesColors(std::vector<Color> colors) {
    // The check comes before the assignment, so if it throws, the earlier colours stay in place.
    seriesColors_ = CheckedColors(std::move(colors));
}

ExperimentRendererPtr TimeSeriesProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return Detail::CreateRegisteredRenderer(*this, context);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
