/*
 * Edits a project's sub-models through working copies: subdomains_ holds the lines of the list,
 * working_ the definition shown in the tree, and UpdateEditor synchronizes the lines back for OK
 * and Apply. Before the selection leaves a line, StoreSelected is called, and the newly selected
 * line is then loaded into the views. While a Suspension lives, the handlers of the selection and
 * the name box do nothing, so the code holding it refreshes the views itself; the end of the last
 * one compares the modified state once.
 */
#include "controls/editors/SubdomainEditor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "basis/actions/ActionOperator.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "controls/project/LoggingProject.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::Editors {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A name counts as undefined when it is the empty name or when its canonical text is empty, so a
// text that reduces to nothing is caught too.
bool IsUndefined(const Names::Name& name) {
    return name == Names::Name::Empty() || name.CanonicalText().empty();
}

}  // namespace

const Base::StringTable& SubdomainEditor::Texts() {
    static const Base::StringTable table("SubdomainEditor", {
        {"subdomainText", "Sub-Models: ", "Подмодели: "},
        {"partitionText", "Definition: ", "Определение: "},
        {"nameText", "Name: ", "Имя: "},
        {"titleText", "Sub-Model Parameters", "Параметры подмодели"},
        {"okText", "OK", "ОК"},
        {"cancelText", "Cancel", "Отмена"},
        {"applyText", "Apply", "Применить"},
        {"messageText", "Updating the sub-models...", "Обновление подмоделей..."},
        {"basisText", "Sub-Model ", "Sub-Model "},
        {"emptyNameText", "The sub-model name must be defined", "Имя подмодели должно быть задано"},
        {"usedNameText", "There is already another sub-model with the same name",
         "Уже есть другая подмодель с таким же именем"},
        {"outOfDateText",
         "The sub-models have changed meanwhile: Apply applies these edits to them as they are "
         "now, Cancel shows them again.",
         "Подмодели тем временем изменились: «Применить» применит эти правки к ним в нынешнем "
         "виде, «Отмена» покажет их заново."},
    });
    return table;
}

// Nested suspensions only count down; the outermost one makes up for the modified checks skipped
// meanwhile. An exception leaving a destructor ends the program, hence the call through Guarded.
SubdomainEditor::Suspension::~Suspension() {
    if (--editor_.suspension_ == 0) Base::Guarded([this] { editor_.CheckModified(); });
}

// ---- The list editor ------------------------------------------------------------------------

SubdomainEditor::SubListEditor::SubListEditor(SubdomainEditor& editor)
    : NameListEditor(Derived::Yes), editor_(editor) {}

// Puts a new line after the selected one, or at the end without a usable selection. With no lines
// the search for a free name starts at 1; with index 1 selected the line goes to index 2 and the
// search starts at 2.
void SubdomainEditor::SubListEditor::OnAddButtonClick() {
    Suspension busy(editor_);
    // The shown edits belong to the line still selected, so they are stored before Select moves
    // on.
    editor_.StoreSelected();
    Projects::SubdomainProtoCollection& lines = editor_.subdomains_;
    const int selected = ListBox()->SelectedIndex();
    const int count = static_cast<int>(lines.Count());
    if (selected < 0 || selected >= count) {
        lines.Add(editor_.GetName(std::max(1, count)));
        ListBox()->Select(count);
    } else {
        lines.Insert(selected + 1, editor_.GetName(selected + 1));
        ListBox()->Select(selected + 1);
    }
    // OnSelectedIndexChanged ignored the Select above because of the suspension, so the new line
    // is loaded here.
    editor_.SynchPartitionView();
}

void SubdomainEditor::SubListEditor::OnRemoveButtonClick() {
    Suspension busy(editor_);
    NameListEditor::OnRemoveButtonClick();
    editor_.SynchPartitionView();
}

// Suspended so that selection signals during the move neither store nor reload the name and
// definition.
void SubdomainEditor::SubListEditor::OnUpButtonClick() {
    Suspension busy(editor_);
    NameListEditor::OnUpButtonClick();
}

void SubdomainEditor::SubListEditor::OnDownButtonClick() {
    Suspension busy(editor_);
    NameListEditor::OnDownButtonClick();
}

// ---- The editor -----------------------------------------------------------------------------

