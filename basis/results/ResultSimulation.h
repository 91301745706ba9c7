#pragma once
// What can be run for one result graph (a simulation), its current or last
// run (a process) and where that run keeps its results (a storage).  These
// are bases: the shell derives the classes that translate the model, run
// experiments and set the flags, then calls the notifications here.
//
// Every change bubbles up: storage to process to simulation to graph to the
// system's projector.  Within one notification the rechecks of the copied
// flags come first, then the relay upward (so the projector and the graph
// hear of the change first), and last the level's own event; a process
// relays only while it is activated, a simulation only while it is.  The
// changing notifications are the exception: raised at their own level
// first, relayed afterwards.
#include <memory>

#include "basis/base/Event.h"
#include "basis/results/ResultEventArgs.h"

namespace Corvanta::Results {

class ResultStorage : public std::enable_shared_from_this<ResultStorage> {
public:
    explicit ResultStorage(ResultProcess& process) noexcept : process_(process) {}
    ResultStorage(const ResultStorage&) = delete;
    ResultStorage& operator=(const ResultStorage&) = delete;
    virtual ~ResultStorage() = default;

    ResultProcess& Process() const noexcept { return process_; }
    // The storage is ready for a run: the process hears first, then
    // Initialized.
    void OnInitialized();

    CORVANTA_RESULT_EVENT(Initialized, ResultStorage&)

private:
    ResultProcess& process_;
};

class ResultProcess : public std::enable_shared_from_this<ResultProcess> {
public:
    // A new process is valid, neither running nor complete.
    explicit ResultProcess(ResultSimulation& simulation) noexcept : simulation_(simulation) {}
    ResultProcess(const ResultProcess&) = delete;
    ResultProcess& operator=(const ResultProcess&) = delete;
    virtual ~ResultProcess() = default;

    ResultSimulation& Simulation() const noexcept { return simulation_; }
    bool IsActivated() const noexcept { return activated_; }
    bool IsRunning() const noexcept { return running_; }
    bool IsSuspended() const noexcept { return suspended_; }
    bool IsComplete() const noexcept { return complete_; }
    bool IsValid() const noexcept { return valid_; }

    // The derived class's storage, task and run (none in the base).
    virtual std::shared_ptr<ResultStorage> Storage() const { return nullptr; }
    virtual std::shared_ptr<const ResultTask> Task() const { return nullptr; }
    virtual std::shared_ptr<const ResultRun> Run() const { return nullptr; }
    // Cancels a running run; it ends as a completed one (running cleared,
    // complete set, the task terminated).
    virtual void Stop() = 0;

    // The running side (and the projector's run commands) set a flag, then
    // call its notification.
    void SetRunningFlag(bool value) noexcept { running_ = value; }
    void SetCompleteFlag(bool value) noexcept { complete_ = value; }
    void SetValidFlag(bool value) noexcept { valid_ = value; }

    void OnRunningChanged();
    void OnCompleteChanged();
    void OnValidChanged();
    void OnError(const ResultErrorEventArgs& e);
    void OnTaskStarted(const ResultTaskEventArgs& e);
    void OnTaskTerminated(const ResultTaskEventArgs& e);
    void OnStorageInitialized(const ResultStorageEventArgs& e);

    CORVANTA_RESULT_EVENT(RunningChanged, ResultProcess&)
    CORVANTA_RESULT_EVENT(CompleteChanged, ResultProcess&)
    CORVANTA_RESULT_EVENT(ValidChanged, ResultProcess&)
    CORVANTA_RESULT_EVENT(Error, const ResultErrorEventArgs&)
    CORVANTA_RESULT_EVENT(TaskStarted, const ResultTaskEventArgs&)
    CORVANTA_RESULT_EVENT(TaskTerminated, const ResultTaskEventArgs&)
    CORVANTA_RESULT_EVENT(StorageInitialized, const ResultStorageEventArgs&)

private:
    friend class ResultSimulation;

