#pragma once
// The stock-and-flow lines of the Equations page: the block of a variable
// node, the body of an auxiliary, of a stock (its integral, or the section
// of a conveyor, queue or oven with its flow lists and initial value) and of
// a rate (its equation, or the block of a specialized outflow).  The bodies
// follow the stock type, the flows and the rate's flow, so the tree always
// shows the model text that the stock-and-flow writer produces.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "controls/modelnodes/SystemNode.h"
#include "controls/modeltree/ModelLines.h"
#include "controls/modeltree/ModelSources.h"

namespace Corvanta::Diagrams::Graphs {
class Node;
}

namespace Corvanta::SFM {

class StockNodeModel;
class RateNodeVariable;
class FlowNodeModel;

// The model-tree ports over a stock, rate or auxiliary node.
class SystemNodeSource final : public ModelTree::IVariableBlockSource {
public:
    explicit SystemNodeSource(Diagrams::Nodes::SystemNode& node) : node_(&node) {}
    Diagrams::Nodes::SystemNode& Node() const noexcept { return *node_; }

    std::string ExpressionText() const override;
    Data::TablePtr LookupTable() const override;
    Base::Subscription SubscribeExpressionChanged(ModelTree::Notice notice) override;
    Base::Subscription SubscribeExpressionTableChanged(ModelTree::Notice notice) override;
    Names::NamePathPtr ParameterName() const override;
    Base::Subscription SubscribeParameterRenamed(ModelTree::Notice notice) override;
    std::string DescriptionText() const override;
    Base::Subscription SubscribeDescriptionChanged(ModelTree::Notice notice) override;
    std::shared_ptr<ModelTree::IVariableProjection> VariableProjection() override;
    std::optional<Names::Name> VariableName() const override;
    Base::Subscription SubscribeVariableChanging(ModelTree::Notice notice) override;
    Base::Subscription SubscribeVariableChanged(ModelTree::Notice notice) override;
    std::string ConsistencyIssue() const override;
    Base::Subscription SubscribeConsistencyIssueChanged(ModelTree::Notice notice) override;

private:
    Diagrams::Nodes::SystemNode* node_;
};

// The block of a node (its body by kind), a bare name line for a node of no
// stock-and-flow kind.
ModelTree::ModelNodePtr MakeVariableModelNode(Diagrams::Nodes::SystemNode& node);

class AuxiliaryModelNode final : public ModelTree::AssignmentModelNode {
public:
    using AssignmentModelNode::AssignmentModelNode;
};

class StockIntegModelNode final : public ModelTree::MultipleModelNode {
public:
    class IntegModelNode;
    StockIntegModelNode(StockNodeModel& stock, SystemNodeSource& source) : stock_(&stock), source_(&source) {}
    int Tab() const override { return 0; }
    void SyncStockModelNode();

protected:
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;

private:
    StockNodeModel* stock_;
    SystemNodeSource* source_;
    std::vector<Base::Subscription> events_;
};

class StockIntegModelNode::IntegModelNode final : public ModelTree::AssignmentModelNode {
public:
    IntegModelNode(StockNodeModel& stock, SystemNodeSource& source) : AssignmentModelNode(source), stock_(&stock) {}

protected:
    std::string RightExpression() const override;
    void Subscribe() override;

private:
    StockNodeModel* stock_;
};

class StockModelNode final : public ModelTree::SectionModelNode {
public:
    class ContentModelNode;
    class InitModelNode;
    class FlowModelNode;

    StockModelNode(StockNodeModel& stock, SystemNodeSource& source);
    void Initialize() override;
    int Tab() const override { return 0; }
    static std::string GetStockKeyword(const StockNodeModel& stock);

