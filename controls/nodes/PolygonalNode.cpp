/*
 * Routes, edits and draws a connector that follows a polygonal line, and adds a movable
 * manipulator and end caps on top. Two curves carry the state: polygon_ is the committed route
 * shared with the layer, and working_ is a private copy that routing and dragging change.
 * UpdateCurve() lays the route on working_ and commits a clone to the layer, while a curve set on
 * the layer from elsewhere comes back through PolygonalLayerChanged(). UpdateCache() then turns
 * polygon_ into centre points with mitred offsets, which the renderers read, so it has to run
 * after the curve is settled. During a drag routing rests, and the working curve is drawn dashed
 * over the pipe.
 */
#include "controls/nodes/PolygonalNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/geometric/PolynomialSolver.h"
#include "diagrams/graph/Scopes.h"
#include "diagrams/rendering/Layering.h"

namespace Corvanta::Diagrams::Nodes {

namespace S = ConnectionState;
using Connecting::PointD;
using Connecting::PolygonalCurve;
using Controls::DiagramCursor;
using Controls::DiagramEventArgs;
using Controls::DiagramMouseEventArgs;
using Layers::PolygonalLayerMember;

namespace {

PointD Add(PointD a, PointD b) { return {a.X + b.X, a.Y + b.Y}; }
PointD Sub(PointD a, PointD b) { return {a.X - b.X, a.Y - b.Y}; }
PointD Scale(PointD a, double k) { return {a.X * k, a.Y * k}; }
// Both sides must be zero: the bounds of a straight horizontal or vertical line still count as an
// area.
bool IsEmpty(const Geometric::Rect& r) { return r.Width == 0 && r.Height == 0; }
// An empty area is replaced by r, not united with it, so that its position does not stretch the
// result.
Geometric::Rect Grow(const Geometric::Rect& area, const Geometric::Rect& r) {
    return IsEmpty(area) ? r : area.Union(r);
}

// The offset line of one drawn part, mitred at its start once its
// predecessor is known.
struct OffsetLine {
    PointD p1, p2;      // the drawn piece of the part
    PointD normal;      // the unmitred offset
    PointD start, end;  // the offset line
    // From p1 to the start of the offset line: the plain normal on the first drawn part, the
    // mitred corner on later ones.
    PointD startOffset;
    bool IsVertical() const { return std::abs(start.X - end.X) <= 1e-6; }
    bool IsHorizontal() const { return std::abs(start.Y - end.Y) <= 1e-6; }
};

// X, keeping the coordinate that an axis-parallel line fixes.
PointD Keep(PointD x, const OffsetLine& line, PointD at) {
    // The solved corner can be off by rounding. An axis-parallel line gets its own coordinate
    // back, so that it stays exactly horizontal or vertical.
    if (line.IsVertical()) x.X = at.X;
    if (line.IsHorizontal()) x.Y = at.Y;
    return x;
}

// Whether the node's changes land inside a group the undo log holds open
// (a move of the selection, say).  There a group of the node's own, appended
// or not, adds nothing: it is undone and redone with the enclosing one.
bool InOpenGroup(Graphs::Node& node) {
    // A root logger of another type counts as having no open group.
    const auto* log = dynamic_cast<const Actions::ActionLogger*>(&node.RootLogger());
    return log != nullptr && log->OpenDepth() > 0;
}

}  // namespace

// ---- polygonal ----

void PolygonalNode::OnConstructed() {
    AttachingNode::OnConstructed();
    TakePolygonFromLayer();
    layerChanged_ = PolygonalLayer().PolygonalLayerChanged().Subscribe(
        [this](Layers::PolygonalLayer& layer, PolygonalLayerMember member) {
            PolygonalLayerChanged(layer, member);
        });
    // Fixing changes the dash pattern of the outer lines and not their points, so a repaint is
    // enough.
    fixingChanged_ = parameter_.FixingChanged().Subscribe(
        [this](Connecting::PolygonalParameter&) { DiagramComponent().Invalidate(); });
}

// Afterwards polygon_ is never null: a layer without a curve leaves the node with an empty one of
// its own, which the layer does not hold.
void PolygonalNode::TakePolygonFromLayer() {
    polygon_ = PolygonalLayer().Polygon();
    if (!polygon_) polygon_ = std::make_shared<PolygonalCurve>();
    ResetWorkingPolyline();
}

void PolygonalNode::ResetWorkingPolyline() {
    // The handler was obtained from the working curve that is about to be replaced, so it must not
    // outlive it.
    handler_.reset();
    working_ = polygon_->Clone();
}

std::unique_ptr<Graphs::GeometricComponent> PolygonalNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Controls::DiagramComponent> PolygonalNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

bool PolygonalNode::ReadInnerContents(Xml::XmlReader& reader) {
    const bool read = AttachingNode::ReadInnerContents(reader);
    TakePolygonFromLayer();
    // Marks this very object as the route from the file; KeepsReadRoute() compares pointers, so
    // any other curve put in its place loses the mark.
    read_ = polygon_;
    return read;
}

// Consumes the mark: it is cleared whether or not the route can be resumed, and UpdateCurve() sets
// it again on the committed clone when the route was kept. Resume() is tried only on a route that
// was read.
bool PolygonalNode::KeepsReadRoute(const Connecting::IConnectableEntry& source,
                                   const Connecting::IConnectableEntry& target) {
    const bool read = read_.lock() == polygon_;
    read_.reset();
    return read && working_->Resume(source, target);
}

void PolygonalNode::UnsafeCopyContents(const Graphs::Node& source) {
    AttachingNode::UnsafeCopyContents(source);
    TakePolygonFromLayer();
}

const Connecting::ConnectingCurve* PolygonalNode::ConnectingCurve() const {
    // Fewer than four points give no route. The result is the working curve, so during a drag it
    // shows the uncommitted shape.
    return working_ && working_->Count() >= 4 ? working_.get() : nullptr;
}

// The full width of the pipe: an interior of 6 with an exterior of 2 gives 6 + 2 * 2 = 10. Without
// an interior the connector is a single line as wide as the exterior weight.
std::int32_t PolygonalNode::SideWeight() const {
    const Layers::PolygonalLayer& layer = PolygonalLayer();
    if (layer.InteriorWeight() <= 0) return layer.ExteriorWeight();
    return layer.InteriorWeight() + 2 * layer.ExteriorWeight();
}

// Distance from the centre line to the middle of an outer stroke. With interior 6 and exterior 2
// it is (6 + 2) / 2 = 4: the stroke covers 3 to 5 and touches the interior, which ends at 3.
double PolygonalNode::SideOffset() const {
    const Layers::PolygonalLayer& layer = PolygonalLayer();
    if (layer.InteriorWeight() <= 0) return 0;
    return (layer.InteriorWeight() + layer.ExteriorWeight()) / 2;
}

PointD PolygonalNode::EndCenter() const { return polygon_->PointAt(polygon_->Length() - EndOffset()); }
PointD PolygonalNode::EndNormal() const { return polygon_->NormalAt(polygon_->Length() - EndOffset()); }
PointD PolygonalNode::EndDirection() const {
    return polygon_->TangentAt(polygon_->Length() - EndOffset());
}

// True while an end of the connector is laid, moved or hovered. NodeMouseMove() shows the cross
// cursor in the same states, so the two lists belong together.
bool PolygonalNode::CanBeFixed() const {
    switch (State()) {
        case S::CreatingTarget:
        case S::CreatingOverTarget:
        case S::CreatingTargetClosing:
        case S::MovingSource:
        case S::MovingTarget:
        case S::MovingOverSource:
        case S::MovingOverTarget:
        case S::MovingSourceClosing:
        case S::MovingTargetClosing:
        case S::HoverSource:
        case S::HoverTarget: return true;
        default: return false;
    }
}

// While the flag is set, UpdateCurve() leaves the route alone and Render() adds the dashed working
// line. Setting the same value again raises no event.
void PolygonalNode::SetDragged(bool dragged) {
    if (dragged == dragged_) return;
    dragged_ = dragged;
    draggedChanged_.Raise(*this, DiagramEventArgs::Empty());
}

void PolygonalNode::SetDisplaced(bool displaced) {
    if (displaced == displaced_) return;
    displaced_ = displaced;
    displacedChanged_.Raise(*this, DiagramEventArgs::Empty());
}

void PolygonalNode::PolygonalLayerChanged(Layers::PolygonalLayer& layer,
                                          PolygonalLayerMember member) {
    switch (member) {
        case PolygonalLayerMember::Polygon:
            // UpdateCurve() commits the node's own object, and this test stops the echo. Without
            // it each commit would replace working_ and drop the current handler.
            if (layer.Polygon() == polygon_) return;
            if (!layer.Polygon()) {
                // The undo record holds the polyline the layer let go; the
                // node edits its own (see OnConnectionStateChanged).
                polygon_ = polygon_->SharedClone();
                return;
            }
            // A curve from elsewhere wins over what the node had: it becomes the committed route,
            // and the working copy starts again from it.
            polygon_ = layer.Polygon();
            ResetWorkingPolyline();
            GeometricComponent().Reallocate();
            return;
        case PolygonalLayerMember::InteriorWeight:
        // Weights change the width and so the bounds, which calls for a new allocation; for the
        // colours below a repaint will do.
        case PolygonalLayerMember::ExteriorWeight: GeometricComponent().Reallocate(); return;
        case PolygonalLayerMember::InteriorColor:
        case PolygonalLayerMember::ExteriorColor: DiagramComponent().Invalidate(); return;
    }
}

void PolygonalNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    AttachingNode::OnAttachedChanged(e);
    if (IsAttached()) {
        UpdateCurve();
        UpdateCache();
    }
}

