/*
 * Keeps a pipe between two stocks or boundaries together with its valve and the valve's label, and
 * presents the pipe as parameters and as a model element. FlowNode handles geometry, selection and
 * relations; FlowNodeParameter mirrors the layer's settings into one parameter per end and follows
 * the label's name; FlowNodeModel turns the same changes into stock, rate and adapter events. The
 * valve arrives as a graph relation, which leads to BindRateNode, and the subscriptions made there
 * drive later adjustments. The fields adjusting_ and coupled_ decide whether route or valve leads,
 * so they are set before a mover's phase is touched.
 */
#include "controls/sfm/FlowNode.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/base/StringTable.h"
#include "diagrams/graph/Scopes.h"
#include "controls/nodes/NamedNode.h"
#include "controls/sfm/SfmLayers.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::SFM {

using Connecting::PointD;
using Graphs::RelationDescriptor;
using Graphs::RelationType;

namespace {


// Null comes back for a null node as well as for one of another type, so a single test of the
// result covers both.
Nodes::RectangleNode* AsRectangle(Graphs::Node* node) { return dynamic_cast<Nodes::RectangleNode*>(node); }

PointD CenterOf(const Nodes::RectangleNode& n) { return {n.Left() + n.Width() / 2, n.Top() + n.Height() / 2}; }

double Sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

// Null means that the node's geometric component cannot be moved; callers have to test for it
// before driving phases.
Geometric::IMovingTarget* MoverOf(Nodes::BasicNode& node) {
    auto* movable = dynamic_cast<Geometric::IMovable*>(&node.GeometricComponent());
    return movable != nullptr ? &movable->Mover() : nullptr;
}

using Phase = Geometric::MovingPhase;

// The label first, then the valve, one phase after the other.
void Drive(Geometric::IMovingTarget& label, Geometric::IMovingTarget& valve, std::initializer_list<Phase> phases) {
    for (const Phase phase : phases) {
        // The order matters to RateMovingPhaseChanged: it runs on the valve's event and asks
        // whether the label is already in the same phase. With the valve first, the label would
        // still be one phase behind and the valve would never be put onto the handle.
        label.SetPhase(phase);
        valve.SetPhase(phase);
    }
}

// Sets a flag for the length of a scope, also when it is left by an error.
template <class T>
struct Holding {
    // The exchange stores the earlier value and sets the new one in one step, so nested holds
    // unwind to the value each of them found.
    Holding(T& slot, T value) : slot(slot), old(std::exchange(slot, value)) {}
    ~Holding() { slot = old; }
    // A copy would write the old value back a second time, at the end of its own scope, so copying
    // is ruled out.
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    T& slot;
    T old;
};

// The captions of the three adjusting operations. The keys must match the strings those methods
// pass to Text.
const Base::StringTable& FlowTexts() {
    static const Base::StringTable table(
        "FlowNode", {{"adjustingRate", "Adjusting the rate to polygon...", "Подгонка клапана к трубе..."},
                     {"adjustingPolygon", "Adjusting the polygon to rate...", "Подгонка трубы к клапану..."},
                     {"correctingRate", "Correcting the rate to polygon...", "Выравнивание клапана по трубе..."}});
    return table;
}

}  // namespace

FlowNode::~FlowNode() = default;

// One valve per flow and one flow per valve. In this relation the valve is the source and the flow
// the target; CreateRateNode builds it that way round and the relation handlers test for it.
const RelationDescriptor& FlowNode::RateWithFlow() {
    static const RelationDescriptor d = RelationDescriptor::NewOneToOne(RelationType::Composition,
                                                                        "Corvanta.SFM.RateWithFlow");
    return d;
}
// Many flows may share one stock. The four end descriptors differ by side and by kind of node,
// stocks being associations and boundaries aggregations, and the flow recognizes its own ends by
// comparing against them.
const RelationDescriptor& FlowNode::FlowFromLevel() {
    static const RelationDescriptor d = RelationDescriptor::NewManyToOne(RelationType::Association,
                                                                         "Corvanta.SFM.FlowFromLevel");
    return d;
}
const RelationDescriptor& FlowNode::FlowFromBoundary() {
    static const RelationDescriptor d = RelationDescriptor::NewManyToOne(RelationType::Aggregation,
                                                                         "Corvanta.SFM.FlowFromBoundary");
    return d;
}
const RelationDescriptor& FlowNode::FlowToLevel() {
    static const RelationDescriptor d = RelationDescriptor::NewManyToOne(RelationType::Association,
                                                                         "Corvanta.SFM.FlowToLevel");
    return d;
}
const RelationDescriptor& FlowNode::FlowToBoundary() {
    static const RelationDescriptor d = RelationDescriptor::NewManyToOne(RelationType::Aggregation,
                                                                         "Corvanta.SFM.FlowToBoundary");
    return d;
}

// The kinds accepted here are the ones CanBeSourceNode admits. A further kind of end needs a
// descriptor here, an entry in IsSourceDescriptor and a yes from CanBeSourceNode, or connecting to
// it ends in the exception.
RelationDescriptor FlowNode::GetSourceDescriptor(const Graphs::Node& node) const {
    if (SfmKinds::Is(&node, SfmKinds::Stock)) return FlowFromLevel();
    if (SfmKinds::Is(&node, SfmKinds::Boundary)) return FlowFromBoundary();
    throw Base::InvalidOperationException("A flow cannot start at " + node.Factory().QualifiedName());
}

RelationDescriptor FlowNode::GetTargetDescriptor(const Graphs::Node& node) const {
    if (SfmKinds::Is(&node, SfmKinds::Stock)) return FlowToLevel();
    if (SfmKinds::Is(&node, SfmKinds::Boundary)) return FlowToBoundary();
    throw Base::InvalidOperationException("A flow cannot end at " + node.Factory().QualifiedName());
}

bool FlowNode::IsSourceDescriptor(const RelationDescriptor& d) const {
    return d == FlowFromLevel() || d == FlowFromBoundary();
}

