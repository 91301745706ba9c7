/*
 * Keeps a text node's path to a named item in step with its label text and its origin relation,
 * and pairs that node with an image node that stands for the item. The path sits in a pending
 * field until an attached node enters a modeling graph; after that the node's name reference holds
 * it and its callbacks drive the rest. A path change rewrites the label, and a target change
 * replaces the origin relation. An edit of the label leaves the path alone and changes only the
 * expression that renders it. These reactions run only while the node is bound and interactive, so
 * entering, leaving and undoing can move paths around quietly.
 */
#include "controls/nodes/ReferenceNode.h"

#include <vector>

#include "basis/actions/ActionSynch.h"
#include "basis/actions/IActionLogger.h"
#include "basis/base/InvalidCastException.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Scopes.h"
#include "controls/nodes/BindingNode.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Nodes {

using Names::NamePath;
using Names::NamePathExpr;
using Names::NamePathPtr;

namespace {

using NodeOperation = Graphs::OperationScope<Graphs::Node>;

const std::string& Text(std::string_view key) { return ReferenceNode::Texts().Text(key); }

}  // namespace

// Runs from the reference node as source to the origin as target. Many references may share one
// origin but each has a single one, which is why UpdateOrigin can ask for one target.
const Graphs::RelationDescriptor& ReferenceNode::OriginRelation() {
    static const Graphs::RelationDescriptor d = Graphs::RelationDescriptor::NewManyToOne(
        Graphs::RelationType::Reference, "Corvanta.Bases.ReferenceToOrigin");
    return d;
}

// Runs from the reflection as source to the reference node as target. One-to-one, matching
// Register, which ignores a further reference while one is held.
const Graphs::RelationDescriptor& ReferenceNode::ReflectionRelation() {
    static const Graphs::RelationDescriptor d = Graphs::RelationDescriptor::NewOneToOne(
        Graphs::RelationType::Composition, "Corvanta.Bases.ReflectionWithReference");
    return d;
}

// Each entry is a key with its English and Russian text; the keys must match the literals passed
// to Text(). The two activation texts end in a space because ToString appends the path to them.
const Base::StringTable& ReferenceNode::Texts() {
    static const Base::StringTable table("ReferenceNode", {
        {"binding", "Binding the reference", "Связывание ссылки"},
        {"unbinding", "Unbinding the reference", "Отвязывание ссылки"},
        {"assigning", "Assigning the reference", "Назначение ссылки"},
        {"nickname", "Changing the reference nickname", "Изменение псевдонима ссылки"},
        {"updating", "Updating the reference", "Обновление ссылки"},
        {"creating", "Creating a reference...", "Создание ссылки..."},
        {"recreating", "Recreating the reference expression...",
         "Пересоздание выражения ссылки..."},
        {"reactivating", "Reactivating the reference to ", "Повторная активация ссылки на "},
        {"inactivating", "Inactivating the reference to ", "Деактивация ссылки на "},
        {"nothing", "Nothing", "Ничего"},
    });
    return table;
}

ReferenceNode::~ReferenceNode() = default;

Names::INamed* ReferenceNode::GraphSpace() const { return GraphOrNull(); }

// Reads the path from whichever place holds it at the moment; code that needs the path should come
// through here, because the pending field is null while the node is bound.
NamePathPtr ReferenceNode::CurrentPath() const {
    return bound_ && reference_ ? reference_->Path() : pending_;
}

// The form of the path that a copy takes over; OnSolutionEnter reduces it against the graph of the
// copy.
NamePathPtr ReferenceNode::GetActiveComplement() const {
    return NamePath::Complement(CurrentPath(), GraphSpace());
}

Names::NamePathExprPtr ReferenceNode::GetActiveExpression() {
    CheckActiveExpression();
    return expression_;
}

