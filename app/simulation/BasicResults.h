#pragma once
// The application's result side: the result system and domains that give
// themselves a simulation when activated, the simulation that binds a
// computation domain and translates it on demand, and the process that runs
// an experiment over the translated model on the thread pool.
//
// Threads: everything here runs on the UI thread except the experiment.
// The experiment's job holds its experiment, model and providers by shared
// pointers (none of them reaches the variable graph, a table or a diagram),
// reaches its process only through a weak pointer and the monitor, and so
// may outlive the window.  Each start takes a generation number and its own
// stop source: the completion or the error of a run that was stopped (or
// replaced by a newer start) finds another generation and is only logged.
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/results/ResultGraph.h"
#include "basis/results/ResultMonitor.h"
#include "basis/results/ResultSimulation.h"
#include "basis/solution/Solution.h"
#include "controls/charts/GraphNode.h"
#include "controls/solution/ModelSolution.h"
#include "lang/application/CompTranslator.h"
#include "lang/computations/CompSystem.h"

namespace Corvanta::App {

class BasicResultSimulation;

// A monitor that also keeps the futures of the runs it serves, so that the
// window can wait for them when it closes.
class RunMonitor : public Results::ResultMonitor {
public:
    // Keeps the run's future; finished ones are dropped on the way.
    void KeepRun(std::shared_future<void> run);
    // Waits for every kept run, at most `bound` in all; true when all ended.
    bool WaitForRuns(std::chrono::milliseconds bound);

private:
    std::mutex mutex_;
    std::vector<std::shared_future<void>> runs_;
};

class BasicResultStorage final : public Results::ResultStorage {
public:
    using ResultStorage::ResultStorage;
    bool IsInitialized() const noexcept { return initialized_; }
    // Sets the flag and raises the storage's notification.
    void Initialize();

private:
    bool initialized_ = false;
};

class BasicResultProcess final : public Results::ResultProcess {
public:
    BasicResultProcess(BasicResultSimulation& simulation, std::shared_ptr<Results::ResultMonitor> monitor,
                       std::int32_t taskMode);
    ~BasicResultProcess() override;

    BasicResultSimulation& Owner() const noexcept;
    const std::shared_ptr<Results::ResultMonitor>& Monitor() const noexcept { return monitor_; }
    std::int32_t TaskMode() const noexcept { return taskMode_; }
    std::shared_ptr<Results::ResultStorage> Storage() const override { return storage_; }
    std::shared_ptr<const Results::ResultTask> Task() const override { return task_; }
    // The generation of the current (or last) start; 0 before the first.
    std::uint64_t Generation() const noexcept { return generation_; }
    // The future of the last start's job, invalid before the first.
    const std::shared_future<void>& RunFuture() const noexcept { return future_; }

    // Starts the task's experiment over the simulation's model and returns
    // at once.  A running process fails with an invalid-operation error and
    // changes no flag.  The run count and tick are not used.
    void Start(std::shared_ptr<const Results::ResultTask> task, std::int32_t runCount = 1,
               std::int64_t runTick = 0);
    // Cancels a running experiment and finishes the process at once.
    void Stop() override;

    void StartTask(std::shared_ptr<const Results::ResultTask> task);
    void TerminateTask();
    // The posted end of the run of that generation.
    void OnCompleted(std::uint64_t generation);
    // The posted error of the run of that generation.
    void OnRunError(std::uint64_t generation, std::exception_ptr error);

private:
    void Initialize();
    // Running false and complete true (each raised when it changes), then
    // the task terminated; an error is logged and passed on.
    void Finish();

    std::shared_ptr<Results::ResultMonitor> monitor_;
    std::int32_t taskMode_;
    std::shared_ptr<BasicResultStorage> storage_;
    std::shared_ptr<const Results::ResultTask> task_;
    std::mutex lock_;
    std::optional<std::stop_source> stopSource_;
    std::uint64_t generation_ = 0;
    std::shared_future<void> future_;
};

class BasicResultSimulation final : public Results::ResultSimulation {
public:
    // `owner` is the system or the domain that made it.
    explicit BasicResultSimulation(Results::ResultGraph& owner);
    ~BasicResultSimulation() override;

    Results::ResultGraph& Owner() const noexcept { return Graph(); }
    Lang::Computations::CompDomain* CompDomain() const noexcept { return domain_; }
    bool UnitNamesChanged() const noexcept { return unitNamesChanged_; }
    // The translated model, or the empty simulation without one.
    Lang::Application::ModelSimulation SimulationModel() const;
    bool HasSimulationModel() const noexcept { return model_.has_value(); }

    void OnActivating() override;
    void OnDeactivating() override;
    // The root domain of the model for the system's simulation, the
    // sub-model's domain for a domain's; an invalid-operation error for any
    // other owner.
    Lang::Computations::CompDomain* GetCompDomain() const;
    void SetCompDomain(Lang::Computations::CompDomain* domain);
    void SetSimulationModel(std::optional<Lang::Application::ModelSimulation> model);
    void UpdateSimulationModel();
    void ReleaseSimulationModel();
    // The process to run (see the class comment of the file); the path is
    // not used.  Fails "this.IsReady && (! this.IsRunning)" unless ready
    // and not running.
    std::shared_ptr<BasicResultProcess> GenerateProcess(std::shared_ptr<Results::ResultMonitor> monitor,
                                                        std::int32_t taskMode, const std::string& path);
    void ReleaseProcess() override;

    Base::Event<BasicResultSimulation&> CompDomainChanging;
    Base::Event<BasicResultSimulation&> CompDomainChanged;
    Base::Event<BasicResultSimulation&> SimulationModelChanging;
    Base::Event<BasicResultSimulation&> SimulationModelChanged;

    // How the model is translated; the tests count the translations.
    using Translator = std::function<Lang::Application::ModelSimulation(Lang::Computations::CompDomain&)>;
    static Translator& Translation();

private:
    void RecheckReady();
    void ClearModifiedDomain();
    void GraphModifiedChanged();

    Lang::Computations::CompDomain* domain_ = nullptr;
    std::optional<Lang::Application::ModelSimulation> model_;
    bool unitNamesChanged_ = false;
    std::vector<Base::Subscription> domainEvents_;
};

// The graphs that give themselves a BasicResultSimulation when activated.
class BasicResultDomain final : public Results::ResultDomain {
public:
    using ResultDomain::ResultDomain;

protected:
    void OnActivated() override;
};

class BasicResultSystem final : public Results::ResultSystem {
public:
    using ResultSystem::ResultSystem;

protected:
    void OnActivated() override;
    Results::ResultDomainPtr CreateDomain(Names::INameDomain& key) override;
};

// The application's solution: the model's solution with a BasicResultSystem,
// which also tells the chart nodes the names of their series.
class ChartModelSolution final : public Projects::ModelSolution, public Charts::IChartSolution {
public:
    using ModelSolution::ModelSolution;
    std::optional<std::string> EncodedNameOf(Names::INamed& variable) override {
        return ModelSolution::EncodedNameOf(variable);
    }
};

namespace BasicSolution {
// The result system factory of Solution and ModelSolution.
Solutions::Solution::ResultSystemFactory ResultSystemFactory();
// The project's solution factory: a ChartModelSolution over the project.
Projects::SolutionFactory Factory();
}  // namespace BasicSolution

}  // namespace Corvanta::App
