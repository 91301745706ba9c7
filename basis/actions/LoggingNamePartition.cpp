/*
 * Records the activation and selection steps of a partition, and the replica brackets around them,
 * as undoable actions. Redo fires the recorded step again, while undo fires its mirror, since the
 * history is walked backwards. Each replay first checks that the partition, and the names it
 * needs, still exist, and then suspends logging so that the replay is not recorded. A replica
 * start that is followed directly by its completion absorbs it and does nothing from then on.
 */
#include "basis/actions/LoggingNamePartition.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta::Names {

namespace {

using E = PartitionEvent;

// Indexed by the numeric value of the step, so the order must follow the enumerators of
// PartitionEvent.
const char* const StepTexts[] = {"Activating", "Activated", "Deactivating", "Deactivated",
                                 "Selecting",  "Selected",  "Deselecting",  "Deselected"};

std::string StepText(E step) {
    int i = static_cast<int>(step);
    // Steps outside the state events have no text here and give an empty string.
    return i >= 0 && i < PartitionStateEventCount ? StepTexts[i] : "";
}

std::string Text(const INamed* item) {
    return item ? item->GetName().ToString() : std::string();
}

}  // namespace

// Swaps direction and phase together. Activating, Activated is undone last step first: Activated
// gives Deactivating, then Activating gives Deactivated, so listeners again see a before step
// followed by its after step. Applying the mirror twice returns the original step.
PartitionEvent LoggingNamePartition::Mirror(PartitionEvent step) {
    switch (step) {
        case E::Activating:
            return E::Deactivated;
        case E::Activated:
            return E::Deactivating;
        case E::Deactivating:
            return E::Activated;
        case E::Deactivated:
            return E::Activating;
        case E::Selecting:
            return E::Deselected;
        case E::Selected:
            return E::Deselecting;
        case E::Deselecting:
            return E::Selected;
        case E::Deselected:
            return E::Selecting;
        default:
            // Steps without an opposite are fired unchanged on undo.
            return step;
    }
}

void LoggingNamePartition::StartAction(const std::string& text) {
    Log(std::make_shared<Actions::OpenAction>(text));
}

// The append flag tells whether the new group goes with the group before it; the overload without
// it leaves the choice to OpenAction's default.
void LoggingNamePartition::StartAction(const std::string& text, bool append) {
    Log(std::make_shared<Actions::OpenAction>(text, append));
}

void LoggingNamePartition::CompleteAction() {
    Log(std::make_shared<Actions::CloseAction>(false));
}

// Ends the group with a break instead of a close, for work that is to be taken back rather than
// kept.
void LoggingNamePartition::AbortAction() {
    Log(std::make_shared<Actions::BreakAction>());
}

// Must be paired with LogReplicaCompleted on the same partition, because the merge compares
// partition pointers.
void LoggingNamePartition::LogReplicaStarted() {
    Log(std::make_shared<ReplicaStartingAction>(*this));
}

void LoggingNamePartition::LogReplicaCompleted() {
    Log(std::make_shared<ReplicaCompletingAction>(*this));
}

void LoggingNamePartition::LogSemiReplicaStarted() {
    Log(std::make_shared<SemiReplicaStartingAction>(*this));
}

void LoggingNamePartition::LogSemiReplicaCompleted() {
    Log(std::make_shared<SemiReplicaCompletingAction>(*this));
}

void LoggingNamePartition::LogName(PartitionEvent step, const NameEventArgs& e) {
    Log(std::make_shared<NameAction>(*this, step, e));
}

void LoggingNamePartition::LogSubname(PartitionEvent step, const SubnameEventArgs& e) {
    Log(std::make_shared<SubnameAction>(*this, step, e));
}

void LoggingNamePartition::LogSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) {
    Log(std::make_shared<SubrangeAction>(*this, step, e));
}

// ---- state step actions

