#pragma once
// What the model and process class generators share: the visiting orders
// of a domain's branches, the test of model outputs, the written forms of
// the runtime's types and the code that reads a model parameter.
#include <string>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "lang/csharp/CodeModel.h"
#include "lang/exprs/CompExprs.h"

namespace Corvanta::Lang::Generators::Detail {

// The branches of the kinds, kind by kind, each kind in creation order.
std::vector<Computations::CompBranch*> BranchesOf(const Computations::CompDomain& domain,
                                                  std::initializer_list<std::int32_t> kinds);
// The units of the branches of the kinds, kind by kind, each branch in its
// trace order.
std::vector<Computations::CompUnit*> UnitsOf(const Computations::CompDomain& domain,
                                             std::initializer_list<std::int32_t> kinds);
// The heads of the branches of the kinds.
std::vector<Computations::CompUnit*> HeadsOf(const Computations::CompDomain& domain,
                                             std::initializer_list<std::int32_t> kinds);

// The unit, or the whole unit it is a partial of (followed upward).
const Computations::CompUnit& Principal(const Computations::CompUnit& unit);
bool IsUnitOutput(const Computations::CompUnit& unit);
bool IsUnitOutputScalar(const Computations::CompUnit& unit);
bool IsUnitOutputTable(const Computations::CompUnit& unit);
bool IsUnitOutputFunction(const Computations::CompUnit& unit);

// The language's expression of a unit; null when it has none.
Exprs::CompExprPtr ExprOf(const Computations::CompUnit& unit);

// Corvanta.Lang.Simulations.<name>.
CSharp::CodeTypeReference Runtime(const std::string& name);
// BooleanParameter, IntegerParameter or DoubleParameter of
// Corvanta.Lang.Simulations.Parameters by the type; InvalidOperationException
// for any other type.
CSharp::CodeTypeReference ParameterType(const Computations::Types::CompType* type);
// ((T)(parameters[i])).Number
CSharp::CodeExpressionPtr ParameterValue(const Computations::CompUnit& unit, std::int32_t i);

}  // namespace Corvanta::Lang::Generators::Detail
