/*
 * Checks the arithmetic behind a linear axis and a line series with tables of cases: padding a
 * data range, choosing a tick step, placing and labelling ticks, and cutting points into segments
 * at gaps. The axis functions form a chain: AutoRange gives the span for NiceTickStep, its step
 * goes to TickValues, and those values go to FormatTickLabels. The tests mostly feed a stage by
 * hand, and one runs the first three together on an extreme range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/LinearAxis.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotSeries.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The distance from -Big to Big already overflows to infinity, which makes it the hardest input
// for code that computes a span.
constexpr double Big = std::numeric_limits<double>::max();

struct RangeCase {
    double Min, Max;
    AxisRange Expected;
};

TEST(LinearAxisTest, AutoRangePadsTheData) {
    // Each end is padded by 2 % of the span: 100 to 200 grows by 2 to 98 and 202. A single value
    // has no span and is widened by a tenth of its size, 3 to 2.7 and 3.3, or by 1 if it is zero.
    // Bounds that are reversed infinities or NaN give 0 to 1.
    const RangeCase cases[] = {
        {0, 10, {-0.2, 10.2}},  {-5, 5, {-5.2, 5.2}},     {100, 200, {98, 202}}, {3, 3, {2.7, 3.3}},
        {-3, -3, {-3.3, -2.7}}, {0, 0, {-1, 1}},          {Inf, -Inf, {0, 1}},  // no data
        {NaN, 1, {0, 1}},       {-Big, Big, {-Big, Big}},  // padding must not overflow into
                                                           // infinity
    };
    for (const RangeCase& c : cases) {
        AxisRange r = AutoRange(c.Min, c.Max);
        EXPECT_DOUBLE_EQ(r.Minimum, c.Expected.Minimum) << c.Min << " .. " << c.Max;
        EXPECT_DOUBLE_EQ(r.Maximum, c.Expected.Maximum) << c.Min << " .. " << c.Max;
    }
}

struct StepCase {
    double Span;
    int MaxTicks;
    double Expected;
};

TEST(LinearAxisTest, NiceTickStepTakesOneTwoOrFiveTimesAPowerOfTen) {
    // The result is the smallest 1, 2 or 5 times a power of ten that is not below Span / MaxTicks:
    // 10 / 4 = 2.5 gives 5, and 10.4 / 10 = 1.04 gives 2. A tick count below 1 acts as 1, so 7
    // gives 10. The comparison is exact, so the step has to be the very double of the literal.
    const StepCase cases[] = {
        {10, 10, 1},      {10, 5, 2},      {10, 4, 5},     {10, 2, 5},       {10, 1, 10},
        {10.4, 10, 2},    {1, 10, 0.1},    {0.7, 10, 0.1}, {0.35, 10, 0.05}, {1e-9, 4, 5e-10},
        {123456, 8, 2e4}, {3e20, 6, 5e19}, {7, 0, 10},     {7, -3, 10},      {Big, 5, 5e307},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(NiceTickStep(c.Span, c.MaxTicks), c.Expected) << c.Span << " / " << c.MaxTicks;
}

TEST(LinearAxisTest, NiceTickStepRefusesAnEmptySpan) {
    for (double span : {0.0, -1.0, NaN, Inf})
        EXPECT_THROW(NiceTickStep(span, 5), Corvanta::Base::ArgumentOutOfRangeException) << span;
}

struct TicksCase {
    AxisRange Range;
    double Step;
    std::vector<std::string> Labels;
};

TEST(LinearAxisTest, TicksAreDecimalMultiplesOfTheStepInTheRange) {
    // Ticks must not come from a plain product compared with the bound: 3 * 0.2 is slightly more
    // than 0.6 in doubles, which would lose the tick at 0.6.
    const TicksCase cases[] = {
        {{-0.2, 10.2}, 2, {"0", "2", "4", "6", "8", "10"}},
        {{-0.02, 1.02}, 0.2, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {{0.25, 0.65}, 0.1, {"0.3", "0.4", "0.5", "0.6"}},
        {{0.6, 0.6}, 0.2, {"0.6"}},  // a bound that is a tick is kept
        {{-1.05, -0.45}, 0.5, {"-1", "-0.5"}},
        {{-0.3, 0.3}, 0.1, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        {{1e-9, 3e-9}, 1e-9, {"1E-09", "2E-09", "3E-09"}},
        {{0, 4e20}, 2e20, {"0", "2E+20", "4E+20"}},
        // One notation per axis, even where a shorter one exists for a tick.
        {{1e6, 1.05e6}, 2e4, {"1000000", "1020000", "1040000"}},
        {{0, 1e-5}, 5e-6, {"0", "0.000005", "0.00001"}},
        {{5e14, 1.5e15}, 5e14, {"5E+14", "1E+15", "1.5E+15"}},
        {{0.1, 0.9}, 1, {}},
    };
    for (const TicksCase& c : cases) {
        EXPECT_EQ(FormatTickLabels(TickValues(c.Range, c.Step)), c.Labels)
            << c.Range.Minimum << " .. " << c.Range.Maximum;
    }
}

TEST(LinearAxisTest, TicksEndWhereTheRangeIsNarrowerThanDoublesCanTell) {
    // Beyond 2^53 / step, the multiples of the step are no longer distinct doubles.
    AxisRange range = AutoRange(1e16, 1e16 + 2);
    // Doubles near 1e16 are 2 apart, so adding a small step may not change a tick at all. At most
    // 8 steps fit into the range, which bounds the ticks at 9.
    std::vector<double> ticks = TickValues(range, NiceTickStep(range.Maximum - range.Minimum, 8));
    EXPECT_LE(ticks.size(), 9u);
}

TEST(LinearAxisTest, TicksRefuseABadStep) {
    for (double step : {0.0, -1.0, NaN, Inf})
        EXPECT_THROW(TickValues({0, 1}, step), Corvanta::Base::ArgumentOutOfRangeException);
    // This step is positive and finite, but would ask for about 1e12 ticks.
    EXPECT_THROW(TickValues({0, 1}, 1e-12), Corvanta::Base::ArgumentOutOfRangeException);
}

TEST(LinearAxisTest, ZeroIsLabelledZero) {
    // A negative zero must not show its sign, and zero stays plain even when the other ticks use
    // an exponent.
    EXPECT_EQ(FormatTickLabels({-0.0, 1e-9}), (std::vector<std::string>{"0", "1E-09"}));
    EXPECT_EQ(FormatTickLabels({-0.0, 1}), (std::vector<std::string>{"0", "1"}));
}

struct SegmentCase {
    const char* Name;
    std::vector<DataPoint> Points;
    std::vector<std::vector<DataPoint>> Expected;
};

TEST(PlotSeriesTest, NonFinitePointsBreakALine) {
    // A non-finite point is dropped and ends its segment. A lone point between gaps remains as a
    // segment of one, and repeated or outer gaps leave no empty segments.
    const SegmentCase cases[] = {
        {"empty", {}, {}},
        {"unbroken", {{0, 1}, {1, 2}}, {{{0, 1}, {1, 2}}}},
        {"NaN in y",
         {{0, 1}, {1, 2}, {2, NaN}, {3, 4}, {4, 5}},
         {{{0, 1}, {1, 2}}, {{3, 4}, {4, 5}}}},
        {"NaN in x", {{0, 1}, {NaN, 2}, {3, 4}}, {{{0, 1}}, {{3, 4}}}},
        {"infinity", {{0, 1}, {1, Inf}, {3, 4}}, {{{0, 1}}, {{3, 4}}}},
        {"leading, trailing and repeated gaps",
         {{0, NaN}, {1, 1}, {2, NaN}, {3, NaN}, {4, 4}, {5, NaN}},
         {{{1, 1}}, {{4, 4}}}},
        {"all NaN", {{0, NaN}, {1, NaN}}, {}},
    };
    for (const SegmentCase& c : cases) EXPECT_EQ(SplitIntoSegments(c.Points), c.Expected) << c.Name;
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
