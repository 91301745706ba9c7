/*
 * Builds the six menus once with their items disabled, then ties them to whatever ProjectParts the
 * window supplies. A change of parts runs in a fixed order: OnProjectFormChanging drops bindings,
 * subscriptions and own commands, parts_ is replaced, and OnProjectFormChanged subscribes, binds
 * and refreshes. The Edit items act through CommandBinding objects made anew for each form, while
 * the handlers of the other menus are connected once and read parts_ again at each trigger. The
 * update methods work out enabling from parts_ alone, so they can run at any time after
 * construction, from change events or just before a menu opens.
 */
#include "app/window/ProjectMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "app/simulation/ProjectSimulation.h"
#include "app/window/ProjectHelp.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Guarded.h"
#include "controls/editors/SubdomainMenuItem.h"
#include "controls/project/ProjectFile.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::App {

using Editor = IEditorWindows::Editor;
using SimCommand = ProjectSimulation::Command;

namespace {

// Every item, shortcut and menu opening runs through the entry guard: what
// a command throws is shown in the window's popup, and the window lives on.
template <class Sender, class Signal, class F>
void ConnectGuarded(Sender* sender, Signal signal, QObject* context, F run) {
    // The context object ends the connection when it is destroyed, so a handler that captured the
    // menu bar can't run after it. The callable is moved into the connection's own lambda and
    // lives as long as the connection. Signal arguments, such as the checked flag of triggered,
    // are dropped.
    QObject::connect(sender, signal, context, [run = std::move(run)] { Base::Guarded(run); });
}

}  // namespace

// Works character by character, so every "_" is turned, not just the first: "Save _As..." gives
// "Save &As...", and "A&B" gives "A&&B". A text should therefore hold at most one "_". The input
// is read as UTF-8, which the Russian texts need.
QString AccessText(std::string_view text) {
    QString out;
    const QString in = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Replacing "_" keeps the length; only a doubled "&" adds a character, so the two spare places
    // cover two of them before the string has to grow.
    out.reserve(in.size() + 2);
    for (QChar c : in) {
        if (c == u'&')
            out += QStringLiteral("&&");
        else if (c == u'_')
            out += u'&';
        else
            out += c;
    }
    return out;
}

// Each row is a key, the English text and the Russian text, with "_" before the access letter. The
// keys are repeated as plain strings in the Create methods, so renaming one means changing both
// places. The table is built at the first call and shared by all menu bars.
const Base::StringTable& ProjectMenu::Texts() {
    static const Base::StringTable table("ProjectMenu", {
        {"fileText", "_File", "_Файл"},
        {"newText", "_New", "Соз_дать"},
        {"newModelText", "_Model", "_Модель"},
        {"newDiagramText", "_Diagram", "_Диаграмму"},
        {"openText", "_Open...", "_Открыть..."},
        {"saveAllText", "_Save", "_Сохранить"},
        {"saveAsText", "Save _As...", "Сохранить _как..."},
        {"exportText", "Export...", "Экспортировать..."},
        {"editText", "_Edit", "_Правка"},
        {"undoText", "_Undo", "_Отменить действие"},
        {"redoText", "_Redo", "_Повторить"},
        {"cutText", "Cu_t", "Вы_резать"},
        {"copyText", "_Copy", "_Копировать"},
        {"pasteText", "_Paste", "_Вставить"},
        {"deleteText", "_Delete", "_Удалить"},
        {"selectAllText", "Select _All", "Выбр_ать все"},
        {"viewText", "_View", "_Вид"},
        {"zoomOutText", "Zoom _Out", "У_меньшить масштаб"},
        {"zoomInText", "Zoom _In", "У_величить масштаб"},
        {"simulationText", "_Simulation", "_Имитация"},
        {"subdomainSpecsText", "Partial Simulation", "Частичное моделирование"},
        {"parameterText", "Simulation Specs...", "Параметры моделирования..."},
        {"startText", "Sta_rt", "_Запустить"},
        {"stopText", "S_top", "_Остановить"},
        {"exportApplicationText", "Export As .NET _Application...", "Экспортировать как _приложение .NET..."},
        {"windowText", "_Window", "_Окно"},
        {"equationEditorText", "_Equation Editor", "Редактор _уравнений"},
        {"plotEditorText", "_Graph Editor", "Редактор _вывода результатов"},
        {"helpText", "_Help", "_Справка"},
        {"topicText", "PDF Documentation", "Документация PDF"},
        {"feedbackText", "Send Feedback...", "Написать отзыв..."},
        {"aboutText", "About Corvanta", "О программе Corvanta"},
        {"generateText", "[DEBUG] _Generate...", "[DEBUG] _Сгенерировать..."},
        {"describeText", "[DEBUG] _Describe...", "[DEBUG] _Описать..."},
        {"subdomainEditorText", "_Sub-Model Editor", "Редактор под_моделей"},
    });
    return table;
}

