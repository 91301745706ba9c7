#pragma once
// The generated code of entity creation and of the event sources.
//
// An entity of unit N is a private field "entity" N of System.Lazy<E> (an
// array over the index in an index space); at the initialisation a cell
// "entityRef" N, the lazy value over the cell, and an action of the run that
// creates the entity (at the start time for all but the match chain and the
// reference) and stores it into the cell.
//
// Entities are numbered 0 facility, 1 link chain, 2 match chain, 3 queue,
// 4 reference, 5 storage.
#include <cstdint>
#include <functional>
#include <string>

#include "lang/computations/types/CompType.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeTypeMemberList;

namespace CreateEntityGenerator {
// The entity type E; a reference's from the type of its initial value
// (InvalidOperationException for none of the six).
CodeTypeReference GetEntityType(std::int32_t entity, const Computations::Types::CompType* value);
// "CreateUsingFCFS", "CreateUsingLCFS", "CreateUsingSIRO",
// "CreateUsingPriorities"; InvalidOperationException for another order.
std::string GetConstructorName(std::int32_t order);
void AddDeclaratorTo(CodeTypeMemberList& members, int method, const GenUnit& unit,
                     std::int32_t entity, const Computations::Types::CompType* value);
// `operand` is the storage's capacity or the reference's initial value (its
// resolved expression), `value` the initial value's type.
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t entity, std::int32_t order, const CompEvaluable* operand,
                    const Computations::Types::CompType* value);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);
// "entity" N, this.entityN, and its element at the indices ("index != null").
std::string GetResultName(const GenUnit& unit);
CodeExpressionPtr GetResultField(const GenUnit& unit);
CodeExpressionPtr EvaluateRef(const GenUnit& unit, const CodeExpressionList& indices);
// The reference's initial value by the value's type.
CodeExpressionPtr EvaluateInitialValue(const Computations::Types::CompType* value,
                                       const CompEvaluator& evaluator);
}  // namespace CreateEntityGenerator

namespace EventGenerator {
// Simulation.Zelmora.SignalModule.Empty<Arrival<Map>>() and the stream's.
CodeExpressionPtr EvaluateEmptySignal();
CodeExpressionPtr EvaluateEmptyStream();
// Simulation.Zelmora.SignalModule.Merge(x, y).
CodeExpressionPtr EvaluateMergeSignal(const SignalEvaluator& x, const SignalEvaluator& y);
// Simulation.Zelmora.StreamModule.Take(n, s): the count first.
CodeExpressionPtr EvaluateTakeStream(const StreamEvaluator& s, const ScalarEvaluator& n);
// The do-action's field "var" N of the unit type, its initialisation
// (run.AddAction(action) then this.varN = null, per element in an index
// space; `action` gives the action's code for the element's indices, or for
// none) and its validation.
void AddDoActionDeclaratorTo(CodeTypeMemberList& members, const GenUnit& unit);
void AddDoActionInitiatorTo(
    CodeStatementList& statements, const GenUnit& unit,
    const std::function<CodeExpressionPtr(const CodeExpressionList* indices)>& action);
void DoActionValidator(CodeStatementList& statements, const GenUnit& unit);
}  // namespace EventGenerator

}  // namespace Corvanta::Lang::Generators
