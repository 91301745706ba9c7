#pragma once
// The base of the variable system and of its domains: the mirror of a name
// system (the project) or of a name domain (a sub-model).  A graph owns the
// graph-wide collections of spaces, variables and arguments, its three
// nesting counters and the notification hooks.
//
// The hooks are the extension points of the class layers (the leaves derive
// a chain of layers from these bases).  A base hook does the collections'
// bookkeeping and raises their events; a layer's override calls the hook of
// the layer below, then adds its own work.  The items call their graph's
// hooks, which is why the hooks are public; users call the operations.
//
// Counters: a graph is complete while its incompleteness counter is 0,
// referenced while its reference counter is above 0 and degenerated while
// its generation counter (its number of variables) is 0.  A notification
// runs only when a counter moves between 0 and 1 (the generation counter:
// when it leaves 0 or comes back to 0).
//
// Ownership: the graph's space collection holds its spaces; variables are
// held by the contexts of their named items; spaces and variables point back
// without owning.  An operation keeps the items it works on alive for its
// whole run, so a hook may remove them.
#include <cstdint>
#include <exception>
#include <memory>
#include <span>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/variables/VariableCollections.h"
#include "basis/variables/VariableEventArgs.h"

namespace Corvanta::Variables {

class VariableGraph {
public:
    // The spaces of the graph, by the name space that each mirrors.
    class VariableSpaceInteg {
    public:
        explicit VariableSpaceInteg(VariableGraph& owner) noexcept : owner_(owner) {}
        VariableSpaceInteg(const VariableSpaceInteg&) = delete;
        VariableSpaceInteg& operator=(const VariableSpaceInteg&) = delete;

        VariableGraph& Owner() const noexcept { return owner_; }
        std::size_t Count() const noexcept { return table_.Count(); }
        std::int64_t Version() const noexcept { return table_.Version(); }
        // The space of that name space, or null.
        VariableSpacePtr Item(const Names::INameSpace* key) const { return table_.Find(key); }
        auto begin() const noexcept { return table_.begin(); }
        auto end() const noexcept { return table_.end(); }
        void CopyTo(std::span<VariableSpacePtr> target, std::size_t index) const {
            table_.CopyTo(target, index);
        }

        // Raises SpaceAdding, enters the space, sets its integrated flag.
        void CallSpaceAdding(VariableSpace& space);
        // Takes the space out, clears the flag, raises SpaceRemoved.
        void CallSpaceRemoved(VariableSpace& space);
        // Raises SpaceRangeAdding once, then enters each space.
        void CallSpaceRangeAdding(const VariableSpaceRange& spaces);
        // Takes each space out, then raises SpaceRangeRemoved once.
        void CallSpaceRangeRemoved(const VariableSpaceRange& spaces);

        CORVANTA_VARIABLES_EVENT(SpaceAdding, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceAdded, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceRemoving, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceRemoved, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeAdding, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeAdded, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeRemoving, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeRemoved, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceIncluding, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceIncluded, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceExcluding, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceExcluded, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeIncluding, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeIncluded, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeExcluding, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceRangeExcluded, VariableSpaceRangeEventArgs,
                                 const VariableSpaceRange&)
        CORVANTA_VARIABLES_EVENT(SpaceResolvedChanged, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceDefinedChanged, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceReferencedChanged, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceCompleteChanged, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceDegeneratedChanged, VariableSpaceEventArgs, VariableSpace&)
        CORVANTA_VARIABLES_EVENT(SpaceRenamed, VariableSpaceEventArgs, VariableSpace&)

    private:
        void Enter(VariableSpace& space);
        void Leave(VariableSpace& space);

        VariableGraph& owner_;
        Detail::KeyedTable<Names::INameSpace, VariableSpace> table_;
    };

    // The variables of the whole graph.  Its enumerator walks the name tree
    // from the system's key (for a domain too) and descends only into the
    // name spaces that the graph holds a space for.
    class VariableInteg : public VariableCollection {
    public:
        explicit VariableInteg(VariableGraph& owner) noexcept
            : VariableCollection(true), owner_(owner) {}
        VariableGraph& Owner() const noexcept { return owner_; }
        VariableEnumerator GetEnumerator() const;
        void CopyTo(std::span<VariablePtr> target, std::size_t index) const {
            VariableCollection::CopyTo(GetEnumerator(), target, index);
        }

    private:
        VariableGraph& owner_;
    };

