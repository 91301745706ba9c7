/*
 * Shows a row of icon buttons for the project window and keeps their enabling in step with the
 * form, its documents, log, isolation and simulation. The constructor builds the buttons once;
 * SetProjectForm then swaps the parts in the order teardown, assignment, setup. Change events lead
 * to the Adjust methods, which work out a group of buttons anew from the current parts. Every
 * click goes through Clicked, which checks the form and the isolation before passing the work to
 * the selected page, a command or a service.
 */
#include "app/window/ProjectToolbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include <mutex>
#include <utility>

#include "app/simulation/ProjectSimulation.h"
#include "app/window/ProjectHelp.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Guarded.h"
#include "controls/project/ProjectFile.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"

// The icons are resources of this static library, so they are registered by hand.
static void InitToolbarResources() { Q_INIT_RESOURCE(window); }

namespace Corvanta::App {

namespace {

// Ties a button to its picture and tool tip: image is the file name without extension, the same in
// the normal and the disabled folder, and key is looked up in Texts().
struct ButtonSpec {
    ProjectToolbar::Button button;
    const char* image;
    const char* key;
};

using B = ProjectToolbar::Button;
// The constructor makes one button per row. Each value used in Order or passed to Set needs a row
// here, as both look the button up without checking for a missing one. Print has a row but no
// place in Order, so it stays hidden.
constexpr ButtonSpec Specs[] = {
    {B::New, "New", "newText"},         {B::Open, "Open", "openText"},
    {B::SaveAll, "SaveAll", "saveAllText"}, {B::Cut, "Cut", "cutText"},
    {B::Copy, "Copy", "copyText"},      {B::Paste, "Paste", "pasteText"},
    {B::Delete, "Delete", "deleteText"}, {B::Undo, "Undo", "undoText"},
    {B::Redo, "Redo", "redoText"},      {B::ZoomIn, "ZoomIn", "zoomInText"},
    {B::ZoomOut, "ZoomOut", "zoomOutText"}, {B::Print, "Print", "printText"},
    {B::Feedback, "Feedback", "feedbackText"}, {B::Start, "Start", "startText"},
    {B::Stop, "Stop", "stopText"},
};

// The order from left to right. With the spacers, the groups are New to SaveAll, Cut to Delete,
// Undo and Redo, Start and Stop, the two zooms, and Feedback alone at the end.
constexpr B Order[] = {B::New, B::Open,  B::SaveAll, B::Cut,     B::Copy,   B::Paste, B::Delete,  B::Undo,
                       B::Redo, B::Start, B::Stop,   B::ZoomOut, B::ZoomIn, B::Feedback};
// The spacers stand after these.
constexpr B SpacerAfter[] = {B::SaveAll, B::Delete, B::Redo, B::Stop, B::ZoomIn};

// Loads four files for each icon: two modes, each at 24 and 48 pixels, the larger for high-density
// screens. For "New" the first path is ":/toolbar/ProjectToolBar24x24/New.png". Giving the
// disabled pictures explicitly keeps Qt from deriving a greyed one from the normal picture.
QIcon LoadIcon(const char* image) {
    QIcon icon;
    const QString name = QLatin1String(image);
    for (const auto& [folder, mode] : {std::pair{"ProjectToolBar24x24", QIcon::Normal},
                                       std::pair{"ProjectToolBar24x24Disabled", QIcon::Disabled}}) {
        const QString base = QStringLiteral(":/toolbar/%1/%2").arg(QLatin1String(folder), name);
        icon.addFile(base + QStringLiteral(".png"), QSize(24, 24), mode);
        icon.addFile(base + QStringLiteral("@2x.png"), QSize(48, 48), mode);
    }
    return icon;
}

}  // namespace

// Rows hold key, English and Russian text. Unlike the menu's table these carry no "_" marks,
// because they are shown as tool tips without passing through AccessText.
const Base::StringTable& ProjectToolbar::Texts() {
    static const Base::StringTable table("ProjectToolBar", {
        {"newText", "New", "Создать"},
        {"openText", "Open", "Открыть"},
        {"saveAllText", "Save All", "Сохранить все"},
        {"cutText", "Cut", "Вырезать"},
        {"copyText", "Copy", "Копировать"},
        {"pasteText", "Paste", "Вставить"},
        {"deleteText", "Delete", "Удалить"},
        {"undoText", "Undo", "Отменить действие"},
        {"redoText", "Redo", "Повторить"},
        {"zoomInText", "Zoom In", "Увеличить масштаб"},
        {"zoomOutText", "Zoom Out", "Уменьшить масштаб"},
        {"printText", "Print", "Печать"},
        {"feedbackText", "Feedback", "Написать отзыв"},
        {"startText", "Start Simulation", "Запустить имитацию"},
        {"stopText", "Stop Simulation", "Остановить имитацию"},
    });
    return table;
}

ProjectToolbar::ProjectToolbar(QWidget* parent) : QWidget(parent) {
    static std::once_flag once;
    // Must come before the first LoadIcon, whose paths lie in these resources. The flag makes it
    // happen once for all toolbars. The function it calls stands outside the namespace because
    // Q_INIT_RESOURCE can't be used inside one.
    std::call_once(once, [] { InitToolbarResources(); });
    for (const ButtonSpec& spec : Specs) {
        auto* button = new QToolButton(this);
        button->setIcon(LoadIcon(spec.image));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromStdString(Texts().Text(spec.key)));
        button->setAutoRaise(false);
        button->setStyleSheet(QStringLiteral("QToolButton { background: white; padding: 3px; }"));
        button->setEnabled(false);
        // Hidden until the loop over Order places it; a button left out of Order would otherwise
        // appear unplaced in the toolbar's corner.
        button->setVisible(false);
        const Button which = spec.button;
        // The button's identity is captured by value, so one method can serve all buttons. The
        // guard keeps exceptions from leaving the slot, which Qt does not support.
        connect(button, &QToolButton::clicked, this, [this, which] { Base::Guarded([&] { Clicked(which); }); });
        buttons_[spec.button] = button;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (B b : Order) {
        buttons_[b]->setVisible(true);
        layout->addWidget(buttons_[b]);
        for (B after : SpacerAfter)
            if (after == b) {
                // The gap is a label holding one space, so its width follows the font.
                auto* spacer = new QLabel(QStringLiteral(" "), this);
                spacer->setEnabled(false);
                layout->addWidget(spacer);
            }
    }
    // Takes up the spare width, keeping the buttons together on the left.
    layout->addStretch(1);
    AdjustToDocuments();
}

ProjectToolbar::~ProjectToolbar() { OnProjectFormChanging(); }

// The editor windows and createDiagram are not compared, as no button uses them. The parts are
// plain pointers and must outlive their stay here.
void ProjectToolbar::SetProjectForm(const ProjectParts& parts) {
    if (parts.form == parts_.form && parts.file == parts_.file && parts.help == parts_.help &&
        parts.simulation == parts_.simulation && parts.undo == parts_.undo && parts.redo == parts_.redo)
        return;
    OnProjectFormChanging();
    parts_ = parts;
    OnProjectFormChanged();
}

// The subscriptions go first, since some hang on events of commands that are about to be
// destroyed. undo_ and redo_ may point into commands_, so they are reset before it is cleared.
void ProjectToolbar::OnProjectFormChanging() {
    subscriptions_.clear();
    undo_ = redo_ = nullptr;
    commands_.clear();
    ProjectFormChanging.Raise();
}

void ProjectToolbar::OnProjectFormChanged() {
    if (Shell::IProjectForm* form = parts_.form) {
        auto& documents = form->Documents();
        auto& logger = form->Logger();
        auto& isolation = form->Isolation();
        auto own = [this](std::unique_ptr<Base::ICommand> command) -> Base::ICommand& {
            commands_.push_back(std::move(command));
            return *commands_.back();
        };
        // The window's command is preferred, so that toolbar and key bindings share one. Otherwise
        // the toolbar makes a history command and an isolating wrapper around it; both are kept in
        // commands_, as the wrapper needs the inner one alive.
        undo_ = parts_.undo;
        if (!undo_)
            undo_ = &own(std::make_unique<IsolatedCommand>(
                isolation, own(std::make_unique<HistoryCommand>(HistoryCommand::Direction::Undo, logger, documents))));
        redo_ = parts_.redo;
        if (!redo_)
            redo_ = &own(std::make_unique<IsolatedCommand>(
                isolation, own(std::make_unique<HistoryCommand>(HistoryCommand::Direction::Redo, logger, documents))));
        // The commands raise on the log's and the table's undo and redo
        // changes and on the isolator, so these two cover all of them.
        subscriptions_.push_back(undo_->CanExecuteChanged().Subscribe([this] { AdjustHistory(); }));
        subscriptions_.push_back(redo_->CanExecuteChanged().Subscribe([this] { AdjustHistory(); }));
        subscriptions_.push_back(logger.ModifiedChanged([this](Actions::ActionLogger&) { AdjustFile(); }));
        // All seven events share one handler, because AdjustDocuments sets the whole group from
        // the current state and needs no word of which one changed.
        for (Base::Event<>* e : {&documents.CanScaleUpChanged, &documents.CanScaleDownChanged, &documents.CanPrintChanged,
                                 &documents.CanCutChanged, &documents.CanCopyChanged, &documents.CanPasteChanged,
                                 &documents.CanDeleteChanged})
            subscriptions_.push_back(e->Subscribe([this] { AdjustDocuments(); }));
        subscriptions_.push_back(isolation.IsolatorChanged.Subscribe([this] { AdjustIsolated(); }));
    }
    if (parts_.simulation)
        subscriptions_.push_back(parts_.simulation->CanChanged(ProjectSimulation::Command::Stop).Subscribe(
            [this](ProjectSimulation&) { AdjustSimulation(); }));
    AdjustToDocuments();
    ProjectFormChanged.Raise();
}

void ProjectToolbar::Set(Button button, bool on) { buttons_.at(button)->setEnabled(on); }

bool ProjectToolbar::Isolated() const { return parts_.form && parts_.form->Isolation().Isolator() != nullptr; }

bool ProjectToolbar::Editable() const { return parts_.form && parts_.form->Documents().NonEditableCount() == 0; }

// Brings every button up to date, with Start and Stop reached through AdjustIsolated.
void ProjectToolbar::AdjustToDocuments() {
    AdjustFile();
    AdjustDocuments();
    AdjustHistory();
    AdjustIsolated();
}

void ProjectToolbar::AdjustIsolated() {
    const bool bound = parts_.form != nullptr;
    Set(B::New, bound && !Isolated());
    Set(B::Open, bound && !Isolated());
    Set(B::Feedback, bound);
    AdjustSimulation();
    // Disables the toolbar as a whole during isolation. Qt remembers each button's own state
    // underneath, so updates made meanwhile take effect when the toolbar is enabled again.
    setEnabled(!Isolated());
}

// Start and Stop are never on together: Start needs CanStop() to be false and Stop needs it to be
// true. Without a form both are off.
void ProjectToolbar::AdjustSimulation() {
    const bool bound = parts_.form != nullptr;
    const bool canStop = parts_.simulation && parts_.simulation->CanStop();
    Set(B::Start, bound && !Isolated() && !canStop);
    Set(B::Stop, bound && canStop);
}

// Follows the log's modified state, so it goes off once there is nothing to save, while the menu's
// Save item needs only a file service and a form.
void ProjectToolbar::AdjustFile() { Set(B::SaveAll, parts_.form && parts_.form->Logger().Modified()); }

// The pointers are null while no form is set, which leaves both buttons off.
void ProjectToolbar::AdjustHistory() {
    Set(B::Undo, undo_ && undo_->CanExecute());
    Set(B::Redo, redo_ && redo_->CanExecute());
}

// A null table, meaning no form, turns the whole group off. Any non-editable document does the
// same, even if the table reports that it can cut or zoom.
void ProjectToolbar::AdjustDocuments() {
    const Shell::DocumentTable* d = parts_.form ? &parts_.form->Documents() : nullptr;
    const bool editable = Editable();
    Set(B::Cut, d && d->CanCut() && editable);
    Set(B::Copy, d && d->CanCopy() && editable);
    Set(B::Paste, d && d->CanPaste() && editable);
    Set(B::Delete, d && d->CanDelete() && editable);
    Set(B::ZoomIn, d && d->CanScaleUp() && editable);
    Set(B::ZoomOut, d && d->CanScaleDown() && editable);
    Set(B::Print, d && d->CanPrint() && editable);
}

void ProjectToolbar::Clicked(Button button) {
    Shell::IProjectForm* form = parts_.form;
    // Without a form no button acts. Isolation turns away every button except Stop, which makes
    // its own check below.
    if (!form || (Isolated() && button != B::Stop)) return;
    // May be null when no document is selected, so each page action tests it first. The page is
    // then asked again whether it can act, as its state may have changed since the button was
    // enabled.
    Shell::DocumentPage* page = form->Documents().SelectedDocument();
    switch (button) {
        case B::New:
            if (parts_.file) parts_.file->New();
            break;
        case B::Open:
            if (parts_.file) parts_.file->Open();
            break;
        case B::SaveAll:
            if (parts_.file) parts_.file->Save();
            break;
        case B::Cut:
            if (page && page->CanCut()) page->Cut();
            break;
        case B::Copy:
            if (page && page->CanCopy()) page->Copy();
            break;
        case B::Paste:
            if (page && page->CanPaste()) page->Paste();
            break;
        case B::Delete:
            if (page && page->CanDelete()) page->Delete();
            break;
        case B::Undo:
            if (undo_) undo_->Execute();
            break;
        case B::Redo:
            if (redo_) redo_->Execute();
            break;
        case B::ZoomIn:
            if (page && page->CanScaleUp()) page->ScaleUp();
            break;
        case B::ZoomOut:
            if (page && page->CanScaleDown()) page->ScaleDown();
            break;
        case B::Print:
            break;
        case B::Feedback:
            if (parts_.help) parts_.help->SendFeedback();
            break;
        case B::Start:
            if (parts_.simulation) parts_.simulation->Launch();
            break;
        case B::Stop:
            if (parts_.simulation && parts_.simulation->CanStop()) parts_.simulation->StopSimulation();
            break;
    }
}

}  // namespace Corvanta::App
