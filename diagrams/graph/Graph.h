/*
 * Splits the state of a graph into linked sets, which hold membership and order through fields
 * inside the nodes, and a vector of shared pointers, which holds their lifetime. Outside code gets
 * the linked sets as const and changes them through the collections, whose calls come back as
 * range triggers. Private workers carry these out and raise the events, to which the graph itself
 * listens for logging and binding. Context and register are weak pointers, so each use has to cope
 * with their being gone.
 */
#pragma once
// The content of one diagram: its nodes and prototypes with their selected
// subsets (linked through the nodes themselves), the relations the nodes
// keep, the diagram's name, description and presentable flag, and the hooks
// to the model: the solution, the project, the active operation context and
// the register through which every change becomes undoable.
//
// The graph does not decide what enters it: its four collections call the
// range triggers below, each of which runs its steps phase by phase over the
// whole range.  The graph keeps the nodes that are in it alive.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "diagrams/collection/IntrusiveCollection.h"
#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/ISolution.h"
#include "diagrams/graph/Node.h"
#include "diagrams/graph/NodeCollections.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Graphs {

// One linked set of the graph over one triple of a node's link fields.
class NodeLinkedSet : public Collections::IntrusiveCollection<Node> {
public:
    using LinksOf = Node::Links& (Node::*)();
    // The accessor chosen here is all that tells one set from another. A node can thus be in the
    // full set and the selected set at once, but has only one place in each.
    explicit NodeLinkedSet(LinksOf links) : links_(links) {}

protected:
    // These overrides let the base class walk and relink nodes without knowing where the links
    // live; each goes through Of to the chosen triple.
    Node* Succ(const Node& e) const override { return Of(e).succ; }
    Node* Prev(const Node& e) const override { return Of(e).prev; }
    bool Tag(const Node& e) const override { return Of(e).tag; }
    void SetSucc(Node& e, Node* s) const override { Of(e).succ = s; }
    void SetPrev(Node& e, Node* p) const override { Of(e).prev = p; }
    void SetTag(Node& e, bool t) const override { Of(e).tag = t; }

private:
    // The base class hands over const nodes even where it only reads, while the link accessors are
    // non-const, hence the cast. Tag, Succ and Prev do not write through it.
    Node::Links& Of(const Node& e) const { return (const_cast<Node&>(e).*links_)(); }
    LinksOf links_;
};

// A graph binding: nodes of the two graphs correspond by id.
struct BoundGraphs {
    // Plain pointers: a binding keeps neither graph alive, so it must be cleared before either of
    // them goes.
    Graph* Source;
    Graph* Target;
};

