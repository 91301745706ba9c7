#include "controls/modelnodes/DenominateNode.h"

#include "controls/nodes/BindingNode.h"
#include "controls/project/SolutionPort.h"

namespace Corvanta::Diagrams::Nodes {

DenominateNode::~DenominateNode() = default;

VariableModel* DenominateNode::GetVariableModel() const {
    return dynamic_cast<VariableModel*>(GetBindingNode());
}

void DenominateNode::OnNameChanging(const Names::NameChangeArgs& args) {
    NamedNode::OnNameChanging(args);
    auto* port = dynamic_cast<Projects::ISolutionPort*>(SolutionOrNull());
    if (port == nullptr || holding_ != nullptr) return;
    holding_ = &port->VariableSystem();
    holding_->UnsetComplete();
}

void DenominateNode::OnNameChanged(const Names::NameChangeArgs& args) {
    // Completed even when a handler of the rename fails, so that the model
    // is not left incomplete for good.
    auto release = [this] {
        if (Projects::ICompletion* held = std::exchange(holding_, nullptr)) held->SetComplete();
    };
    try {
        NamedNode::OnNameChanged(args);
    } catch (...) {
        release();
        throw;
    }
    release();
}

}  // namespace Corvanta::Diagrams::Nodes
