/*
 * Changes and lists a graph's nodes, selected nodes, prototypes and selected prototypes. The
 * collections keep no list of their own: membership is read from a node's flags and graph pointer,
 * and listings copy the graph's linked sets. Changes run the graph's range triggers in a fixed
 * order, with inner relations (both ends in the range) and crossing ones handled at different
 * points between them. Adding or removing model nodes as a graph logs one outer operation inside a
 * scope and suspends inner logging, while the prototype counterparts log nothing here. Nodes can
 * also enter as prototypes and be turned into model nodes later.
 */
#include "diagrams/graph/NodeCollections.h"

#include <memory>
#include <unordered_map>

#include "basis/base/Errors.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphOperations.h"
#include "diagrams/graph/Scopes.h"

namespace Corvanta::Diagrams::Graphs {

using Base::Exception;
using Base::InvalidOperationException;
using Operations::OperationLevel;

namespace {

// The range tag: one fresh key put into the tags of every node of a set,
// taken out again on every exit.
class RangeTag {
public:
    // The key's address is unique while the tag lives, so several range tags can mark the same
    // node at once. A node listed twice is recorded once, because the second emplace fails.
    explicit RangeTag(const NodeRange& nodes) : key_(std::make_unique<char>()) {
        for (const auto& n : nodes)
            if (n->Tags().emplace(key_.get(), key_.get()).second) tagged_.push_back(n);
    }
    RangeTag(const RangeTag&) = delete;
    RangeTag& operator=(const RangeTag&) = delete;
    // Runs before the members are destroyed, so the key's address cannot have been reused yet.
    // tagged_ owns its nodes, so they can still be untagged after leaving their graph.
    ~RangeTag() {
        for (const auto& n : tagged_) n->Tags().erase(key_.get());
    }
    bool Has(const Node& n) const { return n.Tags().count(key_.get()) != 0; }
    bool IsInner(const Relation& r) const { return Has(*r.Source) && Has(*r.Target); }

private:
    std::unique_ptr<char> key_;
    NodeRange tagged_;
};

std::vector<Node*> Raw(const NodeRange& nodes) {
    std::vector<Node*> raw;
    raw.reserve(nodes.size());
    for (const auto& n : nodes) raw.push_back(n.get());
    return raw;
}

// Takes ownership of the listed nodes, so that they outlive their removal from the graph while a
// range operation still works on them.
NodeRange Shared(const std::vector<Node*>& nodes) {
    NodeRange shared;
    shared.reserve(nodes.size());
    for (Node* n : nodes) shared.push_back(n->shared_from_this());
    return shared;
}

// A snapshot: callers can change the set afterwards without disturbing their own loop.
std::vector<Node*> Listed(const NodeLinkedSet& set) {
    std::vector<Node*> out;
    out.reserve(set.Count());
    for (Node* n : set) out.push_back(n);
    return out;
}

// Each relation of the tagged nodes once: at its source when that is
// tagged, else at its target.
std::vector<Relation> RelationsOf(const NodeRange& nodes, const RangeTag& tag) {
    // With A and B tagged, A->B is taken at A and skipped at B, while X->A with X untagged is
    // taken at A. The relations are copied because callers remove them from the nodes while
    // walking the result.
    std::vector<Relation> out;
    for (const auto& n : nodes)
        for (const Relation& r : n->Relations())
            if (r.Source == n.get() || !tag.Has(*r.Source)) out.push_back(r);
    return out;
}

// A relation may cross the edge of the range, but one with neither end in it is refused. Callers
// run this before they change the graph.
void CheckRelations(const std::vector<Relation>& relations, const RangeTag& tag) {
    for (const Relation& r : relations)
        if (!tag.Has(*r.Source) && !tag.Has(*r.Target)) throw InvalidOperationException();
}

// Changes an inner relation while its ends are between the load and add triggers, or between the
// remove and unload triggers. The ends must not log outer operations themselves at that point, so
// an end that does makes this throw before the change. The graph logs the relation in their place.
void GuardedChange(Graph& graph, const Relation& r, bool add) {
    if (r.Source->IsLogging(OperationLevel::OuterLevel) ||
        r.Target->IsLogging(OperationLevel::OuterLevel))
        throw InvalidOperationException();
    if (graph.IsLogging(OperationLevel::OuterLevel))
        graph.Log(std::make_shared<RelationOpSourceOperation>(
            r, add ? RelationOp::AddRelation : RelationOp::RemoveRelation, true, false));
    if (add)
        r.Source->Relations().Add(r);
    else
        r.Source->Relations().Remove(r);
}

// Removes the node through the collection's range removal, if it holds it.
template <class Collection>
bool RemoveOne(Collection& collection, Node& node,
               void (Collection::*removeRange)(const NodeRange&)) {
    // The temporary range below owns the node until the removal has finished. False means that the
    // node was no member and nothing was done.
    if (!collection.Contains(node)) return false;
    (collection.*removeRange)({node.shared_from_this()});
    return true;
}

// Deletes those of the nodes that the collection holds, with what the
// deleting manager takes along.
template <class Collection>
void DeleteContained(const Collection& collection, Graph& graph, const NodeRange& nodes,
                     bool prototypes) {
    // Nodes that the collection does not hold are skipped without an error. The list also owns the
    // nodes during the call, which keeps the raw pointers handed to the deleting manager valid.
    NodeRange contained;
    for (const auto& n : nodes)
        if (collection.Contains(*n)) contained.push_back(n);
    if (contained.empty()) return;
    // Lets the deleting manager tell the requested nodes from others it meets, without searching
    // the list.
    RangeTag tag(contained);
    DeletingManager::Delete(
        graph, Raw(contained), [&tag](const Node& n) { return tag.Has(n); }, prototypes);
}

}  // namespace

// ---- NodeCollection ----

bool NodeCollection::Contains(const Node& node) const {
    // A prototype of the same graph is not a member, so a node is never in this collection and in
    // the prototypes at once.
    return !node.IsPrototype() && node.GraphOrNull() == graph_;
}
std::size_t NodeCollection::Count() const {
    return graph_->InternalNodes().Count();
}
std::vector<Node*> NodeCollection::ToVector() const {
    return Listed(graph_->InternalNodes());
}

void NodeCollection::AddRange(const NodeRange& nodes) {
    if (nodes.empty()) return;
    Graph& g = *graph_;
    // Checked before the scope opens, so a refused range leaves no started operation behind.
    g.AssertNoGraph(nodes);
    OperationScope<Graph> scope(g, GraphMessage::AddingNodeRange);
    if (g.IsLogging(OperationLevel::OuterLevel))
        g.Log(std::make_shared<NodeOuterGraphOpSourceOperation>(
            std::vector<Relation>{}, NodeOuterGraphOp::AddGraph, nodes, g));
    {
        // The triggers run with inner logging suspended, as the outer operation above already
        // stands for the whole change. The block lifts the suspension before the scope ends.
        SuspensionScope<Graph> suspension(g, OperationLevel::InnerLevel);
        NodeRangeEventArgs e(nodes);
        g.TriggerNodeRangeLoaded(e);
        g.TriggerNodeRangeAdded(e);
    }
    scope.End();
}

// Adds nodes together with their relations. For nodes A and B, relations A->B and A->X, and X
// already in the graph, A->B is added before A and B join and A->X afterwards. Without relations
// this is a plain AddRange, which accepts an empty range; relations without nodes throw.
void NodeCollection::AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations) {
    if (relations.empty()) {
        AddRange(nodes);
        return;
    }
    if (nodes.empty()) throw InvalidOperationException();
    Graph& g = *graph_;
    // The tag is needed by the check and by both relation loops, so it must live to the end of the
    // method.
    RangeTag tag(nodes);
    CheckRelations(relations, tag);
    g.AssertNoGraph(nodes);
    OperationScope<Graph> scope(g, GraphMessage::AddingNodeGraph);
    if (g.IsLogging(OperationLevel::OuterLevel))
        g.Log(std::make_shared<NodeOuterGraphOpSourceOperation>(
            relations, NodeOuterGraphOp::AddGraph, nodes, g));
    {
        SuspensionScope<Graph> suspension(g, OperationLevel::InnerLevel);
        NodeRangeEventArgs e(nodes);
        g.TriggerNodeRangeLoaded(e);
        g.TriggerNodeRangeUnrelated(e);
        for (const Relation& r : relations)
            if (tag.IsInner(r)) GuardedChange(g, r, true);
        g.TriggerNodeRangeAdded(e);
        // Crossing relations bypass GuardedChange: their ends are in the graph by now and may log,
        // which GuardedChange would refuse.
        for (const Relation& r : relations)
            if (!tag.IsInner(r)) r.Source->Relations().Add(r);
        g.TriggerNodeRangeRelated(e);
    }
    scope.End();
}

