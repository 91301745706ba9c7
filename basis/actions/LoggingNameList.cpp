/*
 * Logs each addition, removal and move of a name list and replays them on the list itself. The
 * hooks log before calling the base, so an action logged in response to the base's event comes
 * after the change that caused it. Each action keeps a shared pointer to its item and a plain
 * pointer to the list, which is used only while life_ has not expired.
 */
#include "basis/actions/LoggingNameList.h"

#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Names {

namespace {

// A negative or too large index gives false, so At is reached only with an index inside the list.
bool Holds(const NameList& list, int index, const INamed* item) {
    return index >= 0 && static_cast<std::size_t>(index) < list.Count() &&
           list.At(index).get() == item;
}

std::string Text(const INamed* item) {
    return item ? item->GetName().ToString() : std::string();
}

}  // namespace

void LoggingNameList::OnNameAdded(const IndexedNameEventArgs& e) {
    if (logger_->IsRecording()) logger_->Log(std::make_shared<NameAddedAction>(*this, e));
    NameList::OnNameAdded(e);
}

void LoggingNameList::OnNameRemoved(const IndexedNameEventArgs& e) {
    if (logger_->IsRecording()) logger_->Log(std::make_shared<NameRemovedAction>(*this, e));
    NameList::OnNameRemoved(e);
}

void LoggingNameList::OnNameMoved(const IndexedNameMoveArgs& e) {
    if (logger_->IsRecording()) logger_->Log(std::make_shared<NameMovedAction>(*this, e));
    NameList::OnNameMoved(e);
}

void LoggingNameList::NameAddedAction::Redo() {
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    // The action's shared pointer kept the item alive while it was out of the list, so the same
    // object returns.
    list_->Insert(index_, item_);
}

void LoggingNameList::NameAddedAction::Undo() {
    // Checked before Action::Undo() because that call already changes the action's own state; the
    // expiry test comes first, as Holds reads the list.
    if (!life_.expired() && !Holds(*list_, index_, item_.get()))
        Base::ThrowAssertion("list [args.Index] == args.Named");
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    list_->RemoveAt(index_);
}

std::string LoggingNameList::NameAddedAction::ToString() const {
    return "Add new name " + Text(item_.get()) + " at index " + std::to_string(index_);
}

void LoggingNameList::NameRemovedAction::Redo() {
    if (!life_.expired() && !Holds(*list_, index_, item_.get()))
        Base::ThrowAssertion("list [args.Index] == args.Named");
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    list_->RemoveAt(index_);
}

void LoggingNameList::NameRemovedAction::Undo() {
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    // Puts the item back at the index it was removed from; later changes must have been undone
    // first for that index to fit.
    list_->Insert(index_, item_);
}

std::string LoggingNameList::NameRemovedAction::ToString() const {
    return "Remove name " + Text(item_.get()) + " at index " + std::to_string(index_);
}

void LoggingNameList::NameMovedAction::Redo() {
    // For a move from 1 to 3, redo expects the item at 1 and undo expects it at 3; each then moves
    // it to the other index.
    if (!life_.expired() && !Holds(*list_, oldIndex_, item_.get()))
        Base::ThrowAssertion("list [args.OldIndex] == args.Named");
    Action::Redo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    list_->Move(oldIndex_, newIndex_);
}

void LoggingNameList::NameMovedAction::Undo() {
    if (!life_.expired() && !Holds(*list_, newIndex_, item_.get()))
        Base::ThrowAssertion("list [args.NewIndex] == args.Named");
    Action::Undo();
    if (life_.expired()) return;
    Actions::LoggingSuspension guard(*logger_);
    list_->Move(newIndex_, oldIndex_);
}

std::string LoggingNameList::NameMovedAction::ToString() const {
    return "Move name " + Text(item_.get()) + " from index " + std::to_string(oldIndex_) + " to " +
           std::to_string(newIndex_);
}

}  // namespace Corvanta::Names
