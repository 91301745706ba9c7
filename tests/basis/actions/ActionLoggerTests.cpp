/*
 * Checks an undo history by logging small steps that write their undo, redo and disposal into a
 * shared journal, then comparing the journal with the history. Brackets join steps into units that
 * are undone and redone whole; a closing bracket keeps the group, a break takes it back. The tests
 * rest on CurrentIndex being the position of the last applied action, with whatever lies after it
 * forming the redo tail. Further tests cover the saved position, trimming at the size limit,
 * suspension, merging and steps that fail halfway.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestActions.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"

using namespace Corvanta::Actions;
using namespace Corvanta::Actions::Testing;
using Corvanta::Base::AssertionException;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Base::NotSupportedException;
using Strings = std::vector<std::string>;

namespace {

struct LoggerTest : ::testing::Test {
    // Declared before the logger so that it outlives it: members are destroyed in reverse order,
    // and the steps in the history are made with this journal.
    Journal j;
    ActionLogger logger;

    void Single(const std::string& id) { logger.Log(MakeStep(j, id)); }
    // Logs the ids between two brackets, so a group of two ids takes four places in the history.
    void Group(std::initializer_list<const char*> ids, bool append = false, bool prepend = false) {
        logger.Log(std::make_shared<OpenAction>("group", append));
        for (const char* id : ids) Single(id);
        logger.Log(std::make_shared<CloseAction>(prepend));
    }
    // Lists the undone tail as well as the applied actions; CurrentIndex tells where one ends and
    // the other begins.
    Strings History() const {
        Strings s;
        for (const auto& a : logger.Actions()) s.push_back(a->ToString());
        return s;
    }
};

TEST(Actions, TextsAndStateOfTheBaseAction) {
    EXPECT_EQ(OpenAction("Starting").ToString(), "Starting");
    EXPECT_EQ(OpenAction("Starting", true).ToString(), "Starting (append)");
    EXPECT_EQ(CloseAction().ToString(), "Closing");
    EXPECT_EQ(CloseAction(true).ToString(), "Closing (prepend)");
    EXPECT_EQ(BreakAction().ToString(), "Breaking");
    EXPECT_EQ(CutAction().ToString(), "Cutting");
    EXPECT_EQ(EmptyPostAction().ToString(), "Empty Post-Action");
    EXPECT_TRUE(OpenAction("x", true).IsAppend());
    EXPECT_TRUE(CloseAction(true).IsPrepend());
    EXPECT_TRUE(EmptyPostAction().IsAppend());

    EXPECT_TRUE(IsOpeningBracket(OpenAction("x")));
    EXPECT_TRUE(IsClosingBracket(BreakAction()));
    EXPECT_FALSE(IsBreak(CloseAction()));
    struct DerivedOpen : OpenAction {
        DerivedOpen() : OpenAction("d") {}
    };
    EXPECT_FALSE(IsOpeningBracket(DerivedOpen()));  // only the exact type opens

    Journal j;
    Step s(j, "s");
    EXPECT_THROW(s.Redo(), InvalidOperationException);  // applied already
    s.Undo();
    EXPECT_THROW(s.Undo(), InvalidOperationException);
    s.Redo();
    s.Dispose();
    // A second Dispose must pass quietly, while an undo after it is refused.
    s.Dispose();
    EXPECT_THROW(s.Undo(), InvalidOperationException);
    // A plain step does not merge, and asking it to do so anyway is an error rather than a silent
    // no-op.
    EXPECT_FALSE(s.CanInclude(s));
    EXPECT_THROW(s.Include(s), NotSupportedException);
    EXPECT_THROW(s.Modify(s), NotSupportedException);
    CutAction cut;
    EXPECT_THROW(cut.Undo(), InvalidOperationException);
    EXPECT_THROW(cut.Redo(), InvalidOperationException);
}

TEST_F(LoggerTest, GroupsAreUndoneAndRedoneWhole) {
    int undoChanges = 0, redoChanges = 0;
    auto s1 = logger.CanUndoChanged([&](ActionLogger&) { ++undoChanges; });
    auto s2 = logger.CanRedoChanged([&](ActionLogger&) { ++redoChanges; });
    logger.Log(std::make_shared<OpenAction>("edit"));
    Single("a");
    EXPECT_FALSE(logger.CanUndo());  // a group is open
    Single("b");
    logger.Log(std::make_shared<CloseAction>());
    Single("c");
    EXPECT_TRUE(logger.CanUndo());
    // The flag rose once, when the group closed; logging c left it true and so raised nothing.
    EXPECT_EQ(undoChanges, 1);

    logger.Undo();
    logger.Undo();
    // Newest first, both between units and inside the group. The brackets are undone too but write
    // nothing to the journal.
    EXPECT_EQ(j.log, (Strings{"undo c", "undo b", "undo a"}));
    EXPECT_FALSE(logger.CanUndo());
    EXPECT_TRUE(logger.CanRedo());
    j.log.clear();
    logger.Redo();
    EXPECT_EQ(j.log, (Strings{"redo a", "redo b"}));
    // The opening bracket, a, b and the closing bracket take places 0 to 3; c at 4 is still
    // waiting to be redone.
    EXPECT_EQ(logger.CurrentIndex(), 3);
    EXPECT_TRUE(logger.IsRecording());
    // The first undo raised the flag, and it has stayed true since, because c can still be redone.
    EXPECT_EQ(redoChanges, 1);
}

// The recovery example: an empty group leaves the history as it was.
TEST_F(LoggerTest, EmptyGroupLeavesTheHistoryAndItsRedoTail) {
    for (const char* id : {"a0", "a1", "t0", "t1", "t2"}) Single(id);
    logger.Undo();
    logger.Undo();
    logger.Undo();
    ASSERT_EQ(logger.CurrentIndex(), 1);
    logger.Log(std::make_shared<OpenAction>("o"));
    // The bracket takes only the place of t0, at index 2. The rest of the tail stays until the
    // group gets real content, since an empty group must be able to give everything back.
    EXPECT_EQ(History(), (Strings{"a0", "a1", "o", "t1", "t2"}));
    logger.Log(std::make_shared<CloseAction>());
    EXPECT_EQ(History(), (Strings{"a0", "a1", "t0", "t1", "t2"}));
    EXPECT_EQ(logger.CurrentIndex(), 1);
    EXPECT_TRUE(logger.CanRedo());
    // The replaced t0 must be kept aside and not disposed, because it returns to the history and
    // is redone below.
    EXPECT_TRUE(j.disposed.empty());
    j.log.clear();
    logger.Redo();
    EXPECT_EQ(j.log, (Strings{"redo t0"}));
}

TEST_F(LoggerTest, BreakTakesBackItsGroupOnly) {
    Single("before");
    logger.Log(std::make_shared<OpenAction>("outer"));
    Single("x");
    logger.Log(std::make_shared<OpenAction>("inner"));
    Single("y");
    Single("z");
    logger.Log(std::make_shared<BreakAction>());
    EXPECT_EQ(j.log, (Strings{"undo z", "undo y"}));
    // The inner opening bracket went with its steps, and the break itself is not recorded.
    EXPECT_EQ(History(), (Strings{"before", "outer", "x"}));
    EXPECT_EQ(logger.OpenDepth(), 1);  // the outer group goes on
    logger.Log(std::make_shared<BreakAction>());
    EXPECT_EQ(History(), (Strings{"before"}));
    // Steps are disposed in the order they were taken back: z and y by the first break, x by the
    // second.
    EXPECT_EQ(j.disposed, (Strings{"z", "y", "x"}));
    EXPECT_TRUE(logger.CanUndo());
    // A broken group is gone for good and does not become a redo tail.
    EXPECT_FALSE(logger.CanRedo());
}

TEST_F(LoggerTest, NewActionDiscardsTheRedoTail) {
    Single("a");
    Single("b");
    logger.Undo();
    EXPECT_TRUE(logger.CanRedo());
    Single("c");
    EXPECT_FALSE(logger.CanRedo());
    EXPECT_EQ(History(), (Strings{"a", "c"}));
    // No redo can reach b any more, so it is disposed; a is still applied and stays.
    EXPECT_EQ(j.disposed, (Strings{"b"}));
}

TEST_F(LoggerTest, SavedPosition) {
    int changes = 0;
    auto s = logger.ModifiedChanged([&](ActionLogger&) { ++changes; });
    EXPECT_FALSE(logger.Modified());
    Single("a");
    Single("b");
    EXPECT_TRUE(logger.Modified());
    logger.ResetModified();
    EXPECT_FALSE(logger.Modified());
    logger.Undo();
    EXPECT_TRUE(logger.Modified());
    logger.Redo();
    EXPECT_FALSE(logger.Modified());
    // One change each for logging a, the reset, the undo and the redo. Logging b changed nothing,
    // as the history was modified already.
    EXPECT_EQ(changes, 4);

    // A saved position inside a redo tail is lost by any new recording,
    // even one that restores the tail.
    logger.Undo();
    logger.Log(std::make_shared<OpenAction>("o"));
    logger.Log(std::make_shared<CloseAction>());
    EXPECT_EQ(History(), (Strings{"a", "b"}));
    logger.Redo();
    // The same actions are applied as at the reset, yet the history counts as modified: the saved
    // position was forgotten when the group opened, and restoring b did not bring it back.
    EXPECT_TRUE(logger.Modified());
    logger.ResetModified();
    EXPECT_FALSE(logger.Modified());
}

TEST_F(LoggerTest, CutEmptiesTheHistory) {
    Single("a");
    Single("b");
    // Leaves one applied and one undone step, so the cut has to clear both sides.
    logger.Undo();
    logger.ResetModified();
    logger.Log(std::make_shared<CutAction>());
    EXPECT_TRUE(logger.Actions().empty());
    EXPECT_FALSE(logger.CanUndo());
    EXPECT_FALSE(logger.CanRedo());
    // The saved position, after a, was cut away too, so even an empty history differs from what
    // was saved.
    EXPECT_TRUE(logger.Modified());
}

TEST_F(LoggerTest, HistoryIsTrimmedByWholeOldestUnits) {
    Group({"g1", "g2"});
    // With the four actions of the group this makes exactly 20000.
    for (int i = 0; i < 19996; ++i) Single("s");
    EXPECT_EQ(logger.Actions().size(), 20000u);  // at the limit: nothing trimmed
    Single("last");
    // One action too many costs a whole unit, for half a group could not be undone: 20001 - 4 =
    // 19997, with the last index at 19996.
    EXPECT_EQ(logger.Actions().size(), 19997u);  // the four actions of the group went
    EXPECT_EQ(logger.CurrentIndex(), 19996);
    EXPECT_EQ(j.disposed, (Strings{"g1", "g2"}));
    EXPECT_TRUE(j.log.empty());  // dropped, not undone

    ActionLogger single;
    single.Log(std::make_shared<OpenAction>("big"));
    for (int i = 0; i < 20001; ++i) single.Log(MakeStep(j, "x"));
    single.Log(std::make_shared<CloseAction>());
    // The 20001 steps and two brackets form a single unit, and trimming it would leave nothing to
    // undo.
    EXPECT_EQ(single.Actions().size(), 20003u);  // one unit is never trimmed
}

TEST_F(LoggerTest, TwentyThousandAndOneSingleActionsLeaveTwentyThousand) {
    Single("first");
    logger.ResetModified();
    for (int i = 0; i < 20000; ++i) Single("s");
    EXPECT_EQ(logger.Actions().size(), 20000u);
    EXPECT_EQ(j.disposed, (Strings{"first"}));
    // The saved position went with the trimmed unit: no undo reaches it.
    while (logger.CanUndo()) logger.Undo();
    EXPECT_TRUE(logger.Modified());
}

// Far past the limit the history goes on dropping its oldest whole units
// and keeps the newest ones, their group bounds and the saved position.
TEST_F(LoggerTest, AFullHistoryKeepsTheNewestUnitsAfterManyTrims) {
    constexpr int groups = 30000;  // 90,000 actions, 6,666 units kept
    for (int i = 0; i < groups; ++i) {
        // The temporary string lives until the end of the statement, so its pointer stays valid
        // throughout the call.
        Group({("g" + std::to_string(i)).c_str()});
        if (i == groups - 5) logger.ResetModified();
    }
    // Each group takes three places, and integer division gives the whole groups that fit: 6666 of
    // them, or 19998 actions.
    constexpr int kept = ActionLogger::DefaultLimit / 3;
    EXPECT_EQ(logger.Actions().size(), 3u * kept);
    EXPECT_EQ(logger.CurrentIndex(), 3 * kept - 1);
    // Index 0 is an opening bracket, so index 1 holds the step of the oldest kept group: 30000 -
    // 6666 gives g23334.
    EXPECT_EQ(logger.Actions()[1]->ToString(), "g" + std::to_string(groups - kept));
    EXPECT_EQ(j.disposed.size(), static_cast<std::size_t>(groups - kept));
    EXPECT_EQ(j.disposed.back(), "g" + std::to_string(groups - kept - 1));
    EXPECT_TRUE(j.log.empty());

    // The position was saved after group 29995, and four groups, 29996 to 29999, came after it.
    for (int i = 0; i < 4; ++i) logger.Undo();
    EXPECT_FALSE(logger.Modified());  // back at the saved position
    logger.Redo();
    Single("new");  // drops the redo tail of three units
    // Three groups of the tail go and one single step comes: 3 * 6663 + 1 = 19990.
    EXPECT_EQ(logger.Actions().size(), 3u * (kept - 3) + 1);
    j.log.clear();
    int undone = 0;
    while (logger.CanUndo()) {
        logger.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, kept - 3 + 1);
    // Each unit kept here holds one journaled step, so the journal must be as long as the number
    // of undos.
    ASSERT_EQ(j.log.size(), static_cast<std::size_t>(undone));
    EXPECT_EQ(j.log.front(), "undo new");
    EXPECT_EQ(j.log.back(), "undo g" + std::to_string(groups - kept));
    EXPECT_TRUE(logger.Modified());
}

TEST_F(LoggerTest, ChainedGroupsGoTogether) {
    Group({"a"}, false, true);  // closing bracket with prepend
    Group({"b"});
    Group({"c"}, true);  // opened with append
    // The middle group has no flag of its own; it is tied in by the prepend before it and the
    // append after it, so one undo takes all three.
    logger.Undo();
    EXPECT_EQ(j.log, (Strings{"undo c", "undo b", "undo a"}));
    j.log.clear();
    logger.Redo();
    EXPECT_EQ(j.log, (Strings{"redo a", "redo b", "redo c"}));
}

TEST_F(LoggerTest, EmptyPostActionGoesWithTheUnitBefore) {
    logger.Log(std::make_shared<EmptyPostAction>());
    EXPECT_TRUE(logger.Actions().empty());  // nothing before it: dropped
    Single("a");
    logger.Log(std::make_shared<EmptyPostAction>());
    EXPECT_EQ(logger.Actions().size(), 2u);
    // One undo covers both actions, since the post-action belongs to the unit of a.
    logger.Undo();
    EXPECT_FALSE(logger.CanUndo());
    EXPECT_EQ(j.log, (Strings{"undo a"}));
}

TEST_F(LoggerTest, SuspendedLoggingDisposesAndChangesNothing) {
    int changes = 0;
    auto s = logger.CanUndoChanged([&](ActionLogger&) { ++changes; });
    {
        LoggingSuspension guard(logger);
        EXPECT_FALSE(logger.IsRecording());
        // The logger disposes a step it does not record, so the caller need not clean up after a
        // suspended log.
        Single("lost");
    }
    EXPECT_TRUE(logger.IsRecording());
    EXPECT_TRUE(logger.Actions().empty());
    EXPECT_EQ(j.disposed, (Strings{"lost"}));
    EXPECT_EQ(changes, 0);
    // The guard has already resumed at the end of its scope, and a resume without a matching
    // suspend is refused.
    EXPECT_THROW(logger.ResumeLogging(), InvalidOperationException);
}

TEST_F(LoggerTest, UndoAndRedoSuspensionsForceTheFlags) {
    Single("a");
    logger.SuspendUndo();
    // Suspensions are counted: after two of them a single resume is not enough.
    logger.SuspendUndo();
    EXPECT_FALSE(logger.CanUndo());
    logger.ResumeUndo();
    EXPECT_FALSE(logger.CanUndo());
    logger.ResumeUndo();
    EXPECT_TRUE(logger.CanUndo());
    logger.Undo();
    logger.SuspendRedo();
    EXPECT_FALSE(logger.CanRedo());
    logger.ResumeRedo();
    EXPECT_TRUE(logger.CanRedo());
}

// A merge: a step that swallows the next step of the same id and then has
// nothing left to do.
class Absorbing : public Step {
public:
    using Step::Step;
    bool CanInclude(const IAction& next) const override {
        auto* s = dynamic_cast<const Step*>(&next);
        // The partner is known by its id with an apostrophe added, so "m" takes in "m'" but not
        // another "m".
        return s && s->Id() == Id() + "'";
    }
    // Taking in the partner cancels both, which IsEmpty then reports so that the logger can drop
    // this step.
    void Include(IAction&) override { empty_ = true; }
    bool IsEmpty() const override { return empty_; }

private:
    bool empty_ = false;
};

TEST_F(LoggerTest, IncludedActionIsMergedAndAnEmptyOneRemoved) {
    Single("a");
    logger.Log(std::make_shared<Absorbing>(j, "m"));
    logger.Log(MakeStep(j, "m'"));
    EXPECT_EQ(History(), (Strings{"a"}));
    EXPECT_EQ(j.disposed, (Strings{"m"}));  // the included one is not disposed
}

TEST_F(LoggerTest, NothingToUndoOrRedoFailsAndChangesNothing) {
    try {
        logger.Undo();
        FAIL();
    } catch (const AssertionException& e) {
        // The message is the text of the condition that did not hold.
        EXPECT_STREQ(e.what(), "CanUndo");
    }
    Single("a");
    EXPECT_THROW(logger.Redo(), AssertionException);
    // Index 0 is a itself: the refused redo moved nothing.
    EXPECT_EQ(logger.CurrentIndex(), 0);
    EXPECT_TRUE(logger.IsRecording());
    EXPECT_TRUE(j.log.empty());
}

TEST_F(LoggerTest, CloseWithoutOpenGroupIsRefused) {
    Single("a");
    EXPECT_THROW(logger.Log(std::make_shared<CloseAction>()), InvalidOperationException);
    EXPECT_THROW(logger.Log(std::make_shared<BreakAction>()), InvalidOperationException);
    EXPECT_EQ(History(), (Strings{"a"}));
    EXPECT_TRUE(j.log.empty());
    EXPECT_EQ(logger.OpenDepth(), 0);
}

TEST_F(LoggerTest, ClearInsideAnOpenGroupKeepsTheGroupWorking) {
    Single("a");
    logger.Log(std::make_shared<OpenAction>("load"));
    Single("b");
    // Drops a and b but keeps the opening bracket, so that the close still to come finds its
    // group.
    logger.Clear();
    EXPECT_FALSE(logger.CanUndo());
    Single("c");
    logger.Log(std::make_shared<CloseAction>());
    EXPECT_EQ(History(), (Strings{"load", "c", "Closing"}));
    EXPECT_TRUE(logger.Modified());
    logger.Undo();
    // Only c can be undone; b was logged before the clear and is out of reach although its group
    // lives on.
    EXPECT_EQ(j.log, (Strings{"undo c"}));
    EXPECT_FALSE(logger.CanUndo());
    EXPECT_EQ(logger.OpenDepth(), 0);

    // A group that brings nothing after the clear leaves an empty history.
    ActionLogger other;
    other.Log(std::make_shared<OpenAction>("load"));
    other.Log(MakeStep(j, "x"));
    other.Clear();
    other.Log(std::make_shared<CloseAction>());
    // The close finds the group empty and removes the bracket that the clear had kept.
    EXPECT_TRUE(other.Actions().empty());
    EXPECT_FALSE(other.Modified());
    EXPECT_FALSE(other.CanUndo());
}

TEST_F(LoggerTest, FailedUndoLeavesTheGroupApplied) {
    Single("a");
    auto b = MakeStep(j, "b");
    logger.Log(std::make_shared<OpenAction>("edit"));
    logger.Log(b);
    Single("c");
    logger.Log(std::make_shared<CloseAction>());
    b->failUndo = true;
    EXPECT_THROW(logger.Undo(), Corvanta::Base::Exception);
    // c was undone before b failed, so it is redone to leave the group wholly applied, not half.
    EXPECT_EQ(j.log, (Strings{"undo c", "redo c"}));
    // The history is a, opening bracket, b, c and closing bracket, and the index is back at the
    // last of them.
    EXPECT_EQ(logger.CurrentIndex(), 4);
    EXPECT_EQ(logger.OpenDepth(), 0);
    EXPECT_TRUE(logger.IsRecording());
    EXPECT_TRUE(logger.CanUndo());
    b->failUndo = false;
    j.log.clear();
    // The same undo works once b no longer fails, so the failed try left neither the steps nor the
    // logger in a wrong state.
    logger.Undo();
    EXPECT_EQ(j.log, (Strings{"undo c", "undo b"}));
}

TEST_F(LoggerTest, FailedUndoInsideABreakStillRemovesTheGroup) {
    logger.Log(std::make_shared<OpenAction>("edit"));
    Single("a");
    auto b = MakeStep(j, "b");
    logger.Log(b);
    b->failUndo = true;
    // The error reaches the caller, but unlike a failed undo the break does not restore the group:
    // its actions leave the history and the bracket no longer counts as open.
    EXPECT_THROW(logger.Log(std::make_shared<BreakAction>()), Corvanta::Base::Exception);
    EXPECT_TRUE(logger.Actions().empty());
    EXPECT_EQ(logger.OpenDepth(), 0);
    EXPECT_TRUE(logger.IsRecording());
    Single("next");
    EXPECT_TRUE(logger.CanUndo());
}

}  // namespace

namespace {

// Notes what the logger says while it undoes or redoes it.
class ReplayProbe final : public Action {
public:
    ReplayProbe(ActionLogger& logger, std::vector<bool>& seen) : logger_(logger), seen_(seen) {}
    void Undo() override {
        Action::Undo();
        // Noted before the possible throw, so a failing undo leaves its entry as well.
        seen_.push_back(logger_.IsReplaying());
        if (fail) throw Corvanta::Base::Exception("undo failed");
    }
    void Redo() override {
        Action::Redo();
        seen_.push_back(logger_.IsReplaying());
    }
    std::string ToString() const override { return "probe"; }
    // Public so that a test can switch it on after the logger has taken the action.
    bool fail = false;

private:
    ActionLogger& logger_;
    std::vector<bool>& seen_;
};

}  // namespace

TEST_F(LoggerTest, ReplayingHoldsOnlyWhileUndoOrRedoRunsAndIsNotSuspension) {
    std::vector<bool> seen;
    auto probe = std::make_shared<ReplayProbe>(logger, seen);
    logger.Log(probe);
    EXPECT_FALSE(logger.IsReplaying());
    logger.SuspendLogging();
    // Suspended logging and replaying are separate states; code that asks for one must not be
    // answered with the other.
    EXPECT_FALSE(logger.IsReplaying());
    logger.ResumeLogging();
    logger.Undo();
    logger.Redo();
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(logger.IsReplaying());
    // A failing undo leaves the flag down.
    probe->fail = true;
    EXPECT_THROW(logger.Undo(), Corvanta::Base::Exception);
    EXPECT_FALSE(logger.IsReplaying());
}
