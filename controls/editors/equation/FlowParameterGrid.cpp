/*
 * Shows a list of flows in a two-column table and lets two buttons change their order. The list's
 * events rebuild the rows from scratch, after which Resync puts the selection back and reports the
 * index of the last row. The panel listens for those two reports to switch its buttons on or off,
 * and a click moves the flow in the list itself, so the rows follow through the list's events. The
 * counter syncing_ keeps the view's own selection changes from being taken for the user's.
 */
#include "controls/editors/equation/FlowParameterGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "basis/base/Guarded.h"
#include "basis/names/NamePath.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

using Ui::Tr;

}  // namespace

// ---- ParameterRow ----

std::string ParameterRow::ParameterName() const {
    return Names::NamePath::ToString(parameter_->ParameterName().get());
}

// ---- FlowParameterTableModel ----

void FlowParameterTableModel::SetRows(std::vector<ParameterRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FlowParameterTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FlowParameterTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant FlowParameterTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    // Name and flag are read from the flow at each call, not copied, so the pointer in the row
    // must still lead to a living flow.
    const ParameterRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return QString::fromStdString(row.ParameterName());
    if (index.column() == 1 && role == Qt::CheckStateRole)
        return row.IsParameterBidirectional() ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant FlowParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const Base::StringTable& texts = FlowParameterGridView::Texts();
    return section == 0 ? Tr(texts, "nameText") : Tr(texts, "bidirectionalText");
}

Qt::ItemFlags FlowParameterTableModel::flags(const QModelIndex& index) const {
    // The check box shows the flag; the grid writes nothing back.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- FlowParameterGridView ----

const Base::StringTable& FlowParameterGridView::Texts() {
    static const Base::StringTable table("FlowParameterGridView", {
        {"nameText", "Variable", "Переменная"},
        {"bidirectionalText", "Bidirectional", "Двунаправленность"},
    });
    return table;
}

FlowParameterGridView::FlowParameterGridView(QWidget* parent)
    : QWidget(parent), grid_(new QTableView), model_(new FlowParameterTableModel(this)) {
    // setModel gives the grid its selection model, so it must come before the connect below, which
    // takes that object.
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(300, 100);
    grid_->setMaximumSize(500, 500);
    grid_->setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // The user's moves of the current row; the view's own resets report
    // their selection through SyncSelectedIndex.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        Base::Guarded([&] {
            // selectRow raises this signal too; without the test SyncSelectedIndex would be
            // entered again from inside itself.
            if (syncing_ == 0) SyncSelectedIndex(GridIndex());
        });
    });
}

FlowParameterGridView::~FlowParameterGridView() { Unsubscribe(); }

int FlowParameterGridView::GridIndex() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void FlowParameterGridView::SetParameters(SFM::FlowParameterList* parameters) {
    if (parameters == parameters_) return;
    // The old list's handlers go first, while parameters_ still points to it: a slot of
    // ParametersChanging can read the old list, but its events no longer reach the grid.
    Unsubscribe();
    Q_EMIT ParametersChanging();
    parameters_ = parameters;
    Subscribe();
    SyncAll();
    Q_EMIT ParametersChanged();
}

// The row to select is worked out as the argument of Resync, so GridIndex is read before the reset
// clears the selection.
void FlowParameterGridView::Subscribe() {
    if (!parameters_) return;
    SFM::FlowParameterList& list = *parameters_;
    listSubscriptions_.push_back(list.ParameterAdded([this](void*, const Parameters::IndexedParameterEventArgs& e) {
        BindParameter(SFM::FlowParameterList::Flow(*e.Item()));
        // Keeps the selected row number, not the selected flow; with nothing selected, -1 becomes
        // 0 and the first row is taken.
        Resync(std::max(GridIndex(), 0));
    }));
    listSubscriptions_.push_back(
        list.ParameterRemoved([this](void*, const Parameters::IndexedParameterEventArgs& e) {
            UnbindParameter(SFM::FlowParameterList::Flow(*e.Item()));
            // With row 2 selected and Count() at 2, min(2, 1) picks row 1, the last one. An empty
            // list gives -1, which selects nothing.
            Resync(std::min(GridIndex(), parameters_->Count() - 1));
        }));
    // A rename or a new priority can move the flow, so the selection goes to its new place,
    // whichever row was selected before.
    listSubscriptions_.push_back(list.ParameterRenamed(
        [this](void*, const Parameters::IndexedParameterRenameArgs& e) { Resync(e.NewIndex()); }));
    listSubscriptions_.push_back(list.ParameterPriorityChanged(
        [this](void*, const Parameters::IndexedParameterReprioritizeArgs& e) { Resync(e.NewIndex()); }));
    listSubscriptions_.push_back(
        list.ParameterSpecialityChanged([this](void*, const SFM::FlowParameterRespecializeArgs& e) {
            if (parameters_->IsSpecialized()) Resync(parameters_->IndexOf(e.FlowParameter()));
        }));
    // These two events bring no index, so the selection is kept by position.
    listSubscriptions_.push_back(list.PrioritizedChanged([this] { SyncAll(); }));
    listSubscriptions_.push_back(list.SpecializedChanged([this] { SyncAll(); }));
    for (int i = 0; i < list.Count(); ++i) BindParameter(list.FlowAt(i));
}

void FlowParameterGridView::Unsubscribe() {
    listSubscriptions_.clear();
    bound_.clear();
}

