/*
 * Axis settings and ordered axis lists are changed here so that each change can be undone and
 * observed. An axis setter announces the change, logs the old value, stores, logs the new value
 * and then notifies. A list method alters the vector first, then logs an action, then notifies.
 * The list actions undo and redo by calling the same list methods with the logger suspended, so
 * handlers are notified then too. Compound operations wrap their steps in a Group.
 */
#include "controls/charts/AxisModel.h"

#include <algorithm>
#include <limits>

#include "basis/base/Errors.h"

namespace Corvanta::Charts {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Brackets a compound change in the logger while it logs, closing on every way out.
class Group {
public:
    Group(Actions::IActionLogger* logger, const char* text) {
        if (logger && logger->IsLogging() && logger->IsRecording()) {
            logger->Log(std::make_shared<Actions::OpenAction>(text));
            // Set only once the opening action is logged, so the destructor logs a closing one
            // exactly when there is something to close, even if logging has been switched off
            // meanwhile.
            logger_ = logger;
        }
    }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() {
        if (logger_) logger_->Log(std::make_shared<Actions::CloseAction>());
    }

private:
    Actions::IActionLogger* logger_ = nullptr;
};

}  // namespace

// These match the initial field values in the header; keep the two in step. NaN never equals
// itself, so a bound has to be tested for its default with an isnan check, not with ==.
bool AxisModelBase::DefaultAutoScale() const { return true; }
double AxisModelBase::DefaultMinValue() const { return NaN; }
double AxisModelBase::DefaultMaxValue() const { return NaN; }

template <class ActionT, class T>
void AxisModelBase::Change(T& field, T value, Base::Event<AxisModel&>& changing,
                           void (AxisModelBase::*hook)()) {
    // NaN over NaN passes this test and runs the whole sequence.
    if (field == value) return;
    changing.Raise(*this);
    // Asked once, after the changing handlers have run, so that both halves are logged or neither
    // is. Going from 0 to 10 logs (false, 0) and then (true, 10).
    bool logs = Logs();
    if (logs) logger_->Log(std::make_shared<ActionT>(*this, false, field));
    field = value;
    if (logs) logger_->Log(std::make_shared<ActionT>(*this, true, field));
    (this->*hook)();
}

void AxisModelBase::SetAutoScale(bool value) {
    Change<AutoScaleChange>(autoScale_, value, autoScaleChanging_, &AxisModelBase::OnAutoScaleChanged);
}

void AxisModelBase::SetMinValue(double value) {
    Change<MinValueChange>(minValue_, value, minValueChanging_, &AxisModelBase::OnMinValueChanged);
}

void AxisModelBase::SetMaxValue(double value) {
    Change<MaxValueChange>(maxValue_, value, maxValueChanging_, &AxisModelBase::OnMaxValueChanged);
}

// Setters skip equal values, so importing an axis with the same settings logs only the group, plus
// a change for each bound that is NaN on both sides.
void AxisModelBase::Import(const AxisModel& other) {
    Group group(logger_, "Importing");
    SetAutoScale(other.AutoScale());
    SetMinValue(other.MinValue());
    SetMaxValue(other.MaxValue());
}

// The changed events are raised only in these hooks, so an override that does not call the base
// version silences the event.
void AxisModelBase::OnAutoScaleChanged() { autoScaleChanged_.Raise(*this); }
void AxisModelBase::OnMinValueChanged() { minValueChanged_.Raise(*this); }
void AxisModelBase::OnMaxValueChanged() { maxValueChanged_.Raise(*this); }

AxisModelListBase::AxisModelListBase(std::shared_ptr<AxisModelBuilder> builder,
                                     Actions::IActionLogger* logger)
    : builder_(std::move(builder)), logger_(logger) {}

// The limit is inclusive: Count() - 1 for an existing item, Count() for an insertion point. For an
// empty list the former is -1, which rejects every index.
void AxisModelListBase::CheckIndex(int index, int limit) const {
    if (index < 0 || index > limit) throw Base::ArgumentOutOfRangeException();
}

// The reference points into the vector, so a later insertion or removal can invalidate it; copy
// the pointer to keep the item.
const AxisModelPtr& AxisModelListBase::At(int index) const {
    CheckIndex(index, Count() - 1);
    return items_[static_cast<std::size_t>(index)];
}

