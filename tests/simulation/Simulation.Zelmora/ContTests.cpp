// Continuation identifiers (cancellation, preemption, links) and the
// continuation operations: re-prioritising, re-entering, sleeping, freezing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Cont.h"

namespace Zelmora = Simulation::Zelmora;
namespace CI = Simulation::Zelmora::ContInvoke;
using ::testing::ElementsAre;
using Zelmora::ContEvent;
using Zelmora::ContId;
using Zelmora::Point;
using Zelmora::Unit;
using ZelmoraTests::ProcFixture;

namespace {

// Records every event that id's signal raises, stamped as name@time/priority, so a test can check
// both the order of the events and the instant of each. The base ProcFixture is constructed before
// the members, which is why the initialiser of id can already use run.
class ContTest : public ::testing::Test, public ProcFixture {
protected:
    Zelmora::ContIdPtr id = ContId::Create()(run);
    std::vector<std::string> events;

    ContTest() {
        // Subscribed in the constructor body, when id and events both exist. The handler captures
        // this and writes to events, so the list holds everything raised from the first line of a
        // test.
        id->Signal().Subscribe(
            Zelmora::SignalHandler<ContEvent>([this](const ContEvent& e, const Point& p) {
                events.push_back(Stamp(Zelmora::ToString(e), p));
            }),
            At(0));
    }
};

TEST_F(ContTest, CancellationIsInitiatedOnceAndItsActivationConsumedOnce) {
    id->InitiateCancellation()(At(1));
    EXPECT_TRUE(id->CancellationInitiated()(At(1)));
    EXPECT_TRUE(id->CancellationActivated());
    id->DeactivateCancellation();
    // The activation was consumed by the line above, and a second initiation must not set it
    // again. It raises no event either, so the list stops at the one stamped 1/0.
    id->InitiateCancellation()(At(2));
    EXPECT_FALSE(id->CancellationActivated());
    EXPECT_THAT(events, ElementsAre("ContCancellationInitiating@1/0"));
}

// Preemptions are counted, and an event goes out just when the count leaves zero or comes back to
// it. Here the count runs 1, 2, 1, 0 at times 1 to 4, which gives a beginning at 1 and an ending
// at 4 but nothing at 2 or 3.
TEST_F(ContTest, NestedPreemptionsRaiseOneBeginningAndOneEndingAndNoneAfterCancellation) {
    id->BeginPreemption()(At(1));
    id->BeginPreemption()(At(2));
    EXPECT_TRUE(id->PreemptionBegun()(At(2)));
    id->EndPreemption()(At(3));
    id->EndPreemption()(At(4));
    EXPECT_FALSE(id->PreemptionBegun()(At(4)));
    id->InitiateCancellationAt(At(5));
    // Once cancellation is initiated a preemption is ignored altogether: the count stays 0, so no
    // matching end is needed, and no event is stamped 6.
    id->BeginPreemption()(At(6));
    EXPECT_EQ(id->PreemptionCount(), 0);
    EXPECT_THAT(events, ElementsAre("ContPreemptionBeginning@1/0", "ContPreemptionEnding@4/0",
                                    "ContCancellationInitiating@5/0"));
}

TEST_F(ContTest, BindLinksCancellationBothWaysUntilDisposed) {
    // Each pass binds a fresh pair and cancels from one side, because an identifier that has been
    // cancelled once could not show the link working in the other direction.
    for (bool fromA : {true, false}) {
        auto a = ContId::Create(run);
        auto b = ContId::Create(run);
        auto link = a->Bind({b})(At(0));
        (fromA ? a : b)->InitiateCancellationAt(At(1));
        EXPECT_TRUE(a->IsCancellationInitiated());
        EXPECT_TRUE(b->IsCancellationInitiated());
    }
    auto a = ContId::Create(run);
    auto b = ContId::Create(run);
    // The link is cut before either side is cancelled. One pair cancels from the binding side and
    // the next from the bound side, as disposal has to end both directions.
    a->Bind({b})(At(0)).Dispose();
    a->InitiateCancellationAt(At(1));
    EXPECT_FALSE(b->IsCancellationInitiated());
    auto c = ContId::Create(run);
    auto d = ContId::Create(run);
    c->Bind({d})(At(0)).Dispose();
    d->InitiateCancellationAt(At(1));
    EXPECT_FALSE(c->IsCancellationInitiated());
}

TEST_F(ContTest, SubstitutedPriorityGoesOnAtOnceOrByAnEventWithThatPriority) {
    auto r = std::make_shared<Recorded<int>>();
    auto c = CI::substituteContPriority(Record(r, id), 5);
    // The point already has priority 5, so the continuation runs inside this call and is recorded
    // before the queue has run.
    c.Cont(1, At(2, 5));
    EXPECT_THAT(r->points, ElementsAre("ok@2/5"));
    // Priority 0 differs from 5, so the call only enqueues an event at time 3 with priority 5. The
    // success count therefore stays 1 until RunUntil, and the second stamp reads 3/5 rather than
    // 3/0.
    c.Cont(1, At(3, 0));
    EXPECT_EQ(r->successes, 1);
    RunUntil();
    EXPECT_THAT(r->points, ElementsAre("ok@2/5", "ok@3/5"));
}

TEST_F(ContTest, ReenterResumesInALaterEventNeverInsideTheCall) {
    auto r = std::make_shared<Recorded<int>>();
    At(1, 0, [&](const Point& p) {
        CI::reenterCont(Record(r, id), 7, p);
        // Still inside the event that asked for the re-entry. The resumption is a separate event
        // at the same modelling time, hence the stamp 1/0 once the queue runs on.
        EXPECT_EQ(r->successes, 0);
    });
    RunUntil();
    EXPECT_THAT(r->points, ElementsAre("ok@1/0"));
}

TEST_F(ContTest, ASleepingContinuationWakesAfterThePreemptionOrCancels) {
    auto r = std::make_shared<Recorded<int>>();
    At(1, 0, [&](const Point& p) {
        id->BeginPreemptionAt(p);
        // Re-entering while preempted puts the continuation to sleep instead of resuming it at
        // time 1; the end of the preemption at 4 wakes it.
        CI::reenterCont(Record(r, id), 7, p);
    });
    At(4, 0, [&](const Point& p) { id->EndPreemptionAt(p); });
    // Stops at 10 so that the first scenario is finished, with the preemption ended, before the
    // second one reuses the same id from time 11.
    RunUntil(10);
    EXPECT_THAT(r->points, ElementsAre("ok@4/0"));

    auto r2 = std::make_shared<Recorded<int>>();
    At(11, 0, [&](const Point& p) {
        id->BeginPreemptionAt(p);
        CI::sleepCont(Record(r2, id), 7, p);
    });
    At(12, 0, [&](const Point& p) { id->InitiateCancellationAt(p); });
    // The cancellation at 12 has already resumed the continuation, so this later end must not
    // resume it a second time; the single stamp checks that.
    At(13, 0, [&](const Point& p) { id->EndPreemptionAt(p); });
    RunUntil();
    EXPECT_THAT(r2->points, ElementsAre("cancel@12/0"));
}

// A continuation put to sleep expects the preemption to end or a cancellation to arrive. Here no
// preemption is under way when it falls asleep, so the first event it sees is a beginning, and the
// exception passes out through the signal to the caller of BeginPreemptionAt.
TEST_F(ContTest, ASleepingContinuationThatSeesANewPreemptionFails) {
    auto r = std::make_shared<Recorded<int>>();
    CI::sleepCont(Record(r, id), 1, At(0));
    try {
        id->BeginPreemptionAt(At(1));
        // Reached only if nothing was thrown; it marks the test as failed without leaving the
        // block.
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "The computation was already preempted.");
    }
}

