/*
 * Mirrors a graph's nodes, prototypes and their two selections into four geometric collections
 * that can be searched by area or point. SetGraph subscribes to the graph's range events and fills
 * the collections from its sets; later changes arrive through those events, and both ways end in
 * Add or Remove. These two keep the collections, the drawings' diagram_ pointers and the diagram's
 * own events in a fixed order. Hit tests start from the collections and turn to the panel's canvas
 * where Z alone does not settle which drawing is on top. DiagramBounding joins the bounds of one
 * collection with an extra area.
 */
#include "diagrams/diagram/Diagram.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "diagrams/diagram/DiagramPanelModel.h"

namespace Corvanta::Diagrams::Controls {

using Geometric::IGeometric;
using Geometric::SelectOrder;

namespace {

std::vector<IGeometric*> Elements(const std::vector<IDiagramNode*>& nodes) {
    std::vector<IGeometric*> out;
    out.reserve(nodes.size());
    for (IDiagramNode* n : nodes) out.push_back(&n->GeometricComponent());
    return out;
}

}  // namespace

// --- DiagramNodeCollection -------------------------------------------------

std::vector<IDiagramNode*> DiagramNodeCollection::Nodes(
    const Geometric::BinaryGeometricEnumerable& elements) {
    std::vector<IDiagramNode*> out;
    for (IGeometric* e : elements)
        if (IDiagramNode* n = IDiagramNode::Of(*e)) out.push_back(n);
    return out;
}

bool DiagramNodeCollection::Contains(IDiagramNode& node) const {
    return collection_->Contains(node.GeometricComponent());
}

std::vector<IDiagramNode*> DiagramNodeCollection::ToVector() const {
    return Nodes(collection_->Elements());
}

void DiagramNodeCollection::CopyTo(std::vector<IDiagramNode*>& array, std::size_t index) const {
    const auto nodes = ToVector();
    // The index is tested first because the sizes are unsigned and size minus index would wrap.
    // With size 10, index 7 and 4 nodes, 3 places are too few and the call throws before it writes
    // anything; the array is not grown.
    if (index > array.size() || array.size() - index < nodes.size())
        throw Base::ArgumentException("Destination array is not long enough.");
    std::copy(nodes.begin(), nodes.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
}

// Membership follows the graph, so the public ways to change it throw. Diagram's Add and Remove
// use the Internal methods below.
void DiagramNodeCollection::Add(IDiagramNode&) { throw Base::NotSupportedException(); }
void DiagramNodeCollection::Remove(IDiagramNode&) { throw Base::NotSupportedException(); }
void DiagramNodeCollection::Clear() { throw Base::NotSupportedException(); }

namespace {

std::size_t DrawingOutside(const std::vector<IDiagramNode*>& nodes) {
    return static_cast<std::size_t>(std::count_if(nodes.begin(), nodes.end(), [](IDiagramNode* n) {
        return n->DiagramComponent().DrawsOutsideItsRendering();
    }));
}

}  // namespace

void DiagramNodeCollection::InternalAddRange(const std::vector<IDiagramNode*>& nodes) {
    const auto elements = Elements(nodes);
    collection_->AddRange(elements);
    // TopmostAt takes its short path while this count is 0, so each way into the collection has to
    // keep it up. It is raised after AddRange, so an AddRange that throws leaves it unchanged.
    drawingOutside_ += DrawingOutside(nodes);
}

void DiagramNodeCollection::InternalAddParts(const std::vector<IGeometric*>& elements,
                                             const std::vector<DiagramComponent*>& drawings) {
    collection_->AddRange(elements);
    for (const DiagramComponent* d : drawings) drawingOutside_ += d->DrawsOutsideItsRendering();
}

void DiagramNodeCollection::InternalRemoveRange(const std::vector<IDiagramNode*>& nodes) {
    const auto elements = Elements(nodes);
    collection_->RemoveRange(elements);
    // The count is unsigned; the minimum stops it at 0 should the nodes report more drawings
    // outside at removal than were counted when they were added.
    drawingOutside_ -= std::min(drawingOutside_, DrawingOutside(nodes));
}

std::vector<IDiagramNode*> DiagramNodeCollection::Intersect(const Geometric::Rect& area,
                                                            SelectOrder order) const {
    return Nodes(collection_->Intersect(area, order));
}

std::vector<IDiagramNode*> DiagramNodeCollection::Intersect(Geometric::Point point,
                                                            SelectOrder order) const {
    // In this order, with a panel present, the answer may be the topmost node alone although
    // others lie beneath it; other orders list all that the index finds. When the topmost node is
    // not in this collection, as with a selected node under an unselected one, the index query at
    // the end still finds the selected node.
    if (order == SelectOrder::DescendingByZ() && diagram_->DiagramPanelOrNull() != nullptr) {
        const Hit hit = TopmostAt(point);
        if (hit.node != nullptr &&
            (hit.from == collection_ || collection_->Contains(hit.node->GeometricComponent())))
            return {hit.node};
        // The hit test has just asked the node set and the prototype set
        // this very question: for either of them, nothing found there is
        // nothing here, without a second walk.
        if (hit.node == nullptr && (collection_ == &diagram_->Nodes().Collection() ||
                                    collection_ == &diagram_->Prototypes().Collection()))
            return {};
    }
    return Nodes(collection_->Intersect(point, order));
}

namespace {

// Of the nodes of one level at a point, the one whose drawing is painted
// last there, or null when none of them has a tagged drawing there.
IDiagramNode* DrawnAbove(const Canvas& content, Geometric::Point point,
                         const std::vector<IDiagramNode*>& level) {
    IDiagramNode* above = nullptr;
    // A rectangle without size asks for what meets the point itself. Elements come in paint order,
    // so each later match replaces the earlier one and the last painted remains.
    content.ForEachInPaintOrderMeeting({point.X, point.Y, 0, 0}, [&](const Element& e) {
        if (e.Tag() == nullptr) return;
        // The static_cast checks nothing: a non-null tag on this canvas must have been stored as
        // an IDiagramNodeProvider.
        IDiagramNode* n = static_cast<const IDiagramNodeProvider*>(e.Tag())->DiagramNode();
        if (std::find(level.begin(), level.end(), n) != level.end()) above = n;
    });
    return above;
}

}  // namespace

// Searches the diagram's nodes and prototypes, whichever collection this object stands for. The
// hit also names the collection it came from, which spares Intersect a lookup.
DiagramNodeCollection::Hit DiagramNodeCollection::TopmostAt(Geometric::Point point) const {
    auto topmost = [&](DiagramNodeCollection& set) -> Hit {
        // The index orders a level in its own way, which is the order of
        // drawing only for what a node draws in its rendering: where a node
        // that also draws outside it (a chart's contents, added anew at
        // every run) meets others of its level, the one drawn above takes
        // the point.  Without such a node the first one found stands.
        if (set.drawingOutside_ == 0) {
            for (IGeometric* e : set.Collection().Intersect(point, SelectOrder::DescendingByZ()))
                if (IDiagramNode* n = IDiagramNode::Of(*e)) return {n, &set.Collection()};
            return {};
        }
        std::vector<IDiagramNode*> level;
        bool apart = false;
        // Elements come by descending Z, so the first change of Z closes the top level: with Z
        // values 5, 5 and 3, two nodes are gathered and the walk stops at the third.
        for (IGeometric* e : set.Collection().Intersect(point, SelectOrder::DescendingByZ())) {
            IDiagramNode* n = IDiagramNode::Of(*e);
            if (n == nullptr) continue;
            if (!level.empty() && e->Z() != level.front()->GeometricComponent().Z()) break;
            level.push_back(n);
            apart = apart || n->DiagramComponent().DrawsOutsideItsRendering();
        }
        if (level.empty()) return {};
        // The canvas walk is made only when several nodes share the top level and at least one
        // draws outside its rendering. Without a panel, or when no tagged drawing of theirs is
        // found, the index's first node is taken.
        if (apart && level.size() > 1)
            if (IDiagramPanel* panel = diagram_->DiagramPanelOrNull())
                if (IDiagramNode* n =
                        DrawnAbove(panel->DiagramContent().BasicContent(), point, level))
                    return {n, &set.Collection()};
        return {level.front(), &set.Collection()};
    };
    const Hit node = topmost(diagram_->Nodes());
    const Hit prototype = topmost(diagram_->Prototypes());
    if (node.node == nullptr) return prototype;
    if (prototype.node == nullptr) return node;
    // On equal Z the prototype wins: a prototype and a node both at Z 4 give the prototype.
    return prototype.node->GeometricComponent().Z() >= node.node->GeometricComponent().Z()
               ? prototype
               : node;
}

IDiagramNode* DiagramNodeCollection::HitTest(Geometric::Point point) const {
    return TopmostAt(point).node;
}

// --- DiagramBounding -------------------------------------------------------

DiagramBounding::DiagramBounding(Geometric::IBounded& basic) : basic_(&basic) {
    // The handler holds this object by plain pointer, so the subscription must not outlive it. The
    // joined bounds are not compared here: listeners may be called although the extra area already
    // covered the change.
    basicSubscription_ = basic.BoundsChanged().Subscribe([this](Geometric::IBounded&) {
        basicChanged_.Raise(*this);
        boundsChanged_.Raise(*this);
    });
}

// An extra area counts as unset while both its sides are 0, wherever it lies; one side other than
// 0 is enough to include it. An extra area (0, 0, 100, 50) and basic bounds (80, 40, 60, 60),
// given as x, y, width and height, join to (0, 0, 140, 100).
Geometric::Rect DiagramBounding::Bounds() const {
    const Geometric::Rect basic = basic_->Bounds();
    if (additional_.Width != 0 || additional_.Height != 0) return additional_.Union(basic);
    return basic;
}

void DiagramBounding::SetAdditionalBounds(const Geometric::Rect& bounds) {
    if (bounds == additional_) return;
    // Taken before the change so that boundsChanged_ is raised only if the union differs. With
    // basic bounds (0, 0, 200, 200), an extra area growing from 50 by 50 to 100 by 100 at the
    // origin raises additionalChanged_ alone.
    const Geometric::Rect before = Bounds();
    additional_ = bounds;
    additionalChanged_.Raise(*this);
    if (!(Bounds() == before)) boundsChanged_.Raise(*this);
}

// Bounding is built on Nodes alone, so prototypes and selections do not widen the basic bounds.
// Nodes has to be constructed before it, since DiagramBounding subscribes in its constructor.
DiagramCollections::DiagramCollections()
    : Nodes(std::make_unique<Geometric::BinaryGeometricCollection>()),
      Prototypes(std::make_unique<Geometric::BinaryGeometricCollection>()),
      SelectedNodes(std::make_unique<Geometric::BinaryGeometricCollection>()),
      SelectedPrototypes(std::make_unique<Geometric::BinaryGeometricCollection>()),
      Bounding(Nodes) {}

// --- Diagram ---------------------------------------------------------------

Diagram::Diagram(PanelProvider panel, Geometric::IGeometricCollection& nodes,
                 Geometric::IGeometricCollection& prototypes,
                 Geometric::IGeometricCollection& selectedNodes,
                 Geometric::IGeometricCollection& selectedPrototypes,
                 Controls::DiagramBounding& bounding)
    : panel_(std::move(panel)),
      nodes_(*this, nodes),
      prototypes_(*this, prototypes),
      selectedNodes_(*this, selectedNodes),
      selectedPrototypes_(*this, selectedPrototypes),
      bounding_(&bounding) {}

Diagram::Diagram(PanelProvider panel, DiagramCollections& c)
    : Diagram(std::move(panel), c.Nodes, c.Prototypes, c.SelectedNodes, c.SelectedPrototypes,
              c.Bounding) {}

Diagram::~Diagram() {
    // The geometric collections outlive the diagram; they must not keep
    // entries of nodes that the graph may destroy.
    if (graph_) {
        // The drawings hold a plain pointer to this diagram, which Remove sets to null. The range
        // events are raised here too, so listeners still hear of the nodes leaving while the
        // diagram is being destroyed.
        RemoveAll(*graph_);
        graphSubscriptions_.clear();
    }
}

// Listeners of graphChanging_ still find the old graph and its nodes; graphChanged_ comes when the
// new graph's sets are in place. Setting the same graph again raises nothing, and a null graph
// leaves the collections without the old graph's entries.
void Diagram::SetGraph(std::shared_ptr<Graphs::Graph> graph) {
    if (graph == graph_) return;
    graphChanging_.Raise(*this, DiagramEventArgs::Empty());
    if (graph_) {
        RemoveAll(*graph_);
        graphSubscriptions_.clear();
    }
    // This may release the last handle to the old graph and with it the nodes, so their entries
    // must already be out of the collections.
    graph_ = std::move(graph);
    if (graph_) {
        Subscribe(*graph_);
        AddAll(*graph_);
    }
    graphChanged_.Raise(*this, DiagramEventArgs::Empty());
}

std::any Diagram::GraphOrNull() const {
    if (!graph_) return {};
    return graph_;
}

void Diagram::SetGraphOrNull(const std::any& graph) {
    if (!graph.has_value() || graph.type() == typeid(std::nullptr_t)) {
        SetGraph(nullptr);
        return;
    }
    // any_cast matches the exact type: a shared_ptr to a class derived from Graph ends in the
    // exception below, while an empty shared_ptr to Graph itself clears the graph.
    if (const auto* g = std::any_cast<std::shared_ptr<Graphs::Graph>>(&graph)) {
        SetGraph(*g);
        return;
    }
    throw Base::ArgumentException("Expected the graph instance");
}

void Diagram::Subscribe(Graphs::Graph& graph) {
    auto on = [this](Graphs::Graph::RangeEvent& event, Set set, bool add) {
        // The handler copies set and add, because it runs after this call has returned. SetGraph
        // clears the subscriptions when it drops a graph, or the old graph's changes would still
        // reach these collections.
        graphSubscriptions_.push_back(
            event.Subscribe([this, set, add](Graphs::Graph&, const Graphs::NodeRangeEventArgs& e) {
                if (add)
                    Add(set, e.Nodes());
                else
                    Remove(set, e.Nodes());
            }));
    };
    on(graph.NodeRangeAdded(), Set::Nodes, true);
    on(graph.NodeRangeRemoved(), Set::Nodes, false);
    on(graph.PrototypeRangeAdded(), Set::Prototypes, true);
    on(graph.PrototypeRangeRemoved(), Set::Prototypes, false);
    on(graph.SelectedNodeRangeAdded(), Set::SelectedNodes, true);
    on(graph.SelectedNodeRangeRemoved(), Set::SelectedNodes, false);
    on(graph.SelectedPrototypeRangeAdded(), Set::SelectedPrototypes, true);
    on(graph.SelectedPrototypeRangeRemoved(), Set::SelectedPrototypes, false);
}

namespace {

// The counted handles keep the nodes alive during Remove, even if a listener makes the graph let
// go of one.
Graphs::NodeRange Members(const Graphs::NodeLinkedSet& set) {
    Graphs::NodeRange out;
    out.reserve(set.Count());
    for (Graphs::Node* n : set) out.push_back(n->shared_from_this());
    return out;
}

// The diagram nodes of one of the graph's sets, in its order.  The graph
// keeps them alive, so that a large set is read in one walk, without a
// counted handle of each node taken and dropped again.
std::vector<IDiagramNode*> DiagramMembers(const Graphs::Graph& graph,
                                          const Graphs::NodeLinkedSet& set) {
    std::vector<IDiagramNode*> out;
    out.reserve(set.Count());
    for (Graphs::Node* n : set) {
        // The walk follows links from node to node, each a miss on a large
        // graph; the node that is probably a few links on is asked for now.
        if (const Graphs::Node* ahead = graph.InternalOwnedAhead(*n, 8))
            Geometric::PrefetchLines(ahead, -64, 256);
        if (IDiagramNode* d = IDiagramNode::Of(*n)) out.push_back(d);
    }
    return out;
}

}  // namespace

// Nodes and prototypes go in before the selections, so a listener told of a selected node finds it
// in its main collection already.
void Diagram::AddAll(Graphs::Graph& graph) {
    Add(Set::Nodes, DiagramMembers(graph, graph.InternalNodes()));
    Add(Set::Prototypes, DiagramMembers(graph, graph.InternalPrototypes()));
    Add(Set::SelectedNodes, DiagramMembers(graph, graph.InternalSelectedNodes()));
    Add(Set::SelectedPrototypes, DiagramMembers(graph, graph.InternalSelectedPrototypes()));
}

// Goes through the sets in the same order as AddAll: while the removal of the nodes is announced,
// the selection collections still hold their entries.
void Diagram::RemoveAll(Graphs::Graph& graph) {
    Remove(Set::Nodes, Members(graph.InternalNodes()));
    Remove(Set::Prototypes, Members(graph.InternalPrototypes()));
    Remove(Set::SelectedNodes, Members(graph.InternalSelectedNodes()));
    Remove(Set::SelectedPrototypes, Members(graph.InternalSelectedPrototypes()));
}

void Diagram::Add(Set set, const Graphs::NodeRange& range) {
    std::vector<IDiagramNode*> nodes;
    nodes.reserve(range.size());
    // Graph nodes without a diagram node are skipped. If none remain, the overload called below
    // returns without raising an event.
    for (const auto& n : range)
        if (IDiagramNode* d = IDiagramNode::Of(*n)) nodes.push_back(d);
    Add(set, std::move(nodes));
}

namespace {

// A node's two parts that adding its range reads again and again, asked of
// it once: the walks after that go straight to the parts, and can ask for
// the lines of the part a few places ahead, so that the misses of nodes
// spread over memory overlap.
struct NodeParts {
    std::vector<DiagramComponent*> drawings;
    std::vector<IGeometric*> elements;
};

// How many places ahead memory is asked for; it affects speed, not results. In a range of 20,
// index 11 asks for element 19, and from index 12 on nothing is asked for.
constexpr std::size_t PartAhead = 8;

NodeParts PartsOf(const std::vector<IDiagramNode*>& nodes) {
    NodeParts parts;
    parts.drawings.reserve(nodes.size());
    parts.elements.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + PartAhead < nodes.size()) Geometric::PrefetchLines(nodes[i + PartAhead], 0, 64);
        parts.drawings.push_back(&nodes[i]->DiagramComponent());
        parts.elements.push_back(&nodes[i]->GeometricComponent());
    }
    return parts;
}

template <class F>
void ForEachDrawing(const std::vector<DiagramComponent*>& drawings, F&& f) {
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        if (i + PartAhead < drawings.size())
            Geometric::PrefetchLines(drawings[i + PartAhead], 0, sizeof(DiagramComponent));
        f(*drawings[i]);
    }
}

}  // namespace

