// The generated code of the operators: each evaluator builds the C# of its
// operator over the code of its operands' evaluators, in the scalar kind
// asked.  Integer arithmetic is written in integers whatever kind is asked,
// then converted, so that it wraps (and a remainder by zero fails) as in
// the interpreter.
#include "basis/base/Errors.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/RuntimeFunctions.h"
#include "lang/generators/SmallGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/OperatorTerms.h"

namespace Corvanta::Lang::Terms {

namespace {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace IA = Generators::IntegerArithmetic;
using Computations::Types::CompType;
using CSharp::CodeBinaryOperator;
using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;
using G::CodeExpressionPtr;

// Every function called through here is static on System.Math, so the argument kinds alone choose
// the C# overload. Callers must pass operands already in the kind the function needs.
CodeExpressionPtr MathCall(const char* method, G::CodeExpressionList arguments) {
    return E::Invoke(E::Type(CodeTypeReference("System.Math")), method, std::move(arguments));
}

// One evaluator serves all six operator kinds. The three public methods switch on kind_, fetch the
// operands' code through Operand, and convert only where the natural kind of the result differs
// from the one asked. Nothing is cached: each call builds the operands' code again.
class OperatorEvaluator final : public G::ScalarEvaluator {
public:
    // The index list is copied because the evaluator keeps no pointer to the caller's. hasIndex_
    // is kept apart from index_ so that an empty index stays distinct from no index at all, which
    // Operand answers with a different GetEvaluator call.
    OperatorEvaluator(TermKind kind, std::int32_t op, CompTermList operands,
                      const G::CodeExpressionList* index)
        : kind_(kind), op_(op), operands_(std::move(operands)), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }

    CodeExpressionPtr EvaluateDouble() const override {
        switch (kind_) {
            case TermKind::NumericMono:
                return MonoDouble();
            case TermKind::NumericDi:
                return DiDouble();
            case TermKind::InlineCondition:
                return Condition(&G::ScalarEvaluator::EvaluateDouble);
            case TermKind::Relation:
            case TermKind::LogicalMono:
            case TermKind::LogicalDi:
                // Relations and logical operators have one natural form, the boolean one. It is
                // built first and converted as a whole, so their operands are never asked for in
                // the outer kind.
                return SC::ToDouble(EvaluateBoolean());
            default:
                throw Base::InvalidOperationException();
        }
    }

    CodeExpressionPtr EvaluateInteger() const override {
        switch (kind_) {
            case TermKind::NumericMono:
                return MonoInteger();
            case TermKind::NumericDi:
                return DiInteger();
            case TermKind::InlineCondition:
                return Condition(&G::ScalarEvaluator::EvaluateInteger);
            case TermKind::Relation:
            case TermKind::LogicalMono:
            case TermKind::LogicalDi:
                return SC::ToInteger(EvaluateBoolean());
            default:
                throw Base::InvalidOperationException();
        }
    }

    CodeExpressionPtr EvaluateBoolean() const override {
        switch (kind_) {
            case TermKind::NumericMono:
            case TermKind::NumericDi:
                // An integer operation still wraps on this path, since EvaluateDouble writes it in
                // integers before converting.
                return SC::ToBoolean(EvaluateDouble());
            case TermKind::InlineCondition:
                return Condition(&G::ScalarEvaluator::EvaluateBoolean);
            case TermKind::Relation:
                return RelationBoolean();
            case TermKind::LogicalMono:
                if (op_ != 0) throw Base::InvalidOperationException();
                // Logical not is written as a comparison with false: for a true operand, false ==
                // true gives false.
                return E::Binary(E::Bool(false), CodeBinaryOperator::IdentityEquality,
                                 Operand(0, &G::ScalarEvaluator::EvaluateBoolean));
            case TermKind::LogicalDi: {
                if (op_ < 0 || op_ > 1) throw Base::InvalidOperationException();
                // The operands are built in separate statements because C++ leaves the order of
                // function arguments open. This way the first operand's code is always generated
                // before the second's, here and in the other two-operand methods.
                auto a = Operand(0, &G::ScalarEvaluator::EvaluateBoolean);
                auto b = Operand(1, &G::ScalarEvaluator::EvaluateBoolean);
                return E::Binary(
                    std::move(a),
                    op_ == 0 ? CodeBinaryOperator::BooleanAnd : CodeBinaryOperator::BooleanOr,
                    std::move(b));
            }
            default:
                throw Base::InvalidOperationException();
        }
    }

private:
    using Evaluate = CodeExpressionPtr (G::ScalarEvaluator::*)() const;

