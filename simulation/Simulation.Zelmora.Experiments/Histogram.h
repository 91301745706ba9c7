#pragma once
// Histograms of several series of numbers over one common set of bins, and
// the rules that choose the number of bins from the data.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Simulation::Zelmora::Experiments {

// A position (the centre of a bin, or the value itself for a series of one
// value) and one count per input series, in the order of the series.
struct HistogramBin {
    double Position;
    std::vector<std::int32_t> Counts;

    bool operator==(const HistogramBin&) const = default;
};

// Bins in ascending order of position.
using Histogram = std::vector<HistogramBin>;

// Chooses a number of bins for the given values.
using BinningStrategy = std::function<std::int32_t(std::span<const double>)>;

namespace HistogramModule {

// Bins of the given width.
Histogram CreateByBinSize(double size, std::span<const std::vector<double>> series);
// Bins whose width is derived from the wanted count, rounded down to one
// significant digit.
Histogram CreateByBinCount(std::int32_t count, std::span<const std::vector<double>> series);
// The number of bins that the strategy chooses for all values together.
Histogram Create(const BinningStrategy& strategy, std::span<const std::vector<double>> series);

}  // namespace HistogramModule

namespace BinningStrategyModule {

// Excess kurtosis of the values.
double Kurtosis(std::span<const double> values);

std::int32_t Sturges(std::span<const double> values);
std::int32_t Doane(std::span<const double> values);
std::int32_t Sqrt(std::span<const double> values);
std::int32_t Scott(std::span<const double> values);

}  // namespace BinningStrategyModule

}  // namespace Simulation::Zelmora::Experiments