void Diagram::Add(Set set, std::vector<IDiagramNode*> nodes) {
    if (nodes.empty()) return;
    // The event arguments take over the list, so nodes is empty from here on and the code reads
    // e.Nodes() instead.
    const DiagramNodeRangeEventArgs e(std::move(nodes));
    switch (set) {
        case Set::Nodes:
        case Set::Prototypes: {
            const bool isNodes = set == Set::Nodes;
            // These plain pointers are used again after the range event, so its listeners must
            // leave the nodes of this range alive.
            const NodeParts parts = PartsOf(e.Nodes());
            // Each step covers the whole range before the next begins: the changing call, the
            // collection, the range event, diagram_, the changed call. While the range event runs,
            // the nodes can be found in the collection, but their drawings do not point to this
            // diagram yet.
            ForEachDrawing(parts.drawings,
                           [&e](DiagramComponent& d) { d.TriggerDiagramChanging(e); });
            (isNodes ? nodes_ : prototypes_).InternalAddParts(parts.elements, parts.drawings);
            (isNodes ? nodeRangeAdded_ : prototypeRangeAdded_).Raise(*this, e);
            ForEachDrawing(parts.drawings, [this](DiagramComponent& d) { d.diagram_ = this; });
            ForEachDrawing(parts.drawings,
                           [&e](DiagramComponent& d) { d.TriggerDiagramChanged(e); });
            break;
        }
        // Selecting fills the selection's collection and raises its event; diagram_ and the
        // drawings' changing and changed calls belong to the two main sets.
        case Set::SelectedNodes:
            selectedNodes_.InternalAddRange(e.Nodes());
            selectedNodeRangeAdded_.Raise(*this, e);
            break;
        case Set::SelectedPrototypes:
            selectedPrototypes_.InternalAddRange(e.Nodes());
            selectedPrototypeRangeAdded_.Raise(*this, e);
            break;
    }
}

