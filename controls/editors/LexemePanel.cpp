/*
 * Keeps a list widget in step with a lexeme collection and shows the selected lexeme's description
 * beside it. The collection's overrides forward each change to the panel, which updates the row
 * and the lexeme's subscriptions at the same index, so collection, rows and watches_ must keep one
 * order. Selection changes and description events both end in ShowSelectedDescription, which reads
 * the lexeme back through SelectedLexeme. Keys and double clicks reach the panel through an event
 * filter and leave it as signals.
 */
#include "controls/editors/LexemePanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

#include "basis/base/Guarded.h"
#include "controls/shell/PopupControls.h"

namespace Corvanta::Editors {

void LexemePanel::SubLexemeCollection::OnLexemeAdded(const IndexedLexemeEventArgs& e) {
    panel_.LexemeAdded(e);
}
void LexemePanel::SubLexemeCollection::OnLexemeRemoved(const IndexedLexemeEventArgs& e) {
    panel_.LexemeRemoved(e);
}
void LexemePanel::SubLexemeCollection::OnLexemeReplaced(const IndexedLexemeReplaceArgs& e) {
    panel_.LexemeReplaced(e);
}

LexemePanel::LexemePanel(QWidget* parent)
    : QWidget(parent), collection_(*this), list_(new QListWidget), info_(new QPlainTextEdit),
      infoHolder_(new QWidget) {
    list_->setFrameShape(QFrame::Box);
    list_->setLineWidth(1);
    list_->setMinimumSize(300, 200);
    list_->setMaximumSize(400, 200);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
    // Mouse events of a scroll area go to its viewport while key events go to the list itself, so
    // the filter is needed on both.
    list_->viewport()->installEventFilter(this);

    info_->setReadOnly(true);
    info_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    info_->setFixedWidth(250);
    info_->setMaximumHeight(200);
    // The holder carries the 8 pixel gap, so hiding it removes the gap together with the block.
    auto* infoLayout = new QHBoxLayout(infoHolder_);
    infoLayout->setContentsMargins(8, 0, 0, 0);
    infoLayout->addWidget(info_);
    infoHolder_->setVisible(false);

    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(list_);
    stack->addWidget(infoHolder_);

    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { Base::Guarded([&] { ShowSelectedDescription(); }); });
}

LexemePanel::~LexemePanel() = default;

// Subscribes to both change events of one lexeme. The handlers look the lexeme up when they run
// instead of capturing an index, because later insertions and removals shift the rows.
std::pair<Base::Subscription, Base::Subscription> LexemePanel::Watch(const LexemePtr& lexeme) {
    auto text = lexeme->TextChanged().Subscribe([this](const Lexeme& l) {
        const int index = collection_.IndexOf(&l);
        if (index >= 0 && index < list_->count())
            list_->item(index)->setText(QString::fromStdString(l.Text()));
    });
    auto description = lexeme->DescriptionChanged().Subscribe([this](const Lexeme& l) {
        // Another lexeme's description is not on display, so its change needs no refresh.
        if (SelectedLexeme().get() == &l) ShowSelectedDescription();
    });
    return {std::move(text), std::move(description)};
}

void LexemePanel::LexemeAdded(const IndexedLexemeEventArgs& e) {
    const auto at = static_cast<std::ptrdiff_t>(e.Index);
    // Inserting in the middle moves the later subscriptions up by one, just as the rows below move
    // down: an insertion at 1 turns the old entry 1 into entry 2 in both.
    watches_.insert(watches_.begin() + at, Watch(e.Lexeme));
    list_->insertItem(static_cast<int>(e.Index), QString::fromStdString(e.Lexeme->Text()));
}

void LexemePanel::LexemeRemoved(const IndexedLexemeEventArgs& e) {
    watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(e.Index));
    // takeItem only detaches the item and passes its ownership to the caller, hence the delete.
    delete list_->takeItem(static_cast<int>(e.Index));
}

void LexemePanel::LexemeReplaced(const IndexedLexemeReplaceArgs& e) {
    watches_[e.Index] = Watch(e.Lexeme);
    list_->item(static_cast<int>(e.Index))->setText(QString::fromStdString(e.Lexeme->Text()));
    // The row's item is kept, so replacing the selected lexeme raises no selection signal and the
    // description has to be refreshed by hand.
    if (list_->item(static_cast<int>(e.Index))->isSelected()) ShowSelectedDescription();
}

LexemePtr LexemePanel::SelectedLexeme() const {
    // While a row is being taken out the list and the collection differ by
    // one: no lexeme is selected then.
    if (list_->count() != static_cast<int>(collection_.Count())) return nullptr;
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = list_->row(selected.front());
    return row >= 0 ? collection_.Item(static_cast<std::size_t>(row)) : nullptr;
}

void LexemePanel::SetSelectedIndex(int index) {
    if (index < 0 || index >= list_->count()) {
        list_->clearSelection();
        return;
    }
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void LexemePanel::ShowSelectedDescription() {
    const LexemePtr lexeme = SelectedLexeme();
    info_->setPlainText(lexeme ? Shell::DisplayText(lexeme->Description()) : QString());
}

void LexemePanel::SetIsInfoBlockVisible(bool visible) {
    // Compared with the stored flag and not with isVisible(), which is also false while a parent
    // is hidden.
    if (visible == infoVisible_) return;
    infoVisible_ = visible;
    infoHolder_->setVisible(visible);
}

bool LexemePanel::eventFilter(QObject* watched, QEvent* event) {
    bool handled = false;
    Base::Guarded([&] {
        if (watched == list_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Set before the signal, so that the key counts as consumed whatever the slots do.
                handled = true;
                Q_EMIT SelectedLexemeApplied();
            } else if (key == Qt::Key_Escape) {
                handled = true;
                Q_EMIT SelectedLexemeEscaped();
            }
        } else if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            handled = true;
            Q_EMIT SelectedLexemeApplied();
        }
    });
    return handled || QWidget::eventFilter(watched, event);
}

}  // namespace Corvanta::Editors
