/*
 * Tests pipe links from the stored route to the painted elements: how a route becomes an outline
 * with mitres and caps, how drawings reuse elements, and how dragging, connecting, undo and
 * failures change the route. The layer holds the stored polygon, while the pipe works on a clone
 * of it that must agree with it again after each undo or rollback. The first and last points of a
 * route are not drawn, so (-20, 0), (0, 0), (100, 0), (120, 0) is one part from (0, 0) to (100,
 * 0). Tests without nodes set such routes by hand; the others let the router make them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LinkTestSupport.h"
#include "basis/base/Guarded.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Connecting::PointD;
using Controls::ModifierKeys;
using Controls::MouseButtons;
using States = std::vector<std::int32_t>;

struct PipeTest : ::testing::Test {
    ShownGraph g;
    // A pipe with no ends, drawn along the route it is given.
    std::shared_ptr<TestPipeLink> Loose(Layers::PolygonalCurvePtr route, bool caps = false) {
        auto pipe = Make<TestPipeLink>(PipeLinkKind());
        pipe->startCap = pipe->endCap = caps;
        pipe->PolygonalLayer().SetPolygon(std::move(route));
        return pipe;
    }
    // Two plain nodes apart on a diagonal, joined by a routed pipe.
    std::shared_ptr<TestPipeLink> Routed() {
        auto a = g.Plain(0, 0), b = g.Plain(200, 100);
        return g.Pipe(*a, *b);
    }
    // Picks the elements of kind Polyline, which are the outer lines of the pipe. The pointers are
    // borrowed, so the drawing must stay shown while they are used.
    static std::vector<Controls::PointsShape*> Lines(Controls::Canvas& canvas) {
        std::vector<Controls::PointsShape*> lines;
        canvas.ForEachInPaintOrder([&](const Controls::Element& e) {
            auto* s = dynamic_cast<const Controls::PointsShape*>(&e);
            if (s != nullptr && s->Kind() == Controls::ElementKind::Polyline)
                lines.push_back(const_cast<Controls::PointsShape*>(s));
        });
        return lines;
    }
};

// What a canvas shows of a pipe: each element's kind, points and look.
std::string Drawn(Controls::Canvas& canvas) {
    // Equal strings mean the same elements in the same paint order. For stroke, fill and tag only
    // their presence is written, so a change of colour would not show. The cast to a reference
    // throws on an element that is not a PointsShape.
    std::string out;
    canvas.ForEachInPaintOrder([&](const Controls::Element& e) {
        const auto& s = dynamic_cast<const Controls::PointsShape&>(e);
        out += std::to_string(static_cast<int>(s.Kind())) + " z" + std::to_string(s.ZIndex()) +
               " w" + std::to_string(s.StrokeThickness()) + (s.Stroke() ? " stroke" : "") +
               (s.Fill() ? " fill" : "") + (s.Tag() ? " tag" : "") + " dash";
        for (double d : s.StrokeDashArray()) out += " " + std::to_string(d);
        for (const auto& p : s.Points())
            out += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
        out += "\n";
    });
    return out;
}

// A redrawn pipe sets up the elements of its last drawing again: what it
// shows is what a new drawing shows, a drawing shown at once in a second
// view has elements of its own, and an element still held elsewhere is not
// taken back.
TEST_F(PipeTest, ARedrawnPipeShowsWhatANewDrawingShows) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 120}}));
    const Controls::Renderable drawing = pipe->DiagramComponent().Render();
    auto first = Controls::Canvas::Create(), second = Controls::Canvas::Create();
    auto shown = drawing.Show(*first);
    ASSERT_EQ(first->Count(), 3u);
    // The shared pointer keeps one element in use after the dispose, while the plain pointer
    // beside it adds no owner. So the drawing may set up the second again but not the first.
    const std::shared_ptr<Controls::Element> held = first->At(1);
    const Controls::Element* kept = first->At(2).get();
    shown.Dispose();
    pipe->PolygonalLayer().SetPolygon(Route({{-20, 0}, {0, 0}, {60, 0}, {60, 80}, {60, 100}}));
    pipe->RoutingParameter().IsFixing = true;
    // Step 0 draws with fixing on and expects dashes; step 1 draws solid lines along the route set
    // at the end of step 0.
    for (int step = 0; step < 2; ++step) {
        auto again = drawing.Show(*first);
        // Shown while the first view still has its elements, so this view cannot borrow them.
        auto fresh = drawing.Show(*second);
        ASSERT_EQ(first->Count(), 3u);
        EXPECT_EQ(first->At(2).get(), kept);  // set up again
        EXPECT_EQ(Drawn(*first), Drawn(*second));
        // Drawn writes the dash lengths right after the word, so a dashed line gives "dash 3" and
        // a solid one "dash (".
        EXPECT_EQ(Drawn(*first).find("dash 3") != std::string::npos, step == 0);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NE(first->At(i).get(), held.get());
            EXPECT_EQ(first->At(i)->Parent(), first.get());
            EXPECT_EQ(second->At(i)->Parent(), second.get());
        }
        again.Dispose();
        fresh.Dispose();
        EXPECT_EQ(first->Count(), 0u);
        // Back to solid lines along another route: a kept dashed line must
        // not stay dashed.
        pipe->RoutingParameter().IsFixing = false;
        pipe->PolygonalLayer().SetPolygon(Route({{-20, 0}, {0, 0}, {80, 0}, {80, 40}, {80, 60}}));
    }
    EXPECT_EQ(held->Parent(), nullptr);
}

// The caps too: a redraw sets up the kept cap elements (and copies the new
// points into the storage they have), shows what a new drawing shows, and a
// route that loses a cap drops its elements.
TEST_F(PipeTest, ARedrawnPipeSetsUpItsCapsAgain) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {120, 0}}), true);
    const Controls::Renderable drawing = pipe->DiagramComponent().Render();
    auto first = Controls::Canvas::Create(), second = Controls::Canvas::Create();
    auto shown = drawing.Show(*first);
    ASSERT_EQ(first->Count(), 7u);  // interior, two outer lines, two caps of two
    // Elements 0 to 2 are the interior and the outer lines, so 3 is the first cap element.
    const Controls::Element* cap = first->At(3).get();
    shown.Dispose();
    pipe->PolygonalLayer().SetPolygon(Route({{-20, 0}, {0, 0}, {60, 0}, {60, 80}, {60, 100}}));
    auto again = drawing.Show(*first);
    auto fresh = drawing.Show(*second);
    ASSERT_EQ(first->Count(), 7u);
    EXPECT_EQ(first->At(3).get(), cap);
    EXPECT_EQ(Drawn(*first), Drawn(*second));
    again.Dispose();
    fresh.Dispose();
    pipe->startCap = false;
    pipe->PolygonalLayer().SetPolygon(Route({{-20, 0}, {0, 0}, {80, 0}, {80, 40}, {80, 60}}));
    again = drawing.Show(*first);
    fresh = drawing.Show(*second);
    ASSERT_EQ(first->Count(), 5u);
    EXPECT_EQ(Drawn(*first), Drawn(*second));
}

TEST_F(PipeTest, TheWeightsGiveTheWidthsOfThePipeAndItsCaps) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {120, 0}}));
    EXPECT_EQ(pipe->SideWeight(), 5);
    EXPECT_EQ(pipe->SideOffset(), 2);
    EXPECT_EQ(pipe->GetDeltaBounds(), 3.5);
    EXPECT_DOUBLE_EQ(pipe->CapBase(), 18.8);
    EXPECT_DOUBLE_EQ(pipe->CapLength(), 9.8);
    // Without an interior the offset is 0, although (0 + 2) / 2 would be 1, and the side weight is
    // the exterior weight alone.
    pipe->PolygonalLayer().SetInteriorWeight(0);
    pipe->PolygonalLayer().SetExteriorWeight(2);
    EXPECT_EQ(pipe->SideOffset(), 0);
    EXPECT_EQ(pipe->SideWeight(), 2);
    // (4 + 1) / 2 in whole units.
    pipe->PolygonalLayer().SetInteriorWeight(4);
    pipe->PolygonalLayer().SetExteriorWeight(1);
    EXPECT_EQ(pipe->SideOffset(), 2);
}

TEST_F(PipeTest, TheTwoEntriesAtABendCarryTheSameMitre) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 120}}));
    ASSERT_TRUE(pipe->IsOutlineValid());
    // Each part has an entry for each of its two ends, so entries 1 and 2 both stand for the bend
    // at (100, 0). The offsets of the two parts, (0, 2) and (-2, 0), add up there to (-2, 2). Were
    // the entries to differ, the outer lines would not meet at the corner.
    ASSERT_EQ(pipe->OutlineCount(), 4);
    EXPECT_EQ(pipe->OutlineCenter(0), (PointD{0, 0}));
    EXPECT_EQ(pipe->OutlineOffset(0), (PointD{0, 2}));
    EXPECT_EQ(pipe->OutlineCenter(1), (PointD{100, 0}));
    EXPECT_EQ(pipe->OutlineCenter(2), (PointD{100, 0}));
    EXPECT_EQ(pipe->OutlineOffset(1), (PointD{-2, 2}));
    EXPECT_EQ(pipe->OutlineOffset(2), (PointD{-2, 2}));
    EXPECT_EQ(pipe->OutlineCenter(3), (PointD{100, 100}));
    EXPECT_EQ(pipe->OutlineOffset(3), (PointD{-2, 0}));
    // A doubled point (the router leaves them) is a part of no length.
    auto doubled = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 120}}));
    // Six points make three parts, but the one from (100, 0) to (100, 0) adds no entries, and the
    // mitre comes from the parts on either side of it.
    ASSERT_EQ(doubled->OutlineCount(), 4);
    EXPECT_EQ(doubled->OutlineOffset(2), (PointD{-2, 2}));
    // Two parts in one line keep their unmitred offsets.
    auto straight = Loose(Route({{-20, 0}, {0, 0}, {50, 0}, {100, 0}, {120, 0}}));
    ASSERT_EQ(straight->OutlineCount(), 4);
    // Adding the two offsets as at a bend would give (0, 4) and push the line out at (50, 0).
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(straight->OutlineOffset(i), (PointD{0, 2})) << i;
}

TEST_F(PipeTest, CapsCutThePipeAndAPartInsideACapIsNotDrawn) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {100, 0}, {120, 0}}), true);
    ASSERT_EQ(pipe->OutlineCount(), 2);
    // The cap length of 9.8 is cut from both ends, which leaves 9.8 to 90.2 of the part.
    EXPECT_DOUBLE_EQ(pipe->OutlineCenter(0).X, 9.8);
    EXPECT_DOUBLE_EQ(pipe->OutlineCenter(1).X, 100 - 9.8);
    ASSERT_TRUE(pipe->IsStartCapValid());
    ASSERT_TRUE(pipe->IsEndCapValid());
    // The start tip points back to the first drawn point, the end tip forward.
    EXPECT_NEAR(pipe->StartCap()[2].X, 0, 1e-12);
    EXPECT_NEAR(pipe->EndCap()[2].X, 100, 1e-12);
    // The caps meet the outer lines at the side offset.
    EXPECT_NEAR(std::abs(pipe->StartCap()[0].Y), 2, 1e-12);
    // Half the cap base, 18.8 / 2.
    EXPECT_NEAR(std::abs(pipe->StartCap()[1].Y), 9.4, 1e-12);

    auto bent = Loose(Route({{-20, 0}, {0, 0}, {5, 0}, {5, 100}, {5, 120}}), true);
    // The start cap covers the whole first part, which is 5 long, so that part has no entries. The
    // remaining 9.8 - 5 = 4.8 is cut from the next part, which therefore starts at (5, 4.8).
    ASSERT_EQ(bent->OutlineCount(), 2);
    EXPECT_NEAR(bent->OutlineCenter(0).X, 5, 1e-12);
    EXPECT_NEAR(bent->OutlineCenter(0).Y, 4.8, 1e-12);
}

TEST_F(PipeTest, APolylineOfFewerThanFourPointsIsNoCurve) {
    // Three points less the undrawn one at either end leave a single point, which makes no part.
    auto pipe = Loose(Route({{0, 0}, {10, 0}, {20, 0}}), true);
    EXPECT_EQ(pipe->ConnectingCurve(), nullptr);
    EXPECT_FALSE(pipe->IsOutlineValid());
    EXPECT_FALSE(pipe->IsStartCapValid());
    EXPECT_FALSE(pipe->IsEndCapValid());
    EXPECT_EQ(pipe->Manipulator().Location(), Geometric::Point::Empty());
    // With no curve there is nothing to move, so a mode and a location must be accepted without
    // any effect.
    pipe->Manipulator().SetMode(1);
    pipe->Manipulator().SetLocation({5, 5});
    EXPECT_EQ(pipe->Manipulator().Location(), Geometric::Point::Empty());
}

TEST_F(PipeTest, TheOutlineCacheGrowsOnlyWhenTooSmall) {
    auto pipe = Loose(Route({{-20, 0}, {0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {100, 120}}));
    // Seven points less the two undrawn ones give four parts, and two entries for each make 8. The
    // shorter route needs 2 but keeps the room, so the count and not the capacity tells which
    // entries are in use.
    EXPECT_EQ(pipe->OutlineCapacity(), 8u);
    pipe->PolygonalLayer().SetPolygon(Route({{-20, 0}, {0, 0}, {100, 0}, {120, 0}}));
    EXPECT_EQ(pipe->OutlineCapacity(), 8u);
    EXPECT_EQ(pipe->OutlineCount(), 2);
}

TEST_F(PipeTest, SnappingTakesTheNearestOfGridAndVerticesUnlessAltIsHeld) {
    auto pipe = Loose(Route({{11, -20}, {11, 0}, {11, 50}, {40, 50}, {40, 70}}));
    // Grid lines lie at multiples of 5. In x, 12 is 2 from the grid line at 10 but 1 from the
    // vertex at 11, so the vertex wins; 37 is 2 from 35 but 3 from the vertex at 40, so the grid
    // wins.
    EXPECT_EQ(pipe->ClosestPointTo({12, 50}), (PointD{11, 50}));
    EXPECT_EQ(pipe->ClosestPointTo({37, 52}), (PointD{35, 50}));
    EXPECT_EQ(pipe->ClosestPointTo({39, 52}), (PointD{40, 50}));
    EXPECT_EQ(pipe->ClosestPointTo({26, 31}), (PointD{25, 30}));

    auto routed = Routed();
    const Connecting::PolygonalCurve& w = routed->WorkingPolyline();
    std::int32_t edge = -1;
    // Looks for a vertical edge longer than 20 whose ends are both at least two points away from
    // the ends of the route. The last match wins; with none, edge stays -1 and the assertion stops
    // the test before it is used as an index.
    for (std::int32_t i = 2; i + 3 < w.Count(); ++i)
        if (w.X(i) == w.X(i + 1) && std::abs(w.Y(i + 1) - w.Y(i)) > 20) edge = i;
    ASSERT_GE(edge, 1);
    const double x = w.X(edge), y = (w.Y(edge) + w.Y(edge + 1)) / 2;
    Drive d(*routed);
    ASSERT_TRUE(d.Move(x, y));
    ASSERT_NE(routed->Handler(), nullptr);
    EXPECT_EQ(routed->Handler()->Kind(), Connecting::IPolygonalHandler::VerticalKind);
    EXPECT_EQ(routed->DiagramComponent().Cursor(), Controls::DiagramCursor::SizeWE);
    d.Press(x, y);
    d.Move(x + 7.3, y, MouseButtons::Left, ModifierKeys::Alt);
    // w refers to the pipe's own working polyline, so the drag shows in it at once. The next move
    // has the same position without Alt and must snap, so the key counts for each move anew.
    EXPECT_EQ(w.X(edge), x + 7.3);
    EXPECT_TRUE(routed->IsDragged());
    d.Move(x + 7.3, y, MouseButtons::Left);
    EXPECT_EQ(std::fmod(w.X(edge), 5), 0);
    d.Release(x + 7.3, y);
    EXPECT_FALSE(routed->IsDragged());
    EXPECT_FALSE(g.IsOperationOpen());
}

TEST_F(PipeTest, APipeFromEmptySpaceToEmptySpaceGetsTwoFreeEnds) {
    auto pipe = Make<TestPipeLink>(PipeLinkKind());
    g.graph->Prototypes().Add(*pipe);
    StateRecord record(*pipe);
    Drive d(*pipe);
    d.Move(12, 13);
    // On the grid of 5, 12 goes to 10 and 13 to 15; the release at (101, 52) below likewise gives
    // (100, 50).
    EXPECT_EQ(pipe->Mark().Center(), (PointD{10, 15}));
    EXPECT_TRUE(d.Press(12, 13));
    d.Move(101, 52, MouseButtons::Left);
    // Shift while the target end is placed keeps the route's shape and
    // dashes the outer lines.
    d.Key(Controls::Key::Shift);
    EXPECT_TRUE(pipe->RoutingParameter().IsFixing);
    {
        auto canvas = Controls::Canvas::Create();
        // Keeps the drawing in the canvas while the borrowed pointers from Lines are read.
        Base::Subscription shown = pipe->DiagramComponent().Render().Show(*canvas);
        const auto lines = Lines(*canvas);
        ASSERT_EQ(lines.size(), 2u);
        for (auto* line : lines) EXPECT_EQ(line->StrokeDashArray(), (std::vector<double>{3, 4}));
    }
    d.Key(Controls::Key::Shift, false);
    EXPECT_TRUE(d.Release(101, 52));
    EXPECT_EQ(record.states, (States{3, 4, 1}));
    ASSERT_NE(pipe->SourceNode(), nullptr);
    ASSERT_NE(pipe->TargetNode(), nullptr);
    auto center = [](Graphs::Node* n) { return static_cast<RectangleNode*>(n)->Center(); };
    EXPECT_EQ(center(pipe->SourceNode()), (Geometric::Point{10, 15}));
    EXPECT_EQ(center(pipe->TargetNode()), (Geometric::Point{100, 50}));
    EXPECT_FALSE(pipe->IsPrototype());
    EXPECT_FALSE(pipe->SourceNode()->IsPrototype());
    EXPECT_EQ(pipe->SourceNode()->GraphOrNull(), g.graph.get());
    EXPECT_NE(pipe->ConnectingCurve(), nullptr);
    // Leaving the node clears the fixing.
    pipe->RoutingParameter().IsFixing = true;
    d.Leave();
    EXPECT_FALSE(pipe->RoutingParameter().IsFixing);
}

TEST_F(PipeTest, PolygonIsTheLayersOwnObjectAndTheWorkingPolylineAClone) {
    auto pipe = Routed();
    EXPECT_EQ(pipe->Polygon(), pipe->PolygonalLayer().Polygon());
    EXPECT_NE(&pipe->WorkingPolyline(), pipe->Polygon().get());
    EXPECT_EQ(pipe->WorkingPolyline().GetDescriptor(), pipe->Polygon()->GetDescriptor());
    auto replaced = Route({{-20, 0}, {0, 0}, {100, 0}, {120, 0}});
    // Cleared so that the single undo below takes back the new polygon and not the connecting of
    // the pipe.
    g.history.Clear();
    pipe->PolygonalLayer().SetPolygon(replaced);
    EXPECT_EQ(pipe->Polygon(), pipe->PolygonalLayer().Polygon());
    g.history.Undo();
    EXPECT_NE(pipe->Polygon(), replaced);
    EXPECT_EQ(pipe->Polygon(), pipe->PolygonalLayer().Polygon());
    EXPECT_EQ(pipe->WorkingPolyline().GetDescriptor(), pipe->Polygon()->GetDescriptor());
}

TEST_F(PipeTest, ACopyTakesItsOwnPolygonFromItsLayer) {
    auto pipe = Routed();
    auto copy = Make<TestPipeLink>(PipeLinkKind());
    copy->UnsafeCopyContents(*pipe);
    EXPECT_EQ(copy->Polygon(), copy->PolygonalLayer().Polygon());
    // With a shared object, a change to one pipe's route in place would alter the other's too.
    EXPECT_NE(copy->Polygon(), pipe->Polygon());
    EXPECT_EQ(copy->Polygon()->GetDescriptor(), pipe->Polygon()->GetDescriptor());
    EXPECT_EQ(copy->WorkingPolyline().GetDescriptor(), pipe->Polygon()->GetDescriptor());
    EXPECT_NE(copy->ConnectingCurve(), nullptr);
}

TEST_F(PipeTest, TheManipulatorMovesOnlyWhenItCanAndARollbackRestoresTheRoute) {
    auto pipe = Routed();
    int reallocated = 0;
    auto r = pipe->GeometricComponent().Reallocated().Subscribe(
        [&](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) { ++reallocated; });
    auto& m = pipe->Manipulator();
    const Geometric::Point at = m.Location();
    // Neither of the two calls may reroute the pipe: this one has a new place but mode 0, the next
    // has mode 4 but the present place.
    m.SetLocation({at.X + 20, at.Y});  // mode 0
    m.SetMode(4);
    m.SetLocation(at);  // where it is
    EXPECT_EQ(reallocated, 0);
    EXPECT_EQ(m.Location(), at);

    const Connecting::PolygonalDescriptor stored = pipe->Polygon()->GetDescriptor();
    // Driven with false, the move is not kept: the route must equal the copy taken before, while
    // the counter proves that it was rerouted in between.
    pipe->DriveManipulator(4, {at.X + 20, at.Y + 20}, false);
    EXPECT_EQ(pipe->WorkingPolyline().GetDescriptor(), stored);
    EXPECT_FALSE(pipe->IsDragged());
    EXPECT_GT(reallocated, 0);
}

TEST_F(PipeTest, AFailingRouteNeverLeavesUpdatingThePolygonOpen) {
    std::vector<std::string> reports;
    // Declared after reports and so destroyed before it, which keeps the callback from writing to
    // a dead vector.
    Base::ErrorReporterScope reporter(
        [&](const Base::ErrorReport& e) { reports.push_back(e.Message); });
    auto pipe = Routed();
    pipe->failOnPolygon = true;
    // Called directly, the failure reaches the caller as an exception; in the drag below it ends
    // up in reports instead. In both cases no operation may stay open.
    EXPECT_THROW(pipe->GeometricComponent().Reallocate(), std::runtime_error);
    EXPECT_FALSE(g.IsOperationOpen());
    // Through the pointer: the error is reported, the drag's operation cancelled.
    const Connecting::PolygonalCurve& w = pipe->WorkingPolyline();
    const double x = (w.X(1) + w.X(2)) / 2, y = (w.Y(1) + w.Y(2)) / 2;
    Drive d(*pipe);
    d.Move(x, y);
    d.Press(x, y);
    d.Move(x, y + 10, MouseButtons::Left);
    d.Release(x, y + 10);
    EXPECT_FALSE(reports.empty());
    EXPECT_FALSE(g.IsOperationOpen());
    EXPECT_EQ(pipe->State(), ConnectionState::Connected);
}

// A move of both ends reroutes the pipe twice inside one group.  Undo and
// redo bring back each route exactly, also where the connection fixed the
// manipulator of the layer's own polyline in place.
TEST_F(PipeTest, UndoAndRedoOfAMoveOfBothEndsGiveBackEachRouteExactly) {
    using Descriptor = Connecting::PolygonalDescriptor;
    auto a = g.Plain(0, 0), b = g.Plain(200, 100);
    const auto given = Route({{-20, 0}, {0, 0}, {60, 0}, {60, 80}, {60, 100}});
    auto pipe = Make<TestPipeLink>(PipeLinkKind());
    pipe->PolygonalLayer().SetPolygon(given);
    g.Add(pipe);
    g.history.Clear();
    pipe->SetSourceNode(a.get());
    pipe->SetTargetNode(b.get());
    const Descriptor connected = pipe->Polygon()->GetDescriptor();
    // Makes sure that the run covers a polyline whose manipulator was fixed by connecting; without
    // this the test could pass and miss that case.
    ASSERT_TRUE(connected.IsManipulatorFixed);
    // Takes both nodes through the phases of a move by hand. Both movers finish a phase before
    // either enters the next, and the new locations are set between Prepare and Update. The
    // operation around it all makes the move a single undo step.
    const auto move = [&](double dx) {
        std::vector<Geometric::IMovingTarget*> movers;
        for (TestPlainNode* n : {a.get(), b.get()})
            movers.push_back(&dynamic_cast<Geometric::IMovable&>(n->GeometricComponent()).Mover());
        const auto pass = [&](Geometric::MovingPhase phase) {
            for (auto* m : movers) m->SetPhase(phase);
        };
        g.graph->BeginOperation("moving");
        pass(Geometric::MovingPhase::Init());
        pass(Geometric::MovingPhase::Prepare());
        for (auto* m : movers) m->SetLocation({m->Location().X + dx, m->Location().Y});
        pass(Geometric::MovingPhase::Update());
        pass(Geometric::MovingPhase::Commit());
        pass(Geometric::MovingPhase::Zero());
        g.graph->EndOperation();
    };
    move(30);
    const Descriptor moved = pipe->Polygon()->GetDescriptor();
    // With equal routes the checks below could not tell an undo from no change at all.
    ASSERT_NE(moved, connected);
    // Callers pass their own __LINE__, so a failure names the step that called and not just a line
    // in here.
    const auto expect = [&](const Descriptor& d, int line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(pipe->Polygon(), pipe->PolygonalLayer().Polygon());
        EXPECT_EQ(pipe->Polygon()->GetDescriptor(), d);
        EXPECT_EQ(pipe->WorkingPolyline().GetDescriptor(), d);
    };
    // The second round shows that an undo and a redo leave the recorded routes as they were.
    for (int round = 0; round < 2; ++round) {
        g.history.Undo();
        expect(connected, __LINE__);
        g.history.Redo();
        expect(moved, __LINE__);
    }
    // The whole history back and forth, through the connection again.
    while (g.history.CanUndo()) g.history.Undo();
    // The route with every step undone, before either end was connected; the second way back must
    // reach it again.
    const Descriptor first = pipe->Polygon()->GetDescriptor();
    while (g.history.CanRedo()) g.history.Redo();
    expect(moved, __LINE__);
    // One undo takes back the whole move, although both ends rerouted the pipe.
    g.history.Undo();
    expect(connected, __LINE__);
    while (g.history.CanUndo()) g.history.Undo();
    expect(first, __LINE__);
    g.history.Redo();
    while (g.history.CanRedo()) g.history.Redo();
    expect(moved, __LINE__);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
