#pragma once
// What a chart shows: plain data that a renderer fills in on any thread and
// hands to PlotExporter.
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/Color.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/LinearAxis.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotSeries.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

// The legend lists the titled series, in series order, outside the plot
// area below the bottom axis, starting at the plot area's left edge and
// wrapping onto further rows when it is wider than the space beside it.
struct Legend {};

struct PlotModel {
    // Drawn centred above the plot area; an empty title takes no room.
    std::string Title;
    Plot::Color Background = Colors::Transparent;
    // The first axis of each position is used; a position without one gets
    // an untitled axis.
    std::vector<LinearAxis> Axes;
    // Drawn in this order, each over the ones before it.
    std::vector<PlotSeries> Series;
    // No legend is drawn without one.
    std::optional<Plot::Legend> Legend;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
