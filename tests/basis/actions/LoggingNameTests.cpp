/*
 * Checks that renames of items and additions, removals and moves in a list can be undone and
 * redone from one action history. A test makes its changes, compares the texts of the logged
 * actions, then steps through them with Undo and Redo. Changes that must stay out of the history
 * run inside a LoggingSuspension, which lasts for its scope. The last tests replay actions whose
 * list has already been destroyed, and log the same actions from classes that do not derive from
 * the logging ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "basis/actions/LoggingNameItem.h"
#include "basis/actions/LoggingNameList.h"
#include "basis/base/Errors.h"
#include "basis/names/NameItem.h"

using namespace Corvanta::Names;
using Corvanta::Actions::ActionLogger;
using Corvanta::Actions::ActionOperator;
using Corvanta::Actions::LoggingSuspension;
using Strings = std::vector<std::string>;

namespace {

// The smallest concrete logging item. It reports no name space, and as that never changes, the
// subscription it hands out is an empty one.
class SubModel : public LoggingNameItem {
public:
    SubModel(ActionLogger& logger, const std::string& text)
        : LoggingNameItem(logger, Name::FromText(text)) {}
    INameSpace* NameSpace() const override { return nullptr; }
    Corvanta::Base::Subscription NameSpaceChanged(NameEventHandler) override { return {}; }
};

Strings History(const ActionLogger& logger) {
    Strings s;
    for (const auto& a : logger.Actions()) s.push_back(a->ToString());
    return s;
}

Strings Texts(const NameList& list) {
    Strings s;
    for (const auto& i : list) s.push_back(i->GetName().Text());
    return s;
}

TEST(LoggingNameItem, RenameIsOneUndoableAction) {
    ActionLogger logger;
    SubModel model(logger, "Tank 3");
    Strings renames;
    auto s = model.NameChanged(
        [&](void*, const NameChangeArgs& e) { renames.push_back(e.NewName().Text()); });
    model.SetName(Name::FromText("Tank 4"));
    // The history text writes the space in "Tank 3" as an underscore, while the name itself keeps
    // the space.
    EXPECT_EQ(History(logger), (Strings{"Rename Tank_3 to Tank_4"}));
    logger.Undo();
    EXPECT_EQ(model.GetName().Text(), "Tank 3");
    logger.Redo();
    EXPECT_EQ(model.GetName().Text(), "Tank 4");
    EXPECT_EQ(renames, (Strings{"Tank 4", "Tank 3", "Tank 4"}));  // the full protocol each time
    EXPECT_EQ(logger.Actions().size(), 1u);                       // nothing logged by undo or redo

    // A probing listener that now refuses leaves the name as it is.
    auto refuse = model.NameProbing([](void*, NameProbeArgs& e) { e.SetIsAccepted(false); });
    // Undo sets the old name through the normal protocol, so the probing listener can refuse it.
    // The name then stays "Tank 4", and recording must be on again afterwards.
    logger.Undo();
    EXPECT_EQ(model.GetName().Text(), "Tank 4");
    EXPECT_TRUE(logger.IsRecording());
}

TEST(LoggingNameItem, RenameInsideAnOperationIsOneActionOfTheGroup) {
    ActionLogger logger;
    SubModel model(logger, "a");
    ActionOperator::StartOperation(logger, "rename");
    model.SetName(Name::FromText("b"));
    ActionOperator::CompleteOperation(logger, "rename");
    // The operation adds two actions at each end, and the rename in the middle is an ordinary
    // rename action. One Undo reverts all five together.
    EXPECT_EQ(History(logger), (Strings{"Starting an operation", "Start for rename",
                                        "Rename a to b", "End for rename", "Closing"}));
    logger.Undo();
    EXPECT_EQ(model.GetName().Text(), "a");
}

// The logger is declared before the list that refers to it, so it is constructed first and
// destroyed last.
struct LoggingListTest : ::testing::Test {
    ActionLogger logger;
    LoggingNameList list{logger};
    std::shared_ptr<SubModel> Make(const std::string& t) {
        return std::make_shared<SubModel>(logger, t);
    }
};

TEST_F(LoggingListTest, AdditionsRemovalsAndMovesAreUndone) {
    list.Add(Make("a"));
    list.Add(Make("b"));
    list.Add(Make("c"));
    // Moves c to the front, giving c, a, b. RemoveAt(1) then takes out a, which is why the removal
    // is logged with index 1.
    list.Move(2, 0);
    list.RemoveAt(1);
    EXPECT_EQ(Texts(list), (Strings{"c", "b"}));
    EXPECT_EQ(History(logger),
              (Strings{"Add new name a at index 0", "Add new name b at index 1",
                       "Add new name c at index 2", "Move name c from index 2 to 0",
                       "Remove name a at index 1"}));
    // Puts a back at index 1, the place it was removed from, and not at the end.
    logger.Undo();
    EXPECT_EQ(Texts(list), (Strings{"c", "a", "b"}));
    logger.Undo();
    EXPECT_EQ(Texts(list), (Strings{"a", "b", "c"}));
    // These two take back the additions of c and b. The four Redo calls below then run add b, add
    // c, move and remove, ending at c, b again.
    logger.Undo();
    logger.Undo();
    EXPECT_EQ(Texts(list), (Strings{"a"}));
    logger.Redo();
    logger.Redo();
    logger.Redo();
    logger.Redo();
    EXPECT_EQ(Texts(list), (Strings{"c", "b"}));
    EXPECT_EQ(logger.Actions().size(), 5u);

    // An item whose addition was undone is no longer held to the list's
    // names; once redone it is again.
    auto c = list.At(0);
    // Undoes the removal, the move and the addition of c, which leaves a and b in the list and c
    // outside it.
    for (int i = 0; i < 3; ++i) logger.Undo();
    EXPECT_FALSE(list.Contains(c.get()));
    {
        // Keeps the two renames out of the history, so the Redo below still finds the addition of
        // c as its next action.
        LoggingSuspension quiet(logger);
        c->SetName(Name::FromText("a"));
        EXPECT_EQ(c->GetName().Text(), "a");
        // The old name has to be back before Redo, because the list already holds an item called
        // "a".
        c->SetName(Name::FromText("c"));
    }
    logger.Redo();
    // Listed again, c is refused the name of another item and keeps its own.
    c->SetName(Name::FromText("a"));
    EXPECT_EQ(c->GetName().Text(), "c");
}

TEST_F(LoggingListTest, ItemMovedBehindTheLogsBackIsAnAssertion) {
    list.Add(Make("a"));
    list.Add(Make("b"));
    {
        LoggingSuspension quiet(logger);
        // The list now reads b, a, while the history still says that b was added at index 1.
        list.Move(1, 0);
    }
    try {
        // Undoing the addition of b finds a at index 1 and throws before it removes anything, so
        // the list keeps its order and the action can still be undone.
        logger.Undo();
        FAIL();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "list [args.Index] == args.Named");
    }
    EXPECT_EQ(Texts(list), (Strings{"b", "a"}));
    EXPECT_TRUE(logger.CanUndo());  // the history is as it was
    EXPECT_TRUE(logger.IsRecording());
}

TEST_F(LoggingListTest, RenamesOfListedItemsAreLoggedByTheItems) {
    auto a = Make("a");
    list.Add(a);
    list.Add(Make("b"));
    a->SetName(Name::FromText("b"));  // refused by the list: nothing logged
    // Two actions are the two additions; the refused rename left no third one.
    EXPECT_EQ(logger.Actions().size(), 2u);
    a->SetName(Name::FromText("z"));
    logger.Undo();
    EXPECT_EQ(Texts(list), (Strings{"a", "b"}));
    // Looking the item up by its old name shows that the list follows a rename made by Undo too.
    EXPECT_EQ(list.Find(Name::FromText("a")), a);
}

TEST(LoggingNameList, ActionsOutlivingTheirListDoNothing) {
    ActionLogger logger;
    {
        LoggingNameList list(logger);
        list.Add(std::make_shared<SubModel>(logger, "a"));
    }
    // The list went out of scope above. Both calls step through the history without touching it,
    // and the action stays logged.
    logger.Undo();
    logger.Redo();
    EXPECT_EQ(logger.Actions().size(), 1u);
}

// A list and an item with base classes of their own log through the same
// actions, given the logger.
class PlainItem : public NameItem {
public:
    explicit PlainItem(const std::string& text) : NameItem(Name::FromText(text)) {}
    INameSpace* NameSpace() const override { return nullptr; }
    Corvanta::Base::Subscription NameSpaceChanged(NameEventHandler) override { return {}; }
};

class OwnList : public NameList {
public:
    explicit OwnList(ActionLogger& logger) : logger_(&logger) {}

protected:
    void OnNameAdded(const IndexedNameEventArgs& e) override {
        // Undo and Redo change the list too and come through this handler. Recording is off during
        // them, so the check keeps a replayed addition from being logged a second time.
        if (logger_->IsRecording())
            logger_->Log(std::make_shared<LoggingNameList::NameAddedAction>(*this, *logger_, e));
        // Runs after the logging, so anything logged in response to the base handler comes after
        // the addition in the history.
        NameList::OnNameAdded(e);
    }

private:
    ActionLogger* logger_;
};

TEST(LoggingNameActions, StandOnAnyNameListAndNamedItem) {
    ActionLogger logger;
    auto item = std::make_shared<PlainItem>("a");
    {
        OwnList list(logger);
        list.Add(item);
        // The rename is logged in two halves: this one carries only the old name, the later one
        // only the new name. The history shows a single "Rename a to b", so the second half is
        // merged into the first.
        logger.Log(std::make_shared<LoggingNameItem::NameChangeAction>(*item, logger, true,
                                                                       Name::FromText("a"), false,
                                                                       Name()));
        {
            LoggingSuspension quiet(logger);
            item->SetName(Name::FromText("b"));
        }
        logger.Log(std::make_shared<LoggingNameItem::NameChangeAction>(*item, logger, false, Name(),
                                                                       true, Name::FromText("b")));
        // The addition was logged while the item was called "a", but its text says b, because it
        // is built from the item's current name.
        EXPECT_EQ(History(logger), (Strings{"Add new name b at index 0", "Rename a to b"}));
        logger.Undo();
        EXPECT_EQ(item->GetName().Text(), "a");
        logger.Undo();
        EXPECT_EQ(list.Count(), 0u);
        // Redoes the addition only; the rename is still undone, so the item comes back as "a".
        logger.Redo();
        EXPECT_EQ(Texts(list), (Strings{"a"}));
    }
    // The list is gone: its action does nothing; the item's still renames.
    logger.Undo();
    // The first Redo passes over the addition to the destroyed list, and the second one renames
    // the item, which is still alive.
    logger.Redo();
    logger.Redo();
    EXPECT_EQ(item->GetName().Text(), "b");
}

}  // namespace