// Derives the expression from the path and label as they stand now, and keeps one that already
// exists. It must therefore run before either of them changes: afterwards it would match the new
// path against the old label.
void ReferenceNode::CheckActiveExpression() {
    if (!expression_) expression_ = NamePathExpr::Create(CurrentPath().get(), LabelLayer().Text());
}

// Bound, the assignment sets off the name reference's callbacks; unbound, the path is only stored,
// with no reaction, until the node enters a graph.
void ReferenceNode::AssignPath(NamePathPtr path) {
    if (bound_ && reference_)
        reference_->SetPath(std::move(path));
    else
        pending_ = std::move(path);
}

// The way in for undo records: the assignment that applies a record must not log records of its
// own.
void ReferenceNode::SetPathUnlogged(NamePathPtr path) {
    if (!reference_) return;
    Actions::LoggingSuspension suspended(*this);
    reference_->SetPath(std::move(path));
}

void ReferenceNode::Activate() {
    TextNode::Activate();
    Graphs::Graph* graph = GraphOrNull();
    // A node without a graph counts as not passive; only a graph that is not modeling makes it so.
    // A passive node skips binding, unbinding and label updates.
    passive_ = graph != nullptr && !graph->IsModeling();
    // The name reference is tied to its root graph, so it is remade when the graph differs. A
    // bound one is kept, since it holds the only copy of the path.
    if (!bound_ && (!reference_ || reference_->Root() != graph))
        reference_ = std::make_unique<InternalNameReference>(*this, graph);
}

// A null path writes no element at all. A path of the names A and B becomes one ref-node element
// with two text children, in that order.
void ReferenceNode::WriteContents(Xml::XmlWriter& writer) const {
    TextNode::WriteContents(writer);
    const NamePathPtr path = CurrentPath();
    if (!path) return;
    writer.WriteStartElement("ref-node");
    for (std::size_t i = 0; i < path->Count(); ++i) writer.WriteElementString("text", (*path)[i].Text());
    writer.WriteEndElement();
}

// Takes the ref-node element and leaves any other to the text node. The path goes to the pending
// field, where OnSolutionEnter picks it up.
bool ReferenceNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("ref-node")) return TextNode::ReadInnerContents(reader);
    std::vector<Names::Name> names;
    Layers::LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "text") names.push_back(Names::Name::FromText(Layers::LayerXml::ReadText(r)));
    });
    // An element without names gives a null path, not a path of length zero.
    pending_ = names.empty() ? nullptr : std::make_shared<const NamePath>(std::move(names));
    return true;
}

void ReferenceNode::UnsafeCopyContents(const Graphs::Node& source) {
    TextNode::UnsafeCopyContents(source);
    auto* other = dynamic_cast<const ReferenceNode*>(&source);
    // A source of another kind contributes only what the text node copies; path and expression
    // stay as they were.
    if (other == nullptr) return;
    // The const is cast away because asking for the expression may create and cache it in the
    // source.
    auto& from = const_cast<ReferenceNode&>(*other);
    pending_ = from.GetActiveComplement();
    expression_ = from.GetActiveExpression();
    // An active source has its label already rendered, so the copy keeps that text. The copy of a
    // passive source renders its own on entering.
    textInitialized_ = !from.passive_;
}

// ---- entering and leaving the solution ----

void ReferenceNode::OnSolutionEnter(const Graphs::EventArgs& e) {
    TextNode::OnSolutionEnter(e);
    if (passive_ || !reference_) return;
    // Skipped after an earlier leave, which stored the path just as the name reference held it.
    if (!pathReduced_) pending_ = NamePath::Reduce(pending_, GraphSpace());
    if (IsAttached()) {
        // The path changes hands while bound_ is still false, so the callbacks do not react: no
        // label update, no origin link, no record. Setting bound_ before SetPath would make a mere
        // entry look like an edit.
        NamePathPtr path = std::move(pending_);
        pending_ = nullptr;
        {
            Actions::LoggingSuspension suspended(*this);
            reference_->SetPath(std::move(path));
        }
        bound_ = true;
    }
    // Comes after the binding, so that CurrentPath already reads from the name reference.
    if (!textInitialized_) UpdateText();
}