    ResultSimulation& simulation_;
    bool activated_ = false;
    bool running_ = false;
    bool suspended_ = false;
    bool complete_ = false;
    bool valid_ = true;
};

class ResultSimulation : public std::enable_shared_from_this<ResultSimulation> {
public:
    explicit ResultSimulation(ResultGraph& graph) noexcept : graph_(graph) {}
    ResultSimulation(const ResultSimulation&) = delete;
    ResultSimulation& operator=(const ResultSimulation&) = delete;
    virtual ~ResultSimulation();

    ResultGraph& Graph() const noexcept { return graph_; }
    const std::shared_ptr<ResultProcess>& Process() const noexcept { return process_; }
    // Replaces the process (a running old one is stopped first); the
    // current one does nothing.
    void SetProcess(std::shared_ptr<ResultProcess> process);

    bool IsActivated() const noexcept { return activated_; }
    bool IsReady() const noexcept { return ready_; }
    bool IsComplex() const noexcept { return complex_; }
    // The process's flags (false without one); consistent is the process's
    // valid flag, true without one.
    bool IsRunning() const noexcept { return running_; }
    bool IsSuspended() const noexcept { return suspended_; }
    bool IsComplete() const noexcept { return complete_; }
    bool IsValid() const noexcept { return valid_; }
    bool IsConsistent() const noexcept { return consistent_; }

    // The running side changed ready or complex.
    void OnReadyChanged();
    void OnComplexChanged();

    // Hooks of the running side: binding the computation domain when the
    // simulation is activated, unbinding when deactivated (the base clears
    // the process's activated flag); dropping the process and the
    // translated model (the base sets no process).
    virtual void OnActivating() {}
    virtual void OnDeactivating();
    virtual void ReleaseProcess() { SetProcess(nullptr); }

    // From the process.
    void OnProcessRunningChanged(const ResultProcessEventArgs& e);
    void OnProcessCompleteChanged(const ResultProcessEventArgs& e);
    void OnProcessValidChanged(const ResultProcessEventArgs& e);
    void OnProcessError(const ResultErrorEventArgs& e);
    void OnProcessTaskStarted(const ResultTaskEventArgs& e);
    void OnProcessTaskTerminated(const ResultTaskEventArgs& e);
    void OnProcessStorageInitialized(const ResultStorageEventArgs& e);

    CORVANTA_RESULT_EVENT(ReadyChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(ComplexChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(RunningChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(SuspendedChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(CompleteChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(ValidChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(ConsistentChanged, ResultSimulation&)
    CORVANTA_RESULT_EVENT(ProcessChanging, const ResultProcessChangeArgs&)
    CORVANTA_RESULT_EVENT(ProcessChanged, const ResultProcessChangeArgs&)
    CORVANTA_RESULT_EVENT(ProcessRunningChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProcessCompleteChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProcessValidChanged, const ResultProcessEventArgs&)
    CORVANTA_RESULT_EVENT(ProcessError, const ResultErrorEventArgs&)

protected:
    void SetReadyFlag(bool value) noexcept { ready_ = value; }
    void SetComplexFlag(bool value) noexcept { complex_ = value; }

private:
    friend class ResultGraph;

    void RecheckRunning();
    void RecheckSuspended();
    void RecheckComplete();
    void RecheckValid();
    void RecheckConsistent();
    void OnRunningChanged();
    void OnSuspendedChanged();
    void OnCompleteChanged();
    void OnValidChanged();
    void OnConsistentChanged();
    // The activated flag of the simulation and of its process.
    void SetActivated(bool value) noexcept;

    ResultGraph& graph_;
    std::shared_ptr<ResultProcess> process_;
    bool activated_ = false;
    bool ready_ = false;
    bool complex_ = false;
    bool running_ = false;
    bool suspended_ = false;
    bool complete_ = false;
    bool valid_ = false;
    bool consistent_ = true;
};

}  // namespace Corvanta::Results
