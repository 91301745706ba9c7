// Storages: admission at once and by first fit in transact order, every
// waiter that fits admitted at the leave, refused requests, the update
// steps behind every counter, statistics, and what a run that ends with
// waiters leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BlocksFixture.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"

namespace {

using namespace BlocksTests;
namespace SM = Simulation::Zelmora::Blocks::StorageModule;
namespace TM = Simulation::Zelmora::Blocks::TransactModule;
namespace PM = Simulation::Zelmora::ProcModule;
using ::testing::ElementsAre;
using Z::Unit;

class StorageTest : public BlocksFixture {
protected:
    B::StoragePtr NewStorage(int capacity) { return SM::Create(capacity)(At(0)); }

    // A transact's process: take it, enter, log, hold, leave, log.
    Z::Proc<Unit> Journey(const std::string& name, int priority, int units, const B::StoragePtr& s,
                          double hold, int leave = -1) {
        const auto t = NewTransact(priority);
        const int back = leave < 0 ? units : leave;
        return Seq(TM::Take(t), SM::Enter(t, units, s), Log(name + " in"), PM::Hold(hold),
                   Z::Proc<Unit>::From(SM::Leave(back, s)), Log(name + " out"));
    }

    Z::ProcIdPtr Visit(const std::string& name, double time, int priority, int units,
                       const B::StoragePtr& s, double hold, int leave = -1) {
        return Start(time, 0, Journey(name, priority, units, s, hold, leave));
    }

    // Starts the processes one after another within one event.
    void StartInOrder(double time, std::vector<Z::Proc<Unit>> ms) {
        At(time, 0, [ms = std::move(ms)](const Z::Point& p) {
            for (const auto& m : ms) PM::Run(m)(p);
        });
    }
};

TEST_F(StorageTest, TheExampleOfCapacityThree) {
    const auto s = NewStorage(3);
    EXPECT_EQ(SM::Capacity(s), 3);
    Visit("A", 0, 0, 2, s, 5);
    StartInOrder(1, {Journey("B", 0, 2, s, 10), Journey("C", 0, 1, s, 10)});

    RunUntil(0);
    EXPECT_EQ(s->Content(), 1);
    EXPECT_EQ(s->UseCount(), 1);
    EXPECT_EQ(s->UsedContent(), 2);
    EXPECT_EQ(s->ContentUtilisation(), 2);
    EXPECT_EQ(s->WaitTime().Count(), 1);
    EXPECT_EQ(s->WaitTime().Mean(), 0.0);

    RunUntil(1);
    // B waits for want of units; C waits although one unit is free, since a
    // newcomer never overtakes a waiter.
    EXPECT_EQ(s->QueueCount(), 2);
    EXPECT_EQ(s->Content(), 1);

    RunUntil(5);
    // A leaves 2: both B (first fit in order) and C are admitted in the
    // step that the leave schedules.
    EXPECT_EQ(s->Content(), 0);
    EXPECT_EQ(s->QueueCount(), 0);
    EXPECT_EQ(s->UseCount(), 3);
    EXPECT_EQ(s->UsedContent(), 5);
    EXPECT_EQ(s->ContentUtilisation(), 3);
    EXPECT_EQ(s->WaitTime().Count(), 3);
    EXPECT_DOUBLE_EQ(s->TotalWaitTime(), 8.0);
    EXPECT_EQ(s->WaitTime().Maximum(), 4.0);
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "B in@5/0", "C in@5/0"));

    RunUntil();
    EXPECT_EQ(s->Content(), 3);
    EXPECT_EQ(s->ContentUtilisation(), 0);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);  // every process has ended
}

TEST_F(StorageTest, ALargeRequestInFrontDoesNotBlockASmallerOneBehind) {
    const auto s = NewStorage(4);
    Visit("A", 0, 0, 3, s, 5);
    Visit("B", 1, 0, 4, s, 1);  // needs everything
    Visit("C", 2, 0, 1, s, 1);  // waits behind B although one unit is free
    Visit("D", 3, 0, 2, s, 1);
    RunUntil(4);
    EXPECT_EQ(s->QueueCount(), 3);
    RunUntil(5);
    // A gives back 3: four free, B takes them all; C and D wait on.
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "B in@5/0"));
    RunUntil(6);
    // B gives back 4: C and then D fit.
    EXPECT_THAT(
        log, ElementsAre("A in@0/0", "A out@5/0", "B in@5/0", "B out@6/0", "C in@6/0", "D in@6/0"));
}