// The order of the Create calls is the order of the menus on the bar. All six must have run before
// OnProjectFormChanged, because the update methods use the actions and subdomainItem_ without null
// checks. With parts_ still empty, that call leaves the items that depend on a part disabled.
ProjectMenu::ProjectMenu(QWidget* parent) : QMenuBar(parent) {
    CreateFileMenu();
    CreateEditMenu();
    CreateViewMenu();
    CreateSimulationMenu();
    CreateWindowMenu();
    CreateHelpMenu();
    OnProjectFormChanged();
}

// Runs the same teardown as a change of form while the members are still alive, so no subscription
// can call back into a half-destroyed menu. It also raises ProjectFormChanging one last time.
ProjectMenu::~ProjectMenu() { OnProjectFormChanging(); }

QMenu* ProjectMenu::AddMenu(const char* key) {
    QMenu* menu = addMenu(AccessText(Texts().Text(key)));
    // The tables hold no tool-tip texts, and Qt would show the item's own.
    menu->setToolTipsVisible(false);
    return menu;
}

// The action belongs to the menu bar unless an owner is given, since adding an action to a menu
// does not hand over ownership. That also keeps alive the items that are placed in no menu. It
// starts disabled and stays so until an update method or a binding enables it.
QAction* ProjectMenu::Item(const char* key, QObject* owner) {
    auto* action = new QAction(AccessText(Texts().Text(key)), owner ? owner : this);
    action->setEnabled(false);
    return action;
}

void ProjectMenu::CreateFileMenu() {
    fileMenu_ = AddMenu("fileText");
    // Refreshing on opening catches state with no subscription here, such as the count of
    // non-editable documents that Editable() reads. It is also the only moment at which the Export
    // item takes its current name.
    ConnectGuarded(fileMenu_, &QMenu::aboutToShow, this, [this] {
        FileMenuUpdate();
        ExportMenuOpening();
    });
    newMenu_ = fileMenu_->addMenu(AccessText(Texts().Text("newText")));
    newMenu_->setToolTipsVisible(false);
    newModel = Item("newModelText");
    newMenu_->addAction(newModel);
    newMenu_->addSeparator();
    newDiagram = Item("newDiagramText");
    newMenu_->addAction(newDiagram);
    open = Item("openText");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileMenu_->addAction(open);
    fileMenu_->addSeparator();
    save = Item("saveAllText");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fileMenu_->addAction(save);
    saveAs = Item("saveAsText");
    fileMenu_->addAction(saveAs);
    exportItem = Item("exportText");
    fileMenu_->addAction(exportItem);

    // The handlers check their part and the isolation again instead of relying on the enabled
    // state, which is only as fresh as the last update.
    ConnectGuarded(newModel, &QAction::triggered, this, [this] {
        if (parts_.file && !Isolated()) parts_.file->New();
    });
    ConnectGuarded(newDiagram, &QAction::triggered, this, [this] {
        if (parts_.createDiagram && !Isolated()) parts_.createDiagram();
    });
    // Ctrl+O and Ctrl+S reach these items while the bar is disabled, too.
    ConnectGuarded(open, &QAction::triggered, this, [this] {
        if (parts_.file && !Isolated()) parts_.file->Open();
    });
    // This isolation check is what stops Save while a popup is up, because FileMenuUpdate leaves
    // the item enabled then. The same holds for Save As below.
    ConnectGuarded(save, &QAction::triggered, this, [this] {
        if (parts_.file && !Isolated()) parts_.file->Save();
    });
    ConnectGuarded(saveAs, &QAction::triggered, this, [this] {
        if (parts_.file && !Isolated()) parts_.file->SaveAs();
    });
    ConnectGuarded(exportItem, &QAction::triggered, this, [this] {
        // Editable() is false without a form, and also while any document counts as non-editable,
        // so Export then does nothing.
        if (!parts_.form || !Editable()) return;
        // The page is looked up at the moment of the click, so the export follows the current
        // selection. No selected page, or one that can't export, means no action.
        if (auto* page = parts_.form->Documents().SelectedDocument(); page && page->CanExport())
            page->Export(*parts_.form);
    });
}

