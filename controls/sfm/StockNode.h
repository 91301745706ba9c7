#pragma once
// Level nodes and the stock.  A level is a variable node that can be
// dropped onto a cloud so that the cloud's flows attach to it; a deleted
// stock leaves one cloud for the flows that survive it.  The stock collects
// the flows that end or start at it in its channel (inflows and outflows),
// compiles into an integral or a conveyor, and reports an ill-defined
// stock through its model error and task text, never by an exception.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/modelnodes/SystemNode.h"
#include "controls/modelnodes/TableNode.h"
#include "controls/sfm/BoundaryNode.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/RateModelNotifier.h"
#include "controls/sfm/StockLayer.h"
#include "controls/sfm/StockModelExporter.h"
#include "diagrams/graph/DeletingManager.h"

namespace Corvanta::SFM {

namespace Connecting = ::Corvanta::Geometric::Connecting;

class LevelNode : public Nodes::SystemNode, public Connecting::IConnecting {
public:
    using SystemNode::SystemNode;
    ~LevelNode() override;

    static const Graphs::RelationDescriptor& LevelWithName();
    const Graphs::RelationDescriptor& NameRelationDescriptor() const override { return LevelWithName(); }
    // The label centred above the level, 6 units apart.
    void CreateNamedNode() override;

    // The cloud the level is being dropped onto, or null.
    BoundaryNode* DetectedBoundary() const noexcept { return detected_; }

    // IConnecting.
    Base::Event<Connecting::IConnecting&>& ConnectionRequested() override { return requested_; }
    Base::Event<Connecting::IConnecting&>& ConnectionVerified() override { return verified_; }
    Base::Event<Connecting::IConnecting&>& ConnectionClosed() override { return closed_; }
    // The drag target's place with the node's size while dragged, else the
    // node's rectangle.
    Geometric::Rect Connector() const override;
    // Only a cloud that carries nothing but flows, that starts no flow ending
    // here and ends no flow starting here.
    bool Connect(Connecting::IConnectable& connectable) override;
    void Disconnect(Connecting::IConnectable& connectable) override;
    using SystemNode::Connect;
    using SystemNode::Disconnect;

    // No other selected node of the graph is a stock.
    bool AreThereNoMoreLevels() const;
    static bool IsBoundaryStarting(const Graphs::Node& level, const Graphs::Node& boundary);
    static bool IsBoundaryEnding(const Graphs::Node& level, const Graphs::Node& boundary);
    static bool IsBoundaryBurdened(const Graphs::Node& boundary);
    // The cloud's flows end or start at the level instead; a relation other
    // than a flow's end is an invalid-operation error.  A burdened cloud
    // stays as it is.
    static void ReplaceBoundary(LevelNode& level, BoundaryNode& boundary);
    void ReplaceDetectedBoundary();

    // The drag of the level, as its geometry reports it.
    void MovingLocationChanged();
    void MovingPhaseChanged(Geometric::MovingPhase phase);
    // The pointer over a level being placed, and leaving it.
    void NodeMouseMove(const Diagrams::Controls::DiagramMouseEventArgs& e);
    void NodeMouseLeave();

    class SubDiagramComponent;

protected:
    void OnConstructed() override;
    void OnNormalizing(const Graphs::EventArgs& e) override;
    std::unique_ptr<Diagrams::Controls::DiagramComponent> CreateDiagramComponent() override;

private:
    Geometric::IMovingTarget* Mover() const;

    BoundaryNode* detected_ = nullptr;
    Base::Event<Connecting::IConnecting&> requested_, verified_, closed_;
    Base::Subscription moverPhase_, moverLocation_;
};

class LevelNode::SubDiagramComponent final : public Nodes::ShapeNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(LevelNode& node) : Nodes::ShapeNode::SubDiagramComponent(node), level_(&node) {}

protected:
    void OnMouseLeave(const Diagrams::Controls::DiagramEventArgs& e) override;
    void OnMouseMove(const Diagrams::Controls::DiagramMouseEventArgs& e) override;

private:
    LevelNode* level_;
};

