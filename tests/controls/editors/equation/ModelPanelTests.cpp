// The equation, flow and description panes and the discriminant, inside the
// editor's window over real nodes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "controls/editors/NumericalPad.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/editors/equation/FlowParameterGrid.h"
#include "tests/controls/editors/equation/EquationTestSupport.h"

namespace Corvanta::Editors {
namespace {

using namespace Testing;
using SFM::FlowSpeciality;
using SFM::StockType;

using PaneTest = EquationWindowFixture;

// The form is #AARRGGBB in capitals, so opaque colours start with FF: red is #FFFF0000.
std::string Hex(const QColor& color) { return color.name(QColor::HexArgb).toUpper().toStdString(); }

TEST_F(PaneTest, ASyntaxErrorShowsRedWithTheCaretAtItsPlaceAndAnIssueShowsOrange) {
    auto a = Auxiliary("A", "1");
    Select(a.get());
    // The test asks which widget has the focus, and that is answered only for an active window.
    MakeActive();
    EXPECT_EQ(editor.Equation()->ErrorLine()->text().toStdString(), "");
    // Counted from 0, the stray bracket is character 7 of "12 + 3 )". The text has 8 characters,
    // so a caret at 7 was put there by the error and not just left at the end by typing.
    TypeInto(EquationBox(), "12 + 3 )");
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    // Apply does not refuse a text that fails to parse. The node takes it and keeps the exception,
    // which the error line then shows.
    ASSERT_NE(a->ExpressionException(), nullptr);
    EXPECT_EQ(editor.Equation()->ErrorLine()->text().toStdString(), a->ExpressionException()->what());
    EXPECT_EQ(Hex(editor.Equation()->ErrorColor()), "#FFFF0000");
    EXPECT_EQ(EquationBox()->textCursor().position(), 7);
    EXPECT_FALSE(EquationBox()->textCursor().hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), EquationBox());

