/*
 * Checks how a moving target announces a new phase or location. A setter that changes the value
 * stores it, raises the event and then calls the virtual hook; one that repeats the current value
 * does nothing. A channel passes such events on to its own listeners. The last test covers the
 * small tagged values for phases and selection order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagrams/geometric/MovingTarget.h"

namespace {

using namespace Corvanta::Diagrams::Geometric;

// Logs the hook calls. The listeners of the order test write to the same log, so one list shows
// which of the two ran first.
struct RecordingTarget : MovingTarget {
    std::vector<std::string> log;
    void OnPhaseChanged() override { log.push_back("hook " + Phase().ToString()); }
    void OnLocationChanged() override { log.push_back("hook " + Location().ToString()); }
};

TEST(MovingTargetTest, SettingTheSameValueRaisesNothing) {
    RecordingTarget t;
    int phases = 0, locations = 0;
    auto s1 = t.PhaseChanged().Subscribe([&](IMovingTarget&) { ++phases; });
    auto s2 = t.LocationChanged().Subscribe([&](IMovingTarget&) { ++locations; });
    // A new target starts at (0, 0) in phase Zero, so both calls repeat the current value and
    // count as no change.
    t.SetLocation({0, 0});
    t.SetPhase(MovingPhase::Zero());
    EXPECT_EQ(phases + locations, 0);
    t.SetPhase(MovingPhase::Init());
    t.SetPhase(MovingPhase::Init());
    EXPECT_EQ(phases, 1);
    // The hook is held back by the same check as the event: two calls with Init leave one entry.
    EXPECT_EQ(t.log.size(), 1u);
    // Any order of phases is accepted.
    t.SetPhase(MovingPhase::Rollback());
    t.SetPhase(MovingPhase::Prepare());
    EXPECT_EQ(phases, 3);
}

TEST(MovingTargetTest, ListenersSeeTheNewValueBeforeTheHook) {
    RecordingTarget t;
    // The listener reads the phase from the sender, so the value must be stored before the event
    // is raised, or the log would show the old one.
    auto s1 = t.PhaseChanged().Subscribe([&](IMovingTarget& sender) {
        EXPECT_EQ(&sender, &t);
        t.log.push_back("listener " + sender.Phase().ToString());
    });
    auto s2 = t.LocationChanged().Subscribe([&](IMovingTarget& sender) {
        t.log.push_back("listener " + sender.Location().ToString());
    });
    t.SetPhase(MovingPhase::Update());
    t.SetLocation({1, 2});
    const std::vector<std::string> expected = {"listener Update", "hook Update",
                                               "listener { X = 1.000000; Y = 2.000000 }",
                                               "hook { X = 1.000000; Y = 2.000000 }"};
    EXPECT_EQ(t.log, expected);
}

TEST(MovingTargetTest, ChannelRelaysToItsListeners) {
    MovingTargetChannel channel;
    MovingTarget t;
    int seen = 0;
    // The sender seen through the channel is still the target that moved, not the channel.
    auto s = channel.LocationChanged().Subscribe([&](IMovingTarget& sender) {
        EXPECT_EQ(&sender, &t);
        ++seen;
    });
    // The channel does not watch the target by itself; this handler is what forwards the event to
    // it.
    auto relay = t.LocationChanged().Subscribe(
        [&](IMovingTarget& sender) { channel.OnLocationChanged(sender); });
    t.SetLocation({3, 3});
    EXPECT_EQ(seen, 1);
}

TEST(MovingPhaseTest, TagsOrderTextsAndHashes) {
    // Listed in tag order, so the index in the loop serves as the expected tag and hash.
    const MovingPhase all[] = {MovingPhase::Zero(),    MovingPhase::Init(),
                               MovingPhase::Prepare(), MovingPhase::Update(),
                               MovingPhase::Commit(),  MovingPhase::Rollback()};
    const char* names[] = {"Zero", "Init", "Prepare", "Update", "Commit", "Rollback"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i].Tag(), i);
        EXPECT_EQ(all[i].GetHashCode(), i);
        EXPECT_EQ(all[i].ToString(), names[i]);
    }
    // The order follows the tags: Rollback is 5 and Commit is 4.
    EXPECT_EQ(MovingPhase::Rollback().CompareTo(MovingPhase::Commit()), 1);
    EXPECT_TRUE(MovingPhase::Commit().IsCommit());
    EXPECT_FALSE(MovingPhase::Commit().IsRollback());
    EXPECT_EQ(SelectOrder::DescendingByZ().CompareTo(SelectOrder::AscendingByZ()), 1);
    EXPECT_EQ(SelectOrder::DescendingByZ().ToString(), "DescendingByZ");
    // A default-constructed order is the ascending one.
    EXPECT_TRUE(SelectOrder().IsAscendingByZ());
}

}  // namespace
