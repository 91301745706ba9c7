// The computation kinds: builders, lifts, dynamics arithmetic and the start
// of a run of a series.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace Zelmora = Simulation::Zelmora;
using Zelmora::ComputationKind;
using Zelmora::Dynamics;
using Zelmora::Eventive;
using Zelmora::Parameter;
using Zelmora::Point;
using Zelmora::Specs;
using Zelmora::Unit;

namespace {

// Sets the four fields the tests vary and leaves the rest of Specs, such as GeneratorType, at its
// defaults. The result is a plain copy, so a test may change further fields before it starts a
// run.
Specs MakeSpecs(double start, double stop, double dt,
                Zelmora::Method method = Zelmora::Method::Euler) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    return s;
}

// A computation of kind K invoked at a few arguments of one run: the run
// itself for run computations, several points of it for point computations.
template <ComputationKind K, class T>
std::vector<T> InvokeAtSeveral(const Zelmora::ComputationOf<K, T>& m, const Zelmora::Run& run) {
    // A run computation has one possible argument per run, so it is invoked twice. Both branches
    // thus give more than one result, which lets a caller tell work done per invocation from work
    // done once.
    if constexpr (std::is_same_v<Zelmora::ComputationArg<K>, Zelmora::Run>) {
        return {m(run), m(run)};
    } else {
        std::vector<T> r;
        for (Point p : run.IntegPoints()) r.push_back(m(p));
        // The point taken from the run's event queue adds one invocation beyond the integration
        // points. With the fixture's specs (0 to 3 by 1) that makes four grid points and five
        // results.
        r.push_back(m(run.EventQueue->Point(run)));
        return r;
    }
}

// Wraps an enumerator in a type, because ::testing::Types accepts types and not values. The
// fixture unwraps it again through Value.
template <ComputationKind K>
struct Kind {
    static constexpr ComputationKind Value = K;
};

template <class KindT>
class BuilderTest : public ::testing::Test {
protected:
    // Tests name this as TestFixture::K and reach the other members through this->, since the
    // fixture is a dependent base class of each typed test.
    static constexpr ComputationKind K = KindT::Value;
    static constexpr Zelmora::ComputationBuilder<K> builder{};
    // A series of one run, at index 0. GoogleTest constructs a new fixture object for each test,
    // so tests never share this run or its event queue.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 3, 1));
};

using Kinds = ::testing::Types<Kind<ComputationKind::Parameter>, Kind<ComputationKind::Simulation>,
                               Kind<ComputationKind::Dynamics>, Kind<ComputationKind::Eventive>>;
TYPED_TEST_SUITE(BuilderTest, Kinds);

TYPED_TEST(BuilderTest, BindPassesTheResultToTheNextComputation) {
    const auto& b = this->builder;
    // The first computation yields 2 and the function builds one that yields 2 + 1, hence 3 at
    // each argument. The lambda holds the builder by reference, so m must not outlive it.
    auto m = b.Bind(b.Return(2), [&b](int x) { return b.Return(x + 1); });
    for (int v : InvokeAtSeveral<TestFixture::K, int>(m, this->run)) EXPECT_EQ(v, 3);
}

TYPED_TEST(BuilderTest, DelayCallsItsFunctionAtEveryInvocationOnly) {
    const auto& b = this->builder;
    int calls = 0;
    // The counter is captured by reference and its value at that moment goes into the returned
    // computation, so each result records which invocation produced it.
    auto m = b.Delay([&] {
        ++calls;
        return b.Return(calls);
    });
    // Building the delayed computation must not run its function yet; a count of 1 here would mean
    // Delay had evaluated it early.
    EXPECT_EQ(calls, 0);
    const auto results = InvokeAtSeveral<TestFixture::K, int>(m, this->run);
    EXPECT_EQ(calls, static_cast<int>(results.size()));
    // The last result equals the total number of calls: five invocations yield 1, 2, 3, 4, 5. A
    // Delay that kept its first result would yield 1 each time and fail here.
    EXPECT_EQ(results.back(), calls);
}

