/*
 * Keeps a tree of variables, an ordered list of references and the buttons between them in step. A
 * button or double click changes the parameter list itself and leaves the rows alone; the list's
 * events then update the rows of ParameterListBox, which works out its selected index, maximum
 * index and resolved state and signals what changed, and those signals switch the buttons. The
 * counter updating_ keeps the box's own tree changes from being taken for the user's.
 */
#include "controls/editors/ParameterEditBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "basis/base/Guarded.h"
#include "basis/names/NamePath.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

// Runs a Qt handler guarded.
using Ui::Guard;

// Raises a counter for the length of a scope and lowers it again even when an exception leaves the
// scope. A counter rather than a flag lets scopes nest, and copying is barred because a copy would
// lower the count twice.
class Updating {
public:
    explicit Updating(int& counter) : counter_(counter) { ++counter_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;
    ~Updating() { --counter_; }

private:
    int& counter_;
};

void Bordered(QFrame& frame) {
    frame.setFrameShape(QFrame::Box);
    frame.setLineWidth(1);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    frame.setPalette(palette);
}

}  // namespace

// ---- ParameterListBox ----

ParameterListBox::ParameterListBox(QWidget* parent) : QWidget(parent), tree_(new QTreeWidget) {
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    Bordered(*tree_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    setMinimumWidth(300);
    setMinimumHeight(300);
    setMaximumHeight(300);
    // Row changes made under Updating reach this slot too, at a moment when tree and list may be
    // half changed; the code that made them synchronizes afterwards.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, Guard([this] {
                if (updating_ == 0) SynchSelectedIndex();
            }));
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, Guard([this] {
                if (updating_ == 0) RemoveOnDoubleTap();
            }));
}

// Drops the list's events while the members their handlers use still exist.
ParameterListBox::~ParameterListBox() { subscriptions_.clear(); }

// Rebinds the box to another list, or to none. The old list's events are dropped before
// parameters_ changes, and ParametersChanged comes last, when rows, indexes and resolved state
// already belong to the new list.
void ParameterListBox::SetParameters(Parameters::IReferenceParameterList* parameters) {
    if (parameters == parameters_) return;
    subscriptions_.clear();
    Q_EMIT ParametersChanging();
    parameters_ = parameters;
    if (parameters_) {
        subscriptions_.push_back(parameters_->ParameterAdded([this](void*, const Parameters::IndexedParameterEventArgs& e) {
            {
                Updating updating(updating_);
                tree_->insertTopLevelItem(e.Index(), new QTreeWidgetItem(QStringList{GetItem(e.Index())}));
            }
            // An insertion above the selected row shifts it: with row 1 selected, a new row 0
            // makes the selected index 2 without the user selecting anything.
            SynchSelectedIndex();
            SynchMaximumIndex();
        }));
        subscriptions_.push_back(
            parameters_->ParameterRemoved([this](void*, const Parameters::IndexedParameterEventArgs& e) {
                {
                    Updating updating(updating_);
                    delete tree_->takeTopLevelItem(e.Index());
                }
                SynchSelectedIndex();
                SynchMaximumIndex();
            }));
        subscriptions_.push_back(
            parameters_->ParameterMoved([this](void*, const Parameters::IndexedParameterMoveArgs& e) {
                // The items stay in place and their texts are rewritten, so the selection keeps
                // its row number until PullParameterUp or PullParameterDown selects the new one.
                // Two rows cover a swap of neighbours, which is what those two ask for.
                Refresh(e.OldIndex());
                Refresh(e.NewIndex());
                SynchSelectedIndex();
            }));
        subscriptions_.push_back(
            parameters_->ParameterRenamed([this](void*, const Parameters::IndexedParameterRenameArgs& e) {
                Refresh(e.OldIndex());
                if (e.NewIndex() != e.OldIndex()) Refresh(e.NewIndex());
                SynchSelectedIndex();
            }));
        subscriptions_.push_back(
            parameters_->ParameterReTargeted([this](void*, const Parameters::ParameterReTargetArgs& e) {
                // The row's text depends on whether there is a target, not on which, so only a
                // change from or to null needs work.
                if (e.OldTarget() && e.NewTarget()) return;
                const int index = parameters_->IndexOf(e.Parameter());
                if (index < 0) return;
                Refresh(index);
                if (index == selectedIndex_) SynchSelectedParameterResolved();
            }));
    }
    SynchList();
    SynchSelectedIndex();
    SynchMaximumIndex();
    SynchSelectedParameterResolved();
    Q_EMIT ParametersChanged();
}

