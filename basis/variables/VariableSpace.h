#pragma once
// The mirror of one name space of the project (its root, a diagram, a
// module) inside a variable system or domain, with the space-level
// collections of its variables and arguments.
//
// Life cycle of spaces and variables: created (in no collection), allocated
// (AllocateItem, AllocateSpace), added (active) and at last removed and
// deallocated; a referenced item survives deallocation and is removed by
// whoever drops its last reference.  A space is incomplete from construction
// until its binding completes it.
//
// The hooks follow the graph's rule (VariableGraph.h): the base does the
// collections' bookkeeping and raises their events, an override calls the
// base first.  For the variable and argument hooks named with -ing the
// space's collection is told first, then the graph's hook of the same name
// runs; for those named with -ed and the state hooks the graph's hook runs
// first, then the space's collection.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableCollections.h"
#include "basis/variables/VariableEventArgs.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Variables {

class VariableSpace : public std::enable_shared_from_this<VariableSpace> {
public:
    // The variables of the space; the enumerator walks only the direct
    // children of the space's name space.
    class VariableInteg : public VariableCollection {
    public:
        explicit VariableInteg(VariableSpace& owner) noexcept
            : VariableCollection(false), owner_(owner) {}
        VariableSpace& Owner() const noexcept { return owner_; }
        VariableEnumerator GetEnumerator() const;
        void CopyTo(std::span<VariablePtr> target, std::size_t index) const {
            VariableCollection::CopyTo(GetEnumerator(), target, index);
        }

    private:
        VariableSpace& owner_;
    };

    // The arguments of the space's variables; the graph's collection owns
    // their integrated flag.
    class VariableArgumentInteg : public VariableArgumentTable {
    public:
        explicit VariableArgumentInteg(VariableSpace& owner) noexcept
            : VariableArgumentTable(false), owner_(owner) {}
        VariableSpace& Owner() const noexcept { return owner_; }

    private:
        VariableSpace& owner_;
    };

    using Event = Base::Event<VariableSpace&>;

    VariableSpace(const VariableSpace&) = delete;
    VariableSpace& operator=(const VariableSpace&) = delete;
    virtual ~VariableSpace();

    VariableGraph& Graph() const noexcept { return graph_; }
    // The name space that the space mirrors.
    Names::INameSpace& Key() const noexcept { return key_; }
    VariableInteg& Variables() noexcept { return variables_; }
    const VariableInteg& Variables() const noexcept { return variables_; }
    VariableArgumentInteg& Arguments() noexcept { return arguments_; }
    const VariableArgumentInteg& Arguments() const noexcept { return arguments_; }

    // The space's name path (the name layer's); null for the root space.
    virtual Names::NamePathPtr GetName() const = 0;
    // The text of the name.
    std::string ToString() const { return Names::NamePath::ToString(GetName().get()); }

    std::int64_t ReferenceCount() const noexcept { return referenceCount_; }
    std::int64_t IncompleteCount() const noexcept { return incompleteCount_; }
    std::int64_t GenerationCount() const noexcept { return generationCount_; }
    bool IsReferenced() const noexcept { return referenceCount_ > 0; }
    bool IsComplete() const noexcept { return incompleteCount_ == 0; }
    bool IsDegenerated() const noexcept { return generationCount_ == 0; }
    // True while registered in the graph's space collection.
    bool IsIntegrated() const noexcept { return integrated_; }
    bool IsAllocated() const noexcept { return allocated_; }
    bool IsActive() const noexcept { return active_; }
    bool IsIncluded() const noexcept { return included_; }

    void IncReference();
    void DecReference();
    void UnsetComplete();
    void SetComplete();
    void IncGeneration();
    // Nothing is notified for a count of 0 or less.
    void IncGeneration(std::int64_t count);
    void DecGeneration();
    void DecGeneration(std::int64_t count);

    // A new space (for a name space: the graph's creation hook) or a new
    // variable (for any other item: this space's); nothing is added.
    VariableItem CreateItem(Names::INamed& item);
    // The graph's space for a name space, or this space's variable for any
    // other item (either may be null).
    VariableItem GetItem(Names::INamed& item) const;
    // For a name space the graph's AllocateSpace; otherwise the variable,
    // made and added when missing, with its allocated flag set.
    VariableItem AllocateItem(Names::INamed& item);
    // The same per item; each list of the result is made when the first item
    // of its kind occurs.  AllocateItemRange adds the new variables in one
    // AddVariableRange, then the new spaces in one AddSpaceRange of the
    // graph; its lists hold the existing and the new items in input order.
    VariableItemRange CreateItemRange(const std::vector<Names::INamed*>& items);
    VariableItemRange GetItemRange(const std::vector<Names::INamed*>& items) const;
    VariableItemRange AllocateItemRange(const std::vector<Names::INamed*>& items);

