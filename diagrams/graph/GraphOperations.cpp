/*
 * Builds the undoable records of graph changes: events on ranges of nodes, nodes added or removed
 * with their relations, single relations, and graph properties. Each CreateUndoable makes a record
 * that holds ids and the values needed for replay, then takes references in the operation context,
 * which Dispose gives back. Redo and Undo look the elements up again by id in that context and
 * apply the change or its opposite. Nodes that come back into the graph are fetched by way of
 * those references, so replay has to happen before Dispose.
 */
#include "diagrams/graph/GraphOperations.h"

#include <unordered_map>
#include <unordered_set>

#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Node.h"

namespace Corvanta::Diagrams::Graphs {

using Operations::IOperationContext;
using Operations::IUndoableOperation;
using Operations::OperationLevel;
using Operations::OperationMode;
namespace Ctx = Operations::OperationContextModule;

namespace {

// The element must not be null, since the failure message reads its id. An element of another type
// ends the replay with an exception.
std::shared_ptr<Graph> AsGraph(const std::shared_ptr<Operations::IOperationElement>& e) {
    auto graph = std::dynamic_pointer_cast<Graph>(e);
    if (!graph) throw Base::InvalidOperationException("Expected a graph: " + e->Id());
    return graph;
}

NodePtr AsNode(const std::shared_ptr<Operations::IOperationElement>& e) {
    auto node = std::dynamic_pointer_cast<Node>(e);
    if (!node) throw Base::InvalidOperationException("Expected a node: " + e->Id());
    return node;
}

// Holds the references an undoable operation took and releases them once.
class Referencing : public IUndoableOperation {
public:
    // The flag is set before the loop, so a second call, even one made during the release, gives
    // nothing back twice.
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        for (const std::string& id : ids_) context_->RemoveReference(id);
    }

protected:
    // The record shares ownership of the context, so Dispose can still reach it later. The context
    // must already be owned by a shared_ptr, or shared_from_this throws.
    explicit Referencing(IOperationContext& context) : context_(context.shared_from_this()) {}
    void Reference(const std::string& id, std::shared_ptr<Operations::IOperationElement> e) {
        // The id is listed only after AddReference has returned, so Dispose never gives back a
        // reference that was refused.
        context_->AddReference(id, std::move(e));
        ids_.push_back(id);
    }
    IOperationContext& Context() const { return *context_; }

private:
    std::shared_ptr<IOperationContext> context_;
    std::vector<std::string> ids_;
    bool disposed_ = false;
};

// Takes the references of a graph and its nodes; on a failure half-way the
// references already taken are given back, so nothing stays pinned.
template <class Op>
std::shared_ptr<Op> Referenced(std::shared_ptr<Op> op, Graph& graph, const NodeRange& nodes,
                               IOperationContext&) {
    // References are taken after construction, not in the constructor: if one throws here, op is a
    // complete object and its Dispose can run.
    try {
        op->TakeReference(graph.Id(), graph.shared_from_this());
        for (const auto& n : nodes) op->TakeReference(n->Id(), n);
    } catch (...) {
        op->Dispose();
        throw;
    }
    return op;
}

// Replays a range change by firing the matching graph event; it does not itself add, remove or
// relate nodes. Its ids_ is separate from the private list of the base: for graph g with nodes a
// and b, the base lists g, a, b for release, while this one lists a, b for replay.
class NodeInnerRangeOpUndoable : public Referencing {
public:
    NodeInnerRangeOpUndoable(NodeInnerRangeOp op, const NodeRange& nodes, Graph& graph,
                             IOperationContext& context)
        : Referencing(context), op_(op), graphId_(graph.Id()) {
        for (const auto& n : nodes) ids_.push_back(n->Id());
    }
    void TakeReference(const std::string& id, std::shared_ptr<Operations::IOperationElement> e) {
        Reference(id, std::move(e));
    }
    void Redo(OperationLevel, OperationMode) override {
        // In both directions the flag is true exactly when the event to fire is the loaded one:
        // redo of LoadRange or undo of UnloadRange. The nodes are then fetched from the
        // references, in the other cases from the active elements.
        Replay(op_, op_ == NodeInnerRangeOp::LoadRange);
    }
    void Undo(OperationLevel, OperationMode) override {
        Replay(Opposite(op_), op_ == NodeInnerRangeOp::UnloadRange);
    }

private:
    static NodeInnerRangeOp Opposite(NodeInnerRangeOp op) {
        switch (op) {
            case NodeInnerRangeOp::LoadRange:
                return NodeInnerRangeOp::UnloadRange;
            case NodeInnerRangeOp::UnloadRange:
                return NodeInnerRangeOp::LoadRange;
            case NodeInnerRangeOp::AddRange:
                return NodeInnerRangeOp::RemoveRange;
            case NodeInnerRangeOp::RemoveRange:
                return NodeInnerRangeOp::AddRange;
            case NodeInnerRangeOp::RelateRange:
                return NodeInnerRangeOp::UnrelateRange;
            case NodeInnerRangeOp::UnrelateRange:
                return NodeInnerRangeOp::RelateRange;
        }
        // Reached only with a value that is none of the six enumerators.
        return op;
    }
    void Replay(NodeInnerRangeOp op, bool fromReferenced) {
        auto graph = AsGraph(Ctx::GetActive(Context(), graphId_));
        NodeRange nodes;
        // The whole range is resolved before the event fires, so a node that is missing or of the
        // wrong type throws before listeners hear of a partial range.
        for (const std::string& id : ids_)
            nodes.push_back(AsNode(fromReferenced ? Ctx::GetReferenced(Context(), id)
                                                  : Ctx::GetActive(Context(), id)));
        NodeRangeEventArgs e(std::move(nodes));
        switch (op) {
            case NodeInnerRangeOp::LoadRange:
                graph->TriggerNodeRangeLoaded(e);
                break;
            case NodeInnerRangeOp::UnloadRange:
                graph->TriggerNodeRangeUnloaded(e);
                break;
            case NodeInnerRangeOp::AddRange:
                graph->TriggerNodeRangeAdded(e);
                break;
            case NodeInnerRangeOp::RemoveRange:
                graph->TriggerNodeRangeRemoved(e);
                break;
            case NodeInnerRangeOp::RelateRange:
                graph->TriggerNodeRangeRelated(e);
                break;
            case NodeInnerRangeOp::UnrelateRange:
                graph->TriggerNodeRangeUnrelated(e);
                break;
        }
    }

