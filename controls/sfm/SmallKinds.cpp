/*
 * Defines the behaviour of the small diagram kinds: which layers each is built from, which
 * relations tie it to other nodes, which connections a link accepts and how an auxiliary is
 * written out as text and XML. Each entity's Kind() lists its layer builders in a fixed order, and
 * the layer accessors read them back by index, so the two must change together. Links store their
 * ends as relations from the link to the nodes, and the connection check searches those relations.
 */
#include "controls/sfm/SmallKinds.h"

#include "basis/data/VariableModelExporter.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/layers/ImageLayer.h"
#include "controls/layers/ShapeLayer.h"
#include "controls/modelnodes/FunctionalNode.h"
#include "controls/sfm/ModelWriting.h"
#include "controls/sfm/SfmLayers.h"
#include "controls/sfm/SfmModelTree.h"

namespace Corvanta::SFM {

namespace Layers = Diagrams::Layers;
using Graphs::RelationDescriptor;
using Graphs::RelationType;

// ---- name label ----------------------------------------------------------------------

std::unique_ptr<Graphs::GeometricComponent> NameNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

ModelTree::ModelNodePtr NameNode::GetModelNode() {
    // The cast gives null when there is no variable model or when it is not a SystemNode; the
    // label then falls through to a line with its own name.
    if (auto* system = dynamic_cast<Nodes::SystemNode*>(GetVariableModel()))
        if (ModelTree::ModelNodePtr block = MakeVariableModelNode(*system)) return block;
    return ModelTree::Make<ModelTree::NamedModelNode>(static_cast<Names::INamed*>(this));
}

const NameNodeFactory& NameNodeEntity::Kind() {
    // Built on the first call and shared from then on, so callers can hold the reference. The
    // builder order sets the layer indexes: the shape is 0, which ShapeLayer() relies on, and the
    // name label is 1.
    static const NameNodeFactory factory(SfmKinds::Name,
                                         {&Layers::ShapeLayerBuilder::Instance(), &NameLabelLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& NameNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }

// ---- polarity ------------------------------------------------------------------------

std::unique_ptr<Graphs::GeometricComponent> PolarityNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

const PolarityNodeFactory& PolarityNodeEntity::Kind() {
    static const PolarityNodeFactory factory(
        SfmKinds::Polarity, {&Layers::ShapeLayerBuilder::Instance(), &PolarityLabelLayerBuilder::Instance(),
                             &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& PolarityNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
// Index 1 matches the second builder in Kind(); putting another builder before it would make this
// cast the wrong layer.
Layers::LabelLayer& PolarityNodeEntity::LabelLayer() const { return LayerAt<Layers::LabelLayer>(1); }

// ---- reference and reflection ------------------------------------------------------

std::unique_ptr<Graphs::GeometricComponent> ReferenceNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

const ReferenceNodeFactory& ReferenceNodeEntity::Kind() {
    static const ReferenceNodeFactory factory(
        SfmKinds::Reference, {&Layers::ShapeLayerBuilder::Instance(), &ReferenceLabelLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& ReferenceNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
Layers::LabelLayer& ReferenceNodeEntity::LabelLayer() const { return LayerAt<Layers::LabelLayer>(1); }

Geometric::Size ReflectionNode::DefaultSize() const { return ReflectionNodeLayout::PreferredSize; }

const ReflectionNodeFactory& ReflectionNodeEntity::Kind() {
    static const ReflectionNodeFactory factory(
        SfmKinds::Reflection, {&ReflectionShapeLayerBuilder::Instance(), &Layers::ImageLayerBuilder::Instance(),
                               &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

// Ties the reflection to its partner kind; the call also builds the reference factory if nothing
// has asked for it yet.
const Graphs::NodeFactory& ReflectionNodeEntity::ReferenceNodeFactory() const { return ReferenceNodeEntity::Kind(); }
Layers::ShapeLayer& ReflectionNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
Layers::ImageLayer& ReflectionNodeEntity::ImageLayer() const { return LayerAt<Layers::ImageLayer>(1); }

// ---- link ------------------------------------------------------------------------------

const RelationDescriptor& LinkNode::LinkFromNode() {
    // Many-to-one: a link has one source node, but a node can be the source of many links, so
    // CanConnect has to search them.
    static const RelationDescriptor d =
        RelationDescriptor::NewManyToOne(RelationType::Association, "Corvanta.SFM.LinkFromNode");
    return d;
}

// Shares the descriptor of FunctionalNode instead of creating one, so comparisons against either
// name match the same relations.
const RelationDescriptor& LinkNode::LinkToNode() { return Nodes::FunctionalNode::LinkToNode(); }

const RelationDescriptor& LinkNode::LinkWithPolarity() {
    static const RelationDescriptor d =
        RelationDescriptor::NewOneToOne(RelationType::Additive, "Corvanta.SFM.LinkWithPolarity");
    return d;
}

// The node argument is ignored: the descriptor is the same for every kind of end, and must stay
// the one that IsSourceDescriptor compares with.
RelationDescriptor LinkNode::GetSourceDescriptor(const Graphs::Node&) const { return LinkFromNode(); }
RelationDescriptor LinkNode::GetTargetDescriptor(const Graphs::Node&) const { return LinkToNode(); }
bool LinkNode::IsSourceDescriptor(const RelationDescriptor& d) const { return d == LinkFromNode(); }
bool LinkNode::IsTargetDescriptor(const RelationDescriptor& d) const { return d == LinkToNode(); }

const Graphs::NodeFactory& LinkNode::PolarityFactory() const { return PolarityNodeEntity::Kind(); }

bool LinkNode::CanBeSourceNode(Graphs::Node& node) const {
    // A reflection can start a link but not end one. A kind added to CanBeTargetNode becomes a
    // possible source as well.
    return CanBeTargetNode(node) || SfmKinds::Is(&node, SfmKinds::Reflection);
}

bool LinkNode::CanBeTargetNode(Graphs::Node& node) const {
    return SfmKinds::Is(&node, SfmKinds::Stock) || SfmKinds::Is(&node, SfmKinds::Auxiliary) ||
           SfmKinds::Is(&node, SfmKinds::Rate);
}

// Refuses a second link in the same direction between two nodes. If link L1 runs from A to B,
// another link from A to B is turned down, while one from B to A passes this search, because B
// holds L1 only under LinkToNode.
bool LinkNode::CanConnect(Graphs::Node& source, Graphs::Node& target) const {
    if (!ParameterLinkNode::CanConnect(source, target)) return false;
    for (const Graphs::Relation& r : source.Relations()) {
        // Keeps only the other links that start at the source node. Skipping this link itself lets
        // it be checked against the ends it already has without counting as its own duplicate.
        if (r.Descriptor != LinkFromNode() || r.Target != &source || r.Source == this) continue;
        if (r.Source->Relations().ContainsTarget(LinkToNode(), target)) return false;
    }
    return true;
}

void LinkNode::OnNormalizing(const Graphs::EventArgs& e) {
    // Requested before the base step, so that step runs after the polarity node has been asked
    // for.
    RequirePolarityNode();
    ParameterLinkNode::OnNormalizing(e);
}

std::unique_ptr<Graphs::GeometricComponent> LinkNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

const LinkNodeFactory& LinkNodeEntity::Kind() {
    // Index 0 is a curve here, where the other kinds in this source have a shape.
    static const LinkNodeFactory factory(
        SfmKinds::Link, {&LinkCurveLayerBuilder::Instance(), &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

// ---- auxiliary ---------------------------------------------------------------------

const RelationDescriptor& AuxiliaryNode::AuxiliaryWithName() {
    static const RelationDescriptor d =
        RelationDescriptor::NewOneToOne(RelationType::Composition, "Corvanta.SFM.AuxiliaryWithName");
    return d;
}

Geometric::Size AuxiliaryNode::DefaultSize() const { return AuxiliaryNodeLayout::PreferredSize; }

void AuxiliaryNodeModel::WriteModel(std::string& text) const {
    ModelWriting::AppendHeader(text, *this, "");
    // The equation goes through the exporter first, so the statement holds the exported form and
    // not the node's raw expression.
    ModelWriting::AppendStatement(text, *this,
                                  Data::VariableModelExporter::ExportExpression(ModelWriting::NodeEquation(*this)));
}

void AuxiliaryNodeModel::WriteModel(Xml::XmlWriter& writer) const {
    writer.WriteStartElement("auxiliary");
    // An attribute belongs to the start tag, so it is written before the helpers that add the
    // description, value and graph.
    writer.WriteAttributeString("text-id", ModelWriting::NameOf(*this));
    ModelWriting::WriteDescription(writer, *this);
    ModelWriting::WriteValue(writer, *this, "value", "value-graph");
    ModelWriting::WriteReferenceGraph(writer, *this);
    writer.WriteEndElement();
}

const AuxiliaryNodeFactory& AuxiliaryNodeEntity::Kind() {
    // The auxiliary has its own shape builder, yet slot 0 is still read as a plain ShapeLayer; the
    // image follows at 1 and the descriptive layer at 2.
    static const AuxiliaryNodeFactory factory(
        SfmKinds::Auxiliary, {&AuxiliaryShapeLayerBuilder::Instance(), &Layers::ImageLayerBuilder::Instance(),
                              &Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

Layers::ShapeLayer& AuxiliaryNodeEntity::ShapeLayer() const { return LayerAt<Layers::ShapeLayer>(0); }
Layers::ImageLayer& AuxiliaryNodeEntity::ImageLayer() const { return LayerAt<Layers::ImageLayer>(1); }

}  // namespace Corvanta::SFM