SubdomainEditor::SubdomainEditor(QWidget* parent) : QWidget(parent) {
    auto label = [](const char* key) {
        auto* l = new QLabel(Q(Texts().Text(key)));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    auto column = [] {
        auto* c = new QVBoxLayout;
        c->setContentsMargins(8, 8, 8, 0);
        return c;
    };

    list_ = new SubListEditor(*this);
    list_->ListBox()->List()->setMinimumSize(200, 400);
    list_->ListBox()->List()->setMaximumHeight(QWIDGETSIZE_MAX);
    list_->ListBox()->SetNameList(&subdomains_);
    listLabel_ = label("subdomainText");
    auto* left = column();
    left->addWidget(listLabel_);
    left->addWidget(list_, 1);

    title_ = new QLabel(Q(Texts().Text("titleText")));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title_->setContentsMargins(0, 0, 0, 8);

    nameRow_ = new QWidget;
    auto* nameLayout = new QVBoxLayout(nameRow_);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(label("nameText"));
    nameBox_ = new QLineEdit;
    nameBox_->setMaximumWidth(400);
    nameBox_->setEnabled(false);
    nameBox_->installEventFilter(this);
    nameLayout->addWidget(nameBox_);

    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setMaximumWidth(400);
    QPalette red = message_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    message_->setPalette(red);

    definitionRow_ = new QWidget;
    auto* definitionLayout = new QVBoxLayout(definitionRow_);
    definitionLayout->setContentsMargins(0, 0, 0, 0);
    definitionLayout->addWidget(label("partitionText"));
    // The tree scrolls itself: its viewport is the viewer of the names.
    QTreeWidget* tree = partition_.PartitionTree();
    tree->setFixedSize(400, 300);
    definitionLayout->addWidget(tree, 0, Qt::AlignLeft);

    auto* right = column();
    right->addWidget(title_);
    right->addWidget(nameRow_);
    right->addWidget(message_);
    right->addWidget(definitionRow_);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(left);
    top->addLayout(right, 1);

    auto button = [](const char* key) {
        auto* b = new QPushButton(Q(Texts().Text(key)));
        b->setContentsMargins(2, 2, 2, 2);
        return b;
    };
    ok_ = button("okText");
    ok_->setDefault(true);
    cancel_ = button("cancelText");
    apply_ = button("applyText");
    apply_->setEnabled(false);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 8, 8, 8);
    bottom->setSpacing(4);
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    bottom->addWidget(apply_);

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(top, 1);
    content->addLayout(bottom);

    // Wraps a member handler into a slot that runs through Guarded; the method pointer is captured
    // by value, since the slot outlives the call of guard.
    auto guard = [this](void (SubdomainEditor::*f)()) {
        return [this, f] { Base::Guarded([&] { (this->*f)(); }); };
    };
    NameListBox* box = list_->ListBox();
    connect(box, &NameListBox::SelectedIndexChanging, this,
            guard(&SubdomainEditor::OnSelectedIndexChanging));
    connect(box, &NameListBox::SelectedIndexChanged, this,
            guard(&SubdomainEditor::OnSelectedIndexChanged));
    connect(box, &NameListBox::SelectedNameChanged, this,
            guard(&SubdomainEditor::OnSelectedNameChanged));
    connect(nameBox_, &QLineEdit::textChanged, this, guard(&SubdomainEditor::OnNameTextChanged));
    connect(ok_, &QPushButton::clicked, this, guard(&SubdomainEditor::OnOk));
    connect(cancel_, &QPushButton::clicked, this, guard(&SubdomainEditor::OnCancel));
    connect(apply_, &QPushButton::clicked, this, guard(&SubdomainEditor::OnApply));

    copyEvents_.push_back(subdomains_.ModifiedChanged([this](void*) {
        if (suspension_ == 0) CheckModified();
    }));
    copyEvents_.push_back(subdomains_.OutOfDateChanged([this](void*) { SynchMessage(); }));

    // Filling the name box can raise textChanged, which the suspension keeps from being taken for
    // typing. Without a selected line this call disables the right-hand side.
    Suspension busy(*this);
    SynchPartitionView();
}

SubdomainEditor::~SubdomainEditor() {
    // Nothing of the unbinding below may reach the handlers of a window
    // that is going.
    disconnect(list_->ListBox(), nullptr, this, nullptr);
    disconnect(nameBox_, nullptr, this, nullptr);
    nameBox_->removeEventFilter(this);
    list_->ListBox()->SetNameList(nullptr);
    // The tree lets go of the working partition before that is destroyed.
    partition_.SetNamePartition(nullptr);
    partition_.SetNameAdapters(nullptr);
    ReleaseWorkingPartition();
    // Unsubscribed before the lines are unbound, so that unbinding cannot call back into the
    // editor.
    copyEvents_.clear();
    subdomains_.SetSyncSubdomains(nullptr);
}