TYPED_TEST(BuilderTest, ReturnFromAndZero) {
    const auto& b = this->builder;
    auto m = b.Return(std::string("x"));
    EXPECT_TRUE(b.ReturnFrom(m) == m);
    // One Zero per kind, shared by every use.
    EXPECT_TRUE(b.Zero() == b.Zero());
    // A builder created on the spot gives the same Zero as the fixture's, so the shared object
    // belongs to the kind and not to a builder instance.
    EXPECT_TRUE(b.Zero() == Zelmora::ComputationBuilder<TestFixture::K>{}.Zero());
    for (Unit u : InvokeAtSeveral<TestFixture::K, Unit>(b.Zero(), this->run)) EXPECT_EQ(u, Unit{});
}

TEST(ComputationBuilderTest, SharedInstancesAreTheBuildersOfTheirKinds) {
    // decltype does not evaluate its operand, so these checks are decided at compile time and a
    // wrong type breaks the build. The test body has nothing left to do when it runs.
    static_assert(
        std::is_same_v<decltype(Zelmora::ParameterWorkflow::parameter.Return(1)), Parameter<int>>);
    static_assert(std::is_same_v<decltype(Zelmora::SimulationWorkflow::simulation.Return(1)),
                                 Zelmora::Simulation<int>>);
    static_assert(
        std::is_same_v<decltype(Zelmora::DynamicsWorkflow::dynamics.Return(1)), Dynamics<int>>);
    static_assert(
        std::is_same_v<decltype(Zelmora::EventiveWorkflow::eventive.Return(1)), Eventive<int>>);
}

TEST(ComputationBuilderTest, ErrorsOfBindPassOutUnchanged) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const auto& b = Zelmora::SimulationWorkflow::simulation;
    // The lambda needs its explicit return type, because a body that just throws would be deduced
    // as void. Bind is called outside EXPECT_THROW, so an error raised while building, instead of
    // at the invocation, would also fail the test.
    auto m =
        b.Bind(b.Return(1), [&](int) -> Zelmora::Simulation<int> { throw std::out_of_range("k"); });
    EXPECT_THROW(m(run), std::out_of_range);
}

// Lifts go only towards more context.
template <class To, class From>
concept Liftable = requires(From f) {
    // Satisfied when this call compiles. A refused lift has to be rejected by overload resolution:
    // an error inside the body of From would stop the build instead of making the concept false.
    To::From(f);
};
// The four permitted steps: Parameter to Simulation or Dynamics, and either of those to Eventive.
static_assert(Liftable<Zelmora::Simulation<int>, Parameter<int>>);
static_assert(Liftable<Dynamics<int>, Parameter<int>>);
static_assert(Liftable<Eventive<int>, Zelmora::Simulation<int>>);
static_assert(Liftable<Eventive<int>, Dynamics<int>>);
// Refused are the steps back towards less context, the sideways step from Dynamics to Simulation,
// and a lift of a kind to itself.
static_assert(!Liftable<Parameter<int>, Zelmora::Simulation<int>>);
static_assert(!Liftable<Zelmora::Simulation<int>, Dynamics<int>>);
static_assert(!Liftable<Dynamics<int>, Eventive<int>>);
static_assert(!Liftable<Dynamics<int>, Dynamics<int>>);

TEST(ComputationLiftTest, LiftedComputationsRunInTheRunOfThePoint) {
    // Four runs with index 2, so that the expected index differs from the 0 that a default or a
    // fresh series would give.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(4, 2, MakeSpecs(0, 3, 1));
    const Point p = run.IntegStartPoint();

    // From also accepts a plain value, which becomes a constant computation.
    EXPECT_EQ(Parameter<double>::From(1.5)(run), 1.5);
    EXPECT_EQ(Eventive<double>::From(1.5)(p), 1.5);

    const Parameter<int>& index = Zelmora::ParameterModule::RunIndex();
    EXPECT_EQ(Zelmora::Simulation<int>::From(index)(run), 2);
    EXPECT_EQ(Dynamics<int>::From(index)(p), 2);
    // A lift in two steps: the point leads to its run, and the run to the parameter that reads the
    // index.
    EXPECT_EQ(Eventive<int>::From(Zelmora::Simulation<int>::From(index))(p), 2);

    // Built by hand at time 2.5, between the grid times 2 and 3, so Time has to report the point's
    // own time and not one worked out from the iteration. The point stores addresses into run,
    // which must therefore outlive it.
    const Point later{&run, &run.Specs, 2.5, 4, 2, -1};
    EXPECT_EQ(Eventive<double>::From(Zelmora::DynamicsModule::Time())(later), 2.5);
}

