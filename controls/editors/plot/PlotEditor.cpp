/*
 * Carries the chart selected in the document tabs through an editable copy and back again. The
 * monitor turns the table's selection into a plot model, and the editor answers its change event
 * by binding the copy and both panes to that model. The controls write into the copy, whose
 * modified state, joined with the panel's own flag, drives the Apply button and the window's
 * isolation. Applying synchronizes the copy, cancelling resets it. Rebinding, applying and
 * resetting run with modification suspended, so the combined state is worked out when the
 * outermost suspension ends.
 */
#include "controls/editors/plot/PlotEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>


#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "controls/editors/ParameterEditBox.h"
#include "controls/project/LoggingProject.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"
#include "diagrams/graph/Node.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

using Ui::Guard;

using Ui::Tr;

}  // namespace

// ---- PlotMonitor ----

void PlotMonitor::SetPlotModel(Charts::PlotModel* model) {
    // The early return compares pointers. PlotModelChanging goes out while PlotModel() still gives
    // the old chart, PlotModelChanged once it gives the new one.
    if (model == model_) return;
    PlotModelChanging.Raise();
    model_ = model;
    PlotModelChanged.Raise();
}

void PlotMonitor::Synch() {
    // Starting from null makes a missing table, switched-off monitoring and a selection of another
    // kind end alike: the current model is cleared.
    Charts::PlotModel* model = nullptr;
    if (Shell::DocumentTable* table = GetDocumentTable(); table && IsMonitoring()) {
        const Shell::DocumentElement& element = table->SelectedElement();
        // The first match wins, from the plot model itself to the object that supplies one. The
        // node branch needs the dynamic_cast because a node may be something other than a chart,
        // and then the result is null.
        if (auto* plot = element.As<Charts::PlotModel>())
            model = plot;
        else if (auto* provider = element.As<Charts::PlotModelProvider>())
            model = provider->GetPlotModel();
        else if (auto* node = element.As<Diagrams::Graphs::Node>())
            model = dynamic_cast<Charts::PlotModel*>(node);
    }
    SetPlotModel(model);
}

// ---- PlotPanel ----

void PlotPanel::SetProjectForm(Shell::IProjectForm* form) {
    // Like the two setters below, this stores the value, calls the hook and then emits, so both
    // the hook and the receivers read the new value. A subclass has updated itself by the time the
    // signal goes out.
    if (form == form_) return;
    form_ = form;
    OnProjectFormChanged();
    Q_EMIT ProjectFormChanged();
}

void PlotPanel::SetPlotModel(Charts::PlotModel* model) {
    if (model == model_) return;
    model_ = model;
    // In ParameterPanel this hook recomputes Active, so ActiveChanged can reach the editor before
    // PlotModelChanged does.
    OnPlotModelChanged();
    Q_EMIT PlotModelChanged();
}

void PlotPanel::SetPlotProtoModel(Charts::GraphProtoModel* proto) {
    // Identity is what counts here. Changes inside the same copy pass unnoticed and reach the
    // controls through their own subscriptions.
    if (proto == proto_) return;
    proto_ = proto;
    OnPlotProtoModelChanged();
    Q_EMIT PlotProtoModelChanged();
}

void PlotPanel::SetModified(bool value) {
    if (value == modified_) return;
    modified_ = value;
    Q_EMIT ModifiedChanged();
}

void PlotPanel::SetActive(bool value) {
    // The editor swaps its panes on ActiveChanged, so an unchanged value must not emit.
    if (value == active_) return;
    active_ = value;
    Q_EMIT ActiveChanged();
}

// ---- PlotTypeBox ----

const Base::StringTable& PlotTypeBox::Texts() {
    static const Base::StringTable table("PlotTypeBox", {{"resultTypeText", "Result Type", "Тип результата"}});
    return table;
}

const std::vector<Charts::PlotType>& PlotTypeBox::Order() {
    using Charts::PlotType;
    // A kind left out of this list gets no entry. Show then finds index -1 and the box stays blank
    // for a chart of that kind.
    static const std::vector<PlotType> order = {
        PlotType::DeviationChart, PlotType::ExtremumChart,      PlotType::TimeSeries,
        PlotType::XYChart,        PlotType::Table,              PlotType::LastValueTable,
        PlotType::LastValueHistogram, PlotType::LastValueStats, PlotType::LastValues,
    };
    return order;
}

