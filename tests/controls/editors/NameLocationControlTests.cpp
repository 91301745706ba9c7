/*
 * Exercises the control that picks a variable for a location, which is a namespace plus a path
 * relative to it. A path can come from the tree or be typed into the name box; it becomes the
 * control's location only when OK is clicked, while cancel puts the old text back. The tests open
 * the control inside module M, act through its real child widgets and then compare the box, the
 * location and the counted signals. The tree exists only while the control is shown with a
 * location.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "basis/base/CultureInfo.h"
#include "basis/names/TestTree.h"
#include "controls/editors/NameLocationControl.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Editors::NameLocationControl;

// R holds the module M and x; M holds a, b and c.
struct LocationTest : ::testing::Test {
    // The order of these members matters: each node is added to a parent declared above it, and
    // the control comes last of the objects, so it is destroyed while the nodes it points to still
    // exist.
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> m = r->Add(Node("M"));
    std::shared_ptr<TreeItem> x = r->Add(Leaf("x"));
    std::shared_ptr<TreeItem> a = m->Add(Leaf("a"));
    std::shared_ptr<TreeItem> b = m->Add(Leaf("b"));
    std::shared_ptr<TreeItem> c = m->Add(Leaf("c"));
    NameLocationControl control;
    int oks = 0, cancels = 0;

    LocationTest() {
        QObject::connect(&control, &NameLocationControl::OKClick, [this] { ++oks; });
        QObject::connect(&control, &NameLocationControl::CancelClick, [this] { ++cancels; });
    }
    void Open(const char* path) {
        // The location gets a raw pointer to M, so the paths are read from there: "b" names M's
        // variable without a prefix.
        control.SetNameLocation(NameLocation(m.get(), NamePath::FromString(path)));
        control.show();
    }
    std::string Box() const { return control.NameBox()->text().toStdString(); }
    std::string LocationText() const {
        // "none" marks that no location is set at all, which a comparison can tell apart from a
        // location with a path.
        return control.NameLocation() ? NamePath::ToString(control.NameLocation()->Path().get())
                                      : "none";
    }
};

TEST_F(LocationTest, OpensWithTheVariableSelectedAndItsAncestorsExpanded) {
    Open("b");
    EXPECT_EQ(Box(), "b");
    QTreeWidgetItem* item = control.ItemOf(b.get());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(control.ModelTree()->currentItem(), item);
    EXPECT_TRUE(control.ItemOf(m.get())->isExpanded());
    EXPECT_TRUE(control.ItemOf(r.get())->isExpanded());
    EXPECT_EQ(control.ModelRoot(), r.get());
}

TEST_F(LocationTest, ALocationWithoutAPathLocatesItsContext) {
    // Without a path there is no variable to select, but the context M is still opened in the tree
    // and the box stays empty.
    control.SetNameLocation(NameLocation(m.get(), nullptr));
    control.show();
    EXPECT_EQ(Box(), "");
    EXPECT_TRUE(control.ItemOf(m.get())->isExpanded());
    EXPECT_TRUE(control.ModelTree()->selectedItems().isEmpty());
}

TEST_F(LocationTest, PickingAVariableWritesItsReducedPathAndAModuleLeavesTheBox) {
    Open("b");
    control.ModelTree()->setCurrentItem(control.ItemOf(c.get()));
    EXPECT_EQ(Box(), "c");
    ASSERT_TRUE(control.ChosenPath());
    // A module is not a variable, so making it current keeps the path picked before.
    control.ModelTree()->setCurrentItem(control.ItemOf(m.get()));
    EXPECT_EQ(Box(), "c");
    control.ModelTree()->setCurrentItem(control.ItemOf(x.get()));
    // The path is shortened as far as M allows: c lies in M and is just "c", while x lies beside M
    // and needs the root, "R.x".
    EXPECT_EQ(Box(), "R.x");
    control.OkButton()->click();
    EXPECT_EQ(LocationText(), "R.x");
    EXPECT_EQ(oks, 1);
}

TEST_F(LocationTest, OnOkATypedPathWinsOverAnEarlierPick) {
    Open("b");
    control.ModelTree()->setCurrentItem(control.ItemOf(c.get()));
    control.NameBox()->setText("  a ");
    // Editing the text drops the earlier pick at once. Otherwise OK would return c although the
    // box says a.
    EXPECT_FALSE(control.ChosenPath());
    control.OkButton()->click();
    // The blanks around the typed text are ignored when the path is read, and the namespace of the
    // location stays M.
    EXPECT_EQ(LocationText(), "a");
    EXPECT_EQ(control.NameLocation()->NameSpace(), m.get());
    EXPECT_EQ(oks, 1);
}

TEST_F(LocationTest, AnUnreadablePathKeepsTheLocationAndOkStillReports) {
    Open("b");
    control.NameBox()->setText("a..+");
    control.OkButton()->click();
    // The text cannot be read as a path, so the old location survives. OKClick is raised all the
    // same, so a listener cannot take the signal as proof of a new location.
    EXPECT_EQ(LocationText(), "b");
    EXPECT_EQ(oks, 1);
}

TEST_F(LocationTest, CancelRestoresTheLocationsPathText) {
    Open("b");
    control.NameBox()->setText("something else");
    control.CancelButton()->click();
    // The text comes back from the unchanged location, not from a saved copy of the box.
    EXPECT_EQ(Box(), "b");
    EXPECT_EQ(LocationText(), "b");
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
}

TEST_F(LocationTest, TheTreeIsBuiltWhenShownAndDroppedWhenHidden) {
    control.SetNameLocation(NameLocation(m.get(), NamePath::FromString("a")));
    // Setting a location on a hidden control stores it but builds no items; that waits until the
    // control is shown.
    EXPECT_EQ(control.ModelTree()->topLevelItemCount(), 0);
    control.show();
    EXPECT_EQ(control.ModelTree()->topLevelItemCount(), 1);
    control.hide();
    EXPECT_EQ(control.ModelTree()->topLevelItemCount(), 0);
    EXPECT_EQ(control.ModelRoot(), nullptr);
    control.show();
    // Clearing the location while the control is visible must empty the tree as well, without a
    // hide in between.
    control.SetNameLocation(std::nullopt);  // the popup closed
    EXPECT_EQ(control.ModelTree()->topLevelItemCount(), 0);
    EXPECT_EQ(Box(), "");
}

TEST(NameLocationControlTexts, BothLanguagesAndReadThroughTheControl) {
    EXPECT_TRUE(TestSupport::IsComplete(NameLocationControl::Texts(),
                                        {"nameLabelText", "modelRemarkText", "okBttnText",
                                         "cancelBttnText"}));
    Corvanta::Base::CurrentUICultureScope ru(Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    NameLocationControl control;
    EXPECT_EQ(control.CancelButton()->text(), QString::fromUtf8("Отмена"));
    bool labelled = false;
    // One matching label among the children is enough, so the check does not depend on the order
    // in which they are created.
    for (QLabel* label : control.findChildren<QLabel*>())
        labelled = labelled || label->text() == QString::fromUtf8("Название");
    EXPECT_TRUE(labelled);
}

}  // namespace
