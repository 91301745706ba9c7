/*
 * Looks up the computation domains and units behind names, and replaces the expressions of
 * built-in units. The lookups go through the variable system's registries and report a miss as
 * null, whereas the setters work on the root domain and throw. Returned pointers are non-owning.
 */
#include "basis/variables/VariableTranslator.h"

#include <string>

#include "basis/base/Errors.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/ResultantLayers.h"
#include "lang/computations/CompSystem.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/CoreTerms.h"

namespace Corvanta::Variables {

Lang::Computations::CompDomain* VariableTranslator::ToCompDomain(
    const Names::INameDomain& domainKey) const {
    // A missing domain and a registered one that is not a ComputableDomain both end as null here,
    // since dynamic_cast passes null through.
    auto* domain = dynamic_cast<ComputableDomain*>(system_.Domains().Item(&domainKey).get());
    return domain ? &domain->CompDomain() : nullptr;
}

Lang::Computations::CompUnit* VariableTranslator::ToCompUnit(Names::INamed& item) const {
    VariablePtr variable = system_.Variables().Item(&item);
    return variable ? variable->Unit() : nullptr;
}

Lang::Computations::CompUnit* VariableTranslator::ToCompUnit(
    Names::INamed& item, const Names::INameDomain* domainKey) const {
    if (!domainKey) return ToCompUnit(item);
    VariableDomainPtr domain = system_.Domains().Item(domainKey);
    if (!domain) return nullptr;
    // Searches the domain's own variables, with no fallback to the system-wide ones.
    VariablePtr variable = domain->Variables().Item(&item);
    return variable ? variable->Unit() : nullptr;
}

namespace {

void SetBuiltInExpr(Lang::Computations::CompSystem& system, std::string_view name,
                    Lang::Terms::CompTermPtr term) {
    Lang::Computations::CompUnit* unit =
        Lang::Computations::CompDomains::GetUnit(system.RootDomain(), name);
    if (!unit) throw Base::ArgumentException("No built-in variable " + std::string(name));
    unit->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(nullptr, std::move(term)));
}

}  // namespace

// The argument's type picks the overload and so the stored term: 1.0 gives a DoubleTerm, 1 an
// IntegerTerm.
void VariableBuiltIns::SetBuiltIn(Lang::Computations::CompSystem& system, std::string_view name,
                                  double value) {
    SetBuiltInExpr(system, name, Lang::Terms::CompTerm::New<Lang::Terms::DoubleTerm>(value));
}

void VariableBuiltIns::SetBuiltIn(Lang::Computations::CompSystem& system, std::string_view name,
                                  std::int32_t value) {
    SetBuiltInExpr(system, name, Lang::Terms::CompTerm::New<Lang::Terms::IntegerTerm>(value));
}

}  // namespace Corvanta::Variables
