/*
 * Wraps code expressions in the C# calls and operators that convert scalars and do integer
 * arithmetic with the interpreter's results. The conversions are static calls on System.Convert,
 * made by one helper. Binary asks MayBeConstant about both operands and picks the plain or the
 * unchecked form by the answer, while Remainder needs no such test because its divisor is a method
 * call. No state is kept between calls.
 */
#include "lang/generators/Evaluators.h"

#include <vector>

namespace Corvanta::Lang::Generators::ScalarConvert {

namespace {

CodeExpressionPtr Convert(const char* method, CodeExpressionPtr value) {
    CORVANTA_ASSERT(value != nullptr);
    return CSharp::CodeExpression::Invoke(
        CSharp::CodeExpression::Type(CSharp::CodeTypeReference("System.Convert")), method,
        {std::move(value)});
}

}  // namespace

CodeExpressionPtr ToDouble(CodeExpressionPtr value) {
    return Convert("ToDouble", std::move(value));
}
CodeExpressionPtr ToInteger(CodeExpressionPtr value) {
    return Convert("ToInt32", std::move(value));
}
CodeExpressionPtr ToBoolean(CodeExpressionPtr value) {
    return Convert("ToBoolean", std::move(value));
}

}  // namespace Corvanta::Lang::Generators::ScalarConvert

namespace Corvanta::Lang::Generators::IntegerArithmetic {

using CSharp::CodeBinaryOperator;
using CSharp::CodeExpressionKind;
using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;

// One part that is surely not constant settles the answer: in this.var3 + 1 the literal passes,
// but the field returns false. Kinds not listed count as not constant, so a new kind of literal
// must be added to the list.
bool MayBeConstant(const E& e) {
    // Walked with a stack of our own: an expression may be nested a thousand
    // levels deep.
    std::vector<const E*> pending{&e};
    while (!pending.empty()) {
        const E* x = pending.back();
        pending.pop_back();
        switch (x->Kind()) {
            case CodeExpressionKind::Null:
            case CodeExpressionKind::Boolean:
            case CodeExpressionKind::Int32:
            case CodeExpressionKind::Int64:
            case CodeExpressionKind::Double:
            case CodeExpressionKind::String:
            case CodeExpressionKind::Snippet:
            case CodeExpressionKind::DefaultValue:
                break;
            case CodeExpressionKind::Cast:
            case CodeExpressionKind::Unchecked:
                pending.push_back(x->Target().get());
                break;
            case CodeExpressionKind::Binary:
                pending.push_back(x->Target().get());
                pending.push_back(x->Right().get());
                break;
            case CodeExpressionKind::FieldReference:
                // int.MaxValue and its kin are constants; this.varN is not.
                if (!x->Target() || x->Target()->Kind() != CodeExpressionKind::TypeReference)
                    return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

// With literals, 2147483647 + 1 becomes unchecked(2147483647 + 1), which is -2147483648. The plain
// form relies on C# wrapping at run time, its default outside a checked context.
CodeExpressionPtr Binary(CodeExpressionPtr a, CodeBinaryOperator op, CodeExpressionPtr b) {
    CORVANTA_ASSERT(op == CodeBinaryOperator::Add || op == CodeBinaryOperator::Subtract ||
                    op == CodeBinaryOperator::Multiply);
    CORVANTA_ASSERT(a != nullptr && b != nullptr);
    if (!MayBeConstant(*a) || !MayBeConstant(*b)) return E::Binary(std::move(a), op, std::move(b));
    // One unchecked context covers the operations written inside it.
    const auto inner = [](CodeExpressionPtr x) {
        return x->Kind() == CodeExpressionKind::Unchecked ? x->Target() : x;
    };
    return E::Unchecked(E::Binary(inner(std::move(a)), op, inner(std::move(b))));
}

CodeExpressionPtr Remainder(CodeExpressionPtr a, CodeExpressionPtr b) {
    CORVANTA_ASSERT(a != nullptr && b != nullptr);
    auto divisor = E::Invoke(E::Type(CodeTypeReference("System.Convert")), "ToInt64",
                             {std::move(b)});
    // The 64-bit divisor makes C# widen `a` as well. For 32-bit operands the remainder fits an int
    // again, so the cast loses nothing: -7 and 3 give -1.
    return E::Cast(CodeTypeReference::Int32(),
                   E::Binary(std::move(a), CodeBinaryOperator::Modulus, std::move(divisor)));
}

}  // namespace Corvanta::Lang::Generators::IntegerArithmetic
