// The statistics functions: result types of the properties, the refusals,
// the conversions of added values and the timed adds.
#include <gtest/gtest.h>

#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/builtins/StatisticsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
using Kind = T::CompKind;
using T::Translation;
using IS = Z::SamplingStats<std::int32_t>;
using DS = Z::SamplingStats<double>;
using IT = Z::TimingStats<std::int32_t>;
using DT = Z::TimingStats<double>;

// Each test wraps plain values or statistics as translations through the option functions, unwraps
// them with Get, and hands them to the module functions. A constant result is read straight from
// its computation, while one of dynamics kind has to be evaluated at a point first. Refusals are
// checked by the text of the translation error, so a changed message breaks these tests too.
class StatisticsBuiltinTest : public CompFixture {};

TEST_F(StatisticsBuiltinTest, PropertiesKeepKindAndHaveTheirTypes) {
    const auto ints = TO::Get(TO::FromIntSamplingStats(IS::Empty().Add(3).Add(5)));
    const auto doubles = TO::Get(TO::FromDoubleSamplingStats(DS::Empty().Add(1.5)));
    EXPECT_TRUE(TM::SamplingStatsMaximum(ints).IsIntTranslation());
    EXPECT_EQ(TM::SamplingStatsMaximum(ints).Comp().Value().ItemAs<std::int32_t>(), 5);
    EXPECT_TRUE(TM::SamplingStatsMaximum(doubles).IsDoubleTranslation());
    // The count is an integer even for double samples, whereas the maximum takes the type of the
    // samples.
    EXPECT_TRUE(TM::SamplingStatsCount(doubles).IsIntTranslation());
    // The mean is a double for integer samples as well: (3 + 5) / 2 = 4.0.
    EXPECT_DOUBLE_EQ(TM::SamplingStatsMean(ints).Comp().Value().ItemAs<double>(), 4.0);
    // The expected value comes from Variance() of equal statistics, so the test holds whichever
    // divisor the variance uses.
    EXPECT_DOUBLE_EQ(TM::SamplingStatsDeviation(ints).Comp().Value().ItemAs<double>(),
                     std::sqrt(IS::Empty().Add(3).Add(5).Variance()));
    const auto timing = TO::Get(TO::FromIntTimingStats(IT::Empty().Add(0, 1).Add(2, 3)));
    EXPECT_TRUE(TM::TimingStatsSum(timing).IsDoubleTranslation());
    EXPECT_TRUE(TM::TimingStatsLast(timing).IsIntTranslation());
    ExpectTranslationError([] { TM::SamplingStatsMean(TO::Get(TO::FromInt(1))); }, "Expected the SamplingStats instance");
    // Sampling statistics are no substitute for timing ones, though both are statistics.
    ExpectTranslationError([&] { TM::TimingStatsLast(ints); }, "Expected the TimingStats instance");
    // With a dynamics argument the property stays dynamics, so the mean of the single sample 2.0
    // appears only on evaluation.
    const auto dyn = Translation::NewDoubleSamplingStatsTranslation(Comp<DS>(Kind::Dynamics, DS::Empty().Add(2.0)));
    const auto mean = TM::SamplingStatsMean(dyn);
    EXPECT_TRUE(mean.Comp().IsDynamicsTranslation());
    EXPECT_EQ(Eval<double>(mean.Comp()), 2.0);
}

TEST_F(StatisticsBuiltinTest, AddingAndAppending) {
    const auto ints = TO::Get(TO::FromIntSamplingStats(IS::Empty()));
    // The added value comes first and the statistics second. The statistics decide the type, so
    // 2.5 is converted to an integer; rounding half up would have given 3.
    const auto added = TM::SamplingStatsAdd(TO::Get(TO::FromDouble(2.5)), ints);
    EXPECT_EQ(added.Comp().Value().ItemAs<IS>().Maximum(), 2);  // rounded to even
    const auto doubles = TO::Get(TO::FromDoubleSamplingStats(DS::Empty()));
    // Both arguments are sampling statistics, but integer and double samples do not mix.
    ExpectTranslationError([&] { TM::SamplingStatsAppend(ints, doubles); },
                           "Expected the both arguments to be SamplingStats instances of the same type");
    ExpectTranslationError([&] { TM::SamplingStatsAdd(TO::Get(TO::FromInt(1)), TO::Get(TO::FromInt(1))); },
                           "Expected the integer number and SamplingStats instance");
    // Appending statistics to themselves counts their one sample twice: 1 + 1 = 2.
    EXPECT_EQ(TM::SamplingStatsAppend(added, added).Comp().Value().ItemAs<IS>().Count(), 2);
    const auto timing = TO::Get(TO::FromDoubleTimingStats(DT::Empty()));
    // The order is time, value, statistics. The boolean becomes 1.0 to suit the double samples,
    // and three constants give a constant.
    const auto timed = TM::TimingStatsAdd(TO::Get(TO::FromDouble(1.0)), TO::Get(TO::FromBoolean(true)), timing);
    ASSERT_TRUE(timed.IsDoubleTimingStatsTranslation());
    EXPECT_TRUE(timed.Comp().IsConstTranslation());
    EXPECT_EQ(timed.Comp().Value().ItemAs<DT>().Last(), 1.0);
    ExpectTranslationError([&] { TM::TimingStatsAdd(TO::Get(TO::FromDouble(1.0)), TO::Get(TO::FromInt(1)), ints); },
                           "Expected the floating point value, integer number and TimingStats instance");
    // At the option level one absent argument makes the result absent, with no error raised.
    EXPECT_TRUE(TO::SamplingStatsAdd(TO::None(), TO::FromIntSamplingStats(IS::Empty())) == TO::None());
}

TEST_F(StatisticsBuiltinTest, IntegerAddAtTheCurrentTime) {
    const auto stats = TO::Get(TO::FromIntTimingStats(IT::Empty()));
    // No time is passed here: it comes from the point of evaluation, so even two constants give a
    // dynamics.
    const auto added = TM::IntTimingStatsAdd(stats, TO::Get(TO::FromInt(4)));
    ASSERT_TRUE(added.IsIntTimingStatsTranslation());
    ASSERT_TRUE(added.Comp().IsDynamicsTranslation());
    const IT s = added.Comp().Value().ItemAs<T::DynamicsOf<IT>>()(At(2));
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.LastTime(), 2.0);
    EXPECT_EQ(s.Last(), 4);
    // A transact computation cannot become a dynamics, and the message calls its kind Block.
    const auto block = Translation::NewIntTranslation(Comp<int>(Kind::Transact, 1));
    ExpectTranslationError([&] { TM::IntTimingStatsAdd(stats, block); }, "Cannot convert Block to Dynamics.");
}

}  // namespace
}  // namespace TranslationTests
