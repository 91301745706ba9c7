/*
 * Checks how values of one or more series are sorted into histogram bins, and how the strategies
 * choose the number of bins. A count is turned into a width by dividing the range of all values by
 * it and rounding down to one significant digit; CreateByBinSize takes the width directly. A bin
 * carries its position and one count per series, and bins without values are left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/Histogram.h"

namespace {

using namespace Simulation::Zelmora::Experiments;
using Series = std::vector<std::vector<double>>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(HistogramTest, SingleValueKeepsItsPosition) {
    const Series s = {{3.7}};
    // A lone value is its own position; it is not moved to the centre of a bin.
    EXPECT_EQ(HistogramModule::CreateByBinCount(5, s), (Histogram{{3.7, {1}}}));
}

TEST(HistogramTest, ValuesMoveToBinCentres) {
    // d = 8 / 3, width 2.
    const Series s = {{1, 2, 2, 9}};
    // Bins start at multiples of the width: 1 lies in 0 to 2, both 2s in 2 to 4, and 9 in 8 to 10.
    // A value on a border belongs to the upper bin.
    EXPECT_EQ(HistogramModule::CreateByBinCount(3, s), (Histogram{{1, {1}}, {3, {2}}, {9, {1}}}));
}

TEST(HistogramTest, SeveralSeriesShareTheBins) {
    // d = 2, width 2; the second series keeps its single value as position.
    const Series s = {{1, 1}, {5}};
    EXPECT_EQ(HistogramModule::CreateByBinCount(2, s), (Histogram{{1, {2, 0}}, {5, {0, 1}}}));
}

TEST(HistogramTest, InterleavedSeriesAreMergedInAscendingOrder) {
    const Series s = {{0.5, 4.5, 4.2}, {2.1, 4.9, 0.1, 0.2}, {}};
    // The values are unsorted on purpose. The third series is empty and still has its 0 in each
    // bin, so that an index into Counts always means the same series.
    EXPECT_EQ(HistogramModule::CreateByBinSize(1, s),
              (Histogram{{0.5, {1, 2, 0}}, {2.5, {0, 1, 0}}, {4.5, {2, 1, 0}}}));
}

TEST(HistogramTest, EqualValuesFallIntoOneBinOfWidthOne) {
    const Series s = {{4, 4, 4}};
    // The range is 0 and gives no usable width, so 1 is taken: 4 falls into 4 to 5, with centre
    // 4.5.
    EXPECT_EQ(HistogramModule::CreateByBinCount(5, s), (Histogram{{4.5, {3}}}));
}

TEST(HistogramTest, NoValuesGiveNoBins) {
    EXPECT_TRUE(HistogramModule::CreateByBinCount(3, Series{}).empty());
    EXPECT_TRUE(HistogramModule::CreateByBinCount(3, Series{{}, {}}).empty());
    EXPECT_TRUE(HistogramModule::Create(BinningStrategyModule::Sturges, Series{{}}).empty());
}

TEST(HistogramTest, WidthIsRoundedDownToOneSignificantDigit) {
    // Width 20 from d = 237 / 10.
    const Series s = {{0, 237, 5, 19, 21}};
    const auto h = HistogramModule::CreateByBinCount(10, s);
    // 23.7 is rounded down to 20, so 0, 5 and 19 share the first bin and 237 lies in 220 to 240.
    EXPECT_EQ(h, (Histogram{{10, {3}}, {30, {1}}, {230, {1}}}));
    // Width 0.004 from d = 0.049 / 10.
    const Series t = {{0, 0.049}};
    const auto g = HistogramModule::CreateByBinCount(10, t);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[0].Position, 0.002);
    // 0.049 / 0.004 is 12.25, hence the bin with index 12. Such widths are inexact in binary, so
    // the positions are compared with a tolerance.
    EXPECT_DOUBLE_EQ(g[1].Position, 12 * 0.004 + 0.002);
}

TEST(HistogramTest, CountsBelowTwoDivideByOne) {
    // d = 2, width 2, as for the empty-array Sturges count.
    const Series s = {{1, 2, 3}};
    const Histogram expected = {{1, {1}}, {3, {2}}};
    // Sturges gives the smallest 32-bit integer for no values; dividing by it would make the width
    // negative.
    EXPECT_EQ(HistogramModule::CreateByBinCount(BinningStrategyModule::Sturges({}), s), expected);
    EXPECT_EQ(HistogramModule::CreateByBinCount(0, s), expected);
    EXPECT_EQ(HistogramModule::CreateByBinCount(1, s), expected);
}

TEST(HistogramTest, CreateAppliesTheStrategyToAllSeriesTogether) {
    // Eight values in all: Sturges gives 4, so d = 8 / 4 = 2.
    const Series s = {{0, 1, 2, 3}, {5, 6, 7, 8}};
    const auto h = HistogramModule::Create(BinningStrategyModule::Sturges, s);
    // Five bins result from a count of 4, because the largest value, 8, lies on a border and opens
    // the bin from 8 to 10.
    EXPECT_EQ(h, (Histogram{{1, {2, 0}}, {3, {2, 0}}, {5, {0, 1}}, {7, {0, 2}}, {9, {0, 1}}}));
    int calls = 0;
    std::size_t seen = 0;
    // The strategy is called once with the values of both series joined, not once per series.
    HistogramModule::Create(
        [&](std::span<const double> values) {
            ++calls;
            seen = values.size();
            return 4;
        },
        s);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 8u);
}

TEST(HistogramTest, NaNValuesGiveOneBinWithoutFailing) {
    const Series s = {{NaN, 1, NaN, 3}};
    const auto h = HistogramModule::CreateByBinSize(2, s);
    ASSERT_EQ(h.size(), 3u);
    // NaN is unequal to itself, so this bin cannot be compared as a whole like the other two.
    EXPECT_TRUE(std::isnan(h[0].Position));
    EXPECT_EQ(h[0].Counts, std::vector<std::int32_t>{2});
    EXPECT_EQ(h[1], (HistogramBin{1, {1}}));
    EXPECT_EQ(h[2], (HistogramBin{3, {1}}));
}

TEST(BinningStrategyTest, CountsFromTheNumberOfValues) {
    const std::vector<double> eight(8, 1.0);
    const std::vector<double> ten(10, 1.0);
    const std::vector<double> two(2, 1.0);
    EXPECT_EQ(BinningStrategyModule::Sturges(eight), 4);
    // The logarithm of 10 to base 2 is about 3.32; rounded up and increased by one it gives 5.
    EXPECT_EQ(BinningStrategyModule::Sturges(ten), 5);
    EXPECT_EQ(BinningStrategyModule::Sturges({}), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(BinningStrategyModule::Sqrt(ten), 3);
    EXPECT_EQ(BinningStrategyModule::Sqrt(two), 1);
    EXPECT_EQ(BinningStrategyModule::Sqrt(std::vector<double>(6, 0.0)), 2);  // 2.449...
    EXPECT_EQ(BinningStrategyModule::Sqrt({}), 0);
}

TEST(BinningStrategyTest, ShapeDependentStrategies) {
    const std::vector<double> flat = {1, 2, 3, 4};
    // The mean is 2.5, the fourth central moment 2.5625 and the squared variance 1.25 * 1.25 =
    // 1.5625. Both moments divide by the number of values, not by one less.
    EXPECT_DOUBLE_EQ(BinningStrategyModule::Kurtosis(flat), 2.5625 / 1.5625 - 3);
    EXPECT_EQ(BinningStrategyModule::Scott(flat), 2);
    // A negative kurtosis this strong makes the logarithm's argument
    // negative: NaN converts to 0 bins.
    EXPECT_EQ(BinningStrategyModule::Doane(flat), 0);

    const std::vector<double> tailed = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    // Mean 1 and variance (9 * 1 + 81) / 10 = 9, squared 81; the fourth moment is (9 * 1 + 6561) /
    // 10 = 657.
    EXPECT_DOUBLE_EQ(BinningStrategyModule::Kurtosis(tailed), 657.0 / 81.0 - 3);
    EXPECT_EQ(BinningStrategyModule::Doane(tailed), 6);
    EXPECT_EQ(BinningStrategyModule::Scott(tailed), 2);

    // Without spread the width is 0: Scott divides 0 by 0.
    EXPECT_EQ(BinningStrategyModule::Scott(std::vector<double>(5, 2.0)), 0);
}

}  // namespace
