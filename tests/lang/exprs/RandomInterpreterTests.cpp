// Equation-written random models through the interpreter's memoising
// translation map: the sample moments of every law, the same draws for the
// same seed, and one draw per step shared by a unit and its initial twin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "tests/lang/exprs/MemoisingInterpreter.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace Z = Simulation::Zelmora;
namespace Tr = Translations;
using Key = CompUnit*;

using E::Testing::Interpreter;

// The value of a scalar option at the point, whatever its kind.
double ValueAt(const TranslationOption& o, const Z::Point& p) {
    // The option must already hold a value. The checks run from constant through parameter and
    // simulation to dynamics, which is the fall-through, and at each level whatever is not an
    // integer is read as a double, so only numeric scalars fit here.
    const auto& t = o.Item();
    const auto& v = t.Comp().Value();
    if (t.Comp().IsConstTranslation())
        return t.IsIntTranslation() ? v.ItemAs<std::int32_t>() : v.ItemAs<double>();
    // Parameters and simulations depend on the run alone, so they take *p.Run and give one value
    // for every point of it. Only the dynamics case reads the time and phase of the point.
    if (t.Comp().IsParameterTranslation())
        return t.IsIntTranslation() ? v.ItemAs<Tr::ParameterOf<std::int32_t>>()(*p.Run)
                                    : v.ItemAs<Tr::ParameterOf<double>>()(*p.Run);
    if (t.Comp().IsSimulationTranslation())
        return t.IsIntTranslation() ? v.ItemAs<Tr::SimulationOf<std::int32_t>>()(*p.Run)
                                    : v.ItemAs<Tr::SimulationOf<double>>()(*p.Run);
    return t.IsIntTranslation() ? v.ItemAs<Tr::DynamicsOf<std::int32_t>>()(p)
                                : v.ItemAs<Tr::DynamicsOf<double>>()(p);
}

// With start 0 and step 1 the grid holds stop + 1 points: Steps(50) covers the times 0 to 50,
// which is 51 points.
Z::Specs Steps(double stop, Z::Method method = Z::Method::Euler) {
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = stop;
    specs.DT = 1;
    specs.Method = method;
    return specs;
}

class RandomInterpreterTest : public ModelFixture {};

TEST_F(RandomInterpreterTest, EveryLawWrittenInAnEquationHasItsMoments) {
    struct Case {
        const char* equation;
        double mean, variance;
    };
    // The moments are the closed forms of each law. For random(2, 5) the mean is (2 + 5) / 2 = 3.5
    // and the variance (5 - 2)^2 / 12 = 9 / 12. The second argument of normal is the deviation, so
    // 2 gives variance 4, and binomial(0.3, 10) gives 10 * 0.3 = 3 and 3 * 0.7 = 2.1.
    const Case cases[] = {
        {"random(2, 5)", 3.5, 9.0 / 12},
        {"randomInt(1, 6)", 3.5, 35.0 / 12},
        {"triangular(0, 1, 4)", 5.0 / 3, 13.0 / 18},
        {"normal(3, 2)", 3, 4},
        {"exponential(2)", 2, 4},
        {"erlang(2.0, 3)", 6, 12},
        {"poisson(2.5)", 2.5, 2.5},
        {"binomial(0.3, 10)", 3, 2.1},
    };
    std::vector<Key> units;
    int i = 0;
    // Units are defined in the order of the cases, so the index k below names the same law in
    // units, options and cases.
    for (const auto& c : cases) units.push_back(&Define("x" + std::to_string(i++), c.equation));
    const Interpreter interpreter(units);
    const std::int32_t steps = 200000;
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, Steps(steps - 1));
    const auto options = interpreter.Translate(run);
    for (std::size_t k = 0; k < units.size(); ++k) {
        SCOPED_TRACE(cases[k].equation);
        ASSERT_TRUE(options[k].IsSomeTranslation());
        double sum = 0, sum2 = 0;
        std::int64_t n = 0;
        for (Z::Point p : run.IntegPoints()) {
            const double x = ValueAt(options[k], p);
            sum += x;
            sum2 += x * x;
            ++n;
        }
        const double mean = sum / n;
        // This is the variance about the sample mean with divisor n. Using n - 1 would change it
        // by about 1 part in 200000, far inside the 5% tolerance.
        const double variance = sum2 / n - mean * mean;
        // Five standard errors of the mean: for normal(3, 2) the bound is 5 * sqrt(4 / 200000),
        // about 0.022.
        EXPECT_NEAR(mean, cases[k].mean, 5 * std::sqrt(cases[k].variance / n));
        // About five standard errors of the variance for these laws.
        EXPECT_NEAR(variance, cases[k].variance, 0.05 * cases[k].variance);
    }
}

TEST_F(RandomInterpreterTest, TheSameSeedGivesTheSameDraws) {
    CompUnit& x = Define("x", "normal(0, 1) + poissonParam(4)");
    const Interpreter interpreter({&x});
    // Each call builds a new run around its own generator, while the interpreter is shared.
    // Nothing drawn in one run may therefore be kept in the interpreter and reach the next.
    auto draws = [&](Z::GeneratorType generator) {
        Z::Specs specs = Steps(50);
        specs.GeneratorType = std::move(generator);
        const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
        const auto o = interpreter.Translate(run)[0];
        std::vector<double> out;
        for (Z::Point p : run.IntegPoints()) out.push_back(ValueAt(o, p));
        return out;
    };
    const auto a = draws(Z::GeneratorType::NewSimpleGeneratorWithSeed(7));
    EXPECT_EQ(a, draws(Z::GeneratorType::NewSimpleGeneratorWithSeed(7)));
    // A different seed has to change the sequence, otherwise a fixed sequence would satisfy the
    // equality above as well.
    EXPECT_NE(a, draws(Z::GeneratorType::NewSimpleGeneratorWithSeed(8)));
}

TEST_F(RandomInterpreterTest, AUnitAndItsTwinShareOneDrawPerStep) {
    // x0 reads the twin of x's hidden random unit.
    CompUnit& x = Define("x", "normal(0, 1)");
    CompUnit& x0 = Define("x0", "init (x)");
    CompUnit& p = Define("p", "randomParam(0, 1)");
    CompUnit& p0 = Define("p0", "init (p)");
    const Interpreter interpreter({&x, &x0, &p, &p0});
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, Steps(20, Z::Method::RungeKutta4));
    const auto o = interpreter.Translate(run);
    const auto first = *run.IntegPoints().begin();
    EXPECT_EQ(ValueAt(o[0], first), ValueAt(o[1], first));
    EXPECT_EQ(ValueAt(o[2], first), ValueAt(o[3], first));
    std::set<double> values;
    for (Z::Point point : run.IntegPoints()) {
        values.insert(ValueAt(o[0], point));
        // Every phase of a Runge-Kutta step reads the draw of its step.
        for (std::int32_t phase = 1; phase < 4; ++phase) {
            Z::Point inner = point;
            inner.Phase = phase;
            EXPECT_EQ(ValueAt(o[0], inner), ValueAt(o[0], point));
        }
        // The parameter law is drawn once for the run, so p keeps its first value at every step.
        EXPECT_EQ(ValueAt(o[2], point), ValueAt(o[2], first));
    }
    // The run has 21 points. Requiring more than 15 distinct values shows that x is drawn anew as
    // the steps advance, unlike p.
    EXPECT_GT(values.size(), 15u);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
