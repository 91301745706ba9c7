/*
 * Raises the argument's events and reports completeness changes to its variable while integrated.
 * The variable sets the name and the active and included flags, and calls the matching hooks
 * around each change.
 */
#include "basis/variables/VariableArgument.h"

#include "basis/variables/Counters.h"
#include "basis/variables/Variable.h"

namespace Corvanta::Variables {

VariableArgument::VariableArgument(Variable& variable) : variable_(variable) {}

VariableArgument::~VariableArgument() = default;

void VariableArgument::UnsetComplete() {
    if (Detail::StepUp(incompleteCount_)) {
        // Keeps the argument alive if the hook drops its last owner.
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}

void VariableArgument::SetComplete() {
    if (Detail::StepDown(incompleteCount_)) {
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}

void VariableArgument::OnCompleteChanged() {
    completeChanged_.Raise(*this);
    if (integrated_) variable_.OnArgumentCompleteChanged(*this);
}

// ActiveChanged serves both directions; the flag has already changed, so listeners read IsActive
// to tell them apart.
void VariableArgument::OnActivated() {
    activeChanged_.Raise(*this);
}
void VariableArgument::OnDeactivated() {
    activeChanged_.Raise(*this);
}
void VariableArgument::OnIncluded() {
    includedChanged_.Raise(*this);
}
void VariableArgument::OnExcluded() {
    includedChanged_.Raise(*this);
}
void VariableArgument::OnNameChanged() {
    nameChanged_.Raise(*this);
}

}  // namespace Corvanta::Variables
