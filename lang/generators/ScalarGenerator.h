#pragma once
// The plain scalar field "var" + N of a unit, read in any of the three
// scalar kinds; and the run's index and count, read from the run object.
#include <string>

#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators {

namespace ScalarGenerator {

std::string GetName(const GenUnit& unit);
// this.varN
CodeExpressionPtr GetField(const GenUnit& unit);
// bool, int or double by the unit's type; InvalidOperationException for
// any other type.
CodeTypeReference GetPrototype(const GenUnit& unit);
CodeTypeReference GetPrototype(const Computations::Types::CompType* type);

// The field; the unit must lie outside index spaces ("index == null").
CodeExpressionPtr EvaluateReference(const GenUnit& unit);
// The element of the field; the unit must lie in an index space
// ("index != null").
CodeExpressionPtr EvaluateReference(const CodeExpressionList& indices, const GenUnit& unit);

CodeExpressionPtr EvaluateDouble(const GenUnit& unit);
CodeExpressionPtr EvaluateInteger(const GenUnit& unit);
CodeExpressionPtr EvaluateBoolean(const GenUnit& unit);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& indices, const GenUnit& unit);

// The evaluator's value in the kind of `type`.
CodeExpressionPtr EvaluateScalar(const ScalarEvaluator& evaluator,
                                 const Computations::Types::CompType* type);

}  // namespace ScalarGenerator

namespace RunIndexGenerator {
// run.RunIndex
CodeExpressionPtr EvaluateInteger();
}  // namespace RunIndexGenerator

namespace RunCountGenerator {
// run.RunCount
CodeExpressionPtr EvaluateInteger();
}  // namespace RunCountGenerator

}  // namespace Corvanta::Lang::Generators
