/*
 * Checks the time grid of a run, the points on it, the run identifiers and the refusal of bad
 * settings. MakeSpecs and MakeRun prepare the settings and the run, and parameterized suites put
 * tables of cases through the same checks. A grid is tested from both sides, as the times given by
 * Specs and as the points given by Run, which have to agree. Points refer to their run, so each
 * test keeps the run alive while it uses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Specs.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace {

using namespace Simulation::Zelmora;

// The generator has a fixed seed, so a run made from these settings draws the same numbers each
// time.
Specs MakeSpecs(double start, double stop, double dt, Method method = Method::Euler) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    s.GeneratorType = GeneratorType::NewSimpleGeneratorWithSeed(1);
    return s;
}

// The run lives on the heap because points store its address and that of its Specs. The queue and
// the generator are built before the constructor of Run is entered, even for the settings that
// BadSpecsTest expects to be refused.
std::unique_ptr<Run> MakeRun(const Specs& specs) {
    return std::make_unique<Run>(specs, 0, 1, std::make_unique<EventQueue>(specs.StartTime),
                                 UniqueIdGenerator::Next(), Generator::Create(specs.GeneratorType));
}

// Checked at compile time: both ranges work with range-for and with standard algorithms that take
// input ranges.
static_assert(std::ranges::input_range<IntegTimeRange>);
static_assert(std::ranges::input_range<IntegPointRange>);

// The iteration count is the number of steps, rounded up, plus one for the start. From 0 to 10 by
// 0.3 there are 33.3 steps, rounded up to 34, so 35 iterations, the last at 34 * 0.3 = 10.2,
// beyond the stop time. When start equals stop, one iteration is left.
struct GridCase {
    std::string name;
    double start, stop, dt;
    std::int32_t iterations;
    double lastTime;  // phase-0 time of the last iteration
};

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, IterationsTimesAndStandardPoints) {
    const GridCase& c = GetParam();
    for (Method m : {Method::Euler, Method::RungeKutta2, Method::RungeKutta4}) {
        SCOPED_TRACE(ToString(m));
        const Specs specs = MakeSpecs(c.start, c.stop, c.dt, m);
        // Fatal, because the checks below index and compare by this count.
        ASSERT_EQ(specs.IterationCount(), c.iterations);

        std::vector<double> times(specs.IntegTimes().begin(), specs.IntegTimes().end());
        ASSERT_EQ(times.size(), static_cast<std::size_t>(c.iterations));
        // A tolerant comparison, since a product such as 34 * 0.3 need not round to the same
        // double as the literal 10.2.
        EXPECT_DOUBLE_EQ(times.back(), c.lastTime);

        auto run = MakeRun(specs);
        const Point start = run->IntegStartPoint();
        EXPECT_EQ(start.Time, c.start);
        EXPECT_EQ(start.Iteration, 0);
        EXPECT_EQ(start.Phase, 0);
        EXPECT_EQ(start.Priority, 0);
        EXPECT_EQ(start.Run, run.get());
        EXPECT_EQ(start.Specs, &run->Specs);

        // The stop point is at the stop time even when the grid overshoots it.
        const Point stop = run->IntegStopPoint();
        // In the case Step03 this point has the time 10 but the iteration 34, whose own grid time
        // is 10.2.
        EXPECT_EQ(stop.Time, c.stop);
        EXPECT_EQ(stop.Iteration, c.iterations - 1);
        EXPECT_EQ(stop.Phase, 0);
        EXPECT_EQ(stop.Priority, 0);

        std::int32_t i = 0;
        for (const Point& p : run->IntegPoints()) {
            EXPECT_EQ(p.Iteration, i);
            // Compared exactly: the points and the list of times must compute a grid time in the
            // same way, down to the last bit.
            EXPECT_EQ(p.Time, times[static_cast<std::size_t>(i)]);
            EXPECT_EQ(p.Phase, 0);
            EXPECT_EQ(p.Priority, 0);
            ++i;
        }
        // Catches a range of points that ends too early, which the checks inside the loop would
        // not notice.
        EXPECT_EQ(i, c.iterations);
    }
}

INSTANTIATE_TEST_SUITE_P(Specs, GridTest,
                         ::testing::Values(GridCase{"Step03", 0, 10, 0.3, 35, 10.2},
                                           GridCase{"Step1", 0, 10, 1, 11, 10},
                                           GridCase{"StartIsStop", 5, 5, 0.5, 1, 5},
                                           GridCase{"OffsetStart", 2, 3, 0.25, 5, 3}),
                         [](const auto& info) { return info.param.name; });

// When the step divides the span, the last grid point and the stop point coincide in time and
// iteration.
TEST(SpecsTest, StepOneGridEndsExactlyOnTheStopPoint) {
    auto run = MakeRun(MakeSpecs(0, 10, 1));
    std::vector<double> times(run->Specs.IntegTimes().begin(), run->Specs.IntegTimes().end());
    EXPECT_EQ(times, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Point last{};
    for (const Point& p : run->IntegPoints()) last = p;
    const Point stop = run->IntegStopPoint();
    EXPECT_EQ(stop.Time, last.Time);
    EXPECT_EQ(stop.Iteration, last.Iteration);
}

// With a step of 1, iteration 2 begins at 2. The four phases of RungeKutta4 lie at the start,
// twice at the middle and at the end of the step: 2, 2.5, 2.5, 3. RungeKutta2 uses the start and
// the end, Euler the start alone.
TEST(SpecsTest, PhaseCountsAndPhaseTimes) {
    const Specs rk4 = MakeSpecs(0, 10, 1, Method::RungeKutta4);
    const Specs rk2 = MakeSpecs(0, 10, 1, Method::RungeKutta2);
    const Specs euler = MakeSpecs(0, 10, 1, Method::Euler);
    EXPECT_EQ(euler.PhaseCount(), 1);
    EXPECT_EQ(rk2.PhaseCount(), 2);
    EXPECT_EQ(rk4.PhaseCount(), 4);

    std::vector<double> t4, t2;
    for (std::int32_t ph = 0; ph < 4; ++ph) t4.push_back(SpecsModule::integTime(rk4, 2, ph));
    for (std::int32_t ph = 0; ph < 2; ++ph) t2.push_back(SpecsModule::integTime(rk2, 2, ph));
    EXPECT_EQ(t4, (std::vector<double>{2, 2.5, 2.5, 3}));
    EXPECT_EQ(t2, (std::vector<double>{2, 3}));
    EXPECT_EQ(SpecsModule::integTime(euler, 7, 0), 7);
}

// For each method the bad phases are the first one past its last and -1, the phase that event
// points carry.
TEST(SpecsTest, PhaseTheMethodLacksIsRefused) {
    struct Bad {
        Method method;
        std::int32_t phase;
    };
    for (Bad b : {Bad{Method::Euler, 1}, Bad{Method::Euler, -1}, Bad{Method::RungeKutta2, 2},
                  Bad{Method::RungeKutta2, -1}, Bad{Method::RungeKutta4, 4},
                  Bad{Method::RungeKutta4, -1}}) {
        SCOPED_TRACE(ToString(b.method) + " phase " + std::to_string(b.phase));
        const Specs specs = MakeSpecs(0, 10, 1, b.method);
        try {
            SpecsModule::integTime(specs, 0, b.phase);
            // Reached when the call returns normally. ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), "Incorrect method and/or phase");
        }
    }
}

TEST(SpecsTest, IntegTimesStartAfreshAndOutliveTheirSpecs) {
    // Made from temporary Specs: the range keeps what it needs.
    const IntegTimeRange times = SpecsModule::integTimes(MakeSpecs(1, 2, 0.5));
    std::vector<double> first(times.begin(), times.end());
    // A second pass over the same const range begins at the first time again; reading it does not
    // use it up.
    std::vector<double> second(times.begin(), times.end());
    EXPECT_EQ(first, (std::vector<double>{1, 1.5, 2}));
    EXPECT_EQ(first, second);
}

// A point in phase 0 is itself an integration point and comes first in its range; in any other
// phase, -1 included, the range begins at the next iteration. So iteration 4 gives 4 in phase 0
// and 5 in phases 1 and -1. On this grid 10 is the last iteration, and phase 2 there leaves
// nothing. At the largest int32 value, adding one would overflow, and the range has to be empty
// instead.
struct FromCase {
    std::string name;
    std::int32_t iteration;
    std::int32_t phase;
    std::int32_t firstIteration;  // -1: empty
};

class IntegPointsFromTest : public ::testing::TestWithParam<FromCase> {};

TEST_P(IntegPointsFromTest, StartsAtTheRightIteration) {
    const FromCase& c = GetParam();
    auto run = MakeRun(MakeSpecs(0, 10, 1, Method::RungeKutta4));  // 11 iterations
    // The time 4.5 and the priority 7 must have no influence: the result follows from the
    // iteration and the phase, and the points returned carry grid times and priority 0.
    const Point p{run.get(), &run->Specs, 4.5, 7, c.iteration, c.phase};
    std::vector<Point> points;
    for (const Point& q : p.IntegPointsFromThis()) points.push_back(q);
    if (c.firstIteration < 0) {
        EXPECT_TRUE(points.empty());
        EXPECT_TRUE(PointModule::integPointsFrom(p).empty());
        return;
    }
    // The range runs to the end of the grid: starting at iteration 4 it holds 11 - 4 = 7 points, 4
    // to 10.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(11 - c.firstIteration));
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::int32_t i = c.firstIteration + static_cast<std::int32_t>(k);
        EXPECT_EQ(points[k].Iteration, i);
        EXPECT_EQ(points[k].Time, static_cast<double>(i));
        EXPECT_EQ(points[k].Phase, 0);
        EXPECT_EQ(points[k].Priority, 0);  // whatever the priority of p
        EXPECT_EQ(points[k].Run, run.get());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, IntegPointsFromTest,
    ::testing::Values(FromCase{"EventPoint", 4, -1, 5},
                      FromCase{"PhaseZeroIncludesItself", 4, 0, 4},
                      FromCase{"IntermediatePhase", 4, 1, 5}, FromCase{"LastPhaseZero", 10, 0, 10},
                      FromCase{"PastTheLast", 10, 2, -1}, FromCase{"BeyondTheGrid", 40, -1, -1},
                      FromCase{"SaturatedIteration", std::numeric_limits<std::int32_t>::max(), -1,
                               -1}),
    [](const auto& info) { return info.param.name; });

TEST(UniqueIdGeneratorTest, ConcurrentCallersGetDistinctIncreasingIds) {
    constexpr int Threads = 8;
    constexpr int PerThread = 20000;
    // Sized before the threads start and not resized afterwards. Each thread writes to its own
    // element, so no lock is needed.
    std::vector<std::vector<std::uint64_t>> got(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&got, t] {
            got[static_cast<std::size_t>(t)].reserve(PerThread);
            for (int i = 0; i < PerThread; ++i)
                got[static_cast<std::size_t>(t)].push_back(UniqueIdGenerator::Next());
        });
    for (auto& th : threads) th.join();
    std::set<std::uint64_t> all;
    for (const auto& ids : got) {
        // Within one thread the identifiers come in order. is_sorted would accept equal
        // neighbours; the size of the set below rules them out.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(ids.begin(), ids.end());
    }
    // The set drops duplicates, so it reaches 8 * 20000 = 160000 entries only if no two calls got
    // the same identifier.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(Threads * PerThread));
    EXPECT_GT(UniqueIdGenerator::Next(), *all.rbegin());
}

// The counter starts with the process: checked in a freshly started copy of
// this executable, where nothing has drawn an identifier yet.
TEST(UniqueIdGeneratorDeathTest, FirstIdOfAProcessIsOne) {
    // In this style googletest starts the executable anew for the child process. A plain fork
    // would inherit the counter as earlier tests left it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // && evaluates from left to right, so the first call has to give 1 and the second 2. The exit
    // code carries the result back to the parent.
    EXPECT_EXIT(std::exit(UniqueIdGenerator::Next() == 1 && UniqueIdGenerator::Next() == 2 ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// The message leaves out the prefix "Invalid run settings: ", which the test adds before
// comparing.
struct BadSpecsCase {
    std::string name;
    Specs specs;
    std::string message;
};

class BadSpecsTest : public ::testing::TestWithParam<BadSpecsCase> {};

// Each would otherwise run one iteration, wrap the iteration count or fail
// later with an unrelated message.
TEST_P(BadSpecsTest, ARunRefusesBadSettingsNamingTheField) {
    const BadSpecsCase& c = GetParam();
    // Validate is checked on its own first; then the same settings must also stop a run from being
    // built.
    EXPECT_THROW(c.specs.Validate(), Corvanta::Base::ArgumentException);
    try {
        MakeRun(c.specs);
        ADD_FAILURE() << "accepted";
    } catch (const Corvanta::Base::ArgumentException& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid run settings: " + c.message);
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The limit on iterations is the largest int32 value, 2147483647. From 0 to 2147483647 by 1 there
// are 2147483648 times, one too many. In OverflowingSpan the true quotient, 3.4e308 / 1e300 =
// 3.4e8, would be below the limit, but stop minus start exceeds the largest double and becomes
// infinite. NaN compares false with everything, so a test such as DT <= 0 alone would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Specs, BadSpecsTest,
    ::testing::Values(
        BadSpecsCase{"NaNStep", MakeSpecs(0, 10, kNaN), "DT = NaN is not a positive finite number"},
        BadSpecsCase{"InfiniteStep", MakeSpecs(0, 10, kInf),
                     "DT = Infinity is not a positive finite number"},
        BadSpecsCase{"ZeroStep", MakeSpecs(0, 10, 0), "DT = 0 is not a positive finite number"},
        BadSpecsCase{"NegativeStep", MakeSpecs(0, 10, -1),
                     "DT = -1 is not a positive finite number"},
        BadSpecsCase{"TinyStep", MakeSpecs(0, 10, 1e-300),
                     "DT = 1E-300 gives more than 2147483647 iterations from StartTime = 0 to "
                     "StopTime = 10"},
        BadSpecsCase{"JustTooManyIterations", MakeSpecs(0, 2147483647, 1),
                     "DT = 1 gives more than 2147483647 iterations from StartTime = 0 to "
                     "StopTime = 2147483647"},
        BadSpecsCase{"OverflowingSpan", MakeSpecs(-1.7e308, 1.7e308, 1e300),
                     "DT = 1E+300 gives more than 2147483647 iterations from StartTime = "
                     "-1.7E+308 to StopTime = 1.7E+308"},
        BadSpecsCase{"NaNStart", MakeSpecs(kNaN, 10, 1), "StartTime = NaN is not a finite number"},
        BadSpecsCase{"NaNStop", MakeSpecs(0, kNaN, 1), "StopTime = NaN is not a finite number"},
        BadSpecsCase{"InfiniteStop", MakeSpecs(0, kInf, 1),
                     "StopTime = Infinity is not a finite number"},
        BadSpecsCase{"StopBeforeStart", MakeSpecs(5, 4, 1), "StopTime = 4 is before StartTime = 5"},
        BadSpecsCase{"UnknownMethod", MakeSpecs(0, 10, 1, static_cast<Method>(7)),
                     "Method = Method(7) is not a known method"}),
    [](const auto& info) { return info.param.name; });

// The other side of the case JustTooManyIterations: 0 to 2147483646 by 1 gives exactly 2147483647
// times, the most an int32 count can hold.
TEST(SpecsTest, TheLargestIterationCountIsAccepted) {
    const Specs specs = MakeSpecs(0, 2147483646, 1);
    EXPECT_NO_THROW(specs.Validate());
    EXPECT_EQ(specs.IterationCount(), 2147483647);
    EXPECT_NO_THROW(MakeRun(specs));
}

}  // namespace
