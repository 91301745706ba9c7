// Signals: the order of handlers and the snapshot a trigger works on, the
// combinators, the time signals, histories, and what a source keeps alive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/SignalHistory.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace EM = Simulation::Zelmora::EventiveModule;
namespace SigM = Simulation::Zelmora::SignalModule;
using ::testing::ElementsAre;
using Zelmora::Disposable;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Signal;
using Zelmora::SignalHandler;
using Zelmora::SignalSource;
using Zelmora::Specs;
using Zelmora::Unit;

namespace {

// Sets just the three time fields; the method and the generator type keep the defaults of Specs.
Specs MakeSpecs(double start, double stop, double dt) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    return s;
}

// A run from 0 to 1 in steps of 0.25, so with the five integration times 0, 0.25, 0.5, 0.75 and 1.
// googletest makes a new fixture for each test, so no test sees subscriptions or queued events of
// another. The point p is made from run and therefore has to be declared after it.
class SignalTest : public ::testing::Test {
protected:
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 0.25));
    const Point p = run.IntegStartPoint();

    // Create() only describes the source; applying it to the run makes one. Each call gives a
    // separate source with its own handlers.
    template <class T = int>
    SignalSource<T> NewSource() const {
        return SignalSource<T>::Create()(run);
    }

    // Builds an event point, with phase -1, at a chosen time. It does not move the clock of the
    // event queue, so a test can trigger a source at a time past the stop time of 1. The point
    // holds pointers into the fixture's run.
    Point At(double time, std::int32_t priority = 0) const {
        return Point{&run, &run.Specs, time, priority, Zelmora::EventIteration(run.Specs, time),
                     -1};
    }
};

// A handler that appends its name and the value to a log.
SignalHandler<int> Logging(std::string& log, std::string name) {
    // The log is captured by reference and has to outlive the subscription; the name is copied.
    // Handler A given 1 appends "A1".
    return [&log, name](int v, const Point&) { log += name + std::to_string(v); };
}

TEST_F(SignalTest, HandlersRunFromTheMostRecentToTheOldest) {
    std::string log;
    const auto source = NewSource();
    const Signal<int> signal = source.Publish();
    // The Disposable returned here is dropped at once, yet A still runs below: a subscription
    // lasts until Dispose is called, not until its handle goes out of scope.
    signal.Subscribe(Logging(log, "A"), p);
    const Disposable b = signal.Subscribe(Logging(log, "B"), p);
    signal.Subscribe(Logging(log, "C"), p);

    source.Trigger(1, p);
    source.Trigger(2, p);
    EXPECT_EQ(log, "C1B1A1C2B2A2");

    log.clear();
    b.Dispose();
    source.Trigger(3, p);
    b.Dispose();  // a second disposal changes nothing
    source.Trigger(4, p);
    EXPECT_EQ(log, "C3A3C4A4");
    // A and C remain. Disposing B twice lowers the count once.
    EXPECT_EQ(source.SubscriptionCount(), 2);
}

// Disposal removes one subscription, not a handler. Both entries run for value 1, giving "H1H1",
// and one is left for value 2.
TEST_F(SignalTest, TheSameHandlerSubscribedTwiceIsTwoSubscriptions) {
    std::string log;
    const auto source = NewSource();
    const SignalHandler<int> h = Logging(log, "H");
    const Disposable first = source.Publish().Subscribe(h, p);
    source.Publish().Subscribe(h, p);
    source.Trigger(1, p);
    first.Dispose();
    first.Dispose();  // does not find the other entry of the same handler
    source.Trigger(2, p);
    EXPECT_EQ(log, "H1H1H2");
}

