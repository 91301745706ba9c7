#pragma once
// The valve of a flow: the node on the flow's pipe that carries the flow's
// variable and equation.  For an ordinary flow its term is its expression,
// clipped at zero unless the flow runs both ways; for a specialized outflow
// of a conveyor-like stock its term is the stock's outflow, overflow or
// leakage flow, and its expression becomes a parameter of the stock.
#include <memory>
#include <optional>
#include <string>

#include "basis/base/StringTable.h"
#include "controls/modelnodes/SystemNode.h"
#include "controls/modelnodes/TableNode.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/RateModelNotifier.h"

namespace Corvanta::SFM {

class RateNode : public Nodes::SystemNode, public IRateModel {
public:
    using FlowEvent = Base::Event<RateNode&>;
    using SystemNode::SystemNode;
    ~RateNode() override;

    static const Graphs::RelationDescriptor& RateWithName();
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override { return RateWithName(); }

    Geometric::Size DefaultSize() const override;
    // The flow the rate belongs to, or null.
    FlowNodeModel* FlowNode() const noexcept { return flow_; }
    FlowEvent& FlowNodeChanging() noexcept { return flowChanging_; }
    FlowEvent& FlowNodeChanged() noexcept { return flowChanged_; }

    // IRateModel: the node's own events.
    Base::Subscription VariableChanged(std::function<void()> h) override;
    Base::Subscription ExpressionChanged(std::function<void()> h) override;
    Base::Subscription ExpressionRecompiled(std::function<void()> h) override;

    class SubGeometricComponent;

protected:
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    virtual void OnFlowNodeChanged() {}

private:
    void SetFlowNode(FlowNodeModel* flow);

    FlowNodeModel* flow_ = nullptr;
    bool attached_ = false;
    Base::Subscription direction_;
    FlowEvent flowChanging_, flowChanged_;
};

class RateNode::SubGeometricComponent : public Nodes::ShapeNode::SubGeometricComponent {
public:
    using Nodes::ShapeNode::SubGeometricComponent::SubGeometricComponent;
    std::int32_t DefaultZ() const override { return 4; }
};

class RateNodeParameter : public RateNode {
public:
    using RateNode::RateNode;
};

class RateNodeVariable : public RateNodeParameter {
public:
    using PlainEvent = Base::Event<RateNodeVariable&>;
    using RateNodeParameter::RateNodeParameter;

    // The flow as model; null without flow.
    FlowNodeModel* FlowModel() const noexcept { return flowModel_; }
    PlainEvent& FlowModelChanging() noexcept { return flowModelChanging_; }
    PlainEvent& FlowModelChanged() noexcept { return flowModelChanged_; }
    // The name the model text gives the expression of a specialized
    // outflow ("transit_time"...), none otherwise.
    const std::optional<std::string>& ExpressionAlias() const noexcept { return alias_; }
    // The flow is a specialized outflow.
    bool IsSpecializedOutflow() const;

protected:
    void OnFlowNodeChanged() override;
    virtual void OnFlowModelChanging() { flowModelChanging_.Raise(*this); }
    virtual void OnFlowModelChanged() { flowModelChanged_.Raise(*this); }

private:
    void SetFlowModel(FlowNodeModel* flow);
    void SyncExpressionAlias();

    FlowNodeModel* flowModel_ = nullptr;
    std::optional<std::string> alias_;
    Base::Subscription specialized_, speciality_;
    PlainEvent flowModelChanging_, flowModelChanged_;
};

class RateNodeEquation : public RateNodeVariable {
public:
    class SubEquation;
    using RateNodeVariable::RateNodeVariable;

    // "undefinedOutflowText".
    static const Base::StringTable& Texts();
    // The text of a specialized outflow that drains no stock or has no
    // speciality, else the general text.
    std::string GetUndefinedTaskText() const override;
    // Recompiles, then re-checks the task of an ill-defined outflow.
    void InvalidateEquation();
    // The outflow is specialized but drains no stock or has no speciality.
    bool IsUndefinedOutflow() const;

protected:
    std::unique_ptr<EquationNode::SubEquation> CreateEquation(Variables::Variable& variable) override;
    void OnFlowModelChanging() override;
    void OnFlowModelChanged() override;

private:
    std::vector<Base::Subscription> flowEvents_;
};

class RateNodeEquation::SubEquation final : public Nodes::TableNode::SubEquation {
public:
    SubEquation(Variables::Variable& variable, RateNodeEquation& rate)
        : Nodes::TableNode::SubEquation(variable, rate), rate_(rate) {}
    Lang::Terms::CompTermPtr GetCompileTerm() const override;
    bool CompilesParameters() const override;
    // The drained stock by its name, or null.
    static Lang::Terms::CompTermPtr GetStockTerm(const FlowNodeModel& flow);

private:
    RateNodeEquation& rate_;
};

class RateNodeModel : public RateNodeEquation {
public:
    using RateNodeEquation::RateNodeEquation;
    void WriteModel(Xml::XmlWriter& writer) const override;
    void WriteModel(std::string& text) const override;
    // The XML element around the value of a specialized outflow; an
    // invalid-operation error for a flow that is not one.
    std::string GetParameterTag() const;
};

class RateNodeEntity;
using RateNodeFactory = SfmNodeFactory<RateNodeEntity>;

class RateNodeEntity final : public RateNodeModel {
public:
    using RateNodeModel::RateNodeModel;
    static const RateNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    const Graphs::NodeFactory& NameNodeFactory() const override;
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::ImageLayer& ImageLayer() const override;
};

namespace RateNodeLayout {
inline constexpr Geometric::Size PreferredSize{25, 25};
}  // namespace RateNodeLayout

}  // namespace Corvanta::SFM
