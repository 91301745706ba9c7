/*
 * Computes the triangular head of an arrow from its curve, and keeps a polarity symbol at a steady
 * place beside that curve. On allocation the head's corners are cached and the node's area is
 * widened by them; rendering later reads the same cache. The symbol is found through a relation
 * and held weakly, its place stored as a fraction of the curve's length and a signed distance. An
 * update turns that pair back into a center, while moves from outside the link measure it anew.
 */
#include "controls/nodes/ArrowNode.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/graph/Scopes.h"
#include "diagrams/rendering/Layering.h"

namespace Corvanta::Diagrams::Nodes {

using Controls::DiagramMouseEventArgs;

// ---- arrow ----

double ArrowNode::CapBase() const { return (CurveLayer().Weight() - 1) * 1.5 + 7; }
// Line weight 1 gives a head 10 long and 7 wide, weight 3 one 13 long and 10 wide.
double ArrowNode::CapLength() const { return (CurveLayer().Weight() - 1) * 1.5 + 10; }
double ArrowNode::EndOffset() const { return CurveLayer().Head() ? CapLength() : 0; }

std::unique_ptr<Graphs::GeometricComponent> ArrowNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Controls::DiagramComponent> ArrowNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

// The head stays invalid without a curve, when the layer shows none, or when the curve is no
// longer than the head; head_ then keeps its old corners, so readers must check IsHeadValid first.
void ArrowNode::OnCacheUpdate() {
    headValid_ = false;
    const Connecting::ConnectingCurve* curve = Curve();
    if (curve == nullptr || !CurveLayer().Head()) return;
    const double length = curve->Length();
    const double w = CurveLayer().Weight();
    const double capLength = CapLength(), capBase = CapBase();
    if (!(capLength < length)) return;
    // The head points along the chord from a to b. With weight 1 on a straight curve from (0, 0)
    // to (100, 0), a is (89, 0) and b is (99, 0), so the tip is (99, 0) and the base corners are
    // (89, 3.5) and (89, -3.5).
    const Connecting::PointD a = curve->PointAt(length - w - capLength);
    const Connecting::PointD b = curve->PointAt(length - w);
    const double theta = std::atan2(b.Y - a.Y, b.X - a.X);
    const double c = std::cos(theta), s = std::sin(theta);
    const Connecting::PointD local[3] = {{capLength, 0}, {0, capBase * 0.5}, {0, -capBase * 0.5}};
    for (int i = 0; i < 3; ++i)
        head_[i] = {c * local[i].X - s * local[i].Y + a.X, s * local[i].X + c * local[i].Y + a.Y};
    headValid_ = true;
}

void ArrowNode::OnAreaUpdate(Geometric::Rect& area) const {
    if (!headValid_) return;
    // Weight 2 gives h = 4; with the extra 1 added below, the area reaches 5 beyond the corners on
    // each side, which leaves room for the stroke.
    const double h = (3 * CurveLayer().Weight()) / 2 + 1;
    double minX = head_[0].X - h, maxX = head_[0].X + h;
    double minY = head_[0].Y - h, maxY = head_[0].Y + h;
    for (const Connecting::PointD& p : head_) {
        minX = std::min(minX, p.X - h);
        maxX = std::max(maxX, p.X + h);
        minY = std::min(minY, p.Y - h);
        maxY = std::max(maxY, p.Y + h);
    }
    area = area.Union({minX - 1, minY - 1, maxX - minX + 2, maxY - minY + 2});
}

// The corners must be recomputed before the area is widened, because OnAreaUpdate reads the cached
// head.
void ArrowNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    CurveNode::SubGeometricComponent::OnAllocate(e);
    arrow_->OnCacheUpdate();
    arrow_->OnAreaUpdate(e.Rect);
}

Controls::Renderable ArrowNode::SubDiagramComponent::Render() {
    return Controls::Rendering::Combine(
        CurveNode::SubDiagramComponent::Render(),
        ConnectorDrawing::ShowOne([this]() -> std::shared_ptr<Controls::Element> {
            const ArrowNode& n = *arrow_;
            if (!n.IsHeadValid()) return nullptr;
            const Layers::CurveLayer& layer = n.CurveLayer();
            std::vector<Geometric::Point> points;
            points.reserve(std::size(n.Head()));
            for (const Connecting::PointD& p : n.Head()) points.push_back({p.X, p.Y});
            auto head = Controls::PointsShape::CreatePolygon(std::move(points));
            head->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&provider_));
            head->SetFill(ConnectorDrawing::BrushOf(layer.Color()));
            head->SetStroke(ConnectorDrawing::BrushOf(layer.Color()));
            head->SetStrokeThickness(layer.Weight());
            head->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
                n.Geometry().Z(), Controls::RenderingZOrder::BasicZOrder2));
            return head;
        }));
}

// ---- polarity ----

namespace {

Geometric::Point Rounded(double x, double y) { return {std::nearbyint(x), std::nearbyint(y)}; }

// A symbol whose component is not IMovable counts as being moved, so UpdateAttachment measures its
// place and does not set it.
bool IsBeingMoved(RectangleNode& node) {
    auto* movable = dynamic_cast<Geometric::IMovable*>(&node.GeometricComponent());
    return movable == nullptr || !movable->Mover().Phase().IsZero();
}

}  // namespace

std::unique_ptr<Controls::DiagramComponent> PolarizedNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

