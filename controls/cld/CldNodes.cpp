/*
 * Builds the causal-loop kinds: each entity's Kind() holds one static factory whose builder list
 * sets the node's layers, and the layer accessors read those layers back by position. An arrow
 * sorts its end nodes into causal-loop texts and everything else, and that choice picks the
 * relation descriptor for the end. RegisterCausalLoopKinds passes the three factories to the node
 * registry, creating them there if nothing asked for them earlier.
 */
#include "controls/cld/CldNodes.h"

#include "controls/layers/DescriptiveLayer.h"
#include "diagrams/graph/NodeRegistry.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::CLD {

using Graphs::RelationDescriptor;
using Graphs::RelationType;

const std::string& PolarityLabelLayer::DefaultText() const {
    static const std::string text = "+/-";
    return text;
}

const Diagrams::Primitives::ColorPtr& PolarityLabelLayer::DefaultColor() const {
    return Diagrams::Primitives::ColorModule::Black();
}

// ---- text ------------------------------------------------------------------------------

const TextNodeFactory& TextNodeEntity::Kind() {
    // The order of the builders is a contract with the accessors below: shape at 0, label at 1.
    // Moving an entry here means changing the LayerAt indices too.
    static const TextNodeFactory factory(
        CldKinds::Text, {&SFM::TextShapeLayerBuilder::Instance(), &Layers::LabelLayerBuilder::Instance(),
                         &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& TextNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
Layers::LabelLayer& TextNodeEntity::LabelLayer() const { return LayerAt<Layers::LabelLayer>(1); }

// ---- polarity --------------------------------------------------------------------------

std::unique_ptr<Graphs::GeometricComponent> PolarityNode::CreateGeometricComponent() {
    // Resolves to this class's own nested component, so a sign starts at Z 19 where its arrow
    // starts at 5.
    return std::make_unique<SubGeometricComponent>(*this);
}

const PolarityNodeFactory& PolarityNodeEntity::Kind() {
    static const PolarityNodeFactory factory(
        CldKinds::Polarity, {&Layers::ShapeLayerBuilder::Instance(), &PolarityLabelLayerBuilder::Instance(),
                             &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& PolarityNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
Layers::LabelLayer& PolarityNodeEntity::LabelLayer() const { return LayerAt<Layers::LabelLayer>(1); }

// ---- arrow -----------------------------------------------------------------------------

namespace {

// Matches the causal-loop text entity alone. A polarity sign also derives from Nodes::TextNode,
// yet it counts as an image here.
bool IsText(const Graphs::Node& node) { return dynamic_cast<const TextNodeEntity*>(&node) != nullptr; }

}  // namespace

const RelationDescriptor& ArrowNode::ArrowFromImage() {
    static const RelationDescriptor d =
        RelationDescriptor::NewManyToOne(RelationType::Association, "Corvanta.CLD.ArrowFromImage");
    return d;
}

const RelationDescriptor& ArrowNode::ArrowFromText() {
    static const RelationDescriptor d =
        RelationDescriptor::NewManyToOne(RelationType::Association, "Corvanta.CLD.ArrowFromText");
    return d;
}

const RelationDescriptor& ArrowNode::ArrowToImage() {
    static const RelationDescriptor d =
        RelationDescriptor::NewManyToOne(RelationType::Association, "Corvanta.CLD.ArrowToImage");
    return d;
}

const RelationDescriptor& ArrowNode::ArrowToText() {
    static const RelationDescriptor d =
        RelationDescriptor::NewManyToOne(RelationType::Association, "Corvanta.CLD.ArrowToText");
    return d;
}

const RelationDescriptor& ArrowNode::ArrowWithPolarity() {
    static const RelationDescriptor d =
        RelationDescriptor::NewOneToOne(RelationType::Additive, "Corvanta.CLD.ArrowWithPolarity");
    return d;
}

// An arrow from a text to a node of another kind gets ArrowFromText here and ArrowToImage from
// GetTargetDescriptor.
RelationDescriptor ArrowNode::GetSourceDescriptor(const Graphs::Node& node) const {
    return IsText(node) ? ArrowFromText() : ArrowFromImage();
}

RelationDescriptor ArrowNode::GetTargetDescriptor(const Graphs::Node& node) const {
    return IsText(node) ? ArrowToText() : ArrowToImage();
}

// Has to accept each descriptor that GetSourceDescriptor can return; a further one there needs a
// further test here.
bool ArrowNode::IsSourceDescriptor(const RelationDescriptor& d) const {
    return d == ArrowFromText() || d == ArrowFromImage();
}

bool ArrowNode::IsTargetDescriptor(const RelationDescriptor& d) const {
    return d == ArrowToText() || d == ArrowToImage();
}

const Graphs::NodeFactory& ArrowNode::PolarityFactory() const { return PolarityNodeEntity::Kind(); }

bool ArrowNode::CanBeSourceNode(Graphs::Node& node) const {
    return dynamic_cast<Nodes::ConnectableNode*>(&node) != nullptr;
}

bool ArrowNode::CanBeTargetNode(Graphs::Node& node) const {
    return dynamic_cast<Nodes::ConnectableNode*>(&node) != nullptr;
}

// The polarity node is required first, so the base class normalizes only after that call has
// returned.
void ArrowNode::OnNormalizing(const Graphs::EventArgs& e) {
    RequirePolarityNode();
    PolarizedNode::OnNormalizing(e);
}

std::unique_ptr<Graphs::GeometricComponent> ArrowNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

const ArrowNodeFactory& ArrowNodeEntity::Kind() {
    // An arrow has no label layer: index 1 is the descriptive layer here, unlike in the two kinds
    // above.
    static const ArrowNodeFactory factory(
        CldKinds::Arrow, {&Layers::CurveLayerBuilder::Instance(), &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

void RegisterCausalLoopKinds() {
    // The static's initializer runs once even when threads race to it. If a registration throws,
    // the static stays uninitialized and the next call starts again from the text kind.
    static const bool done = [] {
        Graphs::NodeRegistry::Register(TextNodeEntity::Kind());
        Graphs::NodeRegistry::Register(PolarityNodeEntity::Kind());
        Graphs::NodeRegistry::Register(ArrowNodeEntity::Kind());
        return true;
    }();
    (void)done;
}

}  // namespace Corvanta::CLD