// A trigger works on the handlers as they stood when it began, so whatever B does, the first log
// is "C1B1A1" in all four cases. The second trigger starts from the changed list.
TEST_F(SignalTest, ChangesInsideATriggerTakeEffectAtTheNextOne) {
    // Subscribed A, B, C, so called C, B, A.
    struct Case {
        const char* name;
        const char* first;   // the trigger in which B acts
        const char* second;  // the next trigger
    };
    const Case cases[] = {
        {"subscribes D", "C1B1A1", "D2C2B2A2"},
        {"disposes A", "C1B1A1", "C2B2"},  // A comes later in the snapshot
        {"disposes C", "C1B1A1", "B2A2"},  // C has already run
        {"disposes itself", "C1B1A1", "C2A2"},
    };
    for (const Case& c : cases) {
        std::string log;
        const auto source = NewSource();
        const Signal<int> signal = source.Publish();
        // Declared ahead of the subscriptions because B's handler captures them by reference. cd
        // is assigned after B is subscribed but before the first trigger, the earliest moment at
        // which the handler reads it.
        Disposable a, bSelf, cd;
        a = signal.Subscribe(Logging(log, "A"), p);
        bool acted = false;
        // A std::string, so that the comparisons in the handler compare text and not the addresses
        // of literals.
        const std::string what = c.name;
        bSelf = signal.Subscribe(
            [&, what](int v, const Point& q) {
                log += "B" + std::to_string(v);
                // B acts in the first trigger only, which leaves the second log showing the effect
                // of a single change.
                if (acted) return;
                acted = true;
                if (what == "subscribes D") signal.Subscribe(Logging(log, "D"), q);
                if (what == "disposes A") a.Dispose();
                if (what == "disposes C") cd.Dispose();
                if (what == "disposes itself") bSelf.Dispose();
            },
            p);
        cd = signal.Subscribe(Logging(log, "C"), p);
        source.Trigger(1, p);
        EXPECT_EQ(log, c.first) << c.name;
        log.clear();
        source.Trigger(2, p);
        EXPECT_EQ(log, c.second) << c.name;
    }
}

// An exception from a handler passes out of Trigger to its caller, and the handlers still to come
// are skipped. The source itself stays usable.
TEST_F(SignalTest, AFailingHandlerEndsTheTrigger) {
    std::string log;
    const auto source = NewSource();
    source.Publish().Subscribe(Logging(log, "A"), p);
    const Disposable thrower = source.Publish().Subscribe(
        [&log](int, const Point&) {
            log += "!";
            throw std::runtime_error("handler failed");
        },
        p);
    source.Publish().Subscribe(Logging(log, "C"), p);
    EXPECT_THROW(source.Trigger(1, p), std::runtime_error);
    // C is the newest and runs first, then the thrower adds "!". A is the oldest and is not
    // reached, so there is no "A1".
    EXPECT_EQ(log, "C1!");
    // With the thrower gone, the next trigger reaches A again and adds "C2A2".
    thrower.Dispose();
    source.Trigger(2, p);
    EXPECT_EQ(log, "C1!C2A2");
}

// Subscribe, Add and Trigger without a point return actions that do nothing until applied to one.
// The recorded numbers hold the time of the trigger, not that of the subscription at 0.5: 3 * 100
// + 0.75 = 300.75.
TEST_F(SignalTest, TheEventiveFormsRunWhereTheyAreInvoked) {
    std::vector<double> seen;
    const auto source = NewSource();
    // The handler in its curried form: a value to an eventive action.
    const SignalHandler<int> curried = [&seen](int v) {
        // The value v is captured by copy, since the action runs after the outer lambda has
        // returned and its parameter is gone.
        return Eventive<Unit>([&seen, v](const Point& q) {
            seen.push_back(v * 100 + q.Time);
            return Unit{};
        });
    };
    const Disposable d = source.Publish().Subscribe(curried)(At(0.5));
    // No handle is kept for this subscription, so it outlives d.Dispose() below and alone produces
    // the last entry, 4 * 100 + 1 = 401.
    Zelmora::SignalExtensions::Add(source.Publish(), curried)(At(0.5));
    source.Trigger(3)(At(0.75));
    d.Dispose();
    source.Trigger(4)(At(1));
    EXPECT_THAT(seen, ElementsAre(300.75, 300.75, 401));
}