PlotTypeBox::PlotTypeBox(QWidget* parent) : QWidget(parent), box_(new QComboBox) {
    for (Charts::PlotType type : Order())
        box_->addItem(QString::fromStdString(Charts::PlotTypeConverter::ToDisplayString(type)),
                      static_cast<int>(type));
    // Qt selects the first entry when items are added to an empty combo box. Without this line the
    // box would show a kind before any chart is set.
    box_->setCurrentIndex(-1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr(Texts(), "resultTypeText")));
    layout->addWidget(box_);
    layout->addStretch(1);
    // Only the user's choice is written back, never the box's own changes.
    connect(box_, &QComboBox::activated, this, [this](int index) {
        Base::Guarded([&] {
            if (model_ && index >= 0)
                model_->SetPlotType(static_cast<Charts::PlotType>(box_->itemData(index).toInt()));
        });
    });
}

void PlotTypeBox::SetPlotModel(Charts::PlotModel* model) {
    if (model == model_) return;
    // The old subscription goes before the pointer changes, so the previous chart can no longer
    // refresh this box. The Show at the end fills the box at once instead of waiting for a change
    // event.
    typeChanged_.Dispose();
    model_ = model;
    if (model_) typeChanged_ = model_->PlotTypeChanged([this](Charts::PlotModel&) { Show(); });
    Show();
}

void PlotTypeBox::Show() {
    // setCurrentIndex does not emit activated, so showing the model's kind is not written back to
    // it.
    box_->setCurrentIndex(model_ ? box_->findData(static_cast<int>(model_->PlotType())) : -1);
}

// ---- PlotTitleBox ----

const Base::StringTable& PlotTitleBox::Texts() {
    static const Base::StringTable table("PlotTitleBox", {{"titleText", "Title", "Заголовок"}});
    return table;
}

PlotTitleBox::PlotTitleBox(QWidget* parent) : QWidget(parent), box_(new QLineEdit) {
    box_->setFixedWidth(300);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr(Texts(), "titleText")));
    layout->addWidget(box_);
    layout->addStretch(1);
    // Typed text only: showing a chart without a title must not give it "".
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Base::Guarded([&] {
            if (model_) model_->SetPlotTitle(text.toStdString());
        });
    });
}

void PlotTitleBox::SetPlotModel(Charts::PlotModel* model) {
    if (model == model_) return;
    titleChanged_.Dispose();
    model_ = model;
    if (model_) titleChanged_ = model_->PlotTitleChanged([this](Charts::PlotModel&) { Show(); });
    Show();
}

void PlotTitleBox::Show() {
    // No chart and a chart without a title both show as an empty box.
    const QString text = model_ && model_->PlotTitle() ? QString::fromStdString(*model_->PlotTitle()) : QString();
    // Typing comes back here through PlotTitleChanged, and setText moves the caret to the end.
    // Typing "b" inside "ac" makes both the title and the box "abc"; the texts match, so the caret
    // stays after the "b".
    if (box_->text() != text) box_->setText(text);
}

// ---- ParameterPanel ----

ParameterPanel::ParameterPanel(QWidget* parent)
    : PlotPanel(parent), type_(new PlotTypeBox), title_(new PlotTitleBox), parameters_(new ParameterEditBox) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(type_);
    layout->addSpacing(8);
    layout->addWidget(title_);
    layout->addSpacing(8);
    layout->addWidget(parameters_);
    layout->addStretch(1);
}

void ParameterPanel::OnPlotModelChanged() { Recompute(); }

void ParameterPanel::OnPlotProtoModelChanged() {
    // The controls are given the copy and not the chart from PlotModel(), so their edits stay in
    // the copy until it is synchronized. A null copy detaches all three.
    Charts::GraphProtoModel* proto = PlotProtoModel();
    type_->SetPlotModel(proto);
    title_->SetPlotModel(proto);
    parameters_->SetParameters(proto ? &proto->PlottedParameters() : nullptr);
    Recompute();
}

