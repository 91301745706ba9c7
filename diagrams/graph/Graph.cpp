/*
 * Runs the changes of a graph over whole ranges of nodes and turns them into events, undo log
 * entries and hook calls. The public triggers only choose flags for a few private workers, which
 * serve nodes and prototypes alike. The constructor subscribes the graph to its own events, so
 * logging, binding and registration in the context happen when an event is raised. Loading needs a
 * live active context, and a change of id or context first unloads everything against the old one
 * and then loads it again.
 */
#include "diagrams/graph/Graph.h"

#include <utility>

#include "basis/base/Errors.h"
#include "diagrams/graph/GraphOperations.h"
#include "diagrams/graph/Scopes.h"

namespace Corvanta::Diagrams::Graphs {

using Base::Exception;
using Operations::OperationLevel;

const EventArgs& EventArgs::Empty() {
    static const EventArgs empty;
    return empty;
}

// The text becomes the name of the operation that BeginOperation opens. The views point at string
// literals, so they stay valid for the whole run.
std::string_view ToString(GraphMessage message) {
    switch (message) {
        case GraphMessage::NormalizingNodeRange:
            return "NormalizingNodeRange";
        case GraphMessage::AddingNodeRange:
            return "AddingNodeRange";
        case GraphMessage::AddingNodeGraph:
            return "AddingNodeGraph";
        case GraphMessage::RemovingNodeRange:
            return "RemovingNodeRange";
        case GraphMessage::RemovingNodeGraph:
            return "RemovingNodeGraph";
        case GraphMessage::RelatingNodeRange:
            return "RelatingNodeRange";
        case GraphMessage::UnrelatingNodeRange:
            return "UnrelatingNodeRange";
    }
    // Reached only by a value cast from outside the enumerators; the caller then gets an empty
    // name, not an exception.
    return "";
}

// The handlers capture this, and own_ keeps their subscriptions until the destructor clears them.
// Only ranges of nodes are hooked to LogRange here; the matching prototype events get no logging
// handler.
Graph::Graph(std::string id) : id_(std::move(id)) {
    own_.push_back(relationAdded_.Subscribe(
        [this](Graph&, const RelationEventArgs& e) { LogRelation(e, true); }));
    own_.push_back(relationRemoved_.Subscribe(
        [this](Graph&, const RelationEventArgs& e) { LogRelation(e, false); }));
    // Ties one event to one logged operation kind. The handler copies op, since it runs long after
    // this lambda has returned; the event is needed only while subscribing.
    auto logRange = [this](RangeEvent& event, NodeInnerRangeOp op) {
        own_.push_back(event.Subscribe([this, op](Graph&, const NodeRangeEventArgs& e) {
            LogRange(static_cast<int>(op), e);
        }));
    };
    logRange(nodeRangeLoaded_, NodeInnerRangeOp::LoadRange);
    logRange(nodeRangeUnloaded_, NodeInnerRangeOp::UnloadRange);
    logRange(nodeRangeAdded_, NodeInnerRangeOp::AddRange);
    logRange(nodeRangeRemoved_, NodeInnerRangeOp::RemoveRange);
    logRange(nodeRangeRelated_, NodeInnerRangeOp::RelateRange);
    logRange(nodeRangeUnrelated_, NodeInnerRangeOp::UnrelateRange);
    // Binding hangs on the same event as logging, so it happens inside AddedRange, after the nodes
    // are linked into the graph but before their selection and their changed hooks are handled.
    own_.push_back(nodeRangeAdded_.Subscribe(
        [this](Graph&, const NodeRangeEventArgs& e) { TriggerNodeRangeBound(e); }));
    own_.push_back(nodeRangeRemoved_.Subscribe(
        [this](Graph&, const NodeRangeEventArgs& e) { TriggerNodeRangeUnbound(e); }));
    // Raised at the end of LoadAll. The graph registers under its current id_, first as a
    // reference, then as an activity. shared_from_this needs the graph to be held by a shared_ptr,
    // which is why this cannot run in the constructor.
    own_.push_back(loaded_.Subscribe([this](Graph&, const EventArgs&) {
        auto context = activeCtx_.lock();
        if (!context) throw Exception("Unset context");
        context->AddReference(id_, shared_from_this());
        context->AddActivity(id_, shared_from_this());
    }));
    // The reverse order of loading: activity first, then reference. It looks the graph up by id_,
    // so it has to run before SetId stores the new id and before SetActiveContext replaces the
    // context.
    own_.push_back(unloaded_.Subscribe([this](Graph&, const EventArgs&) {
        auto context = activeCtx_.lock();
        if (!context) throw Exception("Unset context");
        context->RemoveActivity(id_);
        context->RemoveReference(id_);
    }));
}

// Subscriptions go first, so that no handler of the graph's is left while its nodes are being
// detached. No removal events are raised here.
Graph::~Graph() {
    own_.clear();
    // The nodes outlive the graph only as detached nodes.
    for (auto& node : owned_) {
        // These are plain pointers into the graph, its context and neighbouring nodes. A node that
        // someone else still holds would otherwise keep addresses of things that may already be
        // gone.
        node->graph_ = nullptr;
        node->activeCtx_ = nullptr;
        node->parent_ = nullptr;
        node->attached_ = false;
        node->nodeLinks_ = node->selectedNodeLinks_ = node->prototypeLinks_ =
            node->selectedPrototypeLinks_ = Node::Links{};
    }
}

// Changes the order alone: no event is raised and nothing is logged here. A null after means the
// front; a non-null one has to be in the graph as well.
void Graph::InternalPlaceAfter(Node& node, Node* after) {
    if (!nodes_.Contains(node) || (after != nullptr && !nodes_.Contains(*after))) return;
    internalNodes_.MoveAfter(node, after);
}

// With 5 owned nodes and n in slot 2, ahead 2 gives slot 4, while ahead 3 gives 5, which is past
// the end, so null. The graph check comes in because a detached node's ownedAt_ no longer says
// anything about this vector.
Node* Graph::InternalOwnedAhead(const Node& n, std::size_t ahead) const noexcept {
    const std::size_t at = n.ownedAt_ + ahead;
    return n.graph_ == this && at < owned_.size() ? owned_[at].get() : nullptr;
}

// The slot is read before the push, when the size equals the index the node is about to take.
// Disown and InternalOwnedAhead rely on owned_[node->ownedAt_] being that node.
void Graph::Own(const NodePtr& node) {
    node->ownedAt_ = owned_.size();
    owned_.push_back(node);
}

// Removes in constant time without keeping the order. With A, B, C, D and B removed, D moves from
// slot 3 to slot 1, its ownedAt_ becomes 1 and the vector shrinks to A, D, C.
void Graph::Disown(const Node& node) noexcept {
    // Copied because the assignment below may drop the last pointer to node, after which its
    // fields could not be read.
    const std::size_t at = node.ownedAt_;
    // A slot that does not hold this very node means the graph does not own it, and the call does
    // nothing.
    if (at >= owned_.size() || owned_[at].get() != &node) return;
    // The last node needs no move: it is simply popped.
    if (at + 1 != owned_.size()) {
        owned_[at] = std::move(owned_.back());
        owned_[at]->ownedAt_ = at;
    }
    owned_.pop_back();
}

// Called before the first hook or field change, so a range with one bad node is refused as a
// whole. An empty range passes.
void Graph::AssertNoGraph(const NodeRange& nodes) const {
    for (const auto& n : nodes)
        if (n->graph_ != nullptr) throw Exception("Invalid graph");
}

void Graph::AssertThisGraph(const NodeRange& nodes) const {
    for (const auto& n : nodes)
        if (n->graph_ != this) throw Exception("Invalid graph");
}

namespace {
// Goes by the node's own flag and keeps the order of the range. A node can carry that flag while
// it is outside a graph, so adding it also puts it into the selected set.
NodeRange SelectedOf(const NodeRange& nodes) {
    NodeRange selected;
    for (const auto& n : nodes)
        if (n->IsSelected()) selected.push_back(n);
    return selected;
}
}  // namespace

// Each phase finishes for the whole range before the next begins, so a hook on one node finds its
// companions in the same state. The order is: changing hooks, graph_ and ownership, activation,
// attached_, linking with its event, selection, changed hooks. Nodes must come without a graph.
void Graph::AddedRange(const NodeRangeEventArgs& e, bool prototypes) {
    const NodeRange& nodes = e.Nodes();
    AssertNoGraph(nodes);
    // Only nodes open an operation; it wraps the logging that the raised events cause. Prototypes
    // run the same phases without one.
    std::optional<OperationScope<Graph>> scope;
    if (!prototypes) scope.emplace(*this, GraphMessage::AddingNodeRange);
    // Read once, so that the changed and enter hooks at the end match the changing hooks even if a
    // handler replaces the solution in between.
    const bool solution = solution_ != nullptr;
    if (solution)
        for (const auto& n : nodes) n->TriggerSolutionChanging(e);
    for (const auto& n : nodes) n->TriggerGraphChanging(e);
    for (const auto& n : nodes) {
        n->graph_ = this;
        Own(n);
    }
    for (const auto& n : nodes) n->Activate();
    for (const auto& n : nodes) n->TriggerAttachedChanging(e);
    for (const auto& n : nodes) n->attached_ = true;
    if (prototypes) {
        OnPrototypeRangeAdding(e);
        // Linked before the event is raised, so listeners already find the range in the set.
        internalPrototypes_.AddRange(nodes);
        prototypeRangeAdded_.Raise(*this, e);
    } else {
        OnNodeRangeAdding(e);
        internalNodes_.AddRange(nodes);
        nodeRangeAdded_.Raise(*this, e);
    }
    // Selected nodes are linked after the full set got them, and RemovedRange unlinks them in the
    // opposite order, so the selected set does not run ahead of the full one. Listeners receive
    // new arguments with the selected nodes only.
    NodeRange selected = SelectedOf(nodes);
    if (!selected.empty()) {
        NodeRangeEventArgs args(std::move(selected));
        if (prototypes) {
            internalSelectedPrototypes_.AddRange(args.Nodes());
            selectedPrototypeRangeAdded_.Raise(*this, args);
        } else {
            internalSelectedNodes_.AddRange(args.Nodes());
            selectedNodeRangeAdded_.Raise(*this, args);
        }
    }
    for (const auto& n : nodes) n->TriggerAttachedChanged(e);
    for (const auto& n : nodes) n->TriggerGraphChanged(e);
    if (solution) {
        for (const auto& n : nodes) n->TriggerSolutionChanged(e);
        for (const auto& n : nodes) n->TriggerSolutionEnter(e);
    }
    // Closed before the last hook, so what OnNodeRangeAdded does falls outside this operation.
    if (scope) scope->End();
    if (prototypes)
        OnPrototypeRangeAdded(e);
    else
        OnNodeRangeAdded(e);
}

// Mirrors AddedRange: the nodes leave the solution first, and the selected set is emptied of them
// before the full set. The caller's range must hold shared pointers to the nodes, because the
// graph gives up its own ones on the way.
void Graph::RemovedRange(const NodeRangeEventArgs& e, bool prototypes) {
    const NodeRange& nodes = e.Nodes();
    AssertThisGraph(nodes);
    std::optional<OperationScope<Graph>> scope;
    if (!prototypes) scope.emplace(*this, GraphMessage::RemovingNodeRange);
    const bool solution = solution_ != nullptr;
    if (solution) {
        for (const auto& n : nodes) n->TriggerSolutionLeave(e);
        for (const auto& n : nodes) n->TriggerSolutionChanging(e);
    }
    for (const auto& n : nodes) n->TriggerGraphChanging(e);
    // Cleared before Deactivate and the removing hook, so code running there can no longer reach
    // the graph through the node, although the node is still linked in the sets.
    for (const auto& n : nodes) n->graph_ = nullptr;
    for (const auto& n : nodes) n->Deactivate();
    for (const auto& n : nodes) n->TriggerAttachedChanging(e);
    for (const auto& n : nodes) n->attached_ = false;
    if (prototypes)
        OnPrototypeRangeRemoving(e);
    else
        OnNodeRangeRemoving(e);
    NodeRange selected = SelectedOf(nodes);
    if (!selected.empty()) {
        NodeRangeEventArgs args(std::move(selected));
        if (prototypes) {
            internalSelectedPrototypes_.RemoveRange(args.Nodes());
            selectedPrototypeRangeRemoved_.Raise(*this, args);
        } else {
            internalSelectedNodes_.RemoveRange(args.Nodes());
            selectedNodeRangeRemoved_.Raise(*this, args);
        }
    }
    if (prototypes) {
        internalPrototypes_.RemoveRange(nodes);
        prototypeRangeRemoved_.Raise(*this, e);
    } else {
        internalNodes_.RemoveRange(nodes);
        nodeRangeRemoved_.Raise(*this, e);
    }
    // The range keeps the nodes alive; the graph no longer does.
    for (const auto& n : nodes) Disown(*n);
    for (const auto& n : nodes) n->TriggerAttachedChanged(e);
    for (const auto& n : nodes) n->TriggerGraphChanged(e);
    if (solution)
        for (const auto& n : nodes) n->TriggerSolutionChanged(e);
    if (scope) scope->End();
    if (prototypes)
        OnPrototypeRangeRemoved(e);
    else
        OnNodeRangeRemoved(e);
}

// Without a live context nothing happens; such nodes are loaded later by LoadAll, when a context
// is set. The local shared_ptr keeps the context alive through the phases, while the nodes store
// only a plain pointer to it.
void Graph::LoadRange(const NodeRangeEventArgs& e, bool prototypes) {
    auto context = activeCtx_.lock();
    if (!context) return;
    for (const auto& n : e.Nodes()) n->activeCtx_ = context.get();
    for (const auto& n : e.Nodes()) n->parent_ = this;
    for (const auto& n : e.Nodes()) n->TriggerLoaded(e);
    if (prototypes) {
        prototypeRangeLoaded_.Raise(*this, e);
        OnPrototypeRangeLoaded(e);
    } else {
        nodeRangeLoaded_.Raise(*this, e);
        OnNodeRangeLoaded(e);
    }
}

// Tells the graph's listeners first and the nodes next, while the nodes still have their parent
// and context, and only then clears both pointers. Loading goes the other way round: pointers,
// nodes, listeners.
void Graph::UnloadRange(const NodeRangeEventArgs& e, bool prototypes) {
    if (activeCtx_.expired()) return;
    (prototypes ? prototypeRangeUnloaded_ : nodeRangeUnloaded_).Raise(*this, e);
    for (const auto& n : e.Nodes()) n->TriggerUnloaded(e);
    for (const auto& n : e.Nodes()) n->parent_ = nullptr;
    for (const auto& n : e.Nodes()) n->activeCtx_ = nullptr;
    if (prototypes)
        OnPrototypeRangeUnloaded(e);
    else
        OnNodeRangeUnloaded(e);
}

// The flag and the linked set change together before any listener is told, so IsSelected and the
// set agree by then. No operation scope is opened here, unlike for adding or relating.
void Graph::SelectRange(const NodeRangeEventArgs& e, bool prototypes, bool select) {
    AssertThisGraph(e.Nodes());
    for (const auto& n : e.Nodes()) n->TriggerSelectedChanging(e);
    for (const auto& n : e.Nodes()) n->selected_ = select;
    NodeLinkedSet& set = prototypes ? internalSelectedPrototypes_ : internalSelectedNodes_;
    if (select)
        set.AddRange(e.Nodes());
    else
        set.RemoveRange(e.Nodes());
    if (prototypes)
        (select ? selectedPrototypeRangeAdded_ : selectedPrototypeRangeRemoved_).Raise(*this, e);
    else
        (select ? selectedNodeRangeAdded_ : selectedNodeRangeRemoved_).Raise(*this, e);
    for (const auto& n : e.Nodes()) n->TriggerSelectedChanged(e);
    if (prototypes) {
        if (select)
            OnSelectedPrototypeRangeAdded(e);
        else
            OnSelectedPrototypeRangeRemoved(e);
    } else {
        if (select)
            OnSelectedNodeRangeAdded(e);
        else
            OnSelectedNodeRangeRemoved(e);
    }
}

// The new related_ value is in place when the event is raised. For nodes that event also logs the
// change, which therefore lands inside the scope.
void Graph::RelateRange(const NodeRangeEventArgs& e, bool prototypes, bool relate) {
    std::optional<OperationScope<Graph>> scope;
    if (!prototypes)
        scope.emplace(*this,
                      relate ? GraphMessage::RelatingNodeRange : GraphMessage::UnrelatingNodeRange);
    for (const auto& n : e.Nodes()) n->TriggerRelatedChanging(e);
    for (const auto& n : e.Nodes()) n->related_ = relate;
    if (prototypes)
        (relate ? prototypeRangeRelated_ : prototypeRangeUnrelated_).Raise(*this, e);
    else
        (relate ? nodeRangeRelated_ : nodeRangeUnrelated_).Raise(*this, e);
    for (const auto& n : e.Nodes()) n->TriggerRelatedChanged(e);
    if (scope) scope->End();
    if (prototypes) {
        if (relate)
            OnPrototypeRangeRelated(e);
        else
            OnPrototypeRangeUnrelated(e);
    } else {
        if (relate)
            OnNodeRangeRelated(e);
        else
            OnNodeRangeUnrelated(e);
    }
}

// A node may change its kind only while it is in no graph; otherwise it would stay linked in the
// set of its former kind. The graph raises no event for this, just the node hooks and its own
// virtual hook.
void Graph::PrototypeRange(const NodeRangeEventArgs& e, bool prototype) {
    AssertNoGraph(e.Nodes());
    for (const auto& n : e.Nodes()) n->TriggerPrototypeChanging(e);
    for (const auto& n : e.Nodes()) n->prototype_ = prototype;
    for (const auto& n : e.Nodes()) n->TriggerPrototypeChanged(e);
    if (prototype)
        OnNodeRangePrototyped(e);
    else
        OnNodeRangeUnprototyped(e);
}

void Graph::TriggerNodeRangeLoaded(const NodeRangeEventArgs& e) {
    LoadRange(e, false);
}
void Graph::TriggerNodeRangeUnloaded(const NodeRangeEventArgs& e) {
    UnloadRange(e, false);
}
void Graph::TriggerNodeRangeAdded(const NodeRangeEventArgs& e) {
    AddedRange(e, false);
}
void Graph::TriggerNodeRangeRemoved(const NodeRangeEventArgs& e) {
    RemovedRange(e, false);
}
void Graph::TriggerNodeRangeRelated(const NodeRangeEventArgs& e) {
    RelateRange(e, false, true);
}
void Graph::TriggerNodeRangeUnrelated(const NodeRangeEventArgs& e) {
    RelateRange(e, false, false);
}
void Graph::TriggerNodeRangePrototyped(const NodeRangeEventArgs& e) {
    PrototypeRange(e, true);
}
void Graph::TriggerNodeRangeUnprototyped(const NodeRangeEventArgs& e) {
    PrototypeRange(e, false);
}
void Graph::TriggerSelectedNodeRangeAdded(const NodeRangeEventArgs& e) {
    SelectRange(e, false, true);
}
void Graph::TriggerSelectedNodeRangeRemoved(const NodeRangeEventArgs& e) {
    SelectRange(e, false, false);
}
void Graph::TriggerPrototypeRangeLoaded(const NodeRangeEventArgs& e) {
    LoadRange(e, true);
}
void Graph::TriggerPrototypeRangeUnloaded(const NodeRangeEventArgs& e) {
    UnloadRange(e, true);
}
void Graph::TriggerPrototypeRangeAdded(const NodeRangeEventArgs& e) {
    AddedRange(e, true);
}
void Graph::TriggerPrototypeRangeRemoved(const NodeRangeEventArgs& e) {
    RemovedRange(e, true);
}
void Graph::TriggerPrototypeRangeRelated(const NodeRangeEventArgs& e) {
    RelateRange(e, true, true);
}
void Graph::TriggerPrototypeRangeUnrelated(const NodeRangeEventArgs& e) {
    RelateRange(e, true, false);
}
void Graph::TriggerSelectedPrototypeRangeAdded(const NodeRangeEventArgs& e) {
    SelectRange(e, true, true);
}
void Graph::TriggerSelectedPrototypeRangeRemoved(const NodeRangeEventArgs& e) {
    SelectRange(e, true, false);
}

// The partner graph is the other end of the binding, and the flag tells it whether this graph is
// the source. A graph bound to itself would count as the source, as that end is tested first.
// Without a binding even the hook is skipped.
void Graph::TriggerNodeRangeBound(const NodeRangeEventArgs& e) {
    if (!binding_) return;
    if (binding_->Source == this)
        binding_->Target->Nodes().Bind(e.Nodes(), *this, true);
    else if (binding_->Target == this)
        binding_->Source->Nodes().Bind(e.Nodes(), *this, false);
    else
        throw Exception("Invalid binding.");
    // Runs after the partner has handled the range, so an override finds the binding work done.
    OnNodeRangeBound(e);
}

void Graph::TriggerNodeRangeUnbound(const NodeRangeEventArgs& e) {
    if (!binding_) return;
    if (binding_->Source == this)
        binding_->Target->Nodes().Unbind(e.Nodes(), *this, true);
    else if (binding_->Target == this)
        binding_->Source->Nodes().Unbind(e.Nodes(), *this, false);
    else
        throw Exception("Invalid binding.");
    OnNodeRangeUnbound(e);
}

// The event comes before the hook, so the graph's logging handler has been called by the time an
// override reacts.
void Graph::TriggerRelationAdded(const RelationEventArgs& e) {
    relationAdded_.Raise(*this, e);
    OnRelationAdded(e);
}

void Graph::TriggerRelationRemoved(const RelationEventArgs& e) {
    relationRemoved_.Raise(*this, e);
    OnRelationRemoved(e);
}

// Asks before building the operation, so with inner logging off no object is created. op is a
// NodeInnerRangeOp passed as int and cast back here.
void Graph::LogRange(int op, const NodeRangeEventArgs& e) {
    if (!IsLogging(OperationLevel::InnerLevel)) return;
    Log(std::make_shared<NodeInnerRangeOpSourceOperation>(static_cast<NodeInnerRangeOp>(op),
                                                          e.Nodes(), *this));
}

// Skips a relation with a prototype at either end. Inner logging wins over outer: with both levels
// on, the operation gets outer false and inner true; with only the outer on, outer true and inner
// false. The positions at both ends are recorded along with the relation.
void Graph::LogRelation(const RelationEventArgs& e, bool added) {
    const Relation& r = e.GetRelation();
    if (r.Source->IsPrototype() || r.Target->IsPrototype()) return;
    const bool inner = IsLogging(OperationLevel::InnerLevel);
    const bool outer = !inner && IsLogging(OperationLevel::OuterLevel);
    if (!inner && !outer) return;
    Log(std::make_shared<RelationOpSourceOperation>(
        r, added ? RelationOp::AddRelation : RelationOp::RemoveRelation, outer, inner,
        e.SourceAt(), e.TargetAt()));
}

bool Graph::IsLogging(OperationLevel level) const {
    auto r = register_.lock();
    return r != nullptr && r->IsLogging(level);
}
// The one query here that answers true without a register: a free-standing graph counts as
// interactive, though it neither logs nor records.
bool Graph::IsInteractive() const {
    auto r = register_.lock();
    return r == nullptr || r->IsInteractive();
}
bool Graph::IsRecording() const {
    auto r = register_.lock();
    return r != nullptr && r->ActionLogger().IsRecording();
}
// Falls back to the graph itself, so the caller gets a usable logger in either case. The reference
// does not keep the register alive.
Actions::IActionLogger& Graph::RootLogger() {
    auto r = register_.lock();
    return r != nullptr ? r->ActionLogger().RootLogger() : *this;
}
void Graph::SuspendLogging(OperationLevel level) {
    if (auto r = register_.lock()) r->SuspendLogging(level);
}
void Graph::ResumeLogging(OperationLevel level) {
    if (auto r = register_.lock()) r->ResumeLogging(level);
}
// The operation is dropped when the register is gone; the change itself still takes place.
void Graph::Log(std::shared_ptr<Operations::ISourceOperation> operation) {
    if (auto r = register_.lock()) r->Log(std::move(operation));
}
void Graph::Log(std::shared_ptr<Actions::IAction> action) {
    if (auto r = register_.lock()) r->LogAction(std::move(action));
}
void Graph::BeginOperation(GraphMessage message) {
    BeginOperation(std::string(ToString(message)), false);
}
void Graph::BeginOperation(const std::string& text, bool append) {
    if (auto r = register_.lock()) r->BeginOperation(text, append);
}
void Graph::EndOperation(bool prepend) {
    if (auto r = register_.lock()) r->EndOperation(prepend);
}
void Graph::CancelOperation() {
    if (auto r = register_.lock()) r->CancelOperation();
}

// Takes a snapshot with owning pointers. Handlers may then add or remove nodes during a walk
// without disturbing it or freeing a node still to be visited.
NodeRangeEventArgs Graph::AllOf(const NodeLinkedSet& set) const {
    NodeRange nodes;
    nodes.reserve(set.Count());
    for (Node* n : set) nodes.push_back(n->shared_from_this());
    return NodeRangeEventArgs(std::move(nodes));
}

// The graph signs off before its nodes do, the reverse of LoadAll. Both the old context and the
// old id must still be in place.
void Graph::UnloadAll() {
    unloaded_.Raise(*this, EventArgs::Empty());
    TriggerNodeRangeUnloaded(AllOf(internalNodes_));
    TriggerPrototypeRangeUnloaded(AllOf(internalPrototypes_));
}

void Graph::LoadAll() {
    TriggerNodeRangeLoaded(AllOf(internalNodes_));
    TriggerPrototypeRangeLoaded(AllOf(internalPrototypes_));
    loaded_.Raise(*this, EventArgs::Empty());
}

// Loading again moves the registration: going from "a" to "b" removes "a" from the context and
// then adds "b". A graph without a live context just stores the id.
void Graph::SetId(std::string id) {
    if (id == id_) return;
    // Remembered up front, so that unloading and loading stay paired.
    const bool loaded = !activeCtx_.expired();
    if (loaded) UnloadAll();
    id_ = std::move(id);
    if (loaded) LoadAll();
}

// An expired old context equals null here, so passing null then does nothing. A live one is
// unloaded before the pointer is replaced, because the unload steps look it up through activeCtx_;
// passing null stops after that.
void Graph::SetActiveContext(std::shared_ptr<Operations::IOperationContext> context) {
    if (context == activeCtx_.lock()) return;
    if (!activeCtx_.expired()) UnloadAll();
    activeCtx_ = context;
    if (context) LoadAll();
}

// A node added by a hook during the walk is not visited, while one removed is. The prototypes are
// collected after the nodes are done, so they include changes made by the node hooks.
void Graph::OnSolutionChanging(const EventArgs& e) {
    const NodeRangeEventArgs nodes = AllOf(internalNodes_);
    for (const auto& n : nodes.Nodes()) n->TriggerSolutionChanging(e);
    const NodeRangeEventArgs prototypes = AllOf(internalPrototypes_);
    for (const auto& n : prototypes.Nodes()) n->TriggerSolutionChanging(e);
}
void Graph::OnSolutionChanged(const EventArgs& e) {
    const NodeRangeEventArgs nodes = AllOf(internalNodes_);
    for (const auto& n : nodes.Nodes()) n->TriggerSolutionChanged(e);
    const NodeRangeEventArgs prototypes = AllOf(internalPrototypes_);
    for (const auto& n : prototypes.Nodes()) n->TriggerSolutionChanged(e);
}
void Graph::OnSolutionEnter(const EventArgs& e) {
    const NodeRangeEventArgs nodes = AllOf(internalNodes_);
    for (const auto& n : nodes.Nodes()) n->TriggerSolutionEnter(e);
    const NodeRangeEventArgs prototypes = AllOf(internalPrototypes_);
    for (const auto& n : prototypes.Nodes()) n->TriggerSolutionEnter(e);
}
void Graph::OnSolutionLeave(const EventArgs& e) {
    const NodeRangeEventArgs nodes = AllOf(internalNodes_);
    for (const auto& n : nodes.Nodes()) n->TriggerSolutionLeave(e);
    const NodeRangeEventArgs prototypes = AllOf(internalPrototypes_);
    for (const auto& n : prototypes.Nodes()) n->TriggerSolutionLeave(e);
}

Names::INameSpace* Graph::NameSpace() const {
    return solution_ ? solution_->ProjectNameSpace() : nullptr;
}

// The base graph has no collection of names below it; a kind of graph that has one must override
// this.
Names::INameCollection* Graph::Subnames() {
    throw Exception("The modeling diagram is expected");
}

// The sender leaves as a void* made from a Graph*, so a handler has to cast it back to Graph* and
// not to one of the bases, whose address may differ.
void Graph::OnNameProbing(Names::NameProbeArgs& args) {
    nameProbing_.Raise(this, args);
}
void Graph::OnNameChanging(const Names::NameChangeArgs& args) {
    nameChanging_.Invoke(this, args);
}
void Graph::OnNameChanged(const Names::NameChangeArgs& args) {
    nameChanged_.Invoke(this, args);
}

// Handlers of the probe may refuse the name, and then the call returns with nothing changed and
// nothing logged; a caller can tell by reading the name again. Setting the same name does not even
// ask.
void Graph::SetName(const Names::Name& name) {
    if (name == name_) return;
    Names::NameProbeArgs args(this, name_, name);
    OnNameProbing(args);
    if (!args.IsAccepted()) return;
    OnNameChanging(args);
    // Logged between the two notifications, with name_ still holding the old value that undoing
    // needs.
    Log(std::make_shared<GraphNameChangedSourceOperation>(name_, name, *this));
    name_ = name;
    OnNameChanged(args);
}

// Like SetName but without a probe, so it cannot be refused. Only the virtual hooks are told, as
// there is no event for the description.
void Graph::SetDescription(const std::string& description) {
    if (description == description_) return;
    OnDescriptionChanging(EventArgs::Empty());
    Log(std::make_shared<GraphDescriptionChangedSourceOperation>(description_, description, *this));
    description_ = description;
    OnDescriptionChanged(EventArgs::Empty());
}

// Tells listeners through events on both sides of the change; an unchanged value raises none.
void Graph::SetIsPresentable(bool value) {
    if (value == presentable_) return;
    presentableChanging_.Raise(*this, EventArgs::Empty());
    Log(std::make_shared<GraphPresentableChangedSourceOperation>(*this, presentable_, value));
    presentable_ = value;
    presentableChanged_.Raise(*this, EventArgs::Empty());
}

}  // namespace Corvanta::Diagrams::Graphs
