/*
 * Sets the default texts and sizes of the three sections of final values and creates the renderer
 * that belongs to each.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"

#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValuePanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueStatsPanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueTablePanelRenderer.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// The run title is a template: its placeholders are stored as they stand and are handed to
// AddRunParts only when the renderer posts its content.
LastValuePanelProvider::LastValuePanelProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "The Last Values",
                      "It shows the values in the final time point(s)."),
      runTitle_("$TITLE / Run $RUN_INDEX of $RUN_COUNT") {}

// The renderer keeps its own copy of this provider, so settings changed after this call do not
// reach it.
ExperimentRendererPtr LastValuePanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValuePanelRenderer>(*this, context);
}

// Only the width is stored, and the height follows from it: 640 x 5 / 8 = 400. The separator is
// initialised directly, without passing through the check in SetSeparator.
LastValueTablePanelProvider::LastValueTablePanelProvider(ResultPanelPtr panel)
    : SectionProvider(
          std::move(panel), "Last Value Table",
          "This section contains the CSV data with the simulation results in final time points."),
      linkText_("Browse the CSV data"),
      width_(640),
      separator_(std::string()) {}

ExperimentRendererPtr LastValueTablePanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValueTablePanelRenderer>(*this, context);
}

// The width applies to each grid and not to the section as a whole: two series give two grids of
// 400 each.
LastValueStatsPanelProvider::LastValueStatsPanelProvider(ResultPanelPtr panel)
    : SectionProvider(
          std::move(panel), "Last Value Statistics",
          "This section displays the statistics summary collected in final time points."),
      width_(400) {}

// Here too the renderer copies the provider, so its filter, selection and width are fixed from
// this call on.
ExperimentRendererPtr LastValueStatsPanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    return std::make_shared<LastValueStatsPanelRenderer>(*this, context);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
