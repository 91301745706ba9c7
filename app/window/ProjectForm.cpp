/*
 * Builds a project window's content and runs it until tear-down. The constructor makes the undo
 * log's setup, the project over it, the diagram tabs, the commands and services, and last the
 * views inside a root widget. BindContent ties the form to a top-level window, whose close, hide
 * and activation events eventFilter turns into calls. A close passes QueryClose, which may refuse
 * it and let CloseWindow repeat it after the user's answer. RequireForm keeps one editor window
 * open at a time. TearDown stops the simulation first and disposes of the project last; the
 * destructor calls it as well.
 */
#include "app/window/ProjectForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

#include "app/documents/DiagramTable.h"
#include "app/navigation/IDiagramTable.h"
#include "app/navigation/ProjectNavigation.h"
#include "app/navigation/ProjectReferencing.h"
#include "app/simulation/ProjectSimulation.h"
#include "app/window/DesktopLauncher.h"
#include "app/window/ProjectHelp.h"
#include "app/window/ProjectMenu.h"
#include "app/window/ProjectToolbar.h"
#include "basis/base/Guarded.h"
#include "basis/names/adapters/AdapterEventArgs.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/editors/SubdomainForm.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/charts/PlotModel.h"
#include "controls/modelnodes/VariableNode.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/StockNode.h"
#include "controls/editors/plot/PlotEditor.h"
#include "controls/files/FilePickers.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectFile.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/PopupErrorReporter.h"
#include "controls/solution/ModelSolution.h"
#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/id/Id.h"
#include "diagrams/operation/OperationContext.h"
#include "diagrams/operation/OperationModel.h"
#include "lang/syntax/SyntacticNameRegistry.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::App {

namespace {

using Ui::Tr;

}  // namespace

// The file commands' view of the form.
class ProjectForm::FilePort final : public Projects::IProjectWindow {
public:
    // The port keeps only a reference and reads the form's members at each call, so it may be used
    // only while they exist. The destructor takes it away from the file service for that reason.
    explicit FilePort(ProjectForm& form) : form_(form) {}

    Projects::LoggingProject& Project() override { return *form_.project_; }
    Actions::ActionLogger& Logger() override { return form_.logger_; }
    void ClearOperationContext() override { form_.context_->Clear(); }
    int TabCount() override { return form_.TabCount(); }
    void SelectTab(int index) override { form_.SelectTab(index); }
    void VerifyDocuments() override { form_.Documents().Verify(); }
    void RegulateDocuments() override { form_.Documents().Regulate(); }
    void SynchronizeDisplayControl() override { form_.Documents().SynchronizeDisplayControl(); }
    void CreateDiagram() override { form_.CreateDiagram(); }
    bool CanStopSimulation() override { return form_.simulation_->CanStop(); }
    void StopSimulation() override { form_.simulation_->StopSimulation(); }
    void ClearSimulation() override { form_.simulation_->Clear(); }
    void SwitchOffCanClear() override { form_.simulation_->SwitchOffCanClear(); }
    Lang::Computations::CompDomain* ComputationDomain() override { return form_.ComputationDomain(); }
    void Ask(const std::string& question, std::function<void(bool yes)> answer) override {
        form_.Ask(question, std::move(answer));
    }
    void ShowMessage(const std::string& text) override { Shell::ShowMessage(form_, text); }
    void SetTitle(const std::string& title) override { form_.SetTitle(title); }
    // The BusyCursor object lives until the last copy of the returned pointer is gone; the caller
    // holds it for as long as the work lasts. A shared_ptr<void> still destroys the object as its
    // real type.
    std::shared_ptr<void> ShowBusyCursor() override { return std::make_shared<Files::BusyCursor>(); }
    std::optional<std::string> PickSaveFile(const Projects::SaveFilePicker& picker) override {
        return form_.PickSaveFile(picker);
    }
    std::optional<std::string> PickOpenFile(const Projects::OpenFilePicker& picker) override {
        return form_.PickOpenFile(picker);
    }

private:
    ProjectForm& form_;
};

