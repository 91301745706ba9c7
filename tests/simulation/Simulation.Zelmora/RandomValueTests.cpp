// Random values of computations: the parameter form draws at every
// evaluation, the dynamics form once per integration iteration, in iteration
// order, with its arguments invoked in order at the iteration's phase-0 point.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace PM = Simulation::Zelmora::ParameterModule;
namespace DM = Simulation::Zelmora::DynamicsModule;
using Corvanta::Base::FormatDouble;
using Zelmora::Dynamics;
using Zelmora::Parameter;
using Zelmora::Point;
using Zelmora::Specs;

namespace {

using Log = std::vector<std::string>;

// The two overloads let the recorder print a mixed argument list. Whole doubles come out without a
// fraction, so 1.0 is written as "1" in the expected calls.
std::string Text(double x) {
    return FormatDouble(x);
}
std::string Text(std::int32_t x) {
    return std::to_string(x);
}

// A generator that writes every call into the log and returns 1, 2, 3, ...
class RecordingGenerator final : public Zelmora::Generator {
public:
    // The log is held by reference and must outlive the generator, and therefore any run that uses
    // it.
    explicit RecordingGenerator(Log& log) : log_(log) {}
    double NextUniform(double a, double b) override { return Record("uniform", a, b); }
    std::int32_t NextUniformInt(std::int32_t a, std::int32_t b) override {
        return Record("uniformInt", a, b);
    }
    double NextTriangular(double a, double m, double b) override {
        return Record("triangular", a, m, b);
    }
    double NextNormal(double mu, double sigma) override { return Record("normal", mu, sigma); }
    double NextExponential(double mu) override { return Record("exponential", mu); }
    double NextErlang(double beta, std::int32_t m) override { return Record("erlang", beta, m); }
    std::int32_t NextPoisson(double mu) override { return Record("poisson", mu); }
    std::int32_t NextBinomial(double prob, std::int32_t trials) override {
        return Record("binomial", prob, trials);
    }

private:
    // One counter serves all the laws, so the returned number gives the place of a draw in the
    // run's whole sequence. That lets a test tell from a value alone how many draws came before
    // it.
    template <class... A>
    std::int32_t Record(const std::string& law, A... args) {
        std::string s = law + "(";
        // Drops the separator before the first argument. The fold over the comma operator goes
        // from left to right, so 1.5 and 2.5 give "uniform(1.5, 2.5)" in the order passed.
        bool first = true;
        ((s += (first ? "" : ", ") + Text(args), first = false), ...);
        log_.push_back(s + ")");
        // Incremented before it is returned, so the first draw yields 1.
        return ++draws_;
    }
    Log& log_;
    std::int32_t draws_ = 0;
};

// With a start of 0 and a step of 1, iteration n begins at time n, which the tests use to read
// iteration numbers from times.
Specs MakeSpecs(Zelmora::Method method, Zelmora::GeneratorType generator) {
    Specs s;
    s.StartTime = 0;
    s.StopTime = 20;
    s.DT = 1;
    s.Method = method;
    s.GeneratorType = std::move(generator);
    return s;
}

// Every call of the factory makes a generator whose count starts again, while all of them write
// into the same log. The log is captured by reference and must outlive the specs and the runs made
// from them.
Zelmora::GeneratorType Recording(Log& log) {
    return Zelmora::GeneratorType::NewCustomGenerator([&log] {
        return std::shared_ptr<Zelmora::Generator>(std::make_shared<RecordingGenerator>(log));
    });
}

// Builds an integration point whose time follows from its iteration and phase. The point refers to
// the run and its specs by address, so the run must outlive it.
Point At(const Zelmora::Run& run, std::int32_t iteration, std::int32_t phase,
         std::int32_t priority = 0) {
    return Point{&run,     &run.Specs, Zelmora::SpecsModule::integTime(run.Specs, iteration, phase),
                 priority, iteration,  phase};
}

// An argument that logs where it is invoked.
template <class T>
Dynamics<T> Arg(Log& log, std::string name, T value) {
    return Dynamics<T>([&log, name = std::move(name), value](const Point& p) {
        log.push_back(name + "@" + std::to_string(p.Iteration) + "." + std::to_string(p.Phase));
        return value;
    });
}

// The laws that give integers are converted so that one table and one pair of tests can cover all
// eight laws.
template <class T>
Parameter<double> AsDouble(Parameter<T> m) {
    return PM::Map([](T x) { return static_cast<double>(x); }, std::move(m));
}
template <class T>
Dynamics<double> AsDouble(Dynamics<T> m) {
    return DM::Map([](T x) { return static_cast<double>(x); }, std::move(m));
}

// One row of the table that drives both "every law" tests.
struct Law {
    std::string name;
    // Both forms are stored as functions, so each test builds new computations. The dynamics form
    // needs this because it remembers its draws, and because its arguments write into the log
    // passed in.
    std::function<Parameter<double>()> parameter;
    std::function<Dynamics<double>(Log&)> dynamics;
    std::string call;               // the generator call both forms make
    std::vector<std::string> args;  // the dynamics form's arguments, in order
};

std::vector<Law> Laws() {
    return {
        {"uniform",
         [] { return PM::RandomUniform(1.5, 2.5); },
         [](Log& l) { return DM::MemoRandomUniform(Arg(l, "min", 1.5), Arg(l, "max", 2.5)); },
         "uniform(1.5, 2.5)",
         {"min", "max"}},
        {"uniformInt",
         [] { return AsDouble(PM::RandomUniformInt(-3, 4)); },
         [](Log& l) {
             // The integer literals make Arg deduce an integer type, as this law requires.
             return AsDouble(DM::MemoRandomUniformInt(Arg(l, "min", -3), Arg(l, "max", 4)));
         },
         "uniformInt(-3, 4)",
         {"min", "max"}},
        {"triangular",
         [] { return PM::RandomTriangular(1, 2, 4); },
         [](Log& l) {
             // Written as doubles on purpose: with a plain 1, Arg would deduce an integer
             // computation, which is a different type from the one used for this law.
             return DM::MemoRandomTriangular(Arg(l, "min", 1.0), Arg(l, "median", 2.0),
                                             Arg(l, "max", 4.0));
         },
         "triangular(1, 2, 4)",
         {"min", "median", "max"}},
        {"normal",
         [] { return PM::RandomNormal(5, 0.5); },
         [](Log& l) { return DM::MemoRandomNormal(Arg(l, "mean", 5.0), Arg(l, "deviation", 0.5)); },
         "normal(5, 0.5)",
         {"mean", "deviation"}},
        {"exponential",
         [] { return PM::RandomExponential(3); },
         [](Log& l) { return DM::MemoRandomExponential(Arg(l, "mean", 3.0)); },
         "exponential(3)",
         {"mean"}},
        {"erlang",
         [] { return PM::RandomErlang(0.25, 3); },
         [](Log& l) { return DM::MemoRandomErlang(Arg(l, "beta", 0.25), Arg(l, "m", 3)); },
         "erlang(0.25, 3)",
         {"beta", "m"}},
        {"poisson",
         [] { return AsDouble(PM::RandomPoisson(7.5)); },
         [](Log& l) { return AsDouble(DM::MemoRandomPoisson(Arg(l, "mean", 7.5))); },
         "poisson(7.5)",
         {"mean"}},
        {"binomial",
         [] { return AsDouble(PM::RandomBinomial(0.3, 12)); },
         [](Log& l) {
             return AsDouble(DM::MemoRandomBinomial(Arg(l, "prob", 0.3), Arg(l, "trials", 12)));
         },
         "binomial(0.3, 12)",
         {"prob", "trials"}},
    };
}

// The values 1 and then 2 show that the parameter form remembers nothing: the second evaluation of
// the same computation in the same run makes a second generator call.
TEST(RandomParameterTest, EveryLawDrawsAfreshAtEveryEvaluationFromTheRunsGenerator) {
    for (const Law& law : Laws()) {
        // A new log, computation and run for each law, so the draw count starts at 1 every time.
        Log log;
        const Parameter<double> m = law.parameter();
        const Zelmora::Run run =
            Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(Zelmora::Method::Euler, Recording(log)));
        EXPECT_EQ(m(run), 1.0) << law.name;
        EXPECT_EQ(m(run), 2.0) << law.name;
        EXPECT_EQ(log, (Log{law.call, law.call})) << law.name;
    }
}

