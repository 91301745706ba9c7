/*
 * Holds the panes that show and edit one variable: its equation, its inflows or outflows, and its
 * description, all over a shared base. The base's setters ignore an equal value and pass a new
 * model or output on to hooks, in which the panes subscribe to the node and refresh their
 * controls. Edits stay in a pane and raise its modified flag until ApplyChanges hands them on or
 * ResetChanges drops them. The two text panes keep the last text they have seen in remembered_,
 * which tells a change made by the pane from one made by the user.
 */
#include "controls/editors/equation/ModelPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

#include "basis/base/Guarded.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableConverters.h"
#include "basis/variables/VariableException.h"
#include "controls/editors/AssistantPanel.h"
#include "controls/editors/LexemeBox.h"
#include "controls/editors/LexemePanel.h"
#include "controls/editors/NumericalPad.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/editors/equation/FlowParameterGrid.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

using Ui::Tr;
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A caption: read-only text that the user may select and copy.
QLabel* NewCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

void SetTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The box's text is replaced only when it differs, so that its own undo
// history and the caret stay where they are otherwise.
void ShowText(QPlainTextEdit* box, const QString& text) {
    // setPlainText raises textChanged, so a caller whose text must not count as typing sets its
    // remembered text first.
    if (box->toPlainText() != text) box->setPlainText(text);
}

using Ui::Guard;

}  // namespace

// ---- ModelPanel ----

void ModelPanel::SetVariableModel(VariableNode* model) {
    if (model == model_) return;
    // Called while model_ is still the old node, so that overrides can drop their subscriptions
    // before the new one is stored.
    OnVariableModelChanging();
    model_ = model;
    OnVariableModelChanged();
}

void ModelPanel::SetVariableOutput(const Editors::VariableOutput& output) {
    if (output == output_) return;
    output_ = output;
    OnVariableOutputChanged();
}

void ModelPanel::SetVariableInput(const OptionalText& input) {
    if (input == input_) return;
    // Stored without a hook or a signal, unlike the other setters here.
    input_ = input;
}

void ModelPanel::SetVariableDraft(const OptionalText& draft) {
    if (draft == draft_) return;
    draft_ = draft;
    Q_EMIT VariableDraftChanged();
}

void ModelPanel::SetVariableDiscriminant(const OptionalText& discriminant) {
    if (discriminant == discriminant_) return;
    discriminant_ = discriminant;
    OnVariableDiscriminantChanged();
}

void ModelPanel::SetModified(bool value) {
    if (value == modified_) return;
    modified_ = value;
    Q_EMIT ModifiedChanged();
}

void ModelPanel::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    Q_EMIT ActiveChanged();
}

// ---- ModelPanelStub ----

const Base::StringTable& ModelPanelStub::Texts() {
    static const Base::StringTable table(
        "ModelPanelStub",
        {{"noSelectedVariableText", "None variable is selected", "Не выбрана ни одна из переменных"}});
    return table;
}

ModelPanelStub::ModelPanelStub(QWidget* parent)
    : QWidget(parent), label_(new QLabel(Tr(Texts(), "noSelectedVariableText"))) {
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 1);
}

// ---- ArgumentView ----

const Base::StringTable& ArgumentView::Texts() {
    static const Base::StringTable table("ArgumentView", {{"argumentsText", "Parameters: ", "Параметры: "}});
    return table;
}

ArgumentView::ArgumentView(QWidget* parent) : QWidget(parent), panel_(new LexemePanel) {
    panel_->SetIsInfoBlockVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Tr(Texts(), "argumentsText")));
    layout->addWidget(panel_, 1);
}

// The texts come in the panel's order, which the equation pane keeps equal to the order of the
// parameters.
std::vector<std::string> ArgumentView::Names() const {
    std::vector<std::string> names;
    const LexemeCollection& c = panel_->Collection();
    for (std::size_t i = 0; i < c.Count(); ++i) names.push_back(c.Item(i)->Text());
    return names;
}

