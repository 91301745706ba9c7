#pragma once
// The cloud at an open end of a flow.  It takes part only in the flows'
// end relations, which are aggregations: a cloud that loses its last flow
// leaves the diagram with it.  It draws a diagonal cross over its outline,
// which makes the cloud symbol.
#include <memory>

#include "controls/nodes/ShapeNode.h"
#include "controls/sfm/SfmKinds.h"
#include "controls/sfm/ShapeOverlay.h"

namespace Corvanta::SFM {

namespace Nodes = Diagrams::Nodes;

class BoundaryNode : public Nodes::ImageNode {
public:
    using ImageNode::ImageNode;

    Diagrams::Geometric::Size DefaultSize() const override;
    // The rectangular outline, whatever the shape; made once.
    ::Corvanta::Geometric::Connecting::IConnectableEntry& Entry() override;

    class SubGeometricComponent;
    class SubDiagramComponent;
    using SubDiagramProvider = ShapeNode::SubDiagramProvider;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Diagrams::Controls::DiagramComponent> CreateDiagramComponent() override;

private:
    std::unique_ptr<ShapeNode::ConnectableRectangle> entry_;
};

class BoundaryNode::SubGeometricComponent : public Nodes::ShapeNode::SubGeometricComponent {
public:
    using Nodes::ShapeNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 1; }
};

// The shape, then the cross over it.
class BoundaryNode::SubDiagramComponent : public Nodes::ShapeNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(BoundaryNode& node)
        : Nodes::ShapeNode::SubDiagramComponent(node), boundary_(&node) {}
    Diagrams::Controls::Renderable Render() override;

    class SubRenderable;

private:
    BoundaryNode* boundary_;
};

// Two diagonals through the centre: the first from the lower right to the
// upper left, reaching a quarter of the border beyond the outline; the
// second, from the lower left to the upper right, half a border shorter
// along each axis.
class BoundaryNode::SubDiagramComponent::SubRenderable final : public ShapeOverlay {
public:
    SubRenderable(const BoundaryNode& node, Diagrams::Controls::Canvas& panel,
                  const Diagrams::Controls::IDiagramNodeProvider& provider);

private:
    void Draw1();
    void Draw2();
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
