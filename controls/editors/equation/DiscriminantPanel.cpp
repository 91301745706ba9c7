/*
 * Shows the properties that tell one kind of stock or flow from another, and writes the user's
 * choices back on ApplyChanges(). A new variable model passes through FollowStock(), FollowRate()
 * and FollowFlow(), which move the subscriptions to the new objects and let the Sync methods fill
 * the boxes. Filling a box raises the same signal as a user's choice and marks the panel modified,
 * so the paths that load from the model end with SetModified(false). Place() keeps in the row what
 * the model has, and SyncVisibility() shows the part of it that fits the mode.
 */
#include "controls/editors/equation/DiscriminantPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "basis/base/Guarded.h"
#include "controls/sfm/FlowModelExporter.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/StockNode.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

namespace {

using Ui::Tr;

QLabel* NewCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

// The items are words of the modelling language and are not translated.
QComboBox* NewBox(const QStringList& items) {
    auto* box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

// The index must match the order of stockBox_'s items: Conveyer gives 1, "conveyor", which
// UpdateStockType() turns back into Conveyer. With -1 the box shows no selection.
int StockItem(SFM::StockType type) {
    switch (type) {
    case SFM::StockType::Reservoir: return 0;
    case SFM::StockType::Conveyer: return 1;
    // "queue", "oven" and any other type are no items of the box.
    default: return -1;
    }
}

// Indexes follow the order of specialityBox_'s items, and SpecialityOf() is the way back by text:
// LeakageFlow gives 2, "leakflow", and that gives LeakageFlow again.
int SpecialityItem(SFM::FlowSpeciality speciality) {
    switch (speciality) {
    case SFM::FlowSpeciality::Outflow: return 0;
    case SFM::FlowSpeciality::Overflow: return 1;
    case SFM::FlowSpeciality::LeakageFlow: return 2;
    default: return 3;  // "unknownflow"
    }
}

SFM::FlowSpeciality SpecialityOf(const QString& item) {
    if (item == "outflow") return SFM::FlowSpeciality::Outflow;
    if (item == "overflow") return SFM::FlowSpeciality::Overflow;
    if (item == "leakflow") return SFM::FlowSpeciality::LeakageFlow;
    return SFM::FlowSpeciality::None;
}

}  // namespace

const Base::StringTable& DiscriminantPanel::Texts() {
    static const Base::StringTable table("DiscriminantPanel", {
        {"directionText", "Flow Direction: ", "Направление потока: "},
        {"specialityText", "Specialty: ", "Специализация: "},
        {"stockText", "Stock Type: ", "Тип накопителя: "},
        {"generalText", "The Auxiliary Variable", "Дополнительная переменная"},
    });
    return table;
}

DiscriminantPanel::DiscriminantPanel(QWidget* parent)
    : ModelPanel(parent),
      directionCaption_(NewCaption(Tr(Texts(), "directionText"))),
      specialityCaption_(NewCaption(Tr(Texts(), "specialityText"))),
      stockCaption_(NewCaption(Tr(Texts(), "stockText"))),
      generalCaption_(NewCaption(Tr(Texts(), "generalText"))),
      directionBox_(NewBox({"uniflow", "biflow"})),
      specialityBox_(NewBox({"outflow", "overflow", "leakflow", "unknownflow"})),
      stockBox_(NewBox({"integral", "conveyor"})),
      row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setAlignment(Qt::AlignLeft);
    generalCaption_->setContentsMargins(0, 0, 0, 8);
    // These widgets join the row only when Place() adds them. Until then the panel must be their
    // parent, or nothing would own them and showing one would open a window of its own.
    for (QWidget* w : std::initializer_list<QWidget*>{directionCaption_, specialityCaption_, stockCaption_,
                                                      directionBox_, specialityBox_, stockBox_}) {
        w->setParent(this);
        w->hide();
    }
    row_->addWidget(generalCaption_, 0, Qt::AlignLeft);
    // Connected only after NewBox() has filled the boxes and cleared their selection, so that the
    // setup does not count as an edit.
    for (QComboBox* box : {directionBox_, stockBox_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SetModified(true); });
    connect(specialityBox_, &QComboBox::currentIndexChanged, this, [this] {
        Base::Guarded([&] {
            SetModified(true);
            SyncDiscriminant();
        });
    });
}