    // The arguments of the whole graph, by the named item of their variable.
    class VariableArgumentInteg : public VariableArgumentTable {
    public:
        explicit VariableArgumentInteg(VariableGraph& owner) noexcept
            : VariableArgumentTable(true), owner_(owner) {}
        VariableGraph& Owner() const noexcept { return owner_; }

    private:
        VariableGraph& owner_;
    };

    // Holds the graph incomplete while it lives: UnsetComplete when made,
    // SetComplete when it ends, on every way out.  While an error is under
    // way, an error of the closing notification is dropped, so that the first
    // one reaches the caller; the changes made so far stay.
    class IncompleteScope {
    public:
        explicit IncompleteScope(VariableGraph& graph);
        IncompleteScope(const IncompleteScope&) = delete;
        IncompleteScope& operator=(const IncompleteScope&) = delete;
        ~IncompleteScope() noexcept(false);

    private:
        VariableGraph& graph_;
        int exceptions_;
    };

    using Event = Base::Event<VariableGraph&>;

    VariableGraph(const VariableGraph&) = delete;
    VariableGraph& operator=(const VariableGraph&) = delete;
    virtual ~VariableGraph();

    // The name object that the graph mirrors.
    Names::INamed& Key() const noexcept { return key_; }
    // The system itself, or a domain's system.
    virtual VariableSystem& System() noexcept = 0;

    VariableSpaceInteg& Spaces() noexcept { return spaces_; }
    const VariableSpaceInteg& Spaces() const noexcept { return spaces_; }
    VariableInteg& Variables() noexcept { return variables_; }
    const VariableInteg& Variables() const noexcept { return variables_; }
    VariableArgumentInteg& Arguments() noexcept { return arguments_; }
    const VariableArgumentInteg& Arguments() const noexcept { return arguments_; }

    std::int64_t ReferenceCount() const noexcept { return referenceCount_; }
    std::int64_t IncompleteCount() const noexcept { return incompleteCount_; }
    std::int64_t GenerationCount() const noexcept { return generationCount_; }
    bool IsReferenced() const noexcept { return referenceCount_ > 0; }
    bool IsComplete() const noexcept { return incompleteCount_ == 0; }
    bool IsDegenerated() const noexcept { return generationCount_ == 0; }
    // True while a domain is registered in its system's domain collection.
    bool IsIntegrated() const noexcept { return integrated_; }
    bool IsActive() const noexcept { return active_; }

    void IncReference();
    void DecReference();
    void UnsetComplete();
    void SetComplete();
    void IncGeneration();
    // Nothing is notified for a count of 0 or less.
    void IncGeneration(std::int64_t count);
    void DecGeneration();
    void DecGeneration(std::int64_t count);

    // The graph's space of the name space, made and added when missing; it
    // comes back with its allocated flag set.
    VariableSpacePtr AllocateSpace(Names::INameSpace& nameSpace);
    // Adding: the adding hook, the space's activating hook, its active flag,
    // its activated hook (which raises its ActiveChanged), the added hook.
    // A range runs each of these steps over every space before the next.
    void AddSpace(VariableSpacePtr space);
    void AddSpaceRange(const VariableSpaceRange& spaces);
    // Removing mirrors adding: the removing hook, the deactivating hook, the
    // active flag cleared, the deactivated hook, the removed hook.
    void RemoveSpace(VariableSpacePtr space);
    void RemoveSpaceRange(const VariableSpaceRange& spaces);
    // Clears the allocated flag of each space and removes, in one range,
    // those that are not referenced.
    void DeallocateSpaceRange(const VariableSpaceRange& spaces);

    Event& ActiveChanged() noexcept { return activeChanged_; }
    Event& DefinedChanged() noexcept { return definedChanged_; }
    Event& ResolvedChanged() noexcept { return resolvedChanged_; }
    Event& ReferencedChanged() noexcept { return referencedChanged_; }
    Event& CompleteChanged() noexcept { return completeChanged_; }
    Event& DegeneratedChanged() noexcept { return degeneratedChanged_; }

    // ---- hooks: own state (raise the graph's event) --------------------
    virtual void OnResolvedChanged();
    virtual void OnDefinedChanged();
    virtual void OnReferencedChanged();
    virtual void OnCompleteChanged();
    virtual void OnDegeneratedChanged();
    // The activation of the graph (the resultant layer's work).
    virtual void OnActivating() {}
    virtual void OnDeactivating() {}

    // ---- hooks: arguments' state ---------------------------------------
    virtual void OnArgumentCompleteChanged(VariableArgument& argument);

