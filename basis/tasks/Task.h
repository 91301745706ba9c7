#pragma once
// One message that a model reports about itself: an error or warning about
// one model item, kept up to date while the problem changes.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/names/NameSource.h"

namespace Corvanta::Tasks {

// The first sort key.
enum class TaskCategory { Error = 0, Warning = 1, Information = 2, None = 3 };
// The second sort key.
enum class TaskPriority { Highest = 0, High = 1, Normal = 2, Low = 3, Lowest = 4 };

// What a task is about.
using TaskSource = std::shared_ptr<const Names::NameSource>;

class ITask {
public:
    virtual ~ITask() = default;
    virtual TaskCategory Category() const = 0;
    virtual TaskPriority Priority() const = 0;
    virtual const TaskSource& Source() const = 0;
    virtual const std::string& Text() const = 0;
    virtual const std::any& Data() const = 0;
    // Greater than null; then by category, priority, source and text.
    virtual int CompareTo(const ITask* other) const = 0;
    // The text, then the source in parentheses: "Undefined (Model.x)".
    virtual std::string ToString() const = 0;
};

class Task : public ITask {
public:
    using Handler = std::function<void(Task& sender)>;

    Task(TaskCategory category, TaskPriority priority, TaskSource source, std::string text,
         std::any data = {});
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    TaskCategory Category() const override { return category_; }
    TaskPriority Priority() const override { return priority_; }
    const TaskSource& Source() const override { return source_; }
    const std::string& Text() const override { return text_; }
    const std::any& Data() const override { return data_; }

    // Each setter does nothing for the value it already holds; else it
    // stores the value and raises the matching event.
    void SetPriority(TaskPriority value);
    void SetSource(TaskSource value);
    void SetText(std::string value);

    Base::Subscription PriorityChanged(Handler h) {
        return priorityChanged_.Subscribe(std::move(h));
    }
    Base::Subscription SourceChanged(Handler h) { return sourceChanged_.Subscribe(std::move(h)); }
    Base::Subscription TextChanged(Handler h) { return textChanged_.Subscribe(std::move(h)); }

    int CompareTo(const ITask* other) const override;
    std::string ToString() const override;

protected:
    virtual void OnPriorityChanged() { priorityChanged_.Raise(*this); }
    virtual void OnSourceChanged() { sourceChanged_.Raise(*this); }
    virtual void OnTextChanged() { textChanged_.Raise(*this); }

private:
    TaskCategory category_;
    TaskPriority priority_;
    TaskSource source_;
    std::string text_;
    std::any data_;
    Base::Event<Task&> priorityChanged_;
    Base::Event<Task&> sourceChanged_;
    Base::Event<Task&> textChanged_;
};

}  // namespace Corvanta::Tasks
