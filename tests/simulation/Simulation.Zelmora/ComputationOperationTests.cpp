// The operations of the four computation modules: maps, accessors, moving
// between kinds and points, synchronising with the event queue, scheduling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace DM = Simulation::Zelmora::DynamicsModule;
namespace EM = Simulation::Zelmora::EventiveModule;
namespace PM = Simulation::Zelmora::ParameterModule;
namespace SM = Simulation::Zelmora::SimulationModule;
using ::testing::ElementsAre;
using Zelmora::Dynamics;
using Zelmora::Eventive;
using Zelmora::EventProcessing;
using Zelmora::Parameter;
using Zelmora::Point;
using Zelmora::Specs;
using Zelmora::Unit;

namespace {

Specs MakeSpecs(double start, double stop, double dt,
                Zelmora::Method method = Zelmora::Method::Euler) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    return s;
}

// A computation of the given kind that appends its name to a log.
template <class C>
C Logged(std::string& log, std::string name, typename C::ValueType value) {
    // The log is captured by reference and must outlive the computation; name and value are
    // copied, so it can run more than once. ArgType lets one template serve the kinds that take a
    // run and those that take a point.
    return C([&log, name, value](const typename C::ArgType&) {
        log += name;
        return value;
    });
}

// What an action saw at the point it ran.
struct Seen {
    double time;
    std::int32_t priority, iteration, phase;
    // Times are compared exactly, so the tests use times such as 0.5 or 2 that binary floating
    // point holds without rounding.
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{" << s.time << ", " << s.priority << ", " << s.iteration << ", " << s.phase
                  << "}";
    }
};

// The vector is held by reference and must outlive every event that carries this action.
Eventive<Unit> Recording(std::vector<Seen>& seen) {
    return Eventive<Unit>([&seen](const Point& p) {
        seen.push_back({p.Time, p.Priority, p.Iteration, p.Phase});
        return Unit{};
    });
}

class OperationTest : public ::testing::Test {
protected:
    // Run 2 of 5, so that index and count cannot be confused, with the integration times 0, 1, 2
    // and 3.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(5, 2, MakeSpecs(0, 3, 1));
    // Declared after run because members are initialised in order and this one refers into it.
    Zelmora::EventQueue& queue = *run.EventQueue;
    // Makes an event point by default, with phase -1; pass phase 0 for an integration point. The
    // iteration is worked out from the time, so 2.7 belongs to iteration 2.
    Point At(double time, std::int32_t priority = 0, std::int32_t phase = -1) const {
        return Point{&run, &run.Specs, time, priority, Zelmora::EventIteration(run.Specs, time),
                     phase};
    }
};