    // Parameters that the diagram does not draw: an issue in orange.
    auto b = Auxiliary("B", "2");
    TypeInto(EquationBox(), "B * 2");
    // "B * 2" parses and B exists, so there is no exception this time. What is missing is the link
    // from B to A, and that is reported as an issue. The argument list shows B all the same, since
    // it is read from the equation and not from the links.
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(a->ConsistencyIssue().has_value());
    EXPECT_EQ(editor.Equation()->ErrorLine()->text().toStdString(), *a->ConsistencyIssue());
    EXPECT_EQ(Hex(editor.Equation()->ErrorColor()), "#FFFFA500");
    EXPECT_EQ(editor.Equation()->Arguments()->Names(), (std::vector<std::string>{"B"}));
    // Drawn, the line is empty and black again.
    Link(*b, *a);
    EXPECT_EQ(editor.Equation()->ErrorLine()->text().toStdString(), "");
    EXPECT_EQ(Hex(editor.Equation()->ErrorColor()), "#FF000000");
}

TEST_F(PaneTest, ThePadTypesIntoTheBoxAndBackspaceAtTheStartChangesNothing) {
    auto a = Auxiliary("A", "5");
    Select(a.get());
    MakeActive();
    // textCursor() returns a copy, so moving it has no effect on the box until it is handed back
    // with setTextCursor.
    QTextCursor cursor = EquationBox()->textCursor();
    cursor.setPosition(0);
    EquationBox()->setTextCursor(cursor);
    QTest::mouseClick(editor.Equation()->Pad()->Key("«"), Qt::LeftButton);
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5");
    // A backspace that deletes nothing must not mark the pane as modified.
    EXPECT_FALSE(editor.Modified());
    // The click on the pad leaves the focus in the box, so pad and keyboard can be mixed.
    EXPECT_EQ(QApplication::focusWidget(), EquationBox());

    cursor.movePosition(QTextCursor::End);
    EquationBox()->setTextCursor(cursor);
    QTest::mouseClick(editor.Equation()->Pad()->Key("+"), Qt::LeftButton);
    QTest::mouseClick(editor.Equation()->Pad()->Key("7"), Qt::LeftButton);
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5+7");
    EXPECT_TRUE(editor.Modified());
    QTest::mouseClick(editor.Equation()->Pad()->Key("«"), Qt::LeftButton);
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5+");
    // The earlier text typed back keeps the pane modified.
    TypeInto(EquationBox(), "5");
    // The box reads "5" again, exactly as the node does, and is still modified. The state records
    // that an edit took place and is not a comparison of texts.
    EXPECT_TRUE(editor.Equation()->Modified());
}

TEST_F(PaneTest, UndoingAnAppliedChangePutsTheOldTextBackAndAnOutsideChangeClearsModified) {
    auto a = Auxiliary("A", "5");
    Select(a.get());
    TypeInto(EquationBox(), "6");
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(a->Expression(), "6");
    // This "7" is a draft and not in the log. The Undo below therefore takes back the applied
    // step, from "6" to "5", and does not return the box to "6".
    TypeInto(EquationBox(), "7");
    ASSERT_TRUE(editor.Modified());
    // Not from the editor: the pane takes the model's text and drops its edit.
    Log().Undo();
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5");
    EXPECT_FALSE(editor.Equation()->Modified());
    // Dropping the draft also clears the editor's own state; a pane and its editor must not
    // disagree about it.
    EXPECT_FALSE(editor.Modified());
}

TEST_F(PaneTest, AnAuxiliaryShowsOnlyTheGeneralCaption) {
    auto a = Auxiliary("A");
    Select(a.get());
    DiscriminantPanel& d = *editor.Discriminant();
    // RowWidgets gives the widgets in their order from the top, so this comparison checks both
    // which ones are present and how they are arranged.
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.GeneralCaption()}));
    EXPECT_EQ(d.GeneralCaption()->text().toStdString(), "The Auxiliary Variable");
    EXPECT_EQ(d.GeneralCaption()->contentsMargins().bottom(), 8);
    // isHidden() looks at the widget's own state, so the answer does not depend on whether the
    // surrounding window is shown.
    EXPECT_FALSE(d.GeneralCaption()->isHidden());
    EXPECT_TRUE(d.DirectionBox()->isHidden());
    EXPECT_FALSE(d.Modified());
}

// The choice in the box takes effect in the panes at once and in the model at Apply, and the
// checks follow both sides through choosing, applying and undoing.
TEST_F(PaneTest, ChoosingLeakflowSetsTheDecayRateBeforeApplyAndApplyWritesIt) {
    auto s = Stock("S");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto out = Flow(*s, *Cloud(), "o", "10", false);
    // An ordinary outflow of a conveyor is described by its transit time, so the caption starts
    // from "transit_time". The change to "decay_rate" below then comes from the box alone.
    out->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Outflow);
    Select(&RateOf(*out));
    DiscriminantPanel& d = *editor.Discriminant();
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.DirectionCaption(), d.DirectionBox(), d.SpecialityCaption(),
                                                      d.SpecialityBox()}));
    EXPECT_EQ(d.DirectionBox()->currentText().toStdString(), "uniflow");
    EXPECT_EQ(d.SpecialityBox()->currentText().toStdString(), "outflow");
    EXPECT_FALSE(d.Modified());
    EXPECT_EQ(editor.Equation()->Caption()->text().toStdString(), "transit_time = ...");

    d.SpecialityBox()->setCurrentIndex(d.SpecialityBox()->findText("leakflow"));
    EXPECT_EQ(d.VariableDiscriminant(), "decay_rate");
    EXPECT_TRUE(d.Modified());
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.Equation()->Caption()->text().toStdString(), "decay_rate = ...");
    // The flow itself is still an Outflow here although the caption already says decay_rate.
    EXPECT_EQ(out->FlowLayer().Adapter().OutflowSpeciality(), FlowSpeciality::Outflow);

    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(out->FlowLayer().Adapter().OutflowSpeciality(), FlowSpeciality::LeakageFlow);
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.Equation()->Caption()->text().toStdString(), "decay_rate = ...");
    // The undo reaches the box through the flow: the speciality goes back, the selection follows,
    // and that must not count as a new choice.
    Log().Undo();
    EXPECT_EQ(out->FlowLayer().Adapter().OutflowSpeciality(), FlowSpeciality::Outflow);
    EXPECT_EQ(d.SpecialityBox()->currentText().toStdString(), "outflow");
    EXPECT_FALSE(editor.Modified());
}