void FlowParameterGridView::BindParameter(SFM::IFlowParameter& parameter) {
    // The pointer is the key by which UnbindParameter finds the entry. The handler looks the index
    // up when the event comes, since moves and removals shift it.
    bound_.emplace_back(&parameter, parameter.ParameterBidirectionalChanged(
                                        [this, p = &parameter](void*, const SFM::FlowParameterEventArgs&) {
                                            if (parameters_) Resync(parameters_->IndexOf(p));
                                        }));
}

void FlowParameterGridView::UnbindParameter(SFM::IFlowParameter& parameter) {
    auto at = std::find_if(bound_.begin(), bound_.end(), [&](const auto& b) { return b.first == &parameter; });
    if (at != bound_.end()) bound_.erase(at);
}

void FlowParameterGridView::SyncView() {
    std::vector<ParameterRow> rows;
    if (parameters_)
        for (int i = 0; i < parameters_->Count(); ++i) rows.emplace_back(parameters_->FlowAt(i));
    ++syncing_;
    model_->SetRows(std::move(rows));
    --syncing_;
}

void FlowParameterGridView::SyncSelectedIndex(int index) {
    // An index outside the rows, -1 included, leaves the grid's selection alone; what the grid
    // then shows is still compared and reported.
    if (index >= 0 && index < model_->rowCount()) {
        ++syncing_;
        grid_->selectRow(index);
        --syncing_;
    }
    if (const int shown = GridIndex(); shown != selectedIndex_) {
        // Stored before the signal, so that a slot reading SelectedIndex() gets the new value.
        selectedIndex_ = shown;
        Q_EMIT SelectedIndexChanged();
    }
}

void FlowParameterGridView::SyncMaximumIndex() {
    // An empty grid has the maximum -1. As maximumIndex_ starts at 0, a first list of one row
    // raises no signal, while an empty one does.
    if (const int maximum = model_->rowCount() - 1; maximum != maximumIndex_) {
        maximumIndex_ = maximum;
        Q_EMIT MaximumIndexChanged();
    }
}

void FlowParameterGridView::SyncAll() {
    const int before = model_->rowCount();
    // Without a selection GridIndex() is -1 and the first row is asked for; otherwise the same row
    // number is.
    const int index = std::max(std::min(GridIndex(), before - 1), 0);
    Resync(index);
}

void FlowParameterGridView::Resync(int index) {
    // The rows come first because both later steps measure them. If a fourth row arrives while row
    // 2 of three is selected, the selected index stays 2 and raises nothing; the maximum going
    // from 2 to 3 is what switches the Down button on.
    SyncView();
    SyncSelectedIndex(index);
    SyncMaximumIndex();
}

// ---- FlowParameterGridPanel ----

const Base::StringTable& FlowParameterGridPanel::Texts() {
    static const Base::StringTable table("FlowParameterGridPanel", {
        {"upText", "Up", "Вверх"},
        {"downText", "Down", "Вниз"},
    });
    return table;
}

FlowParameterGridPanel::FlowParameterGridPanel(QWidget* parent)
    : QWidget(parent),
      view_(new FlowParameterGridView),
      up_(new QPushButton(Tr(Texts(), "upText"))),
      down_(new QPushButton(Tr(Texts(), "downText"))) {
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch(1);
    for (QPushButton* b : {up_, down_}) {
        b->setEnabled(false);
        // In a dialog, an auto-default button could be pressed by the Enter key.
        b->setAutoDefault(false);
        b->setContentsMargins(4, 4, 4, 4);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(view_, &FlowParameterGridView::SelectedIndexChanged, this, [this] { ViewSelectedIndexChanged(); });
    connect(view_, &FlowParameterGridView::MaximumIndexChanged, this, [this] { SyncDownButton(); });
    connect(up_, &QPushButton::clicked, this, [this] { Base::Guarded([&] { PullParameterUp(); }); });
    connect(down_, &QPushButton::clicked, this, [this] { Base::Guarded([&] { PullParameterDown(); }); });
}

void FlowParameterGridPanel::SetMovable(bool movable) {
    movable_ = movable;
    ViewSelectedIndexChanged();
}

void FlowParameterGridPanel::ViewSelectedIndexChanged() {
    up_->setEnabled(movable_ && view_->SelectedIndex() > 0);
    SyncDownButton();
}

void FlowParameterGridPanel::SyncDownButton() {
    const int i = view_->SelectedIndex();
    // With three rows MaximumIndex() is 2, so Down is on for rows 0 and 1 and off for row 2 and
    // for -1.
    down_->setEnabled(movable_ && i >= 0 && i < view_->MaximumIndex());
}

void FlowParameterGridPanel::PullParameterUp() { Pull(-1); }
void FlowParameterGridPanel::PullParameterDown() { Pull(1); }

void FlowParameterGridPanel::Pull(int offset) {
    SFM::FlowParameterList* list = view_->Parameters();
    if (!list) return;
    const int i = view_->SelectedIndex();
    // In a list of three, Down on row 1 gives 2 and moves; on row 2 it gives 3, which equals
    // Count(), and is dropped.
    const int to = i + offset;
    // The buttons are off at the ends; a stale click moves nothing.
    if (i < 0 || to < 0 || to >= list->Count()) return;
    list->Move(i, to);
    // The list's priority event may have selected the row already; this covers a move that left
    // the selection elsewhere.
    if (view_->SelectedIndex() != to) view_->SyncSelectedIndex(to);
}

}  // namespace Corvanta::Editors
