// The flat plan against the kernel's integrals of the same equations: the
// same values bit for bit at every point of the grid under every method,
// whatever order the points are asked in, the same value at an event point
// and the same error for a point off the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/FlatPlan.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace SD = Simulation::Zelmora::SD;
using Zelmora::Dynamics;
using Zelmora::FlatOp;
using Zelmora::Method;
using Zelmora::Point;

namespace {

// a' = 1 - a / k, b' = a * c - b / k with k = 3 and c = k / 2 (static),
// a from 2 and b from c.
std::shared_ptr<const Zelmora::FlatPlan> Plan(bool arranged = false) {
    auto plan = std::make_shared<Zelmora::FlatPlan>();
    // 0 a, 1 b, 2 k, 3 one, 4 two, 5 c, 6 a/k, 7 da, 8 a*c, 9 b/k, 10 db, 11 a0
    plan->registers = {0, 0, 3, 1, 2, 0, 0, 0, 0, 0, 0, 2};
    plan->initial = {{FlatOp::Div, 5, 2, 4}};
    plan->step = {{FlatOp::Div, 6, 0, 2},
                  {FlatOp::Sub, 7, 3, 6},
                  {FlatOp::Mul, 8, 0, 5},
                  {FlatOp::Div, 9, 1, 2},
                  {FlatOp::Sub, 10, 8, 9}};
    plan->stocks = {{0, 7, 11}, {1, 10, 5}};
    if (arranged) plan->Arrange();
    return plan;
}

Zelmora::Specs SpecsOf(Method m) {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = 3;
    s.DT = 0.25;
    s.Method = m;
    return s;
}

struct Pair {
    Dynamics<double> a, b;
};

// The grid's points of the run, every phase.
std::vector<Point> Grid(const Zelmora::Run& r) {
    std::vector<Point> points;
    for (std::int32_t n = 0; n < r.Specs.IterationCount(); ++n)
        for (std::int32_t g = 0; g < r.Specs.PhaseCount(); ++g)
            points.push_back(Point{&r, &r.Specs, Zelmora::SpecsModule::integTime(r.Specs, n, g), 0,
                                   n, g});
    return points;
}

}  // namespace

TEST(FlatPlanTest, StocksHaveTheIntegralsValuesAtEveryPointInAnyOrder) {
    // The longer run has more iterations than the plan computes at a time,
    // so that stage points are computed again once they are overwritten.
    for (double stop : {3.0, 60.0}) {
        for (Method m : {Method::Euler, Method::RungeKutta2, Method::RungeKutta4}) {
            // Forwards, backwards and shuffled.
            for (int order : {0, 1, 2}) {
                const bool arranged = order > 0;
                Zelmora::Specs specs = SpecsOf(m);
                specs.StopTime = stop;
                Zelmora::SimulationModule::RunBySeriesIndex(
                    1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                        Pair kernel;
                        const Dynamics<double> k = Dynamics<double>::From(3.0);
                        const Dynamics<double> c = k / 2.0;
                        kernel.a = SD::Integ(
                            [&] { return Dynamics<double>::From(1.0) - SD::StockRef(kernel.a) / k; },
                            Dynamics<double>::From(2.0));
                        kernel.b = SD::Integ(
                            [&] { return SD::StockRef(kernel.a) * c - SD::StockRef(kernel.b) / k; }, c);
                        auto flat = std::make_shared<Zelmora::FlatRun>(Plan(arranged), r);
                        const Pair planned{flat->Stock(0), flat->Stock(1)};
                        std::vector<Point> points = Grid(r);
                        if (order == 1) points.assign(points.rbegin(), points.rend());
                        if (order == 2) std::shuffle(points.begin(), points.end(), std::mt19937(7));
                        for (const Point& p : points) {
                            EXPECT_EQ(planned.b(p), kernel.b(p)) << ToString(m) << " " << p.Iteration;
                            EXPECT_EQ(planned.a(p), kernel.a(p)) << ToString(m) << " " << p.Iteration;
                        }
                        const Point event{&r, &r.Specs, 1.1, 0,
                                          Zelmora::EventIteration(r.Specs, 1.1), -1};
                        EXPECT_EQ(planned.b(event), kernel.b(event));
                        return 0;
                    }));
            }
        }
    }
}