TEST_F(OperationTest, OperandsRunLeftToRightInEveryModule) {
    std::string log;
    // Not symmetric on purpose: 1 and 2 give 12, while swapped operands would give 21.
    const auto plus = [](int a, int b) { return a * 10 + b; };
    const auto add1 = [](int a) { return a + 1; };
    using Fn = int (*)(int);
    // Ap needs a computation whose value is a function; a plain function pointer gives that a type
    // that can be named.
    const Fn neg = [](int a) { return -a; };

    EXPECT_EQ(PM::Lift2(plus, Logged<Parameter<int>>(log, "1", 1),
                        Logged<Parameter<int>>(log, "2", 2))(run),
              12);
    EXPECT_EQ(
        PM::Ap(Logged<Parameter<Fn>>(log, "f", neg), Logged<Parameter<int>>(log, "x", 3))(run), -3);
    EXPECT_EQ(PM::Map(add1, Logged<Parameter<int>>(log, "m", 4))(run), 5);
    // Lift2 leaves "12", Ap leaves "fx" with the function first, and Map leaves "m". The log also
    // shows that each operand ran exactly once.
    EXPECT_EQ(log, "12fxm");

    log.clear();
    using S = Zelmora::Simulation<int>;
    EXPECT_EQ(SM::Lift2(plus, Logged<S>(log, "1", 1), Logged<S>(log, "2", 2))(run), 12);
    EXPECT_EQ(SM::Ap(Logged<Zelmora::Simulation<Fn>>(log, "f", neg), Logged<S>(log, "x", 3))(run),
              -3);
    EXPECT_EQ(SM::Map(add1, Logged<S>(log, "m", 4))(run), 5);
    EXPECT_EQ(log, "12fxm");

    const Point p = run.IntegStartPoint();
    log.clear();
    EXPECT_EQ(
        DM::Lift2(plus, Logged<Dynamics<int>>(log, "1", 1), Logged<Dynamics<int>>(log, "2", 2))(p),
        12);
    EXPECT_EQ(DM::Ap(Logged<Dynamics<Fn>>(log, "f", neg), Logged<Dynamics<int>>(log, "x", 3))(p),
              -3);
    EXPECT_EQ(DM::Map(add1, Logged<Dynamics<int>>(log, "m", 4))(p), 5);
    EXPECT_EQ(log, "12fxm");

    log.clear();
    EXPECT_EQ(
        EM::Lift2(plus, Logged<Eventive<int>>(log, "1", 1), Logged<Eventive<int>>(log, "2", 2))(p),
        12);
    EXPECT_EQ(EM::Ap(Logged<Eventive<Fn>>(log, "f", neg), Logged<Eventive<int>>(log, "x", 3))(p),
              -3);
    EXPECT_EQ(EM::Map(add1, Logged<Eventive<int>>(log, "m", 4))(p), 5);
    EXPECT_EQ(log, "12fxm");
}

TEST_F(OperationTest, ArraysAndListsKeepTheirOrder) {
    std::string log;
    const Point p = run.IntegStartPoint();
    using S = Zelmora::Simulation<int>;
    EXPECT_THAT(
        PM::OfArray<int>({Logged<Parameter<int>>(log, "a", 1), Logged<Parameter<int>>(log, "b", 2),
                          Logged<Parameter<int>>(log, "c", 3)})(run),
        ElementsAre(1, 2, 3));
    EXPECT_THAT(SM::OfArray<int>({Logged<S>(log, "d", 4), Logged<S>(log, "e", 5)})(run),
                ElementsAre(4, 5));
    EXPECT_THAT(SM::OfList<int>({Logged<S>(log, "f", 6), Logged<S>(log, "g", 7)})(run),
                ElementsAre(6, 7));
    EXPECT_THAT(DM::OfArray<int>(
                    {Logged<Dynamics<int>>(log, "h", 8), Logged<Dynamics<int>>(log, "i", 9)})(p),
                ElementsAre(8, 9));
    EXPECT_THAT(EM::OfArray<int>(
                    {Logged<Eventive<int>>(log, "j", 1), Logged<Eventive<int>>(log, "k", 2)})(p),
                ElementsAre(1, 2));
    EXPECT_THAT(EM::OfList<int>(
                    {Logged<Eventive<int>>(log, "l", 3), Logged<Eventive<int>>(log, "m", 4)})(p),
                ElementsAre(3, 4));
    // One log runs through all the calls, so it checks the order within each array or list and
    // that no element ran twice.
    EXPECT_EQ(log, "abcdefghijklm");
    EXPECT_TRUE(PM::OfArray<int>({})(run).empty());
}

TEST_F(OperationTest, AccessorsReadTheRunAndThePoint) {
    EXPECT_EQ(PM::StartTime()(run), 0);
    EXPECT_EQ(PM::StopTime()(run), 3);
    EXPECT_EQ(PM::DT()(run), 1);
    EXPECT_EQ(PM::Specs()(run).StopTime, 3);
    EXPECT_EQ(PM::RunIndex()(run), 2);
    EXPECT_EQ(PM::RunCount()(run), 5);
    EXPECT_EQ(PM::Generator()(run), run.Generator);
    // Shared: every call hands out the same computation.
    EXPECT_TRUE(PM::RunIndex() == PM::RunIndex());
    EXPECT_TRUE(DM::Time() == DM::Time());

    // An event point between two grid times, with a priority other than 0, so that each accessor
    // has its own answer: time 2.7, iteration 2, phase -1 and priority 4.
    const Point p = At(2.7, 4);
    EXPECT_EQ(DM::Time()(p), 2.7);
    EXPECT_EQ(DM::IntegIteration()(p), 2);
    EXPECT_EQ(DM::IntegPhase()(p), -1);
    EXPECT_EQ(EM::Priority()(p), 4);
    queue.Enqueue(3, 0, [](const Point&) {});
    queue.Enqueue(3, 1, [](const Point&) {});
    // Reading the count processes nothing, so both events are still there.
    EXPECT_EQ(EM::QueueCount()(p), 2);
}