    // ---- hooks: spaces -------------------------------------------------
    virtual void OnSpaceResolvedChanged(VariableSpace& space);
    virtual void OnSpaceDefinedChanged(VariableSpace& space);
    virtual void OnSpaceReferencedChanged(VariableSpace& space);
    virtual void OnSpaceCompleteChanged(VariableSpace& space);
    virtual void OnSpaceDegeneratedChanged(VariableSpace& space);
    virtual void OnSpaceAdding(VariableSpace& space);
    virtual void OnSpaceAdded(VariableSpace& space);
    virtual void OnSpaceRemoving(VariableSpace& space);
    virtual void OnSpaceRemoved(VariableSpace& space);
    virtual void OnSpaceRangeAdding(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeAdded(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeRemoving(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeRemoved(const VariableSpaceRange& spaces);
    virtual void OnSpaceIncluding(VariableSpace& space);
    virtual void OnSpaceIncluded(VariableSpace& space);
    virtual void OnSpaceExcluding(VariableSpace& space);
    virtual void OnSpaceExcluded(VariableSpace& space);
    virtual void OnSpaceRangeIncluding(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeIncluded(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeExcluding(const VariableSpaceRange& spaces);
    virtual void OnSpaceRangeExcluded(const VariableSpaceRange& spaces);

    // ---- hooks: variables (a space calls them after its own work for the
    // -ing hooks, before it for the -ed and state hooks) -------------------
    virtual void OnVariableResolvedChanged(Variable& variable);
    virtual void OnVariableDefinedChanged(Variable& variable);
    virtual void OnVariableConnectedChanged(Variable& variable);
    virtual void OnVariableReferencedChanged(Variable& variable);
    virtual void OnVariableCompleteChanged(Variable& variable);
    virtual void OnVariableAdding(Variable& variable);
    virtual void OnVariableAdded(Variable& variable);
    virtual void OnVariableRemoving(Variable& variable);
    virtual void OnVariableRemoved(Variable& variable);
    virtual void OnVariableRangeAdding(const VariableRange& variables);
    virtual void OnVariableRangeAdded(const VariableRange& variables);
    virtual void OnVariableRangeRemoving(const VariableRange& variables);
    virtual void OnVariableRangeRemoved(const VariableRange& variables);
    virtual void OnVariableIncluding(Variable& variable);
    virtual void OnVariableIncluded(Variable& variable);
    virtual void OnVariableExcluding(Variable& variable);
    virtual void OnVariableExcluded(Variable& variable);
    virtual void OnVariableRangeIncluding(const VariableRange& variables);
    virtual void OnVariableRangeIncluded(const VariableRange& variables);
    virtual void OnVariableRangeExcluding(const VariableRange& variables);
    virtual void OnVariableRangeExcluded(const VariableRange& variables);

    // ---- hooks: arguments ----------------------------------------------
    virtual void OnArgumentAdding(VariableArgument& argument);
    virtual void OnArgumentAdded(VariableArgument& argument);
    virtual void OnArgumentRemoving(VariableArgument& argument);
    virtual void OnArgumentRemoved(VariableArgument& argument);
    virtual void OnArgumentIncluding(VariableArgument& argument);
    virtual void OnArgumentIncluded(VariableArgument& argument);
    virtual void OnArgumentExcluding(VariableArgument& argument);
    virtual void OnArgumentExcluded(VariableArgument& argument);

protected:
    explicit VariableGraph(Names::INamed& key);

    // The graph's new space for a name space (the leaves' creation hook);
    // nothing is added.
    virtual VariableSpacePtr CreateSpace(Names::INameSpace& nameSpace) = 0;
    // Runs once the leaf is complete (MakeVariableItem); a layer's override
    // calls the one below first.
    virtual void Initialize() {}

    void SetActiveFlag(bool value) noexcept { active_ = value; }
    // A hold on the graph while it notifies, for a graph that its owner's
    // collection may drop inside the notification (a domain); none for a
    // graph that is owned elsewhere.
    virtual std::shared_ptr<const void> Hold() { return nullptr; }

private:
    friend struct Detail::ItemAccess;

    Names::INamed& key_;
    VariableSpaceInteg spaces_;
    VariableInteg variables_;
    VariableArgumentInteg arguments_;
    Event activeChanged_;
    Event definedChanged_;
    Event resolvedChanged_;
    Event referencedChanged_;
    Event completeChanged_;
    Event degeneratedChanged_;
    std::int64_t referenceCount_ = 0;
    std::int64_t incompleteCount_ = 0;
    std::int64_t generationCount_ = 0;
    bool integrated_ = false;
    bool active_ = false;
};

}  // namespace Corvanta::Variables