// No handlers are connected here: BindMenu attaches a command to each of these seven actions, and
// UnbindMenu takes it away again. The shortcuts stay on the actions across changes of form.
void ProjectMenu::CreateEditMenu() {
    editMenu_ = AddMenu("editText");
    undo = Item("undoText");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = Item("redoText");
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    cut = Item("cutText");
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    copy = Item("copyText");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    paste = Item("pasteText");
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    deleteItem = Item("deleteText");
    deleteItem->setShortcut(QKeySequence(Qt::Key_Delete));
    selectAll = Item("selectAllText");
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    editMenu_->addActions({undo, redo});
    editMenu_->addSeparator();
    editMenu_->addActions({cut, copy, paste, deleteItem});
    editMenu_->addSeparator();
    editMenu_->addAction(selectAll);
}

void ProjectMenu::CreateViewMenu() {
    viewMenu_ = AddMenu("viewText");
    zoomOut = Item("zoomOutText");
    zoomIn = Item("zoomInText");
    viewMenu_->addActions({zoomOut, zoomIn});
    // The zoom items run the document table's commands directly instead of through a binding,
    // because their enabling also depends on Editable(), which ViewMenuUpdate adds.
    ConnectGuarded(zoomOut, &QAction::triggered, this, [this] {
        if (parts_.form && Editable()) parts_.form->Documents().ScaleDownCommand().Execute();
    });
    ConnectGuarded(zoomIn, &QAction::triggered, this, [this] {
        if (parts_.form && Editable()) parts_.form->Documents().ScaleUpCommand().Execute();
    });
}

void ProjectMenu::CreateSimulationMenu() {
    simulationMenu_ = AddMenu("simulationText");
    ConnectGuarded(simulationMenu_, &QMenu::aboutToShow, this, [this] { SimulationMenuUpdate(); });
    // Adding an existing QMenu to another menu takes no ownership, so subdomainItem_ keeps the
    // object behind this submenu for the life of the bar. It must exist before the first
    // SimulationMenuUpdate, which passes it the form.
    subdomainItem_ = std::make_unique<Editors::SubdomainMenuItem>();
    QMenu* partial = subdomainItem_->Menu();
    partial->setTitle(AccessText(Texts().Text("subdomainSpecsText")));
    partial->setToolTipsVisible(false);
    partialSimulation = simulationMenu_->addMenu(partial);
    parameters = Item("parameterText");
    simulationMenu_->addAction(parameters);
    simulationMenu_->addSeparator();
    start = Item("startText");
    stop = Item("stopText");
    simulationMenu_->addActions({start, stop});
    simulationMenu_->addSeparator();
    exportApplication = Item("exportApplicationText");
    simulationMenu_->addAction(exportApplication);
    generate = Item("generateText");
    describe = Item("describeText");

    ConnectGuarded(parameters, &QAction::triggered, this, [this] {
        if (parts_.simulation) parts_.simulation->SetParameters();
    });
    // Start is refused while the window is isolated, but Stop below asks only CanStop(), so a
    // running simulation can be stopped during isolation as far as this handler is concerned.
    ConnectGuarded(start, &QAction::triggered, this, [this] {
        if (parts_.simulation && !Isolated()) parts_.simulation->Launch();
    });
    ConnectGuarded(stop, &QAction::triggered, this, [this] {
        if (parts_.simulation && parts_.simulation->CanStop()) parts_.simulation->StopSimulation();
    });
    ConnectGuarded(exportApplication, &QAction::triggered, this, [this] {
        if (parts_.simulation && parts_.simulation->CanExportApplication()) parts_.simulation->ExportApplication();
    });
    ConnectGuarded(generate, &QAction::triggered, this, [this] {
        if (parts_.simulation && parts_.simulation->CanGenerate()) parts_.simulation->Generate();
    });
    ConnectGuarded(describe, &QAction::triggered, this, [this] {
        if (parts_.simulation && parts_.simulation->CanDescribe()) parts_.simulation->Describe();
    });
}

