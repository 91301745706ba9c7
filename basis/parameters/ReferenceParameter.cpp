/*
 * Resolves a parameter's name through a reference over its entry, and turns that reference's hooks
 * into the parameter's own events. The reference holds the name as its path while the parameter is
 * activated and a null path otherwise. Path changes come back as renames and target changes
 * through ReTarget, but only while the reference is attached and the owner activated. That gate
 * keeps the setting up and dropping of a reference from altering the name.
 */
#include "basis/parameters/ReferenceParameter.h"

namespace Corvanta::Parameters {

ReferenceParameter::ReferenceParameter() = default;

ReferenceParameter::~ReferenceParameter() {
    // The reference may still announce while it lets go; the owner is
    // going and must not hear it.
    if (reference_) reference_->attached_ = false;
}

ParameterContext& ReferenceParameter::Context() {
    if (!context_) context_ = std::make_unique<ParameterContext>();
    return *context_;
}

INamed* ReferenceParameter::ParameterEntry() const {
    return reference_ ? reference_->Root() : nullptr;
}

void ReferenceParameter::AssignParameterName(NamePathPtr path) {
    if (NamePath::Equals(path.get(), name_.get())) return;
    // Kept aside because the reference's hook may replace name_ before OnParameterAssigned needs
    // the old value.
    NamePathPtr old = name_;
    OnParameterAssigning(old, path);
    // While activated the reference's path-changed hook stores the name; a
    // reference that had gone its own way may already hold the path and
    // announce nothing, so the name is stored here all the same.
    if (IsActivated() && reference_) reference_->SetPath(path);
    // When the hook has already stored the path, this call finds it equal and does not raise
    // ParameterRenamed a second time.
    SetParameterName(path);
    OnParameterAssigned(old, path);
}

void ReferenceParameter::SetParameterName(NamePathPtr path) {
    if (NamePath::Equals(path.get(), name_.get())) return;
    // The new name is in place before the event, so handlers that read ParameterName see it.
    NamePathPtr old = std::exchange(name_, std::move(path));
    renamed_.Raise(Sender(), ParameterRenameArgs(this, old, name_));
}

void ReferenceParameter::SetParameterEntry(INamed* entry) {
    INamed* old = ParameterEntry();
    if (entry == old) return;
    OnParameterEntryChanging(old, entry);
    if (reference_) {
        // Detaching comes first; otherwise the null path would travel through OnPathChanged and
        // wipe the name of an activated parameter.
        reference_->attached_ = false;
        reference_->SetPath(nullptr);
        reference_.reset();
    }
    if (entry) {
        auto reference = std::make_unique<SubReference>(entry, *this);
        reference->SetPath(IsActivated() ? name_ : nullptr);
        // Attached only after the first path is set, so resolving it stays silent. ReTarget below
        // then reports the net change once: from X under the old entry to Y under the new one is a
        // single event, and an unchanged target raises none.
        reference->attached_ = true;
        reference_ = std::move(reference);
    }
    ReTarget(reference_ ? reference_->Target() : nullptr);
    OnParameterEntryChanged(old, entry);
}

void ReferenceParameter::SetActivated() {
    // The count is already 1 when the path is set, so the hooks act and the owner receives the
    // resolved target.
    if (++activation_ == 1 && reference_) reference_->SetPath(name_);
}

void ReferenceParameter::UnsetActivated() {
    // The count has reached 0 before the path is cleared, so the hooks stay silent and the
    // parameter keeps its name and last target. Calls must pair with SetActivated, as the count
    // has no lower bound.
    if (--activation_ == 0 && reference_) reference_->SetPath(nullptr);
}

void ReferenceParameter::ReTarget(INamed* target) {
    if (target == target_) return;
    INamed* old = std::exchange(target_, target);
    reTargeted_.Raise(Sender(), ParameterReTargetArgs(this, old, target));
}

void ReferenceParameter::OnParameterReactivated() {
    reactivated_.Raise(Sender(), ParameterEventArgs(this));
}

void ReferenceParameter::OnParameterInactivated() {
    inactivated_.Raise(Sender(), ParameterEventArgs(this));
}

void ReferenceParameter::OnParameterAssigning(const NamePathPtr&, const NamePathPtr&) {}
void ReferenceParameter::OnParameterAssigned(const NamePathPtr&, const NamePathPtr&) {}
void ReferenceParameter::OnParameterEntryChanging(INamed*, INamed*) {}

void ReferenceParameter::OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) {
    entryChanged_.Raise(Sender(), ParameterEntryChangeArgs(oldEntry, newEntry));
}

void ReferenceParameter::FollowParameterName(NamePathPtr path) { SetParameterName(std::move(path)); }

void ReferenceParameter::SimulateParameterReactivated() {}
void ReferenceParameter::SimulateParameterInactivated(INamed*) {}

void ReferenceParameter::SubReference::Reactivate() {
    NameReference::Reactivate();
    if (Acts()) owner_->OnParameterReactivated();
}

void ReferenceParameter::SubReference::Inactivate() {
    NameReference::Inactivate();
    if (Acts()) owner_->OnParameterInactivated();
}

void ReferenceParameter::SubReference::OnPathAssigning() {
    // Raised before and lowered after the base class's steps, so path changes in between count as
    // assignments.
    ++assigning_;
    NameReference::OnPathAssigning();
}

void ReferenceParameter::SubReference::OnPathAssigned() {
    NameReference::OnPathAssigned();
    --assigning_;
}

void ReferenceParameter::SubReference::OnPathChanged() {
    NameReference::OnPathChanged();
    if (!Acts()) return;
    // An assigned path is stored directly, while one the reference took by following a rename goes
    // through the virtual FollowParameterName, where a derived class can treat it differently.
    if (assigning_ > 0)
        owner_->SetParameterName(Path());
    else
        owner_->FollowParameterName(Path());
}

void ReferenceParameter::SubReference::OnTargetChanged() {
    NameReference::OnTargetChanged();
    if (Acts()) owner_->ReTarget(Target());
}

// The simulated steps pass the same gate as the real ones, so a parameter that is not activated is
// not told of them.
void ReferenceParameter::SubReference::SimulateReactivation() {
    NameReference::SimulateReactivation();
    if (Acts()) owner_->SimulateParameterReactivated();
}

void ReferenceParameter::SubReference::SimulateInactivation(INamed* item) {
    NameReference::SimulateInactivation(item);
    if (Acts()) owner_->SimulateParameterInactivated(item);
}

}  // namespace Corvanta::Parameters
