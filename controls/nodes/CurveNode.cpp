/*
 * Computes the route of a curve link, draws it, and turns drags of its ends or body into
 * operations. UpdateConnection chooses kind_ and fills arc_ or segment_; UpdateCache then decides
 * from them whether the curve is long enough to draw, and Render reads both results. Dragging the
 * body does not touch the route itself: it writes Alpha into the curve layer, whose change event
 * asks for a reallocation, and that routes the link again. Changes of the connection state open
 * and close the operations and choose the cursor.
 */
#include "controls/nodes/CurveNode.h"

#include <cmath>

#include "basis/base/Errors.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/geometric/PolynomialSolver.h"
#include "diagrams/rendering/Layering.h"

namespace Corvanta::Diagrams::Nodes {

namespace S = ConnectionState;
using Controls::DiagramCursor;
using Controls::DiagramEventArgs;
using Controls::DiagramMouseEventArgs;
using Layers::CurveLayerMember;

namespace {
constexpr double Pi = 3.141592653589793;
}  // namespace

// ---- attaching ----

bool AttachingNode::IsSelfActing() const {
    // A remembered end node counts like an open operation; Check and OnInteractionAbandoned clear
    // both.
    return ConnectingNode::IsSelfActing() || curveOperation_.IsOpen() ||
           sourceOperation_.IsOpen() || targetOperation_.IsOpen() ||
           !sourceAtStart_.expired() || !targetAtStart_.expired();
}

// Compares the node an end had when its drag began with the one it has now. Moving a source from A
// to B completes the operation, moving it from A and back to A breaks it off. An end that had no
// node, or whose node is gone, compares as null.
void AttachingNode::Check(SpanningOperation& operation, std::weak_ptr<Graphs::Node>& atStart,
                          Graphs::Node* now) {
    // Keeps SelfActingCount() above zero until the function returns, so also while the operation
    // closes.
    SelfActing acting(*this);
    const bool same = atStart.lock().get() == now;
    // Cleared after the comparison but before the closing, so that code run by the closing no
    // longer finds the remembered node.
    atStart.reset();
    if (same)
        operation.Break();
    else
        operation.Complete();
}

void AttachingNode::CheckSource() { Check(sourceOperation_, sourceAtStart_, SourceNode()); }
void AttachingNode::CheckTarget() { Check(targetOperation_, targetAtStart_, TargetNode()); }

void AttachingNode::OnConnectionStateChanged(const DiagramEventArgs& e) {
    ConnectingNode::OnConnectionStateChanged(e);
    switch (State()) {
        // One operation closes per change: the source's first, then the target's, and the body's
        // only when neither end was being moved.
        case S::Connected:
            if (sourceOperation_.IsOpen() || !sourceAtStart_.expired())
                CheckSource();
            else if (targetOperation_.IsOpen() || !targetAtStart_.expired())
                CheckTarget();
            else
                curveOperation_.Complete();
            return;
        case S::BodyPressed:
            if (!curveOperation_.IsOpen())
                curveOperation_.Open(ConnectorTexts::Texts().Text("draggingCurve"));
            return;
        case S::MovingSource:
            // The state can come back to MovingSource within one drag. Recording again then would
            // replace the node held at the start, which Check needs for its comparison.
            if (!sourceOperation_.IsOpen() && sourceAtStart_.expired()) {
                sourceOperation_.Open(ConnectorTexts::Texts().Text("changingSource"));
                // Held weakly, so a remembered node can still be destroyed during the drag.
                if (Graphs::Node* n = SourceNode()) sourceAtStart_ = n->weak_from_this();
            }
            return;
        case S::MovingTarget:
            if (!targetOperation_.IsOpen() && targetAtStart_.expired()) {
                targetOperation_.Open(ConnectorTexts::Texts().Text("changingTarget"));
                if (Graphs::Node* n = TargetNode()) targetAtStart_ = n->weak_from_this();
            }
            return;
        default: return;
    }
}

// Forgets the remembered nodes along with the operations; a node left over here would make the
// next move of that end skip its opening.
void AttachingNode::OnInteractionAbandoned() noexcept {
    sourceOperation_.Cancel();
    targetOperation_.Cancel();
    curveOperation_.Cancel();
    sourceAtStart_.reset();
    targetAtStart_.reset();
}

void AttachingNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    ConnectingNode::SubGeometricComponent::OnAllocate(e);
    switch (attaching_->State()) {
        case S::NotConnected:
        case S::Connected:
            // In the two resting states IsInteractive() decides whether attached nodes are moved
            // to the new route or their present places are recorded against it. The pressed and
            // moving states below only move them.
            if (attaching_->IsInteractive())
                attaching_->UpdateAttachment();
            else
                attaching_->CalibrateAttachment();
            return;
        case S::BodyPressed:
        case S::MovingSource:
        case S::MovingTarget:
        case S::MovingOverSource:
        case S::MovingOverTarget: attaching_->UpdateAttachment(); return;
        default: return;
    }
}

