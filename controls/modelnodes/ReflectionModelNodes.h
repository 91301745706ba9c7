#pragma once
// Reflections and references in the model.  A reflection parameter is a
// reflection (a second picture of a variable) as a parameter of the
// equations its links lead into: it follows the name reference of the
// reference node it is composed with, on a model graph only.  The model
// nodes stand for the variable model of the variable they show, so that
// the graph's model writers reach the one node that writes it.
#include "basis/base/Event.h"
#include "basis/names/NameReference.h"
#include "basis/parameters/IParameter.h"
#include "controls/modelnodes/VariableModel.h"
#include "controls/nodes/ReferenceNode.h"

namespace Corvanta::Diagrams::Nodes {

class ReflectionParameterNode : public ReflectionNode, public virtual Parameters::IReferenceParameter {
public:
    using ReflectionNode::ReflectionNode;
    ~ReflectionParameterNode() override;

    // The reference followed, or null.
    Names::NameReference* ParameterReference() const noexcept { return reference_; }

    // IParameter; the context is the node's tag set.
    Parameters::ParameterContext& Context() override { return Tags(); }
    Names::NamePathPtr ParameterName() const override { return name_; }
    Names::INamed* ParameterTarget() const override { return target_; }
    Base::Subscription ParameterRenamed(Parameters::ParameterRenameHandler handler) override {
        return renamed_.Subscribe(std::move(handler));
    }
    Base::Subscription ParameterReTargeted(Parameters::ParameterReTargetHandler handler) override {
        return reTargeted_.Subscribe(std::move(handler));
    }
    // IReferenceParameter: the entry is the root of the reference followed.
    Names::INamed* ParameterEntry() const override { return entry_; }
    void SetParameterEntry(Names::INamed* entry) override { entry_ = entry; }

    // Nothing for an equal path.
    void SetParameterName(Names::NamePathPtr name);
    // Nothing for the same reference; else follows the new one, raising
    // ParameterReTargeted before ParameterRenamed.
    void SetParameterReference(Names::NameReference* reference);
    // Follows the reference of the reference node it is composed with; only
    // on a model graph.
    void UpdateParameter();
    void ReferenceReTargeted();

protected:
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnReferenceNodeAssigned() override;

private:
    Names::NameReference* reference_ = nullptr;
    Names::NamePathPtr name_;
    Names::INamed* target_ = nullptr;
    Names::INamed* entry_ = nullptr;
    Base::Subscription pathChanged_, targetChanged_;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
};

class ReflectionModelNode : public ReflectionParameterNode, public VariableModelProvider {
public:
    using ReflectionParameterNode::ReflectionParameterNode;
    // The variable node bound to the target label when it writes a variable
    // model, else null.
    VariableModel* GetVariableModel() const override;
};

class ReferenceModelNode : public ReferenceNode, public VariableModelProvider {
public:
    using ReferenceNode::ReferenceNode;
    // The reference's target when it is a variable model, the model another
    // provider stands for, or null.
    VariableModel* GetVariableModel() const override;
};

}  // namespace Corvanta::Diagrams::Nodes
