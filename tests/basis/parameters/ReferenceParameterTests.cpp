/*
 * Checks how a reference parameter turns a name path and an entry space into a target, and how
 * lists of such parameters pass these settings on. A parameter resolves its name only while it is
 * activated and has an entry; from then on it follows renames, removals and additions in the tree.
 * A list gives its entry and activation to its items. The last group binds an editable copy to a
 * source list: the copy follows the source until it is edited, and is then written back by
 * Synchronize or reset by ResetUnmodified.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestParameter.h"
#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/names/TestTree.h"
#include "basis/parameters/ProtoReferenceParameter.h"
#include "basis/parameters/ReferenceParameterList.h"
#include "support/EnUsCulture.h"

using namespace Corvanta::Parameters;
using namespace Corvanta::Parameters::Testing;
using namespace Corvanta::Names::Testing;
using Corvanta::Base::InvalidCastException;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Base::Subscription;
using Corvanta::Names::Name;
using Strings = std::vector<std::string>;

namespace {

NamePathPtr P(const std::string& text) {
    return NamePath::FromString(text);
}

std::string Text(const INamed* item) {
    return item ? item->GetName().Text() : "null";
}

// A parameter that writes down its hooks and events.
class RecordingParameter : public ReferenceParameter {
public:
    Strings log;
    // Kept as a member so that the handlers, which write to this object's log, stay attached as
    // long as the parameter lives.
    std::vector<Subscription> subs;
    RecordingParameter() {
        subs.push_back(ParameterRenamed([this](void*, const ParameterRenameArgs& e) {
            log.push_back("renamed " + NamePath::ToString(e.OldName().get()) + ">" +
                          NamePath::ToString(e.NewName().get()));
        }));
        subs.push_back(ParameterReTargeted([this](void*, const ParameterReTargetArgs& e) {
            log.push_back("retargeted " + Text(e.OldTarget()) + ">" + Text(e.NewTarget()));
        }));
    }

protected:
    void OnParameterAssigning(const NamePathPtr&, const NamePathPtr&) override {
        log.push_back("assigning");
    }
    void OnParameterAssigned(const NamePathPtr&, const NamePathPtr&) override {
        log.push_back("assigned");
    }
};

// The top item T holds the spaces A and B; A holds x, B holds y.
struct Tree : ::testing::Test {
    // The members are initialised in the order declared, so t must stand before a and b, and these
    // before their leaves. The shared pointers also keep the items alive while parameters are
    // compared against their raw addresses.
    std::shared_ptr<TreeNode> t = Node("T");
    std::shared_ptr<TreeNode> a = t->Add(Node("A"));
    std::shared_ptr<TreeNode> b = t->Add(Node("B"));
    std::shared_ptr<TreeItem> x = a->Add(Leaf("x"));
    std::shared_ptr<TreeItem> y = b->Add(Leaf("y"));
};

using ReferenceParameterTest = Tree;

TEST_F(ReferenceParameterTest, AnEqualNameCallsNoHookAndAnEntryTargetsOnce) {
    RecordingParameter p;
    p.AssignParameterName(P("x"));
    // An equal name ends before the first hook, so the log keeps one assignment. The empty text in
    // "renamed >x" is the unset old name.
    p.AssignParameterName(P("x"));
    EXPECT_EQ(p.log, (Strings{"assigning", "renamed >x", "assigned"}));

    p.log.clear();
    // Activation without an entry finds nothing and raises nothing; the target appears once the
    // entry is set. Setting the same entry again is silent too, which leaves one line in the log.
    p.SetActivated();
    p.SetParameterEntry(a.get());
    EXPECT_EQ(p.ParameterTarget(), x.get());
    EXPECT_EQ(p.ParameterEntry(), a.get());
    p.SetParameterEntry(a.get());
    EXPECT_EQ(p.log, (Strings{"retargeted null>x"}));

    // Another entry in which the name does not resolve.
    p.log.clear();
    p.SetParameterEntry(b.get());
    EXPECT_EQ(p.log, (Strings{"retargeted x>null"}));
    // The name stayed x while it had no target. On assignment the new target is in place before
    // the rename is raised, and the two hooks enclose both events.
    p.AssignParameterName(P("y"));
    EXPECT_EQ(p.ParameterTarget(), y.get());
    EXPECT_EQ(p.log, (Strings{"retargeted x>null", "assigning", "retargeted null>y",
                              "renamed x>y", "assigned"}));
}

TEST_F(ReferenceParameterTest, AnActivatedParameterFollowsItsTargetAndAnInactiveOneDoesNot) {
    RecordingParameter p;
    p.AssignParameterName(P("B.y"));
    // A holds no B, so the search goes up to T and finds B and then y from there.
    p.SetParameterEntry(a.get());
    EXPECT_EQ(p.ParameterTarget(), nullptr);  // not activated: no reference path
    p.SetActivated();
    // Activations are counted. This second one is what keeps the parameter active after the first
    // UnsetActivated below.
    p.SetActivated();
    EXPECT_EQ(p.ParameterTarget(), y.get());
    p.log.clear();

    // Renaming a space on the path rewrites the stored path instead of losing the target: B.y
    // becomes C.y, and renaming the leaf then gives C.w. No retarget event comes, as the item is
    // the same.
    b->SetName(Name::FromText("C"));
    y->SetName(Name::FromText("w"));
    EXPECT_EQ(NamePath::ToString(p.ParameterName().get()), "C.w");
    EXPECT_EQ(p.log, (Strings{"renamed B.y>C.y", "renamed C.y>C.w"}));

    p.UnsetActivated();  // still activated once
    b->Remove(y);
    EXPECT_EQ(p.ParameterTarget(), nullptr);
    // The path C.w was kept while y was out of the tree, so putting y back resolves it again
    // without a new assignment.
    b->Add(y);
    EXPECT_EQ(p.ParameterTarget(), y.get());

    // The count reaches zero here, so the next rename of y leaves the parameter with its old path.
    p.UnsetActivated();
    p.log.clear();
    y->SetName(Name::FromText("v"));
    EXPECT_EQ(NamePath::ToString(p.ParameterName().get()), "C.w");
    EXPECT_TRUE(p.log.empty());
}

TEST_F(ReferenceParameterTest, ListGivesItsEntryAndActivationToItsItems) {
    ReferenceParameterList list;
    Strings log;
    // The list relays its items' events, and the handler reads the item from the arguments.
    auto s = list.ParameterReTargeted([&](void*, const ParameterReTargetArgs& e) {
        log.push_back(NamePath::ToString(e.Parameter()->ParameterName().get()) + " " +
                      Text(e.OldTarget()) + ">" + Text(e.NewTarget()));
    });
    list.SetParameterEntry(a.get());
    EXPECT_EQ(list.Add(P("x")), 0);
    list.Insert(0, P("B.y"));
    EXPECT_EQ(list.ToString(), "B.y, x");
    // The entry has reached the item, but without activation it has no target yet.
    EXPECT_EQ(list.At(0)->ParameterTarget(), nullptr);

    list.SetActivated();
    EXPECT_EQ(list.At(0)->ParameterTarget(), y.get());
    EXPECT_EQ(list.At(1)->ParameterTarget(), x.get());
    list.SetParameterEntry(b.get());
    EXPECT_EQ(list.At(1)->ParameterTarget(), nullptr);
    // B.y from B goes up to T first, so it still finds y.
    EXPECT_EQ(list.At(0)->ParameterTarget(), y.get());
    // Activation targets the items in list order. The later change of entry adds a line for x
    // alone, because B.y keeps the same target and so raises nothing.
    EXPECT_EQ(log, (Strings{"B.y null>y", "x null>x", "x x>null"}));

    // An item taken out is let go; one with another entry is refused, as is
    // an item of another kind.
    auto item = std::dynamic_pointer_cast<ReferenceParameter>(list.At(1));
    list.RemoveAt(1);
    // Removal takes back the activation that the list had given. The entry can then be changed by
    // hand, which the list refuses for an item it holds.
    EXPECT_FALSE(item->IsActivated());
    item->SetParameterEntry(a.get());
    EXPECT_THROW(list.Add(item), InvalidOperationException);
    EXPECT_THROW(list.Add(Param("q")), InvalidCastException);
    // Both refused additions left the list as it was.
    EXPECT_EQ(list.Count(), 1);
    item->SetParameterEntry(b.get());
    list.Add(item);
    EXPECT_TRUE(item->IsActivated());
    EXPECT_THROW(item->SetParameterEntry(a.get()), InvalidOperationException);
}

// A source list over A with a, b, c and its editable copy.
struct ProtoTest : Tree {
    ReferenceParameterList source;
    ProtoReferenceParameterList copy;
    int modifiedChanges = 0;
    // Declared after the copy and the counter, so it is destroyed before either of them.
    Subscription s = copy.ModifiedChanged([this](void*) { ++modifiedChanges; });

    ProtoTest() {
        // The source is filled before the copy is bound, so binding itself has to take over
        // existing items. The names need not resolve in A, since the source is not activated.
        source.SetParameterEntry(a.get());
        for (auto n : {"a", "b", "c"}) source.Add(P(n));
        copy.SetSyncParameters(&source);
    }
    ProtoReferenceParameter& Copy(int i) {
        return dynamic_cast<ProtoReferenceParameter&>(*copy.At(i));
    }
};

TEST_F(ProtoTest, AnUneditedCopyFollowsItsSource) {
    EXPECT_EQ(copy.ToString(), "a, b, c");
    EXPECT_EQ(copy.ParameterEntry(), a.get());
    EXPECT_EQ(Copy(1).SyncParameter(), source.At(1));
    EXPECT_FALSE(copy.Modified());

    // The new item lands at the same index in the copy and is paired with its source item, so the
    // pairing holds after a shift as well.
    source.Insert(1, P("d"));
    EXPECT_EQ(copy.ToString(), "a, d, b, c");
    EXPECT_EQ(Copy(1).SyncParameter(), source.At(1));
    source.Move(0, 3);
    ReferenceParameterList::AsReference(*source.At(0)).AssignParameterName(P("e"));
    source.RemoveAt(1);
    EXPECT_EQ(copy.ToString(), source.ToString());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 0);

    // One edit, one notification.
    copy.Add(P("z"));
    // The copy is already modified after the first edit, so this one raises no second
    // notification. The reset below drops both edits and raises the other one, for the way back to
    // unmodified.
    copy.RemoveAt(0);
    EXPECT_TRUE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 1);
    copy.ResetUnmodified();
    EXPECT_EQ(copy.ToString(), source.ToString());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 2);
}

TEST_F(ProtoTest, SynchronizeWritesTheEditsBack) {
    // Kept to tell whether Synchronize reuses the source items or replaces them.
    auto b0 = source.At(1);
    auto c0 = source.At(2);
    // The edits run a, b, c to b, c, then b, n, c, then b, n, cc.
    copy.RemoveAt(0);
    copy.Insert(1, P("n"));
    ReferenceParameterList::AsReference(*copy.At(2)).AssignParameterName(P("cc"));
    EXPECT_EQ(copy.ToString(), "b, n, cc");
    copy.Synchronize();
    EXPECT_EQ(source.ToString(), "b, n, cc");
    EXPECT_EQ(source.Count(), copy.Count());
    // The surviving items are the same objects: c0 was renamed to cc in place, and only n needed a
    // new source item, with which its copy is then paired.
    EXPECT_EQ(source.At(0), b0);
    EXPECT_EQ(source.At(2), c0);
    EXPECT_EQ(Copy(1).SyncParameter(), source.At(1));
    EXPECT_FALSE(copy.Modified());
    // One change into modified by the first edit and one out of it by Synchronize; the source's
    // own changes during the write add none.
    EXPECT_EQ(modifiedChanges, 2);
    // The marks are gone and the copy follows again.
    EXPECT_TRUE(b0->Context().empty());
    source.Add(P("q"));
    EXPECT_EQ(copy.ToString(), "b, n, cc, q");
}

// The source changes (an undo, say) while the copy holds edits: nothing
// fails inside the source's step; the copy keeps the user's list and is
// marked out of date until it is written back or reset.
TEST_F(ProtoTest, ASourceChangeWhileEditedMarksTheCopyOutOfDate) {
    int outOfDate = 0;
    auto o = copy.OutOfDateChanged([&](void*) { ++outOfDate; });
    // The edit must come first, since an unedited copy would simply follow the two source changes
    // below.
    ReferenceParameterList::AsReference(*copy.At(0)).AssignParameterName(P("aa"));
    EXPECT_NO_THROW(source.RemoveAt(1));
    EXPECT_NO_THROW(source.Add(P("d")));
    EXPECT_TRUE(copy.IsOutOfDate());
    // Two source changes raise one notification, because the copy is out of date after the first.
    EXPECT_EQ(outOfDate, 1);
    EXPECT_EQ(copy.ToString(), "aa, b, c");

    // b went from the source meanwhile: it comes back as a new item.
    copy.Synchronize();
    // The source held a, c, d before the write. The copy's list wins: a is renamed to aa, b is
    // made anew and d, which the copy does not have, goes.
    EXPECT_EQ(source.ToString(), "aa, b, c");
    EXPECT_EQ(copy.Count(), source.Count());
    EXPECT_EQ(Copy(1).SyncParameter(), source.At(1));
    EXPECT_FALSE(copy.IsOutOfDate());
    EXPECT_EQ(outOfDate, 2);

    copy.Add(P("z"));
    source.RemoveAt(0);
    EXPECT_TRUE(copy.IsOutOfDate());
    // The reset takes the source as it is now, b and c without the removed aa, and drops z.
    copy.ResetUnmodified();
    EXPECT_EQ(copy.ToString(), "b, c");
    EXPECT_FALSE(copy.IsOutOfDate());
}

TEST_F(ProtoTest, RebindingDiscardsTheCopy) {
    copy.Add(P("z"));
    ReferenceParameterList other;
    other.SetParameterEntry(b.get());
    other.Add(P("y"));
    // Binding to another list drops the edit z without writing it to the old source, and takes the
    // entry from the new one. Later changes to the old source no longer reach the copy.
    copy.SetSyncParameters(&other);
    EXPECT_EQ(copy.ToString(), "y");
    EXPECT_EQ(copy.ParameterEntry(), b.get());
    EXPECT_FALSE(copy.Modified());
    source.Add(P("ignored"));
    EXPECT_EQ(copy.Count(), 1);
    copy.SetSyncParameters(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    copy.Add(P("free"));  // unbound: nothing counts as an edit
    EXPECT_FALSE(copy.Modified());
    // With no source bound there is nothing to write to, so the list that was bound last keeps its
    // y.
    copy.Synchronize();
    EXPECT_EQ(other.ToString(), "y");
}

}  // namespace
