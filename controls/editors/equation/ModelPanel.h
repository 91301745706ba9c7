#pragma once
// The panes of the equation editor.  Each pane shows its own part of one
// stock, rate or auxiliary (the variable model), keeps the user's edits to
// itself and writes them into the model only when the editor applies them.
// The editor hands every pane the model, the texts that describe it
// (VariableOutput) and the stored equation (VariableInput); the equation
// pane publishes what is being typed (VariableDraft) and the discriminant
// pane the outflow parameter being chosen (VariableDiscriminant).
//
// Texts that may be none are std::optional.  The panes' notifications are
// Qt signals raised after the change.
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/editors/Lexeme.h"
#include "controls/sfm/FlowProtoParameter.h"
#include "controls/sfm/FlowSpeciality.h"

class QLabel;
class QPlainTextEdit;

namespace Corvanta::Diagrams::Nodes {
class SystemNode;
}

namespace Corvanta::Editors {

class AssistantPanel;
class DiscriminantPanel;
class FlowParameterGridPanel;
class LexemePanel;
class NumericalPad;

using OptionalText = std::optional<std::string>;
// The stock, rate or auxiliary an editor shows (all three are system nodes).
using VariableNode = Diagrams::Nodes::SystemNode;

// The three texts a pane is given about its variable.
struct VariableOutput {
    OptionalText Placeholder;   // "init (...)" for a stock, "..." otherwise
    OptionalText VariableName;  // the variable's own name
    OptionalText DisplayName;   // what stands left of " = "
    bool operator==(const VariableOutput&) const = default;
};

class ModelPanel : public QWidget {
    Q_OBJECT
public:
    explicit ModelPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    VariableNode* VariableModel() const noexcept { return model_; }
    const Editors::VariableOutput& VariableOutput() const noexcept { return output_; }
    const OptionalText& VariableInput() const noexcept { return input_; }
    const OptionalText& VariableDraft() const noexcept { return draft_; }
    const OptionalText& VariableDiscriminant() const noexcept { return discriminant_; }
    bool Modified() const noexcept { return modified_; }
    bool Active() const noexcept { return active_; }
    // A copy the pane edits changed under its edits.
    virtual bool IsOutOfDate() const { return false; }

    // Each does nothing for the stored value (texts by text, nodes by identity).
    void SetVariableModel(VariableNode* model);
    void SetVariableOutput(const Editors::VariableOutput& output);
    void SetVariableInput(const OptionalText& input);
    void SetVariableDraft(const OptionalText& draft);
    void SetVariableDiscriminant(const OptionalText& discriminant);
    void SetModified(bool value);

    // Write the pane's edits into the model; take them back.
    virtual void ApplyChanges() = 0;
    virtual void ResetChanges() = 0;

Q_SIGNALS:
    void VariableModelChanging();
    void VariableModelChanged();
    void VariableOutputChanged();
    void VariableDraftChanged();
    void VariableDiscriminantChanged();
    void ModifiedChanged();
    void ActiveChanged();
    void OutOfDateChanged();

protected:
    void SetActive(bool value);
    // The base only raises the notification.
    virtual void OnVariableModelChanging() { Q_EMIT VariableModelChanging(); }
    virtual void OnVariableModelChanged() = 0;
    virtual void OnVariableOutputChanged() { Q_EMIT VariableOutputChanged(); }
    virtual void OnVariableDiscriminantChanged() { Q_EMIT VariableDiscriminantChanged(); }

private:
    VariableNode* model_ = nullptr;
    Editors::VariableOutput output_;
    OptionalText input_;
    OptionalText draft_;
    OptionalText discriminant_;
    bool modified_ = false;
    bool active_ = false;
};

// Stands on a tab while no pane applies: "None variable is selected".
class ModelPanelStub : public QWidget {
    Q_OBJECT
public:
    explicit ModelPanelStub(QWidget* parent = nullptr);
    // noSelectedVariableText.
    static const Base::StringTable& Texts();

