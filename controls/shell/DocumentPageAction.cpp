/*
 * Restores a page's state on one side of an undoable change: Start after undoing, Complete after
 * redoing, DocumentPageSelection after both. The linked record, if there is one, decides whether a
 * Start also appends or a Complete also prepends, and whether a Complete can take in a Start.
 */
#include "controls/shell/DocumentPageAction.h"

#include "basis/base/Errors.h"

namespace Corvanta::Shell {

namespace {

std::string StateText(const std::shared_ptr<DocumentPageState>& state) {
    return state ? state->ToString() : std::string();
}

}  // namespace

DocumentPageAction::DocumentPageAction(std::shared_ptr<DocumentPageState> state,
                                       std::shared_ptr<Actions::IAction> record)
    : state_(std::move(state)), record_(std::move(record)) {
    // Tests the member, since the parameter has been moved from. Start and Complete rely on this
    // and use State() without a check.
    if (!state_) throw Base::ArgumentNullException("state");
}

void DocumentPageAction::Include(Actions::IAction&) {
    empty_ = true;
}

void DocumentPageAction::Start::Undo() {
    Action::Undo();
    State()->Restore();
}

void DocumentPageAction::Start::Redo() {
    Action::Redo();
}

bool DocumentPageAction::Start::IsAppend() const {
    // Without a record the answer is false, so a lone Start is prepend but not append.
    return Record() && Record()->IsAppend();
}

bool DocumentPageAction::Start::CanInclude(const Actions::IAction& next) const {
    const auto* other = dynamic_cast<const DocumentPageAction*>(&next);
    return other != nullptr && State()->CanInclude(*other->State());
}

std::string DocumentPageAction::Start::ToString() const {
    return "Start record: " + StateText(State());
}

void DocumentPageAction::Complete::Undo() {
    Action::Undo();
}

void DocumentPageAction::Complete::Redo() {
    Action::Redo();
    State()->Restore();
}

bool DocumentPageAction::Complete::IsPrepend() const {
    return Record() && Record()->IsPrepend();
}

bool DocumentPageAction::Complete::CanInclude(const Actions::IAction& next) const {
    const auto* other = dynamic_cast<const Start*>(&next);
    // The two records are asked, not the page states; if either action has no record, they stay
    // apart.
    return other != nullptr && Record() && other->Record() && Record()->CanInclude(*other->Record());
}

std::string DocumentPageAction::Complete::ToString() const {
    return "Complete record: " + StateText(State());
}

void DocumentPageSelection::Undo() {
    Action::Undo();
    // Unlike DocumentPageAction, a selection accepts a null state and then restores nothing.
    if (state_) state_->Restore();
}

void DocumentPageSelection::Redo() {
    Action::Redo();
    if (state_) state_->Restore();
}

std::string DocumentPageSelection::ToString() const {
    return "Selection: " + StateText(state_);
}

}  // namespace Corvanta::Shell
