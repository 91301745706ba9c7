/*
 * Emits the C# fields, statements and reading expressions for integrals, delays, smoothings, pipes
 * and conveyors. Each kind is generated in steps: declare fields, initialise them, update them per
 * integration phase, validate index sizes, and read the value. The steps share no objects; they
 * agree because each rebuilds the same names from the unit's number. The Synch functions store
 * derivative samples in the K fields that the integral's update consumes, and delays and
 * smoothings use an integral's stages plus a stage-time field. For a unit with an index, element
 * access and loops come from AbstractIndex.
 */
#include "lang/generators/DynamicsGenerators.h"

#include <functional>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Generators {

using Computations::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeBinaryOperator;
using CSharp::CodeStatement;
using CSharp::CodeStatementPtr;
using CSharp::CodeTypeMember;
using E = CSharp::CodeExpression;
using Op = CodeBinaryOperator;

namespace {

CodeExpressionPtr Bin(CodeExpressionPtr a, Op op, CodeExpressionPtr b) {
    return E::Binary(std::move(a), op, std::move(b));
}
// Names a member of the generated object, as in this.var7. Whatever is read through it must have
// been declared under exactly the same name.
CodeExpressionPtr Field(const std::string& name) {
    return E::Field(E::This(), name);
}
// The step size as a field of the generated object. The integral updates use it, while conveyors
// take theirs from the descriptor's DTime.
CodeExpressionPtr DTime() {
    return Field("dt");
}
// The root of a unit's field names. Unit 7 gives var7, to which a role such as Y, K1 or D and then
// a stage ending are added, so the second sample of stage 3 is var7K2N3.
std::string Var(const GenUnit& unit) {
    return "var" + std::to_string(unit.Number());
}
// Moves the statements out of the source list, which should not be used afterwards.
void Append(CodeStatementList& statements, CodeStatementList&& more) {
    for (auto& s : more) statements.push_back(std::move(s));
}
void CheckMethod(int method) {
    if (method < 0 || method > 2) throw Base::InvalidOperationException();
}
// The number of K fields (and phases) of the method.
int Phases(int method) {
    CheckMethod(method);
    // Method 0 is the Euler update with one derivative sample, 1 a two-stage Runge-Kutta and 2 the
    // classical four-stage one, as the formulas in InnerIterator show. Other codes have been
    // refused already, so the last arm means 2.
    return method == 0 ? 1 : method == 1 ? 2 : 4;
}
CodeExpressionPtr DoubleOf(const CompEvaluatorPtr& e) {
    // The evaluator must be a scalar one; a pipe operand has to be read through PipeEvaluator
    // instead, as InflowOf does.
    return As<ScalarEvaluator>(*e).EvaluateDouble();
}
CodeExpressionPtr DoubleOf(const CompEvaluable& x, const AbstractIndex* index) {
    // Within loops the operand is evaluated at the current loop position, so element i of the
    // target is computed from element i of the operand. A null index means a plain unit.
    return DoubleOf(index ? x.GetEvaluator(index->EvaluateIndex()) : x.GetEvaluator());
}
// The field, made the element of the current loop in an index space.
CodeExpressionPtr At(const AbstractIndex* index, CodeExpressionPtr field) {
    return index ? index->ApplyIndexTo(field) : field;
}
// Turns an element type into the type of the whole field: double stays double for a plain unit and
// becomes the index's array type otherwise.
CodeTypeReference Prototype(const GenUnit& unit, CodeTypeReference type) {
    const auto* index = unit.Index();
    return index ? index->ArrayType(type) : type;
}
CSharp::CodeTypeMemberPtr PrivateField(const GenUnit& unit, CodeTypeReference type,
                                       std::string name) {
    return CodeTypeMember::Field(CodeAccess::Private, Prototype(unit, std::move(type)),
                                 std::move(name));
}

// The fields of one stage in table order: value, Y, K1 .. Kn.
std::vector<std::string> StageNames(int method, const GenUnit& unit, std::int32_t stage) {
    const std::string base = Var(unit);
    const std::string end = IntegGenerator::GetEnding(stage);
    const int phases = Phases(method);
    std::vector<std::string> names{base + end};
    // Y keeps the value at the start of the step, which the Euler update does not need. For method
    // 1, unit 7 and stage 2 the list is var7N2, var7YN2, var7K1N2, var7K2N2. InnerPrototypes
    // counts on this length.
    if (method != 0) names.push_back(base + "Y" + end);
    for (int k = 1; k <= phases; ++k) names.push_back(base + "K" + std::to_string(k) + end);
    return names;
}

// The update of one stage for the phase; fields through `at`.
void InnerIterator(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   std::int32_t stage, const AbstractIndex* index) {
    const std::string base = Var(unit);
    const std::string end = IntegGenerator::GetEnding(stage);
    // Builds the access to one field of this stage; the empty suffix is the value itself.
    auto f = [&](const std::string& suffix) { return At(index, Field(base + suffix + end)); };
    auto two = [] { return E::Double(2.0); };
    switch (method) {
        // Adds dt * K1 to the value in place. The phase is not looked at, as this method has a
        // single one.
        case 0:
            statements.push_back(CodeStatement::Assign(
                f(""), Bin(f(""), Op::Add, Bin(DTime(), Op::Multiply, f("K1")))));
            return;
        case 1:
            if (phase == 0) {
                // Phase 0 completes the step from the samples of the previous round, so it has to
                // run before Synch writes a new K1. With Y = 1, dt = 0.1, K1 = 1 and K2 = 1.1 the
                // value becomes 1 + 0.05 * 2.1 = 1.105.
                auto step = Bin(Bin(DTime(), Op::Divide, two()), Op::Multiply,
                                Bin(f("K1"), Op::Add, f("K2")));
                statements.push_back(CodeStatement::Assign(f(""), Bin(f("Y"), Op::Add, step)));
                // Y takes the value just computed, so this must follow the assignment above; it is
                // then the base for the trial values of the next step.
                statements.push_back(CodeStatement::Assign(f("Y"), f("")));
            } else if (phase == 1) {
                // A trial value at the end of the step, from which K2 is sampled. Y stays
                // untouched because phase 0 still starts from it.
                statements.push_back(CodeStatement::Assign(
                    f(""), Bin(f("Y"), Op::Add, Bin(DTime(), Op::Multiply, f("K1")))));
            } else {
                throw Base::ArgumentException("phase");
            }
            return;
        case 2:
            switch (phase) {
                case 0: {
                    // The weights are 1, 2, 2, 1 over 6. With samples 1, 2, 2, 3 the sum is 12,
                    // and dt = 0.5 gives a step of 0.5 / 6 * 12 = 1. All four samples must still
                    // be those of the step being completed.
                    auto sum = Bin(Bin(Bin(f("K1"), Op::Add, Bin(two(), Op::Multiply, f("K2"))),
                                       Op::Add, Bin(two(), Op::Multiply, f("K3"))),
                                   Op::Add, f("K4"));
                    auto step = Bin(Bin(DTime(), Op::Divide, E::Double(6.0)), Op::Multiply, sum);
                    statements.push_back(CodeStatement::Assign(f(""), Bin(f("Y"), Op::Add, step)));
                    statements.push_back(CodeStatement::Assign(f("Y"), f("")));
                    return;
                }
                case 1:
                case 2: {
                    // Both midpoint trials move half a step from Y, first along K1 and then along
                    // K2. With Y = 1, dt = 0.1 and K = 4 the value is 1 + 0.1 * 2 = 1.2.
                    auto k = f(phase == 1 ? "K1" : "K2");
                    statements.push_back(CodeStatement::Assign(
                        f(""), Bin(f("Y"), Op::Add,
                                   Bin(DTime(), Op::Multiply, Bin(k, Op::Divide, two())))));
                    return;
                }
                case 3:
                    // The last trial moves a full step along K3; the sample taken there is K4.
                    statements.push_back(CodeStatement::Assign(
                        f(""), Bin(f("Y"), Op::Add, Bin(DTime(), Op::Multiply, f("K3")))));
                    return;
                default:
                    throw Base::ArgumentException("phase");
            }
        default:
            throw Base::InvalidOperationException();
    }
}

void InnerInitiator(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t stage, const CompEvaluable& init, const AbstractIndex* index) {
    CheckMethod(method);
    const std::string base = Var(unit);
    const std::string end = IntegGenerator::GetEnding(stage);
    auto value = At(index, Field(base + end));
    // Sets the value and, where the method has one, Y, so that the first trial phase starts from
    // the initial value. The K fields are left to the Synch initiators.
    statements.push_back(CodeStatement::Assign(value, DoubleOf(init, index)));
    if (method != 0)
        statements.push_back(CodeStatement::Assign(At(index, Field(base + "Y" + end)), value));
}

// Statements in the loops of the unit's index (LoopIterator), or directly.
template <class F>
void InLoops(CodeStatementList& statements, const GenUnit& unit, F&& fill) {
    const auto* index = unit.Index();
    if (index == nullptr) {
        fill(statements, nullptr);
        return;
    }
    // The loop body is filled first, and then the statements around it are moved to the caller's
    // list. The callback gets the index so that it can address the current element; for a plain
    // unit it gets null and writes straight into the list.
    auto frame = index->LoopIterator();
    fill(*frame.body, index);
    Append(statements, std::move(frame.statements));
}

}  // namespace