// ---- curve ----

const Connecting::ConnectingCurve* CurveNode::Curve() const noexcept {
    // The pointer is to a member that is routed again in place, so it stays valid with the node
    // but its contents change at the next UpdateConnection.
    switch (kind_) {
        case Kind::Arc: return &arc_;
        case Kind::Segment: return &segment_;
        case Kind::None: break;
    }
    return nullptr;
}

void CurveNode::OnConstructed() {
    AttachingNode::OnConstructed();
    layerChanged_ = CurveLayer().CurveLayerChanged().Subscribe(
        [this](Layers::CurveLayer&, CurveLayerMember member) { CurveLayerChanged(member); });
}

std::unique_ptr<Graphs::GeometricComponent> CurveNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Controls::DiagramComponent> CurveNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

void CurveNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    AttachingNode::OnAttachedChanged(e);
    // An attached node gets its route at once instead of waiting for an allocation; a detached one
    // keeps the last route it had.
    if (IsAttached()) {
        UpdateConnection();
        UpdateCache();
    }
}

void CurveNode::OnConnectionStateChanged(const DiagramEventArgs& e) {
    AttachingNode::OnConnectionStateChanged(e);
    switch (State()) {
        case S::NotConnected:
        case S::Connected: DiagramComponent().SetCursor(DiagramCursor::None); return;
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
        // The body states leave the cursor alone here, because UpdateCursor picks it from the
        // direction of the curve.
        default: return;
    }
}

void CurveNode::SkipSourceAt(double, double, bool) {
    throw Base::InvalidOperationException("The source of a curve link cannot be left free");
}

void CurveNode::SkipTargetAt(double, double, bool) {
    throw Base::InvalidOperationException("The target of a curve link cannot be left free");
}

void CurveNode::OnSourceEntryChanged(const DiagramEventArgs& e) {
    // Listeners are told before the reallocation is asked for.
    SourceEntryChanged().Raise(*this, e);
    GeometricComponent().Reallocate();
}

void CurveNode::OnTargetEntryChanged(const DiagramEventArgs& e) {
    TargetEntryChanged().Raise(*this, e);
    GeometricComponent().Reallocate();
}

void CurveNode::UpdateRoute() {
    // The order matters: UpdateCache reads the kind and the lengths that UpdateConnection has just
    // set.
    UpdateConnection();
    UpdateCache();
}

void CurveNode::UpdateConnection() {
    Connecting::IConnectableEntry* se = SourceEntry();
    Connecting::IConnectableEntry* te = TargetEntry();
    if (se == nullptr || te == nullptr) {
        kind_ = Kind::None;
        return;
    }
    const Utils::PointD a = CurveLayer().Alpha();
    const Connecting::PointD s = se->Center(), t = te->Center();
    const double dx = t.X - s.X, dy = t.Y - s.Y;
    // Alpha.X runs along the line between the centers and Alpha.Y across it, turned a quarter.
    // With centers (0, 0) and (100, 0), Alpha (0.5, 0.2) gives the bend point (50, 20).
    const Connecting::PointD p{s.X + a.X * dx - a.Y * dy, s.Y + a.X * dy + a.Y * dx};
    // The arc is tried first, and the segment only when no arc connects the ends through the bend
    // point. If both fail, Curve() gives null and nothing is drawn.
    if (arc_.Connect(*se, p, *te))
        kind_ = Kind::Arc;
    else if (segment_.Connect(*se, *te))
        kind_ = Kind::Segment;
    else
        kind_ = Kind::None;
}

void CurveNode::UpdateCache() {
    cacheValid_ = false;
    if (kind_ == Kind::None) return;
    const std::int32_t w = CurveLayer().Weight();
    const double e = EndOffset();
    // The least length worth drawing: half the weight plus what a head cuts off. Weight 4 without
    // a head needs more than 2.000001; the small addend keeps a curve of zero length out even at
    // weight 0.
    const double d = w / 2 + e + 1e-6;
    if (kind_ == Kind::Segment) {
        cacheValid_ = segment_.Length() > d;
        return;
    }
    const double r = arc_.Radius(), s = arc_.SweepAngle();
    const double l = r * std::abs(s);
    cacheValid_ = d < l;
    if (!cacheValid_) return;
    const double degrees = s * 180 / Pi;
    const double sign = degrees > 0 ? 1 : degrees < 0 ? -1 : 0;
    // Takes the head's length off the sweep as an angle, keeping the direction. Radius 100 and a
    // quarter turn give a length of about 157.08, so an end offset of 10 takes 5.73 of the 90
    // degrees and leaves 84.27; a sweep of -90 becomes -84.27. The length test above must come
    // first, as this divides by l.
    reducedSweep_ = degrees - (std::abs(degrees) / l) * e * sign;
}

