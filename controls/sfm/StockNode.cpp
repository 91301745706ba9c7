/*
 * Runs a stock node from drag and drop through its flows and equation to its exported model text.
 * A dragged stock can take the place of a boundary node, and deleting a stock puts a boundary node
 * in its place so that surviving flows keep both ends. While active in a modeling graph, the stock
 * keeps the ends of its flows registered in a channel, from which the equation is compiled and the
 * model is written. A change of type passes through the class levels base first: the flow lists
 * are checked, the equation is recompiled, then the picture is adjusted.
 */
#include "controls/sfm/StockNode.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "basis/base/StringTable.h"
#include "basis/data/VariableModelExporter.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/sfm/ModelWriting.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SfmLayers.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockTerms.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeRegistry.h"

namespace Corvanta::SFM {

using Graphs::Relation;
using Graphs::RelationDescriptor;

namespace {

const Base::StringTable& Texts() {
    static const Base::StringTable table(
        "StockNode", {
                         {"checkFlows", "Check the flow prioritization and specialization",
                          "Проверка приоритетов и специализации потоков"},
                         {"syncImage", "Synchronizing the stock image...", "Синхронизация изображения накопителя..."},
                         {"syncType", "Synchronizing the stock type...", "Синхронизация типа накопителя..."},
                     });
    return table;
}

// One undoable step of the node, opened only while it logs interactively.
class NodeStep {
public:
    // open_ keeps the answer from the start, so the destructor completes exactly the action opened
    // here, even if the node's interactive state has changed meanwhile or the work inside the step
    // throws.
    NodeStep(Graphs::Node& node, const char* key) : node_(node), open_(node.IsInteractive()) {
        if (open_) node_.StartAction(Texts().Text(key));
    }
    NodeStep(const NodeStep&) = delete;
    NodeStep& operator=(const NodeStep&) = delete;
    ~NodeStep() {
        if (open_) node_.CompleteAction();
    }

private:
    Graphs::Node& node_;
    bool open_;
};

}  // namespace

// ---- level -------------------------------------------------------------------------

LevelNode::~LevelNode() = default;

const RelationDescriptor& LevelNode::LevelWithName() {
    static const RelationDescriptor d =
        RelationDescriptor::NewOneToOne(Graphs::RelationType::Composition, "Corvanta.SFM.LevelWithName");
    return d;
}

// Places a new label centred above the stock with a gap of 6. A stock at left 100, top 80 and
// width 50 with a label of 30 by 14 puts it at left 100 + (50 - 30) / 2 = 110 and top 80 - 14 - 6
// = 60. A label that already exists is left where it is.
void LevelNode::CreateNamedNode() {
    if (GetNamedNode() != nullptr) return;
    SystemNode::CreateNamedNode();
    if (Nodes::NamedNode* label = GetNamedNode()) {
        // A label without a text yet takes the size of the text it shows.
        if (label->Width() == 0 || label->Height() == 0) {
            const Diagrams::Layers::LabelLayer& layer = label->LabelLayer();
            label->SetSize(label->GetPreferredSize(layer.Text().empty() ? layer.DefaultText() : layer.Text()));
        }
        label->SetLeft(Left() + (Width() - label->Width()) / 2);
        label->SetTop(Top() - label->Height() - 6);
    }
}

Geometric::IMovingTarget* LevelNode::Mover() const {
    // The component need not be movable; the result is then null, and callers have to test it.
    auto* movable = dynamic_cast<Geometric::IMovable*>(&const_cast<LevelNode*>(this)->GeometricComponent());
    return movable != nullptr ? &movable->Mover() : nullptr;
}

void LevelNode::OnConstructed() {
    SystemNode::OnConstructed();
    if (Geometric::IMovingTarget* mover = Mover()) {
        moverPhase_ = mover->PhaseChanged().Subscribe([this](Geometric::IMovingTarget& t) {
            Base::Guarded([&] { MovingPhaseChanged(t.Phase()); });
        });
        moverLocation_ = mover->LocationChanged().Subscribe(
            [this](Geometric::IMovingTarget&) { Base::Guarded([&] { MovingLocationChanged(); }); });
    }
}

// The mover's location takes precedence for a level that is not a prototype. A prototype, or a
// level without a mover, uses its own left and top; the size is the node's in both cases.
Geometric::Rect LevelNode::Connector() const {
    if (!IsPrototype()) {
        if (Geometric::IMovingTarget* mover = Mover()) {
            const Geometric::Point at = mover->Location();
            return {at.X, at.Y, Width(), Height()};
        }
    }
    return {Left(), Top(), Width(), Height()};
}

bool LevelNode::Connect(Connecting::IConnectable& connectable) {
    // Dropping the earlier detection first means that a refused boundary leaves nothing detected.
    detected_ = nullptr;
    auto* boundary = dynamic_cast<BoundaryNode*>(&connectable);
    if (boundary == nullptr || IsBoundaryBurdened(*boundary) || IsBoundaryStarting(*this, *boundary) ||
        IsBoundaryEnding(*this, *boundary))
        return false;
    detected_ = boundary;
    return true;
}

void LevelNode::Disconnect(Connecting::IConnectable&) { detected_ = nullptr; }

// A second selected stock keeps MovingLocationChanged from raising a request. Unselected stocks do
// not count, and a node outside a graph has no rival at all.
bool LevelNode::AreThereNoMoreLevels() const {
    Graphs::Graph* graph = GraphOrNull();
    if (graph == nullptr) return true;
    for (Graphs::Node* n : graph->SelectedNodes().ToVector()) {
        if (n != this && SfmKinds::Is(n, SfmKinds::Stock)) return false;
    }
    return true;
}

namespace {

// Some flow with the first relation to the level has the second to the cloud.
bool Joins(const Graphs::Node& level, const RelationDescriptor& atLevel, const Graphs::Node& boundary,
           const RelationDescriptor& atBoundary) {
    // Flow relations point from the flow to what it touches, so the level must be the target here,
    // and the source is the flow whose other end is looked up.
    for (const Relation& r : level.Relations()) {
        if (r.Descriptor == atLevel && r.Target == &level &&
            r.Source->Relations().ContainsTarget(atBoundary, boundary))
            return true;
    }
    return false;
}

}  // namespace

// True when a flow runs from the boundary into the level; IsBoundaryEnding tests the opposite
// direction. Connect refuses both, since replacing such a boundary would leave a flow with the
// level at both ends.
bool LevelNode::IsBoundaryStarting(const Graphs::Node& level, const Graphs::Node& boundary) {
    return Joins(level, FlowNode::FlowToLevel(), boundary, FlowNode::FlowFromBoundary());
}

bool LevelNode::IsBoundaryEnding(const Graphs::Node& level, const Graphs::Node& boundary) {
    return Joins(level, FlowNode::FlowFromLevel(), boundary, FlowNode::FlowToBoundary());
}

// A boundary without relations is not burdened; one relation that is not a flow end is enough to
// make it so. ReplaceBoundary can move flow ends and nothing else, which is why it gives up on a
// burdened one.
bool LevelNode::IsBoundaryBurdened(const Graphs::Node& boundary) {
    return std::any_of(boundary.Relations().begin(), boundary.Relations().end(), [](const Relation& r) {
        return r.Descriptor != FlowNode::FlowToBoundary() && r.Descriptor != FlowNode::FlowFromBoundary();
    });
}

void LevelNode::ReplaceBoundary(LevelNode& level, BoundaryNode& boundary) {
    if (IsBoundaryBurdened(boundary)) return;
    // The list is copied because moving a flow's end takes its relation off the boundary while the
    // loop runs.
    const std::vector<Relation> relations = boundary.Relations().ToArray();
    for (const Relation& r : relations) {
        auto* flow = dynamic_cast<FlowNode*>(r.Source);
        if (flow != nullptr && r.Descriptor == FlowNode::FlowToBoundary())
            flow->SetTargetNode(&level);
        else if (flow != nullptr && r.Descriptor == FlowNode::FlowFromBoundary())
            flow->SetSourceNode(&level);
        else
            throw Base::InvalidOperationException("Unexpected relation of a boundary: " + r.Descriptor.Name());
    }
}

void LevelNode::ReplaceDetectedBoundary() {
    closed_.Raise(*this);
    // Emptied before the flows are moved, so that events raised by the move cannot start the same
    // replacement again.
    BoundaryNode* boundary = std::exchange(detected_, nullptr);
    if (boundary != nullptr) ReplaceBoundary(*this, *boundary);
}

void LevelNode::MovingLocationChanged() {
    if (detected_ != nullptr)
        verified_.Raise(*this);
    else if (AreThereNoMoreLevels())
        requested_.Raise(*this);
}

void LevelNode::MovingPhaseChanged(Geometric::MovingPhase phase) {
    if (phase.IsInit()) {
        detected_ = nullptr;
    } else if (phase.IsCommit() && detected_ != nullptr) {
        ReplaceDetectedBoundary();
    } else if (phase.IsRollback() && detected_ != nullptr) {
        closed_.Raise(*this);
    }
}

void LevelNode::NodeMouseMove(const Diagrams::Controls::DiagramMouseEventArgs& e) {
    // This path serves prototypes; a level that is no longer one reports its moves through the
    // mover's events instead.
    if (!IsPrototype() || !e.Handled() || GraphOrNull() == nullptr) return;
    if (detected_ == nullptr)
        requested_.Raise(*this);
    else
        verified_.Raise(*this);
}

void LevelNode::NodeMouseLeave() {
    if (detected_ == nullptr) return;
    BoundaryNode* kept = detected_;
    closed_.Raise(*this);
    // The handlers may have cleared it; the drop can still take place.
    detected_ = kept;
}

std::unique_ptr<Diagrams::Controls::DiagramComponent> LevelNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

void LevelNode::SubDiagramComponent::OnMouseLeave(const Diagrams::Controls::DiagramEventArgs& e) {
    Nodes::ShapeNode::SubDiagramComponent::OnMouseLeave(e);
    Base::Guarded([&] { level_->NodeMouseLeave(); });
}

void LevelNode::SubDiagramComponent::OnMouseMove(const Diagrams::Controls::DiagramMouseEventArgs& e) {
    // The base has to run first, because NodeMouseMove acts on an event that is already handled.
    Nodes::ShapeNode::SubDiagramComponent::OnMouseMove(e);
    Base::Guarded([&] { level_->NodeMouseMove(e); });
}

void LevelNode::OnNormalizing(const Graphs::EventArgs& e) {
    // The prototype's counterpart to the commit of a move: the flows are moved to the level before
    // the base normalizes it.
    if (IsAttached() && IsPrototype() && detected_ != nullptr) ReplaceDetectedBoundary();
    SystemNode::OnNormalizing(e);
}

// ---- deleting a stock --------------------------------------------------------------

LevelDeleter::LevelDeleter(LevelNode& stock, std::vector<FlowNode*> flows, const Graphs::NodeFactory& boundaries)
    : stock_(&stock), flows_(std::move(flows)), boundary_(boundaries.Create()) {
    // The boundary is centred on the stock while the stock still has its place and size. A stock
    // at left 100 and width 60 with a boundary of width 20 gives left 100 + (60 - 20) / 2 = 120.
    // This one boundary serves all the flows.
    if (auto* b = dynamic_cast<Nodes::RectangleNode*>(boundary_.get())) {
        b->SetLeft(stock.Left() + (stock.Width() - b->Width()) / 2);
        b->SetTop(stock.Top() + (stock.Height() - b->Height()) / 2);
    }
}

void LevelDeleter::Apply() {
    // The cloud enters the graph on its own first: brought in together with
    // a relation, the flow's new route and valve would be laid out while the
    // node collections keep the history quiet, and undo could not take them
    // back.
    if (Graphs::Graph* graph = stock_->GraphOrNull(); graph != nullptr && !flows_.empty())
        graph->Nodes().AddRange({boundary_});
    // The two relations are tested separately, so a flow with the stock at both ends gets the
    // boundary at both. Testing at this point also passes over a flow that no longer touches the
    // stock.
    for (FlowNode* flow : flows_) {
        if (flow->Relations().ContainsTarget(FlowNode::FlowFromLevel(), *stock_)) {
            flow->RemoveTarget(FlowNode::FlowFromLevel(), *stock_);
            flow->AddTarget(FlowNode::FlowFromBoundary(), *boundary_);
        }
        if (flow->Relations().ContainsTarget(FlowNode::FlowToLevel(), *stock_)) {
            flow->RemoveTarget(FlowNode::FlowToLevel(), *stock_);
            flow->AddTarget(FlowNode::FlowToBoundary(), *boundary_);
        }
    }
}

// Collects the flows that will outlast the stock and so need a new end. Left out are those the
// aggregation rule deletes and those the indicator picks out; an empty indicator picks out none.
std::vector<FlowNode*> LevelDeletingTracer::GetCorrelatedFlowNodes(const Graphs::NodeIndicator& indicator,
                                                                   Graphs::Node& stock) {
    std::vector<FlowNode*> flows;
    for (const Relation& r : stock.Relations()) {
        Graphs::Node* other = r.Source == &stock ? r.Target : r.Source;
        auto* flow = dynamic_cast<FlowNode*>(other);
        if (flow == nullptr) continue;
        if (r.Descriptor != FlowNode::FlowFromLevel() && r.Descriptor != FlowNode::FlowToLevel()) continue;
        if (IsAggregationDeletable(indicator, *other, r)) continue;
        if (indicator && indicator(*other)) continue;
        flows.push_back(flow);
    }
    return flows;
}

bool LevelDeletingTracer::Delete(Graphs::DeletingContext& context, const Graphs::NodeIndicator& indicator,
                                 Graphs::Node& node) {
    if (node.IsPrototype() || !SfmKinds::Is(&node, SfmKinds::Stock)) return false;
    auto* stock = dynamic_cast<LevelNode*>(&node);
    if (stock == nullptr) return false;
    std::vector<FlowNode*> flows = GetCorrelatedFlowNodes(indicator, node);
    // Without such flows nothing is appended, so no lone boundary is left behind.
    if (flows.empty()) return false;
    auto& appended = context.AppendedOperations();
    appended.insert(appended.begin(),
                    std::make_shared<LevelDeleter>(*stock, std::move(flows), BoundaryNodeEntity::Kind()));
    return true;
}

// ---- stock ---------------------------------------------------------------------------

Geometric::Size StockNode::DefaultSize() const { return StockNodeLayout::PreferredSize; }

void StockNode::OnConstructed() {
    LevelNode::OnConstructed();
    // The handlers call virtual methods, so a change reaches the most derived override, and the
    // overrides below call their base before doing their own part.
    stockChanging_ = StockLayer().StockLayerChanging().Subscribe(
        [this](SFM::StockLayer&, StockLayerMember m) { OnStockLayerChanging(m); });
    stockChanged_ = StockLayer().StockLayerChanged().Subscribe(
        [this](SFM::StockLayer&, StockLayerMember m) { OnStockLayerChanged(m); });
}

void StockNodeTask::SetModelError(StockModelError error) {
    // An unchanged error leaves errorChanged_ alone, so a recompilation that meets the same error
    // again does not repeat the checks in ValidateModelError.
    if (error == error_) return;
    error_ = error;
    errorChanged_ = true;
}

std::string StockNodeTask::GetUndefinedTaskText() const {
    if (error_ != StockModelError::None) return StockModelErrorConvert::ToString(error_);
    return StockNode::GetUndefinedTaskText();
}

// Settles the error after a recompilation. A new error rechecks the task state; an old one is
// dropped once a compilation succeeds. After AmbiguousOutflow, removing the second outflow lets
// the term compile without a call of SetModelError, so errorChanged_ and failed_ are both false
// and error_ returns to None. If the same error recurs, failed_ is true and it stays.
void StockNodeTask::ValidateModelError() {
    if (errorChanged_) {
        if (IsObservable()) {
            CheckComputable();
            CheckInconsistent();
        }
    } else if (!failed_ && error_ != StockModelError::None) {
        error_ = StockModelError::None;
    }
}

class StockNodeParameter::SubPort final : public IFlowStock {
public:
    explicit SubPort(StockNodeParameter& stock) : stock_(&stock) {}
    bool IsInteractive() const override { return stock_->IsInteractive(); }
    bool AreFlowsRegistered() const override { return stock_->AreFlowsRegistered(); }
    void StartAction(const std::string& text, bool append) override { stock_->StartAction(text, append); }
    void CompleteAction() override { stock_->CompleteAction(); }
    void InvalidateEquation() override { stock_->InvalidateEquation(); }

private:
    StockNodeParameter* stock_;
};

// The channel is given a reference to the port, so port_ has to be declared before channel_ in the
// class for this initialization to work.
StockNodeParameter::StockNodeParameter(std::string id)
    : StockNodeTask(std::move(id)),
      port_(std::make_unique<SubPort>(*this)),
      channel_(std::make_unique<SubChannel>(*port_, *this)) {}

StockNodeParameter::~StockNodeParameter() = default;

// The order of inflows counts for every type but a reservoir, whose integral merely sums them;
// outflows follow the base's rule. IsParameterSpecialized is the mirror case and decides for
// outflows.
bool StockNodeParameter::SubChannel::IsParameterPrioritized(FlowParameterType type) const {
    if (type == FlowParameterType::Inflow) return stock_->StockType() != SFM::StockType::Reservoir;
    return FlowParameterChannel::IsParameterPrioritized(type);
}

bool StockNodeParameter::SubChannel::IsParameterSpecialized(FlowParameterType type) const {
    if (type == FlowParameterType::Outflow) return stock_->StockType() != SFM::StockType::Reservoir;
    return FlowParameterChannel::IsParameterSpecialized(type);
}

FlowSpeciality StockNodeParameter::SubChannel::NextSpeciality(FlowParameterType type) const {
    if (type == FlowParameterType::Outflow) return FirstFreeSpeciality(Outflows());
    return FlowParameterChannel::NextSpeciality(type);
}

// Finds which end of a flow touches this stock and which list it belongs in. A flow to the level
// counts as an inflow, but with its end inverted it counts as an outflow; a flow from the level is
// the mirror case. Relations where the stock is not the target, or whose source is no flow, give
// false and leave the outputs untouched.
bool StockNodeParameter::EndOf(const Relation& relation, const Graphs::Node& self, ParameterPtr& end,
                               FlowParameterType& type) {
    if (relation.Target != &self) return false;
    auto* flow = dynamic_cast<FlowNodeParameter*>(relation.Source);
    if (flow == nullptr) return false;
    if (relation.Descriptor == FlowNode::FlowToLevel()) {
        auto target = flow->TargetParameter();
        end = target;
        type = target->IsParameterInverted() ? FlowParameterType::Outflow : FlowParameterType::Inflow;
        return true;
    }
    if (relation.Descriptor == FlowNode::FlowFromLevel()) {
        auto source = flow->SourceParameter();
        end = source;
        type = source->IsParameterInverted() ? FlowParameterType::Inflow : FlowParameterType::Outflow;
        return true;
    }
    return false;
}

void StockNodeParameter::Register(const Relation& relation) {
    ParameterPtr end;
    FlowParameterType type{};
    if (!EndOf(relation, *this, end, type)) return;
    // The search keeps an end from being listed twice when its relation is offered again.
    if (channel_->Item(type).IndexOf(end.get()) < 0) channel_->Add(type, end);
}

void StockNodeParameter::Unregister(const Relation& relation) {
    ParameterPtr end;
    FlowParameterType type{};
    if (!EndOf(relation, *this, end, type)) return;
    // The end may have been inverted since it was registered, which changes the type EndOf
    // reports. The opposite list is therefore searched after the reported one, so the end is found
    // wherever it was put.
    for (FlowParameterType t : {type, type == FlowParameterType::Inflow ? FlowParameterType::Outflow
                                                                        : FlowParameterType::Inflow}) {
        if (channel_->Item(t).IndexOf(end.get()) >= 0) {
            channel_->Remove(t, end.get());
            return;
        }
    }
}

void StockNodeParameter::Activate() {
    StockNodeTask::Activate();
    const Graphs::Graph* graph = GraphOrNull();
    // Outside a modeling graph registered_ is not set here, and until it is set the relation
    // handlers register nothing.
    if (graph == nullptr || !graph->IsModeling()) return;
    for (const Relation& r : Relations().ToArray()) Register(r);
    registered_ = true;
}

void StockNodeParameter::Deactivate() {
    StockNodeTask::Deactivate();
    if (!registered_) return;
    // Cleared before the ends are removed, so the relation handlers stay idle from here until the
    // next activation.
    registered_ = false;
    for (const Relation& r : Relations().ToArray()) Unregister(r);
}

void StockNodeParameter::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    StockNodeTask::OnRelationAdded(e);
    // Relations that arrive before activation are not lost: Activate walks all relations the node
    // has by then.
    if (registered_) Register(e.GetRelation());
}

