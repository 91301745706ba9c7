#include <gtest/gtest.h>

#include <cmath>

#include "diagrams/geometric/ConnectingCurve.h"

namespace {

using namespace Corvanta::Geometric::Connecting;

struct CenterEntry : IConnectableEntry {
    PointD c;
    explicit CenterEntry(PointD p) : c(p) {}
    PointD Center() const override { return c; }
};

struct RectEntry : IConnectableRectangle {
    RectangleD r;
    explicit RectEntry(RectangleD rect) : r(rect) {}
    PointD Center() const override { return r.Center(); }
    RectangleD Rectangle() const override { return r; }
};

// Round like a shape node's ellipse entry: a circle and a rectangle at once.
struct RoundEntry : IConnectableRectangle, IConnectableCircle {
    RectangleD r;
    explicit RoundEntry(RectangleD rect) : r(rect) {}
    PointD Center() const override { return r.Center(); }
    RectangleD Rectangle() const override { return r; }
    RectangleD Bounds() const override { return r; }
};

void ExpectPoint(PointD actual, PointD expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

TEST(ConnectingSegmentTest, ClipsAtRectanglesSideBySide) {
    ConnectingSegment s;
    EXPECT_TRUE(s.Connect(RectEntry({0, 0, 10, 10}), RectEntry({20, 0, 10, 10})));
    EXPECT_EQ(s.Start(), PointD(10, 5));
    EXPECT_EQ(s.End(), PointD(20, 5));
    EXPECT_EQ(s.Bounds(), RectangleD(9, 4, 12, 2));
    EXPECT_DOUBLE_EQ(s.Length(), 10);
}

TEST(ConnectingSegmentTest, ClipsDiagonallyAtTheSideItCrosses) {
    ConnectingSegment s;
    s.Connect(RectEntry({0, 0, 10, 10}), RectEntry({30, 30, 10, 10}));
    ExpectPoint(s.Start(), {10, 10});
    ExpectPoint(s.End(), {30, 30});
    s.Connect(RectEntry({0, 0, 10, 10}),
              RectEntry({5, 40, 10, 10}));  // steep: the bottom and top sides
    EXPECT_DOUBLE_EQ(s.Start().Y, 10);
    EXPECT_DOUBLE_EQ(s.End().Y, 40);
}

TEST(ConnectingSegmentTest, ClipsAtCirclesAndEllipses) {
    ConnectingSegment s;
    s.Connect(CenterEntry({0, 0}), RoundEntry({8, -2, 4, 4}));  // diameter 4 centred 10 away
    ExpectPoint(s.Start(), {0, 0});
    ExpectPoint(s.End(), {8, 0});
    s.Connect(RoundEntry({-20, -20, 40, 40}), CenterEntry({10, 0}));  // larger than the segment
    ExpectPoint(s.Start(), {0, 0});
    // An ellipse of half axes 4 and 2 at the origin, leaving along x.
    s.Connect(RoundEntry({-4, -2, 8, 4}), CenterEntry({10, 0}));
    ExpectPoint(s.Start(), {4, 0});
    // ... and along y it leaves at the short half axis.
    s.Connect(RoundEntry({-4, -2, 8, 4}), CenterEntry({0, 10}));
    ExpectPoint(s.Start(), {0, 2});
    s.Connect(CenterEntry({0, 10}), RoundEntry({-4, -2, 8, 4}));
    ExpectPoint(s.End(), {0, 2});
}

TEST(ConnectingSegmentTest, QueriesOfAZeroLengthSegment) {
    ConnectingSegment s;
    s.Connect(CenterEntry({3, 4}), CenterEntry({3, 4}));
    EXPECT_EQ(s.PointAt(5), PointD(3, 4));
    EXPECT_EQ(s.TangentAt(1), PointD(0, 0));
    EXPECT_EQ(s.LengthAt({10, 10}), 0);
    EXPECT_TRUE(s.IsPointInNeighbourhood({3, 5}, 1));
    EXPECT_FALSE(s.IsPointInNeighbourhood({3, 6}, 1));
}

TEST(ConnectingSegmentTest, QueriesAlongASegment) {
    ConnectingSegment s;
    s.Connect(CenterEntry({0, 0}), CenterEntry({10, 0}));
    EXPECT_EQ(s.PointAt(2.5), PointD(2.5, 0));
    EXPECT_EQ(s.LengthAt({-3, 7}), -3);  // not clamped
    for (double at : {0.0, 5.0, 20.0}) EXPECT_EQ(s.NormalAt(at), PointD(-0.0, 1));
    EXPECT_TRUE(s.IsPointInNeighbourhood({5, 1}, 1));
    EXPECT_FALSE(s.IsPointInNeighbourhood({5, 1.1}, 1));
    EXPECT_TRUE(s.IsPointInNeighbourhood({10.5, 0.5}, 1));  // beyond the end, near it
    EXPECT_FALSE(s.IsPointInNeighbourhood({12, 0}, 1));     // on the line but too far
    EXPECT_TRUE(s.IsPointInStartNeighbourhood({0, 2}, 2));
    EXPECT_FALSE(s.IsPointInFinishNeighbourhood({10, 2.01}, 2));
}

TEST(ConnectingArcTest, ArcThroughThreePoints) {
    ConnectingArc a;
    ASSERT_TRUE(a.Connect(CenterEntry({0, 0}), {10, 5}, CenterEntry({20, 0})));
    ExpectPoint(a.Center(), {10, -7.5});
    EXPECT_DOUBLE_EQ(a.Radius(), 12.5);
    EXPECT_TRUE(a.IsMinor());
    EXPECT_NEAR(a.SweepAngle(), -1.8545904, 1e-7);
    ExpectPoint(a.Median(), {10, 5});
    EXPECT_NEAR(a.Length(), 12.5 * 1.8545904, 1e-6);
    ExpectPoint(a.PointAt(a.Length()), {20, 0});
    EXPECT_NEAR(a.LengthAt({10, 5}), a.Length() / 2, 1e-9);
    EXPECT_NEAR(a.LengthAt({20, 0}), a.Length(), 1e-9);
    EXPECT_TRUE(a.IsPointInNeighbourhood({10, 5.5}, 1));
    EXPECT_FALSE(a.IsPointInNeighbourhood({10, -20}, 1));  // on the circle, outside the arc
    // Clockwise in the coordinates: the tangent at the start points up and right.
    const PointD t = a.TangentAt(0);
    EXPECT_GT(t.X, 0);
    EXPECT_GT(t.Y, 0);
    EXPECT_GT(a.Bounds().Bottom(), 5.9);  // the top of the circle lies on the arc
}

TEST(ConnectingArcTest, HalfCircleIsNotMinor) {
    ConnectingArc a;
    ASSERT_TRUE(a.Connect(CenterEntry({0, 0}), {10, 10}, CenterEntry({20, 0})));
    EXPECT_FALSE(a.IsMinor());
    EXPECT_DOUBLE_EQ(a.SweepAngle(), -M_PI);
    ExpectPoint(a.Median(), {10, 10});
    EXPECT_NEAR(a.Bounds().Bottom(), 11, 1e-9);
}

TEST(ConnectingArcTest, NoArcForCollinearOrFlatPoints) {
    ConnectingArc a;
    EXPECT_FALSE(a.Connect(CenterEntry({0, 0}), {10, 0}, CenterEntry({20, 0})));
    EXPECT_EQ(a.Radius(), 0);  // nothing stored
    EXPECT_FALSE(a.Connect(CenterEntry({0, 0}), {10, 0.001}, CenterEntry({20, 0})));
}

TEST(ConnectingArcTest, ClipsAtCirclesEllipsesAndRectangles) {
    // The arc of radius 10.25 about (10, -2.25) from (0, 0) over (10, 8) to (20, 0).
    ConnectingArc a;
    ASSERT_TRUE(a.Connect(RoundEntry({-2, -2, 4, 4}), {10, 8}, RoundEntry({16, -4, 8, 8})));
    EXPECT_NEAR(std::hypot(a.Start().X, a.Start().Y), 2, 1e-9);  // left the circle of radius 2
    EXPECT_NEAR(std::hypot(a.End().X - 20, a.End().Y), 4, 1e-9);
    EXPECT_NEAR(std::hypot(a.Start().X - 10, a.Start().Y + 2.25), 10.25,
                1e-9);  // still on the arc's circle
    EXPECT_NEAR(std::hypot(a.End().X - 10, a.End().Y + 2.25), 10.25, 1e-9);
    EXPECT_GT(a.Start().Y, 0);
    EXPECT_GT(a.End().Y, 0);
    EXPECT_TRUE(a.IsMinor());
    EXPECT_NEAR(a.Length(), a.LengthAt(a.End()), 1e-9);
    EXPECT_LT(a.Length(), 10.25 * 2 * std::atan2(10, 2.25));
}

TEST(ConnectingArcTest, ClipsAtARectangleAndAnEllipse) {
    ConnectingArc a;
    ASSERT_TRUE(a.Connect(RectEntry({-3, -3, 6, 6}), {10, 8}, CenterEntry({20, 0})));
    EXPECT_NEAR(a.Start().Y, 3, 1e-9);  // leaves through the side y = 3
    EXPECT_NEAR(a.Start().X, 10 - std::sqrt(10.25 * 10.25 - 5.25 * 5.25), 1e-9);
    ConnectingArc e;
    ASSERT_TRUE(e.Connect(RoundEntry({-4, -2, 8, 4}), {10, 8}, CenterEntry({20, 0})));
    const PointD s = e.Start();
    EXPECT_NEAR(s.X * s.X / 16 + s.Y * s.Y / 4, 1, 1e-6);        // on the ellipse
    EXPECT_NEAR(std::hypot(s.X - 10, s.Y + 2.25), 10.25, 1e-6);  // and on the arc's circle
    EXPECT_GT(s.Y, 0);
}

}  // namespace