// The order matters: the outline is computed from polygon_, which UpdateCurve() may have just
// replaced.
void PolygonalNode::UpdateRoute() {
    UpdateCurve();
    UpdateCache();
}

void PolygonalNode::UpdateCurve() {
    // An undo or redo brings back the route it took away: the history holds
    // every route the user's changes laid out, and routing again from the
    // restored one need not land on the same points.
    if (dragged_ || Actions::IsReplaying(*this)) return;
    Connecting::IConnectableEntry* se = SourceEntry();
    Connecting::IConnectableEntry* te = TargetEntry();
    // A connector with a loose end keeps the route it has.
    if (se == nullptr || te == nullptr) return;
    parameter_.Unit = 5;
    // A project read back keeps the routes its file holds, as undo and redo
    // do: routing again re-lays the stubs, whose points need not come out
    // the same, and the project would not save to the bytes it was read from.
    const bool kept = KeepsReadRoute(*se, *te);
    // Only working_ is laid out here. polygon_ still holds the previous route, which the
    // comparison below needs.
    if (!kept) working_->Connect(*se, *te, parameter_);
    const bool grouped = InOpenGroup(*this);
    if (grouped && polygon_->HoldsSameAs(*working_)) {
        // Routed again as before (the second end of a pair that moves
        // together): a clone's change would come out empty and be dropped.
        if (kept) read_ = polygon_;
        PolygonalLayer().RepeatPolygon();
        return;
    }
    // A clone, so that later routing or dragging on working_ does not reach into the curve the
    // layer holds.
    polygon_ = working_->SharedClone();
    // The mark follows the new object; otherwise the next update would route a kept line again.
    if (kept) read_ = polygon_;
    std::optional<Graphs::OperationScope<Graphs::Node>> scope;
    // The change opens a group of its own only when the node is not self-acting and no enclosing
    // group is open.
    if (!IsSelfActing() && !grouped)
        scope.emplace(*this, ConnectorTexts::Texts().Text("updatingPolygon"), true);
    // The layer then holds the node's own object, which its change ignores.
    PolygonalLayer().SetPolygon(polygon_);
    if (scope) scope->End();
}