// ---- EquationPanel ----

namespace {

// A parameter of the equation as an entry of the argument list; writable, so
// that a rename can update it.
LexemePtr ToLexeme(const Parameters::IParameter& parameter) {
    // The name is passed twice, and the rename handler below likewise sets both the text and the
    // insertion text.
    const std::string name = Names::NamePath::ToString(parameter.ParameterName().get());
    return std::make_shared<Lexeme>(name, name, std::string(), -1, true);
}

}  // namespace

EquationPanel::EquationPanel(QWidget* parent)
    : ModelPanel(parent),
      discriminant_(new DiscriminantPanel),
      caption_(NewCaption("{Name} = ...")),
      box_(new QPlainTextEdit),
      error_(NewCaption(QString())),
      arguments_(new ArgumentView),
      pad_(new NumericalPad),
      assistant_(new AssistantPanel) {
    box_->setMaximumWidth(600);
    box_->setFixedHeight(100);
    box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of putting a tab character into the equation.
    box_->setTabChangesFocus(true);
    SetTextColor(error_, QColor(0xFF, 0, 0));
    error_->setWordWrap(true);
    arguments_->setContentsMargins(0, 0, 8, 0);

    auto* padStack = new QVBoxLayout;
    padStack->addStretch(1);
    padStack->addWidget(pad_, 0, Qt::AlignHCenter);
    padStack->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 8, 0, 8);
    middle->addWidget(arguments_, 0, Qt::AlignLeft);
    middle->addLayout(padStack);
    middle->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(discriminant_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(caption_, 0, Qt::AlignTop);
    layout->addWidget(box_);
    layout->addWidget(error_);
    layout->addLayout(middle);
    layout->addWidget(assistant_, 1);
    setTabOrder(discriminant_, box_);

    connect(box_, &QPlainTextEdit::textChanged, this, Guard([this] { EqTextChanged(); }));
    connect(pad_, &NumericalPad::LexemePress, this,
            [this](const LexemePtr& lexeme) { Base::Guarded([&] { ApplyAndFocus(lexeme.get()); }); });
    connect(pad_, &NumericalPad::BackSpacePress, this, Guard([this] { NumBackSpacePress(); }));
    connect(arguments_->Panel(), &LexemePanel::SelectedLexemeApplied, this,
            Guard([this] { ApplyAndFocus(arguments_->Panel()->SelectedLexeme().get()); }));
    connect(assistant_->Panel(), &LexemePanel::SelectedLexemeApplied, this,
            Guard([this] { ApplyAndFocus(assistant_->Panel()->SelectedLexeme().get()); }));
    connect(assistant_->Panel(), &LexemePanel::SelectedLexemeEscaped, this, [this] { box_->setFocus(); });
}

EquationPanel::~EquationPanel() {
    // The children go after this pane: none of theirs may reach it then.
    box_->disconnect(this);
    // The parameter handlers hold a reference to the argument panel's collection, so they must be
    // gone before the child widgets are.
    nodeSubscriptions_.clear();
    parameterSubscriptions_.clear();
}

QColor EquationPanel::ErrorColor() const { return error_->palette().color(QPalette::WindowText); }

void EquationPanel::Activate() {
    // textCursor returns a copy; moving it changes nothing in the box until setTextCursor.
    QTextCursor cursor = box_->textCursor();
    cursor.movePosition(QTextCursor::End);
    box_->setTextCursor(cursor);
    box_->setFocus();
}

void EquationPanel::OnVariableModelChanging() {
    // Both sets belong to the node being left; a handler kept here would go on writing that node's
    // changes into this pane.
    nodeSubscriptions_.clear();
    parameterSubscriptions_.clear();
    ModelPanel::OnVariableModelChanging();
}

