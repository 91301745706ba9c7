#pragma once
// The base of every element of a diagram graph.  A node has a fixed text id,
// belongs to at most one graph (as a model node or as a prototype), carries
// the flags that its graph's range triggers set, keeps its relations, and
// raises an event around each change.  Nodes are shared (make them with
// std::make_shared); the graph's sets link them through the twelve link
// fields below, and relations point at them without owning them.
//
// Everything a node logs goes to its graph's operation register; nothing is
// logged while the node has no graph or is a prototype.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/NodeBinding.h"
#include "diagrams/graph/RelationCollection.h"
#include "diagrams/operation/OperationInterfaces.h"
#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Xml {
class XmlWriter;
class XmlReader;
}  // namespace Corvanta::Xml

namespace Corvanta::Diagrams::Graphs {

class NodeFactory;
class ISolution;

// What views and commands attach to a node, keyed by an object they own.
using NodeTags = std::unordered_map<const void*, std::any>;

// Asked at every node and relation of a trace whether to go on.
class ITracer {
public:
    virtual ~ITracer() = default;
    virtual bool Trace(Node& node) = 0;
    virtual bool Trace(Node& node, const Relation& relation) = 0;
};

class Node : public std::enable_shared_from_this<Node>,
             public Operations::IOperationElement,
             public Operations::ISourceOperationLogger,
             public Actions::IActionLogger {
public:
    using Event = Base::Event<Node&, const EventArgs&>;
    using OperationLevel = Operations::OperationLevel;

    explicit Node(std::string id);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    // The node kind's factory; available during construction.
    virtual const NodeFactory& Factory() const = 0;
    // The kind's contents inside its "node" element; the base writes nothing.
    virtual void WriteContents(Xml::XmlWriter& writer) const;
    // Reads one child of the "node" element; whether it was the kind's.
    virtual bool ReadInnerContents(Xml::XmlReader& reader);
    // The reader of the kind's child elements of "node"; the base hands each
    // child to ReadInnerContents.
    virtual XmlReader<Unit> InnerContentsReader();
    // InnerContentsReader over the children of "node", giving the node.
    XmlReader<NodePtr> ReadContents();
    virtual void UnsafeInitContents() {}
    virtual void UnsafeCopyContents(const Node& source);
    virtual bool EquivalentContents(const Node& other) const;
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual bool IsSelfActing() const { return false; }

    const std::string& Id() const override { return id_; }
    NodeTags& Tags() noexcept { return tags_; }
    const NodeTags& Tags() const noexcept { return tags_; }
    RelationCollection& Relations() noexcept { return relations_; }
    const RelationCollection& Relations() const noexcept { return relations_; }
    const std::optional<std::string>& LegacyId() const noexcept { return legacyId_; }
    void SetLegacyId(std::optional<std::string> id) { legacyId_ = std::move(id); }

    Graph* GraphOrNull() const noexcept { return graph_; }
    // Leaves the current graph and joins the given one (null: none) through
    // the graph's collections.
    void SetGraph(Graph* graph);
    bool IsAttached() const noexcept { return attached_; }
    void SetIsAttached(bool value);
    bool IsSelected() const noexcept { return selected_; }
    void SetIsSelected(bool value);
    bool IsPrototype() const noexcept { return prototype_; }
    void SetIsPrototype(bool value);
    bool IsContoured() const noexcept { return contoured_; }
    void SetIsContoured(bool value);
    bool IsRelated() const noexcept { return related_; }
    bool IsTraced() const noexcept { return traced_; }
    bool BindingDelayed() const noexcept { return bindingDelayed_; }
    const NodeBindingPtr& Binding() const noexcept { return binding_; }
    void SetBinding(NodeBindingPtr binding);

    Operations::IOperationContext* ActiveContext() const noexcept { return activeCtx_; }
    Operations::IOperationElement* ParentElement() const override { return parent_; }
    std::shared_ptr<Operations::IOperationElement> SharedElement() override {
        return shared_from_this();
    }
    // None without a graph or for a prototype, else the graph's.
    ISolution* SolutionOrNull() const;

    Event& Loaded() noexcept { return loaded_; }
    Event& Unloaded() noexcept { return unloaded_; }
    Event& GraphChanging() noexcept { return graphChanging_; }
    Event& GraphChanged() noexcept { return graphChanged_; }
    Event& RelatedChanging() noexcept { return relatedChanging_; }
    Event& RelatedChanged() noexcept { return relatedChanged_; }
    Event& SelectedChanging() noexcept { return selectedChanging_; }
    Event& SelectedChanged() noexcept { return selectedChanged_; }
    Event& PrototypeChanging() noexcept { return prototypeChanging_; }
    Event& PrototypeChanged() noexcept { return prototypeChanged_; }
    Event& BindingChanging() noexcept { return bindingChanging_; }
    Event& BindingChanged() noexcept { return bindingChanged_; }
    Event& AttachedChanging() noexcept { return attachedChanging_; }
    Event& AttachedChanged() noexcept { return attachedChanged_; }
    Event& Normalizing() noexcept { return normalizing_; }
    Event& Normalized() noexcept { return normalized_; }

    // The triggers, run by the graph and its collections.
    void TriggerLoaded(const EventArgs& e) {
        OnLoadedEvent();
        loaded_.Raise(*this, e);
    }
    void TriggerUnloaded(const EventArgs& e) {
        OnUnloadedEvent();
        unloaded_.Raise(*this, e);
    }
    void TriggerGraphChanging(const EventArgs& e) { graphChanging_.Raise(*this, e); }
    void TriggerGraphChanged(const EventArgs& e) { graphChanged_.Raise(*this, e); }
    void TriggerAttachedChanging(const EventArgs& e);
    void TriggerAttachedChanged(const EventArgs& e);
    void TriggerRelatedChanging(const EventArgs& e);
    void TriggerRelatedChanged(const EventArgs& e);
    void TriggerSelectedChanging(const EventArgs& e);
    void TriggerSelectedChanged(const EventArgs& e);
    void TriggerPrototypeChanging(const EventArgs& e);
    void TriggerPrototypeChanged(const EventArgs& e);
    void TriggerNormalizing(const EventArgs& e) { OnNormalizing(e); }
    void TriggerNormalized(const EventArgs& e) { OnNormalized(e); }
    void TriggerSolutionChanging(const EventArgs& e) { OnSolutionChanging(e); }
    void TriggerSolutionChanged(const EventArgs& e) { OnSolutionChanged(e); }
    void TriggerSolutionEnter(const EventArgs& e) { OnSolutionEnter(e); }
    void TriggerSolutionLeave(const EventArgs& e) { OnSolutionLeave(e); }

    // Logging, forwarded to the graph unless the node has none or is a
    // prototype.
    bool IsLogging(OperationLevel level) const override;
    bool IsInnerLogging() const { return IsLogging(OperationLevel::InnerLevel); }
    bool IsLogging() const override { return IsInnerLogging(); }
    bool IsInteractive() const override;
    bool IsRecording() const override;
    Actions::IActionLogger& RootLogger() override;
    void SuspendLogging(OperationLevel level) override;
    void ResumeLogging(OperationLevel level) override;
    void SuspendLogging() override { SuspendLogging(OperationLevel::InnerLevel); }
    void ResumeLogging() override { ResumeLogging(OperationLevel::InnerLevel); }
    void Log(std::shared_ptr<Operations::ISourceOperation> operation) override;
    void Log(std::shared_ptr<Actions::IAction> action) override;
    void BeginOperation(const std::string& text, bool append = false);
    void EndOperation(bool prepend = false);
    void CancelOperation();
    void StartAction(const std::string& text, bool append = false) { BeginOperation(text, append); }
    void CompleteAction() { EndOperation(); }
    void BreakAction() { CancelOperation(); }

    // Refuses (throws) a relation that this node, one of its ends, may not
    // take; asked before anything of the relation is added.
    virtual void CheckRelation(const Relation&) const {}

    // The relation (descriptor, this node -> target), added or removed.
    void AddTarget(const RelationDescriptor& descriptor, Node& target);
    void RemoveTarget(const RelationDescriptor& descriptor, Node& target);

    // Visits the nodes reachable from the given ones through the relations
    // the tracer accepts (only between nodes of the same prototype state),
    // each once, and clears every traced flag afterwards, also on an error.
    // The walk keeps its own stack, so long chains do not exhaust the
    // thread's.
    static void Trace(const std::vector<Node*>& nodes, ITracer& tracer);

    void InvalidateRelations() {}
    void InvalidateBinding();

    // The link fields of the graph's four sets.
    struct Links {
        Node* succ = nullptr;
        Node* prev = nullptr;
        bool tag = false;
    };
    Links& InternalNodeLinks() noexcept { return nodeLinks_; }
    Links& InternalSelectedNodeLinks() noexcept { return selectedNodeLinks_; }
    Links& InternalPrototypeLinks() noexcept { return prototypeLinks_; }
    Links& InternalSelectedPrototypeLinks() noexcept { return selectedPrototypeLinks_; }

protected:
    virtual void OnPrototypeChanging(const EventArgs&) {}
    virtual void OnPrototypeChanged(const EventArgs&) {}
    virtual void OnRelatedChanging(const EventArgs&) {}
    virtual void OnRelatedChanged(const EventArgs&) {}
    virtual void OnSelectedChanging(const EventArgs&) {}
    virtual void OnSelectedChanged(const EventArgs&) {}
    virtual void OnContouredChanging(const EventArgs&) {}
    virtual void OnContouredChanged(const EventArgs&) {}
    virtual void OnNormalizing(const EventArgs& e) { normalizing_.Raise(*this, e); }
    virtual void OnNormalized(const EventArgs& e) { normalized_.Raise(*this, e); }
    virtual void OnAttachedChanging(const EventArgs&) {}
    virtual void OnAttachedChanged(const EventArgs&) {}
    virtual void OnRelationAdded(const RelationEventArgs&) {}
    virtual void OnRelationRemoved(const RelationEventArgs&) {}
    virtual void OnSolutionChanging(const EventArgs&) {}
    virtual void OnSolutionChanged(const EventArgs&) {}
    virtual void OnSolutionEnter(const EventArgs&) {}
    virtual void OnSolutionLeave(const EventArgs&) {}
    // The graph that kept the node is being destroyed: the node lives on
    // only as a detached node, and no attached-changed event tells it so.
    // A node that holds other nodes of its graph strongly while attached
    // lets them go here, or a ring of such nodes would outlive the graph.
    virtual void OnGraphDestroyed() noexcept {}

    void SetBindingDelayed(bool value) noexcept { bindingDelayed_ = value; }

private:
    friend class Graph;
    friend class RelationCollection;

    void OnRelationEvent(const RelationEventArgs& e, bool added);
    void OnLoadedEvent();
    void OnUnloadedEvent();
    Operations::IOperationActionRegister* Register() const;

    std::string id_;
    NodeTags tags_;
    Links nodeLinks_, selectedNodeLinks_, prototypeLinks_, selectedPrototypeLinks_;
    Graph* graph_ = nullptr;
    // The node's slot among the nodes its graph keeps alive.
    std::size_t ownedAt_ = 0;
    Operations::IOperationContext* activeCtx_ = nullptr;
    Operations::IOperationElement* parent_ = nullptr;
    RelationCollection relations_;
    NodeBindingPtr binding_;
    std::optional<std::string> legacyId_;
    Event loaded_, unloaded_, graphChanging_, graphChanged_, relatedChanging_, relatedChanged_,
        selectedChanging_, selectedChanged_, prototypeChanging_, prototypeChanged_,
        bindingChanging_, bindingChanged_, attachedChanging_, attachedChanged_, normalizing_,
        normalized_;
    bool attached_ = false;
    bool selected_ = false;
    bool prototype_ = false;
    bool related_ = true;
    bool traced_ = false;
    bool contoured_ = false;
    bool bindingDelayed_ = false;
};

}  // namespace Corvanta::Diagrams::Graphs
