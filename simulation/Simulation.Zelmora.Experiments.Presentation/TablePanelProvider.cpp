/*
 * Gives a new table provider its default texts and sizes and hands each execution a renderer of
 * its own.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"

#include <utility>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelRenderer.h"

namespace Simulation::Zelmora::Experiments::Presentation {

TablePanelProvider::TablePanelProvider(ResultPanelPtr panel)
    : SectionProvider(std::move(panel), "Table",
                      "This section contains the CSV data with the simulation results."),
      linkText_("Browse the CSV data"),
      runLinkText_("$LINK / Run $RUN_INDEX of $RUN_COUNT"),
      width_(640),
      separator_(std::string()) {}

ExperimentRendererPtr TablePanelProvider::CreateRenderer(
    const ExperimentContext<ExperimentWriter>& context) const {
    // The renderer takes its provider by value, so *this is copied here and setters called later
    // do not reach a renderer already made.
    return std::make_shared<TablePanelRenderer>(*this, context.Experiment);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
