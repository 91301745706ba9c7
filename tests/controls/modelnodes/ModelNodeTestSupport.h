#pragma once
// Kinds of the equation-bearing nodes for the tests (a stock, a rate and an
// auxiliary, bound to the name labels of the text-node tests), and a
// solution that hands out the variables of a variable graph for the labels.
#include <map>
#include <memory>

#include "basis/variables/Variable.h"
#include "controls/modelnodes/TableNode.h"
#include "controls/modelnodes/ModelVariables.h"
#include "controls/modelnodes/ParameterLinkNode.h"
#include "tests/controls/nodes/LinkTestSupport.h"
#include "tests/controls/nodes/TextNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes::Testing {

template <class Base>
class VariableKindNode : public KindNode<Base> {
public:
    using KindNode<Base>::KindNode;
    Layers::ImageLayer& ImageLayer() const override {
        return this->template LayerAt<Layers::ImageLayer>(1);
    }
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override {
        return TestNameRelation();
    }
    const Graphs::NodeFactory& NameNodeFactory() const override { return NamedKind(); }
};

class TestAuxiliaryNode : public VariableKindNode<TableNode> {
public:
    using VariableKindNode::VariableKindNode;
};
class TestRateNode : public VariableKindNode<TableNode> {
public:
    using VariableKindNode::VariableKindNode;
};
class TestStockNode : public VariableKindNode<TableNode> {
public:
    using VariableKindNode::VariableKindNode;
    const char* ExpressionTextElement() const override { return "init-text"; }
};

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

class TestParameterLink : public TestLinkOf<ParameterLinkNode> {
public:
    using TestLinkOf::TestLinkOf;
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node&) const override {
        return FunctionalNode::LinkToNode();
    }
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
class VariableSolution : public Graphs::ISolution, public IModelVariables {
public:
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    Variables::VariablePtr VariableOf(Names::INamed& item) override {
        auto it = variables.find(&item);
        return it == variables.end() ? nullptr : it->second;
    }
    std::map<const Names::INamed*, Variables::VariablePtr> variables;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
