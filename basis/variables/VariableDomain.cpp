/*
 * Passes a domain's state changes on to its system. Each handler lets the graph deal with the
 * change first and asks IsIntegrated() only afterwards, so the domain collection hears of it last,
 * and not at all when the graph's handling has just taken the domain out. The system and key are
 * borrowed references and must outlive the domain.
 */
#include "basis/variables/VariableDomain.h"

#include "basis/variables/VariableSystem.h"

namespace Corvanta::Variables {

VariableDomain::VariableDomain(VariableSystem& system, Names::INameDomain& key)
    : VariableGraph(key), system_(system), key_(key) {}

VariableDomain::~VariableDomain() = default;

void VariableDomain::OnResolvedChanged() {
    VariableGraph::OnResolvedChanged();
    if (IsIntegrated()) system_.Domains().OnDomainResolvedChanged(*this);
}
void VariableDomain::OnDefinedChanged() {
    VariableGraph::OnDefinedChanged();
    if (IsIntegrated()) system_.Domains().OnDomainDefinedChanged(*this);
}
void VariableDomain::OnReferencedChanged() {
    VariableGraph::OnReferencedChanged();
    if (IsIntegrated()) system_.Domains().OnDomainReferencedChanged(*this);
}
void VariableDomain::OnCompleteChanged() {
    VariableGraph::OnCompleteChanged();
    if (IsIntegrated()) system_.Domains().OnDomainCompleteChanged(*this);
}
void VariableDomain::OnDegeneratedChanged() {
    VariableGraph::OnDegeneratedChanged();
    if (IsIntegrated()) system_.Domains().OnDomainDegeneratedChanged(*this);
}

}  // namespace Corvanta::Variables
