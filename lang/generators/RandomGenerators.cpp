/*
 * Turns a random law and its operands into C# expression and statement trees for a generated
 * class. RandomAdapter holds what depends on the law, and the declarator, initiator and iterator
 * functions place its expressions into fields, start code and step code, wrapped in the index's
 * loops when the unit has an index. The fields and the code that reads them meet only through the
 * names built from the unit's number, so both sides go through the same helpers. The value form
 * stores each draw in a field, while the block form emits the draw wherever its value is asked
 * for. Streams bypass the adapter and become a single static call.
 */
#include "lang/generators/RandomGenerators.h"

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Generators {

using Computations::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeBinaryOperator;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using E = CSharp::CodeExpression;

namespace {

// Subscripted by the law number, in step with `arities` below and with the name table in
// EvaluateStream; a new law needs an entry at the same position in all three.
constexpr const char* generatorTypes[] = {
    "RandomGenerator",      "RandomIntegerGenerator", "TriangularGenerator", "NormalGenerator",
    "ExponentialGenerator", "ErlangGenerator",        "PoissonGenerator",    "BinomialGenerator"};
// Operand counts by law: triangular takes three, exponential and poisson one, the others two. The
// constructor holds the operand list to this, which is why the draw code can subscript operands
// without a check of its own.
constexpr std::size_t arities[] = {2, 2, 3, 2, 1, 2, 1, 2};

std::string Numbered(const char* prefix, const GenUnit& unit) {
    return prefix + Base::FormatInt(unit.Number());
}
CodeExpressionPtr VarField(const GenUnit& unit) {
    return E::Field(E::This(), Numbered("var", unit));
}
CodeExpressionPtr GenField(const GenUnit& unit) {
    return E::Field(E::This(), Numbered("gen", unit));
}

// The field itself outside index spaces, its element of the current loop
// variables inside one.
CodeExpressionPtr Current(const GenUnit& unit, CodeExpressionPtr field) {
    if (const AbstractIndex* index = unit.Index())
        return index->ApplyIndex(index->EvaluateIndex(), field);
    return field;
}

// Guards the evaluators that take no indices. For an indexed unit the field is an array, so
// handing it out as a single value would produce wrong code; the assertion text names the
// condition that was expected.
CodeExpressionPtr Plain(const GenUnit& unit, CodeExpressionPtr field) {
    if (unit.Index() != nullptr) Base::ThrowAssertion("index == null");
    return field;
}
CodeExpressionPtr Element(const CodeExpressionList& indices, const GenUnit& unit,
                          CodeExpressionPtr field) {
    // The reverse of Plain: indices given for a unit without an index are refused, since its field
    // is a single value with no elements.
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) Base::ThrowAssertion("index != null");
    return index->ApplyIndex(indices, field);
}

// The twin's generator and value, or a new generator and the first draw.
void InnerInitiator(CodeStatementList& into, const GenUnit& unit, const RandomAdapter& adapter,
                    const CompEvaluable* twin, bool withValue) {
    // Emits for one element, or for the whole unit when there is no index. Callers with an index
    // pass the loop body as `into`, because the field accesses built here use the current loop
    // variables.
    const AbstractIndex* index = unit.Index();
    const CodeExpressionPtr gen = Current(unit, GenField(unit));
    if (twin != nullptr) {
        // `e` owns the evaluator and `random` only refers into it, so `e` has to stay alive until
        // both expressions are built.
        const CompEvaluatorPtr e =
            index ? twin->GetEvaluator(index->EvaluateIndex()) : twin->GetEvaluator();
        const auto& random = As<RandomEvaluator>(*e);
        // The unit takes over the twin's generator instead of creating one, and its value is
        // copied from the twin's rather than drawn through the adapter.
        into.push_back(CodeStatement::Assign(gen, random.EvaluateRandomizer()));
        if (withValue)
            into.push_back(
                CodeStatement::Assign(Current(unit, VarField(unit)), random.EvaluateDouble()));
        return;
    }
    // The creation has to come before the draw: NextGenerator calls Next on this same gen field,
    // which holds no generator until this assignment has run.
    into.push_back(CodeStatement::Assign(gen, adapter.CreateGenerator()));
    if (withValue)
        into.push_back(
            CodeStatement::Assign(Current(unit, VarField(unit)), adapter.NextGenerator()));
}

// Moves the elements out, so `more` is used up afterwards. Loop bodies are therefore filled before
// their frame's statements are passed here.
void Append(CodeStatementList& statements, CodeStatementList& more) {
    for (auto& s : more) statements.push_back(std::move(s));
}

}  // namespace

