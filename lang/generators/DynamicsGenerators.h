#pragma once
// The stock-and-flow constructs in a generated application: integrals and
// the n-stage delays and smoothings (chains of integral stages), pipes
// (several flows kept as an array and read as their sum) and conveyors
// (an object of the runtime library advanced once per integration step).
//
// A stage k of a unit N has the fields "var" N, and per method "Y" and
// "K1".."K4", each followed by the stage ending (none for stage 1, "N" k
// otherwise).  The integration method is 0 (Euler), 1 (RK2) or 2 (RK4).
#include <cstdint>
#include <string>

#include "lang/computations/types/CompType.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;

namespace IntegGenerator {

// "" for stage 1, "N" k otherwise.
std::string GetEnding(std::int32_t stage);
// The field references of all stages, stage `count` first, each stage in
// the order value, Y, K1 .. K4 (as the method has them).
CodeExpressionList InnerFields(int method, const GenUnit& unit, std::int32_t count);
std::vector<CodeTypeReference> InnerPrototypes(int method, std::int32_t count);

void AddDeclaratorTo(CodeTypeMemberList& members, int method, const GenUnit& unit,
                     std::int32_t count);
// Every stage starts at the value that `init` evaluates to (a new
// evaluation per stage).
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t count, const CompEvaluable& init);
// InvalidOperationException for another method, ArgumentException for a
// phase the method does not have.
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   std::int32_t count);
// NotSupportedException: an integral has no correction.
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                                 std::int32_t count);
void AddValidatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t count);
// this.varN, or its element for the index argument.
CodeExpressionPtr EvaluateReference(const GenUnit& unit);
CodeExpressionPtr EvaluateReference(const CodeExpressionList& index, const GenUnit& unit);

// The derivative samples of an integral: K1 when the run starts, K(p+1) in
// phase p.
namespace Synch {
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& diff);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const CompEvaluable& diff);
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                                 const CompEvaluable& diff);
}  // namespace Synch

}  // namespace IntegGenerator

namespace DelayNGenerator {

std::string GetEnding(std::int32_t stage);

// The stages' initial value of a delay: (init * delay) / order, so that the
// output starts at the initial value.
class Init final : public CompEvaluable {
public:
    Init(const CompEvaluable& init, const CompEvaluable& delay, std::int32_t order)
        : init_(init), delay_(delay), order_(order) {}
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    const CompEvaluable& init_;
    const CompEvaluable& delay_;
    std::int32_t order_;
};

// `init` evaluates the initial value (the value unit's initial twin).
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& init, const CompEvaluable& delay, std::int32_t order);
// ((this.varN * order) / {delay}): the drain of stage 1.
CodeExpressionPtr EvaluateDouble(const GenUnit& unit, const CompEvaluable& delay,
                                 std::int32_t order);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const GenUnit& unit,
                                 const CompEvaluable& delay, std::int32_t order);

// The stage time "var" N "D" = delay / order and the stages' derivative
// samples.
namespace Synch {
CodeExpressionPtr InnerField(const GenUnit& unit);
void InnerDeclarator(CodeTypeMemberList& members, int method, const GenUnit& unit);
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& input, const CompEvaluable& delay, std::int32_t order);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const CompEvaluable& input, const CompEvaluable& delay, std::int32_t order);
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);
}  // namespace Synch

}  // namespace DelayNGenerator

namespace SmoothNGenerator {

std::string GetEnding(std::int32_t stage);

namespace Synch {
CodeExpressionPtr InnerField(const GenUnit& unit);
void InnerDeclarator(CodeTypeMemberList& members, int method, const GenUnit& unit);
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& input, const CompEvaluable& time, std::int32_t order);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const CompEvaluable& input, const CompEvaluable& time, std::int32_t order);
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);
}  // namespace Synch

}  // namespace SmoothNGenerator

// ---- pipes ---------------------------------------------------------------------------

// What the pipe generator reads of a pipe's descriptor (in its own form: the
// initial twins for an initial descriptor).
class PipeView {
public:
    virtual ~PipeView() = default;
    virtual const GenUnit& Result() const = 0;
    virtual std::int32_t Count() const = 0;
    // The type of argument unit i.
    virtual const Computations::Types::CompType* ItemType(std::int32_t i) const = 0;
};

namespace PipeGenerator {

// The array of selector 0 ("var" N, the current values) or 1 ("var" N "D",
// the values of the step's start).
CodeExpressionPtr GetPipeArrayField(const PipeView& descr, int selector);
void AddDeclaratorTo(CodeTypeMemberList& members, int method, const PipeView& descr);
void OuterInitiator(CodeStatementList& statements, int method, const PipeView& descr);
// The left-nested sum of the slots of "var" N (0D for no items).
CodeExpressionPtr EvaluateDouble(const PipeView& descr);
CodeExpressionPtr EvaluateInteger(const PipeView& descr);
CodeExpressionPtr EvaluateBoolean(const PipeView& descr);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const PipeView& descr);
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const PipeView& descr);
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const PipeView& descr);
CodeExpressionPtr EvaluatePipe(const PipeView& descr, int selector = 0);
CodeExpressionPtr EvaluatePipe(const CodeExpressionList& index, const PipeView& descr,
                               int selector = 0);

