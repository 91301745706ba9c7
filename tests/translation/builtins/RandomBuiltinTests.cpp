// The random laws: argument conversions and refusals, how long a draw
// lives in each form, and the sample moments of every law.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/builtins/RandomBuiltins.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
using Kind = T::CompKind;
using T::Translation;
using T::SimulationOf;

// The TM forms of the laws take bare translations while the TO forms take options, so the constant
// is unwrapped here.
Translation C(double x) { return TO::Get(TO::FromDouble(x)); }
Translation I(int x) { return TO::Get(TO::FromInt(x)); }

class RandomBuiltinTest : public CompFixture {};

// The bounds 1.5 and 4.5 are rounded half to even, to 2 and 4, and both ends can be drawn.
// Truncation would let 1 appear, and rounding away from zero would let 5 appear. With 2000 draws
// over three values, missing one of them by chance is practically impossible.
TEST_F(RandomBuiltinTest, ArgumentsAreConvertedInOrder) {
    const auto e = TM::RandomIntBlockExpression(C(1.5), C(4.5));
    ASSERT_TRUE(e.IsIntTranslation());
    ASSERT_TRUE(e.Comp().IsExpressionTranslation());
    const auto draw = e.Comp().Value().ItemAs<T::Expression<std::int32_t>>();
    const auto t = NewTransact();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(draw(t)(At(1)));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // A law in its Parameter form is fixed for a run, so an argument that varies over time cannot
    // be narrowed to fit it.
    const auto dyn = Translation::NewDoubleTranslation(Comp<double>(Kind::Dynamics, 1.0));
    ExpectTranslationError([&] { TM::NormalParam(dyn, C(1)); }, "Cannot convert Dynamics to Parameter.");
    ExpectTranslationError([&] { TM::Normal(TO::Get(TO::FromString("m")), C(1)); }, "Expected to see a Double computation.");
    ExpectTranslationError([&] { TM::Erlang(C(1), TO::Get(TO::FromString("m"))); },
                           "Expected to see an integer computation.");
    const auto array = Translation::NewDoubleTranslation(
        T::TranslationComp::NewConstTranslation(T::ValueType::Double, T::TranslationValueModule::arr(0, {Item(1.0)})));
    ExpectTranslationError([&] { TM::Exponential(array); }, "Expected to see a scalar item.");
    // An absent argument gives None, whatever the other arguments are.
    EXPECT_TRUE(TO::Normal(TO::None(), TO::FromString("bad")) == TO::None());
    // The type of the result belongs to the law, not to its arguments: Binomial counts and gives
    // an int although its first argument is a double, and Erlang gives a double although its
    // second is an int.
    EXPECT_TRUE(TM::Binomial(C(0.3), I(10)).IsIntTranslation());
    EXPECT_TRUE(TM::Erlang(C(2.0), I(3)).IsDoubleTranslation());
}

// Runge-Kutta is chosen because it evaluates each integration step in several phases. The plain
// form must give one value to all phases of a step, or the integrator would see its input jump
// within the step.
TEST_F(RandomBuiltinTest, HowLongADrawLives) {
    Z::Specs specs = TestSpecs();
    specs.Method = Z::Method::RungeKutta4;
    const Z::Run rk = Z::Detail::NewSeriesRun(2, 0, specs);
    // Builds a point by hand, so that iteration, phase and time can be set freely without running
    // the simulation.
    auto at = [&rk](std::int32_t iteration, std::int32_t phase, double time) {
        return Z::Point{&rk, &rk.Specs, time, 0, iteration, phase};
    };
    const auto plain = TM::Random(C(0), C(1)).Comp().Value().ItemAs<T::DynamicsOf<double>>();
    EXPECT_EQ(plain(at(3, 0, 3.0)), plain(at(3, 2, 3.5)));
    EXPECT_NE(plain(at(3, 0, 3.0)), plain(at(4, 0, 4.0)));
    // The Parameter form keeps its draw for a whole run: asking twice in run 0 gives one number,
    // and run 1 of the same series gets another.
    const auto param = TM::RandomParam(C(0), C(1)).Comp().Value().ItemAs<T::ParameterOf<double>>();
    EXPECT_EQ(param(rk), param(rk));
    const Z::Run next = Z::Detail::NewSeriesRun(2, 1, specs);
    EXPECT_NE(param(rk), param(next));
    // The expression form remembers nothing. Even the same transact at the same point gets a new
    // number at each evaluation.
    const auto expr = TM::RandomBlockExpression(C(0), C(1)).Comp().Value().ItemAs<T::Expression<double>>();
    const auto t = NewTransact();
    const Z::Point p = Z::Point{&rk, &rk.Specs, 1.0, 0, 1, 0};
    EXPECT_NE(expr(t)(p), expr(t)(p));
}

