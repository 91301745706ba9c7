#pragma once
// min, max, mean, sum and prod in a generated application: the result
// unit's field "var" + N and the statements that compute it, a fold over
// scalar operands or an accumulation loop over the items of one array.
#include <vector>

#include "lang/computations/types/CompType.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators::NumericPolyGenerator {

// 0 min, 1 max, 2 mean, 3 sum, 4 prod.
using Operands = std::vector<const CompEvaluable*>;

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method, const GenUnit& unit);
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit, int kind,
                    const Operands& args, const Computations::Types::CompType* argType);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   int kind, const Operands& args, const Computations::Types::CompType* argType);
void AddValidatorTo(CodeStatementList& statements, int method, const GenUnit& unit, int kind);

void InnerEvaluator(CodeStatementList& statements, int method, const GenUnit& unit, int kind,
                    const Operands& args, const Computations::Types::CompType* argType);
// The fold of the scalar operands (mean divided by their number).
CodeExpressionPtr EvaluateSeq(int kind, const Operands& args,
                              const Computations::Types::CompType* type);
CodeExpressionPtr EvaluateSeq(int kind, const CodeExpressionList& index, const Operands& args,
                              const Computations::Types::CompType* type);
// (value / ((double)(n))); the value itself for n = 1.
CodeExpressionPtr EvaluateMean(const CodeExpressionPtr& value, int n);
CodeExpressionPtr EvaluateMean(const CodeExpressionPtr& value, const CodeExpressionPtr& count);
CodeExpressionPtr EvaluateNext(int kind, const CodeExpressionPtr& acc, const CodeExpressionPtr& x);
// The start value of an array aggregation.
CodeExpressionPtr EvaluateInit(int kind, const Computations::Types::CompType* type);

}  // namespace Corvanta::Lang::Generators::NumericPolyGenerator
