#pragma once
// The four membership views of a graph: its nodes, selected nodes,
// prototypes and selected prototypes.  They store nothing: membership is
// the node's own state and the order is that of the graph's linked sets.
// They are the only way to add, remove, select and deselect nodes; every
// change is a range operation over the graph's triggers.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Graphs {

// A relation that lost one end: exactly one of the two nodes is present.
struct CutRelation {
    RelationDescriptor Descriptor;
    Node* Source;
    Node* Target;
};

class NodeCollectionBase {
public:
    explicit NodeCollectionBase(Graph& graph) : graph_(&graph) {}
    NodeCollectionBase(const NodeCollectionBase&) = delete;
    NodeCollectionBase& operator=(const NodeCollectionBase&) = delete;
    Graph& GetGraph() const noexcept { return *graph_; }
    bool IsReadOnly() const noexcept { return false; }

protected:
    Graph* graph_;
};

class NodeCollection : public NodeCollectionBase {
public:
    using NodeCollectionBase::NodeCollectionBase;

    bool Contains(const Node& node) const;
    std::size_t Count() const;
    std::vector<Node*> ToVector() const;

    void AddRange(const NodeRange& nodes);
    void AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations);
    void AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations,
                  const std::vector<CutRelation>& exclusion);
    void AddPrototypeRange(const NodeRange& prototypes);
    bool Remove(Node& node);
    void RemoveRange(const NodeRange& nodes);
    void RemoveGraph(const NodeRange& nodes);
    void Clear();
    void Select();

    // has-id and node-of-id over this collection.
    std::pair<std::function<bool(const std::string&)>, std::function<Node*(const std::string&)>>
    Transform() const;
    void Bind(const NodeRange& others, Graph& otherGraph, bool othersAreSource);
    void Unbind(const NodeRange& nodes, Graph& graph, bool nodesAreSource);
};

class SelectedNodeCollection : public NodeCollectionBase {
public:
    using NodeCollectionBase::NodeCollectionBase;
    bool Contains(const Node& node) const;
    std::size_t Count() const;
    std::vector<Node*> ToVector() const;
    void AddRange(const NodeRange& nodes);
    bool Remove(Node& node);
    void RemoveSeq(const NodeRange& nodes);
    void Clear();
    // Deletes the selected nodes.
    void Delete();
};

class PrototypeCollection : public NodeCollectionBase {
public:
    using NodeCollectionBase::NodeCollectionBase;
    bool Contains(const Node& node) const;
    std::size_t Count() const;
    std::vector<Node*> ToVector() const;
    void Add(Node& node);
    void AddRange(const NodeRange& nodes);
    void AddGraph(const NodeRange& nodes, const std::vector<Relation>& relations);
    bool Remove(Node& node);
    void RemoveRange(const NodeRange& nodes);
    void RemoveGraph(const NodeRange& nodes);
    void Clear();
};

class SelectedPrototypeCollection : public NodeCollectionBase {
public:
    using NodeCollectionBase::NodeCollectionBase;
    bool Contains(const Node& node) const;
    std::size_t Count() const;
    std::vector<Node*> ToVector() const;
    void AddRange(const NodeRange& nodes);
    bool Remove(Node& node);
    void RemoveSeq(const NodeRange& nodes);
    void Clear();
};

}  // namespace Corvanta::Diagrams::Graphs
