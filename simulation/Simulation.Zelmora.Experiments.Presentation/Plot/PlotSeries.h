#pragma once
// The series a plot can draw.  A series without a title is left out of the
// legend; a series without a colour takes the next of AutomaticColors.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/Color.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

struct DataPoint {
    double X = 0;
    double Y = 0;

    bool operator==(const DataPoint&) const = default;
};

// A polyline through the points in their order; a point with a coordinate
// that is NaN (or infinite) is not drawn and breaks the line in two.
struct LineSeries {
    std::string Title;
    std::optional<Plot::Color> Color;
    std::vector<DataPoint> Points;
};

// The region between a lower and an upper boundary line, filled, with both
// boundaries stroked.  Points that are not finite are skipped.
struct AreaSeries {
    std::string Title;
    // Stroke of both boundaries.
    std::optional<Plot::Color> Color;
    // Fill between them; without one, the stroke colour at alpha 100.
    std::optional<Plot::Color> Fill;
    std::vector<DataPoint> Lower;
    std::vector<DataPoint> Upper;
};

struct RectangleBarItem {
    double X0 = 0;
    double X1 = 0;
    double Y0 = 0;
    double Y1 = 0;

    bool operator==(const RectangleBarItem&) const = default;
};

// Filled rectangles given by their corners in data coordinates; a rectangle
// with a coordinate that is not finite is not drawn.
struct RectangleBarSeries {
    std::string Title;
    std::optional<Plot::Color> FillColor;
    std::vector<RectangleBarItem> Items;
};

using PlotSeries = std::variant<LineSeries, AreaSeries, RectangleBarSeries>;

// The runs of consecutive drawable points of a line, in order: every point
// with a coordinate that is NaN or infinite ends the current run and is
// dropped.  Empty runs are not returned.
std::vector<std::vector<DataPoint>> SplitIntoSegments(const std::vector<DataPoint>& points);

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
