// Streams: the builder and the combinators, the random arrival streams with
// their time check, and the arrivals of a signal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProcTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Stream.h"

namespace Zelmora = Simulation::Zelmora;
namespace PM = Simulation::Zelmora::ProcModule;
namespace SM = Simulation::Zelmora::StreamModule;
using ::testing::ElementsAre;
using Zelmora::Arrival;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Proc;
using Zelmora::ProcId;
using Zelmora::Stream;
using Zelmora::StreamItem;
using Zelmora::Unit;
using Zelmora::ProcWorkflow::proc;
using ZelmoraTests::ProcFixture;

namespace {

// ProcFixture supplies the run, At and RunUntil. It is a class apart from the googletest fixture,
// so a test can make a second one, f, with a run and a queue of its own.
class StreamTest : public ::testing::Test, public ProcFixture {
protected:
    // Reads up to n items of s, one after the other, in a process started
    // at the time; pause is held between receiving an item and asking for
    // the next one.  The items come with the time at which they came.
    template <class T>
    struct Read {
        std::vector<T> items;
        std::vector<double> times;
        // Set only when the reader receives the end of the stream. Reading exactly as many items
        // as there are leaves it false, so tests for the end ask for more.
        bool ended = false;
    };
    // Only schedules the reading. The result is shared with the process and stays empty until the
    // test runs the queue.
    template <class T>
    std::shared_ptr<Read<T>> ReadItems(Stream<T> s, int n, double start = 0, double pause = 0) {
        auto r = std::make_shared<Read<T>>();
        At(start, 0, [r, s, n, pause](const Point& p) { PM::Run(Loop(r, s, n, pause))(p); });
        return r;
    }
    // Takes one item, then calls itself for the tail with n - 1. The continuations run long after
    // this function has returned, so they capture by value.
    template <class T>
    static Proc<Unit> Loop(std::shared_ptr<Read<T>> r, Stream<T> s, int n, double pause) {
        // The stream is not asked again once n items have been read, so nothing is learned about
        // its end.
        if (n == 0) return proc.Zero();
        return proc.Bind(s.Invoke(), [r, n, pause](StreamItem<T> item) {
            if (item.IsStreamNil()) {
                r->ended = true;
                return proc.Zero();
            }
            return proc.Bind(
                Proc<double>::From(Eventive<double>([](const Point& p) { return p.Time; })),
                [r, n, pause, item](double t) {
                    r->items.push_back(item.Item1());
                    r->times.push_back(t);
                    // Only built here; it runs after the hold. An item that comes at 5 with a
                    // pause of 1 is recorded at 5, and the next request is made at 6.
                    Proc<Unit> rest = Loop(r, item.Item2(), n - 1, pause);
                    if (pause == 0) return rest;
                    return proc.Bind(PM::Hold(pause), [rest](Unit) { return rest; });
                });
        });
    }