TEST_F(ContTest, AFrozenContinuationIsYieldedOnceAndNotAfterCancellation) {
    auto r = std::make_shared<Recorded<int>>();
    auto fc = CI::freezeCont(Record(r, id), At(0, 3));
    auto c = fc.Comp(At(1));
    ASSERT_TRUE(c.has_value());
    // The first unfreezing took the continuation out, so a second attempt at the same point yields
    // nothing. This keeps it from being resumed twice.
    EXPECT_FALSE(fc.Comp(At(1)).has_value());
    // Called with priority 3, that of the point where it was frozen, and recorded at once with no
    // run of the queue in between.
    c->Cont(2, At(1, 3));
    EXPECT_THAT(r->points, ElementsAre("ok@1/3"));

    auto r2 = std::make_shared<Recorded<int>>();
    auto fc2 = CI::freezeCont(Record(r2, id), At(2));
    // Cancelling a frozen continuation resumes it as cancelled at that moment, 3/0, without
    // waiting for anyone to unfreeze it. The attempt at 4 then finds nothing left.
    At(3, 0, [&](const Point& p) { id->InitiateCancellationAt(p); });
    RunUntil(4);
    EXPECT_FALSE(fc2.Comp(At(4)).has_value());
    EXPECT_THAT(r2->points, ElementsAre("cancel@3/0"));
}