TEST_F(StorageTest, FirstFitSkipsALargerRequestAhead) {
    const auto s = NewStorage(3);
    Visit("A", 0, 0, 3, s, 5, 2);  // gives back only 2 at first
    Visit("B", 1, 0, 3, s, 1);
    Visit("C", 2, 0, 2, s, 1);
    At(6, 0, [&](const Z::Point& p) { SM::Leave(1, s)(p); });
    RunUntil(5);
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "C in@5/0"));
    RunUntil(6);
    // C leaves 2 and the one unit kept by A comes back: now B fits.
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "C in@5/0", "C out@6/0", "B in@6/0"));
}

TEST_F(StorageTest, AHigherTransactPriorityIsAdmittedFirst) {
    const auto s = NewStorage(1);
    Visit("A", 0, 0, 1, s, 5);
    Visit("low", 1, 1, 1, s, 1);
    Visit("high", 2, 5, 1, s, 1);
    RunUntil();
    // Each goes on at its transact priority, the event priority it waited at.
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "high in@5/5", "high out@6/5",
                                 "low in@6/1", "low out@7/1"));
}

TEST_F(StorageTest, LeavingMoreThanIsTakenIsRefusedAndChangesNothing) {
    const auto s = NewStorage(2);
    Visit("A", 0, 0, 1, s, 5);
    RunUntil(1);
    ASSERT_EQ(s->Content(), 1);
    for (const std::int32_t n : {2, 5, 2147483647}) {
        EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>(
                      [&] { SM::Leave(n, s)(At(1)); }),
                  "The storage content cannot exceed the limited capacity")
            << n;
        EXPECT_EQ(s->Content(), 1);
        EXPECT_EQ(s->ContentUtilisation(), 1);
    }
    // The unit actually taken can still be given back.
    RunUntil();
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0"));
    EXPECT_EQ(s->Content(), 2);
    EXPECT_EQ(s->ContentUtilisation(), 0);
}

TEST_F(StorageTest, ANegativeCapacityIsRefused) {
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>(
                  [&] { SM::Create(-1)(At(0)); }),
              "The storage capacity cannot be negative");
}

TEST_F(StorageTest, RequestsThatCanNeverBeGrantedAreRefusedAtTheEnter) {
    const auto s = NewStorage(3);
    const auto t = NewTransact();
    const auto u = NewTransact();
    Start(1, 0, Catching("too large", Seq(TM::Take(t), SM::Enter(t, 4, s), Log("entered"))));
    Start(1, 0, Catching("negative", Seq(TM::Take(u), SM::Enter(u, -1, s), Log("entered"))));
    RunUntil();
    EXPECT_THAT(log,
                ElementsAre("too large: The storage cannot admit more units than its capacity",
                            "negative: The number of units to enter a storage cannot be negative"));
    EXPECT_EQ(s->QueueCount(), 0);
    EXPECT_EQ(s->Content(), 3);
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>([&] { SM::Leave(-1, s)(At(2)); }),
              "The number of units to leave a storage cannot be negative");
}

TEST_F(StorageTest, AverageHoldingTimeBeforeAnyAdmissionIsNotANumber) {
    const auto s = NewStorage(3);
    EXPECT_TRUE(std::isnan(SM::AverageHoldingTime(s)(At(1))));
    Visit("A", 1, 0, 2, s, 4);
    RunUntil(3);
    // Two units held from 1 to 3: an integral of 4 over 2 units used.
    EXPECT_DOUBLE_EQ(SM::AverageHoldingTime(s)(At(3)), 2.0);
    RunUntil();
    EXPECT_DOUBLE_EQ(SM::AverageHoldingTime(s)(At(10)), 4.0);
}

