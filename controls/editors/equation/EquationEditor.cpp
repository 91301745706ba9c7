/*
 * Resolves the document table's selected element to a stock, rate or auxiliary and spreads it over
 * panes that hold the user's edits. The monitor raises separate events for the node, its names and
 * its expression; the editor passes each on to panes and stubs, or passes empty values when it is
 * not visible. In the other direction, the panes' Modified states are merged into one flag, which
 * a suspension count holds back during synchronisation, apply and reset, while their Active states
 * choose the tabs and the pane or stub shown. Apply writes the modified panes inside one logged
 * operation. The surrounding window ties monitoring, isolation and closing to that merged flag.
 */
#include "controls/editors/equation/EquationEditor.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

#include "basis/actions/ActionLogger.h"
#include "basis/actions/ActionOperator.h"
#include "basis/base/Guarded.h"
#include "basis/names/NamePath.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/project/LoggingProject.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

using Ui::Guard;
using Ui::Tr;

// A null node fails all three casts and so counts as not editable, which lets the callers pass
// cast results on without a check of their own.
bool IsEditable(const VariableNode* node) {
    return dynamic_cast<const SFM::StockNodeEntity*>(node) || dynamic_cast<const SFM::RateNodeEntity*>(node) ||
           dynamic_cast<const SFM::AuxiliaryNodeEntity*>(node);
}

VariableNode* Editable(VariableNode* node) { return IsEditable(node) ? node : nullptr; }

// A missing provider, a provider without a model and a model of another kind all end as null.
VariableNode* FromProvider(const Diagrams::Nodes::VariableModelProvider* provider) {
    if (!provider) return nullptr;
    return Editable(dynamic_cast<VariableNode*>(provider->GetVariableModel()));
}

}  // namespace

// ---- EquationMonitor ----

EquationMonitor::~EquationMonitor() {
    // Disposed here and not left to the base destructor, because by then a virtual call would no
    // longer reach this class's Synch.
    Dispose();
    Unhook();
}

// The node itself is tried before what it provides, so a stock, rate or auxiliary stands for
// itself. The second cast goes sideways, from the node to an interface the same object may
// implement.
VariableNode* EquationMonitor::VariableModelOf(Diagrams::Graphs::Node* node) {
    if (auto* variable = Editable(dynamic_cast<VariableNode*>(node))) return variable;
    return FromProvider(dynamic_cast<Diagrams::Nodes::VariableModelProvider*>(node));
}

// The model starts as null, so without a table or with monitoring off a run clears the current
// node, including one put in front by Show.
void EquationMonitor::Synch() {
    VariableNode* model = nullptr;
    if (Shell::DocumentTable* table = GetDocumentTable(); table && IsMonitoring()) {
        const Shell::DocumentElement& e = table->SelectedElement();
        // The tests run from the concrete entity types to the general ones. The first three
        // results need no filter, whereas a VariableNode, a diagram node or a provider may stand
        // for another kind of variable and goes through Editable on its way.
        if (auto* stock = e.As<SFM::StockNodeEntity>())
            model = stock;
        else if (auto* rate = e.As<SFM::RateNodeEntity>())
            model = rate;
        else if (auto* auxiliary = e.As<SFM::AuxiliaryNodeEntity>())
            model = auxiliary;
        else if (auto* variable = e.As<VariableNode>())
            model = Editable(variable);
        else if (auto* node = e.As<Diagrams::Graphs::Node>())
            model = VariableModelOf(node);
        else if (auto* provider = e.As<Diagrams::Nodes::VariableModelProvider>())
            model = FromProvider(provider);
    }
    SetVariableModel(model);
}

void EquationMonitor::SetVariableModel(VariableNode* node) {
    // Filtered before the comparison, so a node of another kind acts like null: it clears the
    // current model, or changes nothing if there is none.
    node = Editable(node);
    if (node == model_) return;
    Unhook();
    model_ = node;
    Hook();
    // The texts are refreshed before VariableModelChanged is raised, so its listeners read the
    // names and expression of the new node. The output and input events can therefore arrive
    // first, at a time when VariableModel() already returns the new node.
    SyncOutput();
    SyncInput();
    VariableModelChanged.Raise();
}

