/*
 * Carries what happens in a run from the storage and the process up to the simulation and its
 * graph, and keeps the simulation's copies of the process flags in step. The running side sets a
 * flag on the process and then calls the matching notification; the simulation compares its copy
 * and raises its own change only on a difference. Replacing the process goes through the same
 * comparisons, so both paths leave the same state. The activated flags cut the relay upward but
 * not a level's own events.
 */
#include "basis/results/ResultSimulation.h"

#include "basis/results/ResultGraph.h"

namespace Corvanta::Results {

// ---- storage ----------------------------------------------------------------------

void ResultStorage::OnInitialized() {
    // Passed on without a check here, since the process tests its own activated flag before going
    // further up.
    process_.OnStorageInitialized(ResultStorageEventArgs{*this});
    Initialized_.Raise(*this);
}

// ---- process ------------------------------------------------------------------------

void ResultProcess::OnRunningChanged() {
    // The flag also guards the reference: the simulation's destructor clears it, so a process that
    // lives longer never calls through simulation_ afterwards.
    if (activated_) simulation_.OnProcessRunningChanged(ResultProcessEventArgs{*this});
    RunningChanged_.Raise(*this);
}
void ResultProcess::OnCompleteChanged() {
    if (activated_) simulation_.OnProcessCompleteChanged(ResultProcessEventArgs{*this});
    CompleteChanged_.Raise(*this);
}
void ResultProcess::OnValidChanged() {
    if (activated_) simulation_.OnProcessValidChanged(ResultProcessEventArgs{*this});
    ValidChanged_.Raise(*this);
}
void ResultProcess::OnError(const ResultErrorEventArgs& e) {
    if (activated_) simulation_.OnProcessError(e);
    Error_.Raise(e);
}
void ResultProcess::OnTaskStarted(const ResultTaskEventArgs& e) {
    if (activated_) simulation_.OnProcessTaskStarted(e);
    TaskStarted_.Raise(e);
}
void ResultProcess::OnTaskTerminated(const ResultTaskEventArgs& e) {
    if (activated_) simulation_.OnProcessTaskTerminated(e);
    TaskTerminated_.Raise(e);
}
void ResultProcess::OnStorageInitialized(const ResultStorageEventArgs& e) {
    if (activated_) simulation_.OnProcessStorageInitialized(e);
    StorageInitialized_.Raise(e);
}

// ---- simulation ------------------------------------------------------------------------

ResultSimulation::~ResultSimulation() {
    // A process that outlives its simulation (a run still posting) reports
    // to nobody.
    if (process_) process_->activated_ = false;
}

void ResultSimulation::SetActivated(bool value) noexcept {
    activated_ = value;
    if (process_) process_->activated_ = value;
}

// Only the process is cut off; the simulation's own flag stays set until SetActivated. Changes of
// the process after this no longer update the copied flags, which catch up at the next SetProcess.
void ResultSimulation::OnDeactivating() {
    if (process_) process_->activated_ = false;
}

void ResultSimulation::SetProcess(std::shared_ptr<ResultProcess> process) {
    if (process == process_) return;
    // A listener may drop the last other reference during the events below. The simulation must
    // therefore already be owned by a shared_ptr, or shared_from_this throws.
    const auto keep = shared_from_this();
    // Keeps the replaced process alive to the end, because args holds only raw pointers.
    const std::shared_ptr<ResultProcess> old = process_;
    const ResultProcessChangeArgs args{old.get(), process.get()};
    ProcessChanging_.Raise(args);
    if (activated_) graph_.OnSimulationProcessChanging(args);
    if (old) {
        // Stopped while still activated and still in process_, so whatever Stop reports at once
        // reaches the simulation and the rechecks read the old process.
        if (old->IsRunning()) old->Stop();
        old->activated_ = false;
    }
    process_ = std::move(process);
    if (process_ && activated_) process_->activated_ = true;
    // Rechecked before the changed events, so their listeners read flags of the new process.
    // Swapping a complete, valid process for null turns complete_ and valid_ false, while
    // consistent_ stays true.
    RecheckRunning();
    RecheckSuspended();
    RecheckComplete();
    RecheckValid();
    RecheckConsistent();
    if (activated_) graph_.OnSimulationProcessChanged(args);
    ProcessChanged_.Raise(args);
}

void ResultSimulation::RecheckRunning() {
    const bool now = process_ && process_->IsRunning();
    if (now == running_) return;
    // Stored before the notification, so a listener reads the new value and a nested recheck finds
    // no difference and stops.
    running_ = now;
    OnRunningChanged();
}
void ResultSimulation::RecheckSuspended() {
    const bool now = process_ && process_->IsSuspended();
    if (now == suspended_) return;
    suspended_ = now;
    OnSuspendedChanged();
}
void ResultSimulation::RecheckComplete() {
    const bool now = process_ && process_->IsComplete();
    if (now == complete_) return;
    complete_ = now;
    OnCompleteChanged();
}
void ResultSimulation::RecheckValid() {
    const bool now = process_ && process_->IsValid();
    if (now == valid_) return;
    valid_ = now;
    OnValidChanged();
}
void ResultSimulation::RecheckConsistent() {
    const bool now = !process_ || process_->IsValid();
    if (now == consistent_) return;
    consistent_ = now;
    OnConsistentChanged();
}

// Nothing is compared here, so each call raises the event, even when the flag kept its value.
void ResultSimulation::OnReadyChanged() {
    if (activated_) graph_.OnSimulationReadyChanged(*this);
    ReadyChanged_.Raise(*this);
}
void ResultSimulation::OnComplexChanged() {
    if (activated_) graph_.OnSimulationComplexChanged(*this);
    ComplexChanged_.Raise(*this);
}
void ResultSimulation::OnRunningChanged() {
    if (activated_) graph_.OnSimulationRunningChanged(*this);
    RunningChanged_.Raise(*this);
}
void ResultSimulation::OnSuspendedChanged() {
    if (activated_) graph_.OnSimulationSuspendedChanged(*this);
    SuspendedChanged_.Raise(*this);
}
void ResultSimulation::OnCompleteChanged() {
    if (activated_) graph_.OnSimulationCompleteChanged(*this);
    CompleteChanged_.Raise(*this);
}
void ResultSimulation::OnValidChanged() {
    if (activated_) graph_.OnSimulationValidChanged(*this);
    ValidChanged_.Raise(*this);
}
void ResultSimulation::OnConsistentChanged() {
    if (activated_) graph_.OnSimulationConsistentChanged(*this);
    ConsistentChanged_.Raise(*this);
}

void ResultSimulation::OnProcessRunningChanged(const ResultProcessEventArgs& e) {
    RecheckRunning();
    if (activated_) graph_.OnSimulationProcessRunningChanged(e);
    ProcessRunningChanged_.Raise(e);
}
void ResultSimulation::OnProcessCompleteChanged(const ResultProcessEventArgs& e) {
    RecheckComplete();
    if (activated_) graph_.OnSimulationProcessCompleteChanged(e);
    ProcessCompleteChanged_.Raise(e);
}
void ResultSimulation::OnProcessValidChanged(const ResultProcessEventArgs& e) {
    // Both copies come from the same process flag, one after the other: when it falls from true to
    // false, ValidChanged listeners still see consistent_ as true.
    RecheckValid();
    RecheckConsistent();
    if (activated_) graph_.OnSimulationProcessValidChanged(e);
    ProcessValidChanged_.Raise(e);
}
void ResultSimulation::OnProcessError(const ResultErrorEventArgs& e) {
    if (activated_) graph_.OnSimulationProcessError(e);
    ProcessError_.Raise(e);
}
void ResultSimulation::OnProcessTaskStarted(const ResultTaskEventArgs& e) {
    if (activated_) graph_.OnSimulationTaskStarted(e);
}
void ResultSimulation::OnProcessTaskTerminated(const ResultTaskEventArgs& e) {
    if (activated_) graph_.OnSimulationTaskTerminated(e);
}
void ResultSimulation::OnProcessStorageInitialized(const ResultStorageEventArgs& e) {
    if (activated_) graph_.OnSimulationStorageInitialized(e);
}

}  // namespace Corvanta::Results
