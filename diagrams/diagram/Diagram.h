#pragma once
// The view model of one shown graph.  A Diagram follows the graph's node,
// prototype and selection ranges and keeps, for each of the four sets, a
// DiagramNodeCollection over a spatial index of the nodes' geometric
// components: every hit test and area query of the control is answered
// there, never from what was painted.
//
// The geometric collections and the bounding are made by the owner (the
// editor or the clipboard, through DiagramCollections) and must outlive the
// diagram.  Single-threaded (the UI thread).
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramComponent.h"
#include "diagrams/geometric/GeometricCollections.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Controls {

class Diagram;
class IDiagramPanel;

// A read-only view of one node set of a diagram.  Only the diagram changes
// it (InternalAddRange, InternalRemoveRange); Add, Remove and Clear fail
// with NotSupportedException.
class DiagramNodeCollection {
public:
    DiagramNodeCollection(Controls::Diagram& diagram, Geometric::IGeometricCollection& collection)
        : diagram_(&diagram), collection_(&collection) {}
    DiagramNodeCollection(const DiagramNodeCollection&) = delete;
    DiagramNodeCollection& operator=(const DiagramNodeCollection&) = delete;

    Controls::Diagram& Diagram() const noexcept { return *diagram_; }
    Geometric::IGeometricCollection& Collection() const noexcept { return *collection_; }

    std::size_t Count() const { return static_cast<std::size_t>(collection_->Count()); }
    bool IsReadOnly() const noexcept { return collection_->IsReadOnly(); }
    bool Contains(IDiagramNode& node) const;
    // The nodes in the collection's order (ascending Z).
    std::vector<IDiagramNode*> ToVector() const;
    void CopyTo(std::vector<IDiagramNode*>& array, std::size_t index) const;

    [[noreturn]] void Add(IDiagramNode& node);
    [[noreturn]] void Remove(IDiagramNode& node);
    [[noreturn]] void Clear();

    void InternalAddRange(const std::vector<IDiagramNode*>& nodes);
    // The same, of the nodes' geometric and diagram components.
    void InternalAddParts(const std::vector<Geometric::IGeometric*>& elements,
                          const std::vector<DiagramComponent*>& drawings);
    void InternalRemoveRange(const std::vector<IDiagramNode*>& nodes);

    // The nodes meeting the area, in the given order.
    std::vector<IDiagramNode*> Intersect(const Geometric::Rect& area,
                                         Geometric::SelectOrder order) const;
    // The nodes at the point.  In DescendingByZ, and only for a diagram
    // shown in a panel, the node under the pointer (HitTest) comes alone
    // when it belongs to this collection; otherwise the index answers.
    std::vector<IDiagramNode*> Intersect(Geometric::Point point,
                                         Geometric::SelectOrder order) const;
    // The node under the pointer: the topmost node or prototype of the
    // diagram at the point (a prototype wins a tie of Z), or null.
    IDiagramNode* HitTest(Geometric::Point point) const;

private:
    // The node under the pointer and the collection it was found in.
    struct Hit {
        IDiagramNode* node = nullptr;
        const Geometric::IGeometricCollection* from = nullptr;
    };
    Hit TopmostAt(Geometric::Point point) const;
    static std::vector<IDiagramNode*> Nodes(const Geometric::BinaryGeometricEnumerable& elements);

    Controls::Diagram* diagram_;
    Geometric::IGeometricCollection* collection_;
    // How many of the nodes draw outside their rendering.
    std::size_t drawingOutside_ = 0;
};

// The bounds of a diagram: those of its node set, widened by
// AdditionalBounds when that has a width or a height.
class DiagramBounding final : public Geometric::IBounded {
public:
    explicit DiagramBounding(Geometric::IBounded& basic);
    DiagramBounding(const DiagramBounding&) = delete;
    DiagramBounding& operator=(const DiagramBounding&) = delete;

    Geometric::Rect Bounds() const override;
    Base::Event<Geometric::IBounded&>& BoundsChanged() override { return boundsChanged_; }
    Base::Event<Geometric::IBounded&>& BasicBoundsChanged() noexcept { return basicChanged_; }
    Base::Event<Geometric::IBounded&>& AdditionalBoundsChanged() noexcept {
        return additionalChanged_;
    }

    Geometric::Rect BasicBounds() const { return basic_->Bounds(); }
    const Geometric::Rect& AdditionalBounds() const noexcept { return additional_; }
    void SetAdditionalBounds(const Geometric::Rect& bounds);

private:
    Geometric::IBounded* basic_;
    Geometric::Rect additional_;
    Base::Event<Geometric::IBounded&> boundsChanged_, basicChanged_, additionalChanged_;
    Base::Subscription basicSubscription_;
};

// The spatial collections of one diagram (nodes, prototypes, selected
// nodes, selected prototypes: each bounded, over a binary index) and the
// bounding over the node set.
struct DiagramCollections {
    DiagramCollections();
    DiagramCollections(const DiagramCollections&) = delete;
    DiagramCollections& operator=(const DiagramCollections&) = delete;

