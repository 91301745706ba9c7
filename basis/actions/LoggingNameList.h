#pragma once
// A name list whose additions, removals and moves are logged as undoable
// actions.
#include <memory>

#include "basis/actions/Action.h"
#include "basis/actions/IActionLogger.h"
#include "basis/names/NameList.h"

namespace Corvanta::Names {

class LoggingNameList : public NameList {
public:
    class NameAddedAction;
    class NameRemovedAction;
    class NameMovedAction;

    explicit LoggingNameList(Actions::IActionLogger& logger) : logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

protected:
    void OnNameAdded(const IndexedNameEventArgs& e) override;
    void OnNameRemoved(const IndexedNameEventArgs& e) override;
    void OnNameMoved(const IndexedNameMoveArgs& e) override;

private:
    Actions::IActionLogger* logger_;
    // Actions that outlive the list do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The undo and redo of the list actions check that the item is still where
// the action expects it (a failed check leaves the action as it was), then
// change the list through its public
// operations with logging suspended, so every announcement is raised again.
class LoggingNameList::NameAddedAction final : public Actions::Action {
public:
    NameAddedAction(LoggingNameList& list, const IndexedNameEventArgs& e)
        : list_(&list), life_(list.life_), item_(e.Item()), index_(e.Index()) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    LoggingNameList* list_;
    std::weak_ptr<int> life_;
    std::shared_ptr<INamed> item_;
    int index_;
};

class LoggingNameList::NameRemovedAction final : public Actions::Action {
public:
    NameRemovedAction(LoggingNameList& list, const IndexedNameEventArgs& e)
        : list_(&list), life_(list.life_), item_(e.Item()), index_(e.Index()) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    LoggingNameList* list_;
    std::weak_ptr<int> life_;
    std::shared_ptr<INamed> item_;
    int index_;
};

class LoggingNameList::NameMovedAction final : public Actions::Action {
public:
    NameMovedAction(LoggingNameList& list, const IndexedNameMoveArgs& e)
        : list_(&list),
          life_(list.life_),
          item_(list.At(e.NewIndex())),
          oldIndex_(e.OldIndex()),
          newIndex_(e.NewIndex()) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    LoggingNameList* list_;
    std::weak_ptr<int> life_;
    std::shared_ptr<INamed> item_;
    int oldIndex_;
    int newIndex_;
};

}  // namespace Corvanta::Names
