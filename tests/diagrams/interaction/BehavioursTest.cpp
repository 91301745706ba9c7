/*
 * Drives click selection, frame selection and node moving through raised pointer and key events.
 * The fixture attaches four behaviours to one panel and keeps their subscriptions in subs, so
 * clearing subs ends the behaviours. Tests place nodes at known rectangles, press, move and
 * release, then read the selection, the canvas count, the operation log and the phases the nodes
 * went through. Several tests break a move off or make it fail, and check that its operation is
 * closed all the same.
 */
#include <gtest/gtest.h>

#include "basis/base/CultureInfo.h"
#include "diagrams/interaction/DiagramManager.h"
#include "diagrams/interaction/InputFixture.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::MovingPhase;
using Geometric::Rect;
using Testing::Log;

struct BehavioursTest : Testing::InputFixture {
    // These take the first four places in subs, and listeners added by a test come after them. One
    // test below erases exactly these four, so their number and position matter.
    BehavioursTest() {
        subs.push_back(DiagramManager::makeClickable(*panel));
        subs.push_back(DiagramManager::makeUnclickable(*panel));
        subs.push_back(DiagramManager::makeSelectable(*panel));
        subs.push_back(DiagramManager::makeMovable(*panel));
    }
    std::vector<Graphs::Node*> Selected() { return graph->SelectedNodes().ToVector(); }
    // Counts all that is on the canvas, so tests compare it with a count taken earlier instead of
    // a fixed number.
    std::size_t Drawn() { return editor.Content().Canvas()->Count(); }
};

TEST_F(BehavioursTest, APlainClickSelectsAloneAndShiftToggles) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({100, 0, 50, 50});
    struct Step {
        Graphs::Node* at;
        ModifierKeys modifiers;
        std::vector<Graphs::Node*> selected;
    } steps[] = {
        {a.get(), ModifierKeys::None, {a.get()}},
        {b.get(), ModifierKeys::None, {b.get()}},
        {a.get(), ModifierKeys::Shift, {b.get(), a.get()}},
        {b.get(), ModifierKeys::None, {b.get(), a.get()}},  // selected already: unchanged
        {b.get(), ModifierKeys::Shift, {a.get()}},
    };
    for (const Step& s : steps) {
        // Node a spans x 0 to 50 and b spans 100 to 150, so 10 hits a and 110 hits b.
        const double x = s.at == a.get() ? 10 : 110;
        Press(x, 10, 1, MouseButtons::Left, s.modifiers);
        Release(x, 10);
        auto selected = Selected();
        // Both lists are sorted by address because a step fixes which nodes are selected, not
        // their order.
        std::sort(selected.begin(), selected.end());
        auto expected = s.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selected, expected);
    }
    // The moving behaviour is attached too, so the clicks must not leave an operation open.
    EXPECT_EQ(operations->open, 0);
}

TEST_F(BehavioursTest, APressOnEmptySpaceClearsThenTheFrameOnlyAdds) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({200, 200, 20, 20});
    auto c = Add({300, 300, 20, 20});
    graph->SelectedNodes().AddRange({a});
    const std::size_t drawn = Drawn();
    // The point (190, 190) lies outside all three nodes, so the press deselects a and starts a
    // frame.
    Press(190, 190);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Drawn(), drawn + 1);  // the frame
    // The frame now runs from 190 to 250 on both axes: it holds b (200 to 220) but not c, which
    // starts at 300.
    Move(250, 250, MouseButtons::Left);
    Release(250, 250);
    EXPECT_EQ(Drawn(), drawn);
    EXPECT_EQ(Selected(), (std::vector<Graphs::Node*>{b.get()}));
    // With Shift the selection stays and the frame adds to it.
    Press(290, 290, 1, MouseButtons::Left, ModifierKeys::Shift);
    // From 290 to 330 the frame holds c (300 to 320) and misses b, so b can be selected here only
    // because Shift kept it.
    Move(330, 330, MouseButtons::Left);
    Release(330, 330);
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // A right press starts nothing.
    Press(500, 500, 1, MouseButtons::Right);
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_EQ(Drawn(), drawn);
}

