#pragma once
// The pipe of a stock-and-flow diagram: a polygonal connector with caps
// between two stocks or clouds.  Its valve (the rate node) sits on the
// pipe's handle and carries the flow's equation; the flow offers its two
// ends to the stocks as flow parameters, tracks which stocks it drains and
// fills, and keeps the valve and the pipe geometry in step.
//
// Relations to the rate, the stocks and the clouds are the graph's; the
// flow keeps only non-owning pointers to them, cleared when the relation
// goes, so the stock, flow and rate never own one another.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/nodes/BindingNode.h"
#include "controls/nodes/PolygonalNode.h"
#include "controls/sfm/FlowLayer.h"
#include "controls/sfm/FlowParameter.h"
#include "controls/sfm/RateModelNotifier.h"
#include "controls/sfm/SfmKinds.h"

namespace Corvanta::SFM {

namespace Nodes = Diagrams::Nodes;
namespace Connecting = ::Corvanta::Geometric::Connecting;
namespace Geometric = Diagrams::Geometric;

// 0 none, 1 leftwards, 2 rightwards, 3 upwards, 4 downwards.
enum class FlowDirection : std::int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

class FlowNode : public Nodes::PipeNode {
public:
    using PlainEvent = Base::Event<FlowNode&>;
    using PipeNode::PipeNode;
    ~FlowNode() override;

    static const Graphs::RelationDescriptor& RateWithFlow();
    static const Graphs::RelationDescriptor& FlowFromLevel();
    static const Graphs::RelationDescriptor& FlowFromBoundary();
    static const Graphs::RelationDescriptor& FlowToLevel();
    static const Graphs::RelationDescriptor& FlowToBoundary();

    SFM::FlowLayer& FlowLayer() const { return LayerAt<SFM::FlowLayer>(1); }

    // The kinds of the valve and of the clouds at loose ends.
    virtual const Graphs::NodeFactory& RateNodeFactory() const = 0;
    virtual const Graphs::NodeFactory& BoundaryNodeFactory() const = 0;

    // FlowFromLevel for a stock, FlowFromBoundary for a cloud; any other
    // node is an invalid-operation error (CanBeSourceNode refuses it first).
    Graphs::RelationDescriptor GetSourceDescriptor(const Graphs::Node& node) const override;
    Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node& node) const override;
    bool IsSourceDescriptor(const Graphs::RelationDescriptor& d) const override;
    bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const override;
    // A stock or a cloud.
    bool CanBeSourceNode(Graphs::Node& node) const override;
    bool CanBeTargetNode(Graphs::Node& node) const override;

    bool HasStartCap() const override;
    bool HasEndCap() const override;

    // The valve, or null, and its name label, or null.
    Nodes::BindingNode* RateNode() const noexcept { return rate_; }
    Nodes::NamedNode* RateNamedNode() const noexcept { return named_; }
    void CreateRateNode();

    SFM::FlowDirection FlowDirection() const noexcept { return direction_; }
    PlainEvent& FlowDirectionChanged() noexcept { return directionChanged_; }
    // The direction of a tangent (none while the handle is dragged), then
    // turned around for an inverted flow.
    static SFM::FlowDirection CalculateFlowDirection(Connecting::PointD tangent, bool dragging);
    static SFM::FlowDirection RefineFlowDirection(SFM::FlowDirection direction, bool inverted);
    void UpdateFlowDirection();

    // The handle's mode for the selection of the rate (r), the source (s),
    // the target (t) and the flow itself.
    static std::int32_t ManipulatorMode(bool rate, bool source, bool target, bool flow);
    void UpdateManipulatorMode();
    // Dragging the valve moves the handle.
    bool IsCoupled() const noexcept { return coupled_; }
    // The route changed under the valve: the valve goes back onto the handle.
    void PolygonalLayerChanged(Diagrams::Layers::PolygonalLayer& layer,
                               Diagrams::Layers::PolygonalLayerMember member) override;

    // A cloud's centre kept at least 80 from the other end's centre along
    // the pipe while the pipe is shorter than 80.
    static Connecting::PointD KeepAway(Connecting::PointD center, Connecting::PointD other,
                                       double pipeLength);

    // A pipe ended in empty space gets a new cloud there.
    void SkipSourceAt(double x, double y, bool alt) override;
    void SkipTargetAt(double x, double y, bool alt) override;