// One editor window: how it is made and bound, and what its editor says.
struct ProjectForm::EditorSlot {
    // Null means the editor is not open. QPointer also turns null by itself if the widget is
    // destroyed elsewhere.
    QPointer<QWidget> window;
    std::function<QWidget*(ProjectForm&)> make;
    // Called with the form when the window is made and with null when it is given up.
    std::function<void(QWidget&, Shell::IProjectForm*)> bind;
    std::function<bool(const QWidget&)> modified;
    // Called by ProjectForm::Activate on each request, also when the window was already open.
    std::function<void(QWidget&)> activate;
};

const Base::StringTable& ProjectForm::Texts() {
    static const Base::StringTable table("ProjectForm", {
                                                            {"projectNameText", "Model 1", "Модель 1"},
                                                            {"modelPaneText", "Model", "Модель"},
                                                        });
    return table;
}

// The order of the steps matters, since later parts take references or pointers to earlier ones:
// the history commands need documents_, the isolated commands need the inner ones, and the toolbar
// and menu need the finished services.
ProjectForm::ProjectForm(Projects::SolutionFactory solutionFactory)
    // The popup's windows are dialogs of the window that will show the
    // root, so they stay above it.
    : root_(new QWidget), popup_(root_.data()), session_(popup_, isolation_) {
    // How the three editor windows are made; each is made when first required.
    editors_.resize(3);
    // Slot() uses the Editor value as an index, so those values must stay 0 to 2. A further editor
    // needs a larger vector and a place in the loops that name the three editors.
    for (auto& slot : editors_) slot = std::make_unique<EditorSlot>();
    EditorSlot& equation = Slot(Editor::Equation);
    equation.make = [](ProjectForm& form) -> QWidget* { return new Editors::EquationForm(form.TopLevel()); };
    // The unchecked cast holds because a slot's window comes only from the same slot's make.
    // Monitoring is switched on when a form is bound; unbinding with null just clears the form.
    equation.bind = [](QWidget& w, Shell::IProjectForm* form) {
        Editors::EquationEditor* editor = static_cast<Editors::EquationForm&>(w).Editor();
        editor->SetProjectForm(form);
        if (form) editor->SetIsMonitoring(true);
    };
    equation.modified = [](const QWidget& w) {
        return static_cast<const Editors::EquationForm&>(w).Editor()->Modified();
    };
    equation.activate = [](QWidget& w) { static_cast<Editors::EquationForm&>(w).Editor()->Activate(); };
    EditorSlot& plot = Slot(Editor::Plot);
    plot.make = [](ProjectForm& form) -> QWidget* { return new Editors::PlotForm(form.TopLevel()); };
    plot.bind = [](QWidget& w, Shell::IProjectForm* form) {
        Editors::PlotEditor* editor = static_cast<Editors::PlotForm&>(w).Editor();
        editor->SetProjectForm(form);
        if (form) editor->SetIsMonitoring(true);
    };
    plot.modified = [](const QWidget& w) { return static_cast<const Editors::PlotForm&>(w).Editor()->Modified(); };
    // Empty but required: ProjectForm::Activate calls it without a check, and calling an unset
    // std::function throws.
    plot.activate = [](QWidget&) {};
    EditorSlot& subdomain = Slot(Editor::Subdomain);
    subdomain.make = [](ProjectForm& form) -> QWidget* { return new Editors::SubdomainForm(form.TopLevel()); };
    subdomain.bind = [](QWidget& w, Shell::IProjectForm* form) {
        static_cast<Editors::SubdomainForm&>(w).Editor().SetProjectForm(form);
    };
    subdomain.modified = [](const QWidget& w) {
        return static_cast<const Editors::SubdomainForm&>(w).Editor().Modified();
    };
    subdomain.activate = [](QWidget&) {};

    // The undo log, the operation context and the register over both.
    auto setup = Diagrams::Operations::OperationSetup::Create(logger_);
    context_ = setup.Context;
    operationLogger_ = setup.Logger;
    register_ = setup.Register;

    project_ = Projects::LoggingProject::Create(std::move(solutionFactory), register_, context_);
    project_->SetName(Names::Name::FromText(Texts().Text("projectNameText")));
    // The model root reads nothing of the project before it is activated;
    // from here on every graph added (by New, by an open) gets its
    // complete variable space.
    if (Projects::ModelSolution* solution = Solution()) {
        solution->GetSolution().VariableSystem().Activate();
        solution->GetSolution().ResultSystem().Activate();
    }
    project_->GraphAdapterServer().Activate();
    project_->SubdomainAdapterServer().Activate();
    // One handler serves both servers, so a name refused for a graph is refused for a subdomain
    // too.
    auto probing = [](void*, Names::Adapters::AdapterProbeArgs& e) { AdapterProbing(e); };
    subscriptions_.push_back(project_->GraphAdapterServer().AdapterProbing(probing));
    subscriptions_.push_back(project_->SubdomainAdapterServer().AdapterProbing(probing));

    // The diagram tabs, one per graph of the project; the same object is
    // the window's document table.
    documents_ = std::make_unique<Documents::DiagramTable>(nullptr, *this, project_.get());
    tableMenu_ = std::make_unique<Documents::DiagramTableMenu>();
    tableMenu_->SetDiagramTable(documents_.get());
    subscriptions_.push_back(documents_->PopupCalled.Subscribe(
        [this](const Shell::DocumentCallEventArgs& e) { Popup(e.Fill); }));
    subscriptions_.push_back(documents_->EditorCalled.Subscribe([this] { DocumentEditorCalled(); }));
    // Selecting an element never opens the first editor; it only redirects an open equation or
    // plot editor. The subdomain editor is left out on purpose of the condition: with only that
    // one open, DocumentEditorCalled could close it by requiring another editor.
    subscriptions_.push_back(documents_->SelectedElementChanged.Subscribe([this] {
        if (IsOpen(Editor::Equation) || IsOpen(Editor::Plot)) DocumentEditorCalled();
    }));

    undoInner_ = std::make_unique<HistoryCommand>(HistoryCommand::Direction::Undo, logger_, *documents_);
    redoInner_ = std::make_unique<HistoryCommand>(HistoryCommand::Direction::Redo, logger_, *documents_);
    // The wrappers refer to the inner commands, which must live as long. Only the wrappers are
    // handed to the toolbar and the menu.
    undo_ = std::make_unique<IsolatedCommand>(isolation_, *undoInner_);
    redo_ = std::make_unique<IsolatedCommand>(isolation_, *redoInner_);

    navigation_ = std::make_unique<ProjectNavigation>(*documents_);
    navigation_->SetProjectForm(this);
    simulation_ = std::make_unique<ProjectSimulation>();
    // A run starts from the saved project: the file service saves first
    // when the project is modified or has never been saved.
    simulation_->SetPathRequest(
        [this](ProjectSimulation::PathContinuation next) { next(file_->GetAbsolutePath()); });
    simulation_->SetProjectForm(this);
    port_ = std::make_unique<FilePort>(*this);
    // The path request set above reads file_ when a run asks for a path, not when it is set, so
    // the file service can be made after it.
    file_ = std::make_unique<Projects::ProjectFile>();
    file_->SetProjectWindow(port_.get());
    referencing_ = std::make_unique<ProjectReferencing>(SFM::ReferenceNodeEntity::Kind(),
                                                        SFM::ReflectionNodeEntity::Kind());
    referencing_->SetProjectForm(this);
    launcher_ = std::make_unique<DesktopLauncher>();
    help_ = std::make_unique<ProjectHelp>(*launcher_, ProjectHelp::ApplicationDirectory());
    help_->SetProjectForm(this);

    // These are plain pointers to objects the form owns. DetachViews replaces them with an empty
    // ProjectParts before the objects go.
    ProjectParts parts;
    parts.form = this;
    parts.file = file_.get();
    parts.help = help_.get();
    parts.simulation = simulation_.get();
    parts.editors = this;
    parts.undo = undo_.get();
    parts.redo = redo_.get();
    parts.createDiagram = [this] { CreateDiagram(); };
    // Made without a parent, like the menu and the navigation tabs; the layout below puts them
    // under root_, which then deletes them.
    toolbar_ = new ProjectToolbar;
    toolbar_->SetProjectForm(parts);
    menu_ = new ProjectMenu;
    menu_->SetProjectForm(parts);

    navigationTabs_ = new QTabWidget;
    QFont header = navigationTabs_->tabBar()->font();
    header.setPixelSize(13);
    navigationTabs_->tabBar()->setFont(header);
    navigationTabs_->addTab(navigation_->Tree(), Tr(Texts(), "modelPaneText"));

    reporter_ = std::make_unique<Shell::PopupErrorReporter>(*this);

    // These widgets stay registered for the form's life. Editor windows join in RequireForm and
    // leave in CloseForm or FormClosed.
    isolation_.Add(documents_->TabControl());
    isolation_.Add(menu_);
    isolation_.Add(popup_.Control());
    isolation_.Add(navigationTabs_);

    // Building the project, naming it for example, must not remain as a step the user could undo.
    logger_.Clear();

    auto* layout = new QVBoxLayout(root_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu_);
    layout->addWidget(toolbar_);
    auto* content = new QSplitter(Qt::Horizontal);
    content->setChildrenCollapsible(false);
    content->addWidget(navigationTabs_);
    content->addWidget(documents_->TabControl());
    // Extra width goes to the diagram tabs (stretch 1) and not to the model pane (stretch 0). The
    // sizes below ask for a starting split of 1 to 10.
    content->setStretchFactor(0, 0);
    content->setStretchFactor(1, 1);
    content->setSizes({NavigationWidth, 10 * NavigationWidth});
    layout->addWidget(content, 1);

}

