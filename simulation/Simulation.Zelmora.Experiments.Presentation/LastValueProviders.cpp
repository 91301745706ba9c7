#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"

#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValuePanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueStatsPanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueTablePanelRenderer.h"

namespace Simulation::Zelmora::Experiments::Presentation {

LastValuePanelProvider::LastValuePanelProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "The Last Values",
                      "It shows the values in the final time point(s)."),
      runTitle_("$TITLE / Run $RUN_INDEX of $RUN_COUNT"),
      transform_(IdentityTransform()),
      series_(IdentityTransform()) {}

void LastValuePanelProvider::SetTransform(Results::ResultTransform value) {
    transform_ = value ? std::move(value) : IdentityTransform();
}
void LastValuePanelProvider::SetSeries(Results::ResultTransform value) {
    series_ = value ? std::move(value) : IdentityTransform();
}

ExperimentRendererPtr LastValuePanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValuePanelRenderer>(*this, context);
}

LastValueTablePanelProvider::LastValueTablePanelProvider(ResultPanelPtr panel)
    : SectionProvider(
          std::move(panel), "Last Value Table",
          "This section contains the CSV data with the simulation results in final time points."),
      linkText_("Browse the CSV data"),
      width_(640),
      separator_(std::string()),
      transform_(IdentityTransform()),
      series_(IdentityTransform()),
      filter_(AlwaysTrue()) {}

void LastValueTablePanelProvider::SetTransform(Results::ResultTransform value) {
    transform_ = value ? std::move(value) : IdentityTransform();
}
void LastValueTablePanelProvider::SetSeries(Results::ResultTransform value) {
    series_ = value ? std::move(value) : IdentityTransform();
}
void LastValueTablePanelProvider::SetFilter(Zelmora::Eventive<bool> value) {
    filter_ = value ? std::move(value) : AlwaysTrue();
}

ExperimentRendererPtr LastValueTablePanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValueTablePanelRenderer>(*this, context);
}

LastValueStatsPanelProvider::LastValueStatsPanelProvider(ResultPanelPtr panel)
    : SectionProvider(
          std::move(panel), "Last Value Statistics",
          "This section displays the statistics summary collected in final time points."),
      width_(400),
      transform_(IdentityTransform()),
      series_(IdentityTransform()),
      filter_(AlwaysTrue()) {}

void LastValueStatsPanelProvider::SetTransform(Results::ResultTransform value) {
    transform_ = value ? std::move(value) : IdentityTransform();
}
void LastValueStatsPanelProvider::SetSeries(Results::ResultTransform value) {
    series_ = value ? std::move(value) : IdentityTransform();
}
void LastValueStatsPanelProvider::SetFilter(Zelmora::Eventive<bool> value) {
    filter_ = value ? std::move(value) : AlwaysTrue();
}

ExperimentRendererPtr LastValueStatsPanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValueStatsPanelRenderer>(*this, context);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
