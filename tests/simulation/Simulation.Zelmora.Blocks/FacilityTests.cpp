// Facilities: seizing and releasing, the three chains, interruption and
// removal by preemption, the release errors and the statistics.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "tests/simulation/Simulation.Zelmora.Blocks/BlocksFixture.h"

namespace BlocksTests {
namespace {

namespace FM = B::FacilityModule;
using Z::Proc;
using Z::Unit;
using T = B::Transact<Unit>;
using Mode = B::FacilityPreemptMode<Unit>;

// Lets transacts compete for one facility and checks who owns it when, and what the statistics say
// afterwards. Use describes a whole visit as one process: take the transact, get the facility,
// hold, give it back, with a log entry after getting and after holding. Tests start such visits at
// chosen times and add plain events that read the counters or act in between. Stamps end in the
// priority under which the step ran, which is that of the transact once it is taken.
class FacilityTest : public BlocksFixture {
protected:
    // The base class is constructed before this member, so the run behind At(0) already exists
    // here.
    B::FacilityPtr<Unit> f = FM::Create<Unit>()(At(0));

    static T NewT(std::int32_t priority = 0) { return T{NewTransact(priority), Unit{}}; }

    static Proc<Unit> Take(const T& t) { return B::TransactModule::Take(t.TransactId); }
    static Proc<Unit> Hold(double dt) { return Z::ProcModule::Hold(dt); }
    static Proc<Unit> Do(Z::Eventive<Unit> e) { return Proc<Unit>::From(std::move(e)); }

    static Mode Interrupting() { return Mode::Default(); }
    // Only PriorityMode is switched on; the other settings keep their initial values.
    static Mode ByPriority() {
        Mode m;
        m.PriorityMode = true;
        return m;
    }

    // The transact takes the facility, holds it for dt and gives it back.
    Proc<Unit> Use(const std::string& tag, const T& t, double dt,
                   std::optional<Mode> preempt = std::nullopt) {
        // The two ways must stay paired: a seized facility is given back by Release and a
        // preempted one by Return_. Crossing them raises the mismatch error tested further down.
        Proc<Unit> get = preempt ? FM::Preempt(t, *preempt, f) : FM::Seize(t, f);
        Proc<Unit> give = preempt ? Do(FM::Return_(t, f)) : Do(FM::Release(t, f));
        // Take has to come first, since it ties the process to the transact for which the facility
        // is then requested. Catching surrounds the whole visit, so an error at any step ends it
        // with one log entry.
        return Catching(tag,
                        Seq(Take(t), get, Log(tag + " got"), Hold(dt), Log(tag + " done"), give));
    }
};

TEST_F(FacilityTest, WaitersGetTheFacilityInTurnAtTheTimeOfTheRelease) {
    Start(0, 0, Use("a", NewT(), 3));
    Start(1, 0, Use("b", NewT(), 3));
    Start(2, 0, Use("c", NewT(1), 1));  // a larger priority overtakes b
    RunUntil();
    // a holds from 0 to 3, c from 3 to 4 and b from 4 to 7, each new owner starting at the time of
    // the release.
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/0", "a done@3/0", "c got@3/1", "c done@4/1",
                                             "b got@4/0", "b done@7/0"}));
    EXPECT_EQ(f->CaptureCount(), 3);
    // Count is the free capacity: 1 when nobody owns the facility, 0 while it is owned.
    EXPECT_EQ(f->Count(), 1);
    EXPECT_EQ(f->QueueCount(), 0);
    // a waits 0, c from 2 to 3, b from 1 to 4. The immediate capture is also recorded, which makes
    // three observations.
    EXPECT_DOUBLE_EQ(f->TotalWaitTime(), 0 + 1 + 3);
    EXPECT_EQ(f->WaitTime().Count(), 3);
    EXPECT_DOUBLE_EQ(f->TotalHoldingTime(), 7);
    EXPECT_EQ(f->HoldingTime().Count(), 3);
    // Both b and c are waiting between 2 and 3.
    EXPECT_EQ(f->QueueCountStats().Maximum(), 2);
    // Owned from 0 to 7 without a free moment between owners.
    EXPECT_DOUBLE_EQ(f->UtilisationCountStats().Add(7, 0).Mean(), 1.0);
}

