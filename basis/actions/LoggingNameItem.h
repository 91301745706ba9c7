#pragma once
// A named item whose renames are logged as undoable actions.
#include <memory>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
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
    // Actions that outlive the item do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LoggingNameItem::NameChangeAction final : public Actions::Action {
public:
    NameChangeAction(LoggingNameItem& item, bool hasOld, Name oldName, bool hasNew, Name newName);

    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    // The rename came back to where it started.
    bool IsEmpty() const override { return hasOld_ && hasNew_ && oldName_ == newName_; }
    // Both rename the item through the full protocol with logging suspended.
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    LoggingNameItem* item_;
    std::weak_ptr<int> life_;
    Actions::IActionLogger* logger_;
    bool hasOld_;
    Name oldName_;
    bool hasNew_;
    Name newName_;
};

}  // namespace Corvanta::Names
