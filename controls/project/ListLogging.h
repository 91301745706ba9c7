#pragma once
// The undo logging that the project's logged lists share: each addition,
// removal and move is logged before the list announces it, and a clear is
// one group under the list's own text; all of it only while the logger
// records.
#include <string>
#include <utility>

#include "basis/actions/IActionLogger.h"
#include "basis/names/NameList.h"

namespace Corvanta::Projects::Detail {

class ListLogging {
public:
    ListLogging(Names::NameList& list, Actions::IActionLogger& logger, std::string clearingText)
        : list_(&list), logger_(&logger), clearingText_(std::move(clearingText)) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

    void Clearing();
    // Closes the group that Clearing opened, whatever the logger's state now.
    void Cleared();
    void Added(const Names::IndexedNameEventArgs& e);
    void Removed(const Names::IndexedNameEventArgs& e);
    void Moved(const Names::IndexedNameMoveArgs& e);

private:
    Names::NameList* list_;
    Actions::IActionLogger* logger_;
    std::string clearingText_;
    bool groupOpen_ = false;
};

// A list of the project whose changes are logged through ListLogging.
template <class List>
class LoggedList : public List {
public:
    template <class... Args>
    LoggedList(Actions::IActionLogger& logger, std::string clearingText, Args&&... args)
        : List(std::forward<Args>(args)...), logging_(*this, logger, std::move(clearingText)) {}
    Actions::IActionLogger& Logger() const noexcept { return logging_.Logger(); }

protected:
    void OnClearing() override {
        logging_.Clearing();
        List::OnClearing();
    }
    void OnCleared() override {
        List::OnCleared();
        logging_.Cleared();
    }
    void OnNameMoved(const Names::IndexedNameMoveArgs& e) override {
        logging_.Moved(e);
        List::OnNameMoved(e);
    }
    void OnNameAdded(const Names::IndexedNameEventArgs& e) override {
        logging_.Added(e);
        List::OnNameAdded(e);
    }
    void OnNameRemoved(const Names::IndexedNameEventArgs& e) override {
        logging_.Removed(e);
        List::OnNameRemoved(e);
    }

private:
    ListLogging logging_;
};

}  // namespace Corvanta::Projects::Detail
