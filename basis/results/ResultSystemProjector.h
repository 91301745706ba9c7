#pragma once
// The one window of the views and of the run commands on the result
// system: it projects one result graph (a domain, or none for the system
// itself) and re-raises the events of that graph's simulation, process,
// task, run and storage as its own projected events, so a listener never
// re-subscribes when the sub-model or a simulation or process is replaced.
// It counts, over all activated graphs, the running, processing and
// inconsistent simulations, and runs the commands on every simulation at
// once (stop, prepare, invalidate, reset).
#include <cstdint>

#include "basis/base/Event.h"
#include "basis/results/ResultEventArgs.h"

namespace Corvanta::Results {

class ResultSystemProjector {
public:
    explicit ResultSystemProjector(ResultSystem& system) noexcept : system_(system) {}
    ResultSystemProjector(const ResultSystemProjector&) = delete;
    ResultSystemProjector& operator=(const ResultSystemProjector&) = delete;

    ResultSystem& System() const noexcept { return system_; }
    // The projected domain, or null for the system.
    ResultDomain* ProjectedDomain() const noexcept { return projectedDomain_; }
    // The current one does nothing; otherwise the changing events, the
    // store, the changed events (the outer object first on the way in, last
    // on the way out).
    void SetProjectedDomain(ResultDomain* domain);
    ResultGraph& ProjectedGraph() const noexcept;

    bool IsRunning() const noexcept { return runningCount_ > 0; }
    bool IsProcessing() const noexcept { return processingCount_ > 0; }
    bool IsConsistent() const noexcept { return inconsistentCount_ == 0; }
    std::int32_t RunningCount() const noexcept { return runningCount_; }
    std::int32_t ProcessingCount() const noexcept { return processingCount_; }
    std::int32_t InconsistentCount() const noexcept { return inconsistentCount_; }
    // Nesting counters of the graphs; each event fires on 0 <-> 1 only.
    void SetRunning();
    void UnsetRunning();
    void SetProcessing();
    void UnsetProcessing();
    void SetInconsistent();
    void UnsetInconsistent();

    // The process of the domain's simulation (the system's for null), or
    // null; its storage, or null.
    ResultProcess* GetProcess(ResultDomain* domain) const;
    ResultStorage* GetStorage(ResultDomain* domain) const;

    // The run commands, each over the system's simulation and then every
    // registered domain's in the order of the sub-models; simulations
    // without a process are passed over.
    void StopSimulation();
    void PrepareSimulation();
    void InvalidateSimulation();
    void ResetSimulation();
    // Their steps for one simulation.
    static void StopRunning(ResultSimulation& simulation);
    static void PrepareSimulation(ResultSimulation& simulation);
    static void InvalidateSimulation(ResultSimulation& simulation);

    // The projected graph's simulation or process is being replaced.
    void OnProjectedSimulationChanging(const ResultSimulationChangeArgs& e);
    void OnProjectedSimulationChanged(const ResultSimulationChangeArgs& e);
    void OnProjectedProcessChanging(const ResultProcessChangeArgs& e);
    void OnProjectedProcessChanged(const ResultProcessChangeArgs& e);

    CORVANTA_RESULT_EVENT(RunningChanged, ResultSystemProjector&)
    CORVANTA_RESULT_EVENT(ProcessingChanged, ResultSystemProjector&)
    CORVANTA_RESULT_EVENT(ConsistentChanged, ResultSystemProjector&)
    CORVANTA_RESULT_EVENT(ProjectedDomainChanging, const ResultDomainChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedDomainChanged, const ResultDomainChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationChanging, const ResultSimulationChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationChanged, const ResultSimulationChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationReadyChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationComplexChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationRunningChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationSuspendedChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationCompleteChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationValidChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedSimulationConsistentChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedProcessChanging, const ResultProcessChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedProcessChanged, const ResultProcessChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedProcessRunningChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedProcessCompleteChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedProcessValidChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProcessError, const ResultErrorEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedTaskChanging, const ResultTaskChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedTaskChanged, const ResultTaskChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedTaskStarted, const ResultTaskEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedTaskTerminated, const ResultTaskEventArgs&)
    CORVANTA_RESULT_EVENT(ProjectedRunChanging, const ResultRunChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedRunChanged, const ResultRunChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedStorageChanging, const ResultStorageChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedStorageChanged, const ResultStorageChangeArgs&)
    CORVANTA_RESULT_EVENT(ProjectedStorageInitialized, const ResultStorageEventArgs&)

private:
    template <class F>
    void ForEachSimulation(F f);

    ResultSystem& system_;
    ResultDomain* projectedDomain_ = nullptr;
    std::int32_t runningCount_ = 0;
    std::int32_t processingCount_ = 0;
    std::int32_t inconsistentCount_ = 0;
};

}  // namespace Corvanta::Results
