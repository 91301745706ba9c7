/*
 * Lets the user resize a selected frame by its edges and corners, place a prototype by pointer,
 * and see the handles of the sides that can be moved. The component is a small state machine: a
 * move without buttons picks a hover state, a left press turns it into the active one, further
 * moves resize the node, and the release returns to Idle. All state changes go through SetState,
 * which keeps cursor, mouse capture and listeners in step. RenderSelection draws its handles from
 * the same resizable flags that Hover tests.
 */
#include "controls/nodes/FrameNode.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/primitives/Color.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Nodes {

using Controls::DiagramCursor;
using Controls::DiagramMouseEventArgs;

std::unique_ptr<Graphs::GeometricComponent> FrameNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

void FrameNode::OnRectangleNodeChanged(RectangleNodeMember member) {
    RectangleNode::OnRectangleNodeChanged(member);
    if (!TakeMoveAllocation()) GeometricComponent().Reallocate();
}

void FrameNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    RectangleNode::SubGeometricComponent::OnAllocate(e);
    const FrameNode& n = *node_;
    const double l = LeftOffset(), r = RightOffset(), t = TopOffset(), b = BottomOffset();
    // Replaces the base's rectangle with the box grown by the four offsets and one unit more on
    // each side. Without offsets, a node at (10, 20) of 100 by 50 gives (9, 19) and 102 by 52; the
    // 2 in the sizes is the margin of both sides.
    e.Rect = {n.Left() - l - 1, n.Top() - t - 1, n.Width() + l + r + 2, n.Height() + t + b + 2};
}

// ---- resizing ----

namespace {

// The reach on either side of an edge or handle center, so the band that catches the pointer is 4
// wide.
constexpr double Tolerance = 2;
constexpr double HandleSize = 6;

// Active and hover values alternate in pairs, so no single comparison tells them apart: 4 and 5
// are hover values whose active ones are 2 and 3, while 6 and 7 are active again.
bool IsHover(ResizingState s) noexcept {
    const auto v = static_cast<std::int32_t>(s);
    return v == 4 || v == 5 || v == 8 || v == 9 || v == 12 || v == 13 || v == 16 || v == 17;
}

// HoverW -> ActiveW and so on: each hover value is its active one plus 2.
ResizingState Activated(ResizingState s) noexcept {
    // Valid for hover values only, as its caller has checked: 17 becomes 15.
    return static_cast<ResizingState>(static_cast<std::int32_t>(s) - 2);
}

// None and Idle give no cursor of their own, which OnResizingStateChanged takes as a sign to set
// none.
DiagramCursor CursorOf(ResizingState s) noexcept {
    switch (s) {
        case ResizingState::ActiveW:
        case ResizingState::ActiveE:
        case ResizingState::HoverW:
        case ResizingState::HoverE: return DiagramCursor::SizeWE;
        case ResizingState::ActiveN:
        case ResizingState::ActiveS:
        case ResizingState::HoverN:
        case ResizingState::HoverS: return DiagramCursor::SizeNS;
        case ResizingState::ActiveNW:
        case ResizingState::HoverNW: return DiagramCursor::TopLeftCorner;
        case ResizingState::ActiveNE:
        case ResizingState::HoverNE: return DiagramCursor::TopRightCorner;
        case ResizingState::ActiveSW:
        case ResizingState::HoverSW: return DiagramCursor::BottomLeftCorner;
        case ResizingState::ActiveSE:
        case ResizingState::HoverSE: return DiagramCursor::BottomRightCorner;
        case ResizingState::None:
        case ResizingState::Idle: break;
    }
    return DiagramCursor::None;
}

}  // namespace

FrameNode::SubDiagramComponent::SubDiagramComponent(FrameNode& node)
    : ConnectableNode::SubDiagramComponent(node), node_(&node) {
    // Selecting the node starts at Idle, where Hover can work. Deselecting goes to None from
    // whatever state there was, so a resize in progress ends too.
    selected_ = node.SelectedChanged().Subscribe([this](Graphs::Node& n, const Graphs::EventArgs&) {
        SetState(n.IsSelected() ? ResizingState::Idle : ResizingState::None);
    });
}

void FrameNode::SubDiagramComponent::SetState(ResizingState state) {
    // Hover calls this at every pointer move; the test keeps cursor, capture and event to real
    // changes.
    if (state == state_) return;
    // Stored before the notification, which reads state_ rather than taking it as an argument.
    state_ = state;
    OnResizingStateChanged(Controls::DiagramEventArgs::Empty());
}

void FrameNode::SubDiagramComponent::OnResizingStateChanged(const Controls::DiagramEventArgs& e) {
    const DiagramCursor cursor = CursorOf(state_);
    if (cursor != DiagramCursor::None) SetCursor(cursor);
    // Hover states hold the mouse as well as active ones, since the band that catches the pointer
    // reaches 2 units outside the box.
    SetMouseCaptured(static_cast<std::int32_t>(state_) >= 2);
    stateChanged_.Raise(*this, e);
}

