/*
 * Logs an operation as a bracketed group: an opening action and a start marker at one end, a
 * completion marker and a closing action at the other. Both markers lie inside the brackets, so
 * when nothing was logged between them the start marker can absorb the completion.
 */
#include "basis/actions/ActionOperator.h"

#include <memory>
#include <typeinfo>

namespace Corvanta::Actions {

void ActionOperator::StartOperation(ActionLogger& logger, const std::string& name) {
    if (logger.SuspensionCount() != 0) return;
    logger.Log(std::make_shared<OpenAction>("Starting an operation", false));
    logger.Log(std::make_shared<StartAction>(logger, name));
}

void ActionOperator::CompleteOperation(ActionLogger& logger, const std::string& name) {
    if (logger.SuspensionCount() != 0) return;
    logger.Log(std::make_shared<CompletionAction>(logger, name));
    logger.Log(std::make_shared<CloseAction>(false));
}

bool ActionOperator::StartAction::CanInclude(const IAction& next) const {
    if (typeid(next) != typeid(CompletionAction)) return false;
    const auto& completion = static_cast<const CompletionAction&>(next);
    return completion.Logger() == logger_ && completion.Name() == name_;
}

// An operation built while logging is suspended stays inert: open_ is false, so neither Complete()
// nor the destructor logs anything later.
ActionOperator::Operation::Operation(ActionLogger& logger, std::string name)
    : logger_(&logger), name_(std::move(name)), open_(logger.SuspensionCount() == 0) {
    StartOperation(logger, name_);
}

void ActionOperator::Operation::Complete() {
    if (!open_) return;
    // Cleared before logging, so that an exception from CompleteOperation does not make the
    // destructor log a break as well.
    open_ = false;
    CompleteOperation(*logger_, name_);
}

ActionOperator::Operation::~Operation() {
    if (!open_) return;
    try {
        logger_->Log(std::make_shared<BreakAction>());
    } catch (...) {
        // Already leaving through the operation's own error, which is the
        // one to report; the logger has dropped the group either way.
    }
}

}  // namespace Corvanta::Actions
