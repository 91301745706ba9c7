/*
 * Passes a variable's state changes on to its listeners and, for many of them, to its space and
 * graph, and manages its single argument. The hooks that have an event raise it first and forward
 * afterwards. Activation, inclusion and renaming carry over to the argument, which SetArgument
 * swaps through a fixed sequence of hooks. A shared_ptr must own the variable before a swap, since
 * shared_from_this throws otherwise.
 */
#include "basis/variables/Variable.h"

#include "basis/base/Errors.h"
#include "basis/variables/Counters.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableSpace.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Variables {

Variable::Variable(VariableSpace& space, Names::INamed& key, std::int64_t incompleteCount)
    : incompleteCount_(incompleteCount), space_(space), key_(key) {}

Variable::~Variable() = default;

VariableProjector& Variable::Projector() {
    throw Base::NotSupportedException();
}

void Variable::IncReference() {
    if (Detail::StepUp(referenceCount_)) {
        // The hook may release the last outside owner, so the variable holds itself until it
        // returns. Unlike shared_from_this, lock yields null instead of throwing when no
        // shared_ptr owns the variable yet.
        const auto keep = weak_from_this().lock();
        OnReferencedChanged();
    }
}
void Variable::DecReference() {
    if (Detail::StepDown(referenceCount_)) {
        const auto keep = weak_from_this().lock();
        OnReferencedChanged();
    }
}
void Variable::UnsetComplete() {
    if (Detail::StepUp(incompleteCount_)) {
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}
void Variable::SetComplete() {
    if (Detail::StepDown(incompleteCount_)) {
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}

// ---- the argument ------------------------------------------------------------

void Variable::SetArgument(VariableArgumentPtr argument) {
    // Covers null over null too: no hook runs and ArgumentChanged stays silent.
    if (argument == argument_) return;
    CORVANTA_ASSERT(!argument || &argument->GetVariable() == this);
    const VariablePtr keep = shared_from_this();
    // The copy owns the leaving argument through its hooks, whatever they do to argument_. The
    // member is not reassigned until this block ends, so the removing and removed hooks still find
    // the old one in Argument().
    if (const VariableArgumentPtr old = argument_) {
        OnArgumentRemoving(*old);
        Detail::ItemAccess::SetActive(*old, false);
        old->OnDeactivated();
        OnArgumentRemoved(*old);
        old->UnsetComplete();
    }
    argument_ = argument;
    if (argument) {
        // Written straight to the fields, so attachment raises neither NameChanged nor
        // IncludedChanged; the adding hook already finds both values in place.
        argument->name_ = GetName();
        argument->included_ = included_;
        OnArgumentAdding(*argument);
        argument->OnActivating();
        Detail::ItemAccess::SetActive(*argument, true);
        argument->OnActivated();
        OnArgumentAdded(*argument);
        argument->SetComplete();
    }
    OnArgumentChanged();
}

void Variable::SetArgument() {
    Lang::Computations::CompUnit* unit = Unit();
    if (!unit || !unit->Parameter()) {
        SetArgument(nullptr);
        return;
    }
    // The new argument is made before the old one starts to leave.
    SetArgument(CreateArgument(*unit));
}

// The flag flips in the middle: the including hooks run before the change, the included hooks
// after it, with the space's pair around the argument's. The current flag is not tested, so a
// repeated call runs them all again.
void Variable::IncludeArgument(VariableArgument& argument) {
    OnArgumentIncluding(argument);
    argument.OnIncluding();
    argument.included_ = true;
    argument.OnIncluded();
    OnArgumentIncluded(argument);
}

void Variable::ExcludeArgument(VariableArgument& argument) {
    OnArgumentExcluding(argument);
    argument.OnExcluding();
    argument.included_ = false;
    argument.OnExcluded();
    OnArgumentExcluded(argument);
}

// Runs whether or not the argument is integrated; the name is stored first so that listeners read
// the new one.
void Variable::RenameArgument(VariableArgument& argument) {
    argument.name_ = GetName();
    argument.OnNameChanged();
    space_.Graph().Arguments().OnArgumentRenamed(argument);
    space_.Arguments().OnArgumentRenamed(argument);
}

// ---- base hooks --------------------------------------------------------------

void Variable::OnActivated() {
    if (handlers_) handlers_->activeChanged.Raise(*this);
    // Tested after the event, so an argument that a listener has already attached is kept.
    if (!argument_) SetArgument();
}

void Variable::OnDeactivated() {
    if (handlers_) handlers_->activeChanged.Raise(*this);
    if (argument_) SetArgument(nullptr);
}

void Variable::OnIncluded() {
    if (handlers_) handlers_->includedChanged.Raise(*this);
    if (const VariableArgumentPtr a = argument_) IncludeArgument(*a);
}

void Variable::OnExcluded() {
    if (handlers_) handlers_->includedChanged.Raise(*this);
    if (const VariableArgumentPtr a = argument_) ExcludeArgument(*a);
}

// handlers_ stays null until the first subscription, so a variable without listeners skips the
// event without allocating. integrated_ is read after the event: if a listener takes the variable
// out of the graph's collection, the space is not told.
void Variable::OnResolvedChanged() {
    if (handlers_) handlers_->resolvedChanged.Raise(*this);
    if (integrated_) space_.OnVariableResolvedChanged(*this);
}
void Variable::OnDefinedChanged() {
    if (handlers_) handlers_->definedChanged.Raise(*this);
    if (integrated_) space_.OnVariableDefinedChanged(*this);
}
void Variable::OnConnectedChanged() {
    if (handlers_) handlers_->connectedChanged.Raise(*this);
    if (integrated_) space_.OnVariableConnectedChanged(*this);
}
void Variable::OnReferencedChanged() {
    if (handlers_) handlers_->referencedChanged.Raise(*this);
    if (integrated_) space_.OnVariableReferencedChanged(*this);
}
void Variable::OnCompleteChanged() {
    if (handlers_) handlers_->completeChanged.Raise(*this);
    if (integrated_) space_.OnVariableCompleteChanged(*this);
}

void Variable::OnNameChanged() {
    if (handlers_) handlers_->nameChanged.Raise(*this);
    if (const VariableArgumentPtr a = argument_) RenameArgument(*a);
}

void Variable::OnPeriodResolvedChanged(VariablePeriod period) {
    // An empty event skips building the event arguments.
    if (handlers_ && !handlers_->periodResolvedChanged.IsEmpty())
        handlers_->periodResolvedChanged.Raise(*this, VariablePeriodEventArgs(period));
}

void Variable::OnPeriodDefinedChanged(VariablePeriod period) {
    if (handlers_ && !handlers_->periodDefinedChanged.IsEmpty())
        handlers_->periodDefinedChanged.Raise(*this, VariablePeriodEventArgs(period));
}

void Variable::OnArgumentChanged() {
    if (handlers_) handlers_->argumentChanged.Raise(*this);
    if (!integrated_) return;
    space_.Graph().Variables().OnVariableArgumentChanged(*this);
    space_.Variables().OnVariableArgumentChanged(*this);
}

void Variable::OnArgumentCompleteChanged(VariableArgument& a) {
    space_.OnArgumentCompleteChanged(a);
}
void Variable::OnArgumentAdding(VariableArgument& a) {
    space_.OnArgumentAdding(a);
}
void Variable::OnArgumentAdded(VariableArgument& a) {
    space_.OnArgumentAdded(a);
}
void Variable::OnArgumentRemoving(VariableArgument& a) {
    space_.OnArgumentRemoving(a);
}
void Variable::OnArgumentRemoved(VariableArgument& a) {
    space_.OnArgumentRemoved(a);
}
void Variable::OnArgumentIncluding(VariableArgument& a) {
    space_.OnArgumentIncluding(a);
}
void Variable::OnArgumentIncluded(VariableArgument& a) {
    space_.OnArgumentIncluded(a);
}
void Variable::OnArgumentExcluding(VariableArgument& a) {
    space_.OnArgumentExcluding(a);
}
void Variable::OnArgumentExcluded(VariableArgument& a) {
    space_.OnArgumentExcluded(a);
}

}  // namespace Corvanta::Variables
