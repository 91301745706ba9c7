#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityQueue2.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace {

using namespace Simulation::Zelmora;

class EventQueueTest : public ::testing::Test {
protected:
    EventQueueTest() {
        specs.StartTime = 0;
        specs.StopTime = 10;
        specs.DT = 0.5;
        specs.GeneratorType = GeneratorType::NewSimpleGeneratorWithSeed(3);
        run = std::make_unique<Simulation::Zelmora::Run>(
            specs, 0, 1, std::make_unique<EventQueue>(specs.StartTime), UniqueIdGenerator::Next(),
            Generator::Create(specs.GeneratorType));
    }

    EventQueue& Queue() { return *run->EventQueue; }
    Point At(double t) const { return Point{run.get(), &run->Specs, t, 0, 0, -1}; }
    // Schedules an event that records its name.
    void Log(double t, std::int32_t priority, const std::string& name) {
        Queue().Enqueue(t, priority, [this, name](const Point&) { log += name; });
    }

    Specs specs;
    // Qualified: inside a fixture, Run names testing::Test::Run.
    std::unique_ptr<Simulation::Zelmora::Run> run;
    std::string log;
};

TEST_F(EventQueueTest, SimultaneousEventsRunInHeapOrder) {
    for (const char* n : {"A", "B", "C", "D", "E"}) Log(1, 0, n);
    Queue().Run(At(5), true);
    EXPECT_EQ(log, "AEDCB");
}

TEST_F(EventQueueTest, HigherPriorityRunsFirstAtEqualTime) {
    Log(1, 0, "A");
    Log(1, 5, "B");
    Log(1, 0, "C");
    Log(1, 5, "D");
    Queue().Run(At(5), true);
    EXPECT_EQ(log, "BDCA");
}

TEST_F(EventQueueTest, EventsAtThePointTimeRunOnlyWhenIncluded) {
    Log(1, 0, "a");
    Log(2, 0, "b");
    Queue().Run(At(2), false);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(Queue().Count(), 1);
    EXPECT_EQ(Queue().CurrentTime(), 1);
    Queue().RunSync(At(2), true);
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(Queue().Count(), 0);
    EXPECT_EQ(Queue().CurrentTime(), 2);
}

TEST_F(EventQueueTest, EventPointCarriesTimePriorityAndIteration) {
    std::vector<Point> seen;
    auto record = [&seen](const Point& p) { seen.push_back(p); };
    Queue().Enqueue(1.75, 4, record);
    Queue().Enqueue(3.0, -2, record);
    Queue().Enqueue(1e300, std::numeric_limits<std::int32_t>::min(), record);
    Queue().Run(At(std::numeric_limits<double>::infinity()), false);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Time, 1.75);
    EXPECT_EQ(seen[0].Priority, 4);
    EXPECT_EQ(seen[0].Iteration, 3);  // floor(1.75 / 0.5)
    EXPECT_EQ(seen[0].Phase, -1);
    EXPECT_EQ(seen[0].Run, run.get());
    EXPECT_EQ(seen[0].Specs, &run->Specs);
    EXPECT_EQ(seen[1].Priority, -2);
    EXPECT_EQ(seen[1].Iteration, 6);
    // Far beyond the grid the iteration saturates; the lowest priority
    // survives its double negation.
    EXPECT_EQ(seen[2].Iteration, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(seen[2].Priority, std::numeric_limits<std::int32_t>::min());

    const Point now = Queue().Point(*run);
    EXPECT_EQ(now.Time, 1e300);
    EXPECT_EQ(now.Priority, 0);
    EXPECT_EQ(now.Phase, -1);
    EXPECT_EQ(now.Run, run.get());
}