// The buffer only grows, so repeated updates need no new memory. Its size therefore says nothing
// about the outline; outlineCount_ tells how many entries are in use.
void PolygonalNode::AllocateCache(std::int32_t count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (outline_.size() >= n) return;
    outline_.resize(n);
}

// Intersects the two infinite lines, not just the pieces between the given points. Parallel or
// nearly parallel lines, and pieces without length, return false and leave at unchanged.
bool PolygonalNode::Intersect(PointD a1, PointD a2, PointD b1, PointD b2, PointD& at) {
    const PointD u = Sub(a2, a1), v = Sub(b2, b1);
    if (std::abs(u.X * v.Y - u.Y * v.X) <= 1e-6) return false;
    double x = 0, y = 0;
    // Each line is written as u.Y * x - u.X * y = c, with c taken from its first point. For (0,2)
    // to (10,2) that is -10 * y = -20, so y = 2; for (7,0) to (7,5) it is 5 * x = 35, so x = 7.
    if (!Corvanta::Geometric::SystemSolver::Solve(u.Y, v.Y, -u.X, -v.X, u.Y * a1.X - u.X * a1.Y,
                                                  v.Y * b1.X - v.X * b1.Y, x, y))
        return false;
    at = {x, y};
    return true;
}

// Walks the parts between the second and the last but one point and stores two entries for each
// drawn part. An entry is a centre point with one offset; the renderer gets the two sides by
// adding and subtracting it. A part is stored one step late, since its end offset depends on the
// next part.
void PolygonalNode::UpdateCache() {
    // Cleared first, so that a route too short to draw leaves no stale outline.
    outlineValid_ = false;
    outlineCount_ = 0;
    const PolygonalCurve& poly = *polygon_;
    const std::int32_t n = poly.Count();
    if (n < 4) return;
    // n - 3 parts with two entries each: six points give parts 1-2, 2-3 and 3-4, hence 2 * 6 - 6 =
    // 6 entries. store() relies on this size and does not check it.
    AllocateCache(2 * n - 6);
    // c and e bound the drawn stretch along the route, which leaves out the start and end offsets;
    // s is the distance to each side.
    const double c = StartOffset(), e = poly.Length() - EndOffset(), s = SideOffset();
    // Length walked up to the current part. Every path through the loop has to add p, or later
    // parts would be cut at the wrong place.
    double f = 0;
    std::optional<OffsetLine> previous;
    const auto store = [this](PointD center, PointD offset) {
        outline_[outlineCount_] = {center, offset};
        ++outlineCount_;
    };
    for (std::int32_t i = 1; i + 2 < n; ++i) {
        const PointD a = poly.PointAtIndex(i), b = poly.PointAtIndex(i + 1);
        const Connecting::PolygonalPart part{a, b};
        const double p = part.Length();
        // Cuts the part to the drawn stretch. With f = 0, p = 40, c = 10 and e = 100 it keeps 10
        // to 40; a part wholly before c or after e ends with hi < lo and is skipped.
        const double lo = std::max(f, c), hi = std::min(f + p, e);
        if (hi < lo) {
            f += p;
            continue;
        }
        // The router leaves parts of no length where it doubles a point.
        if (!(p > 1e-6)) {
            f += p;
            continue;
        }
        OffsetLine line;
        // PointAt() measures from the start of the part, so the walked length is taken off again.
        line.p1 = part.PointAt(lo - f);
        line.p2 = part.PointAt(hi - f);
        const PointD d = Sub(line.p2, line.p1);
        const double length = std::hypot(d.X, d.Y);
        if (!(length > 1e-6)) {
            f += p;
            continue;
        }
        // The direction turned by a quarter and scaled to s: for d = (10,0) and s = 4 the normal
        // is (0,4).
        line.normal = Scale({-d.Y, d.X}, s / length);
        line.start = Add(line.p1, line.normal);
        line.end = Add(line.p2, line.normal);
        if (!previous) {
            line.startOffset = line.normal;
        } else {
            PointD x;
            // The two offset lines meet at the mitre. Going (0,0), (10,0), (10,10) with s = 4, the
            // lines y = 4 and x = 6 meet at (6,4). Seen from the corner (10,0) that is the offset
            // (-4,4), and its negative gives the other side, (14,-4). Where the lines are
            // parallel, both parts keep their plain normals.
            if (Intersect(previous->start, previous->end, line.start, line.end, x)) {
                previous->end = Keep(x, *previous, previous->end);
                line.start = Keep(x, line, line.start);
            }
            store(previous->p1, previous->startOffset);
            // The same corner is stored twice, here as the end of the previous part and later as
            // the start of this one.
            store(previous->p2, Sub(previous->end, previous->p2));
            line.startOffset = Sub(line.start, line.p1);
        }
        // Skipped parts never get here, so a corner is mitred between the two drawn parts around a
        // doubled point.
        previous = line;
        f += p;
    }
    if (previous) {
        store(previous->p1, previous->startOffset);
        // Nothing follows the last part, so it ends square on its unmitred normal.
        store(previous->p2, previous->normal);
    }
    // Also set when no part was left to draw; readers have to look at the count as well.
    outlineValid_ = true;
}