void StockNodeParameter::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    StockNodeTask::OnRelationRemoved(e);
    if (registered_) Unregister(e.GetRelation());
}

void StockNodeParameter::OnStockLayerChanged(StockLayerMember member) {
    StockNodeTask::OnStockLayerChanged(member);
    if (member != StockLayerMember::StockType) return;
    // One step covers both checks. The flags match what the stock type decides in SubChannel: the
    // order of inflows and the speciality of outflows.
    NodeStep step(*this, "checkFlows");
    channel_->OnParameterPrioritizedChanged(FlowParameterFlags::Inflow);
    channel_->OnParameterSpecializedChanged(FlowParameterFlags::Outflow);
}

// ---- equation ------------------------------------------------------------------------

StockNodeEquation::~StockNodeEquation() = default;

void StockNodeEquation::InvalidateEquation() {
    if (auto* equation = Equation()) equation->Recompile();
}

void StockNodeEquation::ActivateNotifier() {
    if (!IsAttached()) return;
    // Types other than a reservoir listen to their outflows' rates; the notifier is made the first
    // time it is needed and then kept. Going back to a reservoir just takes the list away from it.
    if (StockType() != SFM::StockType::Reservoir) {
        if (!notifier_) notifier_ = std::make_unique<SubNotifier>(*this);
        notifier_->SetFlowParameters(&Channel().Outflows());
    } else if (notifier_) {
        notifier_->SetFlowParameters(nullptr);
    }
}

