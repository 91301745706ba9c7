#pragma once
// The model's solution as the project sees it: the variable graph's
// Solution behind the project's ISolutionPort.  A graph's variable space and
// the variable system are offered as completion counters, the task server
// and the built-in constants as they are.
#include <cstdint>
#include <memory>
#include <string_view>

#include "basis/solution/Solution.h"
#include "controls/project/Project.h"
#include "controls/project/SolutionPort.h"

namespace Corvanta::Projects {

class ModelSolution final : public ISolutionPort {
public:
    // The solution over the project's name system (its key), with the
    // shell's result system.
    ModelSolution(Names::INameSystem& project,
                  const Solutions::Solution::ResultSystemFactory& resultSystem);

    // A factory for Project::Create.  The project must be a name system
    // (the name tree's root with its sub-models); another fails with a
    // not-supported error.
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

private:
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
};

}  // namespace Corvanta::Projects