// ---- integrals ---------------------------------------------------------------------------

namespace IntegGenerator {

std::string GetEnding(std::int32_t stage) {
    // Stage 1 has no ending, so its value carries the bare unit name that EvaluateReference reads.
    // Stage 3 gives N3.
    return stage == 1 ? std::string() : "N" + std::to_string(stage);
}

// Lists each field of each stage, from the highest stage down. The list goes to LoopInitiator
// together with InnerPrototypes, so both must have the same length.
CodeExpressionList InnerFields(int method, const GenUnit& unit, std::int32_t count) {
    CodeExpressionList fields;
    for (std::int32_t k = count; k >= 1; --k)
        for (const auto& name : StageNames(method, unit, k)) fields.push_back(Field(name));
    return fields;
}

std::vector<CodeTypeReference> InnerPrototypes(int method, std::int32_t count) {
    // One value plus the K fields, and Y for the methods other than 0: 2, 4 or 6 fields a stage
    // for methods 0, 1 and 2. A third-order delay under method 2 thus has 18.
    const std::size_t perStage = static_cast<std::size_t>(Phases(method) + (method != 0 ? 2 : 1));
    return std::vector<CodeTypeReference>(perStage * static_cast<std::size_t>(count),
                                          CodeTypeReference::Double());
}

void AddDeclaratorTo(CodeTypeMemberList& members, int method, const GenUnit& unit,
                     std::int32_t count) {
    // The loop variable refers into the temporary name list, which lives until the loop ends, so
    // the names can be moved out of it.
    for (std::int32_t k = count; k >= 1; --k)
        for (auto& name : StageNames(method, unit, k))
            members.push_back(PrivateField(unit, CodeTypeReference::Double(), std::move(name)));
}

void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t count, const CompEvaluable& init) {
    const auto* index = unit.Index();
    if (index == nullptr) {
        for (std::int32_t k = count; k >= 1; --k)
            InnerInitiator(statements, method, unit, k, init, nullptr);
        return;
    }
    auto frame =
        index->LoopInitiator(InnerFields(method, unit, count), InnerPrototypes(method, count));
    // Each stage gets the same initial value code. DelayNGenerator relies on this by passing an
    // evaluator that already holds one stage's share.
    for (std::int32_t k = count; k >= 1; --k)
        InnerInitiator(*frame.body, method, unit, k, init, index);
    Append(statements, std::move(frame.statements));
}