bool FlowNode::IsTargetDescriptor(const RelationDescriptor& d) const {
    return d == FlowToLevel() || d == FlowToBoundary();
}

bool FlowNode::CanBeSourceNode(Graphs::Node& node) const {
    return SfmKinds::Is(&node, SfmKinds::Stock) || SfmKinds::Is(&node, SfmKinds::Boundary);
}

// Both ends take the same kinds of node, so a change to the source rule changes the target rule
// with it.
bool FlowNode::CanBeTargetNode(Graphs::Node& node) const { return CanBeSourceNode(node); }

// A flow has at least one cap: a plain one has the end cap, an inverted one the start cap, and a
// bidirectional one both, inverted or not. OnFlowLayerChanged relies on this table to know which
// cap cache went stale.
bool FlowNode::HasStartCap() const { return FlowLayer().IsBidirectional() || FlowLayer().IsInverted(); }

bool FlowNode::HasEndCap() const { return FlowLayer().IsBidirectional() || !FlowLayer().IsInverted(); }

// Connects the flow to its layer, adapter, handle and drag events. The layer and adapter handlers
// are extended by FlowNodeParameter and FlowNodeModel, where each version calls the one beneath it
// first.
void FlowNode::OnConstructed() {
    PipeNode::OnConstructed();
    SFM::FlowLayer& layer = FlowLayer();
    layerChanging_ = layer.FlowLayerChanging().Subscribe(
        [this](SFM::FlowLayer&, FlowLayerMember m) { OnFlowLayerChanging(m); });
    layerChanged_ = layer.FlowLayerChanged().Subscribe(
        [this](SFM::FlowLayer&, FlowLayerMember m) { OnFlowLayerChanged(m); });
    SFM::FlowAdapter& adapter = layer.Adapter();
    adapterChanging_ = adapter.FlowAdapterChanging().Subscribe(
        [this](SFM::FlowAdapter&, FlowAdapterMember m) { OnFlowAdapterChanging(m); });
    adapterChanged_ = adapter.FlowAdapterChanged().Subscribe(
        [this](SFM::FlowAdapter&, FlowAdapterMember m) { OnFlowAdapterChanged(m); });
    handlePhase_ = Manipulator().PhaseChanged().Subscribe([this](Geometric::IMovingTarget& t) {
        const auto phase = t.Phase();
        // At Init the direction becomes None, because UpdateFlowDirection takes that phase for a
        // drag. Commit and Rollback then work it out again from the tangent the route ended up
        // with.
        if (phase.IsInit() || phase.IsCommit() || phase.IsRollback()) UpdateFlowDirection();
    });
    dragged_ = DraggedChanged().Subscribe(
        [this](PolygonalNode&, const Diagrams::Controls::DiagramEventArgs&) { UpdateFlowDirection(); });
    displaced_ = DisplacedChanged().Subscribe(
        [this](PolygonalNode&, const Diagrams::Controls::DiagramEventArgs&) { UpdateFlowDirection(); });
}

// Nothing to do at this level; FlowNodeModel builds on it to raise its events before the layer's
// value changes.
void FlowNode::OnFlowLayerChanging(FlowLayerMember) {}

void FlowNode::OnFlowLayerChanged(FlowLayerMember member) {
    if (member == FlowLayerMember::IsBidirectional) {
        // The cap on the flow's own leading side is there with or without the flag, so just the
        // opposite one appears or goes. A flow that is not inverted keeps its end cap and gains or
        // loses the start cap; an inverted one the other way round.
        if (!FlowLayer().IsInverted())
            OnStartCacheUpdate();
        else
            OnEndCacheUpdate();
        ReallocateEntry();
    } else if (member == FlowLayerMember::IsInverted) {
        // A bidirectional flow has both caps before and after the inversion, so its caches stay
        // valid. Otherwise one cap vanishes while the other appears, and both sides have to be
        // rebuilt.
        if (!FlowLayer().IsBidirectional()) {
            OnStartCacheUpdate();
            ReallocateEntry();
            OnEndCacheUpdate();
            ReallocateEntry();
        }
        // Needed even when the caps stay as they were, since the direction is mirrored by the
        // inverted flag.
        UpdateFlowDirection();
    }
}

void FlowNode::OnFlowAdapterChanging(FlowAdapterMember) {}
void FlowNode::OnFlowAdapterChanged(FlowAdapterMember) {}

SFM::FlowDirection FlowNode::CalculateFlowDirection(PointD tangent, bool dragging) {
    if (dragging) return SFM::FlowDirection::None;
    const double tx = tangent.X, ty = tangent.Y;
    if (tx == 0 && ty == 0) return SFM::FlowDirection::None;
    // The strictly longer axis wins and a tie goes to the vertical one, with Y growing downwards:
    // (5, -3) gives Right, (-2, -6) gives Up and (3, 3) gives Down.
    if (std::abs(tx) > std::abs(ty)) return tx > 0 ? SFM::FlowDirection::Right : SFM::FlowDirection::Left;
    return ty > 0 ? SFM::FlowDirection::Down : SFM::FlowDirection::Up;
}

// An inverted flow runs against the tangent, so its direction is mirrored. None has no opposite
// and passes through unchanged.
SFM::FlowDirection FlowNode::RefineFlowDirection(SFM::FlowDirection direction, bool inverted) {
    if (!inverted) return direction;
    switch (direction) {
        case SFM::FlowDirection::Left: return SFM::FlowDirection::Right;
        case SFM::FlowDirection::Right: return SFM::FlowDirection::Left;
        case SFM::FlowDirection::Up: return SFM::FlowDirection::Down;
        case SFM::FlowDirection::Down: return SFM::FlowDirection::Up;
        default: return direction;
    }
}

