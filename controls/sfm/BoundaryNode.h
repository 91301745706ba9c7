#pragma once
// The cloud at an open end of a flow.  It takes part only in the flows'
// end relations, which are aggregations: a cloud that loses its last flow
// leaves the diagram with it.
#include <memory>

#include "controls/nodes/ShapeNode.h"
#include "controls/sfm/SfmKinds.h"

namespace Corvanta::SFM {

namespace Nodes = Diagrams::Nodes;

class BoundaryNode : public Nodes::ImageNode {
public:
    using ImageNode::ImageNode;

    Diagrams::Geometric::Size DefaultSize() const override;
    // The rectangular outline, whatever the shape; made once.
    ::Corvanta::Geometric::Connecting::IConnectableEntry& Entry() override;

    class SubGeometricComponent;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;

private:
    std::unique_ptr<ShapeNode::ConnectableRectangle> entry_;
};

class BoundaryNode::SubGeometricComponent : public Nodes::ShapeNode::SubGeometricComponent {
public:
    using Nodes::ShapeNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 1; }
};

class BoundaryNodeEntity;
using BoundaryNodeFactory = SfmNodeFactory<BoundaryNodeEntity>;

class BoundaryNodeEntity final : public BoundaryNode {
public:
    using BoundaryNode::BoundaryNode;
    static const BoundaryNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::ImageLayer& ImageLayer() const override;
};

namespace BoundaryNodeLayout {
inline constexpr Diagrams::Geometric::Size PreferredSize{25, 25};
}  // namespace BoundaryNodeLayout

}  // namespace Corvanta::SFM
