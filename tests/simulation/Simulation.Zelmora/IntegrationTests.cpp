// System-dynamics integration: integrals by the three methods checked against
// the exact recurrences and closed forms of simple models, the order in which
// the schemes evaluate the derivative, smoothings and delays of order n, and
// the lifetime of the integrals.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "basis/base/Errors.h"
#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace SD = Simulation::Zelmora::SD;
using Corvanta::Base::Exception;
using Corvanta::Base::InvalidOperationException;
using Zelmora::Dynamics;
using Zelmora::Method;
using Zelmora::Point;
using Zelmora::Specs;

namespace {

constexpr Method AllMethods[] = {Method::Euler, Method::RungeKutta2, Method::RungeKutta4};

Specs MakeSpecs(double start, double stop, double dt, Method method) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    return s;
}

Dynamics<double> Const(double x) {
    return Dynamics<double>::From(x);
}

// Runs one run in which make builds the model's result (given a handle of
// that result which does not own it, for models that read themselves) and
// returns the result at every integration time.
template <class Make>
std::vector<double> Trajectory(const Specs& specs, Make make) {
    return Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<std::vector<double>>([&make](const Zelmora::Run& r) {
            Dynamics<double> y;
            const Dynamics<double> self([&y](const Point& p) { return y(p); });
            y = make(self);
            std::vector<double> values;
            for (Point p : r.IntegPoints()) values.push_back(y(p));
            return values;
        }));
}

// y' = c y from y(0) = 1.
Dynamics<double> Exponential(const Dynamics<double>& self, double c) {
    return SD::Integ([self, c] { return self * Const(c); }, Const(1.0));
}

void ExpectRelativelyNear(const std::vector<double>& actual, const std::vector<double>& expected,
                          double tolerance, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance * std::abs(expected[i]))
            << what << " at iteration " << i << ": " << actual[i] << " vs " << expected[i];
}

TEST(IntegTest, AConstantDerivativeGivesTheSameLineUnderEveryMethod) {
    for (Method m : AllMethods) {
        const auto values = Trajectory(MakeSpecs(0, 1, 0.5, m), [](const Dynamics<double>&) {
            return SD::Integ([] { return Const(1.0); }, Const(0.0));
        });
        EXPECT_EQ(values, (std::vector<double>{0.0, 0.5, 1.0})) << Zelmora::ToString(m);
    }
}

TEST(IntegTest, GrowthAtRateOneGivesTheValuesOfEachScheme) {
    const auto euler =
        Trajectory(MakeSpecs(0, 1, 0.1, Method::Euler),
                   [](const Dynamics<double>& self) { return Exponential(self, 1.0); });
    ASSERT_EQ(euler.size(), 11u);
    double a = 1.0;
    for (int i = 0; i < 10; ++i) a = a * 0.1 + a;  // k1 x DT + a with k1 = a
    EXPECT_EQ(euler[10], a);
    EXPECT_NEAR(euler[10], 2.5937424601, 1e-12);

    const auto rk2 =
        Trajectory(MakeSpecs(0, 1, 1, Method::RungeKutta2),
                   [](const Dynamics<double>& self) { return Exponential(self, 1.0); });
    EXPECT_EQ(rk2, (std::vector<double>{1.0, 2.5}));

    const auto rk4 =
        Trajectory(MakeSpecs(0, 1, 1, Method::RungeKutta4),
                   [](const Dynamics<double>& self) { return Exponential(self, 1.0); });
    ASSERT_EQ(rk4.size(), 2u);
    EXPECT_EQ(rk4[1], (2.75 + ((1.75 + 1.75) + ((1.5 + 1.5) + 1.0))) * (1.0 / 6.0) + 1.0);
    EXPECT_NEAR(rk4[1], 2.7083333333333333, 1e-15);
}

