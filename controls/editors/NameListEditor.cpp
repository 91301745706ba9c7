/*
 * Mirrors a name list in a list box and edits its order and contents with buttons. A button
 * handler changes the name list alone; the list's events then update the box's rows, and from
 * these the box derives its selected index, maximum index and selected name. Those three values
 * raise signals, which the editor uses to enable its buttons. While rows are being changed a
 * counter mutes the box's own selection signal, so that the values are read only once the rows are
 * complete.
 */
#include "controls/editors/NameListEditor.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"

namespace Corvanta::Editors {

namespace {

// Counts a nesting up for the time of a scope.
class Nesting {
public:
    // The counter is held by reference and has to outlive the scope. Since the destructor counts
    // down, an exception in between cannot leave the box muted.
    explicit Nesting(int& counter) : counter_(counter) { ++counter_; }
    ~Nesting() { --counter_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& counter_;
};

}  // namespace

NameListBox::NameListBox(QWidget* parent) : QWidget(parent), box_(new QListWidget) {
    // Equal minimum and maximum fix the size at 200 by 375.
    box_->setMinimumSize(200, 375);
    box_->setMaximumSize(200, 375);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_, 0, Qt::AlignTop | Qt::AlignLeft);
    connect(box_, &QListWidget::itemSelectionChanged, this, [this] {
        Base::Guarded([&] {
            // During a row change Qt may report passing selections; the list's event handlers read
            // the final one themselves.
            if (synching_ == 0) SelectedIndexFromBox();
        });
    });
}

NameListBox::~NameListBox() = default;

// Only the pointer is kept, so the list must stay alive until another list or null is set. Null
// empties the box.
void NameListBox::SetNameList(Names::NameList* list) {
    if (list == list_) return;
    OnNameListChanging();
    list_ = list;
    OnNameListChanged();
}

void NameListBox::OnNameListChanging() {
    // The handlers read list_, so the old list's subscriptions are dropped before the pointer
    // changes. NameListChanging is raised while NameList() still gives the old list.
    subscriptions_.clear();
    Q_EMIT NameListChanging();
}

void NameListBox::OnNameListChanged() {
    if (list_) {
        subscriptions_.push_back(list_->NameAdded([this](void*, const Names::IndexedNameEventArgs& e) {
            {
                Nesting n(synching_);
                box_->insertItem(e.Index(), TextAt(e.Index()));
            }
            // With row 2 selected, an insertion at 0 pushes the selected item to row 3. The index
            // signals fire, and the name stays equal and raises none.
            SelectedIndexFromBox();
            // The index may stay while another item comes to stand at it.
            SynchSelectedName();
            SynchMaximumIndex();
        }));
        subscriptions_.push_back(
            list_->NameRemoved([this](void*, const Names::IndexedNameEventArgs& e) {
                {
                    Nesting n(synching_);
                    // Qt may move the selection to a neighbour when the selected item is taken.
                    // The item belongs to the caller after takeItem, hence the delete.
                    delete box_->takeItem(e.Index());
                }
                SelectedIndexFromBox();
                SynchSelectedName();
                SynchMaximumIndex();
            }));
        subscriptions_.push_back(list_->NameMoved([this](void*, const Names::IndexedNameMoveArgs& e) {
            {
                Nesting n(synching_);
                // The entry travels with its item, so a selection moves with it.
                const bool selected = box_->item(e.OldIndex())->isSelected();
                QListWidgetItem* entry = box_->takeItem(e.OldIndex());
                // NewIndex counts in the box without the taken entry: moving 0 to 2 in a, b, c
                // leaves b, c and then gives b, c, a. The number of rows is unchanged, so
                // MaximumIndex needs no update.
                box_->insertItem(e.NewIndex(), entry);
                entry->setText(TextAt(e.NewIndex()));
                if (selected) box_->setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
            }
            SelectedIndexFromBox();
            SynchSelectedName();
        }));
        subscriptions_.push_back(
            list_->NameChanged([this](void*, const Names::IndexedNameChangeArgs& e) {
                if (QListWidgetItem* entry = box_->item(e.Index())) entry->setText(TextAt(e.Index()));
                SelectedIndexFromBox();
                // A rename leaves the index alone, so the name of the selected entry has to be
                // compared again here.
                if (e.Index() == selectedIndex_) SynchSelectedName();
            }));
    }
    // Refilling drops the selection, so a new list starts with index -1 and no name. The maximum
    // is the count minus one, which gives -1 for an empty or null list.
    SynchList();
    SelectedIndexFromBox();
    SynchMaximumIndex();
    SynchSelectedName();
    Q_EMIT NameListChanged();
}

QString NameListBox::TextAt(int index) const { return QString::fromStdString(GetItem(index)); }

std::string NameListBox::GetItem(int index) const {
    if (!list_) return {};
    const auto& item = list_->At(index);
    // An empty item gives an empty text, so each list position still has its row.
    return item ? item->GetName().CanonicalText() : std::string();
}

void NameListBox::SynchList() {
    Nesting n(synching_);
    box_->clear();
    if (!list_) return;
    for (int i = 0; i < static_cast<int>(list_->Count()); ++i) box_->addItem(TextAt(i));
}

void NameListBox::SynchMaximumIndex() { SetMaximumIndex(box_->count() - 1); }

// An index outside the list and an empty item both give no name. The range is checked first
// because the index and the list are updated in separate steps.
void NameListBox::SynchSelectedName() {
    if (selectedIndex_ < 0 || !list_ || selectedIndex_ >= static_cast<int>(list_->Count())) {
        SetSelectedName(std::nullopt);
        return;
    }
    const auto& item = list_->At(selectedIndex_);
    SetSelectedName(item ? std::optional<Names::Name>(item->GetName()) : std::nullopt);
}

int NameListBox::BoxSelectedIndex() const {
    const auto selected = box_->selectedItems();
    return selected.isEmpty() ? -1 : box_->row(selected.front());
}

void NameListBox::Select(int index) {
    {
        // Muted so that the selection is taken over once, by the call after the block, whether or
        // not Qt reports a change.
        Nesting n(synching_);
        if (index < 0 || index >= box_->count())
            box_->clearSelection();
        else
            box_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    SelectedIndexFromBox();
}

void NameListBox::SetSelectedIndex(int index) {
    if (index == selectedIndex_) return;
    Q_EMIT SelectedIndexChanging();
    selectedIndex_ = index;
    // The name is renewed before SelectedIndexChanged, so slots of that signal already see the
    // matching SelectedName. SelectedNameChanged therefore comes first when both change.
    SynchSelectedName();
    Q_EMIT SelectedIndexChanged();
}

void NameListBox::SetMaximumIndex(int index) {
    if (index == maximumIndex_) return;
    Q_EMIT MaximumIndexChanging();
    maximumIndex_ = index;
    Q_EMIT MaximumIndexChanged();
}

void NameListBox::SetSelectedName(std::optional<Names::Name> name) {
    // Equal means both none or both holding equal names. The comparison is reached only when both
    // have a value, so neither dereference meets an empty optional.
    if (name.has_value() == selectedName_.has_value() && (!name || *name == *selectedName_)) return;
    Q_EMIT SelectedNameChanging();
    selectedName_ = std::move(name);
    Q_EMIT SelectedNameChanged();
}

const Base::StringTable& NameListEditor::Texts() {
    static const Base::StringTable table("NameListEditor", {
        {"addText", "Add", "Добавить"},
        {"removeText", "Remove", "Удалить"},
        {"renameText", "Rename...", "Переименовать..."},
        {"upText", "Up", "Вверх"},
        {"downText", "Down", "Вниз"},
    });
    return table;
}

NameListEditor::NameListEditor(QWidget* parent) : NameListEditor(false, parent) {}

NameListEditor::NameListEditor(Derived, QWidget* parent) : NameListEditor(true, parent) {}

NameListEditor::NameListEditor(bool derived, QWidget* parent)
    : QWidget(parent), derived_(derived), box_(new NameListBox) {
    auto button = [](const char* key) {
        auto* b = new QPushButton(QString::fromStdString(Texts().Text(key)));
        // Inside a dialog an auto-default button could be pressed by Enter.
        b->setAutoDefault(false);
        b->setContentsMargins(2, 2, 2, 2);
        return b;
    };
    add_ = button("addText");
    remove_ = button("removeText");
    // In a derived editor rename_ stays null, so each later use tests it first.
    if (!derived_) rename_ = button("renameText");
    up_ = button("upText");
    down_ = button("downText");

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(4);
    buttons->addWidget(down_);
    buttons->addWidget(up_);
    if (rename_) buttons->addWidget(rename_);
    buttons->addWidget(remove_);
    buttons->addWidget(add_);
    buttons->addStretch(1);
    auto* content = new QHBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(box_, 0, Qt::AlignTop | Qt::AlignLeft);
    content->addLayout(buttons);

    // A call through a member pointer is still virtual, so a derived editor's override runs
    // although the connection is made here.
    auto guard = [this](void (NameListEditor::*click)()) {
        return [this, click] { Base::Guarded([&] { (this->*click)(); }); };
    };
    connect(add_, &QPushButton::clicked, this, guard(&NameListEditor::OnAddButtonClick));
    connect(remove_, &QPushButton::clicked, this, guard(&NameListEditor::OnRemoveButtonClick));
    connect(up_, &QPushButton::clicked, this, guard(&NameListEditor::OnUpButtonClick));
    connect(down_, &QPushButton::clicked, this, guard(&NameListEditor::OnDownButtonClick));
    // "Rename..." is shown but does nothing.
    connect(box_, &NameListBox::SelectedIndexChanged, this,
            [this] { Base::Guarded([&] { UpdateButtons(); }); });
    // The maximum can change while the index stays: with entry 1 of two selected Down is disabled,
    // and appending a third raises the maximum from 1 to 2 and enables it.
    connect(box_, &NameListBox::MaximumIndexChanged, this,
            [this] { Base::Guarded([&] { down_->setEnabled(DownButtonEnabled()); }); });
    // No signal has fired yet, so the first state is set directly.
    UpdateButtons();
}

NameListEditor::~NameListEditor() = default;

bool NameListEditor::RemoveButtonEnabled() const { return box_->SelectedIndex() >= 0; }
bool NameListEditor::RenameButtonEnabled() const { return box_->SelectedIndex() >= 0; }
bool NameListEditor::UpButtonEnabled() const { return box_->SelectedIndex() > 0; }
bool NameListEditor::DownButtonEnabled() const {
    return box_->SelectedIndex() >= 0 && box_->SelectedIndex() < box_->MaximumIndex();
}

void NameListEditor::UpdateButtons() {
    add_->setEnabled(derived_);
    remove_->setEnabled(RemoveButtonEnabled());
    if (rename_) rename_->setEnabled(RenameButtonEnabled());
    up_->setEnabled(UpButtonEnabled());
    down_->setEnabled(DownButtonEnabled());
}

void NameListEditor::OnAddButtonClick() {
    throw Base::NotSupportedException("The plain name list editor cannot add names.");
}

void NameListEditor::OnRemoveButtonClick() {
    Names::NameList* list = box_->NameList();
    const int index = box_->SelectedIndex();
    if (!list || index < 0) return;
    list->RemoveAt(index);
    // MaximumIndex is read after the removal, when the list's event has lowered it. Removing index
    // 2 of three entries selects min(2, 1) = 1; removing the only entry gives min(0, -1) = -1,
    // which clears the selection.
    box_->Select(std::min(index, box_->MaximumIndex()));
}

void NameListEditor::OnUpButtonClick() {
    Names::NameList* list = box_->NameList();
    const int index = box_->SelectedIndex();
    if (!list || index <= 0) return;
    list->Move(index, index - 1);
    // The move event has already carried the selection along with its item; this call makes the
    // new row selected in any case.
    box_->Select(index - 1);
}

void NameListEditor::OnDownButtonClick() {
    Names::NameList* list = box_->NameList();
    const int index = box_->SelectedIndex();
    // The last entry, whose index equals MaximumIndex, has nowhere to go.
    if (!list || index < 0 || index >= box_->MaximumIndex()) return;
    list->Move(index, index + 1);
    box_->Select(index + 1);
}

}  // namespace Corvanta::Editors
