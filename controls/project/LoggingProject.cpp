/*
 * Feeds project renames and the actions logged through the project into the register's log, unless
 * the suspension count is above 0. A rename logs one record from OnNameChanging and one from
 * OnNameChanged, which CanInclude and Include fold into a single undo step. Undo and redo send the
 * stored name back through SetName. The editor brackets suspend and resume an editor around a
 * change, with the roles swapped on undo.
 */
#include "controls/project/LoggingProject.h"

#include <typeinfo>

#include "basis/base/Errors.h"

namespace Corvanta::Projects {

std::shared_ptr<LoggingProject> LoggingProject::Create(
    SolutionFactory solutionFactory,
    std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
    std::shared_ptr<Diagrams::Operations::IOperationContext> context) {
    std::shared_ptr<LoggingProject> project(
        new LoggingProject(std::move(solutionFactory), std::move(reg), std::move(context)));
    // Runs after construction, so any virtual call in it reaches this class's overrides.
    project->Initialize();
    return project;
}

// The base is built before the members, so the graph builder copies both pointers before they are
// moved from.
LoggingProject::LoggingProject(SolutionFactory solutionFactory,
                               std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
                               std::shared_ptr<Diagrams::Operations::IOperationContext> context)
    : Project(std::move(solutionFactory), std::make_shared<LoggingGraphBuilder>(reg, context),
              [](Project& p) { return std::make_shared<LoggingSubdomainBuilder>(p, p); }),
      register_(std::move(reg)),
      context_(std::move(context)) {
    if (!register_ || !context_) throw Base::ArgumentNullException();
}

void LoggingProject::Log(std::shared_ptr<Actions::IAction> action) {
    // The project owns what it is handed, so a dropped action is disposed here.
    if (suspension_ != 0) {
        if (action) action->Dispose();
        return;
    }
    TargetLogger().Log(std::move(action));
}

void LoggingProject::StartAction(const std::string& text) {
    if (suspension_ == 0) TargetLogger().Log(std::make_shared<Actions::OpenAction>(text));
}

// Tests the suspension independently of StartAction: a suspension must enclose both calls or lie
// between them, or one bracket lacks its partner.
void LoggingProject::CompleteAction() {
    if (suspension_ == 0) TargetLogger().Log(std::make_shared<Actions::CloseAction>());
}

void LoggingProject::LogRename(std::shared_ptr<Actions::IAction> record) {
    if (suspension_ == 0 && TargetLogger().IsRecording()) TargetLogger().Log(std::move(record));
}

void LoggingProject::OnNameChanging(const Names::NameChangeArgs& e) {
    Project::OnNameChanging(e);
    if (suspension_ == 0 && TargetLogger().IsRecording())
        LogRename(ProjectRenaming::Old(*this, GetName()));
}

void LoggingProject::OnNameChanged(const Names::NameChangeArgs& e) {
    // Logged before the base announces the change, so records made by its handlers come after the
    // completed rename.
    if (suspension_ == 0 && TargetLogger().IsRecording())
        LogRename(ProjectRenaming::New(*this, GetName()));
    Project::OnNameChanged(e);
}

// --- ProjectRenaming ----------------------------------------------------------------

std::shared_ptr<ProjectRenaming> ProjectRenaming::Old(Project& project, Names::Name name) {
    auto record = std::make_shared<ProjectRenaming>(project);
    record->hasOld_ = true;
    record->oldName_ = std::move(name);
    return record;
}

std::shared_ptr<ProjectRenaming> ProjectRenaming::New(Project& project, Names::Name name) {
    auto record = std::make_shared<ProjectRenaming>(project);
    record->hasNew_ = true;
    record->newName_ = std::move(name);
    return record;
}

// A record holding only one half acts in one direction: old name on undo, new name on redo.
void ProjectRenaming::Undo() {
    Action::Undo();
    if (hasOld_) Apply(oldName_);
}

void ProjectRenaming::Redo() {
    Action::Redo();
    if (hasNew_) Apply(newName_);
}

void ProjectRenaming::Apply(const Names::Name& name) {
    Actions::LoggingSuspension suspended(*project_);
    project_->SetName(name);
}

bool ProjectRenaming::CanInclude(const IAction& next) const {
    const auto* other = dynamic_cast<const ProjectRenaming*>(&next);
    // Renaming A to B and then to C gives two steps: once A has taken in B, hasNew_ refuses the
    // next record.
    return other && !hasNew_ && other->project_ == project_;
}

void ProjectRenaming::Include(IAction& next) {
    const auto& other = static_cast<const ProjectRenaming&>(next);
    hasNew_ = other.hasNew_;
    newName_ = other.newName_;
}

// --- The editor brackets ------------------------------------------------------------

void ProjectEditorSuspending::Undo() {
    Action::Undo();
    if (empty_) return;
    if (auto editor = editor_.lock()) editor->ResumeModification();
}

void ProjectEditorSuspending::Redo() {
    Action::Redo();
    if (empty_) return;
    if (auto editor = editor_.lock()) editor->SuspendModification();
}

bool ProjectEditorSuspending::CanInclude(const IAction& next) const {
    const auto* resuming = dynamic_cast<const ProjectEditorResuming*>(&next);
    if (!resuming) return false;
    // The same editor, gone or not: weak handles compare by their owner.
    const auto& other = resuming->Editor();
    return !editor_.owner_before(other) && !other.owner_before(editor_);
}

void ProjectEditorSuspending::Include(IAction&) {
    // The pair's +1 and -1 cancel out, so neither undo nor redo needs to touch the editor.
    empty_ = true;
}

// Undo runs backwards and meets this record first, so it suspends; the suspending record's Undo
// resumes after the changes are reverted.
void ProjectEditorResuming::Undo() {
    Action::Undo();
    if (auto editor = editor_.lock()) editor->SuspendModification();
}

void ProjectEditorResuming::Redo() {
    Action::Redo();
    if (auto editor = editor_.lock()) editor->ResumeModification();
}

}  // namespace Corvanta::Projects
