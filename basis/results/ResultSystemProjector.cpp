/*
 * Switches which result graph is projected and turns one switch into nested changing and changed
 * events. SetProjectedDomain works from the domain down: it compares the old and new simulation,
 * then their processes, then the task, run and storage, and goes no deeper once a simulation or
 * process is the same on both sides. The changing half runs before projectedDomain_ is stored, the
 * changed half after it and in reverse order. The rest keeps three nesting counters and runs
 * commands over the simulations of the system and its domains.
 */
#include "basis/results/ResultSystemProjector.h"

#include "basis/results/ResultGraph.h"
#include "basis/results/ResultSimulation.h"

namespace Corvanta::Results {

ResultGraph& ResultSystemProjector::ProjectedGraph() const noexcept {
    if (projectedDomain_) return *projectedDomain_;
    return system_;
}

namespace {

ResultSimulation* SimulationOf(ResultSystem& system, ResultDomain* domain) {
    return domain ? domain->Simulation().get() : system.Simulation().get();
}
ResultProcess* ProcessOf(const ResultSimulation* simulation) {
    return simulation ? simulation->Process().get() : nullptr;
}

}  // namespace

void ResultSystemProjector::SetProjectedDomain(ResultDomain* domain) {
    if (domain == projectedDomain_) return;
    const ResultDomainChangeArgs args{projectedDomain_, domain};
    ProjectedDomainChanging_.Raise(args);
    // Both simulations are looked up before the store, and the comparison is made once, so a
    // changing call is matched by its changed call. Going from a system with a simulation to a
    // domain without one gives {simulation, null}; between two graphs that both have none it is
    // {null, null}, and only the domain events fire.
    const ResultSimulationChangeArgs simulations{SimulationOf(system_, projectedDomain_),
                                                SimulationOf(system_, domain)};
    const bool changed = simulations.Old != simulations.New;
    if (changed) OnProjectedSimulationChanging(simulations);
    // The store sits between the two halves, so ProjectedGraph still gives the old graph to a
    // changing handler and gives the new one to a changed handler.
    projectedDomain_ = domain;
    if (changed) OnProjectedSimulationChanged(simulations);
    ProjectedDomainChanged_.Raise(args);
}

void ResultSystemProjector::OnProjectedSimulationChanging(const ResultSimulationChangeArgs& e) {
    ProjectedSimulationChanging_.Raise(e);
    const ResultProcessChangeArgs processes{ProcessOf(e.Old), ProcessOf(e.New)};
    if (processes.Old != processes.New) OnProjectedProcessChanging(processes);
}

void ResultSystemProjector::OnProjectedSimulationChanged(const ResultSimulationChangeArgs& e) {
    // The processes are read again from the two simulations here, not carried over from the
    // changing call.
    const ResultProcessChangeArgs processes{ProcessOf(e.Old), ProcessOf(e.New)};
    if (processes.Old != processes.New) OnProjectedProcessChanged(processes);
    ProjectedSimulationChanged_.Raise(e);
}

namespace {

// The task, run and storage of the old and the new process (none for a
// missing process), held while their events run.
struct ProcessParts {
    explicit ProcessParts(const ResultProcessChangeArgs& e)
        : oldTask(e.Old ? e.Old->Task() : nullptr), newTask(e.New ? e.New->Task() : nullptr),
          oldRun(e.Old ? e.Old->Run() : nullptr), newRun(e.New ? e.New->Run() : nullptr),
          oldStorage(e.Old ? e.Old->Storage() : nullptr),
          newStorage(e.New ? e.New->Storage() : nullptr) {}
    std::shared_ptr<const ResultTask> oldTask, newTask;
    std::shared_ptr<const ResultRun> oldRun, newRun;
    std::shared_ptr<ResultStorage> oldStorage, newStorage;
};

}  // namespace

void ResultSystemProjector::OnProjectedProcessChanging(const ResultProcessChangeArgs& e) {
    ProjectedProcessChanging_.Raise(e);
    const ProcessParts parts(e);
    // Parts are compared by pointer. A run shared by both processes raises no run event even
    // though the process changed, and a part that is null on both sides stays silent too.
    if (parts.oldTask != parts.newTask)
        ProjectedTaskChanging_.Raise({parts.oldTask.get(), parts.newTask.get()});
    if (parts.oldRun != parts.newRun)
        ProjectedRunChanging_.Raise({parts.oldRun.get(), parts.newRun.get()});
    if (parts.oldStorage != parts.newStorage)
        ProjectedStorageChanging_.Raise({parts.oldStorage.get(), parts.newStorage.get()});
}

void ResultSystemProjector::OnProjectedProcessChanged(const ResultProcessChangeArgs& e) {
    const ProcessParts parts(e);
    if (parts.oldStorage != parts.newStorage)
        ProjectedStorageChanged_.Raise({parts.oldStorage.get(), parts.newStorage.get()});
    if (parts.oldRun != parts.newRun)
        ProjectedRunChanged_.Raise({parts.oldRun.get(), parts.newRun.get()});
    if (parts.oldTask != parts.newTask)
        ProjectedTaskChanged_.Raise({parts.oldTask.get(), parts.newTask.get()});
    ProjectedProcessChanged_.Raise(e);
}

// The count moves before the event, so a handler that reads IsRunning sees the new state. With two
// graphs running the count goes 1, 2, 1, 0, and the event fires at the first 1 and at the 0.
void ResultSystemProjector::SetRunning() {
    if (++runningCount_ == 1) RunningChanged_.Raise(*this);
}
// Each call must pair with an earlier SetRunning, because the count has no lower bound; the other
// two counters follow the same rule.
void ResultSystemProjector::UnsetRunning() {
    if (--runningCount_ == 0) RunningChanged_.Raise(*this);
}
void ResultSystemProjector::SetProcessing() {
    if (++processingCount_ == 1) ProcessingChanged_.Raise(*this);
}
void ResultSystemProjector::UnsetProcessing() {
    if (--processingCount_ == 0) ProcessingChanged_.Raise(*this);
}
// The sense is inverted against IsConsistent: the first call here turns it false, and the last
// UnsetInconsistent turns it true again.
void ResultSystemProjector::SetInconsistent() {
    if (++inconsistentCount_ == 1) ConsistentChanged_.Raise(*this);
}
void ResultSystemProjector::UnsetInconsistent() {
    if (--inconsistentCount_ == 0) ConsistentChanged_.Raise(*this);
}

ResultProcess* ResultSystemProjector::GetProcess(ResultDomain* domain) const {
    return ProcessOf(SimulationOf(system_, domain));
}

ResultStorage* ResultSystemProjector::GetStorage(ResultDomain* domain) const {
    ResultProcess* process = GetProcess(domain);
    return process ? process->Storage().get() : nullptr;
}

// The simulations are taken first, so a command that changes them does not
// disturb the walk.
template <class F>
void ResultSystemProjector::ForEachSimulation(F f) {
    // The shared pointers keep each listed simulation alive until the walk ends, even if a command
    // makes its graph drop it. Graphs without a simulation are left out, so f can take a
    // reference.
    std::vector<std::shared_ptr<ResultSimulation>> simulations;
    if (system_.Simulation()) simulations.push_back(system_.Simulation());
    auto e = system_.Domains().GetEnumerator();
    while (e.MoveNext())
        if (e.Current()->Simulation()) simulations.push_back(e.Current()->Simulation());
    for (const auto& s : simulations) f(*s);
}

void ResultSystemProjector::StopRunning(ResultSimulation& simulation) {
    // The local shared pointer keeps the process alive through Stop, even if stopping makes the
    // simulation let go of it.
    const std::shared_ptr<ResultProcess> process = simulation.Process();
    if (simulation.IsRunning() && process && process->IsRunning()) process->Stop();
}

void ResultSystemProjector::PrepareSimulation(ResultSimulation& simulation) {
    const std::shared_ptr<ResultProcess> process = simulation.Process();
    // A process that is already incomplete returns here, so repeating the command raises no second
    // event.
    if (!simulation.IsComplete() || !process || !process->IsComplete()) return;
    // The flag is cleared before the notification, so whoever reacts to it already reads the
    // process as incomplete. InvalidateSimulation keeps the same order for the valid flag.
    process->SetCompleteFlag(false);
    process->OnCompleteChanged();
}

void ResultSystemProjector::InvalidateSimulation(ResultSimulation& simulation) {
    const std::shared_ptr<ResultProcess> process = simulation.Process();
    if (!simulation.IsValid() || !process || !process->IsValid()) return;
    process->SetValidFlag(false);
    process->OnValidChanged();
}

void ResultSystemProjector::StopSimulation() {
    ForEachSimulation([](ResultSimulation& s) { StopRunning(s); });
}
void ResultSystemProjector::PrepareSimulation() {
    // The lambda picks the overload for one simulation; the bare name is overloaded, so F could
    // not be deduced from it.
    ForEachSimulation([](ResultSimulation& s) { PrepareSimulation(s); });
}
void ResultSystemProjector::InvalidateSimulation() {
    ForEachSimulation([](ResultSimulation& s) { InvalidateSimulation(s); });
}
void ResultSystemProjector::ResetSimulation() {
    ForEachSimulation([](ResultSimulation& s) { s.ReleaseProcess(); });
}

}  // namespace Corvanta::Results