void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   std::int32_t count) {
    // All stages share one set of loops. Their order does not affect the result, since a stage's
    // update reads its own fields and the step size.
    InLoops(statements, unit, [&](CodeStatementList& into, const AbstractIndex* index) {
        for (std::int32_t k = count; k >= 1; --k)
            InnerIterator(into, method, phase, unit, k, index);
    });
}

void AddCorrectorTo(CodeStatementList&, int, const GenUnit&, std::int32_t) {
    // There are no corrector statements to generate, so asking for them is an error rather than an
    // empty result. The other kinds answer in the same way.
    throw Base::NotSupportedException();
}

void AddValidatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    std::int32_t count) {
    const auto* index = unit.Index();
    // A plain unit has no array sizes to check and adds nothing.
    if (index == nullptr) return;
    for (std::int32_t k = count; k >= 1; --k) {
        CodeExpressionList fields;
        for (const auto& name : StageNames(method, unit, k)) fields.push_back(Field(name));
        Append(statements, index->ValidateIndex(fields));
    }
}

CodeExpressionPtr EvaluateReference(const GenUnit& unit) {
    // Reads stage 1, which in a chain of stages is the last one to be reached by the input.
    return Field(Var(unit));
}

CodeExpressionPtr EvaluateReference(const CodeExpressionList& index, const GenUnit& unit) {
    const auto* code = unit.Index();
    // A subscript makes sense only for a unit declared with an index; the overload without
    // subscripts names the field as a whole.
    if (code == nullptr) throw Base::AssertionException("index != null");
    return code->ApplyIndex(index, Field(Var(unit)));
}

namespace Synch {

namespace {
void Sample(CodeStatementList& statements, int phase, const GenUnit& unit,
            const CompEvaluable& diff) {
    InLoops(statements, unit, [&](CodeStatementList& into, const AbstractIndex* index) {
        // Phases count from 0 and samples from 1, so phase 0 writes K1 and phase 3 writes K4. The
        // name has no stage ending: a plain integral has the single stage 1.
        auto k = At(index, Field(Var(unit) + "K" + std::to_string(phase + 1)));
        into.push_back(CodeStatement::Assign(k, DoubleOf(diff, index)));
    });
}
}  // namespace

void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const CompEvaluable& diff) {
    // The initial sample counts as phase 0, so K1 is filled before the first update reads it.
    Sample(statements, 0, unit, diff);
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const GenUnit& unit,
                   const CompEvaluable& diff) {
    // The method is not consulted here, so the caller has to keep the phase within the K fields
    // declared for it: K1 alone for method 0, up to K4 for method 2.
    if (phase < 0 || phase > 3) throw Base::ArgumentException("phase");
    Sample(statements, phase, unit, diff);
}

void AddCorrectorTo(CodeStatementList&, int, const GenUnit&, const CompEvaluable&) {
    throw Base::NotSupportedException();
}

}  // namespace Synch

}  // namespace IntegGenerator

// ---- delays and smoothings -----------------------------------------------------------------