QString ParameterListBox::GetItem(int index) const {
    const Parameters::ParameterPtr& parameter = parameters_->At(index);
    std::string text = Names::NamePath::ToText(parameter->ParameterName().get());
    if (!parameter->ParameterTarget()) text += " (absent)";
    return QString::fromStdString(text);
}

void ParameterListBox::Refresh(int index) {
    if (QTreeWidgetItem* item = tree_->topLevelItem(index)) {
        Updating updating(updating_);
        item->setText(0, GetItem(index));
    }
}

// Goes through the tree: in single selection the current item becomes the selected one, so
// selectedIndex_ follows from itemSelectionChanged and is not set here. An index past the last row
// finds no item and changes nothing.
void ParameterListBox::SetSelectedIndex(int index) {
    if (index < 0) return;
    if (QTreeWidgetItem* item = tree_->topLevelItem(index)) tree_->setCurrentItem(item);
}

// Rebuilds the rows without touching the stored indexes; SetParameters synchronizes them
// afterwards.
void ParameterListBox::SynchList() {
    Updating updating(updating_);
    tree_->clear();
    if (!parameters_) return;
    for (int i = 0; i < parameters_->Count(); ++i)
        tree_->insertTopLevelItem(i, new QTreeWidgetItem(QStringList{GetItem(i)}));
}

void ParameterListBox::SynchSelectedIndex() {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    StoreSelectedIndex(selected.isEmpty() ? -1 : tree_->indexOfTopLevelItem(selected.front()));
}

void ParameterListBox::SynchMaximumIndex() { StoreMaximumIndex(tree_->topLevelItemCount() - 1); }

void ParameterListBox::SynchSelectedParameterResolved() {
    const bool resolved = selectedIndex_ >= 0 && parameters_ && selectedIndex_ < parameters_->Count() &&
                          parameters_->At(selectedIndex_)->ParameterTarget() != nullptr;
    StoreSelectedParameterResolved(resolved);
}

void ParameterListBox::StoreSelectedIndex(int index) {
    if (index == selectedIndex_) return;
    Q_EMIT SelectedIndexChanging();
    selectedIndex_ = index;
    // Brought up to date before SelectedIndexChanged, so a listener to that signal reads an index
    // and a resolved state that belong together.
    SynchSelectedParameterResolved();
    Q_EMIT SelectedIndexChanged();
}

void ParameterListBox::StoreMaximumIndex(int index) {
    if (index == maximumIndex_) return;
    Q_EMIT MaximumIndexChanging();
    maximumIndex_ = index;
    Q_EMIT MaximumIndexChanged();
}

void ParameterListBox::StoreSelectedParameterResolved(bool value) {
    if (value == resolved_) return;
    Q_EMIT SelectedParameterResolvedChanging();
    resolved_ = value;
    Q_EMIT SelectedParameterResolvedChanged();
}

void ParameterListBox::RemoveOnDoubleTap() {
    SynchSelectedIndex();
    // Kept in a local, since the removal handler may change selectedIndex_ during RemoveAt.
    const int index = selectedIndex_;
    if (!parameters_ || index < 0) return;
    parameters_->RemoveAt(index);
    // Selects what took the removed row's place, or the new last row: of four entries, removing
    // index 1 selects 1 again, and removing index 3 gives min(3, 2) = 2.
    if (parameters_->Count() > 0) SetSelectedIndex(std::min(index, parameters_->Count() - 1));
}

// ---- ParameterEditBox ----

const Base::StringTable& ParameterEditBox::Texts() {
    // Built on the first call and shared from then on; a row holds the key, the English text and
    // the Russian text.
    static const Base::StringTable table("ParameterEditBox", {
        {"availableVarsText", "Available", "Доступно"},
        {"selectedVarsText", "Selected", "Выбрано"},
        {"inText", ">>", ">>"},
        {"outText", "<<", "<<"},
        {"removeText", "Remove", "Удалить"},
        {"upText", "Up", "Вверх"},
        {"downText", "Down", "Вниз"},
    });
    return table;
}

