/*
 * Supplies what a cloud node makes on demand: its connection outline, its geometric component and
 * the one shared factory with its layer builders. The order of those builders fixes the positions
 * from which the layer accessors read.
 */
#include "controls/sfm/BoundaryNode.h"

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

const BoundaryNodeFactory& BoundaryNodeEntity::Kind() {
    // ShapeLayer reads position 0 and ImageLayer position 1, so these two builders must stay first
    // and in this order.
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