TEST(ComputationLiftTest, LiftsBetweenKindsOfOneArgumentShareTheFunction) {
    const auto& index = Zelmora::ParameterModule::RunIndex();
    // Parameter and Simulation both take a run, just as Dynamics and Eventive both take a point,
    // so the lift can hand over the function as it is. Comparing what Invoke gives would expose an
    // added wrapper.
    EXPECT_EQ(Zelmora::Simulation<int>::From(index).Invoke(), index.Invoke());
    const auto& time = Zelmora::DynamicsModule::Time();
    EXPECT_EQ(Eventive<double>::From(time).Invoke(), time.Invoke());
}

// A dynamics that appends its name to a log and yields its value.
Dynamics<double> Logged(std::string& log, const char* name, double value) {
    // The log is held by reference and must outlive the computation; the name is kept as a
    // pointer, so pass a string literal. Each invocation appends once, so a log of "ab" also shows
    // that no operand was invoked twice.
    return Dynamics<double>([&log, name, value](const Point&) {
        log += name;
        return value;
    });
}

TEST(DynamicsArithmeticTest, OperandsAreInvokedLeftFirst) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const Point p = run.IntegStartPoint();
    std::string log;
    const auto a = Logged(log, "a", 6);
    const auto b = Logged(log, "b", 3);
    // Pairs an expression with its value and with the order of names its operands must leave in
    // the log.
    struct Case {
        Dynamics<double> m;
        double expected;
        const char* log;
    };
    // C++ leaves the evaluation order of the operands of + unspecified, so an implementation has
    // to fix it on purpose. The multiplications show why the log is needed: 6 * 3 and 3 * 6 are
    // both 18, and the order shows just in "ab" against "ba".
    const Case cases[] = {{a + b, 9, "ab"},
                          {a - b, 3, "ab"},
                          {a * b, 18, "ab"},
                          {a / b, 2, "ab"},
                          {Zelmora::op_Subtraction(b, a), -3, "ba"},
                          {Zelmora::op_Multiply(b, a), 18, "ba"},
                          {Zelmora::op_Division(b, a), 0.5, "ba"},
                          {a / 4.0, 1.5, "a"}};
    for (const Case& c : cases) {
        // The cases share one log, so it is emptied before each call to hold the names of that
        // call alone.
        log.clear();
        EXPECT_EQ(c.m(p), c.expected) << c.log;
        EXPECT_EQ(log, c.log);
    }
}

// An operation of two operands that are chains of constant operations
// evaluates them in place: the left chain whole (source, then its operations)
// before the right one, with the values of the same operations written out.
TEST(DynamicsArithmeticTest, OperationsOverChainsKeepTheOrderAndTheValues) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const Point p = run.IntegStartPoint();
    std::string log;
    const auto a = Logged(log, "a", 6);
    const auto b = Logged(log, "b", 3);
    // Constants made with From are visible to the arithmetic as constants, unlike the values from
    // Logged, so operations with them can join a chain.
    const auto c = [](double v) { return Dynamics<double>::From(v); };
    const auto& time = Zelmora::DynamicsModule::Time();
    // Seven operations: longer than one chain holds.
    auto longChain = [&](const Dynamics<double>& x) {
        return (((((((x * c(2.0)) - c(1.0)) / 3.0) + c(0.5)) * c(0.25)) - c(4.0)) / 7.0);
    };
    const double t = p.Time;
    struct Case {
        Dynamics<double> m;
        double expected;
        const char* log;
    };
    // The expected values repeat the same operations in the same order, because the comparison is
    // exact and a simplified formula could round differently. For the first case that is (12 + 1)
    // - 0.75 = 12.25. The time writes nothing to the log, so cases that use it as an operand
    // expect "a" alone.
    const Case cases[] = {
        {(a * c(2.0) + c(1.0)) - (b / 4.0), (6.0 * 2.0 + 1.0) - 3.0 / 4.0, "ab"},
        {(c(1.0) - b) * (c(2.0) / a), (1.0 - 3.0) * (2.0 / 6.0), "ba"},
        {(time * c(3.0)) + (a - c(1.0)), (t * 3.0) + (6.0 - 1.0), "a"},
        {longChain(a) / longChain(b),
         ((((((6.0 * 2.0 - 1.0) / 3.0) + 0.5) * 0.25) - 4.0) / 7.0) /
             ((((((3.0 * 2.0 - 1.0) / 3.0) + 0.5) * 0.25) - 4.0) / 7.0),
         "ab"},
        {(a * c(0.5)) - longChain(time), 6.0 * 0.5 - ((((((t * 2.0 - 1.0) / 3.0) + 0.5) * 0.25) - 4.0) / 7.0),
         "a"},
    };
    for (const Case& k : cases) {
        log.clear();
        EXPECT_EQ(k.m(p), k.expected) << k.log;
        EXPECT_EQ(log, k.log);
    }
}