ParameterEditBox::ParameterEditBox(QWidget* parent)
    : QWidget(parent), variables_(new QTreeWidget), list_(new ParameterListBox) {
    const auto text = [](const char* key) { return QString::fromStdString(Texts().Text(key)); };
    const auto button = [&](const char* key) {
        auto* b = new QPushButton(text(key));
        b->setAutoDefault(false);
        // Off until a handler finds a selection that the button can act on.
        b->setEnabled(false);
        return b;
    };
    in_ = button("inText");
    out_ = button("outText");
    remove_ = button("removeText");
    down_ = button("downText");
    up_ = button("upText");

    variables_->setHeaderHidden(true);
    variables_->setSelectionMode(QAbstractItemView::SingleSelection);
    variables_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    variables_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Bordered(*variables_);
    for (QWidget* w : {static_cast<QWidget*>(variables_), static_cast<QWidget*>(list_)}) {
        w->setMinimumWidth(300);
        w->setMaximumWidth(400);
        w->setMaximumHeight(300);
    }

    const auto grid = [&](const char* label, QWidget* view, std::initializer_list<QPushButton*> buttons) {
        auto* g = new QGridLayout;
        g->addWidget(new QLabel(text(label)), 0, 0);
        g->addWidget(view, 1, 0);
        auto* stack = new QVBoxLayout;
        stack->setContentsMargins(8, 8, 8, 8);
        stack->addStretch(1);
        for (QPushButton* b : buttons) {
            b->setContentsMargins(0, 2, 0, 2);
            stack->addWidget(b);
        }
        stack->addStretch(1);
        g->addLayout(stack, 1, 1);
        g->setRowStretch(1, 1);
        return g;
    };
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid("availableVarsText", variables_, {in_, out_}));
    layout->addLayout(grid("selectedVarsText", list_, {remove_, down_, up_}));

    // Before the change the present entry leaves the tree, and after it the new one is shown; the
    // null checks cover a change from or to no entry.
    entryChanging_ = navigator_.EntryChanging([this](void*) {
        if (navigator_.EntryItem()) navigator_.HideEntryFrom(*variables_);
    });
    entryChanged_ = navigator_.EntryChanged([this](void*) {
        if (navigator_.EntryItem()) navigator_.ShowEntryIn(*variables_);
    });
    connect(variables_, &QTreeWidget::itemSelectionChanged, this, Guard([this] { OnVariableSelected(); }));
    connect(variables_, &QTreeWidget::itemDoubleClicked, this, Guard([this] { AddParameter(); }));
    connect(in_, &QPushButton::clicked, this, Guard([this] { InButtonClick(); }));
    // This button and the next run the same removal; which of them is enabled depends on whether
    // the selected parameter's variable exists.
    connect(out_, &QPushButton::clicked, this, Guard([this] { RemoveParameter(); }));
    connect(remove_, &QPushButton::clicked, this, Guard([this] { RemoveParameter(); }));
    connect(up_, &QPushButton::clicked, this, Guard([this] { PullParameterUp(); }));
    connect(down_, &QPushButton::clicked, this, Guard([this] { PullParameterDown(); }));
    connect(list_, &ParameterListBox::SelectedIndexChanged, this, Guard([this] { OnSelectedIndexChanged(); }));
    connect(list_, &ParameterListBox::MaximumIndexChanged, this, Guard([this] { OnMaximumIndexChanged(); }));
    connect(list_, &ParameterListBox::SelectedParameterResolvedChanged, this,
            Guard([this] { OnSelectedParameterResolvedChanged(); }));
}

ParameterEditBox::~ParameterEditBox() {
    // The navigator takes its items out of the tree and deletes them before
    // the tree goes.
    navigator_.SetAdapterServer(nullptr);
}

void ParameterEditBox::SetAdapterServer(Names::Adapters::AdapterServer* server) {
    if (server == navigator_.GetAdapterServer()) return;
    Q_EMIT AdapterServerChanging();
    navigator_.SetAdapterServer(server);
    // The current item may be another or none after the change, so the ">>" button is judged
    // afresh.
    OnVariableSelected();
    Q_EMIT AdapterServerChanged();
}

