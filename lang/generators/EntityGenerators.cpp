/*
 * Builds the C# expressions, fields and statements by which a generated model declares, creates
 * and reads its simulation entities, along with the code for signals, streams and do-actions. For
 * an entity, AddDeclaratorTo gives the private field and AddInitiatorTo the statements that fill
 * it, placed straight in the caller's list or, when the unit has an index, in the body of a
 * generated loop. The two must be given the same unit, entity number and value type, because each
 * derives the field's name and type from them afresh. Nothing is kept here between calls.
 */
#include "lang/generators/EntityGenerators.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/generators/SmallGenerators.h"

namespace Corvanta::Lang::Generators {

using Computations::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using E = CSharp::CodeExpression;

namespace {

// The name is appended to the namespace as it stands and may itself be dotted: "Blocks.Queue"
// gives Simulation.Zelmora.Blocks.Queue.
CodeTypeReference Library(const std::string& name, std::vector<CodeTypeReference> arguments = {}) {
    return CodeTypeReference("Simulation.Zelmora." + name, std::move(arguments));
}
CodeTypeReference Runtime(const std::string& name, std::vector<CodeTypeReference> arguments = {}) {
    return CodeTypeReference("Corvanta.Lang.Simulations." + name, std::move(arguments));
}
// The value that transacts and arrivals carry.
CodeTypeReference MapType() {
    return Runtime("Map", {CodeTypeReference::String(), CodeTypeReference::Object()});
}
// The cell links two lambdas of the generated code: one stores the created entity into its Value,
// the other reads it from there for the lazy field.
CodeTypeReference CellOf(CodeTypeReference type) {
    return Runtime("RefCell", {std::move(type)});
}
CodeTypeReference UnitType() {
    return Runtime("Unit");
}
CodeTypeReference LazyOf(CodeTypeReference type) {
    return CodeTypeReference("System.Lazy", {std::move(type)});
}
// A type used as the target of an invocation, so the printed call is a static one.
CodeExpressionPtr Module(const std::string& name) {
    return E::Type(Library(name));
}

// Unit 7 gives entity7 for the entity's field, entityRef7 for its local cell and var7 for a
// do-action's field. Declarations and uses agree because both build the name here.
std::string Numbered(const char* prefix, const GenUnit& unit) {
    return prefix + Base::FormatInt(unit.Number());
}

// Picks the T of Ref<T>. The tests run in the same order as in EvaluateInitialValue, which picks
// the expression passed to the creation, and the two must be changed together. An integer is taken
// out first; whatever other scalar remains is held as a double.
CodeTypeReference ReferenceValueType(const CompType* v) {
    if (CompType::IsInteger(v)) return CodeTypeReference::Int32();
    if (CompType::IsScalar(v)) return CodeTypeReference::Double();
    if (CompType::IsIntegerSamplingStats(v))
        return Library("SamplingStats", {CodeTypeReference::Int32()});
    if (CompType::IsDoubleSamplingStats(v))
        return Library("SamplingStats", {CodeTypeReference::Double()});
    if (CompType::IsIntegerTimingStats(v))
        return Library("TimingStats", {CodeTypeReference::Int32()});
    if (CompType::IsDoubleTimingStats(v))
        return Library("TimingStats", {CodeTypeReference::Double()});
    throw Base::InvalidOperationException();
}

// The creation call, wrapped in RunInStartTime where the entity needs it.
CodeExpressionPtr Creation(std::int32_t entity, std::int32_t order, const GenUnit& unit,
                           const CompEvaluable* operand, const CompType* value) {
    // Called for the reference and the storage, so the other entities may come with a null
    // operand. In an index space the operand is read at the space's current index, which gives
    // each element its own initial value or capacity.
    auto operandEvaluator = [&] {
        if (operand == nullptr) throw Base::InvalidOperationException();
        const AbstractIndex* index = unit.Index();
        return index ? operand->GetEvaluator(index->EvaluateIndex()) : operand->GetEvaluator();
    };
    auto atStart = [](CodeExpressionPtr c) {
        return E::Invoke(Module("EventiveModule"), "RunInStartTime", {std::move(c)});
    };
    switch (entity) {
        case 0:
            return atStart(E::Invoke(Module("Blocks.FacilityModule"), "Create", {}, {MapType()}));
        case 1:
            return atStart(E::Invoke(Module("Blocks.LinkChainModule"),
                                     CreateEntityGenerator::GetConstructorName(order), {},
                                     {MapType()}));
        case 2:
            return E::Invoke(Module("Blocks.MatchChainModule"), "Create", {});
        case 3:
            return atStart(E::Invoke(Module("Blocks.QueueModule"), "Create", {}));
        case 4: {
            const CompEvaluatorPtr e = operandEvaluator();
            return E::Invoke(Module("RefModule"), "Create",
                             {CreateEntityGenerator::EvaluateInitialValue(value, *e)});
        }
        case 5: {
            const CompEvaluatorPtr e = operandEvaluator();
            // A capacity is asked for as an integer whatever `value` says; an operand that is no
            // scalar fails in As.
            return atStart(E::Invoke(Module("Blocks.StorageModule"), "Create",
                                     {As<ScalarEvaluator>(*e).EvaluateInteger()}));
        }
        default:
            throw Base::InvalidOperationException();
    }
}

// Emits three statements. For a queue in unit 7, with namespaces left out: entityRef7 = new
// RefCell<Queue>(null); this.entity7 = new Lazy<Queue>(() => entityRef7.Value);
// run.AddAction(MapDelegate<Queue, Unit>(entity => { entityRef7.Value = entity; return null; },
// RunInStartTime(QueueModule.Create()))). `target` is the field itself or one element of it.
void InnerInitiator(CodeStatementList& into, const CodeExpressionPtr& target, std::int32_t entity,
                    std::int32_t order, const GenUnit& unit, const CompEvaluable* operand,
                    const CompType* value) {
    const CodeTypeReference type = CreateEntityGenerator::GetEntityType(entity, value);
    const std::string cell = Numbered("entityRef", unit);
    // In an index space this declaration lands in the loop's body, so each pass has its own cell
    // and the lambdas of one pass do not see the entity of another. It must precede the two
    // lambdas that capture it.
    into.push_back(CodeStatement::Declare(CellOf(type), cell, E::New(CellOf(type), {E::Null()})));
    const auto content = E::Property(E::Variable(cell), "Value");
    // System.Lazy runs the lambda at the first read and keeps the result. The generated code must
    // therefore not read the lazy value before the action has filled the cell, or null would be
    // kept.
    into.push_back(CodeStatement::Assign(
        target, E::New(LazyOf(type),
                       {E::Snippet("() => " + CompGenerators::GenerateByExpression(*content))})));
    // The handler is put together as text: its two statements are printed first, then set into a
    // snippet. It returns null as its value of the unit type.
    const auto store = CodeStatement::Assign(content, E::Variable("entity"));
    const auto done = CodeStatement::Return(E::Null());
    auto handler = E::Snippet("entity => {\n" + CompGenerators::GenerateByStatement(*store) +
                              CompGenerators::GenerateByStatement(*done) + " }");
    // Both type arguments are written out, since a lambda that returns null gives C# nothing to
    // infer the result type from.
    auto action = E::Invoke(Module("SimulationModule"), "MapDelegate",
                            {std::move(handler), Creation(entity, order, unit, operand, value)},
                            {type, UnitType()});
    into.push_back(
        CodeStatement::Expression(E::Invoke(E::Variable("run"), "AddAction", {std::move(action)})));
}

// Moves the statements, so `more` is left with moved-from entries; pass a list that is not needed
// afterwards.
void Append(CodeStatementList& statements, CodeStatementList& more) {
    for (auto& s : more) statements.push_back(std::move(s));
}

}  // namespace

namespace CreateEntityGenerator {

// `value` is looked at for a reference and may be null for the other entities. The Map argument of
// the facility and the link chain has to match the one that Creation writes on their creation
// calls.
CodeTypeReference GetEntityType(std::int32_t entity, const CompType* value) {
    switch (entity) {
        case 0:
            return Library("Blocks.Facility", {MapType()});
        case 1:
            return Library("Blocks.LinkChain", {MapType()});
        case 2:
            return Library("Blocks.MatchChain");
        case 3:
            return Library("Blocks.Queue");
        case 4:
            return Library("Ref", {ReferenceValueType(value)});
        case 5:
            return Library("Blocks.Storage");
        default:
            throw Base::InvalidOperationException();
    }
}

// Creation asks for this name for a link chain; for the other entities it ignores the order
// number.
std::string GetConstructorName(std::int32_t order) {
    switch (order) {
        case 0:
            return "CreateUsingFCFS";
        case 1:
            return "CreateUsingLCFS";
        case 2:
            return "CreateUsingSIRO";
        case 3:
            return "CreateUsingPriorities";
        default:
            throw Base::InvalidOperationException();
    }
}

void AddDeclaratorTo(CodeTypeMemberList& members, int, const GenUnit& unit, std::int32_t entity,
                     const CompType* value) {
    // The lazy type is formed first and the array around it, so the field is an array of lazy
    // values. AddInitiatorTo passes the same lazy type to LoopInitiator as the element type.
    CodeTypeReference type = LazyOf(GetEntityType(entity, value));
    if (const AbstractIndex* index = unit.Index()) type = index->ArrayType(type);
    members.push_back(
        CodeTypeMember::Field(CodeAccess::Private, std::move(type), GetResultName(unit)));
}

void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit, std::int32_t entity,
                    std::int32_t order, const CompEvaluable* operand, const CompType* value) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        InnerInitiator(statements, GetResultField(unit), entity, order, unit, operand, value);
        return;
    }
    // The loop's body is filled while the frame is whole, and the frame's statements are moved to
    // the caller last.
    LoopFrame frame =
        index->LoopInitiator(GetResultField(unit), LazyOf(GetEntityType(entity, value)));
    // The element is addressed by the same EvaluateIndex that Creation uses for the operand, so
    // each entity is created from the operand's element at its own position.
    InnerInitiator(*frame.body, index->ApplyIndex(index->EvaluateIndex(), GetResultField(unit)),
                   entity, order, unit, operand, value);
    Append(statements, frame.statements);
}