// Exponential decay y' = -k y: each method multiplies y by its own
// polynomial of h = k dt at every step, so y_n is that polynomial to the n.
TEST(IntegTest, ExponentialDecayFollowsEachMethodsAmplificationFactor) {
    const double k = 0.7;
    const double dt = 0.05;
    const double h = k * dt;
    struct Case {
        Method method;
        double factor;
        double errorAgainstExp;  // its global error against e^(-kt) over this horizon
    };
    const Case cases[] = {
        {Method::Euler, 1 - h, 0.15},
        {Method::RungeKutta2, 1 - h + h * h / 2, 2e-3},
        {Method::RungeKutta4, 1 - h + h * h / 2 - h * h * h / 6 + h * h * h * h / 24, 2e-7},
    };
    for (const Case& c : cases) {
        const auto values =
            Trajectory(MakeSpecs(0, 10, dt, c.method),
                       [k](const Dynamics<double>& self) { return Exponential(self, -k); });
        std::vector<double> recurrence, exact;
        for (std::size_t n = 0; n < values.size(); ++n) {
            recurrence.push_back(std::pow(c.factor, static_cast<double>(n)));
            exact.push_back(std::exp(-k * dt * static_cast<double>(n)));
        }
        ExpectRelativelyNear(values, recurrence, 1e-12, Zelmora::ToString(c.method));
        ExpectRelativelyNear(values, exact, c.errorAgainstExp,
                             Zelmora::ToString(c.method) + " against e^-kt");
    }
}

// y' = t^2 from 0: Euler sums the left rectangles, the trapezoids of RK2 are
// off by t dt^2 / 6, and Simpson's rule of RK4 is exact for a square.
TEST(IntegTest, APolynomialInTimeGivesEachMethodsQuadrature) {
    const double dt = 0.25;
    const auto square = [](const Dynamics<double>&) {
        const Dynamics<double>& t = Zelmora::DynamicsModule::Time();
        return SD::Integ([t] { return t * t; }, Const(0.0));
    };
    const Specs euler = MakeSpecs(0, 20, dt, Method::Euler);
    const Specs rk2 = MakeSpecs(0, 20, dt, Method::RungeKutta2);
    const Specs rk4 = MakeSpecs(0, 20, dt, Method::RungeKutta4);
    std::vector<double> left, trapezoid, simpson;
    for (std::int32_t n = 0; n < euler.IterationCount(); ++n) {
        const double t = n * dt;
        const double m = n;
        left.push_back(dt * dt * dt * (m - 1) * m * (2 * m - 1) / 6);
        trapezoid.push_back(t * t * t / 3 + t * dt * dt / 6);
        simpson.push_back(t * t * t / 3);
    }
    // The zero of iteration 0 is compared absolutely through the others.
    auto withoutStart = [](std::vector<double> v) {
        return std::vector<double>(v.begin() + 1, v.end());
    };
    EXPECT_EQ(Trajectory(euler, square)[0], 0.0);
    ExpectRelativelyNear(withoutStart(Trajectory(euler, square)), withoutStart(left), 1e-12,
                         "Euler");
    ExpectRelativelyNear(withoutStart(Trajectory(rk2, square)), withoutStart(trapezoid), 1e-12,
                         "RK2");
    ExpectRelativelyNear(withoutStart(Trajectory(rk4, square)), withoutStart(simpson), 1e-12,
                         "RK4");
}

struct Evaluation {
    std::int32_t iteration;
    std::int32_t phase;
    bool operator==(const Evaluation&) const = default;
};

// Where the derivative is evaluated while the integral is read at every
// phase of iterations 0 and 1, in order, or at phase 0 of iteration 1 only.
std::vector<Evaluation> DerivativeEvaluations(Method method, bool everyPhase = true) {
    std::vector<Evaluation> evaluations;
    const Specs specs = MakeSpecs(0, 1, 1, method);
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
            const Dynamics<double> f([&evaluations](const Point& p) {
                evaluations.push_back({p.Iteration, p.Phase});
                return 1.0;
            });
            const Dynamics<double> y = SD::Integ([f] { return f; }, Const(0.0));
            if (!everyPhase) {
                EXPECT_EQ(y(r.IntegStopPoint()), 1.0);
                return 0;
            }
            for (std::int32_t n = 0; n < 2; ++n)
                for (std::int32_t g = 0; g < specs.PhaseCount(); ++g)
                    y(Point{&r, &r.Specs, Zelmora::SpecsModule::integTime(specs, n, g), 0, n, g});
            return 0;
        }));
    return evaluations;
}

