/*
 * Checks the right-angled polyline that connects two entries. Its first and last points are
 * anchors at the entry centres, and their neighbours are the attachment points where the visible
 * part begins and ends. Connect builds the points on an empty curve and adapts them on one that
 * has some, so consecutive calls in a test depend on the shape left by the previous call. Further
 * tests cover queries by length, resuming from a descriptor, and the clones and comparisons used
 * to keep a curve for later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "basis/base/Errors.h"
#include "diagrams/geometric/PolygonalCurve.h"

namespace {

using namespace Corvanta::Geometric::Connecting;

// A plain rectangle: the curve attaches where a ray from the centre leaves the outline.
struct RectEntry : IConnectableRectangle {
    RectangleD r;
    explicit RectEntry(RectangleD rect) : r(rect) {}
    PointD Center() const override { return r.Center(); }
    RectangleD Rectangle() const override { return r; }
};

// Holds the same data as RectEntry, but its interface makes Attach choose the midpoint of a side
// instead of the exit of the ray.
struct BoundaryEntry : IBoundaryEntry {
    RectangleD r;
    explicit BoundaryEntry(RectangleD rect) : r(rect) {}
    PointD Center() const override { return r.Center(); }
    RectangleD Rectangle() const override { return r; }
};

// Has no outline, so the attachment point coincides with the centre.
struct CenterEntry : IConnectableEntry {
    PointD c;
    explicit CenterEntry(PointD p) : c(p) {}
    PointD Center() const override { return c; }
};

// Coordinates are cut after one decimal, not rounded to it: std::to_string writes six decimals,
// and the substring keeps one digit behind the point. A deviation of 1e-9 does not show in this
// text, so tests that care about it compare the coordinate itself.
std::string Points(const PolygonalCurve& c) {
    std::string s;
    for (std::int32_t i = 0; i < c.Count(); ++i)
        s += "(" + std::to_string(c.X(i)).substr(0, std::to_string(c.X(i)).find('.') + 2) + "," +
             std::to_string(c.Y(i)).substr(0, std::to_string(c.Y(i)).find('.') + 2) + ")";
    return s;
}

// The first and last segments are left out, because they join a centre to its attachment point and
// may be slanted. A segment fails when both of its coordinates change by more than 1e-6. Curves of
// fewer than four points pass without a check.
bool IsOrthogonal(const PolygonalCurve& c) {
    for (std::int32_t i = 1; i + 2 < c.Count(); ++i)
        if (std::fabs(c.X(i) - c.X(i + 1)) > 1e-6 && std::fabs(c.Y(i) - c.Y(i + 1)) > 1e-6)
            return false;
    return true;
}

// The curve and the parameter are shared by the calls of one test. The entries are temporaries
// that end with the Connect call, so later queries can use only what the curve has kept for
// itself.
struct PolygonalCurveTest : ::testing::Test {
    PolygonalCurve curve;
    PolygonalParameter parameter;
    PolygonalCurveTest() { parameter.Unit = 1; }
    void Connect(RectangleD a, RectangleD b) {
        curve.Connect(RectEntry(a), RectEntry(b), parameter);
    }
};

TEST_F(PolygonalCurveTest, NewCurveBetweenRectanglesSideBySide) {
    // The leg from 10 to 20 is shorter than the 14.7 units (7 * 2.1) that stubs need, so the curve
    // has just the two anchors and the two attachments.
    Connect({0, 0, 10, 10}, {20, 0, 10, 10});
    EXPECT_EQ(Points(curve), "(5.0,5.0)(10.0,5.0)(20.0,5.0)(25.0,5.0)");
    EXPECT_EQ(curve.Start(), PointD(10, 5));
    EXPECT_EQ(curve.End(), PointD(20, 5));
    // Length runs between the attachment points, 10 to 20, and leaves out the hidden parts inside
    // the entries.
    EXPECT_DOUBLE_EQ(curve.Length(), 10);
    // The start anchor is in the bounds, the end anchor is not.
    EXPECT_EQ(curve.Bounds(), RectangleD(4, 4, 17, 2));
}

TEST_F(PolygonalCurveTest, LongLegsGetDoubledStubs) {
    // The leg is 90 units long, so a stub of 7 is set at each end, at 17 and 93. Each of these
    // points appears twice, which adds segments of zero length and leaves the total at 90.
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    EXPECT_EQ(Points(curve),
              "(5.0,5.0)(10.0,5.0)(17.0,5.0)(17.0,5.0)(93.0,5.0)(93.0,5.0)(100.0,5.0)(105.0,5.0)");
    EXPECT_DOUBLE_EQ(curve.Length(), 90);
    // Reconnecting in place simplifies the stubs away and puts them back.
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    EXPECT_EQ(curve.Count(), 8);
}

TEST_F(PolygonalCurveTest, StubNeedsALegOf2Point1Stubs) {
    // 7 * 2 = 14 units of stub: a leg of 29.4 (14 * 2.1) gets stubs, 29 does not.
    parameter.Unit = 2;
    Connect({0, 0, 10, 10}, {39, 0, 10, 10});
    EXPECT_EQ(curve.Count(), 4);
    // A curve of its own starts without points, so the count does not depend on the previous
    // Connect. Its leg from 10 to 40 is 30 units, just above 29.4.
    PolygonalCurve other;
    other.Connect(RectEntry({0, 0, 10, 10}), RectEntry({40, 0, 10, 10}), parameter);
    EXPECT_EQ(other.Count(), 8);
}

TEST_F(PolygonalCurveTest, DiagonalEntriesGetOneCorner) {
    parameter.Unit = 100;  // no stubs
    Connect({0, 0, 10, 10}, {30, 60, 10, 10});
    // The larger offset is vertical: the curve leaves downwards and the
    // slanted leg is rectified with one corner (5, 60); the last leg then
    // runs along the end's top side, so its attachment slides to the corner
    // where that side ends.
    EXPECT_EQ(Points(curve), "(5.0,5.0)(5.0,10.0)(5.0,60.0)(30.0,60.0)(35.0,65.0)");
    EXPECT_TRUE(IsOrthogonal(curve));
}

// With both entries moved by (7, -3) the curve is shifted, not routed again: the corner goes from
// (5, 60) to (12, 57) and the number of points stays.
TEST_F(PolygonalCurveTest, MovingBothEntriesByOneVectorOnlyTranslates) {
    Connect({0, 0, 10, 10}, {30, 60, 10, 10});
    const std::int32_t count = curve.Count();
    const PointD corner = curve.PointAtIndex(2);
    const RectangleD bounds = curve.Bounds();
    Connect({7, -3, 10, 10}, {37, 57, 10, 10});
    EXPECT_EQ(curve.Count(), count);
    EXPECT_EQ(curve.PointAtIndex(2), PointD(corner.X + 7, corner.Y - 3));
    EXPECT_EQ(curve.Bounds(), RectangleD(bounds.X + 7, bounds.Y - 3, bounds.Width, bounds.Height));
    // The stored constraint has to move along with the points; its left side is now that of the
    // moved start entry.
    EXPECT_EQ(curve.StartConstraint().MinX, 7);
}

TEST_F(PolygonalCurveTest, MovingOneEntryKeepsTheCurveOrthogonalAndOnItsOutlines) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    // Each position is reached from the shape that the one before it left behind, and the last
    // returns the end to where it began. The curve must stay right-angled and attached to both
    // outlines after every step.
    for (RectangleD end :
         {RectangleD(100, 40, 10, 10), RectangleD(100, 80, 10, 10), RectangleD(60, 120, 10, 10),
          RectangleD(-50, 120, 10, 10), RectangleD(100, 0, 10, 10)}) {
        Connect({0, 0, 10, 10}, end);
        EXPECT_TRUE(IsOrthogonal(curve)) << Points(curve);
        EXPECT_TRUE(PolygonalCurve::IsPointLimiting(curve.Start(), {0, 0, 10, 10}))
            << Points(curve);
        EXPECT_TRUE(PolygonalCurve::IsPointLimiting(curve.End(), end)) << Points(curve);
    }
}

// A curve read back resumes at entries that its anchors and attachment
// points still fit: it takes their constraints and keeps every point.
// Otherwise it keeps everything, constraints included, and wants Connect.
TEST(PolygonalResumeTest, ResumesOnlyAtEntriesItsEndsFit) {
    // The anchors are (5, 5) and (105, 5), the attachments (10, 5) and (100, 5). The extra 1e-9 at
    // index 4 marks the data: a Resume that simplified or recomputed the points would lose it.
    PolygonalDescriptor d;
    d.PointsX = {5, 10, 17, 17, 93, 93, 100, 105};
    d.PointsY = {5, 5, 5, 5, 5 + 1e-9, 5, 5, 5};
    d.Count = 8;
    struct Case {
        const char* Name;
        RectangleD Start, End;
        bool Resumes;
    };
    // An entry fits when its centre is the anchor and its outline passes through the attachment.
    // The taller start still has (10, 5) on its right side, whereas the wider one has that side at
    // 15, and the flat one ends at x = 7 on the same line.
    const Case cases[] = {
        {"on both outlines", {0, 0, 10, 10}, {100, 0, 10, 10}, true},
        {"the start centre moved", {1, 0, 10, 10}, {100, 0, 10, 10}, false},
        {"the end outline grew around the same centre", {0, 0, 10, 10}, {99, -1, 12, 12}, false},
        {"a taller start around the same centre", {0, -10, 10, 30}, {100, 0, 10, 10}, true},
        {"the start attachment inside its outline", {-5, 0, 20, 10}, {100, 0, 10, 10}, false},
        {"the start attachment on a side's line beyond the side", {3, 5, 4, 0}, {100, 0, 10, 10},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PolygonalCurve curve(d);
        const std::string before = Points(curve);
        EXPECT_EQ(curve.Resume(RectEntry(c.Start), RectEntry(c.End)), c.Resumes);
        EXPECT_EQ(Points(curve), before);
        // Compared exactly, because the text from Points would hide a change this small.
        EXPECT_EQ(curve.PointAtIndex(4).Y, 5 + 1e-9);
        // A curve built from a descriptor has zero constraints, and a refused Resume leaves them
        // so.
        EXPECT_EQ(curve.StartConstraint().MaxX, c.Resumes ? c.Start.X + c.Start.Width : 0);
        EXPECT_EQ(curve.EndConstraint().MinX, c.Resumes ? c.End.X : 0);
    }
    // An entry without an outline is fitted at its centre alone.
    PolygonalCurve curve(d);
    // The centre matches the anchor, but the attachment at (10, 5) is not at the centre, so the
    // start is refused although the end fits.
    EXPECT_FALSE(curve.Resume(CenterEntry({5, 5}), RectEntry({100, 0, 10, 10})));
    // The refusal above has changed nothing, so the same curve can still resume at fitting
    // entries.
    EXPECT_TRUE(curve.Resume(RectEntry({0, 0, 10, 10}), RectEntry({100, 0, 10, 10})));
    PolygonalCurve empty;
    EXPECT_FALSE(empty.Resume(CenterEntry({0, 0}), CenterEntry({0, 0})));
}

// The visible part goes 50 down from (5, 10) to (5, 60), then 25 right to (30, 60), 75 in all.
// Distance 52 is therefore 2 units past the corner, at (7, 60).
TEST_F(PolygonalCurveTest, QueriesAlongTheCurve) {
    parameter.Unit = 100;
    Connect({0, 0, 10, 10}, {30, 60, 10, 10});
    EXPECT_EQ(curve.PointAt(0), curve.Start());
    EXPECT_EQ(curve.PointAt(curve.Length()), curve.End());
    EXPECT_EQ(curve.PointAt(10), PointD(5, 20));
    EXPECT_EQ(curve.PointAt(52), PointD(7, 60));
    // Beyond the end the last visible segment (to the right) is extended.
    EXPECT_EQ(curve.PointAt(curve.Length() + 5), PointD(35, 60));
    EXPECT_EQ(curve.TangentAt(curve.Length() + 5), PointD(1, 0));
    EXPECT_EQ(curve.TangentAt(3), PointD(0, 1));
    EXPECT_TRUE(curve.IsPointInNeighbourhood({20, 61}, 1));
    EXPECT_FALSE(curve.IsPointInNeighbourhood({-20, -20}, 1));
    // An upper argument beyond the end of the curve gives the full length, not an error.
    EXPECT_DOUBLE_EQ(curve.GetLength(0, 100), curve.Length());
    try {
        curve.LengthAt({0, 0});
        FAIL();
    } catch (const Corvanta::Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Not implemented yet");
    }
    // Queries by length and removal on an empty curve throw InvalidOperationException, whereas a
    // bad index throws IndexOutOfRangeException, so callers have to tell the two apart.
    PolygonalCurve empty;
    EXPECT_THROW(empty.PointAt(1), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(empty.TangentAt(1), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(empty.RemoveAt(0), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(empty.PointAtIndex(0), Corvanta::Base::IndexOutOfRangeException);
}

// The x values are 5, 10, 20 and 25. The next larger one after 10 is 20 and the next smaller is 5;
// where there is none, the argument itself comes back, as for 25. All y values are 5, so PriorY
// has nothing smaller to offer.
TEST_F(PolygonalCurveTest, PriorAndSuperiorCoordinates) {
    Connect({0, 0, 10, 10}, {20, 0, 10, 10});
    EXPECT_EQ(curve.SuperiorX(10), 20);
    EXPECT_EQ(curve.SuperiorX(25), 25);
    EXPECT_EQ(curve.PriorX(10), 5);
    EXPECT_EQ(curve.PriorY(5), 5);
    // Just the opposite signs of the two sides are checked, not which side is positive.
    EXPECT_EQ(curve.SignAt({15, 0}, 1) * curve.SignAt({15, 10}, 1) < 0, true);
    // Segment 1 runs from (10, 5) to (20, 5). ProjectionAt uses the endless line through it and
    // gives x = 40, while InnerProjectionAt stops at the end of the segment.
    EXPECT_EQ(curve.ProjectionAt({40, 7}, 1), PointD(40, 5));
    EXPECT_EQ(curve.InnerProjectionAt({40, 7}, 1), PointD(20, 5));
}

TEST(PolygonalIntersectTest, RayLeavesTheRectangle) {
    PointD at;
    ASSERT_TRUE(PolygonalCurve::Intersect(RectangleD(0, 0, 10, 10), {5, 5}, {1, 0}, at));
    EXPECT_EQ(at, PointD(10, 5));
    // A ray through a corner counts as leaving there, although it meets two sides at once.
    ASSERT_TRUE(PolygonalCurve::Intersect(RectangleD(0, 0, 10, 10), {5, 5}, {-1, -1}, at));
    EXPECT_EQ(at, PointD(0, 0));
    // A zero direction never leaves the rectangle, so there is no exit and the result is false.
    EXPECT_FALSE(PolygonalCurve::Intersect(RectangleD(0, 0, 10, 10), {5, 5}, {0, 0}, at));
    EXPECT_FALSE(PolygonalCurve::Intersect({0, 0}, {10, 0}, {5, 5}, {0, 1}, at));  // behind the ray
}

TEST(PolygonalAttachTest, BoundaryEntriesAttachAtTheFacingSideMidpoint) {
    // The direction passed with this entry is zero, so the side follows from the target alone.
    // Seen from the centre (10, 5), the diagonals of the rectangle divide the plane into one
    // sector per side.
    const BoundaryEntry b({0, 0, 20, 10});
    struct Case {
        PointD target, expected;
    } cases[] = {
        {{10, -50}, {10, 0}}, {{-50, 5}, {0, 5}}, {{10, 60}, {10, 10}},
        {{70, 5}, {20, 5}},   {{0, 0}, {10, 0}},  // on both diagonals: the upper sides
        {{20, 10}, {20, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PolygonalCurve::Attach(b, {0, 0}, c.target), c.expected) << c.target.ToString();
    // A plain rectangle takes the ray's exit; without one the direction picks the sides.
    EXPECT_EQ(PolygonalCurve::Attach(RectEntry({0, 0, 20, 10}), {0, -3}, {}), PointD(10, 0));
    // Without a direction there is no side to choose, and the centre is returned.
    EXPECT_EQ(PolygonalCurve::Attach(RectEntry({0, 0, 20, 10}), {0, 0}, {}), PointD(10, 5));
    EXPECT_EQ(PolygonalCurve::Attach(CenterEntry({3, 4}), {1, 0}, {}), PointD(3, 4));
}

TEST(PolygonalAreaTest, HoldsAtMostFiftyRectangles) {
    PolygonalArea area;
    for (int i = 0; i < 50; ++i) area.Add({double(i), 0, 1, 1});
    EXPECT_EQ(area.Count(), 50);
    // The fifty-first rectangle is merged into the last one: (49, 0, 1, 1) and (100, 100, 1, 1)
    // become (49, 0, 52, 101). The covered area can grow beyond what was added, but nothing added
    // is lost, and the earlier entries stay as they were.
    area.Add({100, 100, 1, 1});
    EXPECT_EQ(area.Count(), 50);
    EXPECT_EQ(area.Items().back(), RectangleD(49, 0, 52, 101));
    EXPECT_EQ(area.Items()[48], RectangleD(48, 0, 1, 1));
}

TEST_F(PolygonalCurveTest, SimplifyKeepsTheEndAttachmentOfAStraightCurve) {
    Connect({0, 0, 10, 10}, {20, 0, 10, 10});
    // Both attachment points lie on the straight line between the anchors, yet they must survive:
    // without them Start and End would have nothing to return.
    curve.Simplify();
    EXPECT_EQ(curve.Count(), 4);
    EXPECT_EQ(curve.End(), PointD(20, 5));
    // Interior collinear points go, folds are repainted.
    curve.InsertAt({15, 5}, 2);
    // Placed after 15, this point makes the x values run 10, 15, 12, 20, so the curve folds back
    // on itself before it is simplified.
    curve.InsertAt({12, 5}, 3);
    curve.Simplify();
    EXPECT_EQ(Points(curve), "(5.0,5.0)(10.0,5.0)(20.0,5.0)(25.0,5.0)");
}

TEST_F(PolygonalCurveTest, InsertGrowsAndTranslateMovesEverything) {
    // An index equal to the count appends a point; the index 14 tried below lies past the twelve
    // points and throws.
    for (int i = 0; i < 12; ++i) curve.InsertAt({double(i), 0}, i);
    EXPECT_EQ(curve.Count(), 12);
    EXPECT_EQ(curve.X(11), 11);
    EXPECT_THROW(curve.InsertAt({0, 0}, 14), Corvanta::Base::IndexOutOfRangeException);
    curve.RemoveAt(0);
    EXPECT_EQ(curve.X(0), 1);
    curve.Translate(1, 2);
    EXPECT_EQ(curve.PointAtIndex(0), PointD(2, 2));
}

// A descriptor kept by an undo record must not follow later edits.
TEST_F(PolygonalCurveTest, DescriptorIsACopy) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    const PolygonalDescriptor kept = curve.GetDescriptor();
    const PolygonalDescriptor same = curve.GetDescriptor();
    EXPECT_EQ(kept, same);
    EXPECT_EQ(kept.GetHashCode(), same.GetHashCode());
    // The handler found at (50, 5) is the long horizontal leg between the stubs, and updating it
    // drags that leg to a new height.
    auto handler = curve.HandlerAt({50, 5}, 1);
    ASSERT_EQ(handler->Kind(), IPolygonalHandler::HorizontalKind);
    handler->Update({50, 30});
    // Index 3 is the left end of the dragged leg. It would change here if the descriptor shared
    // its points with the curve.
    EXPECT_EQ(kept.PointsY[3], 5);
    EXPECT_FALSE(kept == curve.GetDescriptor());
    PolygonalCurve restored(kept);
    EXPECT_EQ(restored.GetDescriptor(), kept);
    EXPECT_DOUBLE_EQ(restored.Length(), 90);
}

TEST_F(PolygonalCurveTest, DescriptorKeepsAFixedManipulator) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    // The location is brought onto the curve: (30, 8) becomes (30, 5), the nearest point of the
    // straight line.
    curve.Manipulator().SetLocation({30, 8});
    curve.SetManipulatorFixed(true);
    PolygonalDescriptor d = curve.GetDescriptor();
    EXPECT_NEAR(d.ManipulatorLocation.X, 30, 1e-9);
    EXPECT_NEAR(d.ManipulatorLocation.Y, 5, 1e-9);
    PolygonalCurve restored(d);
    EXPECT_NEAR(restored.Manipulator().Location().X, 30, 1e-9);
    // Releasing the manipulator takes its location out of the descriptor, which then reads (0, 0).
    curve.SetManipulatorFixed(false);
    EXPECT_EQ(curve.GetDescriptor().ManipulatorLocation, PointD(0, 0));
}

TEST_F(PolygonalCurveTest, CloneCopiesPointsAndManipulator) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    curve.Manipulator().SetLocation({60, 5});
    curve.Manipulator().Mode = PolygonalManipulatorMode::CentricMode;
    auto copy = curve.Clone();
    EXPECT_EQ(copy->GetDescriptor(), curve.GetDescriptor());
    EXPECT_EQ(copy->Manipulator().Location(), PointD(60, 5));
    EXPECT_EQ(copy->Manipulator().Mode, PolygonalManipulatorMode::CentricMode);
    EXPECT_EQ(copy->Area().Count(), curve.Area().Count());
    // Moving the original must leave the points of the copy where they were.
    curve.Translate(5, 5);
    EXPECT_EQ(copy->X(0), 5);
}

// Curves of few and of many points (the points move to a block of their own
// as the curve grows), cloned and restored: the clones hold every point and
// stay apart from the original; a clone kept for undo has no repaint area.
TEST(PolygonalCloneTest, ClonesHoldEveryPointOfShortAndLongCurves) {
    for (const int count : {1, 5, 8, 9, 10, 14, 40}) {
        SCOPED_TRACE(count);
        PolygonalCurve curve;
        for (int i = 0; i < count; ++i) curve.InsertAt({double(i), double(2 * i)}, i);
        // The repaint area has to hold something, or the difference between the two kinds of clone
        // below could not be seen.
        ASSERT_GT(curve.Area().Count(), 0);
        const auto unique = curve.Clone();
        const auto shared = curve.SharedClone();
        PolygonalCurve restored(curve.GetDescriptor());
        for (const PolygonalCurve* copy : {unique.get(), shared.get(), &restored}) {
            EXPECT_EQ(copy->GetDescriptor(), curve.GetDescriptor());
            EXPECT_EQ(Points(*copy), Points(curve));
        }
        EXPECT_TRUE(curve.HoldsSameAs(*unique));
        EXPECT_TRUE(curve.HoldsSameAs(*shared));
        // Clone copies the repaint area and SharedClone leaves it empty; the comparisons above
        // pass for both because that area does not count.
        EXPECT_EQ(unique->Area().Count(), curve.Area().Count());
        EXPECT_EQ(shared->Area().Count(), 0);
        // Both keep growing and moving on their own.
        shared->InsertAt({100, 100}, shared->Count());
        curve.Translate(1, 1);
        EXPECT_EQ(shared->Count(), count + 1);
        EXPECT_EQ(shared->PointAtIndex(count), PointD(100, 100));
        EXPECT_EQ(shared->PointAtIndex(count - 1), PointD(count - 1, 2 * (count - 1)));
        EXPECT_EQ(unique->PointAtIndex(0), PointD(0, 0));
        // The last point (count - 1, 2 * (count - 1)) moved by (1, 1): for 5 points, (4, 8)
        // becomes (5, 9).
        EXPECT_EQ(curve.PointAtIndex(count - 1), PointD(count, 2 * count - 1));
    }
}

TEST_F(PolygonalCurveTest, CurvesHaveEqualDescriptorsExactlyWhenTheirDescriptorsCompareEqual) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    const auto same = curve.SharedClone();
    auto moved = curve.Clone();
    moved->Translate(0, 1);
    auto longer = curve.Clone();
    // The point lies on the straight leg, so the curve looks the same while its list of points is
    // longer.
    longer->InsertAt({50, 5}, 2);
    auto fixed = curve.Clone();
    fixed->SetManipulatorFixed(true);
    auto fixedElsewhere = curve.Clone();
    fixedElsewhere->Manipulator().SetLocation({30, 5});
    fixedElsewhere->SetManipulatorFixed(true);
    auto unfixedElsewhere = curve.Clone();  // an unfixed manipulator is not described
    unfixedElsewhere->Manipulator().SetLocation({30, 5});
    const PolygonalCurve empty;
    const PolygonalCurve* curves[] = {&curve,  same.get(),           moved.get(),
                                      longer.get(), fixed.get(),     fixedElsewhere.get(),
                                      unfixedElsewhere.get(), &empty};
    // Each curve meets each other in both orders, and itself. The expected answer comes from
    // building and comparing the two descriptors, so HasDescriptorOf must agree with that longer
    // way.
    for (const PolygonalCurve* a : curves)
        for (const PolygonalCurve* b : curves)
            EXPECT_EQ(a->HasDescriptorOf(*b), a->GetDescriptor() == b->GetDescriptor());
    EXPECT_TRUE(curve.HasDescriptorOf(*same));
    EXPECT_TRUE(curve.HasDescriptorOf(*unfixedElsewhere));
    EXPECT_FALSE(curve.HasDescriptorOf(*moved));
    EXPECT_FALSE(fixed->HasDescriptorOf(*fixedElsewhere));
}

// What a node relies on to keep its polyline when a route comes out again
// as before: all a clone copies counts but the repaint area, bit for bit.
TEST_F(PolygonalCurveTest, HoldsSameAsTellsWhatAnyCloneWouldHold) {
    const RectangleD a{0, 0, 10, 10}, b{100, 40, 10, 10};
    Connect(a, b);
    const auto before = curve.SharedClone();
    // Emptying the repaint area must not count as a difference.
    curve.Area().Clear();
    EXPECT_TRUE(curve.HoldsSameAs(*before));
    Connect(a, b);  // the same entries again
    EXPECT_TRUE(curve.HoldsSameAs(*before));
    EXPECT_TRUE(before->HoldsSameAs(curve));
    struct Case {
        const char* what;
        std::function<void(PolygonalCurve&)> edit;
    };
    // Each edit changes something a clone would copy. Moving an unfixed manipulator counts here,
    // although HasDescriptorOf ignores it, so the two comparisons cannot replace each other.
    const Case cases[] = {
        {"an entry moved", [&](PolygonalCurve& c) { c.Connect(RectEntry(a), RectEntry({100, 50, 10, 10}), parameter); }},
        {"an unfixed manipulator moved", [](PolygonalCurve& c) { c.Manipulator().SetLocation({100, 30}); }},
        {"the manipulator's mode", [](PolygonalCurve& c) { c.Manipulator().Mode = PolygonalManipulatorMode::CentricMode; }},
        {"the manipulator fixed", [](PolygonalCurve& c) { c.SetManipulatorFixed(true); }},
        {"a point added", [](PolygonalCurve& c) { c.InsertAt({50, 5}, 2); }},
        {"the end constraint", [&](PolygonalCurve& c) { c.Connect(RectEntry(a), CenterEntry(b.Center()), parameter); }},
    };
    for (const Case& k : cases) {
        // A fresh clone for each case keeps an earlier edit from hiding that a later one goes
        // unnoticed.
        auto edited = before->Clone();
        k.edit(*edited);
        EXPECT_FALSE(edited->HoldsSameAs(*before)) << k.what;
        EXPECT_FALSE(before->HoldsSameAs(*edited)) << k.what;
    }
    // Equal coordinates of other bits: a clone keeps the negative zero.
    PolygonalDescriptor d = before->GetDescriptor(), negative = d;
    d.PointsX[0] = 0.0;
    negative.PointsX[0] = -0.0;
    EXPECT_FALSE(PolygonalCurve(negative).HoldsSameAs(PolygonalCurve(d)));
    EXPECT_TRUE(PolygonalCurve(d).HoldsSameAs(PolygonalCurve(d)));
}

TEST_F(PolygonalCurveTest, FixingTurnsAShortLegOnce) {
    Connect({0, 0, 10, 10}, {100, 0, 10, 10});
    // Lowering the end by 40 bends the curve, which gives the fixing step below a leg to work on.
    Connect({0, 0, 10, 10}, {100, 40, 10, 10});
    ASSERT_GT(curve.Count(), 4);
    parameter.IsFixing = true;
    int raised = 0;
    // Subscribed after the flag is set, so the one event counted comes from Connect, which clears
    // the flag again. Fixing thus applies to a single Connect and must be requested anew.
    auto s = parameter.FixingChanged().Subscribe([&](PolygonalParameter& p) {
        EXPECT_EQ(&p, &parameter);
        ++raised;
    });
    Connect({0, 10, 10, 10}, {100, 40, 10, 10});
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(parameter.IsFixing);
    EXPECT_TRUE(IsOrthogonal(curve)) << Points(curve);
}

}  // namespace
