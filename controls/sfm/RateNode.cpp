/*
 * Keeps a rate in step with the flow it sits on and turns it into a compile term, model text and
 * XML. A relation to a flow sets the flow node, that sets the flow model, and the equation then
 * subscribes to the flow settings that shape its term. The steps pass through virtual hooks, so
 * derived classes drop their subscriptions to the old flow before the switch and take new ones
 * after it. Whether the flow is a specialized outflow then selects between two forms of term, text
 * and XML.
 */
#include "controls/sfm/RateNode.h"

#include "basis/base/Errors.h"
#include "basis/data/VariableModelExporter.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/sfm/BoundaryNode.h"
#include "controls/sfm/FlowModelExporter.h"
#include "controls/sfm/ModelWriting.h"
#include "controls/sfm/SfmLayers.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockTerms.h"
#include "lang/terms/CoreTerms.h"

namespace Corvanta::SFM {

using Graphs::RelationDescriptor;

RateNode::~RateNode() = default;

const RelationDescriptor& RateNode::RateWithName() {
    static const RelationDescriptor d =
        RelationDescriptor::NewOneToOne(Graphs::RelationType::Composition, "Corvanta.SFM.RateWithName");
    return d;
}

Geometric::Size RateNode::DefaultSize() const { return RateNodeLayout::PreferredSize; }

// The qualified call is needed: an unqualified one would find only the overload declared in
// RateNode, which takes a handler, and not the base's event accessor. The lambda drops the node
// argument, as IRateModel handlers take none.
Base::Subscription RateNode::VariableChanged(std::function<void()> h) {
    return Nodes::VariableNode::VariableChanged().Subscribe([h = std::move(h)](Nodes::VariableNode&) { h(); });
}

Base::Subscription RateNode::ExpressionChanged(std::function<void()> h) {
    return Nodes::EquationNode::ExpressionChanged().Subscribe([h = std::move(h)](Nodes::EquationNode&) { h(); });
}

Base::Subscription RateNode::ExpressionRecompiled(std::function<void()> h) {
    return Nodes::EquationNode::ExpressionRecompiled().Subscribe([h = std::move(h)](Nodes::EquationNode&) { h(); });
}

void RateNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    SystemNode::OnAttachedChanged(e);
    attached_ = IsAttached();
}

// The rate is the source and the flow the target of this relation; relations with another
// descriptor or source leave the flow alone. A target that is not a FlowNodeModel casts to null
// and so counts as no flow.
void RateNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    SystemNode::OnRelationAdded(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Descriptor == FlowNode::RateWithFlow() && r.Source == this) {
        SetFlowNode(dynamic_cast<FlowNodeModel*>(r.Target));
    }
}

void RateNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    SystemNode::OnRelationRemoved(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Descriptor == FlowNode::RateWithFlow() && r.Source == this) SetFlowNode(nullptr);
}

// The changing event is raised while FlowNode() still returns the old flow, and OnFlowNodeChanged
// runs once the new one is in place. Setting the same flow again does nothing and raises nothing.
void RateNode::SetFlowNode(FlowNodeModel* flow) {
    if (flow == flow_) return;
    flowChanging_.Raise(*this);
    // Released even when the new flow is null, so that a flow the rate has left can no longer
    // trigger a redraw.
    direction_.Dispose();
    flow_ = flow;
    if (flow_ != nullptr) {
        direction_ = flow_->FlowDirectionChanged().Subscribe([this](SFM::FlowNode&) { DiagramComponent().Invalidate(); });
    }
    OnFlowNodeChanged();
}

std::unique_ptr<Graphs::GeometricComponent> RateNode::CreateGeometricComponent() {
    return std::make_unique<SubGeometricComponent>(*this);
}

// ---- the flow as model, the alias ----------------------------------------------------

bool RateNodeVariable::IsSpecializedOutflow() const {
    // False without a flow, so callers may use FlowModel() unchecked once this has returned true.
    return flowModel_ != nullptr && flowModel_->FlowLayer().Adapter().IsOutflowSpecialized();
}

void RateNodeVariable::OnFlowNodeChanged() {
    RateNodeParameter::OnFlowNodeChanged();
    // Raised before the model follows: handlers of this event see the new FlowNode() but still the
    // previous FlowModel().
    FlowNodeChanged().Raise(*this);
    SetFlowModel(FlowNode());
}

// OnFlowModelChanging runs with the old flow still set. The alias is synchronised before
// OnFlowModelChanged, so whoever handles that already reads the alias of the new flow.
void RateNodeVariable::SetFlowModel(FlowNodeModel* flow) {
    if (flow == flowModel_) return;
    OnFlowModelChanging();
    specialized_.Dispose();
    speciality_.Dispose();
    flowModel_ = flow;
    if (flowModel_ != nullptr) {
        // Both events matter: the flag decides whether there is an alias at all, the speciality
        // which one it is.
        specialized_ = flowModel_->OutflowSpecializedChanged().Subscribe([this] { SyncExpressionAlias(); });
        speciality_ = flowModel_->OutflowSpecialityChanged().Subscribe([this] { SyncExpressionAlias(); });
    }
    SyncExpressionAlias();
    OnFlowModelChanged();
}

