#include "basis/variables/Variable.h"

#include "basis/base/Errors.h"
#include "basis/variables/Counters.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableSpace.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Variables {

Variable::Variable(VariableSpace& space, Names::INamed& key, std::int64_t incompleteCount)
    : space_(space), key_(key), incompleteCount_(incompleteCount) {}

Variable::~Variable() = default;

VariableProjector& Variable::Projector() {
    throw Base::NotSupportedException();
}

void Variable::IncReference() {
    if (Detail::StepUp(referenceCount_)) {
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
    if (argument == argument_) return;
    CORVANTA_ASSERT(!argument || &argument->GetVariable() == this);
    const VariablePtr keep = shared_from_this();
    if (const VariableArgumentPtr old = argument_) {
        OnArgumentRemoving(*old);
        Detail::ItemAccess::SetActive(*old, false);
        old->OnDeactivated();
        OnArgumentRemoved(*old);
        old->UnsetComplete();
    }
    argument_ = argument;
    if (argument) {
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
    SetArgument(CreateArgument(*unit));
}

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

void Variable::RenameArgument(VariableArgument& argument) {
    argument.name_ = GetName();
    argument.OnNameChanged();
    space_.Graph().Arguments().OnArgumentRenamed(argument);
    space_.Arguments().OnArgumentRenamed(argument);
}

// ---- base hooks --------------------------------------------------------------

void Variable::OnActivated() {
    activeChanged_.Raise(*this);
    if (!argument_) SetArgument();
}

void Variable::OnDeactivated() {
    activeChanged_.Raise(*this);
    if (argument_) SetArgument(nullptr);
}

void Variable::OnIncluded() {
    includedChanged_.Raise(*this);
    if (const VariableArgumentPtr a = argument_) IncludeArgument(*a);
}

void Variable::OnExcluded() {
    includedChanged_.Raise(*this);
    if (const VariableArgumentPtr a = argument_) ExcludeArgument(*a);
}

void Variable::OnResolvedChanged() {
    resolvedChanged_.Raise(*this);
    if (integrated_) space_.OnVariableResolvedChanged(*this);
}
void Variable::OnDefinedChanged() {
    definedChanged_.Raise(*this);
    if (integrated_) space_.OnVariableDefinedChanged(*this);
}
void Variable::OnConnectedChanged() {
    connectedChanged_.Raise(*this);
    if (integrated_) space_.OnVariableConnectedChanged(*this);
}
void Variable::OnReferencedChanged() {
    referencedChanged_.Raise(*this);
    if (integrated_) space_.OnVariableReferencedChanged(*this);
}
void Variable::OnCompleteChanged() {
    completeChanged_.Raise(*this);
    if (integrated_) space_.OnVariableCompleteChanged(*this);
}

void Variable::OnNameChanged() {
    nameChanged_.Raise(*this);
    if (const VariableArgumentPtr a = argument_) RenameArgument(*a);
}

void Variable::OnPeriodResolvedChanged(VariablePeriod period) {
    if (!periodResolvedChanged_.IsEmpty())
        periodResolvedChanged_.Raise(*this, VariablePeriodEventArgs(period));
}

void Variable::OnPeriodDefinedChanged(VariablePeriod period) {
    if (!periodDefinedChanged_.IsEmpty())
        periodDefinedChanged_.Raise(*this, VariablePeriodEventArgs(period));
}

void Variable::OnArgumentChanged() {
    argumentChanged_.Raise(*this);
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
