/*
 * Keeps an action alternating between done and undone, and tells the logger's control actions
 * apart by type. An action starts out done, so its first legal replay step is an undo; once it is
 * disposed, both steps throw.
 */
#include "basis/actions/Action.h"

#include "basis/base/Errors.h"

namespace Corvanta::Actions {

void Action::Undo() {
    if (!alive_ || !done_) throw Base::InvalidOperationException();
    done_ = false;
}

void Action::Redo() {
    if (!alive_ || done_) throw Base::InvalidOperationException();
    done_ = true;
}

bool Action::CanInclude(const IAction&) const {
    return false;
}
bool Action::CanModify(const IAction&) const {
    return false;
}
// A subclass whose CanInclude can answer true must override this as well, since the base version
// just throws.
void Action::Include(IAction&) {
    throw Base::NotSupportedException();
}
void Action::Modify(IAction&) {
    throw Base::NotSupportedException();
}

void CutAction::Undo() {
    throw Base::InvalidOperationException();
}
void CutAction::Redo() {
    throw Base::InvalidOperationException();
}

}  // namespace Corvanta::Actions

#include <typeinfo>

namespace Corvanta::Actions {

bool IsOpeningBracket(const IAction& action) noexcept {
    return typeid(action) == typeid(OpenAction);
}
// The cast accepts subclasses, so a break closes its group's depth too.
bool IsClosingBracket(const IAction& action) noexcept {
    return dynamic_cast<const CloseAction*>(&action) != nullptr;
}
bool IsBreak(const IAction& action) noexcept {
    return typeid(action) == typeid(BreakAction);
}
bool IsCut(const IAction& action) noexcept {
    return typeid(action) == typeid(CutAction);
}

}  // namespace Corvanta::Actions
