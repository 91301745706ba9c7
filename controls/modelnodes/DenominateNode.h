#pragma once
// The name label of a variable node.  While the label is renamed the model's
// variable graph is held incomplete, so that everything reacting to the
// rename (references, parameters, equations) runs before the model
// recomputes once.  The label stands for the variable model of the node it
// names.
#include "controls/modelnodes/VariableModel.h"
#include "controls/nodes/NamedNode.h"

namespace Corvanta::Projects {
class ICompletion;
}

namespace Corvanta::Diagrams::Nodes {

class DenominateNode : public NamedNode, public VariableModelProvider {
public:
    using NamedNode::NamedNode;
    ~DenominateNode() override;

    // The bound node when it writes a variable model, else null.
    VariableModel* GetVariableModel() const override;

protected:
    void OnNameChanging(const Names::NameChangeArgs& args) override;
    void OnNameChanged(const Names::NameChangeArgs& args) override;

private:
    // Only between the two halves of one rename.
    Projects::ICompletion* holding_ = nullptr;
};

}  // namespace Corvanta::Diagrams::Nodes