void EquationMonitor::Hook() {
    if (!model_) return;
    nodeSubscriptions_.push_back(model_->ExpressionChanged().Subscribe([this](auto&) { SyncInput(); }));
    nodeSubscriptions_.push_back(model_->ExpressionAliasChanged().Subscribe([this](auto&) { SyncOutput(); }));
    // The variable behind a node can be exchanged. The name subscription to the old one is dropped
    // before the exchange, and VariableChanged takes a new one and rebuilds the names.
    nodeSubscriptions_.push_back(model_->VariableChanging().Subscribe([this](auto&) { nameChanged_.Dispose(); }));
    nodeSubscriptions_.push_back(model_->VariableChanged().Subscribe([this](auto&) {
        HookVariable();
        SyncOutput();
    }));
    HookVariable();
}

// Can be called repeatedly: the previous subscription goes first, so one name change leads to one
// SyncOutput. A node without a variable ends up with no name subscription.
void EquationMonitor::HookVariable() {
    nameChanged_.Dispose();
    if (model_ && model_->Variable())
        nameChanged_ = model_->Variable()->NameChanged().Subscribe([this](auto&) { SyncOutput(); });
}

// Ends the subscriptions but leaves model_ and the texts as they are; SetVariableModel replaces
// them afterwards.
void EquationMonitor::Unhook() {
    nodeSubscriptions_.clear();
    nameChanged_.Dispose();
}

// Builds the four texts anew from the node. For a stock whose path ends in "Cash" the name is
// "Cash", the display "init (Cash)" and the placeholder "init (...)". A rate shows its expression
// alias if it has one, otherwise its name, with "..." as the placeholder. Without a node or a
// variable all four stay none.
void EquationMonitor::SyncOutput() {
    OptionalText placeholder, path, name, display;
    if (model_ && model_->Variable()) {
        const Names::NamePathPtr full = model_->Variable()->GetName();
        const bool stock = dynamic_cast<SFM::StockNodeEntity*>(model_) != nullptr;
        placeholder = stock ? "init (...)" : "...";
        path = Names::NamePath::ToString(full.get());
        // A null or empty path gives an empty string, not none, so name holds a value when the
        // stock case below dereferences it.
        name = full && full->Count() > 0 ? (*full)[full->Count() - 1].ToString() : std::string();
        if (stock)
            display = "init (" + *name + ")";
        else if (auto* rate = dynamic_cast<SFM::RateNodeEntity*>(model_); rate && rate->ExpressionAlias())
            display = *rate->ExpressionAlias();
        else
            display = name;
    }
    // All four are compared, because a change of alias alters only the display and a change
    // further up the path only the path. The fields are stored before the event, so listeners read
    // the new values.
    if (placeholder == placeholder_ && path == namePath_ && name == name_ && display == display_) return;
    placeholder_ = std::move(placeholder);
    namePath_ = std::move(path);
    name_ = std::move(name);
    display_ = std::move(display);
    VariableOutputChanged.Raise();
}

void EquationMonitor::SyncInput() {
    OptionalText input;
    // An empty expression is reported as none: going from "5" to "" raises the event once, and a
    // further change that leaves it empty raises nothing.
    if (model_ && !model_->Expression().empty()) input = model_->Expression();
    if (input == input_) return;
    input_ = std::move(input);
    VariableInputChanged.Raise();
}

// ---- EquationEditor ----