void ReferenceNode::OnSolutionLeave(const Graphs::EventArgs& e) {
    TextNode::OnSolutionLeave(e);
    if (passive_ || !reference_) return;
    if (IsAttached()) {
        // Unbinding comes first, so that clearing the reference below neither removes the origin
        // relation nor rewrites the label. The path must be saved before it is cleared, or a later
        // entry would have nothing to restore.
        bound_ = false;
        pending_ = reference_->Path();
        Actions::LoggingSuspension suspended(*this);
        reference_->SetPath(nullptr);
    } else if (!textInitialized_) {
        // An unattached node whose label was never initialized only brings its path and origin
        // relation into agreement.
        UpdateOrigin();
    }
    // Both flags tell a later entry to take the path and the label as they are.
    pathReduced_ = true;
    textInitialized_ = true;
}

void ReferenceNode::OnNormalizing(const Graphs::EventArgs& e) {
    TextNode::OnNormalizing(e);
    // Only attached prototypes get the initial label; other nodes keep theirs.
    if (!passive_ && IsAttached() && IsPrototype()) InitText();
}

// ---- the label text ----

void ReferenceNode::InitText() {
    // A prototype has no label worth deriving an expression from, so a legend expression is the
    // default here, unlike in CheckActiveExpression.
    if (!expression_) expression_ = std::make_shared<NamePathExpr::LegendExpr>();
    SetLabelText(expression_->Substitute(CurrentPath().get()));
}

// Renders the label from the current path and its complement against the graph. The expression is
// fetched through GetActiveExpression, so a missing one is first derived from the old label.
void ReferenceNode::UpdateText() {
    const NamePathPtr path = CurrentPath();
    const NamePathPtr absolute = NamePath::Complement(path, GraphSpace());
    SetLabelText(GetActiveExpression()->Substitute(path.get(), absolute.get()));
}

// Every label change made by the node itself goes through here. Equal text returns early and opens
// no operation.
void ReferenceNode::SetLabelText(const std::string& text) {
    if (text == LabelLayer().Text()) return;
    NodeOperation scope(*this, Text("nickname"), true);
    // A nonzero count tells the label callbacks that this is not an edit by the user, so they
    // leave the expression alone. It is a counter so that nested calls work, and the local struct
    // lowers it even when SetText throws.
    ++updating_;
    struct Down {
        std::int32_t& n;
        ~Down() { --n; }
    } down{updating_};
    LabelLayer().SetText(text);
    scope.End();
}

void ReferenceNode::OnLabelLayerChanging(Layers::LabelLayerMember member) {
    TextNode::OnLabelLayerChanging(member);
    // Fixes the expression while the old text is still there, so that the record logged after the
    // edit has an old expression to go back to.
    if (member == Layers::LabelLayerMember::Text && updating_ == 0 && IsInteractive())
        CheckActiveExpression();
}

void ReferenceNode::OnLabelLayerChanged(Layers::LabelLayerMember member) {
    TextNode::OnLabelLayerChanged(member);
    if (member != Layers::LabelLayerMember::Text || updating_ != 0 || !IsInteractive()) return;
    // The edited text is read as a new way to show the same path, so the expression is replaced
    // and the path stays. The record covers the expression alone.
    Names::NamePathExprPtr old = expression_;
    expression_ = NamePathExpr::Create(CurrentPath().get(), LabelLayer().Text());
    if (IsRecording()) Log(std::make_shared<InternalExprChange>(*this, old, expression_));
}

// ---- the origin relation ----