void RateNodeVariable::SyncExpressionAlias() {
    std::optional<std::string> alias;
    if (IsSpecializedOutflow()) {
        alias = FlowModelExporter::ExportExpressionAlias(flowModel_->FlowLayer().Adapter().OutflowSpeciality());
    }
    // No events for an unchanged alias. An absent alias and an empty one compare as different,
    // because optionals are compared here.
    if (alias == alias_) return;
    InternalExpressionAliasChanging().Raise(*this);
    alias_ = std::move(alias);
    ExpressionAliasChanged().Raise(*this);
}

// ---- the equation -------------------------------------------------------------------

const Base::StringTable& RateNodeEquation::Texts() {
    static const Base::StringTable table(
        "RateNodeEquation",
        {{"undefinedOutflowText", "The outflow is not defined properly", "Отток определен неправильно"}});
    return table;
}

// The flow is dereferenced only after IsSpecializedOutflow has ruled out null. An ordinary flow is
// never undefined in this sense, even when it has no stock.
bool RateNodeEquation::IsUndefinedOutflow() const {
    const FlowNodeModel* flow = FlowModel();
    if (!IsSpecializedOutflow()) return false;
    return flow->OutflowStockModel() == nullptr ||
           flow->FlowLayer().Adapter().OutflowSpeciality() == FlowSpeciality::None;
}

std::string RateNodeEquation::GetUndefinedTaskText() const {
    if (IsUndefinedOutflow()) return Texts().Text("undefinedOutflowText");
    return RateNodeVariable::GetUndefinedTaskText();
}

// The recompile comes first, so the two checks judge the new equation. They run just for an
// undefined outflow of an observable node, and also when there is no equation to recompile.
void RateNodeEquation::InvalidateEquation() {
    if (auto* equation = Equation()) equation->Recompile();
    if (IsUndefinedOutflow() && IsObservable()) {
        CheckComputable();
        CheckInconsistent();
    }
}

std::unique_ptr<Nodes::EquationNode::SubEquation> RateNodeEquation::CreateEquation(Variables::Variable& variable) {
    return std::make_unique<SubEquation>(variable, *this);
}

void RateNodeEquation::OnFlowModelChanging() {
    // Cleared before the base raises its event, so the flow being left can no longer recompile
    // this equation.
    flowEvents_.clear();
    RateNodeVariable::OnFlowModelChanging();
}

void RateNodeEquation::OnFlowModelChanged() {
    if (FlowNodeModel* flow = FlowModel()) {
        auto invalidate = [this] { InvalidateEquation(); };
        flowEvents_.push_back(flow->FlowBidirectionalChanged().Subscribe(invalidate));
        flowEvents_.push_back(flow->OutflowSpecializedChanged().Subscribe(invalidate));
        flowEvents_.push_back(flow->OutflowSpecialityChanged().Subscribe(invalidate));
        flowEvents_.push_back(flow->OutflowStockModelChanged().Subscribe(invalidate));
        // The compile term refers to the stock by name, so a new name needs a recompile even
        // though the stock itself is the same.
        flowEvents_.push_back(flow->OutflowStockModelNamed().Subscribe(invalidate));
    }
    // The equation is recompiled against the new flow, or against none, before the base tells its
    // listeners of the change.
    if (auto* equation = Equation()) equation->Recompile();
    RateNodeVariable::OnFlowModelChanged();
}

// Null both when nothing is drained and when the drained node is not a parameter, since
// dynamic_cast passes null through.
Lang::Terms::CompTermPtr RateNodeEquation::SubEquation::GetStockTerm(const FlowNodeModel& flow) {
    auto* stock = dynamic_cast<Parameters::IParameter*>(flow.OutflowStockModel());
    if (stock == nullptr) return nullptr;
    return StockTerms::Reference(*stock);
}

// There is no term without an expression term or without a flow. The stock term is looked up for a
// specialized outflow only; an ordinary flow passes null in its place.
Lang::Terms::CompTermPtr RateNodeEquation::SubEquation::GetCompileTerm() const {
    Lang::Terms::CompTermPtr raw = GetRawTerm();
    const FlowNodeModel* flow = rate_.FlowModel();
    if (!raw || flow == nullptr) return nullptr;
    SFM::FlowLayer& layer = flow->FlowLayer();
    const bool specialized = rate_.IsSpecializedOutflow();
    return StockTerms::RateTerm(raw, specialized, layer.Adapter().OutflowSpeciality(),
                                specialized ? GetStockTerm(*flow) : nullptr, layer.IsBidirectional());
}

// False in one case only: a specialized outflow that drains a stock. No flow, an ordinary flow, or
// a specialized outflow still without a stock all give true.
bool RateNodeEquation::SubEquation::CompilesParameters() const {
    const FlowNodeModel* flow = rate_.FlowModel();
    return flow == nullptr || !rate_.IsSpecializedOutflow() || flow->OutflowStockModel() == nullptr;
}