// Subscribing, building combinators and building the trigger action may allocate; running a
// trigger may not, whether called directly or through the prepared action, and also when it passes
// through Map and Filter_.
TEST_F(SignalTest, ATriggerAllocatesNothing) {
    const auto source = NewSource();
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        source.Publish().Subscribe([&sum](int v, const Point&) { sum += v; }, p);
    const auto doubled = SigM::Map([](int v) { return 2 * v; }, source.Publish());
    const auto odd = SigM::Filter_([](int v) { return v % 2 == 1; }, source.Publish());
    doubled.Subscribe([&sum](int v, const Point&) { sum += v; }, p);
    odd.Subscribe([&sum](Unit, const Point&) { sum += 1000; }, p);
    const Eventive<Unit> trigger = source.Trigger(1);

    // Has to come after all the set-up above, so that the count covers the two triggers and
    // nothing else.
    const ZelmoraTests::AllocationCounter counter;
    source.Trigger(1, p);
    trigger(p);
    EXPECT_EQ(counter.Count(), 0u);
    // For the value 1 the three plain handlers add 3, the doubled signal adds 2 and the odd filter
    // adds 1000, together 1005 for each of the two triggers.
    EXPECT_EQ(sum, 2 * (3 + 2 + 1000));
}

// The same two operations in three forms: a plain function, a function giving an eventive result,
// and a function of value and point. The last two read the priority at the trigger's point, which
// differs from the priority 0 of the subscribing point.
TEST_F(SignalTest, MapFilterAndTheirEventiveForms) {
    const auto source = NewSource();
    const Signal<int> s = source.Publish();
    std::vector<std::string> log;
    const auto record = [&log](const std::string& name) {
        return [&log, name](const auto& v, const Point& q) {
            // Filter_ delivers Unit instead of the value, and std::to_string has no overload for
            // it. The constexpr branch keeps that call from being compiled for Unit.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Unit>) {
                log.push_back(name + "@" + std::to_string(q.Priority));
            } else {
                log.push_back(name + std::to_string(v) + "@" + std::to_string(q.Priority));
            }
        };
    };
    // Subscribed in this order, so triggered in the reverse one.
    SigM::Map([](int v) { return v * 10; }, s).Subscribe(record("map"), p);
    SigM::MapC([](int v) { return EM::Map([v](int pr) { return v + pr; }, EM::Priority()); }, s)
        .Subscribe(record("mapC"), p);
    SigM::MapC([](int v, const Point& q) { return v - q.Priority; }, s)
        .Subscribe(record("mapP"), p);
    SigM::Filter_([](int v) { return v > 1; }, s).Subscribe(record("filter"), p);
    SigM::FilterC([](int v) { return EM::Map([v](int pr) { return v == pr; }, EM::Priority()); }, s)
        .Subscribe(record("filterC"), p);
    SigM::FilterC([](int v, const Point& q) { return v != q.Priority; }, s)
        .Subscribe(record("filterP"), p);

    // Value 1 at priority 1: filterP (1 != 1) and filter (1 > 1) hold it back, filterC (1 == 1)
    // lets it through, and the maps give 1 - 1 = 0, 1 + 1 = 2 and 1 * 10 = 10.
    source.Trigger(1, At(0, 1));
    EXPECT_THAT(log, ElementsAre("filterC1@1", "mapP0@1", "mapC2@1", "map10@1"));
    log.clear();
    // Value 2 at priority 7 turns the filters round: filterP and filter pass it, filterC does not.
    // The maps give 2 - 7 = -5, 2 + 7 = 9 and 20.
    source.Trigger(2, At(0, 7));
    EXPECT_THAT(log, ElementsAre("filterP2@7", "filter@7", "mapP-5@7", "mapC9@7", "map20@7"));
}