// Every binary operation over every pair of operand shapes (a source alone,
// one operation of each kind with the constant on either side, two
// operations), over the time, opaque sources and memos (read stored at an
// integration point, computed at an event point) on either side: the bits
// of the operations written out.
TEST(DynamicsArithmeticTest, OperationsOverEveryShapeOfOperandGiveTheBitsWrittenOut) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    // The start point keeps its integration phase and just its time is changed, so the time
    // operand has the value 1.25 instead of the run's start time.
    Point integ = run.IntegStartPoint();
    integ.Time = 1.25;
    Point event = integ;
    event.Phase = -1;
    // The same time with phase -1 is an event point, where the memos take their other path and
    // must still give identical values.
    const auto c = [](double v) { return Dynamics<double>::From(v); };
    const Dynamics<double> a([](const Point&) { return -0.375; });
    const Dynamics<double> b([](const Point&) { return 3.0; });
    const Dynamics<double> memoA = Zelmora::DynamicsModule::Memo(a);
    const Dynamics<double> memoB = Zelmora::DynamicsModule::Memo(b);
    using Shape = std::pair<std::function<Dynamics<double>(const Dynamics<double>&)>,
                            std::function<double(double)>>;
    // Each shape is given twice, as a function that builds the expression and as the same
    // arithmetic on doubles. Constants such as 0.1 and -0.7 have no exact binary form, so a
    // regrouped or reordered operation can show up in the last bits.
    const Shape shapes[] = {
        {[](const Dynamics<double>& x) { return x; }, [](double x) { return x; }},
        {[&](const Dynamics<double>& x) { return x + c(0.1); }, [](double x) { return x + 0.1; }},
        {[&](const Dynamics<double>& x) { return c(0.1) + x; }, [](double x) { return 0.1 + x; }},
        {[&](const Dynamics<double>& x) { return x - c(0.1); }, [](double x) { return x - 0.1; }},
        {[&](const Dynamics<double>& x) { return c(0.1) - x; }, [](double x) { return 0.1 - x; }},
        {[&](const Dynamics<double>& x) { return x * c(-0.7); }, [](double x) { return x * -0.7; }},
        {[&](const Dynamics<double>& x) { return c(-0.7) * x; }, [](double x) { return -0.7 * x; }},
        {[&](const Dynamics<double>& x) { return x / 3.0; }, [](double x) { return x / 3.0; }},
        {[&](const Dynamics<double>& x) { return c(3.0) / x; }, [](double x) { return 3.0 / x; }},
        {[&](const Dynamics<double>& x) { return x * c(2.0) - c(1.0); },
         [](double x) { return x * 2.0 - 1.0; }},
    };
    using Op = Dynamics<double> (*)(const Dynamics<double>&, const Dynamics<double>&);
    // Pairs each named operation with its plain counterpart; the loop below relies on the two
    // halves matching.
    const std::pair<Op, double (*)(double, double)> ops[] = {
        {&Zelmora::op_Addition, [](double x, double y) { return x + y; }},
        {&Zelmora::op_Subtraction, [](double x, double y) { return x - y; }},
        {&Zelmora::op_Multiply, [](double x, double y) { return x * y; }},
        {&Zelmora::op_Division, [](double x, double y) { return x / y; }},
    };
    const auto& time = Zelmora::DynamicsModule::Time();
    const std::pair<Dynamics<double>, double> lefts[] = {{a, -0.375}, {time, 1.25}, {memoA, -0.375}};
    const std::pair<Dynamics<double>, double> rights[] = {{b, 3.0}, {memoB, 3.0}, {time, 1.25}};
    // Stored in both memos before the integration point is read.
    ASSERT_EQ(memoA(integ) + memoB(integ), 2.625);
    // Four operations, ten shapes on each side and three sources on each side give 4 * 10 * 10 * 3
    // * 3 = 3600 expressions, each read at two points. None of these inputs leads to a NaN, so the
    // bits can be compared without exception.
    for (const auto& [op, written] : ops)
        for (const auto& [left, leftWritten] : shapes)
            for (const auto& [right, rightWritten] : shapes)
                for (const auto& [x, xv] : lefts)
                    for (const auto& [y, yv] : rights) {
                        const Dynamics<double> f = op(left(x), right(y));
                        const double expected = written(leftWritten(xv), rightWritten(yv));
                        for (const Point& p : {integ, event})
                            EXPECT_EQ(std::bit_cast<std::uint64_t>(f(p)),
                                      std::bit_cast<std::uint64_t>(expected))
                                << xv << " " << yv << " at phase " << p.Phase;
                    }
}

