/*
 * Gives the equation node tests concrete node classes, one shared kind object for each, and a
 * solution whose variables are set by hand. A test passes a kind to a creation helper, which
 * builds the node and ties a name label to it through TestNameRelation, the relation that
 * VariableKindNode reports as its own. The variable kinds write their equation as an XML element
 * or as a line of text, so tests can compare the output literally. Parameter links and reflections
 * have kinds here too, so a graph can hold links between nodes and nodes that refer to others by
 * name. VariableSolution answers lookups from a map keyed by the label's address and leaves its
 * other project duties as no-ops or null.
 */
#pragma once
// Kinds of the equation-bearing nodes for the tests (a stock, a rate and an
// auxiliary, bound to the name labels of the text-node tests), and a
// solution that hands out the variables of a variable graph for the labels.
#include <map>
#include <memory>

#include "basis/variables/Variable.h"
#include "basis/xml/XmlWriter.h"
#include "controls/modelnodes/DenominateNode.h"
#include "controls/modelnodes/ReflectionModelNodes.h"
#include "controls/modelnodes/SystemNode.h"
#include "controls/project/SolutionPort.h"
#include "controls/modelnodes/ModelVariables.h"
#include "controls/modelnodes/ParameterLinkNode.h"
#include "tests/controls/nodes/LinkTestSupport.h"
#include "tests/controls/nodes/TextNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes::Testing {

// Adds to a node base what the auxiliary, rate and stock have in common. The fixtures attach
// labels with the same TestNameRelation that is returned here, so a change to one side has to be
// made on the other.
template <class Base>
class VariableKindNode : public KindNode<Base> {
public:
    using KindNode<Base>::KindNode;
    Layers::ImageLayer& ImageLayer() const override {
        // Index 1 has to match the order in PictureLayers(), which the variable kinds below are
        // built with. The template keyword is required because the type of this depends on Base.
        return this->template LayerAt<Layers::ImageLayer>(1);
    }
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override {
        return TestNameRelation();
    }
    const Graphs::NodeFactory& NameNodeFactory() const override { return NamedKind(); }
    // The element and the text line of the kind, with the equation text.
    void WriteModel(Xml::XmlWriter& writer) const override {
        writer.WriteStartElement("variable");
        writer.WriteString(this->Expression());
        writer.WriteEndElement();
    }
    // Appends to the text and leaves what is already there, so several models can be written one
    // after another. An expression of 10 adds "variable = 10" and a carriage return with line
    // feed, which the reference test compares exactly.
    void WriteModel(std::string& text) const override { text += "variable = " + this->Expression() + "\r\n"; }
};

class TestAuxiliaryNode : public VariableKindNode<SystemNode> {
public:
    using VariableKindNode::VariableKindNode;
};
class TestRateNode : public VariableKindNode<SystemNode> {
public:
    using VariableKindNode::VariableKindNode;
};
class TestStockNode : public VariableKindNode<SystemNode> {
public:
    using VariableKindNode::VariableKindNode;
    // Of the three variable kinds this one names its equation element itself; the auxiliary and
    // the rate keep the inherited name.
    const char* ExpressionTextElement() const override { return "init-text"; }
};

// The kind is built on the first call and then stays the same object. Being a static of an inline
// function, it is shared by the test sources that include this header, so nodes can hold on to the
// reference. The kind functions below work the same way.
inline const KindOf<TestAuxiliaryNode>& AuxiliaryKind() {
    static const KindOf<TestAuxiliaryNode> kind("Corvanta.Test.Auxiliary", PictureLayers());
    return kind;
}
inline const KindOf<TestRateNode>& RateKind() {
    static const KindOf<TestRateNode> kind("Corvanta.Test.Rate", PictureLayers());
    return kind;
}
inline const KindOf<TestStockNode>& StockKind() {
    static const KindOf<TestStockNode> kind("Corvanta.Test.Stock", PictureLayers());
    return kind;
}

// The name label of the stock-and-flow kinds, and its reference and
// reflection.
class TestDenominateNode : public KindNode<DenominateNode> {
public:
    using KindNode::KindNode;
};
inline const KindOf<TestDenominateNode>& DenominateKind() {
    static const KindOf<TestDenominateNode> kind("Corvanta.Test.VariableName", LabelLayers());
    return kind;
}
class TestReferenceModelNode : public LabelKindNode<ReferenceModelNode> {
public:
    using LabelKindNode::LabelKindNode;
    Geometric::Size DefaultSize() const override { return {50, 20}; }
};
inline const KindOf<TestReferenceModelNode>& ReferenceModelKind() {
    static const KindOf<TestReferenceModelNode> kind("Corvanta.Test.ReferenceModel", LabelLayers());
    return kind;
}
class TestReflectionModelNode : public KindNode<ReflectionModelNode> {
public:
    using KindNode::KindNode;
    Layers::ImageLayer& ImageLayer() const override { return LayerAt<Layers::ImageLayer>(1); }
    // The reference test hands this same kind to ReferenceNodeCreator::Create, so both places
    // agree on the class of the reference node.
    const Graphs::NodeFactory& ReferenceNodeFactory() const override { return ReferenceModelKind(); }
};
inline const KindOf<TestReflectionModelNode>& ReflectionModelKind() {
    static const KindOf<TestReflectionModelNode> kind("Corvanta.Test.ReflectionModel", PictureLayers());
    return kind;
}

class TestParameterLink : public TestLinkOf<ParameterLinkNode> {
public:
    using TestLinkOf::TestLinkOf;
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node&) const override {
        return FunctionalNode::LinkToNode();
    }
    // Has to accept exactly what GetTargetDescriptor returns, whichever node the link ends at.
    bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const override {
        return d == FunctionalNode::LinkToNode();
    }
    Graphs::RelationDescriptor PolarityDescriptor() const override { return LinkWithPolarity(); }
    const Graphs::NodeFactory& PolarityFactory() const override { return ShapeKind(); }
};
inline const KindOf<TestParameterLink>& ParameterLinkKind() {
    static const KindOf<TestParameterLink> kind("Corvanta.Test.ParameterLink",
                                                {&Layers::CurveLayerBuilder::Instance()});
    return kind;
}

// The variables the tests hand to the labels.
class VariableSolution : public Projects::ISolutionPort, public IModelVariables {
public:
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    // Null here and for the project name space: this solution offers labels their variables and no
    // name scope of its own.
    std::shared_ptr<Projects::ICompletion> VariableSpaceOf(Graphs::Graph&) override { return nullptr; }
    Projects::ICompletion& VariableSystem() override { return completion; }
    Tasks::TaskServer& TaskServer() override { return tasks; }
    void SetBuiltIn(std::string_view, double) override {}
    void SetBuiltIn(std::string_view, std::int32_t) override {}
    // Looks the label up by identity, not by name. A label without an entry gives null, and find
    // is used so that asking does not insert one.
    Variables::VariablePtr VariableOf(Names::INamed& item) override {
        auto it = variables.find(&item);
        return it == variables.end() ? nullptr : it->second;
    }
    // The keys are plain pointers and own nothing, so a label has to outlive its entry. The
    // fixture fills this in before it sets the solution on the graph.
    std::map<const Names::INamed*, Variables::VariablePtr> variables;
    // Does nothing, so holding the model incomplete during a change leaves no trace in tests that
    // use this solution.
    struct : Projects::ICompletion {
        void SetComplete() override {}
        void UnsetComplete() override {}
    } completion;
    Tasks::TaskServer tasks;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
