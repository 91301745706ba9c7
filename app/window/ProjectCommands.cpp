/*
 * Decides when undo and redo may run and tells whatever is bound to them. HistoryCommand joins the
 * action log's state with the document table's blocks; IsolatedCommand puts the popup isolation in
 * front of another command. Neither caches an answer: CanExecute reads its sources afresh, and
 * their change events are passed on as a prompt to ask again.
 */
#include "app/window/ProjectCommands.h"

#include "basis/actions/ActionLogger.h"
#include "basis/base/Guarded.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"

namespace Corvanta::App {

HistoryCommand::HistoryCommand(Direction direction, Actions::ActionLogger& logger, Shell::DocumentTable& documents)
    : direction_(direction), logger_(logger), documents_(documents) {
    auto raise = [this](Actions::ActionLogger&) { RaiseCanExecuteChanged(); };
    if (direction_ == Direction::Undo) {
        logChanged_ = logger_.CanUndoChanged(raise);
        blocksChanged_ = documents_.BlocksUndoChanged.Subscribe([this] { RaiseCanExecuteChanged(); });
    } else {
        logChanged_ = logger_.CanRedoChanged(raise);
        blocksChanged_ = documents_.BlocksRedoChanged.Subscribe([this] { RaiseCanExecuteChanged(); });
    }
}

// With a step to undo but BlocksUndo() true, the Undo command answers false; the redo state plays
// no part.
bool HistoryCommand::CanExecute() const {
    return direction_ == Direction::Undo ? logger_.CanUndo() && !documents_.BlocksUndo()
                                         : logger_.CanRedo() && !documents_.BlocksRedo();
}

// A failing action is reported (stderr and the window's popup) and goes no
// further: the command runs from a key, a menu item or a button, all
// inside the toolkit's loop.
void HistoryCommand::ExecuteCore() {
    Base::Guarded([this] {
        if (direction_ == Direction::Undo)
            logger_.Undo();
        else
            logger_.Redo();
    });
}

IsolatedCommand::IsolatedCommand(Shell::FormIsolation& isolation, Base::ICommand& inner)
    : isolation_(isolation), inner_(inner) {
    // CanExecute reads both sources, so both must be followed, or bound controls would show a
    // stale state.
    isolatorChanged_ = isolation_.IsolatorChanged.Subscribe([this] { RaiseCanExecuteChanged(); });
    innerChanged_ = inner_.CanExecuteChanged().Subscribe([this] { RaiseCanExecuteChanged(); });
}

bool IsolatedCommand::CanExecute() const { return isolation_.Isolator() == nullptr && inner_.CanExecute(); }

void IsolatedCommand::ExecuteCore() { inner_.Execute(); }

}  // namespace Corvanta::App