struct Moments {
    double mean;
    double variance;
};

// The sample mean and variance of the plain form over 10^6 integration steps.
Moments Sample(const Translation& law) {
    // Times 0 to 999999 with a step of 1 give 1,000,000 points, both ends included. The plain form
    // draws once per step, so each point adds one independent sample. The tolerance for the mean
    // divides by the same 1e6, so the two must change together.
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 999999;
    specs.DT = 1;
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
    double sum = 0, sum2 = 0;
    std::int64_t n = 0;
    // The boxed computation has to be read back with the type it was stored with, and the discrete
    // laws store an int one.
    const bool isInt = law.IsIntTranslation();
    for (Z::Point p : run.IntegPoints()) {
        const double x = isInt ? law.Comp().Value().ItemAs<T::DynamicsOf<std::int32_t>>()(p)
                               : law.Comp().Value().ItemAs<T::DynamicsOf<double>>()(p);
        sum += x;
        sum2 += x * x;
        ++n;
    }
    const double mean = sum / n;
    return {mean, sum2 / n - mean * mean};
}

TEST(RandomMomentsTest, EveryLawHasItsMoments) {
    struct Case {
        const char* name;
        std::function<Translation()> law;
        double mean, variance;
    };
    // The expected numbers come from the usual formulas and show what the arguments mean. The
    // uniform variance is (5 - 2)^2 / 12, the normal law takes a deviation (2 gives 4), Erlang
    // takes a scale and then a shape (2 * 3 = 6 and 3 * 2^2 = 12), and Binomial takes the
    // probability first (10 * 0.3 * 0.7 = 2.1).
    const Case cases[] = {
        {"uniform", [] { return TM::Random(C(2), C(5)); }, 3.5, 9.0 / 12},
        {"uniform int", [] { return TM::RandomInt(I(1), I(6)); }, 3.5, 35.0 / 12},
        {"triangular", [] { return TM::Triangular(C(0), C(1), C(4)); }, 5.0 / 3, (0 + 1 + 16 - 0 - 0 - 4) / 18.0},
        {"normal", [] { return TM::Normal(C(3), C(2)); }, 3, 4},
        {"exponential", [] { return TM::Exponential(C(2)); }, 2, 4},
        {"erlang", [] { return TM::Erlang(C(2.0), I(3)); }, 6, 12},
        {"poisson", [] { return TM::Poisson(C(2.5)); }, 2.5, 2.5},
        {"binomial", [] { return TM::Binomial(C(0.3), I(10)); }, 3, 2.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the exponential law the mean must lie within 5 * sqrt(4 / 1e6) = 0.01 of 2, and the
        // variance within 0.08 of 4.
        const Moments m = Sample(c.law());
        // Five standard errors of the mean; the variance within 2 percent
        // (above five standard errors for these laws' kurtoses).
        EXPECT_NEAR(m.mean, c.mean, 5 * std::sqrt(c.variance / 1e6));
        EXPECT_NEAR(m.variance, c.variance, 0.02 * c.variance);
    }
}

}  // namespace
}  // namespace TranslationTests
