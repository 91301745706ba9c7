/*
 * Keeps a QAction's enabled flag in step with a command and runs the command on trigger; a null
 * action leaves the binding idle.
 */
#include "controls/shell/CommandBinding.h"

#include "basis/base/Guarded.h"

namespace Corvanta::Shell {

CommandBinding::CommandBinding(QAction* action, Base::ICommand& command)
    : action_(action), command_(&command) {
    if (action_ == nullptr) return;
    action_->setEnabled(command_->CanExecute());
    triggered_ = QObject::connect(action_, &QAction::triggered, [this] {
        Base::Guarded([this] { command_->Execute(); });
    });
    canExecuteChanged_ = command_->CanExecuteChanged().Subscribe([this] {
        if (action_) action_->setEnabled(command_->CanExecute());
    });
}

CommandBinding::~CommandBinding() {
    // The connection has no context object, so nothing else ends it together with this binding.
    QObject::disconnect(triggered_);
}

}  // namespace Corvanta::Shell
