#pragma once
// A stock's inflows or outflows as a grid, one row per flow ("Variable",
// "Bidirectional"), following every change of the list, and a panel that
// puts "Up" and "Down" beside it to change the order.
//
// The grid is a QTableView over a small table model that is reset on every
// synchronisation; a reset clears the view's selection, so SyncAll selects
// again what the list's change asks for.  The check column only shows the
// flag: nothing writes it back.
#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/sfm/FlowParameterList.h"

class QPushButton;
class QTableView;

namespace Corvanta::Editors {

// One flow of the list as the grid's columns see it.
class ParameterRow {
public:
    explicit ParameterRow(SFM::IFlowParameter& parameter) : parameter_(&parameter) {}
    SFM::IFlowParameter& Parameter() const noexcept { return *parameter_; }
    std::string ParameterName() const;
    bool IsParameterBidirectional() const { return parameter_->IsParameterBidirectional(); }

private:
    SFM::IFlowParameter* parameter_;
};

// The rows as a two-column table; SetRows resets the model.
class FlowParameterTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<ParameterRow> rows);
    const std::vector<ParameterRow>& Rows() const noexcept { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ParameterRow> rows_;
};

class FlowParameterGridView final : public QWidget {
    Q_OBJECT
public:
    explicit FlowParameterGridView(QWidget* parent = nullptr);
    ~FlowParameterGridView() override;

    // nameText, bidirectionalText.
    static const Base::StringTable& Texts();

    SFM::FlowParameterList* Parameters() const noexcept { return parameters_; }
    // The current list again does nothing; the caller keeps the list alive
    // while it is shown.
    void SetParameters(SFM::FlowParameterList* parameters);

    int SelectedIndex() const noexcept { return selectedIndex_; }
    int MaximumIndex() const noexcept { return maximumIndex_; }
    // Selects the row when it exists, then reports the grid's selection.
    void SyncSelectedIndex(int index);

    QTableView* Grid() const noexcept { return grid_; }
    FlowParameterTableModel* Model() const noexcept { return model_; }

Q_SIGNALS:
    void ParametersChanging();
    void ParametersChanged();
    void SelectedIndexChanged();
    void MaximumIndexChanged();

private:
    void Subscribe();
    void Unsubscribe();
    void BindParameter(SFM::IFlowParameter& parameter);
    void UnbindParameter(SFM::IFlowParameter& parameter);
    void SyncView();
    void SyncMaximumIndex();
    void SyncAll();
    // The rows again, then the row to select and the maximum.
    void Resync(int index);
    int GridIndex() const;

    SFM::FlowParameterList* parameters_ = nullptr;
    QTableView* grid_;
    FlowParameterTableModel* model_;
    int selectedIndex_ = -1;
    int maximumIndex_ = 0;
    // Above 0 while the view changes the grid's rows or selection itself.
    int syncing_ = 0;
    std::vector<Base::Subscription> listSubscriptions_;
    std::vector<std::pair<SFM::IFlowParameter*, Base::Subscription>> bound_;
};

class FlowParameterGridPanel final : public QWidget {
    Q_OBJECT
public:
    explicit FlowParameterGridPanel(QWidget* parent = nullptr);

    // upText, downText.
    static const Base::StringTable& Texts();

    FlowParameterGridView* GridView() const noexcept { return view_; }
    QPushButton* UpButton() const noexcept { return up_; }
    QPushButton* DownButton() const noexcept { return down_; }
    // The outflow pane's buttons stay off whatever the selection.
    void SetMovable(bool movable);

    void PullParameterUp();
    void PullParameterDown();

private:
    void ViewSelectedIndexChanged();
    void SyncDownButton();
    void Pull(int offset);

    FlowParameterGridView* view_;
    QPushButton* up_;
    QPushButton* down_;
    bool movable_ = true;
};

}  // namespace Corvanta::Editors
