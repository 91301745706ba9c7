/*
 * Makes the bindings that record how a node matches a bound graph, either with a counterpart node
 * or with the whole graph where it has none, and renders them as text.
 */
#include "diagrams/graph/NodeBinding.h"

#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Node.h"

namespace Corvanta::Diagrams::Graphs {

NodeBindingPtr NodeBinding::NewPair(NodeBindingTag tag, Node& source, Node& target) {
    return std::make_shared<const NodeBinding>(tag, &source, &target, nullptr);
}

NodeBindingPtr NodeBinding::NewIsolatedSourceNode(Node& source, Graph& targetGraph) {
    return std::make_shared<const NodeBinding>(NodeBindingTag::IsolatedSourceNode, &source, nullptr,
                                               &targetGraph);
}

NodeBindingPtr NodeBinding::NewIsolatedTargetNode(Graph& sourceGraph, Node& target) {
    return std::make_shared<const NodeBinding>(NodeBindingTag::IsolatedTargetNode, nullptr, &target,
                                               &sourceGraph);
}

std::string NodeBinding::ToString() const {
    // Indexed by the tag's numeric value, so the order must follow NodeBindingTag.
    static const char* const kCases[] = {
        "InnerGraphNodes", "EquivalentNodes",    "InequivalentNodes", "UnrelatedNodes",
        "DelayedNodes",    "IsolatedSourceNode", "IsolatedTargetNode"};
    std::string text = kCases[static_cast<int>(tag_)];
    text += " (";
    // A side without a node shows the graph's id instead: source node a against graph g gives
    // "IsolatedSourceNode (a, g)".
    text += sourceNode_ != nullptr ? sourceNode_->Id() : graph_->Id();
    text += ", ";
    text += targetNode_ != nullptr ? targetNode_->Id() : graph_->Id();
    text += ")";
    return text;
}

}  // namespace Corvanta::Diagrams::Graphs
