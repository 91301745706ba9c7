/*
 * Builds the generated C# that declares, creates and updates the result references of an
 * application. The unit's computation type is first classified into a row, and the row selects the
 * evaluator call, the reference type and whether the value is written during iteration. For one
 * unit the declarator adds a field, the initiator assigns it from run.CreateResultRef, and the
 * iterator calls WriteValue on it. All three reach the same field through the unit's number, and
 * in an index space they work on its elements by way of loops that the index supplies.
 */
#include "lang/generators/ResultGenerator.h"

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"

namespace Corvanta::Lang::Generators::ResultGenerator {

using Computations::Types::CompType;
using Computations::Types::ReferenceComputationType;
using CSharp::CodeStatement;
using E = CSharp::CodeExpression;

namespace {

// The kinds of result that can be reported. A new kind needs its case in RowOf, Value and
// GetResultPrototype together, and in CanBeIterated if it changes over time. Value and
// GetResultPrototype throw for a row they do not handle, while CanBeIterated quietly answers
// false.
enum class Row {
    None,
    Scalar,
    Queue,
    Facility,
    Storage,
    LinkChain,
    IntegerSamplingStats,
    DoubleSamplingStats,
    IntegerTimingStats,
    DoubleTimingStats,
    Reference,
};

// The first matching row of the table of result kinds.
Row RowOf(const CompType* t) {
    if (CompType::IsScalar(t)) return Row::Scalar;
    if (CompType::IsQueue(t)) return Row::Queue;
    if (CompType::IsFacility(t)) return Row::Facility;
    if (CompType::IsStorage(t)) return Row::Storage;
    if (CompType::IsLinkChain(t)) return Row::LinkChain;
    if (CompType::IsIntegerSamplingStats(t)) return Row::IntegerSamplingStats;
    if (CompType::IsDoubleSamplingStats(t)) return Row::DoubleSamplingStats;
    if (CompType::IsIntegerTimingStats(t)) return Row::IntegerTimingStats;
    if (CompType::IsDoubleTimingStats(t)) return Row::DoubleTimingStats;
    // The dynamic_cast is part of the test because GetResultPrototype relies on this row to
    // static_cast the type to ReferenceComputationType. A type that passes only the predicate ends
    // as None.
    if (CompType::IsReferenceComputation(t) && dynamic_cast<const ReferenceComputationType*>(t))
        return Row::Reference;
    return Row::None;
}

CodeTypeReference Runtime(const char* name, std::vector<CodeTypeReference> arguments = {}) {
    return CodeTypeReference(std::string("Corvanta.Lang.Simulations.") + name,
                             std::move(arguments));
}

// The type argument of a reported reference.
CodeTypeReference ReferenceArgument(const CompType* value) {
    // Integers are tested before the general scalar so that they keep Int32; a scalar that is not
    // an integer gives Double. A value type that matches none of the tests ends in the exception.
    if (CompType::IsInteger(value)) return CodeTypeReference::Int32();
    if (CompType::IsScalar(value)) return CodeTypeReference::Double();
    const auto stats = [](const char* name, CodeTypeReference item) {
        return CodeTypeReference(std::string("Simulation.Zelmora.") + name, {std::move(item)});
    };
    if (CompType::IsIntegerSamplingStats(value))
        return stats("SamplingStats", CodeTypeReference::Int32());
    if (CompType::IsDoubleSamplingStats(value))
        return stats("SamplingStats", CodeTypeReference::Double());
    if (CompType::IsIntegerTimingStats(value))
        return stats("TimingStats", CodeTypeReference::Int32());
    if (CompType::IsDoubleTimingStats(value))
        return stats("TimingStats", CodeTypeReference::Double());
    throw Base::InvalidOperationException();
}

// Asks the evaluator for the expression that fits the unit's row. A scalar is requested as a
// double whatever its own kind, because its field is a SimulationResultDoubleRef. The evaluator
// has to offer the interface that the row names, so it must belong to the same unit.
CodeExpressionPtr Value(const GenUnit& unit, const CompEvaluator& e) {
    switch (RowOf(unit.Type())) {
        case Row::Scalar:
            return As<ScalarEvaluator>(e).EvaluateDouble();
        case Row::Queue:
            return As<QueueEvaluator>(e).EvaluateQueueRef();
        case Row::Facility:
            return As<FacilityEvaluator>(e).EvaluateFacilityRef();
        case Row::Storage:
            return As<StorageEvaluator>(e).EvaluateStorageRef();
        case Row::LinkChain:
            return As<LinkChainEvaluator>(e).EvaluateLinkChainRef();
        case Row::IntegerSamplingStats:
            return As<IntegerSamplingStatsEvaluator>(e).EvaluateIntegerSamplingStats();
        case Row::DoubleSamplingStats:
            return As<DoubleSamplingStatsEvaluator>(e).EvaluateDoubleSamplingStats();
        case Row::IntegerTimingStats:
            return As<IntegerTimingStatsEvaluator>(e).EvaluateIntegerTimingStats();
        case Row::DoubleTimingStats:
            return As<DoubleTimingStatsEvaluator>(e).EvaluateDoubleTimingStats();
        case Row::Reference:
            return As<ReferenceComputationEvaluator>(e).EvaluateReferenceComputationRef();
        case Row::None:
            break;
    }
    throw Base::InvalidOperationException();
}

// Generates run.CreateResultRef(name, value); the generated method that receives it must have
// "run" in scope.
CodeExpressionPtr CreateResultRef(CodeExpressionPtr name, CodeExpressionPtr value) {
    return E::Invoke(E::Variable("run"), "CreateResultRef", {std::move(name), std::move(value)});
}

// Generates target.WriteValue(value, point), for example this.res7.WriteValue(value, point), so
// the generated code around it must supply "point".
CodeExpressionPtr WriteValue(CodeExpressionPtr target, CodeExpressionPtr value) {
    return E::Invoke(std::move(target), "WriteValue", {std::move(value), E::Variable("point")});
}

}  // namespace

// Guards both the declarator and the initiator, so a unit without a row gets neither a field nor
// an assignment to one.
bool CanBeDefined(const GenUnit& unit) {
    return RowOf(unit.Type()) != Row::None;
}

// Queue, facility, storage, link chain and reference results answer false: the initiator creates
// their reference and the iterator then leaves it alone.
bool CanBeIterated(const GenUnit& unit) {
    switch (RowOf(unit.Type())) {
        case Row::Scalar:
        case Row::IntegerSamplingStats:
        case Row::DoubleSamplingStats:
        case Row::IntegerTimingStats:
        case Row::DoubleTimingStats:
            return true;
        default:
            return false;
    }
}

// Gives the type of a single element even for an indexed unit. AddDeclaratorTo wraps it in the
// index's array type, while InnerInitiator hands it unwrapped to LoopInitiator.
CodeTypeReference GetResultPrototype(const GenUnit& unit) {
    const CompType* t = unit.Type();
    switch (RowOf(t)) {
        case Row::Scalar:
            return Runtime("SimulationResultDoubleRef");
        case Row::Queue:
            return Runtime("SimulationResultQueueRef");
        case Row::Facility:
            return Runtime("SimulationResultDictionaryFacilityRef");
        case Row::Storage:
            return Runtime("SimulationResultStorageRef");
        case Row::LinkChain:
            return Runtime("SimulationResultDictionaryLinkChainRef");
        case Row::IntegerSamplingStats:
            return Runtime("SimulationResultIntegerSamplingStatsRef");
        case Row::DoubleSamplingStats:
            return Runtime("SimulationResultDoubleSamplingStatsRef");
        case Row::IntegerTimingStats:
            return Runtime("SimulationResultIntegerTimingStatsRef");
        case Row::DoubleTimingStats:
            return Runtime("SimulationResultDoubleTimingStatsRef");
        case Row::Reference:
            // This is the one generic reference type: a reference to an integer gets the argument
            // Int32, one to double sampling statistics gets SamplingStats of Double.
            return Runtime("SimulationResultReferenceComputationRef",
                           {ReferenceArgument(
                               static_cast<const ReferenceComputationType*>(t)->Value().get())});
        case Row::None:
            break;
    }
    throw Base::InvalidOperationException();
}

// Unit 7 gives "res7". The declaration and every access take the name from here, so two result
// units of one generated class must not share a number.
std::string GetResultName(const GenUnit& unit) {
    return "res" + std::to_string(unit.Number());
}

CodeExpressionPtr GetResultField(const GenUnit& unit) {
    return E::Field(E::This(), GetResultName(unit));
}

CodeExpressionPtr EvaluateResult(const GenUnit& unit, const CompEvaluable& evaluable) {
    const auto evaluator = evaluable.GetEvaluator();
    return Value(unit, *evaluator);
}

// The evaluator is bound to the given index expressions, so the value is that of the element the
// surrounding loop has reached.
CodeExpressionPtr EvaluateResult(const GenUnit& unit, const CodeExpressionList& indices,
                                 const CompEvaluable& evaluable) {
    const auto evaluator = evaluable.GetEvaluator(indices);
    return Value(unit, *evaluator);
}

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int, const GenUnit& unit) {
    if (!CanBeDefined(unit)) return;
    auto type = GetResultPrototype(unit);
    if (const auto* index = unit.Index()) type = index->ArrayType(type);
    members.push_back(
        CSharp::CodeTypeMember::Field(CSharp::CodeAccess::Private, type, GetResultName(unit)));
}

