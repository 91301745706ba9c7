#pragma once
// Deleting and copying follow the relations of the nodes the user acts on:
// the parts of a composite, an aggregated node that nothing else holds and
// so on go along.  Both trace from the given nodes, asking a list of tracers
// (node kinds put their own at the front at start-up) whether to go on at
// every node and relation, and collect operations that they apply after the
// trace.
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Graphs {

// Whether a node belongs to the set the user acts on.
using NodeIndicator = std::function<bool(const Node&)>;

class IDeletingOperation {
public:
    virtual ~IDeletingOperation() = default;
    virtual void Apply() = 0;
};

// Removes its nodes with their relations.  A node put in later goes to the
// front of the list.
class NodeRangeDeletingOperation : public IDeletingOperation {
public:
    NodeRangeDeletingOperation(Graph& graph, NodePtr first, bool prototype)
        : graph_(&graph), prototype_(prototype) {
        reversed_.push_back(std::move(first));
    }
    void Apply() override;
    void PutFirst(NodePtr node) { reversed_.push_back(std::move(node)); }
    // The nodes, the last one put in first.
    NodeRange Nodes() const { return NodeRange(reversed_.rbegin(), reversed_.rend()); }

private:
    Graph* graph_;
    bool prototype_;
    // Kept back to front, so that putting a node first costs nothing.
    NodeRange reversed_;
};

class DeletingContext {
public:
    DeletingContext(Graph& graph, bool prototype) : graph_(&graph), prototype_(prototype) {}
    Graph& GetGraph() const noexcept { return *graph_; }
    bool IsPrototype() const noexcept { return prototype_; }
    // Puts the node at the front of the last appended range operation, or
    // appends a new one.
    void Append(Node& node);
    std::vector<std::shared_ptr<IDeletingOperation>>& PrependedOperations() { return prepended_; }
    std::vector<std::shared_ptr<IDeletingOperation>>& AppendedOperations() { return appended_; }

private:
    Graph* graph_;
    bool prototype_;
    std::vector<std::shared_ptr<IDeletingOperation>> prepended_;
    std::vector<std::shared_ptr<IDeletingOperation>> appended_;
};

class IDeletingTracer {
public:
    virtual ~IDeletingTracer() = default;
    virtual bool Delete(DeletingContext& context, const NodeIndicator& indicator, Node& node) = 0;
    virtual bool Delete(DeletingContext& context, const NodeIndicator& indicator, Node& node,
                        const Relation& relation) = 0;
};

class DeletingTracer : public IDeletingTracer {
public:
    // Follows compositions both ways, an aggregation from its source only
    // when nothing outside the deleted set holds the target, an additive
    // relation from its source, an association from its target, never a
    // reference.
    bool Delete(DeletingContext& context, const NodeIndicator& indicator, Node& node,
                const Relation& relation) override;
    using IDeletingTracer::Delete;

    static bool IsAggregationDeletable(const NodeIndicator& indicator, Node& node,
                                       const Relation& relation);
    // Whether the present end of a relation that lost its other end must go.
    static bool Delete(const RelationDescriptor& descriptor, Node* source, Node* target);
};

namespace DeletingManager {
void PrependTracer(std::shared_ptr<IDeletingTracer> tracer);
// The tracers in the order they are consulted.
const std::vector<std::shared_ptr<IDeletingTracer>>& Tracers();
void Delete(Graph& graph, const std::vector<Node*>& nodes, const NodeIndicator& indicator,
            bool prototype);
}  // namespace DeletingManager

// The copies made so far, in the order they were made.
class NodeCopies {
public:
    bool Contains(const Node& node) const { return index_.count(&node) != 0; }
    Node* CopyOf(const Node& node) const;
    void Add(Node& node, NodePtr copy);
    // Forgets the copy of node (a tracer that made one it no longer needs);
    // false when there is none.
    bool Remove(const Node& node);
    std::vector<NodePtr> Values() const;

private:
    std::unordered_map<const Node*, std::size_t> index_;
    std::vector<std::pair<Node*, NodePtr>> entries_;
};

class ICopyingOperation {
public:
    virtual ~ICopyingOperation() = default;
    virtual void Apply(NodeCopies& copies, std::vector<Relation>& relations) = 0;
};

class ICopyingContext {
public:
    virtual ~ICopyingContext() = default;
    virtual void Ignore(const Relation& relation) = 0;
    virtual void Prepend(std::shared_ptr<ICopyingOperation> operation) = 0;
    virtual void Append(std::shared_ptr<ICopyingOperation> operation) = 0;
};

class ICopyingTracer {
public:
    virtual ~ICopyingTracer() = default;
    virtual bool Copy(ICopyingContext& context, const NodeIndicator& indicator, Node& node) = 0;
    virtual bool Copy(ICopyingContext& context, const NodeIndicator& indicator, Node& node,
                      const Relation& relation) = 0;
};

class CopyingTracer : public ICopyingTracer {
public:
    // Follows every relation but a reference from its source; from its
    // target a composition or an additive relation, an aggregation when the
    // node is in the set, never an association or a reference.
    bool Copy(ICopyingContext& context, const NodeIndicator& indicator, Node& node,
              const Relation& relation) override;
    using ICopyingTracer::Copy;
    static bool IsAggregationCopyable(const NodeIndicator& indicator, const Node& node);
};

// Copies one node with its factory and the relations to nodes copied before.
class NodeCopyingOperation : public ICopyingOperation {
public:
    explicit NodeCopyingOperation(Node& node) : node_(&node) {}
    void Apply(NodeCopies& copies, std::vector<Relation>& relations) override;

private:
    Node* node_;
};

namespace CopyingManager {
void PrependTracer(std::shared_ptr<ICopyingTracer> tracer);
// The tracers in the order they are consulted.
const std::vector<std::shared_ptr<ICopyingTracer>>& Tracers();
// The copies (new ids, the sources' contents) and the relations among them.
std::pair<std::vector<NodePtr>, std::vector<Relation>> Copy(Graph& graph,
                                                            const std::vector<Node*>& nodes,
                                                            const NodeIndicator& indicator);
}  // namespace CopyingManager

}  // namespace Corvanta::Diagrams::Graphs
