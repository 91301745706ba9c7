/*
 * Turns each rename into two half actions, one with the old name and one with the new, which merge
 * into a single undoable step. Undo and redo set the name again while logging is suspended, so the
 * hooks record nothing.
 */
#include "basis/actions/LoggingNameItem.h"

namespace Corvanta::Names {

void LoggingNameItem::OnNameChanging(const NameChangeArgs& e) {
    // Goes first, so an exception from the base leaves no half action behind.
    NameItem::OnNameChanging(e);
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<NameChangeAction>(*this, true, e.OldName(), false, Name()));
}

void LoggingNameItem::OnNameChanged(const NameChangeArgs& e) {
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<NameChangeAction>(*this, false, Name(), true, e.NewName()));
    NameItem::OnNameChanged(e);
}

LoggingNameItem::NameChangeAction::NameChangeAction(NameItem& item,
                                                    Actions::IActionLogger& logger, bool hasOld,
                                                    Name oldName, bool hasNew, Name newName)
    : item_(&item),
      life_(&item),
      logger_(&logger),
      hasOld_(hasOld),
      oldName_(std::move(oldName)),
      hasNew_(hasNew),
      newName_(std::move(newName)) {}

bool LoggingNameItem::NameChangeAction::CanInclude(const Actions::IAction& next) const {
    auto* other = dynamic_cast<const NameChangeAction*>(&next);
    // For a rename from A to B, the half holding A takes in the half holding B and then accepts no
    // more, so the next rename gets its own action.
    return other && !hasNew_ && other->item_ == item_ && other->logger_ == logger_;
}

void LoggingNameItem::NameChangeAction::Include(Actions::IAction& next) {
    auto& other = dynamic_cast<NameChangeAction&>(next);
    hasNew_ = other.hasNew_;
    newName_ = other.newName_;
}

void LoggingNameItem::NameChangeAction::Undo() {
    Action::Undo();
    // A closing half that was never merged has no old name; its undo leaves the renaming to the
    // opening half.
    if (!hasOld_ || !life_.Alive()) return;
    Actions::LoggingSuspension guard(*logger_);
    item_->SetName(oldName_);
}

void LoggingNameItem::NameChangeAction::Redo() {
    Action::Redo();
    if (!hasNew_ || !life_.Alive()) return;
    Actions::LoggingSuspension guard(*logger_);
    item_->SetName(newName_);
}

std::string LoggingNameItem::NameChangeAction::ToString() const {
    return "Rename " + (hasOld_ ? oldName_.ToString() : std::string()) + " to " +
           (hasNew_ ? newName_.ToString() : std::string());
}

}  // namespace Corvanta::Names