void EquationPanel::OnVariableModelChanged() {
    // The box is filled before SyncError, which may place the caret in its text, and before the
    // draft, which is read from it. The modified flag is cleared after them, and the signal comes
    // last, when the pane is complete.
    Hook();
    SyncArguments();
    SyncBox();
    SyncCaption();
    SyncError();
    SetVariableDraft(box_->toPlainText().toStdString());
    SetActive(VariableModel() != nullptr);
    SetModified(false);
    Q_EMIT VariableModelChanged();
}

void EquationPanel::Hook() {
    VariableNode* node = VariableModel();
    if (!node) return;
    nodeSubscriptions_.push_back(node->ExpressionChanged().Subscribe([this](auto&) {
        // A new expression in the node replaces what the box holds, unapplied typing included, so
        // nothing is left to apply.
        SyncBox();
        SetModified(false);
    }));
    nodeSubscriptions_.push_back(node->ExpressionExceptionChanged().Subscribe([this](auto&) { SyncError(); }));
    nodeSubscriptions_.push_back(node->ConsistencyIssueChanged().Subscribe([this](auto&) { SyncError(); }));
    // The equation, and so its parameter list, comes and goes with the
    // variable.
    nodeSubscriptions_.push_back(node->VariableChanged().Subscribe([this](auto&) {
        // The handlers move to the new equation's parameters and the entries are then read afresh;
        // updates by index need both to start from the same list.
        HookParameters();
        SyncArguments();
        SyncError();
    }));
    HookParameters();
}

void EquationPanel::HookParameters() {
    // This also runs when the variable changes under the same node. Without the clearing, a second
    // set of handlers could insert each new argument twice.
    parameterSubscriptions_.clear();
    VariableNode* node = VariableModel();
    if (!node || !node->Equation()) return;
    auto& parameters = node->Equation()->Parameters();
    LexemeCollection& lexemes = arguments_->Panel()->Collection();
    // The handlers below rely on entry i of the argument list standing for parameter i, and keep
    // it so by applying the event's index to the entries.
    parameterSubscriptions_.push_back(
        parameters.ParameterAdded([&lexemes](void*, const Parameters::IndexedParameterEventArgs& e) {
            lexemes.Insert(static_cast<std::size_t>(e.Index()), ToLexeme(*e.Item()));
        }));
    parameterSubscriptions_.push_back(
        parameters.ParameterRemoved([&lexemes](void*, const Parameters::IndexedParameterEventArgs& e) {
            // The sign is tested before the cast, as -1 would become a huge unsigned value.
            if (e.Index() >= 0 && static_cast<std::size_t>(e.Index()) < lexemes.Count())
                lexemes.RemoveAt(static_cast<std::size_t>(e.Index()));
        }));
    parameterSubscriptions_.push_back(
        parameters.ParameterRenamed([&lexemes](void*, const Parameters::IndexedParameterRenameArgs& e) {
            const auto from = static_cast<std::size_t>(e.OldIndex());
            if (e.OldIndex() < 0 || from >= lexemes.Count()) return;
            LexemePtr lexeme = lexemes.Item(from);
            const std::string name = Names::NamePath::ToString(e.NewName().get());
            lexeme->SetText(name);
            lexeme->SetInsertionText(name);
            // The new index counts places after the removal. Renaming entry 0 of a, b, c to z with
            // the new index 2 leaves two entries, and the insert at min(2, 2) gives b, c, z. The
            // local pointer keeps the lexeme alive while it is out of the collection. A negative
            // new index is raised to 0 before the cast.
            lexemes.RemoveAt(from);
            lexemes.Insert(std::min(static_cast<std::size_t>(std::max(e.NewIndex(), 0)), lexemes.Count()), lexeme);
        }));
}