void ProjectMenu::CreateWindowMenu() {
    windowMenu_ = AddMenu("windowText");
    // No event reports here that an editor window was opened or closed elsewhere, so the items are
    // brought up to date each time the menu opens.
    ConnectGuarded(windowMenu_, &QMenu::aboutToShow, this, [this] { WindowMenuUpdate(); });
    equationEditor = Item("equationEditorText");
    plotEditor = Item("plotEditorText");
    windowMenu_->addActions({equationEditor, plotEditor});
    subdomainEditor = Item("subdomainEditorText");
    // Qt flips the check mark itself on a trigger. ToggleEditor ends with WindowMenuUpdate, which
    // sets the mark back to whether the editor is really open.
    subdomainEditor->setCheckable(true);
    ConnectGuarded(equationEditor, &QAction::triggered, this, [this] { ToggleEditor(Editor::Equation); });
    ConnectGuarded(plotEditor, &QAction::triggered, this, [this] { ToggleEditor(Editor::Plot); });
    ConnectGuarded(subdomainEditor, &QAction::triggered, this, [this] { ToggleEditor(Editor::Subdomain); });
}

void ProjectMenu::CreateHelpMenu() {
    helpMenu_ = AddMenu("helpText");
    topic = Item("topicText");
    helpMenu_->addAction(topic);
    helpMenu_->addSeparator();
    feedback = Item("feedbackText");
    helpMenu_->addAction(feedback);
    helpMenu_->addSeparator();
    about = Item("aboutText");
    helpMenu_->addAction(about);
    ConnectGuarded(topic, &QAction::triggered, this, [this] {
        if (parts_.help) parts_.help->ShowHelp(parts_.help->ManualFileName());
    });
    ConnectGuarded(feedback, &QAction::triggered, this, [this] {
        if (parts_.help) parts_.help->SendFeedback();
    });
    ConnectGuarded(about, &QAction::triggered, this, [this] {
        if (parts_.help) parts_.help->ShowAbout();
    });
}

// The parts are held as plain pointers, so each must stay alive until it is replaced here or the
// menu bar is destroyed. Passing an empty ProjectParts releases them all and disables the items
// that need them.
void ProjectMenu::SetProjectForm(const ProjectParts& parts) {
    if (parts.form == parts_.form && parts.file == parts_.file && parts.help == parts_.help &&
        parts.simulation == parts_.simulation && parts.editors == parts_.editors && parts.undo == parts_.undo &&
        parts.redo == parts_.redo)
        return;
    // Listeners of ProjectFormChanging still see the old parts through Parts(), and those of
    // ProjectFormChanged see the new ones. The assignment must stay between the two calls for that
    // to hold.
    OnProjectFormChanging();
    parts_ = parts;
    OnProjectFormChanged();
}

// Takes down users before what they use: the bindings refer to commands, so they go before
// commands_ is cleared. Dropping the subscriptions early keeps change events from refreshing menus
// during the switch. It is harmless when nothing was bound, as on the first SetProjectForm.
void ProjectMenu::OnProjectFormChanging() {
    UnbindMenu();
    subscriptions_.clear();
    commands_.clear();
    if (subdomainItem_) subdomainItem_->SetProjectForm(nullptr);
    ProjectFormChanging.Raise();
}

