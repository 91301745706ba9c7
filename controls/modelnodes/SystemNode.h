#pragma once
// The last common base of the stock, rate and auxiliary node kinds: the
// event of a change of the variable's kind and the two model writers that
// every kind implements.
#include "basis/base/Event.h"
#include "controls/modelnodes/DescriptiveNode.h"
#include "controls/modelnodes/VariableModel.h"

namespace Corvanta::Diagrams::Nodes {

class SystemNode : public DescriptiveNode, public VariableModel {
public:
    using PlainEvent = Base::Event<SystemNode&>;
    using DescriptiveNode::DescriptiveNode;

    // The kind of the node's model variable changed.
    PlainEvent& VariableTypeChanged() noexcept { return variableTypeChanged_; }

    void WriteModel(Xml::XmlWriter& writer) const override = 0;
    void WriteModel(std::string& text) const override = 0;

protected:
    virtual void OnVariableTypeChanged() { variableTypeChanged_.Raise(*this); }

private:
    PlainEvent variableTypeChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
