#pragma once
// What the model text asks of an equation-bearing node: the text of its
// equation and its lookup table, if it has one.  The node kinds that carry
// an equation implement it.
#include <string>

#include "basis/data/Table.h"

namespace Corvanta::Data {

class IEquationNode {
public:
    virtual ~IEquationNode() = default;

    // The equation as the user wrote it; "" when there is none.
    virtual std::string ExpressionText() const = 0;
    // Null when the node has no lookup table.
    virtual TablePtr LookupTable() const = 0;

protected:
    IEquationNode() = default;
    IEquationNode(const IEquationNode&) = default;
    IEquationNode& operator=(const IEquationNode&) = default;
};

}  // namespace Corvanta::Data
