#pragma once
// A linear axis of a plot: where it stands and its title.  Its range comes
// from the data of the series, with a little room on both sides, and its
// ticks fall on steps of 1, 2 or 5 times a power of ten.
#include <string>
#include <vector>

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

// The bottom axis is the horizontal one, the left axis the vertical one.
enum class AxisPosition { Left, Bottom };

struct LinearAxis {
    AxisPosition Position = AxisPosition::Left;
    std::string Title;
};

struct AxisRange {
    double Minimum = 0;
    double Maximum = 1;

    bool operator==(const AxisRange&) const = default;
};

// The range shown for data from dataMin to dataMax: the data plus 2% of its
// span on each side.  A single value gets 10% of its magnitude on each side
// (1 for zero), and no finite data at all (dataMin > dataMax or a bound not
// finite) gives 0 to 1.
AxisRange AutoRange(double dataMin, double dataMax);

// The smallest step of 1, 2 or 5 times a power of ten that divides span
// into at most maxTickCount intervals (maxTickCount below 1 counts as 1).
// span must be positive and finite.
double NiceTickStep(double span, int maxTickCount);

// The multiples of step inside the range, in ascending order, each the
// double nearest to its decimal value (so 3 steps of 0.1 give 0.3, not
// 0.30000000000000004).
std::vector<double> TickValues(AxisRange range, double step);

// The labels of an axis's ticks, all in one notation: the shortest invariant
// fixed-point text ("0.25", "1020000") while every tick but zero lies between
// 1E-06 and 1E+15 in magnitude, else the shortest exponent form ("2E+20").
// Zero, negative zero included, is written "0".
std::vector<std::string> FormatTickLabels(const std::vector<double>& ticks);

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