namespace {

// The target as a node of the reference node's own graph, or null.
Graphs::Node* NodeInGraph(Names::INamed* target, const Graphs::Node& node) {
    auto* n = dynamic_cast<Graphs::Node*>(target);
    // The null check on the node's own graph matters: two nodes outside any graph would otherwise
    // compare as being in the same one.
    if (n == nullptr || node.GraphOrNull() == nullptr || n->GraphOrNull() != node.GraphOrNull())
        return nullptr;
    return n;
}

}  // namespace

// Called before the target changes and relies on Target() still giving the old one. A relation
// that is already gone is left at that, without an empty operation.
void ReferenceNode::UnlinkOrigin() {
    Graphs::Node* target = NodeInGraph(reference_->Target(), *this);
    if (target == nullptr) return;
    const Graphs::Relation q(OriginRelation(), *this, *target);
    if (!Relations().Contains(q)) return;
    NodeOperation scope(*this, Text("unbinding"), true);
    q.Remove();
    scope.End();
}

// The counterpart after the change. The Contains check keeps it from adding a second relation when
// UpdateOrigin set the path from a relation that already exists.
void ReferenceNode::LinkOrigin() {
    Graphs::Node* target = NodeInGraph(reference_->Target(), *this);
    if (target == nullptr) return;
    const Graphs::Relation q(OriginRelation(), *this, *target);
    if (Relations().Contains(q)) return;
    NodeOperation scope(*this, Text("binding"), true);
    q.Add();
    scope.End();
}

// Settles a disagreement between relation and path. An existing relation to a named node wins and
// the path is rewritten from it; without a relation, a target in the same graph gets one. An
// origin that is not a named item changes nothing.
void ReferenceNode::UpdateOrigin() {
    if (!reference_) return;
    Graphs::Node* origin = Relations().FindTargetOrNull(OriginRelation());
    auto* named = dynamic_cast<Names::INamed*>(origin);
    if (origin != nullptr && named != nullptr) {
        if (named == reference_->Target()) return;
        NodeOperation scope(*this, Text("updating"), true);
        reference_->SetPath(NamePath::Reduce(NamePath::FromNamed(named), GraphSpace()));
        scope.End();
    } else if (origin == nullptr && NodeInGraph(reference_->Target(), *this) != nullptr) {
        NodeOperation scope(*this, Text("binding"), true);
        Graphs::Relation(OriginRelation(), *this, *NodeInGraph(reference_->Target(), *this)).Add();
        scope.End();
    }
}

// ---- the name reference's reactions ----

bool ReferenceNode::InternalNameReference::Reacts() const { return node_->bound_; }

void ReferenceNode::InternalNameReference::OnPathAssigning() {
    NameReference::OnPathAssigning();
    if (!Reacts() || !node_->IsInteractive()) return;
    // Opens the action that OnPathAssigned completes. Both methods test the same two conditions,
    // so the bound and interactive states must not change in between, or start and completion no
    // longer pair up.
    node_->StartAction(Text("assigning"));
    // The new path completes this record when the assignment ends, so the
    // nickname changes in between do not split it in two.
    if (node_->IsRecording()) assigning_ = std::make_shared<ReferenceNodeChange>(*node_, Path(), false);
}

void ReferenceNode::InternalNameReference::OnPathAssigned() {
    NameReference::OnPathAssigned();
    if (!Reacts() || !node_->IsInteractive()) return;
    // Moving the record out leaves the member null for the next assignment. It is null here when
    // nothing was being recorded at the start, and then only the action is completed.
    if (std::shared_ptr<ReferenceNodeChange> change = std::move(assigning_)) {
        change->SetNewPath(Path());
        // Assigning an equal path leaves no record behind.
        if (!change->IsEmpty()) node_->Log(std::move(change));
    }
    node_->CompleteAction();
}

void ReferenceNode::InternalNameReference::OnPathChanging() {
    NameReference::OnPathChanging();
    // Captures how the old path is shown in the label; OnPathChanged then puts the new path into
    // that same expression, which is how a custom label survives a change of path.
    if (Reacts() && node_->IsInteractive()) node_->CheckActiveExpression();
}