namespace {

// Supplies the initial content of one delay stage, so that the general integral initiator can fill
// a whole delay. Only the double form is available, because stage contents are initialised as
// doubles.
class DelayInitEvaluator final : public ScalarEvaluator {
public:
    DelayInitEvaluator(CompEvaluatorPtr init, CompEvaluatorPtr delay, std::int32_t order)
        : init_(std::move(init)), delay_(std::move(delay)), order_(order) {}
    CodeExpressionPtr EvaluateDouble() const override {
        // With initial output 10, delay 6 and order 3 each stage starts at 10 * 6 / 3 = 20, and
        // reading the delay gives 20 * 3 / 6 = 10 again. The product is double code, so the
        // integer literal does not cause integer division.
        return Bin(Bin(DoubleOf(init_), Op::Multiply, DoubleOf(delay_)), Op::Divide,
                   E::Int(order_));
    }
    CodeExpressionPtr EvaluateInteger() const override { throw Base::InvalidOperationException(); }
    CodeExpressionPtr EvaluateBoolean() const override { throw Base::InvalidOperationException(); }

private:
    CompEvaluatorPtr init_, delay_;
    std::int32_t order_;
};

// The stage time and the derivative samples of every stage, for the phase.
void StageRates(CodeStatementList& statements, int phase, const GenUnit& unit,
                const CompEvaluable& input, const CompEvaluable& time, std::int32_t order,
                bool smooth, const AbstractIndex* index) {
    // The order divides the time and names the stage that receives the input, so zero or less is
    // refused.
    CORVANTA_ASSERT(order > 0);
    const std::string base = Var(unit);
    auto content = [&](std::int32_t i) {
        return At(index, Field(base + IntegGenerator::GetEnding(i)));
    };
    auto d = [&] { return At(index, Field(base + "D")); };
    // The stage time is assigned first, as the rates below divide by it. A time of 6 and order 3
    // give 2. It is computed again in each phase, so a time that changes during the run is
    // followed.
    statements.push_back(
        CodeStatement::Assign(d(), Bin(DoubleOf(time, index), Op::Divide, E::Int(order))));
    const std::string k = "K" + std::to_string(phase + 1);
    // The input enters at the highest stage and moves down to stage 1. These statements read the
    // contents and write only K fields, so the order of the stages does not change the rates.
    for (std::int32_t i = order; i >= 1; --i) {
        auto target = At(index, Field(base + k + IntegGenerator::GetEnding(i)));
        CodeExpressionPtr rate;
        if (i == order) {
            // A smoothing closes the gap between input and content over the stage time; a delay
            // gains the input and loses its content over the stage time. With input 10, content 8
            // and stage time 2 the rates are (10 - 8) / 2 = 1 and 10 - 8 / 2 = 6.
            rate =
                smooth
                    ? Bin(Bin(DoubleOf(input, index), Op::Subtract, content(i)), Op::Divide, d())
                    : Bin(DoubleOf(input, index), Op::Subtract, Bin(content(i), Op::Divide, d()));
        } else {
            // Inflow from the stage above less this stage's own outflow, both over the same stage
            // time. For a delay this is the difference of two flows, for a smoothing the gap
            // between two levels, so one formula serves both.
            rate = Bin(Bin(content(i + 1), Op::Subtract, content(i)), Op::Divide, d());
        }
        statements.push_back(CodeStatement::Assign(target, rate));
    }
}

void SynchInitiator(CodeStatementList& statements, const GenUnit& unit, const CompEvaluable& input,
                    const CompEvaluable& time, std::int32_t order, bool smooth) {
    const auto* index = unit.Index();
    if (index == nullptr) {
        StageRates(statements, 0, unit, input, time, order, smooth, nullptr);
        return;
    }
    // Only the stage-time field is handed to this frame; the K fields written in the body are
    // listed by the integral's own initiator, whose statements therefore come earlier.
    auto frame = index->LoopInitiator(Field(Var(unit) + "D"), CodeTypeReference::Double());
    StageRates(*frame.body, 0, unit, input, time, order, smooth, index);
    Append(statements, std::move(frame.statements));
}

void SynchIterator(CodeStatementList& statements, int phase, const GenUnit& unit,
                   const CompEvaluable& input, const CompEvaluable& time, std::int32_t order,
                   bool smooth) {
    // K1 to K4 are the possible targets, so other phases are refused before any name is made.
    if (phase < 0 || phase > 3) throw Base::ArgumentException("phase");
    InLoops(statements, unit, [&](CodeStatementList& into, const AbstractIndex* index) {
        StageRates(into, phase, unit, input, time, order, smooth, index);
    });
}

void StageTimeValidator(CodeStatementList& statements, const GenUnit& unit) {
    // Checks just the stage-time array. The stage arrays are covered by
    // IntegGenerator::AddValidatorTo.
    if (const auto* index = unit.Index())
        Append(statements, index->ValidateIndex(Field(Var(unit) + "D")));
}

}  // namespace

namespace DelayNGenerator {

std::string GetEnding(std::int32_t stage) {
    return IntegGenerator::GetEnding(stage);
}

CompEvaluatorPtr Init::GetEvaluator() const {
    return std::make_shared<DelayInitEvaluator>(init_.GetEvaluator(), delay_.GetEvaluator(),
                                                order_);
}
CompEvaluatorPtr Init::GetEvaluator(const CodeExpressionList& index) const {
    // Both operands are taken at the same subscripts, so each element gets a content from its own
    // initial value and delay.
    return std::make_shared<DelayInitEvaluator>(init_.GetEvaluator(index),
                                                delay_.GetEvaluator(index), order_);
}

void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const CompEvaluable& init, const CompEvaluable& delay, std::int32_t order) {
    // Wraps the two operands as one stage's initial content and lets the integral generator repeat
    // it for each stage. The wrapper is a local, so it is used only during this call.
    const Init stages(init, delay, order);
    IntegGenerator::AddInitiatorTo(statements, method, unit, order, stages);
}

CodeExpressionPtr EvaluateDouble(const GenUnit& unit, const CompEvaluable& delay,
                                 std::int32_t order) {
    // The outflow of stage 1: its content divided by the stage time, written as content * order /
    // delay. The delay is evaluated here again and not read from the stage-time field.
    return Bin(Bin(IntegGenerator::EvaluateReference(unit), Op::Multiply, E::Int(order)),
               Op::Divide, DoubleOf(delay.GetEvaluator()));
}

CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const GenUnit& unit,
                                 const CompEvaluable& delay, std::int32_t order) {
    return Bin(Bin(IntegGenerator::EvaluateReference(index, unit), Op::Multiply, E::Int(order)),
               Op::Divide, DoubleOf(delay.GetEvaluator(index)));
}

namespace Synch {
CodeExpressionPtr InnerField(const GenUnit& unit) {
    return Field(Var(unit) + "D");
}
void InnerDeclarator(CodeTypeMemberList& members, int, const GenUnit& unit) {
    // Adds only the stage time; the stage fields themselves come from
    // IntegGenerator::AddDeclaratorTo.
    members.push_back(PrivateField(unit, CodeTypeReference::Double(), Var(unit) + "D"));
}
void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const CompEvaluable& input, const CompEvaluable& delay, std::int32_t order) {
    // The false flag selects the delay's rate for the input stage; the smoothing functions pass
    // true and otherwise share this code.
    SynchInitiator(statements, unit, input, delay, order, false);
}
void AddIteratorTo(CodeStatementList& statements, int, int phase, const GenUnit& unit,
                   const CompEvaluable& input, const CompEvaluable& delay, std::int32_t order) {
    SynchIterator(statements, phase, unit, input, delay, order, false);
}
void AddCorrectorTo(CodeStatementList&, int) {
    throw Base::NotSupportedException();
}
void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    StageTimeValidator(statements, unit);
}
}  // namespace Synch

}  // namespace DelayNGenerator