void CurveNode::OnAreaUpdate(Geometric::Rect& area) const {
    const Connecting::ConnectingCurve* curve = Curve();
    if (curve == nullptr) return;
    const Connecting::RectangleD b = curve->Bounds();
    // The bounds are those of the bare curve, so they grow by about half the stroke on each side:
    // weight 3 gives 2.
    const double g = (CurveLayer().Weight() + 1) / 2;
    const Geometric::Rect r{b.X - g, b.Y - g, b.Width + 2 * g, b.Height + 2 * g};
    // An empty area is replaced, not united, since a union would stretch the result to wherever
    // the empty one lies.
    area = area.Width == 0 && area.Height == 0 ? r : area.Union(r);
}

void CurveNode::CurveLayerChanged(CurveLayerMember member) {
    // Weight counts as a route member because the length test and the area depend on it; colour
    // and style touch only the drawing.
    switch (member) {
        case CurveLayerMember::Alpha:
        case CurveLayerMember::Weight:
        case CurveLayerMember::Head:
        case CurveLayerMember::IsDelayed: GeometricComponent().Reallocate(); return;
        case CurveLayerMember::Color:
        case CurveLayerMember::Style: DiagramComponent().Invalidate(); return;
    }
}

void CurveNode::NodeMouseDrag(const DiagramMouseEventArgs& e) {
    Connecting::IConnectableEntry* se = SourceEntry();
    Connecting::IConnectableEntry* te = TargetEntry();
    if (se == nullptr || te == nullptr) return;
    Layers::CurveLayer& layer = CurveLayer();
    // The trial arc through the pointer goes into dragArc_, so arc_ still holds the route on
    // screen until the layer change brings a new one. Where no such arc exists, the bend falls
    // back to the default.
    if (!dragArc_.Connect(*se, {e.X(), e.Y()}, *te)) {
        layer.SetAlpha(Layers::CurveLayer::DefaultAlpha());
        return;
    }
    const Connecting::PointD s = se->Center(), t = te->Center();
    const double dx = t.X - s.X, dy = t.Y - s.Y;
    const Connecting::PointD m = dragArc_.Median();
    // The bend point in units of the line from source to target.
    const auto solve = [&](double vx, double vy, double& a, double& b) {
        // The inverse of the mapping in UpdateConnection: it finds a and b so that a times (dx,
        // dy) plus b times (-dy, dx) is the given vector.
        return Corvanta::Geometric::SystemSolver::Solve(dx, dy, -dy, dx, vx, vy, a, b);
    };
    double a = 0, b = 0;
    if (!solve(m.X - s.X, m.Y - s.Y, a, b)) return;
    const Utils::PointD alpha = layer.Alpha();
    // Alt takes the bend point exactly, without the stepping below.
    if (e.IsAltPressed()) {
        layer.SetAlpha({a, b});
        return;
    }
    if (b * alpha.Y < 0 && 0 <= b && b <= 1) {
        layer.SetAlpha(Layers::CurveLayer::DefaultAlpha());
        return;
    }
    const double d0 = a - alpha.X, d1 = b - alpha.Y;
    const double vx = dx * d0 - dy * d1, vy = dy * d0 + dx * d1;
    const double len = std::hypot(vx, vy);
    const double stepped = Controls::Stepper::StepDiscrete(len);
    // Too short a move changes nothing, and the next one is again measured from the unchanged
    // Alpha, so slow drags still add up. Returning here also avoids dividing by a zero len.
    if (stepped == 0) return;
    double s0 = 0, s1 = 0;
    if (!solve(vx * (stepped / len), vy * (stepped / len), s0, s1)) return;
    layer.SetAlpha({alpha.X + s0, alpha.Y + s1});
}

void CurveNode::NodeMouseMove(const DiagramMouseEventArgs& e) {
    // Runs after the base class has seen the move, and acts only if the event is marked handled by
    // then.
    if (e.Handled() && (State() == S::BodyPressed || State() == S::HoverBody))
        UpdateCursor(e.X(), e.Y());
}