TEST(DynamicsArithmeticTest, DivisionByZeroFollowsIeee) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const Point p = run.IntegStartPoint();
    const auto zero = Dynamics<double>::From(0.0);
    // Dividing by zero must neither throw nor be refused while the expression is built. The sign
    // of the infinity follows the numerator.
    EXPECT_EQ((Dynamics<double>::From(1.0) / zero)(p), std::numeric_limits<double>::infinity());
    EXPECT_EQ((Dynamics<double>::From(-1.0) / zero)(p), -std::numeric_limits<double>::infinity());
    // A NaN is unequal to itself, so EXPECT_EQ could not check this result.
    EXPECT_TRUE(std::isnan((zero / zero)(p)));
    // Division by a plain double is a separate overload and has to treat zero in the same way.
    EXPECT_EQ((Dynamics<double>::From(1.0) / 0.0)(p), std::numeric_limits<double>::infinity());
}

TEST(DynamicsArithmeticTest, ExpressionsFollowTheTimeOfThePoint) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1));
    const auto& time = Zelmora::DynamicsModule::Time();
    const auto m = (time * Dynamics<double>::From(2.0) - Dynamics<double>::From(1.0)) / 3.0;
    std::vector<double> values;
    // One expression object is read at times 0 to 4, giving (2t - 1) / 3: at t = 3 that is 5 / 3.
    // A value kept from an earlier point would repeat in the list.
    for (Point p : run.IntegPoints()) values.push_back(m(p));
    EXPECT_EQ(values, (std::vector<double>{-1.0 / 3, 1.0 / 3, 1.0, 5.0 / 3, 7.0 / 3}));
}

// Built with constants, an expression is folded into chains over one source;
// built from opaque functions of the same values it is not.  Both must give
// the same bits (signed zeros and infinities included); a NaN must stay a
// NaN, though which payload survives two NaN operands is the compiler's
// choice even without folding.
TEST(DynamicsArithmeticTest, FoldedConstantsGiveTheBitsOfTheUnfoldedOperations) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 3, 1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A constant hidden inside a function, which the arithmetic cannot recognise and so has to
    // call each time.
    const auto opaque = [](double v) { return Dynamics<double>([v](const Point&) { return v; }); };
    using Op = Dynamics<double> (*)(const Dynamics<double>&, const Dynamics<double>&);
    const Op ops[] = {&Zelmora::op_Addition, &Zelmora::op_Subtraction, &Zelmora::op_Multiply,
                      &Zelmora::op_Division};
    const double constants[] = {3.0, -0.0, 0.1, std::numeric_limits<double>::infinity(), 1e-310};
    const auto& time = Zelmora::DynamicsModule::Time();
    // Sources: the time, an opaque value, a constant (everything folds), a NaN.
    const std::vector<std::pair<Dynamics<double>, Dynamics<double>>> sources{
        {time, time}, {opaque(-2.5), opaque(-2.5)}, {Dynamics<double>::From(0.7), opaque(0.7)},
        {Dynamics<double>::From(nan), opaque(nan)}};
    for (const auto& [source, plainSource] : sources) {
        // Chains longer than one node holds, constants on either side.
        Dynamics<double> folded = source;
        Dynamics<double> plain = plainSource;
        // Four operations and five constants have no common factor, so 20 steps meet each pairing
        // of the two exactly once. Step 7, for example, takes operation 3 (division) and constant
        // 2 (0.1).
        for (int i = 0; i < 20; ++i) {
            const Op op = ops[i % 4];
            const double c = constants[i % 5];
            // Each third step puts the constant on the left, which matters for subtraction and
            // division.
            if (i % 3 == 0) {
                folded = op(Dynamics<double>::From(c), folded);
                plain = op(opaque(c), plain);
            } else {
                folded = op(folded, Dynamics<double>::From(c));
                plain = op(plain, opaque(c));
            }
            // Adds one division through the overload for a plain double in the middle of the
            // chain; the plain side has to make the same extra step.
            if (i == 7) {
                folded = folded / 7.0;
                plain = plain / opaque(7.0);
            }
            // Comparing after each step, not just at the end, makes the message name the first
            // step at which the two expressions part.
            for (Point p : run.IntegPoints()) {
                const double x = folded(p);
                const double y = plain(p);
                // Skipped just when both are NaN. If one side alone is NaN, the comparison of bits
                // still fails.
                if (std::isnan(x) && std::isnan(y)) continue;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y))
                    << "step " << i << " at " << p.Time;
            }
        }
    }
    // An empty operand is still a usage error at the invocation only.
    const auto empty = Dynamics<double>() + Dynamics<double>::From(1.0);
    // Adding to an empty dynamics must not throw while building, and the sum is itself not empty.
    // It is deliberately not invoked here.
    EXPECT_TRUE(static_cast<bool>(empty));
}

