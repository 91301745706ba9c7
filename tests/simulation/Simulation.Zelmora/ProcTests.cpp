// Process identifiers and process runs, and the elementary operations:
// holding, interruption, passivation, priorities, preemption, awaiting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProcTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Zelmora = Simulation::Zelmora;
namespace PM = Simulation::Zelmora::ProcModule;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Proc;
using Zelmora::ProcId;
using Zelmora::ProcIdPtr;
using Zelmora::Unit;
using ZelmoraTests::ProcFixture;

namespace {

// Each test gets its own run, because gtest builds a new fixture object per test. The helpers
// queue processes as events, RunUntil drives the queue, and the order of the log entries, written
// as tag@time/priority, is what the tests compare.
class ProcTest : public ::testing::Test, public ProcFixture {
protected:
    ProcIdPtr NewId() const { return ProcId::Create(run); }
    // Nothing of the process runs during this call. It starts inside an event at the given time
    // and priority, so the event's priority is also the one the process begins with. pid and m are
    // captured by value because the event outlives the call.
    void Start(double time, const ProcIdPtr& pid, Proc<Unit> m, std::int32_t priority = 0) {
        At(time, priority, [pid, m](const Point& p) { PM::RunUsingId(pid, m)(p); });
    }
    // f is evaluated when the process reaches this step, not when the sequence is built, so it
    // sees the state of the identifier at that moment.
    Proc<Unit> Check(const std::string& tag, std::function<std::string()> f) {
        return Proc<Unit>::From(Eventive<Unit>([this, tag, f](const Point& p) {
            log.push_back(Stamp(tag, p) + "=" + f());
            return Unit{};
        }));
    }
    static std::string Bool(bool b) { return b ? "true" : "false"; }
};

// The hold would last from 0 to 10 and is cut at 4. The process must resume at 4 with Interrupted
// set and no interruption time left, and must not resume again at 10.
TEST_F(ProcTest, InterruptedHoldResumesAtTheInterruptionAndNothingHappensAtItsEnd) {
    auto pid = NewId();
    Start(0, pid, Seq(PM::Hold(10), Check("resumed", [pid] {
                          auto t = PM::InterruptionTime(pid);
                          return Bool(pid->Interrupted) + "," + (t(Point{}) ? "some" : "none");
                      })));
    // The interrupter's entry comes before "resumed" although Interrupt was called first: the
    // resumption goes through the event queue and does not run inside the call.
    At(4, 0, [this, pid](const Point& p) {
        PM::Interrupt(pid)(p);
        PM::Interrupt(pid)(p);  // the second does nothing
        log.push_back(Stamp("interrupter", p));
    });
    // Marks the original end of the hold, so that a second resumption there would show up as an
    // extra entry next to this one.
    At(10, 0, [this](const Point& p) { log.push_back(Stamp("ten", p)); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("interrupter@4/0", "resumed@4/0=true,none", "ten@10/0"));
}

// The value is the planned end of the hold, 0 + 10 = 10, and not the time of the query at 3. At 11
// the hold is over and the result is empty.
TEST_F(ProcTest, InterruptionTimeIsTheEndOfTheCurrentHold) {
    auto pid = NewId();
    std::vector<std::optional<double>> seen;
    Start(0, pid, PM::Hold(10));
    At(3, 0, [&](const Point& p) { seen.push_back(PM::InterruptionTime(pid)(p)); });
    At(11, 0, [&](const Point& p) { seen.push_back(PM::InterruptionTime(pid)(p)); });
    RunUntil();
    EXPECT_THAT(seen, ElementsAre(std::optional<double>(10.0), std::nullopt));
}

// One schedule of preemptions applied to a hold of 10 that starts at 0, with the time at which the
// process must finish.
struct PreemptionCase {
    std::vector<std::pair<double, bool>> changes;  // time, begin (true) or end
    double expectedEnd;
};

class ProcPreemptionTest : public ProcTest, public ::testing::WithParamInterface<PreemptionCase> {};

// For the first case, 3 units are held before the preemption and 7 remain. The remainder starts
// again at 8, so the process ends at 8 + 7 = 15.
TEST_P(ProcPreemptionTest, PreemptedHoldContinuesAfterThePreemptionForItsRemainingTime) {
    auto pid = NewId();
    Start(0, pid, Seq(PM::Hold(10), Log("done")));
    // The init capture copies the structured binding, which C++17 does not let a lambda capture by
    // its plain name.
    for (auto [time, begin] : GetParam().changes)
        At(time, 0, [pid, begin = begin](const Point& p) {
            if (begin)
                pid->ContId->BeginPreemptionAt(p);
            else
                pid->ContId->EndPreemptionAt(p);
        });
    std::vector<std::string> flags;
    // The samples fall before, during and after the preemption. In the nested case 5.5 lies
    // between the second begin and the first end, and 9 is inside the resumed part of the hold,
    // where Interrupted must be false again.
    for (double t : {2.5, 5.5, 9.0})
        At(t, 0, [&, pid](const Point& p) {
            flags.push_back(Stamp("i", p) + "=" + Bool(pid->Interrupted));
        });
    RunUntil();
    // The expected time passes through the same Stamp as the logged one, so both are formatted
    // alike.
    EXPECT_THAT(log, ElementsAre(Stamp("done", At(GetParam().expectedEnd))));
    EXPECT_THAT(flags, ElementsAre("i@2.5/0=false", "i@5.5/0=true", "i@9/0=false"));
}

// The second case nests two preemptions. The end at 6 closes just the inner one; if it released
// the process, the hold would finish at 6 + 7 = 13 instead of 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcPreemptionTest,
    ::testing::Values(PreemptionCase{{{3, true}, {8, false}}, 15},
                      PreemptionCase{{{3, true}, {5, true}, {6, false}, {8, false}}, 15}));

// "other" is queued for the same time and priority after the start event. "after" must still come
// last, which shows that a zero hold yields to the queue instead of continuing directly.
TEST_F(ProcTest, HoldOfZeroResumesInALaterEventAtTheSameTime) {
    auto pid = NewId();
    Start(1, pid, Seq(Log("before"), PM::Hold(0), Log("after")));
    At(1, 0, [this](const Point& p) { log.push_back(Stamp("other", p)); });
    RunUntil();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), "after@1/0");
}