TEST(IntegTest, EachSchemeEvaluatesTheDerivativeWhereAndInTheOrderItLists) {
    EXPECT_EQ(DerivativeEvaluations(Method::Euler), (std::vector<Evaluation>{{0, 0}}));
    // (0,1): f(0,0); (1,0): f(0,0) f(0,1); (1,1): f(1,0).
    EXPECT_EQ(DerivativeEvaluations(Method::RungeKutta2),
              (std::vector<Evaluation>{{0, 0}, {0, 0}, {0, 1}, {1, 0}}));
    // (0,1..3): f(0,0) f(0,1) f(0,2); (1,0): f(0,0..3); (1,1..3): f(1,0) f(1,1) f(1,2).
    EXPECT_EQ(DerivativeEvaluations(Method::RungeKutta4),
              (std::vector<Evaluation>{
                  {0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}}));
}

// The usual read asks for phase 0 of each iteration only, and the integral
// then fills a whole iteration's stages at once; that must evaluate where and
// in the order the slot-by-slot reads above do, give the same bits whether
// its derivative's stage values are reused (pure) or not, and refuse a
// derivative that moves the table on just the same.
TEST(IntegTest, ReadingWholeIterationsEvaluatesAndComputesAsReadingEveryPhase) {
    for (const Method method : AllMethods) {
        const Specs specs = MakeSpecs(0, 3, 0.5, method);
        const auto model = [&](bool everyPhase, bool pure, bool jumpAhead) {
            std::vector<Evaluation> evaluations;
            std::vector<double> values;
            std::string error;
            Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                    Dynamics<double> y;
                    const Dynamics<double> opaque([&](const Point& p) {
                        evaluations.push_back({p.Iteration, p.Phase});
                        // Once, at the second stage of iteration 2: a read of
                        // the integral's last stage of that iteration, not
                        // computed yet.
                        if (jumpAhead && p.Iteration == 2 && p.Phase == 1) {
                            jumpAhead = false;
                            y(Point{p.Run, p.Specs, p.Time, p.Priority, 2, 3});
                        }
                        return y(p);
                    });
                    y = SD::Integ(
                        [&] {
                            const Dynamics<double> self = pure ? SD::StockRef(y) : opaque;
                            return Const(1.0) - self * Zelmora::DynamicsModule::Time() * Const(0.5);
                        },
                        Const(2.0));
                    try {
                        // Every phase but those after the last iteration.
                        const std::int32_t last = specs.IterationCount() - 1;
                        for (std::int32_t n = 0; n <= last; ++n)
                            for (std::int32_t g = 0;
                                 g < (everyPhase && n < last ? specs.PhaseCount() : 1); ++g)
                                values.push_back(y(Point{&r, &r.Specs,
                                                         Zelmora::SpecsModule::integTime(specs, n, g),
                                                         0, n, g}));
                    } catch (const Exception& e) {
                        error = e.what();
                    }
                    return 0;
                }));
            if (everyPhase) {
                std::vector<double> phaseZero;
                for (std::size_t i = 0; i < values.size(); i += std::size_t(specs.PhaseCount()))
                    phaseZero.push_back(values[i]);
                values = phaseZero;
            }
            return std::tuple{evaluations, values, error};
        };
        for (const bool pure : {false, true}) {
            const auto [evaluations, values, error] = model(false, pure, false);
            EXPECT_EQ(model(true, pure, false), std::tuple(evaluations, values, error))
                << Zelmora::ToString(method) << (pure ? ", pure" : "");
            EXPECT_EQ(values.size(), std::size_t(specs.IterationCount()));
            EXPECT_EQ(error, "");
        }
        if (method == Method::RungeKutta4) {
            const auto jumped = model(false, false, true);
            EXPECT_EQ(model(true, false, true), jumped) << Zelmora::ToString(method);
            EXPECT_EQ(std::get<2>(jumped), "memo: recurrent loop") << Zelmora::ToString(method);
        }
    }
    // Under Runge-Kutta 4 each step evaluates a derivative with effects at all
    // four stage points again after its stages.
    EXPECT_EQ(DerivativeEvaluations(Method::RungeKutta4, false),
              (std::vector<Evaluation>{{0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

TEST(IntegTest, TheDerivativeIsCreatedOnceAtItsFirstUse) {
    for (Method m : AllMethods) {
        int created = 0;
        const Specs specs = MakeSpecs(0, 3, 1, m);
        Zelmora::SimulationModule::RunBySeriesIndex(
            1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
                const Dynamics<double> y = SD::Integ(
                    [&created] {
                        ++created;
                        return Const(2.0);
                    },
                    Const(1.0));
                EXPECT_EQ(created, 0);
                EXPECT_EQ(y(r.IntegStartPoint()), 1.0);
                EXPECT_EQ(created, 0) << "the initial value needs no derivative";
                EXPECT_EQ(y(r.IntegStopPoint()), 7.0);
                EXPECT_EQ(created, 1);
                return 0;
            }));
        EXPECT_EQ(created, 1) << Zelmora::ToString(m);
    }
}

TEST(IntegTest, AnEventPointReadsTheValueAtPhaseZeroOfItsIteration) {
    const Specs specs = MakeSpecs(0, 2, 0.5, Method::RungeKutta4);
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<int>([](const Zelmora::Run& r) {
            const Dynamics<double> y =
                SD::Integ([] { return Zelmora::DynamicsModule::Time(); }, Const(0.0));
            const double atEvent =
                y(Point{&r, &r.Specs, 0.7, 0, Zelmora::EventIteration(r.Specs, 0.7), -1});
            const double atGrid = y(Point{&r, &r.Specs, 0.5, 0, 1, 0});
            EXPECT_EQ(atEvent, atGrid);
            EXPECT_DOUBLE_EQ(atGrid, 0.125);  // t^2 / 2 at 0.5
            return 0;
        }));
}

TEST(IntegTest, ErrorsOfTheDerivativeAndOfTheInitialValuePropagate) {
    const Specs specs = MakeSpecs(0, 3, 1, Method::Euler);
    auto runOnce = [&specs](Dynamics<double> y) {
        return Zelmora::SimulationModule::RunBySeriesIndex(
            1, 0, specs, Zelmora::Simulation<double>([&y](const Zelmora::Run& r) {
                return y(r.IntegStopPoint());
            }));
    };
    const Dynamics<double> failing([](const Point&) -> double { throw Exception("bad value"); });
    EXPECT_THROW(runOnce(SD::Integ([] { return Const(1.0); }, failing)), Exception);
    EXPECT_THROW(runOnce(SD::Integ([failing] { return failing; }, Const(0.0))), Exception);
    EXPECT_THROW(runOnce(SD::Integ([]() -> Dynamics<double> { throw Exception("no derivative"); },
                                   Const(0.0))),
                 Exception);
    EXPECT_THROW(SD::Integ({}, Const(0.0)), Corvanta::Base::ArgumentNullException);
}

TEST(IntegTest, AnIntegralFirstUsedInOneRunRefusesAnother) {
    const Specs specs = MakeSpecs(0, 3, 1, Method::Euler);
    const Dynamics<double> y = SD::Integ([] { return Const(1.0); }, Const(0.0));
    auto stop = Zelmora::DynamicsModule::RunInStopTime(y);
    EXPECT_EQ(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, stop), 3.0);
    EXPECT_THROW(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, stop),
                 InvalidOperationException);
}

