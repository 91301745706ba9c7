/*
 * Turns several series into one table of counts and offers rules that choose how many bins to aim
 * for. Create pools the series for the strategy, CreateByBinCount turns the chosen count and the
 * overall range into a rounded width, and CreateByBinSize counts each series by itself and merges
 * the results by position. The bins are sparse: a position where no series has a value gets none.
 */
#include "simulation/Simulation.Zelmora.Experiments/Histogram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "basis/base/Convert.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"

namespace Simulation::Zelmora::Experiments {

namespace {

// Positions are ordered with NaN first and grouped with NaN equal to NaN,
// so that NaN input gives one well-defined bin instead of an invalid sort.
bool PositionLess(double a, double b) noexcept {
    // NaN comes before every number and never before another NaN, which keeps this a strict weak
    // ordering, as std::sort requires.
    if (std::isnan(a)) return !std::isnan(b);
    return !std::isnan(b) && a < b;
}

bool SamePosition(double a, double b) noexcept {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Plain comparison from the first element on: a NaN first element stays.
double MaximumOf(std::span<const double> values) {
    // Minus infinity is neutral when the maxima of several series are combined, so an empty series
    // does not widen the range.
    if (values.empty()) return -std::numeric_limits<double>::infinity();
    double m = values[0];
    for (double x : values.subspan(1))
        if (x > m) m = x;
    return m;
}

double MinimumOf(std::span<const double> values) {
    if (values.empty()) return std::numeric_limits<double>::infinity();
    double m = values[0];
    for (double x : values.subspan(1))
        if (x < m) m = x;
    return m;
}

struct PositionCount {
    double position;
    std::int32_t count;
};

// The distinct positions of one series in ascending order with the number
// of values at each.
std::vector<PositionCount> CountPositions(double size, const std::vector<double>& values) {
    std::vector<double> positions;
    positions.reserve(values.size());
    // A lone value stays where it is instead of moving to a bin centre, so it shares a bin with
    // another series only if the positions are equal.
    if (values.size() == 1) {
        positions.push_back(values[0]);
    } else {
        // The centre of the bin that holds x: with size 2, x = 5 gives floor(2.5) * 2 + 1 = 5, and
        // x = 4 gives 5 as well. Equal bins of different series come from the same arithmetic, so
        // their positions can be compared exactly.
        for (double x : values) positions.push_back(std::floor(x / size) * size + size / 2.0);
    }
    std::sort(positions.begin(), positions.end(), PositionLess);
    std::vector<PositionCount> counts;
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t j = i + 1;
        while (j < positions.size() && SamePosition(positions[j], positions[i])) ++j;
        counts.push_back({positions[i], static_cast<std::int32_t>(j - i)});
        i = j;
    }
    return counts;
}

}  // namespace

namespace HistogramModule {

Histogram CreateByBinSize(double size, std::span<const std::vector<double>> series) {
    struct Entry {
        double position;
        std::size_t seriesIndex;
        std::int32_t count;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < series.size(); ++i)
        for (const auto& pc : CountPositions(size, series[i]))
            entries.push_back({pc.position, i, pc.count});
    // Stable, so within a position the entries stay in series order; each
    // series has at most one entry per position.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return PositionLess(a.position, b.position);
    });
    Histogram bins;
    for (std::size_t i = 0; i < entries.size();) {
        // Counts start at zero, so a series without an entry here keeps 0. With size 2, the series
        // {1, 1, 5} and {5, 7} give 1: [2, 0], 5: [1, 1] and 7: [0, 1], with no bin at 3.
        HistogramBin bin{entries[i].position, std::vector<std::int32_t>(series.size(), 0)};
        std::size_t j = i;
        for (; j < entries.size() && SamePosition(entries[j].position, entries[i].position); ++j)
            bin.Counts[entries[j].seriesIndex] = entries[j].count;
        bins.push_back(std::move(bin));
        i = j;
    }
    return bins;
}

Histogram CreateByBinCount(std::int32_t count, std::span<const std::vector<double>> series) {
    double maximum = -std::numeric_limits<double>::infinity();
    double minimum = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double mx = MaximumOf(series[i]);
        const double mn = MinimumOf(series[i]);
        if (i == 0 || mx > maximum) maximum = mx;
        if (i == 0 || mn < minimum) minimum = mn;
    }
    // A count below 2, zero and negative ones included, makes the whole range one width.
    double d = (maximum - minimum) / (count < 2 ? 1.0 : static_cast<double>(count));
    // Written as a negation so that NaN is caught along with zero (all values equal) and minus
    // infinity (no values); the logarithm below needs a positive number.
    if (!(d > 0.0)) d = 1.0;
    // The power of ten of the leading digit: d = 37 gives e = 10 and a width of 30. As the width
    // only shrinks, more bins than asked for can result.
    const double e = std::pow(10.0, std::floor(std::log10(d)));
    return CreateByBinSize(std::floor(d / e) * e, series);
}

Histogram Create(const BinningStrategy& strategy, std::span<const std::vector<double>> series) {
    std::vector<double> all;
    for (const auto& s : series) all.insert(all.end(), s.begin(), s.end());
    return CreateByBinCount(strategy(all), series);
}

}  // namespace HistogramModule

namespace BinningStrategyModule {

using Corvanta::Base::ToInt32Saturating;

double Kurtosis(std::span<const double> values) {
    const double m = DoubleSamplingStats::From(values).Mean();
    double s4 = 0.0;
    double s2 = 0.0;
    for (double x : values) {
        s4 += std::pow(x - m, 4.0);
        s2 += std::pow(x - m, 2.0);
    }
    // Both moments are divided by n, not n - 1: the values 1 and 3 give 1 / 1 - 3 = -2.
    const double n = static_cast<double>(values.size());
    return (s4 / n) / std::pow(s2 / n, 2.0) - 3.0;
}

std::int32_t Sturges(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    // 100 values give 6.64 + 1, rounded up to 8.
    return ToInt32Saturating(std::ceil(std::log2(n) + 1.0));
}

std::int32_t Doane(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    const double k = Kurtosis(values);
    return ToInt32Saturating(
        std::ceil(std::log(n) + 1.0 + std::log(1.0 + k * std::pow(n / 6.0, 0.5))));
}

std::int32_t Sqrt(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    // Rounds to the nearest number where the other strategies round up: 20 values give 4.47 and so
    // 4.
    return ToInt32Saturating(Corvanta::Base::RoundHalfEven(std::sqrt(n)));
}

std::int32_t Scott(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    const auto stats = DoubleSamplingStats::From(values);
    const double s = std::sqrt(stats.Variance());
    // The range divided by a bin width that shrinks with the cube root of n: range 10, deviation 2
    // and 8 values give 10 / 3.5, rounded up to 3.
    return ToInt32Saturating(
        std::ceil((stats.Maximum() - stats.Minimum()) / (3.5 * s / std::pow(n, 1.0 / 3.0))));
}

}  // namespace BinningStrategyModule

}  // namespace Simulation::Zelmora::Experiments
