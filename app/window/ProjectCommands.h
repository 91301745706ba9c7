#pragma once
// The project window's undo and redo commands, and the wrapper that makes
// a command refuse to run while the window's input is isolated to a popup.
// The menu binds these same objects, so Ctrl+Z and Edit > Undo agree.
#include "basis/base/Command.h"
#include "basis/base/Event.h"

namespace Corvanta::Actions {
class ActionLogger;
}

namespace Corvanta::Shell {
class DocumentTable;
class FormIsolation;
}  // namespace Corvanta::Shell

namespace Corvanta::App {

// Undo (or redo) of the action log, unless the document table blocks it.
class HistoryCommand final : public Base::ICommand {
public:
    enum class Direction { Undo, Redo };
    HistoryCommand(Direction direction, Actions::ActionLogger& logger, Shell::DocumentTable& documents);

    bool CanExecute() const override;

protected:
    void ExecuteCore() override;

private:
    Direction direction_;
    Actions::ActionLogger& logger_;
    Shell::DocumentTable& documents_;
    Base::Subscription logChanged_;
    Base::Subscription blocksChanged_;
};

// The inner command while no isolator is set.
class IsolatedCommand final : public Base::ICommand {
public:
    IsolatedCommand(Shell::FormIsolation& isolation, Base::ICommand& inner);

    bool CanExecute() const override;

protected:
    void ExecuteCore() override;

private:
    Shell::FormIsolation& isolation_;
    Base::ICommand& inner_;
    Base::Subscription isolatorChanged_;
    Base::Subscription innerChanged_;
};

}  // namespace Corvanta::App
