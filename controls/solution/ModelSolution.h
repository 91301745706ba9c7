#pragma once
// The model's solution as the project sees it: the variable graph's
// Solution behind the project's ISolutionPort.  A graph's variable space and
// the variable system are offered as completion counters, the task server
// and the built-in constants as they are, and the variable system's
// projector in terms of the project's sub-models.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "basis/solution/Solution.h"
#include "controls/project/ModelVariables.h"
#include "controls/project/Project.h"
#include "controls/project/SolutionPort.h"

namespace Corvanta::Projects {

// The application derives it to offer what its charts ask of a solution.
class ModelSolution : public ISolutionPort, public IModelVariables {
public:
    // The solution over the project's name system (its key), with the
    // shell's result system.
    ModelSolution(Names::INameSystem& project,
                  const Solutions::Solution::ResultSystemFactory& resultSystem);

    // A factory for Project::Create: the solution over the project, whose
    // graphs become the variable spaces and whose sub-models the domains.
    static SolutionFactory Factory(Solutions::Solution::ResultSystemFactory resultSystem);

    Solutions::Solution& GetSolution() noexcept { return solution_; }

    Names::INameSpace* ProjectNameSpace() const override;
    std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph& graph) override;
    // The variable system's space of the name space, or null.
    std::shared_ptr<ICompletion> VariableSpaceOf(Names::INameSpace& nameSpace);
    ICompletion& VariableSystem() override { return system_; }
    Tasks::TaskServer& TaskServer() override { return solution_.TaskServer(); }
    // Unknown names fail with an argument error that names them.
    void SetBuiltIn(std::string_view name, double value) override;
    void SetBuiltIn(std::string_view name, std::int32_t value) override;
    IVariableSystemProjector* SystemProjector() override { return &projector_; }
    // The variable the variable system indexes under the item, or null.
    std::shared_ptr<Variables::Variable> VariableOf(Names::INamed& item) override;
    // The encoded name of the item's computation unit in the projected
    // sub-model's domain (the whole system when none is projected): the
    // name under which a run's results hold the variable.  None when the
    // item has no unit there.
    std::optional<std::string> EncodedNameOf(Names::INamed& item) const;

private:
    // The variable system's projector seen through the sub-models: a
    // domain's key is the sub-model it was made for.
    class SubdomainProjector final : public IVariableSystemProjector {
    public:
        explicit SubdomainProjector(Variables::VariableSystemProjector& projector) noexcept
            : projector_(projector) {}
        Subdomain* ProjectedSubdomain() const override;
        // A sub-model without a domain (not in the project, or the system
        // not activated) fails with an argument error; nothing changes.
        void SetProjectedSubdomain(Subdomain* subdomain) override;

    private:
        Variables::VariableSystemProjector& projector_;
    };

    class SystemCompletion final : public ICompletion {
    public:
        explicit SystemCompletion(Variables::VariableSystem& system) noexcept : system_(system) {}
        void SetComplete() override;
        void UnsetComplete() override;

    private:
        Variables::VariableSystem& system_;
    };

    Solutions::Solution solution_;
    SystemCompletion system_;
    SubdomainProjector projector_;
};

}  // namespace Corvanta::Projects