TEST_F(SignalTest, MergeAndConcat) {
    const auto s1 = NewSource();
    const auto s2 = NewSource();
    const auto s3 = NewSource();
    std::string log;

    const Disposable empty = SigM::Empty<int>().Subscribe(Logging(log, "E"), p);
    empty.Dispose();
    // A default-constructed Signal is not the empty signal: subscribing to it throws, while Empty
    // accepts a handler and returns a handle that can be disposed.
    EXPECT_THROW(Signal<int>().Subscribe(Logging(log, "X"), p),
                 Corvanta::Base::InvalidOperationException);
    EXPECT_TRUE(static_cast<bool>(SigM::Concat(std::vector<Signal<int>>{}) == SigM::Empty<int>()));

    // Merged first and concatenated second, so on s1 and s2 the handler C is the newer one and
    // runs before M. s3 belongs to the concatenation alone and logs just "C3".
    const Disposable merged =
        SigM::Merge(s1.Publish(), s2.Publish()).Subscribe(Logging(log, "M"), p);
    const Disposable all =
        SigM::Concat(std::vector<Signal<int>>{s1.Publish(), s2.Publish(), s3.Publish()})
            .Subscribe(Logging(log, "C"), p);
    s1.Trigger(1, p);
    s2.Trigger(2, p);
    s3.Trigger(3, p);
    EXPECT_EQ(log, "C1M1C2M2C3");
    // One subscription comes from the merged signal and one from the concatenated one.
    EXPECT_EQ(s1.SubscriptionCount(), 2);

    log.clear();
    merged.Dispose();
    all.Dispose();
    s1.Trigger(1, p);
    s2.Trigger(2, p);
    s3.Trigger(3, p);
    EXPECT_EQ(log, "");
    // One Dispose on a combined signal takes its handler off all the sources it joined, so no
    // count is left on any of the three.
    EXPECT_EQ(s1.SubscriptionCount() + s2.SubscriptionCount() + s3.SubscriptionCount(), 0);
}

// What a time signal delivered: the trigger's time and priority.
struct Fired {
    double time;
    std::int32_t priority;
    // Times are compared exactly. That works because multiples of 0.25 have exact binary forms and
    // 1.1 is the stop time as given.
    friend bool operator==(const Fired&, const Fired&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Fired& f) {
        return os << f.time << "@" << f.priority;
    }
};

// Besides recording, it checks at each delivery that the value of a time signal equals the time of
// the point it comes with. The vector is captured by reference and has to outlive the
// subscription.
SignalHandler<double> Recording(std::vector<Fired>& fired) {
    return [&fired](double t, const Point& q) {
        EXPECT_EQ(t, q.Time);
        fired.push_back({t, q.Priority});
    };
}

TEST_F(SignalTest, InIntegTimesFiresAtEveryIntegrationTimeFromTheCurrentPoint) {
    std::vector<Fired> fromStart, fromEvent;
    SigM::InIntegTimes()(p).Subscribe(Recording(fromStart), p);
    // An event point is no integration point: the next iteration comes first.
    SigM::InIntegTimes()(At(0.3, 5)).Subscribe(Recording(fromEvent), p);
    // The firings are queued events, so nothing has been delivered before this call and a handler
    // subscribed after its signal was made still gets the one at time 0.
    run.EventQueue->Run(run.IntegStopPoint(), true);
    EXPECT_THAT(fromStart, ElementsAre(Fired{0, 0}, Fired{0.25, 0}, Fired{0.5, 0}, Fired{0.75, 0},
                                       Fired{1, 0}));
    // 0.3 falls in iteration 1, which began at 0.25. The signal starts with iteration 2, at 0.5,
    // and drops the priority 5 of its point in favour of 0.
    EXPECT_THAT(fromEvent, ElementsAre(Fired{0.5, 0}, Fired{0.75, 0}, Fired{1, 0}));
}