void StockNodeEquation::OnAttachedChanging(const Graphs::EventArgs& e) {
    StockNodeVariable::OnAttachedChanging(e);
    // Being attached at this point means the node is about to be detached, so the notifier lets go
    // of the outflow list first. OnAttachedChanged gives it back once the node is attached again.
    if (IsAttached() && notifier_) notifier_->SetFlowParameters(nullptr);
}

void StockNodeEquation::OnAttachedChanged(const Graphs::EventArgs& e) {
    StockNodeVariable::OnAttachedChanged(e);
    if (IsAttached()) ActivateNotifier();
}

std::unique_ptr<Nodes::EquationNode::SubEquation> StockNodeEquation::CreateEquation(Variables::Variable& variable) {
    return std::make_unique<SubEquation>(variable, *this);
}

void StockNodeEquation::SubNotifier::OnRateModelVariableChanged(const RateModelEventArgs& e) {
    RateModelNotifier::OnRateModelVariableChanged(e);
    auto* rate = dynamic_cast<Nodes::VariableNode*>(e.Rate());
    if (rate != nullptr && rate->Variable()) stock_->InvalidateEquation();
}

namespace {

// Goes from a flow's end to its flow and on to the rate's node, and gives null when a step is
// missing or of another kind, so callers test the result.
RateNodeEquation* RateOf(Parameters::IParameter& end) {
    auto* flowEnd = dynamic_cast<IFlowParameter*>(&end);
    auto* flow = flowEnd ? dynamic_cast<FlowNode*>(flowEnd->ParameterParent()) : nullptr;
    return flow ? dynamic_cast<RateNodeEquation*>(flow->RateNode()) : nullptr;
}

}  // namespace