void NodeCollection::AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations,
                              const std::vector<CutRelation>& exclusion) {
    if (exclusion.empty()) {
        AddGraph(nodes, relations);
        return;
    }
    // The nodes come in as prototypes first, so that the cuts can be applied before they become
    // model nodes. All of it runs in one outer scope, inside which the final AddPrototypeRange
    // opens its own.
    Graph& g = *graph_;
    OperationScope<Graph> scope(g, GraphMessage::AddingNodeGraph);
    g.Prototypes().AddGraph(nodes, relations);
    for (const CutRelation& cut : exclusion) {
        if (!DeletingTracer::Delete(cut.Descriptor, cut.Source, cut.Target)) continue;
        // A cut may lack its source, and then its target is the end to remove.
        Node* present = cut.Source != nullptr ? cut.Source : cut.Target;
        g.Prototypes().Remove(*present);
    }
    // Removing one node can take others along, so the survivors are found by looking at the whole
    // range again: a node that still has a graph was kept.
    NodeRange left;
    for (const auto& n : nodes)
        if (n->GraphOrNull() != nullptr) left.push_back(n);
    AddPrototypeRange(left);
    scope.End();
}

// Turns prototypes, and all prototypes reachable from them, into model nodes. Each range node is
// checked before the scope opens, so one that is no prototype of this graph stops the call before
// it changes anything.
void NodeCollection::AddPrototypeRange(const NodeRange& prototypes) {
    Graph& g = *graph_;
    for (const auto& n : prototypes)
        if (!g.Prototypes().Contains(*n)) throw Exception("Prototype required");
    OperationScope<Graph> scope(g, GraphMessage::NormalizingNodeRange);
    NodeRangeEventArgs e(prototypes);
    NodeRange listed;
    // Collects each reached node once and raises its normalizing event during the walk. Every
    // relation is accepted, but the trace stays among prototypes: from A alone, with A->B between
    // prototypes, both A and B are listed. The event arguments still carry just the range passed
    // in.
    struct Collect : ITracer {
        NodeRange* listed;
        const NodeRangeEventArgs* e;
        bool Trace(Node& node) override {
            listed->push_back(node.shared_from_this());
            node.TriggerNormalizing(*e);
            return true;
        }
        bool Trace(Node&, const Relation&) override { return true; }
    } collect;
    collect.listed = &listed;
    collect.e = &e;
    Node::Trace(Raw(prototypes), collect);
    // Gathered before the nodes leave the graph, because AddGraph needs them to restore the
    // relations. A->B between two prototypes is taken at A alone; M->A from a model node M is
    // taken at A, since M is not in the list.
    std::vector<Relation> relations;
    for (const auto& n : listed)
        for (const Relation& r : n->Relations())
            if (r.Source == n.get() || !r.Source->IsPrototype()) relations.push_back(r);
    for (const auto& n : listed) n->TriggerNormalized(e);
    // AddGraph asserts that its nodes have no graph, so they must leave the prototypes first. In
    // between, the list keeps them alive.
    g.Prototypes().RemoveRange(listed);
    AddGraph(listed, relations);
    scope.End();
}

