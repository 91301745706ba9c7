/*
 * Gives a task list a channel that can be suspended. While the channel is open, a change goes
 * first to the list's own subscribers and then straight to the channel. While it is suspended, the
 * list's subscribers still hear at once, but for the channel the task is only linked into one of
 * three pending lists, which are emptied and reported as batches on resumption. The pending lists
 * share slot 1 of a task, so it has to leave one before it can join another.
 */
#include "basis/tasks/TaskServer.h"

namespace Corvanta::Tasks {

class TaskServer::ChanneledTaskList::SubTaskChannel final : public TaskChannel {
public:
    explicit SubTaskChannel(ChanneledTaskList& list) : list_(list) {}

    using TaskChannel::OnTaskAdded;
    using TaskChannel::OnTaskPriorityChanged;
    using TaskChannel::OnTaskRemoved;
    using TaskChannel::OnTaskSourceChanged;
    using TaskChannel::OnTaskTextChanged;

protected:
    // After Resumed, the removed, updated and added tasks are reported, each
    // group once and in the order of their first report.
    void OnResumed() override {
        TaskChannel::OnResumed();
        // All three lists are emptied before anything is reported, so a handler that suspends the
        // channel again starts with free slots and its records do not mix with these batches.
        auto removed = Take(*list_.removed_);
        auto updated = Take(*list_.updated_);
        auto added = Take(*list_.added_);
        if (!removed.empty()) OnTasksRemoved(TaskRangeEventArgs(std::move(removed)));
        if (!updated.empty()) OnTasksUpdated(TaskRangeEventArgs(std::move(updated)));
        if (!added.empty()) OnTasksAdded(TaskRangeEventArgs(std::move(added)));
    }

private:
    static std::vector<std::shared_ptr<Task>> Take(SubTaskList& pending) {
        // The copy comes before Clear because a removed task may be held by nothing but its
        // pending list.
        auto tasks = pending.CopyTo();
        pending.Clear();
        return tasks;
    }

    ChanneledTaskList& list_;
};

TaskServer::ChanneledTaskList::ChanneledTaskList()
    : added_(std::make_unique<SubTaskList>(1)),
      updated_(std::make_unique<SubTaskList>(1)),
      removed_(std::make_unique<SubTaskList>(1)),
      channel_(std::make_unique<SubTaskChannel>(*this)) {}

TaskServer::ChanneledTaskList::~ChanneledTaskList() = default;

TaskChannel& TaskServer::ChanneledTaskList::Channel() {
    return *channel_;
}

namespace {
TaskList::SubTask& Sub(Task& task) {
    return static_cast<TaskList::SubTask&>(task);
}
std::shared_ptr<Task> Ptr(Task& task) {
    return Sub(task).shared_from_this();
}
}  // namespace

void TaskServer::ChanneledTaskList::OnTaskAdded(Task& task) {
    TaskList::OnTaskAdded(task);
    if (!channel_->IsSuspended())
        channel_->OnTaskAdded(TaskEventArgs(Ptr(task)));
    else
        added_->Add(&Sub(task));
}

void TaskServer::ChanneledTaskList::OnTaskRemoved(Task& task) {
    TaskList::OnTaskRemoved(task);
    if (!channel_->IsSuspended()) {
        channel_->OnTaskRemoved(TaskEventArgs(Ptr(task)));
        return;
    }
    auto* sub = &Sub(task);
    // A task added and removed within one suspension cancels out, and the channel reports neither.
    // Otherwise a pending update gives way to the removal; it must leave updated_ first, since
    // SubTaskList::Add asserts that the slot is free.
    if (added_->Remove(sub)) return;
    if (removed_->Contains(sub)) return;
    updated_->Remove(sub);
    removed_->Add(sub);
}

void TaskServer::ChanneledTaskList::RecordUpdate(Task& task) {
    auto* sub = &Sub(task);
    // An added task needs no update record, and several changes to one task make a single record.
    // A removed task does not arrive here, because TaskList::Remove clears owner_ before it
    // reports.
    if (added_->Contains(sub) || updated_->Contains(sub)) return;
    updated_->Add(sub);
}

void TaskServer::ChanneledTaskList::OnTaskPriorityChanged(Task& task) {
    TaskList::OnTaskPriorityChanged(task);
    if (!channel_->IsSuspended())
        channel_->OnTaskPriorityChanged(TaskEventArgs(Ptr(task)));
    else
        RecordUpdate(task);
}

void TaskServer::ChanneledTaskList::OnTaskSourceChanged(Task& task) {
    TaskList::OnTaskSourceChanged(task);
    if (!channel_->IsSuspended())
        channel_->OnTaskSourceChanged(TaskEventArgs(Ptr(task)));
    else
        RecordUpdate(task);
}

void TaskServer::ChanneledTaskList::OnTaskTextChanged(Task& task) {
    TaskList::OnTaskTextChanged(task);
    if (!channel_->IsSuspended())
        channel_->OnTaskTextChanged(TaskEventArgs(Ptr(task)));
    else
        RecordUpdate(task);
}

TaskServer::TaskServer() : list_(std::make_unique<ChanneledTaskList>()) {}
TaskServer::~TaskServer() = default;
TaskList& TaskServer::GetTaskList() {
    return *list_;
}
TaskChannel& TaskServer::GetTaskChannel() {
    return list_->Channel();
}

}  // namespace Corvanta::Tasks
