// The project window and the application's start: what a new window holds,
// the node kinds and tracers, the editor windows, the popups and the keys
// during them, the rename probe, the close question, failing undo, bad
// files on the command line and the tear-down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/documents/DesignPage.h"
#include "app/documents/DesignToolBar.h"
#include "app/documents/DiagramPage.h"
#include "app/documents/DiagramTable.h"
#include "app/documents/EquationPage.h"
#include "app/simulation/BasicResults.h"
#include "app/window/ProjectForm.h"
#include "app/window/ProjectHelp.h"
#include "app/window/ProjectMenu.h"
#include "app/window/ProjectToolbar.h"
#include "app/window/Startup.h"
#include "app/navigation/ProjectNavigation.h"
#include "app/navigation/ProjectReferencing.h"
#include "app/simulation/ProjectSimulation.h"
#include "basis/actions/Action.h"
#include "diagrams/rendering/Layering.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "basis/names/adapters/AdapterEventArgs.h"
#include "basis/variables/VariableSpace.h"
#include "controls/solution/ModelSolution.h"
#include "controls/editors/AssistantPanel.h"
#include "controls/editors/LexemePanel.h"
#include "controls/editors/Lexemes.h"
#include "controls/editors/NameListEditor.h"
#include "controls/editors/NameLocationControl.h"
#include "controls/editors/ParameterEditBox.h"
#include "controls/editors/SubdomainEditor.h"
#include "controls/editors/SubdomainForm.h"
#include "controls/editors/SubdomainMenuItem.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/editors/equation/FlowParameterGrid.h"
#include "controls/editors/equation/ModelPanel.h"
#include "controls/editors/plot/PlotEditor.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectArchive.h"
#include "controls/project/ProjectFile.h"
#include "controls/project/ProjectReading.h"
#include "controls/charts/GraphNode.h"
#include "controls/sfm/RateNode.h"
#include "controls/cld/CldNodes.h"
#include "controls/sfm/FlowCopyingTracer.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/ProjectPopup.h"
#include "controls/shell/SelectParameterControl.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/NodeRegistry.h"
#include "tests/support/RecordingProjectForm.h"
#include "tests/support/StringTableCheck.h"

namespace Corvanta::App::Testing {
namespace {

using Editor = IEditorWindows::Editor;

// Windows that close are deleted later, not within the call that closes them, so the tests flush
// between an action and the check of its delayed effects. The QPointer checks below read null
// after a flush, not straight after the close.
void Flush() { TestSupport::RecordingProjectForm::Flush(); }

// An undoable step whose undo fails.
class FailingAction final : public Actions::Action {
public:
    // The base undo runs first and the throw follows, so the exception leaves an undo that has
    // already begun. AFailingUndoIsReportedAndGoesNoFurther compares the message word for word.
    void Undo() override {
        Action::Undo();
        throw Base::InvalidOperationException("The undo broke.");
    }
};

// Gives each test its own ProjectForm with a MainWindow around it. No diagram exists yet at this
// point: a test that needs one calls OpenMany or NewProjectShown first. The window is not shown
// either, so tests of keys, focus or closing show it themselves.
class ProjectFormTest : public ::testing::Test {
protected:
    // The body runs after both members are built, so the window can be bound to the form here. The
    // kinds must be registered before a test creates nodes; repeating this for every test does no
    // harm, as StartupTest checks. Qt's own dialogs are asked for because the two dialog helpers
    // below search the top-level widgets for a QFileDialog.
    ProjectFormTest() {
        RegisterModelKinds();
        form.BindContent(&window);
        form.SetQtDialogs(true);
    }
    // The body runs before the members are destroyed, so work still waiting is done while the form
    // and the window both exist.
    ~ProjectFormTest() override { Flush(); }

    // A change the log holds: the project renamed.
    void Rename(const std::string& text) {
        // Goes to the project directly, not through a control, so it works during a popup or
        // without a shown window. The assertion is fatal for this helper alone: the calling test
        // would go on after a failure.
        form.Project()->SetName(Names::Name::FromText(text));
        ASSERT_TRUE(form.Logger().CanUndo());
    }
    std::string ProjectName() { return form.Project()->GetName().Text(); }
    // Null stands for two cases, no open popup and a popup holding another control, so a single
    // check against null tells the caller that the expected control is on show.
    template <class T>
    T* Shown() {
        return form.PopupArea().IsOpen() ? qobject_cast<T*>(form.PopupArea().Child()) : nullptr;
    }
    // A stock "Level" of 5 on the first diagram, with its name label: a
    // model that can run.
    void PlaceLevel() {
        // Needs a project with at least one diagram, so OpenMany comes before it. Both nodes join
        // the diagram in one step and are linked only after that, through the stock's name
        // relation. The label's top at 150 puts it below the stock's top at 100. The expression
        // "5" is what makes the model one that CanLaunch accepts.
        auto stock = std::dynamic_pointer_cast<SFM::StockNodeEntity>(SFM::StockNodeEntity::Kind().Create());
        stock->SetRectangle(100, 100, stock->DefaultSize().Width, stock->DefaultSize().Height);
        auto label = std::dynamic_pointer_cast<SFM::NameNodeEntity>(SFM::NameNodeEntity::Kind().Create());
        label->LabelLayer().SetText("Level");
        label->SetRectangle(100, 150, 90, 18);
        form.Project()->Graphs().GraphAt(0)->Nodes().AddRange({stock, label});
        stock->AddTarget(stock->NameRelationDescriptor(), *label);
        stock->SetExpression("5");
    }
    // Shows the window and makes it the active one, so its keys work.
    void ShowActive() {
        // Key events depend on the active window, so the helper waits until the platform reports
        // the activation and does not trust the request alone.
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A new project in the active window of 1000 x 700: its first diagram's design page.
    Documents::DesignPage& NewProjectShown() {
        // Opening an empty list of paths makes the starting diagrams, so page 0 exists when it is
        // returned. The size is set before the window is shown; the pointer positions in the
        // tests, up to 650 across and 600 down in the viewport, count on that much room.
        form.File().OpenMany({});
        window.resize(1000, 700);
        ShowActive();
        return form.DiagramTabs().PageAt(0)->DesignSubPage();
    }
    // Cancels the next Qt file dialog once it is shown.
    static void CancelNextDialog() {
        // Call this before the step that opens the dialog. The dialog holds up its caller while it
        // runs an event loop of its own, and the zero timer fires inside that loop; a call placed
        // after the step would come too late. If no file dialog is visible when the timer fires,
        // nothing happens.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        });
    }
    // Chooses the path in the next Qt file dialog once it is shown.
    static void ChooseInNextDialog(const std::string& path) {
        // Has the same order rule as CancelNextDialog: arm it first, then open the dialog. The
        // path is captured by value because the lambda runs after this function has returned.
        QTimer::singleShot(0, [path] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    dialog->selectFile(QString::fromStdString(path));
                    // QFileDialog declares accept as protected, so it is called by name through
                    // the meta-object. This takes the same way as the dialog's own button,
                    // including its checks of the chosen file.
                    QMetaObject::invokeMethod(dialog, "accept");
                }
        });
    }