namespace SmoothNGenerator {

std::string GetEnding(std::int32_t stage) {
    return IntegGenerator::GetEnding(stage);
}

namespace Synch {
CodeExpressionPtr InnerField(const GenUnit& unit) {
    return Field(Var(unit) + "D");
}
void InnerDeclarator(CodeTypeMemberList& members, int, const GenUnit& unit) {
    members.push_back(PrivateField(unit, CodeTypeReference::Double(), Var(unit) + "D"));
}
void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const CompEvaluable& input, const CompEvaluable& time, std::int32_t order) {
    SynchInitiator(statements, unit, input, time, order, true);
}
void AddIteratorTo(CodeStatementList& statements, int, int phase, const GenUnit& unit,
                   const CompEvaluable& input, const CompEvaluable& time, std::int32_t order) {
    SynchIterator(statements, phase, unit, input, time, order, true);
}
void AddCorrectorTo(CodeStatementList&, int) {
    throw Base::NotSupportedException();
}
void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    StageTimeValidator(statements, unit);
}
}  // namespace Synch

}  // namespace SmoothNGenerator

// ---- pipes ---------------------------------------------------------------------------------

namespace PipeGenerator {

namespace {

// One pipe is an array of doubles, with a slot per item. For a result with an index the field is
// an array of such arrays.
CodeTypeReference Slots() {
    return CodeTypeReference::Array(CodeTypeReference::Double());
}
// Separates the two families of reading functions: those without subscripts demand a plain result,
// and those with subscripts an indexed one.
void RequirePlain(const PipeView& descr) {
    if (descr.Result().Index() != nullptr)
        throw Base::AssertionException("descr.Result.Space.Index == null");
}
void RequireIndexed(const PipeView& descr) {
    if (descr.Result().Index() == nullptr)
        throw Base::AssertionException("descr.Result.Space.Index != null");
}
// The array of the selector as the element of the current loop.
CodeExpressionPtr ArrayHere(const PipeView& descr, int selector) {
    return At(descr.Result().Index(), GetPipeArrayField(descr, selector));
}
CodeExpressionPtr ArrayAt(const CodeExpressionList& index, const PipeView& descr, int selector) {
    // Uses the index without a check, so callers have to call RequireIndexed first.
    return descr.Result().Index()->ApplyIndex(index, GetPipeArrayField(descr, selector));
}
CodeExpressionPtr Slot(CodeExpressionPtr array, std::int32_t i) {
    return E::Index(std::move(array), {E::Int(i)});
}
CodeExpressionPtr Sum(const std::function<CodeExpressionPtr()>& array, std::int32_t n) {
    // An empty pipe still needs an expression, hence the literal zero. Otherwise three items give
    // a[0] + a[1] + a[2], with the array access built anew for each slot.
    if (n == 0) return E::Double(0.0);
    CodeExpressionPtr sum = Slot(array(), 0);
    for (std::int32_t i = 1; i < n; ++i) sum = Bin(sum, Op::Add, Slot(array(), i));
    return sum;
}

}  // namespace

CodeExpressionPtr GetPipeArrayField(const PipeView& descr, int selector) {
    // Selector 0 is the array refreshed in each phase; any other value picks the D array, which is
    // refreshed in phase 0 alone.
    return Field(Var(descr.Result()) + (selector == 0 ? "" : "D"));
}

void AddDeclaratorTo(CodeTypeMemberList& members, int, const PipeView& descr) {
    const std::string base = Var(descr.Result());
    members.push_back(PrivateField(descr.Result(), Slots(), base));
    members.push_back(PrivateField(descr.Result(), Slots(), base + "D"));
}

void OuterInitiator(CodeStatementList& statements, int, const PipeView& descr) {
    // Makes both arrays, each with one slot per item. For an indexed result this stands inside the
    // loops, so each element gets its own pair.
    for (int selector = 0; selector < 2; ++selector)
        statements.push_back(
            CodeStatement::Assign(ArrayHere(descr, selector),
                                  E::NewArray(CodeTypeReference::Double(), E::Int(descr.Count()))));
}

CodeExpressionPtr EvaluateDouble(const PipeView& descr) {
    RequirePlain(descr);
    // As a number, a pipe is the sum of its current slots. The integer and boolean forms convert
    // this sum and not the single items.
    return Sum([&] { return GetPipeArrayField(descr, 0); }, descr.Count());
}
CodeExpressionPtr EvaluateInteger(const PipeView& descr) {
    return ScalarConvert::ToInteger(EvaluateDouble(descr));
}
CodeExpressionPtr EvaluateBoolean(const PipeView& descr) {
    return ScalarConvert::ToBoolean(EvaluateDouble(descr));
}
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const PipeView& descr) {
    RequireIndexed(descr);
    return Sum([&] { return ArrayAt(index, descr, 0); }, descr.Count());
}
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const PipeView& descr) {
    return ScalarConvert::ToInteger(EvaluateDouble(index, descr));
}
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const PipeView& descr) {
    return ScalarConvert::ToBoolean(EvaluateDouble(index, descr));
}
CodeExpressionPtr EvaluatePipe(const PipeView& descr, int selector) {
    RequirePlain(descr);
    // Gives the array itself, for consumers that work with the separate items.
    return GetPipeArrayField(descr, selector);
}
CodeExpressionPtr EvaluatePipe(const CodeExpressionList& index, const PipeView& descr,
                               int selector) {
    RequireIndexed(descr);
    return ArrayAt(index, descr, selector);
}