TEST_F(ProcTest, HoldRefusesANegativeSpanOrOneThatIsNotANumber) {
    struct Case {
        double dt;
        const char* message;
    };
    for (const Case& c :
         {Case{-1, "Cannot hold the process as the time period is negative."},
          Case{std::nan(""), "Cannot hold the process as the time period is not a number."}}) {
        // A fresh run for each case, so that the failure of one cannot disturb the queue count
        // checked for the next.
        ProcFixture f;
        auto pid = ProcId::Create(f.run);
        // The hold runs inside an event, so its error is expected to travel out through RunUntil.
        f.At(0, 0, [pid, dt = c.dt](const Point& p) { PM::RunUsingId(pid, PM::Hold(dt))(p); });
        try {
            f.RunUntil();
            ADD_FAILURE() << "no error for " << c.dt;
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A refused hold must leave no trace: neither a stored continuation that a later
        // interruption could resume, nor a resumption waiting in the queue.
        EXPECT_FALSE(pid->InterruptCont.has_value());
        EXPECT_EQ(f.run.EventQueue->Count(), 0);
    }
}

// The process passivates at priority 2 and the caller runs at 0. The resumption is queued with the
// priority held at passivation, so it appears after the caller as 7/2 and not as 7/0.
TEST_F(ProcTest, ReactivateResumesAfterTheCallerWithThePassivationPriority) {
    auto pid = NewId();
    Start(0, pid, Seq(PM::WithPriority(2), PM::Passivate(), Log("reactivated")));
    At(7, 0, [this, pid](const Point& p) {
        PM::Reactivate(pid)(p);
        log.push_back(Stamp("caller", p));
    });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("caller@7/0", "reactivated@7/2"));
}

