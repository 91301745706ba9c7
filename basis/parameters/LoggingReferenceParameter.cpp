/*
 * Feeds the change hooks of a reference parameter, and of a list of such parameters, into an
 * action logger, and defines how the logged actions are replayed. A hook first logs its action and
 * then calls the base hook, so whatever the base hook causes to be logged lies later in the
 * history. Undo and redo go back through the ordinary setters and list operations, which run the
 * same hooks again; the suspension held meanwhile keeps these from logging a second time. Actions
 * point to their parameter or list without owning it and test a life token before they use it.
 */
#include "basis/parameters/LoggingReferenceParameter.h"

#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionSynch.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Parameters {

namespace {

std::string PathText(const NamePathPtr& path) {
    return NamePath::ToString(path.get());
}

}  // namespace

// Does not test the recording state itself, unlike the list's Log, so a caller must ask
// IsRecording first.
void LoggingReferenceParameter::Log(std::shared_ptr<Actions::IAction> action) {
    logger_->Log(std::move(action));
}

void LoggingReferenceParameter::OnParameterAssigning(const NamePathPtr& oldName,
                                                     const NamePathPtr& newName) {
    // The old half of a rename, logged while the new name is not yet in place. Renaming A to B
    // logs (old A) here and (new B) in OnParameterAssigned; merged, they give one action whose
    // undo assigns A and whose redo assigns B.
    if (logger_->IsRecording()) Log(std::make_shared<ParameterAssignAction>(*this, false, oldName));
    ReferenceParameter::OnParameterAssigning(oldName, newName);
}

void LoggingReferenceParameter::OnParameterAssigned(const NamePathPtr& oldName,
                                                    const NamePathPtr& newName) {
    // A new half that is not merged still works one way: it acts on redo only, as an old half acts
    // on undo only.
    if (logger_->IsRecording()) Log(std::make_shared<ParameterAssignAction>(*this, true, newName));
    ReferenceParameter::OnParameterAssigned(oldName, newName);
}

void LoggingReferenceParameter::OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) {
    if (logger_->IsRecording())
        Log(std::make_shared<ParameterEntryChangeAction>(*this, false, oldEntry));
    ReferenceParameter::OnParameterEntryChanging(oldEntry, newEntry);
}

void LoggingReferenceParameter::OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) {
    if (logger_->IsRecording())
        Log(std::make_shared<ParameterEntryChangeAction>(*this, true, newEntry));
    ReferenceParameter::OnParameterEntryChanged(oldEntry, newEntry);
}

// Reactivation and inactivation are logged as a bracket around a change. Undo runs backwards, so
// it inactivates the reference first, reverts the change, and reactivates the reference last.
// Neither action overrides Redo.
void LoggingReferenceParameter::SimulateParameterReactivated() {
    if (logger_->IsRecording()) Log(std::make_shared<ParameterReactivateAction>(*this));
}

void LoggingReferenceParameter::SimulateParameterInactivated(INamed* item) {
    if (logger_->IsRecording()) Log(std::make_shared<ParameterInactivateAction>(*this));
    // Runs whether or not anything was logged. The cast gives null for a null item too.
    Actions::ActionSynch::Synchronize(logger_, dynamic_cast<Actions::IActionLogger*>(item));
}

void LoggingReferenceParameter::FollowParameterName(NamePathPtr path) {
    if (Actions::IsReplaying(*logger_)) return;
    // An equal path logs nothing, but the base method below is still called with it.
    if (logger_->IsRecording() && !NamePath::Equals(path.get(), ParameterName().get())) {
        // Both halves go in before the rename is announced, so that what
        // listeners log in answer comes after the record and is undone first.
        Log(std::make_shared<ParameterFollowAction>(*this, false, ParameterName()));
        // The path is copied here because the base call below still needs it and moves it away.
        Log(std::make_shared<ParameterFollowAction>(*this, true, path));
    }
    ReferenceParameter::FollowParameterName(std::move(path));
}

std::string LoggingReferenceParameter::ParameterFollowAction::ToString() const {
    return "Follow the reference parameter " + PathText(OldValue()) + " to " + PathText(NewValue());
}

std::string LoggingReferenceParameter::ParameterAssignAction::ToString() const {
    return "Rename the reference parameter " + PathText(OldValue()) + " to " +
           PathText(NewValue());
}

void LoggingReferenceParameter::ParameterReactivateAction::Undo() {
    Action::Undo();
    // Both tests must come before Logger() is called: the pointer is null once an inactivation has
    // been absorbed, and an expired token means that the parameter is gone.
    if (!parameter_ || life_.expired()) return;
    Actions::LoggingSuspension suspension(parameter_->Logger());
    // Only a reference that the following inactivation suspended resumes.
    if (auto* reference = parameter_->Reference(); reference && !reference->IsActive())
        reference->Reactivate();
}

bool LoggingReferenceParameter::ParameterReactivateAction::CanInclude(
    const Actions::IAction& next) const {
    const auto* inactivation = dynamic_cast<const ParameterInactivateAction*>(&next);
    // Parameters are compared by identity. An action that has already absorbed an inactivation has
    // a null pointer and accepts no further one.
    return parameter_ && inactivation && inactivation->Parameter() == parameter_;
}

void LoggingReferenceParameter::ParameterReactivateAction::Include(Actions::IAction&) {
    // The null pointer is the mark of the empty state: IsEmpty reports it, and Undo then only
    // flips the done state.
    parameter_ = nullptr;
}

std::string LoggingReferenceParameter::ParameterReactivateAction::ToString() const {
    if (!parameter_) return "Nothing";
    return "Reactivating the reference to " + PathText(parameter_->ParameterName()) + "...";
}