    Geometric::BoundedGeometricCollection Nodes, Prototypes, SelectedNodes, SelectedPrototypes;
    DiagramBounding Bounding;
};

class Diagram {
public:
    using PlainEvent = Base::Event<Diagram&, const DiagramEventArgs&>;
    using RangeEvent = Base::Event<Diagram&, const DiagramNodeRangeEventArgs&>;
    using NodeEvent = Base::Event<Diagram&, const DiagramNodeEventArgs&>;
    // Gives the panel that shows the diagram, or null; asked at every use,
    // so that the panel may be made after the diagram.
    using PanelProvider = std::function<IDiagramPanel*()>;

    Diagram(PanelProvider panel, Geometric::IGeometricCollection& nodes,
            Geometric::IGeometricCollection& prototypes,
            Geometric::IGeometricCollection& selectedNodes,
            Geometric::IGeometricCollection& selectedPrototypes, DiagramBounding& bounding);
    Diagram(PanelProvider panel, DiagramCollections& collections);
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;
    // Stops following the graph (its entries are removed).
    ~Diagram();

    DiagramNodeCollection& Nodes() noexcept { return nodes_; }
    DiagramNodeCollection& Prototypes() noexcept { return prototypes_; }
    DiagramNodeCollection& SelectedNodes() noexcept { return selectedNodes_; }
    DiagramNodeCollection& SelectedPrototypes() noexcept { return selectedPrototypes_; }
    Controls::DiagramBounding& DiagramBounding() noexcept { return *bounding_; }

    const std::shared_ptr<Graphs::Graph>& Graph() const noexcept { return graph_; }
    // The same graph again does nothing; otherwise GraphChanging, the old
    // graph's four sets removed, the new graph's added, GraphChanged.
    void SetGraph(std::shared_ptr<Graphs::Graph> graph);
    // Null, nothing, or a std::shared_ptr<Graphs::Graph>; anything else
    // fails with ArgumentException "Expected the graph instance".
    std::any GraphOrNull() const;
    void SetGraphOrNull(const std::any& graph);

    IDiagramPanel* DiagramPanelOrNull() const { return panel_ ? panel_() : nullptr; }

    void TriggerNodeClick(const DiagramNodeEventArgs& e) { OnNodeClick(e); }
    void TriggerNodeDoubleClick(const DiagramNodeEventArgs& e) { OnNodeDoubleClick(e); }

    PlainEvent& GraphChanging() noexcept { return graphChanging_; }
    PlainEvent& GraphChanged() noexcept { return graphChanged_; }
    RangeEvent& NodeRangeAdded() noexcept { return nodeRangeAdded_; }
    RangeEvent& NodeRangeRemoved() noexcept { return nodeRangeRemoved_; }
    RangeEvent& PrototypeRangeAdded() noexcept { return prototypeRangeAdded_; }
    RangeEvent& PrototypeRangeRemoved() noexcept { return prototypeRangeRemoved_; }
    RangeEvent& SelectedNodeRangeAdded() noexcept { return selectedNodeRangeAdded_; }
    RangeEvent& SelectedNodeRangeRemoved() noexcept { return selectedNodeRangeRemoved_; }
    RangeEvent& SelectedPrototypeRangeAdded() noexcept { return selectedPrototypeRangeAdded_; }
    RangeEvent& SelectedPrototypeRangeRemoved() noexcept { return selectedPrototypeRangeRemoved_; }
    NodeEvent& NodeClick() noexcept { return nodeClick_; }
    NodeEvent& NodeDoubleClick() noexcept { return nodeDoubleClick_; }

protected:
    virtual void OnNodeClick(const DiagramNodeEventArgs& e) { nodeClick_.Raise(*this, e); }
    virtual void OnNodeDoubleClick(const DiagramNodeEventArgs& e) {
        nodeDoubleClick_.Raise(*this, e);
    }

private:
    enum class Set { Nodes, Prototypes, SelectedNodes, SelectedPrototypes };
    void Add(Set set, const Graphs::NodeRange& range);
    void Add(Set set, std::vector<IDiagramNode*> nodes);
    void Remove(Set set, const Graphs::NodeRange& range);
    void AddAll(Graphs::Graph& graph);
    void RemoveAll(Graphs::Graph& graph);
    void Subscribe(Graphs::Graph& graph);

    PanelProvider panel_;
    DiagramNodeCollection nodes_, prototypes_, selectedNodes_, selectedPrototypes_;
    Controls::DiagramBounding* bounding_;
    std::shared_ptr<Graphs::Graph> graph_;
    std::vector<Base::Subscription> graphSubscriptions_;
    PlainEvent graphChanging_, graphChanged_;
    RangeEvent nodeRangeAdded_, nodeRangeRemoved_, prototypeRangeAdded_, prototypeRangeRemoved_,
        selectedNodeRangeAdded_, selectedNodeRangeRemoved_, selectedPrototypeRangeAdded_,
        selectedPrototypeRangeRemoved_;
    NodeEvent nodeClick_, nodeDoubleClick_;
};

}  // namespace Corvanta::Diagrams::Controls