// TearDown is guarded because an exception must not leave a destructor. DetachViews is called
// again for the case that TearDown broke off before reaching it; its flag makes the repeat
// harmless. The services then lose their pointers to the form while it is still whole.
ProjectForm::~ProjectForm() {
    Base::Guarded([this] { TearDown(); });
    subscriptions_.clear();
    DetachViews();
    referencing_->SetProjectForm(nullptr);
    help_->SetProjectForm(nullptr);
    file_->SetProjectWindow(nullptr);
    reporter_.reset();
    // Nobody took the layout over: it goes with the form.  The document
    // tabs inside it belong to the table, which deletes them itself.
    if (root_ && !root_->parentWidget()) delete root_.data();
    // Normally finds nothing, since TearDown has closed the editors; it catches windows left over
    // when that failed.
    for (auto& slot : editors_)
        if (slot->window) delete slot->window.data();
    simulation_->SetProjectForm(nullptr);
    tableMenu_->SetDiagramTable(nullptr);
}

void ProjectForm::DetachViews() {
    if (viewsDetached_) return;
    viewsDetached_ = true;
    if (menu_) menu_->SetProjectForm({});
    if (toolbar_) toolbar_->SetProjectForm({});
    navigation_->SetProjectForm(nullptr);
    // The pages' widgets belong to the table and go with it, not with the
    // window.
    if (QTabWidget* tabs = documents_->TabControl()) {
        // In Qt a widget without a parent is a window of its own, so the tabs are hidden before
        // they are taken out.
        tabs->hide();
        tabs->setParent(nullptr);
    }
}