    // The order of these two matters: the window is built from the form, so the form is declared
    // first, and it is destroyed last because members go in reverse order.
    ProjectForm form{BasicSolution::Factory()};
    MainWindow window{form};
};

// Looks at the form as the constructor leaves it, before OpenMany: the project has its name and
// its model tab, and nothing can be undone.
TEST_F(ProjectFormTest, ANewWindowHoldsAnEmptyHistoryModel1AndA300PixelModelPane) {
    EXPECT_FALSE(form.Logger().CanUndo());
    EXPECT_FALSE(form.UndoCommand().CanExecute());
    EXPECT_EQ(ProjectName(), "Model 1");
    EXPECT_EQ(&form.FileWindow().Project(), form.Project());
    ASSERT_EQ(form.NavigationTabs()->count(), 1);
    EXPECT_EQ(form.NavigationTabs()->tabText(0).toStdString(), "Model");
    EXPECT_EQ(form.NavigationTabs()->widget(0), form.Navigation().Tree());
    // The window has its icon, in each of its sizes.
    ASSERT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().availableSizes(),
              (QList<QSize>{QSize(24, 24), QSize(48, 48), QSize(96, 96)}));
    // 1200 leaves the pane far more room than it needs, so the width measured is the pane's own
    // and not one squeezed by the window. The flush lets the layout settle before it is measured.
    window.resize(1200, 700);
    window.show();
    Flush();
    // Compared with the constant first and the constant with 300 next, so a failure tells whether
    // the layout or the constant has changed.
    EXPECT_EQ(form.NavigationTabs()->width(), ProjectForm::NavigationWidth);
    EXPECT_EQ(ProjectForm::NavigationWidth, 300);
    // The result system the editors see is the solution's, activated.
    ASSERT_NE(form.ResultSystem(), nullptr);
    // Compares addresses: the editors must share the solution's one result system, since a
    // separate one would not see its results.
    EXPECT_EQ(form.ResultSystem(), &form.Solution()->GetSolution().ResultSystem());
    EXPECT_TRUE(form.ResultSystem()->IsActivated());
    EXPECT_EQ(form.NameAdapters(), &form.Project()->GraphAdapterServer());
}

TEST_F(ProjectFormTest, StartingWithoutAFileMakesThreeDiagramsThatCannotBeUndone) {
    // An empty list stands for a start without a file on the command line.
    form.File().OpenMany({});
    EXPECT_EQ(form.Project()->Graphs().Count(), 3u);
    EXPECT_EQ(form.TabCount(), 3);
    // The model root was activated before any diagram existed, so every
    // diagram's variable space is complete (its variables compile).
    auto& system = form.Solution()->GetSolution().VariableSystem();
    // Looks up each diagram's space by the address of its graph, so a diagram that was not entered
    // in the variable system fails on the null check before its completeness is read.
    for (std::size_t i = 0; i < form.Project()->Graphs().Count(); ++i) {
        auto graph = form.Project()->Graphs().GraphAt(static_cast<int>(i));
        Variables::VariableSpacePtr space = system.Spaces().Item(graph.get());
        ASSERT_NE(space, nullptr);
        EXPECT_TRUE(space->IsComplete()) << graph->GetName().Text();
    }
    EXPECT_EQ(form.Project()->Graphs().GraphAt(0)->GetName().Text(), "Diagram 1");
    // The diagrams are made without leaving steps in the log. Were they logged, a first undo would
    // take away a starting diagram, and closing an untouched window would bring up the save
    // question.
    EXPECT_FALSE(form.Logger().CanUndo());
    EXPECT_FALSE(form.Logger().Modified());
}

TEST(StartupTest, TheFourteenKindsAndTheTwoTracersAreRegisteredOnce) {
    // Called twice on purpose. The registry and the tracer lists belong to the process, and the
    // fixture registers too, so even the first call here may be a repeat.
    RegisterModelKinds();
    RegisterModelKinds();
    std::set<std::string> names;
    // The registry is keyed by the factory's qualified name; an entry filed under another name
    // would not be found by it.
    for (const auto& [name, factory] : Diagrams::Graphs::NodeRegistry::Factories()) {
        names.insert(name);
        EXPECT_EQ(factory->QualifiedName(), name);
    }
    // The whole set is compared, so both a missing kind and an extra one fail. A new node kind has
    // to be added here as well.
    const std::set<std::string> expected = {
        "Corvanta.SFM.Boundary",  "Corvanta.SFM.Auxiliary", "Corvanta.SFM.Name",      "Corvanta.SFM.Link",
        "Corvanta.SFM.Polarity",  "Corvanta.SFM.Flow",      "Corvanta.SFM.Rate",      "Corvanta.SFM.Stock",
        "Corvanta.SFM.Reference", "Corvanta.SFM.Reflection", "Corvanta.Graphs.Graph", "Corvanta.CLD.Text",
        "Corvanta.CLD.Polarity",  "Corvanta.CLD.Arrow"};
    EXPECT_EQ(names, expected);

    const auto& copying = Diagrams::Graphs::CopyingManager::Tracers();
    ASSERT_FALSE(copying.empty());
    // The model's tracer has to stand at the front of the list, not just somewhere in it; the
    // count below then shows that the second registration did not add another.
    EXPECT_NE(dynamic_cast<SFM::FlowCopyingTracer*>(copying.front().get()), nullptr);
    EXPECT_EQ(std::count_if(copying.begin(), copying.end(),
                            [](const auto& t) { return dynamic_cast<SFM::FlowCopyingTracer*>(t.get()); }),
              1);
    const auto& deleting = Diagrams::Graphs::DeletingManager::Tracers();
    ASSERT_FALSE(deleting.empty());
    // The same two demands as for copying, first place and a single entry, made of the tracer for
    // deleting.
    EXPECT_NE(dynamic_cast<SFM::LevelDeletingTracer*>(deleting.front().get()), nullptr);
    EXPECT_EQ(std::count_if(deleting.begin(), deleting.end(),
                            [](const auto& t) { return dynamic_cast<SFM::LevelDeletingTracer*>(t.get()); }),
              1);
}

