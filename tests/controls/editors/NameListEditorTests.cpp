/*
 * Checks the name list box and the editor around it against a real NameList. Changes run both
 * ways: the tests alter the list and read the box's entries, indices and signals, or click the
 * editor's buttons and read the list. The selection links the two, since it decides which buttons
 * are enabled and which item they act on. A small derived editor stands for those that can add
 * items.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/names/NameList.h"
#include "basis/names/TestItem.h"
#include "controls/editors/NameListEditor.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::NameListBox;
using Corvanta::Editors::NameListEditor;

// Reads the texts as displayed, in row order, so both a wrong text and a wrong position show up in
// a comparison.
std::vector<std::string> Entries(const NameListBox& box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box.List()->count(); ++i) texts.push_back(box.List()->item(i)->text().toStdString());
    return texts;
}

// An editor that can add, as the sub-model editor's is.
class AddingEditor : public NameListEditor {
public:
    // Derived::Yes tells the base that a subclass handles adding. As the tests show, such an
    // editor has its add button enabled and has no rename button.
    explicit AddingEditor(NameList& list) : NameListEditor(Derived::Yes), list_(list) {}

protected:
    void OnAddButtonClick() override {
        // Adds to the list only and does not touch the box, which has to pick up the new item by
        // following the list. The counter is raised first, so the first item is "new 1".
        list_.Add(Item("new " + std::to_string(++added_)));
    }

private:
    NameList& list_;
    int added_ = 0;
};

struct NameListTest : ::testing::Test {
    // A fixture member outlives the locals of a test body, so the list is still there when the
    // boxes and editors following it are destroyed.
    NameList list;
    NameListTest() {
        list.Add(Item("Tank 1"));
        list.Add(Item("Pipe"));
        list.Add(Item("Valve"));
    }
};

TEST_F(NameListTest, BoxReportsIndicesAndCanonicalEntries) {
    NameListBox box;
    EXPECT_EQ(box.SelectedIndex(), -1);
    EXPECT_EQ(box.MaximumIndex(), -1);
    EXPECT_FALSE(box.SelectedName().has_value());
    int maximumChanged = 0;
    QObject::connect(&box, &NameListBox::MaximumIndexChanged, [&] { ++maximumChanged; });
    box.SetNameList(&list);
    // Setting the same list again is no change: the maximum index goes from -1 to 2 once, and the
    // signal must be raised once.
    box.SetNameList(&list);
    EXPECT_EQ(box.MaximumIndex(), 2);
    EXPECT_EQ(maximumChanged, 1);
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"Tank_1", "Pipe", "Valve"}));

    // Inserting at 1 shifts Pipe and Valve down, and the maximum index grows from 2 to 3.
    list.Insert(1, Item("Cloud"));
    EXPECT_EQ(box.MaximumIndex(), 3);
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"Tank_1", "Cloud", "Pipe", "Valve"}));
    list.Move(0, 3);  // across more than one place: every entry follows
    EXPECT_EQ(Entries(box), (std::vector<std::string>{"Cloud", "Pipe", "Valve", "Tank_1"}));

    // Null detaches the box: it empties, the maximum index returns to -1, and later additions to
    // the old list must not reach it.
    box.SetNameList(nullptr);
    EXPECT_EQ(box.MaximumIndex(), -1);
    EXPECT_TRUE(Entries(box).empty());
    list.Add(Item("Later"));  // no longer followed
    EXPECT_TRUE(Entries(box).empty());
}

TEST_F(NameListTest, RenamingTheSelectedItemReportsTheNewName) {
    NameListBox box;
    box.SetNameList(&list);
    box.Select(1);
    ASSERT_EQ(box.SelectedIndex(), 1);
    ASSERT_TRUE(box.SelectedName().has_value());
    EXPECT_EQ(box.SelectedName()->Text(), "Pipe");
    std::vector<std::string> seen;
    QObject::connect(&box, &NameListBox::SelectedNameChanged,
                     [&] { seen.push_back(box.SelectedName() ? box.SelectedName()->Text() : "-"); });
    // The selected index stays at 1, so the box has to watch the item itself to notice this. The
    // signal's reader gets the name as written, "Main pipe", while the entry shows the canonical
    // "Main_pipe".
    list.At(1)->SetName(Name::FromText("Main pipe"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Main pipe"}));
    EXPECT_EQ(Entries(box)[1], "Main_pipe");
    list.At(0)->SetName(Name::FromText("Tank 7"));  // not the selected one
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(NameListTest, RemoveSelectsTheNeighbourAndTheLastRemovalDisablesTheButtons) {
    NameListEditor editor;
    editor.ListBox()->SetNameList(&list);
    // Index 2 is the last entry, so there is nowhere further down to go and the down button is
    // off.
    editor.ListBox()->Select(2);
    EXPECT_TRUE(editor.RemoveButton()->isEnabled());
    EXPECT_FALSE(editor.DownButton()->isEnabled());
    editor.RemoveButton()->click();
    EXPECT_EQ(list.Count(), 2u);
    // No item has moved into index 2, so the selection falls back to the new last index, 1.
    EXPECT_EQ(editor.ListBox()->SelectedIndex(), 1);
    EXPECT_EQ(editor.ListBox()->MaximumIndex(), 1);

    list.RemoveAt(0);
    // Only one item is left now. Removing it leaves nothing to select, which must turn off the
    // four buttons that need a selection.
    editor.ListBox()->Select(0);
    ASSERT_EQ(editor.ListBox()->SelectedIndex(), 0);
    editor.RemoveButton()->click();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(editor.ListBox()->SelectedIndex(), -1);
    EXPECT_FALSE(editor.RemoveButton()->isEnabled());
    EXPECT_FALSE(editor.UpButton()->isEnabled());
    EXPECT_FALSE(editor.DownButton()->isEnabled());
    EXPECT_FALSE(editor.RenameButton()->isEnabled());
}

TEST_F(NameListTest, TheSelectedNameFollowsTheItemThatComesToTheSelectedIndex) {
    NameListEditor editor;
    editor.ListBox()->SetNameList(&list);
    editor.ListBox()->Select(1);
    editor.RemoveButton()->click();  // Valve moves up into index 1
    // The index is 1 before and after the removal, but another item now stands there. A box that
    // refreshed the name only when the index changed would still report "Pipe".
    ASSERT_EQ(editor.ListBox()->SelectedIndex(), 1);
    ASSERT_TRUE(editor.ListBox()->SelectedName());
    EXPECT_EQ(editor.ListBox()->SelectedName()->Text(), "Valve");
}

TEST_F(NameListTest, UpAndDownMoveTheSelectedItem) {
    NameListEditor editor;
    editor.ListBox()->SetNameList(&list);
    editor.ListBox()->Select(1);
    EXPECT_TRUE(editor.UpButton()->isEnabled());
    editor.UpButton()->click();
    EXPECT_EQ(list.At(0)->GetName().Text(), "Pipe");
    EXPECT_EQ(list.At(1)->GetName().Text(), "Tank 1");
    // The selection travels with the moved item from 1 to 0. The two clicks on the down button
    // below depend on that: they carry Pipe from 0 to 1 to 2, not two different items.
    EXPECT_EQ(editor.ListBox()->SelectedIndex(), 0);
    EXPECT_EQ(Entries(*editor.ListBox()), (std::vector<std::string>{"Pipe", "Tank_1", "Valve"}));
    EXPECT_FALSE(editor.UpButton()->isEnabled());
    EXPECT_TRUE(editor.DownButton()->isEnabled());

    editor.DownButton()->click();
    editor.DownButton()->click();
    EXPECT_EQ(list.At(2)->GetName().Text(), "Pipe");
    EXPECT_EQ(editor.ListBox()->SelectedIndex(), 2);
    EXPECT_FALSE(editor.DownButton()->isEnabled());
}

TEST_F(NameListTest, AddIsTheDerivedEditorsAndRenameDoesNothing) {
    NameListEditor plain;
    plain.ListBox()->SetNameList(&list);
    // The plain editor has no way to add, so its button stays disabled even with a list set.
    EXPECT_FALSE(plain.AddButton()->isEnabled());
    ASSERT_NE(plain.RenameButton(), nullptr);
    plain.ListBox()->Select(0);
    EXPECT_TRUE(plain.RenameButton()->isEnabled());
    // The button is enabled once an item is selected, but the click changes neither the count nor
    // the name.
    plain.RenameButton()->click();
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0)->GetName().Text(), "Tank 1");

    AddingEditor derived(list);
    derived.ListBox()->SetNameList(&list);
    EXPECT_EQ(derived.RenameButton(), nullptr);
    // Nothing is selected in this editor yet: adding does not depend on a selection, unlike
    // removing or moving.
    EXPECT_TRUE(derived.AddButton()->isEnabled());
    derived.AddButton()->click();
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(derived.ListBox()->MaximumIndex(), 3);
    derived.ListBox()->Select(0);
    EXPECT_TRUE(derived.AddButton()->isEnabled());
}

TEST(NameListEditorTexts, BothLanguagesAndReadThroughTheButtons) {
    EXPECT_TRUE(TestSupport::IsComplete(NameListEditor::Texts(),
                                        {"addText", "removeText", "renameText", "upText", "downText"}));
    // Set before the editor is created, so the button texts are read in Russian whichever culture
    // the test run started with.
    Corvanta::Base::CurrentUICultureScope ru(Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    NameListEditor editor;
    EXPECT_EQ(editor.RemoveButton()->text(), QString::fromUtf8("Удалить"));
    EXPECT_EQ(editor.RenameButton()->text(), QString::fromUtf8("Переименовать..."));
    EXPECT_EQ(editor.DownButton()->text(), QString::fromUtf8("Вниз"));
}

}  // namespace