void Diagram::Remove(Set set, const Graphs::NodeRange& range) {
    std::vector<IDiagramNode*> nodes;
    nodes.reserve(range.size());
    for (const auto& n : range)
        if (IDiagramNode* d = IDiagramNode::Of(*n)) nodes.push_back(d);
    if (nodes.empty()) return;
    const DiagramNodeRangeEventArgs e(std::move(nodes));
    switch (set) {
        case Set::Nodes:
        case Set::Prototypes: {
            const bool isNodes = set == Set::Nodes;
            for (IDiagramNode* n : e.Nodes()) n->DiagramComponent().TriggerDiagramChanging(e);
            // Unlike in Add, the pointer changes before the collection and the range event:
            // listeners of the removal meet drawings that belong to no diagram, whereas the
            // changing call above could still reach this one.
            for (IDiagramNode* n : e.Nodes()) n->DiagramComponent().diagram_ = nullptr;
            (isNodes ? nodes_ : prototypes_).InternalRemoveRange(e.Nodes());
            (isNodes ? nodeRangeRemoved_ : prototypeRangeRemoved_).Raise(*this, e);
            // Comes last, when the nodes have left the collection and the listeners have been
            // told, so a drawing reacting here finds the removal complete for the whole range.
            for (IDiagramNode* n : e.Nodes()) n->DiagramComponent().TriggerDiagramChanged(e);
            break;
        }
        case Set::SelectedNodes:
            selectedNodes_.InternalRemoveRange(e.Nodes());
            selectedNodeRangeRemoved_.Raise(*this, e);
            break;
        case Set::SelectedPrototypes:
            selectedPrototypes_.InternalRemoveRange(e.Nodes());
            selectedPrototypeRangeRemoved_.Raise(*this, e);
            break;
    }
}

}  // namespace Corvanta::Diagrams::Controls
