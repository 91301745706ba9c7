#pragma once
// A command that a menu item, a toolbar button or a key runs.  It knows
// nothing of the toolkit: the shell binds it to its action, enabling the
// action by CanExecute() and following CanExecuteChanged.
#include <functional>
#include <utility>

#include "basis/base/Event.h"

namespace Corvanta::Base {

class ICommand {
public:
    ICommand() = default;
    ICommand(const ICommand&) = delete;
    ICommand& operator=(const ICommand&) = delete;
    virtual ~ICommand() = default;

    virtual bool CanExecute() const = 0;

    // Runs the command when CanExecute() allows it and does nothing
    // otherwise, so a stale binding (a key pressed while the state moves)
    // cannot run a command out of turn.
    void Execute() {
        if (CanExecute()) ExecuteCore();
    }

    // Raised after CanExecute() may have changed its answer.
    Event<>& CanExecuteChanged() noexcept { return canExecuteChanged_; }

protected:
    virtual void ExecuteCore() = 0;
    void RaiseCanExecuteChanged() const { canExecuteChanged_.Raise(); }

private:
    Event<> canExecuteChanged_;
};

// The common command: an action and an enabled flag that its owner sets;
// CanExecuteChanged is raised only when the flag changes.
class DelegateCommand final : public ICommand {
public:
    explicit DelegateCommand(std::function<void()> action, bool enabled = true)
        : action_(std::move(action)), enabled_(enabled) {}

    bool CanExecute() const override { return enabled_ && action_; }

    bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        RaiseCanExecuteChanged();
    }

protected:
    void ExecuteCore() override { action_(); }

private:
    std::function<void()> action_;
    bool enabled_;
};

}  // namespace Corvanta::Base