Lang::Terms::CompTermPtr StockNodeEquation::SubEquation::GetRawTerm(IFlowParentParameter& flow,
                                                                    StockModelError& error) {
    auto* node = dynamic_cast<FlowNode*>(&flow);
    // A flow of another class gives null without setting an error, while a flow node whose rate,
    // equation or term is missing is reported as underdefined.
    if (node == nullptr) return nullptr;
    auto* rate = dynamic_cast<RateNodeEquation*>(node->RateNode());
    Lang::Terms::CompTermPtr raw = rate && rate->Equation() ? rate->Equation()->GetRawTerm() : nullptr;
    if (!raw) error = StockModelError::UnderdefinedFlow;
    return raw;
}

Lang::Terms::CompTermPtr StockNodeEquation::SubEquation::GetCompileTerm() const {
    // Both marks describe a single compilation, so they are reset before it starts;
    // ValidateModelError reads them when it is over.
    stock_.ClearModelErrorChanged();
    stock_.MarkCompilationFailed(false);
    try {
        const Lang::Terms::CompTermPtr init = Nodes::TableNode::SubEquation::GetRawTerm();
        StockModelError error = StockModelError::None;
        Lang::Terms::CompTermPtr term = StockTerms::Compile(
            init, stock_.StockType(), stock_.Channel(),
            [](IFlowParentParameter& flow, StockModelError& e) { return GetRawTerm(flow, e); }, error);
        // A null term counts as a failure only if it comes with an error; with None the stock is
        // left without a term and without a failure mark.
        if (!term) {
            stock_.SetModelError(error);
            stock_.MarkCompilationFailed(error != StockModelError::None);
        }
        return term;
    } catch (...) {
        // An ill-defined stock shows its task; nothing is thrown at the
        // recompilation.
        stock_.MarkCompilationFailed(true);
        return nullptr;
    }
}

