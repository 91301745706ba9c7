#pragma once
// The equation editor: a modeless window in which the user edits the
// stock, rate or auxiliary selected in the document tabs, through panes
// that keep their edits until Apply (or OK) writes every changed pane into
// the model as one undo step "Changing the equation..."; Cancel takes the
// edits back.  While it holds edits, its window isolates the project
// window's other controls and refuses to close.
//
// How the project window uses it:
//
//     auto* window = new Editors::EquationForm(mainWindow);   // once
//     form.Isolation().Add(window);
//     window->Editor()->SetIsMonitoring(true);
//     window->show();
//     window->Editor()->SetProjectForm(&form);   // IProjectForm
//
// The editor follows the document table's selected element by itself: a
// stock, rate or auxiliary handed as DocumentElement::Of<Graphs::Node>
// (or of its own entity type, or of VariableNode), or anything handed as a
// VariableModelProvider (name labels, references, model-tree lines).
// Show(node) puts a node in front without a document table.
//
// The undo of an applied change replays the ProjectEditorSuspending and
// ProjectEditorResuming records around it, so the panes follow the model
// silently and Modified is recomputed once, after the whole operation.
#include <QWidget>

#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/editors/equation/ModelPanel.h"
#include "controls/editors/EditorWindowParts.h"
#include "controls/shell/DocumentTableMonitor.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QTabWidget;

namespace Corvanta::Shell {
class IProjectForm;
}
namespace Corvanta::Diagrams::Graphs {
class Node;
}

namespace Corvanta::Editors {

// Follows the document table's selection and describes the variable.
class EquationMonitor final : public Shell::DocumentTableMonitor {
public:
    ~EquationMonitor() override;

    VariableNode* VariableModel() const noexcept { return model_; }
    // Nothing for the current node; a node of another kind than stock, rate
    // and auxiliary counts as none.
    void SetVariableModel(VariableNode* node);
    // The stock, rate or auxiliary behind a diagram node, or null.
    static VariableNode* VariableModelOf(Diagrams::Graphs::Node* node);

    // All none without a model or without a variable.
    const OptionalText& Placeholder() const noexcept { return placeholder_; }
    const OptionalText& NamePath() const noexcept { return namePath_; }
    const OptionalText& VariableName() const noexcept { return name_; }
    const OptionalText& DisplayName() const noexcept { return display_; }
    // The equation text when it is not empty.
    const OptionalText& VariableInput() const noexcept { return input_; }

    Base::Event<> VariableModelChanged;
    Base::Event<> VariableOutputChanged;
    Base::Event<> VariableInputChanged;

protected:
    void Synch() override;

private:
    void Hook();
    void Unhook();
    void HookVariable();
    void SyncOutput();
    void SyncInput();

    VariableNode* model_ = nullptr;
    OptionalText placeholder_, namePath_, name_, display_, input_;
    std::vector<Base::Subscription> nodeSubscriptions_;
    Base::Subscription nameChanged_;
};

class EquationEditor final : public QWidget {
    Q_OBJECT
public:
    explicit EquationEditor(QWidget* parent = nullptr);
    ~EquationEditor() override;

    static const Base::StringTable& Texts();

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    // Binds the monitor to the window's document table (none: unbinds).
    void SetProjectForm(Shell::IProjectForm* form);
    bool IsMonitoring() const { return monitor_.IsMonitoring(); }
    void SetIsMonitoring(bool value) { monitor_.SetIsMonitoring(value); }
    // Shows the node as if it were selected (monitoring stays as it is).
    void Show(VariableNode* node) { monitor_.SetVariableModel(node); }

    // The Equation tab, with the caret at the end of the equation unless the
    // variable has a lookup table.
    void Activate();
    void SyncEditor();

    bool Modified() const noexcept { return modified_; }
    void SuspendModification() { ++suspension_; }
    // At the outermost level, recomputes Modified.
    void ResumeModification();
    void ApplyChanges();
    void ResetChanges();

    // The window's path of the variable, or empty.
    const QString& Title() const noexcept { return title_; }

    EquationMonitor& Monitor() noexcept { return monitor_; }
    EquationPanel* Equation() const noexcept { return equation_; }
    DiscriminantPanel* Discriminant() const;
    InflowPanel* Inflow() const noexcept { return inflow_; }
    OutflowPanel* Outflow() const noexcept { return outflow_; }
    DescriptionPanel* Description() const noexcept { return description_; }
    EquationPanelStub* EquationStub() const noexcept { return equationStub_; }
    DescriptionPanelStub* DescriptionStub() const noexcept { return descriptionStub_; }
    QTabWidget* Tabs() const noexcept { return tabs_; }
    // The pane or stub a tab shows now.
    QWidget* ShownEquationPane() const;
    QWidget* ShownDescriptionPane() const;
    QPushButton* OKButton() const noexcept { return ok_; }
    QPushButton* CancelButton() const noexcept { return cancel_; }
    QPushButton* ApplyButton() const noexcept { return apply_; }
    // Says when a copy the editor shows changed under its edits.
    QLabel* MessageLine() const noexcept { return message_; }

Q_SIGNALS:
    void OKCommand();
    void CancelCommand();
    void ModifiedChanged();
    void TitleChanged();
    void ProjectFormChanging();
    void ProjectFormChanged();

protected:
    bool event(QEvent* event) override;

private:
    using Tracking = EditorTracking<EquationEditor>;
    friend Tracking;

    std::vector<ModelPanel*> Panes() const;
    void SyncVariableModel();
    void SyncVariableOutput();
    void SyncVariableInput();
    void RecomputeModified();
    void SetModified(bool value);
    void SetTitle(const QString& title);
    void FollowEquationActive();
    void FollowDescriptionActive();
    void FollowInflowActive();
    void FollowOutflowActive();
    void ShowOutOfDate();

    Shell::IProjectForm* form_ = nullptr;
    EquationMonitor monitor_;
    std::shared_ptr<Tracking> tracking_;
    EquationPanel* equation_;
    InflowPanel* inflow_;
    OutflowPanel* outflow_;
    DescriptionPanel* description_;
    EquationPanelStub* equationStub_;
    DescriptionPanelStub* descriptionStub_;
    QTabWidget* tabs_;
    QWidget* equationTab_;
    QWidget* inflowTab_;
    QWidget* outflowTab_;
    QWidget* descriptionTab_;
    QStackedLayout* equationHost_;
    QStackedLayout* descriptionHost_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    QLabel* message_;
    QString title_;
    bool modified_ = false;
    int suspension_ = 0;
    std::vector<Base::Subscription> subscriptions_;
};

// "Equation Editor": the editor's window, a tool window of the main window
// centred on it.
class EquationForm final : public QWidget {
    Q_OBJECT
public:
    // owner: the main window (none: a window of its own).
    explicit EquationForm(QWidget* owner = nullptr);
    ~EquationForm() override;

    static const Base::StringTable& Texts();
    EquationEditor* Editor() const noexcept { return editor_; }
    // Monitoring while visible, and while hidden as long as edits are held.
    void CheckEditorMonitoring();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EditorModifiedChanged();
    void EditorTitleChanged();
    void EditorCloseCommand();

    EquationEditor* editor_;
};

}  // namespace Corvanta::Editors