// Runs f in the release of the transact, after the facility became free
// and before the event that hands it on.
void OnRelease(const B::FacilityPtr<Unit>& f, const Z::Point& p0,
               std::function<void(const Z::Point&)> f1) {
    // The flag is shared because the handler outlives this function.
    auto done = std::make_shared<bool>(false);
    FM::CountChanged(f).Subscribe(
        Z::SignalHandler<std::int32_t>([done, f1](const std::int32_t& v, const Z::Point& p) {
            // The signal also reports the captures, where the count falls to 0. Only the first
            // rise to 1 is of interest.
            if (v != 1 || *done) return;
            *done = true;
            // The flag is already set at this point, so later releases, including that of a
            // process started by f1, do not run f1 again.
            f1(p);
        }),
        p0);
}

TEST_F(FacilityTest, AfterAReleaseTheFacilityIsFreeUntilTheCaptureEventAndASeizeQueuesBehind) {
    const T a = NewT(), b = NewT(), c = NewT();
    Start(0, 0, Use("a", a, 2));
    Start(1, 0, Use("b", b, 2));
    std::vector<std::int32_t> counts;
    // Inside the release at time 2 the count is already 1, yet c does not take the facility past
    // b: it queues, and the queue count becomes 2. b then holds from 2 to 4 and c from 4 to 5.
    OnRelease(f, At(0), [&](const Z::Point& p) {
        counts.push_back(FM::Count(f)(p));
        Z::ProcModule::Run(Use("c", c, 1))(p);
        counts.push_back(FM::QueueCount(f)(p));
    });
    RunUntil();
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/0", "a done@2/0", "b got@2/0", "b done@4/0",
                                             "c got@4/0", "c done@5/0"}));
}

TEST_F(FacilityTest, APreemptionAtTheReleaseTimeTakesTheFacilityBeforeTheWaiters) {
    Start(0, 0, Use("a", NewT(), 2));
    Start(1, 0, Use("b", NewT(), 2));
    // Unlike a seize in the same moment, the preemption gets the free facility at once. b, waiting
    // since 1, has to wait until p returns it at 3.
    OnRelease(f, At(0), [&](const Z::Point& p) {
        Z::ProcModule::Run(Use("p", NewT(), 1, Interrupting()))(p);
    });
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/0", "a done@2/0", "p got@2/0", "p done@3/0",
                                             "b got@3/0", "b done@5/0"}));
    EXPECT_EQ(f->CaptureCount(), 3);
}

TEST_F(FacilityTest, AnInterruptedOwnerGetsTheFacilityBackWithTheRestOfItsHold) {
    const T a = NewT(), b = NewT();
    Start(0, 0, Use("a", a, 10));
    Start(4, 0, Use("b", b, 2, Interrupting()));
    std::vector<std::int32_t> seen;
    // Sampled while b owns and a is interrupted: two captures, a counted in the queue, nothing
    // free, one in use, and the flag set.
    At(5, 0, [&](const Z::Point& p) {
        seen = {FM::CaptureCount(f)(p), FM::QueueCount(f)(p), FM::Count(f)(p),
                FM::UtilisationCount(f)(p), FM::IsInterrupted(f)(p) ? 1 : 0};
    });
    RunUntil();
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 1, 0, 1, 1}));
    // a has held 4 of its 10 units when b comes, so 6 are left. They run from b's return at 6 to
    // 12. There is no second "a got", because a continues its hold and does not seize again.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a got@0/0", "b got@4/0", "b done@6/0", "a done@12/0"}));
    // Getting it back is no new capture; the wait is the time interrupted.
    EXPECT_EQ(f->CaptureCount(), 2);
    // The three observations are 0 for a, 0 for b and 2 for a's interruption from 4 to 6.
    EXPECT_EQ(f->WaitTime().Count(), 3);
    EXPECT_DOUBLE_EQ(f->TotalWaitTime(), 2);
    // a held 4 + 6 in one ownership, recorded once; b held 2.
    EXPECT_EQ(f->HoldingTime().Count(), 2);
    EXPECT_DOUBLE_EQ(f->HoldingTime().Maximum(), 10);
    EXPECT_DOUBLE_EQ(f->TotalHoldingTime(), 12);
}

