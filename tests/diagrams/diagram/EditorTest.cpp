#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/diagram/DiagramCommander.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/diagram/DiagramExpander.h"
#include "diagrams/diagram/DiagramTestNodes.h"
#include "diagrams/diagram/DiagramToolbox.h"
#include "diagrams/operation/OperationModel.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::Point;
using Geometric::Rect;
using Testing::MakeTestNode;
using Testing::TestNode;

std::vector<TestNode*> TestNodes(Graphs::Graph& graph) {
    std::vector<TestNode*> out;
    for (Graphs::Node* n : graph.Nodes().ToVector()) out.push_back(static_cast<TestNode*>(n));
    return out;
}

// An editor over a fresh clipboard, showing a graph.
struct EditorFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the editor, which hides what it shows
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    DiagramEditorModel editor{*buffer};
    DiagramCommander& commander = editor.Commander();
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");

    void Show() { editor.Diagram().SetGraph(graph); }
    std::shared_ptr<TestNode> Add(Rect place) {
        auto n = MakeTestNode(place);
        graph->Nodes().AddRange({n});
        return n;
    }
    // Counts the change events of each command.
    std::vector<int> changes = std::vector<int>(5, 0);
    std::vector<Base::Subscription> subs;
    void CountChanges() {
        DiagramCommand* commands[] = {&commander.Cut(), &commander.Copy(), &commander.Paste(),
                                      &commander.Delete(), &commander.SelectAll()};
        for (int i = 0; i < 5; ++i)
            subs.push_back(commands[i]->CanExecuteChanged().Subscribe([this, i] { ++changes[i]; }));
    }
    std::vector<bool> Enabled() {
        return {commander.Cut().CanExecute(), commander.Copy().CanExecute(),
                commander.Paste().CanExecute(), commander.Delete().CanExecute(),
                commander.SelectAll().CanExecute()};
    }
};

TEST_F(EditorFixture, SelectionTurnsCutCopyAndDeleteOnOnce) {
    auto a = Add({0, 0, 10, 10});
    Add({20, 0, 10, 10});
    Show();
    CountChanges();
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, true}));
    graph->SelectedNodes().AddRange({a});
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, true, true}));
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 0, 1, 0}));
    commander.SelectAll().Execute();
    EXPECT_EQ(graph->SelectedNodes().Count(), 2u);
    EXPECT_FALSE(commander.SelectAll().CanExecute());
    // No graph shown: the operations fail and change nothing.
    editor.Diagram().SetGraph(nullptr);
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_THROW(commander.CopySelection(), Base::InvalidOperationException);
    EXPECT_THROW(commander.PasteBuffer(), Base::InvalidOperationException);
    EXPECT_THROW(commander.DeleteSelection(), Base::InvalidOperationException);
    EXPECT_EQ(buffer->Graph().Nodes().Count(), 0u);
    EXPECT_EQ(graph->Nodes().Count(), 2u);
}

TEST_F(EditorFixture, SuspendedEditingBlocksEveryCommandUntilTheLastResume) {
    auto a = Add({0, 0, 10, 10});
    Show();
    graph->SelectedNodes().AddRange({a});
    commander.Copy().Execute();
    ASSERT_TRUE(commander.Paste().CanExecute());
    int blocks = 0;
    auto s = commander.BlocksEditChanged().Subscribe([&](DiagramCommander&) { ++blocks; });
    commander.SuspendEdit();
    commander.SuspendEdit();
    commander.ResumeEdit();
    EXPECT_TRUE(commander.BlocksEdit());
    EXPECT_EQ(Enabled(), (std::vector<bool>(5, false)));
    EXPECT_EQ(blocks, 1);
    commander.Delete().Execute();  // blocked: nothing
    EXPECT_EQ(graph->Nodes().Count(), 1u);
    commander.ResumeEdit();
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, false}));
    // A resume too many is ignored: editing stays possible.
    testing::internal::CaptureStderr();
    commander.ResumeEdit();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ResumeEdit"), std::string::npos);
    EXPECT_FALSE(commander.BlocksEdit());
    EXPECT_TRUE(commander.Cut().CanExecute());
    EXPECT_EQ(blocks, 2);
}

