#pragma once
// Watches the prototype nodes of its graphs (the nodes being placed from
// the toolbox) and tells a derived watcher, through Initialize, the moment
// such a node is placed and becomes a normal node of its graph.
#include <memory>
#include <unordered_map>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Projects {

class NodeInitializator {
public:
    // The registered graphs, without duplicates, in registration order.
    class GraphCollection {
    public:
        explicit GraphCollection(NodeInitializator& owner) : owner_(&owner) {}
        std::size_t Count() const noexcept { return graphs_.size(); }
        auto begin() const noexcept { return graphs_.begin(); }
        auto end() const noexcept { return graphs_.end(); }
        void CopyTo(std::vector<std::shared_ptr<Diagrams::Graphs::Graph>>& target) const {
            target.insert(target.end(), graphs_.begin(), graphs_.end());
        }
        bool Contains(const Diagrams::Graphs::Graph* graph) const;
        // Nothing for a graph that is registered already.
        void Add(std::shared_ptr<Diagrams::Graphs::Graph> graph);
        // Nothing for a graph that is not registered.
        void Remove(const Diagrams::Graphs::Graph* graph);
        void AddRange(const std::vector<std::shared_ptr<Diagrams::Graphs::Graph>>& graphs);
        void RemoveRange(const std::vector<std::shared_ptr<Diagrams::Graphs::Graph>>& graphs);

    private:
        NodeInitializator* owner_;
        std::vector<std::shared_ptr<Diagrams::Graphs::Graph>> graphs_;
    };

    NodeInitializator() = default;
    NodeInitializator(const NodeInitializator&) = delete;
    NodeInitializator& operator=(const NodeInitializator&) = delete;
    virtual ~NodeInitializator();

    GraphCollection& Graphs() noexcept { return graphs_; }

    // Follows the graph's prototypes, those it has and those it gains.
    void RegisterGraph(Diagrams::Graphs::Graph& graph);
    void UnregisterGraph(Diagrams::Graphs::Graph& graph);

protected:
    // The base watches each node's Normalized event.
    virtual void RegisterRange(const Diagrams::Graphs::NodeRange& nodes);
    virtual void UnregisterRange(const Diagrams::Graphs::NodeRange& nodes);
    // A watched node became a normal node; the base does nothing.
    virtual void Initialize(Diagrams::Graphs::Node& node) { (void)node; }
    void PatternNormalized(Diagrams::Graphs::Node& sender) { Initialize(sender); }

private:
    struct GraphSubscriptions {
        Base::Subscription added, removed;
    };
    static Diagrams::Graphs::NodeRange PrototypesOf(Diagrams::Graphs::Graph& graph);

    // Declared first: the subscriptions go before the graphs are let go.
    GraphCollection graphs_{*this};
    std::unordered_map<const Diagrams::Graphs::Graph*, GraphSubscriptions> graphSubscriptions_;
    std::unordered_map<const Diagrams::Graphs::Node*, Base::Subscription> nodeSubscriptions_;
};

}  // namespace Corvanta::Projects
