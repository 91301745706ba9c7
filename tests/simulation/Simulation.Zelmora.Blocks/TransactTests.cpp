// Transacts: creation and splitting, taking by processes, transfer,
// priorities, preemption, and the family synchronisations Assemble and
// Gather.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BlocksFixture.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"

namespace {

using namespace BlocksTests;
namespace TM = Simulation::Zelmora::Blocks::TransactModule;
namespace PM = Simulation::Zelmora::ProcModule;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Z::Unit;

// A plain local type: Create needs only the members Value, Time and Delay from what it is given.
// The test below sees Time 2.5 come back as ArrivalTime and Delay 0.5 as ArrivalDelay.
struct TestArrival {
    std::string Value;
    double Time;
    std::optional<double> Delay;
};

// Adds nothing to the fixture; it names this suite and serves as the base of FamilyTest below.
class TransactTest : public BlocksFixture {};

TEST_F(TransactTest, CreateAndSplitShareTheFamily) {
    const B::Transact<std::string> parent = TM::Create(TestArrival{"v", 2.5, 0.5}, 3)(run);
    const B::TransactIdPtr& pt = parent.TransactId;
    EXPECT_EQ(parent.Value, "v");
    EXPECT_EQ(pt->ArrivalTime, 2.5);
    EXPECT_EQ(pt->ArrivalDelay, 0.5);
    EXPECT_EQ(pt->Priority, 3);
    // A fresh transact has no family set yet. The first Split makes one and stores it in the
    // parent as well, which is why the same field of pt is not null further down.
    EXPECT_EQ(pt->AssemblySet, nullptr);
    EXPECT_EQ(pt->ProcId, nullptr);
    EXPECT_EQ(pt->PreemptionCount, 0);

    const B::Transact<std::string> child = TM::Split(parent)(run);
    const B::TransactIdPtr& ct = child.TransactId;
    ASSERT_NE(pt->AssemblySet, nullptr);
    EXPECT_EQ(ct->AssemblySet, pt->AssemblySet);
    EXPECT_NE(ct->UniqueId, pt->UniqueId);
    EXPECT_GT(ct->UniqueId, pt->AssemblySet->UniqueId);  // the set draws its identifier first
    EXPECT_EQ(child.Value, "v");
    EXPECT_EQ(ct->ArrivalTime, 2.5);
    EXPECT_EQ(ct->ArrivalDelay, 0.5);
    EXPECT_EQ(ct->Priority, 3);
    EXPECT_EQ(ct->ProcId, nullptr);
    EXPECT_EQ(ct->PreemptionCount, 0);
    EXPECT_TRUE(ct->QueueEntries.empty());
    // Equality goes by the identity of the transact and ignores the value: the child carries the
    // same "v" and is unequal, while a pair of pt with another value is equal.
    EXPECT_FALSE(parent == child);
    EXPECT_TRUE(parent == (B::Transact<std::string>{pt, "other value"}));

    // A second split keeps the same family.
    const auto grandchild = TM::Split(child)(run);
    EXPECT_EQ(grandchild.TransactId->AssemblySet, pt->AssemblySet);
    // Asking for the set when there already is one must return that one; a new set here would part
    // the transact from its siblings.
    EXPECT_EQ(TM::AssemblySet(pt)(At(0)), pt->AssemblySet);

    EXPECT_THAT(parent.ToString(), ::testing::HasSubstr("Priority = 3"));
    EXPECT_THAT(parent.ToString(), ::testing::HasSubstr("Value = \"v\""));
}

TEST_F(TransactTest, TakeBindsTheTransactAndRefusesASecondHolder) {
    const auto t = NewTransact();
    const auto first = Start(1, 0, Seq(TM::Take(t), Log("first"), PM::Passivate()));
    // The refusal is raised inside the process, so the steps after Take are skipped: Catching logs
    // the message and "second took" never appears.
    Start(2, 0, Catching("second", Seq(TM::Take(t), Log("second took"))));
    RunUntil();
    EXPECT_THAT(log,
                ElementsAre("first@1/0", "second: The transact is acquired by another process"));
    EXPECT_EQ(t->ProcId, first);
    EXPECT_EQ(TM::RequireProcId(t)(At(3)), first);
}

TEST_F(TransactTest, TakeGoesOnAtTheTransactPriority) {
    const auto t = NewTransact(4);
    // A log stamp reads name@time/priority. The process starts at priority 0 and Take moves it to
    // the transact's 4, hence before@1/0 and then after@1/4.
    Start(1, 0, Seq(Log("before"), TM::Take(t), Log("after")));
    At(1, -1, [this](const Z::Point& p) { log.push_back(Stamp("other", p)); });
    RunUntil();
    // The event of priority 4 comes before the pending one of priority -1.
    EXPECT_THAT(log, ElementsAre("before@1/0", "after@1/4", "other@1/-1"));
}

TEST_F(TransactTest, RequireProcIdFailsForAnUnheldTransact) {
    const auto t = NewTransact();
    EXPECT_EQ(
        ErrorOf<Corvanta::Base::InvalidOperationException>([&] { TM::RequireProcId(t)(At(0)); }),
        "The transact must be associated with some process");
}

TEST_F(TransactTest, WithPriorityChangesTheTransactAndTheEventPriority) {
    const auto t = NewTransact(0);
    // The second call asks for the priority that the transact already has. It must let the process
    // go on at 7 and not leave it waiting.
    Start(1, 0,
          Seq(TM::Take(t), TM::WithPriority(t, 7), Log("raised"), TM::WithPriority(t, 7),
              Log("same")));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("raised@1/7", "same@1/7"));
    EXPECT_EQ(TM::Priority(t)(At(1)), 7);
}

