/*
 * Implements the behaviour a node has by itself and routes the rest to the graph it belongs to.
 * Attachment, selection and prototype state are not set here directly: the setters ask the graph's
 * collections to make the change, and the Trigger methods tell the node's hooks and subscribers
 * about it. Logging and operations also pass through to the graph, but only for a model node; a
 * prototype or a node without a graph ignores them. Relation events go from the node to its graph,
 * and Trace walks the relations, leaving temporary marks on the nodes.
 */
#include "diagrams/graph/Node.h"

#include <utility>

#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Graphs {

using Base::Exception;
using Operations::OperationLevel;

// The node's own handling of its relation and load events is called by
// whoever raises them, ahead of the events' subscribers, rather than
// subscribed: four handlers on every node were four event blocks and four
// handles each, a good share of what a large diagram allocates.
Node::Node(std::string id) : id_(std::move(id)), relations_(*this) {}

// Relations point to their ends with plain pointers, so one left in another node's list would
// dangle once this node is gone.
Node::~Node() {
    relations_.DetachAll();
}

// The defaults from here to EquivalentContents suit a node without contents of its own: nothing is
// written, read or copied, and two such nodes compare as equivalent.
void Node::WriteContents(Xml::XmlWriter&) const {}
bool Node::ReadInnerContents(Xml::XmlReader&) {
    return false;
}

// Turns the bool of ReadInnerContents into a reader result, with false becoming a skip. It
// captures the plain this pointer, so the node must be kept alive by others; ReadContents does so
// through self.
XmlReader<Unit> Node::InnerContentsReader() {
    return XmlReader<Unit>([this](XmlStream& s) {
        return ReadInnerContents(s) ? XmlResult<Unit>::NewSuccessWithEffect(Unit{})
                                    : XmlResult<Unit>::Skip();
    });
}

// The node has to be owned by a shared pointer already, or shared_from_this throws. The reader
// yields this same node, filled in place.
XmlReader<NodePtr> Node::ReadContents() {
    NodePtr self = shared_from_this();
    return XmlReaderModule::Map([self](Unit) { return self; },
                                XmlReaderModule::Contents(InnerContentsReader()));
}
void Node::UnsafeCopyContents(const Node&) {}
bool Node::EquivalentContents(const Node&) const {
    return true;
}

// Only the source end tells the graph, so a relation reported to both ends is announced once. The
// ends must share one graph or both have none; if just one has a graph, or the two differ, this
// throws before anything is invalidated. The invalidation and the node's own hook run for either
// end.
void Node::OnRelationEvent(const RelationEventArgs& e, bool added) {
    const Relation& r = e.GetRelation();
    if (r.Source == this) {
        Graph* s = r.Source->graph_;
        Graph* t = r.Target->graph_;
        if (s != nullptr && s == t) {
            if (added)
                s->TriggerRelationAdded(e);
            else
                s->TriggerRelationRemoved(e);
        } else if (s != nullptr || t != nullptr) {
            throw Exception("Graph mismatch");
        }
    }
    InvalidateRelations();
    InvalidateBinding();
    if (added)
        OnRelationAdded(e);
    else
        OnRelationRemoved(e);
}

// Registers the node under its id, first as referenced and then as active; unloading undoes this
// in reverse. The context must be set before the event comes. The one reference added here is what
// CheckIds in the XML reader allows for when it counts.
void Node::OnLoadedEvent() {
    if (activeCtx_ == nullptr) throw Exception("Unset context");
    activeCtx_->AddReference(id_, shared_from_this());
    activeCtx_->AddActivity(id_, shared_from_this());
}

void Node::OnUnloadedEvent() {
    if (activeCtx_ == nullptr) throw Exception("Unset context");
    activeCtx_->RemoveActivity(id_);
    activeCtx_->RemoveReference(id_);
}

// Leaves the old graph before it joins the new one, each time through the collection that matches
// the prototype state. The field graph_ is not assigned here. The local shared pointer keeps the
// node alive between removal and adding, when the old graph may have held the last one.
void Node::SetGraph(Graph* graph) {
    if (graph == graph_) return;
    NodePtr self = shared_from_this();
    if (graph_ != nullptr) {
        if (prototype_)
            graph_->Prototypes().Remove(*this);
        else
            graph_->Nodes().Remove(*this);
    }
    if (graph != nullptr) {
        if (prototype_)
            graph->Prototypes().AddRange({self});
        else
            graph->Nodes().AddRange({self});
    }
}

// Works in one direction only: false takes the node out of its graph, while true on a detached
// node throws, because no graph is given to attach it to.
void Node::SetIsAttached(bool value) {
    if (value == attached_) return;
    if (value) throw Exception("The node must be attached to the graph");
    SetGraph(nullptr);
}