// ---- the adapter ----------------------------------------------------------------------

RandomAdapter::RandomAdapter(std::int32_t law, const GenUnit& unit,
                             std::vector<RandomOperand> operands)
    : law_(law), unit_(unit), operands_(std::move(operands)) {
    // Has to precede the arity test, which subscripts a table by `law`. Later uses of law_ in this
    // class rely on this range.
    if (law < 0 || law > 7) throw Base::ArgumentException("Unknown random law");
    if (operands_.size() != arities[law])
        throw Base::ArgumentException("The random law has another number of operands");
    for (const auto& o : operands_)
        if (!o.term) throw Base::ArgumentNullException();
}

CodeTypeReference RandomAdapter::TypeGenerator() const {
    return CodeTypeReference(std::string("Corvanta.Lang.Simulations.Generators.") +
                             generatorTypes[law_]);
}

// The expression names a variable `ctx`, so it fits only into generated methods that have one in
// scope.
CodeExpressionPtr RandomAdapter::CreateGenerator() const {
    return E::New(TypeGenerator(), {E::Variable("ctx")});
}

// Builds the operand's code as a double. In an index space the operand is evaluated at the current
// loop indices, so each element draws with its own parameters, and the result belongs inside that
// loop.
CodeExpressionPtr RandomAdapter::Double(std::size_t i) const {
    const AbstractIndex* index = unit_.Index();
    const auto& term = *operands_[i].term;
    const CompEvaluatorPtr e =
        index ? term.GetEvaluator(index->EvaluateIndex()) : term.GetEvaluator();
    return As<ScalarEvaluator>(*e).EvaluateDouble();
}

CodeExpressionPtr RandomAdapter::Integer(std::size_t i) const {
    const AbstractIndex* index = unit_.Index();
    const auto& term = *operands_[i].term;
    const CompEvaluatorPtr e =
        index ? term.GetEvaluator(index->EvaluateIndex()) : term.GetEvaluator();
    return As<ScalarEvaluator>(*e).EvaluateInteger();
}

// The trial count: a literal when the term is one (a real literal rounded
// to the nearest integer, ties to even, saturated), else the rounded double.
CodeExpressionPtr RandomAdapter::Trials() const {
    // Reached only for law 7, whose second operand is the trial count. An integer literal is taken
    // as it stands; a real literal 2.5 becomes 2 and 3.5 becomes 4.
    const RandomOperand& n = operands_[1];
    if (n.integerLiteral) return E::Int(*n.integerLiteral);
    if (n.doubleLiteral)
        return E::Int(Base::ToInt32Saturating(Base::RoundHalfEven(*n.doubleLiteral)));
    // For a term that is no literal the rounding is left to the generated program. Math.Round with
    // one argument also takes ties to even, so a computed 2.5 gives 2 trials, just as the literal
    // does.
    auto round = E::Invoke(E::Type(CodeTypeReference("System.Math")), "Round", {Double(1)});
    return E::Cast(CodeTypeReference::Int32(), std::move(round));
}

// Laws 0 and 3 draw from a Next without arguments and shift and scale the result in the generated
// code; the other laws pass their operands to Next. Every call builds a fresh expression, and each
// place it is emitted advances the generator when it runs.
CodeExpressionPtr RandomAdapter::NextGenerator() const {
    const CodeExpressionPtr t = Current(unit_, GenField(unit_));
    auto next = [&](CodeExpressionList arguments) {
        return E::Invoke(t, "Next", std::move(arguments));
    };
    // Yields spread * Next() + shift, or only the product when the shift is the literal 0; `shift`
    // may then be null because it is not touched.
    auto scaled = [&](bool plain, bool zeroShift, const CodeExpressionPtr& spread,
                      const CodeExpressionPtr& shift) {
        if (plain) return next({});
        auto product = E::Binary(spread, CodeBinaryOperator::Multiply, next({}));
        if (zeroShift) return product;
        return E::Binary(std::move(product), CodeBinaryOperator::Add, shift);
    };
    switch (law_) {
        case 0: {  // random(a, b)
            const auto& a = operands_[0];
            const auto& b = operands_[1];
            // Literal operands shorten the code: random(0, 1) is Next(), random(0, 5) is 5 *
            // Next(), and random(2, 5) is (5 - 2) * Next() + 2. In the general form the code of
            // `a` appears twice, in the spread and as the shift.
            if (a.isZero && b.isOne) return next({});
            if (a.isZero) return scaled(false, true, Double(1), nullptr);
            auto spread = E::Binary(Double(1), CodeBinaryOperator::Subtract, Double(0));
            return scaled(false, false, std::move(spread), Double(0));
        }
        case 1:
            return next({Integer(0), Integer(1)});
        case 2:
            return next({Double(0), Double(1), Double(2)});
        case 3: {  // normal(μ, ν)
            const auto& mu = operands_[0];
            const auto& nu = operands_[1];
            // normal(0, 1) is Next(), normal(0, 2) is 2 * Next() and normal(5, 2) is 2 * Next() +
            // 5. The literal 1 is dropped only together with a zero mean, so normal(5, 1) keeps
            // its factor.
            if (mu.isZero && nu.isOne) return next({});
            return scaled(false, mu.isZero, Double(1), mu.isZero ? nullptr : Double(0));
        }
        case 4:
        case 6:
            return next({Double(0)});
        case 5:
            return next({Double(0), Integer(1)});
        default:
            return next({Double(0), Trials()});
    }
}