// Null when there is no project or when the factory supplied another kind of solution. Callers
// have to check, as ResultSystem and ComputationDomain do by returning null in turn.
Projects::ModelSolution* ProjectForm::Solution() const {
    return project_ ? dynamic_cast<Projects::ModelSolution*>(project_->Solution().get()) : nullptr;
}

Shell::EditableTable& ProjectForm::Documents() { return *documents_; }
ProjectMenu* ProjectForm::Menu() const { return menu_; }
ProjectToolbar* ProjectForm::Toolbar() const { return toolbar_; }
QTabWidget* ProjectForm::NavigationTabs() const { return navigationTabs_; }

// The bound window wins. Before BindContent it is the window around root_, which is root_ itself
// while that has no parent, and null once root_ is gone.
QWidget* ProjectForm::TopLevel() { return topLevel_ ? topLevel_.data() : (root_ ? root_->window() : nullptr); }

Names::Adapters::AdapterServer* ProjectForm::NameAdapters() { return &project_->GraphAdapterServer(); }

Results::ResultSystem* ProjectForm::ResultSystem() {
    Projects::ModelSolution* solution = Solution();
    return solution ? &solution->GetSolution().ResultSystem() : nullptr;
}

Projects::IProjectWindow& ProjectForm::FileWindow() noexcept { return *port_; }