    NodeInnerRangeOp op_;
    std::string graphId_;
    std::vector<std::string> ids_;
};

// A relation with its ends kept as ids, so that a replay can look each end up afresh and notice
// when one is gone.
struct RelationInfo {
    std::string sourceId;
    std::string targetId;
    RelationDescriptor descriptor;
};

// Replays the adding or removing of nodes together with their relations. Add and Remove both skip
// nodes that are already in the wanted state, and do nothing when the graph itself is not active.
// Places and relation orders are recorded for removals only, so for a recorded addition the
// restoring loops in Add have nothing to do.
class NodeOuterGraphOpUndoable : public Referencing {
public:
    NodeOuterGraphOpUndoable(NodeOuterGraphOp op, const NodeRange& nodes,
                             const std::vector<Relation>& relations, Graph& graph,
                             IOperationContext& context)
        : Referencing(context), op_(op), graphId_(graph.Id()) {
        for (const auto& n : nodes) ids_.push_back(n->Id());
        for (const Relation& r : relations)
            infos_.push_back(RelationInfo{r.Source->Id(), r.Target->Id(), r.Descriptor});
        // A node counts as much as 20 relations: 3 nodes with 4 relations weigh 20 * 3 + 4 = 64.
        weight_ = 20 * static_cast<int>(ids_.size()) + static_cast<int>(infos_.size());
        // The record is made before the nodes leave: where each stood, in
        // the graph's order, so that undoing puts them back there and the
        // saved diagram is the one before the removal.
        if (op == NodeOuterGraphOp::RemoveGraph) {
            std::unordered_set<const Node*> removed;
            for (const auto& n : nodes) removed.insert(n.get());
            Node* before = nullptr;
            // The predecessor moves on over removed nodes too. With the graph order A, B, C, D and
            // B and C removed, the places are B after A and C after B, so replaying them in this
            // order rebuilds the row.
            for (Node* n : graph.InternalNodes()) {
                if (removed.count(n) != 0)
                    places_.push_back(Place{n->Id(), before != nullptr ? before->Id() : std::string()});
                before = n;
            }
            // And the order of the relations of every node the removal
            // touches, which the save writes as it is.
            std::unordered_set<const Node*> touched;
            for (const Relation& r : relations) {
                touched.insert(r.Source);
                touched.insert(r.Target);
            }
            for (const auto& n : nodes) touched.insert(n.get());
            for (const Node* n : touched) {
                std::vector<RelationInfo> order;
                for (const Relation& r : n->Relations())
                    order.push_back(RelationInfo{r.Source->Id(), r.Target->Id(), r.Descriptor});
                // A single relation has no order to restore, so such nodes are left out.
                if (order.size() > 1) orders_.emplace_back(n->Id(), std::move(order));
            }
        }
    }
    void TakeReference(const std::string& id, std::shared_ptr<Operations::IOperationElement> e) {
        Reference(id, std::move(e));
    }
    int Weight() const override { return weight_; }
    void Redo(OperationLevel, OperationMode) override {
        if (op_ == NodeOuterGraphOp::AddGraph)
            Add();
        else
            Remove();
    }
    void Undo(OperationLevel, OperationMode) override {
        if (op_ == NodeOuterGraphOp::AddGraph)
            Remove();
        else
            Add();
    }

private:
    void Add() {
        IOperationContext& c = Context();
        if (!c.FindActive(graphId_)) return;
        NodeRange nodes;
        std::unordered_map<std::string, Node*> table;
        for (const std::string& id : ids_) {
            // A node that is already active stays out of the table too, so it is neither added
            // twice nor moved by the placing loop below.
            if (c.FindActive(id)) continue;
            NodePtr node = AsNode(Ctx::GetReferenced(c, id));
            table.emplace(id, node.get());
            nodes.push_back(std::move(node));
        }
        // Finds an end among the nodes coming back first, since these are not active yet, then
        // among the active ones. Null means the end is in neither.
        auto endOf = [&](const std::string& id) -> Node* {
            auto it = table.find(id);
            if (it != table.end()) return it->second;
            auto active = c.FindActive(id);
            return active ? AsNode(active).get() : nullptr;
        };
        std::vector<Relation> relations;
        std::vector<CutRelation> exclusions;
        // Only relations with at least one returning end matter. If A returns and B is active, A
        // to B is added again; if B cannot be found, it becomes a cut relation with A as source
        // and a null target. A relation between two nodes that do not return is dropped from the
        // replay.
        for (const RelationInfo& info : infos_) {
            const bool sIn = table.count(info.sourceId) != 0;
            const bool tIn = table.count(info.targetId) != 0;
            Node* s = endOf(info.sourceId);
            Node* t = endOf(info.targetId);
            if (s != nullptr && t != nullptr && (sIn || tIn))
                relations.emplace_back(info.descriptor, s, t);
            else if (sIn && t == nullptr)
                exclusions.push_back(CutRelation{info.descriptor, s, nullptr});
            else if (tIn && s == nullptr)
                exclusions.push_back(CutRelation{info.descriptor, nullptr, t});
        }
        auto graph = AsGraph(Ctx::GetActive(c, graphId_));
        // The nodes go in before the two loops below, which look up predecessors and relation
        // holders among the active elements.
        graph->Nodes().AddGraph(nodes, relations, exclusions);
        // In the graph's former order, so that a node's predecessor is back
        // in place before the node goes after it.
        for (const Place& place : places_) {
            if (table.count(place.id) == 0) continue;
            Node* after = nullptr;
            // An empty predecessor leaves the pointer null, which puts the node first. If a named
            // predecessor is no longer active, the node stays where AddGraph put it.
            if (!place.after.empty()) {
                after = dynamic_cast<Node*>(c.FindActive(place.after).get());
                if (after == nullptr) continue;
            }
            graph->InternalPlaceAfter(*table.at(place.id), after);
        }
        for (const auto& [id, order] : orders_) {
            auto* node = dynamic_cast<Node*>(c.FindActive(id).get());
            if (node == nullptr) continue;
            // The key of a relation is its index in the recorded order. One that was not recorded
            // gets order.size(), higher than any recorded index: with three recorded, they get 0
            // to 2 and a newer one gets 3.
            node->Relations().InternalArrange([&order](const Relation& r) {
                for (std::size_t i = 0; i < order.size(); ++i)
                    if (order[i].descriptor == r.Descriptor && order[i].sourceId == r.Source->Id() &&
                        order[i].targetId == r.Target->Id())
                        return i;
                return order.size();
            });
        }
    }
    void Remove() {
        IOperationContext& c = Context();
        if (!c.FindActive(graphId_)) return;
        NodeRange nodes;
        // Nodes that have left the graph by other means are passed over. If none is left,
        // RemoveRange is still called, with an empty range.
        for (const std::string& id : ids_)
            if (auto active = c.FindActive(id)) nodes.push_back(AsNode(active));
        AsGraph(Ctx::GetActive(c, graphId_))->Nodes().RemoveRange(nodes);
    }