// An inactive editor counts as having no project, so switching it off unbinds it just as taking
// the form away does.
Projects::LoggingProject* SubdomainEditor::BoundProject() const {
    return active_ && form_ ? form_->Project() : nullptr;
}

void SubdomainEditor::SetProjectForm(Shell::IProjectForm* form) {
    if (form == form_) return;
    Q_EMIT ProjectFormChanging();
    form_ = form;
    Refresh();
    Q_EMIT ProjectFormChanged();
}

void SubdomainEditor::SetActive(bool active) {
    if (active == active_) return;
    Q_EMIT ActiveChanging();
    active_ = active;
    Refresh();
    Q_EMIT ActiveChanged();
}

// The lines must be loaded first, because SynchSubdomain searches them for the projected
// sub-model.
void SubdomainEditor::Refresh() {
    SynchEditor();
    SynchSubdomain();
}

// Loads the editor anew from the bound project, dropping pending edits; Cancel relies on that.
// Without a project the lines and the tree are unbound.
void SubdomainEditor::SynchEditor() {
    Suspension busy(*this);
    Projects::LoggingProject* project = BoundProject();
    subdomains_.SetSyncSubdomains(project ? &project->Subdomains() : nullptr);
    subdomains_.ResetUnmodified();
    SynchWorkingPartition(project);
    SynchPartitionView();
    nameMessage_.clear();
    emptyName_ = false;
    SynchMessage();
}

// Makes working_ fit the project. It is kept while the project stays the same and rebuilt for
// another one, because the root is given at its construction.
void SubdomainEditor::SynchWorkingPartition(Projects::LoggingProject* project) {
    if (!project) {
        partition_.SetNamePartition(nullptr);
        partition_.SetNameAdapters(nullptr);
        ReleaseWorkingPartition();
        return;
    }
    Names::INamed* root = static_cast<Names::INamed*>(project);
    if (working_ && working_->Root() != root) {
        partition_.SetNamePartition(nullptr);
        ReleaseWorkingPartition();
    }
    if (!working_) {
        working_ = std::make_unique<Names::ProtoNamePartition>(root);
        workingEvents_.push_back(working_->ModifiedChanged([this](void*) {
            if (suspension_ == 0) CheckModified();
        }));
        workingEvents_.push_back(working_->OutOfDateChanged([this](void*) { SynchMessage(); }));
    }
    partition_.SetNameAdapters(&project->GraphAdapterServer());
    partition_.SetNamePartition(working_.get());
}

// The subscriptions go first, since unbinding and disposing could otherwise call handlers that
// read working_ halfway through its end.
void SubdomainEditor::ReleaseWorkingPartition() {
    if (!working_) return;
    workingEvents_.clear();
    working_->SetSyncNamePartition(nullptr);
    if (!working_->IsDisposed()) working_->Dispose();
    working_.reset();
}

// Selects the line of the sub-model that the solution's projector currently projects; without a
// solution, projector or match nothing is selected and the list gets the focus. Without a project
// the selection is left alone.
void SubdomainEditor::SynchSubdomain() {
    Projects::LoggingProject* project = BoundProject();
    if (!project) return;
    Projects::IVariableSystemProjector* projector =
        project->Solution() ? project->Solution()->SystemProjector() : nullptr;
    const Projects::Subdomain* projected = projector ? projector->ProjectedSubdomain() : nullptr;
    int index = -1;
    // Compares by identity. Testing projected keeps lines without a subdomain from matching when
    // nothing is projected.
    for (int i = 0; projected && i < static_cast<int>(subdomains_.Count()); ++i)
        if (subdomains_.Line(i)->GetSubdomain().get() == projected) index = i;
    NameListBox* box = list_->ListBox();
    if (index >= 0) {
        box->Select(index);
        nameBox_->setCursorPosition(static_cast<int>(nameBox_->text().size()));
        nameBox_->setFocus();
    } else {
        box->Select(-1);
        box->List()->setFocus();
    }
}