TEST_F(EventQueueTest, EventsEnqueuedDuringAPassRunInItWhenDue) {
    Queue().Enqueue(3, 0, [this](const Point& p) {
        log += "3";
        Queue().Enqueue(p.Time + 0.5, 0,
                        [this](const Point& q) { log += q.Time == 3.5 ? "+3.5" : "?"; });
        Queue().Enqueue(p.Time + 2, 0, [this](const Point&) { log += "+5"; });
    });
    Queue().Run(At(4), false);
    EXPECT_EQ(log, "3+3.5");
    EXPECT_EQ(Queue().Count(), 1);
    EXPECT_EQ(Queue().CurrentTime(), 3.5);
}

TEST_F(EventQueueTest, NestedRunDoesNothing) {
    Queue().Enqueue(1, 0, [this](const Point&) {
        log += "1";
        EXPECT_TRUE(Queue().IsBusy());
        Queue().Run(At(100), true);  // would run "2" were it not nested
        Queue().RunSync(At(100), true);
        log += "|";
    });
    Log(2, 0, "2");
    Queue().Run(At(5), true);
    EXPECT_EQ(log, "1|2");
    EXPECT_FALSE(Queue().IsBusy());
}

TEST_F(EventQueueTest, EventInThePastIsRefusedWhenScheduled) {
    Log(2, 0, "a");
    Log(3, 0, "b");
    Queue().Run(At(2), true);
    ASSERT_EQ(Queue().CurrentTime(), 2);
    // Earlier than now, also from inside an event and with a higher priority.
    Queue().Enqueue(2.5, 0, [this](const Point&) {
        try {
            Queue().Enqueue(2.25, 100, [this](const Point&) { log += "!"; });
        } catch (const Corvanta::Base::Exception& e) {
            log += std::string("[") + e.what() + "]";
        }
    });
    try {
        Log(1, 0, "late");
        FAIL() << "no error";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "The time value is too small. The event queue is desynchronized.");
    }
    // Nothing was added, and the events after it still run in order.
    EXPECT_EQ(Queue().Count(), 2);
    Log(2, 0, "now");  // the current time itself is fine
    Queue().Run(At(10), true);
    EXPECT_EQ(log, "anow[The time value is too small. The event queue is desynchronized.]b");
    EXPECT_EQ(Queue().Count(), 0);
    EXPECT_FALSE(Queue().IsBusy());
}

TEST_F(EventQueueTest, SynchronisingWithThePastFailsButRunDoesNot) {
    Log(2, 0, "a");
    Log(2.5, 0, "b");
    Queue().Run(At(2), true);
    ASSERT_EQ(Queue().CurrentTime(), 2);
    try {
        Queue().RunSync(At(1), true);
        FAIL() << "no error";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "The current time is less than the actual time of the queue.");
    }
    EXPECT_NO_THROW(Queue().Run(At(1), true));
    EXPECT_EQ(log, "a");
    EXPECT_EQ(Queue().CurrentTime(), 2);
    EXPECT_EQ(Queue().Count(), 1);
}

TEST_F(EventQueueTest, FailingActionLeavesTheQueueUsable) {
    Log(1, 0, "a");
    Queue().Enqueue(2, 0, [](const Point&) { throw std::logic_error("boom"); });
    Log(3, 0, "c");
    EXPECT_THROW(
        {
            try {
                Queue().Run(At(5), true);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "boom");  // passes out unchanged
                throw;
            }
        },
        std::logic_error);
    EXPECT_FALSE(Queue().IsBusy());
    EXPECT_EQ(Queue().CurrentTime(), 2);
    Queue().Run(At(5), true);
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(Queue().Count(), 0);
}

TEST_F(EventQueueTest, TimeThatIsNotANumberIsRefused) {
    Log(1, 0, "a");
    try {
        Queue().Enqueue(std::numeric_limits<double>::quiet_NaN(), 0, [](const Point&) {});
        FAIL() << "no error";
    } catch (const Corvanta::Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "The event time is not a number.");
    }
    EXPECT_EQ(Queue().Count(), 1);
    Log(0.5, 0, "b");
    Queue().Run(At(5), true);
    EXPECT_EQ(log, "ba");
}