// Clears the equation parameters of the outflows' rates before the stock compiles, and
// PostRecompile has the active ones validate theirs afterwards. Both methods must make the same
// test for a reservoir, or cleared parameters would not be validated again.
void StockNodeEquation::SubEquation::PreRecompile() {
    Nodes::TableNode::SubEquation::PreRecompile();
    if (stock_.StockType() == SFM::StockType::Reservoir) return;
    for (const auto& p : stock_.Channel().Outflows().Items()) {
        if (RateNodeEquation* rate = RateOf(*p); rate && rate->Equation()) rate->Equation()->Parameters().Clear();
    }
}

void StockNodeEquation::SubEquation::PostRecompile() {
    Nodes::TableNode::SubEquation::PostRecompile();
    if (stock_.StockType() == SFM::StockType::Reservoir) return;
    for (const auto& p : stock_.Channel().Outflows().Items()) {
        RateNodeEquation* rate = RateOf(*p);
        if (rate && rate->Equation() && rate->Equation()->IsActive()) rate->ValidateEquationParameters();
    }
}

void StockNodeEquation::SubEquation::OnRecompiled() {
    Nodes::TableNode::SubEquation::OnRecompiled();
    stock_.ValidateModelError();
}

// ---- model ---------------------------------------------------------------------------