void ReferenceNode::InternalNameReference::OnPathChanged() {
    NameReference::OnPathChanged();
    if (Reacts() && node_->IsInteractive()) node_->UpdateText();
}

void ReferenceNode::InternalNameReference::OnTargetChanging() {
    NameReference::OnTargetChanging();
    if (Reacts() && node_->IsInteractive()) node_->UnlinkOrigin();
}

void ReferenceNode::InternalNameReference::OnTargetChanged() {
    NameReference::OnTargetChanged();
    if (Reacts() && node_->IsInteractive()) node_->LinkOrigin();
}

void ReferenceNode::InternalNameReference::SimulateReactivation() {
    Actions::IActionLogger& root = node_->RootLogger();
    if (root.IsRecording()) root.Log(std::make_shared<Reactivation>(*this));
}

void ReferenceNode::InternalNameReference::SimulateInactivation(Names::INamed* item) {
    Actions::IActionLogger& root = node_->RootLogger();
    if (root.IsRecording()) root.Log(std::make_shared<Inactivation>(*this));
    // Runs whether or not anything is recorded; an item that is not an action logger is passed as
    // null.
    Actions::ActionSynch::Synchronize(node_, dynamic_cast<Actions::IActionLogger*>(item));
}

// ---- undo records ----

ReferenceNodeChange::ReferenceNodeChange(ReferenceNode& node, NamePathPtr path, bool isNew)
    : node_(node.weak_from_this()) {
    // Null is a legal path, so the flags, not the pointers, tell whether a half is present.
    if (isNew) {
        new_ = std::move(path);
        hasNew_ = true;
    } else {
        old_ = std::move(path);
        hasOld_ = true;
    }
}

void ReferenceNodeChange::Apply(const NamePathPtr& path) {
    // The record does not keep its node alive; once the node is gone, undo and redo leave the path
    // alone. The static cast holds because the constructor accepts only reference nodes.
    auto node = std::static_pointer_cast<ReferenceNode>(node_.lock());
    if (node) node->SetPathUnlogged(path);
}

void ReferenceNodeChange::Undo() {
    Action::Undo();
    if (hasOld_) Apply(old_);
}

void ReferenceNodeChange::Redo() {
    Action::Redo();
    if (hasNew_) Apply(new_);
}

bool ReferenceNodeChange::CanInclude(const Actions::IAction& next) const {
    const auto* other = dynamic_cast<const ReferenceNodeChange*>(&next);
    // Neither pointer ordering before the other means that both share one owner, hence the same
    // node. This comparison works even after the node has expired, when lock() would give null for
    // both.
    return other != nullptr && !hasNew_ && !other->node_.owner_before(node_) &&
           !node_.owner_before(other->node_);
}

void ReferenceNodeChange::Include(Actions::IAction& next) {
    const auto& other = dynamic_cast<const ReferenceNodeChange&>(next);
    new_ = other.new_;
    hasNew_ = other.hasNew_;
}

bool ReferenceNodeChange::IsEmpty() const {
    // A record with only one half is never empty, even if its path is null.
    return hasOld_ && hasNew_ && NamePath::Equals(old_.get(), new_.get());
}

ReferenceNode::InternalExprChange::InternalExprChange(ReferenceNode& node,
                                                      Names::NamePathExprPtr oldExpr,
                                                      Names::NamePathExprPtr newExpr)
    : node_(node.weak_from_this()), old_(std::move(oldExpr)), new_(std::move(newExpr)) {}

void ReferenceNode::InternalExprChange::Undo() {
    Action::Undo();
    // Restores the expression directly, without rendering the label again.
    if (auto node = std::static_pointer_cast<ReferenceNode>(node_.lock())) node->expression_ = old_;
}

