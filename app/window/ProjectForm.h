#pragma once
// The project window: the one object that owns a project and everything the
// user works with around it.  It makes, in this order, the undo log, the
// operation context and register, the input isolation, the logging project
// (activating its variable and result systems and its two name adapters),
// the document tabs, the undo and redo commands, the navigation tree, the
// simulation commands, the file commands, the referencing, the help, the
// toolbar and the menu, the popup; and it opens, activates and closes the
// three modeless editor windows, at most one at a time.
//
// It is no window itself: Root() is the widget a top-level window shows,
// and BindContent binds the form to that window (its close, activation and
// deactivation).  The form outlives the window: it is made first, and its
// tear-down (TearDown, on aboutToQuit and in the destructor) stops the runs,
// closes the editor windows and the popup, clears the diagram buffer and
// the undo log (whose actions hold nodes) and disposes the project, once.
//
// Closing the window with unsaved changes asks whether to save them; an
// editor with unapplied edits refuses the close and comes forward.
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/ProjectCommands.h"
#include "app/window/ProjectParts.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/project/Project.h"
#include "controls/project/ProjectWindow.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/PopupSession.h"
#include "controls/shell/ProjectPopup.h"

class QTabWidget;
class QWidget;

namespace Corvanta::Names::Adapters {
class AdapterProbeArgs;
}
namespace Corvanta::Diagrams::Operations {
class OperationContext;
class OperationActionLogger;
class OperationActionRegister;
}  // namespace Corvanta::Diagrams::Operations
namespace Corvanta::Projects {
class ModelSolution;
class ProjectFile;
}  // namespace Corvanta::Projects
namespace Corvanta::Shell {
class PopupErrorReporter;
}
namespace Corvanta::Documents {
class DiagramTable;
class DiagramTableMenu;
}  // namespace Corvanta::Documents

namespace Corvanta::App {

class DesktopLauncher;
class IDiagramTable;
class ProjectHelp;
class ProjectMenu;
class ProjectNavigation;
class ProjectReferencing;
class ProjectSimulation;
class ProjectToolbar;

// The file commands reach the form through FileWindow(), an
// IProjectWindow of its own: the two ports both name a Project(), one as a
// pointer and one as a reference, which one class cannot override at once.
class ProjectForm final : public QObject, public Shell::IProjectForm, public IEditorWindows {
    Q_OBJECT
public:
    // The width of the navigation pane, in pixels.
    static constexpr int NavigationWidth = 300;

    // The solution factory gives the project its model root (the
    // application's BasicSolution::Factory()).
    explicit ProjectForm(Projects::SolutionFactory solutionFactory);
    ~ProjectForm() override;
    ProjectForm(const ProjectForm&) = delete;
    ProjectForm& operator=(const ProjectForm&) = delete;

    // projectNameText, modelPaneText.
    static const Base::StringTable& Texts();

    // The layout: the menu bar, the toolbar and, below them, the navigation
    // pane beside the document tabs.  Whoever shows it takes it over; the
    // form deletes it only when nobody did.
    QWidget* Root() const noexcept { return root_; }
    // Binds the form to the window that shows Root(): its closing (the
    // question above), its close, activation and deactivation.  Once.
    void BindContent(QWidget* topLevel);

    // --- Shell::IProjectForm ---
    void Popup(const Shell::PopupFiller& filler) override;
    void PopupWithFinalization(const Shell::PopupFiller& filler, std::function<void()> finalization) override;
    // Runs the pending finalization first, then keeps this one.
    void SetPopupFinalization(std::function<void()> finalization);
    Shell::ProjectPopup& PopupArea() override { return popup_; }
    Shell::FormIsolation& Isolation() override { return isolation_; }
    Shell::EditableTable& Documents() override;
    Actions::ActionLogger& Logger() override { return logger_; }
    QWidget* TopLevel() override;
    Projects::LoggingProject* Project() override { return project_.get(); }
    void ActivateSubdomainEditor() override { Activate(Editor::Subdomain); }
    Names::Adapters::AdapterServer* NameAdapters() override;
    Results::ResultSystem* ResultSystem() override;

    // --- what the file commands' port answers ---
    Projects::IProjectWindow& FileWindow() noexcept;
    int TabCount() const;
    void SelectTab(int index);
    // A new diagram "Diagram N" with its tab.
    void CreateDiagram();
    Lang::Computations::CompDomain* ComputationDomain() const;
    // A question with Yes and No in the popup; the answer comes once, and
    // not at all when the popup is closed without one.
    void Ask(const std::string& question, std::function<void(bool yes)> answer);
    void SetTitle(const std::string& title);
    // The picker dialogs: the platform's own, or Qt's (SetDialogKind).
    std::optional<std::string> PickSaveFile(const Projects::SaveFilePicker& picker);
    std::optional<std::string> PickOpenFile(const Projects::OpenFilePicker& picker);
    void SetQtDialogs(bool value) noexcept { qtDialogs_ = value; }