    class SubGeometricComponent;

protected:
    void OnConstructed() override;
    void OnSelectedChanged(const Graphs::EventArgs& e) override;
    void OnNormalizing(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    void OnSourceNodeChanged(const Graphs::EventArgs& e) override;
    void OnTargetNodeChanged(const Graphs::EventArgs& e) override;

    // Around a change of a layer member; the parameter and model levels
    // extend them, each after its base.
    virtual void OnFlowLayerChanging(FlowLayerMember member);
    virtual void OnFlowLayerChanged(FlowLayerMember member);
    virtual void OnFlowAdapterChanging(FlowAdapterMember member);
    virtual void OnFlowAdapterChanged(FlowAdapterMember member);
    // Around the binding of the rate and of its name label.
    virtual void OnRateNodeChanging() {}
    virtual void OnRateNodeChanged() {}
    virtual void OnNamedNodeChanged() {}

private:
    void BindRateNode(Nodes::BindingNode& rate);
    void UnbindRateNode();
    void SetNamedNode(Nodes::NamedNode* named);
    void FollowEnd(Graphs::Node* node, Base::Subscription& selected);
    // The valve's and its label's drag targets, when an adjustment may run:
    // an attached, interactive flow whose valve is off the handle and neither
    // the valve nor its label is being dragged.
    bool CanAdjust(Geometric::IMovingTarget*& valve, Geometric::IMovingTarget*& label);
    // The route moved under the valve: the valve and its label follow the handle.
    void AdjustRateNode();
    // The valve was moved or resized: the handle follows the valve.
    void AdjustPolygonalNode();
    // After a drag of the valve: the valve goes back onto the handle.
    void CorrectRateNode();
    // Half the valve's size, from its top-left corner to its centre.
    Geometric::Point RateNodeRadius() const;
    // The valve's drag target onto the handle, its label's by the same offset.
    void PutOnHandle(Geometric::IMovingTarget& valve, Geometric::IMovingTarget& label);
    void RateMovingPhaseChanged(Geometric::IMovingTarget& mover);
    void RateMovingLocationChanged(Geometric::IMovingTarget& mover);
    // The centre a cloud at a loose end gets, before it is kept away.
    // The proposed point stands in for an end without an outline.
    Connecting::PointD BoundaryCenter(bool source, double w, double h, Connecting::PointD proposed);
    void SkipAt(bool source, Connecting::PointD proposed);

    Nodes::BindingNode* rate_ = nullptr;
    Nodes::NamedNode* named_ = nullptr;
    SFM::FlowDirection direction_ = SFM::FlowDirection::None;
    bool coupled_ = false;
    // While the flow itself drives the valve: the route leads, or the valve.
    enum class Leading : std::uint8_t { None, Route, Valve };
    Leading adjusting_ = Leading::None;
    PlainEvent directionChanged_;
    Base::Subscription layerChanging_, layerChanged_, adapterChanging_, adapterChanged_;
    Base::Subscription handlePhase_, dragged_, displaced_;
    Base::Subscription sourceSelected_, targetSelected_;
    Base::Subscription rateSelected_, rateNamed_, rateLocation_, ratePhase_, rateRectangle_;
};

class FlowNode::SubGeometricComponent : public Nodes::PipeNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(FlowNode& node)
        : Nodes::PipeNode::SubGeometricComponent(node), flow_(&node) {}

protected:
    void OnAllocated(Graphs::AllocateEventArgs& e) override;

private:
    FlowNode* flow_;
};

// The flow as a parameter of stocks: its own name and target come from the
// rate's name label; its two ends are the flow parameters that the stocks
// at them file as inflows or outflows.  An end stores what the stock's
// lists set on it in the flow's layer.
class FlowNodeParameter : public FlowNode, public virtual IFlowParentParameter {
public:
    class SubParameter;

    explicit FlowNodeParameter(std::string id);
    ~FlowNodeParameter() override;

    Parameters::ParameterContext& Context() override { return Tags(); }
    Names::NamePathPtr ParameterName() const override { return name_; }
    Names::INamed* ParameterTarget() const override { return target_; }
    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler h) override {
        return reTargeted_.Subscribe(std::move(h));
    }
    std::shared_ptr<IFlowParameter> SourceParameter() override;
    std::shared_ptr<IFlowParameter> TargetParameter() override;

    // Takes the label as target once neither rate nor label is a prototype,
    // on a modeling graph only.
    void UpdateParameter();
    void CalibrateSourceParameter();
    void CalibrateTargetParameter();

protected:
    void OnPrototypeChanging(const Graphs::EventArgs& e) override;
    void OnRelatedChanged(const Graphs::EventArgs& e) override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnFlowLayerChanged(FlowLayerMember member) override;
    void OnRateNodeChanging() override;
    void OnNamedNodeChanged() override;

private:
    void SetParameterTarget(Names::INamed* target);
    void SetParameterName(Names::NamePathPtr name);
    void Calibrate(SubParameter& end, bool source);
    void StopListening();

    std::shared_ptr<SubParameter> source_, target_end_;
    Names::NamePathPtr name_;
    Names::INamed* target_ = nullptr;
    Base::Subscription targetRenamed_, rateProto_, namedProto_;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
};

