#pragma once
// The row above the equation that tells what kind of variable is edited and
// lets the user change it in place: a rate's flow direction and, for a
// specialised outflow, its speciality; a stock's type; for an auxiliary
// only a caption.  The choices stay in the boxes until the editor applies
// them; the speciality's parameter name ("capacity"...) is published as the
// pane's VariableDiscriminant at once, for the equation's caption.
//
// Qt raises currentIndexChanged for the panel's own selections too; they
// mark the pane modified like the user's, so every synchronisation ends by
// clearing Modified.  The row holds the controls that apply (a control out
// of the row is hidden and stays the panel's child).
#include <QWidget>

#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/editors/equation/ModelPanel.h"

class QComboBox;
class QHBoxLayout;

namespace Corvanta::SFM {
class FlowNodeModel;
class RateNodeEntity;
class StockNodeEntity;
}  // namespace Corvanta::SFM

namespace Corvanta::Editors {

class DiscriminantPanel final : public ModelPanel {
    Q_OBJECT
public:
    enum Mode { General = 0, Flow = 1, Stock = 2 };

    explicit DiscriminantPanel(QWidget* parent = nullptr);
    ~DiscriminantPanel() override;

    // directionText, specialityText, stockText, generalText.
    static const Base::StringTable& Texts();

    int CurrentMode() const noexcept { return mode_; }
    QLabel* DirectionCaption() const noexcept { return directionCaption_; }
    QLabel* SpecialityCaption() const noexcept { return specialityCaption_; }
    QLabel* StockCaption() const noexcept { return stockCaption_; }
    QLabel* GeneralCaption() const noexcept { return generalCaption_; }
    QComboBox* DirectionBox() const noexcept { return directionBox_; }
    QComboBox* SpecialityBox() const noexcept { return specialityBox_; }
    QComboBox* StockBox() const noexcept { return stockBox_; }
    // The controls in the row, in order.
    std::vector<QWidget*> RowWidgets() const;

    void ApplyChanges() override;
    void ResetChanges() override;

protected:
    void OnVariableModelChanged() override;

private:
    void FollowStock(SFM::StockNodeEntity* stock);
    void FollowRate(SFM::RateNodeEntity* rate);
    void FollowFlow(SFM::FlowNodeModel* flow);
    void SetMode(int mode);
    void SyncStockGroup();
    void SyncDirectionGroup();
    void SyncSpecialityGroup();
    void SyncDiscriminant();
    // Puts the caption and the box into the row (or takes them out).
    void Place(QWidget* caption, QWidget* box, bool present);
    void Append(QWidget* widget);
    void Take(QWidget* widget);
    // Shown: in the row and of the current mode.
    void SyncVisibility();
    void UpdateStockType();
    void UpdateFlowDirection();
    void UpdateSpeciality();

    QLabel* directionCaption_;
    QLabel* specialityCaption_;
    QLabel* stockCaption_;
    QLabel* generalCaption_;
    QComboBox* directionBox_;
    QComboBox* specialityBox_;
    QComboBox* stockBox_;
    QHBoxLayout* row_;
    int mode_ = General;
    SFM::StockNodeEntity* stock_ = nullptr;
    SFM::RateNodeEntity* rate_ = nullptr;
    SFM::FlowNodeModel* flow_ = nullptr;
    Base::Subscription stockTypeChanged_;
    Base::Subscription flowModelChanged_;
    std::vector<Base::Subscription> flowSubscriptions_;
};

}  // namespace Corvanta::Editors