// The process passivates at priority 0. A caller at 0 matches it, so the process continues within
// the call and logs first. A caller at 3 does not match, so the resumption is queued at 0 and
// follows the caller's entry.
TEST_F(ProcTest, ReactivateImmediatelyRunsTheProcessInsideTheCallAtThePassivationPriority) {
    for (std::int32_t callerPriority : {0, 3}) {
        ProcFixture f;
        auto pid = ProcId::Create(f.run);
        f.At(0, 0, [&f, pid](const Point& p) {
            PM::RunUsingId(pid, Seq(PM::Passivate(), f.Log("reactivated")))(p);
        });
        f.At(5, callerPriority, [&f, pid](const Point& p) {
            PM::ReactivateImmediately(pid)(p);
            f.log.push_back(Stamp("caller", p));
        });
        f.RunUntil();
        if (callerPriority == 0)
            EXPECT_THAT(f.log, ElementsAre("reactivated@5/0", "caller@5/0"));
        else
            EXPECT_THAT(f.log, ElementsAre("caller@5/3", "reactivated@5/0"));
    }
}

// The action reactivates the very process that runs it, which works because the continuation is
// stored before the action starts. "continued" comes first since the process runs nested inside
// ReactivateImmediately, before the action writes its own entry.
TEST_F(ProcTest, PassivateBeforeRunsItsActionAfterPassivating) {
    auto pid = NewId();
    Start(1, pid,
          Seq(PM::PassivateBefore(Eventive<Unit>([this, pid](const Point& p) {
                  PM::ReactivateImmediately(pid)(p);
                  log.push_back(Stamp("action", p));
                  return Unit{};
              })),
              Log("continued")));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("continued@1/0", "action@1/0"));
}

// Passivate is applied directly to an identifier, continuation parameters and a point, which
// allows two passivations of one identifier with separate recorders.
TEST_F(ProcTest, PassivatingTwiceIsRefusedAndKeepsTheStoredContinuation) {
    auto pid = NewId();
    auto r1 = std::make_shared<Recorded<Unit>>();
    auto r2 = std::make_shared<Recorded<Unit>>();
    const Point p = At(0);
    PM::Passivate()(pid, Record(r1, pid->ContId), p);
    try {
        PM::Passivate()(pid, Record(r2, pid->ContId), p);
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot passive the process twice.");
    }
    // Reactivate just queues the resumption, so the run has to be driven before the counts mean
    // anything. The first recorder must be the one resumed, as the refused call may not overwrite
    // its continuation.
    PM::Reactivate(pid)(p);
    RunUntil();
    EXPECT_EQ(r1->successes, 1);
    EXPECT_EQ(r2->successes, 0);
}

// The second start comes at 1, while the first process is still holding until 2. The refusal is
// thrown inside the call, where the event catches it, and the first process finishes undisturbed.
TEST_F(ProcTest, AnIdentifierStartsOneProcessOnly) {
    auto pid = NewId();
    Start(0, pid, Seq(PM::Hold(2), Log("first")));
    std::string error;
    At(1, 0, [&, pid](const Point& p) {
        try {
            PM::RunUsingId(pid, Log("second"))(p);
        } catch (const Corvanta::Base::Exception& e) {
            error = e.what();
        }
    });
    RunUntil();
    EXPECT_EQ(error, "Another process with the specified identifier has been started already.");
    EXPECT_THAT(log, ElementsAre("first@2/0"));
}

TEST_F(ProcTest, UsingIdOfAStartedIdentifierFailsBeforeAnythingElseEvenWhenCancelled) {
    auto pid = NewId();
    auto used = NewId();
    // Set by hand to put the identifier in the started state without running a process on it.
    used->Started = true;
    auto r = std::make_shared<Recorded<Unit>>();
    // The cancellation is pending on the calling process. If it were looked at before the
    // identifier check, the cancel continuation would run and no exception would be thrown.
    pid->ContId->InitiateCancellationAt(At(0));
    try {
        PM::UsingId(used, Log("body"))(pid, Record(r, pid->ContId), At(0));
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Another process with the specified identifier has been started already.");
    }
    EXPECT_EQ(r->cancels, 0);
    // The failed call must not consume the pending cancellation; it stays there for a later step
    // to act on.
    EXPECT_TRUE(pid->ContId->CancellationActivated());
}