TEST_F(BehavioursTest, NoFrameStartsWhileAPrototypeIsShown) {
    auto a = Add({200, 200, 20, 20});
    auto proto = Testing::MakeRecordingNode({600, 500, 10, 10});
    graph->Prototypes().Add(*proto);
    const std::size_t drawn = Drawn();
    // The same drag selects a node at 200 to 220 in the test above; here the prototype keeps the
    // frame from starting, so the count and the selection stay as they were.
    Press(190, 190);
    EXPECT_EQ(Drawn(), drawn);
    Move(250, 250, MouseButtons::Left);
    Release(250, 250);
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(BehavioursTest, APressAndReleaseWithoutMovementIsOneMoving) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({100, 0, 50, 50});
    graph->SelectedNodes().AddRange({a, b});
    // Drops whatever the setup logged, so the log holds just what the press and release cause.
    operations->calls.clear();
    Press(10, 10);
    EXPECT_EQ(operations->calls, (Log{"begin Moving"}));
    Release(10, 10);
    const std::vector<MovingPhase> passes{MovingPhase::Init(), MovingPhase::Prepare(),
                                          MovingPhase::Update(), MovingPhase::Commit(),
                                          MovingPhase::Zero()};
    // Both selected nodes run the full sequence, though the pointer never moved and only a was
    // pressed.
    EXPECT_EQ(a->geometry.phases, passes);
    EXPECT_EQ(b->geometry.phases, passes);
    EXPECT_EQ(operations->calls, (Log{"begin Moving", "end"}));
    EXPECT_EQ(Selected().size(), 2u);  // a press on a selected node keeps the selection
}

TEST_F(BehavioursTest, TheMoveIsNamedInTheUserInterfaceLanguage) {
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    operations->calls.clear();
    // The culture has to be in force before the press, because the name is logged when the
    // operation begins.
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(operations->calls, (Log{"begin Перемещение", "end"}));
}

TEST_F(BehavioursTest, ADragMovesOnTheGridAndEscapeRollsBack) {
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    operations->calls.clear();
    Press(10, 10);
    // The pointer travels (22, 11) from the press point, and the grid turns that into (20, 10).
    Move(32, 21, MouseButtons::Left);  // snapped to (20, 10)
    EXPECT_EQ(a->geometry.place, Rect(20, 10, 50, 50));
    EXPECT_EQ(TheDiagram().DiagramBounding().AdditionalBounds(), Rect(20, 10, 50, 50));
    KeyDown(Key::Escape);
    // Escape goes from Init straight to Rollback and Zero, without Prepare, Update or Commit. The
    // operation still closes with "end", not "cancel".
    EXPECT_EQ(a->geometry.phases,
              (std::vector<MovingPhase>{MovingPhase::Init(), MovingPhase::Rollback(),
                                        MovingPhase::Zero()}));
    EXPECT_EQ(TheDiagram().DiagramBounding().AdditionalBounds(), Rect::Empty());
    EXPECT_EQ(operations->calls, (Log{"begin Moving", "end"}));
    Move(60, 60, MouseButtons::Left);  // the move is over
    // The test geometry keeps its last place through the rollback, so (20, 10) shows only that
    // this later move had no effect. A move still running would have carried the node on.
    EXPECT_EQ(a->geometry.place, Rect(20, 10, 50, 50));
}

// A mover that fails in one pass.
TEST_F(BehavioursTest, AFailingPassStillClosesTheOperationAndTheBounds) {
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    bool fail = true;
    // Throws in the Commit pass alone, so the earlier passes have already run when the move
    // breaks.
    subs.push_back(a->geometry.PhaseChanged().Subscribe([&](Geometric::IMovingTarget& t) {
        if (fail && t.Phase().IsCommit()) throw std::runtime_error("no commit");
    }));
    Press(10, 10);
    Move(30, 10, MouseButtons::Left);
    // The exception reaches whoever raised the release, yet the checks below find the operation
    // closed, the additional bounds empty and the node back in the Zero phase.
    EXPECT_THROW(Release(30, 10), std::runtime_error);
    fail = false;
    EXPECT_EQ(operations->open, 0);
    EXPECT_EQ(TheDiagram().DiagramBounding().AdditionalBounds(), Rect::Empty());
    EXPECT_TRUE(a->geometry.Phase().IsZero());
    // The node set's bounds follow the nodes again (not deferred).
    a->geometry.SetLocation({500, 500});
    // a is the only node, so the bounds of the set must equal its rectangle.
    EXPECT_EQ(editor.Collections().Nodes.Bounds(), Rect(500, 500, 50, 50));
}

