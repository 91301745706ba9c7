#pragma once
// The list of a model's errors and warnings.  Its tasks stand in intrusive
// linked lists, one per link slot, so that a task can be in several lists at
// once and leaves any of them in constant time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/tasks/Task.h"

namespace Corvanta::Tasks {

class TaskEventArgs {
public:
    explicit TaskEventArgs(std::shared_ptr<Task> task) : task_(std::move(task)) {}
    const std::shared_ptr<Task>& GetTask() const noexcept { return task_; }

private:
    std::shared_ptr<Task> task_;
};

class TaskRangeEventArgs {
public:
    explicit TaskRangeEventArgs(std::vector<std::shared_ptr<Task>> tasks)
        : tasks_(std::move(tasks)) {}
    const std::vector<std::shared_ptr<Task>>& Tasks() const noexcept { return tasks_; }

private:
    std::vector<std::shared_ptr<Task>> tasks_;
};

// A read-only collection of tasks that reports their changes.
class TaskCollection {
public:
    using Handler = std::function<void(TaskCollection& sender, const TaskEventArgs&)>;

    virtual ~TaskCollection() = default;
    virtual std::size_t Count() const = 0;
    // The tasks in the collection's order.
    virtual std::vector<std::shared_ptr<Task>> CopyTo() const = 0;

    Base::Subscription TaskAdded(Handler h) { return taskAdded_.Subscribe(std::move(h)); }
    Base::Subscription TaskRemoved(Handler h) { return taskRemoved_.Subscribe(std::move(h)); }
    Base::Subscription TaskPriorityChanged(Handler h) {
        return priorityChanged_.Subscribe(std::move(h));
    }
    Base::Subscription TaskSourceChanged(Handler h) {
        return sourceChanged_.Subscribe(std::move(h));
    }
    Base::Subscription TaskTextChanged(Handler h) { return textChanged_.Subscribe(std::move(h)); }

protected:
    virtual void OnTaskAdded(Task& task) { Raise(taskAdded_, task); }
    virtual void OnTaskRemoved(Task& task) { Raise(taskRemoved_, task); }
    virtual void OnTaskPriorityChanged(Task& task) { Raise(priorityChanged_, task); }
    virtual void OnTaskSourceChanged(Task& task) { Raise(sourceChanged_, task); }
    virtual void OnTaskTextChanged(Task& task) { Raise(textChanged_, task); }

private:
    using EventType = Base::Event<TaskCollection&, const TaskEventArgs&>;
    void Raise(const EventType& e, Task& task);

    EventType taskAdded_;
    EventType taskRemoved_;
    EventType priorityChanged_;
    EventType sourceChanged_;
    EventType textChanged_;
};

class TaskList : public TaskCollection {
public:
    class SubTask;
    class SubTaskList;

    TaskList();
    ~TaskList() override;
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Creates a task of this list, appends it and reports it.
    std::shared_ptr<Task> Add(TaskCategory category, TaskPriority priority, TaskSource source,
                              std::string text, std::any data = {});
    // Removes one of this list's own tasks and reports it; anything else
    // (null, a task of another list, a task removed already) is ignored.
    void Remove(ITask* task);

    std::size_t Count() const override;
    std::vector<std::shared_ptr<Task>> CopyTo() const override;

    // Walks the tasks in order; changing the list while walking is a usage
    // error caught at the next step.
    void ForEach(const std::function<void(Task&)>& visit) const;

protected:
    // Link slots that each task of this list carries.
    virtual int LinkSlots() const { return 1; }

private:
    std::unique_ptr<SubTaskList> tasks_;
};

// The class of every task that a list creates: its links in each slot and
// its owner, to which its changes are passed on while it belongs to it.
class TaskList::SubTask final : public Task, public std::enable_shared_from_this<SubTask> {
public:
    SubTask(TaskList* owner, int slots, TaskCategory category, TaskPriority priority,
            TaskSource source, std::string text, std::any data);
    TaskList* Owner() const noexcept { return owner_; }

protected:
    void OnPriorityChanged() override;
    void OnSourceChanged() override;
    void OnTextChanged() override;

private:
    friend class TaskList;
    friend class TaskList::SubTaskList;
    TaskList* owner_;
    std::vector<SubTaskList*> list_;
    std::vector<SubTask*> prev_;
    std::vector<SubTask*> next_;
    // A list keeps each task it holds alive.
    std::vector<std::shared_ptr<SubTask>> hold_;
};

class TaskList::SubTaskList {
public:
    explicit SubTaskList(int slot) : slot_(slot) {}
    ~SubTaskList() { Clear(); }
    SubTaskList(const SubTaskList&) = delete;
    SubTaskList& operator=(const SubTaskList&) = delete;

    bool Contains(const SubTask* task) const noexcept;
    // False when it is here already; a task in another list of the same
    // slot is a usage error.
    bool Add(SubTask* task);
    bool Remove(SubTask* task);
    void Clear();
    std::size_t Count() const noexcept { return count_; }
    std::uint32_t Version() const noexcept { return version_; }
    std::vector<std::shared_ptr<Task>> CopyTo() const;
    void ForEach(const std::function<void(Task&)>& visit) const;

private:
    int slot_;
    SubTask* first_ = nullptr;
    SubTask* last_ = nullptr;
    std::size_t count_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace Corvanta::Tasks
