/*
 * Cuts a line's points into the runs that can be drawn without a gap.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotSeries.h"

#include <cmath>

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

std::vector<std::vector<DataPoint>> SplitIntoSegments(const std::vector<DataPoint>& points) {
    std::vector<std::vector<DataPoint>> segments;
    std::vector<DataPoint> current;
    for (const DataPoint& p : points) {
        if (std::isfinite(p.X) && std::isfinite(p.Y)) {
            current.push_back(p);
        } else if (!current.empty()) {
            segments.push_back(std::move(current));
            // A moved-from vector has unspecified contents, so it is emptied before the next run
            // starts. Points 1, NaN, NaN, 4 give two runs of one point each.
            current.clear();
        }
    }
    if (!current.empty()) segments.push_back(std::move(current));
    return segments;
}

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