void LoggingReferenceParameter::ParameterInactivateAction::Undo() {
    Action::Undo();
    if (!parameter_ || life_.expired()) return;
    Actions::LoggingSuspension suspension(parameter_->Logger());
    // A parameter without a reference has nothing to inactivate.
    if (auto* reference = parameter_->Reference()) reference->Inactivate();
}

std::string LoggingReferenceParameter::ParameterInactivateAction::ToString() const {
    if (!parameter_) return "Nothing";
    return "Inactivating the reference to " + PathText(parameter_->ParameterName()) + "...";
}

void LoggingParameterList::ParameterInsertAction::Undo() {
    Action::Undo();
    // The index is enough to remove the item; the action's shared pointer keeps the parameter
    // alive, so that a redo inserts the same object again.
    Apply([this](IParameterList& list) { list.RemoveAt(index_); });
}

void LoggingParameterList::ParameterInsertAction::Redo() {
    Action::Redo();
    Apply([this](IParameterList& list) { list.Insert(index_, parameter_); });
}

std::string LoggingParameterList::ParameterInsertAction::ToString() const {
    return "Insert the parameter " + Name() + " at index " + std::to_string(index_);
}

void LoggingParameterList::ParameterRemoveAction::Undo() {
    Action::Undo();
    // The index is the position before the removal. Taking b from [a, b, c] logs index 1, and
    // inserting it at 1 into [a, c] restores the order.
    Apply([this](IParameterList& list) { list.Insert(index_, parameter_); });
}

void LoggingParameterList::ParameterRemoveAction::Redo() {
    Action::Redo();
    Apply([this](IParameterList& list) { list.RemoveAt(index_); });
}

std::string LoggingParameterList::ParameterRemoveAction::ToString() const {
    return "Remove the parameter " + Name() + " at index " + std::to_string(index_);
}

void LoggingParameterList::ParameterMoveAction::Undo() {
    Action::Undo();
    // Swapping the indexes reverses the move, as the new index counts positions after the item is
    // taken out. Move(0, 2) turns [a, b, c, d] into [b, c, a, d], and Move(2, 0) turns that back.
    Apply([this](IParameterList& list) { list.Move(newIndex_, oldIndex_); });
}

void LoggingParameterList::ParameterMoveAction::Redo() {
    Action::Redo();
    Apply([this](IParameterList& list) { list.Move(oldIndex_, newIndex_); });
}

std::string LoggingParameterList::ParameterMoveAction::ToString() const {
    return "Move the parameter " + Name() + " from index " + std::to_string(oldIndex_) + " to " +
           std::to_string(newIndex_);
}

// The builder gets the same logger, so the parameters it creates log into the same history as the
// list.
LoggingReferenceParameterList::LoggingReferenceParameterList(Actions::IActionLogger& logger)
    : ReferenceParameterList(std::make_shared<LoggingReferenceParameterBuilder>(logger)),
      logger_(&logger) {}

void LoggingReferenceParameterList::Log(std::shared_ptr<Actions::IAction> action) {
    // The one recording test for all list hooks, which therefore build their action
    // unconditionally; it is discarded here when the logger is not recording.
    if (logger_->IsRecording()) logger_->Log(std::move(action));
}

void LoggingReferenceParameterList::CheckItem(const ParameterPtr& parameter) const {
    // A null parameter fails this cast as well and is refused with the same error.
    if (!dynamic_cast<const LoggingReferenceParameter*>(parameter.get()))
        throw Base::InvalidCastException();
    ReferenceParameterList::CheckItem(parameter);
}

void LoggingReferenceParameterList::OnParameterAdded(const ParameterPtr& parameter, int index) {
    Log(std::make_shared<LoggingParameterList::ParameterInsertAction>(*this, life_, *logger_,
                                                                      parameter, index));
    ReferenceParameterList::OnParameterAdded(parameter, index);
}

void LoggingReferenceParameterList::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    Log(std::make_shared<LoggingParameterList::ParameterRemoveAction>(*this, life_, *logger_,
                                                                      parameter, index));
    ReferenceParameterList::OnParameterRemoved(parameter, index);
}

void LoggingReferenceParameterList::StartAction(const std::string& text) {
    Log(std::make_shared<Actions::OpenAction>(text));
}

void LoggingReferenceParameterList::CompleteAction() {
    Log(std::make_shared<Actions::CloseAction>());
}

void LoggingReferenceParameterList::OnParameterMoved(const ParameterPtr& parameter, int oldIndex,
                                                     int newIndex) {
    // A move is logged after the fact as one action, since it carries both positions and needs no
    // halves.
    Log(std::make_shared<LoggingParameterList::ParameterMoveAction>(*this, life_, *logger_,
                                                                    parameter, oldIndex, newIndex));
    ReferenceParameterList::OnParameterMoved(parameter, oldIndex, newIndex);
}

void LoggingReferenceParameterList::OnParameterEntryChanging(INamed* oldEntry, INamed* newEntry) {
    // This action class differs from the parameter's own entry action, and merging demands the
    // same class and target, so a list's half never joins with that of an item.
    Log(std::make_shared<ParameterEntryChangeAction>(*this, false, oldEntry));
    ReferenceParameterList::OnParameterEntryChanging(oldEntry, newEntry);
}

void LoggingReferenceParameterList::OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) {
    Log(std::make_shared<ParameterEntryChangeAction>(*this, true, newEntry));
    ReferenceParameterList::OnParameterEntryChanged(oldEntry, newEntry);
}

}  // namespace Corvanta::Parameters