void ReferenceNode::InternalExprChange::Redo() {
    Action::Redo();
    if (auto node = std::static_pointer_cast<ReferenceNode>(node_.lock())) node->expression_ = new_;
}

std::string ReferenceNode::InternalExprChange::ToString() const { return Text("recreating"); }

namespace {

std::string PathText(const Names::NameReference& reference) {
    return NamePath::ToString(reference.Path().get());
}

// The raw pointer may be stale, since Activate can replace a node's name reference. It is
// therefore only compared with the one the node holds now, and handed on when they match. A
// cancelled record, with a null pointer, ends here too.
ReferenceNode::InternalNameReference* Live(ReferenceNode::InternalNameReference* reference,
                                           const std::weak_ptr<Graphs::Node>& node) {
    auto n = std::static_pointer_cast<ReferenceNode>(node.lock());
    if (!n || reference == nullptr || n->NameReferenceOrNull() != reference) return nullptr;
    return reference;
}

}  // namespace

using Reactivation = ReferenceNode::InternalNameReference::Reactivation;
using Inactivation = ReferenceNode::InternalNameReference::Inactivation;

// The path is kept as text at this point, so that the description does not depend on the reference
// later.
Reactivation::Reactivation(InternalNameReference& reference)
    : reference_(&reference), node_(reference.Node().weak_from_this()), path_(PathText(reference)) {}

ReferenceNode::InternalNameReference* Reactivation::Reference() const {
    return Live(reference_, node_);
}

// Undo reactivates and Redo inactivates; Inactivation does the reverse, so the two classes have to
// be changed together.
void Reactivation::Undo() {
    Action::Undo();
    if (auto* r = Reference()) r->Reactivate();
}

void Reactivation::Redo() {
    Action::Redo();
    if (auto* r = Reference()) r->Inactivate();
}

bool Reactivation::CanInclude(const Actions::IAction& next) const {
    const auto* other = dynamic_cast<const Inactivation*>(&next);
    // The null test keeps a cancelled record from matching another cancelled one, as both pointers
    // would be null and equal.
    return reference_ != nullptr && other != nullptr && other->reference_ == reference_;
}

// A reactivation followed by an inactivation of the same reference cancels out: both pointers are
// cleared, so undo and redo of either record touch no reference and both describe themselves as
// nothing.
void Reactivation::Include(Actions::IAction& next) {
    auto& other = dynamic_cast<Inactivation&>(next);
    other.reference_ = nullptr;
    reference_ = nullptr;
}

std::string Reactivation::ToString() const {
    if (reference_ == nullptr) return Text("nothing");
    return Text("reactivating") + path_ + "...";
}

Inactivation::Inactivation(InternalNameReference& reference)
    : reference_(&reference), node_(reference.Node().weak_from_this()), path_(PathText(reference)) {}

ReferenceNode::InternalNameReference* Inactivation::Reference() const {
    return Live(reference_, node_);
}

void Inactivation::Undo() {
    Action::Undo();
    if (auto* r = Reference()) r->Inactivate();
}

void Inactivation::Redo() {
    Action::Redo();
    if (auto* r = Reference()) r->Reactivate();
}

std::string Inactivation::ToString() const {
    if (reference_ == nullptr) return Text("nothing");
    return Text("inactivating") + path_ + "...";
}

// ---- the reflection node ----

ReflectionNode::~ReflectionNode() = default;

void ReflectionNode::CheckRelation(const Graphs::Relation& relation) const {
    ImageNode::CheckRelation(relation);
    // Only composition relations that start at this node are checked; the rest are left to the
    // base class.
    if (relation.Source != this || !(relation.Descriptor == ReferenceNode::ReflectionRelation()))
        return;
    if (dynamic_cast<const ReferenceNode*>(relation.Target) == nullptr)
        throw Base::InvalidCastException("A reflection must be composed with a reference node.");
}