TEST_F(TransactTest, TransferCancelsTheHolderAndTakesTheTransactInANewProcess) {
    const auto t = NewTransact();
    const auto old = Start(1, 0, Seq(TM::Take(t), PM::Hold(10), Log("old goes on")));
    // The transfer is made from a plain event, not from the holder's own process. The old holder
    // would wake at 1 + 10 = 11; it is cancelled at 3, so its last log never comes. The new
    // process starts at once and ends at 3 + 1 = 4.
    At(3, 0, [&](const Z::Point& p) {
        TM::Transfer(t, Seq(Log("body"), PM::Hold(1), Log("body done")))(p);
    });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("body@3/0", "body done@4/0"));
    // The transact still names its new holder although that process has ended, as the live count
    // of zero shows: the end of a process does not clear ProcId.
    EXPECT_NE(t->ProcId, nullptr);
    EXPECT_NE(t->ProcId, old);
    EXPECT_TRUE(old->ContId->IsCancellationInitiated());
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(TransactTest, EndPreemptionWithoutABeginFails) {
    const auto t = NewTransact();
    EXPECT_EQ(
        ErrorOf<Corvanta::Base::InvalidOperationException>([&] { TM::EndPreemption(t)(At(0)); }),
        "The transact preemption count cannot be negative");
    // The failed call must leave the count at 0 and not at -1, or a later begin would bring it
    // only to 0 and be lost.
    EXPECT_EQ(t->PreemptionCount, 0);
}

TEST_F(TransactTest, APreemptedHolderHoldsOnAfterThePreemption) {
    const auto t = NewTransact();
    Start(0, 0, Seq(TM::Take(t), PM::Hold(10), Log("held")));
    // At 3 the holder has served 3 of its 10 units. The remaining 7 run from the end of the
    // preemption at 8, so it finishes at 8 + 7 = 15.
    At(3, 0, [&](const Z::Point& p) { TM::BeginPreemption(t)(p); });
    At(8, 0, [&](const Z::Point& p) { TM::EndPreemption(t)(p); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("held@15/0"));
    EXPECT_EQ(t->PreemptionCount, 0);
}

TEST_F(TransactTest, ATransactTakenUnderPreemptionWaitsForTheLastEnd) {
    // Preempted twice before it is taken: the holder goes on only when both
    // preemptions have ended, still the holder, at the transact's priority.
    const auto t = NewTransact(2);
    // The count is 2 when the process takes the transact at 1. The end at 4 lowers it to 1 and
    // wakes nobody; the end at 6 lowers it to 0 and the holder goes on.
    At(0, 0, [&](const Z::Point& p) {
        TM::BeginPreemption(t)(p);
        TM::BeginPreemption(t)(p);
    });
    const auto holder = Start(1, 0, Seq(TM::Take(t), Log("taken")));
    At(4, 0, [&](const Z::Point& p) { TM::EndPreemption(t)(p); });
    At(6, 0, [&](const Z::Point& p) { TM::EndPreemption(t)(p); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("taken@6/2"));
    EXPECT_EQ(t->ProcId, holder);
    // While the holder waits, ProcCont keeps the rest of its process. It must be emptied on
    // resumption, so that the same continuation cannot be resumed twice.
    EXPECT_FALSE(t->ProcCont.has_value());
    EXPECT_FALSE(holder->ContId->IsPreemptionBegun());
}

TEST_F(TransactTest, QueueEntriesAreKeptPerQueue) {
    const auto t = NewTransact();
    const auto q1 = Z::Blocks::Detail::CreateQueueAt(At(0));
    const auto q2 = Z::Blocks::Detail::CreateQueueAt(At(0));
    TM::RegisterQueueEntry(t, B::QueueEntry{q1, 1.0})(At(1));
    TM::RegisterQueueEntry(t, B::QueueEntry{q2, 2.0})(At(2));
    // Entries are keyed by queue alone, so a different enqueue time does not make a second entry
    // for q1 acceptable.
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>([&] {
                  TM::RegisterQueueEntry(t, B::QueueEntry{q1, 3.0})(At(3));
              }),
              "There is already another queue entry for the specified queue.");
    // Unregistering hands back the removed entry. The time 1.0 also proves that the refused entry
    // with 3.0 did not replace the first one.
    EXPECT_EQ(TM::UnregisterQueueEntry(t, q1)(At(4)).EnqueueTime, 1.0);
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>(
                  [&] { TM::UnregisterQueueEntry(t, q1)(At(4)); }),
              "There is no queue entry for the specified queue.");
    EXPECT_EQ(t->QueueEntries.size(), 1u);
}