TEST(DiscreteTest, IntermediatePhasesAndEventPoints) {
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1, Zelmora::Method::RungeKutta4));
    const auto discrete = DM::Discrete(DM::Time());
    const auto interpolate = DM::Interpolate(DM::Time());
    struct Case {
        double time;
        std::int32_t iteration, phase;
        double discrete, interpolate;
    };
    // Discrete takes every point back to the grid time of its iteration. Interpolate leaves the
    // intermediate phases alone, so phase 2 at 3.5 stays 3.5, but it moves the event point 2.7
    // back to 2 as well.
    const Case cases[] = {
        {3.5, 3, 2, 3, 3.5},  // a Runge-Kutta midpoint
        {4, 3, 3, 3, 4},      // the last phase lies at the next grid time
        {2, 2, 0, 2, 2},      // an integration point is itself
        {2.7, 2, -1, 2, 2},   // an event point sees the earlier grid value
    };
    for (const Case& c : cases) {
        const Point p{&run, &run.Specs, c.time, 6, c.iteration, c.phase};
        EXPECT_EQ(discrete(p), c.discrete) << c.time;
        EXPECT_EQ(interpolate(p), c.interpolate) << c.time;
    }
    // The point made for phase 0 keeps the priority and the iteration.
    const Point event{&run, &run.Specs, 2.7, 6, 2, -1};
    // Returns the point that the inner computation was given: 2.7 with phase -1 has become 2 with
    // phase 0, while priority 6 and iteration 2 are kept.
    const auto seen = DM::Discrete(Dynamics<Seen>([](const Point& q) {
        return Seen{q.Time, q.Priority, q.Iteration, q.Phase};
    }))(event);
    EXPECT_EQ(seen, (Seen{2, 6, 2, 0}));
}

TEST(RunInTimeTest, StartAndStopPoints) {
    // The step does not divide the span: 10 / 0.3 is about 33.3, so the last iteration is 34. Its
    // time must be the stop time 10 and not 34 * 0.3 = 10.2.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 0.3));
    EXPECT_EQ(DM::RunInStopTime(DM::Time())(run), 10);
    EXPECT_EQ(DM::RunInStopTime(DM::IntegIteration())(run), 34);
    EXPECT_EQ(DM::RunInStartTime(DM::Time())(run), 0);
    EXPECT_EQ(DM::RunInStartTime(DM::IntegPhase())(run), 0);
}