void PolygonalNode::ReallocateEntry() {
    // A detached node has nothing to reallocate; OnAttachedChanged() brings route and outline up
    // to date later.
    if (!IsAttached()) return;
    // The flag is up just for the call in between, so that listeners can tell a moved entry from
    // other reallocations.
    SetDisplaced(true);
    GeometricComponent().Reallocate();
    SetDisplaced(false);
}

// Changes nothing and serves speed alone. At most 512 bytes of the outline are fetched, however
// long the route is.
void PolygonalNode::PrefetchRoute() const noexcept {
    Geometric::PrefetchLines(this, 0, sizeof(PolygonalNode));
    Geometric::PrefetchLines(polygon_.get(), 0, sizeof(PolygonalCurve));
    Geometric::PrefetchLines(working_.get(), 0, sizeof(PolygonalCurve));
    const std::size_t bytes = std::min<std::size_t>(outline_.size() * sizeof(OutlinePoint), 512);
    Geometric::PrefetchLines(outline_.data(), 0, static_cast<std::ptrdiff_t>(bytes));
}

void PolygonalNode::OnAreaUpdate(Geometric::Rect& area) const {
    const double delta = GetDeltaBounds();
    // Both curves count: during a drag the dashed working line may lie outside the committed route
    // and would otherwise fall out of the node's area.
    const Connecting::RectangleD b =
        Connecting::RectangleD::Union(polygon_->Bounds(), working_->Bounds());
    area = Grow(area, {b.X - delta, b.Y - delta, b.Width + 2 * delta, b.Height + 2 * delta});
}

// Snaps each coordinate on its own to the nearest of three values: the discrete step, the curve's
// superior coordinate and its prior one. If v is 103, the step 100, the superior value 104 and the
// prior one 90, the gap of 3 shrinks to 1 and 104 wins. On a tie the earlier candidate stays.
PointD PolygonalNode::ClosestPointTo(PointD p) const {
    const PolygonalCurve& poly = *polygon_;
    const auto closest = [](double v, double superior, double prior) {
        double best = Controls::Stepper::StepDiscrete(v);
        double gap = std::abs(best - v);
        if (superior - v >= 0 && gap > superior - v) {
            best = superior;
            gap = superior - v;
        }
        if (v - prior >= 0 && gap > v - prior) best = prior;
        return best;
    };
    // Each search starts one unit beyond the pointer, so a coordinate level with it can be found;
    // the sign tests above reject candidates on the wrong side.
    return {closest(p.X, poly.SuperiorX(p.X - 1), poly.PriorX(p.X + 1)),
            closest(p.Y, poly.SuperiorY(p.Y - 1), poly.PriorY(p.Y + 1))};
}

void PolygonalNode::OnSourceEntryChanged(const DiagramEventArgs& e) {
    SourceEntryChanged().Raise(*this, e);
    ReallocateEntry();
}