void FlowNode::UpdateFlowDirection() {
    const auto& working = WorkingPolyline();
    // With fewer than four points the manipulator is not asked for a tangent; the zero vector used
    // instead comes out as None.
    const PointD tangent = working.Count() >= 4 ? working.Manipulator().Tangent() : PointD{};
    const auto next =
        RefineFlowDirection(CalculateFlowDirection(tangent, Manipulator().Phase().IsInit()), FlowLayer().IsInverted());
    // Listeners hear of real changes alone. The field is set before the event goes out, so a
    // handler that asks for the direction already gets the new one.
    if (next == direction_) return;
    direction_ = next;
    directionChanged_.Raise(*this);
}

// Picks the mode from what is selected. Without the valve it is 0. With the valve it is 1 if
// neither end is selected, 2 for the source alone, 3 for the target alone and 4 for both. The
// flow's own selection counts only in that last case, where it turns 4 back into 0.
// UpdateManipulatorMode takes 0 as uncoupled and any other value as coupled.
std::int32_t FlowNode::ManipulatorMode(bool rate, bool source, bool target, bool flow) {
    if (!rate) return 0;
    if (source && target) return flow ? 0 : 4;
    if (source) return 2;
    if (target) return 3;
    return 1;
}

void FlowNode::UpdateManipulatorMode() {
    // Without a selected valve the mode is 0 whatever the ends: they are not
    // looked at (each is a weak reference to lock, in another node's memory).
    std::int32_t mode = 0;
    if (rate_ != nullptr && rate_->IsSelected()) {
        const Graphs::Node* s = SourceNode();
        const Graphs::Node* t = TargetNode();
        mode = ManipulatorMode(true, s != nullptr && s->IsSelected(), t != nullptr && t->IsSelected(), IsSelected());
    }
    // The manipulator receives the mode only when the route has at least four points, whereas
    // coupled_ follows the computed value in either case.
    if (WorkingPolyline().Count() >= 4) Manipulator().SetMode(mode);
    coupled_ = mode != 0;
}

void FlowNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    PipeNode::OnSelectedChanged(e);
    if (!IsSelected()) OnResetConnectionState(Diagrams::Controls::DiagramEventArgs::Empty());
    // Has to follow the flow's own selection too, because with valve, source and target selected
    // it decides between mode 4 and mode 0.
    UpdateManipulatorMode();
}

void FlowNode::OnNormalizing(const Graphs::EventArgs& e) {
    PipeNode::OnNormalizing(e);
    // Normalizing may happen repeatedly; CreateRateNode returns at once when a valve is already
    // bound, so no second one is made.
    if (IsAttached() && IsPrototype()) CreateRateNode();
    UpdateManipulatorMode();
    UpdateFlowDirection();
}

void FlowNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    PipeNode::OnAttachedChanged(e);
    if (IsAttached()) {
        UpdateCurve();
        UpdateCache();
    }
    UpdateManipulatorMode();
}

// Gives the flow its valve. Does nothing when one is bound or when the flow is in no graph. The
// type is checked before the relation is added, so a factory that makes the wrong node leaves the
// flow's relations as they were.
void FlowNode::CreateRateNode() {
    if (rate_ != nullptr || GraphOrNull() == nullptr) return;
    Graphs::NodePtr made = RateNodeFactory().Create();
    auto* rate = dynamic_cast<Nodes::RectangleNode*>(made.get());
    if (rate == nullptr) throw Base::InvalidCastException("The rate of a flow must be a rectangle node");
    // The field rate_ is not set here: OnRelationAdded recognizes this relation and calls
    // BindRateNode, the same path a valve takes when its relation is added from elsewhere.
    Graphs::Relation(RateWithFlow(), *made, *this).Add();
    const Geometric::Point handle = Manipulator().Location();
    // An empty handle location means that the route has no place for the valve yet; the valve then
    // stays where its factory put it.
    if (!(handle == Geometric::Point::Empty())) rate->SetCenter(handle);
}

void FlowNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    PipeNode::OnRelationAdded(e);
    const Graphs::Relation& r = e.GetRelation();
    // The flow's ends are relations as well, so both the descriptor and the side are tested. A
    // source that is no BindingNode is left unbound.
    if (r.Descriptor == RateWithFlow() && r.Target == this) {
        if (auto* rate = dynamic_cast<Nodes::BindingNode*>(r.Source)) BindRateNode(*rate);
    }
}

void FlowNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    PipeNode::OnRelationRemoved(e);
    const Graphs::Relation& r = e.GetRelation();
    // The comparison with rate_ matters when valves are exchanged: if BindRateNode has already
    // taken a new valve, the later removal of the old one's relation must not unbind the new one.
    if (r.Descriptor == RateWithFlow() && r.Target == this && r.Source == rate_) UnbindRateNode();
}

// Makes the given node the flow's valve and subscribes to its selection, rectangle, movement and
// label. A valve that is already bound returns early, which avoids a needless round of change
// events; a different one is unbound first, so listeners see the old valve leave before the new
// one arrives.
void FlowNode::BindRateNode(Nodes::BindingNode& rate) {
    if (rate_ == &rate) return;
    if (rate_ != nullptr) UnbindRateNode();
    OnRateNodeChanging();
    rate_ = &rate;
    rateSelected_ = rate.SelectedChanged().Subscribe(
        [this](Graphs::Node&, const Graphs::EventArgs&) { UpdateManipulatorMode(); });
    rateRectangle_ = rate.RectangleNodeChanged().Subscribe([this](Nodes::RectangleNode&, Nodes::RectangleNodeMember) {
        // Outside interactive work the valve's rectangle may change without the pipe answering.
        if (IsInteractive()) AdjustPolygonalNode();
    });
    // A valve without a mover is still bound; it merely does not take the handle along when it
    // moves.
    if (Geometric::IMovingTarget* mover = MoverOf(rate)) {
        ratePhase_ = mover->PhaseChanged().Subscribe(
            [this](Geometric::IMovingTarget& m) { RateMovingPhaseChanged(m); });
        rateLocation_ = mover->LocationChanged().Subscribe(
            [this](Geometric::IMovingTarget& m) { RateMovingLocationChanged(m); });
    }
    rateNamed_ = rate.NamedNodeChanged().Subscribe(
        [this](Nodes::BindingNode& b, const Graphs::EventArgs&) { SetNamedNode(b.GetNamedNode()); });
    OnRateNodeChanged();
    // Comes after rate_ is set, since the change of label leads to
    // FlowNodeParameter::UpdateParameter, which needs valve and label together and gives up if
    // either is null.
    SetNamedNode(rate.GetNamedNode());
    UpdateManipulatorMode();
}