class FlowNodeParameter::SubParameter final : public FlowParameter {
public:
    SubParameter(FlowNodeParameter& flow, bool source) : flow_(&flow), source_(source) {}
    Names::NamePathPtr ParameterName() const override { return flow_->ParameterName(); }
    Names::INamed* ParameterTarget() const override { return flow_->ParameterTarget(); }
    IFlowParentParameter* ParameterParent() const override { return flow_; }
    FlowNodeParameter& Flow() const noexcept { return *flow_; }
    bool IsSource() const noexcept { return source_; }
    void Renamed(const NamePathPtr& oldName, const NamePathPtr& newName) {
        OnParameterRenamed(oldName, newName);
    }
    void ReTargeted(INamed* oldTarget, INamed* newTarget) { OnParameterReTargeted(oldTarget, newTarget); }

protected:
    void OnParameterPriorityChanged(int oldPriority, int newPriority) override;
    void OnParameterSpecialityChanged(FlowSpeciality oldSpeciality, FlowSpeciality newSpeciality) override;
    void OnParameterInvertedChanged() override;
    void OnParameterBidirectionalChanged() override;
    void OnParameterPrioritizedChanged() override;
    void OnParameterSpecializedChanged() override;

private:
    FlowNodeParameter* flow_;
    bool source_;
};

// The flow seen by the model: its stocks, the stock it drains, its rate.
class FlowNodeModel : public FlowNodeParameter, public IFlowModel {
public:
    using FlowNodeParameter::FlowNodeParameter;
    using PlainEvent = Base::Event<>;

    Graphs::Node* SourceStockModel() const noexcept { return sourceStock_; }
    Graphs::Node* TargetStockModel() const noexcept { return targetStock_; }
    // The target stock when inverted, else the source stock.
    Graphs::Node* OutflowStockModel() const;

    IRateModel* RateModel() const override;
    Base::Subscription RateModelChanging(std::function<void()> h) override {
        return rateChanging_.Subscribe(std::move(h));
    }
    Base::Subscription RateModelChanged(std::function<void()> h) override {
        return rateChanged_.Subscribe(std::move(h));
    }
    PlainEvent& FlowBidirectionalChanging() noexcept { return bidirectionalChanging_; }
    PlainEvent& FlowBidirectionalChanged() noexcept { return bidirectionalChanged_; }
    PlainEvent& OutflowStockModelChanging() noexcept { return outflowStockChanging_; }
    PlainEvent& OutflowStockModelChanged() noexcept { return outflowStockChanged_; }
    PlainEvent& OutflowStockModelNamed() noexcept { return outflowStockNamed_; }
    PlainEvent& OutflowSpecializedChanged() noexcept { return outflowSpecializedChanged_; }
    PlainEvent& OutflowSpecialityChanged() noexcept { return outflowSpecialityChanged_; }
    // The filled stock and the inversion, before and after their changes.
    PlainEvent& InflowStockModelChanging() noexcept { return inflowStockChanging_; }
    PlainEvent& InflowStockModelChanged() noexcept { return inflowStockChanged_; }
    PlainEvent& FlowInvertedChanging() noexcept { return invertedChanging_; }
    PlainEvent& FlowInvertedChanged() noexcept { return invertedChanged_; }
    // Every member of the flow's adapter, before and after its change.
    using AdapterEvent = Base::Event<FlowNodeModel&, FlowAdapterMember>;
    AdapterEvent& FlowAdapterMemberChanging() noexcept { return adapterMemberChanging_; }
    AdapterEvent& FlowAdapterMemberChanged() noexcept { return adapterMemberChanged_; }

protected:
    void OnSourceNodeChanged(const Graphs::EventArgs& e) override;
    void OnTargetNodeChanged(const Graphs::EventArgs& e) override;
    void OnFlowLayerChanging(FlowLayerMember member) override;
    void OnFlowLayerChanged(FlowLayerMember member) override;
    void OnFlowAdapterChanging(FlowAdapterMember member) override;
    void OnFlowAdapterChanged(FlowAdapterMember member) override;
    void OnRateNodeChanging() override;
    void OnRateNodeChanged() override;

private:
    void SetStockModel(Graphs::Node*& slot, Graphs::Node* stock, Base::Subscription& renamed,
                       bool source);
    bool Drains(bool source) const;

    Graphs::Node* sourceStock_ = nullptr;
    Graphs::Node* targetStock_ = nullptr;
    Base::Subscription sourceRenamed_, targetRenamed_;
    Base::Event<> rateChanging_, rateChanged_;
    PlainEvent bidirectionalChanging_, bidirectionalChanged_, outflowStockChanging_, outflowStockChanged_,
        outflowStockNamed_, outflowSpecializedChanged_, outflowSpecialityChanged_, inflowStockChanging_,
        inflowStockChanged_, invertedChanging_, invertedChanged_;
    AdapterEvent adapterMemberChanging_, adapterMemberChanged_;
};

class FlowNodeEntity;
using FlowNodeFactory = SfmNodeFactory<FlowNodeEntity>;

class FlowNodeEntity final : public FlowNodeModel {
public:
    using FlowNodeModel::FlowNodeModel;
    static const FlowNodeFactory& Kind();
    const Graphs::NodeFactory& Factory() const override { return Kind(); }
    const Graphs::NodeFactory& RateNodeFactory() const override;
    const Graphs::NodeFactory& BoundaryNodeFactory() const override;
    SFM::FlowAdapter& FlowAdapter() const { return FlowLayer().Adapter(); }
};

}  // namespace Corvanta::SFM
