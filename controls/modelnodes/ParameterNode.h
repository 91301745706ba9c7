#pragma once
// The bases of every node that stands for a model variable (stock, rate,
// auxiliary).  A parameter node is the variable as a parameter of other
// equations: its target is the name label it is bound to and its name the
// one-element path of that label's name.  Only a node on a model graph
// takes a target.
#include "basis/base/Event.h"
#include "basis/parameters/IParameter.h"
#include "controls/nodes/BindingNode.h"

namespace Corvanta::Diagrams::Nodes {

class ParameterNode : public BindingNode, public virtual Parameters::IParameter {
public:
    using BindingNode::BindingNode;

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

    // Nothing for an equal path.
    void SetParameterName(Names::NamePathPtr name);
    // Nothing for the same target; else follows the new target's name.
    void SetParameterTarget(Names::INamed* target);
    // Takes the bound node as target once it is placed (no prototype), on a
    // model graph only.
    void UpdateParameter();

protected:
    virtual void OnParameterRenamed(const Names::NamePathPtr& oldName,
                                    const Names::NamePathPtr& newName);
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnNamedNodeChanging() override;
    void OnNamedNodeChanged() override;
    // Whether the node is on a graph whose nodes form the model.
    bool IsOnModelGraph() const;

    // Listening to the bound node's PrototypeChanged; both idempotent.
    void StartListening();
    void StopListening();

private:
    Names::NamePathPtr name_;
    Names::INamed* target_ = nullptr;
    Base::Subscription targetRenamed_, prototypeChanged_;
    bool listening_ = false;
    Base::Event<void*, const Parameters::ParameterRenameArgs&> renamed_;
    Base::Event<void*, const Parameters::ParameterReTargetArgs&> reTargeted_;
};

}  // namespace Corvanta::Diagrams::Nodes