// Selection is kept by the graph, in separate collections for prototypes and model nodes, so a
// node without a graph throws even when the value would not change.
void Node::SetIsSelected(bool value) {
    if (graph_ == nullptr) throw Exception("The graph is not set");
    if (value == selected_) return;
    NodePtr self = shared_from_this();
    if (prototype_) {
        if (value)
            graph_->SelectedPrototypes().AddRange({self});
        else
            graph_->SelectedPrototypes().Remove(*this);
    } else {
        if (value)
            graph_->SelectedNodes().AddRange({self});
        else
            graph_->SelectedNodes().Remove(*this);
    }
}

// A prototype can become a model node, but not the other way round. Setting the present value
// again does nothing, provided there is a graph.
void Node::SetIsPrototype(bool value) {
    if (graph_ == nullptr) throw Exception("The graph is not set");
    if (value == prototype_) return;
    if (value) throw Exception("Cannot become prototype");
    graph_->Nodes().AddPrototypeRange({shared_from_this()});
}

// Needs no graph, unlike selection: the flag is set right here, between the two hooks.
void Node::SetIsContoured(bool value) {
    if (value == contoured_) return;
    OnContouredChanging(EventArgs::Empty());
    contoured_ = value;
    OnContouredChanged(EventArgs::Empty());
}

void Node::SetBinding(NodeBindingPtr binding) {
    // Bindings are compared by value as well as by pointer, so an equal one raises no events and
    // the old object is kept.
    const bool same = binding == binding_ || (binding && binding_ && *binding == *binding_);
    if (same) return;
    bindingChanging_.Raise(*this, EventArgs::Empty());
    binding_ = std::move(binding);
    bindingChanged_.Raise(*this, EventArgs::Empty());
}

ISolution* Node::SolutionOrNull() const {
    return graph_ != nullptr && !prototype_ ? graph_->SolutionOrNull() : nullptr;
}

// In all these pairs the subscribers come first on a changing event and the node's own hook first
// on a changed event. Subscribers thus act before the node prepares for the change and after it
// has adapted to it.
void Node::TriggerAttachedChanging(const EventArgs& e) {
    attachedChanging_.Raise(*this, e);
    OnAttachedChanging(e);
}
void Node::TriggerAttachedChanged(const EventArgs& e) {
    OnAttachedChanged(e);
    attachedChanged_.Raise(*this, e);
}
void Node::TriggerRelatedChanging(const EventArgs& e) {
    relatedChanging_.Raise(*this, e);
    OnRelatedChanging(e);
}
void Node::TriggerRelatedChanged(const EventArgs& e) {
    OnRelatedChanged(e);
    relatedChanged_.Raise(*this, e);
}
void Node::TriggerSelectedChanging(const EventArgs& e) {
    selectedChanging_.Raise(*this, e);
    OnSelectedChanging(e);
}
void Node::TriggerSelectedChanged(const EventArgs& e) {
    OnSelectedChanged(e);
    selectedChanged_.Raise(*this, e);
}
void Node::TriggerPrototypeChanging(const EventArgs& e) {
    prototypeChanging_.Raise(*this, e);
    OnPrototypeChanging(e);
}
void Node::TriggerPrototypeChanged(const EventArgs& e) {
    OnPrototypeChanged(e);
    prototypeChanged_.Raise(*this, e);
}

// Logging goes to the graph only for a model node.
bool Node::IsLogging(OperationLevel level) const {
    return graph_ != nullptr && !prototype_ && graph_->IsLogging(level);
}
// Without a graph to ask, or as a prototype, the node counts as interactive, whereas IsLogging and
// IsRecording answer false in the same case.
bool Node::IsInteractive() const {
    return graph_ == nullptr || prototype_ || graph_->IsInteractive();
}
bool Node::IsRecording() const {
    return graph_ != nullptr && !prototype_ && graph_->IsRecording();
}
Actions::IActionLogger& Node::RootLogger() {
    return graph_ != nullptr && !prototype_ ? graph_->RootLogger() : *this;
}
// The graph is looked up anew on each call, so a suspension and its resumption, or the begin and
// end of an operation, must find the node in the same graph and the same prototype state.
void Node::SuspendLogging(OperationLevel level) {
    if (graph_ != nullptr && !prototype_) graph_->SuspendLogging(level);
}
void Node::ResumeLogging(OperationLevel level) {
    if (graph_ != nullptr && !prototype_) graph_->ResumeLogging(level);
}
void Node::Log(std::shared_ptr<Operations::ISourceOperation> operation) {
    if (graph_ != nullptr && !prototype_) graph_->Log(std::move(operation));
}
void Node::Log(std::shared_ptr<Actions::IAction> action) {
    // Actions pass only while the graph logs at the inner level; source operations are handed to
    // the graph without this test.
    if (graph_ != nullptr && !prototype_ && graph_->IsInnerLogging())
        graph_->Log(std::move(action));
}
void Node::BeginOperation(const std::string& text, bool append) {
    if (graph_ != nullptr && !prototype_) graph_->BeginOperation(text, append);
}
void Node::EndOperation(bool prepend) {
    if (graph_ != nullptr && !prototype_) graph_->EndOperation(prepend);
}
void Node::CancelOperation() {
    if (graph_ != nullptr && !prototype_) graph_->CancelOperation();
}