void EquationPanel::SyncArguments() {
    LexemeCollection& lexemes = arguments_->Panel()->Collection();
    // Cleared before the checks, so that a node without an equation, or no node, leaves the list
    // empty.
    lexemes.Clear();
    VariableNode* node = VariableModel();
    if (!node || !node->Equation()) return;
    auto& parameters = node->Equation()->Parameters();
    for (int i = 0; i < parameters.Count(); ++i) lexemes.Add(ToLexeme(*parameters.At(i)));
}

void EquationPanel::SyncBox() {
    VariableNode* node = VariableModel();
    // Set before the box is, because the box's textChanged runs EqTextChanged at once. Finding the
    // same text there, it neither touches the draft nor marks the pane as modified.
    remembered_ = node ? Q(node->Expression()) : QString();
    ShowText(box_, remembered_);
}

void EquationPanel::SyncCaption() {
    // The discriminant goes before the display name. With the lead x and the placeholder 0 the
    // caption reads x = 0; without a placeholder nothing follows the equals sign.
    const OptionalText& lead = VariableDiscriminant() ? VariableDiscriminant() : VariableOutput().DisplayName;
    if (!lead) {
        caption_->clear();
        return;
    }
    caption_->setText(Q(*lead + " = " + VariableOutput().Placeholder.value_or(std::string())));
}

// Shows at most one message: an exception hides a consistency issue, and red or orange tells them
// apart. With neither, or without a node, the label is emptied and its colour goes back to black.
void EquationPanel::SyncError() {
    VariableNode* node = VariableModel();
    if (!node) {
        error_->clear();
        SetTextColor(error_, QColor(0, 0, 0));
        return;
    }
    if (const auto& exception = node->ExpressionException()) {
        error_->setText(Q(exception->what()));
        SetTextColor(error_, QColor(0xFF, 0, 0));
        // An exception of this type carries a position, so the caret is put there and the box
        // takes the focus; for another type the message alone is shown.
        if (auto* syntactic = dynamic_cast<const Variables::VariableException*>(exception.get())) {
            QTextCursor cursor = box_->textCursor();
            // A position outside the present text is brought to its nearer end: 12 in a text of 10
            // characters becomes 10, and -1 becomes 0.
            cursor.setPosition(std::clamp(syntactic->Position(), 0, static_cast<int>(box_->toPlainText().size())));
            box_->setTextCursor(cursor);
            box_->setFocus();
        }
        return;
    }
    if (const auto& issue = node->ConsistencyIssue()) {
        error_->setText(Q(*issue));
        SetTextColor(error_, QColor(0xFF, 0xA5, 0));
        return;
    }
    error_->clear();
    SetTextColor(error_, QColor(0, 0, 0));
}

void EquationPanel::OnVariableOutputChanged() {
    ModelPanel::OnVariableOutputChanged();
    SyncCaption();
}

void EquationPanel::OnVariableDiscriminantChanged() {
    ModelPanel::OnVariableDiscriminantChanged();
    SyncCaption();
}

void EquationPanel::EqTextChanged() {
    const QString text = box_->toPlainText();
    // textChanged can come without a new text, for example when formatting is applied, and also
    // comes from SyncBox; both end here.
    if (text == remembered_) return;
    // This is the last text seen, not the node's. Typing a letter and deleting it again are two
    // changes, and the pane stays modified.
    remembered_ = text;
    SetVariableDraft(text.toStdString());
    SetModified(true);
}

void EquationPanel::NumBackSpacePress() {
    BackSpace(box_);
    box_->setFocus();
}

void EquationPanel::ApplyAndFocus(const Lexeme* lexeme) {
    ApplyLexeme(lexeme, box_);
    // Using the pad or a list can take the focus from the box; it is given back so that typing can
    // go on.
    box_->setFocus();
}

void EquationPanel::ApplyChanges() {
    if (VariableNode* node = VariableModel()) node->SetExpression(box_->toPlainText().toStdString());
    // Cleared here as well as in the ExpressionChanged handler, so that the flag does not depend
    // on the node raising that event.
    SetModified(false);
}