void PolygonalNode::OnTargetEntryChanged(const DiagramEventArgs& e) {
    TargetEntryChanged().Raise(*this, e);
    ReallocateEntry();
}

void PolygonalNode::OnConnectionStateChanged(const DiagramEventArgs& e) {
    if (State() == S::Connected) {
        // The drag has ended. An unselected node returns to its committed route, while a selected
        // one keeps its working curve.
        if (dragged_) {
            if (!IsSelected()) ResetWorkingPolyline();
            handler_.reset();
            // Cleared before the reallocation, because UpdateCurve() does nothing while the node
            // counts as dragged.
            SetDragged(false);
            GeometricComponent().Reallocate();
        }
        // The first time the connector is connected, the manipulators of both curves are fixed and
        // put at their centres. One that is already fixed keeps its location.
        for (PolygonalCurve* curve : {polygon_.get(), working_.get()}) {
            if (curve->IsManipulatorFixed()) continue;
            curve->SetManipulatorFixed(true);
            if (curve->Count() >= 4) curve->Manipulator().SetLocation(curve->Manipulator().Center());
        }
    }
    AttachingNode::OnConnectionStateChanged(e);
}

void PolygonalNode::NodeMouseMove(const DiagramMouseEventArgs& e) {
    if (!e.Handled()) return;
    switch (State()) {
        case S::Connected:
        case S::HoverBody: {
            // Kept for NodeMouseDrag(), which moves whatever was last found under the pointer; a
            // handler of no kind is dropped so that it cannot start a drag.
            handler_ = working_->HandlerAt({e.X(), e.Y()}, 3);
            if (handler_ && handler_->Kind() == Connecting::IPolygonalHandler::NoneKind)
                handler_.reset();
            DiagramCursor cursor = DiagramCursor::None;
            // A vertical part can only be shifted sideways and a horizontal one up and down, hence
            // the crossed-looking cursors; a bend moves freely.
            if (handler_) switch (handler_->Kind()) {
                    case Connecting::IPolygonalHandler::BendKind: cursor = DiagramCursor::SizeAll; break;
                    case Connecting::IPolygonalHandler::VerticalKind: cursor = DiagramCursor::SizeWE; break;
                    case Connecting::IPolygonalHandler::HorizontalKind:
                        cursor = DiagramCursor::SizeNS;
                        break;
                    default: break;
                }
            DiagramComponent().SetCursor(cursor);
            return;
        }
        case S::CreatingTarget:
        case S::CreatingOverTarget:
        case S::CreatingTargetClosing:
        case S::MovingSource:
        case S::MovingTarget:
        case S::MovingOverSource:
        case S::MovingOverTarget:
        case S::MovingSourceClosing:
        case S::MovingTargetClosing:
        case S::HoverSource:
        case S::HoverTarget: DiagramComponent().SetCursor(DiagramCursor::Cross); return;
        default: return;
    }
}

void PolygonalNode::NodeMouseDrag(const DiagramMouseEventArgs& e) {
    if (!handler_) return;
    const PointD pointer{e.X(), e.Y()};
    // Alt takes the pointer as it is; otherwise it snaps to the step or to coordinates of the
    // committed route.
    handler_->Update(e.IsAltPressed() ? pointer : ClosestPointTo(pointer));
    const bool changed = handler_->UpdatedArea().Count() > 0;
    if (!dragged_) {
        // The first move reallocates even if nothing shifted, since the dashed line now has to
        // appear. Later moves do so only when the handler reports an updated area.
        SetDragged(true);
        GeometricComponent().Reallocate();
    } else if (changed) {
        GeometricComponent().Reallocate();
    }
    working_->Area().Clear();
}

// A press with ShiftKey() set turns fixing on and closes the latch, so that repeated presses
// return at once. With the latch open, a press without it turns fixing off again.
void PolygonalNode::NodeKeyDown(const Controls::DiagramKeyEventArgs& e) {
    if (latch_ || !CanBeFixed()) return;
    latch_ = e.ShiftKey();
    if (parameter_.IsFixing != latch_) {
        parameter_.IsFixing = latch_;
        parameter_.OnFixingChanged();
    }
}

// Leaving the node ends fixing even if the key is still down, and opens the latch for the next
// visit.
void PolygonalNode::NodeMouseLeave() {
    if (parameter_.IsFixing) {
        parameter_.IsFixing = false;
        parameter_.OnFixingChanged();
        DiagramComponent().Invalidate();
    }
    latch_ = false;
}

void PolygonalNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    AttachingNode::SubGeometricComponent::OnAllocate(e);
    // Comes after the base class, as it widens the rectangle the base has filled in.
    polygonal_->OnAreaUpdate(e.Rect);
}

void PolygonalNode::SubGeometricComponent::OnReallocated(Graphs::AllocateEventArgs& e) {
    AttachingNode::SubGeometricComponent::OnReallocated(e);
    // The changes gathered so far are covered by this allocation; the next move starts from an
    // empty area.
    polygonal_->WorkingPolyline().Area().Clear();
}

