/*
 * Checks how input raised on a panel is passed to the drawing elements of nodes, to a panel-wide
 * element and, in the toolbox tests, to a candidate node made by a factory. Each fixture holds a
 * routing subscription that keeps the passing-on alive until it is disposed or destroyed. The
 * tests read the order of hooks from the logs, and focus, capture and cursor from the elements and
 * the view. The toolbox tests also follow the Prototyping operation, which opens with the
 * candidate and closes with "end" when it is placed or "cancel" when it is given up.
 */
#include <gtest/gtest.h>

#include "diagrams/interaction/DiagramBroadcasting.h"
#include "diagrams/interaction/InputFixture.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Testing::Log;
using Testing::RecordingNodeFactory;

// A panel element that logs and handles what it is told to.
struct PanelElement final : IDiagramInputElement {
    Log log;
    // While this is true the element marks each move as handled, which keeps the move from the
    // node under the pointer.
    bool handleMoves = false;
    void MouseEnter(const DiagramEventArgs&) override { log.push_back("enter"); }
    void MouseLeave(const DiagramEventArgs&) override { log.push_back("leave"); }
    void MouseMove(const DiagramMouseEventArgs& e) override {
        log.push_back("move");
        if (handleMoves) e.SetHandled(true);
    }
    void MouseUp(const DiagramMouseEventArgs&) override { log.push_back("up"); }
    void MouseDown(const DiagramMouseEventArgs&) override { log.push_back("down"); }
    void Click(const DiagramMouseEventArgs&) override { log.push_back("click"); }
    void DoubleClick(const DiagramMouseEventArgs&) override { log.push_back("double"); }
    void KeyDown(const DiagramKeyEventArgs&) override { log.push_back("keydown"); }
    void KeyUp(const DiagramKeyEventArgs&) override { log.push_back("keyup"); }
};

struct BroadcastingTest : Testing::InputFixture {
    PanelElement element;
    // Declared after element, so it is destroyed first and the routing ends before the element it
    // points to is gone.
    Base::Subscription routing = DiagramBroadcasting::broadcast(*panel, &element);
};