    // 1, 2, 3, ... one per time unit.
    static Stream<int> Counting(int from) {
        // The recursion has no end condition. It stays finite because Counting(from + 1) is called
        // inside the continuation, after the hold, so one more step is built per time unit that
        // passes.
        return Zelmora::StreamWorkflow::stream.Bind(PM::Hold(1), [from](Unit) {
            return Stream<int>(proc.Return(StreamItem<int>::StreamCons(from, Counting(from + 1))));
        });
    }
};

// Zero and negative counts behave alike: the first request is answered with the end, and the
// counter in the delayed process shows that the source was not started.
TEST_F(StreamTest, TakeOfNoItemsIsTheEmptyStreamWithoutRunningTheSource) {
    int ran = 0;
    Stream<int> s(proc.Delay([&] {
        ++ran;
        return proc.Return(StreamItem<int>::StreamNil());
    }));
    for (int n : {0, -1}) {
        auto r = ReadItems(SM::Take(n, s), 5);
        RunUntil();
        EXPECT_TRUE(r->ended);
        EXPECT_TRUE(r->items.empty());
    }
    EXPECT_EQ(ran, 0);
}

TEST_F(StreamTest, TakeOfAnInfiniteStreamYieldsItsItemsThenTheEnd) {
    auto r = ReadItems(SM::Take(2, Counting(1)), 5);
    RunUntil();
    EXPECT_THAT(r->items, ElementsAre(1, 2));
    EXPECT_THAT(r->times, ElementsAre(1, 2));
    EXPECT_TRUE(r->ended);
}

// The times in applied equal the arrival times 1, 2 and 3, so the function runs as an item comes,
// neither ahead of it nor again when the item is read.
TEST_F(StreamTest, MapAppliesItsFunctionOncePerItemWhenTheItemIsProduced) {
    std::vector<double> applied;
    auto mapped = SM::Map(
        [&](const int& x) {
            applied.push_back(run.EventQueue->CurrentTime());
            return std::to_string(x * 2);
        },
        Counting(1));
    auto r = ReadItems(SM::Take(3, mapped), 3);
    RunUntil();
    EXPECT_THAT(r->items, ElementsAre("2", "4", "6"));
    EXPECT_THAT(applied, ElementsAre(1, 2, 3));
}

TEST_F(StreamTest, DelayBuildsItsStreamAtEveryRequestAndZeroEnds) {
    int built = 0;
    auto s = Zelmora::StreamWorkflow::stream.Delay([&] {
        ++built;
        return SM::Take(1, Counting(7));
    });
    auto a = ReadItems(s, 2);
    auto b = ReadItems(s, 2, 5);
    auto z = ReadItems(Zelmora::StreamWorkflow::stream.Zero<int>(), 1);
    RunUntil();
    EXPECT_THAT(a->items, ElementsAre(7));
    EXPECT_THAT(b->items, ElementsAre(7));
    // Two readers, two builds. The second request of a reader goes to the tail of the stream
    // already built and does not call the function again.
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(z->ended);
}

// With equal bounds the drawn delay is fixed. An Arrival holds the value, the time and the delay:
// starting at 1 with delays of 2, the first is {2, 3, 2.0}. Even the first arrival has a delay,
// counted from the request.
TEST_F(StreamTest, DegenerateRandomStreamsArriveAtFixedSteps) {
    auto u = ReadItems(SM::RandomUniform(2, 2), 3, 1);
    auto i = ReadItems(SM::RandomUniformInt(1, 1), 3, 1);
    RunUntil();
    EXPECT_THAT(u->items, ElementsAre(Arrival<double>{2, 3, 2.0}, Arrival<double>{2, 5, 2.0},
                                      Arrival<double>{2, 7, 2.0}));
    EXPECT_THAT(i->items,
                ElementsAre(Arrival<std::int32_t>{1, 2, 1.0}, Arrival<std::int32_t>{1, 3, 1.0},
                            Arrival<std::int32_t>{1, 4, 1.0}));
}

TEST_F(StreamTest, ARandomStreamMustBeAskedAtTheTimeOfItsPreviousArrival) {
    auto ok = ReadItems(SM::RandomUniform(5, 5), 2, 0);
    RunUntil(20);
    EXPECT_EQ(ok->items.size(), 2u);

    // A second fixture with its own run, as the first has already been run to 20. ReadItems would
    // schedule in that first run, so Loop is started directly.
    ProcFixture f;
    auto r = std::make_shared<Read<Arrival<double>>>();
    f.At(0, 0, [r](const Point& p) { PM::Run(Loop(r, SM::RandomUniform(5, 5), 2, 1))(p); });
    try {
        f.RunUntil();
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "The time of requesting for a new arrival is different from the time of the "
                     "previous arrival.");
    }
    EXPECT_EQ(r->items.size(), 1u);
    // The first item arrives at 5 and the pause of 1 moves the next request to 6. The error leaves
    // RunUntil there, with the clock still at 6.
    EXPECT_DOUBLE_EQ(f.run.EventQueue->CurrentTime(), 6);
}

TEST_F(StreamTest, TakingFromARandomStreamCountsItsArrivalsAndKeepsItsTimeCheck) {
    // Taken once, twice in either order, and through a map that keeps the
    // arrivals as they are.
    const auto random = SM::RandomUniform(2, 2);
    const auto same = [](const Arrival<double>& a) { return a; };
    auto once = ReadItems(SM::Take(3, random), 5);
    // Nested takes give the smaller count, 2, whichever is outside. These readers start at 1,
    // hence arrivals at 3 and 5 instead of 2 and 4.
    auto outer = ReadItems(SM::Take(2, SM::Take(4, random)), 5, 1);
    auto inner = ReadItems(SM::Take(4, SM::Take(2, random)), 5, 1);
    auto mapped = ReadItems(SM::Take(2, SM::Map(same, random)), 5, 1);
    RunUntil();
    EXPECT_THAT(once->items, ElementsAre(Arrival<double>{2, 2, 2.0}, Arrival<double>{2, 4, 2.0},
                                         Arrival<double>{2, 6, 2.0}));
    EXPECT_TRUE(once->ended);
    for (const auto& r : {outer, inner, mapped}) {
        EXPECT_THAT(r->items, ElementsAre(Arrival<double>{2, 3, 2.0}, Arrival<double>{2, 5, 2.0}));
        EXPECT_TRUE(r->ended);
    }

    ProcFixture f;
    auto late = std::make_shared<Read<Arrival<double>>>();
    f.At(0, 0, [late](const Point& p) {
        // The limit of 3 is not reached: the request at 6, after the arrival at 5, fails just as
        // it does without Take.
        PM::Run(Loop(late, SM::Take(3, SM::RandomUniform(5, 5)), 3, 1))(p);
    });
    EXPECT_THROW(f.RunUntil(), Corvanta::Base::Exception);
    EXPECT_EQ(late->items.size(), 1u);
}

