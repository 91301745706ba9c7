#pragma once
// The root of a model: it ties one project to its variable system, its
// result system, the two projectors through which the views look at one
// sub-model at a time, and its task server.  The project makes exactly one
// solution, with itself as argument, while it is being made; so nothing here
// reads the project (its sub-models among it) before the systems are
// activated.  The two projectors are kept on the same sub-model: each one's
// change sets the other's, and a setter given its current value does
// nothing, so the exchange ends after one round.
#include <functional>
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/projection/VariableProjectors.h"
#include "basis/results/ResultGraph.h"
#include "basis/results/ResultSystemProjector.h"
#include "basis/tasks/TaskServer.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableTranslator.h"

namespace Corvanta::Solutions {

class Solution {
public:
    // The shell's result system over the variable system's translator.
    using ResultSystemFactory =
        std::function<std::unique_ptr<Results::ResultSystem>(Variables::VariableTranslator&)>;

    // Builds, in order: the variable system over the project, the result
    // system, the task server; both systems inactive.
    Solution(Names::INameSystem& project, const ResultSystemFactory& resultSystem);
    Solution(const Solution&) = delete;
    Solution& operator=(const Solution&) = delete;
    ~Solution();

    Names::INameSystem& Project() const noexcept { return project_; }
    Variables::ResultantSystem& VariableSystem() const noexcept { return *variableSystem_; }
    Variables::VariableSystemProjector& VariableSystemProjector() const noexcept {
        return variableProjector_;
    }
    Variables::VariableTranslator& Translator() const noexcept { return *translator_; }
    Results::ResultSystem& ResultSystem() const noexcept { return *resultSystem_; }
    Results::ResultSystemProjector& ResultSystemProjector() const noexcept {
        return resultProjector_;
    }
    Tasks::TaskServer& TaskServer() const noexcept { return *taskServer_; }

    // Marks the solution disposed (once); it releases nothing.
    void Dispose() noexcept { disposed_ = true; }
    bool IsDisposed() const noexcept { return disposed_; }

private:
    void VariableProjectedDomainChanged();
    void ResultProjectedDomainChanged();

    Names::INameSystem& project_;
    std::shared_ptr<Variables::ResultantSystem> variableSystem_;
    Variables::VariableSystemProjector& variableProjector_;
    std::unique_ptr<Variables::VariableTranslator> translator_;
    std::unique_ptr<Results::ResultSystem> resultSystem_;
    Results::ResultSystemProjector& resultProjector_;
    std::unique_ptr<Tasks::TaskServer> taskServer_;
    Base::Subscription variableChanged_;
    Base::Subscription resultChanged_;
    bool disposed_ = false;
};

}  // namespace Corvanta::Solutions
