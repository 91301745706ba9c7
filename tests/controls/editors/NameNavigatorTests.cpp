/*
 * Checks that a navigator keeps a tree of items in step with a tree of names. The names reach it
 * through an adapter server, and the navigator hands its entry item to a host, which puts it into
 * a QTreeWidget and takes it out again around each change. The tests add, move, remove and rename
 * names and then look at the items' texts, order, identity and selection. Several navigators may
 * share one server, each with items of its own.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "basis/names/TestTree.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/editors/NameNavigator.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::NameNavigator;
using Corvanta::Names::Adapters::AdapterServer;

// A host as the navigation tree is one: the entry item goes into the tree.
struct NavigatorHost {
    QTreeWidget tree;
    NameNavigator navigator;
    Corvanta::Base::Subscription changing, changed;
    NavigatorHost() {
        // The old entry item has to leave the tree before it changes, and the new one can only be
        // shown afterwards, hence a handler on each side. Both capture this, so a host must stay
        // where it was built.
        changing = navigator.EntryChanging([this](void*) { navigator.HideEntryFrom(tree); });
        changed = navigator.EntryChanged([this](void*) { navigator.ShowEntryIn(tree); });
    }
    // Detaches while the handlers and the tree are still alive, so the entry item can be taken out
    // of the tree first. Without this, the members would be destroyed with the server still
    // attached.
    ~NavigatorHost() { navigator.SetAdapterServer(nullptr); }
};

// Texts of the direct children only, in display order; deeper levels are left out.
std::vector<std::string> Children(const QTreeWidgetItem* item) {
    std::vector<std::string> texts;
    for (int i = 0; i < item->childCount(); ++i) texts.push_back(item->child(i)->text(0).toStdString());
    return texts;
}

// R holds A and y; A holds the list p, q, s; S holds the set u, v, w.
struct NavigatorTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> a = r->Add(Node("A"));
    std::shared_ptr<TreeItem> y = r->Add(Leaf("y"));
    std::shared_ptr<TreeNode> set = r->Add(Node("S", Holds::Set));
    std::shared_ptr<TreeItem> p = a->Add(Leaf("p"));
    std::shared_ptr<TreeItem> q = a->Add(Leaf("q"));
    std::shared_ptr<TreeItem> s = a->Add(Leaf("s"));
    std::shared_ptr<TreeItem> u = set->Add(Leaf("u"));
    std::shared_ptr<TreeItem> v = set->Add(Leaf("v"));
    std::shared_ptr<TreeItem> w = set->Add(Leaf("w"));
    // Declared after the names it refers to and before the host. Destruction runs backwards, so
    // the host can detach from a server that still exists, and the server goes before the names.
    AdapterServer server{*r};
    NavigatorHost host;
    NavigatorTest() {
        server.Activate();
        host.navigator.SetAdapterServer(&server);
    }
};

TEST_F(NavigatorTest, BuildsOneItemPerNameAndMapsBothWays) {
    QTreeWidgetItem* entry = host.navigator.EntryItem();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(host.tree.topLevelItemCount(), 1);
    EXPECT_EQ(host.tree.topLevelItem(0), entry);
    EXPECT_EQ(entry->text(0), "R");
    EXPECT_EQ(Children(entry), (std::vector<std::string>{"A", "y", "S"}));
    EXPECT_EQ(Children(host.navigator.GetItem(a.get())), (std::vector<std::string>{"p", "q", "s"}));
    EXPECT_TRUE(entry->isExpanded());
    EXPECT_TRUE(host.navigator.GetItem(a.get())->isExpanded());
    EXPECT_EQ(host.navigator.GetNamed(host.navigator.GetItem(q.get())), q.get());
    EXPECT_EQ(host.navigator.GetNamed(nullptr), nullptr);

    // Added names show up at their place.
    auto t = a->Add(Leaf("t"));
    // The new name stands last, at index 3, and moves to index 1: p, q, s, t becomes p, t, q, s.
    a->List().Move(3, 1);
    EXPECT_EQ(Children(host.navigator.GetItem(a.get())), (std::vector<std::string>{"p", "t", "q", "s"}));
    a->Remove(t);
    // The local pointer keeps t alive, so the lookup uses a valid address and finds nothing
    // because the item is gone from the map.
    EXPECT_EQ(host.navigator.GetItem(t.get()), nullptr);
    EXPECT_EQ(Children(host.navigator.GetItem(a.get())), (std::vector<std::string>{"p", "q", "s"}));
}

TEST_F(NavigatorTest, AMovedNameMovesItsItemAndKeepsItSelected) {
    QTreeWidgetItem* item = host.navigator.GetItem(p.get());
    host.tree.setCurrentItem(item);
    ASSERT_TRUE(item->isSelected());
    a->List().Move(0, 2);
    QTreeWidgetItem* parent = host.navigator.GetItem(a.get());
    EXPECT_EQ(Children(parent), (std::vector<std::string>{"q", "s", "p"}));
    // The very same item must move, not a new one with the same text. Qt drops the selection of an
    // item taken out of its tree, so the navigator has to keep or restore it for the checks that
    // follow.
    EXPECT_EQ(parent->child(2), item);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(host.tree.currentItem(), item);
}

TEST_F(NavigatorTest, ClearingAllChildrenOfANameSpaceIsOneStep) {
    int removals = 0;
    auto counting = QObject::connect(host.tree.model(), &QAbstractItemModel::rowsAboutToBeRemoved,
                                     [&] { ++removals; });
    set->Set().RemoveRange({u, v, w});
    QObject::disconnect(counting);
    // All three children leave in one removal of rows. Taking them out one by one would count 3.
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(host.navigator.GetItem(set.get())->childCount(), 0);
    EXPECT_EQ(host.navigator.GetItem(u.get()), nullptr);
}

TEST_F(NavigatorTest, ARenamedNameShowsItsCanonicalText) {
    s->SetName(Name::FromText("Tank 3"));
    EXPECT_EQ(host.navigator.GetItem(s.get())->text(0), "Tank_3");
}

TEST_F(NavigatorTest, SeveralNavigatorsFollowOneAdapterTree) {
    NavigatorHost second;
    second.navigator.SetAdapterServer(&server);
    // One name has an item in each navigator, since a QTreeWidgetItem can belong to one tree only.
    // The rename below must therefore reach both.
    QTreeWidgetItem* mine = host.navigator.GetItem(q.get());
    QTreeWidgetItem* theirs = second.navigator.GetItem(q.get());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(theirs->treeWidget(), &second.tree);
    q->SetName(Name::FromText("Q"));
    EXPECT_EQ(mine->text(0), "Q");
    EXPECT_EQ(theirs->text(0), "Q");

    // Detaching one navigator clears its own tree and map and leaves the other's items untouched.
    // The host's destructor makes the same call again, so a second detach has to be harmless.
    second.navigator.SetAdapterServer(nullptr);
    EXPECT_EQ(second.tree.topLevelItemCount(), 0);
    EXPECT_EQ(second.navigator.GetItem(q.get()), nullptr);
    EXPECT_EQ(host.navigator.GetItem(q.get()), mine);
}

TEST_F(NavigatorTest, ADeactivatedServerEmptiesTheTree) {
    server.Deactivate();
    // The server stays set on the navigator while inactive, so activating it again is enough to
    // bring the entry item back.
    EXPECT_EQ(host.navigator.EntryItem(), nullptr);
    EXPECT_EQ(host.tree.topLevelItemCount(), 0);
    server.Activate();
    ASSERT_NE(host.navigator.EntryItem(), nullptr);
    EXPECT_EQ(host.tree.topLevelItemCount(), 1);
}

}  // namespace
