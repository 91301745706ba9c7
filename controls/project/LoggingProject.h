#pragma once
// The project the project window works on: its renames, settings, graphs
// and sub-models enter the application's undo log (the register's action
// logger), so that they undo and redo with the diagram edits in one
// history.  The project's own suspension counter stands in front of that
// log: while it is above 0 nothing is recorded and what is logged is
// disposed.
//
// Also here: the rename record, and the two bracket records that the
// equation and plot editors log around an applied change, which reach the
// editor through its modification tracking.
#include <memory>
#include <string>

#include "basis/actions/Action.h"
#include "controls/project/Project.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Projects {

class LoggingProject : public Project {
public:
    // Graphs are logging graphs over the register and the context; the
    // sub-models log through the project.  The project keeps both.
    static std::shared_ptr<LoggingProject> Create(
        SolutionFactory solutionFactory,
        std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
        std::shared_ptr<Diagrams::Operations::IOperationContext> context);

    const std::shared_ptr<Diagrams::Operations::IOperationActionRegister>& ActionRegister()
        const noexcept {
        return register_;
    }
    const std::shared_ptr<Diagrams::Operations::IOperationContext>& OperationContext()
        const noexcept {
        return context_;
    }
    // The log the register writes to.
    Actions::IActionLogger& TargetLogger() const { return register_->ActionLogger(); }

    Actions::IActionLogger& RootLogger() override { return TargetLogger().RootLogger(); }
    bool IsLogging() const override { return suspension_ == 0; }
    bool IsRecording() const override { return suspension_ == 0 && TargetLogger().IsRecording(); }
    bool IsInteractive() const override {
        return suspension_ == 0 && TargetLogger().IsInteractive();
    }
    void Log(std::shared_ptr<Actions::IAction> action) override;
    // Unless suspended: an opening bracket with the text, a closing one.
    void StartAction(const std::string& text) override;
    void CompleteAction() override;
    void SuspendLogging() override { ++suspension_; }
    void ResumeLogging() override { --suspension_; }

protected:
    LoggingProject(SolutionFactory solutionFactory,
                   std::shared_ptr<Diagrams::Operations::IOperationActionRegister> reg,
                   std::shared_ptr<Diagrams::Operations::IOperationContext> context);

    // The rename is logged as the old name before, the new name after; the
    // log merges the two.
    void OnNameChanging(const Names::NameChangeArgs& e) override;
    void OnNameChanged(const Names::NameChangeArgs& e) override;

private:
    void LogRename(std::shared_ptr<Actions::IAction> record);

    std::shared_ptr<Diagrams::Operations::IOperationActionRegister> register_;
    std::shared_ptr<Diagrams::Operations::IOperationContext> context_;
    int suspension_ = 0;
};

// A rename of the project.  Undo and redo rename it again through the
// normal path with its logging suspended, so a name that a graph has taken
// meanwhile is dropped there and the current name stays.
class ProjectRenaming : public Actions::Action {
public:
    static std::shared_ptr<ProjectRenaming> Old(Project& project, Names::Name name);
    static std::shared_ptr<ProjectRenaming> New(Project& project, Names::Name name);
    explicit ProjectRenaming(Project& project) : project_(&project) {}

    void Undo() override;
    void Redo() override;
    bool CanInclude(const IAction& next) const override;
    void Include(IAction& next) override;
    bool IsEmpty() const override { return hasOld_ && hasNew_ && oldName_ == newName_; }
    std::string ToString() const override { return "Renaming the project"; }

private:
    void Apply(const Names::Name& name);

    Project* project_;
    bool hasOld_ = false, hasNew_ = false;
    Names::Name oldName_, newName_;
};

// What the editor brackets need of an editor (the equation editor, the plot
// editor): its modification tracking, which nests.  Suspending raises the
// level by one; resuming lowers it and, at the outermost level, recomputes
// and publishes the editor's modified state.
class IModificationTracking {
public:
    virtual ~IModificationTracking() = default;
    virtual void SuspendModification() = 0;
    virtual void ResumeModification() = 0;
};

// Logged by an editor after the opening records of an applied change; the
// editor is held weakly (an editor that is gone is left alone).  Followed
// directly by its resuming record, with no change between, it becomes
// empty and the log drops it.
class ProjectEditorSuspending : public Actions::Action {
public:
    explicit ProjectEditorSuspending(std::weak_ptr<IModificationTracking> editor)
        : editor_(std::move(editor)) {}
    const std::weak_ptr<IModificationTracking>& Editor() const noexcept { return editor_; }

    void Undo() override;
    void Redo() override;
    bool CanInclude(const IAction& next) const override;
    void Include(IAction& next) override;
    bool IsEmpty() const override { return empty_; }
    std::string ToString() const override { return "Suspend the project editor modification"; }

private:
    std::weak_ptr<IModificationTracking> editor_;
    bool empty_ = false;
};

// Logged before the closing records of an applied change.
class ProjectEditorResuming : public Actions::Action {
public:
    explicit ProjectEditorResuming(std::weak_ptr<IModificationTracking> editor)
        : editor_(std::move(editor)) {}
    const std::weak_ptr<IModificationTracking>& Editor() const noexcept { return editor_; }

    void Undo() override;
    void Redo() override;
    std::string ToString() const override { return "Resume the project editor modification"; }

private:
    std::weak_ptr<IModificationTracking> editor_;
};

}  // namespace Corvanta::Projects