const Base::StringTable& EquationEditor::Texts() {
    static const Base::StringTable table("EquationEditor", {
        {"equationPaneText", "Equation", "Уравнение"},
        {"equationPaneStubText", "Equation", "Уравнение"},
        {"inflowPaneText", "Inflow", "Приток"},
        {"outflowPaneText", "Outflow", "Отток"},
        {"descrPaneText", "Description", "Описание"},
        {"descrPaneStubText", "Description", "Описание"},
        {"messageText", "Changing the equation...", "Изменение уравнения..."},
        {"okText", "OK", "OK"},
        {"cancelText", "Cancel", "Отмена"},
        {"applyText", "Apply", "Применить"},
        {"outOfDateText",
         "The stock's flows have changed since they were edited here: Apply writes these edits, Cancel reloads the "
         "stock's flows.",
         "Потоки накопителя изменились после начала правки: «Применить» запишет эти изменения, «Отмена» загрузит "
         "потоки накопителя."},
    });
    return table;
}

namespace {

// Adding the pane to a layout installed on the host makes the host its parent, which then deletes
// it.
QWidget* NewHost(QWidget* pane) {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    return host;
}

// The stack is handed back through the reference because the editor switches it later. The stub is
// in front at first, matching the stub captions the tabs are created with.
QWidget* NewStackHost(QWidget* pane, QWidget* stub, QStackedLayout*& stack) {
    auto* host = new QWidget;
    stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(pane);
    stack->addWidget(stub);
    stack->setCurrentWidget(stub);
    return host;
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list. equationHost_ and
// descriptionHost_ receive their stacks while equationTab_ and descriptionTab_ are initialised,
// which comes earlier; they must therefore have no initialiser of their own, since that would
// overwrite the pointer.
EquationEditor::EquationEditor(QWidget* parent)
    : QWidget(parent),
      tracking_(std::make_shared<Tracking>(*this)),
      equation_(new EquationPanel),
      inflow_(new InflowPanel),
      outflow_(new OutflowPanel),
      description_(new DescriptionPanel),
      equationStub_(new EquationPanelStub),
      descriptionStub_(new DescriptionPanelStub),
      tabs_(new QTabWidget),
      equationTab_(NewStackHost(equation_, equationStub_, equationHost_)),
      inflowTab_(NewHost(inflow_)),
      outflowTab_(NewHost(outflow_)),
      descriptionTab_(NewStackHost(description_, descriptionStub_, descriptionHost_)),
      ok_(new QPushButton(Tr(Texts(), "okText"))),
      cancel_(new QPushButton(Tr(Texts(), "cancelText"))),
      apply_(new QPushButton(Tr(Texts(), "applyText"))),
      message_(new QLabel) {
    // Tabs out of the control keep their pages alive with the editor.
    inflowTab_->setParent(this);
    outflowTab_->setParent(this);
    // As children outside any layout the two pages would otherwise appear on top of the editor
    // when it is shown.
    inflowTab_->hide();
    outflowTab_->hide();
    QFont header = tabs_->tabBar()->font();
    header.setPixelSize(13);
    tabs_->tabBar()->setFont(header);
    tabs_->addTab(equationTab_, Tr(Texts(), "equationPaneStubText"));
    tabs_->addTab(descriptionTab_, Tr(Texts(), "descrPaneStubText"));
    equationStub_->setEnabled(false);
    descriptionStub_->setEnabled(false);
    message_->setWordWrap(true);
    message_->hide();

    // Set by hand because SetModified acts on a change of the flag, and the flag starts as false.
    apply_->setEnabled(false);
    QHBoxLayout* buttons = EditorButtonRow({ok_, cancel_, apply_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    DiscriminantPanel* discriminant = equation_->Discriminant();
    // The draft goes from the equation pane to the other four, and the discriminant below takes
    // the opposite way, out of its panel to the rest. In both cases the source is left out of its
    // own list, so a value is not sent back to where it came from.
    connect(equation_, &ModelPanel::VariableDraftChanged, this, Guard([this, discriminant] {
                const OptionalText draft = equation_->VariableDraft();
                for (ModelPanel* pane : std::initializer_list<ModelPanel*>{discriminant, inflow_, outflow_, description_})
                    pane->SetVariableDraft(draft);
            }));
    connect(discriminant, &ModelPanel::VariableDiscriminantChanged, this, Guard([this, discriminant] {
                const OptionalText value = discriminant->VariableDiscriminant();
                for (ModelPanel* pane : std::initializer_list<ModelPanel*>{equation_, inflow_, outflow_, description_})
                    pane->SetVariableDiscriminant(value);
            }));
    for (ModelPanel* pane : Panes()) {
        connect(pane, &ModelPanel::ModifiedChanged, this, Guard([this] { RecomputeModified(); }));
        connect(pane, &ModelPanel::OutOfDateChanged, this, Guard([this] { ShowOutOfDate(); }));
    }
    connect(equation_, &ModelPanel::ActiveChanged, this, Guard([this] { FollowEquationActive(); }));
    connect(description_, &ModelPanel::ActiveChanged, this, Guard([this] { FollowDescriptionActive(); }));
    connect(inflow_, &ModelPanel::ActiveChanged, this, Guard([this] { FollowInflowActive(); }));
    connect(outflow_, &ModelPanel::ActiveChanged, this, Guard([this] { FollowOutflowActive(); }));

    subscriptions_.push_back(monitor_.VariableModelChanged.Subscribe([this] { SyncVariableModel(); }));
    // The title takes the full path from the monitor whether or not the editor is visible, while
    // the panes receive empty names when it is not.
    subscriptions_.push_back(monitor_.VariableOutputChanged.Subscribe([this] {
        SyncVariableOutput();
        SetTitle(QString::fromStdString(monitor_.NamePath().value_or(std::string())));
    }));
    subscriptions_.push_back(monitor_.VariableInputChanged.Subscribe([this] { SyncVariableInput(); }));

    ConnectEditorButtons(this, ok_, cancel_, apply_);
}

EquationEditor::~EquationEditor() {
    // Nothing that the panes do from here on changes Modified or reaches
    // this editor: they are destroyed after it.
    ++suspension_;
    for (ModelPanel* pane : Panes()) pane->disconnect(this);
    // The suspending and resuming records in the log share ownership of this object and may
    // outlive the editor, so it has to be told before the editor is gone.
    tracking_->Forget();
    subscriptions_.clear();
    monitor_.Dispose();
    // The panes let go of the node (and the flow copies of the stock) first.
    for (ModelPanel* pane : Panes()) pane->SetVariableModel(nullptr);
    // The subscriptions are already cleared, so the events raised by letting go of the node no
    // longer reach this editor.
    monitor_.SetVariableModel(nullptr);
}

DiscriminantPanel* EquationEditor::Discriminant() const { return equation_->Discriminant(); }

// The discriminant panel belongs to the equation pane but counts as a pane of its own, with its
// own Modified and out-of-date state. A new pane has to be added here and also to the explicit
// lists in the Sync methods, ApplyChanges and ResetChanges.
std::vector<ModelPanel*> EquationEditor::Panes() const {
    return {equation_, equation_->Discriminant(), inflow_, outflow_, description_};
}

// While ProjectFormChanging is emitted, ProjectForm() still returns the old form. The old table is
// unbound before the pointer moves on, and ProjectFormChanged follows once the new table is bound.
void EquationEditor::SetProjectForm(Shell::IProjectForm* form) {
    if (form == form_) return;
    Q_EMIT ProjectFormChanging();
    if (form_) monitor_.SetDocumentTable(nullptr);
    form_ = form;
    if (form_) monitor_.SetDocumentTable(&form_->Documents());
    Q_EMIT ProjectFormChanged();
}

bool EquationEditor::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // The three Sync methods depend on OwnVisible, so a visibility event has to run them again:
    // hiding takes the node from the panes, showing gives it back from the monitor, which has kept
    // it.
    if (IsVisibilityEvent(*event)) Base::Guarded([&] { SyncEditor(); });
    return result;
}

void EquationEditor::SyncEditor() {
    SyncVariableModel();
    SyncVariableOutput();
    SyncVariableInput();
}

namespace {

// Gives the count back on every way out of a scope, an exception included. Scopes nest: with a
// second suspension inside ApplyChanges the count runs 1, 2, 1, 0, and Modified is recomputed at
// 0.
struct Suspended {
    explicit Suspended(EquationEditor& editor) : editor(editor) { editor.SuspendModification(); }
    ~Suspended() { editor.ResumeModification(); }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;
    EquationEditor& editor;
};

}  // namespace

// Giving a pane another node can change its Modified state along the way. Under the suspension
// these steps stay unseen, and the flag is worked out once, after the last pane has its node.
void EquationEditor::SyncVariableModel() {
    Suspended suspended(*this);
    VariableNode* model = OwnVisible(*this) ? monitor_.VariableModel() : nullptr;
    equationStub_->setEnabled(model != nullptr);
    descriptionStub_->setEnabled(model != nullptr);
    equation_->SetVariableModel(model);
    equation_->Discriminant()->SetVariableModel(model);
    equationStub_->SetVariableModel(model);
    inflow_->SetVariableModel(model);
    outflow_->SetVariableModel(model);
    description_->SetVariableModel(model);
    descriptionStub_->SetVariableModel(model);
}

void EquationEditor::SyncVariableOutput() {
    Editors::VariableOutput output;
    // When not visible, the output stays default constructed, and the panes are still called with
    // it so that they drop the previous names.
    if (OwnVisible(*this)) output = {monitor_.Placeholder(), monitor_.VariableName(), monitor_.DisplayName()};
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{equation_, equation_->Discriminant()})
        pane->SetVariableOutput(output);
    equationStub_->SetVariableOutput(output);
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{inflow_, outflow_, description_})
        pane->SetVariableOutput(output);
    descriptionStub_->SetVariableOutput(output);
}

void EquationEditor::SyncVariableInput() {
    const OptionalText input = OwnVisible(*this) ? monitor_.VariableInput() : std::nullopt;
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{equation_, equation_->Discriminant()})
        pane->SetVariableInput(input);
    equationStub_->SetVariableInput(input);
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{inflow_, outflow_, description_})
        pane->SetVariableInput(input);
    descriptionStub_->SetVariableInput(input);
}

