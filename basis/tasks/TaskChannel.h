/*
 * Supplies the subscriptions, the raising methods and the suspension count of a channel, and
 * leaves it to a derived class to choose between single and range events. The protected raisers
 * pass an event on at once, whatever the count is, so a deriving class has to consult IsSuspended
 * itself before calling them. When the last suspension ends, Resume calls the virtual OnResumed,
 * which is the place to report what was gathered.
 */
#pragma once
// A second way of reporting a task list's changes, which can be suspended:
// while suspended, the channel collects the added, updated and removed tasks
// and reports each group once when the last suspension ends.
#include <cstdint>
#include <functional>

#include "basis/base/Event.h"
#include "basis/tasks/TaskList.h"

namespace Corvanta::Tasks {

class TaskChannel {
public:
    using Handler = std::function<void(TaskChannel& sender, const TaskEventArgs&)>;
    using RangeHandler = std::function<void(TaskChannel& sender, const TaskRangeEventArgs&)>;
    using StateHandler = std::function<void(TaskChannel& sender)>;

    TaskChannel() = default;
    TaskChannel(const TaskChannel&) = delete;
    TaskChannel& operator=(const TaskChannel&) = delete;
    virtual ~TaskChannel() = default;

    // Suspensions nest; only the outermost resume reports.  A resume without
    // a suspension is refused with an invalid-operation error.
    void Suspend();
    // The count is already 0 when OnResumed runs, so IsSuspended is false inside it. Two Suspend
    // calls and two Resume calls take the count through 1, 2, 1, 0, with OnResumed called once, at
    // the end.
    void Resume();
    bool IsSuspended() const noexcept { return suspension_ != 0; }

    Base::Subscription TaskAdded(Handler h) { return taskAdded_.Subscribe(std::move(h)); }
    Base::Subscription TaskRemoved(Handler h) { return taskRemoved_.Subscribe(std::move(h)); }
    Base::Subscription TaskPriorityChanged(Handler h) {
        return priorityChanged_.Subscribe(std::move(h));
    }
    Base::Subscription TaskSourceChanged(Handler h) {
        return sourceChanged_.Subscribe(std::move(h));
    }
    Base::Subscription TaskTextChanged(Handler h) { return textChanged_.Subscribe(std::move(h)); }
    Base::Subscription TasksAdded(RangeHandler h) { return tasksAdded_.Subscribe(std::move(h)); }
    Base::Subscription TasksRemoved(RangeHandler h) {
        return tasksRemoved_.Subscribe(std::move(h));
    }
    Base::Subscription TasksUpdated(RangeHandler h) {
        return tasksUpdated_.Subscribe(std::move(h));
    }
    Base::Subscription Suspended(StateHandler h) { return suspended_.Subscribe(std::move(h)); }
    Base::Subscription Resumed(StateHandler h) { return resumed_.Subscribe(std::move(h)); }

protected:
    // These raisers are protected, so outside code can subscribe but cannot raise; each passes
    // this channel as the sender.
    void OnTaskAdded(const TaskEventArgs& e) { taskAdded_.Raise(*this, e); }
    void OnTaskRemoved(const TaskEventArgs& e) { taskRemoved_.Raise(*this, e); }
    void OnTaskPriorityChanged(const TaskEventArgs& e) { priorityChanged_.Raise(*this, e); }
    void OnTaskSourceChanged(const TaskEventArgs& e) { sourceChanged_.Raise(*this, e); }
    void OnTaskTextChanged(const TaskEventArgs& e) { textChanged_.Raise(*this, e); }
    void OnTasksAdded(const TaskRangeEventArgs& e) { tasksAdded_.Raise(*this, e); }
    void OnTasksRemoved(const TaskRangeEventArgs& e) { tasksRemoved_.Raise(*this, e); }
    void OnTasksUpdated(const TaskRangeEventArgs& e) { tasksUpdated_.Raise(*this, e); }
    // An override must call this base version, or raise nothing to the Resumed subscribers,
    // because resumed_ is private.
    virtual void OnResumed() { resumed_.Raise(*this); }

private:
    // The number of open suspensions; it never drops below 0, since Resume throws at 0 before
    // decrementing.
    std::int64_t suspension_ = 0;
    Base::Event<TaskChannel&, const TaskEventArgs&> taskAdded_, taskRemoved_, priorityChanged_,
        sourceChanged_, textChanged_;
    Base::Event<TaskChannel&, const TaskRangeEventArgs&> tasksAdded_, tasksRemoved_, tasksUpdated_;
    Base::Event<TaskChannel&> suspended_, resumed_;
};

}  // namespace Corvanta::Tasks