void FlowNode::UnbindRateNode() {
    if (rate_ == nullptr) return;
    // The label goes first, while the valve is still bound, so the parameter lets go of its target
    // before the rate events are raised.
    SetNamedNode(nullptr);
    OnRateNodeChanging();
    // The subscriptions end before rate_ becomes null, so the old valve's later events no longer
    // reach handlers that now speak for another valve or for none.
    rateSelected_.Dispose();
    rateNamed_.Dispose();
    rateLocation_.Dispose();
    ratePhase_.Dispose();
    rateRectangle_.Dispose();
    rate_ = nullptr;
    OnRateNodeChanged();
    UpdateManipulatorMode();
}

void FlowNode::SetNamedNode(Nodes::NamedNode* named) {
    if (named == named_) return;
    named_ = named;
    OnNamedNodeChanged();
}

// Tells whether the valve can be driven onto the handle and fetches the two movers for it. It
// takes a bound valve with a label, an attached and placed flow, interactive work and a handle
// with a location. The two pointers are meant for use only after true; on false they may be null
// or half filled.
bool FlowNode::CanAdjust(Geometric::IMovingTarget*& valve, Geometric::IMovingTarget*& label) {
    if (rate_ == nullptr || named_ == nullptr || !IsAttached() || IsPrototype() || !IsInteractive()) return false;
    const Geometric::Point handle = Manipulator().Location();
    if (handle == Geometric::Point::Empty()) return false;
    // The exact centre: the rounded one never meets a handle on a half unit.
    const Geometric::Point radius = RateNodeRadius();
    // A valve already centred on the handle needs no move, which also ends the chain of
    // adjustments that answer one another. With Left 100 and Width 25 the centre is 112.5, so a
    // handle at X 112.5 counts as met on that axis.
    if (std::abs(rate_->Left() + radius.X - handle.X) < 1e-6 && std::abs(rate_->Top() + radius.Y - handle.Y) < 1e-6)
        return false;
    valve = MoverOf(*rate_);
    label = MoverOf(*named_);
    // Both movers have to be at rest. A drag or an adjustment under way holds them in another
    // phase, and a second one is refused until it is over.
    return valve != nullptr && label != nullptr && valve->Phase().IsZero() && label->Phase().IsZero();
}

// Half the valve's size, the step between its top left corner, which its mover works with, and its
// centre, which belongs on the handle. Needs a bound valve.
Geometric::Point FlowNode::RateNodeRadius() const { return {rate_->Width() / 2, rate_->Height() / 2}; }

void FlowNode::PutOnHandle(Geometric::IMovingTarget& valve, Geometric::IMovingTarget& label) {
    const Geometric::Point handle = Manipulator().Location();
    if (handle == Geometric::Point::Empty()) return;
    const Geometric::Point radius = RateNodeRadius();
    // Read before the valve is moved; afterwards the shift would come out as zero and the label
    // would stay behind.
    const Geometric::Point at = valve.Location();
    const Geometric::Point to{handle.X - radius.X, handle.Y - radius.Y};
    valve.SetLocation(to);
    const Geometric::Point l = label.Location();
    // The label moves by the valve's own shift, so the distance between them is kept. With the
    // handle at (200, 100) and a 20 by 20 valve at (180, 90), the valve goes to (190, 90) and a
    // label at (170, 120) to (180, 120).
    label.SetLocation({l.X + to.X - at.X, l.Y + to.Y - at.Y});
}

// The route moved under the valve (a stock moved, say): the valve and its
// label are dragged onto the handle as one step of their own; the handle
// stays where the route put it.
void FlowNode::AdjustRateNode() {
    Geometric::IMovingTarget *valve = nullptr, *label = nullptr;
    if (!CanAdjust(valve, label)) return;
    // With the route leading, RateMovingLocationChanged leaves the handle alone,
    // AdjustPolygonalNode returns at once and a further polygon change does not start this method
    // again.
    Holding<Leading> leading(adjusting_, Leading::Route);
    Graphs::OperationScope<Graphs::Node> scope(*this, FlowTexts().Text("adjustingRate"), true);
    // Coupling lets the phases do the work: Drive calls no positioning itself, but the valve's
    // Prepare event reaches RateMovingPhaseChanged, which puts valve and label onto the handle.
    coupled_ = true;
    Drive(*label, *valve, {Phase::Init(), Phase::Prepare(), Phase::Update(), Phase::Commit(), Phase::Zero()});
    scope.End();
    // The mode is the lasting record of whether the valve is coupled, so the temporary true is
    // replaced by what the selection asked for.
    coupled_ = Manipulator().Mode() != 0;
}

// The valve was placed elsewhere: the handle goes to the valve's centre (as
// far as the route lets it), then the valve and its label onto the handle.
void FlowNode::AdjustPolygonalNode() {
    Geometric::IMovingTarget *valve = nullptr, *label = nullptr;
    // Changes to the valve's rectangle made by an adjustment raise the same event that leads here;
    // the test of adjusting_ stops them from starting another one.
    if (adjusting_ != Leading::None || !CanAdjust(valve, label)) return;
    Holding<Leading> leading(adjusting_, Leading::Valve);
    Graphs::OperationScope<Graphs::Node> scope(*this, FlowTexts().Text("adjustingPolygon"), true);
    coupled_ = true;
    // Init runs on its own because the coupled handle receives the phase through the valve's event
    // and must have begun its move before SetLocation shifts it.
    Drive(*label, *valve, {Phase::Init()});
    const Geometric::Point radius = RateNodeRadius();
    Manipulator().SetLocation({rate_->Left() + radius.X, rate_->Top() + radius.Y});
    // At Prepare the valve and its label are put where the handle really landed, which may differ
    // from the centre asked for.
    Drive(*label, *valve, {Phase::Prepare(), Phase::Update(), Phase::Commit(), Phase::Zero()});
    scope.End();
    coupled_ = Manipulator().Mode() != 0;
}

