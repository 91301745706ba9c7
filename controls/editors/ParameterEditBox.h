#pragma once
// The choice of the variables that take part in something (the variables a
// result chart plots): on the left the tree of the model's variables
// ("Available"), on the right the ordered reference parameter list
// ("Selected"), with ">>" and "<<" between them and "Remove", "Down" and "Up"
// beside the list.
//
// ParameterListBox shows the list and follows every change of it; a
// parameter whose variable does not exist shows " (absent)" after its path.
// SelectedIndex is -1 for none and MaximumIndex the count minus one; each
// signal is raised only for a new value.
#include <QWidget>

#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/parameters/ReferenceParameterList.h"
#include "controls/editors/NameNavigator.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Corvanta::Editors {

class ParameterListBox : public QWidget {
    Q_OBJECT
public:
    explicit ParameterListBox(QWidget* parent = nullptr);
    ~ParameterListBox() override;

    Parameters::IReferenceParameterList* GetParameters() const noexcept { return parameters_; }
    // The current list again does nothing.
    void SetParameters(Parameters::IReferenceParameterList* parameters);

    int SelectedIndex() const noexcept { return selectedIndex_; }
    // Selects the item at the index; a negative index does nothing.
    void SetSelectedIndex(int index);
    int MaximumIndex() const noexcept { return maximumIndex_; }
    // Whether the selected parameter has a variable; false without a selection.
    bool SelectedParameterResolved() const noexcept { return resolved_; }

    // The text of the parameter at the index.
    QString GetItem(int index) const;
    QTreeWidget* Tree() const noexcept { return tree_; }

Q_SIGNALS:
    void ParametersChanging();
    void ParametersChanged();
    void SelectedIndexChanging();
    void SelectedIndexChanged();
    void MaximumIndexChanging();
    void MaximumIndexChanged();
    void SelectedParameterResolvedChanging();
    void SelectedParameterResolvedChanged();

private:
    void StoreSelectedIndex(int index);
    void StoreMaximumIndex(int index);
    void StoreSelectedParameterResolved(bool value);
    void SynchList();
    void SynchSelectedIndex();
    void SynchMaximumIndex();
    void SynchSelectedParameterResolved();
    void Refresh(int index);
    void RemoveOnDoubleTap();

    Parameters::IReferenceParameterList* parameters_ = nullptr;
    std::vector<Base::Subscription> subscriptions_;
    QTreeWidget* tree_;
    int selectedIndex_ = -1;
    int maximumIndex_ = -1;
    bool resolved_ = false;
    // Above 0 while the box changes the tree's items itself.
    int updating_ = 0;
};

class ParameterEditBox : public QWidget {
    Q_OBJECT
public:
    explicit ParameterEditBox(QWidget* parent = nullptr);
    ~ParameterEditBox() override;

    static const Base::StringTable& Texts();

    Names::Adapters::AdapterServer* AdapterServer() const noexcept { return navigator_.GetAdapterServer(); }
    // The current server again does nothing; none empties the tree.
    void SetAdapterServer(Names::Adapters::AdapterServer* server);
    Parameters::IReferenceParameterList* GetParameters() const noexcept { return list_->GetParameters(); }
    void SetParameters(Parameters::IReferenceParameterList* parameters);

    // Exists and is no name space.
    static bool IsNamedVariable(const Names::INamed* named);

    ParameterListBox* ListBox() const noexcept { return list_; }
    QTreeWidget* VariablesTree() const noexcept { return variables_; }
    const NameNavigator& Navigator() const noexcept { return navigator_; }
    QPushButton* InButton() const noexcept { return in_; }
    QPushButton* OutButton() const noexcept { return out_; }
    QPushButton* RemoveButton() const noexcept { return remove_; }
    QPushButton* DownButton() const noexcept { return down_; }
    QPushButton* UpButton() const noexcept { return up_; }

Q_SIGNALS:
    void AdapterServerChanging();
    void AdapterServerChanged();
    void ParametersChanging();
    void ParametersChanged();
    void SelectedIndexChanged();

private:
    void AddParameter();
    void InButtonClick();
    void RemoveParameter();
    void PullParameterUp();
    void PullParameterDown();
    void OnSelectedIndexChanged();
    void OnMaximumIndexChanged();
    void OnSelectedParameterResolvedChanged();
    void OnVariableSelected();

    NameNavigator navigator_;
    QTreeWidget* variables_;
    ParameterListBox* list_;
    QPushButton* in_;
    QPushButton* out_;
    QPushButton* remove_;
    QPushButton* down_;
    QPushButton* up_;
    Base::Subscription entryChanging_, entryChanged_;
};

}  // namespace Corvanta::Editors