TEST_F(SignalTest, PredefinedSignalsFireAtTheirTimesWithThePriorityOfTheirPoint) {
    std::vector<Fired> integ, start, stop;
    // Priority 3 belongs to the point that creates the set. The handlers subscribe at p, with
    // priority 0, and the start and stop signals still fire with 3.
    const Zelmora::PredefinedSignalSet set =
        Zelmora::PredefinedSignalSetModule::Create()(Point{&run, &run.Specs, 0, 3, 0, 0});
    set.SignalInIntegTimes.Subscribe(Recording(integ), p);
    set.SignalInStartTime.Subscribe(Recording(start), p);
    set.SignalInStopTime.Subscribe(Recording(stop), p);
    run.EventQueue->Run(run.IntegStopPoint(), true);
    EXPECT_EQ(integ.size(), 5u);
    EXPECT_THAT(start, ElementsAre(Fired{0, 3}));
    EXPECT_THAT(stop, ElementsAre(Fired{1, 3}));
    EXPECT_EQ(
        set.ToString(),
        "{ SignalInIntegTimes = Signal; SignalInStartTime = Signal; SignalInStopTime = Signal }");
}

// CreateHeld makes the signals without queueing an event, so the time between making them and
// calling Start can be used to run other work and to subscribe.
TEST_F(SignalTest, HeldSignalsFireFromTheirStartWhateverRanAtThatTimeBefore) {
    std::vector<Fired> integ, start, stop;
    const Zelmora::HeldSignalSet held = Zelmora::PredefinedSignalSetModule::CreateHeld()(p);
    // The events of the start time are processed before anyone subscribes,
    // as a model's own start-time actions do: nothing is lost by it.
    run.EventQueue->Run(p, true);
    EXPECT_EQ(run.EventQueue->Count(), 0);
    held.Signals.SignalInIntegTimes.Subscribe(Recording(integ), p);
    held.Signals.SignalInStartTime.Subscribe(Recording(start), p);
    held.Signals.SignalInStopTime.Subscribe(Recording(stop), p);
    // Start queues the firings. It comes after the subscriptions, and the one at time 0 is
    // delivered although the queue has already been run at that time.
    held.Start(p);
    run.EventQueue->Run(run.IntegStopPoint(), true);
    EXPECT_THAT(integ, ElementsAre(Fired{0, 0}, Fired{0.25, 0}, Fired{0.5, 0}, Fired{0.75, 0},
                                   Fired{1, 0}));
    EXPECT_THAT(start, ElementsAre(Fired{0, 0}));
    EXPECT_THAT(stop, ElementsAre(Fired{1, 0}));

    // The signals made and set going at once, the start time's events
    // processed before the subscription: the first firing is gone.
    const Zelmora::Run other = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 0.25));
    const Point q = other.IntegStartPoint();
    const Zelmora::PredefinedSignalSet set = Zelmora::PredefinedSignalSetModule::Create()(q);
    // This run has its own queue, as the fixture's already stands at its stop time. The event of
    // time 0 fires here with no handler subscribed.
    other.EventQueue->Run(q, true);
    std::vector<Fired> late;
    set.SignalInIntegTimes.Subscribe(Recording(late), q);
    other.EventQueue->Run(other.IntegStopPoint(), true);
    EXPECT_THAT(late, ElementsAre(Fired{0.25, 0}, Fired{0.5, 0}, Fired{0.75, 0}, Fired{1, 0}));
}