// Brings the valve back onto the handle after a coupled drag has come to rest. If it sits there
// already, CanAdjust says no and no operation is opened.
void FlowNode::CorrectRateNode() {
    Geometric::IMovingTarget *valve = nullptr, *label = nullptr;
    if (!CanAdjust(valve, label)) return;
    Graphs::OperationScope<Graphs::Node> scope(*this, FlowTexts().Text("correctingRate"), true);
    // Uncoupled, the phases driven here stay away from the handle, and the closing Zero does not
    // call this method again. RateMovingPhaseChanged is therefore silent, and PutOnHandle has to
    // be called directly.
    coupled_ = false;
    Drive(*label, *valve, {Phase::Init(), Phase::Prepare()});
    PutOnHandle(*valve, *label);
    Drive(*label, *valve, {Phase::Update(), Phase::Commit(), Phase::Zero()});
    scope.End();
    // The one caller gets here only while coupled, so this restores the state it came with.
    coupled_ = true;
}

void FlowNode::PolygonalLayerChanged(Diagrams::Layers::PolygonalLayer& layer,
                                     Diagrams::Layers::PolygonalLayerMember member) {
    PipeNode::PolygonalLayerChanged(layer, member);
    // A polygon change caused by an adjustment already under way is not answered with another one;
    // AdjustPolygonalNode, for one, moves the handle and with it the route.
    if (member == Diagrams::Layers::PolygonalLayerMember::Polygon && adjusting_ == Leading::None) AdjustRateNode();
}

// While coupled the handle goes through the valve's drag with it; once both
// the valve and its label are prepared they are put onto the handle, which
// may have snapped to the route, and after the drag the valve is corrected.
void FlowNode::RateMovingPhaseChanged(Geometric::IMovingTarget& mover) {
    if (!coupled_ || rate_ == nullptr || named_ == nullptr) return;
    Geometric::IMovingTarget* label = MoverOf(*named_);
    if (label == nullptr) return;
    const Phase phase = mover.Phase();
    // The handle takes the phase before its location is read by PutOnHandle, so the valve is
    // aligned to where the handle settled in this phase.
    Manipulator().SetPhase(phase);
    if (phase.IsPrepare() && label->Phase().IsPrepare())
        PutOnHandle(mover, *label);
    else if (phase.IsZero() && label->Phase().IsZero())
        CorrectRateNode();
}

// While coupled, a valve being dragged takes the pipe's handle along (not
// while the route leads).
void FlowNode::RateMovingLocationChanged(Geometric::IMovingTarget& mover) {
    // Only the Init phase counts as dragging. The phases after it may move the valve onto the
    // handle, and passing that on would push the handle in turn.
    if (!coupled_ || adjusting_ == Leading::Route || !mover.Phase().IsInit() || rate_ == nullptr) return;
    const Geometric::Point at = mover.Location();
    const Geometric::Point radius = RateNodeRadius();
    // The reverse of the step in PutOnHandle: a 20 by 20 valve whose corner is at (190, 90) asks
    // for the handle at (200, 100).
    Manipulator().SetLocation({at.X + radius.X, at.Y + radius.Y});
}

// Moves the selection listener from the old end to the new one; with no node at this end none is
// left. The mode is worked out at once, as the new end may already be selected.
void FlowNode::FollowEnd(Graphs::Node* node, Base::Subscription& selected) {
    selected.Dispose();
    if (node != nullptr) {
        selected = node->SelectedChanged().Subscribe(
            [this](Graphs::Node&, const Graphs::EventArgs&) { UpdateManipulatorMode(); });
    }
    UpdateManipulatorMode();
}

void FlowNode::OnSourceNodeChanged(const Graphs::EventArgs& e) {
    PipeNode::OnSourceNodeChanged(e);
    FollowEnd(SourceNode(), sourceSelected_);
}

void FlowNode::OnTargetNodeChanged(const Graphs::EventArgs& e) {
    PipeNode::OnTargetNodeChanged(e);
    FollowEnd(TargetNode(), targetSelected_);
}

std::unique_ptr<Graphs::GeometricComponent> FlowNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

void FlowNode::SubGeometricComponent::OnAllocated(Graphs::AllocateEventArgs& e) {
    PipeNode::SubGeometricComponent::OnAllocated(e);
    // The base allocates first, because the direction is read from the tangent of the working
    // route.
    flow_->UpdateFlowDirection();
}

// Sets a cloud 80 units from the other end when the pipe is shorter than that. The horizontal axis
// is used if the centres differ there at all, otherwise the vertical one, and coinciding centres
// move it to the right. For a pipe of length 30 with centres at X 130 and 100, 130 + (80 - 30)
// gives 180; the other coordinate is kept.
PointD FlowNode::KeepAway(PointD center, PointD other, double pipeLength) {
    if (pipeLength >= 80) return center;
    const double dx = center.X - other.X, dy = center.Y - other.Y;
    if (dx != 0) return {center.X + Sign(dx) * (80 - std::abs(dx)), center.Y};
    if (dy != 0) return {center.X, center.Y + Sign(dy) * (80 - std::abs(dy))};
    return {center.X + 80, center.Y};
}