TEST(IntegTest, NothingOutlivesTheRun) {
    // The integral, a smoothing and a delay that read themselves and each
    // other through the run's own handles are all freed when the run ends.
    std::vector<std::weak_ptr<const Zelmora::ComputationFn<double, Point>>> functions;
    const Specs specs = MakeSpecs(0, 5, 0.5, Method::RungeKutta4);
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
            Dynamics<double> y;
            const Dynamics<double> yRef([&y](const Point& p) { return y(p); });
            y = SD::Integ([yRef] { return Const(1.0) - yRef; }, Const(0.0));
            const Dynamics<double> smooth =
                SD::SmoothNI([yRef] { return yRef; }, [] { return Const(2.0); }, 3, Const(0.0));
            const Dynamics<double> delay =
                SD::DelayNI([yRef] { return yRef; }, Const(2.0), 3, Const(0.0));
            for (Point p : r.IntegPoints()) {
                y(p);
                smooth(p);
                delay(p);
            }
            for (const Dynamics<double>* d :
                 std::initializer_list<const Dynamics<double>*>{&y, &smooth, &delay})
                functions.push_back(d->Invoke());
            return 0;
        }));
    for (const auto& f : functions) EXPECT_TRUE(f.expired());
}

// Two stocks that read themselves and each other (prey x, predators y),
// once through the kernel's handles and once through functions of the
// model's own.  Through the handles the derivatives are known to be pure and
// Runge-Kutta reuses their stage values; the values are the same bits, and
// nothing outlives the run either way.
TEST(StockRefTest, StocksReadThroughHandlesGiveTheValuesOfOpaqueReads) {
    for (const Method method : AllMethods) {
        const Specs specs = MakeSpecs(0, 10, 0.125, method);
        std::vector<std::weak_ptr<const Zelmora::ComputationFn<double, Point>>> functions;
        const auto model = [&](bool handles) {
            return Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, specs, Zelmora::Simulation<std::vector<double>>([&](const Zelmora::Run& r) {
                    Dynamics<double> x, y;
                    const auto read = [handles](const Dynamics<double>& place) {
                        if (handles) return SD::StockRef(place);
                        return Dynamics<double>([&place](const Point& p) { return place(p); });
                    };
                    bool pure = false;
                    x = SD::Integ(
                        [&, read] {
                            Dynamics<double> d = read(x) * Const(0.75) - read(x) * read(y) * Const(0.5);
                            pure = d.Invoke()->IsPure();
                            return d;
                        },
                        Const(2.0));
                    y = SD::Integ(
                        [&, read] {
                            return read(x) * read(y) * Const(0.25) - read(y) * Const(0.5);
                        },
                        Const(1.0));
                    std::vector<double> values;
                    for (Point p : r.IntegPoints()) {
                        values.push_back(x(p));
                        values.push_back(y(p));
                    }
                    EXPECT_EQ(pure, handles);
                    functions.push_back(x.Invoke());
                    functions.push_back(y.Invoke());
                    return values;
                }));
        };
        EXPECT_EQ(model(true), model(false)) << Zelmora::ToString(method);
        for (const auto& f : functions) EXPECT_TRUE(f.expired());
    }
}