TEST_F(ProcTest, ErrorOfUserCodeReachesTheErrorContinuationOnce) {
    auto pid = NewId();
    pid->Started = true;
    auto r = std::make_shared<Recorded<int>>();
    // The exception comes from the function given to Bind, while the next process is being
    // produced. It must reach the error continuation as a value instead of escaping through the
    // direct call below.
    auto m = Zelmora::ProcWorkflow::proc.Bind(
        Zelmora::ProcWorkflow::proc.Return(1),
        [](int) -> Proc<int> { throw Corvanta::Base::Exception("boom"); });
    m(pid, Record(r, pid->ContId), At(0));
    EXPECT_EQ(r->errors, 1);
    EXPECT_EQ(r->successes, 0);
    EXPECT_EQ(r->error, "boom");
}

// A process started through RunUsingId here has nobody to take its error, so the exception ends
// RunUntil itself.
TEST_F(ProcTest, UnhandledErrorLeavesTheRunAsAnException) {
    Start(1, NewId(), Seq(PM::Hold(1), Proc<Unit>::From(Eventive<Unit>([](const Point&) -> Unit {
                              throw Corvanta::Base::Exception("broken model");
                          }))));
    At(5, 0, [this](const Point& p) { log.push_back(Stamp("later", p)); });
    try {
        RunUntil();
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "broken model");
    }
    // The clock stays at the failing event, 1 + 1 = 2, and the event at 5 has not run. The failed
    // process must also be gone from the live count.
    EXPECT_DOUBLE_EQ(run.EventQueue->CurrentTime(), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Zelmora::LiveProcessCount(run), 0u);
}

// "after" must be skipped and just the cancel continuation called. Both other counters can only
// grow, so a sum of zero means that neither was used.
TEST_F(ProcTest, CancelRunsTheCancellationContinuationAndNothingAfter) {
    auto pid = NewId();
    pid->Started = true;
    auto r = std::make_shared<Recorded<Unit>>();
    Seq(Log("before"), PM::Cancel<Unit>(), Log("after"))(pid, Record(r, pid->ContId), At(3));
    EXPECT_THAT(log, ElementsAre("before@3/0"));
    EXPECT_EQ(r->cancels, 1);
    EXPECT_EQ(r->successes + r->errors, 0);

    // Once the cancellation has been consumed, Cancel cannot be effective.
    auto r2 = std::make_shared<Recorded<Unit>>();
    // The same identifier is reused on purpose: its cancellation was consumed by the first
    // sequence, so this call must report an error, not a second cancel.
    PM::Cancel<Unit>()(pid, Record(r2, pid->ContId), At(3));
    EXPECT_EQ(r2->errors, 1);
    EXPECT_EQ(r2->error, "The process must be cancelled already.");
}

// The reaction of a process to its identifier's events behaves as the
// subscription made when the process started: handlers subscribed later run
// before it (they still see the hold), handlers subscribed earlier after it.
TEST_F(ProcTest, HandlersOfTheIdentifierRunAroundTheProcessesReactionInSubscriptionOrder) {
    for (const bool subscribeFirst : {true, false}) {
        SCOPED_TRACE(subscribeFirst);
        // Both rounds share one fixture, and so one run and one log.
        log.clear();
        auto pid = NewId();
        // The handler reaches the identifier weakly: the identifier keeps it.
        auto watch = [this, pid](const Point& p) {
            const Zelmora::ProcIdWeakPtr weak = pid;
            return pid->ContId->Signal().Subscribe(
                Zelmora::SignalHandler<Zelmora::ContEvent>([this, weak](const Zelmora::ContEvent& e, const Point& q) {
                    const auto id = weak.lock();
                    // InterruptCont is still set as long as the process has not reacted, so the
                    // suffix tells whether this handler ran before or after the process's own
                    // reaction.
                    log.push_back(Stamp(Zelmora::ToString(e), q) + (id && id->InterruptCont ? " holding" : " interrupted"));
                }),
                p);
        };
        // The second round starts at 100 because the first has already driven the run to 20.
        const double t0 = subscribeFirst ? 0 : 100;
        // Queued ahead of Start for the same time and priority, so the handler subscribes before
        // the process does. In the other round it subscribes one unit into the hold.
        if (subscribeFirst) At(t0, 0, [watch](const Point& p) { watch(p); });
        Start(t0, pid, Seq(PM::Hold(10), Log("done")));
        if (!subscribeFirst) At(t0 + 1, 0, [watch](const Point& p) { watch(p); });
        At(t0 + 2, 0, [pid](const Point& p) { pid->ContId->InitiateCancellationAt(p); });
        RunUntil(t0 + 20);
        // The cancellation at t0 + 2 cuts a hold that would end at t0 + 10, so a "done" entry
        // would mean that the process survived it.
        EXPECT_THAT(log, ElementsAre(Stamp("ContCancellationInitiating", At(t0 + 2)) +
                                     (subscribeFirst ? " interrupted" : " holding")));
        EXPECT_EQ(Zelmora::LiveProcessCount(run), 0u);
    }
}