TEST_F(OperationTest, EventiveRunInStartAndStopTimeProcessTheEventsDueFirst) {
    std::vector<Seen> seen;
    EM::Enqueue(0, Recording(seen))(run.IntegStartPoint());
    EM::Enqueue(3, Recording(seen))(run.IntegStartPoint());
    const auto count = EM::QueueCount();
    // The event at 0 is processed before the count is read, which leaves the one at 3; running in
    // the stop time then takes that one too.
    EXPECT_EQ(EM::RunInStartTime(count)(run), 1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(EM::RunInStopTime(count)(run), 0);
    EXPECT_THAT(seen, ElementsAre(Seen{0, 0, 0, -1}, Seen{3, 0, 3, -1}));
}

TEST_F(OperationTest, RunWithModesAtThePointsTime) {
    struct Case {
        EventProcessing mode;
        std::size_t runBefore;  // events at 1 and 2 processed before m runs at time 2
    };
    const Case cases[] = {{EventProcessing::CurrentEvents, 2},
                          {EventProcessing::EarlierEvents, 1},
                          {EventProcessing::CurrentEventsOrFromPast, 2},
                          {EventProcessing::EarlierEventsOrFromPast, 1}};
    for (const Case& c : cases) {
        // Each mode needs a new run, because processing uses up the events and moves the time of
        // the queue forward.
        const Zelmora::Run r = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 3, 1));
        std::vector<Seen> seen;
        const Point start = r.IntegStartPoint();
        // The later event goes in first, so the queue has to order by time and not by insertion.
        EM::Enqueue(2, Recording(seen))(start);
        EM::Enqueue(1, Recording(seen))(start);
        // No count of events can reach 99 here, so the value would show that m had not run.
        std::size_t seenWhenRun = 99;
        const auto m = Eventive<int>([&](const Point& p) {
            seenWhenRun = seen.size();
            return p.Priority;
        });
        // The priority 5 comes back as the result, which proves that m runs at this very point and
        // not at one made by the queue.
        const Point at2{&r, &r.Specs, 2, 5, 2, 0};
        EXPECT_EQ(EM::RunWith(c.mode, m)(at2), 5) << Zelmora::ToString(c.mode);
        EXPECT_EQ(seenWhenRun, c.runBefore) << Zelmora::ToString(c.mode);
    }
    // A number outside the four modes is refused when the computation is built; it is not applied
    // to a point here.
    EXPECT_THROW(EM::RunWith(static_cast<EventProcessing>(4), EM::QueueCount()),
                 Corvanta::Base::ArgumentException);
}

TEST_F(OperationTest, RunWithAPointBeforeTheQueuesTime) {
    std::vector<Seen> seen;
    EM::Enqueue(2, Recording(seen))(run.IntegStartPoint());
    // Processing the event at 2 moves the queue to time 2, which is what makes the point at 1 lie
    // in the past.
    EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount())(At(2));
    // Left pending so that the count of 1 below can show that the two lenient modes processed no
    // event.
    EM::Enqueue(2.5, Recording(seen))(At(2));
    ASSERT_EQ(queue.CurrentTime(), 2);

    int calls = 0;
    const auto m = Eventive<int>([&](const Point&) { return ++calls; });
    const Point past = At(1);
    EXPECT_EQ(EM::RunWith(EventProcessing::CurrentEventsOrFromPast, m)(past), 1);
    EXPECT_EQ(EM::RunWith(EventProcessing::EarlierEventsOrFromPast, m)(past), 2);
    EXPECT_EQ(queue.Count(), 1);  // nothing was processed
    for (EventProcessing mode : {EventProcessing::CurrentEvents, EventProcessing::EarlierEvents}) {
        try {
            EM::RunWith(mode, m)(past);
            // Records the failure and goes on, so the other mode is still tried; FAIL would leave
            // the test at once.
            ADD_FAILURE() << "no error for " << Zelmora::ToString(mode);
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), "The current time is less than the actual time of the queue.");
        }
    }
    // Still 2 from the lenient modes: the strict ones threw before running m.
    EXPECT_EQ(calls, 2);
}

TEST_F(OperationTest, RunWithInsideAnEventRunsAtOnce) {
    std::vector<int> counts;
    const auto inner = EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount());
    // An event leaves the queue before its action runs, so the first action counts one event and
    // the second counts none.
    queue.Enqueue(1, 0, [&](const Point& p) { counts.push_back(inner(p)); });
    queue.Enqueue(1, 0, [&](const Point& p) { counts.push_back(inner(p)); });
    EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount())(At(1));
    // The nested request processes nothing: the second event is still pending
    // while the first one runs.
    EXPECT_THAT(counts, ElementsAre(1, 0));
}

TEST_F(OperationTest, AnEventInThePastIsRefusedAndTheSynchronisationGoesOn) {
    EM::Enqueue(2, Eventive<Unit>::From(Unit{}))(At(0));
    EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount())(At(2));
    ASSERT_EQ(queue.CurrentTime(), 2);
    try {
        // The check is made when the scheduling runs, against the queue's time of 2, so an event
        // for time 1 throws here and is not added.
        EM::Enqueue(1, Eventive<Unit>::From(Unit{}))(At(2));
        FAIL() << "no error";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "The time value is too small. The event queue is desynchronized.");
    }
    // The count of 0 shows that the refused event left nothing behind and that the queue can still
    // be moved on to 3.
    EXPECT_EQ(EM::RunWith(EventProcessing::CurrentEventsOrFromPast, EM::QueueCount())(At(3)), 0);
}