void LoggingNamePartition::NameAction::Fire(PartitionEvent step) {
    // The life checks come before partition_ and args_ are used, as the action may outlive both
    // the partition and the name.
    if (life_.expired() || !named_.Alive()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->FireName(step, args_);
}

void LoggingNamePartition::NameAction::Redo() {
    Action::Redo();
    Fire(step_);
}

void LoggingNamePartition::NameAction::Undo() {
    Action::Undo();
    Fire(Mirror(step_));
}

std::string LoggingNamePartition::NameAction::ToString() const {
    // The name is read only while it is alive; afterwards the description simply ends without one.
    return StepText(step_) + " partition name " + Text(named_.Alive() ? args_.Named() : nullptr);
}

void LoggingNamePartition::SubnameAction::Fire(PartitionEvent step) {
    // A subname step also needs its name space, so the loss of any of the three turns the replay
    // into nothing.
    if (life_.expired() || !named_.Alive() || !space_.Alive()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->FireSubname(step, args_);
}

void LoggingNamePartition::SubnameAction::Redo() {
    Action::Redo();
    Fire(step_);
}

void LoggingNamePartition::SubnameAction::Undo() {
    Action::Undo();
    Fire(Mirror(step_));
}

std::string LoggingNamePartition::SubnameAction::ToString() const {
    return StepText(step_) + " partition subname " + Text(named_.Alive() ? args_.Named() : nullptr);
}

LoggingNamePartition::SubrangeAction::SubrangeAction(LoggingNamePartition& p, PartitionEvent step,
                                                     const SubnameRangeEventArgs& e)
    : partition_(&p), life_(p.life_), step_(step), args_(e), space_(e.NameSpace()) {
    range_.reserve(e.Range().size());
    // Entry i watches the life of name i in args_.Range(); Fire depends on the two keeping the
    // same order and length.
    for (INamed* name : e.Range()) range_.emplace_back(name);
}

void LoggingNamePartition::SubrangeAction::Fire(PartitionEvent step) {
    if (life_.expired() || !space_.Alive()) return;
    // A name that is gone left its name space first and took its state with
    // it; the rest of the range still needs the step.
    std::vector<INamed*> live;
    live.reserve(range_.size());
    for (std::size_t i = 0; i < range_.size(); ++i)
        if (range_[i].Alive()) live.push_back(args_.Range()[i]);
    if (live.empty()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    // A complete range reuses the recorded arguments; a shortened one needs new arguments in the
    // same name space.
    if (live.size() == range_.size())
        partition_->FireSubrange(step, args_);
    else
        partition_->FireSubrange(step, SubnameRangeEventArgs(std::move(live), args_.NameSpace()));
}

void LoggingNamePartition::SubrangeAction::Redo() {
    Action::Redo();
    Fire(step_);
}

void LoggingNamePartition::SubrangeAction::Undo() {
    Action::Undo();
    Fire(Mirror(step_));
}

std::string LoggingNamePartition::SubrangeAction::ToString() const {
    // Counts the names as recorded, including those that no longer exist.
    return StepText(step_) + " the partition subrange (" + std::to_string(args_.Range().size()) +
           ")";
}

// ---- replica actions

void LoggingNamePartition::ReplicaStartingAction::Redo() {
    Action::Redo();
    // partition_ is null once the completion has been absorbed, so the test must come before any
    // use of it.
    if (!partition_ || life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->StartReplica();
}

void LoggingNamePartition::ReplicaStartingAction::Undo() {
    Action::Undo();
    if (!partition_ || life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    // Undo meets the completion first, which starts a replica, then the mirrored steps, and last
    // this action, which completes it. The steps undone are thus bracketed just as when they were
    // made.
    partition_->CompleteReplica();
}

bool LoggingNamePartition::ReplicaStartingAction::CanInclude(const Actions::IAction& next) const {
    const auto* completing = dynamic_cast<const ReplicaCompletingAction*>(&next);
    // A start that has already absorbed its completion has a null partition_ and accepts nothing
    // more.
    return partition_ && completing && completing->Partition() == partition_;
}

void LoggingNamePartition::ReplicaStartingAction::Include(Actions::IAction&) {
    // The pair enclosed no steps, so dropping the pointer turns both undo and redo of this action
    // into no-ops.
    partition_ = nullptr;
}

void LoggingNamePartition::ReplicaCompletingAction::Redo() {
    Action::Redo();
    // No null test as in the starting action: on a merge the start gives up its own pointer, and
    // the absorbed completion is not logged.
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->CompleteReplica();
}

void LoggingNamePartition::ReplicaCompletingAction::Undo() {
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->StartReplica();
}

void LoggingNamePartition::SemiReplicaStartingAction::Redo() {
    Action::Redo();
    // Same two conditions as for a full replica: not merged with its completion, and the partition
    // still alive.
    if (!partition_ || life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    partition_->StartSemiReplica();
}

bool LoggingNamePartition::SemiReplicaStartingAction::CanInclude(
    const Actions::IAction& next) const {
    const auto* completing = dynamic_cast<const SemiReplicaCompletingAction*>(&next);
    // Both the kind of completion and the partition must match, so overlapping semi-replicas of
    // two partitions stay separate.
    return partition_ && completing && completing->Partition() == partition_;
}

void LoggingNamePartition::SemiReplicaStartingAction::Include(Actions::IAction&) {
    partition_ = nullptr;
}

void LoggingNamePartition::SemiReplicaCompletingAction::Redo() {
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*partition_->logger_);
    // Closes the bracket that the redo of the starting action opened, after the steps between them
    // have been fired again.
    partition_->CompleteSemiReplica();
}

}  // namespace Corvanta::Names