TEST_F(BehavioursTest, StoppingTheBehavioursMidMoveRollsTheMoveBack) {
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    Press(10, 10);
    Move(40, 10, MouseButtons::Left);
    EXPECT_EQ(operations->open, 1);
    // No release follows this, so dropping the subscriptions must itself close the operation,
    // finish the phases and give up the pointer capture.
    subs.clear();  // the editor goes
    EXPECT_EQ(operations->open, 0);
    EXPECT_EQ(a->geometry.phases.back(), MovingPhase::Zero());
    EXPECT_EQ(TheDiagram().DiagramBounding().AdditionalBounds(), Rect::Empty());
    EXPECT_FALSE(Input().IsPointerCaptured());
}

// The end of a move that fails twice (the bounds' listener and the history
// both refuse) still ends "Moving", once, and never from a throwing
// destructor: a completed move passes the first failure on, a dropped one
// reports it.
TEST_F(BehavioursTest, AMoveWhoseEndFailsStillEndsItsOperation) {
    struct RefusingRegister : Graphs::Testing::RecordingRegister {
        void EndOperation(bool prepend) override {
            // Records first and throws afterwards, so the log and the open count show the end even
            // though the caller sees a failure.
            RecordingRegister::EndOperation(prepend);
            throw std::runtime_error("history refused");
        }
    };
    subs.push_back(TheDiagram().DiagramBounding().AdditionalBoundsChanged().Subscribe([](Geometric::IBounded& b) {
        // Empty additional bounds mark the end of a move, so the listener lets the drag itself
        // pass and refuses only when the bounds are cleared.
        if (static_cast<DiagramBounding&>(b).AdditionalBounds() == Rect::Empty())
            throw std::runtime_error("bounds refused");
    }));
    auto a = Add({0, 0, 50, 50});
    graph->SelectedNodes().AddRange({a});
    auto refusing = std::make_shared<RefusingRegister>();
    graph->SetOperationActionRegister(refusing);
    // The completed round has to come first: the dropped round removes the behaviours, and after
    // it no press would start a move.
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "completed");
        refusing->calls.clear();
        // The first round shifts the node by 30, from 0 to 50 into 30 to 80. The x of 45 lies in
        // both spans, so each round can press the same point.
        Press(45, 10);  // on the node, before and after the first move
        Move(75, 10, MouseButtons::Left);
        ASSERT_EQ(refusing->open, 1);
        testing::internal::CaptureStderr();
        if (dropped) {
            subs.erase(subs.begin(), subs.begin() + 4);  // the behaviours go, the listener stays
            EXPECT_NE(testing::internal::GetCapturedStderr().find("bounds refused"), std::string::npos);
        } else {
            try {
                Release(75, 10);
                ADD_FAILURE() << "the first failure went nowhere";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "bounds refused");
            }
            // Ends the capture begun before the branch. GoogleTest allows one stderr capture at a
            // time, so the next round could not start its own otherwise.
            testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(refusing->open, 0);
        EXPECT_EQ(refusing->calls, (Log{"begin Moving", "end"}));
        EXPECT_FALSE(Input().IsPointerCaptured());
    }
}

TEST_F(BehavioursTest, AMoverLeavingBetweenUpdateAndCommitLeavesTheBoundsLive) {
    auto a = Add({0, 0, 50, 50});
    auto b = Add({100, 0, 50, 50});
    graph->SelectedNodes().AddRange({a, b});
    subs.push_back(b->geometry.PhaseChanged().Subscribe([&](Geometric::IMovingTarget& t) {
        // Takes b out of the graph from inside its own Update notification, so the set of moving
        // nodes shrinks before Commit.
        if (t.Phase().IsUpdate()) graph->Nodes().Remove(*b);
    }));
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(operations->open, 0);
    a->geometry.SetLocation({500, 500});
    // With b gone, a alone decides the bounds; a deferral left open by the move would show here as
    // an old rectangle.
    EXPECT_EQ(editor.Collections().Nodes.Bounds(), Rect(500, 500, 50, 50));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