// Finds the centre for a new cloud so that it lies beyond the pipe's cap. The first choice needs a
// valid cap and a polygon of at least four points; then comes the centre of the end's entry, and
// the proposed point is the last resort.
PointD FlowNode::BoundaryCenter(bool source, double w, double h, PointD proposed) {
    // The average of half the width and half the height: a cloud of 40 by 20 is set back by 15.
    const double back = (w + h) / 4;
    const auto& poly = *Polygon();
    if (source) {
        if (IsStartCapValid() && poly.Count() >= 4) {
            const PointD mid = StartCap()[2];
            const PointD t = poly.TangentAt(StartOffset());
            // At the source the cloud lies against the tangent, at the target along it. With a
            // set-back of 15, a cap point at (100, 50) and a tangent of (1, 0), the centres are
            // (85, 50) and (115, 50).
            return {mid.X - t.X * back, mid.Y - t.Y * back};
        }
        auto* entry = SourceEntry();
        return entry != nullptr ? entry->Center() : proposed;
    }
    if (IsEndCapValid() && poly.Count() >= 4) {
        const PointD mid = EndCap()[2];
        const PointD t = EndDirection();
        return {mid.X + t.X * back, mid.Y + t.Y * back};
    }
    auto* entry = TargetEntry();
    return entry != nullptr ? entry->Center() : proposed;
}

// Ends one side of the flow in a newly made boundary node. The node's type is checked and its
// rectangle settled before graph or flow is changed, so the new relation meets the cloud in its
// final place.
void FlowNode::SkipAt(bool source, PointD proposed) {
    Graphs::NodePtr made = BoundaryNodeFactory().Create();
    auto* boundary = AsRectangle(made.get());
    if (boundary == nullptr) throw Base::InvalidCastException("The cloud of a flow must be a rectangle node");
    const double w = boundary->Width(), h = boundary->Height();
    PointD center = PointD::Round(BoundaryCenter(source, w, h, proposed));
    // The distance is kept only if the other end is already connected to a rectangle node; a flow
    // whose other end is open takes the rounded centre as it is.
    if (auto* other = AsRectangle(source ? TargetNode() : SourceNode())) {
        center = KeepAway(center, CenterOf(*other), Polygon()->Length());
    }
    boundary->SetRectangle(center.X - w / 2, center.Y - h / 2, w, h);
    Graphs::OperationScope<Graphs::Node> scope(
        *this, Nodes::ConnectorTexts::Texts().Text(source ? "sourceChanging" : "targetChanging"),
        false);
    // A placed flow's cloud enters the graph on its own first: brought in
    // together with the relation, the new route and the valve would be laid
    // out while the history is kept quiet, and undo could not take them back.
    if (Graphs::Graph* graph = GraphOrNull(); graph != nullptr && !IsPrototype())
        graph->Nodes().AddRange({made});
    if (source)
        SetSourceNode(made.get());
    else
        SetTargetNode(made.get());
    scope.End();
}

void FlowNode::SkipSourceAt(double x, double y, bool) { SkipAt(true, {x, y}); }
void FlowNode::SkipTargetAt(double x, double y, bool) { SkipAt(false, {x, y}); }

// ---- the flow's parameters ------------------------------------------------------

FlowNodeParameter::FlowNodeParameter(std::string id)
    : FlowNode(std::move(id)),
      source_(std::make_shared<SubParameter>(*this, true)),
      target_end_(std::make_shared<SubParameter>(*this, false)) {}

FlowNodeParameter::~FlowNodeParameter() = default;

// Both parameters are made in the constructor and refer back to this flow, one for each end.
// Callers share ownership of them.
std::shared_ptr<IFlowParameter> FlowNodeParameter::SourceParameter() { return source_; }
std::shared_ptr<IFlowParameter> FlowNodeParameter::TargetParameter() { return target_end_; }

// Ends just the wait for valve and label to stop being prototypes. The subscription to the
// target's name belongs to SetParameterTarget and stays.
void FlowNodeParameter::StopListening() {
    rateProto_.Dispose();
    namedProto_.Dispose();
}

// Makes the valve's label the target that names this parameter, as soon as the graph is modeling
// and neither valve nor label is a prototype. Until then it listens to both and tries again when
// either changes.
void FlowNodeParameter::UpdateParameter() {
    const Graphs::Graph* graph = GraphOrNull();
    Nodes::BindingNode* rate = RateNode();
    Nodes::NamedNode* named = RateNamedNode();
    // Comes before the early return, so a lost label clears the target even when the graph is gone
    // or not modeling.
    if (named == nullptr && target_ != nullptr) SetParameterTarget(nullptr);
    if (graph == nullptr || !graph->IsModeling() || rate == nullptr || named == nullptr) return;
    if (!rate->IsPrototype() && !named->IsPrototype()) {
        StopListening();
        SetParameterTarget(named);
        return;
    }
    auto again = [this](Graphs::Node&, const Graphs::EventArgs&) { UpdateParameter(); };
    // Valve and label may leave the prototype state in either order, so both lead back here and
    // whichever comes last completes the step.
    rateProto_ = rate->PrototypeChanged().Subscribe(again);
    namedProto_ = named->PrototypeChanged().Subscribe(again);
}

// Exchanges the object whose name this parameter carries. The old name subscription ends first,
// then the flow and its two end parameters report the new target, and the name follows last, so
// listeners hear of the new target before the new name. A null target leaves a null name.
void FlowNodeParameter::SetParameterTarget(Names::INamed* target) {
    if (target == target_) return;
    targetRenamed_.Dispose();
    Names::INamed* old = std::exchange(target_, target);
    if (target_ != nullptr) {
        targetRenamed_ = target_->NameChanged([this](void*, const Names::NameChangeArgs& args) {
            SetParameterName(Names::NamePath::FromName(args.NewName()));
        });
    }
    reTargeted_.Raise(static_cast<Parameters::IParameter*>(this), Parameters::ParameterReTargetArgs(this, old, target_));
    source_->ReTargeted(old, target_);
    target_end_->ReTargeted(old, target_);
    SetParameterName(target_ != nullptr ? Names::NamePath::FromName(target_->GetName()) : nullptr);
}