    // Adding: the adding hook, the variable's activating hook, its active
    // flag, its activated hook, the added hook; a range runs each step over
    // every variable before the next.  Removing mirrors it.
    void AddVariable(VariablePtr variable);
    void AddVariableRange(const VariableRange& variables);
    void RemoveVariable(VariablePtr variable);
    void RemoveVariableRange(const VariableRange& variables);
    // Clears the allocated flag of each variable and removes, in one range,
    // those that are not referenced.
    void DeallocateVariableRange(const VariableRange& variables);

    Event& ActiveChanged() noexcept { return activeChanged_; }
    Event& IncludedChanged() noexcept { return includedChanged_; }
    Event& ResolvedChanged() noexcept { return resolvedChanged_; }
    Event& DefinedChanged() noexcept { return definedChanged_; }
    Event& ReferencedChanged() noexcept { return referencedChanged_; }
    Event& CompleteChanged() noexcept { return completeChanged_; }
    Event& DegeneratedChanged() noexcept { return degeneratedChanged_; }
    Event& NameChanged() noexcept { return nameChanged_; }

    // ---- hooks: activation and inclusion ---------------------------------
    // Before the active flag is set (cleared).
    virtual void OnActivating() {}
    virtual void OnDeactivating() {}
    // After the flag changed: raise ActiveChanged; the layers' activated
    // (deactivated) work follows.
    virtual void OnActivated();
    virtual void OnDeactivated();
    // Before the included flag changes (the sub-model parts' machinery).
    virtual void OnIncluding() {}
    virtual void OnExcluding() {}
    // Raise IncludedChanged.
    virtual void OnIncluded();
    virtual void OnExcluded();

    // ---- hooks: own state (raise the event, then, while integrated, the
    // graph's hook for the space) -----------------------------------------
    virtual void OnResolvedChanged();
    virtual void OnDefinedChanged();
    virtual void OnReferencedChanged();
    virtual void OnCompleteChanged();
    virtual void OnDegeneratedChanged();
    // Raises NameChanged.
    virtual void OnNameChanged();

    // ---- hooks: variables ----------------------------------------------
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
    virtual void OnArgumentCompleteChanged(VariableArgument& argument);
    virtual void OnArgumentAdding(VariableArgument& argument);
    virtual void OnArgumentAdded(VariableArgument& argument);
    virtual void OnArgumentRemoving(VariableArgument& argument);
    virtual void OnArgumentRemoved(VariableArgument& argument);
    virtual void OnArgumentIncluding(VariableArgument& argument);
    virtual void OnArgumentIncluded(VariableArgument& argument);
    virtual void OnArgumentExcluding(VariableArgument& argument);
    virtual void OnArgumentExcluded(VariableArgument& argument);

protected:
    // Incomplete (counter 1) from the start.
    VariableSpace(VariableGraph& graph, Names::INameSpace& key);

    // The space's new variable for a named item (the leaves' creation hook);
    // nothing is added.
    virtual VariablePtr CreateVariable(Names::INamed& item) = 0;
    // Runs once the leaf is complete (MakeVariableItem); a layer's override
    // calls the one below first.
    virtual void Initialize() {}

    // A system's spaces are included from birth; a domain's follow their
    // sub-model's partition.
    void SetIncludedFlag(bool value) noexcept { included_ = value; }

private:
    friend struct Detail::ItemAccess;

    VariableGraph& graph_;
    Names::INameSpace& key_;
    VariableInteg variables_;
    VariableArgumentInteg arguments_;
    Event activeChanged_;
    Event includedChanged_;
    Event resolvedChanged_;
    Event definedChanged_;
    Event referencedChanged_;
    Event completeChanged_;
    Event degeneratedChanged_;
    Event nameChanged_;
    std::int64_t referenceCount_ = 0;
    std::int64_t incompleteCount_ = 1;
    std::int64_t generationCount_ = 0;
    bool integrated_ = false;
    bool allocated_ = false;
    bool active_ = false;
    bool included_ = false;
};

}  // namespace Corvanta::Variables