// Every operation with a constant, on either side, at every position of
// chains up to one longer than the chains whose operations are part of their
// type, over the time and over an opaque source: the bits of the operations
// written out (signed zeros, infinities, subnormals and overflow included;
// a NaN must stay a NaN, its sign and payload being undefined).
TEST(DynamicsArithmeticTest, ShortChainsGiveTheBitsOfTheOperationsWrittenOut) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These are written into the point as its time, so they serve as the values of the source.
    // Together with the constants they reach overflow, as in 1e308 * 2.0, and undefined forms such
    // as inf - inf.
    const double xs[] = {0.0, -0.0, 1.5, -3.0, inf, -inf, nan, 1e-310, 1e308};
    const double constants[] = {2.0, -0.0, 0.0, 0.1, -inf, inf, nan, 1e-310, -1e308};
    constexpr int ConstantCount = int(std::size(constants));
    // An operation as written: which arithmetic, and whether the constant
    // is the left operand.
    struct Written {
        // 0 to 3 stand for addition, subtraction, multiplication and division. The switch in
        // direct and the array ops must keep this same order.
        int op;
        bool constantLeft;
    };
    // The reference result: one operation on plain doubles, with the constant put on the side the
    // step asks for.
    auto direct = [](Written w, double x, double c) {
        const double l = w.constantLeft ? c : x;
        const double r = w.constantLeft ? x : c;
        switch (w.op) {
            case 0: return l + r;
            case 1: return l - r;
            case 2: return l * r;
            default: return l / r;
        }
    };
    using Op = Dynamics<double> (*)(const Dynamics<double>&, const Dynamics<double>&);
    const Op ops[] = {&Zelmora::op_Addition, &Zelmora::op_Subtraction, &Zelmora::op_Multiply,
                      &Zelmora::op_Division};
    const auto& time = Zelmora::DynamicsModule::Time();
    const Dynamics<double> opaque([](const Point& p) { return p.Time; });
    for (int length = 1; length <= 4; ++length) {
        // Each position has eight choices, four operations times two sides, so a chain of length 4
        // has 8 * 8 * 8 * 8 = 4096 combinations.
        int combinations = 1;
        for (int i = 0; i < length; ++i) combinations *= 8;
        // Single operations meet every constant; longer chains rotate them.
        const int constantRounds = length == 1 ? ConstantCount : 1;
        for (int combination = 0; combination < combinations; ++combination) {
            for (int round = 0; round < constantRounds; ++round) {
                std::vector<std::pair<Written, double>> chain;
                // Reads the combination as base 8 digits, lowest first: the remainder by 4 is the
                // operation, and a digit of 4 or more puts the constant on the left. Combination
                // 13 has the digits 5 and 1, so it subtracts the source from a first constant and
                // then subtracts a second one. In round 0 these are constants 13 % 9 = 4 and 16 %
                // 9 = 7, that is -inf and 1e-310.
                for (int i = 0, code = combination; i < length; ++i, code /= 8)
                    chain.push_back({Written{code % 4, code % 8 >= 4},
                                     constants[(round + combination + 3 * i) % ConstantCount]});
                // The opaque source returns the point's time as well, so one expected value serves
                // both, while the arithmetic sees a known source in one case and an unknown
                // function in the other.
                for (const Dynamics<double>& source : {time, opaque}) {
                    Dynamics<double> m = source;
                    for (const auto& [w, c] : chain) {
                        const auto k = Dynamics<double>::From(c);
                        m = w.constantLeft ? ops[w.op](k, m) : ops[w.op](m, k);
                    }
                    for (const double x : xs) {
                        Point p = run.IntegStartPoint();
                        p.Time = x;
                        p.Phase = -1;
                        double expected = x;
                        // Applies the steps in the order in which m was built, each one rounding
                        // the result of the step before.
                        for (const auto& [w, c] : chain) expected = direct(w, expected, c);
                        const double got = m(p);
                        if (std::isnan(expected) && std::isnan(got)) continue;
                        // ASSERT stops at the first mismatch, since one broken rule could
                        // otherwise report thousands of failures.
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                            << "length " << length << ", combination " << combination << ", round " << round
                            << ", x " << x << ": " << got << " for " << expected;
                    }
                }
            }
        }
    }
}

