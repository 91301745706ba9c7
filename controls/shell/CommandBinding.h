#pragma once
// Binds a menu item or toolbar button (a QAction) to a command: the action is
// enabled by CanExecute(), follows CanExecuteChanged and runs Execute() when
// triggered.  The binding ends with this object; either side may be gone
// first (a destroyed action is simply no longer updated).
#include <QAction>
#include <QMetaObject>
#include <QPointer>

#include "basis/base/Command.h"
#include "basis/base/Event.h"

namespace Corvanta::Shell {

class CommandBinding {
public:
    CommandBinding(QAction* action, Base::ICommand& command);
    ~CommandBinding();
    CommandBinding(const CommandBinding&) = delete;
    CommandBinding& operator=(const CommandBinding&) = delete;

    QAction* Action() const { return action_; }
    Base::ICommand& Command() const { return *command_; }

private:
    QPointer<QAction> action_;
    Base::ICommand* command_;
    QMetaObject::Connection triggered_;
    Base::Subscription canExecuteChanged_;
};

}  // namespace Corvanta::Shell