    VariableNode* VariableModel() const noexcept { return model_; }
    const Editors::VariableOutput& VariableOutput() const noexcept { return output_; }
    const OptionalText& VariableInput() const noexcept { return input_; }
    void SetVariableModel(VariableNode* model) { model_ = model; }
    void SetVariableOutput(const Editors::VariableOutput& output) { output_ = output; }
    void SetVariableInput(const OptionalText& input) { input_ = input; }
    QLabel* Label() const noexcept { return label_; }

private:
    VariableNode* model_ = nullptr;
    Editors::VariableOutput output_;
    OptionalText input_;
    QLabel* label_;
};

class EquationPanelStub final : public ModelPanelStub {
    Q_OBJECT
public:
    using ModelPanelStub::ModelPanelStub;
};

class DescriptionPanelStub final : public ModelPanelStub {
    Q_OBJECT
public:
    using ModelPanelStub::ModelPanelStub;
};

// "Parameters: " over the parameters of the shown equation.
class ArgumentView final : public QWidget {
    Q_OBJECT
public:
    explicit ArgumentView(QWidget* parent = nullptr);
    // argumentsText.
    static const Base::StringTable& Texts();
    LexemePanel* Panel() const noexcept { return panel_; }
    // The texts of the lexemes, in order.
    std::vector<std::string> Names() const;

private:
    LexemePanel* panel_;
};

// The equation: discriminant, caption, the equation box, the error line,
// the parameters with the pad, and the construct catalogue.
class EquationPanel final : public ModelPanel {
    Q_OBJECT
public:
    explicit EquationPanel(QWidget* parent = nullptr);
    ~EquationPanel() override;

    DiscriminantPanel* Discriminant() const noexcept { return discriminant_; }
    QLabel* Caption() const noexcept { return caption_; }
    QPlainTextEdit* EquationBox() const noexcept { return box_; }
    QLabel* ErrorLine() const noexcept { return error_; }
    // The colour of the error line's text.
    QColor ErrorColor() const;
    ArgumentView* Arguments() const noexcept { return arguments_; }
    NumericalPad* Pad() const noexcept { return pad_; }
    AssistantPanel* Assistant() const noexcept { return assistant_; }

    // The caret to the end of the text and the focus into the box.
    void Activate();

    void ApplyChanges() override;
    void ResetChanges() override;

protected:
    void OnVariableModelChanging() override;
    void OnVariableModelChanged() override;
    void OnVariableOutputChanged() override;
    void OnVariableDiscriminantChanged() override;

private:
    void Hook();
    void HookParameters();
    void SyncArguments();
    void SyncBox();
    void SyncCaption();
    void SyncError();
    void EqTextChanged();
    void NumBackSpacePress();
    void ApplyAndFocus(const Lexeme* lexeme);

    DiscriminantPanel* discriminant_;
    QLabel* caption_;
    QPlainTextEdit* box_;
    QLabel* error_;
    ArgumentView* arguments_;
    NumericalPad* pad_;
    AssistantPanel* assistant_;
    QString remembered_;
    std::vector<Base::Subscription> nodeSubscriptions_;
    std::vector<Base::Subscription> parameterSubscriptions_;
};

// A stock's inflows (channel 1) or outflows (channel 2) as an editable copy
// in a grid.
class FlowPanel : public ModelPanel {
    Q_OBJECT
public:
    FlowPanel(SFM::FlowParameterType type, const Base::StringTable& texts, const char* captionKey,
              QWidget* parent = nullptr);
    ~FlowPanel() override;

    QLabel* Caption() const noexcept { return caption_; }
    SFM::FlowProtoParameterList& Flows() noexcept { return list_; }
    FlowParameterGridPanel* Grid() const noexcept { return grid_; }
    bool IsOutOfDate() const override { return list_.IsOutOfDate(); }

    void ApplyChanges() override;
    void ResetChanges() override;

protected:
    void OnVariableModelChanged() override;
    void OnVariableOutputChanged() override;

private:
    void SyncCaption();
    void SyncView();

    SFM::FlowParameterType type_;
    const Base::StringTable& texts_;
    const char* captionKey_;
    QLabel* caption_;
    SFM::FlowProtoParameterList list_;
    FlowParameterGridPanel* grid_;
    std::vector<Base::Subscription> subscriptions_;
};

class InflowPanel final : public FlowPanel {
    Q_OBJECT
public:
    explicit InflowPanel(QWidget* parent = nullptr);
    // inflowsForText.
    static const Base::StringTable& Texts();
};

// Its "Up" and "Down" stay off: the outflows' order is the stock's rule.
class OutflowPanel final : public FlowPanel {
    Q_OBJECT
public:
    explicit OutflowPanel(QWidget* parent = nullptr);
    // outflowsForText.
    static const Base::StringTable& Texts();
};

// "{Type} {Name}:" over the description box.
class DescriptionPanel final : public ModelPanel {
    Q_OBJECT
public:
    explicit DescriptionPanel(QWidget* parent = nullptr);
    ~DescriptionPanel() override;

    QLabel* Caption() const noexcept { return caption_; }
    QPlainTextEdit* DescriptionBox() const noexcept { return box_; }

    void ApplyChanges() override;
    void ResetChanges() override;

protected:
    void OnVariableModelChanging() override;
    void OnVariableModelChanged() override;
    void OnVariableOutputChanged() override;

private:
    void SyncCaption();
    void SyncBox();

    QLabel* caption_;
    QPlainTextEdit* box_;
    QString remembered_;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::Editors