TEST_F(EventQueueTest, UndueEventsStayPending) {
    Log(20, 0, "late");
    Queue().Run(run->IntegStopPoint(), true);
    EXPECT_EQ(log, "");
    EXPECT_EQ(Queue().Count(), 1);
    EXPECT_EQ(Queue().CurrentTime(), 0);
}

// The iteration of an event is floor((t - start) / dt), saturated to the
// range of an int32 (0 for a quotient that is not a number); the common
// quotients in [0, 2^31) take a shorter path that must agree with it at
// its edges.
TEST(EventIterationTest, IsTheSaturatedFloorOfTheGridQuotient) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double start, dt, time;
        std::int32_t iteration;
    };
    const Case cases[] = {
        {0, 0.5, 1.75, 3},
        {0, 0.5, 2.0, 4},                                  // on a grid time
        {0, 0.1, 0.3, 2},                                  // 0.3 / 0.1 rounds below 3
        {0, 1, std::nextafter(1.0, 0.0), 0},
        {0, 1, 0, 0},
        {0, 1, -0.0, 0},
        {0, 1, -0.25, -1},                                 // before the start: the floor, not truncation
        {0, 1, -1, -1},
        {3.7, 1.0 / 3, 3.7, 0},
        {0, 1, 2147483647.5, max},                         // just below 2^31
        {0, 1, 2147483648.0, max},                         // 2^31 saturates
        {0, 1, 1e300, max},
        {0, 1, -2147483648.0, min},
        {0, 1, -3e9, min},
        {0, 1, inf, max},
        {0, 1, -inf, min},
        {0, 1, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        Specs specs;
        specs.StartTime = c.start;
        specs.DT = c.dt;
        EXPECT_EQ(EventIteration(specs, c.time), c.iteration)
            << "start " << c.start << ", dt " << c.dt << ", time " << c.time;
    }
}

// Actions are moved along the heap on every sift: small plain captures,
// captures that own something and captures too large for the inline buffer
// must each run once and release what they hold.
TEST_F(EventQueueTest, ActionsOfEveryStorageSurviveTheHeapMoves) {
    auto token = std::make_shared<int>(0);
    int plain = 0, owning = 0, large = 0;
    struct Big {
        int* counter;
        double pad[8];
        void operator()(const Point&) const { ++*counter; }
    };
    static_assert(sizeof(Big) > EventAction::InlineSize);
    for (int i = 0; i < 300; ++i) {
        const double t = static_cast<double>((i * 37) % 101);
        Queue().Enqueue(t, i % 3, [&plain](const Point&) { ++plain; });
        Queue().Enqueue(t, i % 5, [&owning, token](const Point&) { owning += *token + 1; });
        Queue().Enqueue(t, i % 7, Big{&large, {}});
    }
    EXPECT_EQ(token.use_count(), 301);
    Queue().Run(At(50), true);
    Queue().Run(At(200), true);
    EXPECT_EQ(plain, 300);
    EXPECT_EQ(owning, 300);
    EXPECT_EQ(large, 300);
    EXPECT_EQ(token.use_count(), 1);
}

// An action runs in its slot; one that schedules many events while it
// runs (so that the queue adds room for them) must still find its own
// captures afterwards.
TEST_F(EventQueueTest, AnActionThatSchedulesManyEventsKeepsItsCaptures) {
    auto token = std::make_shared<int>(7);
    std::string seen;
    Queue().Enqueue(1, 0, [this, token, name = std::string("first action")](const Point& p) {
        for (int i = 0; i < 1000; ++i) Log(p.Time + 1 + i % 10, 0, "");
        log += name + "/" + std::to_string(*token) + "/" + std::to_string(token.use_count());
    });
    Queue().Run(At(1.5), false);
    EXPECT_EQ(log, "first action/7/2");
    EXPECT_EQ(token.use_count(), 1);  // the action went when it was done
    EXPECT_EQ(Queue().Count(), 1000);
    Queue().Run(At(20), false);
    EXPECT_EQ(Queue().Count(), 0);
}