    struct Place {
        std::string id;
        std::string after;  // empty: the node was the graph's first
    };

    NodeOuterGraphOp op_;
    std::string graphId_;
    std::vector<std::string> ids_;
    std::vector<RelationInfo> infos_;
    // In the graph's order at the time of removal; Add depends on that order when it places one
    // returning node after another.
    std::vector<Place> places_;
    std::vector<std::pair<std::string, std::vector<RelationInfo>>> orders_;
    int weight_;
};

// Replays the adding or removing of one relation between two nodes. Both directions run through
// Apply, which builds the relation anew from the ids and the descriptor.
class RelationOpUndoable : public Referencing {
public:
    RelationOpUndoable(const Relation& r, RelationOp op, bool outer, bool inner,
                       std::size_t sourcePlace, std::size_t targetPlace, IOperationContext& context)
        : Referencing(context),
          outer_(outer),
          inner_(inner),
          targetId_(r.Target->Id()),
          sourceId_(r.Source->Id()),
          op_(op),
          descriptor_(r.Descriptor),
          sourcePlace_(sourcePlace),
          targetPlace_(targetPlace) {}
    void TakeReference(const std::string& id, std::shared_ptr<Operations::IOperationElement> e) {
        Reference(id, std::move(e));
    }
    void Redo(OperationLevel level, OperationMode) override {
        Apply(level, op_ == RelationOp::AddRelation);
    }
    void Undo(OperationLevel level, OperationMode) override {
        // Undo turns the direction round: a recorded removal gives true and adds the relation
        // back, a recorded addition gives false and removes it.
        Apply(level, op_ != RelationOp::AddRelation);
    }

private:
    void Apply(OperationLevel level, bool add) {
        // The level must match the flags exactly: with only inner_ set, nothing but InnerLevel is
        // accepted, and with both flags false, both InnerLevel and OuterLevel are refused. The
        // checks come first, so a wrong level throws before anything changes.
        if (inner_ != (level == OperationLevel::InnerLevel))
            throw Base::Exception("Illegal inner level");
        if (outer_ != (level == OperationLevel::OuterLevel))
            throw Base::Exception("Illegal outer level");
        IOperationContext& c = Context();
        // If either end fails the activity check for this level, the replay is skipped without an
        // error.
        if (!Ctx::checkActivity(level, sourceId_, c) || !Ctx::checkActivity(level, targetId_, c))
            return;
        // The shared pointers keep both ends alive until the replay of the relation is done.
        NodePtr s = AsNode(Ctx::GetActive(c, sourceId_));
        NodePtr t = AsNode(Ctx::GetActive(c, targetId_));
        Relation r(descriptor_, *s, *t);
        // Only the relation: a part orphaned by the recorded removal was
        // deleted in a step of its own, which the history replays in turn,
        // and taking back an added relation must not delete a part that
        // stood in the graph before it (the step that placed the part would
        // then find it gone, and its redo would bring it back for good).
        if (!add) {
            s->Relations().RemoveUnchecked(r);
            return;
        }
        s->Relations().Add(r);
        // A removal taken back: the relation where it stood, since the save
        // writes each node's relations in their order.
        if (op_ == RelationOp::RemoveRelation && sourcePlace_ != RelationEventArgs::NoPlace) {
            s->Relations().InternalPlace(r, sourcePlace_);
            // A relation from a node to itself stands in one list only, so it is placed once, at
            // sourcePlace_; a second call would move it to targetPlace_.
            if (t != s) t->Relations().InternalPlace(r, targetPlace_);
        }
    }