// All subscriptions go into subscriptions_, so one clear ends them together at the next change.
// The form and the simulation are handled separately, since either may be missing.
void ProjectMenu::OnProjectFormChanged() {
    if (Shell::IProjectForm* form = parts_.form) {
        auto& documents = form->Documents();
        subscriptions_.push_back(form->Logger().ModifiedChanged([this](Actions::ActionLogger&) { FileMenuUpdate(); }));
        subscriptions_.push_back(documents.CanExportChanged.Subscribe([this] { FileMenuUpdate(); }));
        subscriptions_.push_back(documents.CanScaleDownChanged.Subscribe([this] { ViewMenuUpdate(); }));
        subscriptions_.push_back(documents.CanScaleUpChanged.Subscribe([this] { ViewMenuUpdate(); }));
        subscriptions_.push_back(form->Isolation().IsolatorChanged.Subscribe([this] { IsolationUpdate(); }));
    }
    // Stop's event also covers Start, whose enabling is the opposite of CanStop(). One handler
    // serves all four commands because SimulationMenuUpdate works out the whole menu anew.
    if (ProjectSimulation* simulation = parts_.simulation) {
        for (SimCommand c : {SimCommand::Stop, SimCommand::Generate, SimCommand::Describe,
                             SimCommand::ExportApplication})
            subscriptions_.push_back(
                simulation->CanChanged(c).Subscribe([this](ProjectSimulation&) { SimulationMenuUpdate(); }));
    }
    BindMenu();
    FileMenuUpdate();
    ViewMenuUpdate();
    SimulationMenuUpdate();
    WindowMenuUpdate();
    IsolationUpdate();
    // Send Feedback stays, between its two separators, even where no mail
    // can be written: the popup then says why.
    for (QAction* item : {topic, feedback, about}) item->setEnabled(parts_.help != nullptr);
    ProjectFormChanged.Raise();
}

// Gives each Edit action a command that respects isolation. When the window supplies undo and
// redo, commands_ ends up with 5 entries, one wrapper for each of the other items; when it
// supplies neither, undo and redo add a history command and a wrapper each, making 9. There are 7
// bindings either way. Without a form nothing is bound and the items stay disabled.
void ProjectMenu::BindMenu() {
    Shell::IProjectForm* form = parts_.form;
    if (!form) return;
    auto& documents = form->Documents();
    auto& isolation = form->Isolation();
    // The returned reference stays valid while the vector grows, since only the pointers move and
    // not the commands. This matters because a wrapper keeps using the inner command stored just
    // before it.
    auto own = [this](std::unique_ptr<Base::ICommand> command) -> Base::ICommand& {
        commands_.push_back(std::move(command));
        return *commands_.back();
    };
    auto isolated = [&](Base::ICommand& inner) -> Base::ICommand& {
        return own(std::make_unique<IsolatedCommand>(isolation, inner));
    };
    // The window's own command is bound as it is, without a wrapper, since it comes already
    // isolated. Sharing it keeps the menu, the toolbar and the shortcuts in step.
    Base::ICommand* undoCommand = parts_.undo;
    if (!undoCommand)
        undoCommand = &isolated(own(std::make_unique<HistoryCommand>(HistoryCommand::Direction::Undo,
                                                                     form->Logger(), documents)));
    Base::ICommand* redoCommand = parts_.redo;
    if (!redoCommand)
        redoCommand = &isolated(own(std::make_unique<HistoryCommand>(HistoryCommand::Direction::Redo,
                                                                     form->Logger(), documents)));
    const std::pair<QAction*, Base::ICommand*> bound[] = {
        {undo, undoCommand},
        {redo, redoCommand},
        {cut, &isolated(documents.CutCommand())},
        {copy, &isolated(documents.CopyCommand())},
        {paste, &isolated(documents.PasteCommand())},
        {deleteItem, &isolated(documents.DeleteCommand())},
        {selectAll, &isolated(documents.SelectAllCommand())},
    };
    for (const auto& [action, command] : bound)
        bindings_.push_back(std::make_unique<Shell::CommandBinding>(action, *command));
}

