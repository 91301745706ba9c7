#include "controls/modeltree/ModelLines.h"

#include "basis/data/VariableModelExporter.h"
#include "basis/names/NameConvert.h"
#include "basis/projection/VariableProjectors.h"
#include "controls/modeltree/ModelControl.h"

namespace Corvanta::ModelTree {

namespace VariableModelNodeTexts {
const Base::StringTable& Texts() {
    static const Base::StringTable table(
        "VariableModelNode",
        {
            {"variableUndefinedText", "the variable is not defined", "переменная не определена"},
            {"variableUnresolvedText", "the variable cannot be resolved",
             "переменная не может быть разрешена"},
        });
    return table;
}
}  // namespace VariableModelNodeTexts

// ---- ProjectorProjection ----

namespace {

Base::Subscription Relay(Variables::VariableProjector::Event& event, Notice notice) {
    return event.Subscribe([notice = std::move(notice)](Variables::VariableProjector&) { notice(); });
}

}  // namespace

bool ProjectorProjection::HasProjectedVariable() const { return projector_.IsEnabled(); }
bool ProjectorProjection::IsIncluded() const { return projector_.IsIncluded(); }
bool ProjectorProjection::IsDefined() const { return projector_.IsDefined(); }
bool ProjectorProjection::IsResolved() const { return projector_.IsResolved(); }
Base::Subscription ProjectorProjection::SubscribeEnabledChanged(Notice notice) {
    return Relay(projector_.EnabledChanged(), std::move(notice));
}
Base::Subscription ProjectorProjection::SubscribeIncludedChanged(Notice notice) {
    return Relay(projector_.IncludedChanged(), std::move(notice));
}
Base::Subscription ProjectorProjection::SubscribeResolvedChanged(Notice notice) {
    return Relay(projector_.ResolvedChanged(), std::move(notice));
}
Base::Subscription ProjectorProjection::SubscribeDefinedChanged(Notice notice) {
    return Relay(projector_.DefinedChanged(), std::move(notice));
}

// ---- SubscriptionList ----

SubscriptionList::~SubscriptionList() {
    clear();
    ::operator delete(static_cast<void*>(block_));
}

void SubscriptionList::reserve(std::size_t capacity) {
    if (capacity <= (block_ ? block_->capacity : 0)) return;
    void* raw = ::operator new(sizeof(Block) + capacity * sizeof(Base::Subscription));
    auto* fresh = ::new (raw) Block{0, static_cast<std::uint32_t>(capacity)};
    if (block_) {
        Base::Subscription* from = block_->Items();
        for (std::uint32_t i = 0; i < block_->size; ++i) {
            ::new (fresh->Items() + i) Base::Subscription(std::move(from[i]));
            from[i].~Subscription();
        }
        fresh->size = block_->size;
        ::operator delete(static_cast<void*>(block_));
    }
    block_ = fresh;
}

void SubscriptionList::push_back(Base::Subscription subscription) {
    const std::size_t n = size();
    if (!block_ || n == block_->capacity) reserve(n == 0 ? 1 : 2 * n);
    ::new (block_->Items() + n) Base::Subscription(std::move(subscription));
    ++block_->size;
}

void SubscriptionList::clear() noexcept {
    if (!block_) return;
    Base::Subscription* items = block_->Items();
    for (std::uint32_t i = 0; i < block_->size; ++i) items[i].~Subscription();
    block_->size = 0;
}

// ---- TextModelNode ----

void TextModelNode::Initialize() { text_ = DefaultText(); }

void TextModelNode::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    NotifyDisplayChanged();
}

void TextModelNode::SetForeground(Argb brush) {
    if (brush == foreground_) return;
    foreground_ = brush;
    NotifyDisplayChanged();
}

void TextModelNode::OnModelControlChanging() {
    if (GetModelControl()) subscriptions_.clear();
}

void TextModelNode::OnModelControlChanged() {
    SingleModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    NotifyDisplayChanged();
    UpdateText();
    Subscribe();
}

// ---- ExpressionModelNode and its kinds ----

void ExpressionModelNode::UpdateText() {
    SetText(LeftExpression() + " = " + RightExpression() + ";");
}

std::string StatementModelNode::RightExpression() const {
    return Data::VariableModelExporter::ExportShortExpression(*target_);
}

void StatementModelNode::Subscribe() {
    subscriptions_.push_back(target_->SubscribeExpressionChanged([this] { UpdateText(); }));
    subscriptions_.push_back(target_->SubscribeExpressionTableChanged([this] { UpdateText(); }));
}