TEST_F(ProcTest, IdIsReturnedEvenWhenCancellationIsActivatedAndTheNextStepCancels) {
    auto pid = NewId();
    pid->Started = true;
    pid->ContId->InitiateCancellationAt(At(0));
    auto r = std::make_shared<Recorded<Unit>>();
    auto c = Record(r, pid->ContId);
    ProcIdPtr seen;
    // The continuation takes the place of the next step: it keeps the identifier and then runs Log
    // with the recorded parameters. Sharing c.Aux gives both steps the same error and cancel
    // continuations.
    Zelmora::ContParams<ProcIdPtr> k{[&, c](ProcIdPtr id, const Point& p) {
                                         seen = id;
                                         Log("next")(pid, c, p);
                                     },
                                     c.Aux};
    // Id passes the identifier on without acting on the pending cancellation. Log does act on it,
    // so the log stays empty and the cancel is counted once.
    PM::Id()(pid, k, At(0));
    EXPECT_EQ(seen, pid);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r->cancels, 1);
}

TEST_F(ProcTest, CancellingTheOuterProcessInterruptsItsSubProcessAndCancelsBoth) {
    auto outer = NewId();
    auto sub = NewId();
    auto r = std::make_shared<Recorded<Unit>>();
    At(0, 0, [&](const Point& p) {
        // The process is called by hand so that the recorder receives its outcome, with the
        // identifier prepared first for the later cancellation to reach the process.
        Zelmora::PrepareProcId(outer, p);
        Seq(PM::UsingId(sub, Seq(PM::Hold(10), Log("sub done"))), Log("after"))(
            outer, Record(r, outer->ContId), p);
    });
    At(4, 0, [outer](const Point& p) { outer->ContId->InitiateCancellationAt(p); });
    RunUntil();
    EXPECT_TRUE(log.empty());
    // A single cancel at 4 shows that the outer process did not wait for the sub-process's hold to
    // end at 10, and the last check shows that the cancellation was passed on to the sub-process.
    EXPECT_THAT(r->points, ElementsAre("cancel@4/0"));
    EXPECT_TRUE(sub->ContId->IsCancellationInitiated());
}

// The run is driven to 1000, yet the cancel is stamped 6, so the process stays suspended until it
// is cancelled and ends at that moment.
TEST_F(ProcTest, NeverEndsOnlyByCancellationAtTheTimeOfTheCancellation) {
    auto pid = NewId();
    auto r = std::make_shared<Recorded<Unit>>();
    At(0, 0, [&](const Point& p) {
        Zelmora::PrepareProcId(pid, p);
        Seq(Log("start"), PM::Never<Unit>(), Log("never"))(pid, Record(r, pid->ContId), p);
    });
    At(6, 0, [pid](const Point& p) { pid->ContId->InitiateCancellationAt(p); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("start@0/0"));
    EXPECT_THAT(r->points, ElementsAre("cancel@6/0"));
}

TEST_F(ProcTest, TransferAbandonsTheRestAndAnErrorOfTheNewProcessLeavesTheRun) {
    auto pid = NewId();
    // "never" belongs to the sequence that gave up control, so it must not run even though the new
    // process ends normally at 0 + 1 = 1.
    Start(0, pid, Seq(Log("a"), PM::Transfer<Unit>(Seq(PM::Hold(1), Log("b"))), Log("never")));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("a@0/0", "b@1/0"));

    Start(2, NewId(),
          Seq(PM::Transfer<Unit>(Proc<Unit>::From(Eventive<Unit>(
                  [](const Point&) -> Unit { throw Corvanta::Base::Exception("in m"); }))),
              Log("never")));
    EXPECT_THROW(RunUntil(), Corvanta::Base::Exception);
}

