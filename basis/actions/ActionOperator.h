#pragma once
// Brackets a named operation of an editor in the logger.  An operation
// that changed nothing leaves no trace in the history.
#include <string>

#include "basis/actions/Action.h"
#include "basis/actions/ActionLogger.h"

namespace Corvanta::Actions {

class ActionOperator {
public:
    class StartAction;
    class CompletionAction;
    class Operation;

    // Both do nothing while the logger's logging is suspended (an undo or
    // redo is running).
    static void StartOperation(ActionLogger& logger, const std::string& name);
    static void CompleteOperation(ActionLogger& logger, const std::string& name);
};

// Absorbs the completion of the same operation on the same logger and
// then has nothing left to do.
class ActionOperator::StartAction final : public Action {
public:
    StartAction(ActionLogger& logger, std::string name)
        : logger_(&logger), name_(std::move(name)) {}
    bool CanInclude(const IAction& next) const override;
    void Include(IAction&) override { empty_ = true; }
    bool IsEmpty() const override { return empty_; }
    std::string ToString() const override { return "Start for " + name_; }
    const std::string& Name() const noexcept { return name_; }

private:
    ActionLogger* logger_;
    std::string name_;
    bool empty_ = false;
};

class ActionOperator::CompletionAction final : public Action {
public:
    CompletionAction(ActionLogger& logger, std::string name)
        : logger_(&logger), name_(std::move(name)) {}
    std::string ToString() const override { return "End for " + name_; }
    const ActionLogger* Logger() const noexcept { return logger_; }
    const std::string& Name() const noexcept { return name_; }

private:
    ActionLogger* logger_;
    std::string name_;
};

// An operation as a scope: started on construction, completed by
// Complete().  A scope left without Complete() (an error inside the
// operation) breaks the group off, which takes back what it did.
class [[nodiscard]] ActionOperator::Operation {
public:
    Operation(ActionLogger& logger, std::string name);
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    ~Operation();
    void Complete();

private:
    ActionLogger* logger_;
    std::string name_;
    bool open_;
};

}  // namespace Corvanta::Actions
