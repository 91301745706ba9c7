/*
 * Deletes or copies a set of nodes together with what hangs on them. Registered tracers decide, by
 * relation type and by the end a relation is reached from, how far a trace spreads, and gather
 * operations in a context; these run only after tracing, so the graph is not changed while it is
 * walked. Deleting traces and applies once per tracer, each seeing the graph its predecessor left,
 * whereas copying lets the tracers share one context and applies everything at the end. The tracer
 * lists are shared by all calls and have the default tracer last.
 */
#include "diagrams/graph/DeletingManager.h"

#include <algorithm>
#include <optional>

#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/graph/Scopes.h"

namespace Corvanta::Diagrams::Graphs {

using Base::Exception;

// Removes the gathered nodes in a single RemoveGraph call, from the prototypes or from the graph's
// own nodes depending on how the context was made.
void NodeRangeDeletingOperation::Apply() {
    NodeRange nodes = Nodes();
    if (prototype_)
        graph_->Prototypes().RemoveGraph(nodes);
    else
        graph_->Nodes().RemoveGraph(nodes);
}

// Consecutive nodes are merged into one range operation so that they are removed together. If an
// operation of another kind was appended last, a new range is begun behind it, which keeps the
// order of the operations. The node must be owned by a shared_ptr for shared_from_this to work.
void DeletingContext::Append(Node& node) {
    if (!appended_.empty())
        if (auto* last = dynamic_cast<NodeRangeDeletingOperation*>(appended_.back().get())) {
            last->PutFirst(node.shared_from_this());
            return;
        }
    appended_.push_back(
        std::make_shared<NodeRangeDeletingOperation>(*graph_, node.shared_from_this(), prototype_));
}

namespace {

bool IsEnd(const Node& node, const Relation& r) {
    return r.Source == &node || r.Target == &node;
}

class DefaultDeletingTracer : public DeletingTracer {
public:
    // Accepts each node it is offered; the choice of relations is left to the base class, whose
    // overload this override would hide without the using declaration.
    bool Delete(DeletingContext& context, const NodeIndicator&, Node& node) override {
        context.Append(node);
        return true;
    }
    using DeletingTracer::Delete;
};

class DefaultCopyingTracer : public CopyingTracer {
public:
    // Prepended, so the plain copies are made before the operations that tracers append, which can
    // then look them up.
    bool Copy(ICopyingContext& context, const NodeIndicator&, Node& node) override {
        context.Prepend(std::make_shared<NodeCopyingOperation>(node));
        return true;
    }
    using CopyingTracer::Copy;
};

// Filled at start-up on the UI thread, read afterwards.
std::vector<std::shared_ptr<IDeletingTracer>>& DeletingTracers() {
    static std::vector<std::shared_ptr<IDeletingTracer>> tracers{
        std::make_shared<DefaultDeletingTracer>()};
    return tracers;
}

std::vector<std::shared_ptr<ICopyingTracer>>& CopyingTracers() {
    static std::vector<std::shared_ptr<ICopyingTracer>> tracers{
        std::make_shared<DefaultCopyingTracer>()};
    return tracers;
}

}  // namespace

// Tells whether deletion spreads from node across the relation. From the source it follows
// Composition and Additive, and Aggregation only if nothing else holds the target; from the target
// it follows Composition, Aggregation and Association. The source is checked first, so a relation
// from a node to itself counts as seen from its source.
bool DeletingTracer::Delete(DeletingContext&, const NodeIndicator& indicator, Node& node,
                            const Relation& relation) {
    const RelationType type = relation.Descriptor.Type();
    if (relation.Source == &node) {
        switch (type) {
            case RelationType::Composition:
            case RelationType::Additive:
                return true;
            case RelationType::Aggregation:
                return IsAggregationDeletable(indicator, *relation.Target, relation);
            case RelationType::Association:
            case RelationType::Reference:
                return false;
        }
    } else if (relation.Target == &node) {
        switch (type) {
            case RelationType::Composition:
            case RelationType::Aggregation:
            case RelationType::Association:
                return true;
            case RelationType::Additive:
            case RelationType::Reference:
                return false;
        }
    }
    throw Exception("Illegal relation");
}

// An aggregated node goes only if it is itself traced or accepted by the indicator, or if the
// nodes at the far ends of its other relations all are. A part aggregated by A and B thus survives
// the deletion of A alone, unless B is already traced or accepted by the indicator.
bool DeletingTracer::IsAggregationDeletable(const NodeIndicator& indicator, Node& node,
                                            const Relation& relation) {
    if (node.IsTraced() || indicator(node)) return true;
    if (!IsEnd(node, relation)) throw Exception("Illegal relation");
    for (const Relation& r : node.Relations()) {
        // The relation the trace arrived by must not count as another holder.
        if (r == relation) continue;
        if (!IsEnd(node, r)) throw Exception("Illegal relation");
        Node* other = r.Source == &node ? r.Target : r.Source;
        if (!other->IsTraced() && !indicator(*other)) return false;
    }
    return true;
}

// Decides from one end only: exactly one of source and target must be set, as both or neither ends
// in the exception. Given just the target, Aggregation allows deletion only when that node has no
// relations left.
bool DeletingTracer::Delete(const RelationDescriptor& descriptor, Node* source, Node* target) {
    const RelationType type = descriptor.Type();
    if (source != nullptr && target == nullptr) {
        return type == RelationType::Composition || type == RelationType::Aggregation ||
               type == RelationType::Association;
    }
    if (source == nullptr && target != nullptr) {
        switch (type) {
            case RelationType::Aggregation:
                return target->Relations().Count() == 0;
            case RelationType::Association:
            case RelationType::Reference:
                return false;
            case RelationType::Composition:
            case RelationType::Additive:
                return true;
        }
    }
    throw Exception("Illegal relation");
}

namespace DeletingManager {

// The newest tracer runs first. When deleting, its operations are therefore applied before the
// older tracers begin to trace.
void PrependTracer(std::shared_ptr<IDeletingTracer> tracer) {
    auto& tracers = DeletingTracers();
    tracers.insert(tracers.begin(), std::move(tracer));
}

// Refers to the live list, so a later PrependTracer invalidates iterators into it.
const std::vector<std::shared_ptr<IDeletingTracer>>& Tracers() { return DeletingTracers(); }

void Delete(Graph& graph, const std::vector<Node*>& nodes, const NodeIndicator& indicator,
            bool prototype) {
    std::optional<OperationScope<Graph>> scope;
    // Prototypes are deleted without an operation scope, so scope stays empty for them.
    if (!prototype) scope.emplace(graph, GraphMessage::RemovingNodeGraph);
    // A snapshot: a tracer prepended while deleting waits for the next call.
    auto tracers = DeletingTracers();
    for (const auto& tracer : tracers) {
        DeletingContext context(graph, prototype);
        // Node::Trace takes an ITracer, so this passes its calls on together with the context and
        // indicator of the current pass. It holds plain pointers, valid because the pass outlives
        // the trace.
        struct Adapter : ITracer {
            IDeletingTracer* tracer;
            DeletingContext* context;
            const NodeIndicator* indicator;
            bool Trace(Node& node) override { return tracer->Delete(*context, *indicator, node); }
            bool Trace(Node& node, const Relation& relation) override {
                return tracer->Delete(*context, *indicator, node, relation);
            }
        } adapter;
        adapter.tracer = tracer.get();
        adapter.context = &context;
        adapter.indicator = &indicator;
        Node::Trace(nodes, adapter);
        // DeletingContext::Append puts node removal among the appended operations, so prepended
        // ones still find the nodes in the graph.
        for (const auto& op : context.PrependedOperations()) op->Apply();
        for (const auto& op : context.AppendedOperations()) op->Apply();
    }
    // Reached only if the tracers and operations all succeeded; an exception leaves the function
    // without calling End.
    if (scope) scope->End();
}

}  // namespace DeletingManager

// index_ maps a source node to its position in entries_, which keeps the copies in the order they
// were added. A node without a copy gives null.
Node* NodeCopies::CopyOf(const Node& node) const {
    auto it = index_.find(&node);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

// The position is taken before the entry is appended, so it equals the old size. The node must not
// be present yet: emplace would keep the old position while entries_ still grew.
void NodeCopies::Add(Node& node, NodePtr copy) {
    index_.emplace(&node, entries_.size());
    entries_.emplace_back(&node, std::move(copy));
}

bool NodeCopies::Remove(const Node& node) {
    auto it = index_.find(&node);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing closes the gap, so later entries need new positions: removing entry 1 of 4 turns 2
    // and 3 into 1 and 2.
    for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
}

std::vector<NodePtr> NodeCopies::Values() const {
    std::vector<NodePtr> values;
    values.reserve(entries_.size());
    for (const auto& e : entries_) values.push_back(e.second);
    return values;
}

// Copying spreads from the source over all types but Reference. From the target it follows
// Composition and Additive, and Aggregation only when the indicator accepts node, the aggregated
// end; Association is not followed backwards.
bool CopyingTracer::Copy(ICopyingContext&, const NodeIndicator& indicator, Node& node,
                         const Relation& relation) {
    const RelationType type = relation.Descriptor.Type();
    if (relation.Source == &node) return type != RelationType::Reference;
    if (relation.Target == &node) {
        switch (type) {
            case RelationType::Composition:
            case RelationType::Additive:
                return true;
            case RelationType::Aggregation:
                return indicator(node);
            case RelationType::Association:
            case RelationType::Reference:
                return false;
        }
    }
    throw Exception("Illegal relation");
}

bool CopyingTracer::IsAggregationCopyable(const NodeIndicator& indicator, const Node& node) {
    return node.IsTraced() || indicator(node);
}

// Copies the node once, however many operations name it, and links the copy only to nodes already
// copied. A relation is thus added when its second end is copied: for A to B, copying A adds
// nothing and copying B adds the relation.
void NodeCopyingOperation::Apply(NodeCopies& copies, std::vector<Relation>& relations) {
    if (copies.Contains(*node_)) return;
    NodePtr copy = node_->Factory().Copy(*node_);
    Node* made = copy.get();
    // Registered before the relations are walked, so a relation from the node to itself finds this
    // copy and is kept, once.
    copies.Add(*node_, std::move(copy));
    for (const Relation& r : node_->Relations()) {
        if (r.Source == node_) {
            if (Node* t = copies.CopyOf(*r.Target)) relations.emplace_back(r.Descriptor, made, t);
        } else if (r.Target == node_) {
            if (Node* s = copies.CopyOf(*r.Source)) relations.emplace_back(r.Descriptor, s, made);
        }
    }
}

namespace CopyingManager {

void PrependTracer(std::shared_ptr<ICopyingTracer> tracer) {
    auto& tracers = CopyingTracers();
    tracers.insert(tracers.begin(), std::move(tracer));
}

const std::vector<std::shared_ptr<ICopyingTracer>>& Tracers() { return CopyingTracers(); }

// Returns the copies and the relations among them without adding either to the graph. The
// relations point to the copied nodes, so the returned nodes must be kept alive as long as the
// relations are used.
std::pair<std::vector<NodePtr>, std::vector<Relation>> Copy(Graph&, const std::vector<Node*>& nodes,
                                                            const NodeIndicator& indicator) {
    struct Context : ICopyingContext {
        std::vector<const Node*> ignoredNodes;
        std::vector<Relation> ignoredRelations;
        std::vector<std::shared_ptr<ICopyingOperation>> prepended, appended;
        void Ignore(const Relation& relation) override { ignoredRelations.push_back(relation); }
        void Prepend(std::shared_ptr<ICopyingOperation> op) override {
            prepended.push_back(std::move(op));
        }
        void Append(std::shared_ptr<ICopyingOperation> op) override {
            appended.push_back(std::move(op));
        }
    } context;
    auto tracers = CopyingTracers();
    for (const auto& tracer : tracers) {
        struct Adapter : ITracer {
            ICopyingTracer* tracer;
            Context* context;
            const NodeIndicator* indicator;
            bool Trace(Node& node) override {
                auto& in = context->ignoredNodes;
                if (std::find(in.begin(), in.end(), &node) != in.end()) return false;
                return tracer->Copy(*context, *indicator, node);
            }
            bool Trace(Node& node, const Relation& relation) override {
                auto& ir = context->ignoredRelations;
                // The context outlives the single pass, so a relation ignored by one tracer is
                // also refused for the tracers after it.
                if (std::find(ir.begin(), ir.end(), relation) != ir.end()) return false;
                return tracer->Copy(*context, *indicator, node, relation);
            }
        } adapter;
        adapter.tracer = tracer.get();
        adapter.context = &context;
        adapter.indicator = &indicator;
        Node::Trace(nodes, adapter);
    }
    NodeCopies copies;
    std::vector<Relation> relations;
    // Both lists work on the same copies and relations, so an appended operation can reach what
    // the prepended ones made.
    for (const auto& op : context.prepended) op->Apply(copies, relations);
    for (const auto& op : context.appended) op->Apply(copies, relations);
    return {copies.Values(), std::move(relations)};
}

}  // namespace CopyingManager

}  // namespace Corvanta::Diagrams::Graphs