TEST_F(PaneTest, AQueueStockShowsNoSelectionAndApplyKeepsItsType) {
    auto s = Stock("Q");
    s->StockLayer().SetStockType(StockType::Queue);
    Select(s.get());
    DiscriminantPanel& d = *editor.Discriminant();
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.StockCaption(), d.StockBox()}));
    // The box has no entry for a queue, so nothing is selected. An index of -1 means the type is
    // not one the box can express, and not that the user chose something.
    EXPECT_EQ(d.StockBox()->currentIndex(), -1);
    // The description is the last tab whatever the node. For this stock that is index 3, after
    // Equation, Inflow and Outflow.
    editor.Tabs()->setCurrentIndex(editor.Tabs()->count() - 1);
    TypeInto(DescriptionBox(), "a queue");
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    // Applying the description must not write a type taken from the empty selection, or a queue
    // would lose its type to an unrelated edit.
    EXPECT_EQ(s->StockType(), StockType::Queue);
    EXPECT_EQ(s->Description(), "a queue");
    EXPECT_EQ(editor.Description()->Caption()->text().toStdString(), "Queue Q:");

    // The stock box chooses a type.
    d.StockBox()->setCurrentIndex(d.StockBox()->findText("conveyor"));
    // Now there is a real selection, so Apply does write the type. The entry is spelled "conveyor"
    // and the caption "Conveyer"; both are matched to the letter.
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(s->StockType(), StockType::Conveyer);
    EXPECT_EQ(editor.Description()->Caption()->text().toStdString(), "Conveyer Q:");
}

// The change comes from the model, so the box has to move without treating the move as the user's
// choice.
TEST_F(PaneTest, ADirectionChangedElsewhereUpdatesTheBoxAndLeavesThePanelUnmodified) {
    auto s = Stock("S");
    auto flow = Flow(*Cloud(), *s, "r", "1", true);
    Select(&RateOf(*flow));
    DiscriminantPanel& d = *editor.Discriminant();
    EXPECT_EQ(d.DirectionBox()->currentText().toStdString(), "biflow");
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.DirectionCaption(), d.DirectionBox()}));
    // No speciality applies to this rate, which flows into an ordinary stock, so there is no value
    // and not an empty word.
    EXPECT_FALSE(d.VariableDiscriminant().has_value());
    flow->FlowLayer().SetBidirectional(false);
    EXPECT_EQ(d.DirectionBox()->currentText().toStdString(), "uniflow");
    EXPECT_FALSE(d.Modified());
    EXPECT_FALSE(editor.Modified());

    // From a rate to a stock and back: each group's caption stands before its box.
    Select(s.get());
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.StockCaption(), d.StockBox()}));
    // Going back to the rate shows that the rows are rebuilt for each kind of node. Rows left from
    // the stock would show up in the list or as a visible stock box.
    Select(&RateOf(*flow));
    EXPECT_EQ(d.RowWidgets(), (std::vector<QWidget*>{d.DirectionCaption(), d.DirectionBox()}));
    EXPECT_TRUE(d.StockBox()->isHidden());
}