TEST(FlatPlanTest, APointOffTheGridFailsAsAnIntegralsRead) {
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, SpecsOf(Method::RungeKutta4), Zelmora::Simulation<int>([](const Zelmora::Run& r) {
            const Dynamics<double> kernel =
                SD::Integ([] { return Dynamics<double>::From(1.0); }, Dynamics<double>::From(0.0));
            auto flat = std::make_shared<Zelmora::FlatRun>(Plan(), r);
            const Dynamics<double> planned = flat->Stock(0);
            const auto error = [](const Dynamics<double>& d, const Point& p) {
                try {
                    d(p);
                } catch (const std::exception& e) {
                    return std::string(e.what());
                }
                return std::string();
            };
            const std::int32_t last = r.Specs.IterationCount();
            for (const Point& p : {Point{&r, &r.Specs, 99.0, 0, last, 0},
                                   Point{&r, &r.Specs, 0.0, 0, 0, 4},
                                   Point{&r, &r.Specs, 99.0, 0, last + 3, -1}}) {
                const std::string expected = error(kernel, p);
                EXPECT_FALSE(expected.empty());
                EXPECT_EQ(error(planned, p), expected);
            }
            return 0;
        }));
}

// A stock's readers are independent of one another: one made before the run
// starts, one made part-way and one dropped part-way all read the
// integral's values.
TEST(FlatPlanTest, ReadersMadeOrDroppedPartWayReadTheIntegralsValues) {
    for (Method m : {Method::Euler, Method::RungeKutta4}) {
        Zelmora::SimulationModule::RunBySeriesIndex(
            1, 0, SpecsOf(m), Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                Dynamics<double> kernel;
                const Dynamics<double> k = Dynamics<double>::From(3.0);
                kernel = SD::Integ([&] { return Dynamics<double>::From(1.0) - SD::StockRef(kernel) / k; },
                                   Dynamics<double>::From(2.0));
                auto flat = std::make_shared<Zelmora::FlatRun>(Plan(), r);
                const Dynamics<double> early = flat->Stock(0);
                auto dropped = std::make_unique<Dynamics<double>>(flat->Stock(0));
                Dynamics<double> late;
                const std::vector<Point> points = Grid(r);
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const Point& p = points[i];
                    if (i == points.size() / 3) dropped.reset();
                    if (i == points.size() / 2) late = flat->Stock(0);
                    EXPECT_EQ(early(p), kernel(p)) << ToString(m) << " " << i;
                    if (dropped) {
                        EXPECT_EQ((*dropped)(p), kernel(p)) << ToString(m) << " " << i;
                    }
                    if (late) {
                        EXPECT_EQ(late(p), kernel(p)) << ToString(m) << " " << i;
                        EXPECT_EQ(late(points[0]), kernel(points[0]));
                    }
                }
                return 0;
            }));
    }
}