    // The code of operand i in the kind that `evaluate` asks for.
    CodeExpressionPtr Operand(std::size_t i, Evaluate evaluate) const {
        const CompTermPtr& term = operands_.at(i);
        CORVANTA_ASSERT(term != nullptr);
        // The evaluator is held in a local so that it outlives the member call made on it in the
        // next statement.
        const auto e = hasIndex_ ? term->GetEvaluator(index_) : term->GetEvaluator();
        return (G::As<G::ScalarEvaluator>(*e).*evaluate)();
    }
    CodeExpressionPtr Double(std::size_t i) const {
        return Operand(i, &G::ScalarEvaluator::EvaluateDouble);
    }
    CodeExpressionPtr Integer(std::size_t i) const {
        return Operand(i, &G::ScalarEvaluator::EvaluateInteger);
    }
    // held_ keeps the type alive behind the raw pointer, so the pointer is good only until the
    // next TypeOf call. Use the result at once, and do not hold the types of two operands this
    // way.
    const CompType* TypeOf(std::size_t i) const {
        held_ = operands_.at(i)->GetSignal().Type;
        return held_.get();
    }
    // Negation, +, -, * and mod of integers (booleans count as integers)
    // are integer operations in the interpreter.
    bool IsIntegerOperation() const {
        // Division (3) and power (4) are left out, as are the two-argument log (6) and arctan (7):
        // 7 / 2 is 3.5 even for integer operands. The same set of codes must seed an integer type
        // in OperatorTerm::GetSignal, or the declared type and the generated arithmetic part ways.
        if (kind_ == TermKind::NumericMono) return op_ == 0 && CompType::IsInteger(TypeOf(0));
        if (kind_ != TermKind::NumericDi) return false;
        if (op_ != 0 && op_ != 1 && op_ != 2 && op_ != 5) return false;
        return CompType::IsInteger(TypeOf(0)) && CompType::IsInteger(TypeOf(1));
    }

    CodeExpressionPtr MonoDouble() const {
        // Indexed by op_. The null slots 0, 3 and 4 belong to negation, int and round, which the
        // switch takes before the table is read.
        static const char* const math[] = {nullptr, "Abs",  "Sqrt", nullptr, nullptr, "Exp",
                                           "Log",   "Sin",  "Cos",  "Tan",   "Asin",  "Acos",
                                           "Atan",  "Sinh", "Cosh", "Tanh"};
        switch (op_) {
            case 0:
                // Negation is done in integers and converted afterwards. The calls cannot circle:
                // MonoInteger comes back to MonoDouble only for codes other than 0.
                if (IsIntegerOperation()) return SC::ToDouble(MonoInteger());
                return E::Binary(E::Double(0.0), CodeBinaryOperator::Subtract, Double(0));
            case 3:
                // Toward zero, as the interpreter truncates: -1.7 gives -1 in
                // both back ends.
                if (CompType::IsInteger(TypeOf(0))) return Integer(0);
                // Math.Truncate and Math.Round have both a double and a decimal overload, so an
                // int argument would be ambiguous in C#. The conversion settles on double.
                return MathCall("Truncate", {SC::ToDouble(Double(0))});
            case 4:
                // Math.Round without a mode takes halves to the even neighbour: 2.5 gives 2 and
                // 3.5 gives 4.
                return MathCall("Round", {SC::ToDouble(Double(0))});
            default:
                if (op_ < 0 || op_ > 15) throw Base::InvalidOperationException();
                return MathCall(math[op_], {Double(0)});
        }
    }

    CodeExpressionPtr MonoInteger() const {
        switch (op_) {
            case 0:
                // Written as 0 - x with wrapping: for -2147483648 the result is -2147483648 again.
                return IA::Binary(E::Int(0), CodeBinaryOperator::Subtract, Integer(0));
            case 3:
                // An integer is its own truncation, so its code is passed on without a detour
                // through double.
                if (CompType::IsInteger(TypeOf(0))) return Integer(0);
                return SC::ToInteger(MonoDouble());
            default:
                if (op_ < 0 || op_ > 15) throw Base::InvalidOperationException();
                return SC::ToInteger(MonoDouble());
        }
    }

    CodeExpressionPtr DiDouble() const {
        // Slot 4 only keeps Modulus at index 5. Power has its own case and never reads the table.
        static const CodeBinaryOperator ops[] = {
            CodeBinaryOperator::Add,    CodeBinaryOperator::Subtract, CodeBinaryOperator::Multiply,
            CodeBinaryOperator::Divide, CodeBinaryOperator::Add,      CodeBinaryOperator::Modulus};
        // This test has to come before the switch. 2147483647 + 1 must wrap to -2147483648 and
        // only then become a double; added as doubles it would give 2147483648. DiInteger handles
        // all four of these codes itself, so it does not call back here.
        if (IsIntegerOperation()) return SC::ToDouble(DiInteger());
        switch (op_) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 5: {
                auto a = Double(0);
                auto b = Double(1);
                return E::Binary(std::move(a), ops[op_], std::move(b));
            }
            case 4:
                return Power();
            case 6:
            case 7: {
                auto a = Double(0);
                auto b = Double(1);
                // The operands keep their order: Math.Log takes the base second, so Log(8, 2) is
                // 3, and Math.Atan2 takes y before x.
                return MathCall(op_ == 6 ? "Log" : "Atan2", {std::move(a), std::move(b)});
            }
            default:
                throw Base::InvalidOperationException();
        }
    }

