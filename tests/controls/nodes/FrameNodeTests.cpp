/*
 * The tests cover a framed node from its bounds and resize handles to what it puts on a canvas.
 * Mouse input goes straight to the node's diagram component, whose state passes from idle over
 * hovering to an active resize and back; the press relies on the handle found by the move before
 * it. Drags snap to a grid of 5 unless Alt is held, and a change of the rectangle can be undone.
 * What is drawn is read back from a canvas and lasts as long as the object returned by Show. The
 * expected numbers come mostly from one node at (100, 100), 40 wide and 20 high.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "basis/base/Errors.h"
#include "diagrams/rendering/Layering.h"
#include "NodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Controls::DiagramCursor;
using Controls::MouseButtons;
using Controls::ModifierKeys;

struct FrameNodeTest : ::testing::Test {
    FrameNodeTest() : node(Make<TestShapeNode>(ShapeKind())) {
        // The rectangle is set before the node joins the graph, so that the graph's log starts
        // without this change. The undo test counts on finding just its own.
        node->SetRectangle(100, 100, 40, 20);
        g.Add(node);
    }
    FrameNode::SubDiagramComponent& Component() {
        // The cast is to a reference: a component of another kind throws here instead of giving a
        // null to be followed later.
        return dynamic_cast<FrameNode::SubDiagramComponent&>(node->DiagramComponent());
    }
    // The move reaches the component directly, with no search for the node under the pointer, so
    // points outside the node can be used as well.
    void Move(double x, double y, MouseButtons b = MouseButtons::None,
              ModifierKeys m = ModifierKeys::None) {
        Pointer p(x, y, b, m);
        Component().MouseMove(p.args);
    }
    LoggedGraph g;
    std::shared_ptr<TestShapeNode> node;
};

TEST(FrameBoundsTest, TheBoundsHoldTheDrawingsRoom) {
    auto plain = Make<TestPlainNode>(PlainKind());
    plain->SetRectangle(100, 100, 40, 20);
    // A frame keeps one unit of room on each side: 100 - 1 = 99 and 40 + 2 = 42.
    EXPECT_EQ(plain->GeometricComponent().Bounds(), (Geometric::Rect{99, 99, 42, 22}));
    auto shape = Make<TestShapeNode>(ShapeKind());
    shape->SetRectangle(100, 100, 40, 20);
    shape->ShapeLayer().SetBorderWeight(3);  // reallocates: offsets 3 / 2 = 1
    // The one unit and the whole-number half of the border make two on each side: 98, and 40 + 4 =
    // 44.
    EXPECT_EQ(shape->GeometricComponent().Bounds(), (Geometric::Rect{98, 98, 44, 24}));
    // The connection point is the middle of the rectangle itself, untouched by the extra room.
    EXPECT_EQ(plain->Entry().Center(), (Connecting::PointD{120, 110}));
    // A frame draws nothing of its own, selected or not.
    auto canvas = Controls::Canvas::Create();
    auto shown = plain->DiagramComponent().Render().Show(*canvas);
    EXPECT_EQ(canvas->Count(), 0u);
}

TEST_F(FrameNodeTest, HoverFindsTheHandles) {
    EXPECT_EQ(Component().State(), ResizingState::None);
    // Selection is what wakes the handles: the state goes from None, where moves are ignored, to
    // Idle.
    node->SetIsSelected(true);
    EXPECT_EQ(Component().State(), ResizingState::Idle);
    // The handles are small areas around the corners and the middles of the edges. The point (110,
    // 101) is on the top edge but between two handles, so it finds none. The cases run on one
    // component, so the state also has to fall back to Idle after a hover.
    const struct {
        double x, y;
        ResizingState state;
        bool handled;
    } cases[] = {
        {100, 110, ResizingState::HoverW, true},   {101.5, 100, ResizingState::HoverNW, true},
        {120, 101, ResizingState::HoverN, true},   {110, 101, ResizingState::Idle, false},
        {140, 120, ResizingState::HoverSE, true},  {120, 119, ResizingState::HoverS, true},
        {141, 110, ResizingState::HoverE, true},   {120, 110, ResizingState::Idle, false},
    };
    for (const auto& c : cases) {
        Pointer p(c.x, c.y);
        Component().MouseMove(p.args);
        EXPECT_EQ(Component().State(), c.state) << c.x << ", " << c.y;
        // The move counts as handled just over a handle; elsewhere it is left for others to use.
        EXPECT_EQ(p.event.Handled, c.handled) << c.x << ", " << c.y;
    }
}

TEST_F(FrameNodeTest, DraggingTheEastHandleSnapsUnlessAltIsHeld) {
    node->SetIsSelected(true);
    // The move has to come before the press, since pressing turns the handle being hovered into
    // the active one.
    Move(140, 110);
    ASSERT_EQ(Component().State(), ResizingState::HoverE);
    Pointer down(140, 110, MouseButtons::Left);
    Component().MouseDown(down.args);
    EXPECT_TRUE(down.event.Handled);
    EXPECT_EQ(Component().State(), ResizingState::ActiveE);
    EXPECT_TRUE(Component().MouseCaptured());
    EXPECT_TRUE(Component().IsResizing());
    EXPECT_EQ(Component().Cursor(), DiagramCursor::SizeWE);

    // Seven units to the right snap to 5, hence a width of 45.
    Move(147, 110, MouseButtons::Left);
    EXPECT_EQ(node->Width(), 45);
    // The width is put back so that the next move is told apart from the snapped one. The size is
    // taken from where the drag began, so the same pointer place with Alt gives 40 + 7 = 47.
    node->SetWidth(40);
    Move(147, 110, MouseButtons::Left, ModifierKeys::Alt);
    EXPECT_EQ(node->Width(), 47);

    Pointer up(147, 110);
    Component().MouseUp(up.args);
    EXPECT_TRUE(up.event.Handled);
    EXPECT_EQ(Component().State(), ResizingState::Idle);
    // The capture must end with the release, or the node would go on taking the mouse after the
    // drag.
    EXPECT_FALSE(Component().MouseCaptured());
    EXPECT_FALSE(Component().IsResizing());
}

TEST_F(FrameNodeTest, AResizeIsOneUndoableRectangleChange) {
    node->SetIsSelected(true);
    Move(140, 120);
    Pointer down(140, 120, MouseButtons::Left);
    Component().MouseDown(down.args);
    ASSERT_EQ(Component().State(), ResizingState::ActiveSE);
    Move(151, 131, MouseButtons::Left);  // the diagonal: 11 snaps to 10
    // Both sides change through one rectangle, not as a width and then a height. That is why the
    // log holds a single entry and one Undo restores the whole.
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{100, 100, 50, 30}));
    EXPECT_EQ(g.Logged<RectangleNodeLogging::RectangleChanging>().size(), 1u);
    g.reg->log.Undo();
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{100, 100, 40, 20}));
}

TEST_F(FrameNodeTest, ResizesThatWouldTurnTheNodeInsideOutAreIgnored) {
    node->SetIsSelected(true);
    Move(120, 120);
    Pointer down(120, 120, MouseButtons::Left);
    Component().MouseDown(down.args);
    ASSERT_EQ(Component().State(), ResizingState::ActiveS);
    // The pointer is 50 above the handle, more than the height of 20, so the height would fall
    // below zero. The move is dropped but the drag stays active, and the next good move works: 11
    // snaps to 10 and the height becomes 30.
    Move(120, 70, MouseButtons::Left);
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{100, 100, 40, 20}));
    EXPECT_EQ(Component().State(), ResizingState::ActiveS);
    Move(120, 131, MouseButtons::Left);
    EXPECT_EQ(node->Height(), 30);
}

TEST_F(FrameNodeTest, AnUnselectedNodeIgnoresTheHandles) {
    Move(140, 110);
    EXPECT_EQ(Component().State(), ResizingState::None);
    // The press falls right on the east handle, yet without a selection it is neither handled nor
    // captured, so the node can't be resized by accident.
    Pointer down(140, 110, MouseButtons::Left);
    Component().MouseDown(down.args);
    Move(160, 110, MouseButtons::Left);
    EXPECT_FALSE(down.event.Handled);
    EXPECT_EQ(node->Width(), 40);
    EXPECT_FALSE(Component().MouseCaptured());
    EXPECT_FALSE(Component().IsResizing());
}

// The preview stands three quarters of its size up and to the left of the
// pointer, on the 5-unit grid, and the press places the node just there.
TEST_F(FrameNodeTest, APrototypeFollowsThePointerAndIsPlacedByAPress) {
    // In the last case 12 - 15 = -3 snaps to -5, and 31 - 30 = 1 in the one before it snaps to 0.
    // Snapping thus goes to the nearest step below zero too.
    struct Case {
        Geometric::Point pointer, location;
    };
    // A node of (40, 20): 203 - 30 = 173 and 208 - 15 = 193 snap to 175 and 195.
    const Case cases[] = {{{203, 208}, {175, 195}}, {{200, 200}, {170, 185}},
                          {{31, 16}, {0, 0}},       {{-10, 12}, {-40, -5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.X << ", " << c.pointer.Y);
        auto proto = Make<TestShapeNode>(ShapeKind());
        // A prototype belongs to the graph's separate list and isn't one of its nodes yet.
        g.graph->Prototypes().AddRange({proto});
        ASSERT_TRUE(proto->IsPrototype());
        // The expected places depend on the default size, so it is made sure of first.
        ASSERT_EQ(proto->Width(), 40);
        ASSERT_EQ(proto->Height(), 20);
        auto& component = proto->DiagramComponent();
        Pointer move(c.pointer.X, c.pointer.Y);
        component.MouseMove(move.args);
        EXPECT_TRUE(move.event.Handled);
        EXPECT_EQ(proto->Location(), c.location);
        Pointer down(c.pointer.X, c.pointer.Y, MouseButtons::Left);
        component.MouseDown(down.args);
        EXPECT_TRUE(down.event.Handled);
        // The press turns the prototype into a real node of the graph, the very same object and
        // not a copy.
        EXPECT_FALSE(proto->IsPrototype());
        EXPECT_TRUE(g.graph->Nodes().Contains(*proto));
        // The press uses the same rule as the move, so the node doesn't jump when it is placed.
        EXPECT_EQ(proto->Location(), c.location);
    }
}

// ---- drawing ----

TEST_F(FrameNodeTest, TheHandlesAreWhiteSquaresAtTheSelectionLayer) {
    auto canvas = Controls::Canvas::Create();
    {
        // The inner scope ends the drawing, and the count after it shows that the group is taken
        // off the canvas again.
        auto shown = Component().RenderSelection().Show(*canvas);
        ASSERT_EQ(canvas->Count(), 1u);  // one group of squares
        EXPECT_EQ(canvas->At(0)->ZIndex(), 26);
        const auto painted = Painted(*canvas);
        ASSERT_EQ(painted.size(), 8u);
        // These are the middles of the handles, in drawing order: top, the two upper corners,
        // left, right, bottom, the two lower corners. A square of 6 begins 3 before its middle.
        const Geometric::Point points[] = {{120, 100}, {100, 100}, {140, 100}, {100, 110},
                                           {140, 110}, {120, 120}, {100, 120}, {140, 120}};
        for (std::size_t i = 0; i < 8; ++i) {
            const auto& e = dynamic_cast<const Controls::RectangleShape&>(*painted[i].element);
            EXPECT_EQ(painted[i].at.X, points[i].X - 3);
            EXPECT_EQ(painted[i].at.Y, points[i].Y - 3);
            EXPECT_EQ(e.Width(), 6);
            EXPECT_EQ(e.Height(), 6);
            EXPECT_EQ(e.ZIndex(), 26);
            EXPECT_EQ(e.Fill(), (Controls::UiColor{255, 255, 255, 255}));
            EXPECT_EQ(e.Stroke(), (Controls::UiColor{255, 0, 0, 0}));
        }
    }
    EXPECT_EQ(canvas->Count(), 0u);
}

// The squares of a removed selection drawing stand in their group for the
// next one, which a move only places again; two drawings shown at once
// never share one, nor is a group that is still held elsewhere taken back.
TEST_F(FrameNodeTest, ARedrawnSelectionNeverTakesASquareThatIsStillShownOrHeld) {
    auto first = Controls::Canvas::Create(), second = Controls::Canvas::Create();
    // One renderable is shown on two canvases at once. An element has one parent, so each drawing
    // needs a group of its own.
    const Controls::Renderable selection = Component().RenderSelection();
    auto a = selection.Show(*first);
    auto b = selection.Show(*second);
    ASSERT_EQ(first->Count(), 1u);
    ASSERT_EQ(second->Count(), 1u);
    EXPECT_NE(first->At(0), second->At(0));
    EXPECT_EQ(first->At(0)->Parent(), first.get());
    EXPECT_EQ(second->At(0)->Parent(), second.get());
    ASSERT_EQ(Painted(*first).size(), 8u);
    ASSERT_EQ(Painted(*second).size(), 8u);
    // The group and one of its squares are held from outside past the disposal. Taking them back
    // for the next drawing would move things that someone else still has in hand.
    const std::shared_ptr<Controls::Element> held = first->At(0);
    const auto square = [](const Controls::Element& group, std::size_t i) {
        return static_cast<const Controls::Canvas&>(group).At(i);
    };
    const std::shared_ptr<Controls::Element> heldSquare = square(*held, 3);
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(first->Count(), 0u);
    // The move happens while nothing is shown; the held group must stay as it was painted, while
    // the next drawing appears at the new place.
    node->SetLocation({200, 300});
    auto again = selection.Show(*first);
    ASSERT_EQ(first->Count(), 1u);
    EXPECT_NE(first->At(0), held);
    EXPECT_EQ(held->Parent(), nullptr);
    EXPECT_EQ(held->Left() + heldSquare->Left(), 97);  // where it was: (100, 110) less 3
    EXPECT_EQ(heldSquare->Parent(), held.get());
    Geometric::Point points[] = {{220, 300}, {200, 300}, {240, 300}, {200, 310},
                                 {240, 310}, {220, 320}, {200, 320}, {240, 320}};
    // An ASSERT in here leaves just the lambda, not the test, so the steps after a failed check
    // still run.
    auto check = [&] {
        const auto painted = Painted(*first);
        ASSERT_EQ(painted.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            const auto& e = dynamic_cast<const Controls::RectangleShape&>(*painted[i].element);
            EXPECT_NE(&e, heldSquare.get());
            EXPECT_EQ(painted[i].at.X, points[i].X - 3);
            EXPECT_EQ(painted[i].at.Y, points[i].Y - 3);
            EXPECT_EQ(e.Width(), 6);
            EXPECT_EQ(e.ZIndex(), 26);
            EXPECT_EQ(e.Fill(), (Controls::UiColor{255, 255, 255, 255}));
        }
    };
    check();
    // Moved again, the same group and squares are only placed anew.
    const Controls::Element* group = first->At(0).get();
    const Controls::Element* corner = square(*first->At(0), 1).get();
    again.Dispose();
    node->SetLocation({100, 110});
    again = selection.Show(*first);
    EXPECT_EQ(first->At(0).get(), group);
    EXPECT_EQ(square(*first->At(0), 1).get(), corner);
    // The node went from (200, 300) to (100, 110), so each expected point moves by 100 and 190.
    for (Geometric::Point& p : points) p = {p.X - 100, p.Y - 190};
    check();
    // Resized, the squares are laid out again.
    again.Dispose();
    node->SetRectangle(100, 110, 60, 20);
    again = selection.Show(*first);
    const auto painted = Painted(*first);
    ASSERT_EQ(painted.size(), 8u);
    // The right edge is now at 160 and the top centre at 130; less 3 each gives 157 and 127.
    // Placing the old group again would not do here, because the distances between the squares
    // have changed.
    EXPECT_EQ(painted[2].at.X, 157);  // the top right corner
    EXPECT_EQ(painted[0].at.X, 127);  // the top centre
    again.Dispose();
    EXPECT_EQ(first->Count(), 0u);
}

TEST_F(FrameNodeTest, TheShapeBoxCentresItsBorderOnTheOutline) {
    auto canvas = Controls::Canvas::Create();
    node->ShapeLayer().SetBorderWeight(3);
    node->ShapeLayer().SetIsFilled(true);
    {
        auto shown = node->DiagramComponent().Render().Show(*canvas);
        ASSERT_EQ(canvas->Count(), 1u);
        const auto& e = dynamic_cast<const Controls::RectangleShape&>(*canvas->At(0));
        // Half of the border of 3 lies outside the outline: 100 - 1.5 = 98.5, and the box is 40 +
        // 3 = 43 wide. The half is kept here, whereas the bounds work in whole units.
        EXPECT_EQ(e.Left(), 98.5);
        EXPECT_EQ(e.Top(), 98.5);
        EXPECT_EQ(e.Width(), 43);
        EXPECT_EQ(e.Height(), 23);
        EXPECT_EQ(e.StrokeThickness(), 3);
        EXPECT_EQ(e.Stroke(), (Controls::UiColor{255, 0, 0, 255}));
        EXPECT_TRUE(e.Fill().has_value());
        EXPECT_EQ(e.ZIndex(), 20);
        // The tag leads from a drawn element back to its node.
        const auto* provider = static_cast<const Controls::IDiagramNodeProvider*>(e.Tag());
        EXPECT_EQ(provider->DiagramNode(), static_cast<Controls::IDiagramNode*>(node.get()));
    }
    EXPECT_EQ(canvas->Count(), 0u);
    node->ShapeLayer().SetShapeType(Layers::ShapeType::Ellipsis);
    auto shown = node->DiagramComponent().Render().Show(*canvas);
    EXPECT_EQ(canvas->At(0)->Kind(), Controls::ElementKind::Ellipse);
    // An ellipse also has to offer a circular entry, so the connection geometry changes together
    // with the drawing.
    EXPECT_NE(dynamic_cast<Connecting::IConnectableCircle*>(&node->Entry()), nullptr);
}

TEST_F(FrameNodeTest, AnInvisibleShapeStillShowsItsBracketsWhileConnected) {
    // The shape isn't filled here either, so without its border nothing is left to draw.
    node->ShapeLayer().SetIsBordered(false);
    auto canvas = Controls::Canvas::Create();
    {
        auto shown = node->DiagramComponent().Render().Show(*canvas);
        EXPECT_EQ(canvas->Count(), 0u);
    }
    int invalidated = 0;
    auto count = node->DiagramComponent().Invalidated().Subscribe(
        [&](Controls::DiagramComponent&, const Controls::DiagramEventArgs&) { ++invalidated; });
    // The smallest connector that will do: its three events are one and the same object, and each
    // connection is accepted.
    struct : Connecting::IConnecting {
        Base::Event<IConnecting&> e;
        Base::Event<IConnecting&>& ConnectionRequested() override { return e; }
        Base::Event<IConnecting&>& ConnectionVerified() override { return e; }
        Base::Event<IConnecting&>& ConnectionClosed() override { return e; }
        Geometric::Rect Connector() const override { return {}; }
        bool Connect(Connecting::IConnectable&) override { return true; }
        void Disconnect(Connecting::IConnectable&) override {}
    } connector;
    node->Connect(connector);
    // Connecting changes what is drawn, so it must ask for a redraw by itself.
    EXPECT_EQ(invalidated, 1);
    auto shown = node->DiagramComponent().Render().Show(*canvas);
    ASSERT_EQ(canvas->Count(), 1u);  // one group of brackets
    EXPECT_EQ(canvas->At(0)->ZIndex(), 27);
    const auto painted = Painted(*canvas);
    ASSERT_EQ(painted.size(), 4u);
    // The points as painted: offset by where the group is placed.
    const auto points = [&](std::size_t i) {
        // Points are stored relative to their group; adding the painted place gives canvas
        // coordinates that can be compared with the node's rectangle.
        std::vector<Geometric::Point> at;
        for (const Geometric::Point& p :
             dynamic_cast<const Controls::PointsShape&>(*painted[i].element).Points())
            at.push_back({painted[i].at.X + p.X, painted[i].at.Y + p.Y});
        return at;
    };
    // Each bracket stands 5 outside a corner: the corner at (100, 100) gives 95, the one at (140,
    // 120) gives 145 and 125.
    EXPECT_EQ(points(0), (std::vector<Geometric::Point>{{100, 95}, {95, 95}, {95, 100}}));
    EXPECT_EQ(painted[0].element->ZIndex(), 27);
    EXPECT_EQ(points(2), (std::vector<Geometric::Point>{{145, 120}, {145, 125}, {140, 125}}));
}

TEST_F(FrameNodeTest, ShapeChangesReallocateOrRedraw) {
    int invalidated = 0;
    auto count = node->DiagramComponent().Invalidated().Subscribe(
        [&](Controls::DiagramComponent&, const Controls::DiagramEventArgs&) { ++invalidated; });
    node->ShapeLayer().SetIsFilled(true);
    EXPECT_EQ(invalidated, 1);
    node->ShapeLayer().SetBorderWeight(4);
    // Half of 4 and the one unit make 3 on each side: 100 - 3 = 97 and 40 + 6 = 46.
    EXPECT_EQ(node->GeometricComponent().Bounds(), (Geometric::Rect{97, 97, 46, 26}));
    // The entry's rectangle is the box with its border, halves kept.
    node->ShapeLayer().SetBorderWeight(3);
    const auto& entry = dynamic_cast<Connecting::IConnectableRectangle&>(node->Entry());
    EXPECT_EQ(entry.Rectangle().X, 98.5);
    EXPECT_EQ(entry.Rectangle().Width, 43);
    EXPECT_EQ(entry.Center(), (Connecting::PointD{120, 110}));
}

TEST(ImageNodeTest, PictureChangesRedrawAndItsNameDoesNot) {
    auto node = Make<TestImageNode>(ImageKind());
    int invalidated = 0;
    auto count = node->DiagramComponent().Invalidated().Subscribe(
        [&](Controls::DiagramComponent&, const Controls::DiagramEventArgs&) { ++invalidated; });
    EXPECT_TRUE(node->ShapeLayer().IsBordered());  // the kind's own default
    node->ImageLayer().SetImageName("logo");
    EXPECT_EQ(invalidated, 0);
    // The flag is turned to its opposite, so this is a real change whatever the default is.
    node->ImageLayer().SetIsImageScaled(!node->ImageLayer().IsImageScaled());
    EXPECT_EQ(invalidated, 1);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