Variables::VariableType StockNodeModel::VariableType() const {
    return StockModelExporter::GetVariableType(StockType());
}

void StockNodeModel::OnStockLayerChanging(StockLayerMember member) {
    StockNodeEquation::OnStockLayerChanging(member);
    if (member != StockLayerMember::StockType) return;
    // VariableType follows from the stock type, so both events go out while the old values can
    // still be read.
    stockTypeChanging_.Raise(*this);
    variableTypeChanging_.Raise(*this);
}

void StockNodeModel::OnStockLayerChanged(StockLayerMember member) {
    StockNodeEquation::OnStockLayerChanged(member);
    if (member != StockLayerMember::StockType) {
        InvalidateEquation();
        return;
    }
    // The notifier is set up for the new type before the equation is invalidated, and listeners
    // hear of the change after both.
    ActivateNotifier();
    InvalidateEquation();
    OnVariableTypeChanged();
    stockTypeChanged_.Raise(*this);
}

// A reservoir S with inflow a, outflow b and expression 100 becomes the line "S = integ (a - b,
// 100);" below its header. A conveyor becomes a block that starts with "conveyor S {", lists its
// flows and ends with its init line and a closing brace. Empty flow lists are left out.
void StockNodeModel::WriteModel(std::string& text) const {
    ModelWriting::AppendHeader(text, *this, "  ");
    const std::string name = ModelWriting::NameOf(*this);
    const FlowParameterChannel& channel = Channel();
    if (StockType() == SFM::StockType::Reservoir) {
        ModelWriting::AppendLine(text, name + " = " + StockModelExporter::ExportInteg(channel, Expression()) + ";");
        return;
    }
    ModelWriting::AppendLine(text, StockModelExporter::GetModelTag(StockType()) + " " + name + " {");
    ModelWriting::AppendLine(text, "");
    if (auto inflow = StockModelExporter::ExportInflow(channel)) ModelWriting::AppendLine(text, "  " + *inflow);
    for (const auto& list : StockModelExporter::ExportOutflow(channel)) {
        if (list) ModelWriting::AppendLine(text, "  " + *list);
    }
    ModelWriting::AppendLine(
        text, "  init = " + Data::VariableModelExporter::ExportExpression(ModelWriting::NodeEquation(*this)) + ";");
    ModelWriting::AppendLine(text, "}");
}