// --- Binding to the window -------------------------------------------------------------

void ProjectForm::BindContent(QWidget* topLevel) {
    // While a window is bound, further calls are ignored, so the event filter watches a single
    // top-level window.
    if (topLevel_ || !topLevel) return;
    topLevel_ = topLevel;
    topLevel->installEventFilter(this);
}

// Serves two kinds of watched object: the top-level window and the editor windows. It returns true
// only for a refused close; everything else goes on to the widget after the form has reacted. The
// calls are guarded because exceptions must not pass through Qt's event dispatch.
bool ProjectForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == topLevel_.data()) {
        switch (event->type()) {
            case QEvent::Close: {
                // Starts as true so that a QueryClose that throws lets the window close instead of
                // locking the user in.
                bool allow = true;
                Base::Guarded([&] { allow = QueryClose(); });
                if (!allow) {
                    // Returning true only stops delivery. Qt looks at the event's accepted flag to
                    // decide about closing, so it has to be cleared as well.
                    event->ignore();
                    return true;
                }
                break;
            }
            // Qt marks a hide that comes from the window system as spontaneous; one caused by the
            // program, as close() does, is not.
            case QEvent::Hide:
                // The window was closed (not just minimised).
                if (!event->spontaneous()) Base::Guarded([this] { OnClosed(); });
                break;
            case QEvent::WindowActivate: Base::Guarded([this] { OnActivated(); }); break;
            case QEvent::WindowDeactivate: Base::Guarded([this] { OnDeactivated(); }); break;
            default: break;
        }
        return false;
    }
    // The user closed an editor window. Hides made by CloseForm do not get here, because it
    // empties the slot and removes the filter first.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        for (Editor editor : {Editor::Equation, Editor::Plot, Editor::Subdomain})
            if (Slot(editor).window.data() == watched) Base::Guarded([this, editor] { FormClosed(editor); });
    }
    return false;
}

// Subscribers hear of the activation first; then the documents are verified before the table
// becomes active and accepts edits again.
void ProjectForm::OnActivated() {
    Activated.Raise();
    documents_->Verify();
    documents_->Activate();
}

void ProjectForm::OnDeactivated() {
    Deactivated.Raise();
    documents_->Deactivate();
}

void ProjectForm::OnClosed() {
    // The editors go first, so subscribers to Closed find none open.
    CloseAllForms();
    Closed.Raise();
}

// --- The close question ----------------------------------------------------------------

bool ProjectForm::QueryClose() {
    // CloseWindow sets closeAllowed_ before it repeats the close. Without this test, a No answer
    // would leave the log modified and the repeated close would ask again.
    if (closeAllowed_ || tornDown_) return true;
    for (Editor editor : {Editor::Equation, Editor::Plot, Editor::Subdomain}) {
        if (Modified(editor)) {
            // Its edits are neither applied nor dropped: the user decides there.
            QWidget* window = FormOf(editor);
            window->raise();
            window->activateWindow();
            return false;
        }
    }
    if (!logger_.Modified()) return true;
    // A second close while the question is open is refused without stacking another question. The
    // flag is reset by an answer or by the popup's finalization.
    if (asking_) return false;
    asking_ = true;
    const std::string question = QString::fromStdString(Projects::ProjectFile::Texts().Text("saveBeforeNew"))
                                     .replace("\r\n", "\n")
                                     .toStdString();
    // The question's popup may be closed without an answer: then the
    // window stays, and the next close asks again.
    PopupWithFinalization(
        [this, question](Shell::ProjectPopup& popup) {
            auto* control = new Shell::YesNoControl(question);
            control->InitBackground(TopLevel());
            // The form may be destroyed while the question is open; the guard then turns null and
            // the answer does nothing.
            QPointer<QObject> guard(this);
            auto answered = [this, guard](bool yes) {
                if (!guard) return;
                asking_ = false;
                popup_.SetIsOpen(false);
                if (yes) {
                    file_->Save();
                    // A cancelled Save As or a failed save keeps the window.
                    if (logger_.Modified()) return;
                }
                CloseWindow();
            };
            // With the control as context, Qt drops the connection when the control is destroyed.
            connect(control, &Shell::YesNoControl::YesClick, control, [answered] { Base::Guarded([&] { answered(true); }); });
            connect(control, &Shell::YesNoControl::NoClick, control, [answered] { Base::Guarded([&] { answered(false); }); });
            popup.SetChild(control);
        },
        [this] { asking_ = false; });
    // The answer comes later, so this close is always refused. With a modified log, Yes saves,
    // CloseWindow sets closeAllowed_, and the posted second close passes at the top of this
    // method.
    return false;
}