bool NodeCollection::Remove(Node& node) {
    return RemoveOne(*this, node, &NodeCollection::RemoveRange);
}

// Goes through the deleting manager, which may take further nodes along and ignores nodes not held
// here. RemoveGraph instead takes out exactly the given nodes and asserts that they belong to this
// graph.
void NodeCollection::RemoveRange(const NodeRange& nodes) {
    DeleteContained(*this, *graph_, nodes, false);
}

// The reverse of AddGraph: crossing relations go while the nodes are still in the graph, then the
// nodes leave, and inner relations go last.
void NodeCollection::RemoveGraph(const NodeRange& nodes) {
    if (nodes.empty()) return;
    Graph& g = *graph_;
    g.AssertThisGraph(nodes);
    RangeTag tag(nodes);
    // Listed before anything changes, because the logged operation and both loops below need the
    // full set.
    std::vector<Relation> relations = RelationsOf(nodes, tag);
    OperationScope<Graph> scope(g, GraphMessage::RemovingNodeGraph);
    if (g.IsLogging(OperationLevel::OuterLevel))
        g.Log(std::make_shared<NodeOuterGraphOpSourceOperation>(
            relations, NodeOuterGraphOp::RemoveGraph, nodes, g));
    {
        SuspensionScope<Graph> suspension(g, OperationLevel::InnerLevel);
        NodeRangeEventArgs e(nodes);
        g.TriggerNodeRangeUnrelated(e);
        for (const Relation& r : relations)
            if (!tag.IsInner(r)) r.Source->Relations().Remove(r);
        g.TriggerNodeRangeRemoved(e);
        // Must follow the removed trigger, as GuardedChange throws for ends that still log through
        // the graph.
        for (const Relation& r : relations)
            if (tag.IsInner(r)) GuardedChange(g, r, false);
        g.TriggerNodeRangeRelated(e);
        g.TriggerNodeRangeUnloaded(e);
    }
    scope.End();
}