// Two graphs of one project's history and one of another project's, each
// history with a step to undo and one to redo.
struct HistoryFixture : EditorFixture {
    Actions::ActionLogger history, otherHistory;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    Operations::OperationSetup otherSetup = Operations::OperationSetup::Create(otherHistory);
    std::shared_ptr<Graphs::Graph> sibling = std::make_shared<Graphs::Graph>("h");
    std::shared_ptr<Graphs::Graph> foreign = std::make_shared<Graphs::Graph>("f");

    HistoryFixture() {
        graph->SetOperationActionRegister(setup.Register);
        sibling->SetOperationActionRegister(setup.Register);
        foreign->SetOperationActionRegister(otherSetup.Register);
        for (Graphs::Graph* g : {graph.get(), foreign.get()})
            for (int i = 0; i < 2; ++i) g->Nodes().AddRange({MakeTestNode({i * 20.0, 0, 10, 10})});
        history.Undo();
        otherHistory.Undo();
    }
    // Undo and redo of the two histories.
    std::vector<bool> Available() {
        return {history.CanUndo(), history.CanRedo(), otherHistory.CanUndo(), otherHistory.CanRedo()};
    }
    static std::vector<bool> HeldBack(bool own, bool other) { return {!own, !own, !other, !other}; }
};

// The block holds back the history of the graph shown, follows a change of
// the shown graph, and gives back what it held, so no history stays stuck.
TEST_F(HistoryFixture, SuspendedEditingHoldsBackTheShownHistoryAndGivesItBack) {
    struct Case {
        const char* name;
        std::shared_ptr<Graphs::Graph> before, during;
        bool ownBefore, ownDuring, otherDuring;  // which history is held back
    };
    const Case cases[] = {
        {"a graph of the same history", graph, sibling, true, true, false},
        {"a graph of another history", graph, foreign, true, false, true},
        {"no graph, then one", nullptr, graph, false, true, false},
        {"a graph, then none", graph, nullptr, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.Diagram().SetGraph(c.before);
        commander.SuspendEdit();
        commander.SuspendEdit();
        EXPECT_EQ(Available(), HeldBack(c.ownBefore, false));
        editor.Diagram().SetGraph(c.during);
        EXPECT_EQ(Available(), HeldBack(c.ownDuring, c.otherDuring));
        commander.ResumeEdit();
        EXPECT_EQ(Available(), HeldBack(c.ownDuring, c.otherDuring));
        EXPECT_NO_THROW(commander.ResumeEdit());
        EXPECT_FALSE(commander.BlocksEdit());
        EXPECT_EQ(Available(), HeldBack(false, false));
    }
    // Undo goes on where it was.
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(HistoryFixture, ACommanderThatGoesBlockedGivesTheHistoryBack) {
    {
        DiagramCollections c;
        Diagram other(nullptr, c);
        other.SetGraph(sibling);
        DiagramCommander gone(other, *buffer);
        EditSuspension held(gone);
        EXPECT_EQ(Available(), HeldBack(true, false));
    }
    EXPECT_EQ(Available(), HeldBack(false, false));
    // One whose history went first resumes nothing.
    auto lonely = std::make_shared<Graphs::Graph>("l");
    {
        Actions::ActionLogger brief;
        auto briefSetup = Operations::OperationSetup::Create(brief);
        lonely->SetOperationActionRegister(briefSetup.Register);
        editor.Diagram().SetGraph(lonely);
        commander.SuspendEdit();
    }
    EXPECT_NO_THROW(commander.ResumeEdit());
    EXPECT_FALSE(commander.BlocksEdit());
}

TEST(PasteOffsetTest, CentresOnTheGridOfFive) {
    struct Case {
        Point center;
        Rect bounds;
        Point offset;
    };
    for (const Case& c : {Case{{503, 298}, {0, 0, 100, 50}, {455, 275}},
                          Case{{62.5, 42.5}, {0, 0, 100, 50}, {10, 20}},   // 12.5, 17.5
                          Case{{50, 25}, {0, 0, 100, 50}, {0, 0}},
                          Case{{49, 24}, {0, 0, 100, 50}, {0, 0}}}) {
        const Point o = DiagramCommander::PasteOffset(c.center, c.bounds);
        EXPECT_EQ(o.X, c.offset.X);
        EXPECT_EQ(o.Y, c.offset.Y);
        EXPECT_FALSE(std::signbit(o.X));
    }
}

TEST_F(EditorFixture, PasteCentresTheCopiesAndSelectsThemAlone) {
    auto a = Add({0, 0, 60, 30});
    auto b = Add({40, 20, 60, 30});  // the group is (0, 0, 100, 50)
    Show();
    graph->SelectedNodes().AddRange({a, b});
    commander.Copy().Execute();
    ASSERT_EQ(buffer->Diagram().DiagramBounding().Bounds(), Rect(0, 0, 100, 50));
    editor.Panel()->SetViewportSize(200, 100);
    editor.Panel()->SetVisibleDiagramCenter({503, 298});
    ASSERT_NEAR(editor.Panel()->VisibleDiagramCenter().X, 503, 1e-9);

    commander.Paste().Execute();
    auto nodes = TestNodes(*graph);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[2]->geometry.place, Rect(455, 275, 60, 30));
    EXPECT_EQ(nodes[3]->geometry.place, Rect(495, 295, 60, 30));
    using Geometric::MovingPhase;
    EXPECT_EQ(nodes[2]->geometry.phases,
              (std::vector<MovingPhase>{MovingPhase::Init(), MovingPhase::Prepare(),
                                        MovingPhase::Update(), MovingPhase::Commit(),
                                        MovingPhase::Zero()}));
    EXPECT_EQ(graph->SelectedNodes().ToVector(),
              (std::vector<Graphs::Node*>{nodes[2], nodes[3]}));

    commander.Paste().Execute();  // a second, independent copy
    nodes = TestNodes(*graph);
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_NE(nodes[4]->Id(), nodes[2]->Id());
    EXPECT_EQ(graph->SelectedNodes().ToVector(),
              (std::vector<Graphs::Node*>{nodes[4], nodes[5]}));
    // The clipboard keeps its own nodes where they were.
    EXPECT_EQ(TestNodes(buffer->Graph())[0]->geometry.place, Rect(0, 0, 60, 30));
}

TEST_F(EditorFixture, CutEmptiesTheSelectionIntoTheClipboardAndAnotherEditorPastes) {
    auto a = Add({10, 10, 10, 10});
    Add({30, 10, 10, 10});
    Show();
    graph->SelectedNodes().AddRange({a});
    commander.Cut().Execute();
    EXPECT_EQ(graph->Nodes().Count(), 1u);
    EXPECT_EQ(buffer->Graph().Nodes().Count(), 1u);
    EXPECT_TRUE(commander.Paste().CanExecute());

    // Another editor on the same clipboard, and no panel in the way: a
    // plain diagram pastes at the clipboard positions.
    DiagramCollections c;
    Diagram other(nullptr, c);
    auto otherGraph = std::make_shared<Graphs::Graph>("h");
    other.SetGraph(otherGraph);
    DiagramCommander second(other, *buffer);
    EXPECT_TRUE(second.Paste().CanExecute());
    second.Paste().Execute();
    ASSERT_EQ(otherGraph->Nodes().Count(), 1u);
    EXPECT_EQ(TestNodes(*otherGraph)[0]->geometry.place, Rect(10, 10, 10, 10));
    EXPECT_TRUE(TestNodes(*otherGraph)[0]->geometry.phases.empty());
}

TEST(DiagramBufferTest, TheSharedInstanceIsOneGraphNamedBuffer) {
    DiagramBuffer& b = DiagramBuffer::Instance();
    EXPECT_EQ(&b, &DiagramBuffer::Instance());
    EXPECT_EQ(Names::Name::ToText(&b.Graph().GetName()), "buffer");
    EXPECT_EQ(b.Diagram().Graph().get(), &b.Graph());
    EXPECT_EQ(b.Diagram().DiagramPanelOrNull(), nullptr);
    b.Clear();
    EXPECT_EQ(b.Graph().Nodes().Count(), 0u);
}

TEST_F(EditorFixture, ShownNodesAreDrawnConnectedAndRedrawn) {
    auto a = Add({0, 0, 10, 10});
    auto b = Add({20, 0, 10, 10});
    Show();
    EXPECT_TRUE(editor.IsShown(*a));
    EXPECT_EQ(editor.Content().BasicContent().Count(), 2u);
    EXPECT_TRUE(editor.Connecting().Contains(a->geometry));

    graph->SelectedNodes().AddRange({b});
    EXPECT_TRUE(editor.IsSelectionShown(*b));
    EXPECT_EQ(editor.Content().BasicContent().Count(), 3u);

    // Reallocation draws the node again, with its selection when selected.
    b->drawing.log = [this](const std::string& s) { log.push_back(s); };
    b->geometry.SetLocation({25, 5});
    const std::string id = b->Id();
    EXPECT_EQ(log, (std::vector<std::string>{"hide " + id, "show " + id, "hide selection " + id,
                                             "show selection " + id}));
    const int before = a->drawing.selectionRenders;
    a->geometry.Reallocate();
    EXPECT_EQ(a->drawing.renders, 2);
    EXPECT_EQ(a->drawing.selectionRenders, before);
    EXPECT_EQ(editor.Content().BasicContent().Count(), 3u);
}

// A redraw keeps what it found of the selection's drawing; a selection
// hidden and shown again in between is the one drawn again, only once.
TEST_F(EditorFixture, ARedrawFollowsTheSelectionThroughDeselectingAndSelectingAgain) {
    auto a = Add({0, 0, 10, 10});
    Show();
    a->drawing.log = [this](const std::string& s) { log.push_back(s); };
    const std::string id = a->Id();
    const std::vector<std::string> plain{"hide " + id, "show " + id};
    const std::vector<std::string> selected{"hide " + id, "show " + id, "hide selection " + id,
                                            "show selection " + id};
    graph->SelectedNodes().AddRange({a});
    log.clear();
    a->geometry.Reallocate();
    EXPECT_EQ(log, selected);
    for (int round = 0; round < 2; ++round) {
        graph->SelectedNodes().Remove(*a);
        EXPECT_FALSE(editor.IsSelectionShown(*a));
        log.clear();
        a->geometry.Reallocate();
        EXPECT_EQ(log, plain) << round;
        EXPECT_EQ(editor.Content().BasicContent().Count(), 1u) << round;

        graph->SelectedNodes().AddRange({a});
        log.clear();
        a->geometry.Reallocate();
        EXPECT_EQ(log, selected) << round;
        EXPECT_TRUE(editor.IsSelectionShown(*a));
        EXPECT_EQ(editor.Content().BasicContent().Count(), 2u) << round;
    }
    graph->Nodes().RemoveRange({a});
    EXPECT_EQ(editor.Content().BasicContent().Count(), 0u);
}

TEST_F(EditorFixture, ARemovedNodeIsUnsubscribedThenDisconnectedThenHidden) {
    auto a = Add({0, 0, 10, 10});
    Show();
    std::vector<std::string> seen;
    a->drawing.log = [&](const std::string& s) {
        if (s.rfind("hide", 0) != 0) return;
        seen.push_back(s + (a->drawing.IsInvalidationWatched() ? " subscribed" : " unsubscribed") +
                       (editor.Connecting().Contains(a->geometry) ? " connected" : " disconnected"));
    };
    graph->Nodes().RemoveRange({a});
    EXPECT_EQ(seen, (std::vector<std::string>{"hide " + a->Id() + " unsubscribed disconnected"}));
    EXPECT_FALSE(editor.IsShown(*a));
    EXPECT_EQ(editor.Content().BasicContent().Count(), 0u);
    a->geometry.Reallocate();  // no longer watched
    EXPECT_EQ(a->drawing.renders, 1);
}

// The first editor watches a node directly, a second one through its
// events; each draws it again on its own until it lets the node go.
TEST_F(EditorFixture, TwoEditorsOfOneGraphEachDrawTheNodeAgain) {
    auto a = Add({0, 0, 10, 10});
    Show();
    {
        DiagramEditorModel second{*buffer};
        second.Diagram().SetGraph(graph);
        EXPECT_EQ(a->drawing.renders, 2);
        // Each editor's reallocation watch invalidates the node, and each
        // invalidation draws it in both editors.
        a->geometry.Reallocate();
        EXPECT_EQ(a->drawing.renders, 6);
        a->drawing.Invalidate();
        EXPECT_EQ(a->drawing.renders, 8);
        EXPECT_EQ(second.Content().BasicContent().Count(), 1u);
    }
    EXPECT_TRUE(a->drawing.IsInvalidationWatched());
    a->geometry.Reallocate();
    EXPECT_EQ(a->drawing.renders, 9);
    editor.Diagram().SetGraph(nullptr);
    EXPECT_FALSE(a->drawing.IsInvalidationWatched());
    a->geometry.Reallocate();
    a->drawing.Invalidate();
    EXPECT_EQ(a->drawing.renders, 9);
    // Shown again after the first editor let it go: watched directly again.
    DiagramEditorModel third{*buffer};
    third.Diagram().SetGraph(graph);
    EXPECT_TRUE(a->drawing.IsInvalidationWatched());
    a->geometry.Reallocate();
    EXPECT_EQ(a->drawing.renders, 11);
    EXPECT_EQ(editor.Content().BasicContent().Count(), 0u);
}

// The first editor to show a node keeps its drawing apart from the
// others': the one that shows it second keeps it, draws it again and hides
// it on its own, whichever of the two lets the node go first.
TEST_F(EditorFixture, TheSecondEditorOfANodeOutlivesTheFirstAndShowsItAlone) {
    auto a = Add({0, 0, 10, 10});
    Show();
    DiagramEditorModel second{*buffer};
    second.Diagram().SetGraph(graph);
    EXPECT_TRUE(editor.IsShown(*a));
    EXPECT_TRUE(second.IsShown(*a));
    editor.Diagram().SetGraph(nullptr);
    EXPECT_FALSE(editor.IsShown(*a));
    EXPECT_TRUE(second.IsShown(*a));
    EXPECT_EQ(editor.Content().BasicContent().Count(), 0u);
    const int before = a->drawing.renders;
    a->drawing.Invalidate();
    EXPECT_EQ(a->drawing.renders, before + 1);
    EXPECT_EQ(second.Content().BasicContent().Count(), 1u);
    // Shown again by the first, then let go by the second.
    Show();
    EXPECT_TRUE(editor.IsShown(*a));
    graph->SelectedNodes().AddRange({a});
    EXPECT_TRUE(editor.IsSelectionShown(*a));
    EXPECT_TRUE(second.IsSelectionShown(*a));
    second.Diagram().SetGraph(nullptr);
    EXPECT_FALSE(second.IsShown(*a));
    EXPECT_FALSE(second.IsSelectionShown(*a));
    EXPECT_EQ(second.Content().BasicContent().Count(), 0u);
    EXPECT_EQ(editor.Content().BasicContent().Count(), 2u);
    a->geometry.Reallocate();
    EXPECT_EQ(editor.Content().BasicContent().Count(), 2u);
    graph->Nodes().RemoveRange({a});
    EXPECT_FALSE(editor.IsShown(*a));
    EXPECT_EQ(editor.Content().BasicContent().Count(), 0u);
}

TEST_F(EditorFixture, TheViewIsTheScaledPageGrid) {
    Add({100, 100, 1500, 50});  // wider than one page
    Show();
    auto panel = editor.Panel();
    int layouts = 0;
    auto s = editor.PageLayoutChanged().Subscribe([&](DiagramEditorModel&) { ++layouts; });
    panel->SetTransform({1.5, {}});
    const Rect grid = editor.PageLayout().GridBounds();
    EXPECT_GE(grid.Width, 2 * editor.PagedBounding().Format().Size.Width);
    EXPECT_EQ(panel->ExtentWidth(), 1.5 * grid.Width);
    EXPECT_EQ(panel->ExtentHeight(), 1.5 * grid.Height);
    EXPECT_EQ(panel->Transform().Offset.X, 1.5 * grid.X);
    Add({-2000, 100, 10, 10});  // a page to the left: the offset follows
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(panel->Transform().Offset.X, 1.5 * editor.PageLayout().GridBounds().X);
    EXPECT_LT(panel->Transform().Offset.X, 0);
}

TEST(DiagramToolboxTest, FactoryChangesAndApplication) {
    DiagramToolbox toolbox;
    std::vector<std::string> log;
    auto s1 = toolbox.FactoryChanged().Subscribe([&](DiagramToolbox&) { log.push_back("changed"); });
    auto s2 = toolbox.FactoryApplied().Subscribe([&](DiagramToolbox& t) {
        log.push_back(t.Factory() == nullptr ? "applied, cleared" : "applied");
    });
    const Graphs::NodeFactory* f = &Testing::TestNodeFactory::Instance();
    toolbox.SetFactory(f);
    toolbox.SetFactoryOrNull(f);
    EXPECT_EQ(std::any_cast<const Graphs::NodeFactory*>(toolbox.FactoryOrNull()), f);
    EXPECT_THROW(toolbox.SetFactoryOrNull(42), Base::ArgumentException);
    EXPECT_EQ(toolbox.Factory(), f);
    toolbox.TriggerFactoryApplied();
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed", "applied, cleared"}));
    EXPECT_FALSE(toolbox.FactoryOrNull().has_value());
}

// Keeps what is posted, to run it later on "the UI thread".
class RecordingDispatcher final : public IDiagramDispatcher {
public:
    void Post(std::function<void()> action) override { posted.push_back(std::move(action)); }
    void RunAll() {
        auto run = std::move(posted);
        posted.clear();
        for (auto& f : run) f();
    }
    std::vector<std::function<void()>> posted;
};

TEST_F(EditorFixture, ExpandMovesThirtyViewPixelsAtAnyScale) {
    Add({0, 0, 3000, 3000});
    Show();
    auto panel = editor.Panel();
    panel->SetViewportSize(400, 300);
    for (double scale : {1.0, 2.0, 0.5}) {
        panel->SetTransform({scale, {}});
        panel->SetOffsets(100, 100);
        auto expander = std::make_shared<DiagramExpander>(panel, 15, -15);
        expander->Expand();
        EXPECT_NEAR(panel->HorizontalOffset(), 130, 1e-9) << scale;
        EXPECT_NEAR(panel->VerticalOffset(), 70, 1e-9) << scale;
    }
}

TEST_F(EditorFixture, RunPostsOneStepPerSleepThenOneAlignment) {
    Add({0, 0, 3000, 3000});
    Show();
    auto panel = editor.Panel();
    panel->SetViewportSize(400, 300);
    panel->SetOffsets(-500, 100);  // out of range: the alignment brings it back
    auto expander = std::make_shared<DiagramExpander>(panel, 15, 0);
    RecordingDispatcher dispatcher;
    std::vector<std::chrono::milliseconds> sleeps;
    expander->Run(dispatcher, [&](std::chrono::milliseconds ms) {
        sleeps.push_back(ms);
        if (sleeps.size() == 3) expander->Stop();
    });
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(150)));
    ASSERT_EQ(dispatcher.posted.size(), 4u);  // three steps, one alignment
    dispatcher.posted[0]();
    EXPECT_EQ(panel->HorizontalOffset(), -470);
    dispatcher.posted[1]();
    dispatcher.posted[2]();
    EXPECT_EQ(panel->HorizontalOffset(), -410);
    dispatcher.posted[3]();
    EXPECT_EQ(panel->HorizontalOffset(), 0);

    // Steps that arrive after the expander (or the panel) is gone do nothing.
    auto late = std::make_shared<DiagramExpander>(panel, 15, 0);
    RecordingDispatcher second;
    late->Run(second, [&](std::chrono::milliseconds) { late->Stop(); });
    late.reset();
    panel->SetOffsets(-50, 0);
    ASSERT_EQ(second.posted.size(), 2u);
    second.posted[0]();
    EXPECT_EQ(panel->HorizontalOffset(), -50);  // the step did nothing
    second.posted[1]();
    EXPECT_EQ(panel->HorizontalOffset(), 0);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::Diagrams::Controls {
namespace {

TEST(EditSuspensionTest, TheCommandsAreBlockedWhileASuspensionLives) {
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    DiagramEditorModel editor{*buffer};
    DiagramCommander& commander = editor.Commander();
    EXPECT_EQ(editor.Panel()->Commander(), &commander);
    EXPECT_EQ(editor.Panel()->LabelBoxHost(), nullptr);
    {
        EditSuspension outer(commander);
        EditSuspension moved = std::move(outer);
        EXPECT_FALSE(outer.IsHeld());
        EXPECT_TRUE(commander.BlocksEdit());
        {
            EditSuspension inner(commander);
            inner = EditSuspension();  // released by the assignment
            EXPECT_TRUE(commander.BlocksEdit());
        }
        EXPECT_TRUE(commander.BlocksEdit());
    }
    EXPECT_FALSE(commander.BlocksEdit());

    // One that outlives its commander resumes nothing.
    EditSuspension late;
    {
        DiagramCollections c;
        Diagram other(nullptr, c);
        DiagramCommander gone(other, *buffer);
        late = EditSuspension(gone);
        EXPECT_TRUE(gone.BlocksEdit());
    }
    late.Release();
    EXPECT_FALSE(late.IsHeld());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
