/*
 * Exercises a canvas as a container of shapes: which children it accepts, the two orders it keeps
 * them in, and the areas it reports for repainting. Children are told apart by tag addresses
 * collected in paint order, while At and Count show the insertion order. Damage tests subscribe a
 * log before the steps under test and compare the rectangles as exact lists, so both the number
 * and the order of reports count. Rectangles are given as left, top, width and height. Nested
 * canvases pass damage and bounds upwards through their placement, render transform and clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {
namespace {

// The walk matters as well as the result: the churn test calls this and drops the list, just to
// have the canvas bring its paint order up to date at that point.
std::vector<const void*> PaintedTags(const Canvas& c) {
    std::vector<const void*> tags;
    c.ForEachInPaintOrder([&](const Element& e) { tags.push_back(e.Tag()); });
    return tags;
}

// The shape is known by the address of tag, not by its value, so the int may stay uninitialised.
// The Z index is set while the shape has no parent, so Add already meets the final depth.
std::shared_ptr<RectangleShape> Tagged(const Rect& box, const int* tag, int z = 0) {
    auto r = RectangleShape::Create(box);
    r->SetTag(tag);
    r->SetZIndex(z);
    return r;
}

// Records every damaged area of a canvas.
struct DamageLog {
    // The handler writes to areas through this, so a log must stay where it was built.
    explicit DamageLog(Canvas& c)
        : sub(c.Damaged().Subscribe([this](const Rect& r) { areas.push_back(r); })) {}
    std::vector<Rect> areas;
    // Declared after areas, so it is built last and destroyed first: no report can reach a vector
    // that does not exist.
    Base::Subscription sub;
};

TEST(CanvasTest, ChildrenPaintInZOrderThenInInsertionOrder) {
    int t[6];
    auto canvas = Canvas::Create();
    canvas->Add(Tagged({0, 0, 1, 1}, &t[0], 5));
    canvas->Add(Tagged({0, 0, 1, 1}, &t[1], 0));
    canvas->Add(Tagged({0, 0, 1, 1}, &t[2], 5));
    canvas->Add(Tagged({0, 0, 1, 1}, &t[3], -1));
    canvas->Add(Tagged({0, 0, 1, 1}, &t[4], 0));
    // Grouped by Z the children are t3 at -1, t1 and t4 at 0, t0 and t2 at 5. Equal Z keeps the
    // order of adding, so sorting by Z has to be stable.
    EXPECT_EQ(PaintedTags(*canvas), (std::vector<const void*>{&t[3], &t[1], &t[4], &t[0], &t[2]}));

    // A changed Z index moves the child, removal takes it out, and a later
    // child of the same Z paints after the earlier ones.
    canvas->At(1)->SetZIndex(6);
    // At counts in insertion order, so index 4 is t4 although it paints third. The index 1 used
    // above is t1 for the same reason, and its new Z of 6 makes it paint last without changing its
    // index.
    canvas->Remove(*canvas->At(4));
    canvas->Add(Tagged({0, 0, 1, 1}, &t[5], 5));
    EXPECT_EQ(PaintedTags(*canvas), (std::vector<const void*>{&t[3], &t[0], &t[2], &t[5], &t[1]}));
    // Insertion order is kept apart from the paint order.
    EXPECT_EQ(canvas->At(0)->Tag(), &t[0]);
    // With t4 gone the insertion order is t0, t1, t2, t3, t5, so t3 keeps index 3 and t5 gets
    // index 4.
    EXPECT_EQ(canvas->At(3)->Tag(), &t[3]);
    EXPECT_EQ(canvas->At(4)->Tag(), &t[5]);
}

TEST(CanvasTest, RemovingManyChildrenKeepsTheirOrder) {
    std::vector<int> tags(200);
    auto canvas = Canvas::Create();
    std::vector<std::shared_ptr<RectangleShape>> shapes;
    for (int& tag : tags) {
        // The loop variable is a reference into tags, so its address minus the start of the vector
        // is its index. Z is that index modulo 3.
        shapes.push_back(Tagged({0, 0, 1, 1}, &tag, static_cast<int>(&tag - tags.data()) % 3));
        canvas->Add(shapes.back());
    }
    // Leaves the indices 1, 5, 9 and so on up to 197, which is 50 of 200, so the gaps are spread
    // over the whole list.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (i % 4 != 1) {
            EXPECT_TRUE(canvas->Remove(*shapes[i]));
        }
    // Removing a child a second time gives false, not an exception, and must leave the count
    // alone.
    EXPECT_FALSE(canvas->Remove(*shapes[0]));
    ASSERT_EQ(canvas->Count(), 50u);
    for (std::size_t k = 0; k < 50; ++k) EXPECT_EQ(canvas->At(k)->Tag(), &tags[4 * k + 1]);
    // Builds the paint order by filtering the survivors one layer at a time. Index 9 comes first,
    // as it is the first survivor with Z 0; 1 and 5 have Z 1 and 2.
    std::vector<const void*> expected;
    for (int z = 0; z < 3; ++z)
        for (std::size_t k = 0; k < 50; ++k)
            if (static_cast<int>(4 * k + 1) % 3 == z) expected.push_back(&tags[4 * k + 1]);
    EXPECT_EQ(PaintedTags(*canvas), expected);
    EXPECT_EQ(shapes[0]->Parent(), nullptr);
    EXPECT_EQ(shapes[1]->Parent(), canvas.get());
}

// Children redrawn over and over (removed, added again, some given another
// Z index between paints) keep the insertion and paint orders of a plain
// list of what is left.
TEST(CanvasTest, ChurnKeepsTheOrdersOfWhatIsLeft) {
    std::vector<int> tags(300);
    auto canvas = Canvas::Create();
    // One entry of the model the canvas is compared with. It stores its own Z, so the expected
    // order does not depend on what the shape reports.
    struct Kept {
        std::shared_ptr<RectangleShape> shape;
        int z;
    };
    std::vector<Kept> kept;  // insertion order
    // Appends to the model and the canvas in step, so an index means the same child in both. Tags
    // picked at random can repeat, which is why the insertion check compares shape addresses.
    auto add = [&](int i, int z) {
        kept.push_back({Tagged({0, 0, 1, 1}, &tags[static_cast<std::size_t>(i)], z), z});
        canvas->Add(kept.back().shape);
    };
    for (int i = 0; i < 120; ++i) add(i, i % 4);
    // A fixed seed makes a failing round repeatable. Unsigned arithmetic wraps by definition. The
    // shift drops the low bits, which have short periods in such a generator: the lowest would
    // simply alternate, and next() % 2 with it.
    unsigned seed = 5;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto rezone = [&] {
        // kept is not empty here: it starts with 120 entries, and a step of the churn takes one
        // out and puts one in.
        Kept& k = kept[next() % kept.size()];
        k.z = static_cast<int>(next() % 4);
        k.shape->SetZIndex(k.z);
    };
    for (int round = 0; round < 40; ++round) {
        // The round before this one ended with a paint, so this Z change is what upsets the order
        // before the 150 steps begin.
        if (round % 3 == 1) rezone();  // churn with the paint order unsorted
        if (round % 4 == 2) PaintedTags(*canvas);  // sorted, then unsorted halfway
        for (int k = 0; k < 150; ++k) {
            // Leaves 20 of the 150 steps to run after the change, so removals meet both states
            // within one round.
            if (round % 4 == 2 && k == 130) rezone();
            const std::size_t at = next() % kept.size();
            // A copy, since the erase below destroys the entry. Its shared pointer also keeps the
            // shape alive once the canvas lets go, so Parent can still be read.
            Kept old = kept[at];
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
            // Both routes must have the same effect. The child sits at a random index, so
            // removeProbablyLast is often given one that is not last and still has to take out
            // exactly that child.
            if (next() % 2)
                ASSERT_TRUE(canvas->Remove(*old.shape));
            else
                Control::removeProbablyLast(*old.shape, *canvas);
            ASSERT_EQ(old.shape->Parent(), nullptr);
            // In some rounds the order stays sorted until the Z change.
            const int z = round % 4 == 2 ? 3 : static_cast<int>(next() % 4);
            // Z 3 is the highest in use, so a child added with it belongs at the end of the paint
            // order. A random Z may belong in the middle.
            add(static_cast<int>(next() % tags.size()), z);
        }
        if (round % 3 == 0) rezone();
        // Odd rounds that are not multiples of 3, such as 1, 5 and 7, are not painted, so their
        // changes pile up until the walk of the next round.
        if (round % 2 == 0 || round % 3 == 0) {
            std::vector<const void*> expected;
            for (int z = 0; z < 4; ++z)
                for (const Kept& k : kept)
                    if (k.z == z) expected.push_back(k.shape->Tag());
            ASSERT_EQ(PaintedTags(*canvas), expected) << "round " << round;
        }
        ASSERT_EQ(canvas->Count(), kept.size());
        // Looks at the indices 0, 7, 14 and so on up to 119, the last one. A child lost or
        // misplaced early shifts those behind it, so sampling still notices.
        for (std::size_t i = 0; i < kept.size(); i += 7)
            ASSERT_EQ(canvas->At(i).get(), kept[i].shape.get()) << "round " << round;
    }
}

TEST(CanvasTest, AddRefusesAnElementThatIsAlreadyPlacedAndCycles) {
    auto outer = Canvas::Create();
    auto inner = Canvas::Create();
    outer->Add(inner);
    auto r = RectangleShape::Create({0, 0, 1, 1});
    inner->Add(r);
    // r already has inner as its parent, and an element has one parent at a time.
    EXPECT_THROW(outer->Add(r), Base::InvalidOperationException);
    // This and the next call would make a canvas its own ancestor, first by way of outer and then
    // directly.
    EXPECT_THROW(inner->Add(outer), Base::InvalidOperationException);
    EXPECT_THROW(inner->Add(inner), Base::InvalidOperationException);
    EXPECT_THROW(inner->Add(nullptr), Base::ArgumentNullException);
    // inner holds just r, so 0 is its one valid index. That 1 is out of range also shows that the
    // refused calls added nothing.
    EXPECT_THROW(inner->RemoveAt(1), Base::IndexOutOfRangeException);
}

TEST(CanvasTest, RemoveProbablyLastRemovesTheLastOrTheGivenChild) {
    int t[3];
    auto canvas = Canvas::Create();
    std::shared_ptr<RectangleShape> r[3];
    for (int i = 0; i < 3; ++i) canvas->Add(r[i] = Tagged({0, 0, 1, 1}, &t[i]));
    // Names the last child first, then the front one of the two that are left. In both cases the
    // named child goes, so r[1] remains.
    Control::removeProbablyLast(*r[2], *canvas);
    Control::removeProbablyLast(*r[0], *canvas);
    ASSERT_EQ(canvas->Count(), 1u);
    EXPECT_EQ(canvas->Last(), r[1].get());
    Control::removeProbablyLast(*r[0], *canvas);  // not a child: nothing
    EXPECT_EQ(canvas->Count(), 1u);
}

TEST(CanvasTest, EveryAddRemovalAndChangeReportsWhatToRepaint) {
    auto canvas = Canvas::Create();
    DamageLog log(*canvas);
    auto r = RectangleShape::Create({10, 20, 30, 40});
    canvas->Add(r);
    r->SetBox({15, 20, 30, 10});
    r->SetFill(UiColor::FromArgb(255, 1, 2, 3));
    r->SetFill(UiColor::FromArgb(255, 1, 2, 3));  // equal: nothing
    canvas->Remove(*r);
    r->SetLeft(0);  // not in a canvas: nothing
    // In order: the add, the old and the new box of SetBox, the changed fill, and the removal.
    EXPECT_EQ(log.areas, (std::vector<Rect>{{10, 20, 30, 40},
                                            {10, 20, 30, 40},
                                            {15, 20, 30, 10},
                                            {15, 20, 30, 10},
                                            {15, 20, 30, 10}}));
}

// Assigning points is setting them: the same repaints, none for equal
// points; the points are copied into the storage held.
TEST(CanvasTest, AssignedPointsChangeAPolylineAsSetPointsDoes) {
    auto canvas = Canvas::Create();
    DamageLog log(*canvas);
    auto set = PointsShape::CreatePolyline({{0, 0}, {10, 0}, {10, 10}});
    auto assigned = PointsShape::CreatePolyline({{0, 0}, {10, 0}, {10, 10}});
    // Without a stroke the bounds are those of the points alone, which the last check needs: (1,
    // 1) to (2, 2) gives {1, 1, 1, 1}.
    set->SetStrokeThickness(0);
    assigned->SetStrokeThickness(0);
    const std::vector<Point> moved{{5, 5}, {15, 5}, {15, 15}};
    canvas->Add(set);
    // Drops the report of the add, so what is compared later comes from the setters alone: the old
    // box {0, 0, 10, 10} and the new one {5, 5, 10, 10}.
    log.areas.clear();
    set->SetPoints(moved);
    set->SetPoints(moved);
    const std::vector<Rect> bySet = log.areas;
    canvas->Remove(*set);
    canvas->Add(assigned);
    log.areas.clear();
    // Kept for comparison after the assignment. Both lists have three points, so the block already
    // held is large enough.
    const Point* storage = assigned->Points().data();
    assigned->AssignPoints(moved);
    assigned->AssignPoints(moved);  // equal: nothing
    EXPECT_EQ(log.areas, bySet);
    EXPECT_EQ(log.areas.size(), 2u);
    EXPECT_EQ(assigned->Points(), moved);
    EXPECT_EQ(assigned->Points().data(), storage);
    EXPECT_EQ(assigned->Bounds(), set->Bounds());
    // A shorter list must replace the old points fully, with no third point left over.
    assigned->AssignPoints(std::vector<Point>{{1, 1}, {2, 2}});
    EXPECT_EQ(assigned->Points(), (std::vector<Point>{{1, 1}, {2, 2}}));
    EXPECT_EQ(assigned->Bounds(), (Rect{1, 1, 1, 1}));
}

TEST(CanvasTest, DamageOfANestedCanvasReachesTheRootInItsCoordinates) {
    auto root = Canvas::Create();
    auto child = Canvas::Create();
    // The render transform applies first and the placement after it; the other way round the 100
    // would be doubled as well.
    child->SetPlacement({100, 0});
    child->SetRenderTransform(Transform::Scale(2, 2));
    root->Add(child);
    DamageLog rootLog(*root);
    DamageLog childLog(*child);
    auto line = PointsShape::CreateLine({0, 0}, {10, 0});
    line->SetStrokeThickness(2);
    child->Add(line);
    // Half the thickness of 2 widens the line to x from -1 to 11 and y from -1 to 1. In the root,
    // x is doubled and moved by 100, giving 98 to 122, and y runs from -2 to 2.
    EXPECT_EQ(childLog.areas, (std::vector<Rect>{{-1, -1, 12, 2}}));
    EXPECT_EQ(rootLog.areas, (std::vector<Rect>{{98, -2, 24, 4}}));
    EXPECT_EQ(root->ContentBounds(), (Rect{98, -2, 24, 4}));

    // Moving the child canvas repaints where it was and where it is.
    rootLog.areas.clear();
    // The last two numbers are an offset that is added after scaling: -1 becomes -2 + 5 + 100 =
    // 103. An offset scaled too would give 108.
    child->SetRenderTransform({2, 2, 5, 0});
    EXPECT_EQ(rootLog.areas, (std::vector<Rect>{{98, -2, 24, 4}, {103, -2, 24, 4}}));
    EXPECT_EQ(root->ContentBounds(), (Rect{103, -2, 24, 4}));
}

TEST(CanvasTest, BoundsHoldTheStrokesOfLinesAndTheCircleOfAnArc) {
    auto polyline = PointsShape::CreatePolyline({{0, 0}, {10, 5}, {20, 0}});
    polyline->SetStrokeThickness(1);
    // Mitred corners reach up to ten half thicknesses past the points.
    EXPECT_EQ(polyline->Bounds(), (Rect{-5, -5, 30, 15}));
    auto arc = PathShape::Create(ArcSegment{{50, 50}, 10, 0, 90});
    arc->SetStrokeThickness(2);
    // The whole circle counts although the arc covers a quarter of it: 50 - 10 - 1 = 39, and 2 *
    // (10 + 1) = 22.
    EXPECT_EQ(arc->Bounds(), (Rect{39, 39, 22, 22}));
    auto text = TextShape::Create("x", Font{}, {1, 2, 3, 4});
    EXPECT_EQ(text->Bounds(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(Canvas::Create()->Bounds(), std::nullopt);
}

TEST(CanvasTest, NonFiniteShapesAreNeitherReportedNorCounted) {
    auto canvas = Canvas::Create();
    canvas->Add(RectangleShape::Create({0, 0, 10, 10}));
    DamageLog log(*canvas);
    double nan = std::numeric_limits<double>::quiet_NaN();
    // One NaN coordinate leaves out the whole shape, its finite point included; otherwise the
    // stroke around (0, 0) would widen the content bounds.
    auto bad = PointsShape::CreatePolyline({{0, 0}, {nan, 5}});
    canvas->Add(bad);
    canvas->Add(RectangleShape::Create({std::numeric_limits<double>::infinity(), 0, 1, 1}));
    EXPECT_TRUE(log.areas.empty());
    EXPECT_EQ(canvas->ContentBounds(), (Rect{0, 0, 10, 10}));
    // Turning finite again reports the new place only.
    bad->SetPoints({{0, 0}, {20, 5}});
    // One report, as the shape had no finite place to repaint before. Its new bounds, 5 wider than
    // the points on each side, also cover the 10 by 10 rectangle, while the infinite one is still
    // left out.
    ASSERT_EQ(log.areas.size(), 1u);
    EXPECT_EQ(canvas->ContentBounds(), (Rect{-5, -5, 30, 15}));
}

TEST(CanvasTest, ADestroyedCanvasLetsGoOfItsChildren) {
    auto r = RectangleShape::Create({0, 0, 1, 1});
    {
        auto canvas = Canvas::Create();
        canvas->Add(r);
    }
    // r outlives the canvas here, so a parent pointer left behind would dangle, and the Add below
    // would meet a shape that still counts as placed.
    EXPECT_EQ(r->Parent(), nullptr);
    auto other = Canvas::Create();
    other->Add(r);
    other->Clear();
    EXPECT_EQ(other->Count(), 0u);
    EXPECT_EQ(r->Parent(), nullptr);
}

// A scrolled area: the clip cuts the bounds; moving the content and its
// clip together keeps the children where they are.
TEST(CanvasTest, AClipCutsTheBoundsAndMovesWithTheContent) {
    auto root = Canvas::Create();
    auto area = Canvas::Create();
    area->Add(RectangleShape::Create({0, 0, 100, 400}));
    root->Add(area);
    EXPECT_EQ(area->Bounds(), (Rect{0, 0, 100, 400}));
    DamageLog log(*root);
    // The clip is in the area's own coordinates. The bounds before and after are both reported,
    // since what now lies outside the clip has to be painted over.
    area->SetClip(Rect{0, 0, 100, 50});
    EXPECT_EQ(area->Bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(log.areas, (std::vector<Rect>{{0, 0, 100, 400}, {0, 0, 100, 50}}));
    area->SetClip(Rect{0, 0, 100, 50});  // equal: nothing
    EXPECT_EQ(log.areas.size(), 2u);

    // The content moves up by 120 and the clip down by 120 within it, so the visible part stays at
    // 120 - 120 = 0. Changing one without the other would move that part.
    area->SetPlacement({0, -120});
    area->SetClip(Rect{0, 120, 100, 50});
    EXPECT_EQ(area->Bounds(), (Rect{0, 0, 100, 50}));
    // ContentBounds ignores the area's own clip and placement.
    EXPECT_EQ(area->ContentBounds(), (Rect{0, 0, 100, 400}));
    // A clip beside the content shows nothing, and no clip shows it all.
    area->SetClip(Rect{200, 0, 10, 10});
    EXPECT_EQ(area->Bounds(), std::nullopt);
    area->SetClip(std::nullopt);
    EXPECT_EQ(area->Bounds(), (Rect{0, -120, 100, 400}));
}

TEST(CanvasTest, AnImageIsABoxThatRepaintsWhenItsPictureChanges) {
    // The two pictures differ in nothing but their address, which is enough for the setter to tell
    // them apart.
    struct Fake : Picture {};
    const auto first = std::make_shared<Fake>(), second = std::make_shared<Fake>();
    auto canvas = Canvas::Create();
    auto image = ImageShape::Create(first, {10, 20, 30, 40});
    EXPECT_EQ(image->Kind(), ElementKind::Image);
    canvas->Add(image);
    DamageLog log(*canvas);
    image->SetPicture(first);
    image->SetPicture(second);
    EXPECT_EQ(image->Picture(), second);
    // A new picture leaves the box where it was, so there is one report, not one for an old and
    // one for a new place.
    EXPECT_EQ(log.areas, (std::vector<Rect>{{10, 20, 30, 40}}));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
