/*
 * Drives the equation editor's window over real model nodes with synthesized clicks and keys. A
 * test builds nodes, selects one on the page and then reads titles, tabs, captions and boxes.
 * Typed text stays in the panes as a draft; the node keeps its old value until Apply or OK writes
 * the drafts as a logged step, and Cancel drops them. While a draft exists the editor's window
 * isolates the project window, so the tests check the isolator together with the modified state.
 * Changes made to the model elsewhere flow the other way, into the panes, and must not count as
 * edits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>

#include <cstdint>
#include <vector>

#include "basis/actions/ActionOperator.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/editors/equation/FlowParameterGrid.h"
#include "controls/shell/FormIsolation.h"
#include "support/StringTableCheck.h"
#include "tests/controls/editors/equation/EquationTestSupport.h"

namespace Corvanta::Editors {
namespace {

using namespace Testing;
using TestSupport::RecordingProjectForm;

using EquationEditorTest = EquationWindowFixture;

// Goes from no selection to a stock and then to an auxiliary, so it covers both adding the flow
// tabs and taking them away. Before the first selection the equation pane's place is held by its
// stub.
TEST_F(EquationEditorTest, AStockShowsItsPanesWithTheirCaptionsAndAnAuxiliaryRemovesTheFlowTabs) {
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.parentWidget(), form.TopLevel());
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Equation", "Description"}));
    EXPECT_EQ(editor.ShownEquationPane(), editor.EquationStub());

    auto s = Stock("S", "100");
    auto a = Auxiliary("A");
    Select(s.get());
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor: Main.S");
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Equation", "Inflow", "Outflow", "Description"}));
    EXPECT_EQ(editor.ShownEquationPane(), editor.Equation());
    EXPECT_EQ(editor.Equation()->Caption()->text(), "init (S) = init (...)");
    EXPECT_EQ(editor.Inflow()->Caption()->text(), "Inflows - S: ");
    EXPECT_EQ(editor.Outflow()->Caption()->text(), "Outflows - S: ");
    EXPECT_EQ(editor.Description()->Caption()->text(), "Integral S:");
    EXPECT_EQ(editor.Equation()->EquationBox()->toPlainText(), "100");
    EXPECT_EQ(editor.Equation()->EquationBox()->height(), 100);
    // Filling the boxes from the node must not look like typing, or Apply would be enabled by a
    // mere selection.
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());

    // Selecting an auxiliary after a stock is what tests the clean-up. The flow panes leave the
    // tabs but still exist, so they are read directly: each must be inactive and hold no parameter
    // list, or it would go on showing and following the flows of S.
    Select(a.get());
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Equation", "Description"}));
    EXPECT_EQ(editor.Equation()->Caption()->text(), "A = ...");
    EXPECT_FALSE(editor.Inflow()->Active());
    EXPECT_FALSE(editor.Outflow()->Active());
    EXPECT_EQ(editor.Inflow()->Flows().SyncParameters(), nullptr);
    EXPECT_EQ(editor.Outflow()->Flows().SyncParameters(), nullptr);
    EXPECT_FALSE(editor.Inflow()->Grid()->GridView()->isEnabled());
    EXPECT_EQ(editor.Inflow()->Caption()->text(), "");
}


// ApplyChanges is called directly because the disabled button could not be clicked. The log's size
// is compared with its earlier value and not with zero, so whatever was logged while the node was
// built does not matter.
TEST_F(EquationEditorTest, UnchangedPanesLeaveApplyOffAndLogNothing) {
    auto a = Auxiliary("A", "5");
    Select(a.get());
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());
    const std::size_t before = Log().Actions().size();
    editor.ApplyChanges();
    EXPECT_EQ(Log().Actions().size(), before);
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
}

// Two panes are edited before one Apply. The steps that follow show that the pair is written
// together, undone together and redone together.
TEST_F(EquationEditorTest, AnEquationAndADescriptionAppliedAreOneUndoStepThatRestoresBoth) {
    auto a = Auxiliary("A", "5");
    a->SetDescription("old");
    Select(a.get());
    TypeInto(EquationBox(), "6 * 7");
    EXPECT_EQ(editor.Equation()->VariableDraft(), "6 * 7");
    // The draft reaches the other panes.
    EXPECT_EQ(editor.Description()->VariableDraft(), "6 * 7");
    // An auxiliary has just the Equation and Description tabs, so index 1 is the description. For
    // a stock the same index would be Inflow.
    editor.Tabs()->setCurrentIndex(1);
    TypeInto(DescriptionBox(), "new");
    EXPECT_TRUE(editor.Modified());
    EXPECT_TRUE(editor.ApplyButton()->isEnabled());
    // The first edit makes the editor's window the isolator, which disables the project window's
    // document tabs. The node still holds "5", so the draft has not leaked into the model.
    EXPECT_EQ(form.Isolation().Isolator(), &window);
    EXPECT_FALSE(form.Documents().TabControl()->isEnabled());
    EXPECT_EQ(a->Expression(), "5");

    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(a->Expression(), "6 * 7");
    EXPECT_EQ(a->Description(), "new");
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    // A count of 1 shows that the equation and the description share one start entry in the log.
    // Two entries would take two undos, and the single Undo below would restore one of the texts
    // at most.
    EXPECT_EQ(StartsNamed("Changing the equation..."), 1);

    Log().Undo();
    EXPECT_EQ(a->Expression(), "5");
    EXPECT_EQ(a->Description(), "old");
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5");
    EXPECT_EQ(DescriptionBox()->toPlainText().toStdString(), "old");
    // Undo changes the node, and the node's change refills the boxes. The refill must leave the
    // panes unmodified, otherwise an undo would isolate the project window again.
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.Equation()->Modified());
    Log().Redo();
    EXPECT_EQ(a->Expression(), "6 * 7");
    EXPECT_EQ(DescriptionBox()->toPlainText().toStdString(), "new");
    EXPECT_FALSE(editor.Modified());
}

// The caption's left side depends on the flow's speciality and not on the rate's name: the window
// title says "o" while the equation reads "capacity = ...".
TEST_F(EquationEditorTest, ARateShowsNoFlowTabsAndAnOverflowCaptionStartsWithCapacity) {
    auto s = Stock("S");
    s->StockLayer().SetStockType(SFM::StockType::Conveyer);
    auto over = Flow(*s, *Cloud(), "o", "10", false);
    // The flow leaves the stock, so the speciality that matters is on its source parameter. For an
    // inflow it would be the target end.
    over->SourceParameter()->SetParameterSpeciality(SFM::FlowSpeciality::Overflow);
    // The rate is selected and not the flow, since the rate carries the equation.
    Select(&RateOf(*over));
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Equation", "Description"}));
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor: Main.o");
    EXPECT_EQ(editor.Equation()->Caption()->text().toStdString(), "capacity = ...");
    EXPECT_EQ(editor.Description()->Caption()->text().toStdString(), "Rate o:");
}

// An auxiliary is selected first so that the stubs have to replace live panes. Selecting the text
// node straight away could pass merely because the stubs were there from the start.
TEST_F(EquationEditorTest, ATextNodeShowsBothStubsDisabled) {
    auto a = Auxiliary("A");
    Select(a.get());
    auto text = std::dynamic_pointer_cast<SFM::PolarityNodeEntity>(SFM::PolarityNodeEntity::Kind().Create());
    graph->Nodes().AddRange({text});
    Select(text.get());
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Equation", "Description"}));
    EXPECT_EQ(editor.ShownEquationPane(), editor.EquationStub());
    EXPECT_EQ(editor.ShownDescriptionPane(), editor.DescriptionStub());
    EXPECT_FALSE(editor.EquationStub()->isEnabled());
    EXPECT_FALSE(editor.DescriptionStub()->isEnabled());
    EXPECT_EQ(editor.EquationStub()->Label()->text().toStdString(), "None variable is selected");
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor");
}

TEST_F(EquationEditorTest, ARenameElsewhereRetitlesTheWindow) {
    auto a = Auxiliary("A");
    Select(a.get());
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor: Main.A");
    // The name lives in the label node, so renaming the label renames the variable. Nothing is
    // flushed between this and the checks: the title and the caption have to change within the
    // call.
    labels["A"]->LabelLayer().SetText("Growth");
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor: Main.Growth");
    EXPECT_EQ(editor.Equation()->Caption()->text().toStdString(), "Growth = ...");
}

// Closing by the window itself is refused while a draft exists, whereas Cancel drops the draft and
// hides the window. Hiding from code lies between the two: it keeps the draft and the monitoring.
TEST_F(EquationEditorTest, AWindowHoldingAnEditDoesNotCloseAndCancelDiscardsAndCloses) {
    auto a = Auxiliary("A", "5");
    Select(a.get());
    TypeInto(EquationBox(), "8");
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // Hidden with its edits, it keeps following the node and the panes keep
    // their edits.
    window.hide();
    RecordingProjectForm::Flush();
    EXPECT_TRUE(editor.IsMonitoring());
    // Had the hidden editor let go of the node, the draft "8" would no longer have a variable to
    // be applied to when the window is shown again.
    EXPECT_EQ(editor.Equation()->VariableModel(), a.get());
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "8");
    window.show();
    RecordingProjectForm::Flush();
    QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(a->Expression(), "5");
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    // With no draft left, hiding ends the monitoring, in contrast to the hide above. The two
    // checks together pin the rule that a hidden editor follows the selection as long as it has
    // edits.
    EXPECT_FALSE(editor.IsMonitoring());
}

// There is one isolator at a time, and the first one keeps its place. The editor may still become
// modified, but it reports the conflict on stderr and does not take over.
TEST_F(EquationEditorTest, BecomingModifiedUnderAnotherIsolatorIsReportedAndLeavesItAlone) {
    auto a = Auxiliary("A", "5");
    Select(a.get());
    QWidget other;
    form.Isolation().SetIsolator(&other);
    // The capture is opened right before the edit and read right after it, so output from building
    // the node or selecting it cannot satisfy the search below.
    testing::internal::CaptureStderr();
    // The other isolator disables the editor's window: only the program
    // edits the box now.
    EquationBox()->insertPlainText("9");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another window isolates the project window"), std::string::npos) << err;
    EXPECT_EQ(form.Isolation().Isolator(), &other);
    EXPECT_TRUE(editor.Modified());
    // The other widget is a local that dies with the test's body, before the fixture is torn down,
    // so the isolation is ended while the widget still exists.
    form.Isolation().ClearIsolator();
}

TEST_F(EquationEditorTest, AStockChangedUnderEditedFlowsSaysSoAndApplyWritesTheEdits) {
    auto s = Stock("S");
    auto cloud = Cloud();
    Flow(*cloud, *s, "a");
    Flow(*cloud, *s, "b");
    Select(s.get());
    auto& grid = *editor.Inflow()->Grid();
    // Row 1 is "b". Moving it up turns the pane's copy from a, b into b, a, while the stock still
    // has a first.
    grid.GridView()->SyncSelectedIndex(1);
    QTest::mouseClick(grid.UpButton(), Qt::LeftButton);
    EXPECT_TRUE(editor.Inflow()->Modified());
    EXPECT_TRUE(editor.Modified());
    // An edit alone does not bring up the message. It takes an edit and a change of the stock
    // underneath it.
    EXPECT_TRUE(editor.MessageLine()->isHidden());
    // Another flow arrives while the copy holds the new order.
    Flow(*cloud, *s, "c");
    EXPECT_TRUE(editor.Inflow()->IsOutOfDate());
    EXPECT_FALSE(editor.MessageLine()->isHidden());
    // Apply works on an out-of-date copy: the user's order wins, and the message disappears with
    // the edit.
    QTest::mouseClick(editor.ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.Modified());
    EXPECT_TRUE(editor.MessageLine()->isHidden());
    const auto& inflows = s->Channel().Inflows();
    // Stops the test before At(0) if the list is too short. The bound is loose on purpose of the
    // check: the place of "c" after Apply is left open, and just "b" in front is required.
    ASSERT_GE(inflows.Count(), 2);
    EXPECT_EQ(Names::NamePath::ToString(inflows.At(0)->ParameterName().get()), "b");
}

// Needs no window, because the text tables are static. The keys are spelled out per class, so a
// key renamed in a class has to be renamed here as well.
TEST(EquationEditorTexts, EveryTextHasBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(EquationEditor::Texts(),
                                        {"equationPaneText", "equationPaneStubText", "inflowPaneText",
                                         "outflowPaneText", "descrPaneText", "descrPaneStubText", "messageText",
                                         "okText", "cancelText", "applyText"}));
    EXPECT_TRUE(TestSupport::IsComplete(EquationForm::Texts(), {"equationFormText"}));
    EXPECT_TRUE(TestSupport::IsComplete(ModelPanelStub::Texts(), {"noSelectedVariableText"}));
    EXPECT_TRUE(TestSupport::IsComplete(ArgumentView::Texts(), {"argumentsText"}));
    EXPECT_TRUE(TestSupport::IsComplete(InflowPanel::Texts(), {"inflowsForText"}));
    EXPECT_TRUE(TestSupport::IsComplete(OutflowPanel::Texts(), {"outflowsForText"}));
    EXPECT_TRUE(TestSupport::IsComplete(DiscriminantPanel::Texts(),
                                        {"directionText", "specialityText", "stockText", "generalText"}));
}

// Selecting the label must resolve to the auxiliary it names. The label itself has no equation, so
// without that step the editor would have nothing to edit.
TEST_F(EquationEditorTest, ANameLabelStandsForItsVariableAndOKAppliesAndCloses) {
    auto a = Auxiliary("A", "5");
    Select(labels["A"].get());
    EXPECT_EQ(editor.Monitor().VariableModel(), a.get());
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "5");
    TypeInto(EquationBox(), "6");
    QTest::mouseClick(editor.OKButton(), Qt::LeftButton);
    EXPECT_EQ(a->Expression(), "6");
    // OK differs from Apply in hiding the window, and from Cancel in writing "6" first.
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(editor.Modified());
}

// The list is ordered by name and not by place in the equation. Renaming B to D gives C, D in the
// list, while the expression becomes "D + C" with its operands where they were.
TEST_F(EquationEditorTest, ARenamedParameterMovesToItsPlaceInTheArgumentList) {
    auto b = Auxiliary("B", "1");
    auto c = Auxiliary("C", "2");
    auto a = Auxiliary("A", "B + C");
    Link(*b, *a);
    Link(*c, *a);
    Select(a.get());
    ArgumentView& arguments = *editor.Equation()->Arguments();
    EXPECT_EQ(arguments.Names(), (std::vector<std::string>{"B", "C"}));
    labels["B"]->LabelLayer().SetText("D");
    EXPECT_EQ(arguments.Names(), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(a->Expression(), "D + C");
    EXPECT_EQ(EquationBox()->toPlainText().toStdString(), "D + C");
    // The rename rewrote the equation in the model, and the box followed. That is no edit by the
    // user, so there is nothing to apply.
    EXPECT_FALSE(editor.Modified());
}

TEST_F(EquationEditorTest, ActivateFocusesTheEquationUnlessTheVariableHasALookupTable) {
    auto a = Auxiliary("A", "5");
    auto t = Auxiliary("T", "time");
    // The table has no points at all. Its mere presence on the variable makes Activate leave the
    // tabs and the focus alone.
    t->SetExpressionTable(std::make_shared<const Data::Table>(Data::TableDescriptor{}, std::vector<double>{},
                                                              std::vector<double>{}, std::vector<std::int32_t>{}));
    Select(a.get());
    MakeActive();
    // Starting from the Description tab makes the switch back to index 0 visible. On the Equation
    // tab the check would hold even if Activate did nothing.
    editor.Tabs()->setCurrentIndex(1);
    editor.Activate();
    EXPECT_EQ(editor.Tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), EquationBox());
    // The text "5" is one character long, so position 1 is the end of it, where typing continues.
    EXPECT_EQ(EquationBox()->textCursor().position(), 1);

    Select(t.get());
    editor.Tabs()->setCurrentIndex(1);
    // The first half left the focus in the equation box. It is moved to the tab bar so that the
    // last check tells whether Activate put it back there.
    editor.Tabs()->tabBar()->setFocus();
    editor.Activate();
    EXPECT_EQ(editor.Tabs()->currentIndex(), 1);
    EXPECT_NE(QApplication::focusWidget(), EquationBox());
}

}  // namespace
}  // namespace Corvanta::Editors