    bool outer_, inner_;
    std::string targetId_, sourceId_;
    RelationOp op_;
    RelationDescriptor descriptor_;
    // The relation's place in the list of each end, read only when a removal is undone.
    std::size_t sourcePlace_, targetPlace_;
};

// The graph property changes: set the new value on redo, the old on undo.
template <class T, class Set>
class GraphPropertyUndoable : public Referencing {
public:
    GraphPropertyUndoable(T oldValue, T newValue, Graph& graph, IOperationContext& context, Set set)
        : Referencing(context),
          old_(std::move(oldValue)),
          new_(std::move(newValue)),
          graphId_(graph.Id()),
          set_(set) {}
    void TakeReference(const std::string& id, std::shared_ptr<Operations::IOperationElement> e) {
        Reference(id, std::move(e));
    }
    void Redo(OperationLevel, OperationMode) override {
        set_(*AsGraph(Ctx::GetActive(Context(), graphId_)), new_);
    }
    void Undo(OperationLevel, OperationMode) override {
        set_(*AsGraph(Ctx::GetActive(Context(), graphId_)), old_);
    }

private:
    // Both values are stored whole, so a replay sets the property outright and does not depend on
    // its current value.
    T old_, new_;
    std::string graphId_;
    Set set_;
};

// Deduces the type of the setter, which a lambda's unnamed type requires. The empty node range
// means that only the graph is referenced.
template <class T, class Set>
std::shared_ptr<IUndoableOperation> PropertyUndoable(T oldValue, T newValue, Graph& graph,
                                                     IOperationContext& context, Set set) {
    auto op = std::make_shared<GraphPropertyUndoable<T, Set>>(
        std::move(oldValue), std::move(newValue), graph, context, set);
    return Referenced(op, graph, {}, context);
}

}  // namespace

