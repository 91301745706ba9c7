/*
 * Draws the nodes and tells connectors where they may attach. Layer events enter through the
 * subscriptions made in OnConstructed and are sorted into two paths: geometry is reallocated when
 * the outline may change, otherwise the node is only redrawn. Rendering and the connectable
 * entries copy no layer values; they read the node and its layers each time they are asked. What
 * is kept between calls is the entry objects and the group of bracket lines.
 */
#include "controls/nodes/ShapeNode.h"

#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/primitives/Color.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Nodes {

using Layers::ShapeLayerMember;

namespace {

// Multiplying by 0.5 keeps the half unit: left 10 and width 5 give 12.5.
Connecting::PointD CenterOf(const RectangleNode& n) {
    return {n.Left() + 0.5 * n.Width(), n.Top() + 0.5 * n.Height()};
}

}  // namespace

// The subscription is made here and not in a constructor because ShapeLayer() is pure virtual and
// needs the finished derived object.
void ShapeNode::OnConstructed() {
    FrameNode::OnConstructed();
    shapeChanged_ = ShapeLayer().ShapeLayerChanged().Subscribe(
        [this](Layers::ShapeLayer&, ShapeLayerMember member) { OnShapeLayerChanged(member); });
}

std::unique_ptr<Graphs::GeometricComponent> ShapeNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Controls::DiagramComponent> ShapeNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

// Render looks at IsConnected to decide on the brackets, so a change of connection must force a
// redraw; OnDisconnected does the same to take them away.
void ShapeNode::OnConnected(const Graphs::EventArgs& e) {
    FrameNode::OnConnected(e);
    DiagramComponent().Invalidate();
}

void ShapeNode::OnDisconnected(const Graphs::EventArgs& e) {
    FrameNode::OnDisconnected(e);
    DiagramComponent().Invalidate();
}

void ShapeNode::OnShapeLayerChanged(ShapeLayerMember member) {
    switch (member) {
        // These three feed the outline: the type selects the entry, and border and weight size its
        // rectangle. The weight also sets the geometric component's offsets, so a mere redraw
        // would leave them out of date.
        case ShapeLayerMember::ShapeType:
        case ShapeLayerMember::IsBordered:
        case ShapeLayerMember::BorderWeight:
            GeometricComponent().Reallocate();
            return;
        case ShapeLayerMember::BorderColor:
        case ShapeLayerMember::BorderStyle:
        case ShapeLayerMember::IsFilled:
        case ShapeLayerMember::FillColor:
        case ShapeLayerMember::FillStyle:
            DiagramComponent().Invalidate();
            return;
    }
    // The switch has no default, so a new member needs a case above or its first change ends here.
    throw Base::NotSupportedException("Invalid shape layer member: " +
                                      std::to_string(static_cast<std::int32_t>(member)));
}

// Each outline is made on first use and then kept, so switching from rectangle to ellipse and back
// returns the same rectangle object. An entry returned earlier is not destroyed by a change of
// type.
Connecting::IConnectableEntry& ShapeNode::Entry() {
    switch (ShapeLayer().ShapeType()) {
        case Layers::ShapeType::Rectangle:
            if (!rectangleEntry_) rectangleEntry_ = std::make_unique<ConnectableRectangle>(*this);
            return *rectangleEntry_;
        case Layers::ShapeType::Ellipsis:
            if (!ellipseEntry_) ellipseEntry_ = std::make_unique<ConnectableCircle>(*this);
            return *ellipseEntry_;
    }
    throw Base::InvalidOperationException(
        "Invalid shape type: " +
        std::to_string(static_cast<std::int32_t>(ShapeLayer().ShapeType())));
}

Connecting::PointD ShapeNode::ConnectableEntry::Center() const { return CenterOf(*node_); }

Connecting::RectangleD ShapeNode::ConnectableRectangle::Rectangle() const {
    const Layers::ShapeLayer& shape = node_->ShapeLayer();
    // A border of weight 4 turns left 10, width 100 into left 8, width 104. Being a double, an odd
    // weight keeps its half: 3 moves the edge by 1.5, while the geometric component's whole-number
    // offset is 1. The ellipse uses this same box as its bounds.
    const double c = shape.IsBordered() ? shape.BorderWeight() : 0;
    return {node_->Left() - c / 2, node_->Top() - c / 2, node_->Width() + c,
            node_->Height() + c};
}

Controls::Renderable ShapeNode::SubDiagramComponent::Render() {
    if (shape_->IsConnected()) return Controls::Rendering::Combine(RenderBrackets(), RenderShape());
    return RenderShape();
}