// What a simulation saw of its run, copied out so it can be checked after the run has ended. The
// two pointers own nothing and must not be dereferenced by then.
struct SeriesRunSeen {
    std::uint64_t id;
    std::int32_t index, count;
    const Zelmora::EventQueue* queue;
    double queueTime;
    std::int32_t pendingAtStart;
    const Zelmora::Generator* generator;
};

TEST(RunBySeriesIndexTest, EveryRunHasItsOwnIdentifierQueueAndGenerator) {
    const Specs specs = MakeSpecs(5, 10, 1);
    // The simulation leaves an event behind, which the next run must not see.
    const Zelmora::Simulation<SeriesRunSeen> sim([](const Zelmora::Run& r) {
        // Everything is read before the event is enqueued below; taken afterwards, the count of
        // pending events could not be the expected 0.
        SeriesRunSeen seen{r.UniqueId,
                           r.Index,
                           r.Count,
                           r.EventQueue.get(),
                           r.EventQueue->CurrentTime(),
                           r.EventQueue->Count(),
                           r.Generator.get()};
        r.EventQueue->Enqueue(7, 0, [](const Point&) {});
        return seen;
    });
    // The arguments are the number of runs, then the index. Index 1 is left out, so a run must not
    // depend on the one before it in the series.
    const SeriesRunSeen a = Zelmora::SimulationModule::RunBySeriesIndex(3, 0, specs, sim);
    const SeriesRunSeen b = Zelmora::SimulationModule::RunBySeriesIndex(3, 2, specs, sim);
    // Identifiers are required to grow from run to run, not to be consecutive.
    EXPECT_LT(a.id, b.id);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(b.index, 2);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(b.count, 3);
    // The queue starts at the StartTime of the specs, 5 here, and not at zero.
    EXPECT_EQ(a.queueTime, 5);
    EXPECT_EQ(b.queueTime, 5);
    EXPECT_EQ(a.pendingAtStart, 0);
    EXPECT_EQ(b.pendingAtStart, 0);
    EXPECT_NE(a.generator, nullptr);
    EXPECT_NE(b.generator, nullptr);
    // Both runs are alive at once here, so their objects are told apart by address.
    const Zelmora::Simulation<bool> nested([&](const Zelmora::Run& outer) {
        // Starting the inner run from within the outer simulation keeps the outer objects alive.
        // Two runs made one after the other could reuse a freed address, and comparing pointers
        // would then prove nothing.
        return Zelmora::SimulationModule::RunBySeriesIndex(
            1, 0, specs, Zelmora::Simulation<bool>([&outer](const Zelmora::Run& inner) {
                return inner.UniqueId != outer.UniqueId &&
                       inner.EventQueue.get() != outer.EventQueue.get() &&
                       inner.Generator.get() != outer.Generator.get();
            }));
    });
    EXPECT_TRUE(Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, nested));
}