// Re-attaches the flows of a deleted stock that survive it to one new cloud
// where the stock was.
class LevelDeleter final : public Graphs::IDeletingOperation {
public:
    LevelDeleter(LevelNode& stock, std::vector<FlowNode*> flows, const Graphs::NodeFactory& boundaries);
    void Apply() override;
    const std::shared_ptr<Graphs::Node>& Boundary() const noexcept { return boundary_; }

private:
    LevelNode* stock_;
    std::vector<FlowNode*> flows_;
    std::shared_ptr<Graphs::Node> boundary_;
};

class LevelDeletingTracer final : public Graphs::DeletingTracer {
public:
    bool Delete(Graphs::DeletingContext& context, const Graphs::NodeIndicator& indicator, Graphs::Node& node) override;
    using DeletingTracer::Delete;
    // The flows that stay while the stock goes, once per end at the stock.
    static std::vector<FlowNode*> GetCorrelatedFlowNodes(const Graphs::NodeIndicator& indicator, Graphs::Node& stock);
};

class StockNode : public LevelNode {
public:
    using LevelNode::LevelNode;
    Geometric::Size DefaultSize() const override;
    SFM::StockLayer& StockLayer() const { return LayerAt<SFM::StockLayer>(3); }
    SFM::StockType StockType() const { return StockLayer().StockType(); }
    // Every other value of the channel and equation levels reads the type.
    const char* ExpressionTextElement() const override { return "init-text"; }

protected:
    void OnConstructed() override;
    virtual void OnStockLayerChanging(StockLayerMember) {}
    virtual void OnStockLayerChanged(StockLayerMember) {}

private:
    Base::Subscription stockChanging_, stockChanged_;
};

class StockNodeTask : public StockNode {
public:
    using StockNode::StockNode;
    StockModelError ModelError() const noexcept { return error_; }
    // A different code raises the change flag.
    void SetModelError(StockModelError error);
    bool IsModelErrorChanged() const noexcept { return errorChanged_; }
    void ClearModelErrorChanged() noexcept { errorChanged_ = false; }
    // The model error's text while there is one.
    std::string GetUndefinedTaskText() const override;
    // After a compilation: a new code re-checks the tasks; a compilation
    // that set no new code and found no error clears the old one.  A
    // failure repeated with the same code keeps its code and text.
    void ValidateModelError();
    // The last compilation reported an error (cleared at its start).
    void MarkCompilationFailed(bool failed) noexcept { failed_ = failed; }

private:
    StockModelError error_ = StockModelError::None;
    bool errorChanged_ = false;
    bool failed_ = false;
};

class StockNodeParameter : public StockNodeTask {
public:
    class SubChannel;

    explicit StockNodeParameter(std::string id);
    ~StockNodeParameter() override;

    SubChannel& Channel() const noexcept { return *channel_; }
    bool AreFlowsRegistered() const noexcept { return registered_; }
    void Register(const Graphs::Relation& relation);
    void Unregister(const Graphs::Relation& relation);
    virtual void InvalidateEquation() {}

    void Activate() override;
    void Deactivate() override;

protected:
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    void OnStockLayerChanged(StockLayerMember member) override;

private:
    class SubPort;
    // The flow end this stock files for a relation, and in which list.
    static bool EndOf(const Graphs::Relation& relation, const Graphs::Node& self, ParameterPtr& end,
                      FlowParameterType& type);

    std::unique_ptr<SubPort> port_;
    std::unique_ptr<SubChannel> channel_;
    bool registered_ = false;
};

