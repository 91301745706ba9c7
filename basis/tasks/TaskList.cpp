/*
 * Keeps tasks in doubly linked lists threaded through the tasks themselves and passes their
 * changes on as events. TaskList::Add creates a SubTask, links it into slot 0 and raises the added
 * event; from then on the task's change hooks call back through owner_, until Remove or the list's
 * destructor clears that pointer. SubTaskList does the linking for one slot: its slot number
 * indexes the task's link arrays, and it holds a shared_ptr to the task while it is linked.
 */
#include "basis/tasks/TaskList.h"

#include "basis/base/Errors.h"

namespace Corvanta::Tasks {

// Handlers get a shared_ptr, so they can keep the task past the event. Only a SubTask can supply
// one here; for any other Task the event still goes out, with a null pointer.
void TaskCollection::Raise(const EventType& e, Task& task) {
    auto* sub = dynamic_cast<TaskList::SubTask*>(&task);
    std::shared_ptr<Task> ptr = sub ? std::shared_ptr<Task>(sub->shared_from_this()) : nullptr;
    e.Raise(*this, TaskEventArgs(std::move(ptr)));
}

TaskList::TaskList() : tasks_(std::make_unique<SubTaskList>(0)) {}

TaskList::~TaskList() {
    // Tasks that their creators still hold no longer report to this list.
    tasks_->ForEach([](Task& t) { static_cast<SubTask&>(t).owner_ = nullptr; });
    tasks_->Clear();
}

std::shared_ptr<Task> TaskList::Add(TaskCategory category, TaskPriority priority, TaskSource source,
                                    std::string text, std::any data) {
    // LinkSlots is virtual, so a derived list decides how many slots the task carries. The
    // shared_ptr must exist before tasks_->Add, which calls shared_from_this.
    auto task = std::make_shared<SubTask>(this, LinkSlots(), category, priority, std::move(source),
                                          std::move(text), std::move(data));
    if (tasks_->Add(task.get())) OnTaskAdded(*task);
    return task;
}

void TaskList::Remove(ITask* task) {
    auto* sub = dynamic_cast<SubTask*>(task);
    if (!sub || sub->owner_ != this) return;
    // tasks_->Remove drops the list's hold, so keep carries the task through the event. With
    // owner_ cleared first, a handler that changes the task raises nothing more from this list,
    // and a second Remove returns early.
    auto keep = sub->shared_from_this();
    sub->owner_ = nullptr;
    if (tasks_->Remove(sub)) OnTaskRemoved(*sub);
}

std::size_t TaskList::Count() const {
    return tasks_->Count();
}
std::vector<std::shared_ptr<Task>> TaskList::CopyTo() const {
    return tasks_->CopyTo();
}
void TaskList::ForEach(const std::function<void(Task&)>& visit) const {
    tasks_->ForEach(visit);
}

TaskList::SubTask::SubTask(TaskList* owner, int slots, TaskCategory category, TaskPriority priority,
                           TaskSource source, std::string text, std::any data)
    : Task(category, priority, std::move(source), std::move(text), std::move(data)),
      owner_(owner),
      list_(static_cast<std::size_t>(slots), nullptr),
      prev_(static_cast<std::size_t>(slots), nullptr),
      next_(static_cast<std::size_t>(slots), nullptr),
      hold_(static_cast<std::size_t>(slots)) {}

void TaskList::SubTask::OnPriorityChanged() {
    Task::OnPriorityChanged();
    if (owner_) owner_->OnTaskPriorityChanged(*this);
}

void TaskList::SubTask::OnSourceChanged() {
    Task::OnSourceChanged();
    if (owner_) owner_->OnTaskSourceChanged(*this);
}

void TaskList::SubTask::OnTextChanged() {
    Task::OnTextChanged();
    if (owner_) owner_->OnTaskTextChanged(*this);
}

bool TaskList::SubTaskList::Contains(const SubTask* task) const noexcept {
    return task && static_cast<std::size_t>(slot_) < task->list_.size() &&
           task->list_[static_cast<std::size_t>(slot_)] == this;
}

bool TaskList::SubTaskList::Add(SubTask* task) {
    if (Contains(task)) return false;
    const auto s = static_cast<std::size_t>(slot_);
    if (!(task && s < task->list_.size() && task->list_[s] == nullptr))
        Base::ThrowAssertion("value.list [index] == null");
    task->prev_[s] = last_;
    task->next_[s] = nullptr;
    task->list_[s] = this;
    task->hold_[s] = task->shared_from_this();
    if (last_)
        last_->next_[s] = task;
    else
        first_ = task;
    last_ = task;
    ++count_;
    ++version_;
    return true;
}

bool TaskList::SubTaskList::Remove(SubTask* task) {
    if (!Contains(task)) return false;
    const auto s = static_cast<std::size_t>(slot_);
    SubTask* prev = task->prev_[s];
    SubTask* next = task->next_[s];
    // With A, B, C linked, removing B sets A's next to C and C's prev to A; removing A makes B
    // first_, and removing C makes B last_.
    if (prev)
        prev->next_[s] = next;
    else
        first_ = next;
    if (next)
        next->prev_[s] = prev;
    else
        last_ = prev;
    task->prev_[s] = nullptr;
    task->next_[s] = nullptr;
    task->list_[s] = nullptr;
    --count_;
    ++version_;
    // Released last: this may be the task's last holder.
    std::shared_ptr<SubTask> released = std::move(task->hold_[s]);
    return true;
}

void TaskList::SubTaskList::Clear() {
    while (first_) Remove(first_);
}

void TaskList::SubTaskList::ForEach(const std::function<void(Task&)>& visit) const {
    const std::uint32_t version = version_;
    const auto s = static_cast<std::size_t>(slot_);
    SubTask* next = first_;
    while (next) {
        if (!(version == version_)) Base::ThrowAssertion("version == list.Version");
        SubTask* current = next;
        // The successor is read before the visit, which might unlink it; the version check at the
        // top of the loop stops the walk before a stale pointer is followed. The check after the
        // loop covers a change made during the last visit.
        next = current->next_[s];
        visit(*current);
    }
    if (!(version == version_)) Base::ThrowAssertion("version == list.Version");
}

std::vector<std::shared_ptr<Task>> TaskList::SubTaskList::CopyTo() const {
    std::vector<std::shared_ptr<Task>> out;
    out.reserve(count_);
    const auto s = static_cast<std::size_t>(slot_);
    for (SubTask* t = first_; t; t = t->next_[s]) out.push_back(t->shared_from_this());
    return out;
}

}  // namespace Corvanta::Tasks