TEST_F(ProcTest, WithPriorityOfTheCurrentPriorityQueuesNothing) {
    auto pid = NewId();
    // Starts at a value that no queue count can have, so the test fails if the counting step is
    // not reached.
    std::int32_t count = -1;
    Start(1, pid,
          Seq(PM::WithPriority(0), Proc<Unit>::From(Eventive<Unit>([&](const Point& p) {
                  // The start event has already left the queue, so a count of 0 means that asking
                  // for the current priority continued directly. The change to 4 does go through
                  // the queue, at the same time 1.
                  count = p.Run->EventQueue->Count();
                  return Unit{};
              })),
              PM::WithPriority(4), Log("raised")));
    RunUntil();
    EXPECT_EQ(count, 0);
    EXPECT_THAT(log, ElementsAre("raised@1/4"));
}

// The process waits at priority 1 and the triggers happen at 0. The value arrives through the
// queue, after "triggered" and at the waiting priority; the second value is ignored and the
// subscription is released.
TEST_F(ProcTest, AwaitTakesTheFirstValueThroughTheEventQueueAtThePriorityOfTheWait) {
    auto source = Zelmora::SignalSource<int>::Create()(run);
    auto pid = NewId();
    Start(
        0, pid,
        Zelmora::ProcWorkflow::proc.Bind(PM::Await(source.Publish()),
                                         [this](int v) { return Log("got " + std::to_string(v)); }),
        1);
    At(5, 0, [&](const Point& p) {
        source.Trigger(1, p);
        source.Trigger(2, p);
        log.push_back(Stamp("triggered", p));
    });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("triggered@5/0", "got 1@5/1"));
    EXPECT_EQ(source.SubscriptionCount(), 0);
}

TEST_F(ProcTest, CancellingAnAwaitingProcessUnsubscribesItAndCancels) {
    auto source = Zelmora::SignalSource<int>::Create()(run);
    auto pid = NewId();
    auto r = std::make_shared<Recorded<Unit>>();
    At(0, 0, [&](const Point& p) {
        Zelmora::PrepareProcId(pid, p);
        Zelmora::ProcWorkflow::proc.Bind(PM::Await(source.Publish()), [this](int) {
            return Log("got");
        })(pid, Record(r, pid->ContId), p);
    });
    At(3, 0, [pid](const Point& p) { pid->ContId->InitiateCancellationAt(p); });
    // Fires after the cancellation at 3. The process must have unsubscribed by then, or "got"
    // would be logged at 4.
    At(4, 0, [&](const Point& p) { source.Trigger(1, p); });
    RunUntil();
    EXPECT_TRUE(log.empty());
    EXPECT_THAT(r->points, ElementsAre("cancel@3/0"));
    EXPECT_EQ(source.SubscriptionCount(), 0);
}

// The preemption lasts from 2 to 6 and the reactivation falls inside it at 3. The wake-up must
// neither run at 3 nor get lost: it takes effect when the preemption ends.
TEST_F(ProcTest, APassiveProcessReactivatedWhilePreemptedWaitsForTheEnd) {
    auto pid = NewId();
    Start(0, pid, Seq(PM::Passivate(), Log("woken")));
    At(2, 0, [pid](const Point& p) { pid->ContId->BeginPreemptionAt(p); });
    At(3, 0, [pid](const Point& p) { PM::Reactivate(pid)(p); });
    At(6, 0, [pid](const Point& p) { pid->ContId->EndPreemptionAt(p); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("woken@6/0"));
}

}  // namespace