TEST(StockRefTest, APlaceIsReadWhenTheHandleIsInvokedAndMustHoldAComputationThen) {
    Dynamics<double> place;
    const Dynamics<double> ref = SD::StockRef(place);
    const Zelmora::Simulation<double> read([&ref](const Zelmora::Run& r) {
        return ref(Zelmora::RunModule::integStartPoint(r));
    });
    const Specs specs = MakeSpecs(0, 1, 0.5, Method::Euler);
    try {
        Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, read);
        ADD_FAILURE() << "an empty place was read";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The stock was read before the place that refers to it held one.");
    }
    EXPECT_FALSE(ref.Invoke()->IsPure());
    place = Const(3.0);
    EXPECT_EQ(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, read), 3.0);
    EXPECT_TRUE(ref.Invoke()->IsPure());
    // A place that holds a handle on itself is not looked through.
    place = ref;
    EXPECT_FALSE(ref.Invoke()->IsPure());
}

// A chain of order-3 smoothing stages under Euler, written out by hand with
// the same arithmetic: stage k moves by ((input - yk) / (t / 3)) x dt.
TEST(SmoothNITest, FollowsTheChainOfItsStagesExactly) {
    const double t = 2.0;
    const Specs specs = MakeSpecs(0, 20, 0.25, Method::Euler);
    const auto values = Trajectory(specs, [t](const Dynamics<double>&) {
        return SD::SmoothNI([] { return Const(10.0); }, [t] { return Const(t); }, 3, Const(0.0));
    });
    std::vector<double> expected;
    double y[3] = {0, 0, 0};
    for (std::int32_t n = 0; n < specs.IterationCount(); ++n) {
        expected.push_back(y[2]);
        const double d0 = (10.0 - y[0]) / (t / 3.0);
        const double d1 = (y[0] - y[1]) / (t / 3.0);
        const double d2 = (y[1] - y[2]) / (t / 3.0);
        y[0] = d0 * specs.DT + y[0];
        y[1] = d1 * specs.DT + y[1];
        y[2] = d2 * specs.DT + y[2];
    }
    EXPECT_EQ(values, expected);
}