// ---- values and parameters ----------------------------------------------------------------

namespace GeneratorGenerator {

void AddDeclaratorTo(CodeTypeMemberList& members, int, const GenUnit& unit,
                     const RandomAdapter& adapter) {
    CodeTypeReference g = adapter.TypeGenerator();
    CodeTypeReference v = CodeTypeReference::Double();
    // Both fields become arrays over the same index, so one set of indices selects a generator and
    // the value drawn from it.
    if (const AbstractIndex* index = unit.Index()) {
        g = index->ArrayType(g);
        v = index->ArrayType(v);
    }
    members.push_back(
        CodeTypeMember::Field(CodeAccess::Private, std::move(g), Numbered("gen", unit)));
    members.push_back(
        CodeTypeMember::Field(CodeAccess::Private, std::move(v), Numbered("var", unit)));
}

void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const RandomAdapter& adapter, const CompEvaluable* twin) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        InnerInitiator(statements, unit, adapter, twin, true);
        return;
    }
    // The two lists run in parallel: the value field goes with double, the generator field with
    // the adapter's type. They have to be kept in the same order.
    LoopFrame frame = index->LoopInitiator({VarField(unit), GenField(unit)},
                                           {CodeTypeReference::Double(), adapter.TypeGenerator()});
    InnerInitiator(*frame.body, unit, adapter, twin, true);
    Append(statements, frame.statements);
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const GenUnit& unit,
                   const RandomAdapter& adapter) {
    // Phases other than 0 add no statement, so the drawn value stays fixed while the rest of the
    // step is computed.
    if (phase != 0) return;
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        statements.push_back(CodeStatement::Assign(VarField(unit), adapter.NextGenerator()));
        return;
    }
    LoopFrame frame = index->LoopIterator();
    // The target uses the frame's indices, whereas the adapter finds its generator and operands
    // through EvaluateIndex(). The assignment therefore belongs in this loop's body, where both
    // refer to the current element.
    frame.body->push_back(CodeStatement::Assign(index->ApplyIndex(frame.indices, VarField(unit)),
                                                adapter.NextGenerator()));
    Append(statements, frame.statements);
}

void AddCorrectorTo(CodeStatementList&, int, const GenUnit&) {
    throw Base::NotSupportedException();
}

void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    const AbstractIndex* index = unit.Index();
    // Without an index there are no arrays whose shape could be checked, so nothing is emitted.
    if (index == nullptr) return;
    CodeStatementList checks =
        index->ValidateIndex(CodeExpressionList{VarField(unit), GenField(unit)});
    Append(statements, checks);
}

CodeExpressionPtr EvaluateDouble(const GenUnit& unit) {
    return Plain(unit, VarField(unit));
}
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit) {
    return Element(indices, unit, VarField(unit));
}
CodeExpressionPtr EvaluateRandomizer(const GenUnit& unit) {
    return Plain(unit, GenField(unit));
}
CodeExpressionPtr EvaluateRandomizer(const CodeExpressionList& indices, const GenUnit& unit) {
    return Element(indices, unit, GenField(unit));
}

}  // namespace GeneratorGenerator

// ---- the block form -------------------------------------------------------------------------

