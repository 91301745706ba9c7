#pragma once
// The mirror of one named item of a space that carries a model variable (a
// diagram node), with its argument: present while the variable is active and
// its computation unit has a parameter.
//
// The variable's computation unit and the argument for it come from the
// layers (Unit, CreateArgument); the base has no unit and so no argument.
// A variable's argument hooks forward to its space's hooks of the same name.
#include <cstdint>
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableCollections.h"
#include "basis/variables/VariableEventArgs.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Variables {

class VariableProjector;

class Variable : public std::enable_shared_from_this<Variable> {
public:
    using Event = Base::Event<Variable&>;
    using PeriodEvent = Base::Event<Variable&, const VariablePeriodEventArgs&>;

    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    virtual ~Variable();

    // The argument, or null.
    const VariableArgumentPtr& Argument() const noexcept { return argument_; }
    VariableSpace& Space() const noexcept { return space_; }
    // The named item that the variable mirrors.
    Names::INamed& Key() const noexcept { return key_; }

    // The variable's name path (the name layer's).
    virtual Names::NamePathPtr GetName() const = 0;
    // The text of the name path.
    std::string ToString() const { return Names::NamePath::ToString(GetName().get()); }
    // The variable's computation unit, or null (the computable layers').
    virtual Lang::Computations::CompUnit* Unit() { return nullptr; }
    // The projector of the projected layer; a variable without that layer
    // (a phantom) has none and fails with a not-supported error.
    virtual VariableProjector& Projector();
    // False while the variable has inputs that denote no variable (the
    // dependent layer's count); true without that layer.
    virtual bool IsConnected() const { return true; }

    std::int64_t ReferenceCount() const noexcept { return referenceCount_; }
    std::int64_t IncompleteCount() const noexcept { return incompleteCount_; }
    bool IsReferenced() const noexcept { return referenceCount_ > 0; }
    bool IsComplete() const noexcept { return incompleteCount_ == 0; }
    // True while registered in the graph's variable collection.
    bool IsIntegrated() const noexcept { return integrated_; }
    bool IsAllocated() const noexcept { return allocated_; }
    bool IsActive() const noexcept { return active_; }
    bool IsIncluded() const noexcept { return included_; }

    void IncReference();
    void DecReference();
    void UnsetComplete();
    void SetComplete();

    // Attaches an argument of this variable, or none; the current one does
    // nothing.  The old argument leaves (removing hook, active cleared, its
    // deactivated hook, removed hook, UnsetComplete), the new one takes the
    // variable's name and included flag and enters (adding hook, its
    // activating hook, active set, its activated hook, added hook,
    // SetComplete), then OnArgumentChanged runs.
    void SetArgument(VariableArgumentPtr argument);
    // Recomputes the argument: none without a unit or without a parameter of
    // the unit, else a new one from CreateArgument.
    void SetArgument();
    void IncludeArgument(VariableArgument& argument);
    void ExcludeArgument(VariableArgument& argument);
    // Copies the variable's name into the argument, raises its NameChanged,
    // then ArgumentRenamed of the graph's argument collection and of the
    // space's.
    void RenameArgument(VariableArgument& argument);

    Event& ActiveChanged() { return Handlers().activeChanged; }
    Event& IncludedChanged() { return Handlers().includedChanged; }
    Event& ResolvedChanged() { return Handlers().resolvedChanged; }
    Event& DefinedChanged() { return Handlers().definedChanged; }
    Event& ConnectedChanged() { return Handlers().connectedChanged; }
    Event& ReferencedChanged() { return Handlers().referencedChanged; }
    Event& CompleteChanged() { return Handlers().completeChanged; }
    // The editors follow a variable's renames through it.
    Event& NameChanged() { return Handlers().nameChanged; }
    PeriodEvent& PeriodResolvedChanged() { return Handlers().periodResolvedChanged; }
    PeriodEvent& PeriodDefinedChanged() { return Handlers().periodDefinedChanged; }
    Event& ArgumentChanged() { return Handlers().argumentChanged; }

    // ---- hooks that only the layers implement ----------------------------
    // Before the active flag is set (cleared).
    virtual void OnActivating() {}
    virtual void OnDeactivating() {}

    // ---- hooks ---------------------------------------------------------
    // Raise ActiveChanged; the activated variable without an argument
    // recomputes it, the deactivated one with an argument drops it.
    virtual void OnActivated();
    virtual void OnDeactivated();
    // Before the included flag changes (the sub-model parts' machinery).
    virtual void OnIncluding() {}
    virtual void OnExcluding() {}
    // Raise IncludedChanged, then include (exclude) the argument.
    virtual void OnIncluded();
    virtual void OnExcluded();
    // Raise the event, then, while integrated, the space's hook.
    virtual void OnResolvedChanged();
    virtual void OnDefinedChanged();
    virtual void OnConnectedChanged();
    virtual void OnReferencedChanged();
    virtual void OnCompleteChanged();
    // Raises NameChanged, then renames the argument.
    virtual void OnNameChanged();
    virtual void OnPeriodResolvedChanged(VariablePeriod period);
    virtual void OnPeriodDefinedChanged(VariablePeriod period);
    // Raises ArgumentChanged, then, while integrated, VariableArgumentChanged
    // of the graph's variable collection and of the space's.
    virtual void OnArgumentChanged();

    // ---- hooks: the argument (forwarded to the space) ---------------------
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
    // The layer that binds variables to nodes starts them incomplete
    // (incompleteCount 1) until the node completes them.
    Variable(VariableSpace& space, Names::INamed& key, std::int64_t incompleteCount = 0);

    // A new argument of this variable for its unit (the leaves' hook).
    virtual VariableArgumentPtr CreateArgument(Lang::Computations::CompUnit& unit) = 0;
    // Runs once the leaf is complete (MakeVariableItem); a layer's override
    // calls the one below first.
    virtual void Initialize() {}

    // A system's variables are included from birth; a domain's follow their
    // sub-model's partition.
    void SetIncludedFlag(bool value) noexcept { included_ = value; }

private:
    friend struct Detail::ItemAccess;

    // The events, made at the first subscription: most variables have no
    // listener, and without them the states that every walk reads share the
    // variable's first cache lines with the layers' own.
    struct Handlers_ {
        Event activeChanged;
        Event includedChanged;
        Event resolvedChanged;
        Event definedChanged;
        Event connectedChanged;
        Event referencedChanged;
        Event completeChanged;
        Event nameChanged;
        PeriodEvent periodResolvedChanged;
        PeriodEvent periodDefinedChanged;
        Event argumentChanged;
    };
    Handlers_& Handlers() {
        if (!handlers_) handlers_ = std::make_unique<Handlers_>();
        return *handlers_;
    }

    // First: the states that a walk over the variables reads.
    std::int64_t referenceCount_ = 0;
    std::int64_t incompleteCount_;
    bool integrated_ = false;
    bool allocated_ = false;
    bool active_ = false;
    bool included_ = false;
    VariableArgumentPtr argument_;
    VariableSpace& space_;
    Names::INamed& key_;
    std::unique_ptr<Handlers_> handlers_;
};

}  // namespace Corvanta::Variables