void PolygonalNode::SubDiagramComponent::PointerEntered(const DiagramEventArgs&) {
    polygonal_->ClearFixingLatch();
}

void PolygonalNode::SubDiagramComponent::PointerLeft(const DiagramEventArgs& e) {
    ConnectingNode::SubDiagramComponent::PointerLeft(e);
    polygonal_->NodeMouseLeave();
}

void PolygonalNode::SubDiagramComponent::PointerMoved(const DiagramMouseEventArgs& e) {
    // The base goes first, so that the cursor and the handler are chosen by the connection state
    // it leaves behind.
    ConnectingNode::SubDiagramComponent::PointerMoved(e);
    polygonal_->NodeMouseMove(e);
}

void PolygonalNode::SubDiagramComponent::KeyPressed(const Controls::DiagramKeyEventArgs& e) {
    polygonal_->NodeKeyDown(e);
}

void PolygonalNode::SubDiagramComponent::KeyReleased(const Controls::DiagramKeyEventArgs&) {
    polygonal_->ClearFixingLatch();
}

Controls::Renderable PolygonalNode::SubDiagramComponent::Render() {
    Controls::Renderable pipe = Controls::Rendering::Combine(
        ConnectingNode::SubDiagramComponent::Render(), RenderPipe());
    // Decided when Render() is called, whereas the delegates read the node's points and colours
    // when they draw.
    if (!polygonal_->IsDragged()) return pipe;
    return Controls::Rendering::Combine(std::move(pipe), RenderDragging());
}

// Draws three elements from the cached outline, each kept under a fixed index between redraws: 0
// for the filled interior, 1 and 2 for the outer lines.
Controls::Renderable PolygonalNode::SubDiagramComponent::RenderPipe() {
    return Controls::Rendering::FromDelegate([this](Controls::Canvas& canvas) {
        const std::shared_ptr<ConnectorDrawing::KeptElements> kept =
            ConnectorDrawing::KeptElements::For(pipe_);
        const PolygonalNode& n = *polygonal_;
        const std::int32_t k = n.OutlineCount();
        // The count is how many kept elements to show; without a usable outline that is none.
        if (!n.IsOutlineValid() || k == 0) return ConnectorDrawing::ShowKept(kept, 0, canvas);
        const Layers::PolygonalLayer& layer = n.PolygonalLayer();
        const std::int32_t z = n.Geometry().Z();
        // The interior runs down one outer line and back up the other: the
        // lines are its two halves.  One list serves every pipe's drawing,
        // so that it stays in the cache through a redraw of many pipes.
        thread_local std::vector<Geometric::Point> interior;
        interior.clear();
        for (std::int32_t i = 0; i < k; ++i) {
            const PointD p = Sub(n.OutlineCenter(i), n.OutlineOffset(i));
            interior.push_back({p.X, p.Y});
        }
        // Backwards, so that the polygon does not cross itself: two entries give the order left 0,
        // left 1, right 1, right 0.
        for (std::int32_t i = k - 1; i >= 0; --i) {
            const PointD p = Add(n.OutlineCenter(i), n.OutlineOffset(i));
            interior.push_back({p.X, p.Y});
        }
        // Taken only after the last push_back, which may move the storage. The list is shared, so
        // the spans are good only until the next pipe is drawn on this thread.
        const std::span<const Geometric::Point> all(interior);
        const std::span<const Geometric::Point> left = all.first(static_cast<std::size_t>(k)),
                                                right = all.subspan(static_cast<std::size_t>(k));
        const auto* tag = static_cast<const Controls::IDiagramNodeProvider*>(&provider_);
        const auto points = [&kept](std::size_t i, Controls::ElementKind kind,
                                    std::span<const Geometric::Point> at) {
            return ConnectorDrawing::PointsElement(*kept, i, kind, at);
        };
        auto fill = points(0, Controls::ElementKind::Polygon, all);
        fill->SetTag(tag);
        fill->SetFill(ConnectorDrawing::BrushOf(layer.InteriorColor()));
        fill->SetStroke(std::nullopt);
        fill->SetStrokeThickness(layer.ExteriorWeight());
        fill->SetZIndex(Controls::RenderingZOrderModule::ZIndex(z, Controls::RenderingZOrder::BasicZOrder));
        kept->Put(0, std::move(fill));
        std::size_t i = 1;
        for (const auto* outer : {&left, &right}) {
            auto line = points(i, Controls::ElementKind::Polyline, *outer);
            line->SetTag(tag);
            line->SetFill(std::nullopt);
            line->SetStroke(ConnectorDrawing::BrushOf(layer.ExteriorColor()));
            line->SetStrokeThickness(layer.ExteriorWeight());
            // Dashes show the user that fixing is on.
            if (polygonal_->RoutingParameter().IsFixing) line->SetStrokeDashArray({3, 4});
            line->SetZIndex(
                Controls::RenderingZOrderModule::ZIndex(z, Controls::RenderingZOrder::BasicZOrder2));
            kept->Put(i++, std::move(line));
        }
        return ConnectorDrawing::ShowKept(kept, i, canvas);
    });
}