// Loads the selected line into the views. Callers hold a Suspension, since setting the name box
// would otherwise count as an edit.
void SubdomainEditor::SynchPartitionView() {
    SynchPartitionTree();
    title_->setText(Q(Texts().Text("titleText")));
    SynchPartitionName();
    SynchPartitionEnabled();
}

// Shows the line's own edited definition if it has one, otherwise that of its sub-model, otherwise
// none.
void SubdomainEditor::SynchPartitionTree() {
    if (!working_) return;
    std::shared_ptr<Projects::SubdomainProtoItem> line = SelectedLine();
    Names::NamePartition* source = nullptr;
    if (line) {
        if (line->GetNamePartition())
            source = line->GetNamePartition().get();
        else if (line->GetSubdomain())
            source = &line->GetSubdomain()->Partition();
    }
    working_->SetSyncNamePartition(source);
    // Loading may leave the working partition marked as modified; clearing that keeps it from
    // being stored as the user's edit.
    if (working_->Modified()) working_->MakeUnmodified();
}

void SubdomainEditor::SynchPartitionName() {
    const std::shared_ptr<Projects::SubdomainProtoItem> line = SelectedLine();
    const std::string text = line ? line->GetName().Text() : std::string();
    nameBox_->setText(Q(text));
    // OnNameTextChanged compares with this text to tell a real change from a repeated value.
    lastText_ = text;
    // The box shows the line's own name now, which the name check passes.
    if (!nameMessage_.empty()) {
        nameMessage_.clear();
        emptyName_ = false;
        SynchMessage();
    }
}

void SubdomainEditor::SynchPartitionEnabled() {
    const bool on = SelectedLine() != nullptr;
    title_->setEnabled(on);
    nameRow_->setEnabled(on);
    nameBox_->setEnabled(on);
    definitionRow_->setEnabled(on);
    QTreeWidget* tree = partition_.PartitionTree();
    tree->setEnabled(on && partition_.NamePartition() != nullptr);
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Text, on ? QColor(0, 0, 0) : QColor(128, 128, 128));
    tree->setPalette(palette);
}

// Settles message and buttons together. A name error hides the out-of-date notice, which can show
// again once the error is cleared.
void SubdomainEditor::SynchMessage() {
    std::string text = nameMessage_;
    const bool outOfDate = subdomains_.IsOutOfDate() || (working_ && working_->IsOutOfDate());
    if (text.empty() && outOfDate) text = Texts().Text("outOfDateText");
    message_->setText(Q(text));
    message_->setContentsMargins(0, 0, 0, text.empty() ? 0 : 8);
    // An empty name cannot be stored, and OK or Apply would drop it.
    ok_->setEnabled(!emptyName_);
    apply_->setEnabled(modified_ && !emptyName_);
}

// The editor is modified when either the lines or the shown definition are. The buttons are set
// before ModifiedChanged, so a listener finds them in their new state.
void SubdomainEditor::CheckModified() {
    const bool modified = subdomains_.Modified() || (working_ && working_->Modified());
    if (modified == modified_) return;
    modified_ = modified;
    SynchMessage();
    Q_EMIT ModifiedChanged();
}

// The range check covers moments when the list box's index and the lines do not match.
std::shared_ptr<Projects::SubdomainProtoItem> SubdomainEditor::SelectedLine() const {
    const int index = list_->ListBox()->SelectedIndex();
    if (index < 0 || index >= static_cast<int>(subdomains_.Count())) return nullptr;
    return subdomains_.Line(index);
}

// Counts up from start to the first free name: with "Sub-Model 2" taken and "Sub-Model 3" free,
// start 2 gives "Sub-Model 3". The lines are finite in number, so a free one is found.
Names::Name SubdomainEditor::GetName(std::int64_t start) const {
    const std::string& basis = Texts().Text("basisText");
    for (std::int64_t n = start;; ++n) {
        Names::Name name = Names::Name::FromText(basis + std::to_string(n));
        if (subdomains_.IndexOf(name) < 0) return name;
    }
}

void SubdomainEditor::UpdatePartitionName(
    const std::shared_ptr<Projects::SubdomainProtoItem>& line) {
    if (!line) return;
    const Names::Name name = Names::Name::FromText(nameBox_->text().toStdString());
    // An undefined name is never stored: the line keeps the one it has.
    if (IsUndefined(name) || name == line->GetName()) return;
    line->SetName(name);
    title_->setText(Q(Texts().Text("titleText")));
}