DiscriminantPanel::~DiscriminantPanel() {
    // The boxes go after this panel: their last signals must not reach it.
    for (QComboBox* box : {directionBox_, specialityBox_, stockBox_}) box->disconnect(this);
    // The handlers capture this panel, and the model objects may live on after it.
    stockTypeChanged_.Dispose();
    flowModelChanged_.Dispose();
    flowSubscriptions_.clear();
}

// Gives the widgets in row order, hidden ones included.
std::vector<QWidget*> DiscriminantPanel::RowWidgets() const {
    std::vector<QWidget*> widgets;
    for (int i = 0; i < row_->count(); ++i)
        if (QWidget* w = row_->itemAt(i)->widget()) widgets.push_back(w);
    return widgets;
}

// A failed cast passes null, which ends the following of the previous stock or rate. The two
// resets come last because filling the boxes can set both the modified mark and a discriminant.
void DiscriminantPanel::OnVariableModelChanged() {
    Q_EMIT VariableModelChanged();
    FollowStock(dynamic_cast<SFM::StockNodeEntity*>(VariableModel()));
    FollowRate(dynamic_cast<SFM::RateNodeEntity*>(VariableModel()));
    SetMode(stock_ ? Stock : rate_ ? Flow : General);
    SetVariableDiscriminant(std::nullopt);
    SetModified(false);
}

void DiscriminantPanel::FollowStock(SFM::StockNodeEntity* stock) {
    if (stock == stock_) return;
    stockTypeChanged_.Dispose();
    stock_ = stock;
    if (stock_)
        stockTypeChanged_ = stock_->StockTypeChanged().Subscribe([this](auto&) {
            SyncStockGroup();
            SetModified(false);
        });
    SyncStockGroup();
}

// The rate can be given another flow model while it is shown, so the panel subscribes to that
// change as well and moves on to the new flow.
void DiscriminantPanel::FollowRate(SFM::RateNodeEntity* rate) {
    if (rate == rate_) return;
    flowModelChanged_.Dispose();
    rate_ = rate;
    if (rate_)
        flowModelChanged_ = rate_->FlowModelChanged().Subscribe([this](auto&) {
            FollowFlow(rate_->FlowModel());
            SetModified(false);
        });
    FollowFlow(rate_ ? rate_->FlowModel() : nullptr);
}

// The subscriptions to the old flow are dropped before the new ones are made. With a null flow the
// Sync calls at the end empty both groups and take them out of the row.
void DiscriminantPanel::FollowFlow(SFM::FlowNodeModel* flow) {
    if (flow == flow_) return;
    flowSubscriptions_.clear();
    flow_ = flow;
    if (flow_) {
        flowSubscriptions_.push_back(flow_->FlowBidirectionalChanged().Subscribe([this] {
            SyncDirectionGroup();
            SetModified(false);
        }));
        auto speciality = [this] {
            SyncSpecialityGroup();
            SetModified(false);
        };
        flowSubscriptions_.push_back(flow_->OutflowSpecializedChanged().Subscribe(speciality));
        flowSubscriptions_.push_back(flow_->OutflowSpecialityChanged().Subscribe(speciality));
    }
    SyncDirectionGroup();
    SyncSpecialityGroup();
}

// A stock of a type outside the box, such as an oven, leaves an enabled box without a selection,
// and applying then keeps the stock's type.
void DiscriminantPanel::SyncStockGroup() {
    stockBox_->setCurrentIndex(stock_ ? StockItem(stock_->StockType()) : -1);
    Place(stockCaption_, stockBox_, stock_ != nullptr);
}

void DiscriminantPanel::SyncDirectionGroup() {
    directionBox_->setCurrentIndex(flow_ ? (flow_->FlowLayer().IsBidirectional() ? 1 : 0) : -1);
    Place(directionCaption_, directionBox_, flow_ != nullptr);
}

void DiscriminantPanel::SyncSpecialityGroup() {
    const bool present = flow_ && flow_->FlowLayer().Adapter().IsOutflowSpecialized();
    // A changed index already runs SyncDiscriminant() through the box's signal, but with the box's
    // old enabled state. The call at the end repeats it after Place() has set the new state.
    specialityBox_->setCurrentIndex(present ? SpecialityItem(flow_->FlowLayer().Adapter().OutflowSpeciality()) : -1);
    Place(specialityCaption_, specialityBox_, present);
    SyncDiscriminant();
}

