/*
 * Follows the prototype nodes of a set of graphs and calls Initialize when one of them raises
 * Normalized. Adding a graph to the collection subscribes to its present prototypes and to the
 * events that report later ones; removing it undoes both. The two subscription tables are keyed by
 * raw addresses, while the collection owns the graphs.
 */
#include "controls/project/NodeInitializator.h"

#include <algorithm>

namespace Corvanta::Projects {

using Diagrams::Graphs::Graph;
using Diagrams::Graphs::Node;
using Diagrams::Graphs::NodeRange;
using Diagrams::Graphs::NodeRangeEventArgs;

bool NodeInitializator::GraphCollection::Contains(const Graph* graph) const {
    return std::any_of(graphs_.begin(), graphs_.end(),
                       [graph](const auto& g) { return g.get() == graph; });
}

void NodeInitializator::GraphCollection::Add(std::shared_ptr<Graph> graph) {
    // Null and repeated graphs stop here, so RegisterGraph runs once for each stay in the
    // collection.
    if (!graph || Contains(graph.get())) return;
    graphs_.push_back(graph);
    owner_->RegisterGraph(*graph);
}

void NodeInitializator::GraphCollection::Remove(const Graph* graph) {
    auto at = std::find_if(graphs_.begin(), graphs_.end(),
                           [graph](const auto& g) { return g.get() == graph; });
    if (at == graphs_.end()) return;
    // The list may hold the last handle, and UnregisterGraph still reads the graph's prototypes
    // after the erase.
    std::shared_ptr<Graph> kept = *at;
    graphs_.erase(at);
    owner_->UnregisterGraph(*kept);
}

void NodeInitializator::GraphCollection::AddRange(const std::vector<std::shared_ptr<Graph>>& graphs) {
    for (const auto& g : graphs) Add(g);
}

void NodeInitializator::GraphCollection::RemoveRange(
    const std::vector<std::shared_ptr<Graph>>& graphs) {
    for (const auto& g : graphs) Remove(g.get());
}

NodeInitializator::~NodeInitializator() = default;

NodeRange NodeInitializator::PrototypesOf(Graph& graph) {
    NodeRange nodes;
    for (Node* n : graph.Prototypes().ToVector()) nodes.push_back(n->shared_from_this());
    return nodes;
}

void NodeInitializator::RegisterGraph(Graph& graph) {
    // Covers the prototypes already there; the range events below report later changes only.
    RegisterRange(PrototypesOf(graph));
    GraphSubscriptions& subs = graphSubscriptions_[&graph];
    subs.added = graph.PrototypeRangeAdded().Subscribe(
        [this](Graph&, const NodeRangeEventArgs& e) { RegisterRange(e.Nodes()); });
    subs.removed = graph.PrototypeRangeRemoved().Subscribe(
        [this](Graph&, const NodeRangeEventArgs& e) { UnregisterRange(e.Nodes()); });
}

void NodeInitializator::UnregisterGraph(Graph& graph) {
    // The range subscriptions go first, so no prototype can be registered again while the nodes
    // are released.
    graphSubscriptions_.erase(&graph);
    UnregisterRange(PrototypesOf(graph));
}

void NodeInitializator::RegisterRange(const NodeRange& nodes) {
    for (const auto& node : nodes) {
        // One entry per node: registering a node again replaces its subscription, so a single
        // erase is enough later.
        nodeSubscriptions_[node.get()] =
            node->Normalized().Subscribe([this](Node& sender, const Diagrams::Graphs::EventArgs&) {
                PatternNormalized(sender);
            });
    }
}

void NodeInitializator::UnregisterRange(const NodeRange& nodes) {
    // Erasing a node that is not in the table does nothing, so unknown nodes are harmless here.
    for (const auto& node : nodes) nodeSubscriptions_.erase(node.get());
}

}  // namespace Corvanta::Projects
