/*
 * Feeds pointer events straight into a link's diagram component and checks what comes back: the
 * connection states, the ends, the drawn segment and the undo log. The fixture builds a fresh
 * graph with three shapes for each test, so nothing carries over between tests. Links come either
 * from Prototype(), which leaves both ends open so that a drag has to find them, or from
 * g.Curve(), which sets both ends directly. A StateRecord sees only the states entered after it
 * was made, so its position in a test decides which numbers are expected.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "LinkTestSupport.h"
#include "basis/base/Guarded.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Controls::ModifierKeys;
using Controls::MouseButtons;
using States = std::vector<std::int32_t>;

// Two shapes 160 apart on one line: a link between them runs from x = 41 to
// x = 199 at y = 10 (their borders are 2 wide).
struct LinkTest : ::testing::Test {
    // Must stay the first member: the shapes below are built through g, and members are
    // initialised in the order of their declaration.
    ShownGraph g;
    // Shapes are 40 by 20 by default, so the centres used in the drags are (20, 10) for a, (220,
    // 10) for b and (220, 110) for c.
    std::shared_ptr<TestShapeNode> a = g.Shape(0, 0), b = g.Shape(200, 0), c = g.Shape(200, 100);

    // A new link in the graph as the toolbox leaves it: a prototype with no ends.
    std::shared_ptr<TestCurveLink> Prototype() {
        // Marking the link as a prototype is what lets a bare move over a shape start its
        // creation; no end is set here.
        auto link = Make<TestCurveLink>(CurveLinkKind());
        g.graph->Prototypes().Add(*link);
        return link;
    }
    // Creates a link from a to b with the pointer.
    void Create(TestCurveLink& link) {
        // The order matters: the move finds a as the source candidate, the press takes it, the
        // move with the button held finds b, and the release connects. The points are the centres
        // of a and b.
        Drive d(link);
        d.Move(20, 10);
        d.Press(20, 10);
        d.Move(220, 10, MouseButtons::Left);
        d.Release(220, 10);
    }
};

// The numbers fall into a source half (3, 5, 7) and a target half (4, 6, 8), then 1 for connected.
// The move onto a already yields 3 and 5, before any button is down.
TEST_F(LinkTest, CreatingALinkRunsThroughTheCreationStates) {
    auto link = Prototype();
    StateRecord record(*link);
    Drive d(*link);
    EXPECT_EQ(link->State(), ConnectionState::NotConnected);
    EXPECT_TRUE(d.Move(20, 10));
    EXPECT_EQ(record.states, (States{3, 5}));
    EXPECT_TRUE(d.Press(20, 10));
    EXPECT_EQ(link->PendingSource(), a.get());
    EXPECT_TRUE(d.Move(220, 10, MouseButtons::Left));
    // The mouse stays captured between press and release, so the drag goes on between the shapes;
    // the release has to give it back.
    EXPECT_TRUE(link->DiagramComponent().MouseCaptured());
    EXPECT_TRUE(d.Release(220, 10));
    EXPECT_EQ(record.states, (States{3, 5, 7, 4, 6, 8, 1}));
    EXPECT_EQ(link->SourceNode(), a.get());
    EXPECT_EQ(link->TargetNode(), b.get());
    EXPECT_FALSE(link->IsPrototype());
    EXPECT_FALSE(link->DiagramComponent().MouseCaptured());
    ASSERT_EQ(link->CurveKind(), CurveNode::Kind::Segment);
    EXPECT_EQ(link->Segment().Start(), (Connecting::PointD{41, 10}));
    EXPECT_EQ(link->Segment().End(), (Connecting::PointD{199, 10}));
    // The index has let both candidates go.
    EXPECT_FALSE(a->IsConnected());
    EXPECT_FALSE(b->IsConnected());
}

// The point (120, 60) lies outside all three shapes, so the link still lacks a target on release.
// It then leaves the graph, and the release reports false, unlike one that completes a link.
TEST_F(LinkTest, AReleaseInEmptySpaceTakesTheUnfinishedLinkOutAndStaysUnhandled) {
    auto link = Prototype();
    Drive d(*link);
    d.Move(20, 10);
    d.Press(20, 10);
    d.Move(120, 60, MouseButtons::Left);
    ASSERT_EQ(link->State(), ConnectionState::CreatingTarget);
    EXPECT_FALSE(d.Release(120, 60));
    EXPECT_FALSE(link->IsAttached());
    EXPECT_EQ(link->GraphOrNull(), nullptr);
}

TEST_F(LinkTest, TheSameNodeIsRefusedAsBothEndsWhateverCanConnectSays) {
    auto link = Prototype();
    // The hook accepts every pair, so the refusal checked below cannot come from it. The drag to
    // (25, 12) is still inside a.
    link->canConnect = [](Graphs::Node&, Graphs::Node&) { return true; };
    Drive d(*link);
    d.Move(20, 10);
    d.Press(20, 10);
    d.Move(25, 12, MouseButtons::Left);
    EXPECT_EQ(link->State(), ConnectionState::CreatingTarget);
    EXPECT_EQ(link->PendingTarget(), nullptr);
    EXPECT_FALSE(a->IsConnected());
}

TEST_F(LinkTest, ReattachingTheTargetIsOneUndoableOperation) {
    auto link = Prototype();
    Create(*link);
    // Drops the groups logged by the creation, so that OpenedTexts() and Undo() below see the
    // re-attachment alone.
    g.history.Clear();
    StateRecord record(*link);
    Drive d(*link);
    // A press on the end point finds its zone without a move first.
    EXPECT_TRUE(d.Press(199, 10));
    // 17 is the hover zone of the end, 10 is moving the target, and 12 follows at once because the
    // present target b counts as the candidate under the press.
    EXPECT_EQ(record.states, (States{17, 10, 12}));
    d.Move(120, 60, MouseButtons::Left);
    EXPECT_EQ(record.states.back(), ConnectionState::MovingTarget);  // left the candidate
    d.Move(220, 110, MouseButtons::Left);
    EXPECT_EQ(link->PendingTarget(), c.get());
    EXPECT_TRUE(d.Release(220, 110));
    EXPECT_EQ(record.states, (States{17, 10, 12, 10, 12, 14, 1}));
    EXPECT_EQ(link->TargetNode(), c.get());
    EXPECT_FALSE(g.IsOperationOpen());
    // Two groups are opened, yet one Undo brings b back and one Redo brings c back.
    EXPECT_EQ(g.OpenedTexts(), (std::vector<std::string>{"Changing the target...", "Target Changing"}));
    g.history.Undo();
    EXPECT_EQ(link->TargetNode(), b.get());
    g.history.Redo();
    EXPECT_EQ(link->TargetNode(), c.get());
}

TEST_F(LinkTest, APressNearTheStartReattachesTheSourceEvenNearTheEnd) {
    // 2 units long: its end lies within the tolerance of its start too.
    auto near = g.Shape(44, 0);
    auto link = g.Curve(*a, *near);
    ASSERT_EQ(link->Segment().Start().X, 41);
    ASSERT_EQ(link->Segment().End().X, 43);
    Drive d(*link);
    // x = 42 is one unit from either end, so both zones match and the start has to win. Either
    // source state is accepted below, whether or not a counts as the candidate.
    d.Press(42, 10);
    EXPECT_EQ(link->State() == ConnectionState::MovingSource ||
                  link->State() == ConnectionState::MovingOverSource,
              true)
        << link->State();
}

TEST_F(LinkTest, ASourceDraggedIntoEmptySpaceStaysAndLeavesNoUndoEntry) {
    auto link = g.Curve(*a, *b);
    g.history.Clear();
    Drive d(*link);
    d.Press(41, 10);
    d.Move(100, 100, MouseButtons::Left);
    EXPECT_EQ(link->State(), ConnectionState::MovingSource);
    // Off the candidate, the route follows the mark.
    d.Move(100, 100.5, MouseButtons::Left);
    // Going half a unit away and back makes this a real move, since setting a mark to the point it
    // already has counts as none.
    d.Move(100, 100, MouseButtons::Left);
    EXPECT_EQ(link->Segment().Start(), (Connecting::PointD{100, 100}));
    EXPECT_TRUE(d.Release(100, 100));
    EXPECT_EQ(link->State(), ConnectionState::Connected);
    EXPECT_EQ(link->SourceNode(), a.get());
    // The dragged start was only a preview: with the source unchanged, the route returns to a's
    // border at x = 41.
    EXPECT_EQ(link->Segment().Start(), (Connecting::PointD{41, 10}));
    EXPECT_FALSE(g.IsOperationOpen());
    EXPECT_FALSE(g.history.CanUndo());
}

TEST_F(LinkTest, TheLinkClaimsEveryPointWhileHoveredAndNoneWhileUnconnected) {
    auto link = g.Curve(*a, *b);
    auto& geometry = link->GeometricComponent();
    const Geometric::Point far{120, 40}, on{120, 10};
    EXPECT_TRUE(geometry.Intersects(on));
    EXPECT_FALSE(geometry.Intersects(far));
    // These are the three hover states: body, start and end. In each of them even a point far from
    // the line counts as hit.
    for (std::int32_t s : {15, 16, 17}) {
        link->SetState(s, Controls::DiagramEventArgs::Empty());
        EXPECT_TRUE(geometry.Intersects(far)) << s;
        EXPECT_TRUE(geometry.Intersects(Geometric::Point{-500, 900})) << s;
    }
    link->SetState(0, Controls::DiagramEventArgs::Empty());
    EXPECT_FALSE(geometry.Intersects(on));
    EXPECT_FALSE(geometry.Intersects(far));
    link->SetState(1, Controls::DiagramEventArgs::Empty());
    // The first rectangle spans x = 30 to 50 and holds the start at 41. The second spans 100 to
    // 120 and merely crosses the body, which is not enough.
    EXPECT_TRUE(geometry.Intersects(Geometric::Rect{30, 0, 20, 20}));
    EXPECT_FALSE(geometry.Intersects(Geometric::Rect{100, 0, 20, 20}));
}

TEST_F(LinkTest, HoverZonesAndTheMarkAnswerAsTheyShould) {
    auto link = g.Curve(*a, *b);
    StateRecord record(*link);
    Drive d(*link);
    // Two units off the line still count as the body (15), while 30 units off, in the last move,
    // end the hover (1) and stay unhandled. Drive calls the component directly, so no hit test
    // filters these moves.
    EXPECT_TRUE(d.Move(120, 12));
    EXPECT_TRUE(d.Move(198, 9));
    EXPECT_TRUE(d.Move(43, 10));
    EXPECT_FALSE(d.Move(120, 40));
    EXPECT_EQ(record.states, (States{15, 17, 16, 1}));
    // A curve link's mark is not snapped, and moving it to its own point is
    // no move.
    EXPECT_TRUE(link->ChangeMark(12.5, 7, false));
    EXPECT_EQ(link->Mark().Center(), (Connecting::PointD{12.5, 7}));
    EXPECT_FALSE(link->ChangeMark(12.5, 7, false));
    EXPECT_THROW((void)link->Connector(), Base::InvalidOperationException);
}

TEST_F(LinkTest, SettingAnEndFollowsTheRelationAndOpensNoActionWhenEqual) {
    auto link = g.Curve(*a, *b);
    const std::size_t logged = g.history.Actions().size();
    link->SetSourceNode(a.get());
    EXPECT_EQ(g.history.Actions().size(), logged);
    // Clearing one end is enough to make the link unconnected, although b is still its target; the
    // relation goes with it, and a single Undo restores both.
    link->SetSourceNode(nullptr);
    EXPECT_EQ(link->SourceNode(), nullptr);
    EXPECT_EQ(link->State(), ConnectionState::NotConnected);
    EXPECT_EQ(link->Relations().FindTargetOrNull(LinkFrom()), nullptr);
    g.history.Undo();
    EXPECT_EQ(link->SourceNode(), a.get());
    EXPECT_EQ(link->State(), ConnectionState::Connected);
}

TEST_F(LinkTest, ALinkFollowsItsEndsAndForgetsAnEndThatDies) {
    auto link = g.Curve(*a, *b);
    // The line from a's centre (20, 10) falls 50 over 200 units, a slope of 0.25, so at b's left
    // outline x = 199 it stands at 60 - 21 * 0.25 = 54.75.
    b->SetLocation({200, 50});
    // Aimed at the centre (220, 60), clipped at the outline's left side.
    EXPECT_EQ(link->Segment().End(), (Connecting::PointD{199, 54.75}));
    // Outside a graph nothing holds the ends but their owners.
    auto loose = Make<TestCurveLink>(CurveLinkKind());
    auto from = Make<TestShapeNode>(ShapeKind());
    {
        auto to = Make<TestShapeNode>(ShapeKind());
        loose->SetSourceNode(from.get());
        loose->SetTargetNode(to.get());
        EXPECT_EQ(loose->TargetNode(), to.get());
    }
    // The inner block held the sole owner of the target, so the node died at its end. The link
    // must answer null rather than keep the old pointer, and one relation, the source's, remains.
    EXPECT_EQ(loose->TargetNode(), nullptr);
    EXPECT_EQ(loose->SourceNode(), from.get());
    EXPECT_EQ(loose->Relations().Count(), 1u);
}

TEST_F(LinkTest, AFailingCanConnectNeverLeavesTheHookNorAnOperationOpen) {
    std::vector<std::string> reports;
    // Collects the messages of reported errors, which shows that the exception was caught and
    // reported instead of reaching the caller.
    Base::ErrorReporterScope reporter(
        [&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    auto link = g.Curve(*a, *b);
    link->canConnect = [](Graphs::Node&, Graphs::Node&) -> bool {
        throw std::runtime_error("refused loudly");
    };
    Drive d(*link);
    d.Press(199, 10);  // re-attaching the target asks CanConnect at once
    EXPECT_EQ(reports, std::vector<std::string>{"refused loudly"});
    // The failed start of the drag is rolled back completely: state, mouse capture, open
    // operation, target and the candidate mark on b.
    EXPECT_EQ(link->State(), ConnectionState::Connected);
    EXPECT_FALSE(link->DiagramComponent().MouseCaptured());
    EXPECT_FALSE(g.IsOperationOpen());
    EXPECT_EQ(link->TargetNode(), b.get());
    EXPECT_FALSE(b->IsConnected());

    auto fresh = Prototype();
    fresh->canConnect = link->canConnect;
    Drive f(*fresh);
    f.Move(20, 10);
    f.Press(20, 10);
    f.Move(220, 10, MouseButtons::Left);
    // One more report means that picking the source asks nothing; the hook first runs when the
    // drag reaches b and a pair exists.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(fresh->State(), ConnectionState::NotConnected);
    EXPECT_EQ(fresh->SourceNode(), nullptr);
}

TEST_F(LinkTest, TheOperationTextsHaveBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(
        ConnectorTexts::Texts(), {"sourceChanging", "targetChanging", "changingSource",
                                  "changingTarget", "draggingCurve", "adjustingPolarity",
                                  "updatingPolygon"}));
}

TEST_F(LinkTest, TheCursorFollowsTheThresholdsStrictly) {
    auto link = g.Curve(*a, *b);
    // A horizontal segment: across it is north-south.
    link->UpdateCursor(0, 0);
    EXPECT_EQ(link->DiagramComponent().Cursor(), Controls::DiagramCursor::SizeNS);
    // Bends the segment into an arc, whose centre is the reference point for the angles below.
    link->CurveLayer().SetAlpha({0.5, 0.25});
    ASSERT_EQ(link->CurveKind(), CurveNode::Kind::Arc);
    const Connecting::PointD c = link->Arc().Center();
    // 0.39269908169872414 is π/8. The cases 1e-9 to either side pin the change of cursor to that
    // angle without testing the angle itself.
    struct Case {
        double angle;
        Controls::DiagramCursor cursor;
    } cases[] = {
        {0.1, Controls::DiagramCursor::SizeWE},
        {0.39269908169872414 - 1e-9, Controls::DiagramCursor::SizeWE},
        {0.39269908169872414 + 1e-9, Controls::DiagramCursor::TopLeftCorner},
        {1.5, Controls::DiagramCursor::SizeNS},
        {2.5, Controls::DiagramCursor::TopRightCorner},
        {3.0, Controls::DiagramCursor::SizeWE},
        // Above the centre (y up is negative): π is added.
        {-1.5, Controls::DiagramCursor::SizeNS},
    };
    for (const Case& k : cases) {
        // Puts the pointer 50 units from the arc's centre in the direction of the angle. For -1.5,
        // adding π gives about 1.64, which shares its cursor with 1.5.
        link->UpdateCursor(c.X + 50 * std::cos(k.angle), c.Y + 50 * std::sin(k.angle));
        EXPECT_EQ(link->DiagramComponent().Cursor(), k.cursor) << k.angle;
    }
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