// A smoothing of pure inputs has pure derivatives (arithmetic over
// constants, the time and integrals), whose Runge-Kutta stage values are
// reused rather than evaluated again; behind an opaque function the same
// inputs are evaluated at every stage.  The values must be the same bits.
TEST(SmoothNITest, ReusedStageValuesOfPureDerivativesGiveTheSameValues) {
    const auto opaque = [](Dynamics<double> m) {
        return Dynamics<double>([m](const Point& p) { return m(p); });
    };
    const auto& time = Zelmora::DynamicsModule::Time();
    const Dynamics<double> input = Const(10.0) - time * Const(0.25) / 3.0;
    const Dynamics<double> averaging = Const(2.0) + time / 7.0;
    for (const Method method : AllMethods) {
        const Specs specs = MakeSpecs(0, 20, 0.25, method);
        const auto model = [&](bool pure) {
            return Trajectory(specs, [&](const Dynamics<double>&) {
                const Dynamics<double> x = pure ? input : opaque(input);
                const Dynamics<double> t = pure ? averaging : opaque(averaging);
                return SD::SmoothNI([x] { return x; }, [t] { return t; }, 3, Const(1.0));
            });
        };
        EXPECT_EQ(model(true), model(false)) << Zelmora::ToString(method);
    }
}

// Order 1 of a constant input x from 0 is y' = (x - y) / t, so the gap x - y
// shrinks by each method's amplification factor of h = dt / t at every step.
TEST(SmoothNITest, OrderOneClosesTheGapByEachMethodsFactor) {
    const double x = 10.0;
    const double t = 4.0;
    const double dt = 0.25;
    const double h = dt / t;
    const std::pair<Method, double> cases[] = {
        {Method::Euler, 1 - h},
        {Method::RungeKutta2, 1 - h + h * h / 2},
        {Method::RungeKutta4, 1 - h + h * h / 2 - h * h * h / 6 + h * h * h * h / 24},
    };
    for (const auto& [method, factor] : cases) {
        const auto values = Trajectory(MakeSpecs(0, 30, dt, method), [x,
                                                                      t](const Dynamics<double>&) {
            return SD::SmoothNI([x] { return Const(x); }, [t] { return Const(t); }, 1, Const(0.0));
        });
        for (std::size_t n = 0; n < values.size(); ++n)
            EXPECT_NEAR(values[n], x - x * std::pow(factor, static_cast<double>(n)), 1e-12 * x)
                << Zelmora::ToString(method) << " at iteration " << n;
    }
}

