#pragma once
// What a variable node needs of the project's solution: the variable that
// the solution's variable graph indexes under a named item.  A solution
// that does not offer it has no variables for the nodes.
#include <memory>

namespace Corvanta::Names {
class INamed;
}
namespace Corvanta::Variables {
class Variable;
}

namespace Corvanta::Projects {

class IModelVariables {
public:
    virtual ~IModelVariables() = default;
    // Null when the item has no variable.
    virtual std::shared_ptr<Variables::Variable> VariableOf(Names::INamed& item) = 0;
};

}  // namespace Corvanta::Projects