// The snapshot owns the nodes until RemoveGraph returns. With no nodes, no scope is opened and
// nothing is logged.
void NodeCollection::Clear() {
    RemoveGraph(Shared(ToVector()));
}

// Passes on just the nodes not yet selected, so the selection trigger does not run for the others,
// or at all when everything is selected.
void NodeCollection::Select() {
    NodeRange unselected;
    for (Node* n : ToVector())
        if (!n->IsSelected()) unselected.push_back(n->shared_from_this());
    graph_->SelectedNodes().AddRange(unselected);
}

// Gives an id test and an id lookup, to be called in that order: for an unknown id the lookup
// returns null with an active context but throws without one. Both functions hold raw pointers, so
// they must not outlive the collection or its nodes.
std::pair<std::function<bool(const std::string&)>, std::function<Node*(const std::string&)>>
NodeCollection::Transform() const {
    const NodeCollection* self = this;
    if (auto context = graph_->ActiveContext()) {
        // Searches the context at each call, so it sees later changes. An id may belong to another
        // kind of element or to a node outside this collection, and both count as not found.
        auto find = [context, self](const std::string& id) -> Node* {
            auto element = context->FindActive(id);
            auto* node = dynamic_cast<Node*>(element.get());
            return node != nullptr && self->Contains(*node) ? node : nullptr;
        };
        return {[find](const std::string& id) { return find(id) != nullptr; }, find};
    }
    // Without a context the ids are indexed once, and nodes added later are not seen. Two nodes
    // with the same id throw here. Both returned functions share the one map.
    auto byId = std::make_shared<std::unordered_map<std::string, Node*>>();
    for (Node* n : ToVector())
        if (!byId->emplace(n->Id(), n).second)
            throw Base::ArgumentException(
                "An item with the same key has already been added. Key: " + n->Id());
    return {[byId](const std::string& id) { return byId->count(id) != 0; },
            [byId](const std::string& id) -> Node* {
                auto it = byId->find(id);
                if (it == byId->end()) throw Base::KeyNotFoundException();
                return it->second;
            }};
}

// Pairs each given node with the node of the same id here. Nodes here without a counterpart among
// the others are not visited and keep their binding.
void NodeCollection::Bind(const NodeRange& others, Graph&, bool othersAreSource) {
    auto [hasId, nodeOfId] = Transform();
    for (const auto& otherPtr : others) {
        Node& other = *otherPtr;
        if (!hasId(other.Id())) {
            other.SetBinding(othersAreSource ? NodeBinding::NewIsolatedSourceNode(other, *graph_)
                                             : NodeBinding::NewIsolatedTargetNode(*graph_, other));
            continue;
        }
        Node& here = *nodeOfId(other.Id());
        Node& source = othersAreSource ? other : here;
        Node& target = othersAreSource ? here : other;
        NodeBindingTag tag;
        // The order decides the case: a delayed node is never compared, and relations are looked
        // at only after the contents have proved equivalent.
        if (here.BindingDelayed() || other.BindingDelayed()) {
            tag = NodeBindingTag::DelayedNodes;
        } else if (here.EquivalentContents(other)) {
            // Equal counts and a match here for each of the other's relations make the nodes
            // equivalent. If the other has B->C and B here has only B->D, the counts agree at 1,
            // but B->C is not contained, so the pair is tagged UnrelatedNodes.
            bool correspond = here.Relations().Count() == other.Relations().Count();
            for (const Relation& r : other.Relations()) {
                if (!correspond) break;
                Node* far = r.Source == &other ? r.Target : r.Source;
                if (!hasId(far->Id())) {
                    correspond = false;
                    break;
                }
                Node* farHere = nodeOfId(far->Id());
                // The relation is rebuilt with its direction kept. A relation from the node to
                // itself gets this side's node at both ends.
                Node* s = r.Source == &other ? &here : farHere;
                Node* t = r.Target == &other ? &here : farHere;
                correspond = Relation(r.Descriptor, s, t).IsContained();
            }
            tag = correspond ? NodeBindingTag::EquivalentNodes : NodeBindingTag::UnrelatedNodes;
        } else {
            tag = NodeBindingTag::InequivalentNodes;
        }
        // Both nodes share one binding, which lets Unbind reach the partner from either side.
        NodeBindingPtr binding = NodeBinding::NewPair(tag, source, target);
        here.SetBinding(binding);
        other.SetBinding(binding);
    }
}