// Both are required. The editor sets the copy once and keeps it until its destructor, so in use
// the chart decides which pane shows.
void ParameterPanel::Recompute() { SetActive(PlotModel() != nullptr && PlotProtoModel() != nullptr); }

// ---- ParameterPanelStub ----

const Base::StringTable& ParameterPanelStub::Texts() {
    static const Base::StringTable table(
        "ParameterPanelStub",
        {{"noSelectedGraphText", "No selected result chart", "Не выбран элемент для вывода результатов"}});
    return table;
}

ParameterPanelStub::ParameterPanelStub(QWidget* parent)
    : PlotPanel(parent), label_(new QLabel(Tr(Texts(), "noSelectedGraphText"))) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// ---- PlotEditor ----


const Base::StringTable& PlotEditor::Texts() {
    static const Base::StringTable table("PlotEditor", {
        {"okText", "OK", "OK"},
        {"cancelText", "Cancel", "Отмена"},
        {"applyText", "Apply", "Применить"},
        {"parameterPaneText", "Chart", "Вывод результата"},
        {"parameterPaneStubText", "Chart", "Вывод результата"},
        {"messageText", "Changing the graph...", "Изменение элемента вывода..."},
        {"outOfDateText", "The chart has changed since it was edited here: Apply writes these settings, Cancel reloads the chart's.",
         "Элемент вывода изменился после начала правки: «Применить» запишет эти настройки, «Отмена» загрузит настройки элемента."},
    });
    return table;
}