void EquationEditor::ResumeModification() {
    // A call without a matching suspension leaves the count at 0 and merely recomputes.
    if (suspension_ > 0) --suspension_;
    if (suspension_ == 0) RecomputeModified();
}

void EquationEditor::RecomputeModified() {
    // Nothing is lost by returning here, since the flag is worked out from the panes' present
    // states when the last suspension ends.
    if (suspension_ != 0) return;
    bool any = false;
    for (ModelPanel* pane : Panes()) any = any || pane->Modified();
    SetModified(any);
}

void EquationEditor::SetModified(bool value) {
    if (value == modified_) return;
    modified_ = value;
    apply_->setEnabled(value);
    // The message depends on modified_ too, so it is refreshed after the flag is stored. The
    // signal comes last, when the flag, the Apply button and the message already agree.
    ShowOutOfDate();
    Q_EMIT ModifiedChanged();
}

void EquationEditor::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    Q_EMIT TitleChanged();
}

void EquationEditor::FollowEquationActive() {
    const bool active = equation_->Active();
    QWidget* shown = active ? static_cast<QWidget*>(equation_) : equationStub_;
    // The stack itself tells the current state, so a repeated signal without a real change leaves
    // both page and caption alone.
    if (equationHost_->currentWidget() == shown) return;
    equationHost_->setCurrentWidget(shown);
    tabs_->setTabText(tabs_->indexOf(equationTab_), Tr(Texts(), active ? "equationPaneText" : "equationPaneStubText"));
}