TEST_F(PaneTest, TheInflowGridMovesTheCopyAndApplyWritesTheOrder) {
    auto s = Stock("S");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto cloud = Cloud();
    Flow(*cloud, *s, "a");
    Flow(*cloud, *s, "b");
    Select(s.get());
    FlowParameterGridPanel& grid = *editor.Inflow()->Grid();
    EXPECT_TRUE(grid.GridView()->isEnabled());
    EXPECT_EQ(grid.GridView()->MaximumIndex(), 1);
    // Selects "b" from code. The move that follows goes through the real button.
    grid.GridView()->SyncSelectedIndex(1);
    QTest::mouseClick(grid.UpButton(), Qt::LeftButton);
    EXPECT_EQ(grid.GridView()->SelectedIndex(), 0);
    EXPECT_TRUE(editor.Modified());
    // The pane's copy now reads b, a, but the stock still has "a" first. The order reaches the
    // model with Apply.
    EXPECT_EQ(Names::NamePath::ToString(s->Channel().Inflows().At(0)->ParameterName().get()), "a");
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Names::NamePath::ToString(s->Channel().Inflows().At(0)->ParameterName().get()), "b");
    // The outflow pane's buttons stay off.
    EXPECT_FALSE(editor.Outflow()->Grid()->UpButton()->isEnabled());
    EXPECT_FALSE(editor.Outflow()->Grid()->DownButton()->isEnabled());
}

// The Description tab is laid out as the Equation tab: its caption stands
// right above its box at the top, however tall the window.
TEST_F(PaneTest, TheDescriptionsCaptionStandsRightAboveItsBox) {
    auto a = Auxiliary("A", "1");
    Select(a.get());
    // A tall window leaves spare height, which a layout without a stretching box would hand to the
    // caption or put between the two.
    window.resize(640, 720);
    // The tab has to be in front and the events processed before the geometry is read, or the
    // positions would come from an earlier layout.
    editor.Tabs()->setCurrentWidget(editor.Tabs()->widget(editor.Tabs()->count() - 1));
    TestSupport::RecordingProjectForm::Flush();
    QLabel* caption = editor.Description()->Caption();
    ASSERT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text().toStdString(), "Auxiliary A:");
    // geometry() is relative to the parent, and bottom() is the last row inside the rectangle, so
    // widgets that touch give a gap of 1. A negative gap would mean that they overlap.
    const int gap = DescriptionBox()->geometry().top() - caption->geometry().bottom();
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 12);
    EXPECT_LE(caption->geometry().top(), 16);
    // Not a tall label whose text floats in its middle.
    EXPECT_LE(caption->height(), caption->sizeHint().height() + 4);
    // The Equation tab's caption stands the same way over its box.
    EXPECT_LE(EquationBox()->geometry().top() - editor.Equation()->Caption()->geometry().bottom(), 12);
}

// A window made for a node already selected (the editor's first opening)
// fills its parameter list before it is first shown, and shows the issue of
// a link whose parameter the equation does not apply.
TEST_F(PaneTest, TheFirstViewListsTheEquationsParameters) {
    // B is both used and linked, C is linked but not used. The list must therefore hold B alone,
    // and the link from C is what raises the issue.
    auto b = Auxiliary("B", "2");
    auto c = Auxiliary("C", "3");
    auto a = Auxiliary("A", "B * 2");
    Link(*b, *a);
    Link(*c, *a);
    window.hide();
    // The selection is made before the new window exists, so no change of selection will announce
    // it. The editor has to read the page's current node by itself.
    Select(a.get());
    EquationForm fresh{form.TopLevel()};
    // The form is attached, monitoring is turned on and then the window is shown, so the panes are
    // filled while it is still hidden.
    fresh.Editor()->SetProjectForm(&form);
    fresh.Editor()->SetIsMonitoring(true);
    fresh.show();
    TestSupport::RecordingProjectForm::Flush();
    EXPECT_EQ(fresh.Editor()->Equation()->Arguments()->Names(), (std::vector<std::string>{"B"}));
    ASSERT_TRUE(a->ConsistencyIssue().has_value());
    EXPECT_EQ(fresh.Editor()->Equation()->ErrorLine()->text().toStdString(), *a->ConsistencyIssue());
    fresh.hide();
    // The new window is a local and goes before the fixture's form. It is hidden and detached
    // first, as the fixture does with its own.
    fresh.Editor()->SetProjectForm(nullptr);
}

}  // namespace
}  // namespace Corvanta::Editors
