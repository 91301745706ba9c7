/*
 * Pins down two families of geometry values that look alike but follow different rules. PointD,
 * SizeD and RectangleD print in the current culture, and their union skips an all-zero rectangle.
 * Point, Size and Rect print six fixed decimals in any culture, and their union takes the all-zero
 * rectangle as a place at the origin. DataConvert is the third part: it writes and reads the first
 * family as "x; y" text. NaN and negative zero run through the tests because equality, hashing and
 * ordering each treat them in their own way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "diagrams/geometric/DataConvert.h"
#include "diagrams/geometric/Geometric.h"

namespace {

using Corvanta::Diagrams::Geometric::GeometricEquivalence;
using Corvanta::Diagrams::Geometric::GeometricHash;
using Corvanta::Diagrams::Geometric::Point;
using Corvanta::Diagrams::Geometric::Rect;
using Corvanta::Diagrams::Geometric::Size;
using Corvanta::Utils::PointD;
using Corvanta::Utils::RectangleD;
using Corvanta::Utils::SizeD;
namespace DataConvert = Corvanta::Utils::DataConvert;

// NaN compares unequal to itself, so results that hold it are checked with std::isnan, Equivalent
// or text, not with EXPECT_EQ on the value.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. std::round would move 2.5 away
// from zero to 3 and fail the first case.
TEST(PointDTest, RoundsHalvesToEven) {
    struct Case {
        PointD in, out;
    } cases[] = {{{2.5, -3.5}, {2, -4}},
                 {{0.49999, 1.5}, {0, 2}},
                 {{-2.5, 3.5}, {-2, 4}},
                 {{2.6, -0.4}, {3, -0.0}}};
    for (const auto& c : cases) EXPECT_EQ(PointD::Round(c.in), c.out) << c.in.ToString();
}

TEST(PointDTest, EqualityHashAndText) {
    EXPECT_NE(PointD(NaN, 0), PointD(NaN, 0));
    // 0.0 == -0.0 holds for doubles, so the two must share a hash or equal points would land in
    // different buckets.
    EXPECT_EQ(PointD(0.0, 1).GetHashCode(), PointD(-0.0, 1).GetHashCode());
    // The sign bit of a NaN must not reach the hash either, although points that hold NaN are
    // unequal.
    EXPECT_EQ(PointD(NaN, 1).GetHashCode(), PointD(-NaN, 1).GetHashCode());
    EXPECT_EQ(PointD(1.5, 2).ToString(), "{X=1.5, Y=2}");
    EXPECT_EQ(SizeD(3, 0.25).ToString(), "{Width=3, Height=0.25}");
    EXPECT_EQ(RectangleD(1, 2, 3, 4).ToString(), "{X=1, Y=2, Width=3, Height=4}");
    // The scope object lives to the end of the test, so the text below is made under Russian
    // rules: a decimal comma inside the number, while the ", " between the fields stays as it is.
    Corvanta::Base::CurrentCultureScope russian(
        Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(PointD(1.5, -2).ToString(), "{X=1,5, Y=-2}");
}

// The default rectangle is all zeros and yields to the other operand. Were it a point at the
// origin, its union with (1, 2, 3, 4) would be (0, 0, 4, 6) instead of r.
TEST(RectangleDTest, UnionTreatsTheAllZeroRectangleAsEmpty) {
    const RectangleD zero, r(1, 2, 3, 4);
    EXPECT_EQ(RectangleD::Union(zero, r), r);
    EXPECT_EQ(RectangleD::Union(r, zero), r);
    EXPECT_EQ(RectangleD::Union(zero, zero), zero);
    EXPECT_EQ(RectangleD::Union(RectangleD(0, 0, 1, 1), RectangleD(5, 5, 1, 1)),
              RectangleD(0, 0, 6, 6));
    // At the origin but with a size: not empty.
    EXPECT_EQ(RectangleD::Union(RectangleD(0, 0, 1, 1), RectangleD(5, 5, 1, 1)).X, 0);
    // NaN has to come through from either side. A plain min or max by comparison keeps or drops a
    // NaN depending on the argument order, which is why both orders are tried.
    EXPECT_TRUE(std::isnan(RectangleD::Union(RectangleD(NaN, 0, 1, 1), RectangleD(5, 5, 1, 1)).X));
    EXPECT_TRUE(std::isnan(RectangleD::Union(RectangleD(5, 5, 1, 1), RectangleD(NaN, 0, 1, 1)).X));
}

TEST(RectangleDTest, HashIsTheCentresHash) {
    // Both centres are (5, 5): 0 + 10 / 2 and 4 + 2 / 2. Concentric rectangles therefore collide
    // by design, and an equal hash says nothing about equality.
    const RectangleD a(0, 0, 10, 10), b(4, 4, 2, 2);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_NE(a, b);
}

TEST(DataConvertTest, WritesTheXmlSchemaForm) {
    // The sign of a negative zero survives in the text, so writing a value does not turn -0 into
    // 0.
    EXPECT_EQ(DataConvert::ToString(PointD(0.1, -0.0)), "0.1; -0");
    EXPECT_EQ(DataConvert::ToString(PointD(12.5, 40)), "12.5; 40");
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity is spelled INF, and reading is as strict: the lower-case "inf" is refused in the
    // next test.
    EXPECT_EQ(DataConvert::ToString(SizeD(inf, NaN)), "INF; NaN");
}

TEST(DataConvertTest, ReadsBothFormsAndRefusesOthers) {
    EXPECT_EQ(DataConvert::ToPointD("(1;2)"), PointD(1, 2));
    EXPECT_EQ(DataConvert::ToPointD("1; 2"), PointD(1, 2));
    // Text before "(" and after ")" is skipped, blanks around the numbers are allowed, and
    // exponents are read: -2e1 is -20.
    EXPECT_EQ(DataConvert::ToPointD(" point (1.5 ; -2e1) tail"), PointD(1.5, -20));
    EXPECT_EQ(DataConvert::ToSizeD("3;4"), SizeD(3, 4));
    EXPECT_EQ(DataConvert::ToPointD("-INF; 0").X, -std::numeric_limits<double>::infinity());
    // The refused forms are a missing separator, a missing number on one or both sides, a word in
    // place of a number, a third part, and infinity in the wrong case.
    for (const char* bad : {"1 2", "", ";", "1;", "x;2", "1;2;3", "inf;1"})
        EXPECT_THROW(DataConvert::ToPointD(bad), Corvanta::Base::FormatException) << bad;
    // Without ")" the second number runs to the end.
    EXPECT_EQ(DataConvert::ToPointD("(1;2"), PointD(1, 2));
}

TEST(DiagramValuesTest, ExtendAndUnion) {
    // The margin is applied on both sides: the left edge goes from 10 to 7 and the width from 4 to
    // 4 + 2 * 3 = 10.
    EXPECT_EQ(Rect(10, 10, 4, 4).Extend(3, 3), Rect(7, 7, 10, 10));
    // A negative margin shrinks the rectangle: the left edge moves in to 11 and the width falls to
    // 2.
    EXPECT_EQ(Rect(10, 10, 4, 4).Extend(-1, 0), Rect(11, 10, 2, 4));
    // No empty rule: the all-zero rectangle is a rectangle at the origin.
    EXPECT_EQ(Rect::Empty().Union(Rect(10, 10, 5, 5)), Rect(0, 0, 15, 15));
    EXPECT_EQ(Rect(10, 10, 5, 5).Union(Rect::Empty()), Rect(0, 0, 15, 15));
    EXPECT_TRUE(std::isnan(Rect(0, 0, 1, 1).Union(Rect(0, 0, NaN, 1)).Width));
    EXPECT_EQ(Rect(1, 2, 3, 4).Center(), Point(2.5, 4));
    EXPECT_EQ(Rect::FromRectangle(RectangleD(1, 2, 3, 4)).ToRectangle(), RectangleD(1, 2, 3, 4));
    EXPECT_EQ(Point::FromPoint(PointD(1, 2)) + Point(1, 1) - Point(0, 3), Point(2, 0));
}

// Rectangles are closed sets: the corner (10, 10) belongs to both rectangles, so sharing that
// single point is enough to intersect.
TEST(DiagramValuesTest, IntersectionsIncludeEdges) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.IntersectsWith(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.IntersectsWith(Rect(10.5, 0, 5, 5)));
    EXPECT_TRUE(r.Contains(Point(10, 0)));
    EXPECT_FALSE(r.Contains(Point(10, -0.001)));
}

TEST(DiagramValuesTest, TheIntersectionIsTheOverlapAndNoneWhereTheyDoNotMeet) {
    const Rect r(0, 0, 10, 10);
    // The overlap runs from the larger of the near edges to the smaller of the far ones: x from 5
    // to 10, y from 0 to 5.
    EXPECT_EQ(r.Intersection(Rect(5, -5, 10, 10)), (Rect(5, 0, 5, 5)));
    EXPECT_EQ(r.Intersection(Rect(2, 2, 3, 3)), (Rect(2, 2, 3, 3)));
    EXPECT_EQ(r.Intersection(Rect(10, 0, 5, 5)), (Rect(10, 0, 0, 5)));  // touching edges meet
    // A gap gives nullopt, which callers can tell apart from the zero-width overlap of touching
    // edges above.
    EXPECT_EQ(r.Intersection(Rect(10.5, 0, 5, 5)), std::nullopt);
}

TEST(DiagramValuesTest, Texts) {
    EXPECT_EQ(Point(0, -1.25).ToString(), "{ X = 0.000000; Y = -1.250000 }");
    EXPECT_EQ(Point(1.5, 2).ToString(), "{ X = 1.500000; Y = 2.000000 }");
    EXPECT_EQ(Size(1, 2).ToString(), "{ Width = 1.000000; Height = 2.000000 }");
    EXPECT_EQ(Rect(1, 2, 3, NaN).ToString(),
              "{ X = 1.000000; Y = 2.000000; Width = 3.000000; Height = NaN }");
    // Fixed notation stays invariant whatever the culture.
    Corvanta::Base::CurrentCultureScope russian(
        Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(Point(0.5, 0).ToString(), "{ X = 0.500000; Y = 0.000000 }");
}

TEST(DiagramValuesTest, NaNIsUnequalButEquivalentForHashing) {
    const Point a(NaN, 1), b(NaN, 1);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.Equivalent(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Both functors are needed. With operator== a point that holds NaN would not match its own
    // copy, and a and b would be stored twice.
    std::unordered_set<Point, GeometricHash, GeometricEquivalence> set;
    set.insert(a);
    set.insert(b);
    set.insert(Point(-0.0, 1));
    set.insert(Point(0.0, 1));
    // Four inserts leave two entries: the NaN points merge into one, and so do -0.0 and 0.0.
    EXPECT_EQ(set.size(), 2u);
}

// The first differing field decides. NaN sorts below any number, even -1e300, and ties with
// another NaN, so (NaN, 1) against (NaN, 2) is settled by the second field.
TEST(DiagramValuesTest, OrderingFieldByFieldWithNaNFirst) {
    struct Case {
        Rect a, b;
        int expected;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0},   {{1, 9, 9, 9}, {2, 0, 0, 0}, -1},
        {{1, 2, 3, 5}, {1, 2, 3, 4}, 1},   {{NaN, 9, 9, 9}, {-1e300, 0, 0, 0}, -1},
        {{0, 0, 0, 0}, {NaN, 0, 0, 0}, 1}, {{NaN, 1, 0, 0}, {NaN, 2, 0, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << c.a.ToString() << c.b.ToString();
    EXPECT_EQ(Size(1, 2).CompareTo(Size(1, 3)), -1);
    EXPECT_EQ(Point(2, 0).CompareTo(Point(1, 3)), 1);
}

TEST(DiagramValuesTest, HashRunsOverTheFieldsLastToFirst) {
    // h = hash(field) + (h << 6) + (h >> 2) - 1640531527 from the last field
    // to the first, in wrapping 32-bit arithmetic: for (0, 0) the hash of 0
    // is 0, so the first step gives -1640531527 and the second
    // (-1640531527 << 6) + (-1640531527 >> 2) - 1640531527.
    const std::int32_t h1 = -1640531527;
    // Sums and the left shift are done unsigned, where wrapping is defined. The right shift stays
    // on the signed value so that it copies the sign bit: -1640531527 >> 2 is -410132882.
    const std::uint32_t step2 = (static_cast<std::uint32_t>(h1) << 6) +
                                static_cast<std::uint32_t>(h1 >> 2) -
                                static_cast<std::uint32_t>(1640531527);
    EXPECT_EQ(Point(0, 0).GetHashCode(), static_cast<std::int32_t>(step2));
    EXPECT_EQ(Size(0, 0).GetHashCode(), Point(0, 0).GetHashCode());
    // Each step shifts the hash so far, so swapping the fields changes the result.
    EXPECT_NE(Point(1, 2).GetHashCode(), Point(2, 1).GetHashCode());
}

}  // namespace