void ProjectForm::CloseWindow() {
    if (!topLevel_) return;
    // Stays set, so the posted close and later ones pass QueryClose unasked. The window is both
    // the timer's context and a guarded copy, so nothing happens if it is destroyed before the
    // timer fires.
    closeAllowed_ = true;
    // Posted: the answer runs inside the popup's click.
    QTimer::singleShot(0, topLevel_.data(), [window = topLevel_] {
        if (window) window->close();
    });
}

// --- Popups ----------------------------------------------------------------------------

void ProjectForm::Popup(const Shell::PopupFiller& filler) { session_.Popup(filler); }

void ProjectForm::PopupWithFinalization(const Shell::PopupFiller& filler, std::function<void()> finalization) {
    session_.PopupWithFinalization(filler, std::move(finalization));
}

void ProjectForm::SetPopupFinalization(std::function<void()> finalization) {
    session_.SetPopupFinalization(std::move(finalization));
}

// Returns at once. The answer is called at most once, later, and not at all if the popup is closed
// without a click on Yes or No.
void ProjectForm::Ask(const std::string& question, std::function<void(bool yes)> answer) {
    Popup([this, question, answer = std::move(answer)](Shell::ProjectPopup& popup) {
        auto* control = new Shell::YesNoControl(question);
        control->InitBackground(TopLevel());
        // Shared because reply is copied into both connections; a plain bool would be a separate
        // flag in each, and Yes followed by No would answer twice.
        auto done = std::make_shared<bool>(false);
        auto reply = [this, done, answer](bool yes) {
            if (*done) return;
            *done = true;
            // Closed before the answer runs, so an answer that opens a popup of its own does not
            // have it closed here afterwards.
            popup_.SetIsOpen(false);
            answer(yes);
        };
        connect(control, &Shell::YesNoControl::YesClick, control, [reply] { Base::Guarded([&] { reply(true); }); });
        connect(control, &Shell::YesNoControl::NoClick, control, [reply] { Base::Guarded([&] { reply(false); }); });
        popup.SetChild(control);
    });
}

// --- The file commands' port -----------------------------------------------------------

int ProjectForm::TabCount() const { return documents_->TabControl() ? documents_->TabControl()->count() : 0; }

void ProjectForm::SelectTab(int index) {
    if (QTabWidget* tabs = documents_->TabControl()) tabs->setCurrentIndex(index);
}

void ProjectForm::CreateDiagram() { documents_->CreateDiagram(); }

Lang::Computations::CompDomain* ProjectForm::ComputationDomain() const {
    Projects::ModelSolution* solution = Solution();
    return solution ? &solution->GetSolution().VariableSystem().CompSystem().RootDomain() : nullptr;
}

void ProjectForm::SetTitle(const std::string& title) {
    if (QWidget* window = TopLevel()) window->setWindowTitle(QString::fromStdString(title));
}

namespace {

// A modal picker takes the activation from the window it was opened over.
// Only a window manager hands it back when the picker closes; without one
// (or when it does not) the window stayed inactive, and an inactive
// window's table blocks the edits and the history: after a Start that
// asked for the file, Undo stayed grey.  The window takes the activation
// back itself, unless another window has it by then.
class ActivationKeeper {
public:
    // Records the state before the picker opens. A window that was not active then is left alone
    // afterwards.
    explicit ActivationKeeper(QWidget* window)
        : window_(window), wasActive_(window != nullptr && window->isActiveWindow()) {}
    // A copy would run the destructor's check a second time.
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;
    ~ActivationKeeper() {
        // The window may have been destroyed or hidden while the picker ran its event loop, hence
        // the first tests. A non-null activeWindow() means that some window of this application
        // already has the activation.
        if (wasActive_ && window_ && window_->isVisible() && QApplication::activeWindow() == nullptr)
            window_->activateWindow();
    }

private:
    QPointer<QWidget> window_;
    bool wasActive_;
};

}  // namespace