TEST_F(BroadcastingTest, ClickCountsAndAHandledPressDecideTheClicks) {
    auto a = Add({0, 0, 50, 50});
    int clicks = 0, doubles = 0;
    subs.push_back(TheDiagram().NodeClick().Subscribe([&](Diagram&, const DiagramNodeEventArgs& e) {
        EXPECT_EQ(&e.Node(), a.get());
        ++clicks;
    }));
    subs.push_back(TheDiagram().NodeDoubleClick().Subscribe(
        [&](Diagram&, const DiagramNodeEventArgs&) { ++doubles; }));
    // Starts on empty space, so that coming onto the node is a separate event that the first press
    // brings about.
    Enter(200, 200);
    struct Case {
        int count;
        Log expected;
    } cases[] = {{1, {"down", "click"}}, {2, {"down", "double"}}, {3, {"down"}}};
    for (const Case& c : cases) {
        a->drawing.log.clear();
        Press(10, 10, c.count);
        Release(10, 10);
        Log expected = c.expected;
        // The click hooks run with the press, so "up" comes last. A count of 3 gives neither a
        // click nor a double click.
        expected.push_back("up");
        // The pointer stays on the node after the first round. Round one therefore logs enter,
        // down, click, up, and round two logs down, double, up.
        if (c.count == 1) expected.insert(expected.begin(), "enter");
        EXPECT_EQ(a->drawing.log, expected) << "click count " << c.count;
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);

    // From here the node handles "down" itself, which suppresses the click hook, the diagram's
    // NodeClick and the panel element's click.
    a->drawing.handles.insert("down");
    a->drawing.log.clear();
    Press(10, 10, 1);
    EXPECT_EQ(a->drawing.log, (Log{"down"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(element.log.back(), "down");  // the panel element got no click either
}

TEST_F(BroadcastingTest, ASelectedElementShadowsTheUnselectedOneAbove) {
    auto below = Add({0, 0, 50, 50}, 0);
    auto above = Add({0, 0, 50, 50}, 5);
    graph->SelectedNodes().AddRange({below});
    Enter(200, 200);
    // Both nodes cover the same rectangle and above has the higher z of 5, so only the selection
    // can make below the receiver.
    Move(10, 10);  // unhandled by the selected one, still the only one offered
    EXPECT_EQ(below->drawing.log, (Log{"enter", "move"}));
    EXPECT_TRUE(above->drawing.log.empty());
    // Unselected, only the node under the pointer, the topmost, is offered.
    graph->SelectedNodes().Clear();
    below->drawing.log.clear();
    // The receiver changes with this move: below is told to leave, and above gets an enter before
    // the move.
    Move(12, 12);
    EXPECT_EQ(above->drawing.log, (Log{"enter", "move"}));
    EXPECT_EQ(below->drawing.log, (Log{"leave"}));
}

TEST_F(BroadcastingTest, ACapturedSelectedElementGetsEventsAnywhereUntilItLeavesTheSelection) {
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    a->drawing.SetMouseCaptured(true);
    // The node ends at 50, so at 300 and 400 the capture alone brings it the events.
    Enter(300, 300);
    Move(400, 400);
    Release(400, 400);
    EXPECT_EQ(a->drawing.log, (Log{"enter", "move", "up"}));
    // Leaving the selection ends the capture, and the next pointer move tells the element to
    // leave.
    graph->SelectedNodes().Clear();
    EXPECT_FALSE(a->drawing.MouseCaptured());
    a->drawing.log.clear();
    Move(401, 401);
    EXPECT_EQ(a->drawing.log, (Log{"leave"}));
}

TEST_F(BroadcastingTest, AnEventHandledByThePanelElementDeactivatesTheActorAndKeepsTheCursor) {
    auto a = Add({0, 0, 50, 50});
    a->drawing.SetCursor(DiagramCursor::SizeAll);
    a->drawing.handles.insert("move");
    Enter(200, 200);
    Move(10, 10);
    // The node under the pointer handled the move, so the view shows that node's cursor.
    EXPECT_EQ(editor.View().Cursor(), DiagramCursor::SizeAll);
    a->drawing.SetFocused(true);
    element.handleMoves = true;
    a->drawing.log.clear();
    Move(11, 11);
    // There is no "move" here: the panel element handled it, and the node was only told to leave.
    EXPECT_EQ(a->drawing.log, (Log{"leave"}));
    EXPECT_FALSE(a->drawing.Focused());
    EXPECT_EQ(editor.View().Cursor(), DiagramCursor::SizeAll);
    // Unhandled, on empty space, the cursor goes back to the view's own.
    element.handleMoves = false;
    Move(300, 300);
    EXPECT_EQ(editor.View().Cursor(), DiagramCursor::None);
}

TEST_F(BroadcastingTest, RemovingTheActorGivesNoLeaveAndClearsItsFocus) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({100, 0, 50, 50});
    Enter(200, 200);
    Move(10, 10);
    a->drawing.SetFocused(true);
    b->drawing.SetFocused(true);  // one focus at a time
    EXPECT_FALSE(a->drawing.Focused());
    a->drawing.SetFocused(true);
    EXPECT_FALSE(b->drawing.Focused());
    KeyDown(Key::Enter);
    EXPECT_EQ(a->drawing.log.back(), "keydown");
    a->drawing.log.clear();
    // The test's own shared pointer keeps the node alive, so its log and focus can still be read
    // after the removal.
    graph->Nodes().Remove(*a);
    EXPECT_TRUE(a->drawing.log.empty());
    EXPECT_FALSE(a->drawing.Focused());
    KeyDown(Key::Enter);  // focus is gone: the key reaches no element
    EXPECT_TRUE(a->drawing.log.empty());
    EXPECT_TRUE(b->drawing.log.empty());
}

// The element that holds the pointer capture (dragging an end, a handle or
// a label box) gets the keys while nothing is focused; a focused element
// keeps them; once the capture ends the keys reach no element.
TEST_F(BroadcastingTest, TheKeysGoToTheCapturedElementWhenNoneIsFocused) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({100, 0, 50, 50});
    graph->SelectedNodes().AddRange({a, b});
    Enter(200, 200);
    // Both nodes are selected, but without focus or capture that does not make either of them a
    // receiver of keys.
    KeyDown(Key::Enter);
    EXPECT_TRUE(a->drawing.log.empty());
    b->drawing.SetMouseCaptured(true);
    // The pointer is over empty space; the capture makes b the receiver, which is why its log
    // opens with enter and move.
    Move(300, 300);
    KeyDown(Key::Shift);
    KeyUp(Key::Shift);
    EXPECT_EQ(b->drawing.log, (Log{"enter", "move", "keydown", "keyup"}));
    EXPECT_TRUE(a->drawing.log.empty());
    // b still holds the capture here, so the next key shows that focus goes before capture.
    a->drawing.SetFocused(true);
    b->drawing.log.clear();
    KeyDown(Key::Enter);
    EXPECT_EQ(a->drawing.log, (Log{"keydown"}));
    EXPECT_TRUE(b->drawing.log.empty());
    a->drawing.SetFocused(false);
    b->drawing.SetMouseCaptured(false);
    a->drawing.log.clear();
    KeyDown(Key::Enter);
    EXPECT_TRUE(a->drawing.log.empty());
    EXPECT_TRUE(b->drawing.log.empty());
}

struct ToolboxTest : Testing::InputFixture {
    DiagramToolbox toolbox;
    // The toolbox is declared first and so outlives this subscription.
    Base::Subscription routing = DiagramBroadcasting::broadcastWithToolbox(toolbox, *panel);
    // Returns null when the graph shows no prototype, which the tests read as "no candidate". The
    // cast holds because these tests use only RecordingNodeFactory. The pointer does not own the
    // node.
    Testing::RecordingNode* Candidate() {
        auto p = graph->Prototypes().ToVector();
        return p.empty() ? nullptr : static_cast<Testing::RecordingNode*>(p.front());
    }
};

TEST_F(ToolboxTest, EscapeIsConsumedOnKeyDownAndClearsTheFactoryOnKeyUp) {
    toolbox.SetFactory(&RecordingNodeFactory::Instance());
    Enter(100, 100);
    Move(120, 130);
    auto* c = Candidate();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(operations->calls, (Log{"begin Prototyping"}));
    // The candidate's own move hook sets its location to the pointer, here x 120.
    EXPECT_EQ(c->geometry.place.X, 120);
    EXPECT_TRUE(KeyDown(Key::Escape));
    EXPECT_TRUE(KeyDown(Key::Enter));
    EXPECT_EQ(c->drawing.log.back(), "keydown");  // only the other key
    // Two keys went down but one was logged, so Escape was consumed before it reached the
    // candidate.
    EXPECT_EQ(std::count(c->drawing.log.begin(), c->drawing.log.end(), "keydown"), 1);
    // Releasing the key is what resets the factory; the candidate goes with it and the operation
    // is cancelled.
    EXPECT_TRUE(KeyUp(Key::Escape));
    EXPECT_EQ(toolbox.Factory(), nullptr);
    EXPECT_EQ(Candidate(), nullptr);
    EXPECT_EQ(operations->calls, (Log{"begin Prototyping", "cancel"}));
    EXPECT_EQ(operations->open, 0);
}

TEST_F(ToolboxTest, LeavingCancelsAndEnteringAgainMakesANewCandidate) {
    toolbox.SetFactory(&RecordingNodeFactory::Instance());
    Enter(100, 100);
    ASSERT_NE(Candidate(), nullptr);
    // The id is copied because the candidate may be destroyed on leaving. Ids are compared rather
    // than addresses, since a new node could get the old address.
    const std::string first = Candidate()->Id();
    Leave(100, 100);
    EXPECT_EQ(Candidate(), nullptr);
    EXPECT_EQ(operations->open, 0);
    EXPECT_EQ(operations->calls.back(), "cancel");
    // The factory is still set after leaving, so entering is enough to get a new candidate.
    Enter(100, 100);
    ASSERT_NE(Candidate(), nullptr);
    EXPECT_NE(Candidate()->Id(), first);
    EXPECT_EQ(first.size(), 36u);
    // A left press places it: the operation ends and the toolbox is reset.
    int applied = 0;
    subs.push_back(toolbox.FactoryApplied().Subscribe([&](DiagramToolbox&) { ++applied; }));
    // Kept to show below that the node in the graph is the candidate itself and not a copy.
    auto* placed = Candidate();
    Press(100, 100);
    EXPECT_EQ(Candidate(), nullptr);
    EXPECT_EQ(graph->Nodes().Count(), 1u);
    EXPECT_EQ(graph->Nodes().ToVector().front(), placed);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(toolbox.Factory(), nullptr);
    EXPECT_EQ(operations->calls.back(), "end");
    EXPECT_EQ(operations->open, 0);
}

TEST_F(ToolboxTest, NoGraphNoCandidateAndDisposalClosesPrototyping) {
    TheDiagram().SetGraph(nullptr);
    toolbox.SetFactory(&RecordingNodeFactory::Instance());
    Enter(100, 100);
    Move(110, 110);
    EXPECT_TRUE(operations->calls.empty());
    TheDiagram().SetGraph(graph);
    // The pointer is already inside when the graph returns, so a move must be able to create the
    // candidate without another enter.
    Move(120, 120);
    ASSERT_NE(Candidate(), nullptr);
    // Ending the routing removes the candidate and cancels its operation, just as leaving the
    // panel does.
    routing.Dispose();
    EXPECT_EQ(Candidate(), nullptr);
    EXPECT_EQ(operations->open, 0);
    EXPECT_EQ(operations->calls, (Log{"begin Prototyping", "cancel"}));
    Move(130, 130);  // nothing follows the pointer any more
    EXPECT_EQ(Candidate(), nullptr);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
