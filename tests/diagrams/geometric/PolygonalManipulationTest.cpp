/*
 * Lays small curves whose coordinates can be checked by hand, moves them and compares the
 * resulting points. Build fixes the points directly, while Connect lets PolygonalCurve lay a path
 * between two rectangles. Dragging goes either through the handler that HandlerAt picks for a
 * point and tolerance, or through the curve's own manipulator, whose Mode decides which part
 * follows. Both change the curve in place, so successive updates in one test build on each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "diagrams/geometric/PolygonalCurve.h"

namespace {

using namespace Corvanta::Geometric::Connecting;

struct RectEntry : IConnectableRectangle {
    RectangleD r;
    explicit RectEntry(RectangleD rect) : r(rect) {}
    PointD Center() const override { return r.Center(); }
    RectangleD Rectangle() const override { return r; }
};

// Compares only the edges between point 1 and point Count - 2; the first and last edges are
// skipped. An edge fails when both coordinates differ by more than 1e-6, so one of no length
// passes.
bool IsOrthogonal(const PolygonalCurve& c) {
    for (std::int32_t i = 1; i + 2 < c.Count(); ++i)
        if (std::fabs(c.X(i) - c.X(i + 1)) > 1e-6 && std::fabs(c.Y(i) - c.Y(i + 1)) > 1e-6)
            return false;
    return true;
}

// Inserting at the running index keeps the list order. Bounds and length are recomputed once the
// last point is in, before a test reads them.
void Build(PolygonalCurve& c, std::initializer_list<PointD> points) {
    std::int32_t i = 0;
    for (PointD p : points) c.InsertAt(p, i++);
    c.UpdateBounds();
    c.UpdateLength();
}

struct ManipulationTest : ::testing::Test {
    PolygonalCurve curve;
    PolygonalParameter parameter;
    // Unit affects how many points Connect lays: rectangles at x = 0 and x = 100 give 8 points
    // with Unit 1 but 4 with Unit 100. Tests that need the short form raise it before connecting.
    ManipulationTest() { parameter.Unit = 1; }
    void Connect(RectangleD a, RectangleD b) {
        // Both entries are temporaries that end with this statement, so the curve must not hold on
        // to them.
        curve.Connect(RectEntry(a), RectEntry(b), parameter);
    }
};

// Eight points is the limit case. A probe that hits nothing must still return a handler, of
// NoneKind, since Kind is called on the result without a null test.
TEST_F(ManipulationTest, CurvesOfEightPointsOrFewerHaveNoBendHandlers) {
    Build(curve, {{5, 5}, {10, 5}, {30, 5}, {30, 40}, {60, 40}, {60, 5}, {100, 5}, {105, 5}});
    for (std::int32_t i = 0; i < curve.Count(); ++i)
        EXPECT_NE(curve.HandlerAt(curve.PointAtIndex(i), 3)->Kind(), IPolygonalHandler::BendKind)
            << i;
    EXPECT_EQ(curve.HandlerAt({-100, -100}, 3)->Kind(), IPolygonalHandler::NoneKind);
}

TEST_F(ManipulationTest, FirstVerticalEdgeStaysWithinTheStartElement) {
    parameter.Unit = 100;
    Connect({0, 0, 10, 10}, {0, 100, 10, 10});
    ASSERT_EQ(curve.Count(), 4);
    auto handler = curve.HandlerAt({5, 50}, 2);
    ASSERT_EQ(handler->Kind(), IPolygonalHandler::VerticalKind);
    const std::int32_t before = curve.Area().Count();
    // The edge may move only within the start rectangle, x from 0 to 10, and both its ends go
    // together: 50 stops at 10 and, below, -50 stops at 0.
    handler->Update({50, 50});
    EXPECT_EQ(curve.X(1), 10);
    EXPECT_EQ(curve.X(2), 10);
    EXPECT_GT(curve.Area().Count(), before);
    handler->Update({-50, 50});
    EXPECT_EQ(curve.X(1), 0);
    EXPECT_EQ(curve.Bounds().X, -1);
}

TEST_F(ManipulationTest, HorizontalEdgeMovesFreelyInTheMiddle) {
    Build(curve, {{5, 5}, {10, 5}, {50, 5}, {50, 40}, {90, 40}, {90, 5}, {100, 5}, {105, 5}});
    auto handler = curve.HandlerAt({70, 40}, 1);
    ASSERT_EQ(handler->Kind(), IPolygonalHandler::HorizontalKind);
    handler->Update({0, 77});
    EXPECT_EQ(curve.Y(3), 77);
    EXPECT_EQ(curve.Y(4), 77);
    // The sum is 234, the path from point 1 to point 6. The runs from (5, 5) and to (105, 5) are
    // not part of the length.
    EXPECT_DOUBLE_EQ(curve.Length(), 5 + 40 + 72 + 40 + 72 + 10 - 5);
}

TEST_F(ManipulationTest, BendSnapsToTheCornerOfTheLinesItCrosses) {
    Build(curve, {{5, 5},
                  {10, 5},
                  {17, 5},
                  {17, 5},
                  {40, 5},
                  {40, 40},
                  {70, 40},
                  {70, 80},
                  {93, 80},
                  {93, 80},
                  {100, 80},
                  {105, 80}});
    auto handler = curve.HandlerAt({41, 41}, 2);
    ASSERT_EQ(handler->Kind(), IPolygonalHandler::BendKind);
    handler->Update({45, 30});  // an ordinary drag keeps both edges orthogonal
    EXPECT_EQ(curve.PointAtIndex(5), PointD(45, 30));
    EXPECT_EQ(curve.PointAtIndex(4), PointD(45, 5));
    EXPECT_EQ(curve.PointAtIndex(6), PointD(70, 30));
    // The target lies beyond both neighbouring lines, so each coordinate stops at the line it
    // would cross: x = 80 falls back to 70 and y = 0 to 5.
    handler->Update({80, 0});  // across y = 5 and x = 70
    EXPECT_EQ(curve.PointAtIndex(5), PointD(70, 5));
    EXPECT_TRUE(IsOrthogonal(curve));
}

TEST_F(ManipulationTest, UpdateLocationOnAZeroLengthEdge) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    ASSERT_EQ(curve.Count(), 8);  // the stubs make edge 2 of no length
    ManipulatorWrapper& m = curve.Manipulator();
    m.UpdateLocation({17, 5}, 2);
    EXPECT_EQ(m.Edge, 2);
    // Both ends of edge 2 are (17, 5), so there is no length to divide by; the factor becomes the
    // middle and the tangent the zero vector.
    EXPECT_EQ(m.Factor, 0.5);
    EXPECT_EQ(m.Tangent(), PointD(0, 0));
    m.UpdateLocation({50, 5}, 3);
    // Edge 3 starts at x = 17 and is 76 long, and 50 - 17 = 33.
    EXPECT_DOUBLE_EQ(m.Factor, 33.0 / 76);
    m.UpdateLocation({50, 5}, 6);  // not below Count - 2: ignored
    EXPECT_EQ(m.Edge, 3);
    EXPECT_EQ(m.Tangent(), PointD(1, 0));
}

TEST_F(ManipulationTest, NewCurvePutsTheManipulatorInTheMiddle) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    const ManipulatorWrapper& m = curve.Manipulator();
    EXPECT_EQ(m.Location(), PointD(55, 5));
    EXPECT_EQ(m.Center(), PointD(55, 5));
    EXPECT_DOUBLE_EQ(m.CenterLength(), 45);
    EXPECT_DOUBLE_EQ(m.LocationLength(), 45);
}

TEST_F(ManipulationTest, ManipulatorKeepsItsRelativePositionWhenTheCurveGrows) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    curve.Manipulator().SetLocation({30, 5});
    // The handle is 20 into a length of 90, a ratio of 2/9. The second Connect must keep this
    // ratio, not the point (30, 5).
    const double ratio = curve.Manipulator().LocationLength() / curve.Length();
    Connect({0, 0, 10, 10}, {100, 90, 10, 10});
    ASSERT_GT(curve.Length(), 150);
    EXPECT_NEAR(curve.Manipulator().LocationLength() / curve.Length(), ratio, 1e-9);
}

TEST_F(ManipulationTest, ClosestEdgePrefersTheCurrentEdgeOnATie) {
    Build(curve, {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}});
    ManipulatorWrapper& m = curve.Manipulator();
    m.Edge = 3;
    // (10, 5) lies on edge 2 only; (15, 5) is 5 from edges 2 and 3.
    EXPECT_EQ(m.ClosestEdge({10, 5}), 2);
    EXPECT_EQ(m.ClosestEdge({15, 5}), 3);
    // The current edge is no longer one of the tied two, so the lower index wins.
    m.Edge = 1;
    EXPECT_EQ(m.ClosestEdge({15, 5}), 2);
    PolygonalCurve empty;
    EXPECT_EQ(empty.Manipulator().ClosestEdge({0, 0}), -1);
    EXPECT_EQ(empty.Manipulator().Location(), PointD(0, 0));
}

TEST_F(ManipulationTest, CentricModeReachesTheTargetAndStops) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    ManipulatorWrapper& m = curve.Manipulator();
    m.Mode = PolygonalManipulatorMode::CentricMode;
    m.Update({60, 5});
    EXPECT_EQ(m.Location(), PointD(60, 5));
    m.Update({60, 25});  // off the curve: the middle run follows
    EXPECT_NEAR(m.Location().Y, 25, 1e-9);
    EXPECT_TRUE(IsOrthogonal(curve));
    EXPECT_EQ(curve.Start(), PointD(10, 5));
    EXPECT_EQ(curve.End(), PointD(100, 5));
    // A dead radius around the ends of the edge keeps the curve as it is.
    m.DeadRadius = 1000;
    const double length = curve.Length();
    m.Update({60, 60});
    EXPECT_DOUBLE_EQ(curve.Length(), length);
}

TEST_F(ManipulationTest, LeftModeDragsTheStartSideAndDuplicatesWhenShort) {
    parameter.Unit = 100;
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    ASSERT_EQ(curve.Count(), 4);
    ManipulatorWrapper& m = curve.Manipulator();
    m.Mode = PolygonalManipulatorMode::LeftMode;
    // The dragged side goes to y = 30 while the end stays at y = 5, so an orthogonal path needs a
    // vertical step that the straight curve did not have.
    m.Update({50, 30});
    EXPECT_NEAR(m.Location().X, 50, 1e-9);
    EXPECT_NEAR(m.Location().Y, 30, 1e-9);
    EXPECT_EQ(curve.PointAtIndex(0), PointD(0, 30));  // the start side went along
    EXPECT_EQ(curve.End(), PointD(100, 5));
    EXPECT_TRUE(IsOrthogonal(curve));
}

TEST_F(ManipulationTest, RightModeDragsTheEndSide) {
    parameter.Unit = 100;
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    ManipulatorWrapper& m = curve.Manipulator();
    m.Mode = PolygonalManipulatorMode::RightMode;
    m.Update({50, -20});
    EXPECT_NEAR(m.Location().Y, -20, 1e-9);
    EXPECT_EQ(curve.PointAtIndex(curve.Count() - 1), PointD(100, -20));
    EXPECT_EQ(curve.Start(), PointD(10, 5));
    EXPECT_TRUE(IsOrthogonal(curve));
}

TEST_F(ManipulationTest, ParallelModeMovesTheWholeCurve) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    ManipulatorWrapper& m = curve.Manipulator();
    m.Mode = PolygonalManipulatorMode::ParallelMode;
    m.Update({m.Location().X + 3, m.Location().Y + 4});
    // The step of (3, 4) moves point 0 from (5, 5) to (8, 9), and the bounds begin one unit before
    // it, at (7, 8).
    EXPECT_EQ(curve.PointAtIndex(0), PointD(8, 9));
    EXPECT_EQ(curve.Bounds(), RectangleD(7, 8, 97, 2));
    m.Mode = PolygonalManipulatorMode::NoMode;
    m.Update({0, 0});
    EXPECT_EQ(curve.PointAtIndex(0), PointD(8, 9));
}

}  // namespace

// A handle read back is where it was saved, to the bit, also after the curve
// is laid again between the same ends; the factor alone gives back points
// such as 464.99999999999994 for 465.
TEST_F(ManipulationTest, AHandleReadBackKeepsItsPointExactlyUntilItMoves) {
    int inexact = 0;
    for (int k = 1; k < 400; ++k) {
        // Steps of 0.25 are exact in binary, so a difference found below comes from the factor.
        // For k = 1, y = 300.25 has the factor 5.25 / 105 = 0.05.
        const PointD saved{357.5, 300 + 0.25 * k};
        PolygonalDescriptor d;
        d.PointsX = {357.5, 357.5, 357.5, 357.5, 357.5};
        d.PointsY = {290, 295, 400, 405, 410};
        d.Count = 5;
        // The saved point lies on the long edge from (357.5, 295) to (357.5, 400).
        if (saved.Y >= 400) continue;
        d.IsManipulatorFixed = true;
        d.ManipulatorLocation = saved;
        PolygonalCurve read(d);
        ManipulatorWrapper& m = read.Manipulator();
        const double f = m.Factor;
        const PointD computed{357.5 * (1 - f) + 357.5 * f, 295 * (1 - f) + 400 * f};
        if (!(computed == saved)) ++inexact;
        ASSERT_EQ(m.Location(), saved) << saved.Y;
        EXPECT_EQ(read.GetDescriptor().ManipulatorLocation, saved) << saved.Y;
        ASSERT_EQ(PolygonalCurve(read.GetDescriptor()).Manipulator().Location(), saved) << saved.Y;
        m.SetState(m.State());
        EXPECT_EQ(m.Location(), saved) << saved.Y;
        // Moved, it follows its factor again.
        m.SetLocation({357.5, 350.125});
        EXPECT_EQ(m.Location().Y, 350.125);
    }
    // The case is real: some of these points do not come back from the factor.
    EXPECT_GT(inexact, 0);
}