void EquationPanel::ResetChanges() {
    SyncBox();
    SetModified(false);
}

// ---- FlowPanel ----

FlowPanel::FlowPanel(SFM::FlowParameterType type, const Base::StringTable& texts, const char* captionKey,
                     QWidget* parent)
    : ModelPanel(parent),
      type_(type),
      texts_(texts),
      captionKey_(captionKey),
      caption_(NewCaption(QString())),
      grid_(new FlowParameterGridPanel) {
    // The grid stays on this pane's own list_ until the destructor; a change of variable only
    // gives list_ another list to follow.
    grid_->GridView()->SetParameters(&list_);
    grid_->GridView()->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(caption_);
    layout->addWidget(grid_);
    layout->addStretch(1);
    subscriptions_.push_back(list_.ModifiedChanged([this] { SetModified(list_.Modified()); }));
    subscriptions_.push_back(list_.OutOfDateChanged([this] { Q_EMIT OutOfDateChanged(); }));
}

FlowPanel::~FlowPanel() {
    // The handlers go first, so that detaching list_ reports nothing through this pane. The grid
    // must let go of list_ because a member is destroyed before the child widgets are.
    subscriptions_.clear();
    grid_->GridView()->SetParameters(nullptr);
    list_.SetSyncParameters(nullptr);
}

void FlowPanel::OnVariableModelChanged() {
    SyncCaption();
    SyncView();
    // Comes after SyncView, so that a new variable starts unmodified whatever list_ reported while
    // it changed over.
    SetModified(false);
    Q_EMIT VariableModelChanged();
}

void FlowPanel::OnVariableOutputChanged() {
    ModelPanel::OnVariableOutputChanged();
    SyncCaption();
}

void FlowPanel::SyncCaption() {
    if (!dynamic_cast<SFM::StockNodeEntity*>(VariableModel())) {
        caption_->clear();
        return;
    }
    QString text = Tr(texts_, captionKey_);
    // With the variable name Tank, the English inflow text becomes "Inflows - Tank: ".
    text.replace("{0}", Q(VariableOutput().VariableName.value_or(std::string())));
    caption_->setText(text);
}

void FlowPanel::SyncView() {
    // The type_ given by the derived pane picks the inflows or the outflows of the stock. For
    // another kind of node the cast gives null, as it does for no node at all, and then the pane
    // is inactive, the grid is disabled and list_ follows nothing.
    if (auto* stock = dynamic_cast<SFM::StockNodeEntity*>(VariableModel())) {
        list_.SetSyncParameters(&stock->Channel().Item(type_));
        grid_->GridView()->setEnabled(true);
        SetActive(true);
    } else {
        SetActive(false);
        grid_->GridView()->setEnabled(false);
        list_.SetSyncParameters(nullptr);
    }
}

void FlowPanel::ApplyChanges() {
    // Moves in the grid act on list_ and not directly on the stock's list. With no list attached,
    // just the flag is cleared.
    if (list_.SyncParameters()) list_.Synchronize();
    SetModified(false);
}

void FlowPanel::ResetChanges() {
    if (list_.SyncParameters()) list_.ResetUnmodified();
    SetModified(false);
}

const Base::StringTable& InflowPanel::Texts() {
    static const Base::StringTable table("InflowPanel", {{"inflowsForText", "Inflows - {0}: ", "Притоки - {0}: "}});
    return table;
}

// The caption key has to be an entry of Texts(), since SyncCaption looks it up there.
InflowPanel::InflowPanel(QWidget* parent)
    : FlowPanel(SFM::FlowParameterType::Inflow, Texts(), "inflowsForText", parent) {}

const Base::StringTable& OutflowPanel::Texts() {
    static const Base::StringTable table("OutflowPanel", {{"outflowsForText", "Outflows - {0}: ", "Оттоки - {0}: "}});
    return table;
}