// Fourth-order Runge-Kutta evaluates phases 0 to 3 in each iteration, so a value drawn per
// evaluation and not per iteration would change between the reads below.
TEST(RandomDynamicsTest, EveryLawDrawsOncePerIterationWithItsArgumentsInOrder) {
    for (const Law& law : Laws()) {
        Log log;
        const Dynamics<double> m = law.dynamics(log);
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(
            1, 0, MakeSpecs(Zelmora::Method::RungeKutta4, Recording(log)));
        // Every phase and an event time inside iteration 1 see one draw;
        // iteration 0, never read, is drawn first.
        EXPECT_EQ(m(At(run, 1, 2)), 2.0) << law.name;
        EXPECT_EQ(m(At(run, 1, 0)), 2.0) << law.name;
        EXPECT_EQ(m(At(run, 1, 3)), 2.0) << law.name;
        // Time 1.9, priority 0, iteration 1 and phase -1: a point between integration times, which
        // must still get the draw of its iteration.
        EXPECT_EQ(m(Point{&run, &run.Specs, 1.9, 0, 1, -1}), 2.0) << law.name;
        // Read last but drawn first: the opening read of iteration 1 had to fill iteration 0
        // beforehand, so this one finds 1 and draws nothing.
        EXPECT_EQ(m(At(run, 0, 1)), 1.0) << law.name;
        Log expected;
        for (const std::string iteration : {"0", "1"}) {
            for (const std::string& a : law.args) expected.push_back(a + "@" + iteration + ".0");
            expected.push_back(law.call);
        }
        EXPECT_EQ(log, expected) << law.name;
    }
}

