/*
 * Checks that edits of reference parameters and their lists can be undone and redone through an
 * ActionLogger. An edit reaches the logger as one or more actions, History turns these into text,
 * and Undo and Redo replay them while the tests look at names, order and events. LoggingTest
 * covers the edits themselves and references that wake or sleep; FollowingTest covers names that
 * change because the item they point to is renamed. Setup is cleared from the history first, so
 * that Undo reaches the tested step alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestParameter.h"
#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionRecorder.h"
#include "basis/base/InvalidCastException.h"
#include "basis/names/TestTree.h"
#include "basis/parameters/LoggingReferenceParameter.h"
#include "basis/parameters/ProtoReferenceParameter.h"
#include "support/EnUsCulture.h"

using namespace Corvanta::Parameters;
using namespace Corvanta::Parameters::Testing;
using namespace Corvanta::Names::Testing;
using Corvanta::Actions::ActionLogger;
using Corvanta::Actions::ActionRecorder;
using Corvanta::Base::InvalidCastException;
using Corvanta::Base::Subscription;
using Corvanta::Names::Name;
using Strings = std::vector<std::string>;

namespace {

NamePathPtr P(const std::string& text) {
    return NamePath::FromString(text);
}

// Undone actions are still listed: after a move and its undo the history has the move in it.
Strings History(const ActionLogger& logger) {
    Strings s;
    for (const auto& a : logger.Actions()) s.push_back(a->ToString());
    return s;
}

std::string NameOf(const IParameter& p) {
    return NamePath::ToString(p.ParameterName().get());
}

// The top item T holds the space A, which holds x.
struct LoggingTest : ::testing::Test {
    // The logger comes before the list that is built on it, so it is also destroyed after it.
    ActionLogger logger;
    std::shared_ptr<TreeNode> t = Node("T");
    std::shared_ptr<TreeNode> a = t->Add(Node("A"));
    std::shared_ptr<TreeItem> x = a->Add(Leaf("x"));
    LoggingReferenceParameterList list{logger};

    // A list over A holding the names given, with the history emptied.
    void Fill(std::initializer_list<const char*> names) {
        // Setting the entry and adding names are logged too, so the history is emptied at the end;
        // a later Undo then cannot take the setup apart.
        list.SetParameterEntry(a.get());
        for (auto n : names) list.Add(P(n));
        logger.Clear();
    }
};

TEST_F(LoggingTest, ARenameIsOneActionAndAnEqualNameLogsNothing) {
    LoggingReferenceParameter p(logger);
    p.AssignParameterName(P("a"));
    logger.Clear();
    p.AssignParameterName(P("b"));
    // The name is already b, so this adds no second action.
    p.AssignParameterName(P("b"));
    EXPECT_EQ(History(logger), (Strings{"Rename the reference parameter a to b"}));
    logger.Undo();
    EXPECT_EQ(NameOf(p), "a");
    logger.Redo();
    EXPECT_EQ(NameOf(p), "b");
    EXPECT_EQ(logger.Actions().size(), 1u);

    // Two halves with one name come to nothing.
    using Assign = LoggingReferenceParameter::ParameterAssignAction;
    logger.Clear();
    logger.Log(std::make_shared<Assign>(p, false, P("b")));
    logger.Log(std::make_shared<Assign>(p, true, P("b")));
    EXPECT_TRUE(logger.Actions().empty());
}

TEST_F(LoggingTest, ClearIsOneGroupThatOneUndoRestores) {
    Fill({"x", "y", "z"});
    auto items = list.Items();
    list.Clear();
    // Items go from the back, at index 2, 1 and 0. Undo runs the other way and puts back x at 0, y
    // at 1 and z at 2, so each index fits the list at that moment. The opening and closing entries
    // make it one step.
    EXPECT_EQ(History(logger), (Strings{"Clearing the list", "Remove the parameter z at index 2",
                                        "Remove the parameter y at index 1",
                                        "Remove the parameter x at index 0", "Closing"}));
    logger.Undo();
    EXPECT_EQ(list.Items(), items);
    logger.Redo();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(LoggingTest, AnUndoneMoveIsAMoveBack) {
    Fill({"x", "y", "z"});
    Strings moves;
    auto s = list.ParameterMoved([&](void*, const IndexedParameterMoveArgs& e) {
        moves.push_back(NameOf(*e.Parameter()) + " " + std::to_string(e.OldIndex()) + ">" +
                        std::to_string(e.NewIndex()));
    });
    // The list becomes y, z, x. Undo reports a move of x from 2 to 0 rather than a removal and an
    // insertion, so listeners see the same item change its place.
    list.Move(0, 2);
    logger.Undo();
    EXPECT_EQ(list.ToString(), "x, y, z");
    EXPECT_EQ(moves, (Strings{"x 0>2", "x 2>0"}));
    EXPECT_EQ(History(logger), (Strings{"Move the parameter x from index 0 to 2"}));
}

TEST_F(LoggingTest, ReduceIsOneGroupAndNothingWhenEmpty) {
    // An empty list does not even log the opening and closing entries.
    list.Reduce();
    EXPECT_TRUE(logger.Actions().empty());

    // The entry is T.A, so the leading T.A is not needed and T.A.x becomes x. The history holds
    // four entries: the opening, two between, and the closing.
    Fill({"T.A.x", "T.A.y"});
    list.Reduce();
    EXPECT_EQ(list.ToString(), "x, y");
    auto history = History(logger);
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history.front(), "Reducing the reference parameter list");
    EXPECT_EQ(history.back(), "Closing");
    logger.Undo();
    EXPECT_EQ(list.ToString(), "T.A.x, T.A.y");
}

TEST_F(LoggingTest, AddingLogsTheItemsSettingsAndInsertionAndRefusesOtherKinds) {
    list.SetParameterEntry(a.get());
    list.Add(P("x"));
    // The two spaces before "to x" are right: the new parameter still has an empty name when it is
    // renamed.
    EXPECT_EQ(History(logger), (Strings{"Change the entry of a parameter list",
                                        "Rename the reference parameter  to x",
                                        "Change the entry of a reference parameter",
                                        "Insert the parameter x at index 0"}));
    // Three undos take back the insertion, the parameter's entry and its name. The fourth takes
    // back the entry of the list, and one Redo restores just that.
    for (int i = 0; i < 3; ++i) logger.Undo();
    EXPECT_EQ(list.Count(), 0);
    logger.Undo();
    EXPECT_EQ(list.ParameterEntry(), nullptr);
    logger.Redo();
    EXPECT_EQ(list.ParameterEntry(), a.get());

    logger.Clear();
    EXPECT_THROW(list.Add(Param("q")), InvalidCastException);
    // A reference parameter that does not log is refused as well. Both throws come before anything
    // is logged, so the history stays empty.
    EXPECT_THROW(list.Add(std::make_shared<ReferenceParameter>()), InvalidCastException);
    EXPECT_TRUE(logger.Actions().empty());
}

// A dialog's copy written back into a logging list: the edits are logged
// there as ordinary edits, and undoing them brings the old list back, which
// the unedited copy follows.
TEST_F(LoggingTest, AWrittenBackCopyIsUndoneInTheSource) {
    Fill({"x", "y"});
    ProtoReferenceParameterList copy;
    copy.SetSyncParameters(&list);
    // The copy goes from x, y to y and then to y, z, while the list keeps x, y until Synchronize.
    copy.RemoveAt(0);
    copy.Add(P("z"));
    // The pair of open and close actions joins everything Synchronize logs into one step, so a
    // single Undo brings back x, y.
    logger.Log(std::make_shared<Corvanta::Actions::OpenAction>("apply"));
    copy.Synchronize();
    logger.Log(std::make_shared<Corvanta::Actions::CloseAction>());
    EXPECT_EQ(list.ToString(), "y, z");
    // The added item is a logging parameter in the list, so later edits of it can be logged as
    // well.
    EXPECT_NE(dynamic_cast<LoggingReferenceParameter*>(list.At(1).get()), nullptr);
    logger.Undo();
    EXPECT_EQ(list.ToString(), "x, y");
    EXPECT_EQ(copy.ToString(), "x, y");
    logger.Redo();
    EXPECT_EQ(copy.ToString(), "y, z");
}

// A named item that is also a logger (a diagram graph is one).
class LoggingLeaf : public TreeItem, public ActionRecorder {
public:
    // The logger given here decides whose history the item belongs to, which lets a test put it in
    // the list's history or in a foreign one.
    LoggingLeaf(const std::string& text, Corvanta::Actions::IActionLogger& logger)
        : TreeItem(text), ActionRecorder(logger) {}
};

// Writes down what reaches the logger.
class Journal : public ActionRecorder {
public:
    using ActionRecorder::ActionRecorder;
    Strings logged;
    void Log(std::shared_ptr<Corvanta::Actions::IAction> action) override {
        // The text must be taken before the action is moved on, as the pointer is empty
        // afterwards. It is also the text before any merging, which may turn an action into
        // "Nothing".
        logged.push_back(action->ToString());
        ActionRecorder::Log(std::move(action));
    }
};

TEST_F(LoggingTest, AReactivationAndTheInactivationAfterItCancelOut) {
    // The list logs into the journal, which passes the actions on to the logger. The journal thus
    // shows what was sent and the logger what was left after merging.
    Journal journal(logger);
    LoggingReferenceParameterList own(journal);
    own.SetParameterEntry(a.get());
    // A holds no w yet, so the activated reference has to wait for one.
    own.Add(P("w"));
    own.SetActivated();
    auto w = a->Add(std::make_shared<LoggingLeaf>("v", logger));
    logger.Clear();
    journal.logged.clear();
    w->SetName(Name::FromText("w"));  // the waiting reference resolves through the rename
    EXPECT_EQ(own.At(0)->ParameterTarget(), w.get());
    EXPECT_EQ(journal.logged,
              (Strings{"Reactivating the reference to w...", "Inactivating the reference to w..."}));
    // Both actions arrived, but the second merged into the first and left it empty, so no step
    // remains to undo.
    EXPECT_TRUE(logger.Actions().empty());

    auto& p = dynamic_cast<LoggingReferenceParameter&>(*own.At(0));
    auto reactivate = std::make_shared<LoggingReferenceParameter::ParameterReactivateAction>(p);
    auto inactivate = std::make_shared<LoggingReferenceParameter::ParameterInactivateAction>(p);
    EXPECT_EQ(reactivate->ToString(), "Reactivating the reference to w...");
    EXPECT_EQ(inactivate->ToString(), "Inactivating the reference to w...");
    EXPECT_TRUE(reactivate->IsPrepend());
    EXPECT_TRUE(inactivate->IsAppend());
    // The merge goes in the order of logging: the reactivation comes first and takes in the
    // inactivation that follows.
    ASSERT_TRUE(reactivate->CanInclude(*inactivate));
    reactivate->Include(*inactivate);
    EXPECT_TRUE(reactivate->IsEmpty());
    EXPECT_EQ(reactivate->ToString(), "Nothing");
}

TEST_F(LoggingTest, UndoSuspendsTheReferenceBetweenTheTwoActions) {
    Fill({"x"});
    list.SetActivated();
    auto& p = dynamic_cast<LoggingReferenceParameter&>(*list.At(0));
    Strings log;
    auto r = p.ParameterReactivated([&](void*, const ParameterEventArgs&) { log.push_back("re"); });
    auto i = p.ParameterInactivated([&](void*, const ParameterEventArgs&) { log.push_back("in"); });
    logger.Log(std::make_shared<Corvanta::Actions::OpenAction>("rename"));
    // Undo walks this group backwards, so the reference is suspended first, then the name is
    // written back, then the reference wakes. That is why the log reads in, re, and why the
    // reference is active at the end.
    logger.Log(std::make_shared<LoggingReferenceParameter::ParameterReactivateAction>(p));
    logger.Log(std::make_shared<LoggingReferenceParameter::ParameterAssignAction>(p, false, P("x")));
    logger.Log(std::make_shared<LoggingReferenceParameter::ParameterInactivateAction>(p));
    logger.Log(std::make_shared<Corvanta::Actions::CloseAction>());
    logger.Undo();
    EXPECT_EQ(log, (Strings{"in", "re"}));
    EXPECT_TRUE(p.Reference()->IsActive());
}

// The renamed item logs into another history: both histories are cut.
TEST_F(LoggingTest, AReferenceResolvingThroughAForeignLoggerCutsBothHistories) {
    Fill({"w"});
    list.SetActivated();
    ActionLogger foreign;
    auto w = a->Add(std::make_shared<LoggingLeaf>("v", foreign));
    // Gives the foreign history something to undo, as adding y below does for the other one.
    // Without these actions CanUndo would be false anyway and the checks would prove nothing.
    foreign.Log(std::make_shared<LoggingReferenceParameter::ParameterInactivateAction>(
        dynamic_cast<LoggingReferenceParameter&>(*list.At(0))));
    list.Add(P("y"));
    w->SetName(Name::FromText("w"));
    EXPECT_FALSE(logger.CanUndo());
    EXPECT_FALSE(foreign.CanUndo());
}

// A rename made in the history, as a diagram's rename is.
class Renaming : public Corvanta::Actions::Action {
public:
    // Building the action already makes the rename; Redo repeats it. The old name is read in the
    // initializers, before SetName replaces it. The item is held by a bare pointer and must
    // outlive the action.
    Renaming(Corvanta::Names::INamed& item, const std::string& to)
        : item_(&item), old_(item.GetName()), new_(Name::FromText(to)) {
        item_->SetName(new_);
    }
    void Undo() override {
        Action::Undo();
        item_->SetName(old_);
    }
    void Redo() override {
        Action::Redo();
        item_->SetName(new_);
    }

private:
    Corvanta::Names::INamed* item_;
    Name old_, new_;
};

// Brackets the change so that one Undo or Redo covers all that it logs, including actions logged
// by others in response.
void Step(ActionLogger& logger, const std::function<void()>& change) {
    logger.Log(std::make_shared<Corvanta::Actions::OpenAction>("step"));
    change();
    logger.Log(std::make_shared<Corvanta::Actions::CloseAction>());
}

// T holds A (the entry) and B, which holds y; the parameter names B.y.
struct FollowingTest : ::testing::Test {
    ActionLogger logger;
    std::shared_ptr<TreeNode> t = Node("T");
    std::shared_ptr<TreeNode> a = t->Add(Node("A"));
    std::shared_ptr<TreeNode> b = t->Add(Node("B"));
    std::shared_ptr<TreeItem> y = b->Add(Leaf("y"));
    LoggingReferenceParameterList list{logger};
    IParameter* p = nullptr;

    void SetUp() override {
        list.SetParameterEntry(a.get());
        list.Add(P("B.y"));
        list.SetActivated();
        // Borrowed from the list, and valid as long as the list holds the item.
        p = list.At(0).get();
        logger.Clear();
    }
};

TEST_F(FollowingTest, AFollowedRenameIsRecordedAndGivenBackByUndoAndRedo) {
    Step(logger, [&] { logger.Log(std::make_shared<Renaming>(*y, "z")); });
    EXPECT_EQ(NameOf(*p), "B.z");
    // The rename happens while its action is being built, so the following of the reference is
    // logged ahead of it. "Action" is the rename itself, as Renaming has no text of its own.
    EXPECT_EQ(History(logger), (Strings{"step", "Follow the reference parameter B.y to B.z", "Action", "Closing"}));
    // The item gets back the name y first, and the recorded step then restores B.y. Redo writes
    // B.z and renames the item after that.
    logger.Undo();
    EXPECT_EQ(NameOf(*p), "B.y");
    logger.Redo();
    EXPECT_EQ(NameOf(*p), "B.z");
    EXPECT_EQ(p->ParameterTarget(), y.get());
}

// A space that leaves its name space without telling (a removed diagram)
// keeps the reference looking into it; a new space under the old name is
// renamed.  The edit left the name alone; replaying the rename, the
// reference that came to follow the new space must not write its name.
TEST_F(FollowingTest, ReplayingARenameThatTheEditDidNotFollowLeavesTheName) {
    // Goes to the list directly, because TreeNode::Remove would also clear the parent and so tell
    // b's listeners that it left.
    t->List().Remove(b.get());
    auto c = t->Add(Node("B"));
    Step(logger, [&] { logger.Log(std::make_shared<Renaming>(*c, "D")); });
    // The reference still looks into b, so renaming c recorded no following in this step.
    ASSERT_EQ(NameOf(*p), "B.y");
    list.UnsetActivated();  // leaving and coming back, as a cut that is undone
    // The lookup starts anew while c is called D, so B is not found. Undo names c B again and the
    // reference can look into it. Redo then makes it D, and the name must not turn into D.y, since
    // the step holds no such change.
    list.SetActivated();
    logger.Undo();
    EXPECT_EQ(NameOf(*p), "B.y");
    logger.Redo();
    EXPECT_EQ(NameOf(*p), "B.y");
}

}  // namespace
