#pragma once
// The parameters of an equation: one per parameter unit (a unit that
// answers the VariableTag keys) that the equation's names resolve to.  A
// parameter follows the tags of its unit: a new name path (the named item
// or a parent was renamed), a new target (the item went or came back), a
// new state; each change is raised as the parameter's own event, and the
// equation's subclass rewrites its tokens from it.  The list keeps an
// equation's parameters sorted by name path and activates them with the
// equation.
#include <memory>

#include "basis/base/Event.h"
#include "basis/parameters/IParameter.h"
#include "basis/parameters/ParameterSortedCollection.h"
#include "basis/variables/VariableTag.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Variables {

class ParameterRestateArgs : public Parameters::ParameterEventArgs {
public:
    ParameterRestateArgs(Parameters::IParameter* parameter, Variables::ParameterState oldState,
                         Variables::ParameterState newState)
        : ParameterEventArgs(parameter), oldState_(oldState), newState_(newState) {}
    Variables::ParameterState OldState() const noexcept { return oldState_; }
    Variables::ParameterState NewState() const noexcept { return newState_; }

private:
    Variables::ParameterState oldState_;
    Variables::ParameterState newState_;
};

using ParameterRestateHandler = std::function<void(void* sender, const ParameterRestateArgs&)>;

class VariableParameter : public virtual Parameters::IFunctionalParameter,
                          public std::enable_shared_from_this<VariableParameter> {
public:
    // Reads the unit's three tags; inactive, not implicit.
    explicit VariableParameter(Lang::Computations::CompUnit& unit);
    ~VariableParameter() override;
    VariableParameter(const VariableParameter&) = delete;
    VariableParameter& operator=(const VariableParameter&) = delete;

    Parameters::ParameterContext& Context() override;
    Names::NamePathPtr ParameterName() const override { return name_; }
    Names::INamed* ParameterTarget() const override { return target_; }
    bool IsImplicit() const override { return implicit_; }
    Variables::ParameterState ParameterState() const noexcept { return state_; }
    bool IsActive() const noexcept { return active_; }
    // The unit, or null once it was removed.
    Lang::Computations::CompUnit* Unit() const noexcept { return unit_; }

    // Nothing for an equal path; else stores it and runs OnParameterRenamed.
    void SetParameterName(Names::NamePathPtr name);
    // Sets the flag and raises the implicit-changed event (the equation's).
    void SetImplicit(bool value);

    // Subscribes once to the unit's tag changes and removal; a removed unit
    // is never subscribed again.
    void Activate();
    void Deactivate();
    // A tag of the unit changed.
    void ReferenceReTagged(const void* tag);

    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler handler) override {
        return renamed_.Subscribe(std::move(handler));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler handler) override {
        return reTargeted_.Subscribe(std::move(handler));
    }
    Base::Subscription ParameterRestated(ParameterRestateHandler handler) {
        return restated_.Subscribe(std::move(handler));
    }
    Base::Subscription ParameterImplicitChanged(Parameters::ParameterEventHandler handler) {
        return implicitChanged_.Subscribe(std::move(handler));
    }

    // Each raises its event (the parameter, IParameter*, as sender).
    virtual void OnParameterRenamed(const Names::NamePathPtr& oldName,
                                    const Names::NamePathPtr& newName);
    virtual void OnParameterReTargeted(Names::INamed* oldTarget, Names::INamed* newTarget);
    virtual void OnParameterRestated(Variables::ParameterState oldState,
                                     Variables::ParameterState newState);
    virtual void OnParameterImplicitChanged();

    // The tags of a unit as a parameter reads them: a path (null when the
    // unit answers none), a named item (or null), a state (standard).
    static Names::NamePathPtr NameOf(const Lang::Computations::CompUnit& unit);
    static Names::INamed* TargetOf(const Lang::Computations::CompUnit& unit);
    static Variables::ParameterState StateOf(const Lang::Computations::CompUnit& unit);

private:
    void* Sender() noexcept { return static_cast<Parameters::IParameter*>(this); }

    std::unique_ptr<Parameters::ParameterContext> context_;
    Lang::Computations::CompUnit* unit_;
    // The unit is one of the model's own parameter units: asked once, since
    // every parameter of an equation that names it asks at every rename.
    bool ownUnit_ = false;
    Names::NamePathPtr name_;
    Names::INamed* target_;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
    Base::Event<void*, const ParameterRestateArgs&> restated_;
    Base::Event<void*, const Parameters::ParameterEventArgs&> implicitChanged_;
    Base::Subscription tagChanged_;
    Base::Subscription removed_;
    Variables::ParameterState state_;
    bool active_ = false;
    bool implicit_ = false;
};

using VariableParameterPtr = std::shared_ptr<VariableParameter>;

// Sorted by name path; its parameters are active while it is.
class VariableParameterList : public Parameters::ParameterSortedList {
public:
    bool IsActive() const noexcept { return active_; }
    void Activate();
    void Deactivate();

protected:
    // The event, then (while active) the parameter's activation.
    void OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) override;
    // The parameter's deactivation, then the event.
    void OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) override;

private:
    bool active_ = false;
};

}  // namespace Corvanta::Variables