Controls::Renderable PolygonalNode::SubDiagramComponent::RenderDragging() {
    return ConnectorDrawing::Show([this]() -> ConnectorDrawing::Elements {
        const PolygonalCurve& working = polygonal_->WorkingPolyline();
        if (working.Count() < 3) return {};
        std::vector<Geometric::Point> points;
        // Leaves out the first and last point, as the outline does, so that the dashed line covers
        // the same parts as the pipe.
        for (std::int32_t i = 1; i + 1 < working.Count(); ++i) {
            const PointD p = working.PointAtIndex(i);
            points.push_back({p.X, p.Y});
        }
        auto route = Controls::PointsShape::CreatePolyline(std::move(points));
        route->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&provider_));
        route->SetFill(std::nullopt);
        route->SetStroke(ConnectorDrawing::BrushOf(Primitives::ColorModule::Black()));
        route->SetStrokeThickness(1);
        route->SetStrokeDashArray({3, 4});
        route->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
            polygonal_->Geometry().Z(), Controls::RenderingZOrder::ForegroundZOrder));
        return {route};
    });
}

// ---- manipulator ----

std::int32_t ManipulatedNode::MovingManipulator::Mode() const {
    return static_cast<std::int32_t>(node_->WorkingPolyline().Manipulator().Mode);
}

void ManipulatedNode::MovingManipulator::SetMode(std::int32_t mode) {
    auto& m = node_->WorkingPolyline().Manipulator();
    const auto value = static_cast<Connecting::PolygonalManipulatorMode>(mode);
    // Setting the current mode again raises no event.
    if (m.Mode == value) return;
    m.Mode = value;
    modeChanged_.Raise(*this);
}

// Stores the phase and tells the channel before the node reacts, so listeners run while the node
// is still in its previous state. Init holds back routing and shows the dashed line, and Prepare
// lets routing work again. Commit only reallocates, while Rollback also throws away the working
// curve.
void ManipulatedNode::MovingManipulator::SetPhase(Geometric::MovingPhase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    channel_.OnPhaseChanged(*this);
    switch (phase.Tag()) {
        case Geometric::MovingPhase::TagInit:
            node_->SetDragged(true);
            node_->DiagramComponent().Invalidate();
            return;
        case Geometric::MovingPhase::TagPrepare: node_->SetDragged(false); return;
        case Geometric::MovingPhase::TagCommit: node_->GeometricComponent().Reallocate(); return;
        case Geometric::MovingPhase::TagRollback:
            node_->SetDragged(false);
            // Has to come before the reallocation, which would otherwise measure the abandoned
            // shape.
            node_->ResetWorkingPolyline();
            node_->GeometricComponent().Reallocate();
            return;
        default: return;
    }
}

Geometric::Point ManipulatedNode::MovingManipulator::Location() const {
    const PolygonalCurve& working = node_->WorkingPolyline();
    if (working.Count() < 4) return Geometric::Point::Empty();
    const PointD p = working.Manipulator().Location();
    return {p.X, p.Y};
}

void ManipulatedNode::MovingManipulator::SetLocation(Geometric::Point location) {
    PolygonalCurve& working = node_->WorkingPolyline();
    // Mode 0 does not move, and a curve of fewer than four points has no location to set;
    // Location() reports the empty point for it.
    if (working.Count() < 4 || Mode() == 0) return;
    auto& m = working.Manipulator();
    const PointD current = m.Location();
    if (current.X == location.X && current.Y == location.Y) return;
    m.DeadRadius = 10;
    m.Update({location.X, location.Y});
    // Ahead of the notification, so listeners are told only after the reallocation has been asked
    // for.
    node_->GeometricComponent().Reallocate();
    channel_.OnLocationChanged(*this);
}

// ---- pipe ----

std::unique_ptr<Graphs::GeometricComponent> PipeNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Controls::DiagramComponent> PipeNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

// Five points from one side of the pipe over the tip to the other. With p = (0,0), n = (0,1), an
// offset of 4, a base of 20 and the tip at (12,0) they are (0,4), (0,10), (12,0), (0,-10) and
// (0,-4). Drawn as an open line, they leave a gap between the first and the last point, where the
// pipe joins.
void PipeNode::CapAt(Cap& cap, PointD p, PointD n, PointD tip) const {
    const double s = SideOffset(), b = CapBase() / 2;
    cap = {Add(p, Scale(n, s)), Add(p, Scale(n, b)), tip, Sub(p, Scale(n, b)), Sub(p, Scale(n, s))};
}

