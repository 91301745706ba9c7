/*
 * Turns a list's change notifications into undo records for the logger. Clearing and Cleared work
 * as a pair around one clear, sharing groupOpen_, while the other calls each log one record.
 */
#include "controls/project/ListLogging.h"

#include <memory>

#include "basis/actions/Action.h"
#include "basis/actions/LoggingNameList.h"

namespace Corvanta::Projects::Detail {

using Names::LoggingNameList;

void ListLogging::Clearing() {
    // The logger is asked once, here: recording that stops during the clear still gets its closing
    // record, and recording that starts meanwhile gets no stray one.
    groupOpen_ = logger_->IsRecording();
    if (groupOpen_) logger_->Log(std::make_shared<Actions::OpenAction>(clearingText_));
}

void ListLogging::Cleared() {
    if (!groupOpen_) return;
    groupOpen_ = false;
    logger_->Log(std::make_shared<Actions::CloseAction>());
}

void ListLogging::Added(const Names::IndexedNameEventArgs& e) {
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<LoggingNameList::NameAddedAction>(*list_, *logger_, e));
}

void ListLogging::Removed(const Names::IndexedNameEventArgs& e) {
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<LoggingNameList::NameRemovedAction>(*list_, *logger_, e));
}

void ListLogging::Moved(const Names::IndexedNameMoveArgs& e) {
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<LoggingNameList::NameMovedAction>(*list_, *logger_, e));
}

}  // namespace Corvanta::Projects::Detail