std::optional<std::string> ProjectForm::PickSaveFile(const Projects::SaveFilePicker& picker) {
    // Must be a named local: it is destroyed after the picker has returned, and its destructor
    // does the work.
    const ActivationKeeper keeper(TopLevel());
    return Files::PickSaveFile(TopLevel(), picker, qtDialogs_ ? Files::DialogKind::Qt : Files::DialogKind::Native);
}

std::optional<std::string> ProjectForm::PickOpenFile(const Projects::OpenFilePicker& picker) {
    const ActivationKeeper keeper(TopLevel());
    return Files::PickOpenFile(TopLevel(), picker, qtDialogs_ ? Files::DialogKind::Qt : Files::DialogKind::Native);
}

// --- Editor windows --------------------------------------------------------------------

ProjectForm::EditorSlot& ProjectForm::Slot(Editor editor) { return *editors_[static_cast<std::size_t>(editor)]; }
const ProjectForm::EditorSlot& ProjectForm::Slot(Editor editor) const {
    return *editors_[static_cast<std::size_t>(editor)];
}

QWidget* ProjectForm::FormOf(Editor editor) const { return Slot(editor).window; }

bool ProjectForm::IsOpen(Editor editor) const { return Slot(editor).window != nullptr; }

// A closed editor counts as unmodified.
bool ProjectForm::Modified(Editor editor) const {
    const EditorSlot& slot = Slot(editor);
    return slot.window && slot.modified && slot.modified(*slot.window);
}

// Closes the other two editors before it shows the wanted one, then either raises the existing
// window or makes, binds and registers a new one. Returns null only for a slot without a make
// function.
QWidget* ProjectForm::RequireForm(Editor editor) {
    EditorSlot& slot = Slot(editor);
    if (!slot.make) return nullptr;
    for (Editor other : {Editor::Equation, Editor::Plot, Editor::Subdomain})
        if (other != editor) CloseForm(other);
    if (slot.window) {
        slot.window->raise();
        slot.window->activateWindow();
    } else {
        QWidget* window = slot.make(*this);
        // Stored before binding, so code reached from bind already sees this editor as open.
        slot.window = window;
        slot.bind(*window, this);
        window->installEventFilter(this);
        window->show();
        window->raise();
        window->activateWindow();
        isolation_.Add(window);
    }
    // Going from the equation editor to the plot editor raises EditorOpenChanged twice: closing
    // the first leaves none open and sets false, and this call sets true again. If the wanted
    // editor was already open, nothing is raised.
    SetEditorOpen(true);
    return slot.window;
}

void ProjectForm::Activate(Editor editor) {
    if (QWidget* window = RequireForm(editor)) Slot(editor).activate(*window);
}

void ProjectForm::Close(Editor editor) { CloseForm(editor); }

// Closes an editor on the form's own initiative; FormClosed handles a window that is already
// hidden. Does nothing if the editor is not open.
void ProjectForm::CloseForm(Editor editor) {
    EditorSlot& slot = Slot(editor);
    if (!slot.window) return;
    QPointer<QWidget> window = slot.window;
    // Forgotten first: the hide below is ours, not the user's.
    slot.window = nullptr;
    isolation_.Remove(window);
    // Only the window's own isolation ends: a popup open over it keeps its.
    isolation_.Release(window.data());
    // Unbound while the widget still exists, since the deletion below is deferred and the editor
    // must not keep the form until then.
    slot.bind(*window, nullptr);
    window->removeEventFilter(this);
    window->hide();
    // Deferred, because the call may come from a handler running inside this very window.
    window->deleteLater();
    SetEditorOpen(IsOpen(Editor::Equation) || IsOpen(Editor::Plot) || IsOpen(Editor::Subdomain));
}

