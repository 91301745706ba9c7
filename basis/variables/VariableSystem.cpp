#include "basis/variables/VariableSystem.h"

#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Variables {

// ---- VariableDomainInteg -----------------------------------------------------

void VariableSystem::VariableDomainInteg::Enter(VariableDomain& domain) {
    table_.Insert(&domain.Key(), domain.shared_from_this());
    Detail::ItemAccess::SetIntegrated(domain, true);
}

void VariableSystem::VariableDomainInteg::Leave(VariableDomain& domain) {
    table_.Erase(&domain.Key());
    Detail::ItemAccess::SetIntegrated(domain, false);
}

void VariableSystem::VariableDomainInteg::CallDomainAdding(VariableDomain& domain) {
    OnDomainAdding(domain);
    Enter(domain);
}

void VariableSystem::VariableDomainInteg::CallDomainRemoved(VariableDomain& domain) {
    const VariableDomainPtr keep = domain.shared_from_this();
    Leave(domain);
    OnDomainRemoved(domain);
}

void VariableSystem::VariableDomainInteg::CallDomainRangeAdding(
    const VariableDomainRange& domains) {
    OnDomainRangeAdding(domains);
    for (const VariableDomainPtr& d : domains) Enter(*d);
}

void VariableSystem::VariableDomainInteg::CallDomainRangeRemoved(
    const VariableDomainRange& domains) {
    for (const VariableDomainPtr& d : domains) Leave(*d);
    OnDomainRangeRemoved(domains);
}

// ---- VariableSystem ----------------------------------------------------------

VariableSystem::VariableSystem(Names::INameSystem& key)
    : VariableGraph(key), key_(key), domains_(*this) {}

VariableSystem::~VariableSystem() = default;

void VariableSystem::Activate() {
    if (IsActive()) return;
    OnActivating();
    SetActiveFlag(true);
    ActiveChanged().Raise(*this);
}

VariableDomainRange VariableSystem::CreateDomainRange(
    const std::vector<Names::INameDomain*>& nameDomains) {
    VariableDomainRange result;
    result.reserve(nameDomains.size());
    for (Names::INameDomain* nameDomain : nameDomains) result.push_back(CreateDomain(*nameDomain));
    return result;
}

VariableDomainRange VariableSystem::GetDomainRange(
    const std::vector<Names::INameDomain*>& nameDomains) const {
    VariableDomainRange result;
    result.reserve(nameDomains.size());
    for (Names::INameDomain* nameDomain : nameDomains) result.push_back(domains_.Item(nameDomain));
    return result;
}

void VariableSystem::AddDomain(VariableDomainPtr domain) {
    IncompleteScope incomplete(*this);
    domains_.CallDomainAdding(*domain);
    domain->OnActivating();
    Detail::ItemAccess::SetActive(*domain, true);
    domain->ActiveChanged().Raise(*domain);
    OnDomainAdded(*domain);
}

void VariableSystem::RemoveDomain(VariableDomainPtr domain) {
    IncompleteScope incomplete(*this);
    domains_.OnDomainRemoving(*domain);
    domain->OnDeactivating();
    Detail::ItemAccess::SetActive(*domain, false);
    domain->ActiveChanged().Raise(*domain);
    OnDomainRemoved(*domain);
}

void VariableSystem::AddDomainRange(const VariableDomainRange& domains) {
    IncompleteScope incomplete(*this);
    domains_.CallDomainRangeAdding(domains);
    for (const VariableDomainPtr& d : domains) d->OnActivating();
    for (const VariableDomainPtr& d : domains) Detail::ItemAccess::SetActive(*d, true);
    for (const VariableDomainPtr& d : domains) d->ActiveChanged().Raise(*d);
    OnDomainRangeAdded(domains);
}

void VariableSystem::RemoveDomainRange(const VariableDomainRange& domains) {
    IncompleteScope incomplete(*this);
    domains_.OnDomainRangeRemoving(domains);
    for (const VariableDomainPtr& d : domains) d->OnDeactivating();
    for (const VariableDomainPtr& d : domains) Detail::ItemAccess::SetActive(*d, false);
    for (const VariableDomainPtr& d : domains) d->ActiveChanged().Raise(*d);
    OnDomainRangeRemoved(domains);
}

void VariableSystem::OnDomainAdded(VariableDomain& domain) {
    domains_.OnDomainAdded(domain);
}
void VariableSystem::OnDomainRangeAdded(const VariableDomainRange& domains) {
    domains_.OnDomainRangeAdded(domains);
}
void VariableSystem::OnDomainRemoved(VariableDomain& domain) {
    domains_.CallDomainRemoved(domain);
}
void VariableSystem::OnDomainRangeRemoved(const VariableDomainRange& domains) {
    domains_.CallDomainRangeRemoved(domains);
}

}  // namespace Corvanta::Variables