std::shared_ptr<IUndoableOperation> NodeInnerRangeOpSourceOperation::CreateUndoable(
    IOperationContext& context) {
    auto op = std::make_shared<NodeInnerRangeOpUndoable>(op_, nodes_, *graph_, context);
    return Referenced(op, *graph_, nodes_, context);
}

std::shared_ptr<IUndoableOperation> NodeOuterGraphOpSourceOperation::CreateUndoable(
    IOperationContext& context) {
    auto op = std::make_shared<NodeOuterGraphOpUndoable>(op_, nodes_, relations_, *graph_, context);
    // Only the graph and the moved nodes are referenced. The far ends of relations that lead out
    // of the range are not, which is why Add has to cope with an end it cannot find.
    return Referenced(op, *graph_, nodes_, context);
}

std::shared_ptr<IUndoableOperation> RelationOpSourceOperation::CreateUndoable(
    IOperationContext& context) {
    auto op = std::make_shared<RelationOpUndoable>(relation_, op_, outer_, inner_, sourcePlace_,
                                                   targetPlace_, context);
    // The same giving back on failure as in Referenced, but for the two ends, with no graph
    // involved. For a relation from a node to itself the id is referenced twice and listed twice,
    // so Dispose releases it twice as well.
    try {
        op->TakeReference(relation_.Source->Id(), relation_.Source->shared_from_this());
        op->TakeReference(relation_.Target->Id(), relation_.Target->shared_from_this());
    } catch (...) {
        op->Dispose();
        throw;
    }
    return op;
}

std::shared_ptr<IUndoableOperation> GraphNameChangedSourceOperation::CreateUndoable(
    IOperationContext& context) {
    return PropertyUndoable(old_, new_, *graph_, context,
                            [](Graph& g, const Names::Name& n) { g.SetName(n); });
}

std::shared_ptr<IUndoableOperation> GraphDescriptionChangedSourceOperation::CreateUndoable(
    IOperationContext& context) {
    return PropertyUndoable(old_, new_, *graph_, context,
                            [](Graph& g, const std::string& d) { g.SetDescription(d); });
}

std::shared_ptr<IUndoableOperation> GraphPresentableChangedSourceOperation::CreateUndoable(
    IOperationContext& context) {
    // For a change from false to true, redo passes true to the setter and undo passes false.
    return PropertyUndoable(old_, new_, *graph_, context,
                            [](Graph& g, bool p) { g.SetIsPresentable(p); });
}

}  // namespace Corvanta::Diagrams::Graphs