// Unfreezing during a preemption hands back no continuation. The computation given as the last
// argument runs instead once the preemption ends, at 5/0, and the recorded continuation gets no
// success.
TEST_F(ContTest, AReenteringFrozenContinuationUnfrozenWhilePreemptedRunsItsReentering) {
    auto r = std::make_shared<Recorded<int>>();
    auto fc = CI::freezeContReentering(Record(r, id), 1, At(0),
                                       Zelmora::Eventive<Unit>([this](const Point& p) {
                                           log.push_back(Stamp("reentering", p));
                                           return Unit{};
                                       }));
    At(2, 0, [&](const Point& p) {
        id->BeginPreemptionAt(p);
        EXPECT_FALSE(fc.Comp(p).has_value());
    });
    At(5, 0, [&](const Point& p) { id->EndPreemptionAt(p); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("reentering@5/0"));
    EXPECT_EQ(r->successes, 0);
}

// An identifier that nothing has subscribed to yet: its first watcher waits
// in the identifier's own slot.
class WatchTest : public ::testing::Test, public ProcFixture {
protected:
    Zelmora::ContIdPtr id = ContId::Create(run);
    // React is a plain function with no captures, so it reaches the current fixture's log through
    // this static pointer. The constructor sets it and the destructor clears it, so that it never
    // points into a destroyed fixture.
    static inline std::vector<std::string>* calls = nullptr;

    WatchTest() { calls = &log; }
    ~WatchTest() override { calls = nullptr; }

    // The tag is captured by value because the watcher is called long after this function has
    // returned.
    ContId::Watcher Logging(std::string tag) {
        return [this, tag](ContEvent, const Point&) { log.push_back(tag); };
    }
    Zelmora::Disposable Subscribe(std::string tag) {
        return id->Signal().Subscribe(
            Zelmora::SignalHandler<ContEvent>(
                [this, tag](const ContEvent&, const Point&) { log.push_back(tag); }),
            At(0));
    }
    static void React(const Zelmora::ProcIdPtr&, ContEvent, const Point&) {
        calls->push_back("reaction");
    }
};

// Every handler is called as if it were a subscription to the signal made
// when it was added: the most recent first, the reaction (the oldest) last.
TEST_F(WatchTest, HandlersAreCalledMostRecentFirstWhereverTheyAreKept) {
    struct Case {
        std::string steps;  // w: watch, s: subscribe, r: reaction
        std::vector<std::string> order;
    };
    // Tags are the step letter and its index, so "rsw" sets a reaction, subscribes s1 and watches
    // w2, and one event must then log w2, s1, reaction. The reaction is the first step wherever it
    // occurs, since it is refused after a watcher.
    const std::vector<Case> cases = {
        {"w", {"w0"}},
        {"ws", {"s1", "w0"}},
        {"sw", {"w1", "s0"}},
        {"ww", {"w1", "w0"}},
        {"rws", {"s2", "w1", "reaction"}},
        {"rsw", {"w2", "s1", "reaction"}},
        {"wsw", {"w2", "s1", "w0"}},
    };
    for (const Case& k : cases) {
        // A new identifier for each case puts its first watcher back in the identifier's own slot,
        // with no handlers left from the case before.
        id = ContId::Create(run);
        log.clear();
        std::vector<Zelmora::Disposable> kept;
        for (std::size_t i = 0; i < k.steps.size(); ++i) {
            const std::string tag = std::string(1, k.steps[i]) + std::to_string(i);
            switch (k.steps[i]) {
                case 'w':
                    kept.push_back(id->Watch(Logging(tag), At(0)));
                    break;
                case 's':
                    kept.push_back(Subscribe(tag));
                    break;
                default:
                    ASSERT_TRUE(id->SetReaction(Zelmora::ProcId::Create(run), &React));
            }
        }
        id->BeginPreemptionAt(At(1));
        EXPECT_EQ(log, k.order) << k.steps;
        id->ReleaseSubscriptions();
    }
}

TEST_F(WatchTest, AReactionAfterAWatcherIsRefusedAsItCouldNotBeCalledLast) {
    auto watch = id->Watch(Logging("w"), At(0));
    EXPECT_FALSE(id->SetReaction(Zelmora::ProcId::Create(run), &React));
    // Disposing the watcher frees the identifier for a reaction again, so the same call that was
    // refused now succeeds.
    watch.Dispose();
    EXPECT_TRUE(id->SetReaction(Zelmora::ProcId::Create(run), &React));
    id->ClearReaction();
}

TEST_F(WatchTest, ADisposedWatcherIsCalledNoMoreButStillInTheTriggerThatDisposedIt) {
    Zelmora::Disposable watch = id->Watch(Logging("w"), At(0));
    id->Signal().Subscribe(Zelmora::SignalHandler<ContEvent>([&](const ContEvent&, const Point&) {
                               log.push_back("s");
                               // The subscription is newer than the watcher, so it runs first and
                               // disposes a watcher that this trigger has yet to call. That
                               // trigger still calls it, giving s, w; the event at 2 gives s
                               // alone. The second Dispose, made at 2, changes nothing.
                               watch.Dispose();
                           }),
                           At(0));
    id->BeginPreemptionAt(At(1));
    id->EndPreemptionAt(At(2));
    EXPECT_THAT(log, ElementsAre("s", "w", "s"));
    // The handler refers to the local watch, while id belongs to the fixture and outlives it, so
    // the handler is dropped before the local goes.
    id->ReleaseSubscriptions();
}

TEST_F(WatchTest, AnEarlierWatchDisposedAgainLeavesALaterWatcherInPlace) {
    Zelmora::Disposable first = id->Watch(Logging("first"), At(0));
    first.Dispose();
    id->BeginPreemptionAt(At(1));
    Zelmora::Disposable second = id->Watch(Logging("second"), At(1));
    // The second watcher may now occupy the place the first one left. A repeated Dispose of the
    // old handle must recognise that and not remove the newcomer, which still has to log the event
    // at 2.
    first.Dispose();
    id->EndPreemptionAt(At(2));
    EXPECT_THAT(log, ElementsAre("second"));
    second.Dispose();
}

TEST_F(WatchTest, AReleasedIdentifierKeepsNoWatcher) {
    // The watcher holds the identifier, as a frozen continuation does.
    auto watch = id->Watch([this, keep = id](ContEvent, const Point&) { log.push_back("w"); },
                           At(0));
    id->ReleaseSubscriptions();
    // The captured copy of id made the identifier own itself through its watcher. Releasing the
    // subscriptions breaks that cycle, leaving the fixture's pointer as the sole owner.
    EXPECT_EQ(id.use_count(), 1u);
    // A watcher added after the release is not kept, since it could form the same cycle again; the
    // event at 2 therefore logs nothing.
    id->Watch(Logging("late"), At(1));
    id->BeginPreemptionAt(At(2));
    EXPECT_TRUE(log.empty());
}

}  // namespace