// With the bindings gone nothing else sets the enabled state of these actions, so they are
// disabled by hand; otherwise they would keep the last state of the old form.
void ProjectMenu::UnbindMenu() {
    bindings_.clear();
    for (QAction* action : {undo, redo, cut, copy, paste, deleteItem, selectAll})
        if (action) action->setEnabled(false);
}

// No form counts as not isolated, so Open and New can be enabled with only a file service present.
bool ProjectMenu::Isolated() const { return parts_.form && parts_.form->Isolation().Isolator() != nullptr; }

// No form counts as not editable, the opposite default to Isolated(), so whatever depends on it is
// off.
bool ProjectMenu::Editable() const { return parts_.form && parts_.form->Documents().NonEditableCount() == 0; }

// With a file service but no form, Open, New Model and Save As are on, while Save and Export are
// off. Save and Save As ignore isolation here and leave that check to their handlers.
void ProjectMenu::FileMenuUpdate() {
    const bool file = parts_.file != nullptr;
    open->setEnabled(file && !Isolated());
    newModel->setEnabled(file && !Isolated());
    newDiagram->setEnabled(bool(parts_.createDiagram) && !Isolated());
    save->setEnabled(file && parts_.form);
    saveAs->setEnabled(file);
    exportItem->setEnabled(parts_.form && parts_.form->Documents().CanExport() && Editable());
}

void ProjectMenu::ViewMenuUpdate() {
    zoomOut->setEnabled(parts_.form && parts_.form->Documents().CanScaleDown() && Editable());
    zoomIn->setEnabled(parts_.form && parts_.form->Documents().CanScaleUp() && Editable());
}

// While a simulation runs, CanStop() is true, so Stop is on and Start is off; once it ends, the
// two change places unless the window is isolated. Without a simulation both are off.
void ProjectMenu::SimulationMenuUpdate() {
    ProjectSimulation* simulation = parts_.simulation;
    const bool canStop = simulation && simulation->CanStop();
    start->setEnabled(simulation && !canStop && !Isolated());
    stop->setEnabled(canStop);
    parameters->setEnabled(simulation != nullptr);
    exportApplication->setEnabled(simulation && simulation->CanExportApplication());
    generate->setEnabled(simulation && simulation->CanGenerate());
    describe->setEnabled(simulation && simulation->CanDescribe());
    // Handing over the form on every update means the submenu also follows a change to no form.
    subdomainItem_->SetProjectForm(parts_.form);
}

void ProjectMenu::WindowMenuUpdate() {
    IEditorWindows* editors = parts_.editors;
    const bool bound = parts_.form && editors;
    // An open editor disables its item, so from the menu these two only open. The editors are
    // asked only when bound is true, which guards the null pointer.
    equationEditor->setEnabled(bound && !editors->IsOpen(Editor::Equation));
    plotEditor->setEnabled(bound && !editors->IsOpen(Editor::Plot));
    subdomainEditor->setEnabled(bound);
    subdomainEditor->setChecked(bound && editors->IsOpen(Editor::Subdomain));
}

// The selected document may supply its own name for the command; an empty one, or no form, falls
// back to the table text "Export...". Either goes through AccessText, so "_" in a supplied name
// also marks an access key.
void ProjectMenu::ExportMenuOpening() {
    std::string name;
    if (parts_.form) name = parts_.form->Documents().ExportName();
    exportItem->setText(AccessText(name.empty() ? Texts().Text("exportText") : name));
}

// The New submenu is enabled only here, so this must run on each change of isolator as well as
// after a change of form. The other menus' isolation rules are applied by the two updates.
void ProjectMenu::IsolationUpdate() {
    const bool free = !Isolated();
    newMenu_->setEnabled(free);
    FileMenuUpdate();
    SimulationMenuUpdate();
}

// Asks the editor windows for the real state instead of relying on the item's check mark, then
// refreshes the menu to match the result.
void ProjectMenu::ToggleEditor(Editor editor) {
    IEditorWindows* editors = parts_.editors;
    if (!parts_.form || !editors) return;
    if (editors->IsOpen(editor))
        editors->Close(editor);
    else
        editors->Activate(editor);
    WindowMenuUpdate();
}

}  // namespace Corvanta::App