// Undoes Bind for the nodes of one side; graph is the one those nodes belong to. Nodes without a
// binding are skipped.
void NodeCollection::Unbind(const NodeRange& nodes, Graph& graph, bool nodesAreSource) {
    for (const auto& n : nodes) {
        NodeBindingPtr binding = n->Binding();
        if (!binding) continue;
        switch (binding->Tag()) {
            case NodeBindingTag::IsolatedTargetNode:
                // An isolated target cannot lie on the source side. Nodes handled before the throw
                // stay unbound.
                if (nodesAreSource) throw Exception("Invalid binding.");
                n->SetBinding(nullptr);
                break;
            case NodeBindingTag::IsolatedSourceNode:
                if (!nodesAreSource) throw Exception("Invalid binding.");
                n->SetBinding(nullptr);
                break;
            // The given side loses its binding and its partner becomes isolated against graph.
            // Unbinding source a from the pair (a, b) clears a and gives b an IsolatedTargetNode
            // binding.
            default: {
                Node* source = binding->SourceNode();
                Node* target = binding->TargetNode();
                if (nodesAreSource) {
                    source->SetBinding(nullptr);
                    target->SetBinding(NodeBinding::NewIsolatedTargetNode(graph, *target));
                } else {
                    source->SetBinding(NodeBinding::NewIsolatedSourceNode(*source, graph));
                    target->SetBinding(nullptr);
                }
                break;
            }
        }
    }
}

// ---- SelectedNodeCollection ----

bool SelectedNodeCollection::Contains(const Node& node) const {
    return !node.IsPrototype() && node.IsSelected() && node.GraphOrNull() == graph_;
}
std::size_t SelectedNodeCollection::Count() const {
    return graph_->InternalSelectedNodes().Count();
}
std::vector<Node*> SelectedNodeCollection::ToVector() const {
    return Listed(graph_->InternalSelectedNodes());
}
void SelectedNodeCollection::AddRange(const NodeRange& nodes) {
    if (nodes.empty()) return;
    graph_->TriggerSelectedNodeRangeAdded(NodeRangeEventArgs(nodes));
}
bool SelectedNodeCollection::Remove(Node& node) {
    return RemoveOne(*this, node, &SelectedNodeCollection::RemoveSeq);
}
void SelectedNodeCollection::RemoveSeq(const NodeRange& nodes) {
    if (nodes.empty()) return;
    graph_->TriggerSelectedNodeRangeRemoved(NodeRangeEventArgs(nodes));
}
// Deselects without removing the nodes from the graph, unlike Delete below.
void SelectedNodeCollection::Clear() {
    RemoveSeq(Shared(ToVector()));
}
void SelectedNodeCollection::Delete() {
    // Works on a snapshot, since deleting nodes also changes the selection being read.
    graph_->Nodes().RemoveRange(Shared(ToVector()));
}

// ---- PrototypeCollection ----

bool PrototypeCollection::Contains(const Node& node) const {
    return node.IsPrototype() && node.GraphOrNull() == graph_;
}
std::size_t PrototypeCollection::Count() const {
    return graph_->InternalPrototypes().Count();
}
std::vector<Node*> PrototypeCollection::ToVector() const {
    return Listed(graph_->InternalPrototypes());
}
void PrototypeCollection::Add(Node& node) {
    AddRange({node.shared_from_this()});
}