TEST_F(SignalTest, TheStopTimeSignalFiresAtTheStopTimeOffTheGrid) {
    // Steps of 0.5 put the grid at 0, 0.5, 1 and 1.5, so the stop time 1.1 is not on it.
    const Zelmora::Run offGrid = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1.1, 0.5));
    std::vector<Fired> stop, integ;
    const auto body = Eventive<Unit>([&](const Point& q) {
        SigM::InStopTime()(q).Subscribe(Recording(stop), q);
        SigM::InIntegTimes()(q).Subscribe(Recording(integ), q);
        return Unit{};
    });
    EM::RunInStartTime(body)(offGrid);
    // The action does nothing; the call is there to carry the run on to 1.1, which processes the
    // events queued by the body.
    EM::RunInStopTime(Eventive<Unit>::From(Unit{}))(offGrid);
    EXPECT_THAT(stop, ElementsAre(Fired{1.1, 0}));
    // The last integration time lies beyond the stop time.
    EXPECT_THAT(integ, ElementsAre(Fired{0, 0}, Fired{0.5, 0}, Fired{1, 0}));
}

TEST_F(SignalTest, AHistoryRecordsTimesAndValuesInOrder) {
    const auto source = NewSource<std::string>();
    // Goes unrecorded because the history subscribes when it is created. The order of the calls
    // decides this, since both happen at time 1.
    source.Trigger("before", At(1));
    const auto history = Zelmora::SignalHistoryModule::Create(source.Publish())(At(1));
    source.Trigger("x", At(2));
    source.Trigger("y", At(5));
    const auto [times, values] = Zelmora::SignalHistoryModule::Read(history)(At(5));
    EXPECT_THAT(times, ElementsAre(2, 5));
    EXPECT_THAT(values, ElementsAre("x", "y"));
    // The arrays read are copies.
    source.Trigger("z", At(6));
    EXPECT_EQ(times.size(), 2u);
    // The history is still subscribed and has taken in "z", while the arrays read earlier keep
    // their two entries.
    EXPECT_EQ(history->Times().size(), 3u);
}

// The test holds the history through a weak pointer, and its handlers share a token. The handler
// on the stop signal owns the handle of its own subscription, so the two refer to each other; the
// token's count returns to 1 only if that handler is destroyed as well.
TEST(SignalOwnershipTest, SourcesHandlersAndPendingEventsAreFreedWithTheRun) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<Zelmora::SignalHistory<double>> history;
    {
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1));
        const Point p = run.IntegStartPoint();
        const Zelmora::PredefinedSignalSet set = Zelmora::PredefinedSignalSetModule::Create()(p);
        history = Zelmora::SignalHistoryModule::Create(set.SignalInIntegTimes)(p);
        // A handler that keeps its own subscription and the token.
        auto own = std::make_shared<Disposable>();
        *own = set.SignalInStopTime.Subscribe(
            [own, token](double, const Point&) { own->Dispose(); }, p);
        SigM::Merge(set.SignalInStartTime, set.SignalInStopTime)
            .Subscribe([token](double, const Point&) {}, p);
        // Stops at time 3 of 10, after the integration times 0, 1, 2 and 3. The stop-time event is
        // still queued, so the self-disposing handler has not run and cannot have freed itself.
        run.EventQueue->Run(Point{&run, &run.Specs, 3, 0, 3, 0}, true);  // events pending
        // No shared pointer in the test holds the history; the subscription alone keeps it alive.
        EXPECT_EQ(history.lock()->Times().size(), 4u);
    }
    EXPECT_TRUE(history.expired());
    EXPECT_EQ(token.use_count(), 1);
}

// Freeing 300000 linked entries by nested destructor calls would take stack space for each one and
// could overflow the stack.
TEST(SignalOwnershipTest, ALongListIsFreedWithoutDeepRecursion) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    const Point p = run.IntegStartPoint();
    auto source = std::make_unique<SignalSource<int>>(SignalSource<int>::Create()(run));
    for (int i = 0; i < 300000; ++i) source->Publish().Subscribe([](int, const Point&) {}, p);
    EXPECT_EQ(source->SubscriptionCount(), 300000);
    // The unique_ptr lets the source be destroyed here, while the run still exists.
    source.reset();
}

}  // namespace
