// Generator blocks: transacts of the arrivals of streams and signals, their
// priorities, their processes, and the end of the generator process.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora/Stream.h"
#include "tests/simulation/Simulation.Zelmora.Blocks/BlocksFixture.h"

namespace BlocksTests {
namespace {

namespace GM = B::GeneratorBlockModule;
using Z::Proc;
using Z::Unit;
using T = B::Transact<int>;

// Feeds arrivals from streams and signals into a generator and records the transacts that reach
// the destination block. Destination keeps each transact in made and logs it on arrival and after
// its hold. StartGenerator runs the generator as a process whose end is logged too, so the log
// shows how the generator's life relates to that of its transacts.
class GeneratorBlockTest : public BlocksFixture {
protected:
    std::vector<T> made;

    // Arrivals every dt carrying the value 7, endless.
    static Z::Stream<Z::Arrival<int>> Every(double dt) {
        // Each pair is the delay before the arrival and the value it carries.
        return Z::StreamModule::RandomArrival(Z::Parameter<std::pair<double, int>>(
            [dt](const Z::Run&) { return std::pair<double, int>(dt, 7); }));
    }

    // Logs the arrival of the transact with its priority, holds, logs
    // again, terminates.
    B::Block<T, Unit> Destination(double hold) {
        // The tag contains the transact's own priority while the stamp shows that of the running
        // event, so the two can be compared, as in t5@2/5.
        auto arrive = B::BlockModule::ArrC<T>([this, hold](const T& t) {
            return Z::ProcWorkflow::proc.Bind(
                Proc<Unit>::From(Z::Eventive<Unit>([this, t](const Z::Point& p) {
                    made.push_back(t);
                    log.push_back(Stamp("t" + std::to_string(t.TransactId->Priority), p));
                    return Unit{};
                })),
                [this, hold, t](Unit) {
                    return Z::ProcWorkflow::proc.Bind(Z::ProcModule::Hold(hold), [this, t](Unit) {
                        return Proc<T>::From(Z::Eventive<T>([this, t](const Z::Point& p) {
                            log.push_back(Stamp("done", p));
                            return t;
                        }));
                    });
                });
        });
        // Terminate turns the transact into Unit, the output type a destination must have.
        return B::BlockModule::Compose(arrive, B::BlockModule::Terminate<T>());
    }

    Z::ProcIdPtr StartGenerator(B::GeneratorBlock<T> g, B::Block<T, Unit> destination) {
        // The finalizer logs the end both when the stream runs out and when the generator is
        // cancelled.
        return Start(
            0, 0,
            Z::ProcWorkflow::proc.TryFinally(GM::Run(std::move(destination), std::move(g)),
                                             [this] { log.push_back("generator ended"); }));
    }
};

TEST_F(GeneratorBlockTest, AFiniteStreamMakesItsTransactsAndEndsTheGenerator) {
    // Arrivals come at 2, 4 and 6, each held for 5, so the holds overlap. The generator ends at 6
    // while all three transacts are still under way, which shows that they run in processes of
    // their own.
    StartGenerator(GM::ByStream0(Z::StreamModule::Take(3, Every(2))), Destination(5));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"t0@2/0", "t0@4/0", "t0@6/0", "generator ended",
                                             "done@7/0", "done@9/0", "done@11/0"}));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].Value, 7);
    EXPECT_DOUBLE_EQ(made[1].TransactId->ArrivalTime, 4);
    // The delay is the time since the previous arrival, 4 - 2.
    EXPECT_EQ(made[1].TransactId->ArrivalDelay, 2.0);
    EXPECT_NE(made[0].TransactId->UniqueId, made[1].TransactId->UniqueId);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(GeneratorBlockTest, APriorityComputationIsReadAtEveryArrival) {
    // The priority is the current time cut to an integer, so arrivals at 1 and 3 get the
    // priorities 1 and 3. A value read once at the start would be the same for all.
    Z::Eventive<std::int32_t> byTime([](const Z::Point& p) { return static_cast<int>(p.Time); });
    StartGenerator(GM::ByStreamC(byTime, Z::StreamModule::Take(3, Every(1))), Destination(0));
    RunUntil();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].TransactId->Priority, 1);
    EXPECT_EQ(made[2].TransactId->Priority, 3);
}

TEST_F(GeneratorBlockTest, ByStreamOfPriorityFiveWaitsInEventsOfThatPriority) {
    Z::Stream<Z::Arrival<int>> s = Every(2);
    // The log step is put in front of the first request only: s.Invoke() yields the rest of the
    // stream from s itself, so "first request" appears once. Its stamp 0/5 shows the generator
    // already working at priority 5, although it was started at 0.
    Z::Stream<Z::Arrival<int>> logged(
        Z::ProcWorkflow::proc.Bind(Log("first request"), [s](Unit) { return s.Invoke(); }));
    StartGenerator(GM::ByStream(5, Z::StreamModule::Take(2, logged)), Destination(1));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"first request@0/5", "t5@2/5", "done@3/5", "t5@4/5",
                                             "generator ended", "done@5/5"}));
}

TEST_F(GeneratorBlockTest, ASignalFiredTwiceAtOneTimeMakesTwoTransactsInFiringOrder) {
    auto src = Z::SignalSource<Z::Arrival<int>>::Create()(run);
    auto gen = StartGenerator(GM::BySignal(2, src.Publish()), Destination(1));
    // Both arrivals are fired within one event, so the second comes before any time has passed.
    // Neither may be lost, and the values 1 and 2 must keep their order.
    At(3, 0, [src](const Z::Point& p) {
        src.Trigger(Z::Arrival<int>{1, p.Time, std::nullopt}, p);
        src.Trigger(Z::Arrival<int>{2, p.Time, 0.0}, p);
    });
    // Both transacts have finished at 4, so this cancels only the generator. The arrival fired at
    // 6 then makes no transact.
    At(4.5, 0, [gen](const Z::Point& p) { gen->ContId->InitiateCancellationAt(p); });
    At(6, 0, [src](const Z::Point& p) { src.Trigger(Z::Arrival<int>{3, p.Time, 3.0}, p); });
    RunUntil();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].Value, 1);
    EXPECT_EQ(made[1].Value, 2);
    EXPECT_EQ(made[1].TransactId->ArrivalDelay, 0.0);
    // The transacts move to their own priority when they are taken.
    EXPECT_EQ(log, (std::vector<std::string>{"t2@3/2", "t2@3/2", "done@4/2", "done@4/2",
                                             "generator ended"}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(GeneratorBlockTest, TheTextFormShowsTheWrappedBlock) {
    // The outer braces belong to the generator block and the inner ones to the block it wraps.
    auto g = GM::BySignal0(Z::SignalModule::Empty<Z::Arrival<int>>());
    EXPECT_EQ(g.ToString(), "{ Invoke = { Invoke = <fun> } }");
}

}  // namespace
}  // namespace BlocksTests