// Follows one pair of editors through opening, replacing, opening again and closing, and counts
// the notifications on the way. The open state changes at once, while the old window is deleted
// later, so IsOpen is checked before the flush and the QPointer after it.
TEST_F(ProjectFormTest, RequiringTheGraphEditorClosesTheEquationEditorAndAgainBringsTheSameWindow) {
    window.show();
    int changes = 0;
    auto counted = form.EditorOpenChanged.Subscribe([&] { ++changes; });
    form.Activate(Editor::Equation);
    // A QPointer and not a plain pointer, because the window is deleted during the test and the
    // check for null below depends on the pointer clearing itself.
    QPointer<QWidget> equation = form.FormOf(Editor::Equation);
    ASSERT_NE(equation, nullptr);
    EXPECT_TRUE(form.EditorOpen());
    EXPECT_TRUE(form.Isolation().Contains(equation));

    form.Activate(Editor::Plot);
    QWidget* plot = form.FormOf(Editor::Plot);
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(form.IsOpen(Editor::Equation));
    Flush();
    EXPECT_EQ(equation, nullptr);
    // A second request for an editor already open gives back the same window and sends no
    // notification; the count of 3 below would otherwise be higher.
    form.Activate(Editor::Plot);
    EXPECT_EQ(form.FormOf(Editor::Plot), plot);
    EXPECT_TRUE(form.EditorOpen());
    EXPECT_EQ(changes, 3);  // open, closed with the equation window, open

    // The user closes the window itself.
    QPointer<QWidget> closed = plot;
    // Closes the widget directly, not through the form, so the form has to learn of it from the
    // window. One more notification brings the count from 3 to 4.
    plot->close();
    EXPECT_FALSE(form.IsOpen(Editor::Plot));
    EXPECT_FALSE(form.EditorOpen());
    Flush();
    EXPECT_EQ(closed, nullptr);
    EXPECT_EQ(changes, 4);

    // The sub-model editor goes with the window.
    form.ActivateSubdomainEditor();
    ASSERT_TRUE(form.IsOpen(Editor::Subdomain));
    window.close();
    EXPECT_FALSE(form.IsOpen(Editor::Subdomain));
}

// What moves the editor is a change of selection. Each step therefore clears the selection and
// selects anew, then flushes, before it looks at which editor is open.
TEST_F(ProjectFormTest, TheOpenEditorFollowsTheSelectedElementsKind) {
    form.File().OpenMany({});
    window.show();
    auto graph = form.Project()->Graphs().GraphAt(0);
    auto stock = std::dynamic_pointer_cast<SFM::StockNodeEntity>(SFM::StockNodeEntity::Kind().Create());
    stock->SetRectangle(100, 100, stock->DefaultSize().Width, stock->DefaultSize().Height);
    auto chart = std::dynamic_pointer_cast<Charts::GraphNodeEntity>(Charts::GraphNodeEntity::Kind().Create());
    chart->SetRectangle(300, 100, 200, 150);
    auto text = CLD::TextNodeEntity::Kind().Create();
    // One node for each outcome: the stock wants the equation editor, the chart wants the graph
    // editor, and the text asks for neither.
    graph->Nodes().AddRange({stock, chart, text});
    Flush();

    // Nothing open: a selection opens nothing.
    graph->SelectedNodes().AddRange({stock});
    Flush();
    EXPECT_FALSE(form.EditorOpen());
    // The graph editor open: a stock selected switches to the equation editor.
    form.Activate(Editor::Plot);
    // The stock is still selected from the step before, when no editor was open. Clearing first
    // makes selecting it again a change that the form can react to.
    graph->SelectedNodes().Clear();
    graph->SelectedNodes().AddRange({stock});
    Flush();
    EXPECT_TRUE(form.IsOpen(Editor::Equation));
    EXPECT_FALSE(form.IsOpen(Editor::Plot));
    // A plain text keeps the equation editor; a chart switches to the graph editor.
    graph->SelectedNodes().Clear();
    graph->SelectedNodes().AddRange({text});
    Flush();
    EXPECT_TRUE(form.IsOpen(Editor::Equation));
    graph->SelectedNodes().Clear();
    graph->SelectedNodes().AddRange({chart});
    Flush();
    EXPECT_TRUE(form.IsOpen(Editor::Plot));
    EXPECT_FALSE(form.IsOpen(Editor::Equation));
    // Leaves nothing selected, so the tear-down does not start with a selected node.
    graph->SelectedNodes().Clear();
}

// Tries the undo in two ways while the popup is open, by key and by running the command, so
// neither the shortcut nor the command may slip past the isolation. The same key after the popup
// has closed proves that the key does reach the undo.
TEST_F(ProjectFormTest, CtrlZDuringAPopupDoesNothingAndUndoesOnceItHasClosed) {
    Rename("Other");
    ShowActive();
    Shell::ShowMessage(form, "Wait.");
    ASSERT_NE(Shown<Shell::MessageControl>(), nullptr);
    // The window is made active again so that the key goes to it and is refused because of the
    // isolation, not for want of an active window.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    form.UndoCommand().Execute();
    EXPECT_EQ(ProjectName(), "Other");

    form.PopupArea().SetIsOpen(false);
    // Closing the popup has to release the isolator at once: there is no flush before this check
    // or before the key that follows.
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    // The one logged step is the rename, so the undo brings back the name a new project starts
    // with.
    EXPECT_EQ(ProjectName(), "Model 1");
}

// Records the order in which the callbacks run. Opening the second popup ends the first, so "final
// 1" must come before "fill 2"; otherwise the first popup's clean-up would run on the content of
// the second.
TEST_F(ProjectFormTest, TwoPopupsInARowRunTheFirstFinalizationBeforeTheSecondIsFilled) {
    std::vector<std::string> steps;
    form.PopupWithFinalization([&](Shell::ProjectPopup&) { steps.push_back("fill 1"); },
                               [&] { steps.push_back("final 1"); });
    form.PopupWithFinalization([&](Shell::ProjectPopup&) { steps.push_back("fill 2"); },
                               [&] { steps.push_back("final 2"); });
    // "final 2" is still missing here, since the second popup is open; closing it makes the fourth
    // and last entry. The size of 4 also shows that no finalization ran twice.
    EXPECT_EQ(steps, (std::vector<std::string>{"fill 1", "final 1", "fill 2"}));
    form.PopupArea().SetIsOpen(false);
    EXPECT_EQ(steps.back(), "final 2");
    EXPECT_EQ(steps.size(), 4u);
}

TEST_F(ProjectFormTest, ARenameProbeRefusesTheLanguagesOwnNames) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // The refused words are tried again with a 2 added. "pi2" and "time2" must pass, which shows
    // that whole names are compared and not their beginnings.
    for (const Case& c : {Case{"pi", false}, Case{"time", false}, Case{"pi2", true}, Case{"time2", true}}) {
        // A new probe for each case, so an answer left in the arguments by one name cannot colour
        // the next.
        Names::Adapters::AdapterProbeArgs args(nullptr, Names::Name::FromText("x"), Names::Name::FromText(c.name));
        ProjectForm::AdapterProbing(args);
        EXPECT_EQ(args.IsAccepted(), c.accepted) << c.name;
    }
}

