/*
 * Forwards actions to a single logger and turns begin, end and cancel of an operation into open,
 * close and break actions in that same stream, so their order there shows what belongs to an
 * operation.
 */
#pragma once
// The editors' tests hand a graph's actions to one undo log, as the project
// window's log takes them.
#include <memory>
#include <string>

#include "basis/actions/Action.h"
#include "basis/actions/ActionLogger.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Editors::Testing {

class LogRegister final : public Diagrams::Operations::IOperationActionRegister {
public:
    explicit LogRegister(Actions::ActionLogger& log) : log_(log) {}
    bool IsLogging(Diagrams::Operations::OperationLevel) const override { return suspended_ == 0; }
    bool IsInteractive() const override { return true; }
    // Suspensions nest as a count shared by all levels, so each one needs its own resume before
    // IsLogging is true again.
    void SuspendLogging(Diagrams::Operations::OperationLevel) override { ++suspended_; }
    void ResumeLogging(Diagrams::Operations::OperationLevel) override { --suspended_; }
    void Log(std::shared_ptr<Diagrams::Operations::ISourceOperation>) override {}
    Actions::IActionLogger& ActionLogger() override { return log_; }
    // Does not look at the suspension count; callers have to ask IsLogging first.
    void LogAction(std::shared_ptr<Actions::IAction> action) override { log_.Log(std::move(action)); }
    void BeginOperation(const std::string& text, bool) override {
        log_.Log(std::make_shared<Actions::OpenAction>(text));
    }
    void EndOperation(bool) override { log_.Log(std::make_shared<Actions::CloseAction>()); }
    void CancelOperation() override { log_.Log(std::make_shared<Actions::BreakAction>()); }

private:
    // Borrowed: the logger must outlive this register.
    Actions::ActionLogger& log_;
    int suspended_ = 0;
};

}  // namespace Corvanta::Editors::Testing