Controls::Renderable ShapeNode::SubDiagramComponent::RenderShape() {
    return ConnectorDrawing::ShowOne([this]() -> std::shared_ptr<Controls::Element> {
        const ShapeNode& n = *shape_;
        const Layers::ShapeLayer& layer = n.ShapeLayer();
        // With neither border nor fill there is nothing to paint, so no element is made.
        if (!layer.IsBordered() && !layer.IsFilled()) return nullptr;
        // The painter keeps the stroke inside the box, so the box grows by
        // the border weight to centre the stroke on the node's outline.
        const double b = layer.BorderWeight();
        const Geometric::Rect box{n.Left() - b / 2, n.Top() - b / 2, n.Width() + b, n.Height() + b};
        std::shared_ptr<Controls::BoxShape> shape;
        if (layer.ShapeType() != Layers::ShapeType::Rectangle)
            shape = Controls::EllipseShape::Create(box);
        else
            shape = Controls::RectangleShape::Create(box);
        // The tag points to a member of this component, so it is valid only while the component
        // lives.
        shape->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&provider_));
        shape->SetZIndex(Controls::RenderingZOrderModule::ZIndex(
            n.Geometry().Z(), Controls::RenderingZOrder::BasicZOrder));
        // Border colour and style are dereferenced only when bordered, and the fill colour only
        // when filled.
        if (layer.IsBordered()) {
            shape->SetStroke(Controls::ColorModule::toUiColor(*layer.BorderColor()));
            shape->SetStrokeThickness(b);
            const auto& lengths = layer.BorderStyle()->Dash();
            shape->SetStrokeDashArray(std::vector<double>(lengths.begin(), lengths.end()));
        } else {
            shape->SetStroke(std::nullopt);
        }
        if (layer.IsFilled())
            shape->SetFill(Controls::ColorModule::toUiColor(*layer.FillColor()));
        else
            shape->SetFill(std::nullopt);
        return shape;
    });
}

Controls::Renderable ShapeNode::SubDiagramComponent::RenderBrackets() {
    return Controls::Rendering::FromDelegate([this](Controls::Canvas& canvas) {
        const ShapeNode& n = *shape_;
        // Around the box's top left corner, in a group that a move only
        // places again (ConnectorDrawing::KeptGroup).
        const double w = n.Width(), h = n.Height();
        const int z = Controls::RenderingZOrderModule::ZIndex(
            n.Geometry().Z(), Controls::RenderingZOrder::SelectionZOrder2);
        const std::shared_ptr<ConnectorDrawing::KeptGroup> kept =
            ConnectorDrawing::KeptGroup::For(brackets_);
        // The key must hold everything built into the lines below: width, height and z. The
        // location is left out, so a pure move reuses them.
        if (!kept->Stands({w, h, 0, static_cast<double>(z)})) {
            // Clockwise from the top left, relative to that corner. For a 100 by 40 box the second
            // bracket runs (105,0), (105,-5), (100,-5): 5 units outside the box.
            const std::vector<Geometric::Point> corners[] = {
                {{0, -5}, {-5, -5}, {-5, 0}},
                {{w + 5, 0}, {w + 5, -5}, {w, -5}},
                {{w + 5, h}, {w + 5, h + 5}, {w, h + 5}},
                {{-5, h}, {-5, h + 5}, {0, h + 5}},
            };
            for (const auto& points : corners) {
                auto bracket = Controls::PointsShape::CreatePolyline(points);
                bracket->SetStroke(
                    Controls::ColorModule::toUiColor(*Primitives::ColorModule::Black()));
                bracket->SetStrokeThickness(1);
                bracket->SetZIndex(z);
                kept->canvas->Add(std::move(bracket));
            }
        }
        return ConnectorDrawing::ShowGroup(kept, n.Location(), z, canvas);
    });
}

// The base call comes first because it makes the shape layer subscription, which an image node
// needs as well.
void ImageNode::OnConstructed() {
    ShapeNode::OnConstructed();
    imageChanged_ = ImageLayer().ImageLayerChanged().Subscribe(
        [this](Layers::ImageLayer&, Layers::ImageLayerMember member) { OnImageLayerChanged(member); });
}

void ImageNode::OnImageLayerChanged(Layers::ImageLayerMember member) {
    switch (member) {
        case Layers::ImageLayerMember::Image:
        case Layers::ImageLayerMember::IsImageScaled:
        case Layers::ImageLayerMember::ImageScale:
            DiagramComponent().Invalidate();
            break;
        // Listed so that they are knowingly ignored; unlike the shape layer's handler, this one
        // does not throw on an unknown member.
        case Layers::ImageLayerMember::ImageName:
        case Layers::ImageLayerMember::ImageItem:
            break;
    }
}

// There is no shape type to choose by, so one entry, made on first use, serves for the node's
// whole life.
Connecting::IConnectableEntry& PlainNode::Entry() {
    if (!entry_) entry_ = std::make_unique<SubConnectableEntry>(*this);
    return *entry_;
}

// Computed from the node on each call, so the centre follows moves and resizing.
Connecting::PointD PlainNode::SubConnectableEntry::Center() const { return CenterOf(*node_); }

}  // namespace Corvanta::Diagrams::Nodes
