/*
 * Checks an editor that shows a partition of names as check boxes on a navigator's tree. A tick
 * changes the item's check state, the editor passes that on to the partition, and the boxes are
 * then set again from the partition's answer, so parents and children follow. A re-entry guard
 * keeps the editor's own box changes from being taken for ticks. The tests compare all seven boxes
 * as one string and ask the partition directly.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "basis/names/NamePartition.h"
#include "basis/names/TestTree.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/editors/NamePartitionEditor.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::NamePartitionEditor;
using Corvanta::Names::Adapters::AdapterServer;

// R holds the module M, x and the module N; M holds v1 and v2, N holds w.
struct PartitionEditorTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> m = r->Add(Node("M"));
    std::shared_ptr<TreeItem> x = r->Add(Leaf("x"));
    std::shared_ptr<TreeNode> n = r->Add(Node("N"));
    std::shared_ptr<TreeItem> v1 = m->Add(Leaf("v1"));
    std::shared_ptr<TreeItem> v2 = m->Add(Leaf("v2"));
    std::shared_ptr<TreeItem> w = n->Add(Leaf("w"));
    // The server, the partition and the editor depend on what is declared above them. The editor
    // is last and so is destroyed first, while the server and the partition it uses still exist.
    AdapterServer server{*r};
    NamePartition partition{r.get()};
    NamePartitionEditor editor;

    PartitionEditorTest() {
        server.Activate();
        editor.SetNameAdapters(&server);
    }

    // The boxes of R, M, v1, v2, x, N, w: c checked, m mixed, - unchecked.
    std::string Boxes() const {
        std::string s;
        // The order is that of the tree from top to bottom, a module before its contents. With
        // only v1 selected this gives "mmc----": R and M mixed, v1 checked, the rest unchecked.
        for (INamed* named : std::vector<INamed*>{r.get(), m.get(), v1.get(), v2.get(), x.get(),
                                                  n.get(), w.get()}) {
            switch (editor.BoxOf(named)) {
                case Qt::Checked: s += 'c'; break;
                case Qt::PartiallyChecked: s += 'm'; break;
                case Qt::Unchecked: s += '-'; break;
            }
        }
        return s;
    }
    // What a click on the box does: the item's own check state changes.
    void Tick(INamed* named, Qt::CheckState state) {
        // The tree reports the change synchronously, so the partition and the other boxes are
        // already up to date when this returns.
        editor.Navigator().GetItem(named)->setCheckState(0, state);
    }
};

TEST_F(PartitionEditorTest, ShowsThePartitionsStates) {
    ASSERT_EQ(editor.PartitionTree()->topLevelItemCount(), 1);
    EXPECT_FALSE(editor.PartitionTree()->isEnabled());
    // The adapters alone fill the tree; without a partition the boxes are all unchecked and the
    // tree is disabled.
    EXPECT_EQ(Boxes(), "-------");
    // Selected before the editor knows the partition, so the boxes must be filled from its present
    // state, not only from later changes.
    partition.Select(v1.get());
    editor.SetNamePartition(&partition);
    EXPECT_TRUE(editor.PartitionTree()->isEnabled());
    EXPECT_EQ(Boxes(), "mmc----");
    // With this flag a user could click a box into the mixed state. Mixed is only ever a result of
    // the children here, and a click on a mixed box leads to checked.
    EXPECT_FALSE(editor.PartitionTree()->topLevelItem(0)->flags() & Qt::ItemIsUserTristate);
}

TEST_F(PartitionEditorTest, ATickAsksThePartitionAndTheBoxesFollowIt) {
    editor.SetNamePartition(&partition);
    Tick(x.get(), Qt::Checked);
    EXPECT_TRUE(partition.Contains(x.get()).Selected);
    EXPECT_EQ(Boxes(), "m---c--");

    // Selecting M takes in its contents: v1 and v2 become checked too. R stays mixed, because N
    // and w are still unselected.
    Tick(m.get(), Qt::Checked);
    EXPECT_TRUE(partition.Contains(v2.get()).Selected);
    EXPECT_EQ(Boxes(), "mcccc--");

    Tick(m.get(), Qt::Unchecked);  // unticking a module deactivates it
    EXPECT_FALSE(partition.Contains(m.get()).Activated);
    EXPECT_EQ(Boxes(), "m---c--");

    // A click on a mixed box checks it, which selects the name.
    ASSERT_EQ(editor.BoxOf(r.get()), Qt::PartiallyChecked);
    Tick(r.get(), Qt::Checked);
    EXPECT_TRUE(partition.Contains(r.get()).Selected);
    EXPECT_EQ(Boxes(), "ccccccc");
}

TEST_F(PartitionEditorTest, ATickWhileTheEditorSetsBoxesChangesNothing) {
    editor.SetNamePartition(&partition);
    {
        // Holds the guard for the length of the block, as the editor does while it sets boxes. Its
        // count must be back at 0 afterwards, or later ticks would be ignored as well.
        NamePartitionEditor::Reentry busy(editor);
        Tick(x.get(), Qt::Checked);
    }
    EXPECT_FALSE(partition.Contains(x.get()).Activated);
    EXPECT_EQ(editor.ReentryCount(), 0);
}

TEST_F(PartitionEditorTest, NoPartitionDisablesTheTreeAndSettingItBackRestoresTheStates) {
    partition.Select(v1.get());
    editor.SetNamePartition(&partition);
    editor.SetNamePartition(nullptr);
    EXPECT_FALSE(editor.PartitionTree()->isEnabled());
    EXPECT_EQ(Boxes(), "-------");
    Tick(x.get(), Qt::Checked);  // no partition: nothing asked
    EXPECT_FALSE(partition.Contains(x.get()).Activated);
    // With no partition nothing resets the box, so the test unticks it by hand.
    Tick(x.get(), Qt::Unchecked);
    editor.SetNamePartition(&partition);
    EXPECT_TRUE(editor.PartitionTree()->isEnabled());
    // The partition kept its selection of v1 while it was detached, and the boxes are filled from
    // it again.
    EXPECT_EQ(Boxes(), "mmc----");
}

TEST_F(PartitionEditorTest, ARenameChangesTheTextAndKeepsTheBox) {
    partition.Select(v1.get());
    editor.SetNamePartition(&partition);
    // Changing an item's text raises the same Qt signal as changing its check state, so a rename
    // must not be mistaken for a tick.
    v1->SetName(Name::FromText("Tank 3"));
    QTreeWidgetItem* item = editor.Navigator().GetItem(v1.get());
    EXPECT_EQ(item->text(0), "Tank_3");
    EXPECT_EQ(Boxes(), "mmc----");
    EXPECT_TRUE(partition.Contains(v1.get()).Selected);
}

TEST_F(PartitionEditorTest, ANewNameInASelectedModuleIsCheckedAndTheServerCanGo) {
    partition.Select(n.get());
    editor.SetNamePartition(&partition);
    auto z = n->Add(Leaf("z"));
    // N is selected as a whole, so a name added later belongs to the selection and its new item
    // must start out checked.
    EXPECT_EQ(editor.BoxOf(z.get()), Qt::Checked);
    // The adapters can be removed while the partition is still set; the tree must then empty
    // without asking for boxes of names that are gone.
    editor.SetNameAdapters(nullptr);
    EXPECT_EQ(editor.PartitionTree()->topLevelItemCount(), 0);
}

}  // namespace
