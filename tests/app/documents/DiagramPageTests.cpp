/*
 * Drives a diagram page with its design and equation sub-pages through a DocumentWorld, and checks
 * what the page passes up to the table and what the undo log makes it restore. Changes go into the
 * log through a graph; a page on display adds its own state around them, so an undo or redo from
 * another tab can select that page again. Other tests cover zoom steps, captions, selection,
 * double clicks and the exchange of the page's graph. Tests that need equation lines or node
 * events activate the world before adding graphs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DocumentTestSupport.h"
#include "app/documents/DesignToolBar.h"
#include "diagrams/diagram/DiagramComponent.h"

namespace Corvanta::Documents::Testing {
namespace {

using Diagrams::Controls::DiagramTransform;

TEST(DiagramPageTest, ZoomStopsAtTheLimits) {
    DocumentWorld w;
    w.AddGraph("A");
    DesignPage& design = w.Page(0).DesignSubPage();
    auto& panel = design.Editor().Model();
    int scaleChanges = 0;
    auto sub = design.ScaleChanged.Subscribe([&] { ++scaleChanges; });
    panel.SetTransform({4, {}});
    EXPECT_TRUE(design.CanScaleUp());
    design.ScaleUp();
    EXPECT_EQ(design.Scale(), 6);
    EXPECT_FALSE(design.CanScaleUp());
    // One change comes from SetTransform and one from ScaleUp, so setting the transform directly
    // is reported too.
    EXPECT_EQ(scaleChanges, 2);
    // The table presents the page's answers as its own.
    EXPECT_FALSE(w.table->CanScaleUp());
    EXPECT_DOUBLE_EQ(w.table->Scale(), 6);

    panel.SetTransform({0.4, {}});
    EXPECT_TRUE(design.CanScaleDown());
    design.ScaleDown();
    EXPECT_EQ(design.Scale(), 0.3);
    EXPECT_FALSE(design.CanScaleDown());
    EXPECT_FALSE(w.table->CanScaleDown());
}

// Every step, out from 6 to the last and in again, exactly.
TEST(DiagramPageTest, ZoomWalksTheStepsBothWays) {
    DocumentWorld w;
    w.AddGraph("A");
    DesignPage& design = w.Page(0).DesignSubPage();
    const std::vector<double> steps{6, 4, 3, 2.5, 2, 1.5, 1.25, 1, 0.8, 0.65, 0.5, 0.4, 0.3};
    // Starting at the top step makes the walk cover the whole list: 6 plus twelve steps down gives
    // the 13 values.
    design.Editor().Model().SetTransform({6, {}});
    std::vector<double> out{design.Scale()};
    // Ends when CanScaleDown turns false at 0.3. The vectors compare doubles exactly, so the steps
    // must come out as the literals, with no rounding drift.
    while (design.CanScaleDown()) {
        design.ScaleDown();
        out.push_back(design.Scale());
    }
    EXPECT_EQ(out, steps);
    std::vector<double> in{design.Scale()};
    while (design.CanScaleUp()) {
        design.ScaleUp();
        in.push_back(design.Scale());
    }
    EXPECT_EQ(in, std::vector<double>(steps.rbegin(), steps.rend()));
}

TEST(DiagramPageTest, PageAnswers) {
    DocumentWorld w;
    w.AddGraph("A");
    DesignPage& design = w.Page(0).DesignSubPage();
    EquationPage& equations = w.Page(0).EquationSubPage();
    EXPECT_EQ(design.ExportName(), "Export Diagram...");
    EXPECT_EQ(design.PrintName(), "Print Diagram...");
    EXPECT_FALSE(design.CanExport());
    EXPECT_FALSE(design.CanPrint());
    EXPECT_TRUE(design.CanScale());
    EXPECT_EQ(design.DisplayControl(), &design.Editor());
    EXPECT_EQ(equations.ExportName(), "Export All Equations...");
    EXPECT_EQ(equations.PrintName(), "Print All Equations...");
    EXPECT_TRUE(equations.CanExport());
    EXPECT_FALSE(equations.CanPrint());
    EXPECT_FALSE(equations.CanScale());
    EXPECT_EQ(w.table->ExportName(), "Export Diagram...");
    // The table's answers come from the sub-tab in front, so after index 1 is selected the same
    // calls report the equation page.
    w.Page(0).InnerTable().TabControl()->setCurrentIndex(1);
    EXPECT_EQ(w.table->ExportName(), "Export All Equations...");
    EXPECT_TRUE(w.table->CanExport());
    // The sub-tab strip sits at the bottom, in the 13 px header font.
    EXPECT_EQ(w.Page(0).InnerTable().TabControl()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(w.Page(0).InnerTable().TabControl()->tabText(0), "Diagram");
    EXPECT_EQ(w.Page(0).InnerTable().TabControl()->tabText(1), "Equations");
}

TEST(DiagramPageTest, StateTexts) {
    DocumentWorld w;
    w.AddGraph("Main_Model");
    DiagramPage& page = w.Page(0);
    EXPECT_EQ(page.Save()->ToString(), "State of the design tab for Main_Model");
    page.InnerTable().TabControl()->setCurrentIndex(1);
    EXPECT_EQ(page.Save()->ToString(), "state of the equation tab for Main_Model");
    EXPECT_EQ(dynamic_cast<DiagramPageState&>(*page.Save()).Table(), w.table.get());
}

TEST(DiagramPageTest, UndoFromAnotherTabBringsBackTheEquationsLine) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A", {"x", "y"});
    w.AddGraph("B");
    w.table->SelectDiagramTab(0);
    DiagramPage& page = w.Page(0);
    EquationPage& equations = page.EquationSubPage();
    // The equation page must be in front with y selected when the change is logged, since that is
    // the state the undo has to bring back.
    equations.SetDisplayed(true);
    auto* y = a->Subnames()->Find(Names::Name::FromText("y")).get();
    equations.Control().SetSelectedNode(equations.Control().Navigator().GetNodeByTarget(y));
    ASSERT_NE(equations.SelectedNode(), nullptr);

    int undone = 0;
    w.Change(*a, undone);
    // The state entries stand inside the group, just after its opening and just before its
    // closing, so one undo runs them together with the change. The graphs' names give no entries
    // of their own, as AddGraph suspends logging while it sets them.
    EXPECT_EQ(w.Logged(), (std::vector<std::string>{"Add new name A at index 0", "Add new name B at index 1", "Change",
                                                     "Start record: state of the equation tab for A", "change",
                                                     "Complete record: state of the equation tab for A", "Closing"}))
        << "the group is framed by the page's state";

    // Moves away from the recorded state: no line selected, the design sub-tab in front and the
    // other diagram chosen. Otherwise the checks after the undo could pass without any restoring.
    equations.Control().SetSelectedNode(nullptr);
    page.DesignSubPage().SetDisplayed(true);
    w.table->SelectDiagramTab(1);
    w.form.Logger().Undo();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 0);
    EXPECT_TRUE(equations.Displayed());
    ASSERT_NE(equations.SelectedNode(), nullptr);
    EXPECT_EQ(dynamic_cast<Names::INameProvider&>(*equations.SelectedNode()).GetName().Text(), "y");
}

TEST(DiagramPageTest, UndoOfADesignChangeBringsBackTheView) {
    DocumentWorld w;
    auto a = w.AddGraph("A");
    w.AddGraph("B");
    w.table->SelectDiagramTab(0);
    DesignPage& design = w.Page(0).DesignSubPage();
    const auto center = design.Editor().Model().VisibleDiagramCenter();
    int undone = 0;
    w.Change(*a, undone);
    w.table->SelectDiagramTab(1);
    w.form.Logger().Undo();
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 0);
    EXPECT_TRUE(design.Displayed());
    EXPECT_EQ(design.Editor().Model().VisibleDiagramCenter().X, center.X);
    w.table->SelectDiagramTab(1);
    w.form.Logger().Redo();
    // The undo raised the counter to 1 and the redo lowered it again, so 0 means that the change
    // is back in place.
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 0);
}

// A node renamed on Diagram B, or moved there: undo and redo from Diagram A
// bring B to the front, as the changes are recorded through the graph as a
// node records them (its layers' actions, and groups opened on the graph).
TEST(DiagramPageTest, UndoAndRedoOfANodeChangeBringItsDiagramToTheFront) {
    DocumentWorld w;
    w.Activate();
    w.AddGraph("A");
    auto b = w.AddGraph("B");
    auto room = w.Auxiliary(*b, "Room", 100, 100);
    SFM::NameNodeEntity* label = nullptr;
    // Auxiliary puts the node and its label in the graph. The label is found by its type, and as B
    // holds a single one the loop's last match is the right one.
    for (auto* node : b->Nodes().ToVector())
        if (auto* name = dynamic_cast<SFM::NameNodeEntity*>(node)) label = name;
    ASSERT_NE(label, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"rename", [&] { label->LabelLayer().SetText("Heater"); }},
        {"move", [&] {
             b->BeginOperation("Moving");
             room->SetRectangle(200, 150, room->Width(), room->Height());
             b->EndOperation();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.table->SelectDiagramTab(1);
        // Without a new entry the undo below would take back something older, and the tab check
        // would prove nothing about this change.
        const std::size_t before = w.form.Logger().Actions().size();
        c.change();
        ASSERT_GT(w.form.Logger().Actions().size(), before);
        w.table->SelectDiagramTab(0);
        w.form.Logger().Undo();
        EXPECT_EQ(w.table->TabControl()->currentIndex(), 1);
        w.table->SelectDiagramTab(0);
        // The redo leaves the change in place for the next case, which is why the label still
        // reads Heater after the move has been undone and redone.
        w.form.Logger().Redo();
        EXPECT_EQ(w.table->TabControl()->currentIndex(), 1);
    }
    EXPECT_EQ(label->LabelLayer().Text(), "Heater");
}

TEST(DiagramPageTest, ChangeToAGraphNotShownLogsNoPageActions) {
    DocumentWorld w;
    w.AddGraph("A");
    auto b = w.AddGraph("B");
    w.table->SelectDiagramTab(0);
    EXPECT_FALSE(w.Page(1).Displayed());
    int undone = 0;
    w.Change(*b, undone);
    // Page B is not displayed, so the group holds just the change, without the Start record and
    // Complete record lines a displayed page adds.
    EXPECT_EQ(w.Logged(), (std::vector<std::string>{"Add new name A at index 0", "Add new name B at index 1", "Change",
                                                     "change", "Closing"}));
}

TEST(DiagramPageTest, DoubleClickOpensTheEditorUnlessEditingIsBlocked) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A");
    auto stock = w.Stock(*a, "Level", 100, 100);
    DesignPage& design = w.Page(0).DesignSubPage();
    int calls = 0;
    auto sub = w.table->EditorCalled.Subscribe([&] { ++calls; });
    auto& node = dynamic_cast<Diagrams::Controls::IDiagramNode&>(*stock);
    // Suspending blocks the call to the editor, and the matching resume must come before the
    // second double click, which is then the first one counted.
    design.Commander().SuspendEdit();
    design.Editor().Diagram().TriggerNodeDoubleClick(Diagrams::Controls::DiagramNodeEventArgs(node));
    EXPECT_EQ(calls, 0);
    design.Commander().ResumeEdit();
    design.Editor().Diagram().TriggerNodeDoubleClick(Diagrams::Controls::DiagramNodeEventArgs(node));
    EXPECT_EQ(calls, 1);
}

TEST(DiagramPageTest, SelectedElementIsTheFirstSelectedNode) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A");
    auto stock = w.Stock(*a, "Level", 100, 100);
    DesignPage& design = w.Page(0).DesignSubPage();
    int changes = 0;
    auto sub = w.table->SelectedElementChanged.Subscribe([&] { ++changes; });
    EXPECT_TRUE(design.SelectedElement().IsNone());
    a->SelectedNodes().AddRange({stock});
    EXPECT_EQ(w.table->SelectedElement().As<Diagrams::Graphs::Node>(), stock.get());
    // Checked before Clear, so the count covers the AddRange alone: one selected node, one event.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(w.table->CanDelete());
    a->SelectedNodes().Clear();
    EXPECT_TRUE(w.table->SelectedElement().IsNone());
}

TEST(DiagramPageTest, SwitchingTheGraphMakesANewAdapterServerEachTime) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A", {"x"});
    auto b = w.AddGraph("B", {"y", "z"});
    DiagramPage& page = w.Page(0);
    // The reference is kept through the switches below: the navigator stays the same and is given
    // a new server each time.
    auto& navigator = page.EquationSubPage().Control().Navigator();
    Names::Adapters::AdapterServer* first = page.AdapterServer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(navigator.GetAdapterServer(), first);
    int changing = 0, changed = 0;
    auto s1 = page.GraphChanging.Subscribe([&] { ++changing; });
    auto s2 = page.GraphChanged.Subscribe([&] { ++changed; });

    // B already has a page of its own. Here the first page is pointed at it directly, and the
    // navigator must then find B's z and no longer A's x.
    page.SetGraph(b);
    Names::Adapters::AdapterServer* second = page.AdapterServer();
    EXPECT_NE(second, first);
    EXPECT_EQ(page.Graph(), b);
    EXPECT_EQ(navigator.GetAdapterServer(), second);
    EXPECT_TRUE(second->IsActive());
    EXPECT_NE(navigator.GetNodeByTarget(b->Subnames()->Find(Names::Name::FromText("z")).get()), nullptr);
    EXPECT_EQ(navigator.GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText("x")).get()), nullptr);

    page.SetGraph(a);
    EXPECT_NE(page.AdapterServer(), second);
    EXPECT_EQ(navigator.GetAdapterServer(), page.AdapterServer());
    EXPECT_TRUE(page.AdapterServer()->IsActive());
    EXPECT_NE(navigator.GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText("x")).get()), nullptr);
    EXPECT_EQ(changing, 4);  // the page's own pair and the diagram's, each time
    EXPECT_EQ(changed, 4);

    // Without a graph there is no server, and the navigator must let go of the old one instead of
    // keeping a pointer to it.
    page.SetGraph(nullptr);
    EXPECT_EQ(page.AdapterServer(), nullptr);
    EXPECT_EQ(navigator.GetAdapterServer(), nullptr);
    // Page 0 shows its own graph again before the world takes the table down.
    page.SetGraph(a);
}

TEST(DiagramPageTest, RegulateReturnsToThePointer) {
    DocumentWorld w;
    w.AddGraph("A");
    DesignToolBar& bar = w.Page(0).DesignSubPage().ToolBar();
    bar.SetPattern(DesignToolBar::FactoryOf(DesignToolBar::Tool::Stock));
    // Regulate is called on the table and has to reach the tool bar of the design page, where
    // Stock was the chosen pattern.
    w.table->Regulate();
    EXPECT_EQ(bar.Toolbox()->Factory(), nullptr);
    EXPECT_TRUE(bar.Button(DesignToolBar::Tool::Pointer)->isChecked());
}

}  // namespace
}  // namespace Corvanta::Documents::Testing