OutflowPanel::OutflowPanel(QWidget* parent)
    : FlowPanel(SFM::FlowParameterType::Outflow, Texts(), "outflowsForText", parent) {
    // Both buttons test this setting each time the selection or the last row's index changes, so
    // they stay off.
    Grid()->SetMovable(false);
}

// ---- DescriptionPanel ----

DescriptionPanel::DescriptionPanel(QWidget* parent)
    : ModelPanel(parent), caption_(NewCaption("{Type} {Name}")), box_(new QPlainTextEdit) {
    box_->setMinimumSize(570, 100);
    box_->setMaximumSize(600, 200);
    box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box_->setTabChangesFocus(true);
    // Laid out as the Equation tab: the caption right above its box, both at
    // the top, and the room that is left below them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(caption_, 0, Qt::AlignTop);
    layout->addWidget(box_, 0, Qt::AlignTop);
    layout->addStretch(1);
    connect(box_, &QPlainTextEdit::textChanged, this, Guard([this] {
                const QString text = box_->toPlainText();
                // SyncBox stores the text it is about to show, so its own change stops here and
                // does not mark the pane as modified.
                if (text == remembered_) return;
                remembered_ = text;
                SetModified(true);
            }));
}

DescriptionPanel::~DescriptionPanel() {
    // The box is a child widget and outlives this class's members, remembered_ among them, so its
    // signal must be cut off first.
    box_->disconnect(this);
    subscriptions_.clear();
}

void DescriptionPanel::OnVariableModelChanging() {
    // Otherwise a change in the description of the node left behind would still refresh this pane
    // and clear its modified flag.
    subscriptions_.clear();
    ModelPanel::OnVariableModelChanging();
}

void DescriptionPanel::OnVariableModelChanged() {
    if (VariableNode* node = VariableModel()) {
        subscriptions_.push_back(node->DescriptionChanged().Subscribe([this](auto&) {
            // A new description in the node replaces unapplied typing, just as a new expression
            // does in the equation pane.
            SyncBox();
            SetModified(false);
        }));
        // The caption begins with the type, which can change while the node stays the same.
        subscriptions_.push_back(node->VariableTypeChanged().Subscribe([this](auto&) { SyncCaption(); }));
    }
    SyncCaption();
    SyncBox();
    SetActive(VariableModel() != nullptr);
    SetModified(false);
    Q_EMIT VariableModelChanged();
}

void DescriptionPanel::OnVariableOutputChanged() {
    ModelPanel::OnVariableOutputChanged();
    SyncCaption();
}

void DescriptionPanel::SyncCaption() {
    VariableNode* node = VariableModel();
    if (!node) {
        caption_->clear();
        return;
    }
    // Auxiliary stands for a node that is neither a stock model nor a rate. A stock model is asked
    // for its type, since that can vary, while a rate node has a fixed one.
    Variables::VariableType type = Variables::VariableType::Auxiliary;
    if (auto* stock = dynamic_cast<SFM::StockNodeModel*>(node))
        type = stock->VariableType();
    else if (dynamic_cast<SFM::RateNode*>(node))
        type = Variables::VariableType::Rate;
    caption_->setText(Q(Variables::VariableTypeConverter::ToString(type) + " " +
                        VariableOutput().VariableName.value_or(std::string()) + ":"));
}

void DescriptionPanel::SyncBox() {
    VariableNode* node = VariableModel();
    remembered_ = node ? Q(node->Description()) : QString();
    ShowText(box_, remembered_);
}

void DescriptionPanel::ApplyChanges() {
    // The whole text is handed over, and an empty box writes an empty description.
    if (VariableNode* node = VariableModel()) node->SetDescription(box_->toPlainText().toStdString());
    SetModified(false);
}

void DescriptionPanel::ResetChanges() {
    // Reads the node's description again; with no node the box is emptied.
    SyncBox();
    SetModified(false);
}

}  // namespace Corvanta::Editors