void StockNodeModel::WriteModel(Xml::XmlWriter& writer) const {
    writer.WriteStartElement(StockModelExporter::GetModelTag(StockType()));
    writer.WriteAttributeString("text-id", ModelWriting::NameOf(*this));
    ModelWriting::WriteDescription(writer, *this);
    ModelWriting::WriteValue(writer, *this, "init-value", "init-value-graph");
    ModelWriting::WriteReferenceGraph(writer, *this);
    const auto& inflows = Channel().Inflows();
    if (inflows.Count() > 0) {
        writer.WriteStartElement("inflows");
        for (const auto& p : inflows.Items()) ModelWriting::WriteText(writer, "inflow", StockModelExporter::FlowName(*p));
        writer.WriteEndElement();
    }
    const auto& outflows = Channel().Outflows();
    if (outflows.Count() > 0) {
        // Unspecialized outflows are all written as "outflow", in line with the text form, which
        // puts them in its first list.
        const bool specialized = outflows.IsSpecialized();
        writer.WriteStartElement("outflows");
        for (int i = 0; i < outflows.Count(); ++i) {
            IFlowParameter& end = outflows.FlowAt(i);
            ModelWriting::WriteText(writer,
                                    specialized ? StockModelExporter::GetOutflowTag(end.ParameterSpeciality()) : "outflow",
                                    StockModelExporter::FlowName(end));
        }
        writer.WriteEndElement();
    }
    writer.WriteEndElement();
}

