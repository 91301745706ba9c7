/*
 * Checks statistics of a value that changes over time, where each sample holds until the next one
 * and is weighted by that duration. Add returns a new statistics value and leaves the old one as
 * it was, so the tests chain calls from Empty() and go on using earlier results. The typed tests
 * run the same expectations for 32-bit integers and doubles; the plain ones cover what differs
 * between the two, NaN samples and the text form under different cultures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"

namespace {

using Simulation::Zelmora::DoubleTimingStats;
using Simulation::Zelmora::IntTimingStats;
using Simulation::Zelmora::TimingStats;
namespace TimingStatsModule = Simulation::Zelmora::TimingStatsModule;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

template <typename T>
class TimingStatsTypedTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<std::int32_t, double>;
// Each typed test is built once per type, so its samples must be whole numbers that both types can
// hold.
TYPED_TEST_SUITE(TimingStatsTypedTest, NumberTypes);

// The value 2 holds for 3 time units and 4 holds for 2, so the sum is 2 * 3 + 4 * 2 = 14 and the
// sum of squares is 4 * 3 + 16 * 2 = 44. Divided by the 5 units elapsed they give 2.8 and 8.8.
TYPED_TEST(TimingStatsTypedTest, TimeWeightedMean) {
    const auto s = TimingStats<TypeParam>::Empty().Add(0, 2).Add(3, 4).Add(5, 0);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_DOUBLE_EQ(s.Mean(), 2.8);
    EXPECT_DOUBLE_EQ(s.Mean2(), 8.8);
    EXPECT_DOUBLE_EQ(s.Variance(), 8.8 - 2.8 * 2.8);
    EXPECT_EQ(s.Sum(), 14.0);
    EXPECT_EQ(s.Sum2(), 44.0);
    EXPECT_EQ(s.Last(), 0);  // not yet part of the sums
    EXPECT_EQ(s.Minimum(), 0);
    EXPECT_EQ(s.MinimumTime(), 5.0);
    EXPECT_EQ(s.Maximum(), 4);
    EXPECT_EQ(s.MaximumTime(), 3.0);
    EXPECT_EQ(s.StartTime(), 0.0);
    EXPECT_EQ(s.LastTime(), 5.0);
}

// An equal value must not replace an extreme: the second 2 at time 1 leaves the minimum's time at
// 0, and the second 5 at time 3 leaves the maximum's time at 2.
TYPED_TEST(TimingStatsTypedTest, ExtremesKeepTheTimeTheyWereFirstSeen) {
    const auto s = TimingStats<TypeParam>::Empty().Add(0, 2).Add(1, 2).Add(2, 5).Add(3, 5);
    EXPECT_EQ(s.Minimum(), 2);
    EXPECT_EQ(s.MinimumTime(), 0.0);
    EXPECT_EQ(s.Maximum(), 5);
    EXPECT_EQ(s.MaximumTime(), 2.0);
}

// A single sample spans no time, so both sums are 0 and the means can't come from a division by
// the duration. They are the value itself and its square, 6 and 36.
TYPED_TEST(TimingStatsTypedTest, OneSample) {
    const auto s = TimingStats<TypeParam>::Empty().Add(4, 6);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Mean(), 6.0);
    EXPECT_EQ(s.Mean2(), 36.0);
    EXPECT_EQ(s.Variance(), 0.0);
    EXPECT_EQ(s.Sum(), 0.0);
    EXPECT_EQ(s.Sum2(), 0.0);
    EXPECT_EQ(s.StartTime(), 4.0);
    EXPECT_EQ(s.LastTime(), 4.0);
    EXPECT_EQ(s.MinimumTime(), 4.0);
    EXPECT_EQ(s.MaximumTime(), 4.0);
}

// Two samples at the same time still leave a duration of 0. The mean is then the minimum, 3, and
// not the average 5 of the two samples; the mean of squares is 3 * 3 = 9.
TYPED_TEST(TimingStatsTypedTest, NoTimePassedGivesTheMinimum) {
    const auto s = TimingStats<TypeParam>::Empty().Add(1, 7).Add(1, 3);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.StartTime(), s.LastTime());
    EXPECT_EQ(s.Mean(), 3.0);
    EXPECT_EQ(s.Mean2(), 9.0);
    EXPECT_EQ(s.Last(), 3);
}

TYPED_TEST(TimingStatsTypedTest, EarlierTimeFails) {
    const auto s = TimingStats<TypeParam>::Empty().Add(2, 1);
    EXPECT_NO_THROW(s.Add(2, 5));  // equal time: dt = 0
    try {
        s.Add(1.5, 5);
        FAIL() << "an earlier time was accepted";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "The current time cannot be less than the previous one.");
    }
    // The refused sample leaves the statistics untouched.
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.LastTime(), 2.0);
}

TYPED_TEST(TimingStatsTypedTest, EmptyStatistics) {
    const auto s = TimingStats<TypeParam>::Empty();
    EXPECT_EQ(s.Count(), 0);
    // The infinities are the neutral starting points for comparisons: any finite time is below the
    // start time and above the last time, which is why even -1e300 passes the order check below.
    EXPECT_EQ(s.MinimumTime(), Inf);
    EXPECT_EQ(s.MaximumTime(), -Inf);
    EXPECT_EQ(s.StartTime(), Inf);
    EXPECT_EQ(s.LastTime(), -Inf);
    EXPECT_TRUE(std::isnan(s.Sum()));
    EXPECT_TRUE(std::isnan(s.Sum2()));
    EXPECT_TRUE(std::isnan(s.Mean()));
    EXPECT_TRUE(std::isnan(s.Mean2()));
    EXPECT_TRUE(std::isnan(s.Variance()));
    // The first sample is accepted at any time.
    EXPECT_NO_THROW(s.Add(-1e300, 1));
}

// The duration-weighted means are carried over unchanged and only the count becomes the given 10.
// The variance stays 8.8 - 2.8 * 2.8 = 0.96; a sample correction by 10 / 9 would make it about
// 1.07.
TYPED_TEST(TimingStatsTypedTest, NormaliseGivesUncorrectedSamplingStatistics) {
    const auto t = TimingStats<TypeParam>::Empty().Add(0, 2).Add(3, 4).Add(5, 0);
    const auto n = t.Normalise(10);
    EXPECT_EQ(n.Count(), 10);
    EXPECT_EQ(n.Minimum(), 0);
    EXPECT_EQ(n.Maximum(), 4);
    EXPECT_EQ(n.Mean(), t.Mean());
    EXPECT_EQ(n.Mean2(), t.Mean2());
    EXPECT_TRUE(n.IsNormalised());
    EXPECT_EQ(n.Variance(), t.Variance());
    const std::string text = n.ToString();
    const std::string tail = "; normalised = true }";
    // Stops the test when the text is too short, since the unsigned subtraction in the next check
    // would wrap around.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Normalised statistics merged with plain ones stay normalised.
    using Sampling = Simulation::Zelmora::SamplingStats<TypeParam>;
    // The flag must survive from either side: as the argument of Append and as the receiver of
    // Add.
    EXPECT_TRUE(Sampling::Empty().Add(1).Append(n).IsNormalised());
    EXPECT_TRUE(n.Add(1).IsNormalised());
}

// An integer has no NaN or infinity, so its empty form uses the limits of the type for the
// extremes and 0 for the last value.
TEST(TimingStatsTest, EmptyValuesDifferInTheirLastValue) {
    const auto i = IntTimingStats::Empty();
    EXPECT_EQ(i.Minimum(), 2147483647);
    // The smallest value is written as a difference because 2147483648 alone doesn't fit a 32-bit
    // int.
    EXPECT_EQ(i.Maximum(), -2147483647 - 1);
    EXPECT_EQ(i.Last(), 0);
    const auto d = DoubleTimingStats::Empty();
    EXPECT_EQ(d.Minimum(), Inf);
    EXPECT_EQ(d.Maximum(), -Inf);
    EXPECT_TRUE(std::isnan(d.Last()));
    EXPECT_EQ(TimingStatsModule::EmptyInt32s().Minimum(), i.Minimum());
    EXPECT_TRUE(std::isnan(TimingStatsModule::EmptyDoubles().Last()));
}

TEST(TimingStatsTest, NaNValueIsIgnored) {
    const auto s = DoubleTimingStats::Empty().Add(0, 1).Add(2, 3);
    const auto after = s.Add(4, NaN);
    // Neither the count nor the last time moves, so the next valid sample is weighted from time 2,
    // not 4.
    EXPECT_EQ(after.Count(), 2);
    EXPECT_EQ(after.LastTime(), 2.0);
    EXPECT_EQ(after.Last(), 3.0);
    EXPECT_EQ(DoubleTimingStats::Empty().Add(1, NaN).Count(), 0);
    // The time is still checked first.
    EXPECT_THROW(s.Add(1, NaN), Corvanta::Base::Exception);
}

TEST(TimingStatsTest, IntegerSquaresAreFormedInDoubles) {
    // The value 1 << 30 holds for 2 time units. Its square is 2 to the power of 60, far beyond 32
    // bits, yet a power of two is exact in a double, so plain equality works.
    const auto s = IntTimingStats::Empty().Add(0, 1 << 30).Add(2, 0);
    EXPECT_EQ(s.Sum(), 2.0 * 1073741824.0);
    EXPECT_EQ(s.Sum2(), 2.0 * 1073741824.0 * 1073741824.0);
}

TEST(TimingStatsTest, TextForm) {
    const auto s = IntTimingStats::Empty().Add(0, 2).Add(3, 4).Add(5, 0);
    EXPECT_EQ(s.ToString(),
              "{ count = 3; mean = 2.8; std = " + Corvanta::Base::FormatDouble(s.Deviation()) +
                  "; min = 0 (t = 5); max = 4 (t = 3); t in [0; 5] }");
    // The value 1.5 holds for the whole interval, which gives the mean 1.5 and deviation 0. The
    // closing -0.25 already counts as the minimum but has no duration yet.
    const auto d = DoubleTimingStats::Empty().Add(0.5, 1.5).Add(2.5, -0.25);
    EXPECT_EQ(d.ToString(),
              "{ count = 2; mean = 1.5; std = 0; min = -0.25 (t = 2.5); max = 1.5 (t = 0.5); "
              "t in [0.5; 2.5] }");
    EXPECT_EQ(DoubleTimingStats::Empty().ToString(),
              "{ count = 0; mean = NaN; std = NaN; min = Infinity (t = Infinity); max = -Infinity "
              "(t = -Infinity); t in [Infinity; -Infinity] }");
}

TEST(TimingStatsTest, TextFormInACulture) {
    using Corvanta::Base::CultureInfo;
    const auto ru = CultureInfo::GetCultureInfo("ru-RU");
    const auto d = DoubleTimingStats::Empty().Add(0.5, 1.5).Add(2.5, -0.25);
    const std::string russian =
        "{ count = 2; mean = 1,5; std = 0; min = -0,25 (t = 2,5); max = 1,5 (t = 0,5); "
        "t in [0,5; 2,5] }";
    EXPECT_EQ(d.ToString(*ru), russian);
    {
        // The current culture is replaced only inside this block, so the later checks don't depend
        // on it.
        Corvanta::Base::CurrentCultureScope scope(ru);
        EXPECT_EQ(d.ToString(), russian);
        // An explicit provider wins over the current culture.
        EXPECT_EQ(d.ToString(*CultureInfo::InvariantCulture()),
                  "{ count = 2; mean = 1.5; std = 0; min = -0.25 (t = 2.5); max = 1.5 (t = 0.5); "
                  "t in [0.5; 2.5] }");
    }
    const auto i = IntTimingStats::Empty().Add(0, -2).Add(3, 4).Add(5, 0);
    EXPECT_EQ(i.ToString(*ru),
              "{ count = 3; mean = " + Corvanta::Base::FormatDouble(i.Mean(), *ru) +
                  "; std = " + Corvanta::Base::FormatDouble(i.Deviation(), *ru) +
                  "; min = -2 (t = 0); max = 4 (t = 3); t in [0; 5] }");
    // -2 * 3 + 4 * 2 = 2, divided by the duration 5.
    EXPECT_EQ(i.Mean(), 0.4);
    EXPECT_NE(i.ToString(*ru).find("mean = 0,4;"), std::string::npos);
}

}  // namespace
