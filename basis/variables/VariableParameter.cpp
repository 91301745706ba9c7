/*
 * Copies three tags of a computation unit (name path, target, state) into a parameter and raises
 * an event for each one that changes. The constructor reads the tags once; Activate only
 * subscribes, and from then on a tag change goes to ReferenceReTagged, which re-reads the one tag
 * named, compares it with the stored value and calls the matching hook. The list passes its own
 * activation on to its parameters, including those that join or leave while it is active.
 */
#include "basis/variables/VariableParameter.h"

#include "basis/variables/ComputationSpaces.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Variables {

namespace LC = Lang::Computations;

Names::NamePathPtr VariableParameter::NameOf(const LC::CompUnit& unit) {
    // The model's own parameter units share their path; another unit that
    // answers the key gets a copy.
    if (const auto* own = dynamic_cast<const BasicSpace::SubSpace::Unit*>(&unit))
        return own->ParameterName();
    // The tag comes back untyped, so the cast relies on the unit answering this key with a
    // NamePath.
    const auto* path = static_cast<const Names::NamePath*>(unit.GetTag(&VariableTag::ParameterName()));
    return path ? std::make_shared<const Names::NamePath>(path->Names()) : nullptr;
}

Names::INamed* VariableParameter::TargetOf(const LC::CompUnit& unit) {
    // A static cast from void does no base adjustment, so the stored pointer must have been an
    // INamed pointer to begin with.
    return static_cast<Names::INamed*>(
        const_cast<void*>(unit.GetTag(&VariableTag::ParameterTarget())));
}

ParameterState VariableParameter::StateOf(const LC::CompUnit& unit) {
    // Inside the class the bare name finds the member function ParameterState(), so the type needs
    // its namespace. Before "::", as in ParameterState::Standard, the lookup skips functions.
    const auto* state = static_cast<const Variables::ParameterState*>(unit.GetTag(&VariableTag::ParameterState()));
    return state ? *state : ParameterState::Standard;
}

VariableParameter::VariableParameter(LC::CompUnit& unit)
    : unit_(&unit), ownUnit_(dynamic_cast<const BasicSpace::SubSpace::Unit*>(&unit) != nullptr),
      name_(NameOf(unit)), target_(TargetOf(unit)), state_(StateOf(unit)) {}

VariableParameter::~VariableParameter() = default;

Parameters::ParameterContext& VariableParameter::Context() {
    if (!context_) context_ = std::make_unique<Parameters::ParameterContext>();
    return *context_;
}

void VariableParameter::SetParameterName(Names::NamePathPtr name) {
    // Either path may be null, hence the raw pointers. The new name is stored before the hook
    // runs, so a handler that asks ParameterName() already gets the new path.
    if (Names::NamePath::Equals(name.get(), name_.get())) return;
    Names::NamePathPtr old = std::exchange(name_, std::move(name));
    OnParameterRenamed(old, name_);
}

void VariableParameter::SetImplicit(bool value) {
    if (value == implicit_) return;
    implicit_ = value;
    OnParameterImplicitChanged();
}

void VariableParameter::Activate() {
    if (active_ || !unit_) return;
    // Both handlers capture this without owning it, so the subscriptions must not outlive the
    // parameter.
    tagChanged_ = unit_->TagChanged().Subscribe(
        [this](LC::CompUnit&, const void* tag) { ReferenceReTagged(tag); });
    // With unit_ null, later calls of Activate and ReferenceReTagged return at once.
    removed_ = unit_->Removed().Subscribe([this](LC::CompUnit&) {
        Deactivate();
        unit_ = nullptr;
    });
    active_ = true;
}

void VariableParameter::Deactivate() {
    if (!active_) return;
    tagChanged_.Dispose();
    removed_.Dispose();
    active_ = false;
}

void VariableParameter::ReferenceReTagged(const void* tag) {
    if (!unit_) return;
    // A handler of the events below may take this parameter out of its list.
    auto keep = weak_from_this().lock();
    if (tag == &VariableTag::ParameterName()) {
        // The static cast holds because ownUnit_ came from a dynamic cast of this same unit, and
        // unit_ only ever changes to null.
        SetParameterName(ownUnit_
                             ? static_cast<const BasicSpace::SubSpace::Unit&>(*unit_).ParameterName()
                             : NameOf(*unit_));
    } else if (tag == &VariableTag::ParameterTarget()) {
        // Targets are compared by address. One that goes and comes back gives two events: (item,
        // null), then (null, item).
        Names::INamed* target = TargetOf(*unit_);
        if (target == target_) return;
        Names::INamed* old = std::exchange(target_, target);
        OnParameterReTargeted(old, target);
    } else if (tag == &VariableTag::ParameterState()) {
        const Variables::ParameterState state = StateOf(*unit_);
        if (state == state_) return;
        const Variables::ParameterState old = std::exchange(state_, state);
        OnParameterRestated(old, state);
    }
}

void VariableParameter::OnParameterRenamed(const Names::NamePathPtr& oldName,
                                           const Names::NamePathPtr& newName) {
    // The arguments are built only when someone listens. An override that skips this base hook
    // also silences the event.
    if (!renamed_.IsEmpty())
        renamed_.Raise(Sender(), Parameters::ParameterRenameArgs(this, oldName, newName));
}

void VariableParameter::OnParameterReTargeted(Names::INamed* oldTarget, Names::INamed* newTarget) {
    if (!reTargeted_.IsEmpty())
        reTargeted_.Raise(Sender(), Parameters::ParameterReTargetArgs(this, oldTarget, newTarget));
}

void VariableParameter::OnParameterRestated(Variables::ParameterState oldState,
                                            Variables::ParameterState newState) {
    if (!restated_.IsEmpty()) restated_.Raise(Sender(), ParameterRestateArgs(this, oldState, newState));
}

void VariableParameter::OnParameterImplicitChanged() {
    if (!implicitChanged_.IsEmpty())
        implicitChanged_.Raise(Sender(), Parameters::ParameterEventArgs(this));
}

// ---- the list ------------------------------------------------------------------------

namespace {
// Null for any other kind of parameter; callers skip those.
VariableParameter* AsVariableParameter(const Parameters::ParameterPtr& parameter) {
    return dynamic_cast<VariableParameter*>(parameter.get());
}
}  // namespace

void VariableParameterList::Activate() {
    if (active_) return;
    // A snapshot: an activation may not change the list, but nothing here
    // relies on it.
    const std::vector<Parameters::ParameterPtr> items = Items();
    for (const auto& item : items)
        if (VariableParameter* p = AsVariableParameter(item)) p->Activate();
    active_ = true;
}

void VariableParameterList::Deactivate() {
    if (!active_) return;
    const std::vector<Parameters::ParameterPtr> items = Items();
    for (const auto& item : items)
        if (VariableParameter* p = AsVariableParameter(item)) p->Deactivate();
    active_ = false;
}

void VariableParameterList::OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) {
    Parameters::ParameterSortedList::OnParameterAdded(parameter, index);
    // A parameter added to an inactive list waits for the list's Activate.
    if (active_)
        if (VariableParameter* p = AsVariableParameter(parameter)) p->Activate();
}

void VariableParameterList::OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) {
    // No test of the list's active_ is needed, since Deactivate does nothing on an inactive
    // parameter.
    if (VariableParameter* p = AsVariableParameter(parameter)) p->Deactivate();
    Parameters::ParameterSortedList::OnParameterRemoved(parameter, index);
}

}  // namespace Corvanta::Variables