void ReflectionNode::UnsafeCopyContents(const Graphs::Node& source) {
    ImageNode::UnsafeCopyContents(source);
    if (const auto* other = dynamic_cast<const ReflectionNode*>(&source)) resolved_ = other->resolved_;
}

void ReflectionNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    ImageNode::OnSelectedChanged(e);
    // Selection spreads one way only: deselecting the reflection leaves the reference node
    // selected.
    if (IsSelected() && referenceNode_ != nullptr && referenceNode_->GraphOrNull() != nullptr)
        referenceNode_->SetIsSelected(true);
}

void ReflectionNode::OnNormalizing(const Graphs::EventArgs& e) {
    if (IsAttached() && IsPrototype() && referenceNode_ == nullptr) CreateReferenceNode();
    ImageNode::OnNormalizing(e);
}

void ReflectionNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    ImageNode::OnAttachedChanging(e);
    // The state has not switched yet at this point, so being attached means that the node is about
    // to detach, which OnAttachedChanged handles.
    if (IsAttached()) return;
    registered_ = true;
    // Loops over a copy of the relations, because Register raises events whose handlers may change
    // them.
    for (const Graphs::Relation& r : Relations().ToArray()) Register(r);
}

void ReflectionNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    ImageNode::OnAttachedChanged(e);
    // Here the state has switched, so not being attached means that the node has just detached.
    // The flag falls first, so that relation events during the loop are ignored.
    if (IsAttached()) return;
    registered_ = false;
    for (const Graphs::Relation& r : Relations().ToArray()) Unregister(r);
}

void ReflectionNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    ImageNode::OnRelationAdded(e);
    if (registered_) Register(e.GetRelation());
}

void ReflectionNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    ImageNode::OnRelationRemoved(e);
    if (registered_) Unregister(e.GetRelation());
}

void ReflectionNode::Register(const Graphs::Relation& r) {
    if (r.Source != this || !(r.Descriptor == ReferenceNode::ReflectionRelation()) ||
        referenceNode_ != nullptr)
        return;
    auto* reference = dynamic_cast<ReferenceNode*>(r.Target);
    if (reference == nullptr)
        throw Base::InvalidCastException("A reflection must be composed with a reference node.");
    // Raised before the field is set, so that handlers still see no reference node; the changed
    // event follows once the field, the subscription and the resolved state are all up to date.
    referenceChanging_.Raise(*this, Graphs::EventArgs::Empty());
    referenceNode_ = reference;
    // Without a name reference there is nothing to subscribe to, and the reflection counts as
    // unresolved.
    if (auto* names = reference->NameReferenceOrNull())
        targetChanged_ = names->TargetChanged([this](void*) { ReferenceReassigned(); });
    ReferenceReassigned();
    referenceChanged_.Raise(*this, Graphs::EventArgs::Empty());
    OnReferenceNodeAssigned();
}

void ReflectionNode::Unregister(const Graphs::Relation& r) {
    if (r.Source != this || !(r.Descriptor == ReferenceNode::ReflectionRelation()) ||
        referenceNode_ == nullptr || r.Target != referenceNode_)
        return;
    referenceChanging_.Raise(*this, Graphs::EventArgs::Empty());
    // The handler captures this, so the subscription is ended before the reference node is let go.
    targetChanged_.Dispose();
    referenceNode_ = nullptr;
    ReferenceReassigned();
    referenceChanged_.Raise(*this, Graphs::EventArgs::Empty());
    OnReferenceNodeAssigned();
}

// Resolved means that the name reference currently has a target. The flag is kept only in a
// modeling graph, and the drawing is invalidated only when the flag flips, not on every change of
// target.
void ReflectionNode::ReferenceReassigned() {
    Graphs::Graph* graph = GraphOrNull();
    if (graph == nullptr || !graph->IsModeling()) return;
    auto* names = referenceNode_ != nullptr ? referenceNode_->NameReferenceOrNull() : nullptr;
    const bool resolved = names != nullptr && names->Target() != nullptr;
    if (resolved == resolved_) return;
    resolved_ = resolved;
    if (IsAttached()) DiagramComponent().Invalidate();
}