void PipeNode::OnStartCacheUpdate() {
    // Invalid until proven otherwise: each early return then hides the cap instead of leaving an
    // old one on show.
    startValid_ = false;
    if (WorkingPolyline().Count() < 4 || Polygon()->Count() < 4 || !HasStartCap()) return;
    const PolygonalCurve& poly = *Polygon();
    const double at = StartOffset();
    const PointD p = poly.PointAt(at), t = poly.TangentAt(at);
    // The tip lies against the direction of travel, so the start cap points away from the pipe;
    // the end cap adds the same length forwards.
    CapAt(startCap_, p, poly.NormalAt(at), Sub(p, Scale(t, CapLength())));
    startValid_ = true;
}

void PipeNode::OnEndCacheUpdate() {
    endValid_ = false;
    if (WorkingPolyline().Count() < 4 || Polygon()->Count() < 4 || !HasEndCap()) return;
    const PointD p = EndCenter(), t = EndDirection();
    CapAt(endCap_, p, EndNormal(), Add(p, Scale(t, CapLength())));
    endValid_ = true;
}

void PipeNode::CapArea(const Cap& cap, bool valid, Geometric::Rect& bounds,
                       Geometric::Rect& area) const {
    // A missing cap empties its own bounds and leaves the node's area as it was.
    if (!valid) {
        bounds = Geometric::Rect::Empty();
        return;
    }
    const double m = SideWeight() + 1;
    double minX = cap[0].X - m, maxX = cap[0].X + m, minY = cap[0].Y - m, maxY = cap[0].Y + m;
    for (const PointD& p : cap) {
        minX = std::min(minX, p.X - m);
        maxX = std::max(maxX, p.X + m);
        minY = std::min(minY, p.Y - m);
        maxY = std::max(maxY, p.Y + m);
    }
    // One more unit on each side. For cap points from x = 0 to 12 and a side weight of 10, m is 11
    // and the range -11 to 23; the bounds then start at -12 and are 36 wide, up to 24.
    bounds = {minX - 1, minY - 1, maxX - minX + 2, maxY - minY + 2};
    area = Grow(area, bounds);
}

void PipeNode::OnStartAreaUpdate(Geometric::Rect& area) {
    CapArea(startCap_, startValid_, startBounds_, area);
}

void PipeNode::OnEndAreaUpdate(Geometric::Rect& area) {
    CapArea(endCap_, endValid_, endBounds_, area);
}

void PipeNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    PolygonalNode::SubGeometricComponent::OnAllocate(e);
    // Both caps are computed before their areas, because CapArea() reads the points and the valid
    // flags set here.
    pipe_->OnStartCacheUpdate();
    pipe_->OnEndCacheUpdate();
    pipe_->OnStartAreaUpdate(e.Rect);
    pipe_->OnEndAreaUpdate(e.Rect);
}

Controls::Renderable PipeNode::SubDiagramComponent::Render() {
    return Controls::Rendering::Combine(
        PolygonalNode::SubDiagramComponent::Render(),
        Controls::Rendering::FromDelegate([this](Controls::Canvas& canvas) {
            const PipeNode& n = *pipe_;
            const Layers::PolygonalLayer& layer = n.PolygonalLayer();
            const std::int32_t z = n.Geometry().Z();
            const auto* tag = static_cast<const Controls::IDiagramNodeProvider*>(&provider_);
            const std::shared_ptr<ConnectorDrawing::KeptElements> kept =
                ConnectorDrawing::KeptElements::For(caps_);
            // Counts the slots in use. Each cap takes two, fill then outline, so an end cap alone
            // sits in slots 0 and 1 and a start cap pushes it to 2 and 3.
            std::size_t count = 0;
            const auto add = [&](const Cap& cap) {
                std::array<Geometric::Point, std::tuple_size_v<Cap>> points;
                for (std::size_t i = 0; i < std::size(cap); ++i) points[i] = {cap[i].X, cap[i].Y};
                auto fill = ConnectorDrawing::PointsElement(*kept, count, Controls::ElementKind::Polygon,
                                                            points);
                fill->SetTag(tag);
                fill->SetFill(ConnectorDrawing::BrushOf(layer.InteriorColor()));
                fill->SetStroke(std::nullopt);
                fill->SetStrokeThickness(layer.ExteriorWeight());
                // The caps use later z-orders than the pipe's fill and lines, and each outline a
                // later one than its fill.
                fill->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
                    z, Controls::RenderingZOrder::BasicZOrder3));
                kept->Put(count++, std::move(fill));
                auto outline = ConnectorDrawing::PointsElement(
                    *kept, count, Controls::ElementKind::Polyline, points);
                outline->SetTag(tag);
                outline->SetFill(std::nullopt);
                outline->SetStroke(ConnectorDrawing::BrushOf(layer.ExteriorColor()));
                outline->SetStrokeThickness(layer.ExteriorWeight());
                outline->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
                    z, Controls::RenderingZOrder::BasicZOrder4));
                kept->Put(count++, std::move(outline));
            };
            if (n.IsStartCapValid()) add(n.StartCap());
            if (n.IsEndCapValid()) add(n.EndCap());
            return ConnectorDrawing::ShowKept(kept, count, canvas);
        }));
}

}  // namespace Corvanta::Diagrams::Nodes