namespace Arg {

namespace {
void Assign(CodeStatementList& statements, const PipeView& descr, std::int32_t i,
            const CompEvaluable& item, bool both) {
    const auto* index = descr.Result().Index();
    auto value = DoubleOf(item, index);
    statements.push_back(CodeStatement::Assign(Slot(ArrayHere(descr, 0), i), value));
    // The D array receives the same value code, not a copy of the first slot.
    if (both) statements.push_back(CodeStatement::Assign(Slot(ArrayHere(descr, 1), i), value));
}
void InResultLoops(CodeStatementList& statements, const PipeView& descr,
                   const std::function<void(CodeStatementList&)>& fill) {
    const auto* index = descr.Result().Index();
    if (index == nullptr) {
        fill(statements);
        return;
    }
    auto frame = index->LoopIterator();
    fill(*frame.body);
    Append(statements, std::move(frame.statements));
}
}  // namespace

void AddInitiatorTo(CodeStatementList& statements, int method, const PipeView& descr,
                    std::int32_t i, const CompEvaluable& item) {
    const auto* index = descr.Result().Index();
    // Item 0 creates the arrays, so its statements have to precede those of the other items, which
    // merely fill their slots.
    if (i != 0) {
        InResultLoops(statements, descr,
                      [&](CodeStatementList& into) { Assign(into, descr, i, item, true); });
        return;
    }
    if (index == nullptr) {
        OuterInitiator(statements, method, descr);
        Assign(statements, descr, i, item, true);
        return;
    }
    // The frame is given both pipe arrays at once. Its body then makes the inner arrays before
    // storing item 0 in them.
    auto frame = index->LoopInitiator(
        CodeExpressionList{GetPipeArrayField(descr, 0), GetPipeArrayField(descr, 1)},
        std::vector<CodeTypeReference>{Slots(), Slots()});
    OuterInitiator(*frame.body, method, descr);
    Assign(*frame.body, descr, i, item, true);
    Append(statements, std::move(frame.statements));
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const PipeView& descr,
                   std::int32_t i, const CompEvaluable& item) {
    // A discrete item changes only in phase 0, so the intermediate phases leave its slot as it is.
    if (phase != 0 && CompType::IsDiscrete(descr.ItemType(i))) return;
    InResultLoops(statements, descr,
                  [&](CodeStatementList& into) { Assign(into, descr, i, item, phase == 0); });
}

void AddValidatorTo(CodeStatementList& statements, int, const PipeView& descr, std::int32_t i) {
    const auto* index = descr.Result().Index();
    // The items share the two arrays, so the check is written once, with item 0.
    if (i != 0 || index == nullptr) return;
    Append(statements, index->ValidateIndex(CodeExpressionList{GetPipeArrayField(descr, 0),
                                                               GetPipeArrayField(descr, 1)}));
}

CodeExpressionPtr EvaluateDouble(const PipeView& descr, std::int32_t i) {
    RequirePlain(descr);
    // Reads one item, not the sum of the pipe. The subscript is not checked against the item count
    // here.
    return Slot(GetPipeArrayField(descr, 0), i);
}
CodeExpressionPtr EvaluateInteger(const PipeView& descr, std::int32_t i) {
    return ScalarConvert::ToInteger(EvaluateDouble(descr, i));
}
CodeExpressionPtr EvaluateBoolean(const PipeView& descr, std::int32_t i) {
    return ScalarConvert::ToBoolean(EvaluateDouble(descr, i));
}
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const PipeView& descr,
                                 std::int32_t i) {
    RequireIndexed(descr);
    return Slot(ArrayAt(index, descr, 0), i);
}
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const PipeView& descr,
                                  std::int32_t i) {
    return ScalarConvert::ToInteger(EvaluateDouble(index, descr, i));
}
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const PipeView& descr,
                                  std::int32_t i) {
    return ScalarConvert::ToBoolean(EvaluateDouble(index, descr, i));
}

}  // namespace Arg

}  // namespace PipeGenerator

// ---- conveyors -------------------------------------------------------------------------------