void EquationEditor::FollowDescriptionActive() {
    const bool active = description_->Active();
    QWidget* shown = active ? static_cast<QWidget*>(description_) : descriptionStub_;
    if (descriptionHost_->currentWidget() == shown) return;
    descriptionHost_->setCurrentWidget(shown);
    tabs_->setTabText(tabs_->indexOf(descriptionTab_), Tr(Texts(), active ? "descrPaneText" : "descrPaneStubText"));
}

void EquationEditor::FollowInflowActive() {
    const int at = tabs_->indexOf(inflowTab_);
    if (inflow_->Active()) {
        // Index 1 is directly after the Equation tab, so Inflow stands before Outflow whichever of
        // them appears first.
        if (at < 0) tabs_->insertTab(1, inflowTab_, Tr(Texts(), "inflowPaneText"));
    } else if (at >= 0) {
        // removeTab does not delete the page, so the pane stays in existence and the same page is
        // inserted again next time.
        tabs_->removeTab(at);
        inflowTab_->hide();
    }
}

void EquationEditor::FollowOutflowActive() {
    const int at = tabs_->indexOf(outflowTab_);
    if (outflow_->Active()) {
        // With Inflow present the order is Equation 0, Inflow 1, Outflow 2. Without it Outflow
        // takes 1 and moves to 2 if Inflow is inserted later.
        if (at < 0) tabs_->insertTab(tabs_->indexOf(inflowTab_) >= 0 ? 2 : 1, outflowTab_, Tr(Texts(), "outflowPaneText"));
    } else if (at >= 0) {
        tabs_->removeTab(at);
        outflowTab_->hide();
    }
}