void SubdomainEditor::UpdatePartitionData(
    const std::shared_ptr<Projects::SubdomainProtoItem>& line) {
    if (!working_ || !working_->Modified() || !line) return;
    if (const std::shared_ptr<Names::NamePartition>& edited = line->GetNamePartition()) {
        // SynchPartitionTree binds the working partition to the one the line holds; with another
        // one bound, the edits would go into the wrong definition.
        if (working_->SyncNamePartition() != edited.get())
            throw Base::InvalidOperationException(
                "The shown definition is not the one the sub-model line holds.");
        working_->Synchronize();
    } else {
        // Until now the line showed its sub-model's definition or none; from here on it holds a
        // partition of its own, which SynchPartitionTree then prefers.
        auto target = std::make_shared<Names::NamePartition>(working_->Root());
        line->SetNamePartition(target);
        working_->Synchronize(target.get());
    }
    // UpdateEditor synchronizes the lines only when they are marked as modified, and a change of
    // the definition has to count as one.
    subdomains_.MarkModified();
}

// Writes the edits back within one named operation of the form's logger, if there is a form.
// StoreSelected comes before the test of Modified because it may be what marks the lines.
void SubdomainEditor::UpdateEditor() {
    if (!modified_) return;
    Suspension busy(*this);
    const std::string name = Texts().Text("messageText");
    std::optional<Actions::ActionOperator::Operation> operation;
    if (form_) operation.emplace(form_->Logger(), name);
    StoreSelected();
    if (subdomains_.Modified()) {
        subdomains_.Synchronize();
        // The selected line may hold another definition object after Synchronize, so the tree is
        // bound again.
        SynchPartitionTree();
    }
    // Not reached when an exception is thrown above; the operation is then destroyed without being
    // completed.
    if (operation) operation->Complete();
}

void SubdomainEditor::ValidateName() {
    const int selected = list_->ListBox()->SelectedIndex();
    if (!SelectedLine()) return;
    const Names::Name name = Names::Name::FromText(nameBox_->text().toStdString());
    emptyName_ = IsUndefined(name);
    if (emptyName_) {
        nameMessage_ = Texts().Text("emptyNameText");
    } else {
        const int holder = subdomains_.IndexOf(name);
        nameMessage_ = holder >= 0 && holder != selected ? Texts().Text("usedNameText") : "";
    }
    SynchMessage();
}

// Typing checks the text and marks the lines as modified, while the name itself is stored later by
// UpdatePartitionName. The check comes first, so emptyName_ is right when the marking leads to
// SynchMessage.
void SubdomainEditor::OnNameTextChanged() {
    if (suspension_ != 0) return;
    ValidateName();
    const std::string text = nameBox_->text().toStdString();
    if (text == lastText_) return;
    lastText_ = text;
    subdomains_.MarkModified();
}

// Runs while the old line is still the selected one, the last moment to store its edits into it.
void SubdomainEditor::OnSelectedIndexChanging() {
    if (suspension_ != 0) return;
    // An undo or redo under way changes the lines; nothing is stored then.
    if (form_ && form_->Logger().SuspensionCount() != 0) return;
    Suspension busy(*this);
    StoreSelected();
}

void SubdomainEditor::OnSelectedIndexChanged() {
    if (suspension_ != 0) return;
    Suspension busy(*this);
    SynchPartitionView();
}

// Refreshes title and name but not the tree, whose edits not yet stored would be lost by loading
// it again.
void SubdomainEditor::OnSelectedNameChanged() {
    if (suspension_ != 0) return;
    Suspension busy(*this);
    title_->setText(Q(Texts().Text("titleText")));
    SynchPartitionName();
}

// OKCommand is not raised when UpdateEditor throws.
void SubdomainEditor::OnOk() {
    UpdateEditor();
    Q_EMIT OKCommand();
}

void SubdomainEditor::OnApply() { UpdateEditor(); }

void SubdomainEditor::OnCancel() {
    SynchEditor();
    Q_EMIT CancelCommand();
}

// On either Enter key in the name box the name is stored and the key consumed; passed on, it could
// press OK, the default button, in a dialog.
bool SubdomainEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Base::Guarded([this] {
                UpdatePartitionName(SelectedLine());
                nameBox_->setCursorPosition(static_cast<int>(nameBox_->text().size()));
                nameBox_->setFocus();
            });
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Corvanta::Editors