// ---- Assemble and Gather -------------------------------------------------

class FamilyTest : public TransactTest {
protected:
    // The origin and count - 1 transacts split from it.
    std::vector<B::TransactIdPtr> Family(std::size_t count, std::vector<int> priorities = {}) {
        // The first priority belongs to the origin, the others to the children in order: {1, 5, 5}
        // gives the origin 1 and both children 5. With no list the origin gets 0.
        B::Transact<Unit> origin{NewTransact(priorities.empty() ? 0 : priorities[0]), Unit{}};
        std::vector<B::TransactIdPtr> family{origin.TransactId};
        for (std::size_t i = 1; i < count; ++i) {
            auto child = TM::Split(origin)(run);
            // A split copies the priority of the origin, so a child without an entry in the list
            // keeps that one. It is set here, before any process takes the child, because Take
            // reads it to choose the event priority.
            if (i < priorities.size()) child.TransactId->Priority = priorities[i];
            family.push_back(child.TransactId);
        }
        return family;
    }
};

TEST_F(FamilyTest, AssembleLetsTheFirstGoOnWhenTheLastArrives) {
    const auto f = Family(3);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        // A std::string is needed for the additions below, since two character pointers cannot be
        // joined with +.
        const std::string n = names[i];
        Start(i + 1, 0,
              Seq(TM::Take(f[i]), Log(n + " arrives"), TM::Assemble(f[i], 3), Log(n + " goes on")));
    }
    RunUntil();
    EXPECT_THAT(log,
                ElementsAre("A arrives@1/0", "B arrives@2/0", "C arrives@3/0", "A goes on@3/0"));
    const auto& s = f[0]->AssemblySet;
    // Both fields are back at their idle values once the count is reached; the set keeps no trace
    // of the finished assembly.
    EXPECT_EQ(s->AssemblingCounter, 0);
    EXPECT_EQ(s->AssemblingTransact, nullptr);
    // B and C were cancelled: their processes have ended.
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

// The first arrival is also the last, so neither call may wait: both logs carry time 1. Running
// them in turn on one transact also shows that the two counters do not disturb each other.
TEST_F(FamilyTest, ACountOfOneLetsTheTransactThrough) {
    const auto f = Family(1);
    Start(1, 0,
          Seq(TM::Take(f[0]), TM::Assemble(f[0], 1), Log("assembled"), TM::Gather(f[0], 1),
              Log("gathered")));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("assembled@1/0", "gathered@1/0"));
    EXPECT_EQ(f[0]->AssemblySet->AssemblingCounter, 0);
    EXPECT_EQ(f[0]->AssemblySet->GatheringCounter, 0);
}