TEST_F(StorageTest, EveryCounterChangeSamplesAndSignalsTheNewValue) {
    const auto s = NewStorage(2);
    std::vector<std::string> seen;
    auto watch = [&](const std::string& name, const Z::SignalSource<int>& source,
                     const Z::IntTimingStats* (*stats)(const B::Storage&)) {
        source.Publish().Subscribe(
            [&seen, name, stats, storage = s.get()](const int& v, const Z::Point& p) {
                std::string text = name + "=" + std::to_string(v);
                if (stats) {
                    const auto* st = stats(*storage);
                    // The sample at the current time is in place when the signal fires.
                    EXPECT_EQ(st->Last(), v) << name;
                    EXPECT_EQ(st->LastTime(), p.Time) << name;
                }
                seen.push_back(text);
            },
            At(0));
    };
    watch("content", s->ContentSource(), [](const B::Storage& x) { return &x.ContentStats(); });
    watch("use", s->UseCountSource(), nullptr);
    watch("used", s->UsedContentSource(), nullptr);
    watch("util", s->ContentUtilisationSource(),
          [](const B::Storage& x) { return &x.ContentUtilisationStats(); });
    watch("queue", s->QueueCountSource(), [](const B::Storage& x) { return &x.QueueCountStats(); });
    s->WaitTimeSource().Publish().Subscribe(
        [&](const Unit&, const Z::Point&) { seen.push_back("wait"); }, At(0));
    int changed = 0;
    SM::Changed_(s).Subscribe([&](const Unit&, const Z::Point&) { ++changed; }, At(0));

    Visit("A", 1, 0, 2, s, 2);
    Visit("B", 2, 0, 1, s, 1);
    RunUntil();
    EXPECT_THAT(seen, ElementsAre(
                          // A enters at once.
                          "wait", "content=0", "use=1", "used=2", "util=2",
                          // B waits.
                          "queue=1",
                          // A leaves.
                          "util=0", "content=2",
                          // B is admitted in the scheduled step.
                          "queue=0", "content=1", "wait", "util=1", "use=2", "used=3",
                          // B leaves.
                          "util=0", "content=2"));
    // Changed_ merges content, used content, utilisation and queue count.
    EXPECT_EQ(changed, 12);
}

TEST_F(StorageTest, ACancelledWaiterIsDroppedAndTheNextOneAdmitted) {
    const auto s = NewStorage(1);
    Visit("A", 0, 0, 1, s, 5);
    const auto b = Visit("B", 1, 0, 1, s, 1);
    Visit("C", 2, 0, 1, s, 1);
    At(3, 0, [&](const Z::Point& p) { b->ContId->InitiateCancellationAt(p); });
    RunUntil(4);
    EXPECT_EQ(s->QueueCount(), 2);  // B is counted until its turn comes
    RunUntil();
    EXPECT_THAT(log, ElementsAre("A in@0/0", "A out@5/0", "C in@5/0", "C out@6/0"));
    EXPECT_EQ(s->QueueCount(), 0);
    EXPECT_EQ(s->UseCount(), 2);
}

// A run that ends with transacts still waiting in a storage lets go of them
// and of the storage, although each waiter's process refers to the storage.
TEST(StorageRunTest, ARunEndingWithWaitersLeavesNothingBehind) {
    std::weak_ptr<B::Storage> storage;
    Z::RunWeakPtr<B::TransactId> waiter;
    Z::ProcIdWeakPtr process;
    {
        Z::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 10;
        specs.DT = 1;
        const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
        const Z::Point p0 = run.IntegStartPoint();
        const auto s = SM::Create(1)(p0);
        storage = s;
        for (int i = 0; i < 3; ++i) {
            const auto t = B::TransactId::New(std::nullopt, 0, 0);
            if (i == 2) waiter = t;
            const auto pid = Z::ProcId::Create(run);
            if (i == 2) process = pid;
            // The first keeps its unit for ever; the others would give it back.
            const Z::Proc<Unit> after =
                i == 0 ? Z::ProcModule::Passivate() : Z::Proc<Unit>::From(SM::Leave(1, s));
            const Z::Proc<Unit> m = Z::ProcWorkflow::proc.Bind(TM::Take(t), [t, s, after](Unit) {
                return Z::ProcWorkflow::proc.Bind(SM::Enter(t, 1, s),
                                                  [after](Unit) { return after; });
            });
            Z::ProcModule::RunUsingId(pid, m)(p0);
        }
        EXPECT_EQ(s->QueueCount(), 2);
    }
    EXPECT_TRUE(storage.expired());
    EXPECT_TRUE(waiter.expired());
    EXPECT_TRUE(process.expired());
}

}  // namespace