    CodeExpressionPtr DiInteger() const {
        static const CodeBinaryOperator ops[] = {
            CodeBinaryOperator::Add,    CodeBinaryOperator::Subtract, CodeBinaryOperator::Multiply,
            CodeBinaryOperator::Divide, CodeBinaryOperator::Add,      CodeBinaryOperator::Modulus};
        switch (op_) {
            case 0:
            case 1:
            case 2: {
                auto a = Integer(0);
                auto b = Integer(1);
                return IA::Binary(std::move(a), ops[op_], std::move(b));
            }
            case 5: {
                auto a = Integer(0);
                auto b = Integer(1);
                // The remainder goes through its own helper instead of the operator table, because
                // a zero divisor has to fail and not yield a NaN as it would in doubles.
                return IA::Remainder(std::move(a), std::move(b));
            }
            default:
                if (op_ < 0 || op_ > 7) throw Base::InvalidOperationException();
                // Codes 3, 4, 6 and 7 are computed in double and converted at the end, so for 7 /
                // 2 it is 3.5 that gets converted.
                return SC::ToInteger(DiDouble());
        }
    }

    // x ^ n for an integer literal n from 1 to 5: x itself, or the runtime's
    // Pow2 to Pow5; System.Math.Pow otherwise.
    CodeExpressionPtr Power() const {
        const CompTermPtr& exponent = operands_.at(1);
        // Only a literal counts, not an expression that happens to be constant. Exponents of 0,
        // below 0 or above 5 go to Math.Pow.
        if (exponent && exponent->Kind() == TermKind::Integer) {
            const std::int32_t n = static_cast<const IntegerTerm&>(*exponent).Value();
            if (n == 1) return Double(0);
            if (n >= 2 && n <= 5) return G::RuntimeFunctions::Pow(n, Double(0));
        }
        auto a = Double(0);
        auto b = Double(1);
        return MathCall("Pow", {std::move(a), std::move(b)});
    }

    CodeExpressionPtr RelationBoolean() const {
        static const CodeBinaryOperator ops[] = {
            CodeBinaryOperator::IdentityEquality, CodeBinaryOperator::IdentityInequality,
            CodeBinaryOperator::LessThan,         CodeBinaryOperator::LessThanOrEqual,
            CodeBinaryOperator::GreaterThan,      CodeBinaryOperator::GreaterThanOrEqual};
        if (op_ < 0 || op_ > 5) throw Base::InvalidOperationException();
        // Both types are needed together, so they are held here as owning pointers and not fetched
        // through TypeOf, which keeps just one alive.
        const auto a = operands_.at(0)->GetSignal().Type;
        const auto b = operands_.at(1)->GetSignal().Type;
        Evaluate evaluate = nullptr;
        // The narrowest common kind wins, and the order of the tests matters: booleans also count
        // as integers, so the boolean pair must be tried first. An integer against a double is
        // compared in double: 3 == 3.5 becomes 3.0 against 3.5 and is false.
        if (CompType::IsBoolean(a.get()) && CompType::IsBoolean(b.get()))
            evaluate = &G::ScalarEvaluator::EvaluateBoolean;
        else if (CompType::IsInteger(a.get()) && CompType::IsInteger(b.get()))
            evaluate = &G::ScalarEvaluator::EvaluateInteger;
        else if (CompType::IsScalar(a.get()) && CompType::IsScalar(b.get()))
            evaluate = &G::ScalarEvaluator::EvaluateDouble;
        else
            throw Base::InvalidOperationException();
        auto x = Operand(0, evaluate);
        auto y = Operand(1, evaluate);
        return E::Binary(std::move(x), ops[op_], std::move(y));
    }

    // ((c) ? (t) : (e)), the branches in the kind asked.
    CodeExpressionPtr Condition(Evaluate evaluate) const {
        using G::CompGenerators::GenerateByExpression;
        // The conditional is assembled as text, so each part needs its own parentheses to keep its
        // precedence. Both branches are generated in the same kind, which gives the C# expression
        // a single type, and C# runs only the branch chosen.
        const std::string c =
            GenerateByExpression(*Operand(0, &G::ScalarEvaluator::EvaluateBoolean));
        const std::string t = GenerateByExpression(*Operand(1, evaluate));
        const std::string e = GenerateByExpression(*Operand(2, evaluate));
        return E::Snippet("((" + c + ") ? (" + t + ") : (" + e + "))");
    }

    TermKind kind_;
    std::int32_t op_;
    CompTermList operands_;
    bool hasIndex_;
    G::CodeExpressionList index_;
    mutable Computations::Types::CompTypePtr held_;
};

}  // namespace

// The evaluator receives its own copy of the operand list. An unsupported kind or operator code is
// not noticed here; it throws when code is asked for.
Generators::CompEvaluatorPtr OperatorTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    return std::make_shared<OperatorEvaluator>(kind_, op_, operands_, index);
}

}  // namespace Corvanta::Lang::Terms
