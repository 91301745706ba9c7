#pragma once
// A logger wrapper that tells its listeners when a top-level user operation
// starts and when it completes, so that they can react once per operation
// instead of once per action.
#include <functional>
#include <memory>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"

namespace Corvanta::Actions {

class ActionEventArgs {
public:
    explicit ActionEventArgs(std::shared_ptr<IAction> action) : action_(std::move(action)) {}
    // The action at which the record started or completed.
    const std::shared_ptr<IAction>& GetAction() const noexcept { return action_; }

private:
    std::shared_ptr<IAction> action_;
};

using ActionEventHandler = std::function<void(void* sender, const ActionEventArgs&)>;

class IActionRecorder : public IActionLogger {
public:
    virtual Base::Subscription RecordStarted(ActionEventHandler handler) = 0;
    virtual Base::Subscription RecordCompleted(ActionEventHandler handler) = 0;
};

class ActionRecorder : public IActionRecorder {
public:
    explicit ActionRecorder(IActionLogger& logger) : logger_(&logger) {}
    ActionRecorder(const ActionRecorder&) = delete;
    ActionRecorder& operator=(const ActionRecorder&) = delete;

    IActionLogger& RootLogger() override { return logger_->RootLogger(); }
    bool IsLogging() const override { return logger_->IsLogging(); }
    bool IsRecording() const override { return suspension_ == 0 && logger_->IsRecording(); }
    bool IsInteractive() const override { return suspension_ == 0 && logger_->IsInteractive(); }
    // While the recorder's own logging is suspended the action is disposed.
    void Log(std::shared_ptr<IAction> action) override;
    // The recorder's own counter; the inner logger is not told.
    void SuspendLogging() override { ++suspension_; }
    void ResumeLogging() override;

    // Raised after the opening bracket reached the logger, and before the
    // closing bracket does, so that whatever a handler logs lands inside.
    Base::Subscription RecordStarted(ActionEventHandler h) override {
        return started_.Subscribe(std::move(h));
    }
    Base::Subscription RecordCompleted(ActionEventHandler h) override {
        return completed_.Subscribe(std::move(h));
    }

private:
    enum class State { Idle, Group, Single };
    void Record(const std::shared_ptr<IAction>& action);

    IActionLogger* logger_;
    Base::Event<void*, const ActionEventArgs&> started_;
    Base::Event<void*, const ActionEventArgs&> completed_;
    int suspension_ = 0;
    int depth_ = 0;
    State state_ = State::Idle;
};

}  // namespace Corvanta::Actions