// With thousands of pending events (where the loop fetches the next
// actions ahead) and many ties, the events run in the order that the plain
// heap gives the same keys, each event scheduling the next one as a
// process does; slots freed and reused on the way never mix up actions.
TEST_F(EventQueueTest, ManyPendingEventsRunInTheOrderOfThePlainHeap) {
    constexpr std::uint32_t Initial = 3000, Total = 30000;
    struct Draw {
        std::mt19937 rng{11};
        double Gap() { return static_cast<double>(rng() % 8) * 0.25; }
        std::int32_t Priority() { return static_cast<std::int32_t>(rng() % 3) - 1; }
    };
    // The order of the plain heap.  Its 8-byte values keep its entries off
    // the event queue's packed form, so it chooses children by the plain
    // comparisons, while the event queue's large heap chooses them without
    // branches: the two choices must agree.
    std::vector<std::uint32_t> expected;
    {
        Draw d;
        Collections::ArrayHeap<Collections::PriorityKey2, std::uint64_t, Collections::PriorityKey2Rules> heap;
        std::uint32_t next = 0;
        for (; next < Initial; ++next) {
            const double t = d.Gap() * 8;
            heap.Enqueue(Collections::PriorityKey2{t, -d.Priority()}, next);
        }
        while (!heap.IsEmpty()) {
            const double now = heap.FrontKey().Time;
            expected.push_back(static_cast<std::uint32_t>(heap.FrontValue()));
            heap.Dequeue();
            if (next == Total) continue;
            const double t = now + d.Gap();
            heap.Enqueue(Collections::PriorityKey2{t, -d.Priority()}, next++);
        }
    }
    // The same through the event queue.
    struct State {
        Draw d;
        std::uint32_t next = 0;
        std::vector<std::uint32_t> ran;
    } state;
    struct Step {
        EventQueue* queue;
        State* s;
        std::uint32_t id;
        void operator()(const Point& p) const {
            s->ran.push_back(id);
            if (s->next == Total) return;
            const double t = p.Time + s->d.Gap();
            queue->Enqueue(t, s->d.Priority(), Step{queue, s, s->next++});
        }
    };
    for (; state.next < Initial; ++state.next) {
        const double t = state.d.Gap() * 8;
        Queue().Enqueue(t, state.d.Priority(), Step{&Queue(), &state, state.next});
    }
    Queue().Run(At(1e6), true);
    EXPECT_EQ(Queue().Count(), 0);
    ASSERT_EQ(expected.size(), Total);
    EXPECT_EQ(state.ran, expected);
}

// Pending events that never come due are released with the queue.
TEST_F(EventQueueTest, PendingActionsAreReleasedWithTheQueue) {
    auto token = std::make_shared<int>(0);
    for (int i = 0; i < 30; ++i) Queue().Enqueue(100 + i, 0, [token](const Point&) {});
    EXPECT_EQ(token.use_count(), 31);
    run.reset();
    EXPECT_EQ(token.use_count(), 1);
}

// Once the heap's arrays have grown, scheduling and running an event with a
// small capture costs no heap allocation.
TEST_F(EventQueueTest, AnEventCostsNoAllocation) {
    struct Hold {
        EventQueue* queue;
        int* count;
        void operator()(const Point& p) const {
            ++*count;
            queue->Enqueue(p.Time + 0.75, *count % 3, Hold{queue, count});
        }
    };
    int count = 0;
    for (int i = 0; i < 100; ++i) Queue().Enqueue(0.01 * i, 0, Hold{&Queue(), &count});
    Queue().Run(At(1), false);  // the arrays have their size now
    const int before = count;
    ZelmoraTests::AllocationCounter counter;
    Queue().Run(At(50), false);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(count - before, 5000);
    EXPECT_EQ(Queue().Count(), 100);
}

}  // namespace