PlotEditor::PlotEditor(QWidget* parent)
    : QWidget(parent),
      tracking_(std::make_shared<Tracking>(*this)),
      panel_(new ParameterPanel),
      stub_(new ParameterPanelStub),
      tabs_(new QTabWidget),
      tabContent_(new QWidget),
      ok_(new QPushButton(Tr(Texts(), "okText"))),
      cancel_(new QPushButton(Tr(Texts(), "cancelText"))),
      apply_(new QPushButton(Tr(Texts(), "applyText"))),
      message_(new QLabel) {
    // Monitoring stays off until the window is shown; PlotForm switches it on from there.
    monitor_.SetIsMonitoring(false);
    auto* inner = new QVBoxLayout(tabContent_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(panel_, 1);
    inner->addWidget(stub_, 1);
    tabs_->addTab(tabContent_, Tr(Texts(), "parameterPaneStubText"));
    QFont header = tabs_->tabBar()->font();
    header.setPixelSize(13);
    tabs_->tabBar()->setFont(header);
    message_->setWordWrap(true);
    message_->hide();

    apply_->setEnabled(false);
    QHBoxLayout* buttons = EditorButtonRow({ok_, cancel_, apply_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    panel_->SetPlotProtoModel(&copy_);
    stub_->SetPlotProtoModel(&copy_);
    // Called by hand because the panel starts inactive and a copy without a chart leaves it so: no
    // ActiveChanged would arrive to hide the panel.
    ChoosePane();

    subscriptions_.push_back(monitor_.PlotModelChanged.Subscribe([this] { SyncPlotModel(); }));
    subscriptions_.push_back(copy_.ModifiedChanged([this](Charts::PlotProtoModel&) {
        // Changes that arrive during a suspension are skipped here and picked up by
        // ResumeModification.
        if (suspension_ == 0) SetModified(panel_->Modified() || copy_.Modified());
    }));
    subscriptions_.push_back(copy_.OutOfDateChanged([this](Charts::PlotProtoModel&) { ShowOutOfDate(); }));
    connect(panel_, &PlotPanel::ModifiedChanged, this, Guard([this] {
                if (suspension_ == 0) SetModified(panel_->Modified() || copy_.Modified());
            }));
    connect(panel_, &PlotPanel::ActiveChanged, this, Guard([this] { ChoosePane(); }));
    ConnectEditorButtons(this, ok_, cancel_, apply_);
}

PlotEditor::~PlotEditor() {
    // Logged actions share the tracking object, so it can outlive the editor. It has to drop the
    // editor before anything else is torn down.
    tracking_->Forget();
    // Dropped before the monitor and the copy are cleared, so their events no longer run
    // SyncPlotModel or ShowOutOfDate during destruction.
    subscriptions_.clear();
    monitor_.Dispose();
    // The copy lets go of the chart, and the panes of the copy, before they go.
    panel_->SetPlotProtoModel(nullptr);
    // The panes are child widgets, deleted by the QWidget destructor after the copy_ member is
    // gone. They must release it here or they would keep a dangling pointer.
    stub_->SetPlotProtoModel(nullptr);
    copy_.SetSyncPlotModel(nullptr);
}

void PlotEditor::SetProjectForm(Shell::IProjectForm* form) {
    if (form == form_) return;
    if (form_) {
        // The document table is detached first and attached last. A chart found in it therefore
        // meets the name adapters and the result system of its own form.
        monitor_.SetDocumentTable(nullptr);
        panel_->Parameters()->SetAdapterServer(nullptr);
        copy_.SetResultSystem(nullptr);
        panel_->SetProjectForm(nullptr);
        stub_->SetProjectForm(nullptr);
    }
    // At this point the old form's services are already detached, but ProjectForm() still returns
    // the old form.
    Q_EMIT ProjectFormChanging();
    form_ = form;
    if (form_) {
        panel_->SetProjectForm(form_);
        stub_->SetProjectForm(form_);
        panel_->Parameters()->SetAdapterServer(form_->NameAdapters());
        copy_.SetResultSystem(form_->ResultSystem());
        monitor_.SetDocumentTable(&form_->Documents());
    }
    Q_EMIT ProjectFormChanged();
}

void PlotEditor::SetIsMonitoring(bool value) {
    // The copy switches first, so a chart change raised by the monitor finds it in its new state.
    copy_.SetIsActive(value);
    monitor_.SetIsMonitoring(value);
}

void PlotEditor::Activate() { tabs_->setCurrentIndex(0); }

bool PlotEditor::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // Visibility decides in SyncPlotModel whether a chart is bound at all, so the binding is
    // redone when it changes.
    if (IsVisibilityEvent(*event)) Base::Guarded([&] { SyncPlotModel(); });
    return result;
}

void PlotEditor::SyncPlotModel() {
    // Rebinding can flip the copy's modified state several times. The local Resume object ends the
    // suspension on every way out, including an exception.
    SuspendModification();
    struct Resume {
        PlotEditor* editor;
        ~Resume() { editor->ResumeModification(); }
    } resume{this};
    Charts::PlotModel* model = monitor_.PlotModel();
    if (OwnVisible(*this) && model) {
        // The copy takes the chart before the panel turns active, so the pane appears with its
        // contents loaded. The other branch goes the opposite way: the panel is deactivated before
        // the copy is emptied.
        copy_.SetSyncPlotModel(model);
        stub_->setEnabled(true);
        panel_->SetPlotModel(model);
        stub_->SetPlotModel(model);
    } else {
        stub_->setEnabled(false);
        panel_->SetPlotModel(nullptr);
        stub_->SetPlotModel(nullptr);
        copy_.SetSyncPlotModel(nullptr);
    }
}

void PlotEditor::ResumeModification() {
    // Suspensions nest: from 2, the first call leaves 1 and recomputes nothing, the second reaches
    // 0 and does. A call at 0 does not go negative but still recomputes.
    if (suspension_ > 0) --suspension_;
    if (suspension_ == 0) SetModified(panel_->Modified() || copy_.Modified());
}

void PlotEditor::SetModified(bool value) {
    if (value == modified_) return;
    modified_ = value;
    apply_->setEnabled(value);
    ShowOutOfDate();
    Q_EMIT ModifiedChanged();
}

void PlotEditor::ChoosePane() {
    const bool active = panel_->Active();
    panel_->setVisible(active);
    stub_->setVisible(!active);
    tabs_->setTabText(0, Tr(Texts(), active ? "parameterPaneText" : "parameterPaneStubText"));
}

// The cast gives both branches a common type; the two pane classes are siblings, and their
// pointers do not convert to each other.
QWidget* PlotEditor::ShownPane() const { return panel_->Active() ? static_cast<QWidget*>(panel_) : stub_; }

void PlotEditor::ShowOutOfDate() {
    const bool show = copy_.IsOutOfDate();
    message_->setText(show ? Tr(Texts(), "outOfDateText") : QString());
    message_->setVisible(show);
}

void PlotEditor::ApplyChanges() {
    // With nothing modified the call ends here, so no empty undo step is recorded.
    if (!modified_) return;
    SuspendModification();
    struct Resume {
        PlotEditor* editor;
        ~Resume() { editor->ResumeModification(); }
    } resume{this};
    Actions::ActionLogger* logger = form_ ? &form_->Logger() : nullptr;
    const std::string text = Texts().Text("messageText");
    if (logger && logger->IsRecording()) {
        Actions::ActionOperator::Operation operation(*logger, text);
        // The suspending and resuming entries enclose whatever Synchronize logs, all within one
        // operation. If Synchronize throws, the operation is destroyed without Complete.
        logger->Log(std::make_shared<Projects::ProjectEditorSuspending>(tracking_));
        panel_->SetModified(false);
        // Modified may come from the panel's flag alone, in which case the copy has nothing to
        // write.
        if (copy_.Modified()) copy_.Synchronize();
        logger->Log(std::make_shared<Projects::ProjectEditorResuming>(tracking_));
        operation.Complete();
    } else {
        panel_->SetModified(false);
        if (copy_.Modified()) copy_.Synchronize();
    }
}

void PlotEditor::ResetChanges() {
    if (!modified_) return;
    SuspendModification();
    struct Resume {
        PlotEditor* editor;
        ~Resume() { editor->ResumeModification(); }
    } resume{this};
    // No operation is opened here, since the reset changes the copy and not the chart.
    panel_->SetModified(false);
    if (copy_.Modified()) copy_.ResetUnmodified();
}

// ---- PlotForm ----

const Base::StringTable& PlotForm::Texts() {
    static const Base::StringTable table("PlotForm", {{"plotFormText", "Graph Editor", "Редактор вывода результатов"}});
    return table;
}

PlotForm::PlotForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::Tool), editor_(new PlotEditor) {
    setWindowTitle(Tr(Texts(), "plotFormText"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    connect(editor_, &PlotEditor::OKCommand, this, Guard([this] { Dismiss(); }));
    connect(editor_, &PlotEditor::CancelCommand, this, Guard([this] { Dismiss(); }));
    connect(editor_, &PlotEditor::ModifiedChanged, this, Guard([this] { OnModifiedChanged(); }));
}

PlotForm::~PlotForm() {
    // The editor is a child widget and still exists here; the QWidget destructor deletes it later.
    // The isolation must let go of this window before it is destroyed.
    if (Shell::IProjectForm* form = editor_->ProjectForm()) form->Isolation().Release(this);
}

void PlotForm::Dismiss() {
    ReturnToOwner(*this);
    // hide() sends no close event, so the check in closeEvent is not run. The form and its editor
    // remain for the next showing.
    hide();
}

void PlotForm::closeEvent(QCloseEvent* event) {
    if (HoldsItsEdits(*this, editor_->Modified())) {
        // An ignored close event keeps the window open. The return matters too, because the base
        // handler would accept the event.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void PlotForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimized
    // window. Centring then would move a window the user had placed elsewhere.
    if (!event->spontaneous()) {
        CentreOnOwner(*this);
        Base::Guarded([&] {
            UpdateMonitoring();
            editor_->Activate();
        });
    }
}

void PlotForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimizing is a spontaneous hide, so it leaves monitoring as it was.
    if (!event->spontaneous()) Base::Guarded([&] { UpdateMonitoring(); });
}

// A hidden window with unapplied edits goes on monitoring (false || true), which keeps the copy
// tied to its chart. Once the edits are gone, OnModifiedChanged calls this again and monitoring
// stops.
void PlotForm::UpdateMonitoring() { editor_->SetIsMonitoring(isVisible() || editor_->Modified()); }

void PlotForm::OnModifiedChanged() {
    UpdateMonitoring();
    if (Shell::IProjectForm* form = editor_->ProjectForm())
        form->Isolation().FollowEdits(this, editor_->Modified(),
                                      "Graph Editor: another window isolates the project window; "
                                      "the editor's edits are not isolated.");
}

}  // namespace Corvanta::Editors
