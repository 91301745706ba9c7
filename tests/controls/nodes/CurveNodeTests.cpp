/*
 * These tests drive links between nodes of a shown graph and check their route, drawing, arrowhead
 * and polarity symbol. The bend is kept relative to the chord between the two ends, so with ends
 * 100 units apart an alpha of 0.25 stands for 25 units. Pointer drags and layer setters change the
 * link, and the results are read from its arc, its caches, its events or a canvas. The symbol is
 * tied to the curve in the same relative way: moving an end moves the symbol, while moving the
 * symbol by hand changes the stored relation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LinkTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Controls::ModifierKeys;
using Controls::MouseButtons;
using States = std::vector<std::int32_t>;

double Distance(Connecting::PointD p, Connecting::PointD q) { return std::hypot(p.X - q.X, p.Y - q.Y); }

// Plain nodes are not clipped: a link between them runs centre to centre.
struct CurveTest : ::testing::Test {
    // The graph stands first because the nodes below are made through it, and so it also outlives
    // them.
    ShownGraph g;
    // The centres lie at (0, 0) and (100, 0). Most expected numbers below rest on this length of
    // 100.
    std::shared_ptr<TestPlainNode> a = g.Plain(0, 0), b = g.Plain(100, 0);
};

TEST_F(CurveTest, AlphaRoutesAStraightSegmentOrAnArcThroughItsBendPoint) {
    auto link = g.Curve(*a, *b);
    EXPECT_EQ(link->CurveKind(), CurveNode::Kind::Segment);
    // Half way along the chord and a quarter of its length to the side: the bend point is (50,
    // 25).
    link->CurveLayer().SetAlpha({0.5, 0.25});
    ASSERT_EQ(link->CurveKind(), CurveNode::Kind::Arc);
    const Connecting::ConnectingArc& arc = link->Arc();
    // The bend point must lie on the circle, so its distance from the centre equals the radius.
    // This checks the circle without repeating how the centre is found.
    EXPECT_NEAR(Distance(arc.Center(), {50, 25}), arc.Radius(), 1e-9);
    EXPECT_NEAR(arc.Median().X, 50, 1e-9);
    EXPECT_NEAR(arc.Median().Y, 25, 1e-9);
    EXPECT_EQ(arc.Start(), (Connecting::PointD{0, 0}));
    EXPECT_EQ(arc.End(), (Connecting::PointD{100, 0}));
}

TEST_F(CurveTest, BendingIsOneOperationThatMovesTheBendInGridSteps) {
    auto link = g.Curve(*a, *b);
    // Making the link has left its own entries in the history. They are cleared so that a single
    // Undo, with nothing left after it, proves that the drag was one operation.
    g.history.Clear();
    StateRecord record(*link);
    Drive d(*link);
    // The pointer first hovers, then presses, one unit off the line; that is near enough to take
    // hold of the curve.
    EXPECT_TRUE(d.Move(50, 1));
    EXPECT_TRUE(d.Press(50, 1));
    // 2.5 rounds to 0: nothing moves.
    d.Move(50, 2.5, MouseButtons::Left);
    EXPECT_EQ(link->CurveLayer().Alpha(), Layers::CurveLayer::DefaultAlpha());
    // 23 units across: the bend goes the nearest whole step, 25.
    d.Move(50, 23, MouseButtons::Left);
    EXPECT_NEAR(link->CurveLayer().Alpha().X, 0.5, 1e-9);
    EXPECT_NEAR(link->CurveLayer().Alpha().Y, 0.25, 1e-9);
    // With Alt the bend follows the pointer exactly.
    d.Move(50, 23, MouseButtons::Left, ModifierKeys::Alt);
    // Without the grid 23 units over a chord of 100 give exactly 0.23.
    EXPECT_NEAR(link->CurveLayer().Alpha().Y, 0.23, 1e-9);
    EXPECT_TRUE(d.Release(50, 23));
    EXPECT_EQ(record.states, (States{15, 2, 1}));
    EXPECT_FALSE(g.IsOperationOpen());
    EXPECT_EQ(g.OpenedTexts().front(), "Dragging the curve...");
    // The drag set the bend more than once, yet one step goes back to the straight line and not to
    // the snapped 0.25.
    g.history.Undo();
    EXPECT_EQ(link->CurveLayer().Alpha(), Layers::CurveLayer::DefaultAlpha());
    EXPECT_FALSE(g.history.CanUndo());
}

TEST_F(CurveTest, ADragAcrossTheLineFromANegativeBendStraightensIt) {
    auto link = g.Curve(*a, *b);
    link->CurveLayer().SetAlpha({0.5, -0.25});
    // The drag handler is called directly, without a real press, so the pressed state has to be
    // set by hand first.
    link->SetState(ConnectionState::BodyPressed, Controls::DiagramEventArgs::Empty());
    // The bend stood at -25 and the pointer is now at 10, on the other side of the chord. The link
    // becomes straight instead of bending to 0.1.
    link->NodeMouseDrag(Pointer(50, 10, MouseButtons::Left).args);
    EXPECT_EQ(link->CurveLayer().Alpha(), Layers::CurveLayer::DefaultAlpha());
    // From a positive bend to a negative one it steps instead.
    link->CurveLayer().SetAlpha({0.5, 0.25});
    // The same crossing in the other direction isn't caught: -10 over 100 gives -0.1 at once. The
    // two directions differ on purpose in this test, so a symmetrical rule would fail it.
    link->NodeMouseDrag(Pointer(50, -10, MouseButtons::Left).args);
    EXPECT_NEAR(link->CurveLayer().Alpha().Y, -0.1, 1e-9);
    link->SetState(ConnectionState::Connected, Controls::DiagramEventArgs::Empty());
}

TEST_F(CurveTest, ALinkShorterThanItsHeadIsNotDrawn) {
    struct Case {
        double length;
        // At the default weight the head is 10 long. A link has to exceed that by a small margin:
        // half a millionth more is still not drawn, two millionths more is.
        bool drawn;
    } cases[] = {{10.0000005, false}, {10.000002, true}, {30, true}};
    for (const Case& k : cases) {
        auto far = g.Plain(k.length, 50);
        auto from = g.Plain(0, 50);
        auto arrow = g.Arrow(*from, *far);
        ASSERT_EQ(arrow->CurveKind(), CurveNode::Kind::Segment);
        EXPECT_EQ(arrow->IsCacheValid(), k.drawn) << k.length;
        // Without a head the same curve is drawn.
        arrow->CurveLayer().SetHead(false);
        EXPECT_TRUE(arrow->IsCacheValid()) << k.length;
        // With the head gone the line runs to its very end, so no room is kept back and the length
        // no longer matters.
        EXPECT_EQ(arrow->EndOffset(), 0);
    }
}

TEST_F(CurveTest, TheLookRedrawsWithoutReallocatingAndTheRouteReallocates) {
    auto link = g.Curve(*a, *b);
    int reallocated = 0, invalidated = 0;
    // Both subscriptions are kept in named variables so that they last to the end of the test and
    // go on counting.
    auto r = link->GeometricComponent().Reallocated().Subscribe(
        [&](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) { ++reallocated; });
    auto i = link->DiagramComponent().Invalidated().Subscribe(
        [&](Controls::DiagramComponent&, const Controls::DiagramEventArgs&) { ++invalidated; });
    link->CurveLayer().SetColor(Primitives::ColorModule::Red());
    link->CurveLayer().SetStyle(Primitives::DashStyleModule::Dot());
    EXPECT_EQ(reallocated, 0);
    // Colour and style ask for one redraw each and leave the geometry alone.
    EXPECT_EQ(invalidated, 2);
    link->CurveLayer().SetWeight(3);
    EXPECT_EQ(reallocated, 1);
}

TEST_F(CurveTest, TheCurveIsDrawnAsOneArcFromItsOwnCentreAndSweep) {
    auto link = g.Curve(*a, *b);
    link->CurveLayer().SetAlpha({0.5, 0.25});
    link->CurveLayer().SetStyle(Primitives::DashStyleModule::Dot());
    auto canvas = Controls::Canvas::Create();
    Base::Subscription shown = link->DiagramComponent().Render().Show(*canvas);
    ASSERT_EQ(canvas->Count(), 1u);
    auto* path = dynamic_cast<Controls::PathShape*>(canvas->Last());
    ASSERT_NE(path, nullptr);
    // The get throws if the path holds any other kind of segment, so a curve drawn as a straight
    // line fails the test here.
    const auto& arc = std::get<Controls::ArcSegment>(path->Segment());
    EXPECT_EQ(path->Left(), 0);
    EXPECT_EQ(path->Top(), 0);
    EXPECT_NEAR(arc.Radius, link->Arc().Radius(), 1e-12);
    // The link keeps its sweep in radians and the drawn segment in degrees.
    EXPECT_NEAR(arc.SweepAngle, link->Arc().SweepAngle() * 180 / 3.141592653589793, 1e-9);
    EXPECT_EQ(path->StrokeDashArray(), (std::vector<double>{3, 3}));
    EXPECT_EQ(path->ZIndex(), 30);
    // The drawing lasts as long as this subscription; disposing it takes the path off the canvas.
    shown.Dispose();
    EXPECT_EQ(canvas->Count(), 0u);
}

// ---- arrows ----

TEST_F(CurveTest, TheHeadGrowsWithTheLineWeight) {
    auto arrow = g.Arrow(*a, *b);
    struct Case {
        std::int32_t weight;
        double base, length;
    } cases[] = {{1, 7, 10}, {3, 10, 13}};
    for (const Case& k : cases) {
        arrow->CurveLayer().SetWeight(k.weight);
        EXPECT_EQ(arrow->CapBase(), k.base) << k.weight;
        EXPECT_EQ(arrow->CapLength(), k.length) << k.weight;
        // The line stops short of the end by the length of the head, so the two grow together: at
        // weight 3 both are 13.
        EXPECT_EQ(arrow->EndOffset(), k.length) << k.weight;
    }
    arrow->CurveLayer().SetWeight(1);
    ASSERT_TRUE(arrow->IsHeadValid());
    // Tip one weight before the end, base a head's length before it.
    EXPECT_NEAR(arrow->Head()[0].X, 99, 1e-9);
    EXPECT_NEAR(arrow->Head()[1].X, 89, 1e-9);
    // The base of 7 is shared evenly between the two sides of the line, 3.5 each.
    EXPECT_NEAR(arrow->Head()[1].Y, 3.5, 1e-9);
    EXPECT_NEAR(arrow->Head()[2].Y, -3.5, 1e-9);
    arrow->CurveLayer().SetHead(false);
    EXPECT_FALSE(arrow->IsHeadValid());
}

// ---- polarity ----

TEST_F(CurveTest, ANewSymbolSitsBesideTheArrowsEnd) {
    struct Case {
        double length;
        // On the long link the symbol stands 17 back from the end and 17 aside: 100 - 17 = 83. On
        // the 20 unit link that would be x = 3, nearer the start, so the middle at 10 is taken.
        Geometric::Point center;
    } cases[] = {{100, {83, 17}}, {20, {10, 17}}};
    for (const Case& k : cases) {
        auto from = g.Plain(0, 0), to = g.Plain(k.length, 0);
        auto arrow = g.Arrow(*from, *to);
        arrow->RequirePolarityNode();
        ASSERT_NE(arrow->PolarityNode(), nullptr);
        EXPECT_EQ(arrow->PolarityNode()->Center(), k.center) << k.length;
        EXPECT_EQ(arrow->PolarityNode()->GraphOrNull(), g.graph.get());
        // A second request makes no second symbol.
        RectangleNode* symbol = arrow->PolarityNode();
        arrow->CreatePolarityNode();
        EXPECT_EQ(arrow->PolarityNode(), symbol);
        // The tie between link and symbol is a relation in the graph, and the repeated request
        // must not add a second one either.
        EXPECT_EQ(arrow->Relations().GetTargets(LinkWithPolarity()).size(), 1u);
    }
}

TEST_F(CurveTest, TheSymbolFollowsAMovedEndInOneAdjustment) {
    auto arrow = g.Arrow(*a, *b);
    arrow->RequirePolarityNode();
    RectangleNode& symbol = *arrow->PolarityNode();
    // Placing the symbol by hand calibrates it: 80 of 100 units along is 0.8, and 12 units to the
    // negative side is -12.
    symbol.SetCenter({80, -12});
    EXPECT_TRUE(arrow->IsCalibrated());
    EXPECT_NEAR(arrow->RelativePosition(), 0.8, 1e-12);
    EXPECT_NEAR(arrow->SignedDistance(), -12, 1e-12);
    g.history.Clear();
    b->SetLocation({195, -5});  // the target's centre to (200, 0)
    // The link is now 200 long, so 0.8 puts the symbol at 160. The distance to the side is in
    // plain units and doesn't stretch with the link.
    EXPECT_EQ(symbol.Center(), (Geometric::Point{160, -12}));
    const std::vector<std::string> texts = g.OpenedTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Adjusting the polarity symbol..."), 1);
    EXPECT_FALSE(g.IsOperationOpen());
    // Its place relative to the curve is unchanged.
    EXPECT_NEAR(arrow->RelativePosition(), 0.8, 1e-12);
}

TEST_F(CurveTest, ADraggedOrSelectedSymbolIsRecalibratedNotMovedBack) {
    auto arrow = g.Arrow(*a, *b);
    arrow->RequirePolarityNode();
    RectangleNode& symbol = *arrow->PolarityNode();
    auto* movable = dynamic_cast<Geometric::IMovable*>(&symbol.GeometricComponent());
    ASSERT_NE(movable, nullptr);
    // A phase other than zero marks the symbol as being moved by the user, without a real drag.
    movable->Mover().SetPhase(Geometric::MovingPhase::Init());
    symbol.SetCenter({50, 30});
    b->SetLocation({195, -5});
    EXPECT_EQ(symbol.Center(), (Geometric::Point{50, 30}));
    // The symbol stayed at x = 50 while the link grew to 200, so the relation is worked out anew:
    // 50 / 200 = 0.25.
    EXPECT_NEAR(arrow->RelativePosition(), 0.25, 1e-12);
    EXPECT_NEAR(arrow->SignedDistance(), 30, 1e-12);
    movable->Mover().SetPhase(Geometric::MovingPhase::Zero());
    // With the move over, the symbol follows again and uses the new relation: a quarter of 100 is
    // 25.
    b->SetLocation({95, -5});
    EXPECT_EQ(symbol.Center(), (Geometric::Point{25, 30}));
}

TEST_F(CurveTest, SelectingTheLinkOutlinesItsSymbol) {
    auto arrow = g.Arrow(*a, *b);
    arrow->RequirePolarityNode();
    RectangleNode& symbol = *arrow->PolarityNode();
    arrow->SetIsSelected(true);
    EXPECT_TRUE(symbol.IsContoured());
    arrow->SetIsSelected(false);
    EXPECT_FALSE(symbol.IsContoured());
    // A symbol that is itself selected shows that already, so selecting the link adds no outline
    // to it.
    symbol.SetIsSelected(true);
    arrow->SetIsSelected(true);
    EXPECT_FALSE(symbol.IsContoured());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