void Node::AddTarget(const RelationDescriptor& descriptor, Node& target) {
    Relation(descriptor, *this, target).Add();
}

void Node::RemoveTarget(const RelationDescriptor& descriptor, Node& target) {
    (void)Relation(descriptor, *this, target).Remove();
}

// Announces the node at the other end of the binding to the graph as bound. Nothing happens
// without a binding or a graph, or while the binding is delayed or isolated. A binding that names
// this node at neither end throws.
void Node::InvalidateBinding() {
    if (!binding_ || bindingDelayed_ || binding_->IsIsolated()) return;
    if (graph_ == nullptr) return;
    Node* other;
    if (binding_->SourceNode() == this)
        other = binding_->TargetNode();
    else if (binding_->TargetNode() == this)
        other = binding_->SourceNode();
    else
        throw Exception("Invalid binding.");
    graph_->TriggerNodeRangeBound(NodeRangeEventArgs({other->shared_from_this()}));
}

namespace {

// True when both ends are prototypes or both are model nodes; a trace does not cross from one kind
// to the other.
bool SameState(const Relation& r) {
    return r.Source->IsPrototype() == r.Target->IsPrototype();
}

// One node being expanded: the next relation to look at and the ends of the
// accepted relation still to visit (source first, then target).
struct Frame {
    Node* node;
    std::size_t next = 0;
    Node* pending[2] = {nullptr, nullptr};
    // 2 means that no end is pending and the next relation is due; 0 and 1 index the end to visit
    // next.
    int pendingAt = 2;
};

}  // namespace

// Walks with an explicit stack, so a long chain of nodes cannot exhaust the call stack. The marks
// live on the nodes, and finish finds them again through the relations, so the relations must stay
// unchanged during a trace.
void Node::Trace(const std::vector<Node*>& nodes, ITracer& tracer) {
    // The order of visits is that of a depth-first recursion: a node's
    // relations in list order, each accepted relation's source subtree
    // before its target's.
    auto start = [&](Node* root) {
        std::vector<Frame> stack;
        auto enter = [&](Node* n) {
            if (n->traced_) return;
            // Marked before the tracer is asked, so a node it refuses is not offered again by
            // another path.
            n->traced_ = true;
            if (!tracer.Trace(*n)) return;
            stack.push_back(Frame{n});
        };
        enter(root);
        while (!stack.empty()) {
            // The frame is reached by index because enter may push and reallocate the stack, which
            // would invalidate a reference.
            std::size_t top = stack.size() - 1;
            if (stack[top].pendingAt < 2) {
                Node* p = stack[top].pending[stack[top].pendingAt++];
                if (p != nullptr) enter(p);
                continue;
            }
            Node* n = stack[top].node;
            if (stack[top].next >= n->relations_.Count()) {
                stack.pop_back();
                continue;
            }
            Relation r = n->relations_[stack[top].next++];
            if (!SameState(r) || !tracer.Trace(*n, r)) continue;
            // The end being expanded is left out. For an outgoing relation pending becomes
            // {nullptr, target}, for an incoming one {source, nullptr}, and for a relation of a
            // node to itself both stay null.
            stack[top].pending[0] = r.Source != n ? r.Source : nullptr;
            stack[top].pending[1] = r.Target != n ? r.Target : nullptr;
            stack[top].pendingAt = 0;
        }
    };
    // Clears the marks by the same walk without asking the tracer. It also follows relations the
    // tracer refused, but goes on only through marked nodes, so it reaches what start marked.
    auto finish = [](Node* root) {
        std::vector<Frame> stack;
        auto enter = [&](Node* n) {
            if (!n->traced_) return;
            n->traced_ = false;
            stack.push_back(Frame{n});
        };
        enter(root);
        while (!stack.empty()) {
            std::size_t top = stack.size() - 1;
            if (stack[top].pendingAt < 2) {
                Node* p = stack[top].pending[stack[top].pendingAt++];
                if (p != nullptr) enter(p);
                continue;
            }
            Node* n = stack[top].node;
            if (stack[top].next >= n->relations_.Count()) {
                stack.pop_back();
                continue;
            }
            const Relation& r = n->relations_[stack[top].next++];
            if (!SameState(r)) continue;
            stack[top].pending[0] = r.Source != n ? r.Source : nullptr;
            stack[top].pending[1] = r.Target != n ? r.Target : nullptr;
            stack[top].pendingAt = 0;
        }
    };
    // The marks are cleared on both ways out; left set after an exception, they would make the
    // next trace pass these nodes over.
    try {
        for (Node* n : nodes) start(n);
    } catch (...) {
        for (Node* n : nodes) finish(n);
        throw;
    }
    for (Node* n : nodes) finish(n);
}

}  // namespace Corvanta::Diagrams::Graphs