void FrameNode::SubDiagramComponent::OnMouseDown(const DiagramMouseEventArgs& e) {
    if (e.Handled()) return;
    if (node_->IsPrototype()) {
        // The left press that drops a prototype is used up here and does not start a resize; other
        // buttons are left unhandled.
        if (e.IsLeftButtonPressed()) {
            node_->SetIsPrototype(false);
            e.SetHandled(true);
        }
        return;
    }
    if (!node_->IsSelected() || !e.IsLeftButtonPressed()) return;
    // A press away from the handles stays unhandled, so that others can act on it.
    if (state_ == ResizingState::Idle) return;
    if (IsHover(state_)) {
        SetState(Activated(state_));
        e.SetHandled(true);
    } else {
        // A press that finds an active state, left from a drag whose release did not arrive,
        // starts over from Idle.
        SetState(ResizingState::Idle);
    }
}

void FrameNode::SubDiagramComponent::OnMouseUp(const DiagramMouseEventArgs& e) {
    if (e.Handled()) return;
    // The records carry the buttons still held: the left one has been let go.
    if (node_->IsSelected() && !e.IsLeftButtonPressed()) {
        SetState(ResizingState::Idle);
        e.SetHandled(true);
    }
}

void FrameNode::SubDiagramComponent::OnMouseMove(const DiagramMouseEventArgs& e) {
    if (e.Handled()) return;
    FrameNode& n = *node_;
    // Comes before the button tests, so a prototype follows the pointer whatever is pressed. With
    // width 100 and the pointer at 200, the left edge is 125 before stepping.
    if (n.IsPrototype()) {
        // The pointer holds the preview three quarters of the way across,
        // on the grid; the press places the node exactly where the preview
        // stood.
        n.SetLocation({Controls::Stepper::StepDiscrete(e.X() - 0.75 * n.Width()),
                       Controls::Stepper::StepDiscrete(e.Y() - 0.75 * n.Height())});
        e.SetHandled(true);
        return;
    }
    if (e.IsNoneButtonPressed()) {
        // None means the node is not selected, and then its edges do not react.
        if (state_ != ResizingState::None) Hover(e);
        return;
    }
    // A hover state with the left button down means that the press was not taken here, so nothing
    // is resized.
    if (e.IsLeftButtonPressed() && IsResizing() && !IsHover(state_)) {
        Resize(e);
        e.SetHandled(true);
    }
}

void FrameNode::SubDiagramComponent::Hover(const DiagramMouseEventArgs& e) {
    const FrameNode& n = *node_;
    const double x = e.X(), y = e.Y(), t = Tolerance;
    const double left = n.Left(), top = n.Top();
    const double right = left + n.Width(), bottom = top + n.Height();
    const double cx = left + 0.5 * n.Width(), cy = top + 0.5 * n.Height();
    // Stays Idle unless the pointer is near a handle whose side is resizable. In a box from (0, 0)
    // of 100 by 40, (50, 1) gives HoverN and (1, 20) HoverW, while (30, 1) lies on the edge but
    // away from a handle and stays Idle.
    ResizingState s = ResizingState::Idle;
    if (left + t < x && x < right - t) {
        if (top + t < y && y < bottom - t) s = ResizingState::Idle;
        else if (std::abs(cx - x) > t) s = ResizingState::Idle;
        else if (std::abs(top - y) <= t && IsTopResizable()) s = ResizingState::HoverN;
        else if (std::abs(bottom - y) <= t && IsBottomResizable()) s = ResizingState::HoverS;
    } else if (std::abs(left - x) <= t) {
        if (std::abs(cy - y) <= t && IsLeftResizable()) s = ResizingState::HoverW;
        else if (std::abs(top - y) <= t && IsUpperLeftResizable()) s = ResizingState::HoverNW;
        else if (std::abs(bottom - y) <= t && IsBottomLeftResizable()) s = ResizingState::HoverSW;
    } else if (std::abs(right - x) <= t) {
        if (std::abs(cy - y) <= t && IsRightResizable()) s = ResizingState::HoverE;
        else if (std::abs(top - y) <= t && IsUpperRightResizable()) s = ResizingState::HoverNE;
        else if (std::abs(bottom - y) <= t && IsBottomRightResizable()) s = ResizingState::HoverSE;
    }
    SetState(s);
    // Idle leaves the event to others.
    if (s != ResizingState::Idle) e.SetHandled(true);
}