    // --- IEditorWindows: opening one closes the other two ---
    bool IsOpen(Editor editor) const override;
    void Activate(Editor editor) override;
    void Close(Editor editor) override;
    // The editor's window, made when there is none (and the others closed).
    QWidget* RequireForm(Editor editor);
    // The window now, or none.
    QWidget* FormOf(Editor editor) const;
    bool EditorOpen() const noexcept { return editorOpen_; }
    Base::Event<> EditorOpenChanged;

    // The document table asked to edit its selected element.
    void DocumentEditorCalled();
    // Refuses a name of the modelling language's own (a reserved word, a
    // constant, a built-in function or block).
    static void AdapterProbing(Names::Adapters::AdapterProbeArgs& args);

    // The window's close request: true when it may close now.  Otherwise
    // the form has refused (an editor holds edits) or asked whether to
    // save, and closes the window itself once the answer allows it.
    bool QueryClose();

    // Stops the runs (waiting at most the bound), closes the editor windows
    // and the popup, clears the diagram buffer and the undo log and
    // disposes the project.  The second call does nothing.
    void TearDown(std::chrono::milliseconds bound = std::chrono::seconds(5));

    // The menu bar, the toolbar and the navigation tree stop following the
    // form (before the window that holds them goes).  Once.
    void DetachViews();

    // The parts, for the window and the tests.
    Projects::ProjectFile& File() const noexcept { return *file_; }
    ProjectSimulation& Simulation() const noexcept { return *simulation_; }
    ProjectNavigation& Navigation() const noexcept { return *navigation_; }
    ProjectHelp& Help() const noexcept { return *help_; }
    ProjectMenu* Menu() const;
    ProjectToolbar* Toolbar() const;
    QTabWidget* NavigationTabs() const;
    Base::ICommand& UndoCommand() const noexcept { return *undo_; }
    Base::ICommand& RedoCommand() const noexcept { return *redo_; }
    Projects::ModelSolution* Solution() const;
    Documents::DiagramTable& DiagramTabs() const noexcept { return *documents_; }

    Base::Event<> Closed;
    Base::Event<> Activated;
    Base::Event<> Deactivated;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FilePort;
    struct EditorSlot;

    void OnClosed();
    void OnActivated();
    void OnDeactivated();
    void CloseAllForms();
    void CloseForm(Editor editor);
    void FormClosed(Editor editor);
    void SetEditorOpen(bool value);
    EditorSlot& Slot(Editor editor);
    const EditorSlot& Slot(Editor editor) const;
    bool Modified(Editor editor) const;
    void CloseWindow();

    Actions::ActionLogger logger_;
    std::shared_ptr<Diagrams::Operations::OperationContext> context_;
    std::shared_ptr<Diagrams::Operations::OperationActionLogger> operationLogger_;
    std::shared_ptr<Diagrams::Operations::OperationActionRegister> register_;
    Shell::FormIsolation isolation_;
    std::shared_ptr<Projects::LoggingProject> project_;
    std::unique_ptr<Documents::DiagramTable> documents_;
    std::unique_ptr<Documents::DiagramTableMenu> tableMenu_;
    std::unique_ptr<HistoryCommand> undoInner_, redoInner_;
    std::unique_ptr<IsolatedCommand> undo_, redo_;
    std::unique_ptr<ProjectNavigation> navigation_;
    std::unique_ptr<ProjectSimulation> simulation_;
    std::unique_ptr<FilePort> port_;
    std::unique_ptr<Projects::ProjectFile> file_;
    std::unique_ptr<ProjectReferencing> referencing_;
    std::unique_ptr<DesktopLauncher> launcher_;
    std::unique_ptr<ProjectHelp> help_;
    QPointer<QWidget> root_;
    QPointer<ProjectToolbar> toolbar_;
    QPointer<ProjectMenu> menu_;
    QPointer<QTabWidget> navigationTabs_;
    Shell::ProjectPopup popup_;
    Shell::PopupSession session_;
    std::unique_ptr<Shell::PopupErrorReporter> reporter_;
    std::vector<std::unique_ptr<EditorSlot>> editors_;
    bool editorOpen_ = false;
    QPointer<QWidget> topLevel_;
    // The close the question allowed: the next close request goes through.
    bool closeAllowed_ = false;
    bool asking_ = false;
    bool qtDialogs_ = false;
    bool tornDown_ = false;
    bool viewsDetached_ = false;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::App
