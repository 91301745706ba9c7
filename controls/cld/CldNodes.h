#pragma once
// The causal-loop kinds: texts (framed labels), arrows between any two
// nodes and the polarity sign ("+/-") each arrow carries.  None holds a
// model variable.  The arrow and the polarity share their short names with
// stock-and-flow classes; these live in Corvanta::CLD.
#include <memory>
#include <string>

#include "controls/nodes/ArrowNode.h"
#include "controls/nodes/LabelNode.h"
#include "controls/sfm/SfmKinds.h"
#include "controls/sfm/SfmLayers.h"

namespace Corvanta::CLD {

namespace Graphs = Diagrams::Graphs;
namespace Layers = Diagrams::Layers;
namespace Nodes = Diagrams::Nodes;

namespace CldKinds {
inline constexpr const char* Arrow = "Corvanta.CLD.Arrow";
inline constexpr const char* Polarity = "Corvanta.CLD.Polarity";
inline constexpr const char* Text = "Corvanta.CLD.Text";
}  // namespace CldKinds

template <class Entity>
using CldNodeFactory = SFM::SfmNodeFactory<Entity>;

// The polarity of the causal-loop diagrams: "+/-" in Arial 13, black.
class PolarityLabelLayer final : public SFM::ModelLabelLayer<PolarityLabelLayer> {
public:
    const std::string& DefaultText() const override;
    const Diagrams::Primitives::ColorPtr& DefaultColor() const override;
};
using PolarityLabelLayerBuilder = Layers::LayerBuilderOf<PolarityLabelLayer>;

// ---- text ------------------------------------------------------------------------------

class TextNode : public Nodes::TextNode {
public:
    using Nodes::TextNode::TextNode;
};

class TextNodeEntity;
using TextNodeFactory = CldNodeFactory<TextNodeEntity>;

class TextNodeEntity final : public TextNode {
public:
    using TextNode::TextNode;
    static const TextNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Layers::ShapeLayer& ShapeLayer() const override;
    Layers::LabelLayer& LabelLayer() const override;
};

// ---- polarity --------------------------------------------------------------------------

class PolarityNode : public Nodes::TextNode {
public:
    using Nodes::TextNode::TextNode;
    // A sign needs no editing when it appears.
    bool LabelInitialized() const override { return false; }

    class SubGeometricComponent;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class PolarityNode::SubGeometricComponent final : public Nodes::ShapeNode::SubGeometricComponent {
public:
    using Nodes::ShapeNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 19; }
};

class PolarityNodeEntity;
using PolarityNodeFactory = CldNodeFactory<PolarityNodeEntity>;

class PolarityNodeEntity final : public PolarityNode {
public:
    using PolarityNode::PolarityNode;
    static const PolarityNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    Layers::ShapeLayer& ShapeLayer() const override;
    Layers::LabelLayer& LabelLayer() const override;
};

// ---- arrow -----------------------------------------------------------------------------

class ArrowNode : public Nodes::PolarizedNode {
public:
    using Nodes::PolarizedNode::PolarizedNode;

    static const Graphs::RelationDescriptor& ArrowFromImage();
    static const Graphs::RelationDescriptor& ArrowFromText();
    static const Graphs::RelationDescriptor& ArrowToImage();
    static const Graphs::RelationDescriptor& ArrowToText();
    static const Graphs::RelationDescriptor& ArrowWithPolarity();

    // From or to a causal-loop text, or from or to any other node.
    Graphs::RelationDescriptor GetSourceDescriptor(const Graphs::Node& node) const override;
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node& node) const override;
    bool IsSourceDescriptor(const Graphs::RelationDescriptor& d) const override;
    bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const override;
    Graphs::RelationDescriptor PolarityDescriptor() const override { return ArrowWithPolarity(); }
    const Graphs::NodeFactory& PolarityFactory() const override;
    // Any node with an outline (not another connector).
    bool CanBeSourceNode(Graphs::Node& node) const override;
    bool CanBeTargetNode(Graphs::Node& node) const override;

    class SubGeometricComponent;

protected:
    void OnNormalizing(const Graphs::EventArgs& e) override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
};

class ArrowNode::SubGeometricComponent final : public Nodes::ArrowNode::SubGeometricComponent {
public:
    using Nodes::ArrowNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 5; }
};

class ArrowNodeEntity;
using ArrowNodeFactory = CldNodeFactory<ArrowNodeEntity>;

class ArrowNodeEntity final : public ArrowNode {
public:
    using ArrowNode::ArrowNode;
    static const ArrowNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
};

// Puts the three kinds into the node registry, in the order text,
// polarity, arrow; once per process.
void RegisterCausalLoopKinds();

}  // namespace Corvanta::CLD
