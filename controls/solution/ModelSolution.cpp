/*
 * Answers the project's requests by looking things up in the variable system under the project's
 * own objects: a name space leads to its space, an item to its variable, a sub-model to its
 * domain. Failed lookups come back as null or an empty optional, except that projecting a
 * sub-model without a domain throws. Completion calls are forwarded to a space or to the whole
 * system through small adapters. The projected sub-model is shared state: it also decides which
 * unit EncodedNameOf finds.
 */
#include "controls/solution/ModelSolution.h"

#include "basis/base/Errors.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableTranslator.h"
#include "lang/computations/CompUnit.h"
#include "basis/variables/VariableSpace.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Projects {

namespace {

// A space's counter; the completion keeps the space it was given.
class SpaceCompletion final : public ICompletion {
public:
    explicit SpaceCompletion(Variables::VariableSpacePtr space) noexcept
        : space_(std::move(space)) {}
    void SetComplete() override { space_->SetComplete(); }
    void UnsetComplete() override { space_->UnsetComplete(); }

private:
    Variables::VariableSpacePtr space_;
};

}  // namespace

void ModelSolution::SystemCompletion::SetComplete() {
    system_.SetComplete();
}
void ModelSolution::SystemCompletion::UnsetComplete() {
    system_.UnsetComplete();
}

// The member order matters: system_ and projector_ take references obtained from solution_, so
// solution_ must be declared, and thereby built, before them.
ModelSolution::ModelSolution(Names::INameSystem& project,
                             const Solutions::Solution::ResultSystemFactory& resultSystem)
    : solution_(project, resultSystem),
      system_(solution_.VariableSystem()),
      projector_(solution_.VariableSystemProjector()) {}

SolutionFactory ModelSolution::Factory(Solutions::Solution::ResultSystemFactory resultSystem) {
    // The closure owns resultSystem and passes it on as const, so one factory can serve several
    // projects.
    return [resultSystem = std::move(resultSystem)](Project& project) -> std::shared_ptr<ISolutionPort> {
        return std::make_shared<ModelSolution>(project, resultSystem);
    };
}

Subdomain* ModelSolution::SubdomainProjector::ProjectedSubdomain() const {
    // A projected domain whose key is not a Subdomain gives null, just as no projection does.
    Variables::VariableDomain* domain = projector_.ProjectedDomain();
    return domain ? dynamic_cast<Subdomain*>(&domain->Key()) : nullptr;
}

void ModelSolution::SubdomainProjector::SetProjectedSubdomain(Subdomain* subdomain) {
    // Null is a valid request: it ends the projection and returns to the whole system.
    if (!subdomain) {
        projector_.SetProjectedDomain(nullptr);
        return;
    }
    // The lookup comes before any change, so a throw leaves the earlier projection in place.
    Variables::VariableDomainPtr domain = projector_.System().Domains().Item(subdomain);
    if (!domain)
        throw Base::ArgumentException("The sub-model \"" + subdomain->GetName().Text() +
                                      "\" has no domain in the model.");
    projector_.SetProjectedDomain(domain.get());
}

Names::INameSpace* ModelSolution::ProjectNameSpace() const {
    return &solution_.Project();
}

std::shared_ptr<ICompletion> ModelSolution::VariableSpaceOf(Diagrams::Graphs::Graph& graph) {
    // The cast selects the INameSpace overload; without it this function would call itself without
    // end.
    return VariableSpaceOf(static_cast<Names::INameSpace&>(graph));
}

std::shared_ptr<ICompletion> ModelSolution::VariableSpaceOf(Names::INameSpace& nameSpace) {
    Variables::VariableSpacePtr space = solution_.VariableSystem().Spaces().Item(&nameSpace);
    if (!space) return nullptr;
    // Each call makes a new completion object, so callers must not compare the pointers to tell
    // spaces apart.
    return std::make_shared<SpaceCompletion>(std::move(space));
}

std::shared_ptr<Variables::Variable> ModelSolution::VariableOf(Names::INamed& item) {
    return solution_.VariableSystem().Variables().Item(&item);
}

std::optional<std::string> ModelSolution::EncodedNameOf(Names::INamed& item) const {
    // The unit is sought in the domain projected at this moment, so the name should be asked for
    // again after the projection changes.
    Variables::VariableDomain* projected = solution_.VariableSystemProjector().ProjectedDomain();
    Lang::Computations::CompUnit* unit =
        solution_.Translator().ToCompUnit(item, projected ? &projected->Key() : nullptr);
    if (!unit) return std::nullopt;
    return unit->GetEncodedName();
}

void ModelSolution::SetBuiltIn(std::string_view name, double value) {
    Variables::VariableBuiltIns::SetBuiltIn(solution_.VariableSystem().CompSystem(), name, value);
}

// A separate overload passes an integer on as an integer instead of widening it to a double.
void ModelSolution::SetBuiltIn(std::string_view name, std::int32_t value) {
    Variables::VariableBuiltIns::SetBuiltIn(solution_.VariableSystem().CompSystem(), name, value);
}

}  // namespace Corvanta::Projects
