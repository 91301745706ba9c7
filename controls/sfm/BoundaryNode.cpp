#include "controls/sfm/BoundaryNode.h"

#include <numbers>

#include "controls/layers/DescriptiveLayer.h"
#include "controls/sfm/SfmLayers.h"

namespace Corvanta::SFM {

Diagrams::Geometric::Size BoundaryNode::DefaultSize() const { return BoundaryNodeLayout::PreferredSize; }

::Corvanta::Geometric::Connecting::IConnectableEntry& BoundaryNode::Entry() {
    if (!entry_) entry_ = std::make_unique<ShapeNode::ConnectableRectangle>(*this);
    return *entry_;
}

std::unique_ptr<Graphs::GeometricComponent> BoundaryNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

std::unique_ptr<Diagrams::Controls::DiagramComponent> BoundaryNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

Diagrams::Controls::Renderable BoundaryNode::SubDiagramComponent::Render() {
    return Diagrams::Controls::Rendering::Combine(Nodes::ShapeNode::SubDiagramComponent::Render(),
                                                  RenderOverlay<SubRenderable>(*boundary_, Provider()));
}

namespace {
// cos(pi/4) = sin(pi/4): the diagonals run at 45 degrees.
constexpr double Diagonal = std::numbers::sqrt2 / 2;
}  // namespace

BoundaryNode::SubDiagramComponent::SubRenderable::SubRenderable(
    const BoundaryNode& node, Diagrams::Controls::Canvas& panel,
    const Diagrams::Controls::IDiagramNodeProvider& provider)
    : ShapeOverlay(node, panel, provider) {
    Draw1();
    Draw2();
}

void BoundaryNode::SubDiagramComponent::SubRenderable::Draw1() {
    const Frame& f = Geometry();
    const double dx = Diagonal * (f.Width / 2 + f.Border / 4);
    const double dy = Diagonal * (f.Height / 2 + f.Border / 4);
    Draw({{f.CenterX() + dx, f.CenterY() + dy}, {f.CenterX() - dx, f.CenterY() - dy}});
}

void BoundaryNode::SubDiagramComponent::SubRenderable::Draw2() {
    const Frame& f = Geometry();
    const double dx = Diagonal * (f.InnerWidth() / 2 + f.Border / 4);
    const double dy = Diagonal * (f.InnerHeight() / 2 + f.Border / 4);
    Draw({{f.CenterX() - dx, f.CenterY() + dy}, {f.CenterX() + dx, f.CenterY() - dy}});
}

const BoundaryNodeFactory& BoundaryNodeEntity::Kind() {
    static const BoundaryNodeFactory factory(
        SfmKinds::Boundary, {&BoundaryShapeLayerBuilder::Instance(), &BoundaryImageLayerBuilder::Instance(),
                             &Diagrams::Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

Diagrams::Layers::ShapeLayer& BoundaryNodeEntity::ShapeLayer() const {
    return LayerAt<Diagrams::Layers::ShapeLayer>(0);
}

Diagrams::Layers::ImageLayer& BoundaryNodeEntity::ImageLayer() const {
    return LayerAt<Diagrams::Layers::ImageLayer>(1);
}

}  // namespace Corvanta::SFM