TEST_F(FacilityTest, AThirdInterruptingPreemptionWaitsInThePendingChain) {
    Start(0, 0, Use("a", NewT(), 10, Interrupting()));  // free: preempting, not interrupting
    Start(1, 0, Use("b", NewT(), 5, Interrupting()));   // interrupts a
    Start(2, 0, Use("c", NewT(), 1, Interrupting()));   // b is interrupting: pending
    std::vector<std::int32_t> chains;
    // Time 3 lies between c's request at 2 and b's return at 6, so c is pending and a interrupted
    // at once.
    At(3, 0, [&](const Z::Point&) {
        chains = {f->PendingChainCount(), f->InterruptChainCount(), f->DelayChainCount()};
    });
    RunUntil();
    EXPECT_EQ(chains, (std::vector<std::int32_t>{1, 1, 0}));
    // The pending preemption comes before the interrupted owner, which
    // then holds the 9 units of time left.
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/0", "b got@1/0", "b done@6/0", "c got@6/0",
                                             "c done@7/0", "a done@16/0"}));
}

TEST_F(FacilityTest, InPriorityModeAnEqualPriorityWaitsAndThenCountsAsInterrupted) {
    Start(0, 0, Use("a", NewT(1), 3));
    Start(1, 0, Use("b", NewT(1), 1, ByPriority()));
    // b has the priority of a and must wait, while h takes over at 1. a then has 2 units left and
    // resumes at 2, before b, so it ends at 4.
    Start(1, 0, Use("h", NewT(2), 1, ByPriority()));  // strictly higher: interrupts a
    std::vector<std::int32_t> interrupted;
    // b is the owner at 4.5 and the flag is set, although it got the facility by waiting and no
    // owner is interrupted any more.
    At(4.5, 0, [&](const Z::Point& p) { interrupted.push_back(FM::IsInterrupted(f)(p)); });
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/1", "h got@1/2", "h done@2/2", "a done@4/1",
                                             "b got@4/1", "b done@5/1"}));
    EXPECT_EQ(interrupted, (std::vector<std::int32_t>{1}));
}

TEST_F(FacilityTest, ReleaseErrorsLeaveTheFacilityAsItWas) {
    const T a = NewT(), b = NewT(), c = NewT();
    std::vector<std::string> errors;
    auto tryRun = [&](const Z::Eventive<Unit>& e, const Z::Point& p) {
        // Only this exception type is caught; another type would escape and fail the test. A call
        // that succeeds adds "no error" to the list.
        errors.push_back(ErrorOf<Corvanta::Base::InvalidOperationException>([&] { e(p); }));
    };
    At(0, 0, [&](const Z::Point& p) { tryRun(FM::Release(a, f), p); });
    // These processes end right after getting the facility. Ownership stays with the transact, so
    // the events below can release it from outside.
    Start(1, 0, Seq(Take(a), FM::Seize(a, f)));
    Start(1, 0, Seq(Take(b), FM::Preempt(b, Interrupting(), f)));  // interrupts a
    std::string before, after;
    At(2, 0, [&](const Z::Point& p) {
        // The texts before and after enclose three failing calls, so a partial change made by one
        // of them would show as a difference.
        before = f->ToString();
        tryRun(FM::Release(c, f), p);
        tryRun(FM::Release(b, f), p);  // b preempted
        tryRun(FM::Return_(a, f), p);  // a is not the owner
        after = f->ToString();
        // This succeeds and hands the facility back to the interrupted a, which makes a the owner
        // for the checks at time 3.
        FM::ReleaseOrReturn(b, f)(p);  // accepts the preempting owner
    });
    At(3, 0, [&](const Z::Point& p) {
        tryRun(FM::Return_(a, f), p);  // a seized
        // The same call works for an owner that seized, and leaves the facility free.
        FM::ReleaseOrReturn(a, f)(p);
    });
    RunUntil();
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "There is no owner of the facility", "The facility has another owner",
                  "The mismatch of the release and return", "The facility has another owner",
                  "The mismatch of the release and return"}));
    EXPECT_EQ(before, after);
    EXPECT_EQ(f->Count(), 1);
    EXPECT_FALSE(f->Owner());
}

