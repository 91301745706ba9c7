#pragma once
// The pairing of a node with its counterpart in a bound graph.  The same
// binding object is stored in both nodes of a pair.
#include <memory>
#include <string>

namespace Corvanta::Diagrams::Graphs {

class Node;
class Graph;

enum class NodeBindingTag {
    InnerGraphNodes = 0,
    EquivalentNodes = 1,
    InequivalentNodes = 2,
    UnrelatedNodes = 3,
    DelayedNodes = 4,
    IsolatedSourceNode = 5,
    IsolatedTargetNode = 6,
};

class NodeBinding {
public:
    // The two-node cases: the node of the source side, then of the target side.
    static std::shared_ptr<const NodeBinding> NewPair(NodeBindingTag tag, Node& source,
                                                      Node& target);
    static std::shared_ptr<const NodeBinding> NewIsolatedSourceNode(Node& source,
                                                                    Graph& targetGraph);
    static std::shared_ptr<const NodeBinding> NewIsolatedTargetNode(Graph& sourceGraph,
                                                                    Node& target);

    NodeBindingTag Tag() const noexcept { return tag_; }
    bool IsIsolated() const noexcept {
        return tag_ == NodeBindingTag::IsolatedSourceNode ||
               tag_ == NodeBindingTag::IsolatedTargetNode;
    }
    // The source-side and target-side nodes; null where the case has a graph.
    Node* SourceNode() const noexcept { return sourceNode_; }
    Node* TargetNode() const noexcept { return targetNode_; }
    Graph* OtherGraph() const noexcept { return graph_; }

    friend bool operator==(const NodeBinding&, const NodeBinding&) = default;
    std::string ToString() const;

    NodeBinding(NodeBindingTag tag, Node* source, Node* target, Graph* graph)
        : tag_(tag), sourceNode_(source), targetNode_(target), graph_(graph) {}

private:
    NodeBindingTag tag_;
    Node* sourceNode_;
    Node* targetNode_;
    Graph* graph_;
};

using NodeBindingPtr = std::shared_ptr<const NodeBinding>;

}  // namespace Corvanta::Diagrams::Graphs
