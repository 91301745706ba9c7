/*
 * Lets a reflection act as an equation parameter by following a name reference, and resolves
 * reflections and references to the variable model behind them. Attaching the node or assigning
 * its reference node runs UpdateParameter, which hands the bound node's reference to
 * SetParameterReference; from then on the reference's path and target events keep the name and
 * target current. GetVariableModel starts from that target, or from a reference's own, to reach
 * the node that writes the model.
 */
#include "controls/modelnodes/ReflectionModelNodes.h"

#include "controls/nodes/BindingNode.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

using Names::NamePath;
using Names::NamePathPtr;

ReflectionParameterNode::~ReflectionParameterNode() = default;

void ReflectionParameterNode::SetParameterName(NamePathPtr name) {
    if (NamePath::Equals(name_.get(), name.get())) return;
    NamePathPtr old = std::exchange(name_, std::move(name));
    renamed_.Raise(static_cast<Parameters::IParameter*>(this), Parameters::ParameterRenameArgs(this, old, name_));
}

void ReflectionParameterNode::ReferenceReTargeted() {
    Names::INamed* target = reference_ != nullptr ? reference_->Target() : nullptr;
    if (target == target_) return;
    Names::INamed* old = std::exchange(target_, target);
    reTargeted_.Raise(static_cast<Parameters::IParameter*>(this),
                      Parameters::ParameterReTargetArgs(this, old, target_));
}

void ReflectionParameterNode::SetParameterReference(Names::NameReference* reference) {
    if (reference == reference_) return;
    // The path handler reads reference_ without a null test, so it must be gone before reference_
    // may become null.
    pathChanged_.Dispose();
    targetChanged_.Dispose();
    reference_ = reference;
    entry_ = reference_ != nullptr ? reference_->Root() : nullptr;
    if (reference_ != nullptr) {
        pathChanged_ = reference_->PathChanged([this](void*) { SetParameterName(reference_->Path()); });
        targetChanged_ = reference_->TargetChanged([this](void*) { ReferenceReTargeted(); });
    }
    ReferenceReTargeted();
    SetParameterName(reference_ != nullptr ? reference_->Path() : nullptr);
}

void ReflectionParameterNode::UpdateParameter() {
    const Graphs::Graph* graph = GraphOrNull();
    if (graph == nullptr || !graph->IsModeling()) return;
    ReferenceNode* bound = GetReferenceNode();
    SetParameterReference(bound != nullptr ? bound->NameReferenceOrNull() : nullptr);
}

void ReflectionParameterNode::OnAttachedChanged(const Graphs::EventArgs& e) {
    ReflectionNode::OnAttachedChanged(e);
    UpdateParameter();
}

void ReflectionParameterNode::OnReferenceNodeAssigned() {
    ReflectionNode::OnReferenceNodeAssigned();
    UpdateParameter();
}

namespace {
// A provider chain that comes back to itself stands for nothing.
constexpr int kProviderDepth = 64;

// Targets at depths 0 to 64 are looked at; a chain that reaches depth 65 gives null.
VariableModel* ModelOf(Names::INamed* target, int depth) {
    if (target == nullptr || depth > kProviderDepth) return nullptr;
    if (auto* model = dynamic_cast<VariableModel*>(target)) return model;
    // Tested before the provider case because a ReferenceModelNode is a provider too: through its
    // GetVariableModel the depth would start again at 0, and a loop of references would never end.
    if (auto* reference = dynamic_cast<ReferenceModelNode*>(target)) {
        auto* names = reference->NameReferenceOrNull();
        return names != nullptr ? ModelOf(names->Target(), depth + 1) : nullptr;
    }
    if (auto* provider = dynamic_cast<VariableModelProvider*>(target)) return provider->GetVariableModel();
    return nullptr;
}
}  // namespace

VariableModel* ReflectionModelNode::GetVariableModel() const {
    auto* label = dynamic_cast<NamedNode*>(ParameterTarget());
    // The label has to be a provider itself, although the model comes from the node bound to it.
    if (label == nullptr || dynamic_cast<VariableModelProvider*>(label) == nullptr) return nullptr;
    return dynamic_cast<VariableModel*>(label->GetBindingNode());
}

VariableModel* ReferenceModelNode::GetVariableModel() const {
    auto* names = NameReferenceOrNull();
    return names != nullptr ? ModelOf(names->Target(), 0) : nullptr;
}

}  // namespace Corvanta::Diagrams::Nodes
