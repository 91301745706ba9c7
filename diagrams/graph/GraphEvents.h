#pragma once
// The arguments of the events of graphs and nodes.
#include <memory>
#include <string_view>
#include <vector>

namespace Corvanta::Diagrams::Graphs {

class Node;
class Graph;

// Nodes are shared: a graph, an undo operation or a view may each keep one.
using NodePtr = std::shared_ptr<Node>;
using NodeRange = std::vector<NodePtr>;

class EventArgs {
public:
    virtual ~EventArgs() = default;
    static const EventArgs& Empty();
};

// The range of nodes that a range trigger reports.  It keeps the nodes alive
// while the event runs.
class NodeRangeEventArgs : public EventArgs {
public:
    explicit NodeRangeEventArgs(NodeRange nodes) : nodes_(std::move(nodes)) {}
    const NodeRange& Nodes() const noexcept { return nodes_; }

private:
    NodeRange nodes_;
};

// The names of the operations that graph changes open.
enum class GraphMessage {
    NormalizingNodeRange = 0,
    AddingNodeRange = 1,
    AddingNodeGraph = 2,
    RemovingNodeRange = 3,
    RemovingNodeGraph = 4,
    RelatingNodeRange = 5,
    UnrelatingNodeRange = 6,
};

// "AddingNodeRange" and so on.
std::string_view ToString(GraphMessage message);

}  // namespace Corvanta::Diagrams::Graphs
