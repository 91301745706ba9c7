#pragma once
// A name list whose additions, removals and moves are logged as undoable
// actions.  The actions stand on any name list and its logger, so that
// lists with their own base classes (the sub-models and graphs of a
// project) log through them too.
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
};

// The undo and redo of the list actions check that the item is still where
// the action expects it (a failed check leaves the action as it was), then
// change the list through its public operations with the logger's logging
// suspended, so every announcement is raised again.  Actions that outlive
// their list do nothing.
class LoggingNameList::NameAddedAction final : public Actions::Action {
public:
    NameAddedAction(NameList& list, Actions::IActionLogger& logger, const IndexedNameEventArgs& e)
        : list_(&list), logger_(&logger), life_(list.Life()), item_(e.Item()), index_(e.Index()) {}
    NameAddedAction(LoggingNameList& list, const IndexedNameEventArgs& e)
        : NameAddedAction(list, list.Logger(), e) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    NameList* list_;
    Actions::IActionLogger* logger_;
    std::weak_ptr<const void> life_;
    std::shared_ptr<INamed> item_;
    int index_;
};

class LoggingNameList::NameRemovedAction final : public Actions::Action {
public:
    NameRemovedAction(NameList& list, Actions::IActionLogger& logger,
                      const IndexedNameEventArgs& e)
        : list_(&list), logger_(&logger), life_(list.Life()), item_(e.Item()), index_(e.Index()) {}
    NameRemovedAction(LoggingNameList& list, const IndexedNameEventArgs& e)
        : NameRemovedAction(list, list.Logger(), e) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    NameList* list_;
    Actions::IActionLogger* logger_;
    std::weak_ptr<const void> life_;
    std::shared_ptr<INamed> item_;
    int index_;
};

class LoggingNameList::NameMovedAction final : public Actions::Action {
public:
    NameMovedAction(NameList& list, Actions::IActionLogger& logger, const IndexedNameMoveArgs& e)
        : list_(&list),
          logger_(&logger),
          life_(list.Life()),
          item_(list.At(e.NewIndex())),
          oldIndex_(e.OldIndex()),
          newIndex_(e.NewIndex()) {}
    NameMovedAction(LoggingNameList& list, const IndexedNameMoveArgs& e)
        : NameMovedAction(list, list.Logger(), e) {}
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    NameList* list_;
    Actions::IActionLogger* logger_;
    std::weak_ptr<const void> life_;
    std::shared_ptr<INamed> item_;
    int oldIndex_;
    int newIndex_;
};

}  // namespace Corvanta::Names
