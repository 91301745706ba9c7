/*
 * Checks running statistics that keep a count, extremes, a mean and a mean of squares, and derive
 * the variance and deviation. Adding or merging yields a new value, so the tests reuse earlier
 * ones as baselines. Samples arrive one by one, as a sequence, through the bulk From, or by
 * merging two partial results; these routes are compared with each other and with numbers worked
 * by hand. Further tests cover NaN, infinity, signed zeros, widening to double and text in several
 * cultures. The last ones check that the variance stays accurate for large, closely spaced values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"

namespace {

using Simulation::Zelmora::DoubleSamplingStats;
using Simulation::Zelmora::IntSamplingStats;
using Simulation::Zelmora::SamplingStats;
namespace SamplingStatsModule = Simulation::Zelmora::SamplingStatsModule;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Field by field, NaN equal to NaN and the sign of zero significant.
template <typename T>
void ExpectSame(const SamplingStats<T>& a, const SamplingStats<T>& b) {
    // Plain equality would reject two NaNs and accept 0.0 for -0.0, so both cases are handled
    // apart. Integer extremes pass through double without loss, since a double holds each 32-bit
    // integer exactly.
    auto same = [](double x, double y) {
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    };
    EXPECT_EQ(a.Count(), b.Count());
    EXPECT_TRUE(same(a.Minimum(), b.Minimum())) << a.Minimum() << " vs " << b.Minimum();
    EXPECT_TRUE(same(a.Maximum(), b.Maximum())) << a.Maximum() << " vs " << b.Maximum();
    EXPECT_TRUE(same(a.Mean(), b.Mean())) << a.Mean() << " vs " << b.Mean();
    EXPECT_TRUE(same(a.Mean2(), b.Mean2())) << a.Mean2() << " vs " << b.Mean2();
    EXPECT_EQ(a.IsNormalised(), b.IsNormalised());
}

TEST(SamplingStatsTest, EmptyValues) {
    const auto i = IntSamplingStats::Empty();
    EXPECT_EQ(i.Count(), 0);
    // The empty range is inverted, with the minimum above the maximum, so no sample lies inside
    // it.
    EXPECT_EQ(i.Minimum(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would not give an int constant.
    EXPECT_EQ(i.Maximum(), -2147483647 - 1);
    EXPECT_TRUE(std::isnan(i.Mean()));
    EXPECT_TRUE(std::isnan(i.Mean2()));
    EXPECT_FALSE(i.IsNormalised());
    EXPECT_TRUE(std::isnan(i.Variance()));
    ExpectSame(SamplingStatsModule::EmptyInt32s(), i);

    const auto d = DoubleSamplingStats::Empty();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Minimum(), Inf);
    EXPECT_EQ(d.Maximum(), -Inf);
    EXPECT_TRUE(std::isnan(d.Mean()));
    EXPECT_TRUE(std::isnan(d.Mean2()));
    EXPECT_FALSE(d.IsNormalised());
    EXPECT_TRUE(std::isnan(d.Deviation()));
    ExpectSame(SamplingStatsModule::EmptyDoubles(), d);
}

TEST(SamplingStatsTest, OneObservation) {
    const auto s = IntSamplingStats::Empty().Add(5);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Minimum(), 5);
    EXPECT_EQ(s.Maximum(), 5);
    EXPECT_EQ(s.Mean(), 5.0);
    EXPECT_EQ(s.Mean2(), 25.0);
    // One sample has no spread, and dividing by n - 1 would give 0/0. Zero is expected here, while
    // the empty statistics give NaN.
    EXPECT_EQ(s.Variance(), 0.0);
    EXPECT_EQ(s.Deviation(), 0.0);
}

TEST(SamplingStatsTest, SquaresOfIntegersAreFormedInDoubles) {
    // 100000 squared is 10000000000, beyond the int limit of 2147483647, so the sample must be
    // widened before it is multiplied.
    const auto s = IntSamplingStats::Empty().Add(100000).Add(100000);
    EXPECT_EQ(s.Mean2(), 1e10);
}

TEST(SamplingStatsTest, OneTwoThree) {
    const auto s2 = IntSamplingStats::Empty().Add(1).Add(2);
    EXPECT_DOUBLE_EQ(s2.Mean(), 1.5);
    EXPECT_DOUBLE_EQ(s2.Mean2(), 2.5);

    const auto s = s2.Add(3);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Minimum(), 1);
    EXPECT_EQ(s.Maximum(), 3);
    EXPECT_DOUBLE_EQ(s.Mean(), 2.0);
    // (1 + 4 + 9) / 3.
    EXPECT_DOUBLE_EQ(s.Mean2(), 14.0 / 3.0);
    // 14/3 - 4 cancels most digits: equal to 1 up to the precision of doubles.
    EXPECT_NEAR(s.Variance(), 1.0, 1e-12);
    EXPECT_NEAR(s.Deviation(), 1.0, 1e-12);

    const std::vector<double> values = {1, 2, 3};
    const auto d = DoubleSamplingStats::From(values);
    EXPECT_EQ(d.Count(), 3);
    EXPECT_DOUBLE_EQ(d.Mean(), 2.0);
    // The divisor is n - 1: the deviations -1, 0 and 1 have squares summing to 2, and 2 / 2 = 1.
    EXPECT_NEAR(d.Variance(), 1.0, 1e-12);
}

TEST(SamplingStatsTest, AppendOfEmptyOnEitherSideKeepsTheOther) {
    const auto s = DoubleSamplingStats::Empty().Add(1.5).Add(-2.0);
    // The empty side has a NaN mean, and 0 * NaN is still NaN, so weighting by count alone would
    // spoil the result. An empty side has to be treated separately.
    ExpectSame(s.Append(DoubleSamplingStats::Empty()), s);
    ExpectSame(DoubleSamplingStats::Empty().Append(s), s);
}

// The parts differ in size on purpose. Their means are 1.5 and 4, so a plain average would give
// 2.75, while weighting gives (2 * 1.5 + 3 * 4) / 5 = 3.
TEST(SamplingStatsTest, AppendMergesByWeights) {
    const std::vector<int> first = {1, 2};
    const std::vector<int> second = {3, 4, 5};
    const auto a = IntSamplingStats::Empty().AppendSeq(first);
    const auto b = IntSamplingStats::Empty().AppendSeq(second);
    const auto m = a.Append(b);
    EXPECT_EQ(m.Count(), 5);
    EXPECT_EQ(m.Minimum(), 1);
    EXPECT_EQ(m.Maximum(), 5);
    EXPECT_DOUBLE_EQ(m.Mean(), 3.0);
    // 55 / 5 for the squares of 1 to 5. The variance below is 10 / 4, the squared deviations over
    // n - 1.
    EXPECT_DOUBLE_EQ(m.Mean2(), 11.0);
    EXPECT_DOUBLE_EQ(m.Variance(), 2.5);
    EXPECT_FALSE(m.IsNormalised());
}

TEST(SamplingStatsTest, AppendChoiceAddsASampleOrMergesStatistics) {
    const auto base = IntSamplingStats::Empty().Add(2);
    const auto withSample = base.AppendChoice(IntSamplingStats::Choice{4});
    // The comparison is exact, so the sample case has to give the same bits as Add, not merely a
    // close value.
    ExpectSame(withSample, base.Add(4));
    const auto other = IntSamplingStats::Empty().Add(6).Add(8);
    const auto withStats = base.AppendChoice(IntSamplingStats::Choice{other});
    ExpectSame(withStats, base.Append(other));
}

TEST(SamplingStatsTest, AppendSeqAddsInOrder) {
    const std::vector<double> samples = {3, 1, 4, 1, 5};
    auto expected = DoubleSamplingStats::Empty();
    for (double x : samples) expected = expected.Add(x);
    // Rounding depends on the order of additions, so an exact match requires the samples to be
    // taken in sequence.
    ExpectSame(DoubleSamplingStats::Empty().AppendSeq(samples), expected);
    ExpectSame(expected.AppendSeq({}), expected);
}

TEST(SamplingStatsTest, NaNHandling) {
    // Ignored once there are observations.
    const auto s = DoubleSamplingStats::Empty().Add(1).Add(3);
    // The count stays at 2 as well: a skipped NaN is not an observation.
    ExpectSame(s.Add(NaN), s);

    // As the first observation it poisons what follows.
    const auto first = DoubleSamplingStats::Empty().Add(NaN);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_TRUE(std::isnan(first.Minimum()));
    EXPECT_TRUE(std::isnan(first.Maximum()));
    EXPECT_TRUE(std::isnan(first.Mean()));
    const auto later = first.Add(2);
    // The 2 is counted, yet it cannot replace the NaN extremes left by the first observation.
    EXPECT_EQ(later.Count(), 2);
    EXPECT_TRUE(std::isnan(later.Minimum()));
    EXPECT_TRUE(std::isnan(later.Maximum()));

    // From does not skip NaN.
    const std::vector<double> values = {1, NaN, 3};
    const auto f = DoubleSamplingStats::From(values);
    // Adding the same three values one by one would count only 2, so From and Add are not
    // interchangeable when the data holds NaN.
    EXPECT_EQ(f.Count(), 3);
    EXPECT_TRUE(std::isnan(f.Mean()));
    EXPECT_TRUE(std::isnan(f.Minimum()));
    EXPECT_TRUE(std::isnan(f.Maximum()));
}

TEST(SamplingStatsTest, NegativeZeroIsBelowPositiveZero) {
    // The two zeros compare equal, so an ordinary less-than would keep whichever came first. Both
    // orders are tried, and only the sign bit can tell the results apart.
    const auto a = DoubleSamplingStats::Empty().Add(0.0).Add(-0.0);
    EXPECT_TRUE(std::signbit(a.Minimum()));
    EXPECT_FALSE(std::signbit(a.Maximum()));
    const auto b = DoubleSamplingStats::Empty().Add(-0.0).Add(0.0);
    EXPECT_TRUE(std::signbit(b.Minimum()));
    EXPECT_FALSE(std::signbit(b.Maximum()));
    const std::vector<double> values = {0.0, -0.0};
    const auto f = DoubleSamplingStats::From(values);
    EXPECT_TRUE(std::signbit(f.Minimum()));
    EXPECT_FALSE(std::signbit(f.Maximum()));
}

TEST(SamplingStatsTest, FromMatchesAddAndHandlesEmpty) {
    ExpectSame(DoubleSamplingStats::From({}), DoubleSamplingStats::Empty());
    const std::vector<double> values = {2.5, -1, 7, 0.125};
    const auto f = DoubleSamplingStats::From(values);
    const auto a = DoubleSamplingStats::Empty().AppendSeq(values);
    EXPECT_EQ(f.Count(), 4);
    EXPECT_EQ(f.Minimum(), -1);
    EXPECT_EQ(f.Maximum(), 7);
    // The extremes must match exactly, but the means are allowed a few units of rounding because
    // the two routes may do their arithmetic differently.
    EXPECT_DOUBLE_EQ(f.Mean(), a.Mean());
    EXPECT_DOUBLE_EQ(f.Mean2(), a.Mean2());
    EXPECT_FALSE(f.IsNormalised());
}

TEST(SamplingStatsTest, IntegerStatisticsWidenToDoubles) {
    const auto empty = SamplingStatsModule::FromInt32sToDoubles(IntSamplingStats::Empty());
    EXPECT_EQ(empty.Count(), 0);
    // The integer limits are carried over as numbers, not turned into infinities, so a widened
    // empty value differs from DoubleSamplingStats::Empty().
    EXPECT_EQ(empty.Minimum(), 2147483647.0);
    EXPECT_EQ(empty.Maximum(), -2147483648.0);
    EXPECT_TRUE(std::isnan(empty.Mean()));

    const auto s = IntSamplingStats::Empty().Add(-4).Add(9);
    const auto d = s.ToDoubleStats();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Minimum(), -4.0);
    EXPECT_EQ(d.Maximum(), 9.0);
    EXPECT_EQ(d.Mean(), s.Mean());
    EXPECT_EQ(d.Mean2(), s.Mean2());
    EXPECT_EQ(d.IsNormalised(), s.IsNormalised());
}

TEST(SamplingStatsTest, TextForm) {
    // The variance is (1 + 1) / 1 = 2, so the deviation prints as the square root of 2.
    EXPECT_EQ(IntSamplingStats::Empty().Add(2).Add(4).ToString(),
              "{ count = 2; mean = 3; std = 1.4142135623730951; min = 2; max = 4 }");
    // Both samples lie 0.875 from the mean: 2 * 0.765625 / 1 = 1.53125, whose root is printed.
    EXPECT_EQ(DoubleSamplingStats::Empty().Add(0.5).Add(-1.25).ToString(),
              "{ count = 2; mean = -0.375; std = 1.2374368670764582; min = -1.25; max = 0.5 }");
    EXPECT_EQ(DoubleSamplingStats::Empty().ToString(),
              "{ count = 0; mean = NaN; std = NaN; min = Infinity; max = -Infinity }");
    EXPECT_EQ(IntSamplingStats::Empty().ToString(),
              "{ count = 0; mean = NaN; std = NaN; min = 2147483647; max = -2147483648 }");
}

TEST(SamplingStatsTest, TextFormInACulture) {
    using Corvanta::Base::CultureInfo;
    const auto ru = CultureInfo::GetCultureInfo("ru-RU");
    const auto s = DoubleSamplingStats::Empty().Add(0.5).Add(-1.25);
    // The culture changes the decimal separator inside the numbers, while the labels and
    // semicolons stay fixed.
    const std::string russian =
        "{ count = 2; mean = -0,375; std = 1,2374368670764582; min = -1,25; max = 0,5 }";
    EXPECT_EQ(s.ToString(*ru), russian);
    EXPECT_EQ(s.ToString(*CultureInfo::InvariantCulture()),
              "{ count = 2; mean = -0.375; std = 1.2374368670764582; min = -1.25; max = 0.5 }");
    EXPECT_EQ(IntSamplingStats::Empty().Add(-3).ToString(*ru),
              "{ count = 1; mean = -3; std = 0; min = -3; max = -3 }");
    // This culture writes infinity as a symbol, where the invariant text spells out the word.
    EXPECT_EQ(DoubleSamplingStats::Empty().ToString(*CultureInfo::GetCultureInfo("en-US")),
              "{ count = 0; mean = NaN; std = NaN; min = \u221E; max = -\u221E }");
    // Without a provider the text follows the thread's current culture.
    {
        Corvanta::Base::CurrentCultureScope scope(ru);
        EXPECT_EQ(s.ToString(), russian);
    }
    // The scope has ended, so the earlier culture is back. This check relies on the test thread's
    // own culture formatting like the invariant one.
    EXPECT_EQ(s.ToString(), s.ToString(*CultureInfo::InvariantCulture()));
}

}  // namespace

namespace {

using Simulation::Zelmora::DoubleSamplingStats;
using Simulation::Zelmora::IntSamplingStats;

// The mean of squares minus the squared mean loses every digit here (it
// gave 170.7); the deviations from the mean keep all but the rounding of
// the mean itself (a relative 1e-16 of 1e9).
TEST(SamplingStatsTest, TheVarianceHoldsFarFromZero) {
    // The mean is 1e9 + 10 and the deviations are -6, -3, 3 and 6, so the variance is 90 / 3 = 30.
    // The squares are near 1e18, where neighbouring doubles are 128 apart.
    const std::vector<double> values = {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16};
    EXPECT_NEAR(DoubleSamplingStats::Empty().AppendSeq(values).Variance(), 30.0, 1e-5);
    EXPECT_NEAR(DoubleSamplingStats::From(values).Variance(), 30.0, 1e-5);
    // Each half has squared deviations of 4.5 about its own mean. The means lie 9 apart, which
    // adds 81 * 2 * 2 / 4 = 81, and 4.5 + 4.5 + 81 = 90. A merge that dropped this term would
    // fail.
    const auto halves = DoubleSamplingStats::Empty()
                            .AppendSeq(std::vector<double>{values[0], values[1]})
                            .Append(DoubleSamplingStats::Empty().AppendSeq(
                                std::vector<double>{values[2], values[3]}));
    EXPECT_NEAR(halves.Variance(), 30.0, 1e-5);
    const auto ints = IntSamplingStats::Empty().Add(1000000004).Add(1000000007).Add(1000000013).Add(
        1000000016);
    EXPECT_NEAR(ints.Variance(), 30.0, 1e-5);
}

TEST(SamplingStatsTest, MergingEqualsAddingOneByOne) {
    const std::vector<double> a = {2.5, -1, 7}, b = {0.125, 3, 3, -8};
    auto all = DoubleSamplingStats::Empty().AppendSeq(a).AppendSeq(b);
    auto merged = DoubleSamplingStats::Empty().AppendSeq(a).Append(
        DoubleSamplingStats::Empty().AppendSeq(b));
    // A tolerance is needed because merging and adding round at different steps.
    EXPECT_NEAR(merged.Variance(), all.Variance(), 1e-12);
    EXPECT_DOUBLE_EQ(merged.Mean(), all.Mean());
    // An infinite observation leaves the spread undefined, as before.
    const double inf = std::numeric_limits<double>::infinity();
    // The mean becomes infinite, and infinity minus infinity is NaN.
    EXPECT_TRUE(std::isnan(DoubleSamplingStats::Empty().Add(1).Add(inf).Variance()));
}

}  // namespace