void FlowNodeParameter::SetParameterName(Names::NamePathPtr name) {
    // Compared by value, not by pointer: a new path object with an equal name raises nothing.
    if (Names::NamePath::Equals(name_.get(), name.get())) return;
    Names::NamePathPtr old = std::exchange(name_, std::move(name));
    renamed_.Raise(static_cast<Parameters::IParameter*>(this), Parameters::ParameterRenameArgs(this, old, name_));
    source_->Renamed(old, name_);
    target_end_->Renamed(old, name_);
}

// Copies the layer's settings into one end parameter. Inversion and bidirectionality are common to
// both ends; the other four come from the side given, so the flag must match the parameter passed.
void FlowNodeParameter::Calibrate(SubParameter& end, bool source) {
    const SFM::FlowLayer& l = FlowLayer();
    end.SetParameterInverted(l.IsInverted());
    end.SetParameterBidirectional(l.IsBidirectional());
    end.SetParameterPrioritized(source ? l.IsSourcePrioritized() : l.IsTargetPrioritized());
    end.SetParameterSpecialized(source ? l.IsSourceSpecialized() : l.IsTargetSpecialized());
    end.SetParameterPriority(source ? l.SourcePriority() : l.TargetPriority());
    end.SetParameterSpeciality(source ? l.SourceSpeciality() : l.TargetSpeciality());
}

void FlowNodeParameter::CalibrateSourceParameter() { Calibrate(*source_, true); }
void FlowNodeParameter::CalibrateTargetParameter() { Calibrate(*target_end_, false); }

void FlowNodeParameter::OnPrototypeChanging(const Graphs::EventArgs& e) {
    FlowNode::OnPrototypeChanging(e);
    // Runs before the prototype state changes, so a flow that still is a prototype here is about
    // to be placed; both ends take over the layer's settings in time for that.
    if (IsAttached() && IsPrototype()) {
        CalibrateSourceParameter();
        CalibrateTargetParameter();
    }
}

void FlowNodeParameter::OnRelatedChanged(const Graphs::EventArgs& e) {
    FlowNode::OnRelatedChanged(e);
    if (IsAttached()) {
        CalibrateSourceParameter();
        CalibrateTargetParameter();
    }
}

void FlowNodeParameter::OnAttachedChanged(const Graphs::EventArgs& e) {
    FlowNode::OnAttachedChanged(e);
    // Attaching supplies the graph that UpdateParameter asks for, so a valve and label bound
    // earlier get their chance here.
    UpdateParameter();
}

// Passes one changed layer member on to the parameters. A parameter's own change is written back
// to the layer by SubParameter, so the setters on both sides must do nothing for an equal value,
// or the two would call each other without end.
void FlowNodeParameter::OnFlowLayerChanged(FlowLayerMember member) {
    FlowNode::OnFlowLayerChanged(member);
    const SFM::FlowLayer& l = FlowLayer();
    switch (member) {
        case FlowLayerMember::IsBidirectional:
            source_->SetParameterBidirectional(l.IsBidirectional());
            target_end_->SetParameterBidirectional(l.IsBidirectional());
            break;
        case FlowLayerMember::IsInverted:
            source_->SetParameterInverted(l.IsInverted());
            target_end_->SetParameterInverted(l.IsInverted());
            break;
        case FlowLayerMember::IsSourcePrioritized: source_->SetParameterPrioritized(l.IsSourcePrioritized()); break;
        case FlowLayerMember::IsTargetPrioritized:
            target_end_->SetParameterPrioritized(l.IsTargetPrioritized());
            break;
        case FlowLayerMember::SourcePriority: source_->SetParameterPriority(l.SourcePriority()); break;
        case FlowLayerMember::TargetPriority: target_end_->SetParameterPriority(l.TargetPriority()); break;
        case FlowLayerMember::IsSourceSpecialized: source_->SetParameterSpecialized(l.IsSourceSpecialized()); break;
        case FlowLayerMember::IsTargetSpecialized:
            target_end_->SetParameterSpecialized(l.IsTargetSpecialized());
            break;
        case FlowLayerMember::SourceSpeciality: source_->SetParameterSpeciality(l.SourceSpeciality()); break;
        case FlowLayerMember::TargetSpeciality: target_end_->SetParameterSpeciality(l.TargetSpeciality()); break;
    }
}

void FlowNodeParameter::OnRateNodeChanging() {
    FlowNode::OnRateNodeChanging();
    // The listeners belong to the outgoing valve and its label; OnNamedNodeChanged sets up new
    // ones when the next label arrives.
    StopListening();
}

void FlowNodeParameter::OnNamedNodeChanged() {
    FlowNode::OnNamedNodeChanged();
    StopListening();
    UpdateParameter();
}

void FlowNodeParameter::SubParameter::OnParameterPriorityChanged(int oldPriority, int newPriority) {
    FlowParameter::OnParameterPriorityChanged(oldPriority, newPriority);
    // Within SubParameter source_ is the flag that tells which end it stands for, not the outer
    // class's parameter of the same name.
    if (source_)
        flow_->FlowLayer().SetSourcePriority(newPriority);
    else
        flow_->FlowLayer().SetTargetPriority(newPriority);
}

void FlowNodeParameter::SubParameter::OnParameterSpecialityChanged(FlowSpeciality o, FlowSpeciality n) {
    FlowParameter::OnParameterSpecialityChanged(o, n);
    if (source_)
        flow_->FlowLayer().SetSourceSpeciality(n);
    else
        flow_->FlowLayer().SetTargetSpeciality(n);
}

void FlowNodeParameter::SubParameter::OnParameterInvertedChanged() {
    FlowParameter::OnParameterInvertedChanged();
    // Both ends write to the same layer flag, and OnFlowLayerChanged hands the new value to both,
    // so a change made at one end reaches the other.
    flow_->FlowLayer().SetInverted(IsParameterInverted());
}

void FlowNodeParameter::SubParameter::OnParameterBidirectionalChanged() {
    FlowParameter::OnParameterBidirectionalChanged();
    flow_->FlowLayer().SetBidirectional(IsParameterBidirectional());
}