namespace ConveyerGenerator {

namespace {

// Both tables are indexed by the numeric value of Flow, so they must follow the order of its
// enumerators. For unit 7 the fields are var7O, var7V and var7L.
const char* const flowSuffixes[] = {"O", "V", "L"};
const char* const flowCalls[] = {"Outflow", "Overflow", "LeakageFlow"};

std::string FlowName(Flow flow, const GenUnit& unit) {
    return Var(unit) + flowSuffixes[static_cast<int>(flow)];
}
void RequirePlain(const ConveyerView& descr) {
    if (descr.Conveyer().Index() != nullptr)
        throw Base::AssertionException("descr.Conveyer.Space.Index == null");
}
void RequireIndexed(const ConveyerView& descr) {
    if (descr.Conveyer().Index() == nullptr)
        throw Base::AssertionException("descr.Conveyer.Space.Index != null");
}
CodeExpressionPtr Here(const ConveyerView& descr, const std::string& name) {
    return At(descr.Conveyer().Index(), Field(name));
}
CodeExpressionPtr ValueOf(const CompEvaluable* x, const AbstractIndex* index) {
    // Stands in for an optional operand, so a conveyor without an initial value or decay rate gets
    // the literal 0.0.
    return x ? DoubleOf(*x, index) : E::Double(0.0);
}
// The inflow: the pipe's array for a pipe, else its value.
CodeExpressionPtr InflowOf(const ConveyerView& descr, const AbstractIndex* index) {
    const CompEvaluable* inflow = descr.Inflow();
    if (inflow == nullptr) throw Base::AssertionException("descr.Inflow != null");
    // A pipe inflow is passed as its array, which keeps the items separate; any other inflow is
    // passed as one double. The conveyor's methods thus receive one of two argument types.
    if (CompType::IsPipe(descr.InflowType())) {
        auto e = index ? inflow->GetEvaluator(index->EvaluateIndex()) : inflow->GetEvaluator();
        return As<PipeEvaluator>(*e).EvaluatePipe();
    }
    return DoubleOf(*inflow, index);
}
// time, dt and dt * 0.5.
void AddClock(CodeExpressionList& args, const ConveyerView& descr, const AbstractIndex* index) {
    args.push_back(DoubleOf(descr.Time(), index));
    args.push_back(DoubleOf(descr.DTime(), index));
    args.push_back(Bin(DoubleOf(descr.DTime(), index), Op::Multiply, E::Double(0.5)));
}
CodeStatementPtr InitCall(const ConveyerView& descr, const AbstractIndex* index) {
    // The arguments are positional: initial value, inflow, transit time, decay rate, then the
    // clock. Iterate takes the same list without the initial value.
    CodeExpressionList args{ValueOf(descr.InitialValue(), index), InflowOf(descr, index),
                            DoubleOf(descr.TransitTime(), index),
                            ValueOf(descr.DecayRate(), index)};
    AddClock(args, descr, index);
    return CodeStatement::Expression(
        E::Invoke(Here(descr, Var(descr.Conveyer()) + "C"), "Init", std::move(args)));
}
CodeStatementPtr IterateCall(const ConveyerView& descr, const AbstractIndex* index) {
    CodeExpressionList args{InflowOf(descr, index), DoubleOf(descr.TransitTime(), index),
                            ValueOf(descr.DecayRate(), index)};
    AddClock(args, descr, index);
    return CodeStatement::Expression(
        E::Invoke(Here(descr, Var(descr.Conveyer()) + "C"), "Iterate", std::move(args)));
}
template <class F>
void InConveyerLoops(CodeStatementList& statements, const ConveyerView& descr, F&& fill) {
    InLoops(statements, descr.Conveyer(), std::forward<F>(fill));
}

}  // namespace

CodeTypeReference GetConveyerType() {
    return CodeTypeReference("Corvanta.Lang.Simulations.Stocks.Conveyer");
}
CodeExpressionPtr GetConveyerVariableField(const ConveyerView& descr) {
    // The numeric content of the conveyor. The field with the C ending holds the conveyor object
    // that this number is read from.
    return Field(Var(descr.Conveyer()));
}
CodeExpressionPtr GetConveyerReferenceField(const ConveyerView& descr) {
    return Field(Var(descr.Conveyer()) + "C");
}

void AddDeclaratorTo(CodeTypeMemberList& members, int, const ConveyerView& descr) {
    const GenUnit& u = descr.Conveyer();
    members.push_back(PrivateField(u, CodeTypeReference::Double(), Var(u)));
    members.push_back(PrivateField(u, GetConveyerType(), Var(u) + "C"));
}

void AddInitiatorTo(CodeStatementList& statements, int, const ConveyerView& descr) {
    const GenUnit& u = descr.Conveyer();
    const std::string n = Var(u);
    auto fill = [&](CodeStatementList& into, const AbstractIndex* index) {
        // A conveyor with a twin takes over the twin's number and refers to the same object
        // instead of making its own. The twin's fields must have been initialised by then, and are
        // addressed with this unit's index.
        if (const GenUnit* twin = descr.Twin()) {
            into.push_back(
                CodeStatement::Assign(At(index, Field(n)), At(index, Field(Var(*twin)))));
            into.push_back(CodeStatement::Assign(At(index, Field(n + "C")),
                                                 At(index, Field(Var(*twin) + "C"))));
            return;
        }
        CodeExpressionList args;
        // Without a capacity the constructor is called with no arguments.
        if (descr.Capacity()) args.push_back(DoubleOf(*descr.Capacity(), index));
        into.push_back(CodeStatement::Assign(
            At(index, Field(n + "C")),
            E::New(CodeTypeReference("Corvanta.Lang.Simulations.Stocks.LinkedConveyer"),
                   std::move(args))));
        // The number comes straight from the initial value, since the object receives its own
        // content later, through the Init call of the commit step.
        into.push_back(
            CodeStatement::Assign(At(index, Field(n)), ValueOf(descr.InitialValue(), index)));
    };
    const auto* index = u.Index();
    if (index == nullptr) {
        fill(statements, nullptr);
        return;
    }
    auto frame = index->LoopInitiator(
        CodeExpressionList{Field(n), Field(n + "C")},
        std::vector<CodeTypeReference>{CodeTypeReference::Double(), GetConveyerType()});
    fill(*frame.body, index);
    Append(statements, std::move(frame.statements));
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const ConveyerView& descr) {
    // The content is read from the object in phase 0 and keeps that value through the remaining
    // phases.
    if (phase != 0) return;
    const std::string n = Var(descr.Conveyer());
    InConveyerLoops(statements, descr, [&](CodeStatementList& into, const AbstractIndex* index) {
        into.push_back(CodeStatement::Assign(At(index, Field(n)),
                                             E::Invoke(At(index, Field(n + "C")), "Sum", {})));
    });
}

void AddCorrectorTo(CodeStatementList&, int, const ConveyerView&) {
    throw Base::NotSupportedException();
}

void AddValidatorTo(CodeStatementList& statements, int, const ConveyerView& descr) {
    // Only the numeric array is given to the check, not the array of conveyor objects.
    if (const auto* index = descr.Conveyer().Index())
        Append(statements, index->ValidateIndex(GetConveyerVariableField(descr)));
}

CodeExpressionPtr EvaluateDouble(const ConveyerView& descr) {
    RequirePlain(descr);
    return GetConveyerVariableField(descr);
}
CodeExpressionPtr EvaluateInteger(const ConveyerView& descr) {
    return ScalarConvert::ToInteger(EvaluateDouble(descr));
}
CodeExpressionPtr EvaluateBoolean(const ConveyerView& descr) {
    return ScalarConvert::ToBoolean(EvaluateDouble(descr));
}
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& index, const ConveyerView& descr) {
    RequireIndexed(descr);
    // Subscripts are applied to the number, so reading a conveyor does not call the object.
    return descr.Conveyer().Index()->ApplyIndex(index, GetConveyerVariableField(descr));
}
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& index, const ConveyerView& descr) {
    return ScalarConvert::ToInteger(EvaluateDouble(index, descr));
}
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& index, const ConveyerView& descr) {
    return ScalarConvert::ToBoolean(EvaluateDouble(index, descr));
}