TEST(RandomDynamicsTest, ALateFirstReadDrawsTheSkippedIterationsBeforeAnotherValueDraws) {
    Log log;
    // Time as the first argument makes each logged call carry the time of its iteration, so the
    // log shows which iteration a draw belongs to.
    const Dynamics<double> x = DM::MemoRandomUniform(DM::Time(), Dynamics<double>::From(100.0));
    const Dynamics<double> y = DM::MemoRandomNormal(DM::Time(), Dynamics<double>::From(1.0));
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(Zelmora::Method::Euler, Recording(log)));
    // Reading iteration 10 first draws iterations 0 to 10, which is 11 draws, and the last of them
    // returns 11.
    EXPECT_EQ(x(At(run, 10, 0)), 11.0);
    // The generator is shared, so y continues the count: iterations 0, 1 and 2 take draws 12, 13
    // and 14. The order of the first reads thus decides which numbers each value gets.
    EXPECT_EQ(y(At(run, 2, 0)), 14.0);
    Log expected;
    for (int i = 0; i <= 10; ++i) expected.push_back("uniform(" + std::to_string(i) + ", 100)");
    for (int i = 0; i <= 2; ++i) expected.push_back("normal(" + std::to_string(i) + ", 1)");
    EXPECT_EQ(log, expected);
}

// A real seeded generator is used here. The test compares draws with each other and not with fixed
// numbers, and the seed makes the outcome of the inequality repeatable.
TEST(RandomDynamicsTest, ANormalValueHoldsThroughARungeKuttaStepAndChangesAtTheNext) {
    const Dynamics<double> x =
        DM::MemoRandomNormal(Dynamics<double>::From(0.0), Dynamics<double>::From(1.0));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(
        1, 0,
        MakeSpecs(Zelmora::Method::RungeKutta4,
                  Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(7)));
    const double at0 = x(At(run, 4, 0));
    EXPECT_EQ(x(At(run, 4, 3)), at0);
    EXPECT_NE(x(At(run, 5, 0)), at0);
}

TEST(RandomParameterTest, TwoEvaluationsDifferAndTheRunMemoKeepsOnePerRun) {
    const Specs specs =
        MakeSpecs(Zelmora::Method::Euler, Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(3));
    const Parameter<double> u = PM::RandomUniform(0, 1);
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(2, 0, specs);
    EXPECT_NE(u(run), u(run));

    const Parameter<double> once = PM::Memo(u);
    // Both runs come from the same specs with the same seed, so without the extra draw on r1 below
    // their first values could coincide and the last check would fail.
    const Zelmora::Run r0 = Zelmora::Detail::NewSeriesRun(2, 0, specs);
    const Zelmora::Run r1 = Zelmora::Detail::NewSeriesRun(2, 1, specs);
    const double v0 = once(r0);
    r1.Generator->NextUniform(0, 1);  // r1's sequence moved on: its value differs from r0's
    const double v1 = once(r1);
    // r0 is read again after r1 has been evaluated, so a memo that kept one value for all runs
    // would be caught here.
    EXPECT_EQ(once(r0), v0);
    EXPECT_EQ(once(r1), v1);
    EXPECT_NE(v0, v1);
}

TEST(RandomDynamicsTest, SeededRunsReadingTheSameValuesInTheSameOrderAgree) {
    const Specs specs = MakeSpecs(Zelmora::Method::RungeKutta2,
                                  Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(42));
    // Each call makes a new run from the same specs, so the generator starts from the same seed.
    auto trajectory = [&specs] {
        return Zelmora::SimulationModule::RunBySeriesIndex(
            1, 0, specs, Zelmora::Simulation<std::vector<double>>([](const Zelmora::Run& r) {
                // Made inside the run, as memoised dynamics must be.
                const Dynamics<double> a = DM::MemoRandomExponential(Dynamics<double>::From(2.0));
                // b takes a as its mean, so reading b at a point first draws a. The read of a that
                // follows returns the remembered value and leaves the sequence alone.
                const Dynamics<double> b = AsDouble(DM::MemoRandomPoisson(a));
                std::vector<double> values;
                for (Point p : r.IntegPoints()) {
                    values.push_back(b(p));
                    values.push_back(a(p));
                }
                return values;
            }));
    };
    const auto first = trajectory();
    EXPECT_EQ(trajectory(), first);
    // Two values for each iteration. This also rules out that the two trajectories agree just
    // because both are empty.
    EXPECT_EQ(first.size(), 2 * std::size_t(specs.IterationCount()));
}

}  // namespace
