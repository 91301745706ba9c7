/*
 * Finds the y that belongs to an x by binary search over a list of points. Both constructors end
 * in the one that takes a vector, and both lookups share one search whose step or interpolation
 * case is chosen at compile time. The lookups change no state.
 */
#include "simulation/Simulation.Zelmora/Table.h"

#include <cstddef>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora {

namespace {

[[noreturn]] void ThrowInvalidIndex() {
    throw Corvanta::Base::Exception("Invalid index.");
}

std::vector<Table::PointXY> Zip(std::span<const double> xs, std::span<const double> ys) {
    if (xs.size() != ys.size())
        throw Corvanta::Base::ArgumentException("The arrays have different lengths.");
    std::vector<Table::PointXY> points;
    points.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) points.emplace_back(xs[i], ys[i]);
    return points;
}

}  // namespace

// lastIndex_ is computed from points_ after the move, so points_ must stay declared first. An
// empty table gives -1, and its lookups throw.
Table::Table(std::vector<PointXY> points)
    : points_(std::move(points)), lastIndex_(static_cast<int>(points_.size()) - 1) {}

Table::Table(std::span<const double> xs, std::span<const double> ys) : Table(Zip(xs, ys)) {}

double Table::Lookup(double x) const {
    return Search<false>(x);
}

double Table::LookupStepwise(double x) const {
    return Search<true>(x);
}

// One binary search serves both lookups; the middle rounds up so that an x
// equal to a point's x settles on the later of two equal points.
template <bool Stepwise>
double Table::Search(double x) const {
    int l = 0;
    int r = lastIndex_;
    for (;;) {
        if (l > r) ThrowInvalidIndex();
        const int i = (l + r + 1) / 2;
        const auto [xi, yi] = points_[static_cast<std::size_t>(i)];
        if (x >= xi) {
            if (i < r) {
                l = i;
                continue;
            }
            if constexpr (Stepwise) {
                return yi;
            } else {
                if (r == lastIndex_) return points_[static_cast<std::size_t>(lastIndex_)].second;
                const auto [x1, y1] = points_[static_cast<std::size_t>(i + 1)];
                // x1 is above x, since r drops below lastIndex_ only past a point greater than x,
                // so the divisor is positive. Points (0, 0) and (10, 100) with x = 4 give 100 * 4
                // / 10 + 0 = 40.
                return ((y1 - yi) * (x - xi)) / (x1 - xi) + yi;
            }
        }
        // x < xi, and also a NaN x.
        if (l < i) {
            r = i - 1;
            continue;
        }
        // Here l, i and r are equal; at 0, x lies before the first point or is NaN.
        if (l == 0) return points_.front().second;
        ThrowInvalidIndex();
    }
}

}  // namespace Simulation::Zelmora