TEST(RunBySeriesIndexTest, TheIdentifierIsDrawnBeforeTheGeneratorIsCreated) {
    std::uint64_t drawnByFactory = 0;
    Specs specs = MakeSpecs(0, 1, 1);
    // The factory draws an identifier of its own, which marks the moment the generator is created
    // relative to the run's own draw.
    specs.GeneratorType = Zelmora::GeneratorType::NewCustomGenerator([&drawnByFactory] {
        drawnByFactory = Zelmora::UniqueIdGenerator::Next();
        return Zelmora::Generator::Create(Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(1));
    });
    const Zelmora::Simulation<std::uint64_t> id([](const Zelmora::Run& r) { return r.UniqueId; });
    const std::uint64_t runId = Zelmora::SimulationModule::RunBySeriesIndex(1, 0, specs, id);
    // If the run draws n, the factory must draw n + 1; in the opposite order the factory's number
    // would be the smaller one. The exact difference also requires that nothing else draws an
    // identifier in between.
    EXPECT_EQ(drawnByFactory, runId + 1);
}

TEST(RunBySeriesIndexTest, AnErrorOfTheSimulationPassesOut) {
    const Zelmora::Simulation<int> failing(
        [](const Zelmora::Run&) -> int { throw std::domain_error("model failed"); });
    // A try block is used instead of EXPECT_THROW so that the message is checked as well as the
    // type. FAIL is reached when the call returns normally.
    try {
        Zelmora::SimulationModule::RunBySeriesIndex(1, 0, MakeSpecs(0, 1, 1), failing);
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "model failed");
    }
}

// Bind and Delay build what the user's function returns, so only the other
// combinators are held to this.
TEST(ComputationAllocationTest, InvokingBuiltComputationsAllocatesNothing) {
    namespace DM = Zelmora::DynamicsModule;
    // Steps of 0.5 from 0 to 10 give 21 integration points, so a computation that allocated now
    // and then, and not just at first use, would be noticed too.
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 0.5, Zelmora::Method::RungeKutta4));
    const auto expr =
        (DM::Time() * Dynamics<double>::From(2.0) - Dynamics<double>::From(1.0)) / 3.0;
    // Nests several combinators in one computation, so a single call passes through Lift2,
    // Discrete, both maps and the arithmetic chain.
    const auto composite = DM::Lift2([](double x, int i) { return x + i; },
                                     DM::Discrete(DM::Map([](double x) { return x * x; }, expr)),
                                     DM::Map([](int i) { return i + 1; }, DM::IntegIteration()));
    const auto eventive = Zelmora::EventiveModule::RunWith(Zelmora::EventProcessing::CurrentEvents,
                                                           Eventive<double>::From(composite));
    const auto stop = DM::RunInStopTime(DM::Interpolate(expr));
    // Bind itself adds nothing when the function hands out ready computations.
    const auto& b = Zelmora::DynamicsWorkflow::dynamics;
    // The function returns copies of two computations it already holds: expr at odd iterations and
    // the time at even ones. Copying one must therefore not allocate either.
    const auto chosen = b.Bind(DM::IntegIteration(),
                               [expr, time = DM::Time()](int i) { return i % 2 ? expr : time; });
    const auto param = Zelmora::ParameterModule::Map([](double t) { return t * 2; },
                                                     Zelmora::ParameterModule::StopTime());

    double sink = 0;
    // Created after all the computations, because building them may allocate. What follows is
    // counted, including the walk over the integration points.
    ZelmoraTests::AllocationCounter counter;
    for (Point p : run.IntegPoints()) {
        sink += composite(p);
        sink += eventive(p);
        // An intermediate point half a step on (0.25 of a DT of 0.5), as a Runge-Kutta stage uses,
        // so the composite is also read away from the integration points.
        Point mid{p.Run, p.Specs, p.Time + 0.25, 0, p.Iteration, 2};
        sink += composite(mid);
        sink += chosen(p);
    }
    sink += stop(run);
    sink += param(run);
    EXPECT_EQ(counter.Count(), 0u);
    // Uses the sum, so that the results are needed, and checks that the invocations gave ordinary
    // finite values.
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