TEST_F(ProjectFormTest, AFailingUndoIsReportedAndGoesNoFurther) {
    // The action is logged without having been carried out; the log needs just an entry whose undo
    // throws.
    form.Logger().Log(std::make_shared<FailingAction>());
    ASSERT_TRUE(form.UndoCommand().CanExecute());
    std::vector<std::string> reports;
    // The scope must be in place before the command runs, because the command passes the exception
    // to the current reporter and does not let it out. Comparing the whole list shows one report,
    // with the exception's own text.
    Base::ErrorReporterScope scope([&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    EXPECT_NO_THROW(form.UndoCommand().Execute());
    EXPECT_EQ(reports, (std::vector<std::string>{"The undo broke."}));
}

// --- The close question ---------------------------------------------------------------

TEST_F(ProjectFormTest, AnUnmodifiedWindowClosesAtOnce) {
    window.show();
    // close() returns whether the window accepted the event. With nothing in the log there is no
    // question, so the answer is true on the first call.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// The question does not hold up close(): the call returns false with the window still visible and
// the popup open, and the answer given later closes the window.
TEST_F(ProjectFormTest, AModifiedWindowAsksAndNoClosesIt) {
    Rename("Other");
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    auto* question = Shown<Shell::YesNoControl>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->TextBlock()->text().toStdString(),
              "Would you like to save changes to the current model?");
    // The check for the hidden window comes after the flush, so the close that No starts may
    // finish in the event loop.
    question->NoButton()->click();
    Flush();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProjectFormTest, ClosingTheQuestionWithoutAnAnswerKeepsTheWindowAndTheNextCloseAsksAgain) {
    Rename("Other");
    window.show();
    EXPECT_FALSE(window.close());
    ASSERT_NE(Shown<Shell::YesNoControl>(), nullptr);
    // Shuts the popup without pressing either button. That counts as neither Yes nor No: the
    // window stays, and the second close() has to be refused and bring up a new question.
    form.PopupArea().SetIsOpen(false);
    Flush();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.close());
    EXPECT_NE(Shown<Shell::YesNoControl>(), nullptr);
}

TEST_F(ProjectFormTest, YesWithACancelledSaveAsKeepsTheWindowOpen) {
    Rename("Other");
    window.show();
    EXPECT_FALSE(window.close());
    auto* question = Shown<Shell::YesNoControl>();
    ASSERT_NE(question, nullptr);
    // Armed before the click, because the renamed project has no file yet and Yes leads to a file
    // dialog that holds up the click until it is answered.
    CancelNextDialog();
    question->YesButton()->click();
    Flush();
    EXPECT_TRUE(window.isVisible());
    // The cancelled dialog must leave the change marked as unsaved, or the next close would lose
    // it without asking.
    EXPECT_TRUE(form.Logger().Modified());
}

TEST_F(ProjectFormTest, YesSavesAndThenCloses) {
    // The process id in the folder's name keeps test processes running side by side out of each
    // other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("i93-close-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "closing.zelmora").string();
    Rename("Other");
    window.show();
    EXPECT_FALSE(window.close());
    auto* question = Shown<Shell::YesNoControl>();
    ASSERT_NE(question, nullptr);
    // Yes asks where to save, since the project has no path yet. The close then follows the save
    // without another question, as the checks after the flush show.
    ChooseInNextDialog(path);
    question->YesButton()->click();
    Flush();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(form.Logger().Modified());
    std::filesystem::remove_all(folder);
}

// A run opens the simulation; a save takes that back (with its
// notification): what the runs showed now belongs to the saved project.
TEST_F(ProjectFormTest, ASaveSwitchesOffSimulationOpened) {
    // Counts the notifications over a save, a run and another save. The expected counts are 0, 1
    // and 2: the first save finds no opened simulation and stays silent, the launch sets the
    // state, and the second save takes it back.
    const auto folder = std::filesystem::temp_directory_path() / ("corvanta-save-clears-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ProjectSimulation& simulation = form.Simulation();
    int changes = 0;
    auto sub = simulation.SimulationOpenedChanged.Subscribe([&](ProjectSimulation&) { ++changes; });
    // Comes before PlaceLevel, which puts its stock on diagram 0 and so needs that diagram to
    // exist.
    form.File().OpenMany({});
    window.show();
    PlaceLevel();
    Flush();
    ASSERT_TRUE(simulation.CanLaunch());
    // Saved first, so the run needs no picker.
    ASSERT_TRUE(form.File().SaveToFile((folder / "saved.zelmora").string()));
    EXPECT_EQ(changes, 0);
    simulation.Launch();
    // Read straight after Launch with no flush between: the state is set within the call, whether
    // or not the run has ended.
    ASSERT_TRUE(simulation.SimulationOpened());
    EXPECT_EQ(changes, 1);
    // Saves to the same path again, so the file exists already and the project already belongs to
    // it. What differs from the first save is the run in between.
    ASSERT_TRUE(form.File().SaveToFile((folder / "saved.zelmora").string()));
    Flush();
    ASSERT_TRUE(std::filesystem::exists(folder / "saved.zelmora"));
    EXPECT_FALSE(form.Logger().Modified());
    EXPECT_FALSE(simulation.SimulationOpened());
    EXPECT_EQ(changes, 2);
    std::filesystem::remove_all(folder);
}

// Start asks for a file through the modal picker first; once the run has
// ended, the window is the active one again and its history goes on: the
// undo is on, and a node added to another diagram undoes and redoes.
TEST_F(ProjectFormTest, AfterAStartThroughThePickerUndoAndRedoGoOn) {
    // Walks through Start as a user would, with the toolbar button and the picker, because the
    // modal dialog is what could leave the window inactive or its undo blocked.
    const auto folder = std::filesystem::temp_directory_path() / ("corvanta-run-after-picker-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ProjectSimulation& simulation = form.Simulation();
    form.File().OpenMany({});
    ShowActive();
    PlaceLevel();
    Flush();
    ASSERT_TRUE(form.UndoCommand().CanExecute());
    // Must come before the click on Start. The click does not return until the picker has closed,
    // which is why the file can be looked for on the line after it.
    ChooseInNextDialog((folder / "run.zelmora").string());
    QTest::mouseClick(form.Toolbar()->ButtonOf(ProjectToolbar::Button::Start), Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(folder / "run.zelmora"));
    // Waits in steps of 10 ms, at most 500 of them, so about 5 seconds, and leaves early once the
    // run can no longer be stopped. qWait keeps the event loop going, so the run's events are
    // delivered meanwhile.
    for (int i = 0; i < 500 && simulation.CanStop(); ++i) QTest::qWait(10);
    Flush();
    ASSERT_FALSE(simulation.CanStop());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_FALSE(form.DiagramTabs().BlocksUndo());
    // The command and the toolbar button are checked apart, since a button that missed the update
    // would stay grey while the command is ready.
    EXPECT_TRUE(form.UndoCommand().CanExecute());
    EXPECT_TRUE(form.Toolbar()->ButtonOf(ProjectToolbar::Button::Undo)->isEnabled());

    // The second diagram, not the one that holds the stock, so the history is shown to reach
    // across diagrams. The count goes from n to n + 1, back to n on undo and to n + 1 again on
    // redo.
    auto graph = form.Project()->Graphs().GraphAt(1);
    const std::size_t before = graph->Nodes().Count();
    graph->Nodes().AddRange({SFM::AuxiliaryNodeEntity::Kind().Create()});
    ASSERT_EQ(graph->Nodes().Count(), before + 1);
    ASSERT_TRUE(form.UndoCommand().CanExecute());
    form.UndoCommand().Execute();
    EXPECT_EQ(graph->Nodes().Count(), before);
    ASSERT_TRUE(form.RedoCommand().CanExecute());
    form.RedoCommand().Execute();
    EXPECT_EQ(graph->Nodes().Count(), before + 1);
    std::filesystem::remove_all(folder);
}

// With the Flow tool chosen, a press on a stock starts a flow from it,
// whether the stock is the one just placed (and still selected) or not; the
// stock stays where it is.
TEST_F(ProjectFormTest, WithTheFlowToolAPressOnAStockStartsAFlowJustPlacedOrNot) {
    using Tool = Documents::DesignToolBar::Tool;
    // Runs twice. In the first round the stock is fresh and selected and the pointer already rests
    // on it; in the second it has been deselected and the pointer arrives after the tool is
    // chosen. Both must begin a flow and not drag the stock.
    Documents::DesignPage& design = NewProjectShown();
    QWidget* viewport = design.Editor().viewport();
    auto graph = form.Project()->Graphs().GraphAt(0);
    // Collects the stocks in the diagram's order. The test takes the last one as the stock just
    // placed, so it relies on new nodes coming last.
    const auto stocks = [&] {
        std::vector<SFM::StockNodeEntity*> out;
        for (Diagrams::Graphs::Node* n : graph->Nodes().ToVector())
            if (auto* s = dynamic_cast<SFM::StockNodeEntity*>(n)) out.push_back(s);
        return out;
    };
    // Sends Return to whatever has the focus, which finishes the text entry that may follow
    // placing a node. With no focused widget it just flushes.
    const auto enter = [] {
        if (QWidget* box = QApplication::focusWidget()) QTest::keyClick(box, Qt::Key_Return);
        Flush();
    };
    for (const bool justPlaced : {true, false}) {
        // The two rounds place their stocks 200 apart, at heights 150 and 350, so the second stock
        // does not land on the first or on its flow.
        const QPoint placed(200, justPlaced ? 150 : 350);
        design.ToolBar().Button(Tool::Stock)->click();
        // Leads the pointer up in five moves, from 40 below the place to the place itself: 40, 30,
        // 20, 10, 0. The preview thus follows real moves before the click.
        for (int i = 0; i <= 4; ++i) QTest::mouseMove(viewport, placed + QPoint(0, 40 - 10 * i));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, placed);
        enter();
        ASSERT_FALSE(stocks().empty());
        SFM::StockNodeEntity* stock = stocks().back();
        if (!justPlaced) {
            // A click far from the nodes takes the selection off the stock, which is what sets the
            // second round apart.
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(600, 600));
            Flush();
        }
        // Just placed, it is selected.
        if (justPlaced && !stock->IsSelected()) graph->SelectedNodes().AddRange({stock->shared_from_this()});
        const auto before = stock->Rectangle();
        // The press goes to the middle of the stock. Rectangles are in diagram units, so the point
        // is converted to viewport pixels, which take account of scroll and zoom.
        const auto c = design.Editor().Model().DiagramToViewport(
            {before.X + before.Width / 2, before.Y + before.Height / 2});
        const QPoint at(static_cast<int>(c.X), static_cast<int>(c.Y));
        // Just placed, the pointer rests on the stock: the tool is chosen
        // and pressed there with no move between.  Otherwise the pointer
        // comes to the stock after the tool is chosen.
        if (justPlaced) QTest::mouseMove(viewport, at);
        design.ToolBar().Button(Tool::Flow)->click();
        if (!justPlaced)
            for (int i = 4; i >= 0; --i) QTest::mouseMove(viewport, at + QPoint(0, 20 * i));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        // Twelve moves of 20 pixels end 240 to the right, just where the release follows. Small
        // steps make it a real drag, which a stock taken for moving would have followed.
        for (int i = 1; i <= 12; ++i) QTest::mouseMove(viewport, at + QPoint(20 * i, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + QPoint(240, 0));
        enter();
        const auto after = stock->Rectangle();
        // Exact comparison is right here, because the stock should not have been touched at all.
        // The message tells which round failed.
        EXPECT_EQ(after.X, before.X) << "just placed " << justPlaced;
        EXPECT_EQ(after.Y, before.Y) << "just placed " << justPlaced;
        // A flow counts only if its source is this round's stock, so the flow from the first round
        // cannot satisfy the second.
        SFM::FlowNodeEntity* flow = nullptr;
        for (Diagrams::Graphs::Node* n : graph->Nodes().ToVector())
            if (auto* f = dynamic_cast<SFM::FlowNodeEntity*>(n); f && f->SourceNode() == stock) flow = f;
        EXPECT_NE(flow, nullptr) << "just placed " << justPlaced;
    }
}

// A new node's preview stands up and to the left of the pointer, three
// quarters of its size, on the 5-unit grid, and the press places the node
// just where the preview stood: for every kind, on the grid and off it.
TEST_F(ProjectFormTest, ANewNodeStandsThreeQuartersOfItsSizeUpAndLeftOfThePointer) {
    Documents::DesignPage& design = NewProjectShown();
    QWidget* viewport = design.Editor().viewport();
    auto graph = form.Project()->Graphs().GraphAt(0);
    const auto& model = design.Editor().Model();
    struct Case {
        const char* kind;
        const Diagrams::Graphs::NodeFactory* factory;
        QPoint pointer;
    };
    // Positions such as 300, 200 are multiples of 5, others such as 303, 208 are not, so both a
    // point that needs no rounding and one that does are tried.
    const Case cases[] = {
        {"stock", &SFM::StockNodeEntity::Kind(), {300, 200}},
        {"stock", &SFM::StockNodeEntity::Kind(), {303, 208}},
        {"rate", &SFM::RateNodeEntity::Kind(), {400, 300}},
        {"rate", &SFM::RateNodeEntity::Kind(), {401, 297}},
        {"auxiliary", &SFM::AuxiliaryNodeEntity::Kind(), {222, 419}},
        {"chart", &Charts::GraphNodeEntity::Kind(), {600, 450}},
        {"chart", &Charts::GraphNodeEntity::Kind(), {613, 452}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.pointer.x()) + ", " +
                     std::to_string(c.pointer.y()));
        // Sets the factory on the toolbox directly, which lets one loop cover every kind in the
        // table without looking up a button for each.
        design.ToolBar().Toolbox()->SetFactory(c.factory);
        // Two moves, the first 10 pixels away on both axes, so the second is a real change of
        // position and the preview has to follow it to the final point.
        QTest::mouseMove(viewport, c.pointer - QPoint(10, 10));
        QTest::mouseMove(viewport, c.pointer);
        Flush();
        const auto prototypes = graph->Prototypes().ToVector();
        // Exactly one preview may exist. A second would mean that the preview of the case before
        // was left behind.
        ASSERT_EQ(prototypes.size(), 1u);
        auto* preview = dynamic_cast<Diagrams::Nodes::RectangleNode*>(prototypes.front());
        ASSERT_NE(preview, nullptr);
        // Turns the pointer into diagram units: the scroll offset is added first, then the
        // transform is undone. The order matters, since the offsets are in scaled units.
        const auto at = model.Transform().InverseApply(
            {c.pointer.x() + model.HorizontalOffset(), c.pointer.y() + model.VerticalOffset()});
        // Example with no scroll and a scale of 1: for a preview 40 wide and the pointer at 300,
        // three quarters is 30, so the left edge belongs at 270. That is on the grid already and
        // stays; other values are brought to a grid step.
        const Diagrams::Geometric::Point expected{
            Diagrams::Controls::Stepper::StepDiscrete(at.X - 0.75 * preview->Width()),
            Diagrams::Controls::Stepper::StepDiscrete(at.Y - 0.75 * preview->Height())};
        EXPECT_EQ(preview->Location(), expected);
        // Checks the grid by itself, because the expected point was computed with the same stepper
        // and would follow it to another step width.
        EXPECT_EQ(std::fmod(preview->Left(), 5.0), 0.0);
        EXPECT_EQ(std::fmod(preview->Top(), 5.0), 0.0);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, c.pointer);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, c.pointer);
        Flush();
        // Ends the text entry that may have opened for the new node. The viewport is left out so
        // that Escape goes to an entry box and not to the diagram.
        if (QWidget* box = QApplication::focusWidget(); box != nullptr && box != viewport)
            QTest::keyClick(box, Qt::Key_Escape);
        Flush();
        // The preview object itself becomes the node: the same pointer is read after the press, is
        // no longer a prototype, and still stands where it was shown. The list of prototypes is
        // then empty, ready for the next case.
        EXPECT_FALSE(preview->IsPrototype());
        EXPECT_EQ(preview->Location(), expected);
        EXPECT_TRUE(graph->Prototypes().ToVector().empty());
    }
}

