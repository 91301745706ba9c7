/*
 * Drives the plot editor through its widgets and checks the bound chart, the shown pane, the
 * isolation of the project window and the action log. The fixture puts two charts into a graph
 * whose register logs to the recording form, so an applied edit can be undone there. A test
 * selects a chart on the page, edits through the kind or title box and then clicks OK, Apply or
 * Cancel. Edits stay in the editor's copy until they are applied, so the expectations compare the
 * copy, the widgets and the chart separately.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "controls/charts/GraphNode.h"
#include "controls/editors/plot/PlotEditor.h"
#include "controls/shell/DocumentPage.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/operation/OperationInterfaces.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"
#include "tests/controls/editors/LogRegister.h"
#include "tests/controls/editors/SelectingPage.h"

namespace Corvanta::Editors {
namespace {

namespace Graphs = Diagrams::Graphs;
using Charts::GraphNodeEntity;
using Charts::PlotType;
using TestSupport::RecordingProjectForm;


using ChartPage = Testing::SelectingPage<Charts::PlotModel>;

// Member order matters: members are built from top to bottom and destroyed in reverse. The window
// is a Qt child of the form's top-level widget but is held by value here, so it has to be
// destroyed before the form, or the parent would delete it.
struct PlotEditorTest : ::testing::Test {
    RecordingProjectForm form;
    // The graph holds its register weakly.
    std::shared_ptr<Testing::LogRegister> reg = std::make_shared<Testing::LogRegister>(form.Logger());
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::shared_ptr<GraphNodeEntity> chart = NewChart();
    std::shared_ptr<GraphNodeEntity> other = NewChart();
    ChartPage page;
    PlotForm window{form.TopLevel()};
    // Refers to the editor that the window hands out, so it has to be declared after the window.
    PlotEditor& editor = *window.Editor();

    // The cast is unchecked and relies on this kind creating nothing but GraphNodeEntity objects.
    static std::shared_ptr<GraphNodeEntity> NewChart() {
        return std::static_pointer_cast<GraphNodeEntity>(GraphNodeEntity::Kind().Create());
    }

    PlotEditorTest() {
        graph->SetOperationActionRegister(reg);
        graph->Nodes().AddRange({chart, other});
        form.Documents().TabControl()->addTab(page.TabItem(), "page");
        form.Documents().Register(&page);
        form.TopLevel()->show();
        // As the project window opens it.
        editor.SetProjectForm(&form);
        // Once the editor holds edits, the tests expect this window to be the isolator.
        form.Isolation().Add(&window);
        window.show();
        RecordingProjectForm::Flush();
    }
    // The body runs while the members are all still alive, so the editor lets go of the project
    // form before the window, the page and the form are destroyed.
    ~PlotEditorTest() override {
        window.hide();
        editor.SetProjectForm(nullptr);
    }

    // The flush comes before any expectation, so that the editor has followed the new selection.
    // Null clears the selection.
    void Select(Charts::PlotModel* model) {
        page.Select(model);
        RecordingProjectForm::Flush();
    }
    // What the user does in the kind box.
    void Choose(PlotType type) {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand. The entry is looked up by its data because its position differs from the
        // enum value.
        QComboBox* box = editor.Panel()->TypeBox()->Box();
        const int index = box->findData(static_cast<int>(type));
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // As with the kind box, setText alone does not emit textEdited, which Qt keeps for typing.
    void Type(const QString& text) {
        QLineEdit* box = editor.Panel()->TitleBox()->Box();
        box->setText(text);
        Q_EMIT box->textEdited(text);
    }
    // Reads the text on screen, not the copy, so a test notices when the box was not refreshed.
    std::string Shown() const {
        return editor.Panel()->TypeBox()->Box()->currentText().toStdString();
    }
};

TEST_F(PlotEditorTest, WithoutAChartTheStubIsShownAndApplyIsDisabled) {
    EXPECT_EQ(window.windowTitle(), "Graph Editor");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.parentWidget(), form.TopLevel());
    EXPECT_TRUE(editor.IsMonitoring());
    EXPECT_EQ(editor.ShownPane(), editor.Stub());
    EXPECT_EQ(editor.Stub()->Label()->text(), "No selected result chart");
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());
    Select(chart.get());
    EXPECT_EQ(editor.ShownPane(), editor.Panel());
    // Compared by address: the copy is bound to the selected chart itself, not to an equal one.
    EXPECT_EQ(editor.Copy().SyncPlotModel(), chart.get());
    EXPECT_EQ(editor.Tabs()->tabText(0), "Chart");
    Select(nullptr);
    EXPECT_EQ(editor.ShownPane(), editor.Stub());
    EXPECT_EQ(editor.Copy().SyncPlotModel(), nullptr);
}

// A choice changes only the copy: the chart remains a time series while the box already shows the
// table, and Cancel has nothing to undo in the chart.
TEST_F(PlotEditorTest, ChoosingTableEnablesApplyAndCancelRestores) {
    Select(chart.get());
    EXPECT_EQ(Shown(), "Time Series");
    // The entries are not in the order of the kinds.
    EXPECT_EQ(editor.Panel()->TypeBox()->Box()->itemData(1).toInt(), static_cast<int>(PlotType::ExtremumChart));
    Choose(PlotType::Table);
    EXPECT_TRUE(editor.Modified());
    EXPECT_TRUE(editor.ApplyButton()->isEnabled());
    EXPECT_EQ(form.Isolation().Isolator(), &window);
    // While the window isolates, the document tabs are disabled, and they come back once the edits
    // are gone.
    EXPECT_FALSE(form.Documents().TabControl()->isEnabled());
    EXPECT_EQ(chart->PlotType(), PlotType::TimeSeries);

    // The window refuses to close while it holds edits.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // Cancel drops the edits first, so the window that has just refused to close can now be
    // hidden.
    editor.CancelButton()->click();
    EXPECT_EQ(Shown(), "Time Series");
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    EXPECT_TRUE(form.Documents().TabControl()->isEnabled());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PlotEditorTest, OKAppliesAsOneNamedUndoStepAndHides) {
    Select(chart.get());
    Type("Growth");
    ASSERT_TRUE(editor.Modified());
    editor.OKButton()->click();
    EXPECT_EQ(chart->PlotTitle(), "Growth");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(editor.Modified());
    int named = 0;
    // Actions of another class give a null cast and are skipped. Each start action with the right
    // name adds one, so a second group of that name would make the count 2.
    for (const auto& action : form.Logger().Actions())
        if (auto* start = dynamic_cast<const Actions::ActionOperator::StartAction*>(action.get()))
            named += start->Name() == "Changing the graph...";
    EXPECT_EQ(named, 1);
    // One undo brings the old title back and leaves nothing more to undo, so neither the fixture's
    // setup nor the selection leaves a step of its own.
    form.Logger().Undo();
    EXPECT_EQ(chart->PlotTitle(), "Untitled");
    EXPECT_FALSE(form.Logger().CanUndo());
    form.Logger().Redo();
    EXPECT_EQ(chart->PlotTitle(), "Growth");
}

TEST_F(PlotEditorTest, AnotherChartRebindsAnUnmodifiedEditorAndHidingKeepsTheCopy) {
    Select(chart.get());
    Select(other.get());
    EXPECT_EQ(editor.Copy().SyncPlotModel(), other.get());
    // A modified editor keeps its copy bound while its window is hidden.
    Type("Edited");
    window.hide();
    RecordingProjectForm::Flush();
    EXPECT_TRUE(editor.IsMonitoring());
    EXPECT_EQ(editor.Copy().SyncPlotModel(), other.get());
    EXPECT_EQ(editor.Copy().PlotTitle(), "Edited");
    // A click by code works on a hidden button as long as it is enabled, so the edits can be
    // applied without showing the window.
    editor.ApplyButton()->click();
    EXPECT_EQ(other->PlotTitle(), "Edited");
    // Unmodified and hidden, it stops monitoring and lets the chart go.
    window.show();
    // The window was already hidden, and hiding it again would raise no hide event. Showing it
    // first makes this a real hide, now with an unmodified editor.
    window.hide();
    RecordingProjectForm::Flush();
    EXPECT_FALSE(editor.IsMonitoring());
    EXPECT_EQ(editor.Copy().SyncPlotModel(), nullptr);
}

TEST_F(PlotEditorTest, AChartWithoutATitleKeepsNoneWhenItsKindIsApplied) {
    // A missing title and an empty one are different values, yet the box shows both as empty text.
    // Applying only the kind must not turn the missing title into an empty string.
    chart->SetPlotTitle(std::nullopt);
    Select(chart.get());
    EXPECT_EQ(editor.Panel()->TitleBox()->Box()->text(), "");
    Choose(PlotType::LastValues);
    editor.ApplyButton()->click();
    EXPECT_EQ(chart->PlotType(), PlotType::LastValues);
    EXPECT_FALSE(chart->PlotTitle().has_value());
}

TEST_F(PlotEditorTest, AChartChangedUnderEditsIsReportedAndApplyWritesTheEdits) {
    Select(chart.get());
    Type("Mine");
    EXPECT_TRUE(editor.MessageLine()->isHidden());
    // Changed on the chart directly and with no flush after it, so the message has to appear
    // within this call.
    chart->SetPlotTitle("Theirs");
    // isHidden tells the line's own state, while isVisible would also depend on the panes and the
    // window around it.
    EXPECT_FALSE(editor.MessageLine()->isHidden());
    EXPECT_FALSE(editor.MessageLine()->text().isEmpty());
    editor.ApplyButton()->click();
    EXPECT_EQ(chart->PlotTitle(), "Mine");
    EXPECT_TRUE(editor.MessageLine()->isHidden());
}

TEST_F(PlotEditorTest, BecomingModifiedUnderAnotherIsolatorLeavesItAlone) {
    Select(chart.get());
    QWidget popup;
    form.Isolation().SetIsolator(&popup);
    EXPECT_NO_THROW(Type("T"));
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(form.Isolation().Isolator(), &popup);
    // The popup is a local and dies before the fixture, so it must not be left as the isolator.
    // Cancel then runs with no isolator set.
    form.Isolation().ClearIsolator();
    editor.CancelButton()->click();
    EXPECT_EQ(chart->PlotTitle(), "Untitled");
}

// The keys are listed by hand, so a key renamed in one of these tables has to be renamed here as
// well.
TEST(PlotEditorTexts, AreComplete) {
    EXPECT_TRUE(TestSupport::IsComplete(PlotEditor::Texts(),
                                        {"okText", "cancelText", "applyText", "parameterPaneText",
                                         "parameterPaneStubText", "messageText", "outOfDateText"}));
    EXPECT_TRUE(TestSupport::IsComplete(PlotForm::Texts(), {"plotFormText"}));
    EXPECT_TRUE(TestSupport::IsComplete(PlotTitleBox::Texts(), {"titleText"}));
    EXPECT_TRUE(TestSupport::IsComplete(PlotTypeBox::Texts(), {"resultTypeText"}));
    EXPECT_TRUE(TestSupport::IsComplete(ParameterPanelStub::Texts(), {"noSelectedGraphText"}));
}

}  // namespace
}  // namespace Corvanta::Editors