// The first fitting relation wins: while its symbol lives, further ones are ignored. Clearing
// calibrated_ makes the next UpdateAttachment measure where the symbol stands, not pull it to an
// earlier t_ and d_.
void PolarizedNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    ArrowNode::OnRelationAdded(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Source != this || !polarity_.expired() || !(r.Descriptor == PolarityDescriptor()))
        return;
    auto* symbol = dynamic_cast<RectangleNode*>(r.Target);
    if (symbol == nullptr) return;
    polarity_ = std::static_pointer_cast<RectangleNode>(symbol->shared_from_this());
    calibrated_ = false;
    polarityChanged_ = symbol->RectangleNodeChanged().Subscribe(
        [this](RectangleNode&, RectangleNodeMember) {
            // A move by the user, by undo or by loading keeps its new place
            // relative to the curve; the link's own moves do not recalibrate.
            if (SelfActingCount() == 0) CalibrateAttachment();
        });
}

void PolarizedNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    ArrowNode::OnRelationRemoved(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Source != this || polarity_.expired() || !(r.Descriptor == PolarityDescriptor()))
        return;
    if (r.Target != PolarityNode()) return;
    polarityChanged_.Dispose();
    polarity_.reset();
    calibrated_ = false;
}

void PolarizedNode::CreatePolarityNode() {
    const Graphs::RelationDescriptor descriptor = PolarityDescriptor();
    if (Relations().ContainsTarget(descriptor)) return;
    // A link without a route (its ends overlap) has nowhere to put one.
    const Connecting::ConnectingCurve* curve = Curve();
    if (curve == nullptr) return;
    Graphs::NodePtr made = PolarityFactory().Create();
    auto* symbol = dynamic_cast<RectangleNode*>(made.get());
    if (symbol == nullptr)
        throw Base::InvalidCastException("The polarity symbol must be a rectangle node");
    const double length = curve->Length();
    // Length 100 puts the symbol at 83 along the curve; at length 20 the half, 10, wins over 3.
    // The center is set before the symbol is related, while this link does not yet listen to its
    // changes.
    const double s = std::max(length - 17, length * 0.5);
    const Connecting::PointD p = curve->PointAt(s), n = curve->NormalAt(s);
    symbol->SetCenter(Rounded(p.X + 17 * n.X, p.Y + 17 * n.Y));
    AddTarget(descriptor, *symbol);
}

void PolarizedNode::RequirePolarityNode() {
    if (polarity_.expired()) CreatePolarityNode();
}

void PolarizedNode::DrivePolarityNode(RectangleNode* node) {
    if (node != nullptr) node->SetIsContoured(!node->IsSelected());
}

void PolarizedNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    ArrowNode::OnSelectedChanged(e);
    if (IsSelected())
        DrivePolarityNode(PolarityNode());
    else if (RectangleNode* symbol = PolarityNode())
        symbol->SetIsContoured(false);
}

// The sign of d_ tells the side of the normal, its size is the full distance to the curve point.
// On a curve of length 100, a symbol 17 away at position 83 gives t_ = 0.83 and d_ = 17, or -17 on
// the other side. Without a curve or symbol the earlier calibration stays.
void PolarizedNode::CalibrateAttachment() {
    const Connecting::ConnectingCurve* curve = Curve();
    RectangleNode* symbol = PolarityNode();
    if (curve == nullptr || symbol == nullptr) return;
    calibrated_ = false;
    const double length = curve->Length();
    const Geometric::Point c = symbol->Center();
    const double s = curve->LengthAt({c.X, c.Y});
    const Connecting::PointD p = curve->PointAt(s), n = curve->NormalAt(s);
    const double vx = c.X - p.X, vy = c.Y - p.Y;
    const double dot = vx * n.X + vy * n.Y;
    t_ = length > 0 ? s / length : 0;
    d_ = (dot > 0 ? 1 : dot < 0 ? -1 : 0) * std::hypot(vx, vy);
    calibrated_ = true;
}

// A symbol that is selected or being moved is not placed but measured, as is one not yet
// calibrated. Otherwise it follows the curve: with t_ = 0.83, growth from length 100 to 200 takes
// it from 83 to 166.
void PolarizedNode::UpdateAttachment() {
    RectangleNode* symbol = PolarityNode();
    if (calibrated_) {
        const Connecting::ConnectingCurve* curve = Curve();
        if (!IsInteractive() || curve == nullptr || symbol == nullptr) return;
        if (!symbol->IsSelected() && !IsBeingMoved(*symbol)) {
            const double s = curve->Length() * t_;
            const Connecting::PointD p = curve->PointAt(s), n = curve->NormalAt(s);
            const Geometric::Point center = Rounded(p.X + d_ * n.X, p.Y + d_ * n.Y);
            // An unchanged center returns here, before an operation is opened.
            if (center == symbol->Center()) return;
            std::optional<Graphs::OperationScope<Graphs::Node>> scope;
            if (!IsSelfActing())
                scope.emplace(*symbol, ConnectorTexts::Texts().Text("adjustingPolarity"), true);
            {
                // Keeps the symbol's change handler from recalibrating, which would feed the
                // rounded center back into t_ and d_ and let them drift over many moves.
                SelfActing acting(*this);
                symbol->SetCenter(center);
            }
            if (scope) scope->End();
            return;
        }
    }
    CalibrateAttachment();
}

void PolarizedNode::SubDiagramComponent::PointerPressed(const DiagramMouseEventArgs& e) {
    polarized_->DrivePolarityNode(polarized_->PolarityNode());
    ArrowNode::SubDiagramComponent::PointerPressed(e);
}

void PolarizedNode::SubDiagramComponent::PointerReleased(const DiagramMouseEventArgs& e) {
    if (RectangleNode* symbol = polarized_->PolarityNode()) symbol->SetIsContoured(false);
    ArrowNode::SubDiagramComponent::PointerReleased(e);
}

}  // namespace Corvanta::Diagrams::Nodes
