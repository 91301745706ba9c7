/*
 * Builds the variable and result systems of one model and keeps their projectors on matching
 * domains. A change in either projector runs a handler that looks up the domain with the same key
 * in the other system and sets it there; null, the whole system, maps to null.
 */
#include "basis/solution/Solution.h"

#include "basis/base/Errors.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Solutions {

namespace {

std::unique_ptr<Results::ResultSystem> MakeResultSystem(
    const Solution::ResultSystemFactory& factory, Variables::VariableTranslator& translator) {
    // Calling an empty std::function would throw bad_function_call, so it is refused first. A null
    // result is refused as well, since the constructor goes on to dereference it for the
    // projector.
    if (!factory) throw Base::ArgumentNullException();
    auto system = factory(translator);
    if (!system) throw Base::ArgumentNullException();
    return system;
}

}  // namespace

Solution::Solution(Names::INameSystem& project, const ResultSystemFactory& resultSystem)
    : project_(project),
      variableSystem_(Variables::MakeVariableItem<Variables::ResultantSystem>(project)),
      variableProjector_(variableSystem_->Projector()),
      translator_(std::make_unique<Variables::VariableTranslator>(*variableSystem_)),
      resultSystem_(MakeResultSystem(resultSystem, *translator_)),
      resultProjector_(resultSystem_->Projector()),
      taskServer_(std::make_unique<Tasks::TaskServer>()) {
    // Subscribing comes last, when both projectors that the handlers use are bound.
    variableChanged_ = variableProjector_.ProjectedDomainChanged().Subscribe(
        [this](Variables::VariableSystemProjector&) { VariableProjectedDomainChanged(); });
    resultChanged_ = resultProjector_.ProjectedDomainChanged().Subscribe(
        [this](const Results::ResultDomainChangeArgs&) { ResultProjectedDomainChanged(); });
}

Solution::~Solution() {
    // The result system goes before the variable system it translates.
    resultChanged_.Dispose();
    // Both handlers capture this, so they are detached before any system is torn down.
    variableChanged_.Dispose();
    resultSystem_.reset();
}

void Solution::VariableProjectedDomainChanged() {
    Variables::VariableDomain* domain = variableProjector_.ProjectedDomain();
    Results::ResultDomain* target =
        domain ? resultSystem_->Domains().Item(&domain->Key()).get() : nullptr;
    resultProjector_.SetProjectedDomain(target);
}

void Solution::ResultProjectedDomainChanged() {
    Results::ResultDomain* domain = resultProjector_.ProjectedDomain();
    Variables::VariableDomain* target =
        domain ? variableSystem_->Domains().Item(&domain->Key()).get() : nullptr;
    variableProjector_.SetProjectedDomain(target);
}

}  // namespace Corvanta::Solutions
