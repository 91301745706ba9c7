/*
 * Finds a node's model variable in the solution and swaps it as the solution or the bound label
 * changes. A label that is not yet attached is waited for through its AttachedChanged event, which
 * runs UpdateVariable again; the variable found goes through SetVariable, which raises the events
 * around the swap.
 */
#include "controls/modelnodes/VariableNode.h"

#include "controls/modelnodes/ModelVariables.h"
#include "diagrams/graph/ISolution.h"

namespace Corvanta::Diagrams::Nodes {

void VariableNode::SetVariable(Variables::VariablePtr variable) {
    if (variable == variable_) return;
    // Held by value: a handler of the change may drop the node's last hold.
    Variables::VariablePtr old = variable_;
    if (old) old->UnsetComplete();
    OnVariableChanging();
    variable_ = variable;
    OnVariableChanged();
    if (variable) variable->SetComplete();
}

void VariableNode::UpdateVariable() {
    auto* variables = dynamic_cast<IModelVariables*>(SolutionOrNull());
    NamedNode* bound = GetNamedNode();
    if (variables == nullptr || bound == nullptr) return;
    if (!bound->IsAttached()) {
        StartListening();
        return;
    }
    StopListening();
    SetVariable(variables->VariableOf(*bound));
}

// Hides the base method of the same name and has its own flag and subscription, so this wait for
// attachment and the base's wait for PrototypeChanged run independently.
void VariableNode::StartListening() {
    if (listening_) return;
    NamedNode* bound = GetNamedNode();
    if (bound == nullptr) return;
    listening_ = true;
    attachedChanged_ = bound->AttachedChanged().Subscribe(
        [this](Graphs::Node&, const Graphs::EventArgs&) { UpdateVariable(); });
}

void VariableNode::StopListening() {
    if (!listening_) return;
    listening_ = false;
    attachedChanged_.Dispose();
}

void VariableNode::OnSolutionChanging(const Graphs::EventArgs& e) {
    ParameterNode::OnSolutionChanging(e);
    // UpdateVariable returns early when the new solution is null or no IModelVariables; without
    // this step the node would keep the old solution's variable.
    SetVariable(nullptr);
}

void VariableNode::OnSolutionChanged(const Graphs::EventArgs& e) {
    ParameterNode::OnSolutionChanged(e);
    UpdateVariable();
}

void VariableNode::OnNamedNodeChanging() {
    ParameterNode::OnNamedNodeChanging();
    StopListening();
}

void VariableNode::OnNamedNodeChanged() {
    ParameterNode::OnNamedNodeChanged();
    UpdateVariable();
}

}  // namespace Corvanta::Diagrams::Nodes
