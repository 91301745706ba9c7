/*
 * Generates the C# that computes a minimum (kind 0), maximum (1), mean (2), sum (3) or product
 * (4), over a list of operands or over the elements of one array. AddInitiatorTo and AddIteratorTo
 * both lead to InnerEvaluator, directly or inside a loop over the unit's index. InnerEvaluator
 * then assigns one folded expression, or emits a loop that accumulates in the unit's own field.
 * The kind must be the same in all calls for a unit.
 */
#include "lang/generators/NumericPolyGenerator.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/generators/ScalarGenerator.h"

namespace Corvanta::Lang::Generators::NumericPolyGenerator {

using Computations::Types::ArrayType;
using Computations::Types::CompType;
using CSharp::CodeBinaryOperator;
using CSharp::CodeStatement;
using E = CSharp::CodeExpression;

namespace {

// Called before anything is appended, so a wrong kind leaves the caller's statement list
// untouched.
void CheckKind(int kind) {
    if (kind < 0 || kind > 4) throw Base::InvalidOperationException();
}

// Where the result is written. For an indexed unit this is the element at the current index, so
// the statement using it belongs inside the loop over that index.
CodeExpressionPtr Target(const GenUnit& unit) {
    const auto* index = unit.Index();
    auto field = ScalarGenerator::GetField(unit);
    return index ? index->ApplyIndex(index->EvaluateIndex(), field) : field;
}

// Reads the operand at the same index that Target writes to, so each element is computed from the
// operand's element at its position.
CompEvaluatorPtr EvaluatorOf(const GenUnit& unit, const CompEvaluable& operand) {
    const auto* index = unit.Index();
    return index ? operand.GetEvaluator(index->EvaluateIndex()) : operand.GetEvaluator();
}

// Null for a type that is no ArrayType and for an array without an index; InnerEvaluator then
// folds the arguments as plain scalars.
const AbstractIndex* ArrayIndexOf(const CompType* argType) {
    const auto* array = dynamic_cast<const ArrayType*>(argType);
    if (array == nullptr || array->Index() == nullptr) return nullptr;
    const auto* index = dynamic_cast<const AbstractIndex*>(array->Index().get());
    CORVANTA_ASSERT(index != nullptr);
    return index;
}

}  // namespace

// One step of the accumulation. A mean adds just as a sum does; its division comes once, after the
// last step.
CodeExpressionPtr EvaluateNext(int kind, const CodeExpressionPtr& acc, const CodeExpressionPtr& x) {
    const auto math = [&](const char* method) {
        return E::Invoke(E::Type(CodeTypeReference("System.Math")), method, {acc, x});
    };
    switch (kind) {
        case 0:
            return math("Min");
        case 1:
            return math("Max");
        case 2:
        case 3:
            return E::Binary(acc, CodeBinaryOperator::Add, x);
        case 4:
            return E::Binary(acc, CodeBinaryOperator::Multiply, x);
        default:
            throw Base::InvalidOperationException();
    }
}

// The start value leaves the first item unchanged: Math.Min(int.MaxValue, 5) is 5, 0 + 5 is 5 and
// 1 * 5 is 5. If the loop over the array makes no pass, a minimum, maximum, sum or product stays
// at this value.
CodeExpressionPtr EvaluateInit(int kind, const CompType* type) {
    const bool integer = CompType::IsInteger(type);
    switch (kind) {
        case 0:
            return integer ? E::Field(E::Type(CodeTypeReference::Int32()), "MaxValue")
                           : E::Field(E::Type(CodeTypeReference::Double()), "PositiveInfinity");
        case 1:
            return integer ? E::Field(E::Type(CodeTypeReference::Int32()), "MinValue")
                           : E::Field(E::Type(CodeTypeReference::Double()), "NegativeInfinity");
        case 2:
        // The integer literal serves a double as well, since C# converts it implicitly.
        case 3:
            return E::Int(0);
        case 4:
            return E::Int(1);
        default:
            throw Base::InvalidOperationException();
    }
}

// The cast keeps C# from dividing integers: 7 / (double)2 is 3.5, where 7 / 2 would be 3.
CodeExpressionPtr EvaluateMean(const CodeExpressionPtr& value, const CodeExpressionPtr& count) {
    return E::Binary(value, CodeBinaryOperator::Divide,
                     E::Cast(CodeTypeReference::Double(), count));
}

// The mean of one operand is the operand itself, so no division is written.
CodeExpressionPtr EvaluateMean(const CodeExpressionPtr& value, int n) {
    return n == 1 ? value : EvaluateMean(value, E::Int(n));
}

namespace {

// Up to this many operands a minimum or maximum is the plain fold from the
// left, Math.Min (Math.Min (a, b), c); a wider one pairs its operands level by
// level, so that its calls nest as deep as the logarithm of its width (the
// printer recurses into calls).  Both give the same value: the minimum and
// maximum of doubles (NaN and signed zeros included) and of integers do not
// depend on the grouping.  Sums and products keep the fold from the left,
// whose order of rounding the interpreter has too.
constexpr std::size_t PairedFrom = 64;

CodeExpressionPtr Fold(int kind, const std::vector<CompEvaluatorPtr>& evaluators,
                       const CompType* type) {
    CheckKind(kind);
    CORVANTA_ASSERT(!evaluators.empty());
    // Sums and products of integers wrap as the interpreter's do, also when
    // every argument is a constant.
    const bool wrapping = CompType::IsInteger(type) && (kind == 3 || kind == 4);
    // The limit itself still takes the plain fold. With 65 operands the levels hold 33, 17, 9, 5,
    // 3, 2 and 1 expressions, so calls nest 7 deep instead of 64.
    if ((kind == 0 || kind == 1) && evaluators.size() > PairedFrom) {
        CodeExpressionList level;
        level.reserve(evaluators.size());
        for (const auto& e : evaluators)
            level.push_back(ScalarGenerator::EvaluateScalar(As<ScalarEvaluator>(*e), type));
        while (level.size() > 1) {
            CodeExpressionList next;
            next.reserve((level.size() + 1) / 2);
            for (std::size_t i = 0; i + 1 < level.size(); i += 2)
                next.push_back(EvaluateNext(kind, level[i], level[i + 1]));
            // An operand without a partner moves up unchanged; without this line an odd level
            // would lose its last one.
            if (level.size() % 2 != 0) next.push_back(level.back());
            level = std::move(next);
        }
        return level.front();
    }
    // Null until the first operand arrives, so a fold needs no start value: a, b, c with kind 3
    // give (a + b) + c.
    CodeExpressionPtr acc;
    for (const auto& e : evaluators) {
        auto x = ScalarGenerator::EvaluateScalar(As<ScalarEvaluator>(*e), type);
        if (!acc)
            acc = std::move(x);
        else if (wrapping)
            acc = IntegerArithmetic::Binary(
                std::move(acc), kind == 3 ? CodeBinaryOperator::Add : CodeBinaryOperator::Multiply,
                std::move(x));
        else
            acc = EvaluateNext(kind, acc, x);
    }
    // The division wraps the whole sum, as in ((a + b) + c) / (double)3.
    return kind == 2 ? EvaluateMean(acc, static_cast<int>(evaluators.size())) : acc;
}

}  // namespace

// `args` must not be empty: Fold asserts at least one operand, having no value to give for none.
CodeExpressionPtr EvaluateSeq(int kind, const Operands& args, const CompType* type) {
    std::vector<CompEvaluatorPtr> evaluators;
    for (const auto* a : args) evaluators.push_back(a->GetEvaluator());
    return Fold(kind, evaluators, type);
}

CodeExpressionPtr EvaluateSeq(int kind, const CodeExpressionList& index, const Operands& args,
                              const CompType* type) {
    std::vector<CompEvaluatorPtr> evaluators;
    for (const auto* a : args) evaluators.push_back(a->GetEvaluator(index));
    return Fold(kind, evaluators, type);
}

// Assigns the result for one position of the unit. `argType` chooses the form: an array with an
// index is looped over in the generated code, while anything else is folded into a single
// expression.
void InnerEvaluator(CodeStatementList& statements, int, const GenUnit& unit, int kind,
                    const Operands& args, const CompType* argType) {
    CheckKind(kind);
    const CompType* type = unit.Type();
    const auto target = Target(unit);
    const AbstractIndex* arrayIndex = CompType::IsArray(argType) ? ArrayIndexOf(argType) : nullptr;
    if (arrayIndex == nullptr) {
        CodeExpressionPtr fold = unit.Index()
                                     ? EvaluateSeq(kind, unit.Index()->EvaluateIndex(), args, type)
                                     : EvaluateSeq(kind, args, type);
        statements.push_back(CodeStatement::Assign(target, fold));
        return;
    }
    if (args.size() != 1) throw Base::AssertionException("args.Length == 1");
    // The start value goes in ahead of the loop, on every evaluation, because the field still
    // holds the result of the previous one.
    statements.push_back(CodeStatement::Assign(target, EvaluateInit(kind, type)));
    auto frame = arrayIndex->LoopSubIterator();
    const auto evaluator = EvaluatorOf(unit, *args[0]);
    const auto item = As<SubscriptEvaluator>(*evaluator).EvaluateSubscript(frame.indices);
    auto x = ScalarGenerator::EvaluateScalar(As<ScalarEvaluator>(*item), type);
    // A plain operator is enough for integers here: the accumulator is a field or an element,
    // never a constant expression, so C# does not fold the operation at compile time.
    frame.body->push_back(CodeStatement::Assign(target, EvaluateNext(kind, target, x)));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
    // The division stands after the loop; inside it each pass would divide the partial sum again.
    // Elements 2, 4 and 9 leave 15 in the target, and 15 / (double)3 is 5.
    if (kind == 2)
        statements.push_back(
            CodeStatement::Assign(target, EvaluateMean(target, arrayIndex->EvaluateSubCount())));
}

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int, const GenUnit& unit) {
    auto type = ScalarGenerator::GetPrototype(unit);
    if (const auto* index = unit.Index()) type = index->ArrayType(type);
    members.push_back(CSharp::CodeTypeMember::Field(CSharp::CodeAccess::Private, type,
                                                    ScalarGenerator::GetName(unit)));
}