// Without an index this adds a single assignment of the form this.res7 =
// run.CreateResultRef("name", value). With one, the same assignment is made per element inside the
// index's loop. It does not test the type itself: a unit without a row makes it throw, which
// AddInitiatorTo prevents.
void InnerInitiator(CodeStatementList& statements, int, const GenUnit& unit,
                    const CompEvaluable& evaluable, const std::string& name) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        auto value = EvaluateResult(unit, evaluable);
        statements.push_back(
            CodeStatement::Assign(GetResultField(unit), CreateResultRef(E::String(name), value)));
        return;
    }
    auto frame = index->LoopInitiator(GetResultField(unit), GetResultPrototype(unit));
    // Element, name and value are all built from the same frame indices; mixing in others would
    // report one element's value under another's name.
    auto element = index->ApplyIndex(frame.indices, GetResultField(unit));
    auto elementName = index->ApplyStringIndex(frame.indices, E::String(name));
    auto value = EvaluateResult(unit, frame.indices, evaluable);
    // The body is filled first, while the frame still holds its statements; the loop below then
    // moves them to the output.
    frame.body->push_back(CodeStatement::Assign(element, CreateResultRef(elementName, value)));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void InnerEvaluator(CodeStatementList& statements, int, const GenUnit& unit,
                    const CompEvaluable& evaluable) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        auto value = EvaluateResult(unit, evaluable);
        statements.push_back(CodeStatement::Expression(WriteValue(GetResultField(unit), value)));
        return;
    }
    // This loop only visits elements, and WriteValue needs an existing reference in each, so the
    // initiator's code must have run before it.
    auto frame = index->LoopIterator();
    auto element = index->ApplyIndex(frame.indices, GetResultField(unit));
    auto value = EvaluateResult(unit, frame.indices, evaluable);
    frame.body->push_back(CodeStatement::Expression(WriteValue(element, value)));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

// Adds the index's own checks on the result field; a unit outside index spaces needs none and adds
// nothing.
void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    if (const auto* index = unit.Index())
        for (auto& s : index->ValidateIndex(GetResultField(unit)))
            statements.push_back(std::move(s));
}

void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& evaluable, const std::string& name) {
    if (CanBeDefined(unit)) InnerInitiator(statements, method, unit, evaluable, name);
}

// Only phase 0 writes, so an integration method with several phases per step still reports one
// value per step; a call for phase 1 adds nothing.
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const CompEvaluable& evaluable) {
    if (CanBeIterated(unit) && phase == 0) InnerEvaluator(statements, method, unit, evaluable);
}

}  // namespace Corvanta::Lang::Generators::ResultGenerator
