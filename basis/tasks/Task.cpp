/*
 * Stores one reported message, raises an event when its priority, source or text really changes,
 * and defines the order in which tasks sort.
 */
#include "basis/tasks/Task.h"

#include "basis/names/Culture.h"

namespace Corvanta::Tasks {

Task::Task(TaskCategory category, TaskPriority priority, TaskSource source, std::string text,
           std::any data)
    : category_(category),
      priority_(priority),
      source_(std::move(source)),
      text_(std::move(text)),
      data_(std::move(data)) {}

void Task::SetPriority(TaskPriority value) {
    if (value == priority_) return;
    priority_ = value;
    OnPriorityChanged();
}

void Task::SetSource(TaskSource value) {
    // This compares pointers, so a different source object with equal content still counts as a
    // change.
    if (value == source_) return;
    source_ = std::move(value);
    OnSourceChanged();
}

void Task::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    OnTextChanged();
}

namespace {
int Sign(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

int Task::CompareTo(const ITask* other) const {
    if (!other) return 1;
    // Lower enum values sort first, and the first difference decides: a Warning of Highest
    // priority against an Error of Lowest gives Sign(1, 0) = 1, and the priorities are not looked
    // at.
    if (int c = Sign(static_cast<int>(category_), static_cast<int>(other->Category()))) return c;
    if (int c = Sign(static_cast<int>(priority_), static_cast<int>(other->Priority()))) return c;
    const TaskSource& otherSource = other->Source();
    if (source_ != otherSource) {
        // A task without a source sorts before one with a source. Distinct source objects that
        // compare as 0 fall through to the text.
        int c = !source_ ? -1 : (!otherSource ? 1 : source_->CompareTo(otherSource.get()));
        if (c != 0) return c;
    }
    return Names::Culture::Compare(text_, other->Text());
}

std::string Task::ToString() const {
    return text_ + " (" + (source_ ? source_->ToString() : std::string()) + ")";
}

}  // namespace Corvanta::Tasks