// Runs from eventFilter during the window's own hide event, so it neither hides the window again
// nor deletes it at once: Qt is still delivering an event to it.
void ProjectForm::FormClosed(Editor editor) {
    EditorSlot& slot = Slot(editor);
    if (!slot.window) return;
    QPointer<QWidget> window = slot.window;
    slot.window = nullptr;
    isolation_.Remove(window);
    isolation_.Release(window.data());
    window->removeEventFilter(this);
    slot.bind(*window, nullptr);
    window->deleteLater();
    SetEditorOpen(IsOpen(Editor::Equation) || IsOpen(Editor::Plot) || IsOpen(Editor::Subdomain));
}

void ProjectForm::CloseAllForms() {
    for (Editor editor : {Editor::Equation, Editor::Plot, Editor::Subdomain}) CloseForm(editor);
}

// Raises the event only on a real change, so callers may set the same value repeatedly.
void ProjectForm::SetEditorOpen(bool value) {
    if (editorOpen_ == value) return;
    editorOpen_ = value;
    EditorOpenChanged.Raise();
}

// Picks the editor from the selected element: variables go to the equation editor, charts to the
// plot editor. Selecting a stock while the plot editor is open therefore closes that one and opens
// the equation editor. For any other element the editor already open is activated again, and with
// neither open nothing happens.
void ProjectForm::DocumentEditorCalled() {
    const Shell::DocumentElement& e = documents_->SelectedElement();
    Diagrams::Graphs::Node* node = e.As<Diagrams::Graphs::Node>();
    // Besides the listed kinds, a node counts as a variable when the equation monitor finds a
    // variable model for it. The null test on node comes first because the selection need not be a
    // node.
    const bool variable = e.As<SFM::StockNodeEntity>() || e.As<SFM::RateNodeEntity>() ||
                          e.As<SFM::AuxiliaryNodeEntity>() || e.As<Diagrams::Nodes::VariableNode>() ||
                          (node && Editors::EquationMonitor::VariableModelOf(node));
    const bool chart = e.As<Charts::PlotModel>() || e.As<Charts::PlotModelProvider>() ||
                       (node && dynamic_cast<Charts::PlotModel*>(node));
    if (variable)
        Activate(Editor::Equation);
    else if (chart)
        Activate(Editor::Plot);
    else if (IsOpen(Editor::Equation))
        Activate(Editor::Equation);
    else if (IsOpen(Editor::Plot))
        Activate(Editor::Plot);
}

// Refuses a new name that the syntax registry maps to any code but Custom. It never sets
// acceptance to true, so a refusal by another subscriber stands.
void ProjectForm::AdapterProbing(Names::Adapters::AdapterProbeArgs& args) {
    if (Lang::Syntacsis::SyntacticNameRegistry::ToCode(args.NewName().Text()) !=
        Lang::Syntacsis::SyntacticNameCode::Custom)
        args.SetIsAccepted(false);
}

// --- Tear-down -------------------------------------------------------------------------

void ProjectForm::TearDown(std::chrono::milliseconds bound) {
    if (tornDown_) return;
    // Set before the work, so a repeated or nested call returns at once and QueryClose lets the
    // window go.
    tornDown_ = true;
    // The run is stopped before anything it might use is taken apart. If it does not end within
    // the bound, the tear-down reports that and continues.
    if (!simulation_->Shutdown(bound))
        std::cerr << "Corvanta: a run did not end within the shutdown bound; its results are dropped.\n";
    CloseAllForms();
    popup_.SetIsOpen(false);
    // The buffer is reached through a shared instance, not owned by the form, so its content would
    // otherwise outlast the project.
    Diagrams::Controls::DiagramBuffer::Instance().Clear();
    // The history is emptied while the project its actions worked on still exists.
    logger_.Clear();
    DetachViews();
    // The table lets go of the graphs before the project that holds them is disposed of.
    documents_->SetGraphs(nullptr);
    if (Projects::ModelSolution* solution = Solution()) solution->GetSolution().ResultSystem().Deactivate();
    project_->Dispose();
}

}  // namespace Corvanta::App