TEST_F(StreamTest, TheWaitOfARandomStreamEndsEarlyWhenInterruptedAndForGoodWhenCancelled) {
    // The identifiers are made before the processes start, so that the event at time 3 can reach
    // both of them.
    const auto interrupted = ProcId::Create(run);
    const auto cancelled = ProcId::Create(run);
    auto a = std::make_shared<Read<Arrival<double>>>();
    auto b = std::make_shared<Read<Arrival<double>>>();
    At(0, 0, [=](const Point& p) {
        PM::RunUsingId(interrupted, Loop(a, SM::Take(3, SM::RandomUniform(2, 2)), 5, 0))(p);
        PM::RunUsingId(cancelled, Loop(b, SM::RandomUniform(2, 2), 5, 0))(p);
    });
    // Both streams delivered at 2 and now wait for an arrival due at 4.
    At(3, 0, [=](const Point& p) {
        PM::Interrupt(interrupted)(p);
        cancelled->ContId->InitiateCancellationAt(p);
    });
    RunUntil();
    // The interrupted wait gives its arrival at once, with the drawn delay;
    // the next one is drawn from there.
    EXPECT_THAT(a->items, ElementsAre(Arrival<double>{2, 2, 2.0}, Arrival<double>{2, 3, 2.0},
                                      Arrival<double>{2, 5, 2.0}));
    EXPECT_TRUE(a->ended);
    EXPECT_THAT(b->items, ElementsAre(Arrival<double>{2, 2, 2.0}));
    // A cancelled process does not go on, so its reader sees neither another item nor the end. The
    // count below shows that both processes are gone.
    EXPECT_FALSE(b->ended);
    EXPECT_EQ(Zelmora::LiveProcessCount(run), 0u);
}

// The two streams should differ only in the value they carry. Each run has its own generator, so
// drawing in one does not shift the sequence of the other, and times and delays can be compared
// exactly.
TEST_F(StreamTest, TheMapVariantsCarryEmptyAttributeMapsWithTheSameTimesAndDelays) {
    // Two runs with generators of the same seed draw the same delays.
    Zelmora::Specs specs = ZelmoraTests::ProcSpecs();
    specs.GeneratorType = Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(17);
    const Zelmora::Run run1 = Zelmora::Detail::NewSeriesRun(1, 0, specs);
    const Zelmora::Run run2 = Zelmora::Detail::NewSeriesRun(1, 0, specs);
    auto a = std::make_shared<Read<Arrival<double>>>();
    auto b = std::make_shared<Read<Arrival<Zelmora::AttributeMap>>>();
    run1.EventQueue->Enqueue(
        0, 0, [a](const Point& p) { PM::Run(Loop(a, SM::RandomExponential(2), 4, 0))(p); });
    run2.EventQueue->Enqueue(0, 0, [b](const Point& p) {
        PM::Run(Loop(b, Zelmora::StreamExtraModule::RandomExponentialMap(2), 4, 0))(p);
    });
    run1.EventQueue->Run(run1.IntegStopPoint(), true);
    run2.EventQueue->Run(run2.IntegStopPoint(), true);
    // Fatal, because the loop below indexes four items in both lists.
    ASSERT_EQ(a->items.size(), 4u);
    ASSERT_EQ(b->items.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(b->items[k].Value.empty());
        EXPECT_EQ(b->items[k].Time, a->items[k].Time);
        EXPECT_EQ(b->items[k].Delay, a->items[k].Delay);
    }
}

// The previous time is kept per subscription, not per signal. The first handler sees 10 at 1
// without a delay, 20 at 4 with 4 - 1 = 3, and 30 at the same time with 0, which is not the same
// as having none.
TEST_F(StreamTest, ToArrivalGivesTheDelaysSinceThePreviousValueOfEachSubscription) {
    auto source = Zelmora::SignalSource<int>::Create()(run);
    auto arrivals = Zelmora::SignalModule::ToArrival(source.Publish());
    std::vector<Arrival<int>> first, second;
    arrivals.Subscribe(Zelmora::SignalHandler<Arrival<int>>(
                           [&](const Arrival<int>& a, const Point&) { first.push_back(a); }),
                       At(0));
    source.Trigger(10, At(1));
    // Subscribed after 10 was triggered, though at the same time 1, so the first value it gets is
    // 20, and that one has no delay.
    arrivals.Subscribe(Zelmora::SignalHandler<Arrival<int>>(
                           [&](const Arrival<int>& a, const Point&) { second.push_back(a); }),
                       At(1));
    source.Trigger(20, At(4));
    source.Trigger(30, At(4));
    EXPECT_THAT(first, ElementsAre(Arrival<int>{10, 1, std::nullopt}, Arrival<int>{20, 4, 3.0},
                                   Arrival<int>{30, 4, 0.0}));
    EXPECT_THAT(second, ElementsAre(Arrival<int>{20, 4, std::nullopt}, Arrival<int>{30, 4, 0.0}));
    EXPECT_EQ(first[1].ToString(), "{ Value = 20; Time = 4; Delay = Some 3 }");
    // The times are equal and the delays, 3 and 0, would order the two the other way round, so it
    // is the value that decides.
    EXPECT_LT(first[1], first[2]);
}

}  // namespace