void FlowNodeParameter::SubParameter::OnParameterPrioritizedChanged() {
    FlowParameter::OnParameterPrioritizedChanged();
    if (source_)
        flow_->FlowLayer().SetSourcePrioritized(IsParameterPrioritized());
    else
        flow_->FlowLayer().SetTargetPrioritized(IsParameterPrioritized());
}

void FlowNodeParameter::SubParameter::OnParameterSpecializedChanged() {
    FlowParameter::OnParameterSpecializedChanged();
    if (source_)
        flow_->FlowLayer().SetSourceSpecialized(IsParameterSpecialized());
    else
        flow_->FlowLayer().SetTargetSpecialized(IsParameterSpecialized());
}

// ---- the flow as model -------------------------------------------------------------

Graphs::Node* FlowNodeModel::OutflowStockModel() const {
    // The stock that the flow empties. Null if that end is open or leads to a boundary, as those
    // slots hold stocks alone.
    return FlowLayer().IsInverted() ? targetStock_ : sourceStock_;
}

// True for the end the flow takes from: the source of a plain flow or the target of an inverted
// one.
bool FlowNodeModel::Drains(bool source) const { return source != FlowLayer().IsInverted(); }

IRateModel* FlowNodeModel::RateModel() const { return dynamic_cast<IRateModel*>(RateNode()); }

void FlowNodeModel::SetStockModel(Graphs::Node*& slot, Graphs::Node* stock, Base::Subscription& renamed,
                                  bool source) {
    if (slot == stock) return;
    // Worked out once, so the events before and after the exchange concern the same role.
    const bool drains = Drains(source);
    (drains ? outflowStockChanging_ : inflowStockChanging_).Raise();
    renamed.Dispose();
    slot = stock;
    if (auto* parameter = dynamic_cast<Parameters::IParameter*>(stock)) {
        renamed = parameter->ParameterRenamed([this, source](void*, const Parameters::ParameterRenameArgs& a) {
            // Raised when the stock receives its first name, not when it is renamed. The role is
            // asked for at that moment, since the flow may have been inverted after the
            // subscription was made.
            if (a.NewName() && !a.OldName() && Drains(source)) outflowStockNamed_.Raise();
        });
    }
    (drains ? outflowStockChanged_ : inflowStockChanged_).Raise();
}

void FlowNodeModel::OnSourceNodeChanged(const Graphs::EventArgs& e) {
    FlowNodeParameter::OnSourceNodeChanged(e);
    Graphs::Node* node = SourceNode();
    // A boundary counts as no stock, so replacing one cloud by another leaves the slot null and
    // raises no event.
    SetStockModel(sourceStock_, SfmKinds::Is(node, SfmKinds::Stock) ? node : nullptr, sourceRenamed_, true);
}

void FlowNodeModel::OnTargetNodeChanged(const Graphs::EventArgs& e) {
    FlowNodeParameter::OnTargetNodeChanged(e);
    Graphs::Node* node = TargetNode();
    SetStockModel(targetStock_, SfmKinds::Is(node, SfmKinds::Stock) ? node : nullptr, targetRenamed_, false);
}

void FlowNodeModel::OnFlowLayerChanging(FlowLayerMember member) {
    FlowNodeParameter::OnFlowLayerChanging(member);
    if (member == FlowLayerMember::IsBidirectional) bidirectionalChanging_.Raise();
    if (member == FlowLayerMember::IsInverted) {
        invertedChanging_.Raise();
        // Inverting swaps the roles of the two stocks. If both slots hold the same stock, or both
        // are null, neither role changes hands and the stock events are left out.
        if (sourceStock_ != targetStock_) {
            outflowStockChanging_.Raise();
            inflowStockChanging_.Raise();
        }
    }
}

void FlowNodeModel::OnFlowLayerChanged(FlowLayerMember member) {
    // The lower levels go first, so the caps, the direction and both end parameters are up to date
    // when the model's listeners hear of the change.
    FlowNodeParameter::OnFlowLayerChanged(member);
    if (member == FlowLayerMember::IsBidirectional) bidirectionalChanged_.Raise();
    if (member == FlowLayerMember::IsInverted) {
        invertedChanged_.Raise();
        if (sourceStock_ != targetStock_) {
            outflowStockChanged_.Raise();
            inflowStockChanged_.Raise();
        }
    }
}

void FlowNodeModel::OnFlowAdapterChanging(FlowAdapterMember member) {
    FlowNodeParameter::OnFlowAdapterChanging(member);
    adapterMemberChanging_.Raise(*this, member);
}

void FlowNodeModel::OnFlowAdapterChanged(FlowAdapterMember member) {
    FlowNodeParameter::OnFlowAdapterChanged(member);
    // Listeners to the adapter as a whole are told first, then those that follow one of the two
    // outflow members.
    adapterMemberChanged_.Raise(*this, member);
    if (member == FlowAdapterMember::IsOutflowSpecialized) outflowSpecializedChanged_.Raise();
    if (member == FlowAdapterMember::OutflowSpeciality) outflowSpecialityChanged_.Raise();
}

void FlowNodeModel::OnRateNodeChanging() {
    FlowNodeParameter::OnRateNodeChanging();
    // Sent while RateModel still answers for the old valve; rateChanged_ follows once rate_ has
    // been exchanged.
    rateChanging_.Raise();
}

void FlowNodeModel::OnRateNodeChanged() {
    FlowNodeParameter::OnRateNodeChanged();
    rateChanged_.Raise();
}

// ---- the kind ------------------------------------------------------------------------

const FlowNodeFactory& FlowNodeEntity::Kind() {
    // One factory serves all flows and is built on the first call. It receives the addresses of
    // shared layer builders, so those have to live as long as it does.
    static const FlowNodeFactory factory(SfmKinds::Flow,
                                         {&FlowPolygonalLayerBuilder::Instance(), &FlowLayerBuilder::Instance()});
    return factory;
}

}  // namespace Corvanta::SFM
