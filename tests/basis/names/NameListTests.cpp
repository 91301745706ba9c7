/*
 * Checks how a named item and the list holding it cooperate. An item announces a rename in three
 * steps, probing, changing and changed, and a probing handler can refuse it; the list listens to
 * its items, refuses names that would clash and passes the events on with the item's index. The
 * fixture writes the list's events and clearing hooks into one log, so that a test can compare
 * their order as well as their content. Other tests cover moving, replacing, the places of agents
 * and the lifetime of items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestItem.h"
#include "basis/base/Errors.h"
#include "basis/names/NameList.h"

using namespace Corvanta::Names;
using Corvanta::Base::ArgumentException;
using Corvanta::Base::Subscription;
using Corvanta::Names::Testing::Item;
using Corvanta::Names::Testing::TestItem;
using Strings = std::vector<std::string>;

namespace {

// Reads through the pointer without a null check, so callers pass an existing item.
std::string Of(const INamed* n) {
    return n->GetName().Text();
}

// A list that also records its clearing hooks.
class RecordingList : public NameList {
public:
    // Must be set before a list with items is cleared, because both hooks write through it
    // unchecked; SetUp does this first.
    Strings* log = nullptr;

protected:
    void OnClearing() override { log->push_back("clearing"); }
    void OnCleared() override { log->push_back("cleared"); }
};

struct NameListTest : ::testing::Test {
    RecordingList list;
    Strings log;
    // Declared last and so destroyed first, ahead of the log that the handlers write to.
    std::vector<Subscription> subs;

    void SetUp() override {
        list.log = &log;
        subs.push_back(list.NameAdded([this](void*, const IndexedNameEventArgs& e) {
            log.push_back("added " + Of(e.Named()) + " " + std::to_string(e.Index()));
        }));
        subs.push_back(list.NameRemoved([this](void*, const IndexedNameEventArgs& e) {
            log.push_back("removed " + Of(e.Named()) + " " + std::to_string(e.Index()));
        }));
        subs.push_back(list.NameMoved([this](void*, const IndexedNameMoveArgs& e) {
            log.push_back("moved " + Of(e.Named()) + " " + std::to_string(e.OldIndex()) + "->" +
                          std::to_string(e.NewIndex()));
        }));
        // NameProbing is left out here; a test that wants to see or refuse a probe subscribes to
        // it itself.
        subs.push_back(list.NameChanging([this](void*, const IndexedNameChangeArgs& e) {
            log.push_back("list changing " + e.OldName().Text() + " " + std::to_string(e.Index()));
        }));
        subs.push_back(list.NameChanged([this](void*, const IndexedNameChangeArgs& e) {
            log.push_back("list changed " + e.NewName().Text() + " " + std::to_string(e.Index()));
        }));
    }
    // Takes the order from the list itself, as a check that is independent of the logged events.
    Strings Texts() const {
        Strings s;
        for (const auto& i : list) s.push_back(Of(i.get()));
        return s;
    }
};

TEST(NameItem, RenameIsProbedThenAnnouncedWithOneArgumentObject) {
    TestItem item("Tank 3");
    Strings calls;
    const void* probed = nullptr;
    auto p = item.NameProbing([&](void* sender, NameProbeArgs& e) {
        calls.push_back("probing " + e.OldName().Text() + " -> " + e.NewName().Text());
        // The sender arrives as a void pointer and is compared by address, so the item must first
        // be converted to its INamed part, which may lie elsewhere in the object.
        EXPECT_EQ(sender, static_cast<INamed*>(&item));
        // Kept for its address alone: the later handlers compare it with their own argument to
        // show that one object serves all three steps.
        probed = &e;
    });
    auto c1 = item.NameChanging([&](void*, const NameChangeArgs& e) {
        calls.push_back("changing, name still " + item.GetName().Text());
        EXPECT_EQ(&e, probed);
    });
    auto c2 = item.NameChanged([&](void*, const NameChangeArgs& e) {
        calls.push_back("changed, name now " + item.GetName().Text());
        EXPECT_EQ(&e, probed);
    });
    item.SetName(Name::FromText("Tank 4"));
    EXPECT_EQ(calls, (Strings{"probing Tank 3 -> Tank 4", "changing, name still Tank 3",
                              "changed, name now Tank 4"}));

    calls.clear();
    // Names compare a space and an underscore as equal, so SetName stops before probing and the
    // old spelling is kept.
    item.SetName(Name::FromText("Tank_4"));  // equal: nothing, and the text stays
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(item.GetName().Text(), "Tank 4");

    // Runs after the recording handler p, which is why the refused rename still leaves one probing
    // entry, while changing and changed are not reached.
    auto refuse = item.NameProbing([](void*, NameProbeArgs& e) { e.SetIsAccepted(false); });
    item.SetName(Name::FromText("Tank 5"));
    EXPECT_EQ(calls, (Strings{"probing Tank 4 -> Tank 5"}));  // refused silently
    EXPECT_EQ(item.GetName().Text(), "Tank 4");
    EXPECT_TRUE(item.Context().empty());
}

TEST_F(NameListTest, AddInsertAndDuplicates) {
    auto a = Item("a"), b = Item("b");
    EXPECT_EQ(list.Add(a), 0);
    // Pushes a from 0 to 1. The log below still says "added a 0", since an event carries the index
    // at the time it was raised.
    list.Insert(0, b);
    EXPECT_EQ(Texts(), (Strings{"b", "a"}));
    // A new object with a name already in the list: uniqueness goes by name, not by object.
    EXPECT_THROW(list.Add(Item("a")), ArgumentException);
    EXPECT_THROW(list.Insert(1, Item("b")), ArgumentException);
    EXPECT_THROW(list.Insert(5, Item("c")), ArgumentException);
    EXPECT_EQ(Texts(), (Strings{"b", "a"}));
    EXPECT_EQ(log, (Strings{"added a 0", "added b 0"}));
    EXPECT_EQ(list.Find(Name::FromText("a")), a);
    EXPECT_EQ(list.Find(Name::FromText("z")), nullptr);
    EXPECT_EQ(list.IndexOf(Name::FromText("a")), 1);
    EXPECT_EQ(list.IndexOf(b.get()), 0);
    EXPECT_FALSE(list.Contains(Item("a").get()));  // by identity
}

TEST_F(NameListTest, ListTakesPartInRenames) {
    auto a = Item("Tank 3"), b = Item("Pipe");
    list.Add(a);
    list.Add(b);
    Strings itemCalls;
    auto view = b->NameChanging([&](void*, const NameChangeArgs&) { itemCalls.push_back("view"); });
    log.clear();
    // Equals the name of a, so the list refuses it during probing; that is why neither the view
    // nor the list's own listeners hear of a change.
    b->SetName(Name::FromText("Tank_3"));  // another item's name: refused
    EXPECT_EQ(b->GetName().Text(), "Pipe");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(itemCalls.empty());
    a->SetName(Name::FromText("Tank_3"));  // equal name: nothing at all
    EXPECT_TRUE(log.empty());

    // The list, subscribed before the view, runs before it anyway: it is a
    // collection.
    auto listProbe = list.NameProbing([&](void*, IndexedNameProbeArgs& e) {
        log.push_back("list probing " + std::to_string(e.Index()));
    });
    // The item b sits at index 1. The changing event still gives the old name Pipe, the changed
    // event the new name Valve.
    b->SetName(Name::FromText("Valve"));
    EXPECT_EQ(log, (Strings{"list probing 1", "list changing Pipe 1", "list changed Valve 1"}));
    EXPECT_EQ(itemCalls, (Strings{"view"}));

    // The list's own listeners may refuse too.
    auto refuse = list.NameProbing([](void*, IndexedNameProbeArgs& e) { e.SetIsAccepted(false); });
    // The refusal given to the list's event travels back to the item, which keeps its name.
    b->SetName(Name::FromText("Gate"));
    EXPECT_EQ(b->GetName().Text(), "Valve");

    // A removed item no longer reaches the list.
    list.Remove(b.get());
    refuse.Dispose();
    log.clear();
    // This clashes with the name of a and would be refused if b were still in the list. listProbe
    // is still subscribed, so the empty log shows that the list heard nothing.
    b->SetName(Name::FromText("Tank 3"));
    EXPECT_EQ(b->GetName().Text(), "Tank 3");
    EXPECT_TRUE(log.empty());
}

TEST_F(NameListTest, ClearRemovesFromTheEndBetweenItsHooks) {
    for (const char* t : {"a", "b", "c"}) list.Add(Item(t));
    log.clear();
    list.Clear();
    // Going from the end, each reported index is the item's position in the full list, and no
    // remaining item has to shift.
    EXPECT_EQ(log, (Strings{"clearing", "removed c 2", "removed b 1", "removed a 0", "cleared"}));
    log.clear();
    // An empty list runs neither the hooks nor the events.
    list.Clear();
    EXPECT_TRUE(log.empty());
}

TEST_F(NameListTest, MoveShiftsTheItemsBetween) {
    for (const char* t : {"a", "b", "c"}) list.Add(Item(t));
    log.clear();
    // The second index is the final position: c goes to 0 while a and b each shift up by one. The
    // shifted items get no event of their own.
    list.Move(2, 0);
    EXPECT_EQ(Texts(), (Strings{"c", "a", "b"}));
    EXPECT_EQ(log, (Strings{"moved c 2->0"}));
    list.Move(0, 2);
    EXPECT_EQ(Texts(), (Strings{"a", "b", "c"}));
    log.clear();
    list.Move(1, 1);
    list.Move(7, 7);  // no range check when nothing moves
    EXPECT_TRUE(log.empty());
    // With three items the valid positions are 0 to 2, so the count itself is already out of
    // range. A failed move leaves the order as it was.
    EXPECT_THROW(list.Move(3, 0), ArgumentException);
    EXPECT_THROW(list.Move(0, 3), ArgumentException);
    EXPECT_THROW(list.Move(-1, 1), ArgumentException);
    EXPECT_EQ(Texts(), (Strings{"a", "b", "c"}));
}

TEST_F(NameListTest, PositionSetterReplacesAndKeepsNamesUnique) {
    auto a = Item("a");
    list.Add(a);
    list.Add(Item("b"));
    log.clear();
    list.Set(0, a);  // the item already there: nothing
    EXPECT_TRUE(log.empty());
    // Replacing is reported as a removal followed by an addition at the same index.
    list.Set(0, Item("z"));
    EXPECT_EQ(log, (Strings{"removed a 0", "added z 0"}));
    // The name b is held at position 1, not at the position being replaced, so it is a duplicate.
    EXPECT_THROW(list.Set(0, Item("b")), ArgumentException);
    list.Set(1, Item("b"));  // the name of the item it replaces is fine
    EXPECT_EQ(Texts(), (Strings{"z", "b"}));
    // Position 2 equals the count; Set replaces existing items and does not append.
    EXPECT_THROW(list.Set(2, Item("q")), ArgumentException);
}

struct AddAgent : IIndexedNamePostEventAgent {};
struct RemoveAgent : IIndexedNamePreEventAgent {};

TEST_F(NameListTest, AgentsAreCalledAtTheirFixedPlaces) {
    AddAgent addAgent;
    RemoveAgent removeAgent;
    Strings calls;
    // Both agents subscribe before the views, yet the add agent has to come last and the remove
    // agent first.
    auto g1 =
        list.NameAdded([&](void*, const IndexedNameEventArgs&) { calls.push_back("add agent"); },
                       IndexedNamePostEventChannel::GroupOf(&addAgent));
    auto g2 = list.NameRemoved(
        [&](void*, const IndexedNameEventArgs&) { calls.push_back("remove agent"); },
        IndexedNamePreEventChannel::GroupOf(&removeAgent));
    auto v1 =
        list.NameAdded([&](void*, const IndexedNameEventArgs&) { calls.push_back("view added"); });
    auto v2 = list.NameRemoved(
        [&](void*, const IndexedNameEventArgs&) { calls.push_back("view removed"); });
    auto x = Item("x");
    list.Add(x);
    list.Remove(x.get());
    list.Remove(x.get());  // not there: nothing
    EXPECT_EQ(calls, (Strings{"view added", "add agent", "remove agent", "view removed"}));
}

TEST(NameList, ItemsOutliveTheirList) {
    auto item = Item("a");
    {
        NameList list;
        list.Add(item);
    }
    // The list had subscribed to this item. If those handlers outlived the list, the rename would
    // call into a destroyed object.
    item->SetName(Name::FromText("b"));  // the list's handlers are gone with it
    EXPECT_EQ(item->GetName().Text(), "b");
}

}  // namespace