// Insert accepts the same item twice, in which case the first position is returned. It refuses
// null, so a null argument gives -1.
int AxisModelListBase::IndexOf(const AxisModel* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void AxisModelListBase::CopyTo(std::vector<AxisModelPtr>& target, int index) const {
    // The index is compared with the size before the unsigned subtraction, which would otherwise
    // wrap. The target is never grown: 3 items fit into a target of 5 at index 2, but not at index
    // 3.
    if (index < 0 || static_cast<std::size_t>(index) > target.size() ||
        target.size() - static_cast<std::size_t>(index) < items_.size())
        throw Base::ArgumentException();
    std::copy(items_.begin(), items_.end(), target.begin() + index);
}

int AxisModelListBase::Add(AxisModelPtr item) {
    int index = Count();
    Insert(index, std::move(item));
    return index;
}

// Callers build the action in any case; without an active logger it is dropped here.
void AxisModelListBase::Log(std::shared_ptr<Actions::IAction> action) {
    if (Logs()) logger_->Log(std::move(action));
}

void AxisModelListBase::Insert(int index, AxisModelPtr item) {
    if (!item) throw Base::ArgumentNullException();
    CheckIndex(index, Count());
    // Inserts a copy of the pointer, as item is still needed for the action and the handlers.
    items_.insert(items_.begin() + index, item);
    Log(std::make_shared<AddAction>(*this, item, index));
    OnItemAdded(item, index);
}

void AxisModelListBase::RemoveAt(int index) {
    CheckIndex(index, Count() - 1);
    // This copy keeps the item alive past the erase, for the action and the handlers.
    AxisModelPtr item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    Log(std::make_shared<RemoveAction>(*this, item, index));
    OnItemRemoved(item, index);
}

// newIndex is the position the item has after the move. With A B C D, Move(0, 2) rotates the first
// three to give B C A D, and Move(2, 0) gives C A B D.
void AxisModelListBase::Move(int oldIndex, int newIndex) {
    CheckIndex(oldIndex, Count() - 1);
    CheckIndex(newIndex, Count() - 1);
    AxisModelPtr item = items_[static_cast<std::size_t>(oldIndex)];
    auto at = items_.begin();
    if (oldIndex < newIndex)
        std::rotate(at + oldIndex, at + oldIndex + 1, at + newIndex + 1);
    else if (newIndex < oldIndex)
        std::rotate(at + newIndex, at + oldIndex, at + oldIndex + 1);
    Log(std::make_shared<MoveAction>(*this, item, oldIndex, newIndex));
    OnItemMoved(item, oldIndex, newIndex);
}

void AxisModelListBase::Clear() {
    Group group(logger_, "Clearing");
    // Going backwards, each removal takes the last item and shifts no other. The recorded indices
    // 2, 1, 0 can be reinserted in reverse as 0, 1, 2, each at the end of the list.
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i);
}

void AxisModelListBase::Import(const AxisModelList& other) {
    Group group(logger_, "Importing");
    // A snapshot: importing a list into itself appends each item once.
    std::vector<AxisModelPtr> source = other.Items();
    for (const auto& from : source) {
        AxisModelPtr item = builder_->CreateAxisModel();
        // The values are set before Add, so ItemAdded handlers find them in place.
        item->SetAutoScale(from->AutoScale());
        item->SetMinValue(from->MinValue());
        item->SetMaxValue(from->MaxValue());
        Add(std::move(item));
    }
}

void AxisModelListBase::OnItemAdded(const AxisModelPtr& item, int index) { added_.Raise(*this, item, index); }
void AxisModelListBase::OnItemRemoved(const AxisModelPtr& item, int index) {
    removed_.Raise(*this, item, index);
}
void AxisModelListBase::OnItemMoved(const AxisModelPtr& item, int oldIndex, int newIndex) {
    moved_.Raise(*this, item, oldIndex, newIndex);
}

void AxisModelListBase::AddAction::Undo() {
    Action::Undo();
    // list_ dangles once the list is destroyed; the expired life_ token tells so and must be
    // checked before list_ is used.
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    // Removal goes by position, not identity, so the list must be as it was right after the
    // insertion: later changes have to be undone first.
    list_->RemoveAt(index_);
}

void AxisModelListBase::AddAction::Redo() {
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    // The action holds the item itself, so redo brings back the same object and not a copy of its
    // values.
    list_->Insert(index_, item_);
}

void AxisModelListBase::RemoveAction::Undo() {
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    // Puts the removed object back at its old position, which is valid again once later changes
    // are undone.
    list_->Insert(index_, item_);
}

void AxisModelListBase::RemoveAction::Redo() {
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    list_->RemoveAt(index_);
}

void AxisModelListBase::MoveAction::Undo() {
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    // The swapped indices reverse the rotation: B C A D with Move(2, 0) becomes A B C D again.
    list_->Move(newIndex_, oldIndex_);
}

void AxisModelListBase::MoveAction::Redo() {
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension suspension(*list_->logger_);
    list_->Move(oldIndex_, newIndex_);
}

}  // namespace Corvanta::Charts