std::string AssignmentModelNode::LeftExpression() const {
    // The path's own text, made without its once-only cache: a path made
    // for the call (as a node may hand out) would pay the cache's
    // synchronisation, a system call, for one use.
    const Names::NamePathPtr path = assignment_->ParameterName();
    return path ? Names::NameConvert::ToString(path->Names()) : std::string();
}

void AssignmentModelNode::Subscribe() {
    // The statement's two and the parameter's, in one allocation.
    subscriptions_.reserve(subscriptions_.size() + 3);
    StatementModelNode::Subscribe();
    subscriptions_.push_back(assignment_->SubscribeParameterRenamed([this] { UpdateText(); }));
}

void AttributeModelNode::SyncTableAttribute() {
    SetText(Data::VariableModelExporter::ExportAttribute(*target_).value_or(std::string()));
}

void AttributeModelNode::Subscribe() {
    subscriptions_.push_back(target_->SubscribeExpressionTableChanged([this] { SyncTableAttribute(); }));
    SyncTableAttribute();
}

void CommentModelNode::Initialize() {
    TextModelNode::Initialize();
    SyncText();
}

void CommentModelNode::SyncText() {
    SetText(Data::VariableModelExporter::ExportDescription(target_->DescriptionText())
                .value_or(std::string()));
}

void CommentModelNode::Subscribe() {
    subscriptions_.push_back(target_->SubscribeDescriptionChanged([this] { SyncText(); }));
    // A description changed while the line was not shown would stay stale.
    SyncText();
}

// ---- NamedModelNode ----

Names::Name NamedModelNode::GetName() const {
    return target_ ? target_->GetName() : Names::Name();
}

std::string NamedModelNode::NameText() const {
    if (!target_) return {};
    const Names::Name& name = target_->GetName();
    return Names::NameConvert::ToString(&name);
}

void NamedModelNode::UpdateText() { SetText(NameText() + ";"); }

void NamedModelNode::Subscribe() {
    if (!target_) return;
    subscriptions_.push_back(target_->NameChanged([this](void*, const Names::NameChangeArgs&) { UpdateText(); }));
}

// ---- CompositeModelNode and SectionModelNode ----

void CompositeModelNode::Initialize() {
    MultipleModelNode::Initialize();
    head_ = CreateHeadNode();
    body_ = CreateContentNode();
    tail_ = CreateTailNode();
    Children().Add(head_);
    Children().Add(body_);
    Children().Add(tail_);
}

ModelNodePtr CompositeModelNode::CreateContentNode() { return Make<MultipleModelNode>(); }

ModelNodeCollection& CompositeModelNode::ContentNodes() { return body_->ContentNodes(); }

ModelNodePtr SectionModelNode::CreateHeadNode() { return Make<HeadModelNodeImpl>(target_, keyword_); }
ModelNodePtr SectionModelNode::CreateTailNode() { return Make<TailModelNodeImpl>(); }

Names::Name SectionModelNode::GetName() const {
    return target_ ? target_->GetName() : Names::Name();
}

void SectionModelNode::SetKeyword(std::string keyword) {
    if (keyword == keyword_) return;
    static_cast<HeadModelNodeImpl&>(*Head()).SetKeyword(keyword);
    keyword_ = std::move(keyword);
}

void SectionModelNode::HeadModelNodeImpl::SetKeyword(std::string keyword) {
    keyword_ = std::move(keyword);
    UpdateText();
}

void SectionModelNode::HeadModelNodeImpl::UpdateText() {
    SetText(keyword_ + " " + NameText() + " {");
}

// ---- VariableModelNode ----

const std::size_t VariableModelNode::ArenaBytes =
    ArenaRoom<VariableModelNode> + ModelNodeCollection::StorageBytes(5) + alignof(ModelNodeCollection::Slot) +
    ArenaRoom<CommentModelNode> + ArenaRoom<AttributeModelNode> + 2 * ArenaRoom<TextModelNode>;

VariableModelNode::VariableModelNode(IVariableBlockSource& node, ModelNodePtr body)
    : node_(&node), body_(std::move(body)) {}

VariableModelNode::VariableModelNode(std::shared_ptr<IVariableBlockSource> node, ModelNodePtr body)
    : held_(std::move(node)), node_(held_.get()), body_(std::move(body)) {}