// The prototyped trigger comes first, ahead of loading and adding. RemoveGraph ends with its
// counterpart.
void PrototypeCollection::AddRange(const NodeRange& nodes) {
    if (nodes.empty()) return;
    NodeRangeEventArgs e(nodes);
    graph_->TriggerNodeRangePrototyped(e);
    graph_->TriggerPrototypeRangeLoaded(e);
    graph_->TriggerPrototypeRangeAdded(e);
}

// Follows the order of NodeCollection::AddGraph after the extra prototyped step. Inner relations
// are added directly, because prototypes do not log and there is no operation to record.
void PrototypeCollection::AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations) {
    if (relations.empty()) {
        AddRange(nodes);
        return;
    }
    if (nodes.empty()) throw InvalidOperationException();
    Graph& g = *graph_;
    RangeTag tag(nodes);
    CheckRelations(relations, tag);
    NodeRangeEventArgs e(nodes);
    g.TriggerNodeRangePrototyped(e);
    g.TriggerPrototypeRangeLoaded(e);
    g.TriggerPrototypeRangeUnrelated(e);
    for (const Relation& r : relations)
        if (tag.IsInner(r)) r.Source->Relations().Add(r);
    g.TriggerPrototypeRangeAdded(e);
    for (const Relation& r : relations)
        if (!tag.IsInner(r)) r.Source->Relations().Add(r);
    g.TriggerPrototypeRangeRelated(e);
}

bool PrototypeCollection::Remove(Node& node) {
    return RemoveOne(*this, node, &PrototypeCollection::RemoveRange);
}

// The final argument tells the deleting manager to work on prototypes instead of model nodes.
void PrototypeCollection::RemoveRange(const NodeRange& nodes) {
    DeleteContained(*this, *graph_, nodes, true);
}

// Keeps the order of NodeCollection::RemoveGraph: crossing relations, nodes, inner relations. The
// unprototyped trigger must stay last, so that the earlier steps still see prototypes.
void PrototypeCollection::RemoveGraph(const NodeRange& nodes) {
    if (nodes.empty()) return;
    Graph& g = *graph_;
    g.AssertThisGraph(nodes);
    RangeTag tag(nodes);
    std::vector<Relation> relations = RelationsOf(nodes, tag);
    NodeRangeEventArgs e(nodes);
    g.TriggerPrototypeRangeUnrelated(e);
    for (const Relation& r : relations)
        if (!tag.IsInner(r)) r.Source->Relations().Remove(r);
    g.TriggerPrototypeRangeRemoved(e);
    for (const Relation& r : relations)
        if (tag.IsInner(r)) r.Source->Relations().Remove(r);
    g.TriggerPrototypeRangeRelated(e);
    g.TriggerPrototypeRangeUnloaded(e);
    g.TriggerNodeRangeUnprototyped(e);
}

void PrototypeCollection::Clear() {
    RemoveGraph(Shared(ToVector()));
}

// ---- SelectedPrototypeCollection ----

bool SelectedPrototypeCollection::Contains(const Node& node) const {
    // Selected prototypes are kept apart from selected model nodes, so a selected node is in
    // exactly one of the two selections of its graph.
    return node.IsPrototype() && node.IsSelected() && node.GraphOrNull() == graph_;
}
std::size_t SelectedPrototypeCollection::Count() const {
    return graph_->InternalSelectedPrototypes().Count();
}
std::vector<Node*> SelectedPrototypeCollection::ToVector() const {
    return Listed(graph_->InternalSelectedPrototypes());
}
void SelectedPrototypeCollection::AddRange(const NodeRange& nodes) {
    if (nodes.empty()) return;
    graph_->TriggerSelectedPrototypeRangeAdded(NodeRangeEventArgs(nodes));
}
bool SelectedPrototypeCollection::Remove(Node& node) {
    return RemoveOne(*this, node, &SelectedPrototypeCollection::RemoveSeq);
}
void SelectedPrototypeCollection::RemoveSeq(const NodeRange& nodes) {
    if (nodes.empty()) return;
    graph_->TriggerSelectedPrototypeRangeRemoved(NodeRangeEventArgs(nodes));
}
// The prototypes stay in the graph; an empty selection runs no trigger.
void SelectedPrototypeCollection::Clear() {
    RemoveSeq(Shared(ToVector()));
}

}  // namespace Corvanta::Diagrams::Graphs