// --- Input isolation ------------------------------------------------------------------

// Whatever isolates the window (an editor with unapplied edits, a popup),
// the user's pointer, keys and wheel on the diagram and on the document tabs
// change nothing there: the selection, the diagram shown, its scroll and
// zoom stay, and so do the edits, which Apply then writes.  Every gesture
// goes to the window as the platform delivers it, which picks the widget
// under the pointer or with the focus; without an isolator the same
// gestures do act.
TEST_F(ProjectFormTest, WhileIsolatedTheDiagramAndItsTabsTakeNoInputAndTheEditsSurvive) {
    // Sets up one diagram, then runs the same set of gestures under three isolators and compares
    // the state before and after. The last part repeats two of the gestures with no isolator,
    // which proves that they do reach their targets.
    Documents::DesignPage& design = NewProjectShown();
    auto graph = form.Project()->Graphs().GraphAt(0);
    auto rate = std::dynamic_pointer_cast<SFM::AuxiliaryNodeEntity>(
        SFM::AuxiliaryNodeEntity::Kind().Create());
    // The variable is called rate here, but its node is an auxiliary; its expression "1" is what
    // the equation editor shows in the first case.
    rate->SetRectangle(100, 100, rate->DefaultSize().Width, rate->DefaultSize().Height);
    auto label =
        std::dynamic_pointer_cast<SFM::NameNodeEntity>(SFM::NameNodeEntity::Kind().Create());
    label->LabelLayer().SetText("rate");
    label->SetRectangle(100, 130, 90, 18);
    auto chart = std::dynamic_pointer_cast<Charts::GraphNodeEntity>(
        Charts::GraphNodeEntity::Kind().Create());
    chart->SetRectangle(350, 100, 200, 150);
    // Far off, so that the diagram scrolls.
    auto far =
        std::dynamic_pointer_cast<SFM::StockNodeEntity>(SFM::StockNodeEntity::Kind().Create());
    far->SetRectangle(1800, 1600, far->DefaultSize().Width, far->DefaultSize().Height);
    graph->Nodes().AddRange({rate, label, chart, far});
    rate->AddTarget(rate->NameRelationDescriptor(), *label);
    rate->SetExpression("1");
    Flush();

    // The native window takes the events, so Qt itself chooses the widget that receives them.
    // Sending them to a widget directly would skip the very choice under test.
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    Diagrams::Controls::DiagramEditor& panel = design.Editor();
    QTabWidget* tabs = form.DiagramTabs().TabControl();
    const auto& model = panel.Model();
    // Gives a node's middle in the main window's coordinates. It is worked out at each call, so it
    // would still be right if the diagram had scrolled.
    const auto centre = [&](const Diagrams::Nodes::RectangleNode& node) {
        const auto r = node.Rectangle();
        const auto c = model.DiagramToViewport({r.X + r.Width / 2, r.Y + r.Height / 2});
        return panel.viewport()->mapTo(&window,
                                       QPoint(static_cast<int>(c.X), static_cast<int>(c.Y)));
    };
    // Right of the chart, which ends at 550, and far above the distant stock at 1600, so at the
    // starting scroll and zoom this point meets no node.
    const QPoint empty = panel.viewport()->mapTo(&window, QPoint(650, 450));
    const QPoint secondTab = tabs->tabBar()->mapTo(&window, tabs->tabBar()->tabRect(1).center());
    // Sends one notch down, an angle of -120, with the position given for both the window and the
    // screen. With Ctrl the same notch is the gesture for zoom.
    const auto wheel = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(handle, &event);
    };
    const auto select = [&](const std::shared_ptr<Diagrams::Graphs::Node>& node) {
        graph->SelectedNodes().Clear();
        graph->SelectedNodes().AddRange({node});
        Flush();
    };
    const auto selected = [&] { return graph->SelectedNodes().ToVector(); };
    // Goes through the pointer, the wheel and the keys, on the diagram and on the tabs. A new way
    // of changing the diagram by hand belongs here too. The window is made active first, because
    // the keys would otherwise go to the editor or nowhere.
    const auto disturb = [&] {
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, centre(*rate));
        QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, centre(*chart));
        wheel(empty, Qt::NoModifier);
        wheel(empty, Qt::ControlModifier);
        QTest::keyClick(handle, Qt::Key_Delete);
        QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(handle, Qt::Key_Escape);
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, secondTab);
        QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, secondTab);
        wheel(secondTab, Qt::NoModifier);
        QTest::keyClick(handle, Qt::Key_PageDown, Qt::ControlModifier);
        Flush();
    };

    struct Case {
        const char* isolator;
        std::shared_ptr<Diagrams::Graphs::Node> target;
        Editor editor;
    };
    const Case cases[] = {
        {"the equation editor with 5 typed", rate, Editor::Equation},
        {"the graph editor with a title typed", chart, Editor::Plot},
        {"a popup over the equation editor", rate, Editor::Equation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isolator);
        // The branch depends on the word "popup" in the case's text, so rewording that text would
        // change what the case does, not just its trace.
        const bool popup = std::string(c.isolator).find("popup") != std::string::npos;
        // Selected before the editor is activated, so the editor opens on this element.
        select(c.target);
        form.Activate(c.editor);
        Flush();
        QWidget* editorWindow = form.FormOf(c.editor);
        ASSERT_NE(editorWindow, nullptr);
        // Clears itself if the window is deleted, so a window closed and replaced during the
        // gestures is noticed even if the new one had the same address.
        QPointer<QWidget> shown = editorWindow;
        auto* equation = qobject_cast<Editors::EquationForm*>(editorWindow);
        auto* plot = qobject_cast<Editors::PlotForm*>(editorWindow);
        // What the user typed, and what the editor shows of it.
        std::function<QString()> text;
        QPushButton* apply = nullptr;
        if (equation) {
            QPlainTextEdit* box = equation->Editor()->Equation()->EquationBox();
            text = [box] { return box->toPlainText(); };
            apply = equation->Editor()->ApplyButton();
            // The box starts from the stored expression: "1" in the first case, and "5" in the
            // third, because the first case applied it.
            ASSERT_EQ(text().toStdString(), rate->Expression());
            // The popup case types nothing. The editor must have no unapplied edits there, so that
            // the popup is the isolator and not the editor.
            if (!popup) {
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, "5");
            }
        } else {
            ASSERT_NE(plot, nullptr);
            QLineEdit* box = plot->Editor()->Panel()->TitleBox()->Box();
            text = [box] { return box->text(); };
            apply = plot->Editor()->ApplyButton();
            // Selecting all first makes the typed text replace the old title and not add to it.
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "Inflow");
        }
        Flush();
        // Kept after the typing, so that the later comparison covers the unapplied edit and not
        // the stored value.
        const QString typed = text();
        QWidget* isolator = editorWindow;
        QListWidget* lexemes = nullptr;
        if (popup) {
            ASSERT_FALSE(equation->Editor()->Modified());
            Shell::ShowMessage(form, "Wait.");
            ASSERT_TRUE(form.PopupArea().IsOpen());
            isolator = form.PopupArea().Control();
            // A construct of the disabled editor chosen, ready for a double click.
            lexemes = equation->Editor()->Equation()->Assistant()->Panel()->List();
            ASSERT_GT(lexemes->count(), 0);
            lexemes->setCurrentRow(0);
        }
        // Ensures that the intended window isolates before the gestures start; without this, a
        // case could pass for the wrong reason.
        ASSERT_EQ(form.Isolation().Isolator(), isolator);
        // Taken after the editor and the popup have opened, so what they may have changed
        // themselves is not blamed on the gestures.
        const double h = model.HorizontalOffset(), v = model.VerticalOffset(),
                     scale = model.Transform().Scale;
        const std::size_t nodes = graph->Nodes().Count();
        const auto selection = selected();
        // The target has to be in the selection. If the selection were empty already, its staying
        // the same would prove nothing about the click on the empty place.
        ASSERT_NE(std::find(selection.begin(), selection.end(), c.target.get()), selection.end());

        disturb();
        EXPECT_EQ(form.Isolation().Isolator(), isolator);
        EXPECT_EQ(selected(), selection);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(graph->Nodes().Count(), nodes);
        // Compared exactly, with no tolerance: blocked input should cause no recalculation, so
        // even the smallest difference counts.
        EXPECT_EQ(model.HorizontalOffset(), h);
        EXPECT_EQ(model.VerticalOffset(), v);
        EXPECT_EQ(model.Transform().Scale, scale);
        ASSERT_EQ(shown, editorWindow);
        EXPECT_EQ(form.FormOf(c.editor), editorWindow);
        EXPECT_EQ(text(), typed);
        if (lexemes) {
            // Behind the popup the editor window takes nothing either.
            const QRect row = lexemes->visualItemRect(lexemes->item(0));
            QTest::mouseDClick(equation->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               lexemes->viewport()->mapTo(equation, row.center()));
            Flush();
            EXPECT_EQ(text(), typed);
        }

        if (popup) {
            EXPECT_TRUE(form.PopupArea().IsOpen());
            EXPECT_FALSE(equation->Editor()->Modified());
            form.PopupArea().SetIsOpen(false);
            Flush();
            EXPECT_EQ(form.Isolation().Isolator(), nullptr);
        } else {
            // The edits that outlived the gestures must still be good for use: Apply writes them
            // to the node, and with nothing left unapplied the editor gives up the isolation.
            QTest::mouseClick(apply, Qt::LeftButton);
            Flush();
            EXPECT_EQ(form.Isolation().Isolator(), nullptr);
            if (equation)
                EXPECT_EQ(rate->Expression(), "5");
            else
                EXPECT_EQ(chart->PlotTitle(), std::optional<std::string>("Inflow"));
        }
        // Each case starts without an editor window, so the next Activate opens a new one on its
        // own target.
        form.Close(c.editor);
        Flush();
    }

    // Nothing isolates: the same press deselects, and the tab takes the press.
    select(rate);
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, empty);
    Flush();
    EXPECT_TRUE(selected().empty());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, secondTab);
    Flush();
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// An editor window that closes while a popup is open (another editor was
// required) ends no isolation but its own: the popup still holds the input.
TEST_F(ProjectFormTest, AnEditorClosingUnderAPopupLeavesThePopupIsolating) {
    // Three windows take part: the equation editor, the popup over it, and the graph editor that
    // replaces the first while the popup is still open.
    window.show();
    form.Activate(Editor::Equation);
    Shell::ShowMessage(form, "Wait.");
    QWidget* popup = form.PopupArea().Control();
    ASSERT_EQ(form.Isolation().Isolator(), popup);
    // Closes the equation editor and opens the graph editor in one step. The isolator must still
    // be the popup, so a closing editor may not clear an isolation held by another control.
    form.Activate(Editor::Plot);
    EXPECT_FALSE(form.IsOpen(Editor::Equation));
    EXPECT_EQ(form.Isolation().Isolator(), popup);
    // The new window opens while isolation is already in force and has to be disabled from the
    // start, as the tabs are.
    EXPECT_FALSE(form.FormOf(Editor::Plot)->isEnabled());
    EXPECT_FALSE(form.DiagramTabs().TabControl()->isEnabled());
    form.Close(Editor::Plot);
    EXPECT_EQ(form.Isolation().Isolator(), popup);
    form.PopupArea().SetIsOpen(false);
    EXPECT_EQ(form.Isolation().Isolator(), nullptr);
    // The isolation ends with the popup, and the tabs must be usable again without a further step.
    EXPECT_TRUE(form.DiagramTabs().TabControl()->isEnabled());
}