void FrameNode::SubDiagramComponent::Resize(const DiagramMouseEventArgs& e) {
    FrameNode& n = *node_;
    const bool alt = e.IsAltPressed();
    // Alt gives free sizes; otherwise displacements move in grid steps.
    const auto step = [alt](double v) { return alt ? v : Controls::Stepper::StepDiscrete(v); };
    const double x = e.X(), y = e.Y();
    // Displacements are measured from the present box, which earlier moves of the same drag have
    // already changed, so no start position is kept.
    const double l = n.Left(), t = n.Top(), w = n.Width(), h = n.Height();
    const double r = l + w, b = t + h;
    double d = 0;
    Geometric::Rect next;
    switch (state_) {
        case ResizingState::ActiveW:
            d = step(x - l);
            // The opposite side must not move: what is added to the left edge is taken from the
            // width. The other cases keep their opposite side or corner the same way.
            next = {l + d, t, w - d, h};
            break;
        case ResizingState::ActiveE:
            d = step(x - r);
            next = {l, t, w + d, h};
            break;
        case ResizingState::ActiveN:
            d = step(y - t);
            next = {l, t + d, w, h - d};
            break;
        case ResizingState::ActiveS:
            d = step(y - b);
            next = {l, t, w, h + d};
            break;
        case ResizingState::ActiveSE: {
            // The pointer projected onto the diagonal through the corner:
            // both displacements are k, so their minimum is k snapped.
            const double k = ((x - r) + (y - b)) / 2;
            d = step(k);
            next = {l, t, w + d, h + d};
            break;
        }
        case ResizingState::ActiveNW: {
            // The mean of both displacements moves the corner along the diagonal, so width and
            // height change alike. A pointer 12 to the left and 8 above gives k = -10, and the box
            // grows by 10 both ways before stepping.
            const double k = ((x - l) + (y - t)) / 2;
            d = step(k);
            next = {l + d, t + d, w - d, h - d};
            break;
        }
        case ResizingState::ActiveNE: {
            // Up is negative in y, hence the minus sign: 12 to the right and 8 up gives k = 10.
            // The bottom left corner stays.
            const double k = ((x - r) - (y - t)) / 2;
            const double dx = step(k), dy = step(-k);
            d = std::min(dx, -dy);
            next = {l, t - d, w + d, h + d};
            break;
        }
        case ResizingState::ActiveSW: {
            const double dx = step(x - l), dy = step(y - b);
            // Negative d means growth here, so the maximum picks the smaller growth: -12 across
            // and 8 down compare as -12 and -8, and the box grows by 8. The top right corner
            // stays.
            d = std::max(dx, -dy);
            next = {l + d, t, w - d, h - d};
            break;
        }
        default: return;
    }
    // The box may shrink to zero but not turn inside out; such a move is dropped whole and the
    // last good size stays.
    if (d == 0 || next.Width < 0 || next.Height < 0) return;
    n.SetRectangle(next.X, next.Y, next.Width, next.Height);
}

Controls::Renderable FrameNode::SubDiagramComponent::RenderSelection() {
    return Controls::Rendering::FromDelegate([this](Controls::Canvas& canvas) {
        const FrameNode& n = *node_;
        // The squares stand around the box's top left corner, in a group
        // that a move only places again (ConnectorDrawing::KeptGroup).
        const double w = n.Width(), h = n.Height();
        // Must keep the order of the points in at[] below, as one index serves both.
        const bool resizable[] = {IsTopResizable(),        IsUpperLeftResizable(),
                                  IsUpperRightResizable(), IsLeftResizable(),
                                  IsRightResizable(),      IsBottomResizable(),
                                  IsBottomLeftResizable(), IsBottomRightResizable()};
        const int z = Controls::RenderingZOrderModule::ZIndex(
            node_->Geometry().Z(), Controls::RenderingZOrder::SelectionZOrder);
        // One bit per handle: top and bottom alone give 1 + 32 = 33. Whole numbers this small are
        // exact as doubles, so the comparison in Stands is reliable.
        double mask = 0;
        for (std::size_t i = 0; i < std::size(resizable); ++i)
            if (resizable[i]) mask += static_cast<double>(1u << i);
        if (mask == 0) return Base::Subscription();  // no squares, nothing shown
        const std::shared_ptr<ConnectorDrawing::KeptGroup> kept =
            ConnectorDrawing::KeptGroup::For(handles_);
        // The node's location is deliberately no part of the layout, so a moved node keeps its
        // squares. A false result has already emptied the canvas, and the squares are added anew.
        if (!kept->Stands({w, h, mask, static_cast<double>(z)})) {
            const double cx = 0.5 * w, cy = 0.5 * h;
            const Geometric::Point at[] = {{cx, 0}, {0, 0},  {w, 0},  {0, cy},
                                           {w, cy}, {cx, h}, {0, h}, {w, h}};
            for (std::size_t i = 0; i < std::size(at); ++i) {
                if (!resizable[i]) continue;
                // Centered on its point: the top left square runs from -3 to 3 both ways.
                auto handle = Controls::RectangleShape::Create(
                    {at[i].X - HandleSize / 2, at[i].Y - HandleSize / 2, HandleSize, HandleSize});
                handle->SetStroke(
                    Controls::ColorModule::toUiColor(*Primitives::ColorModule::Black()));
                handle->SetStrokeThickness(1);
                handle->SetFill(Controls::ColorModule::toUiColor(*Primitives::ColorModule::White()));
                handle->SetZIndex(z);
                kept->canvas->Add(std::move(handle));
            }
        }
        // Only here does the node's location come in, placing the whole group.
        return ConnectorDrawing::ShowGroup(kept, n.Location(), z, canvas);
    });
}

}  // namespace Corvanta::Diagrams::Nodes