TEST_F(FamilyTest, ACountThatIsNotPositiveFailsOnTheFirstArrivalOnly) {
    for (int count : {0, -1}) {
        // Each call gets a family of its own, so that each one is a first arrival, the only place
        // where the count is checked.
        const auto f = Family(1);
        Start(1, 0, Catching("assemble", Seq(TM::Take(f[0]), TM::Assemble(f[0], count))));
        const auto g = Family(1);
        Start(1, 0, Catching("gather", Seq(TM::Take(g[0]), TM::Gather(g[0], count))));
    }
    RunUntil(1);
    EXPECT_THAT(log, ElementsAre("assemble: The number of transacts must be positive",
                                 "gather: The number of transacts must be positive",
                                 "assemble: The number of transacts must be positive",
                                 "gather: The number of transacts must be positive"));

    log.clear();
    // The first arrival fixes the count at 2, and the 0 passed by the second is not looked at. The
    // second completes the assembly at 3 and is cancelled like any later arrival, so neither
    // "second" nor an error is logged.
    const auto f = Family(2);
    Start(2, 0, Seq(TM::Take(f[0]), TM::Assemble(f[0], 2), Log("first goes on")));
    Start(3, 0, Catching("later", Seq(TM::Take(f[1]), TM::Assemble(f[1], 0), Log("second"))));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("first goes on@3/0"));
}

TEST_F(FamilyTest, GatherReleasesEveryoneByTransactPriority) {
    // A comes first, at 1, but has the lowest priority. When C completes the gathering at 3, B and
    // C go ahead of A, and B precedes C because equal priorities keep the order of arrival. Unlike
    // Assemble, Gather cancels nobody.
    const auto f = Family(3, {1, 5, 5});
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = names[i];
        Start(i + 1, 0, Seq(TM::Take(f[i]), TM::Gather(f[i], 3), Log(n)));
    }
    RunUntil();
    // Each goes on at its transact priority, the event priority it waited at.
    EXPECT_THAT(log, ElementsAre("B@3/5", "C@3/5", "A@3/1"));
    EXPECT_EQ(f[0]->AssemblySet->GatheringCounter, 0);
    EXPECT_TRUE(f[0]->AssemblySet->GatheringTransacts->IsEmptyNow());
}

TEST_F(FamilyTest, AssembleWithoutAHolderFails) {
    const auto f = Family(2);
    // The count of 2 is valid and there is no Take before the call, so the missing holder is the
    // only reason to fail.
    Start(1, 0, Catching("unheld", TM::Assemble(f[0], 2)));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("unheld: The transact must be associated with some process"));
}

}  // namespace

namespace {

// A run that ends while a transact waits to be taken under preemption, or
// while transacts wait in an assembly or a gathering, lets go of them.
TEST(TransactRunTest, ARunEndingWithWaitingTransactsLeavesNothingBehind) {
    // Weak pointers declared outside the block watch the objects without keeping them alive, and
    // can still be asked after the run is gone.
    std::vector<Z::RunWeakPtr<B::TransactId>> transacts;
    std::weak_ptr<B::AssemblySet> family;
    {
        Z::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 10;
        specs.DT = 1;
        const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
        const Z::Point p = run.IntegStartPoint();
        const auto preempted = B::TransactId::New(std::nullopt, 0, 0);
        TM::BeginPreemption(preempted)(p);
        // The rest of each process refers to its transact.
        auto journey = [](const B::TransactIdPtr& t, Z::Proc<Z::Unit> wait) {
            // The continuation captures t, and a waiting transact keeps its continuation, so the
            // two hold each other. Counting references alone would never free them; the end of the
            // run has to break the circle.
            return Z::ProcWorkflow::proc.Bind(TM::Take(t), [t, wait](Z::Unit) {
                return Z::ProcWorkflow::proc.Bind(
                    wait, [t](Z::Unit) { return Z::Proc<Z::Unit>::From(TM::EndPreemption(t)); });
            });
        };
        PM::Run(journey(preempted, PM::Passivate()))(p);
        // Makes sure that Take itself is what waits, with the continuation stored in the transact.
        // Otherwise the check at the end would pass without testing this case.
        ASSERT_TRUE(preempted->ProcCont.has_value());
        transacts.push_back(preempted);

        B::Transact<Z::Unit> origin{B::TransactId::New(std::nullopt, 0, 0), Z::Unit{}};
        const auto sibling = TM::Split(origin)(run).TransactId;
        // Both counts ask for three transacts and only one arrives at each, so the assembly and
        // the gathering, held in the same family set, are still open when the block ends.
        PM::Run(journey(origin.TransactId, TM::Assemble(origin.TransactId, 3)))(p);
        PM::Run(journey(sibling, TM::Gather(sibling, 3)))(p);
        transacts.push_back(origin.TransactId);
        transacts.push_back(sibling);
        family = origin.TransactId->AssemblySet;
    }
    // By now the run and the block's own strong pointers are gone, so a transact that is still
    // alive would be held by a circle of references.
    for (const auto& t : transacts) EXPECT_TRUE(t.expired());
    EXPECT_TRUE(family.expired());
}

}  // namespace