void ParameterEditBox::SetParameters(Parameters::IReferenceParameterList* parameters) {
    if (parameters == list_->GetParameters()) return;
    Q_EMIT ParametersChanging();
    list_->SetParameters(parameters);
    Q_EMIT ParametersChanged();
}

bool ParameterEditBox::IsNamedVariable(const Names::INamed* named) {
    return named && !dynamic_cast<const Names::INameSpace*>(named);
}

void ParameterEditBox::OnVariableSelected() {
    in_->setEnabled(IsNamedVariable(navigator_.GetNamed(variables_->currentItem())));
}

// Adds the current variable behind the selected parameter, or through Add when nothing is
// selected, and then selects it. Repeated adding therefore keeps its order: with index 1 selected,
// the next two go to 2 and 3.
void ParameterEditBox::AddParameter() {
    Parameters::IReferenceParameterList* parameters = list_->GetParameters();
    Names::INamed* named = navigator_.GetNamed(variables_->currentItem());
    if (!parameters || !IsNamedVariable(named)) return;
    Names::NamePathPtr path = Names::NamePath::Reduce(Names::NamePath::FromNamed(named), parameters->ParameterEntry());
    int index = list_->SelectedIndex();
    if (index < 0) {
        index = parameters->Add(std::move(path));
    } else {
        ++index;
        parameters->Insert(index, std::move(path));
    }
    // Needs the row that the ParameterAdded handler makes, since an index without a row selects
    // nothing.
    list_->SetSelectedIndex(index);
}

// Adds like a double click, then steps to the next top-level variable so that repeated clicks take
// one after the other. A nested item or the last top-level one stays current.
void ParameterEditBox::InButtonClick() {
    AddParameter();
    QTreeWidgetItem* item = variables_->currentItem();
    if (!item || item->parent()) return;
    const int top = variables_->indexOfTopLevelItem(item);
    if (top + 1 < variables_->topLevelItemCount()) variables_->setCurrentItem(variables_->topLevelItem(top + 1));
}

void ParameterEditBox::RemoveParameter() {
    Parameters::IReferenceParameterList* parameters = list_->GetParameters();
    const int index = list_->SelectedIndex();
    if (!parameters || index < 0) return;
    parameters->RemoveAt(index);
    if (parameters->Count() > 0) list_->SetSelectedIndex(std::min(index, parameters->Count() - 1));
}

void ParameterEditBox::PullParameterUp() {
    Parameters::IReferenceParameterList* parameters = list_->GetParameters();
    const int index = list_->SelectedIndex();
    // Rejects both no selection (-1) and the first row (0).
    if (!parameters || index <= 0) return;
    parameters->Move(index, index - 1);
    list_->SetSelectedIndex(index - 1);
}

void ParameterEditBox::PullParameterDown() {
    Parameters::IReferenceParameterList* parameters = list_->GetParameters();
    const int index = list_->SelectedIndex();
    if (!parameters || index < 0 || index >= list_->MaximumIndex()) return;
    parameters->Move(index, index + 1);
    list_->SetSelectedIndex(index + 1);
}

// Calls the other two handlers itself because a new selection may leave the maximum index and the
// resolved state as they were, and then their signals are not raised.
void ParameterEditBox::OnSelectedIndexChanged() {
    up_->setEnabled(list_->SelectedIndex() > 0);
    OnMaximumIndexChanged();
    OnSelectedParameterResolvedChanged();
    Q_EMIT SelectedIndexChanged();
}

// Also needed without a new selection: with index 2 selected and a maximum of 2, a parameter added
// at the end raises the maximum to 3 and turns "Down" on.
void ParameterEditBox::OnMaximumIndexChanged() {
    const int index = list_->SelectedIndex();
    down_->setEnabled(0 <= index && index < list_->MaximumIndex());
}

// The resolved state is false without a selection too, so the selection is tested as well;
// otherwise "Remove" would be on with nothing selected.
void ParameterEditBox::OnSelectedParameterResolvedChanged() {
    const bool selected = list_->SelectedIndex() >= 0;
    remove_->setEnabled(selected && !list_->SelectedParameterResolved());
    out_->setEnabled(selected && list_->SelectedParameterResolved());
}

}  // namespace Corvanta::Editors