TEST_F(OperationTest, AnErrorOfAnActionPassesOutAndTheQueueGoesOn) {
    std::vector<Seen> seen;
    // The return type has to be written out, because a body that only throws would otherwise be
    // deduced as void.
    EM::Enqueue(1, Eventive<Unit>([](const Point&) -> Unit { throw std::runtime_error("boom"); }))(
        At(0, 0, 0));
    EM::Enqueue(2, Recording(seen))(At(0, 0, 0));
    const auto sync = EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount());
    EXPECT_THROW(sync(At(3)), std::runtime_error);
    // The same request succeeds the second time: the failed event is gone from the queue and is
    // not tried again, and the one at 2 now runs.
    EXPECT_EQ(sync(At(3)), 0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(OperationTest, EnqueueTakesThePointsPriorityUnlessGivenOne) {
    std::vector<Seen> seen;
    EM::Enqueue(1, Recording(seen))(At(0, 7));
    EM::EnqueueWithPriority(1, -2, Recording(seen))(At(0, 7));
    EM::EnqueueWithPriority(1, 3, Recording(seen))(At(0, 7));
    // The flag true includes the events due exactly at the time of the point, which all three are.
    queue.Run(At(1), true);
    // At the same time the higher priority runs first: 7, 3, -2, although they were enqueued as 7,
    // -2, 3. The 7 was taken from the point.
    EXPECT_THAT(seen, ElementsAre(Seen{1, 7, 1, -1}, Seen{1, 3, 1, -1}, Seen{1, -2, 1, -1}));
}

TEST_F(OperationTest, DeferRunsInTheSamePass) {
    std::vector<Seen> seen;
    const auto deferring = Eventive<Unit>([&](const Point& p) {
        seen.push_back({p.Time, p.Priority, p.Iteration, p.Phase});
        // The deferred action is queued for the same time and priority, here 1.5 and 3, and is
        // picked up by the Run already in progress; so it is seen twice and nothing is left.
        EM::Defer(Recording(seen))(p);
        return Unit{};
    });
    EM::EnqueueWithPriority(1.5, 3, deferring)(At(0));
    queue.Run(At(1.5), true);
    EXPECT_THAT(seen, ElementsAre(Seen{1.5, 3, 1, -1}, Seen{1.5, 3, 1, -1}));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(OperationTest, EnqueueWithIntegTimesRunsAtEveryIntegrationPoint) {
    std::vector<Seen> seen;
    std::vector<std::int32_t> pendingInAction;
    const auto action = Eventive<Unit>([&](const Point& p) {
        seen.push_back({p.Time, p.Priority, p.Iteration, p.Phase});
        pendingInAction.push_back(p.Run->EventQueue->Count());
        return Unit{};
    });
    EM::EnqueueWithIntegTimes(action)(run.IntegStartPoint());
    EXPECT_EQ(queue.Count(), 1);
    EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount())(run.IntegStopPoint());
    // The action is given the integration points themselves, with phase 0, although the queue runs
    // it as an event; an ordinary event sees phase -1.
    EXPECT_THAT(
        seen, ElementsAre(Seen{0, 0, 0, 0}, Seen{1, 0, 1, 0}, Seen{2, 0, 2, 0}, Seen{3, 0, 3, 0}));
    // One event pending at a time: the next is scheduled after the action.
    EXPECT_THAT(pendingInAction, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(OperationTest, EnqueueWithIntegTimesFromAnEventPointStartsAtTheNextIteration) {
    std::vector<Seen> seen;
    const auto schedule = EM::EnqueueWithIntegTimes(Recording(seen));
    // Time 1.5 is already past the integration point of iteration 1, so the first action comes at
    // 2. The priority 4 of this event is not passed on: the points have priority 0.
    queue.Enqueue(1.5, 4, [&](const Point& p) { schedule(p); });
    queue.Run(At(3), true);
    EXPECT_THAT(seen, ElementsAre(Seen{2, 0, 2, 0}, Seen{3, 0, 3, 0}));
    // Every invocation starts a schedule of its own.
    seen.clear();
    // The computation keeps no state between calls, so two calls make two events at time 3 and
    // both run.
    schedule(At(3, 0, 0));
    schedule(At(3, 0, 0));
    queue.Run(At(3), true);
    EXPECT_THAT(seen, ElementsAre(Seen{3, 0, 3, 0}, Seen{3, 0, 3, 0}));
}

TEST_F(OperationTest, EnqueueWithPointsOfNothingSchedulesNothing) {
    std::vector<Seen> seen;
    const auto none = EM::EnqueueWithPoints(std::vector<Point>{}, Recording(seen));
    none(At(0));
    EXPECT_EQ(queue.Count(), 0);
    // A run of its own, so that its count is not affected by what the other queue holds.
    const Zelmora::Run last = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 3, 1));
    // Iteration 3 is the last one and phase 1 lies after its integration point; the next would be
    // iteration 4, which the specs do not have.
    const Point beyond{&last, &last.Specs, 3, 0, 3, 1};  // past the last iteration
    EM::EnqueueWithIntegTimes(Recording(seen))(beyond);
    EXPECT_EQ(last.EventQueue->Count(), 0);
}

static_assert(Zelmora::PointRange<Zelmora::IntegPointRange>);
static_assert(Zelmora::PointRange<std::vector<Point>>);
// A range of another element type must be turned away by the concept, so that a wrong argument
// fails at the call.
static_assert(!Zelmora::PointRange<std::vector<double>>);

TEST_F(OperationTest, EnqueueWithPointsReadsItsSequenceLazily) {
    std::vector<Seen> seen;
    int reads = 0;
    // The lambda captures a pointer because the view may be copied into the computation; the run
    // must outlive it.
    const Zelmora::Run* r = &run;
    // Points at 0.5, 1.5, 2.5 with priorities 0, 1, 2 and phase 9: the action
    // sees these, not the event points.
    auto points = std::views::iota(0, 3) | std::views::transform([&reads, r](int i) {
                      ++reads;
                      // For i = 1 this is time 1.5, priority 1, iteration 1 and phase 9; a phase
                      // that no integration point here has makes it plain where the point came
                      // from.
                      return Point{r, &r->Specs, i + 0.5, i, i, 9};
                  });
    const auto schedule = EM::EnqueueWithPoints(points, Recording(seen));
    EXPECT_EQ(reads, 0);  // opened by each invocation
    schedule(At(0));
    // Scheduling reads just the first point. The second is read only after the event at 0.5 has
    // run, so a long or unbounded sequence costs one pending event at a time.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(queue.Count(), 1);
    queue.Run(At(1), true);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(queue.Count(), 1);
    queue.Run(At(3), true);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_THAT(seen, ElementsAre(Seen{0.5, 0, 0, 9}, Seen{1.5, 1, 1, 9}, Seen{2.5, 2, 2, 9}));
}

TEST_F(OperationTest, EveryInvocationOfEnqueueWithPointsWalksTheWholeSequence) {
    std::vector<Seen> seen;
    int reads = 0;
    const Zelmora::Run* r = &run;
    auto points = std::views::iota(0, 3) | std::views::transform([&reads, r](int i) {
                      ++reads;
                      return Point{r, &r->Specs, i + 0.5, 0, i, 0};
                  });
    // The sequence is opened anew by each invocation, so two walks of three points make six reads,
    // and both advance side by side in the order of time.
    const auto schedule = EM::EnqueueWithPoints(points, Recording(seen));
    schedule(At(0));
    schedule(At(0));
    EXPECT_EQ(queue.Count(), 2);
    queue.Run(At(3), true);
    EXPECT_EQ(reads, 6);
    EXPECT_THAT(seen, ElementsAre(Seen{0.5, 0, 0, 0}, Seen{0.5, 0, 0, 0}, Seen{1.5, 0, 1, 0},
                                  Seen{1.5, 0, 1, 0}, Seen{2.5, 0, 2, 0}, Seen{2.5, 0, 2, 0}));
}

TEST_F(OperationTest, ToDisposableRunsTheActionAtTheQueuesCurrentTime) {
    std::vector<Seen> seen;
    EM::Enqueue(2, Eventive<Unit>::From(Unit{}))(At(0));
    // Stays pending at 2.5, so that the count after Dispose can show that disposing processed no
    // event.
    EM::Enqueue(2.5, Eventive<Unit>::From(Unit{}))(At(0));
    EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount())(At(2, 0, 0));
    // The handle is made at priority 8, yet the action later sees priority 0: it runs at the point
    // of the queue and not at the one the handle was made at.
    const Zelmora::Disposable handle = EM::ToDisposable(Recording(seen))(At(2, 8, 0));
    EXPECT_TRUE(seen.empty());
    handle.Dispose();
    // At the queue's point (priority 0, phase -1), with no synchronisation.
    EXPECT_THAT(seen, ElementsAre(Seen{2, 0, 2, -1}));
    EXPECT_EQ(queue.Count(), 1);
    const Zelmora::Disposable copy = handle;
    // A copy carries the same action and nothing remembers that it has run, so disposing the copy
    // runs it again.
    copy.Dispose();
    EXPECT_EQ(seen.size(), 2u);
    Zelmora::Disposable().Dispose();  // an empty handle does nothing
    EXPECT_FALSE(Zelmora::Disposable());
}

