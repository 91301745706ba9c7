#pragma once
// The graph editor: a modeless window in which the user edits the result
// chart selected in the document tabs (its kind, its title and the
// variables it plots).  It edits an unlogged copy (GraphProtoModel) that
// follows the chart while unedited, writes the copy back as one undo step
// "Changing the graph..." on Apply or OK, and reloads it on Cancel.  While it
// holds edits its window isolates the project window's other controls and
// refuses to close.
//
// PlotMonitor follows the selected element of the document table; the
// panes (ParameterPanel, or ParameterPanelStub without a chart) show the
// copy.  The kind box lists the kinds in its own order and maps each entry
// to its kind by the entry's data; the title box writes back only what the
// user typed, so a chart without a title keeps none.
#include <QWidget>

#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/charts/PlotProtoModel.h"
#include "controls/editors/EditorWindowParts.h"
#include "controls/shell/DocumentTableMonitor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::Editors {

class ParameterEditBox;

// Follows the document table's selected element: a plot model (or what
// yields one, or a diagram node that is one) while monitoring.
class PlotMonitor final : public Shell::DocumentTableMonitor {
public:
    ~PlotMonitor() override { Dispose(); }
    Charts::PlotModel* PlotModel() const noexcept { return model_; }
    void SetPlotModel(Charts::PlotModel* model);

    Base::Event<> PlotModelChanging;
    Base::Event<> PlotModelChanged;

protected:
    void Synch() override;

private:
    Charts::PlotModel* model_ = nullptr;
};

// The base of the two panes.
class PlotPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlotPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    void SetProjectForm(Shell::IProjectForm* form);
    Charts::PlotModel* PlotModel() const noexcept { return model_; }
    void SetPlotModel(Charts::PlotModel* model);
    Charts::GraphProtoModel* PlotProtoModel() const noexcept { return proto_; }
    void SetPlotProtoModel(Charts::GraphProtoModel* proto);
    bool Modified() const noexcept { return modified_; }
    void SetModified(bool value);
    bool Active() const noexcept { return active_; }

Q_SIGNALS:
    void ProjectFormChanged();
    void PlotModelChanged();
    void PlotProtoModelChanged();
    void ModifiedChanged();
    void ActiveChanged();

protected:
    void SetActive(bool value);
    virtual void OnProjectFormChanged() {}
    virtual void OnPlotModelChanged() {}
    virtual void OnPlotProtoModelChanged() {}

private:
    Shell::IProjectForm* form_ = nullptr;
    Charts::PlotModel* model_ = nullptr;
    Charts::GraphProtoModel* proto_ = nullptr;
    bool modified_ = false;
    bool active_ = false;
};

// "Result Type": the kinds in the order of the editor, by their display texts.
class PlotTypeBox final : public QWidget {
    Q_OBJECT
public:
    explicit PlotTypeBox(QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    // The kinds in the order of the entries.
    static const std::vector<Charts::PlotType>& Order();

    void SetPlotModel(Charts::PlotModel* model);
    QComboBox* Box() const noexcept { return box_; }

private:
    void Show();

    QComboBox* box_;
    Charts::PlotModel* model_ = nullptr;
    Base::Subscription typeChanged_;
};

// "Title": a text box 300 wide.
class PlotTitleBox final : public QWidget {
    Q_OBJECT
public:
    explicit PlotTitleBox(QWidget* parent = nullptr);
    static const Base::StringTable& Texts();

    void SetPlotModel(Charts::PlotModel* model);
    QLineEdit* Box() const noexcept { return box_; }

private:
    void Show();

    QLineEdit* box_;
    Charts::PlotModel* model_ = nullptr;
    Base::Subscription titleChanged_;
};

// The kind, the title and the plotted variables of the copy.
class ParameterPanel final : public PlotPanel {
    Q_OBJECT
public:
    explicit ParameterPanel(QWidget* parent = nullptr);

    PlotTypeBox* TypeBox() const noexcept { return type_; }
    PlotTitleBox* TitleBox() const noexcept { return title_; }
    ParameterEditBox* Parameters() const noexcept { return parameters_; }

protected:
    void OnPlotModelChanged() override;
    void OnPlotProtoModelChanged() override;

private:
    void Recompute();

    PlotTypeBox* type_;
    PlotTitleBox* title_;
    ParameterEditBox* parameters_;
};

// "No selected result chart".
class ParameterPanelStub final : public PlotPanel {
    Q_OBJECT
public:
    explicit ParameterPanelStub(QWidget* parent = nullptr);
    static const Base::StringTable& Texts();
    QLabel* Label() const noexcept { return label_; }

private:
    QLabel* label_;
};

class PlotEditor final : public QWidget {
    Q_OBJECT
public:
    explicit PlotEditor(QWidget* parent = nullptr);
    ~PlotEditor() override;

    static const Base::StringTable& Texts();

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    void SetProjectForm(Shell::IProjectForm* form);
    bool IsMonitoring() const { return monitor_.IsMonitoring(); }
    void SetIsMonitoring(bool value);
    // Selects the editor's tab.
    void Activate();

    bool Modified() const noexcept { return modified_; }
    void SuspendModification() { ++suspension_; }
    // At the outermost level, recomputes Modified.
    void ResumeModification();

    // Apply: one undo step when the project's logger records.
    void ApplyChanges();
    // Cancel: the copy reloads the chart.
    void ResetChanges();

    PlotMonitor& Monitor() noexcept { return monitor_; }
    Charts::GraphProtoModel& Copy() noexcept { return copy_; }
    ParameterPanel* Panel() const noexcept { return panel_; }
    ParameterPanelStub* Stub() const noexcept { return stub_; }
    QTabWidget* Tabs() const noexcept { return tabs_; }
    // The pane the tab shows now.
    QWidget* ShownPane() const;
    QPushButton* OKButton() const noexcept { return ok_; }
    QPushButton* CancelButton() const noexcept { return cancel_; }
    QPushButton* ApplyButton() const noexcept { return apply_; }
    // Says when the chart changed under unapplied edits.
    QLabel* MessageLine() const noexcept { return message_; }

Q_SIGNALS:
    void OKCommand();
    void CancelCommand();
    void ModifiedChanged();
    void ProjectFormChanging();
    void ProjectFormChanged();

protected:
    bool event(QEvent* event) override;

private:
    using Tracking = EditorTracking<PlotEditor>;
    friend Tracking;

    void SyncPlotModel();
    void SetModified(bool value);
    void ChoosePane();
    void ShowOutOfDate();
    // The editor's own visibility: hiding its window leaves it as it is.

    Shell::IProjectForm* form_ = nullptr;
    PlotMonitor monitor_;
    Charts::GraphProtoModel copy_;
    std::shared_ptr<Tracking> tracking_;
    ParameterPanel* panel_;
    ParameterPanelStub* stub_;
    QTabWidget* tabs_;
    QWidget* tabContent_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    QLabel* message_;
    bool modified_ = false;
    int suspension_ = 0;
    std::vector<Base::Subscription> subscriptions_;
};

// "Graph Editor": the window of the editor, a tool window of the main window
// centred on it.
class PlotForm final : public QWidget {
    Q_OBJECT
public:
    // owner: the main window (none: a window of its own).
    explicit PlotForm(QWidget* owner = nullptr);
    ~PlotForm() override;

    static const Base::StringTable& Texts();
    // The window takes part in the isolation of the editor's project window.
    PlotEditor* Editor() const noexcept { return editor_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateMonitoring();
    void OnModifiedChanged();
    void Dismiss();

    PlotEditor* editor_;
};

}  // namespace Corvanta::Editors