// Follows the box and not the model: picking "overflow" sets the alias for Overflow at once,
// before anything is applied.
void DiscriminantPanel::SyncDiscriminant() {
    if (!specialityBox_->isEnabled()) {
        SetVariableDiscriminant(std::nullopt);
        return;
    }
    SetVariableDiscriminant(SFM::FlowModelExporter::ExportExpressionAlias(SpecialityOf(specialityBox_->currentText())));
}

// Taking a widget out of the layout does not hide it, so the visibility is brought up to date in
// either case.
void DiscriminantPanel::Place(QWidget* caption, QWidget* box, bool present) {
    caption->setEnabled(present);
    box->setEnabled(present);
    if (present) {
        Append(caption);
        Append(box);
    } else {
        Take(caption);
        Take(box);
    }
    SyncVisibility();
}

// The index check keeps repeated syncs from adding a widget to the row twice.
void DiscriminantPanel::Append(QWidget* widget) {
    if (row_->indexOf(widget) < 0) row_->addWidget(widget, 0, Qt::AlignLeft);
}

void DiscriminantPanel::Take(QWidget* widget) {
    if (row_->indexOf(widget) >= 0) row_->removeWidget(widget);
}

void DiscriminantPanel::SetMode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (mode_ == General) {
        generalCaption_->setEnabled(true);
        Append(generalCaption_);
    } else {
        generalCaption_->setEnabled(false);
        Take(generalCaption_);
    }
    SyncVisibility();
}

// A widget needs both the right mode and a place in the row: a flow without a specialized outflow
// shows the direction caption and box and nothing else.
void DiscriminantPanel::SyncVisibility() {
    auto show = [this](QWidget* w, int mode) { w->setVisible(mode_ == mode && row_->indexOf(w) >= 0); };
    show(directionCaption_, Flow);
    show(directionBox_, Flow);
    show(specialityCaption_, Flow);
    show(specialityBox_, Flow);
    show(stockCaption_, Stock);
    show(stockBox_, Stock);
    show(generalCaption_, General);
}

// A write may come back as a change event, but each handler refills only its own group, so the
// choices still waiting in the other boxes are not overwritten.
void DiscriminantPanel::ApplyChanges() {
    UpdateStockType();
    UpdateFlowDirection();
    UpdateSpeciality();
    SetVariableDiscriminant(std::nullopt);
    SetModified(false);
}

// SyncSpecialityGroup() sets a discriminant again if the outflow is specialized, so it is cleared
// after the syncs.
void DiscriminantPanel::ResetChanges() {
    SyncStockGroup();
    SyncDirectionGroup();
    SyncSpecialityGroup();
    SetVariableDiscriminant(std::nullopt);
    SetModified(false);
}

void DiscriminantPanel::UpdateStockType() {
    if (!stock_ || !stockBox_->isEnabled()) return;
    const QString item = stockBox_->currentText();
    SFM::StockType type;
    if (item == "integral")
        type = SFM::StockType::Reservoir;
    else if (item == "conveyor")
        type = SFM::StockType::Conveyer;
    else
        return;
    // Written only when it differs, so an unchanged choice does not touch the model.
    if (stock_->StockLayer().StockType() != type) stock_->StockLayer().SetStockType(type);
}

void DiscriminantPanel::UpdateFlowDirection() {
    // Without a selection the text would not equal "biflow", and the flow would be made one-way.
    if (!flow_ || !directionBox_->isEnabled() || directionBox_->currentIndex() < 0) return;
    flow_->FlowLayer().SetBidirectional(directionBox_->currentText() == "biflow");
}

void DiscriminantPanel::UpdateSpeciality() {
    // Without a selection SpecialityOf() would give None and overwrite the flow's speciality.
    if (!flow_ || !specialityBox_->isEnabled() || specialityBox_->currentIndex() < 0) return;
    flow_->FlowLayer().Adapter().SetOutflowSpeciality(SpecialityOf(specialityBox_->currentText()));
}

}  // namespace Corvanta::Editors
