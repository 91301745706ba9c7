#pragma once
// A node with its equation text.  The text is what the project file keeps;
// the compiled equation exists only while the node has a variable and is
// built from the text when the variable arrives.  Compile errors never leave
// the node: the equation keeps its text exception and the node mirrors it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "basis/actions/Action.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/variables/VariableEquation.h"
#include "controls/modelnodes/NodeTextChange.h"
#include "controls/modelnodes/VariableNode.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Nodes {

namespace EquationNodeTexts {
const Base::StringTable& Texts();
}  // namespace EquationNodeTexts

class EquationNode : public VariableNode {
public:
    class SubEquation;
    using PlainEvent = Base::Event<EquationNode&>;
    using TextException = Variables::VariableEquation::TextException;
    using VariableNode::VariableNode;
    ~EquationNode() override;

    // A reference from an equation node to a node its equation uses.
    static const Graphs::RelationDescriptor& ExpressionToParameter();

    const std::string& Expression() const noexcept { return expression_; }
    // With an equation the text goes to it (compiled only when it differs);
    // without one an equal text does nothing.
    void SetExpression(const std::string& text);
    const TextException& ExpressionException() const noexcept { return exception_; }
    // Nothing for the same exception.
    void SetExpressionException(TextException exception);
    // Null while the node has no variable.
    SubEquation* Equation() const noexcept { return equation_.get(); }

    PlainEvent& ExpressionChanged() noexcept { return expressionChanged_; }
    PlainEvent& ExpressionExceptionChanged() noexcept { return exceptionChanged_; }
    PlainEvent& ExpressionAliasChanged() noexcept { return aliasChanged_; }
    PlainEvent& ExpressionRecompiled() noexcept { return recompiled_; }

    void WriteContents(Xml::XmlWriter& writer) const override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

    // Before the node is attached: the names of the nodes the copied
    // equation refers to (only for contents copied from a plain graph).
    void CheckReferences();
    // When the variable arrives: the references renamed since then become
    // the renaming of the compilation.
    void CheckSubstitution();

    // The undo records open and close "Changing the expression" around a
    // text change of an interactive node.
    void LogExpressionChanging();
    void LogExpressionChanged();
    void LogParameterRenaming(const Names::NamePathPtr& oldName, const Names::NamePathPtr& newName);
    void LogParameterRenamed(const Names::NamePathPtr& oldName, const Names::NamePathPtr& newName);

    // The child of the expression element that holds the text: "init-text"
    // for stocks, "text" for every other kind.
    virtual const char* ExpressionTextElement() const { return "text"; }

    // Raised before the text (the exception, the alias) changes; only the
    // node's own classes listen.
    PlainEvent& InternalExpressionChanging() noexcept { return expressionChanging_; }
    PlainEvent& InternalExpressionExceptionChanging() noexcept { return exceptionChanging_; }
    PlainEvent& InternalExpressionAliasChanging() noexcept { return aliasChanging_; }

protected:
    friend class SubEquation;
    friend class EquationNodeChange;

    // The equation of the kind over the variable (a stock's and a rate's
    // are their own).
    virtual std::unique_ptr<SubEquation> CreateEquation(Variables::Variable& variable);
    // The consistency and task checks of the classes above; nothing here.
    virtual void ValidateEquationParameters() {}
    virtual void InvalidateEquationParameters() {}
    virtual void CheckComputable() {}
    virtual bool IsObservable() const { return false; }

    void OnVariableChanging() override;
    void OnVariableChanged() override;
    void OnAttachedChanging(const Graphs::EventArgs& e) override;

    // Stores the text as read or undone, without logging or notifications.
    void StoreExpression(std::string text) { expression_ = std::move(text); }
    void RaiseExpressionChanging() { expressionChanging_.Raise(*this); }
    void RaiseExpressionChanged() { expressionChanged_.Raise(*this); }

private:
    void SetExpressionUnlogged(const std::string& text);

    std::string expression_;
    TextException exception_;
    std::unique_ptr<SubEquation> equation_;
    std::optional<std::map<const Graphs::Node*, Names::Name>> referenceNames_;
    std::optional<Variables::VariableEquation::RenamingContext> substitution_;
    bool copiedFromPlainGraph_ = false;
    PlainEvent expressionChanging_, expressionChanged_, exceptionChanging_, exceptionChanged_,
        aliasChanging_, aliasChanged_, recompiled_;
};

