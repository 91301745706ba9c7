#pragma once
// A node with its model variable, looked up in the project's solution under
// the bound name label once that label is attached.  A variable held by its
// node counts one incompleteness level less than one that no node holds.
#include "basis/base/Event.h"
#include "basis/variables/Variable.h"
#include "controls/modelnodes/ParameterNode.h"

namespace Corvanta::Diagrams::Nodes {

class VariableNode : public ParameterNode {
public:
    using PlainEvent = Base::Event<VariableNode&>;
    using ParameterNode::ParameterNode;

    const Variables::VariablePtr& Variable() const noexcept { return variable_; }
    // Nothing for the same variable.  The old one is held incomplete before
    // the change, the new one completed after the node has built on it.
    void SetVariable(Variables::VariablePtr variable);
    // Looks the variable up (null when the solution has none for the label).
    void UpdateVariable();

    PlainEvent& VariableChanging() noexcept { return variableChanging_; }
    PlainEvent& VariableChanged() noexcept { return variableChanged_; }

protected:
    virtual void OnVariableChanging() { variableChanging_.Raise(*this); }
    virtual void OnVariableChanged() { variableChanged_.Raise(*this); }
    void OnSolutionChanging(const Graphs::EventArgs& e) override;
    void OnSolutionChanged(const Graphs::EventArgs& e) override;
    void OnNamedNodeChanging() override;
    void OnNamedNodeChanged() override;

    // Listening to the bound node's AttachedChanged; both idempotent.
    void StartListening();
    void StopListening();

private:
    Variables::VariablePtr variable_;
    Base::Subscription attachedChanged_;
    bool listening_ = false;
    PlainEvent variableChanging_, variableChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
