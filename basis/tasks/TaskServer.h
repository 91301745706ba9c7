#pragma once
// The task list of a solution with its channel.
#include <memory>

#include "basis/tasks/TaskChannel.h"
#include "basis/tasks/TaskList.h"

namespace Corvanta::Tasks {

class TaskServer {
public:
    class ChanneledTaskList;

    TaskServer();
    ~TaskServer();
    TaskServer(const TaskServer&) = delete;
    TaskServer& operator=(const TaskServer&) = delete;

    TaskList& GetTaskList();
    TaskChannel& GetTaskChannel();

private:
    std::unique_ptr<ChanneledTaskList> list_;
};

// Two link slots per task: the list's tasks in slot 0 and, while the channel
// is suspended, one of the pending lists (added, updated, removed) in slot
// 1, so a task waits in at most one of them and moves in constant time.
class TaskServer::ChanneledTaskList final : public TaskList {
public:
    class SubTaskChannel;

    ChanneledTaskList();
    ~ChanneledTaskList() override;
    TaskChannel& Channel();

protected:
    int LinkSlots() const override { return 2; }
    void OnTaskAdded(Task& task) override;
    void OnTaskRemoved(Task& task) override;
    void OnTaskPriorityChanged(Task& task) override;
    void OnTaskSourceChanged(Task& task) override;
    void OnTaskTextChanged(Task& task) override;

private:
    void RecordUpdate(Task& task);

    std::unique_ptr<SubTaskList> added_;
    std::unique_ptr<SubTaskList> updated_;
    std::unique_ptr<SubTaskList> removed_;
    std::unique_ptr<SubTaskChannel> channel_;
};

}  // namespace Corvanta::Tasks