// A line that outlives its source only holds handles of ended events.
VariableModelNode::~VariableModelNode() = default;

void VariableModelNode::Initialize() {
    MultipleModelNode::Initialize();
    // The five children's slots beside the block.
    PlaceChildren(arena_, 5);
    comment_ = MakeIn<CommentModelNode>(arena_, *node_);
    attribute_ = MakeIn<AttributeModelNode>(arena_, *node_);
    consistency_ = MakeIn<TextModelNode>(arena_);
    state_ = MakeIn<TextModelNode>(arena_);
    comment_->SetForeground(Colours::Green);
    attribute_->SetForeground(Colours::Blue);
    body_->SetForeground(Colours::Black);
    consistency_->SetForeground(Colours::Orange);
    state_->SetForeground(Colours::Red);
    Children().Add(comment_);
    Children().Add(attribute_);
    Children().Add(body_);
    Children().Add(consistency_);
    Children().Add(state_);
    // For the block's whole life; an issue the node already has shows at once.
    issueChanged_ = node_->SubscribeConsistencyIssueChanged([this] { SyncConsistency(); });
    SyncConsistency();
}

Names::Name VariableModelNode::GetName() const {
    return node_->VariableName().value_or(Names::Name());
}

void VariableModelNode::SyncConsistency() {
    const std::string issue = node_->ConsistencyIssue();
    consistency_->SetText(issue.empty() ? std::string() : "     ^^^ " + issue);
}

namespace {

// Ends the subscriptions in the order they were made.
template <std::size_t N>
void DisposeAll(std::array<Base::Subscription, N>& subscriptions) noexcept {
    for (Base::Subscription& s : subscriptions) s.Dispose();
}

}  // namespace

void VariableModelNode::OnModelControlChanging() {
    if (!GetModelControl()) return;
    VariableChanging();
    DisposeAll(variableEvents_);
}

void VariableModelNode::OnModelControlChanged() {
    MultipleModelNode::OnModelControlChanged();
    if (!GetModelControl()) return;
    variableEvents_[0] = node_->SubscribeVariableChanging([this] { VariableChanging(); });
    variableEvents_[1] = node_->SubscribeVariableChanged([this] { VariableChanged(); });
    VariableChanged();
}

void VariableModelNode::VariableChanging() {
    DisposeAll(projectionEvents_);
    projection_.reset();
}

void VariableModelNode::VariableChanged() {
    DisposeAll(projectionEvents_);
    projection_ = node_->VariableProjection();
    if (projection_) {
        auto stateIfProjected = [this] {
            if (projection_ && projection_->HasProjectedVariable()) Invalidate();
        };
        projectionEvents_[0] = projection_->SubscribeEnabledChanged([this] {
            InvalidateForeground();
            Invalidate();
        });
        projectionEvents_[1] = projection_->SubscribeIncludedChanged([this] { InvalidateForeground(); });
        projectionEvents_[2] = projection_->SubscribeResolvedChanged(stateIfProjected);
        projectionEvents_[3] = projection_->SubscribeDefinedChanged(stateIfProjected);
    }
    // The four reactions once, in the order of the subscriptions.
    InvalidateForeground();
    Invalidate();
}

void VariableModelNode::InvalidateForeground() {
    // Without a variable the block looks as it did when it was made.
    Argb comment = Colours::Green, attribute = Colours::Blue, body = Colours::Black;
    if (projection_ && !projection_->HasProjectedVariable()) {
        comment = attribute = body = Colours::LightGray;
    } else if (projection_ && !projection_->IsIncluded()) {
        comment = attribute = body = Colours::Gray;
    }
    comment_->SetForeground(comment);
    attribute_->SetForeground(attribute);
    body_->SetForeground(body);
}

void VariableModelNode::Invalidate() {
    std::string text;
    if (projection_ && projection_->HasProjectedVariable()) {
        const auto& texts = VariableModelNodeTexts::Texts();
        if (!projection_->IsDefined())
            text = "   ^^^ " + texts.Text("variableUndefinedText");
        else if (!projection_->IsResolved())
            text = "   ^^^ " + texts.Text("variableUnresolvedText");
    }
    state_->SetText(std::move(text));
}

bool VariableModelNode::OnPressed() {
    if (ModelControl* control = GetModelControl())
        control->SetSelectedNode(this);
    else
        SetIsSelected(true);
    return true;
}

}  // namespace Corvanta::ModelTree
