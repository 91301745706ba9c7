/*
 * Builds the model text tree of one stock, rate or auxiliary and keeps it current while a model
 * control is attached. A SystemNodeSource wraps the diagram node and turns its events into plain
 * notices, while the body nodes take their text from the node, its flow or the stock's flow
 * channel, mostly through the exporters. The body nodes release their subscriptions before the
 * control changes, then subscribe and synchronise anew if there is one. The stock and rate bodies
 * swap their child when the type of stock or outflow changes; smaller changes rewrite single
 * lines.
 */
#include "controls/sfm/SfmModelTree.h"

#include "basis/base/Errors.h"
#include "basis/data/VariableModelExporter.h"
#include "basis/projection/VariableProjectors.h"
#include "controls/sfm/FlowModelExporter.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockModelExporter.h"
#include "controls/sfm/StockNode.h"

namespace Corvanta::SFM {

using ModelTree::Make;
using ModelTree::ModelNodePtr;
using ModelTree::Notice;
using ModelTree::TextModelNode;

namespace {

// The generic lambda accepts whatever arguments the event passes and drops them, so events with
// different payloads can all feed a Notice.
template <class E>
Base::Subscription Relay(E& event, Notice notice) {
    return event.Subscribe([notice = std::move(notice)](auto&&...) { notice(); });
}

std::string DottedName(const Names::NamePathPtr& path) { return Names::NamePath::ToString(path.get()); }

// The projection together with the variable that owns its projector.
struct HeldProjection {
    // Declared before the projection, so it is destroyed after it: members go in reverse order,
    // and the projector belongs to this variable.
    Variables::VariablePtr Variable;
    ModelTree::ProjectorProjection Projection;
};

}  // namespace

// ---- SystemNodeSource ----

std::string SystemNodeSource::ExpressionText() const { return node_->Expression(); }
Data::TablePtr SystemNodeSource::LookupTable() const { return node_->ExpressionTable(); }
Base::Subscription SystemNodeSource::SubscribeExpressionChanged(Notice notice) {
    return Relay(node_->ExpressionChanged(), std::move(notice));
}
Base::Subscription SystemNodeSource::SubscribeExpressionTableChanged(Notice notice) {
    return Relay(node_->ExpressionTableChanged(), std::move(notice));
}
Names::NamePathPtr SystemNodeSource::ParameterName() const { return node_->ParameterName(); }
Base::Subscription SystemNodeSource::SubscribeParameterRenamed(Notice notice) {
    return node_->ParameterRenamed([notice = std::move(notice)](void*, const Parameters::ParameterRenameArgs&) { notice(); });
}
std::string SystemNodeSource::DescriptionText() const { return node_->Description(); }
Base::Subscription SystemNodeSource::SubscribeDescriptionChanged(Notice notice) {
    return Relay(node_->DescriptionChanged(), std::move(notice));
}

// Null when the node has no variable or the variable has no projector.
std::shared_ptr<ModelTree::IVariableProjection> SystemNodeSource::VariableProjection() {
    const Variables::VariablePtr& variable = node_->Variable();
    if (!variable) return nullptr;
    Variables::VariableProjector* projector = nullptr;
    try {
        projector = &variable->Projector();
    } catch (const Base::NotSupportedException&) {
        // A variable of a graph without the projected layer: no colours of
        // a sub-model to show.
        return nullptr;
    }
    auto held = std::make_shared<HeldProjection>(HeldProjection{variable, ModelTree::ProjectorProjection(*projector)});
    // The aliasing constructor hands out a pointer to the projection that shares ownership of the
    // whole holder, so the variable lives as long as the caller keeps the projection.
    return std::shared_ptr<ModelTree::IVariableProjection>(held, &held->Projection);
}

// Three outcomes: no variable gives nullopt, a variable without a name gives an empty Name, and
// otherwise the last part of the path is returned, such as index 2 of a path of three parts.
std::optional<Names::Name> SystemNodeSource::VariableName() const {
    const Variables::VariablePtr& variable = node_->Variable();
    if (!variable) return std::nullopt;
    Names::NamePathPtr path = variable->GetName();
    if (!path || path->Count() == 0) return Names::Name();
    return (*path)[path->Count() - 1];
}

Base::Subscription SystemNodeSource::SubscribeVariableChanging(Notice notice) {
    return Relay(node_->VariableChanging(), std::move(notice));
}
Base::Subscription SystemNodeSource::SubscribeVariableChanged(Notice notice) {
    return Relay(node_->VariableChanged(), std::move(notice));
}
std::string SystemNodeSource::ConsistencyIssue() const {
    return node_->ConsistencyIssue().value_or(std::string());
}
Base::Subscription SystemNodeSource::SubscribeConsistencyIssueChanged(Notice notice) {
    return Relay(node_->ConsistencyIssueChanged(), std::move(notice));
}

// Null for a node that is not a stock, rate or auxiliary. The bodies get the source by reference,
// so the source is handed to the same outer node as the body.
ModelNodePtr MakeVariableModelNode(Diagrams::Nodes::SystemNode& node) {
    auto source = std::make_shared<SystemNodeSource>(node);
    ModelNodePtr body;
    if (auto* stock = dynamic_cast<StockNodeModel*>(&node))
        body = Make<StockIntegModelNode>(*stock, *source);
    else if (auto* rate = dynamic_cast<RateNodeVariable*>(&node))
        body = Make<RateModelNode>(*rate, *source);
    else if (dynamic_cast<AuxiliaryNode*>(&node))
        body = Make<AuxiliaryModelNode>(*source);
    else
        return nullptr;
    return Make<ModelTree::VariableModelNode>(std::move(source), std::move(body));
}

// ---- the stock's body ----

void StockIntegModelNode::OnModelControlChanging() {
    // Subscriptions are taken only while a control is set, so without one there is nothing to
    // release.
    if (GetModelControl()) events_.clear();
}

void StockIntegModelNode::OnModelControlChanged() {
    MultipleModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    events_.push_back(Relay(stock_->StockTypeChanged(), [this] { SyncStockModelNode(); }));
    // The target matters as well as the type: a stock that is not a reservoir shows no body until
    // it has one.
    events_.push_back(stock_->ParameterReTargeted(
        [this](void*, const Parameters::ParameterReTargetArgs&) { SyncStockModelNode(); }));
    SyncStockModelNode();
}

// Rebuilds from scratch each time. A reservoir becomes a single integ line, another stock with a
// parameter target a section, and one without a target leaves the body empty.
void StockIntegModelNode::SyncStockModelNode() {
    Children().Clear();
    if (stock_->StockType() == StockType::Reservoir)
        Children().Add(Make<IntegModelNode>(*stock_, *source_));
    else if (stock_->ParameterTarget())
        Children().Add(Make<StockModelNode>(*stock_, *source_));
}

std::string StockIntegModelNode::IntegModelNode::RightExpression() const {
    return StockModelExporter::ExportInteg(stock_->Channel(), stock_->Expression());
}

// The right side is built from the flow channel as well as from the expression, so a flow that is
// added, renamed or specialized must refresh the text too.
void StockIntegModelNode::IntegModelNode::Subscribe() {
    AssignmentModelNode::Subscribe();
    auto update = [this](void*, const FlowParameterFlagArgs&) { UpdateText(); };
    FlowParameterChannel& channel = stock_->Channel();
    subscriptions_.push_back(channel.ParameterRestructured(update));
    subscriptions_.push_back(channel.ParameterRenamed(update));
    subscriptions_.push_back(channel.ParameterSpecializedChanged(update));
}

StockModelNode::StockModelNode(StockNodeModel& stock, SystemNodeSource& source)
    : SectionModelNode(stock.ParameterTarget(), GetStockKeyword(stock)), stock_(&stock), source_(&source) {}

void StockModelNode::Initialize() {
    SectionModelNode::Initialize();
    // Made first, so it stays the body's last line.
    ContentNodes().Add(Make<InitModelNode>(*source_));
}

// Static, because the constructor calls it for the base's argument before this object's own
// members exist. A stock whose variable type cannot be told, or is none of the four, gets an empty
// keyword.
std::string StockModelNode::GetStockKeyword(const StockNodeModel& stock) {
    Variables::VariableType type;
    try {
        type = stock.VariableType();
    } catch (const Base::InvalidOperationException&) {
        return {};
    }
    switch (type) {
        case Variables::VariableType::Integral: return "reservoir";
        case Variables::VariableType::Conveyer: return "conveyor";
        case Variables::VariableType::Queue: return "queue";
        case Variables::VariableType::Oven: return "oven";
        default: return {};
    }
}

ModelNodePtr StockModelNode::CreateContentNode() { return Make<ContentModelNode>(); }

void StockModelNode::OnModelControlChanging() {
    if (GetModelControl()) events_.clear();
}

// The lines are filled once by the three calls at the end, since changes made while no control was
// attached raised no update here.
void StockModelNode::OnModelControlChanged() {
    SectionModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    events_.push_back(Relay(stock_->VariableTypeChanged(), [this] { UpdateKeyword(); }));
    // One notice can carry both flags, so they are tested separately and either side or both are
    // refreshed.
    auto flagged = [this](void*, const FlowParameterFlagArgs& e) {
        if (HasFlag(e.Flags(), FlowParameterFlags::Inflow)) UpdateInflow();
        if (HasFlag(e.Flags(), FlowParameterFlags::Outflow)) UpdateOutflow();
    };
    FlowParameterChannel& channel = stock_->Channel();
    events_.push_back(channel.ParameterRestructured(flagged));
    events_.push_back(channel.ParameterRenamed(flagged));
    events_.push_back(channel.ParameterSpecializedChanged(flagged));
    UpdateKeyword();
    UpdateInflow();
    UpdateOutflow();
}

void StockModelNode::UpdateKeyword() { SetKeyword(GetStockKeyword(*stock_)); }

void StockModelNode::UpdateInflow() { UpdateLine(0, StockModelExporter::ExportInflow(stock_->Channel())); }

void StockModelNode::UpdateOutflow() {
    const auto texts = StockModelExporter::ExportOutflow(stock_->Channel());
    // Slot 0 is the inflow line; the four outflow texts go to slots 1 to 4 in the exporter's
    // order.
    for (int i = 0; i < 4; ++i) UpdateLine(i + 1, texts[static_cast<std::size_t>(i)]);
}

// Returns the index of the slot's line if it exists, else the complement of the index where it
// belongs. With only slot 0 present, at index 0, asking for slot 2 gives ~1. With no line at or
// before the slot, or for slot -1, the result is ~0, the very front.
int StockModelNode::PositionOf(int slot) const {
    // Walks back only through absent lines.
    for (int s = slot; s >= 0; --s)
        if (const auto& line = flows_[static_cast<std::size_t>(s)]) {
            const int at = const_cast<StockModelNode*>(this)->ContentNodes().IndexOf(*line);
            return s == slot ? at : ~(at + 1);
        }
    return ~0;
}

// Lines are made on first use and then kept. A text that disappears only blanks its line, so the
// slot holds its place and a later text reuses it.
void StockModelNode::UpdateLine(int slot, const std::optional<std::string>& text) {
    auto& line = flows_[static_cast<std::size_t>(slot)];
    if (!text) {
        if (line) line->SetText(std::string());
        return;
    }
    if (!line) {
        line = Make<FlowModelNode>();
        line->SetText(*text);
        const int at = PositionOf(slot - 1);
        // Decodes PositionOf for the slot before: a line found at index 1 puts the new one at 2,
        // while a result of ~1 means insert at 1. The new line thus never lands behind the
        // initial-value line.
        ContentNodes().Insert(at >= 0 ? at + 1 : ~at, line);
        return;
    }
    line->SetText(*text);
}

// ---- the rate's body ----

void RateModelNode::OnModelControlChanging() {
    if (!GetModelControl()) return;
    rateEvent_.Dispose();
    // Besides releasing the flow's event this resets flow_ to null; otherwise SetFlowModel would
    // take the same flow as unchanged at the next attach and not subscribe again.
    SetFlowModel(nullptr);
}

void RateModelNode::OnModelControlChanged() {
    MultipleModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    rateEvent_ = Relay(rate_->FlowModelChanged(), [this] {
        // Set before the sync, which reads flow_ and not the rate.
        SetFlowModel(rate_->FlowModel());
        SyncFlowModelNode();
    });
    SetFlowModel(rate_->FlowModel());
    SyncFlowModelNode();
}

void RateModelNode::SetFlowModel(FlowNodeModel* flow) {
    if (flow == flow_) return;
    specialized_.Dispose();
    flow_ = flow;
    if (flow_) specialized_ = Relay(flow_->OutflowSpecializedChanged(), [this] { SyncFlowModelNode(); });
}

// Without a flow the body is empty; with one it holds a single child, whose class follows the
// flow's specialized flag.
void RateModelNode::SyncFlowModelNode() {
    if (!flow_) {
        Children().Clear();
        return;
    }
    const bool outflow = flow_->FlowLayer().Adapter().IsOutflowSpecialized();
    if (Children().Count() > 0 &&
        (dynamic_cast<OutflowModelNode*>(Children().Item(0).get()) != nullptr) == outflow)
        return;
    Children().Clear();
    Children().Add(CreateFlowModelNode());
}

ModelNodePtr RateModelNode::CreateFlowModelNode() {
    if (!flow_) throw Base::InvalidOperationException("The rate has no flow.");
    if (flow_->FlowLayer().Adapter().IsOutflowSpecialized())
        return Make<OutflowModelNode>(*rate_, *source_, *flow_);
    return Make<SubModelNode>(*source_, *flow_);
}

// A one-way flow is clipped at zero: a - b becomes "max (0, a - b)", which yields 0 for a = 2 and
// b = 5. A flow in both directions keeps the bare expression.
std::string RateModelNode::SubModelNode::RightExpression() const {
    const std::string expression = StatementModelNode::RightExpression();
    if (flow_->FlowLayer().IsBidirectional()) return expression;
    return "max (0, " + expression + ")";
}

void RateModelNode::SubModelNode::Subscribe() {
    AssignmentModelNode::Subscribe();
    // The clipping depends on the flow's direction setting, which the expression's own events do
    // not report.
    subscriptions_.push_back(Relay(flow_->FlowBidirectionalChanged(), [this] { UpdateText(); }));
}

// ---- the block of a specialized outflow ----

ModelNodePtr OutflowModelNode::CreateHeadNode() { return Make<TextModelNode>(); }
ModelNodePtr OutflowModelNode::CreateContentNode() { return Make<ContentModelNode>(); }
ModelNodePtr OutflowModelNode::CreateTailNode() { return Make<TextModelNode>(); }

void OutflowModelNode::Initialize() {
    CompositeModelNode::Initialize();
    // Kept in a field because SyncParameter later rewrites its left side when the speciality
    // changes.
    parameter_ = Make<ParameterModelNode>(*source_);
    ContentNodes().Add(parameter_);
}

void OutflowModelNode::OnModelControlChanging() {
    if (!GetModelControl()) return;
    events_.clear();
    // Resets stock_ to null as well, so that attaching again with the same stock renews the rename
    // subscription.
    SetStockModel(nullptr);
}

void OutflowModelNode::OnModelControlChanged() {
    CompositeModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    events_.push_back(rate_->ParameterRenamed(
        [this](void*, const Parameters::ParameterRenameArgs&) { SyncHeader(); }));
    events_.push_back(Relay(flow_->FlowBidirectionalChanged(), [this] { SyncHeader(); }));
    // The speciality selects both the keyword in the header and the alias in the parameter line,
    // so both are refreshed.
    events_.push_back(Relay(flow_->OutflowSpecialityChanged(), [this] {
        SyncHeader();
        SyncParameter();
    }));
    events_.push_back(Relay(flow_->OutflowStockModelChanged(), [this] {
        SetStockModel(flow_->OutflowStockModel());
        SyncHeader();
    }));
    // The stock comes first, because SyncHeader takes the stock's name from stock_.
    SetStockModel(flow_->OutflowStockModel());
    SyncHeader();
    SyncParameter();
    SyncTail();
}

// A null stock, or one that is not a parameter, fails the cast and leaves no rename subscription;
// SyncHeader makes the same cast and then omits the "from" part.
void OutflowModelNode::SetStockModel(Graphs::Node* stock) {
    if (stock == stock_) return;
    stockRenamed_.Dispose();
    stock_ = stock;
    if (auto* parameter = dynamic_cast<Parameters::IParameter*>(stock_))
        stockRenamed_ = parameter->ParameterRenamed(
            [this](void*, const Parameters::ParameterRenameArgs&) { SyncHeader(); });
}

// Puts the header together from optional parts. A one-way rate f draining S reads as the keyword
// followed by "f >= 0 from S {"; a two-way rate without a stock shrinks to the keyword and "f {".
void OutflowModelNode::SyncHeader() {
    FlowLayer& layer = flow_->FlowLayer();
    std::string text = FlowModelExporter::ExportStatementKeyword(layer.Adapter().OutflowSpeciality());
    text += " " + DottedName(rate_->ParameterName()) + " ";
    if (!layer.IsBidirectional()) text += ">= 0 ";
    if (auto* parameter = dynamic_cast<Parameters::IParameter*>(stock_))
        text += "from " + DottedName(parameter->ParameterName()) + " ";
    text += "{";
    // The static cast holds because CreateHeadNode makes a TextModelNode; a change there must be
    // matched here, and likewise for the tail.
    static_cast<TextModelNode&>(*Head()).SetText(std::move(text));
}

void OutflowModelNode::SyncParameter() {
    parameter_->SetLeftExpression(
        FlowModelExporter::ExportExpressionAlias(flow_->FlowLayer().Adapter().OutflowSpeciality()));
}

void OutflowModelNode::SyncTail() { static_cast<TextModelNode&>(*Tail()).SetText("}"); }

void OutflowModelNode::ParameterModelNode::SetLeftExpression(std::string text) {
    // An unchanged alias returns early and causes no text update.
    if (text == left_) return;
    left_ = std::move(text);
    UpdateText();
}

}  // namespace Corvanta::SFM