void CurveNode::UpdateCursor(double x, double y) {
    // The bounds are 22.5, 67.5, 112.5 and 157.5 degrees, so each cursor covers 45 degrees around
    // its direction.
    constexpr double Pi8 = 0.39269908169872414, Pi38 = 1.1780972450961724,
                     Pi58 = 1.9634954084936207, Pi78 = 2.748893571891069;
    DiagramCursor cursor = DiagramCursor::None;
    if (kind_ == Kind::Segment) {
        const Connecting::PointD s = segment_.Start(), t = segment_.End();
        double theta = std::atan2(t.Y - s.Y, t.X - s.X);
        // A line and its reverse need the same cursor, so angles are folded into the upper half
        // turn. The cursor points across the segment: a level one has theta 0 and gets SizeNS.
        if (theta < 0) theta += Pi;
        cursor = theta < Pi8    ? DiagramCursor::SizeNS
                 : theta < Pi38 ? DiagramCursor::BottomLeftCorner
                 : theta < Pi58 ? DiagramCursor::SizeWE
                 : theta < Pi78 ? DiagramCursor::TopLeftCorner
                                : DiagramCursor::SizeNS;
    } else if (kind_ == Kind::Arc) {
        const Connecting::PointD c = arc_.Center();
        // For an arc the angle is that of the radius through the pointer, and the cursor points
        // along it. Straight above the center gives -90 degrees, folded to 90, hence SizeNS.
        double theta = std::atan2(y - c.Y, x - c.X);
        if (theta < 0) theta += Pi;
        cursor = theta < Pi8    ? DiagramCursor::SizeWE
                 : theta < Pi38 ? DiagramCursor::TopLeftCorner
                 : theta < Pi58 ? DiagramCursor::SizeNS
                 : theta < Pi78 ? DiagramCursor::TopRightCorner
                                : DiagramCursor::SizeWE;
    }
    DiagramComponent().SetCursor(cursor);
}

void CurveNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    AttachingNode::SubGeometricComponent::OnAllocate(e);
    // Must follow the base call, which routes the link; before it the area would come from the old
    // curve.
    curve_->OnAreaUpdate(e.Rect);
}

void CurveNode::SubDiagramComponent::PointerMoved(const DiagramMouseEventArgs& e) {
    ConnectingNode::SubDiagramComponent::PointerMoved(e);
    curve_->NodeMouseMove(e);
}

Controls::Renderable CurveNode::SubDiagramComponent::Render() {
    return Controls::Rendering::Combine(
        ConnectingNode::SubDiagramComponent::Render(),
        ConnectorDrawing::ShowOne([this]() -> std::shared_ptr<Controls::Element> {
            const CurveNode& n = *curve_;
            // Read at each showing, so the drawing follows the node's present route.
            if (!n.IsCacheValid() || n.CurveKind() == Kind::None) return nullptr;
            const Layers::CurveLayer& layer = n.CurveLayer();
            const Connecting::ConnectingCurve& curve = *n.Curve();
            const Connecting::PointD s = curve.Start(), t = curve.End();
            Controls::PathSegment segment;
            if (n.CurveKind() == Kind::Segment) {
                // Path coordinates are relative to the start point, which SetLeft and SetTop
                // supply. A curve from (10, 20) to (110, 20) is a line from (0, 0) to (100, 0)
                // placed at (10, 20).
                segment = Controls::LineSegment{{0, 0}, {t.X - s.X, t.Y - s.Y}};
            } else {
                const Connecting::ConnectingArc& arc = n.Arc();
                const Connecting::PointD c = arc.Center();
                // The start angle is converted from radians; ReducedSweep() is in degrees already.
                segment = Controls::ArcSegment{
                    {c.X - s.X, c.Y - s.Y}, arc.Radius(), arc.StartAngle() * 180 / Pi,
                    n.ReducedSweep()};
            }
            auto path = Controls::PathShape::Create(segment);
            path->SetLeft(s.X);
            path->SetTop(s.Y);
            // The tag points to a member of this component, which the path does not own.
            path->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&provider_));
            path->SetStroke(ConnectorDrawing::BrushOf(layer.Color()));
            path->SetStrokeThickness(layer.Weight());
            path->SetStrokeDashArray(ConnectorDrawing::DashOf(layer.Style()));
            path->SetFill(std::nullopt);
            path->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
                n.Geometry().Z(), Controls::RenderingZOrder::BasicZOrder));
            return path;
        }));
}

}  // namespace Corvanta::Diagrams::Nodes