TEST_F(FacilityTest, RemovingAnOwnerWithoutTransferFailsAndChangesNothing) {
    const T a = NewT(), b = NewT();
    Start(0, 0, Use("a", a, 5));
    Mode remove;
    // RemoveMode is set without a Transfer, which is an error once there is an owner to remove.
    remove.RemoveMode = true;
    std::string before, after;
    // The priorities 1, 0 and -1 separate the three events of time 1, so the two texts are taken
    // on either side of the preemption.
    At(1, 1, [&](const Z::Point&) { before = f->ToString(); });
    Start(1, 0, Catching("b", Seq(Take(b), FM::Preempt(b, remove, f), Log("b got"))));
    At(1, -1, [&](const Z::Point&) { after = f->ToString(); });
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "a got@0/0",
                       "b: The transfer destination is not specified for the removed preempted "
                       "transact",
                       "a done@5/0"}));
    EXPECT_EQ(before, after);
    EXPECT_EQ(f->CaptureCount(), 1);
    EXPECT_DOUBLE_EQ(f->TotalHoldingTime(), 5);
}

TEST_F(FacilityTest, ARemovedOwnerGoesToItsTransferWithTheRestOfItsHold) {
    const T a = NewT(), b = NewT();
    Start(0, 0, Use("a", a, 5));
    Mode remove;
    remove.RemoveMode = true;
    // The transfer receives the removed transact and the rest of its hold, if it had one, and
    // returns the process in which it goes on.
    remove.Transfer = B::FacilityPreemptTransfer<Unit>([this](T, std::optional<double> rem) {
        return Log("a moved, rest " + (rem ? Corvanta::Base::FormatDouble(*rem) : "none"));
    });
    Start(2, 0, Use("b", b, 1, remove));
    RunUntil();
    // a has held 2 of 5 units, so 3 are passed on. Its "done" is absent because the original visit
    // does not continue after the removal.
    EXPECT_EQ(log, (std::vector<std::string>{"a got@0/0", "a moved, rest 3@2/0", "b got@2/0",
                                             "b done@3/0"}));
    EXPECT_EQ(f->CaptureCount(), 2);
    EXPECT_EQ(f->QueueCount(), 0);
    // The removed owner's 2 units still count as holding time, next to b's 1.
    EXPECT_DOUBLE_EQ(f->TotalHoldingTime(), 2 + 1);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(FacilityTest, ACancelledWaiterIsSkippedAndCountersSignal) {
    std::vector<std::int32_t> queueCounts;
    FM::QueueCountChanged(f).Subscribe(
        Z::SignalHandler<std::int32_t>(
            [&](const std::int32_t& v, const Z::Point&) { queueCounts.push_back(v); }),
        At(0));
    int changes = 0;
    FM::Changed_(f).Subscribe(
        Z::SignalHandler<Unit>([&](const Unit&, const Z::Point&) { ++changes; }), At(0));
    Start(0, 0, Use("a", NewT(), 3));
    auto pid = Start(1, 0, Use("b", NewT(), 1));
    Start(2, 0, Use("c", NewT(), 1));
    // At this moment b is first in the queue, with c behind it.
    At(2.5, 0, [pid](const Z::Point& p) { pid->ContId->InitiateCancellationAt(p); });
    RunUntil();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a got@0/0", "a done@3/0", "c got@3/0", "c done@4/0"}));
    // The cancelled waiter stays counted until the capture reaches it.
    EXPECT_EQ(queueCounts, (std::vector<std::int32_t>{1, 2, 1, 0}));
    // Count, capture and utilisation twice per capture, queue count 4 times.
    EXPECT_EQ(changes, 2 * 4 + 2 + 4);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

}  // namespace
}  // namespace BlocksTests