TEST(IntegTest, ReadingAnIntegralAllocatesNothingOnceItsTableAndDerivativeExist) {
    const Specs specs = MakeSpecs(0, 100, 0.5, Method::RungeKutta4);
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<int>([](const Zelmora::Run& r) {
            Dynamics<double> y;
            const Dynamics<double> yRef([&y](const Point& p) { return y(p); });
            y = SD::Integ([yRef] { return Const(1.0) - yRef; }, Const(0.0));
            y(Point{&r, &r.Specs, 1.0, 0, 2, 0});  // the table and the derivative are made
            ZelmoraTests::AllocationCounter counter;
            double sum = 0;
            for (Point p : r.IntegPoints()) sum += y(p);
            EXPECT_EQ(counter.Count(), 0u);
            EXPECT_GT(sum, 0.0);
            return 0;
        }));
}

// A chain of a hundred thousand stages runs and goes stage after stage, not
// in one recursion as deep as the chain; an order whose chain could not fit
// in memory is refused before anything of it is made.
TEST(SmoothNITest, LongChainsRunAndGoAndTooLongOnesAreRefused) {
    constexpr std::int32_t order = 100000;
    for (const Method m : {Method::Euler, Method::RungeKutta4}) {
        // In equilibrium from the start: every value stays the initial one.
        const auto smooth = Trajectory(MakeSpecs(0, 1, 0.5, m), [](const Dynamics<double>&) {
            return SD::SmoothNI([] { return Const(1.0); }, [] { return Const(2.0); }, order,
                                Const(1.0));
        });
        EXPECT_EQ(smooth, std::vector<double>(3, 1.0)) << Zelmora::ToString(m);
        const auto delay = Trajectory(MakeSpecs(0, 1, 0.5, m), [](const Dynamics<double>&) {
            return SD::DelayNI([] { return Const(1.0); }, Const(2.0), order, Const(1.0));
        });
        EXPECT_EQ(delay, std::vector<double>(3, 1.0)) << Zelmora::ToString(m);
    }
    for (const std::int32_t tooLong : {SD::MaxChainOrder + 1, 10'000'000, 2147483647}) {
        const std::string size = std::to_string(tooLong);
        try {
            (void)SD::SmoothNI([] { return Const(1.0); }, [] { return Const(2.0); }, tooLong,
                               Const(0.0));
            ADD_FAILURE() << size;
        } catch (const Corvanta::Base::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The chain of " + size + " integrals of SmoothNI does not fit in memory.");
        }
        try {
            (void)SD::DelayNI([] { return Const(1.0); }, Const(2.0), tooLong, Const(0.0));
            ADD_FAILURE() << size;
        } catch (const Corvanta::Base::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The chain of " + size + " integrals of DelayNI does not fit in memory.");
        }
    }
}

// A run asked to stop ends at its next integration step as cancelled; a
// flag that stays clear changes no value.
TEST(IntegTest, ACancelledRunEndsAtItsNextIntegrationStep) {
    const Specs specs = MakeSpecs(0, 100, 0.25, Method::RungeKutta4);
    const auto model = Zelmora::Simulation<double>([](const Zelmora::Run& r) {
        Dynamics<double> y;
        y = SD::Integ([&y] { return SD::StockRef(y) * Const(-0.1); }, Const(1.0));
        return y(r.IntegStopPoint());
    });
    const double plain = Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, model);
    std::atomic<bool> cancelled{false};
    EXPECT_EQ(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, model, cancelled), plain);
    cancelled.store(true);
    EXPECT_THROW(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, model, cancelled),
                 Corvanta::Base::OperationCanceledException);
}