QWidget* EquationEditor::ShownEquationPane() const { return equationHost_->currentWidget(); }
QWidget* EquationEditor::ShownDescriptionPane() const { return descriptionHost_->currentWidget(); }

void EquationEditor::ShowOutOfDate() {
    bool outOfDate = false;
    for (ModelPanel* pane : Panes()) outOfDate = outOfDate || pane->IsOutOfDate();
    // A stale copy without edits needs no warning, as there is nothing to apply or cancel. Either
    // half of the condition can change alone, hence the calls from both OutOfDateChanged and
    // SetModified.
    const bool show = outOfDate && modified_;
    message_->setText(show ? Tr(Texts(), "outOfDateText") : QString());
    message_->setVisible(show);
}

void EquationEditor::Activate() {
    VariableNode* model = monitor_.VariableModel();
    // For a variable with a lookup table the current tab stays as it is. Without a model the first
    // tab is still chosen, but no pane is activated.
    if (model && model->ExpressionTable()) return;
    tabs_->setCurrentIndex(0);
    if (model && equation_->Active()) equation_->Activate();
}

// Each pane's Modified is read just before its turn, so the writes of earlier panes may still
// influence it. The discriminant comes after the flow panes here, unlike in Panes(). Without a
// project form the panes write directly, with no operation around them.
void EquationEditor::ApplyChanges() {
    if (!modified_) return;
    // Declared before the operation and so destroyed after it: Modified is recomputed when the
    // operation has been completed or broken off.
    Suspended suspended(*this);
    Actions::ActionLogger* logger = form_ ? &form_->Logger() : nullptr;
    // An undo or redo replays the brackets itself: no operation of our own.
    const bool bracket = logger && !logger->IsReplaying();
    const std::string text = Texts().Text("messageText");
    std::optional<Actions::ActionOperator::Operation> operation;
    if (bracket) {
        operation.emplace(*logger, text);
        logger->Log(std::make_shared<Projects::ProjectEditorSuspending>(tracking_));
    }
    // A pane that throws breaks the operation off (the scope is left without
    // Complete), which takes back what the panes before it wrote.
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{equation_, inflow_, outflow_, equation_->Discriminant(),
                                                               description_})
        if (pane->Modified()) pane->ApplyChanges();
    if (bracket) {
        // Logged before Complete so that it belongs to the same operation as the suspending record
        // and the panes' changes.
        logger->Log(std::make_shared<Projects::ProjectEditorResuming>(tracking_));
        operation->Complete();
    }
}

