#pragma once
// The smaller kinds of a stock-and-flow diagram: the name label of a
// variable, the link that carries one variable into another's equation, its
// polarity sign, the reference (a text that shows a variable defined
// elsewhere), the reflection (a picture that mirrors it) and the auxiliary
// variable.  Each is a thin sealed class over the node bases with its
// factory, layers, default size and z order.
#include <memory>

#include "controls/modelnodes/DenominateNode.h"
#include "controls/modelnodes/ParameterLinkNode.h"
#include "controls/modelnodes/ReflectionModelNodes.h"
#include "controls/modelnodes/SystemNode.h"
#include "controls/modelnodes/VariableModel.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/nodes/ArrowNode.h"
#include "controls/nodes/NamedNode.h"
#include "controls/nodes/ReferenceNode.h"
#include "controls/sfm/SfmKinds.h"

namespace Corvanta::SFM {

namespace Nodes = Diagrams::Nodes;
namespace Geometric = Diagrams::Geometric;

// The shape geometry of a kind with its own default z order.
template <std::int32_t DefaultOrder>
class ShapeGeometry final : public Nodes::ShapeNode::SubGeometricComponent {
public:
    using Nodes::ShapeNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return DefaultOrder; }
};

// ---- name label ----------------------------------------------------------------------

class NameNode : public Nodes::DenominateNode, public ModelTree::IModelNodeSource {
public:
    using SubGeometricComponent = ShapeGeometry<20>;
    using DenominateNode::DenominateNode;

    // The label's node in the Equations page's tree: the block of the stock,
    // rate or auxiliary it names, else the line of the label's own name.
    ModelTree::ModelNodePtr GetModelNode() override;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class NameNodeEntity;
using NameNodeFactory = SfmNodeFactory<NameNodeEntity>;

class NameNodeEntity final : public NameNode {
public:
    using NameNode::NameNode;
    static const NameNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
};

// ---- polarity ------------------------------------------------------------------------

class PolarityNode : public Nodes::TextNode {
public:
    using SubGeometricComponent = ShapeGeometry<19>;
    using TextNode::TextNode;
    bool LabelInitialized() const override { return false; }

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class PolarityNodeEntity;
using PolarityNodeFactory = SfmNodeFactory<PolarityNodeEntity>;

class PolarityNodeEntity final : public PolarityNode {
public:
    using PolarityNode::PolarityNode;
    static const PolarityNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::LabelLayer& LabelLayer() const override;
};

// ---- reference and reflection ------------------------------------------------------

class ReferenceNode : public Nodes::ReferenceModelNode {
public:
    using SubGeometricComponent = ShapeGeometry<20>;
    using Nodes::ReferenceModelNode::ReferenceModelNode;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class ReferenceNodeEntity;
using ReferenceNodeFactory = SfmNodeFactory<ReferenceNodeEntity>;

// Made with its text initialized: entering or leaving a solution does not
// rewrite a new reference's label or origin (a copy takes the flag from the
// reference it copies).
class ReferenceNodeEntity final : public ReferenceNode {
public:
    explicit ReferenceNodeEntity(std::string id) : ReferenceNode(std::move(id)) { SetTextInitialized(); }
    static const ReferenceNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::LabelLayer& LabelLayer() const override;
};

class ReflectionNode : public Nodes::ReflectionModelNode {
public:
    using Nodes::ReflectionModelNode::ReflectionModelNode;
    Geometric::Size DefaultSize() const override;
};

class ReflectionNodeParameter : public ReflectionNode {
public:
    using ReflectionNode::ReflectionNode;
};

class ReflectionNodeEntity;
using ReflectionNodeFactory = SfmNodeFactory<ReflectionNodeEntity>;

class ReflectionNodeEntity final : public ReflectionNodeParameter {
public:
    using ReflectionNodeParameter::ReflectionNodeParameter;
    static const ReflectionNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    const Graphs::NodeFactory& ReferenceNodeFactory() const override;
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::ImageLayer& ImageLayer() const override;
};

// ---- link ------------------------------------------------------------------------------

class LinkNode : public Nodes::ParameterLinkNode {
public:
    using ParameterLinkNode::ParameterLinkNode;

