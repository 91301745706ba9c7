/*
 * Checks three kinds of parameter list: one in insertion order, one sorted by name and one sorted
 * by priority and then name. Items are added, renamed, moved and removed, and the resulting order
 * is compared along with the events, which Recorder writes down as text. Small subclasses expose
 * the protected hooks for grouped actions and name conflicts. The count of rename handlers on an
 * item shows how many list positions are following it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestParameter.h"
#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/parameters/ParameterCollection.h"
#include "basis/parameters/ParameterSortedCollection.h"
#include "basis/parameters/PrioritizedParameterCollection.h"
#include "support/EnUsCulture.h"

using namespace Corvanta::Parameters;
using namespace Corvanta::Parameters::Testing;
using Corvanta::Base::ArgumentOutOfRangeException;
using Corvanta::Base::InvalidCastException;
using Strings = std::vector<std::string>;

namespace {

// Writes down every event of a collection as text.
struct Recorder {
    Strings log;
    std::vector<Corvanta::Base::Subscription> subs;

    // Moves and priority changes are subscribed when the collection has the interface for them, so
    // one recorder serves all the lists here. Built after the list is filled, it leaves the
    // additions out of the log. The handlers hold this, so it must not be moved.
    explicit Recorder(IParameterCollection& c) {
        subs.push_back(c.ParameterAdded([this](void*, const IndexedParameterEventArgs& e) {
            log.push_back("added " + Name(e) + " " + std::to_string(e.Index()));
        }));
        subs.push_back(c.ParameterRemoved([this](void*, const IndexedParameterEventArgs& e) {
            log.push_back("removed " + Name(e) + " " + std::to_string(e.Index()));
        }));
        subs.push_back(c.ParameterRenamed([this](void*, const IndexedParameterRenameArgs& e) {
            // Names come first and indexes second: "renamed b>c 1>1" is a new name at an unchanged
            // place.
            log.push_back("renamed " + NamePath::ToString(e.OldName().get()) + ">" +
                          NamePath::ToString(e.NewName().get()) + " " +
                          std::to_string(e.OldIndex()) + ">" + std::to_string(e.NewIndex()));
        }));
        if (auto* list = dynamic_cast<IParameterList*>(&c))
            subs.push_back(list->ParameterMoved([this](void*, const IndexedParameterMoveArgs& e) {
                log.push_back("moved " + Name(e) + " " + std::to_string(e.OldIndex()) + ">" +
                              std::to_string(e.NewIndex()));
            }));
        if (auto* p = dynamic_cast<IPrioritizedParameterCollection*>(&c))
            subs.push_back(
                p->ParameterPriorityChanged([this](void*, const IndexedParameterReprioritizeArgs& e) {
                    // Priorities come before indexes: "priority w 0>5 0>3" is w going from
                    // priority 0 to 5 and from index 0 to 3.
                    log.push_back("priority " + Name(e) + " " + std::to_string(e.OldPriority()) +
                                  ">" + std::to_string(e.NewPriority()) + " " +
                                  std::to_string(e.OldIndex()) + ">" +
                                  std::to_string(e.NewIndex()));
                }));
    }
    // Reads the name at the time of the event, so an item added as x and renamed to a is later
    // written as "removed a".
    static std::string Name(const ParameterEventArgs& e) {
        return NamePath::ToString(e.Parameter()->ParameterName().get());
    }
};

// A plain list that writes down its brackets.
class BracketedList : public ParameterList {
public:
    Strings brackets;

protected:
    void StartAction(const std::string& text) override { brackets.push_back("start " + text); }
    void CompleteAction() override { brackets.push_back("complete"); }
};

class BracketedPrioritizedList : public PrioritizedParameterList {
public:
    Strings brackets;

protected:
    void StartAction(const std::string& text) override { brackets.push_back("start " + text); }
    void CompleteAction() override { brackets.push_back("complete"); }
};

// A sorted list that writes down its conflicts.
class ConflictList : public ParameterSortedList {
public:
    Strings conflicts;

protected:
    // Both names are equal in a conflict, so the two indexes are what tells the items apart.
    void OnParameterConflicted(IParameter* p, IParameter* other, int index, int otherIndex) override {
        conflicts.push_back(NamePath::ToString(p->ParameterName().get()) + " with " +
                            NamePath::ToString(other->ParameterName().get()) + " " +
                            std::to_string(index) + "," + std::to_string(otherIndex));
    }
};

TEST(ParameterList, KeepsInsertionOrderAndAnswersComplementsWhenNothingMatches) {
    BracketedList list;
    Recorder rec(list);
    // A failed search answers the complement of the count: ~0 is -1 for the empty list, and ~3 is
    // -4 once it holds three items.
    EXPECT_EQ(list.IndexOf(NamePath::FromString("x")), -1);
    // Clearing an empty list opens no group, so no brackets are written.
    list.Clear();
    EXPECT_TRUE(list.brackets.empty());
    EXPECT_EQ(list.ToString(), "");

    auto x = Param("x");
    auto yz = Param("y.z");
    EXPECT_EQ(list.Add(x), 0);
    EXPECT_EQ(list.ToString(), "x");
    EXPECT_EQ(list.Add(yz), 1);
    list.Insert(1, Param("w"));
    EXPECT_EQ(Names(list), (Strings{"x", "w", "y.z"}));
    EXPECT_EQ(list.IndexOf(NamePath::FromString("q")), -4);
    EXPECT_EQ(list.IndexOf(NamePath::FromString("y.z")), 2);
    EXPECT_EQ(list.IndexOf(NamePath::FromString("y")), -4);  // equality, not the order
    EXPECT_EQ(list.IndexOf(Param("x").get()), -4);           // identity, not the name
    EXPECT_EQ(list.IndexOf(yz.get()), 2);

    list.RemoveAt(1);
    EXPECT_EQ(list.ToString(), "x, y.z");

    // A rename moves nothing and is reported at the item's position.
    yz->Rename("a");
    // The list is x, a after the rename, and moving index 0 to 1 gives a, x.
    list.Move(0, 1);
    EXPECT_EQ(Names(list), (Strings{"a", "x"}));
    // A move to the same index raises no event, which is why the log ends with the move before it.
    list.Move(1, 1);
    EXPECT_EQ(rec.log, (Strings{"added x 0", "added y.z 1", "added w 1", "removed w 1",
                                "renamed y.z>a 1>1", "moved x 0>1"}));

    // The list holds two items, so index 2 is already past the last one for RemoveAt and Move. A
    // refused call leaves the list as it was.
    EXPECT_THROW(list.Insert(5, Param("q")), ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(2), ArgumentOutOfRangeException);
    EXPECT_THROW(list.Move(0, 2), ArgumentOutOfRangeException);
    EXPECT_EQ(list.Count(), 2);

    rec.log.clear();
    list.Clear();
    EXPECT_EQ(list.brackets, (Strings{"start Clearing the list", "complete"}));
    // Clearing goes from the back, so the reported index is the item's real place at each removal.
    EXPECT_EQ(rec.log, (Strings{"removed x 1", "removed a 0"}));
}

TEST(ParameterList, FollowsAnItemExactlyWhileItIsInTheList) {
    ParameterList list;
    auto p = Param("p");
    list.Add(p);
    list.Add(p);  // the same object twice: followed once per position
    // Handlers are counted per position, so removing one of the two copies must release one
    // handler and keep the other.
    EXPECT_EQ(p->RenameHandlers(), 2u);
    list.RemoveAt(0);
    EXPECT_EQ(p->RenameHandlers(), 1u);
    {
        // The second list dies at the end of this block while still holding p, and its destruction
        // must release the handler it added.
        ParameterList other;
        other.Add(p);
        EXPECT_EQ(p->RenameHandlers(), 2u);
    }
    EXPECT_EQ(p->RenameHandlers(), 1u);
    list.Clear();
    EXPECT_EQ(p->RenameHandlers(), 0u);
}

TEST(ParameterSortedList, AddsInNameOrderInFrontOfEqualNames) {
    ParameterSortedList list;
    Recorder rec(list);
    auto a = Param("a");
    list.Add(Param("b"));
    list.Add(a);
    list.Add(Param("c"));
    EXPECT_EQ(Names(list), (Strings{"a", "b", "c"}));
    // Each index is the place at the time of adding: b enters an empty list at 0, a goes in front
    // of it at 0, and c goes behind both at 2.
    EXPECT_EQ(rec.log, (Strings{"added b 0", "added a 0", "added c 2"}));

    auto a2 = Param("a");
    // An equal name goes in front, so a2 takes 0 and pushes a to 1.
    EXPECT_EQ(list.Add(a2), 0);
    EXPECT_EQ(list.At(0), a2);
    EXPECT_EQ(list.IndexOf(a.get()), 1);  // found by identity among equal names
    EXPECT_EQ(list.IndexOf(a2.get()), 0);
    EXPECT_LT(list.IndexOf(Param("a").get()), 0);
    // The list is a, a, b, c. The name bb would go between b and c, at index 3, and a failed
    // search answers the complement of that place.
    EXPECT_EQ(list.IndexOf(NamePath::FromString("bb")), ~3);

    list.Remove(Param("b").get());  // another object of that name: nothing
    EXPECT_EQ(list.Count(), 4);
    list.Remove(a.get());
    EXPECT_EQ(Names(list), (Strings{"a", "b", "c"}));
    EXPECT_EQ(list.At(0), a2);
}

TEST(ParameterSortedList, RenameMovesTheItemAndReportsAConflict) {
    ConflictList list;
    auto a = Param("a");
    auto b = Param("b");
    auto c = Param("c");
    list.Add(a);
    list.Add(b);
    list.Add(c);
    Recorder rec(list);

    // The new name equals that of the item behind it. b stays in front at index 1, and the
    // conflict names both places, 1 and 2.
    b->Rename("c");
    EXPECT_EQ(list.At(1), b);
    EXPECT_EQ(list.At(2), c);
    EXPECT_EQ(rec.log, (Strings{"renamed b>c 1>1"}));
    EXPECT_EQ(list.conflicts, (Strings{"c with c 1,2"}));

    rec.log.clear();
    b->Rename("b");
    // The list is a, b, c before this. The new index counts the finished list b, c, d, so the item
    // goes from 0 to 2.
    a->Rename("d");
    EXPECT_EQ(Names(list), (Strings{"b", "c", "d"}));
    EXPECT_EQ(rec.log, (Strings{"renamed c>b 1>1", "renamed a>d 0>2"}));

    rec.log.clear();
    a->Rename("a");  // and back to the front
    EXPECT_EQ(Names(list), (Strings{"a", "b", "c"}));
    EXPECT_EQ(rec.log, (Strings{"renamed d>a 2>0"}));
}

// A path and its extension are distinct places in the order: the proper
// prefix first.  Under an order that took them as equal, a.b would be
// found for a and a rename would move past the wrong chain.
TEST(ParameterSortedList, APathAndItsExtensionAreNotEqual) {
    ParameterSortedList list;
    auto ab = Param("a.b");
    list.Add(ab);
    list.Add(Param("b"));
    // Not found, though a.b begins with a: the answer ~0 says that a would go in front of a.b.
    EXPECT_EQ(list.IndexOf(NamePath::FromString("a")), ~0);
    EXPECT_EQ(list.Add(Param("a")), 0);
    EXPECT_EQ(list.Add(Param("a.c")), 2);
    EXPECT_EQ(Names(list), (Strings{"a", "a.b", "a.c", "b"}));

    Recorder rec(list);
    // The item passes a.c but stays ahead of b, so it goes from 1 to 2 in a list of four.
    ab->Rename("a.d");
    EXPECT_EQ(Names(list), (Strings{"a", "a.c", "a.d", "b"}));
    EXPECT_EQ(rec.log, (Strings{"renamed a.b>a.d 1>2"}));
}

TEST(ParameterSortedList, CopiesOfOneObjectMoveAsABlock) {
    ParameterSortedList list;
    auto p = Param("b");
    list.Add(Param("a"));
    list.Add(p);
    list.Insert(2, p);
    list.Add(Param("c"));
    Recorder rec(list);
    // The list is a, b, b, c before the rename, with p at 1 and 2. Both copies pass c together,
    // and the block that began at 1 now begins at 2.
    p->Rename("d");
    EXPECT_EQ(Names(list), (Strings{"a", "c", "d", "d"}));
    EXPECT_EQ(list.At(2), p);
    EXPECT_EQ(list.At(3), p);
    // The second handler finds the object no longer filed under b.
    EXPECT_EQ(rec.log, (Strings{"renamed b>d 1>2", "renamed b>d 2>2"}));
}

TEST(PrioritizedParameterList, OrdersByPriorityThenNameAndMovesOnChanges) {
    BracketedPrioritizedList list;
    auto x = Param("x", 1);
    auto y = Param("y", 1);
    auto z = Param("z", 2);
    auto w = Param("w", 0);
    list.Add(z);
    list.Add(y);
    list.Add(x);
    list.Add(w);
    // The lower priority comes first, and the name decides between x and y, which share priority
    // 1.
    EXPECT_EQ(Names(list), (Strings{"w", "x", "y", "z"}));
    EXPECT_EQ(list.IndexOf(NamePath::FromString("y")), 2);
    EXPECT_EQ(list.IndexOf(NamePath::FromString("w")), 0);
    EXPECT_EQ(list.IndexOf(NamePath::FromString("z")), 3);
    EXPECT_LT(list.IndexOf(NamePath::FromString("q")), 0);
    EXPECT_EQ(list.IndexOf(y.get()), 2);

    Recorder rec(list);
    // Priority 5 is now the highest, so w goes from the front to index 3.
    w->SetPriority(5);
    EXPECT_EQ(Names(list), (Strings{"x", "y", "z", "w"}));
    x->Rename("a");  // already first of its priority
    // The name 0 sorts ahead of a within priority 1, so the item goes from 1 to 0 and does not
    // pass z, whose priority is 2.
    y->Rename("0");
    EXPECT_EQ(Names(list), (Strings{"0", "a", "z", "w"}));
    // A negative priority is allowed and goes ahead of both items of priority 1.
    z->SetPriority(-1);
    EXPECT_EQ(Names(list), (Strings{"z", "0", "a", "w"}));
    EXPECT_EQ(rec.log, (Strings{"priority w 0>5 0>3", "renamed x>a 0>0", "renamed y>0 1>0",
                                "priority z 2>-1 2>0"}));

    rec.log.clear();
    list.Remove(x.get());
    // The item has already left, so the second call does nothing and the log has a single line for
    // it.
    list.Remove(x.get());
    list.Clear();
    EXPECT_EQ(rec.log, (Strings{"removed a 2", "removed w 2", "removed 0 1", "removed z 0"}));
    EXPECT_EQ(list.brackets, (Strings{"start Clearing the list", "complete"}));
    list.Clear();
    EXPECT_EQ(list.brackets.size(), 2u);
}

// An item that is no prioritized parameter.
class PlainParameter final : public IParameter {
public:
    ParameterContext& Context() override { return context_; }
    // Has a name like any parameter but no priority, so the prioritized list has nothing to sort
    // it by.
    NamePathPtr ParameterName() const override { return NamePath::FromString("p"); }
    INamed* ParameterTarget() const override { return nullptr; }
    Corvanta::Base::Subscription ParameterRenamed(ParameterRenameHandler) override { return {}; }
    Corvanta::Base::Subscription ParameterReTargeted(ParameterReTargetHandler) override {
        return {};
    }

private:
    ParameterContext context_;
};

TEST(PrioritizedParameterList, RefusesAnItemThatIsNotPrioritized) {
    PrioritizedParameterList list;
    list.Add(Param("a"));
    auto plain = std::make_shared<PlainParameter>();
    EXPECT_THROW(list.Add(plain), InvalidCastException);
    EXPECT_THROW(list.Insert(0, plain), InvalidCastException);
    // Both refusals happen before the list changes, so a is still the sole item.
    EXPECT_EQ(list.Count(), 1);
    // Searching is milder than adding: an item of the wrong kind, or null, is just not found and
    // nothing is thrown.
    EXPECT_EQ(list.IndexOf(plain.get()), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

// Taking an item out of the middle leaves it unfollowed and keeps following
// the items before and after it, in each family of lists.
template <class List>
void CheckMiddleRemoval() {
    List list;
    // The equal priorities leave the order to the names, so b is in the middle in all three kinds
    // of list.
    auto a = Param("a", 1);
    auto b = Param("b", 1);
    auto c = Param("c", 1);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.RemoveAt(list.IndexOf(b.get()));
    EXPECT_EQ(b->RenameHandlers(), 0u);
    EXPECT_EQ(a->RenameHandlers(), 1u);
    EXPECT_EQ(c->RenameHandlers(), 1u);
    // Made after the removal, so the log shows the renames alone. That of b must be absent, and c,
    // now at index 1, stays there as d.
    Recorder rec(list);
    b->Rename("0");
    c->Rename("d");
    EXPECT_EQ(rec.log, (Strings{"renamed c>d 1>1"}));
    list.RemoveAt(list.IndexOf(c.get()));
    list.RemoveAt(list.IndexOf(a.get()));
    // The sum is zero only if both counts are, so no handler is left on either item.
    EXPECT_EQ(a->RenameHandlers() + c->RenameHandlers(), 0u);
}

TEST(ParameterLists, RemovingAMiddleItemKeepsFollowingTheOthers) {
    CheckMiddleRemoval<ParameterList>();
    CheckMiddleRemoval<ParameterSortedList>();
    CheckMiddleRemoval<PrioritizedParameterList>();
}

}  // namespace
