/*
 * Drives a parameter edit box through its widgets: a test chooses a name in the variables tree,
 * clicks a button and compares the reference list with what the list box shows. The fixture wires
 * a small name tree, an adapter server over it, the list and the box together, and gives each of
 * its tests fresh objects. Paths reads the list itself and Shown the widget, so a change that
 * reaches only one of them is noticed. Which buttons are enabled follows from the chosen variable,
 * the selected line and whether that line's variable still exists.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "basis/names/TestTree.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/editors/ParameterEditBox.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::ParameterEditBox;
using Corvanta::Names::Adapters::AdapterServer;
using Corvanta::Parameters::ReferenceParameterList;

// R holds the module M and the variables x, y, z, w; M holds m.
struct EditBoxTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> module = r->Add(Node("M"));
    std::shared_ptr<TreeItem> x = r->Add(Leaf("x"));
    std::shared_ptr<TreeItem> y = r->Add(Leaf("y"));
    std::shared_ptr<TreeItem> z = r->Add(Leaf("z"));
    std::shared_ptr<TreeItem> w = r->Add(Leaf("w"));
    std::shared_ptr<TreeItem> m = module->Add(Leaf("m"));
    // Members are destroyed in reverse order, so the box goes before the list and the server it
    // points to, and these go before the names.
    AdapterServer server{*r};
    ReferenceParameterList list;
    ParameterEditBox box;

    EditBoxTest() {
        server.Activate();
        list.SetParameterEntry(r.get());
        list.SetActivated();
        box.SetAdapterServer(&server);
        box.SetParameters(&list);
    }
    // The body of the destructor runs before members are destroyed, so the box lets go of the
    // server while both still exist.
    ~EditBoxTest() override { box.SetAdapterServer(nullptr); }

    // The assertion leaves only this helper, not the calling test, so a missing item is reported
    // and the test then goes on with the old choice.
    void Choose(const INamed* named) {
        QTreeWidgetItem* item = box.Navigator().GetItem(const_cast<INamed*>(named));
        ASSERT_NE(item, nullptr);
        box.VariablesTree()->setCurrentItem(item);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        QTreeWidget* tree = box.ListBox()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& p : list) paths.push_back(NamePath::ToString(p->ParameterName().get()));
        return paths;
    }
};

TEST_F(EditBoxTest, InAppendsOrInsertsAfterTheSelectedAndSelectsTheNewOne) {
    Choose(x.get());
    ASSERT_TRUE(box.InButton()->isEnabled());
    box.InButton()->click();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 0);
    // With nothing selected in the list a variable is appended.
    box.ListBox()->Tree()->clearSelection();
    ASSERT_EQ(box.ListBox()->SelectedIndex(), -1);
    Choose(y.get());
    box.InButton()->click();
    Choose(z.get());
    box.ListBox()->Tree()->clearSelection();
    box.InButton()->click();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 2);
    // With the second of three selected, the new one goes to index 2.
    box.ListBox()->SetSelectedIndex(1);
    // The new line goes to 1 + 1 = 2 and pushes z from 2 to 3. Index 2 of four lines is neither
    // first nor last, hence both Up and Down are enabled.
    Choose(w.get());
    box.InButton()->click();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x", "y", "w", "z"}));
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y", "w", "z"}));
    EXPECT_TRUE(box.UpButton()->isEnabled());
    EXPECT_TRUE(box.DownButton()->isEnabled());
    EXPECT_TRUE(box.OutButton()->isEnabled());
    EXPECT_FALSE(box.RemoveButton()->isEnabled());
}

TEST_F(EditBoxTest, AModuleOrTheRootCannotBeChosen) {
    for (const INamed* named : {static_cast<const INamed*>(module.get()), static_cast<const INamed*>(r.get())}) {
        Choose(named);
        EXPECT_FALSE(box.InButton()->isEnabled());
        // Emitting the signal directly goes round the disabled button, so the double-click path
        // has to refuse the name by itself.
        Q_EMIT box.VariablesTree()->itemDoubleClicked(box.VariablesTree()->currentItem(), 0);
        EXPECT_EQ(list.Count(), 0);
    }
    Choose(x.get());
    EXPECT_TRUE(box.InButton()->isEnabled());
    box.SetAdapterServer(nullptr);
    EXPECT_EQ(box.VariablesTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(box.InButton()->isEnabled());
}

TEST_F(EditBoxTest, ADeletedVariableShowsAbsentAndIsTakenOutWithRemove) {
    list.Add(NamePath::FromString("x"));
    list.Add(NamePath::FromString("y"));
    box.ListBox()->SetSelectedIndex(1);
    EXPECT_TRUE(box.OutButton()->isEnabled());
    // The fixture's pointer keeps y alive, so the same object can be added again below. The list
    // entry stays throughout; only its text and the choice between Out and Remove change.
    r->Remove(y);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y (absent)"}));
    EXPECT_FALSE(box.OutButton()->isEnabled());
    EXPECT_TRUE(box.RemoveButton()->isEnabled());
    r->Add(y);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(box.OutButton()->isEnabled());
    r->Remove(y);
    box.RemoveButton()->click();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x"}));
    // The last one removed selects the new last one; then nothing is left.
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 0);
    box.OutButton()->click();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(box.ListBox()->SelectedIndex(), -1);
    for (QPushButton* b : {box.RemoveButton(), box.OutButton(), box.UpButton(), box.DownButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(EditBoxTest, UpDownAndADoubleTapOnTheList) {
    // Trace: x moves from 0 to 1 and stays selected; then z, selected at 2, moves up to 1, giving
    // y, z, x. The double click takes z out, and the selection stays at index 1, which is now x.
    for (const char* name : {"x", "y", "z"}) list.Add(NamePath::FromString(name));
    box.ListBox()->SetSelectedIndex(0);
    EXPECT_FALSE(box.UpButton()->isEnabled());
    box.DownButton()->click();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"y", "x", "z"}));
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 1);
    box.ListBox()->SetSelectedIndex(2);
    EXPECT_FALSE(box.DownButton()->isEnabled());
    box.UpButton()->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"y", "z", "x"}));
    QTreeWidget* tree = box.ListBox()->Tree();
    Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(1), 0);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(box.ListBox()->SelectedIndex(), 1);
}

TEST(ParameterEditBoxTexts, AreComplete) {
    EXPECT_TRUE(TestSupport::IsComplete(
        ParameterEditBox::Texts(),
        {"availableVarsText", "selectedVarsText", "inText", "outText", "removeText", "upText", "downText"}));
}

}  // namespace
