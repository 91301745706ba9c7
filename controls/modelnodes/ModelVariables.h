#pragma once
// What a variable node needs of the project's solution: the variable that
// the solution's variable graph indexes under a named item.  A solution
// that does not offer it has no variables for the nodes.
#include "basis/names/INamed.h"
#include "basis/variables/Variable.h"

namespace Corvanta::Diagrams::Nodes {

class IModelVariables {
public:
    virtual ~IModelVariables() = default;
    // Null when the item has no variable.
    virtual Variables::VariablePtr VariableOf(Names::INamed& item) = 0;
};

}  // namespace Corvanta::Diagrams::Nodes