class StockNodeParameter::SubChannel final : public FlowParameterChannel {
public:
    SubChannel(IFlowStock& port, StockNodeParameter& stock) : FlowParameterChannel(port), stock_(&stock) {}
    StockNodeParameter& StockNode() const noexcept { return *stock_; }
    bool IsParameterPrioritized(FlowParameterType type) const override;
    bool IsParameterSpecialized(FlowParameterType type) const override;
    FlowSpeciality NextSpeciality(FlowParameterType type) const override;

private:
    StockNodeParameter* stock_;
};

class StockNodeVariable : public StockNodeParameter {
public:
    using StockNodeParameter::StockNodeParameter;
};

class StockNodeEquation : public StockNodeVariable {
public:
    class SubEquation;
    class SubNotifier;
    using StockNodeVariable::StockNodeVariable;
    ~StockNodeEquation() override;

    void InvalidateEquation() override;
    // On a graph: a conveyor-like stock follows its outflows' rates.
    void ActivateNotifier();
    SubNotifier* Notifier() const noexcept { return notifier_.get(); }

protected:
    std::unique_ptr<EquationNode::SubEquation> CreateEquation(Variables::Variable& variable) override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;

private:
    std::unique_ptr<SubNotifier> notifier_;
    Base::Subscription notified_;
};

class StockNodeEquation::SubNotifier final : public RateModelNotifier {
public:
    explicit SubNotifier(StockNodeEquation& stock) : stock_(&stock) {}

protected:
    void OnRateModelVariableChanged(const RateModelEventArgs& e) override;

private:
    StockNodeEquation* stock_;
};

class StockNodeEquation::SubEquation final : public Nodes::TableNode::SubEquation {
public:
    SubEquation(Variables::Variable& variable, StockNodeEquation& stock)
        : Nodes::TableNode::SubEquation(variable, stock), stock_(stock) {}
    Lang::Terms::CompTermPtr GetCompileTerm() const override;
    void PreRecompile() override;
    void PostRecompile() override;
    void OnRecompiled() override;
    // The raw term of the flow's rate; UnderdefinedFlow without one.
    static Lang::Terms::CompTermPtr GetRawTerm(IFlowParentParameter& flow, StockModelError& error);

private:
    StockNodeEquation& stock_;
};

class StockNodeModel : public StockNodeEquation {
public:
    using PlainEvent = Base::Event<StockNodeModel&>;
    using StockNodeEquation::StockNodeEquation;

    Variables::VariableType VariableType() const;
    PlainEvent& StockTypeChanging() noexcept { return stockTypeChanging_; }
    PlainEvent& StockTypeChanged() noexcept { return stockTypeChanged_; }
    PlainEvent& VariableTypeChanging() noexcept { return variableTypeChanging_; }

    void WriteModel(Xml::XmlWriter& writer) const override;
    void WriteModel(std::string& text) const override;

protected:
    void OnStockLayerChanging(StockLayerMember member) override;
    void OnStockLayerChanged(StockLayerMember member) override;

private:
    PlainEvent stockTypeChanging_, stockTypeChanged_, variableTypeChanging_;
};

class StockNodeEntity;
using StockNodeFactory = SfmNodeFactory<StockNodeEntity>;

class StockNodeEntity final : public StockNodeModel {
public:
    using StockNodeModel::StockNodeModel;
    static const StockNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    const Graphs::NodeFactory& NameNodeFactory() const override;
    Diagrams::Layers::ShapeLayer& ShapeLayer() const override;
    Diagrams::Layers::ImageLayer& ImageLayer() const override;

protected:
    void OnImageLayerChanged(Diagrams::Layers::ImageLayerMember member) override;
    void OnStockLayerChanged(StockLayerMember member) override;
};

namespace StockNodeLayout {
inline constexpr Geometric::Size PreferredSize{60, 40};
}  // namespace StockNodeLayout

// The stock-and-flow kinds in the node registry and the level tracer at the
// front of the deleting tracers; once per process.
void RegisterStockAndFlowKinds();

}  // namespace Corvanta::SFM
