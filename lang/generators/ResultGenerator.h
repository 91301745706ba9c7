#pragma once
// The result references of a generated application: a field "res" + N per
// result unit, created when the run starts under the model variable's name
// (one name per element in an index space) and, for values that change over
// time, written at every step in phase 0.
#include <string>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators::ResultGenerator {

bool CanBeDefined(const GenUnit& unit);
bool CanBeIterated(const GenUnit& unit);

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method, const GenUnit& unit);
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& evaluable, const std::string& name);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const CompEvaluable& evaluable);

void InnerInitiator(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& evaluable, const std::string& name);
void InnerEvaluator(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& evaluable);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);

// The value to report, by the unit's type.
CodeExpressionPtr EvaluateResult(const GenUnit& unit, const CompEvaluable& evaluable);
CodeExpressionPtr EvaluateResult(const GenUnit& unit, const CodeExpressionList& indices,
                                 const CompEvaluable& evaluable);

// The reference type of one element; InvalidOperationException when the
// unit's type has none.
CodeTypeReference GetResultPrototype(const GenUnit& unit);
std::string GetResultName(const GenUnit& unit);
CodeExpressionPtr GetResultField(const GenUnit& unit);

}  // namespace Corvanta::Lang::Generators::ResultGenerator