// ---- the model text and XML ---------------------------------------------------------

namespace {

std::string StockName(const FlowNodeModel& flow) {
    auto* stock = dynamic_cast<Parameters::IParameter*>(flow.OutflowStockModel());
    return stock ? Names::NamePath::ToString(stock->ParameterName().get()) : std::string();
}

}  // namespace

// The check also guards the dereference below, as a rate without a flow is not specialized either.
std::string RateNodeModel::GetParameterTag() const {
    if (!IsSpecializedOutflow()) throw Base::InvalidOperationException("The flow is not a specialized outflow");
    return FlowModelExporter::GetParameterTag(FlowModel()->FlowLayer().Adapter().OutflowSpeciality());
}

// A specialized one-way rate f draining S gives three lines: the keyword followed by "f >= 0 from
// S {", then the alias set to the expression, then "}". An ordinary one-way rate with the
// expression a - b is written as "max (0, a - b)".
void RateNodeModel::WriteModel(std::string& text) const {
    ModelWriting::AppendHeader(text, *this, "");
    const std::string expression = Data::VariableModelExporter::ExportExpression(ModelWriting::NodeEquation(*this));
    const FlowNodeModel* flow = FlowModel();
    if (IsSpecializedOutflow()) {
        const FlowSpeciality speciality = flow->FlowLayer().Adapter().OutflowSpeciality();
        std::string head = FlowModelExporter::ExportStatementKeyword(speciality) + " " + ModelWriting::NameOf(*this) + " ";
        if (!flow->FlowLayer().IsBidirectional()) head += ">= 0 ";
        if (flow->OutflowStockModel() != nullptr) head += "from " + StockName(*flow) + " ";
        ModelWriting::AppendLine(text, head + "{");
        ModelWriting::AppendLine(text, "  " + FlowModelExporter::ExportExpressionAlias(speciality) + " = " + expression + ";");
        ModelWriting::AppendLine(text, "}");
        return;
    }
    // A rate without a flow is not clipped; its expression is written as it stands.
    const bool clipped = flow != nullptr && !flow->FlowLayer().IsBidirectional();
    ModelWriting::AppendStatement(text, *this, clipped ? "max (0, " + expression + ")" : expression);
}

// The start and end of the inner parameter element hang on the same flag. Specialized implies a
// flow, so the start inside the flow check is always matched by the end below.
void RateNodeModel::WriteModel(Xml::XmlWriter& writer) const {
    const FlowNodeModel* flow = FlowModel();
    const bool specialized = IsSpecializedOutflow();
    writer.WriteStartElement(
        specialized ? FlowModelExporter::GetRateTag(flow->FlowLayer().Adapter().OutflowSpeciality()) : "rate");
    writer.WriteAttributeString("text-id", ModelWriting::NameOf(*this));
    ModelWriting::WriteDescription(writer, *this);
    if (flow != nullptr) {
        ModelWriting::WriteText(writer, "direction", flow->FlowLayer().IsBidirectional() ? "biflow" : "uniflow");
        if (specialized) {
            if (flow->OutflowStockModel() != nullptr) ModelWriting::WriteText(writer, "stock", StockName(*flow));
            writer.WriteStartElement(GetParameterTag());
        }
    }
    ModelWriting::WriteValue(writer, *this, "value", "value-graph");
    if (specialized) writer.WriteEndElement();
    // Written after the inner element is closed, so it belongs to the rate's own element.
    ModelWriting::WriteReferenceGraph(writer, *this);
    writer.WriteEndElement();
}

// ---- the kind -----------------------------------------------------------------------

const RateNodeFactory& RateNodeEntity::Kind() {
    // The order of the builders fixes the layer indices: ShapeLayer() reads index 0 and
    // ImageLayer() index 1, so reordering this list means changing both.
    static const RateNodeFactory factory(SfmKinds::Rate,
                                         {&RateShapeLayerBuilder::Instance(), &Diagrams::Layers::ImageLayerBuilder::Instance(),
                                          &Diagrams::Layers::DescriptiveLayerBuilder::Instance()});
    return factory;
}

const Graphs::NodeFactory& RateNodeEntity::NameNodeFactory() const { return NameNodeEntity::Kind(); }

Diagrams::Layers::ShapeLayer& RateNodeEntity::ShapeLayer() const { return LayerAt<Diagrams::Layers::ShapeLayer>(0); }
Diagrams::Layers::ImageLayer& RateNodeEntity::ImageLayer() const { return LayerAt<Diagrams::Layers::ImageLayer>(1); }

// The flow's kinds of valve and cloud.
const Graphs::NodeFactory& FlowNodeEntity::RateNodeFactory() const { return RateNodeEntity::Kind(); }
const Graphs::NodeFactory& FlowNodeEntity::BoundaryNodeFactory() const { return BoundaryNodeEntity::Kind(); }

}  // namespace Corvanta::SFM