void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit, int kind,
                    const Operands& args, const CompType* argType) {
    const auto* index = unit.Index();
    if (index == nullptr) {
        InnerEvaluator(statements, method, unit, kind, args, argType);
        return;
    }
    // LoopInitiator is given the field and its element type, which must be the type that
    // AddDeclaratorTo put into the array.
    auto frame =
        index->LoopInitiator(ScalarGenerator::GetField(unit), ScalarGenerator::GetPrototype(unit));
    InnerEvaluator(*frame.body, method, unit, kind, args, argType);
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   int kind, const Operands& args, const CompType* argType) {
    // A discrete unit is computed in phase 0 alone; in the other phases no code is emitted and the
    // field keeps its value.
    if (phase != 0 && CompType::IsDiscrete(unit.Type())) return;
    const auto* index = unit.Index();
    if (index == nullptr) {
        InnerEvaluator(statements, method, unit, kind, args, argType);
        return;
    }
    // Unlike LoopInitiator, this loop takes neither field nor element type: it runs over the array
    // that the initialisation has set up.
    auto frame = index->LoopIterator();
    InnerEvaluator(*frame.body, method, unit, kind, args, argType);
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

// The kind is checked even for a unit without an index, which gets no statements.
void AddValidatorTo(CodeStatementList& statements, int, const GenUnit& unit, int kind) {
    CheckKind(kind);
    if (const auto* index = unit.Index())
        for (auto& s : index->ValidateIndex(ScalarGenerator::GetField(unit)))
            statements.push_back(std::move(s));
}

}  // namespace Corvanta::Lang::Generators::NumericPolyGenerator