// --- Bad input and the tear-down ------------------------------------------------------

TEST_F(ProjectFormTest, AMissingOrCorruptFileOnTheCommandLineIsShownAndLeavesAUsableWindow) {
    const auto folder = std::filesystem::temp_directory_path() / ("i93-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string corrupt = (folder / "corrupt.zelmora").string();
    {
        // The inner block closes the stream, so the text is on disk before the form reads the
        // file.
        std::ofstream out(corrupt, std::ios::binary);
        out << "this is no project file";
    }
    // Two different failures, a path that does not exist and a file that cannot be read as a
    // project, must end in the same state.
    for (const std::string& path : {std::string("/nowhere/missing.zelmora"), corrupt}) {
        // A separate form for each path, so the outcome of the first cannot help or harm the
        // second.
        ProjectForm fresh(BasicSolution::Factory());
        fresh.File().OpenMany({path});
        ASSERT_TRUE(fresh.PopupArea().IsOpen()) << path;
        EXPECT_NE(qobject_cast<Shell::MessageControl*>(fresh.PopupArea().Child()), nullptr) << path;
        // A file that fails to open leaves the same three diagrams as a start without a file, not
        // an empty or half-read project.
        EXPECT_EQ(fresh.Project()->Graphs().Count(), 3u) << path;
        fresh.PopupArea().SetIsOpen(false);
        EXPECT_EQ(fresh.Isolation().Isolator(), nullptr);
        fresh.CreateDiagram();
        // Goes from 3 to 4, and unlike the starting diagrams this one can be undone, which shows
        // that the log works after the failure.
        EXPECT_EQ(fresh.Project()->Graphs().Count(), 4u);
        EXPECT_TRUE(fresh.UndoCommand().CanExecute());
    }
    std::filesystem::remove_all(folder);
}

// An editor, a popup and a logged change are all there when the tear-down starts, so it has
// something of each to clear away.
TEST_F(ProjectFormTest, TheTearDownClosesEverythingAndDisposesTheProjectOnce) {
    window.show();
    form.Activate(Editor::Plot);
    Shell::ShowMessage(form, "Still open.");
    Rename("Other");
    form.TearDown();
    EXPECT_FALSE(form.IsOpen(Editor::Plot));
    EXPECT_FALSE(form.PopupArea().IsOpen());
    EXPECT_FALSE(form.Logger().CanUndo());
    // The form still hands out its project after the tear-down, disposed but not deleted, which is
    // why it can be asked here.
    EXPECT_TRUE(form.Project()->IsDisposed());
    EXPECT_FALSE(form.ResultSystem()->IsActivated());
    // The second call has to be harmless, since a tear-down may be asked for again on a form that
    // has already been through it.
    form.TearDown();
    EXPECT_TRUE(form.Project()->IsDisposed());
}

// --- Texts ----------------------------------------------------------------------------

TEST(ApplicationTextsTest, EveryTableOfTheApplicationIsCompleteInBothLanguages) {
    // These two tables are also checked against the keys listed here, while the tables in the loop
    // are checked without such a list.
    EXPECT_TRUE(TestSupport::IsComplete(ProjectForm::Texts(), {"projectNameText", "modelPaneText"}));
    EXPECT_TRUE(TestSupport::IsComplete(StartupTexts(), {"AppTitle"}));
    // The list is kept by hand: a new table is not checked until its address is added. The table's
    // name in the message tells which one failed.
    for (const Base::StringTable* table : {
             &ProjectHelp::Texts(), &ProjectMenu::Texts(), &ProjectToolbar::Texts(), &ProjectNavigation::Texts(),
             &ProjectReferencing::Texts(), &ProjectSimulation::Texts(), &Projects::ProjectFile::Texts(),
             &Projects::ProjectArchive::Texts(), &Projects::ProjectReading::Texts(), &Projects::FileTexts(),
             &Shell::ProjectPopup::Texts(), &Shell::MessageControl::Texts(), &Shell::LargeMessageControl::Texts(),
             &Shell::YesNoControl::Texts(), &Shell::TextPromptControl::Texts(), &Shell::SelectParameterControl::Texts(),
             &Editors::NameListEditor::Texts(), &Editors::NameLocationControl::Texts(), &Editors::ParameterEditBox::Texts(),
             &Editors::AssistantPanel::Texts(), &Editors::Lexemes::Texts(), &Editors::SubdomainForm::Texts(),
             &Editors::SubdomainEditor::Texts(), &Editors::SubdomainMenuItem::Texts(), &Editors::PlotTypeBox::Texts(),
             &Editors::PlotTitleBox::Texts(), &Editors::ParameterPanelStub::Texts(), &Editors::PlotEditor::Texts(),
             &Editors::PlotForm::Texts(), &Editors::EquationEditor::Texts(), &Editors::EquationForm::Texts(),
             &Editors::ModelPanelStub::Texts(), &Editors::ArgumentView::Texts(), &Editors::InflowPanel::Texts(),
             &Editors::OutflowPanel::Texts(), &Editors::DiscriminantPanel::Texts(),
             &Editors::FlowParameterGridView::Texts(), &Editors::FlowParameterGridPanel::Texts(),
             &Documents::DesignPage::Texts(), &Documents::DesignToolBar::Texts(), &Documents::DiagramPage::Texts(),
             &Documents::DiagramTable::Texts(), &Documents::DiagramTableMenu::Texts(),
             &Documents::EquationPage::Texts()})
        EXPECT_TRUE(TestSupport::IsComplete(*table)) << table->Name();
}

TEST(ApplicationTextsTest, TheWindowsOwnTextsFollowTheUserInterfaceCulture) {
    // The scope must open before the form is made, since the project's name and the tab's text are
    // taken from the tables in the culture of that moment. The form is declared later, so it is
    // destroyed before the culture changes back.
    Base::CurrentUICultureScope russian(Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(StartupTexts().Text("AppTitle"), "Корванта");
    EXPECT_EQ(ProjectForm::Texts().Text("projectNameText"), "Модель 1");
    ProjectForm form(BasicSolution::Factory());
    EXPECT_EQ(form.Project()->GetName().Text(), "Модель 1");
    EXPECT_EQ(form.NavigationTabs()->tabText(0).toStdString(), "Модель");
}

}  // namespace
}  // namespace Corvanta::App::Testing