CSharp::CodeTypeMemberPtr GetFlowVariableMember(Flow flow, const ConveyerView& descr) {
    return PrivateField(descr.Conveyer(), CodeTypeReference::Double(),
                        FlowName(flow, descr.Conveyer()));
}
CSharp::CodeTypeMemberPtr GetOutflowVariableMember(const ConveyerView& descr) {
    return GetFlowVariableMember(Flow::Outflow, descr);
}
CSharp::CodeTypeMemberPtr GetOverflowVariableMember(const ConveyerView& descr) {
    return GetFlowVariableMember(Flow::Overflow, descr);
}
CSharp::CodeTypeMemberPtr GetLeakageFlowVariableMember(const ConveyerView& descr) {
    return GetFlowVariableMember(Flow::LeakageFlow, descr);
}

void AddSyncInitiatorTo(Sync sync, CodeStatementList& statements, int, const ConveyerView& descr) {
    InConveyerLoops(statements, descr, [&](CodeStatementList& into, const AbstractIndex* index) {
        // The object is initialised at the commit step. For any other kind of sync nothing is
        // written into the body, though an indexed conveyor still gets its loops.
        if (sync == Sync::Commit) into.push_back(InitCall(descr, index));
    });
}

void AddSyncIteratorTo(Sync sync, CodeStatementList& statements, int, int phase,
                       const ConveyerView& descr) {
    // The object has a state of its own and is advanced once per step, in phase 0, so trial phases
    // must not call it.
    if (phase != 0) return;
    InConveyerLoops(statements, descr, [&](CodeStatementList& into, const AbstractIndex* index) {
        if (sync == Sync::Commit) into.push_back(IterateCall(descr, index));
    });
}

void AddSyncCorrectorTo(Sync, CodeStatementList&, int, const ConveyerView&) {
    throw Base::NotSupportedException();
}

void AddFlowInitiatorTo(Flow flow, CodeStatementList& statements, int, const ConveyerView& descr) {
    const GenUnit& u = descr.Conveyer();
    const std::string field = FlowName(flow, u);
    auto fill = [&](CodeStatementList& into, const AbstractIndex* index) {
        // With a twin the starting flow is copied from the twin's flow field, so that field must
        // be set earlier. Otherwise the object is asked, which requires its reference to have been
        // assigned already.
        CodeExpressionPtr value = descr.Twin() ? At(index, Field(FlowName(flow, *descr.Twin())))
                                               : E::Invoke(At(index, Field(Var(u) + "C")),
                                                           flowCalls[static_cast<int>(flow)], {});
        into.push_back(CodeStatement::Assign(At(index, Field(field)), std::move(value)));
    };
    const auto* index = u.Index();
    if (index == nullptr) {
        fill(statements, nullptr);
        return;
    }
    auto frame = index->LoopInitiator(Field(field), CodeTypeReference::Double());
    fill(*frame.body, index);
    Append(statements, std::move(frame.statements));
}

void AddFlowIteratorTo(Flow flow, CodeStatementList& statements, int, int phase,
                       const ConveyerView& descr) {
    if (phase != 0) return;
    const GenUnit& u = descr.Conveyer();
    InConveyerLoops(statements, descr, [&](CodeStatementList& into, const AbstractIndex* index) {
        // Stores the flow in a field, so that readers see one value for the whole step. No case
        // for a twin is needed: the C field already refers to the object taken over at
        // initialisation.
        into.push_back(CodeStatement::Assign(
            At(index, Field(FlowName(flow, u))),
            E::Invoke(At(index, Field(Var(u) + "C")), flowCalls[static_cast<int>(flow)], {})));
    });
}

void AddFlowCorrectorTo(Flow, CodeStatementList&, int, const ConveyerView&) {
    throw Base::NotSupportedException();
}

CodeExpressionPtr EvaluateFlowDouble(Flow flow, const ConveyerView& descr) {
    RequirePlain(descr);
    // Reads the stored flow and does not call the conveyor, so its value is as recent as the last
    // phase 0 or the initialisation.
    return Field(FlowName(flow, descr.Conveyer()));
}
CodeExpressionPtr EvaluateFlowInteger(Flow flow, const ConveyerView& descr) {
    return ScalarConvert::ToInteger(EvaluateFlowDouble(flow, descr));
}
CodeExpressionPtr EvaluateFlowBoolean(Flow flow, const ConveyerView& descr) {
    return ScalarConvert::ToBoolean(EvaluateFlowDouble(flow, descr));
}
CodeExpressionPtr EvaluateFlowDouble(Flow flow, const CodeExpressionList& index,
                                     const ConveyerView& descr) {
    RequireIndexed(descr);
    return descr.Conveyer().Index()->ApplyIndex(index, Field(FlowName(flow, descr.Conveyer())));
}
CodeExpressionPtr EvaluateFlowInteger(Flow flow, const CodeExpressionList& index,
                                      const ConveyerView& descr) {
    return ScalarConvert::ToInteger(EvaluateFlowDouble(flow, index, descr));
}
CodeExpressionPtr EvaluateFlowBoolean(Flow flow, const CodeExpressionList& index,
                                      const ConveyerView& descr) {
    return ScalarConvert::ToBoolean(EvaluateFlowDouble(flow, index, descr));
}

}  // namespace ConveyerGenerator

}  // namespace Corvanta::Lang::Generators