namespace GeneratorBlockGenerator {

void AddDeclaratorTo(CodeTypeMemberList& members, int, const GenUnit& unit,
                     const RandomAdapter& adapter) {
    CodeTypeReference g = adapter.TypeGenerator();
    if (const AbstractIndex* index = unit.Index()) g = index->ArrayType(g);
    members.push_back(
        CodeTypeMember::Field(CodeAccess::Private, std::move(g), Numbered("gen", unit)));
}

void AddInitiatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const RandomAdapter& adapter, const CompEvaluable* twin) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) {
        // The false leaves out the value assignment: the block form declares no var field, and an
        // assignment to one would not compile in the generated class.
        InnerInitiator(statements, unit, adapter, twin, false);
        return;
    }
    LoopFrame frame = index->LoopInitiator(GenField(unit), adapter.TypeGenerator());
    InnerInitiator(*frame.body, unit, adapter, twin, false);
    Append(statements, frame.statements);
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const GenUnit& unit,
                   const RandomAdapter&) {
    const AbstractIndex* index = unit.Index();
    if (phase != 0 || index == nullptr) return;
    LoopFrame frame = index->LoopIterator();
    Append(statements, frame.statements);
}

void AddCorrectorTo(CodeStatementList&, int, const GenUnit&) {
    throw Base::NotSupportedException();
}

void InnerValidator(CodeStatementList& statements, int, const GenUnit& unit) {
    const AbstractIndex* index = unit.Index();
    if (index == nullptr) return;
    CodeStatementList checks = index->ValidateIndex(CodeExpressionList{GenField(unit)});
    Append(statements, checks);
}

namespace {
enum class Asked { Double, Integer, Boolean };

CodeExpressionPtr Draw(const GenUnit& unit, const RandomAdapter& adapter, Asked asked) {
    const CompType* t = unit.Type();
    auto d = adapter.NextGenerator();
    auto in = [&](Asked own) {
        if (own == asked) return d;
        switch (asked) {
            case Asked::Double:
                return ScalarConvert::ToDouble(d);
            case Asked::Integer:
                return ScalarConvert::ToInteger(d);
            // Boolean leaves the switch for the return below it, so that the lambda returns on
            // every path.
            case Asked::Boolean:
                break;
        }
        return ScalarConvert::ToBoolean(d);
    };
    // The tests run from the narrowest kind to the widest: a boolean is an
    // integer, an integer a scalar.
    if (CompType::IsBoolean(t)) return in(Asked::Boolean);
    if (CompType::IsInteger(t)) return in(Asked::Integer);
    if (CompType::IsScalar(t)) return in(Asked::Double);
    throw Base::InvalidOperationException();
}
}  // namespace

CodeExpressionPtr EvaluateDouble(const GenUnit& unit, const RandomAdapter& adapter) {
    return Draw(unit, adapter, Asked::Double);
}
CodeExpressionPtr EvaluateInteger(const GenUnit& unit, const RandomAdapter& adapter) {
    return Draw(unit, adapter, Asked::Integer);
}
CodeExpressionPtr EvaluateBoolean(const GenUnit& unit, const RandomAdapter& adapter) {
    return Draw(unit, adapter, Asked::Boolean);
}
CodeExpressionPtr EvaluateRandomizer(const GenUnit& unit) {
    return Plain(unit, GenField(unit));
}
CodeExpressionPtr EvaluateRandomizer(const CodeExpressionList& indices, const GenUnit& unit) {
    return Element(indices, unit, GenField(unit));
}

}  // namespace GeneratorBlockGenerator

// ---- streams ----------------------------------------------------------------------------

namespace RandomStreamGenerator {

// Has to agree with NextGenerator, which passes the same operands as integers: both for law 1, the
// second for laws 5 and 7. For binomial(0.3, 10) operand 0 is a double and operand 1 an integer.
bool IsIntegerOperand(std::int32_t law, std::size_t i) {
    switch (law) {
        case 1:
            return true;
        case 5:
        case 7:
            return i == 1;
        default:
            return false;
    }
}

CodeExpressionPtr EvaluateStream(std::int32_t law, const CodeExpressionList& operands) {
    static constexpr const char* names[] = {
        "RandomUniformMap",     "RandomUniformIntMap", "RandomTriangularMap", "RandomNormalMap",
        "RandomExponentialMap", "RandomErlangMap",     "RandomPoissonMap",    "RandomBinomialMap"};
    // Checked here because no adapter is involved for streams and `law` subscripts the table next.
    // The number of operands is not compared with the law; the list goes into the call as it is.
    if (law < 0 || law > 7) throw Base::ArgumentException("Unknown random law");
    return E::Invoke(E::Type(CodeTypeReference("Simulation.Zelmora.StreamExtraModule")), names[law],
                     operands);
}

}  // namespace RandomStreamGenerator

}  // namespace Corvanta::Lang::Generators