// ---- entity --------------------------------------------------------------------------

const StockNodeFactory& StockNodeEntity::Kind() {
    // ShapeLayer and ImageLayer fetch their layers by position, so the shape builder must stay
    // first and the image builder second in this list.
    static const StockNodeFactory factory(
        SfmKinds::Stock, {&StockShapeLayerBuilder::Instance(), &StockImageLayerBuilder::Instance(),
                          &Diagrams::Layers::DescriptiveLayerBuilder::Instance(), &StockLayerBuilder::Instance()});
    return factory;
}

const Graphs::NodeFactory& StockNodeEntity::NameNodeFactory() const { return NameNodeEntity::Kind(); }
Diagrams::Layers::ShapeLayer& StockNodeEntity::ShapeLayer() const {
    return LayerAt<Diagrams::Layers::ShapeLayer>(0);
}
Diagrams::Layers::ImageLayer& StockNodeEntity::ImageLayer() const {
    return LayerAt<Diagrams::Layers::ImageLayer>(1);
}

void StockNodeEntity::OnStockLayerChanged(StockLayerMember member) {
    StockNodeModel::OnStockLayerChanged(member);
    if (member != StockLayerMember::StockType) return;
    Diagrams::Layers::ImageLayer& picture = ImageLayer();
    // A picture that is not predefined stays whatever the type, and with neither a picture nor a
    // picture name there is nothing to reset. Both tests come before the step, so no empty one is
    // logged.
    if (picture.Image() && !picture.IsPredefined()) return;
    if (!picture.Image() && !picture.ImageName()) return;
    NodeStep step(*this, "syncImage");
    if (picture.ImageName() && !picture.ImageName()->empty()) picture.SetImageName(std::string());
    picture.SetImage(nullptr);
}

void StockNodeEntity::OnImageLayerChanged(Diagrams::Layers::ImageLayerMember member) {
    StockNodeModel::OnImageLayerChanged(member);
    if (member != Diagrams::Layers::ImageLayerMember::Image) return;
    Diagrams::Layers::ImageLayer& picture = ImageLayer();
    // A picture that is not predefined has no bearing on the type, and a stock that is already a
    // reservoir needs no change, so neither opens a step.
    if (picture.Image() && !picture.IsPredefined()) return;
    if (StockType() == SFM::StockType::Reservoir) return;
    NodeStep step(*this, "syncType");
    StockLayer().SetStockType(SFM::StockType::Reservoir);
}

void RegisterStockAndFlowKinds() {
    // The static initializer runs once, so repeated calls neither register the kinds again nor
    // prepend a second tracer.
    static const bool done = [] {
        for (const Graphs::NodeFactory* f : std::initializer_list<const Graphs::NodeFactory*>{
                 &StockNodeEntity::Kind(), &FlowNodeEntity::Kind(), &RateNodeEntity::Kind(),
                 &AuxiliaryNodeEntity::Kind(), &BoundaryNodeEntity::Kind(), &LinkNodeEntity::Kind(),
                 &NameNodeEntity::Kind(), &PolarityNodeEntity::Kind(), &ReferenceNodeEntity::Kind(),
                 &ReflectionNodeEntity::Kind()})
            Graphs::NodeRegistry::Register(*f);
        Graphs::DeletingManager::PrependTracer(std::make_shared<LevelDeletingTracer>());
        return true;
    }();
    (void)done;
}

}  // namespace Corvanta::SFM
