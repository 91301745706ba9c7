#pragma once
// A named item whose renames are logged as undoable actions.  The rename
// action stands on any named item and its logger, so that items with their
// own base classes (the sub-models of a project) log through it too.
#include <memory>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/actions/NamedLife.h"
#include "basis/names/NameItem.h"

namespace Corvanta::Names {

class LoggingNameItem : public NameItem {
public:
    class NameChangeAction;

    explicit LoggingNameItem(Actions::IActionLogger& logger, Name name = Name())
        : NameItem(std::move(name)), logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

protected:
    // The old name is logged after the changing event, the new one before
    // the changed event; the logger merges the two.
    void OnNameChanging(const NameChangeArgs& e) override;
    void OnNameChanged(const NameChangeArgs& e) override;

private:
    Actions::IActionLogger* logger_;
};

class LoggingNameItem::NameChangeAction final : public Actions::Action {
public:
    // An opening action holds the old name (hasOld), a closing one the new.
    // Actions that outlive the item do nothing.
    NameChangeAction(NameItem& item, Actions::IActionLogger& logger, bool hasOld, Name oldName,
                     bool hasNew, Name newName);
    NameChangeAction(LoggingNameItem& item, bool hasOld, Name oldName, bool hasNew, Name newName)
        : NameChangeAction(item, item.Logger(), hasOld, std::move(oldName), hasNew,
                           std::move(newName)) {}

    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    // The rename came back to where it started.
    bool IsEmpty() const override { return hasOld_ && hasNew_ && oldName_ == newName_; }
    // Both rename the item through the full protocol with logging suspended.
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    NameItem* item_;
    NamedLife life_;
    Actions::IActionLogger* logger_;
    bool hasOld_;
    Name oldName_;
    bool hasNew_;
    Name newName_;
};

}  // namespace Corvanta::Names