TEST(DisposableTest, LargeActionsAreCopiedAndDisposedAlike) {
    int disposed = 0;
    std::vector<double> big(4, 1.0);
    // Eight doubles and a vector make the action too large to be kept inline, and the vector makes
    // sure that copies really have to be constructed.
    const std::array<double, 8> wide{1, 2, 3, 4, 5, 6, 7, 8};  // beyond the inline buffer
    Zelmora::Disposable a(
        [&disposed, big, wide] { disposed += static_cast<int>(big.size() + wide[7]); });
    Zelmora::Disposable b = a;
    Zelmora::Disposable c = std::move(a);
    EXPECT_FALSE(a);  // NOLINT: a moved-from handle is empty
    // A handle that was moved from may be assigned again and then works like any other.
    a = b;
    a.Dispose();
    b.Dispose();
    c.Dispose();
    // Each action adds 4 for the vector's size and 8 for the last element, and three handles make
    // 36.
    EXPECT_EQ(disposed, 36);
}

TEST_F(OperationTest, SchedulingAndRunningEventsAllocatesNothing) {
    int ran = 0;
    const auto action = Eventive<Unit>([&ran](const Point&) {
        ++ran;
        return Unit{};
    });
    // The computations are built before the counter exists, because building them may allocate;
    // only running them is measured.
    const auto enqueue = EM::Enqueue(1, action);
    const auto withPriority = EM::EnqueueWithPriority(2, 5, action);
    const auto defer = EM::Defer(action);
    const auto toDisposable = EM::ToDisposable(action);
    const auto sync = EM::RunWith(EventProcessing::CurrentEvents, EM::QueueCount());
    const Point start = run.IntegStartPoint();

    ZelmoraTests::AllocationCounter counter;
    // Nine events are pending after the loop, so the queue has to have room for them without
    // growing its storage.
    for (int i = 0; i < 3; ++i) {
        enqueue(start);
        withPriority(start);
        defer(start);
    }
    const Zelmora::Disposable handle = toDisposable(start);
    handle.Dispose();
    // Running up to time 2 takes the deferred events at 0, then those at 1 and those at 2, and
    // leaves none.
    EXPECT_EQ(sync(At(2)), 0);
    EXPECT_EQ(counter.Count(), 0u);
    // Three rounds of three events make 9, and the disposed handle adds the tenth.
    EXPECT_EQ(ran, 10);
}

}  // namespace
