#pragma once
// The name partition of a sub-model in the project document: every step of
// its names, subnames and subranges and every replica bracket becomes an
// undoable action.  Undo and redo replay a step by firing the partition's
// event again, mirrored for undo, so that the agents and every listening
// view bring themselves back the same way as they followed the change.
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/actions/NamedLife.h"
#include "basis/names/NamePartition.h"

namespace Corvanta::Names {

class LoggingNamePartition : public NamePartition {
public:
    class NameAction;
    class SubnameAction;
    class SubrangeAction;
    class ReplicaStartingAction;
    class ReplicaCompletingAction;
    class SemiReplicaStartingAction;
    class SemiReplicaCompletingAction;

    LoggingNamePartition(Actions::IActionLogger& logger, INamed* root)
        : NamePartition(root), logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

    // The event that undoing a step of that event fires.
    static PartitionEvent Mirror(PartitionEvent step);

protected:
    bool IsInteractive() const override { return logger_->IsInteractive(); }
    void StartAction(const std::string& text) override;
    void StartAction(const std::string& text, bool append) override;
    void CompleteAction() override;
    // A failed operation closes its group with a break, which takes the
    // partial group back.
    void AbortAction() override;
    void LogReplicaStarted() override;
    void LogReplicaCompleted() override;
    void LogSemiReplicaStarted() override;
    void LogSemiReplicaCompleted() override;
    void LogName(PartitionEvent step, const NameEventArgs& e) override;
    void LogSubname(PartitionEvent step, const SubnameEventArgs& e) override;
    void LogSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) override;

private:
    void Log(std::shared_ptr<Actions::IAction> action) {
        if (logger_->IsRecording()) logger_->Log(std::move(action));
    }

    Actions::IActionLogger* logger_;
    // Actions that outlive the partition do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);

    friend class NameAction;
    friend class SubnameAction;
    friend class SubrangeAction;
};

// One logged state step of the root, a subname or a subrange.  Redo fires
// the same event again, undo the mirrored one, with logging suspended.  A
// step whose name or name space is gone does nothing; a subrange step
// replays the names of its range that are still there.
class LoggingNamePartition::NameAction final : public Actions::Action {
public:
    NameAction(LoggingNamePartition& p, PartitionEvent step, const NameEventArgs& e)
        : partition_(&p), life_(p.life_), step_(step), args_(e), named_(e.Named()) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;
    PartitionEvent Step() const noexcept { return step_; }

private:
    void Fire(PartitionEvent step);

    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
    PartitionEvent step_;
    NameEventArgs args_;
    NamedLife named_;
};

class LoggingNamePartition::SubnameAction final : public Actions::Action {
public:
    SubnameAction(LoggingNamePartition& p, PartitionEvent step, const SubnameEventArgs& e)
        : partition_(&p),
          life_(p.life_),
          step_(step),
          args_(e),
          named_(e.Named()),
          space_(e.NameSpace()) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;
    PartitionEvent Step() const noexcept { return step_; }

private:
    void Fire(PartitionEvent step);

    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
    PartitionEvent step_;
    SubnameEventArgs args_;
    NamedLife named_;
    NamedLife space_;
};

class LoggingNamePartition::SubrangeAction final : public Actions::Action {
public:
    SubrangeAction(LoggingNamePartition& p, PartitionEvent step, const SubnameRangeEventArgs& e);
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;
    PartitionEvent Step() const noexcept { return step_; }

private:
    void Fire(PartitionEvent step);

    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
    PartitionEvent step_;
    SubnameRangeEventArgs args_;
    // One per name of the range, in its order.
    std::vector<NamedLife> range_;
    NamedLife space_;
};

// The replica brackets.  A starting action directly followed by its
// completing action of the same partition absorbs it and both go.
class LoggingNamePartition::ReplicaStartingAction final : public Actions::Action {
public:
    explicit ReplicaStartingAction(LoggingNamePartition& p) : partition_(&p), life_(p.life_) {}
    void Undo() override;
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return partition_ == nullptr; }
    std::string ToString() const override { return "Starting a replica"; }

private:
    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
};

class LoggingNamePartition::ReplicaCompletingAction final : public Actions::Action {
public:
    explicit ReplicaCompletingAction(LoggingNamePartition& p) : partition_(&p), life_(p.life_) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Completing a replica"; }
    LoggingNamePartition* Partition() const noexcept { return partition_; }

private:
    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
};

// Replayed by redo only: undoing raises no replica events.
class LoggingNamePartition::SemiReplicaStartingAction final : public Actions::Action {
public:
    explicit SemiReplicaStartingAction(LoggingNamePartition& p) : partition_(&p), life_(p.life_) {}
    void Redo() override;
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return partition_ == nullptr; }
    std::string ToString() const override { return "Starting a semi-replica"; }

private:
    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
};

class LoggingNamePartition::SemiReplicaCompletingAction final : public Actions::Action {
public:
    explicit SemiReplicaCompletingAction(LoggingNamePartition& p)
        : partition_(&p), life_(p.life_) {}
    void Redo() override;
    std::string ToString() const override { return "Completing a semi-replica"; }
    LoggingNamePartition* Partition() const noexcept { return partition_; }

private:
    LoggingNamePartition* partition_;
    std::weak_ptr<int> life_;
};

}  // namespace Corvanta::Names