    void UpdateKeyword();
    void UpdateInflow();
    void UpdateOutflow();
    // The lines in the body's order: inflow, outflow, overflow, leakflow,
    // unknownflow (each none until first needed).
    const std::shared_ptr<ModelTree::TextModelNode>& FlowLine(int slot) const { return flows_[slot]; }

protected:
    ModelTree::ModelNodePtr CreateContentNode() override;
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;

private:
    void UpdateLine(int slot, const std::optional<std::string>& text);
    // The position of the slot's line, or the encoded insertion point (its
    // bitwise complement) after the nearest existing line before it.
    int PositionOf(int slot) const;

    StockNodeModel* stock_;
    SystemNodeSource* source_;
    std::array<std::shared_ptr<ModelTree::TextModelNode>, 5> flows_;
    std::vector<Base::Subscription> events_;
};

class StockModelNode::ContentModelNode final : public ModelTree::MultipleModelNode {
public:
    ContentModelNode() : MultipleModelNode(3) {}
    int Tab() const override { return 48; }
};

class StockModelNode::InitModelNode final : public ModelTree::StatementModelNode {
public:
    using StatementModelNode::StatementModelNode;

protected:
    std::string LeftExpression() const override { return "init"; }
};

class StockModelNode::FlowModelNode final : public ModelTree::TextModelNode {};

class RateModelNode final : public ModelTree::MultipleModelNode {
public:
    class SubModelNode;
    RateModelNode(RateNodeVariable& rate, SystemNodeSource& source) : rate_(&rate), source_(&source) {}
    int Tab() const override { return 0; }
    FlowNodeModel* FlowModel() const noexcept { return flow_; }

    void SetFlowModel(FlowNodeModel* flow);
    void SyncFlowModelNode();
    // An invalid-operation error without a flow model.
    ModelTree::ModelNodePtr CreateFlowModelNode();

protected:
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;

private:
    RateNodeVariable* rate_;
    SystemNodeSource* source_;
    FlowNodeModel* flow_ = nullptr;
    Base::Subscription rateEvent_, specialized_;
};

class RateModelNode::SubModelNode final : public ModelTree::AssignmentModelNode {
public:
    SubModelNode(SystemNodeSource& source, FlowNodeModel& flow) : AssignmentModelNode(source), flow_(&flow) {}

protected:
    std::string RightExpression() const override;
    void Subscribe() override;

private:
    FlowNodeModel* flow_;
};

class OutflowModelNode final : public ModelTree::CompositeModelNode {
public:
    class ContentModelNode;
    class ParameterModelNode;

    OutflowModelNode(RateNodeVariable& rate, SystemNodeSource& source, FlowNodeModel& flow)
        : rate_(&rate), source_(&source), flow_(&flow) {}
    void Initialize() override;

    void SetStockModel(Diagrams::Graphs::Node* stock);
    void SyncHeader();
    void SyncParameter();
    void SyncTail();
    ParameterModelNode& Parameter() const noexcept { return *parameter_; }

protected:
    ModelTree::ModelNodePtr CreateHeadNode() override;
    ModelTree::ModelNodePtr CreateContentNode() override;
    ModelTree::ModelNodePtr CreateTailNode() override;
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;

private:
    RateNodeVariable* rate_;
    SystemNodeSource* source_;
    FlowNodeModel* flow_;
    Diagrams::Graphs::Node* stock_ = nullptr;
    std::shared_ptr<ParameterModelNode> parameter_;
    std::vector<Base::Subscription> events_;
    Base::Subscription stockRenamed_;
};

class OutflowModelNode::ContentModelNode final : public ModelTree::MultipleModelNode {
public:
    ContentModelNode() : MultipleModelNode(1) {}
    int Tab() const override { return 48; }
};

class OutflowModelNode::ParameterModelNode final : public ModelTree::StatementModelNode {
public:
    explicit ParameterModelNode(SystemNodeSource& source) : StatementModelNode(source) {}
    // Nothing for an equal text.
    void SetLeftExpression(std::string text);

protected:
    std::string LeftExpression() const override { return left_; }

private:
    std::string left_;
};

}  // namespace Corvanta::SFM
