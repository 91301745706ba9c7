#pragma once
// The graph function of system-dynamics models: points (x, y) in ascending
// x, looked up with linear interpolation or as a step function.  Values
// outside the table's range are clamped to the first or the last y.
#include <span>
#include <utility>
#include <vector>

namespace Simulation::Zelmora {

class Table {
public:
    using PointXY = std::pair<double, double>;

    // The points are kept in the given order: ascending x is the caller's
    // promise and is not checked (equal neighbouring x make a vertical step).
    explicit Table(std::vector<PointXY> points);
    // Pairs the i-th x with the i-th y; arrays of different lengths are an
    // ArgumentException.
    Table(std::span<const double> xs, std::span<const double> ys);

    // Linear interpolation between the neighbouring points.
    double Lookup(double x) const;
    // The y of the last point whose x is not above the argument.
    double LookupStepwise(double x) const;

private:
    template <bool Stepwise>
    double Search(double x) const;

    std::vector<PointXY> points_;
    int lastIndex_;
};

}  // namespace Simulation::Zelmora
