#pragma once
// A link drawn from a variable to the variable whose equation uses it: it
// carries its ends as parameters (null for an end that is none), refreshed
// on a model graph when it is activated and when an end changes.
#include "basis/base/Event.h"
#include "basis/parameters/IParameter.h"
#include "controls/nodes/ArrowNode.h"

namespace Corvanta::Diagrams::Nodes {

class ParameterLinkNode : public PolarizedNode {
public:
    struct ParameterChange {
        Parameters::IParameter* OldParameter;
        Parameters::IParameter* NewParameter;
    };
    using ParameterEvent = Base::Event<ParameterLinkNode&, const ParameterChange&>;
    using PolarizedNode::PolarizedNode;

    Parameters::IParameter* InputParameter() const noexcept { return input_; }
    Parameters::IParameter* OutputParameter() const noexcept { return output_; }
    ParameterEvent& InputParameterChanged() noexcept { return inputChanged_; }
    ParameterEvent& OutputParameterChanged() noexcept { return outputChanged_; }

    void Activate() override;

protected:
    virtual void OnInputParameterChanged(const ParameterChange& change) { inputChanged_.Raise(*this, change); }
    virtual void OnOutputParameterChanged(const ParameterChange& change) { outputChanged_.Raise(*this, change); }
    void OnSourceNodeChanged(const Graphs::EventArgs& e) override;
    void OnTargetNodeChanged(const Graphs::EventArgs& e) override;

private:
    bool IsOnModelGraph() const;
    void RefreshInput();
    void RefreshOutput();

    Parameters::IParameter* input_ = nullptr;
    Parameters::IParameter* output_ = nullptr;
    ParameterEvent inputChanged_, outputChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