namespace Arg {
void AddInitiatorTo(CodeStatementList& statements, int method, const PipeView& descr,
                    std::int32_t i, const CompEvaluable& item);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const PipeView& descr,
                   std::int32_t i, const CompEvaluable& item);
void AddValidatorTo(CodeStatementList& statements, int method, const PipeView& descr,
                    std::int32_t i);
CodeExpressionPtr EvaluateDouble(const PipeView& descr, std::int32_t i);
CodeExpressionPtr EvaluateInteger(const PipeView& descr, std::int32_t i);
CodeExpressionPtr EvaluateBoolean(const PipeView& descr, std::int32_t i);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const PipeView& descr,
                                 std::int32_t i);
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const PipeView& descr,
                                  std::int32_t i);
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const PipeView& descr,
                                  std::int32_t i);
}  // namespace Arg

}  // namespace PipeGenerator

// ---- conveyors ---------------------------------------------------------------------------

// What the conveyor generator reads of a conveyor's descriptor (its units in
// the descriptor's form).
class ConveyerView {
public:
    virtual ~ConveyerView() = default;
    virtual const GenUnit& Conveyer() const = 0;
    // The conveyor unit of a distinct initial twin descriptor, or null.
    virtual const GenUnit* Twin() const = 0;
    // Null when the descriptor has no such unit.
    virtual const CompEvaluable* Capacity() const = 0;
    virtual const CompEvaluable* InitialValue() const = 0;
    virtual const CompEvaluable* Inflow() const = 0;
    virtual const Computations::Types::CompType* InflowType() const = 0;
    virtual const CompEvaluable* DecayRate() const = 0;
    virtual const CompEvaluable& TransitTime() const = 0;
    virtual const CompEvaluable& Time() const = 0;
    virtual const CompEvaluable& DTime() const = 0;
};

namespace ConveyerGenerator {

// "Corvanta.Lang.Simulations.Stocks.Conveyer".
CodeTypeReference GetConveyerType();
CodeExpressionPtr GetConveyerVariableField(const ConveyerView& descr);
CodeExpressionPtr GetConveyerReferenceField(const ConveyerView& descr);
void AddDeclaratorTo(CodeTypeMemberList& members, int method, const ConveyerView& descr);
void AddInitiatorTo(CodeStatementList& statements, int method, const ConveyerView& descr);
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const ConveyerView& descr);
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method,
                                 const ConveyerView& descr);
void AddValidatorTo(CodeStatementList& statements, int method, const ConveyerView& descr);
CodeExpressionPtr EvaluateDouble(const ConveyerView& descr);
CodeExpressionPtr EvaluateInteger(const ConveyerView& descr);
CodeExpressionPtr EvaluateBoolean(const ConveyerView& descr);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const ConveyerView& descr);
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const ConveyerView& descr);
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const ConveyerView& descr);

// The flow fields "var" N "O", "V" and "L".
CSharp::CodeTypeMemberPtr GetOutflowVariableMember(const ConveyerView& descr);
CSharp::CodeTypeMemberPtr GetOverflowVariableMember(const ConveyerView& descr);
CSharp::CodeTypeMemberPtr GetLeakageFlowVariableMember(const ConveyerView& descr);

// The three synchronising steps: only the commit adds code outside index
// spaces (the Init and Iterate calls); the others an empty loop nest inside.
enum class Sync { Inflow, Leakage, Commit };
void AddSyncInitiatorTo(Sync sync, CodeStatementList& statements, int method,
                        const ConveyerView& descr);
void AddSyncIteratorTo(Sync sync, CodeStatementList& statements, int method, int phase,
                       const ConveyerView& descr);
[[noreturn]] void AddSyncCorrectorTo(Sync sync, CodeStatementList& statements, int method,
                                     const ConveyerView& descr);

// The three flows: 0 outflow ("O", "Outflow"), 1 overflow ("V", "Overflow"),
// 2 leakage flow ("L", "LeakageFlow").
enum class Flow { Outflow = 0, Overflow = 1, LeakageFlow = 2 };
CSharp::CodeTypeMemberPtr GetFlowVariableMember(Flow flow, const ConveyerView& descr);
void AddFlowInitiatorTo(Flow flow, CodeStatementList& statements, int method,
                        const ConveyerView& descr);
void AddFlowIteratorTo(Flow flow, CodeStatementList& statements, int method, int phase,
                       const ConveyerView& descr);
[[noreturn]] void AddFlowCorrectorTo(Flow flow, CodeStatementList& statements, int method,
                                     const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowDouble(Flow flow, const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowInteger(Flow flow, const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowBoolean(Flow flow, const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowDouble(Flow flow, const CodeExpressionList& index,
                                     const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowInteger(Flow flow, const CodeExpressionList& index,
                                      const ConveyerView& descr);
CodeExpressionPtr EvaluateFlowBoolean(Flow flow, const CodeExpressionList& index,
                                      const ConveyerView& descr);

}  // namespace ConveyerGenerator

}  // namespace Corvanta::Lang::Generators
