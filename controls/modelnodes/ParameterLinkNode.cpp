/*
 * Turns the nodes at a link's two ends into parameters and announces a replacement only when the
 * parameter really differs.
 */
#include "controls/modelnodes/ParameterLinkNode.h"

#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

bool ParameterLinkNode::IsOnModelGraph() const {
    const Graphs::Graph* graph = GraphOrNull();
    return graph != nullptr && graph->IsModeling();
}

void ParameterLinkNode::RefreshInput() {
    if (!IsOnModelGraph()) return;
    auto* parameter = dynamic_cast<Parameters::IParameter*>(SourceNode());
    // Activation and end changes may both arrive for the same source; the second finds nothing new
    // and raises no event.
    if (parameter == input_) return;
    const ParameterChange change{input_, parameter};
    // Stored before the event, so a listener that asks for InputParameter() already gets the new
    // one.
    input_ = parameter;
    OnInputParameterChanged(change);
}

void ParameterLinkNode::RefreshOutput() {
    if (!IsOnModelGraph()) return;
    // An end that is missing or no parameter gives null, which is reported like any other change.
    auto* parameter = dynamic_cast<Parameters::IParameter*>(TargetNode());
    if (parameter == output_) return;
    const ParameterChange change{output_, parameter};
    output_ = parameter;
    OnOutputParameterChanged(change);
}

void ParameterLinkNode::Activate() {
    PolarizedNode::Activate();
    RefreshInput();
    RefreshOutput();
}

void ParameterLinkNode::OnSourceNodeChanged(const Graphs::EventArgs& e) {
    PolarizedNode::OnSourceNodeChanged(e);
    RefreshInput();
}

void ParameterLinkNode::OnTargetNodeChanged(const Graphs::EventArgs& e) {
    PolarizedNode::OnTargetNodeChanged(e);
    RefreshOutput();
}

}  // namespace Corvanta::Diagrams::Nodes