// Opens no operation of its own. Modified stays true until the scope ends and then changes at most
// once, however many panes are reset.
void EquationEditor::ResetChanges() {
    if (!modified_) return;
    Suspended suspended(*this);
    for (ModelPanel* pane : std::initializer_list<ModelPanel*>{equation_, equation_->Discriminant(), inflow_, outflow_,
                                                               description_})
        if (pane->Modified()) pane->ResetChanges();
}

// ---- EquationForm ----

const Base::StringTable& EquationForm::Texts() {
    static const Base::StringTable table("EquationForm",
                                         {{"equationFormText", "Equation Editor", "Редактор уравнений"}});
    return table;
}

EquationForm::EquationForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::Tool), editor_(new EquationEditor) {
    // Off until the window is shown; showEvent turns it on through CheckEditorMonitoring.
    editor_->SetIsMonitoring(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    connect(editor_, &EquationEditor::OKCommand, this, Guard([this] { EditorCloseCommand(); }));
    connect(editor_, &EquationEditor::CancelCommand, this, Guard([this] { EditorCloseCommand(); }));
    connect(editor_, &EquationEditor::ModifiedChanged, this, Guard([this] { EditorModifiedChanged(); }));
    connect(editor_, &EquationEditor::TitleChanged, this, Guard([this] { EditorTitleChanged(); }));
    setWindowTitle(Tr(Texts(), "equationFormText"));
}

// The editor is a child and is destroyed after this body, so it is disconnected first to keep its
// signals from a half-destroyed window. A project form still bound here is dereferenced and must
// therefore exist; one that goes earlier has to be unbound with SetProjectForm(nullptr).
EquationForm::~EquationForm() {
    editor_->disconnect(this);
    if (Shell::IProjectForm* form = editor_->ProjectForm()) form->Isolation().Release(this);
}

void EquationForm::CheckEditorMonitoring() { editor_->SetIsMonitoring(isVisible() || editor_->Modified()); }

// A path "Cash" gives "Equation Editor: Cash"; an empty one leaves the bare caption without the
// colon.
void EquationForm::EditorTitleChanged() {
    QString title = Tr(Texts(), "equationFormText");
    if (!editor_->Title().isEmpty()) title += ": " + editor_->Title();
    setWindowTitle(title);
}

void EquationForm::EditorModifiedChanged() {
    if (Shell::IProjectForm* form = editor_->ProjectForm())
        form->Isolation().FollowEdits(this, editor_->Modified(),
                                      "Equation Editor: another window isolates the project window; "
                                      "the editor's edits are not isolated.");
    // Needed for a hidden window as well: once its edits are applied or reset, the last reason to
    // go on monitoring is gone.
    CheckEditorMonitoring();
}

void EquationForm::EditorCloseCommand() {
    ReturnToOwner(*this);
    // Hidden rather than closed: a closed window leaves the isolation's set.
    hide();
    // Set here because Activate leaves the tab alone for a variable with a lookup table, and the
    // next opening should start at the Equation tab.
    editor_->Tabs()->setCurrentIndex(0);
}

void EquationForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the base handler is skipped because the refusal
    // has to stand.
    if (HoldsItsEdits(*this, editor_->Modified())) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void EquationForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // They must not move the window back to the centre or change the tab.
    if (event->spontaneous()) return;
    CentreOnOwner(*this);
    Base::Guarded([&] {
        // Activate works on the monitor's current model, so monitoring is settled before it.
        CheckEditorMonitoring();
        editor_->Activate();
    });
}

void EquationForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    Base::Guarded([&] {
        // Qt sends this event after hiding, so isVisible() is already false and monitoring goes on
        // only if edits are held.
        CheckEditorMonitoring();
        editor_->Activate();
    });
}

}  // namespace Corvanta::Editors