// A run of two billion steps is refused at its first table, by every
// method, before the table takes any memory.
TEST(IntegTest, ATableTooLargeForMemoryIsRefusedBeforeItIsMade) {
    for (const auto& [method, phases] :
         {std::pair{Method::Euler, "1"}, std::pair{Method::RungeKutta4, "4"}}) {
        const Specs specs = MakeSpecs(0, 2e9, 1, method);
        try {
            Zelmora::SimulationModule::RunBySeriesIndex(
                1, 0, specs, Zelmora::Simulation<double>([](const Zelmora::Run& r) {
                    const Dynamics<double> y = SD::Integ([] { return Const(1.0); }, Const(0.0));
                    return y(r.IntegStopPoint());
                }));
            ADD_FAILURE() << Zelmora::ToString(method);
        } catch (const Corvanta::Base::InvalidOperationException& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind(std::string("The memo table of 2000000001 iterations and ") +
                                     phases + " phases (",
                                 0),
                      0u)
                << text;
            EXPECT_NE(text.find("does not fit in memory."), std::string::npos) << text;
        }
    }
}

TEST(SmoothNITest, AConstantInputIsApproachedMonotonicallyUnderEveryMethod) {
    for (Method m : AllMethods) {
        int timeForced = 0;
        int inputForced = 0;
        const auto values = Trajectory(MakeSpecs(0, 40, 0.1, m), [&](const Dynamics<double>&) {
            return SD::SmoothNI(
                [&inputForced] {
                    ++inputForced;
                    return Const(10.0);
                },
                [&timeForced] {
                    ++timeForced;
                    return Const(2.0);
                },
                3, Const(0.0));
        });
        EXPECT_EQ(timeForced, 1);
        EXPECT_EQ(inputForced, 1);
        EXPECT_EQ(values.front(), 0.0);
        for (std::size_t i = 1; i < values.size(); ++i) {
            EXPECT_GE(values[i], values[i - 1]) << Zelmora::ToString(m) << " at " << i;
            EXPECT_LT(values[i], 10.0);
        }
        EXPECT_GT(values[10], values[0]);
        EXPECT_NEAR(values.back(), 10.0, 1e-4) << Zelmora::ToString(m);
    }
}

TEST(DelayNITest, AnInputEqualToTheInitialValueStaysThere) {
    for (Method m : AllMethods) {
        const auto values = Trajectory(MakeSpecs(0, 30, 0.25, m), [](const Dynamics<double>&) {
            return SD::DelayNI([] { return Const(4.0); }, Const(3.0), 3, Const(4.0));
        });
        for (double v : values) EXPECT_NEAR(v, 4.0, 1e-12) << Zelmora::ToString(m);
    }
}

TEST(DelayNITest, AStepOfTheInputArrivesAfterTheDelay) {
    // Order 1 under Euler: the outflow o = y / t with y' = x - o, y(0) = t x init.
    const double t = 2.0;
    const Specs specs = MakeSpecs(0, 20, 0.5, Method::Euler);
    const auto values = Trajectory(specs, [t](const Dynamics<double>&) {
        const Dynamics<double> step([](const Point& p) { return p.Time < 5.0 ? 1.0 : 3.0; });
        return SD::DelayNI([step] { return step; }, Const(t), 1, Const(1.0));
    });
    std::vector<double> expected;
    double y = (t / 1.0) * 1.0;
    for (std::int32_t n = 0; n < specs.IterationCount(); ++n) {
        expected.push_back(y / (t / 1.0));
        const double x = n * specs.DT < 5.0 ? 1.0 : 3.0;
        const double d = x - y / (t / 1.0);
        y = d * specs.DT + y;
    }
    EXPECT_EQ(values, expected);
    EXPECT_LT(values[10], 1.5);  // at t = 5 nothing has arrived yet
    EXPECT_NEAR(values.back(), 3.0, 1e-2);
}

TEST(SmoothAndDelayTest, AnOrderBelowOneIsRefusedWhenCalled) {
    for (std::int32_t order : {0, -1}) {
        EXPECT_THROW(
            SD::SmoothNI([] { return Const(1.0); }, [] { return Const(1.0); }, order, Const(0.0)),
            Exception);
        EXPECT_THROW(SD::DelayNI([] { return Const(1.0); }, Const(1.0), order, Const(0.0)),
                     Exception);
    }
}

}  // namespace
