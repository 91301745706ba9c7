/*
 * Keeps a node's parameter name and target in step with the name label it is bound to. Attachment
 * of the node and a change of its label both lead to UpdateParameter, which takes the label as
 * target or, while the label is a prototype, waits for its PrototypeChanged event to try again. A
 * target is followed in turn: its name changes run through SetParameterName, which raises the
 * rename event.
 */
#include "controls/modelnodes/ParameterNode.h"

#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

using Names::NamePath;
using Names::NamePathPtr;

void ParameterNode::SetParameterName(NamePathPtr name) {
    if (NamePath::Equals(name_.get(), name.get())) return;
    NamePathPtr old = std::exchange(name_, std::move(name));
    OnParameterRenamed(old, name_);
}

void ParameterNode::OnParameterRenamed(const NamePathPtr& oldName, const NamePathPtr& newName) {
    renamed_.Raise(static_cast<Parameters::IParameter*>(this),
                   Parameters::ParameterRenameArgs(this, oldName, newName));
}

void ParameterNode::SetParameterTarget(Names::INamed* target) {
    if (target == target_) return;
    // Ended before target_ changes, so that a later rename of the old target cannot overwrite this
    // node's name.
    targetRenamed_.Dispose();
    Names::INamed* old = std::exchange(target_, target);
    if (target_ != nullptr) {
        targetRenamed_ = target_->NameChanged([this](void*, const Names::NameChangeArgs& args) {
            SetParameterName(NamePath::FromName(args.NewName()));
        });
    }
    // target_ is already the new one here while name_ is still the old; the name follows in the
    // next step.
    reTargeted_.Raise(static_cast<Parameters::IParameter*>(this),
                      Parameters::ParameterReTargetArgs(this, old, target_));
    SetParameterName(target_ != nullptr ? NamePath::FromName(target_->GetName()) : nullptr);
}

bool ParameterNode::IsOnModelGraph() const {
    const Graphs::Graph* graph = GraphOrNull();
    return graph != nullptr && graph->IsModeling();
}

void ParameterNode::UpdateParameter() {
    NamedNode* bound = GetNamedNode();
    // A label that went takes the target with it, so that no parameter
    // points at a node that may be gone.
    if (bound == nullptr && target_ != nullptr) SetParameterTarget(nullptr);
    if (bound == nullptr || !IsOnModelGraph()) return;
    if (bound->IsPrototype()) {
        StartListening();
        return;
    }
    StopListening();
    SetParameterTarget(bound);
}

void ParameterNode::StartListening() {
    if (listening_) return;
    NamedNode* bound = GetNamedNode();
    if (bound == nullptr) return;
    listening_ = true;
    prototypeChanged_ =
        bound->PrototypeChanged().Subscribe([this](Graphs::Node&, const Graphs::EventArgs&) { UpdateParameter(); });
}

void ParameterNode::StopListening() {
    if (!listening_) return;
    listening_ = false;
    prototypeChanged_.Dispose();
}

void ParameterNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    BindingNode::OnAttachedChanged(e);
    UpdateParameter();
}

void ParameterNode::OnNamedNodeChanging() {
    BindingNode::OnNamedNodeChanging();
    // The flag must be cleared for the old label: left set, it would make StartListening return at
    // once for a prototype label that comes next.
    StopListening();
}

void ParameterNode::OnNamedNodeChanged() {
    BindingNode::OnNamedNodeChanged();
    UpdateParameter();
}

}  // namespace Corvanta::Diagrams::Nodes