    static const Graphs::RelationDescriptor& LinkFromNode();
    // The functional base's "Corvanta.SFM.LinkToNode".
    static const Graphs::RelationDescriptor& LinkToNode();
    static const Graphs::RelationDescriptor& LinkWithPolarity();

    Graphs::RelationDescriptor GetSourceDescriptor(const Graphs::Node& node) const override;
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node& node) const override;
    bool IsSourceDescriptor(const Graphs::RelationDescriptor& d) const override;
    bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const override;
    Graphs::RelationDescriptor PolarityDescriptor() const override { return LinkWithPolarity(); }
    const Graphs::NodeFactory& PolarityFactory() const override;

    // A stock, an auxiliary, a rate or a reflection.
    bool CanBeSourceNode(Graphs::Node& node) const override;
    // A stock, an auxiliary or a rate.
    bool CanBeTargetNode(Graphs::Node& node) const override;
    // At most one link from a source to a target in that direction (and
    // never from a node to itself).
    bool CanConnect(Graphs::Node& source, Graphs::Node& target) const override;

    class SubGeometricComponent;

protected:
    // Placing a new link gives it its polarity.
    void OnNormalizing(const Graphs::EventArgs& e) override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class LinkNode::SubGeometricComponent final : public Nodes::ArrowNode::SubGeometricComponent {
public:
    using Nodes::ArrowNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 5; }
};

class LinkNodeParameter : public LinkNode {
public:
    using LinkNode::LinkNode;
};

class LinkNodeEntity;
using LinkNodeFactory = SfmNodeFactory<LinkNodeEntity>;

class LinkNodeEntity final : public LinkNodeParameter {
public:
    using LinkNodeParameter::LinkNodeParameter;
    static const LinkNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
};

// ---- auxiliary ---------------------------------------------------------------------

class AuxiliaryNode : public Nodes::SystemNode {
public:
    using SystemNode::SystemNode;
    static const Graphs::RelationDescriptor& AuxiliaryWithName();
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override { return AuxiliaryWithName(); }
    Geometric::Size DefaultSize() const override;
};

class AuxiliaryNodeParameter : public AuxiliaryNode {
public:
    using AuxiliaryNode::AuxiliaryNode;
};
class AuxiliaryNodeVariable : public AuxiliaryNodeParameter {
public:
    using AuxiliaryNodeParameter::AuxiliaryNodeParameter;
};
class AuxiliaryNodeEquation : public AuxiliaryNodeVariable {
public:
    using AuxiliaryNodeVariable::AuxiliaryNodeVariable;
};

class AuxiliaryNodeModel : public AuxiliaryNodeEquation {
public:
    using AuxiliaryNodeEquation::AuxiliaryNodeEquation;
    void WriteModel(Xml::XmlWriter& writer) const override;
    void WriteModel(std::string& text) const override;
};

class AuxiliaryNodeEntity;
using AuxiliaryNodeFactory = SfmNodeFactory<AuxiliaryNodeEntity>;

class AuxiliaryNodeEntity final : public AuxiliaryNodeModel {
public:
    using AuxiliaryNodeModel::AuxiliaryNodeModel;
    static const AuxiliaryNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    const Graphs::NodeFactory& NameNodeFactory() const override { return NameNodeEntity::Kind(); }
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::ImageLayer& ImageLayer() const override;
};

namespace AuxiliaryNodeLayout {
inline constexpr Geometric::Size PreferredSize{25, 25};
}  // namespace AuxiliaryNodeLayout
namespace ReflectionNodeLayout {
inline constexpr Geometric::Size PreferredSize{60, 40};
}  // namespace ReflectionNodeLayout

}  // namespace Corvanta::SFM