// The node's compiled equation: it mirrors its text and exception into the
// node and logs the node's changes while it is active.
class EquationNode::SubEquation : public Variables::VariableEquation {
public:
    class SubParameter;
    class SubParameterList;

    SubEquation(Variables::Variable& variable, EquationNode& node)
        : VariableEquation(variable), node_(node) {}
    EquationNode& Node() const noexcept { return node_; }

    // The relation from the node to a node of its graph that the equation
    // uses; nothing for a target that is no node, the node itself, a node
    // of another graph, or while either is not attached and related.
    void AddReference(Names::INamed* target);
    void RemoveReference(Names::INamed* target);

    std::unique_ptr<VariableEquation::SubParameterList> CreateParameters() override;
    std::shared_ptr<VariableEquation::SubParameter> CreateParameter(
        std::shared_ptr<SubToken> link, Lang::Computations::CompUnit& unit) override;
    void OnTextAssigning(const std::string& text) override;
    void OnTextAssigned() override;
    void OnTextChanging() override;
    void OnTextChanged(const std::string& text) override;
    void OnTextExceptionChanging(const TextException& exception) override;
    void OnTextExceptionChanged(const TextException& exception) override;
    void OnActiveChanged() override;
    void OnParameterRenaming(const Names::NamePathPtr& oldName,
                             const Names::NamePathPtr& newName) override;
    void OnParameterRenamed(const Names::NamePathPtr& oldName,
                            const Names::NamePathPtr& newName) override;
    void OnRecompiled() override;

private:
    EquationNode& node_;
};

class EquationNode::SubEquation::SubParameterList final : public VariableEquation::SubParameterList {
public:
    explicit SubParameterList(SubEquation& equation) noexcept
        : VariableEquation::SubParameterList(equation), owner_(equation) {}
    void Validate() override;
    void Invalidate() override;

protected:
    void OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) override;
    void OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) override;
    // The node's logging rests while a parameter resolves.
    void OnResolving() override;
    void OnResolved() override;

private:
    SubEquation& owner_;
};

class EquationNode::SubEquation::SubParameter final : public VariableEquation::SubParameter {
public:
    SubParameter(SubEquation& equation, Lang::Computations::CompUnit& unit, std::shared_ptr<SubToken> head)
        : VariableEquation::SubParameter(unit, std::move(head)), owner_(equation) {}

    void OnParameterReTargeted(Names::INamed* oldTarget, Names::INamed* newTarget) override;
    // Into the reactivated state the equation's state is saved for undo,
    // out of it the undo deactivates the equation.
    void OnParameterRestated(Variables::ParameterState oldState,
                             Variables::ParameterState newState) override;

private:
    SubEquation& owner_;
};

// The old and the new text of one change; the record taken after the change
// merges into the one taken before it.
class EquationNodeChange final : public NodeTextChange {
public:
    EquationNodeChange(EquationNode& node, std::string text, bool isNew);
    std::string ToString() const override { return "EquationNodeChange"; }

private:
    void Apply(const std::string& text) override;
};

// The two halves of a parameter rename in the node's equation.
class EquationParameterRenaming final : public Actions::Action {
public:
    EquationParameterRenaming(EquationNode& node, Names::NamePathPtr oldName,
                              Names::NamePathPtr newName, bool start);
    void Undo() override;
    void Redo() override;
    std::string ToString() const override;

private:
    std::weak_ptr<Graphs::Node> node_;
    Names::NamePathPtr old_, new_;
    bool start_;
};

// Undone, puts the equation back into the saved state; logged before the
// records of its group.
class EquationVariableRestoration final : public Actions::Action {
public:
    EquationVariableRestoration(EquationNode& node, Variables::VariableEquation& equation)
        : node_(node.weak_from_this()), state_(equation) {}
    void Undo() override;
    bool IsPrepend() const override { return true; }
    std::string ToString() const override;

private:
    std::weak_ptr<Graphs::Node> node_;
    Variables::VariableEquation::SubState state_;
};

// Undone, deactivates the node's equation; logged after the records of its
// group.
class EquationVariableDeactivation final : public Actions::Action {
public:
    explicit EquationVariableDeactivation(EquationNode& node) : node_(node.weak_from_this()) {}
    void Undo() override;
    bool IsAppend() const override { return true; }
    std::string ToString() const override;

private:
    std::weak_ptr<Graphs::Node> node_;
};

}  // namespace Corvanta::Diagrams::Nodes