// Adds nothing for a unit without an index, as there are no array bounds to check.
void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) return;
    CodeStatementList checks = index->ValidateIndex(GetResultField(unit));
    Append(statements, checks);
}

std::string GetResultName(const GenUnit& unit) {
    return Numbered("entity", unit);
}

CodeExpressionPtr GetResultField(const GenUnit& unit) {
    return E::Field(E::This(), GetResultName(unit));
}

// Meant for a unit in an index space; the field of a unit without an index is had from
// GetResultField.
CodeExpressionPtr EvaluateRef(const GenUnit& unit, const CodeExpressionList& indices) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) Base::ThrowAssertion("index != null");
    return index->ApplyIndex(indices, GetResultField(unit));
}

// The type decides which interface is asked for. An evaluator that lacks it fails in As with the
// same InvalidOperationException as a type that is none of the six.
CodeExpressionPtr EvaluateInitialValue(const CompType* v, const CompEvaluator& e) {
    if (CompType::IsInteger(v)) return As<ScalarEvaluator>(e).EvaluateInteger();
    if (CompType::IsScalar(v)) return As<ScalarEvaluator>(e).EvaluateDouble();
    if (CompType::IsIntegerSamplingStats(v))
        return As<IntegerSamplingStatsEvaluator>(e).EvaluateIntegerSamplingStats();
    if (CompType::IsDoubleSamplingStats(v))
        return As<DoubleSamplingStatsEvaluator>(e).EvaluateDoubleSamplingStats();
    if (CompType::IsIntegerTimingStats(v))
        return As<IntegerTimingStatsEvaluator>(e).EvaluateIntegerTimingStats();
    if (CompType::IsDoubleTimingStats(v))
        return As<DoubleTimingStatsEvaluator>(e).EvaluateDoubleTimingStats();
    throw Base::InvalidOperationException();
}

}  // namespace CreateEntityGenerator