void ReflectionNode::CreateReferenceNode() {
    auto reference = std::dynamic_pointer_cast<ReferenceNode>(ReferenceNodeFactory().Create());
    if (!reference)
        throw Base::InvalidCastException("The reference node factory must make reference nodes.");
    const Geometric::Point c{Left() + Width() / 2, Top() + Height() / 2};
    // A provisional place at the middle of the reflection, until the node is linked.
    reference->SetLeft(c.X);
    reference->SetTop(c.Y);
    AddTarget(ReferenceNode::ReflectionRelation(), *reference);
    // Centres the node above the reflection with a gap of 6, using the size it has once linked.
    // With a reflection at left 100, top 50, width 40 and a reference of 20 by 10, left is 100 +
    // 0.5 * 20 = 110 and top is 50 - 10 - 6 = 34.
    reference->SetLeft(Left() + 0.5 * (Width() - reference->Width()));
    reference->SetTop(Top() - reference->Height() - 6);
}

// ---- the creator ----

std::shared_ptr<ReflectionNode> ReferenceNodeCreator::Create(
    Graphs::Graph& graph, const Names::NameReference& r, Geometric::Point c,
    const Graphs::NodeFactory& referenceFactory, const Graphs::NodeFactory& reflectionFactory) {
    // Both products are checked before the graph is touched, so a wrong factory leaves it
    // unchanged.
    auto reflection = std::dynamic_pointer_cast<ReflectionNode>(reflectionFactory.Create());
    if (!reflection)
        throw Base::InvalidCastException("The reflection node factory must make reflection nodes.");
    auto reference = std::dynamic_pointer_cast<ReferenceNode>(referenceFactory.Create());
    if (!reference)
        throw Base::InvalidCastException("The reference node factory must make reference nodes.");
    auto* origin = dynamic_cast<NamedNode*>(r.Target());
    // Null when the reference has no target, when the target is not a named node, or when that
    // node has no binding node; all three take the plain layout below.
    BindingNode* binding = origin != nullptr ? origin->GetBindingNode() : nullptr;
    if (binding == nullptr) {
        reference->SetLocation({reflection->Center().X, reflection->Top() + reflection->Height() + 6});
    } else {
        reference->UnsafeCopyContents(*origin);
        reflection->UnsafeCopyContents(*binding);
    }
    // Set after the copying above, which could otherwise overwrite the dotted border.
    reflection->ShapeLayer().SetBorderStyle(Primitives::DashStyleModule::Dot());
    const Geometric::Point center = reflection->Center();
    // Both nodes move by the same offset, so their arrangement is kept. Center() is rounded, so
    // the result can be half a unit off: a true centre of 30.5 counts as 30, and for c.X = 100 the
    // shift of 70 puts it at 100.5.
    const double dx = c.X - center.X, dy = c.Y - center.Y;
    reflection->SetLocation({reflection->Left() + dx, reflection->Top() + dy});
    reference->SetLocation({reference->Left() + dx, reference->Top() + dy});
    // Drops any label text copied from the origin.
    reference->LabelLayer().SetText("");
    const Graphs::Relation relation(ReferenceNode::ReflectionRelation(), *reflection, *reference);
    Graphs::OperationScope<Graphs::Graph> scope(graph, Text("creating"), false);
    graph.Nodes().AddGraph({reflection, reference}, {relation});
    // Assigned only after the nodes have joined the graph: if that has bound the reference, the
    // path goes through its callbacks, which set the label and the origin relation. Otherwise it
    // waits as the pending path.
    reference->AssignPath(r.Path());
    scope.End();
    return reflection;
}

}  // namespace Corvanta::Diagrams::Nodes
