/*
 * Checks the layers built on the undo history: named operations, the recorder that tells listeners
 * where a record starts and ends, and the cutting of two histories together. An operation is a
 * bracketed group with a start and an end marker; markers of one name cancel when nothing was
 * logged between them, which leaves an empty group and so no trace. The recorder passes actions on
 * to its logger and raises one pair of events for each outermost group or single step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestActions.h"
#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "basis/actions/ActionRecorder.h"
#include "basis/actions/ActionSynch.h"
#include "basis/base/Errors.h"

using namespace Corvanta::Actions;
using namespace Corvanta::Actions::Testing;
using Strings = std::vector<std::string>;

namespace {

Strings History(const ActionLogger& logger) {
    Strings s;
    for (const auto& a : logger.Actions()) s.push_back(a->ToString());
    return s;
}

TEST(ActionOperator, OperationWithoutChangesLeavesNoTrace) {
    Journal j;
    ActionLogger logger;
    logger.Log(MakeStep(j, "a"));
    logger.Log(MakeStep(j, "b"));
    logger.Undo();
    ActionOperator::StartOperation(logger, "x");
    // The bracket has taken the place of b, and logging the start marker inside it must not
    // destroy b, which may still be needed.
    EXPECT_EQ(History(logger), (Strings{"a", "Starting an operation", "Start for x"}));
    // The end marker merges with the start marker next to it, the group is then empty, and closing
    // it brings b back.
    ActionOperator::CompleteOperation(logger, "x");
    EXPECT_EQ(History(logger), (Strings{"a", "b"}));  // the redo tail is back
    EXPECT_TRUE(logger.CanRedo());
    EXPECT_EQ(logger.CurrentIndex(), 0);
}

TEST(ActionOperator, OperationWithChangesIsOneUnit) {
    Journal j;
    ActionLogger logger;
    ActionOperator::StartOperation(logger, "x");
    logger.Log(MakeStep(j, "a"));
    ActionOperator::CompleteOperation(logger, "x");
    // Here a stands between the markers, so they cannot merge and the group stays as one unit of
    // five actions.
    EXPECT_EQ(History(logger),
              (Strings{"Starting an operation", "Start for x", "a", "End for x", "Closing"}));
    logger.Undo();
    EXPECT_EQ(j.log, (Strings{"undo a"}));
    EXPECT_FALSE(logger.CanUndo());
}

TEST(ActionOperator, DifferentNamesDoNotMerge) {
    ActionLogger logger;
    ActionOperator::StartOperation(logger, "x");
    ActionOperator::CompleteOperation(logger, "y");
    EXPECT_EQ(History(logger),
              (Strings{"Starting an operation", "Start for x", "End for y", "Closing"}));
    // The two markers alone keep the group from being empty, so it counts as a unit although it
    // changes nothing else.
    logger.Undo();
    EXPECT_TRUE(logger.CanRedo());
}

// An action whose undo and redo start and complete operations, as an
// editor's code might when the model changes back.
class Reentrant : public Action {
public:
    explicit Reentrant(ActionLogger& logger) : logger_(logger) {}
    void Undo() override {
        Action::Undo();
        ActionOperator::StartOperation(logger_, "inner");
        ActionOperator::CompleteOperation(logger_, "inner");
    }
    void Redo() override {
        Action::Redo();
        // Left without its completion on purpose: were the start logged during a redo, a group
        // would remain open and OpenDepth would show it.
        ActionOperator::StartOperation(logger_, "inner");
    }
    std::string ToString() const override { return "reentrant"; }

private:
    ActionLogger& logger_;
};

TEST(ActionOperator, LogsNothingDuringUndoOrRedo) {
    ActionLogger logger;
    logger.Log(std::make_shared<Reentrant>(logger));
    logger.Undo();
    logger.Redo();
    EXPECT_EQ(History(logger), (Strings{"reentrant"}));
    EXPECT_EQ(logger.OpenDepth(), 0);
}

TEST(ActionOperator, ScopeLeftByAnErrorTakesTheOperationBack) {
    Journal j;
    ActionLogger logger;
    logger.Log(MakeStep(j, "before"));
    try {
        // Leaving the scope without Complete, as the throw below does, breaks the operation and
        // undoes its steps, newest first.
        ActionOperator::Operation op(logger, "apply");
        logger.Log(MakeStep(j, "a"));
        logger.Log(MakeStep(j, "b"));
        throw Corvanta::Base::Exception("the editor failed");
    } catch (const Corvanta::Base::Exception&) {
    }
    EXPECT_EQ(j.log, (Strings{"undo b", "undo a"}));
    EXPECT_EQ(History(logger), (Strings{"before"}));
    EXPECT_EQ(logger.OpenDepth(), 0);
    EXPECT_TRUE(logger.IsRecording());
    EXPECT_TRUE(logger.CanUndo());

    {
        ActionOperator::Operation op(logger, "apply");
        logger.Log(MakeStep(j, "c"));
        op.Complete();
    }
    // The step "before" and the five actions of the completed operation: bracket, start marker, c,
    // end marker and closing bracket.
    EXPECT_EQ(History(logger).size(), 6u);
    EXPECT_TRUE(logger.CanUndo());
}

struct RecorderTest : ::testing::Test {
    Journal j;
    ActionLogger logger;
    ActionRecorder recorder{logger};
    Strings events;
    // The handlers write to events through this, so both subscriptions are declared after it and
    // are destroyed before it.
    Corvanta::Base::Subscription s1 =
        recorder.RecordStarted([this](void*, const ActionEventArgs& e) {
            events.push_back("started " + e.GetAction()->ToString());
        });
    Corvanta::Base::Subscription s2 =
        recorder.RecordCompleted([this](void*, const ActionEventArgs& e) {
            events.push_back("completed " + e.GetAction()->ToString());
        });
};

TEST_F(RecorderTest, SingleActionIsOneRecord) {
    recorder.Log(MakeStep(j, "a"));
    EXPECT_EQ(events, (Strings{"started a", "completed a"}));
    events.clear();
    recorder.Log(std::make_shared<EmptyPostAction>());
    // A post-action joins the unit before it, so it does not count as a record of its own.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(&recorder.RootLogger(), &logger);
}

TEST_F(RecorderTest, NestedGroupsAreOneRecordAndHandlersLogInsideIt) {
    auto s3 = recorder.RecordStarted(
        [this](void*, const ActionEventArgs&) { recorder.Log(MakeStep(j, "from handler")); });
    recorder.Log(std::make_shared<OpenAction>("outer"));
    recorder.Log(std::make_shared<OpenAction>("inner"));
    recorder.Log(MakeStep(j, "a"));
    recorder.Log(std::make_shared<CloseAction>());
    recorder.Log(std::make_shared<CloseAction>());
    EXPECT_EQ(events, (Strings{"started outer", "completed Closing"}));
    // The handler's step comes right after "outer": the bracket is in the history before listeners
    // hear of it, so what they log falls inside the group.
    EXPECT_EQ(History(logger),
              (Strings{"outer", "from handler", "inner", "a", "Closing", "Closing"}));
    logger.Undo();
    EXPECT_FALSE(logger.CanUndo());
}

TEST_F(RecorderTest, OwnSuspensionDisposesWithoutTellingTheLogger) {
    recorder.SuspendLogging();
    EXPECT_FALSE(recorder.IsRecording());
    // The recorder has a suspension of its own, and others who log directly to the logger are not
    // affected.
    EXPECT_TRUE(logger.IsRecording());
    recorder.Log(MakeStep(j, "lost"));
    recorder.ResumeLogging();
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_TRUE(logger.Actions().empty());
    EXPECT_EQ(j.disposed, (Strings{"lost"}));
    EXPECT_THROW(recorder.ResumeLogging(), Corvanta::Base::InvalidOperationException);
}

TEST_F(RecorderTest, RefusedActionLeavesTheRecorderIdle) {
    EXPECT_THROW(recorder.Log(std::make_shared<CloseAction>()),
                 Corvanta::Base::InvalidOperationException);
    // If the refused close had left the recorder believing a record was running, this step would
    // raise the wrong events.
    recorder.Log(MakeStep(j, "a"));
    EXPECT_EQ(events, (Strings{"started a", "completed a"}));
}

TEST(ActionSynch, CutsBothHistoriesUnlessTheyShareARoot) {
    Journal j;
    ActionLogger first, second;
    ActionRecorder overFirst(first);
    first.Log(MakeStep(j, "a"));
    second.Log(MakeStep(j, "b"));
    // The recorder's root is the first logger itself, so both arguments mean one history and
    // nothing is cut. Two nulls are accepted as well.
    ActionSynch::Synchronize(&overFirst, &first);
    ActionSynch::Synchronize(nullptr, nullptr);
    EXPECT_EQ(first.Actions().size(), 1u);
    // Now the roots differ, and both histories are emptied; the first one is reached through its
    // recorder.
    ActionSynch::Synchronize(&overFirst, &second);
    EXPECT_TRUE(first.Actions().empty());
    EXPECT_TRUE(second.Actions().empty());
    first.Log(MakeStep(j, "c"));
    second.Log(MakeStep(j, "d"));
    // A null side is skipped and the other is still cut; the first logger takes no part and keeps
    // c.
    ActionSynch::Synchronize(nullptr, &second);
    EXPECT_EQ(first.Actions().size(), 1u);
    EXPECT_TRUE(second.Actions().empty());
}

}  // namespace