namespace EventGenerator {

namespace {
// A call without arguments leaves C# nothing to infer the element type from, so Arrival<Map> is
// given explicitly.
CodeExpressionPtr Empty(const char* module) {
    // The type argument is written into the method's name.
    return E::Invoke(Module(module), "Empty", {}, {Library("Arrival", {MapType()})});
}
}  // namespace

CodeExpressionPtr EvaluateEmptySignal() {
    return Empty("SignalModule");
}
CodeExpressionPtr EvaluateEmptyStream() {
    return Empty("StreamModule");
}

CodeExpressionPtr EvaluateMergeSignal(const SignalEvaluator& x, const SignalEvaluator& y) {
    auto a = x.EvaluateSignal();
    auto b = y.EvaluateSignal();
    return E::Invoke(Module("SignalModule"), "Merge", {std::move(a), std::move(b)});
}

CodeExpressionPtr EvaluateTakeStream(const StreamEvaluator& s, const ScalarEvaluator& n) {
    auto stream = s.EvaluateStream();
    auto count = n.EvaluateInteger();
    return E::Invoke(Module("StreamModule"), "Take", {std::move(count), std::move(stream)});
}

void AddDoActionDeclaratorTo(CodeTypeMemberList& members, const GenUnit& unit) {
    CodeTypeReference type = UnitType();
    if (const AbstractIndex* index = unit.Index()) type = index->ArrayType(type);
    members.push_back(
        CodeTypeMember::Field(CodeAccess::Private, std::move(type), Numbered("var", unit)));
}

// `action` is called once even in an index space: the repetition happens in the generated loop,
// not here. A null pointer tells it that there are no indices; otherwise the pointer refers to the
// local frame and must not be kept after the call.
void AddDoActionInitiatorTo(
    CodeStatementList& statements, const GenUnit& unit,
    const std::function<CodeExpressionPtr(const CodeExpressionList* indices)>& action) {
    const auto field = E::Field(E::This(), Numbered("var", unit));
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        statements.push_back(CodeStatement::Expression(
            E::Invoke(E::Variable("run"), "AddAction", {action(nullptr)})));
        statements.push_back(CodeStatement::Assign(field, E::Null()));
        return;
    }
    LoopFrame frame = index->LoopInitiator(field, UnitType());
    frame.body->push_back(CodeStatement::Expression(
        E::Invoke(E::Variable("run"), "AddAction", {action(&frame.indices)})));
    // The loop's own indices serve both the action and the assigned element, so the two speak of
    // the same position.
    frame.body->push_back(
        CodeStatement::Assign(index->ApplyIndex(frame.indices, field), E::Null()));
    Append(statements, frame.statements);
}

void DoActionValidator(CodeStatementList& statements, const GenUnit& unit) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) return;
    CodeStatementList checks = index->ValidateIndex(E::Field(E::This(), Numbered("var", unit)));
    Append(statements, checks);
}

}  // namespace EventGenerator

}  // namespace Corvanta::Lang::Generators