// A formula of the plan read on its own (a rate that a result presents) has
// the value of the same arithmetic over the stocks at every point, event
// points included, whether it is read before or after the stocks; one of
// more instructions than the limit is refused.
TEST(FlatPlanTest, AFormulaReadOnItsOwnHasTheArithmeticsValueAtEveryPoint) {
    for (Method m : {Method::Euler, Method::RungeKutta4}) {
        for (bool first : {true, false}) {
            Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, SpecsOf(m), Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                    auto plan = std::make_shared<Zelmora::FlatPlan>(*Plan());
                    // db (register 10) needs three instructions; da (7) two.
                    EXPECT_EQ(plan->AddFormulas({10, 7}, 3), (std::vector<std::int32_t>{0, 1}));
                    EXPECT_EQ(plan->AddFormulas({10}, 2), (std::vector<std::int32_t>{-1}));
                    plan->Arrange();
                    auto flat = std::make_shared<Zelmora::FlatRun>(plan, r);
                    const Dynamics<double> db = flat->Formula(0), da = flat->Formula(1);
                    const Dynamics<double> a = flat->Stock(0), b = flat->Stock(1);
                    std::vector<Point> points = Grid(r);
                    points.push_back(
                        Point{&r, &r.Specs, 1.1, 0, Zelmora::EventIteration(r.Specs, 1.1), -1});
                    for (const Point& p : points) {
                        const double rate = first ? db(p) : 0.0;
                        const double k = 3.0, c = k / 2.0;
                        const double expected = a(p) * c - b(p) / k;
                        EXPECT_EQ(first ? rate : db(p), expected) << p.Iteration << " " << p.Phase;
                        EXPECT_EQ(da(p), 1.0 - a(p) / k);
                    }
                    return 0;
                }));
        }
    }
}

// The plan's stocks made once for every run: runs on many threads at once
// (more than it finds without a lock), each reading the same functions,
// read their own run's values, and each run's values go with it.
TEST(FlatPlanTest, StocksMadeOnceReadEveryRunsOwnValues) {
    const auto runs = std::make_shared<const Zelmora::FlatRuns>(Plan(true));
    const Pair planned{runs->Stock(0), runs->Stock(1)};
    std::vector<std::thread> threads;
    std::vector<int> mismatches(24, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            const Method m = t % 2 ? Method::RungeKutta4 : Method::Euler;
            Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, SpecsOf(m), Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                    Pair kernel;
                    const Dynamics<double> k = Dynamics<double>::From(3.0);
                    const Dynamics<double> c = k / 2.0;
                    kernel.a = SD::Integ(
                        [&] { return Dynamics<double>::From(1.0) - SD::StockRef(kernel.a) / k; },
                        Dynamics<double>::From(2.0));
                    kernel.b = SD::Integ(
                        [&] { return SD::StockRef(kernel.a) * c - SD::StockRef(kernel.b) / k; }, c);
                    for (const Point& p : Grid(r))
                        if (planned.a(p) != kernel.a(p) || planned.b(p) != kernel.b(p))
                            ++mismatches[t];
                    return 0;
                }));
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(mismatches.size(), 0));
    EXPECT_EQ(runs->RunsUnderWay(), 0u);
}

// Runs one after another on one thread, each by another method, read
// through the same functions (the first slot's run, shown in the functions'
// own tables): every run reads its own values, also when it reads its stage
// points last to first.
TEST(FlatPlanTest, RunsOneAfterAnotherReadTheirOwnValuesInAnyOrder) {
    const auto runs = std::make_shared<const Zelmora::FlatRuns>(Plan(true));
    const Pair planned{runs->Stock(0), runs->Stock(1)};
    for (int round = 0; round < 2; ++round)
        for (Method m : {Method::RungeKutta4, Method::Euler, Method::RungeKutta2}) {
            const bool backwards = round == 1;
            Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, SpecsOf(m), Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                    Pair kernel;
                    const Dynamics<double> k = Dynamics<double>::From(3.0);
                    const Dynamics<double> c = k / 2.0;
                    kernel.a = SD::Integ(
                        [&] { return Dynamics<double>::From(1.0) - SD::StockRef(kernel.a) / k; },
                        Dynamics<double>::From(2.0));
                    kernel.b = SD::Integ(
                        [&] { return SD::StockRef(kernel.a) * c - SD::StockRef(kernel.b) / k; }, c);
                    std::vector<Point> points = Grid(r);
                    if (backwards) points.assign(points.rbegin(), points.rend());
                    for (const Point& p : points) {
                        EXPECT_EQ(planned.a(p), kernel.a(p)) << ToString(m) << " " << p.Iteration;
                        EXPECT_EQ(planned.b(p), kernel.b(p)) << ToString(m) << " " << p.Iteration;
                    }
                    return 0;
                }));
        }
    EXPECT_EQ(runs->RunsUnderWay(), 0u);
}