// Must be held by a shared_ptr, since loading and SharedElement call shared_from_this. The nodes
// inside point back at the graph with plain pointers.
class Graph : public std::enable_shared_from_this<Graph>,
              public Operations::IOperationElement,
              public Operations::ISourceOperationLogger,
              public Actions::IActionLogger,
              public virtual Names::INameSpace {
public:
    using RangeEvent = Base::Event<Graph&, const NodeRangeEventArgs&>;
    using RelationEvent = Base::Event<Graph&, const RelationEventArgs&>;
    using PlainEvent = Base::Event<Graph&, const EventArgs&>;
    using OperationLevel = Operations::OperationLevel;

    explicit Graph(std::string id);
    // A copy could not work: nodes, collections and event handlers all refer to this one object,
    // and a node has only one slot and one set of links.
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph() override;

    const std::string& Id() const override { return id_; }
    // Loads the graph anew under the new id when it has a live context, so listeners see an unload
    // and a load.
    void SetId(std::string id);
    Names::NameContext& Tags() noexcept { return tags_; }
    // The graph is the top of the element chain; its loaded nodes have it as their parent.
    Operations::IOperationElement* ParentElement() const override { return nullptr; }
    std::shared_ptr<Operations::IOperationElement> SharedElement() override {
        return shared_from_this();
    }

    // Changes go through these collections, so that the triggers, events and logging take part.
    NodeCollection& Nodes() noexcept { return nodes_; }
    SelectedNodeCollection& SelectedNodes() noexcept { return selectedNodes_; }
    PrototypeCollection& Prototypes() noexcept { return prototypes_; }
    SelectedPrototypeCollection& SelectedPrototypes() noexcept { return selectedPrototypes_; }
    // Const, for walking and counting without any event. Nodes removed during such a walk change
    // the links under it; AllOf copies the set for that reason.
    const NodeLinkedSet& InternalNodes() const noexcept { return internalNodes_; }
    const NodeLinkedSet& InternalSelectedNodes() const noexcept { return internalSelectedNodes_; }
    const NodeLinkedSet& InternalPrototypes() const noexcept { return internalPrototypes_; }
    const NodeLinkedSet& InternalSelectedPrototypes() const noexcept {
        return internalSelectedPrototypes_;
    }
    // Puts a node of the graph's just after another of them (at the front
    // when after is null), as undoing a removal puts nodes back where they
    // stood; nothing when either is not among the graph's nodes.
    void InternalPlaceAfter(Node& node, Node* after);
    // The node the graph keeps `ahead` places after n (one of its own), or
    // null.  The sets mostly follow the order in which nodes came, so a walk
    // over a large set can ask for that node's memory before it gets there.
    Node* InternalOwnedAhead(const Node& n, std::size_t ahead) const noexcept;

    RelationEvent& RelationAdded() noexcept { return relationAdded_; }
    RelationEvent& RelationRemoved() noexcept { return relationRemoved_; }
    RangeEvent& NodeRangeLoaded() noexcept { return nodeRangeLoaded_; }
    RangeEvent& NodeRangeUnloaded() noexcept { return nodeRangeUnloaded_; }
    // At this point the nodes are linked and have graph_ set, but selected ones are not yet in the
    // selected set and the attached-changed hooks have not run.
    RangeEvent& NodeRangeAdded() noexcept { return nodeRangeAdded_; }
    // The nodes are already out of the set and have no graph, yet are still alive through the
    // range in the arguments.
    RangeEvent& NodeRangeRemoved() noexcept { return nodeRangeRemoved_; }
    RangeEvent& NodeRangeRelated() noexcept { return nodeRangeRelated_; }
    RangeEvent& NodeRangeUnrelated() noexcept { return nodeRangeUnrelated_; }
    // Comes not only from selecting: adding nodes that already carry the selected flag raises it
    // too, with just those nodes in the arguments. Removing selected nodes raises the opposite
    // event in the same way.
    RangeEvent& SelectedNodeRangeAdded() noexcept { return selectedNodeRangeAdded_; }
    RangeEvent& SelectedNodeRangeRemoved() noexcept { return selectedNodeRangeRemoved_; }
    RangeEvent& PrototypeRangeLoaded() noexcept { return prototypeRangeLoaded_; }
    RangeEvent& PrototypeRangeUnloaded() noexcept { return prototypeRangeUnloaded_; }
    RangeEvent& PrototypeRangeAdded() noexcept { return prototypeRangeAdded_; }
    RangeEvent& PrototypeRangeRemoved() noexcept { return prototypeRangeRemoved_; }
    RangeEvent& PrototypeRangeRelated() noexcept { return prototypeRangeRelated_; }
    RangeEvent& PrototypeRangeUnrelated() noexcept { return prototypeRangeUnrelated_; }
    RangeEvent& SelectedPrototypeRangeAdded() noexcept { return selectedPrototypeRangeAdded_; }
    RangeEvent& SelectedPrototypeRangeRemoved() noexcept { return selectedPrototypeRangeRemoved_; }
    // Raised after the nodes and prototypes are loaded, whereas Unloaded comes before they are
    // unloaded; so at both moments they have their context.
    PlainEvent& Loaded() noexcept { return loaded_; }
    PlainEvent& Unloaded() noexcept { return unloaded_; }
    PlainEvent& PresentableChanging() noexcept { return presentableChanging_; }
    PlainEvent& PresentableChanged() noexcept { return presentableChanged_; }

    // The range triggers; each checks its range first ("Invalid graph").
    void TriggerNodeRangeLoaded(const NodeRangeEventArgs& e);
    void TriggerNodeRangeUnloaded(const NodeRangeEventArgs& e);
    // Expects nodes that are in no graph; the matching removal expects nodes of this one.
    void TriggerNodeRangeAdded(const NodeRangeEventArgs& e);
    void TriggerNodeRangeRemoved(const NodeRangeEventArgs& e);
    void TriggerNodeRangeRelated(const NodeRangeEventArgs& e);
    void TriggerNodeRangeUnrelated(const NodeRangeEventArgs& e);
    // For nodes outside a graph only. To turn a node of the graph into a prototype, take it out,
    // call this, and then add it as a prototype.
    void TriggerNodeRangePrototyped(const NodeRangeEventArgs& e);
    void TriggerNodeRangeUnprototyped(const NodeRangeEventArgs& e);
    void TriggerSelectedNodeRangeAdded(const NodeRangeEventArgs& e);
    void TriggerSelectedNodeRangeRemoved(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeLoaded(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeUnloaded(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeAdded(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeRemoved(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeRelated(const NodeRangeEventArgs& e);
    void TriggerPrototypeRangeUnrelated(const NodeRangeEventArgs& e);
    void TriggerSelectedPrototypeRangeAdded(const NodeRangeEventArgs& e);
    void TriggerSelectedPrototypeRangeRemoved(const NodeRangeEventArgs& e);
    // The constructor subscribes this to NodeRangeAdded, so an ordinary addition reaches it by
    // itself; a further call would hand the same range to the partner twice.
    void TriggerNodeRangeBound(const NodeRangeEventArgs& e);
    void TriggerNodeRangeUnbound(const NodeRangeEventArgs& e);
    // The graph logs a relation from the event raised here, so a change of relations made without
    // this call leaves no entry from the graph.
    void TriggerRelationAdded(const RelationEventArgs& e);
    void TriggerRelationRemoved(const RelationEventArgs& e);

    void AssertNoGraph(const NodeRange& nodes) const;
    void AssertThisGraph(const NodeRange& nodes) const;

    // Logging through the register; without one nothing is logged.
    bool IsLogging(OperationLevel level) const override;
    // The forms without a level mean the inner one. With only outer logging on, IsLogging() is
    // therefore false although a relation change would still be logged.
    bool IsInnerLogging() const { return IsLogging(OperationLevel::InnerLevel); }
    bool IsLogging() const override { return IsInnerLogging(); }
    bool IsInteractive() const override;
    bool IsRecording() const override;
    Actions::IActionLogger& RootLogger() override;
    void SuspendLogging(OperationLevel level) override;
    void ResumeLogging(OperationLevel level) override;
    // Touches the inner level alone; outer logging has to be suspended by naming it.
    void SuspendLogging() override { SuspendLogging(OperationLevel::InnerLevel); }
    void ResumeLogging() override { ResumeLogging(OperationLevel::InnerLevel); }
    void Log(std::shared_ptr<Operations::ISourceOperation> operation) override;
    void Log(std::shared_ptr<Actions::IAction> action) override;
    // Names the operation after the message through ToString.
    void BeginOperation(GraphMessage message);
    void BeginOperation(const std::string& text, bool append = false);
    void EndOperation(bool prepend = false);
    void CancelOperation();
    // Other names for the operation calls, with append and prepend left false.
    void StartAction(const std::string& text) { BeginOperation(text); }
    void CompleteAction() { EndOperation(); }
    void BreakAction() { CancelOperation(); }

    // The graph points at its context without owning it.
    std::shared_ptr<Operations::IOperationContext> ActiveContext() const noexcept {
        return activeCtx_.lock();
    }
    // Unloads from the former context and loads into the new one; null only unloads.
    void SetActiveContext(std::shared_ptr<Operations::IOperationContext> context);
    // The graph points at its register without owning it (the register's
    // context holds the graph).
    std::shared_ptr<Operations::IOperationActionRegister> OperationActionRegister() const {
        return register_.lock();
    }
    // Just swaps the pointer, with no loading as for the context: from here on changes are logged
    // to the new register, or nowhere when it is null.
    void SetOperationActionRegister(std::shared_ptr<Operations::IOperationActionRegister> r) {
        register_ = std::move(r);
    }
    const std::optional<BoundGraphs>& Binding() const noexcept { return binding_; }
    // Affects ranges added or removed from now on; nodes already in the graph are not bound by
    // this call. The graph has to be one end of the binding, or the next addition throws.
    void SetBinding(std::optional<BoundGraphs> binding) { binding_ = binding; }

    // The pointer is valid only as long as the graph keeps this solution.
    ISolution* SolutionOrNull() const noexcept { return solution_.get(); }
    // Stores the pointer and tells no node. The caller has to raise the solution triggers around
    // it; for its own ranges the graph keeps the order leave, changing, changed, enter.
    void SetSolutionOrNull(std::shared_ptr<ISolution> solution) { solution_ = std::move(solution); }
    // The type is erased, but the shared_ptr still keeps the project alive and destroys it as what
    // it was created as.
    const std::shared_ptr<void>& ProjectOrNull() const noexcept { return project_; }
    void SetProjectOrNull(std::shared_ptr<void> project) { project_ = std::move(project); }
    // The presentation that shows the graph, or null; a graph of a
    // presentation may not join a project.
    const std::shared_ptr<void>& PresentationOrNull() const noexcept { return presentation_; }
    void SetPresentationOrNull(std::shared_ptr<void> p) { presentation_ = std::move(p); }
    // Public entries to the protected hooks, which derived graphs override.
    void TriggerSolutionChanging(const EventArgs& e) { OnSolutionChanging(e); }
    void TriggerSolutionChanged(const EventArgs& e) { OnSolutionChanged(e); }
    void TriggerSolutionEnter(const EventArgs& e) { OnSolutionEnter(e); }
    void TriggerSolutionLeave(const EventArgs& e) { OnSolutionLeave(e); }
    void TriggerProjectChanging(const EventArgs& e) { OnProjectChanging(e); }
    void TriggerProjectChanged(const EventArgs& e) { OnProjectChanged(e); }

    virtual bool IsModeling() const { return false; }

    // INamed and INameSpace.
    Names::NameContext& Context() override { return tags_; }
    const Names::Name& GetName() const override { return name_; }
    // May leave the name as it was, since handlers of NameProbing can refuse it.
    void SetName(const Names::Name& name) override;
    Names::INameSpace* NameSpace() const override;
    Names::INameCollection* Subnames() override;
    Base::Subscription NameProbing(Names::NameProbeHandler handler) override {
        return nameProbing_.Subscribe(std::move(handler));
    }
    Base::Subscription NameChanging(Names::NameChangeHandler handler,
                                    Names::NameChangeChannel::Group group) override {
        return nameChanging_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameChanged(Names::NameChangeHandler handler,
                                   Names::NameChangeChannel::Group group) override {
        return nameChanged_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler handler) override {
        return nameSpaceChanged_.Subscribe(std::move(handler));
    }
    using Names::INamed::NameChanged;
    using Names::INamed::NameChanging;

    const std::string& Description() const noexcept { return description_; }
    void SetDescription(const std::string& description);
    bool IsPresentable() const noexcept { return presentable_; }
    void SetIsPresentable(bool value);

    virtual void Dispose() {}

protected:
    // The hooks below do nothing in this class. Those ending in a past form come after the event
    // for the same change, where there is one, so listeners have been told before an override
    // runs.
    virtual void OnRelationAdded(const RelationEventArgs&) {}
    virtual void OnRelationRemoved(const RelationEventArgs&) {}
    virtual void OnNodeRangeLoaded(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeUnloaded(const NodeRangeEventArgs&) {}
    // Runs when the nodes already have their graph and attached flag but are not yet linked into
    // the set.
    virtual void OnNodeRangeAdding(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeAdded(const NodeRangeEventArgs&) {}
    // Runs when the nodes have lost their graph but are still linked in the sets, so their
    // position can still be read.
    virtual void OnNodeRangeRemoving(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeRemoved(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeRelated(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeUnrelated(const NodeRangeEventArgs&) {}
    // The only notice at graph level that nodes became prototypes, as no event exists for it.
    virtual void OnNodeRangePrototyped(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeUnprototyped(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeBound(const NodeRangeEventArgs&) {}
    virtual void OnNodeRangeUnbound(const NodeRangeEventArgs&) {}
    virtual void OnSelectedNodeRangeAdded(const NodeRangeEventArgs&) {}
    virtual void OnSelectedNodeRangeRemoved(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeLoaded(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeUnloaded(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeAdding(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeAdded(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeRemoving(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeRemoved(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeRelated(const NodeRangeEventArgs&) {}
    virtual void OnPrototypeRangeUnrelated(const NodeRangeEventArgs&) {}
    virtual void OnSelectedPrototypeRangeAdded(const NodeRangeEventArgs&) {}
    virtual void OnSelectedPrototypeRangeRemoved(const NodeRangeEventArgs&) {}
    // The base passes the solution hooks to every node, then every prototype.
    virtual void OnSolutionChanging(const EventArgs& e);
    // An override should call the base, or the nodes and prototypes miss the change.
    virtual void OnSolutionChanged(const EventArgs& e);
    virtual void OnSolutionEnter(const EventArgs& e);
    virtual void OnSolutionLeave(const EventArgs& e);
    virtual void OnProjectChanging(const EventArgs&) {}
    virtual void OnProjectChanged(const EventArgs&) {}
    virtual void OnDescriptionChanging(const EventArgs&) {}
    virtual void OnDescriptionChanged(const EventArgs&) {}
    // The base version raises the event, so an override that leaves it out silences the listeners,
    // including those that would refuse a name.
    virtual void OnNameProbing(Names::NameProbeArgs& args);
    virtual void OnNameChanging(const Names::NameChangeArgs& args);
    virtual void OnNameChanged(const Names::NameChangeArgs& args);

private:
    friend class NodeCollection;
    friend class SelectedNodeCollection;
    friend class PrototypeCollection;
    friend class SelectedPrototypeCollection;

    struct RangeKind;
    // One worker for both kinds: prototypes selects the set, the events and the hooks, and leaves
    // out the operation scope where nodes have one.
    void AddedRange(const NodeRangeEventArgs& e, bool prototypes);
    void RemovedRange(const NodeRangeEventArgs& e, bool prototypes);
    void LoadRange(const NodeRangeEventArgs& e, bool prototypes);
    void UnloadRange(const NodeRangeEventArgs& e, bool prototypes);
    void SelectRange(const NodeRangeEventArgs& e, bool prototypes, bool select);
    void RelateRange(const NodeRangeEventArgs& e, bool prototypes, bool relate);
    void PrototypeRange(const NodeRangeEventArgs& e, bool prototype);
    void UnloadAll();
    void LoadAll();
    NodeRangeEventArgs AllOf(const NodeLinkedSet& set) const;
    void LogRange(int op, const NodeRangeEventArgs& e);
    void LogRelation(const RelationEventArgs& e, bool added);
    void Own(const NodePtr& node);
    void Disown(const Node& node) noexcept;

    // Also the key under which the graph is registered in its context, so it must not change while
    // loaded except through SetId.
    std::string id_;
    Names::NameContext tags_;
    // Each set is bound to its own link triple in the node; two sets over the same triple would
    // overwrite each other's links. They stand before the collections, which are built from *this,
    // and so exist by then.
    NodeLinkedSet internalNodes_{&Node::InternalNodeLinks};
    NodeLinkedSet internalSelectedNodes_{&Node::InternalSelectedNodeLinks};
    NodeLinkedSet internalPrototypes_{&Node::InternalPrototypeLinks};
    NodeLinkedSet internalSelectedPrototypes_{&Node::InternalSelectedPrototypeLinks};
    NodeCollection nodes_{*this};
    SelectedNodeCollection selectedNodes_{*this};
    PrototypeCollection prototypes_{*this};
    SelectedPrototypeCollection selectedPrototypes_{*this};
    RelationEvent relationAdded_, relationRemoved_;
    RangeEvent nodeRangeLoaded_, nodeRangeUnloaded_, nodeRangeAdded_, nodeRangeRemoved_,
        nodeRangeRelated_, nodeRangeUnrelated_, selectedNodeRangeAdded_, selectedNodeRangeRemoved_,
        prototypeRangeLoaded_, prototypeRangeUnloaded_, prototypeRangeAdded_,
        prototypeRangeRemoved_, prototypeRangeRelated_, prototypeRangeUnrelated_,
        selectedPrototypeRangeAdded_, selectedPrototypeRangeRemoved_;
    // Nodes hold a plain copy of this pointer from loading to unloading.
    std::weak_ptr<Operations::IOperationContext> activeCtx_;
    std::weak_ptr<Operations::IOperationActionRegister> register_;
    std::optional<BoundGraphs> binding_;
    std::shared_ptr<void> presentation_;
    PlainEvent loaded_, unloaded_;
    Names::Name name_;
    std::string description_;
    // A new graph starts out presentable.
    bool presentable_ = true;
    Base::Event<void*, Names::NameProbeArgs&> nameProbing_;
    Names::NameChangeChannel nameChanging_, nameChanged_;
    Base::Event<void*, const Names::NameEventArgs&> nameSpaceChanged_;
    PlainEvent presentableChanging_, presentableChanged_;
    // Shared ownership, unlike the context and the register: the graph keeps its solution alive
    // until another is set.
    std::shared_ptr<ISolution> solution_;
    std::shared_ptr<void> project_;
    // The nodes and prototypes in the graph, kept alive by it; each node
    // knows its slot, so a removal moves the last one into it.
    std::vector<NodePtr> owned_;
    // The graph's subscriptions to its own events, whose handlers capture this. Being the last
    // member it is destroyed first, before the events declared above.
    std::vector<Base::Subscription> own_;
};

}  // namespace Corvanta::Diagrams::Graphs
