#pragma once
// The operators of the language and the inline condition: typed by the
// reduction of their operands' types, resolved operand by operand in field
// order, translated through the option layer (the logical operators and the
// condition leave their later operands to the option layer, which runs them
// only when needed).  A kind outside the tables fails with
// InvalidOperationException in the text and the translation.
#include <cstdint>
#include <string>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

// One or two operands with a kind: NumericMono (0 negation, 1 abs, 2 sqrt,
// 3 int, 4 round, 5 exp, 6 log, 7 sin, 8 cos, 9 tan, 10 arcsin, 11 arccos,
// 12 arctan, 13 sinh, 14 cosh, 15 tanh), NumericDi (0 +, 1 -, 2 *, 3 /,
// 4 ^, 5 mod, 6 log to a base, 7 arctan of a quotient), Relation (0 ==,
// 1 !=, 2 <, 3 <=, 4 >, 5 >=), LogicalMono (0 not), LogicalDi (0 &&, 1 ||),
// and the inline condition (three operands, no kind).
class OperatorTerm final : public ComputationTerm {
public:
    OperatorTerm(Key, TermKind kind, std::int32_t op, CompTermList operands)
        : kind_(kind), op_(op), operands_(std::move(operands)) {}

    static CompTermPtr NumericMono(std::int32_t op, CompTermPtr x);
    static CompTermPtr NumericDi(CompTermPtr a, CompTermPtr b, std::int32_t op);
    static CompTermPtr Relation(CompTermPtr a, std::int32_t op, CompTermPtr b);
    static CompTermPtr LogicalMono(std::int32_t op, CompTermPtr x);
    static CompTermPtr LogicalDi(CompTermPtr a, CompTermPtr b, std::int32_t op);
    static CompTermPtr InlineCondition(CompTermPtr c, CompTermPtr a, CompTermPtr b);

    TermKind Kind() const noexcept override { return kind_; }
    std::int32_t Op() const noexcept { return op_; }
    const CompTermList& Operands() const noexcept { return operands_; }

    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit, false); }
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    // The generated code of the operator over its operands' evaluators.
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    TermKind kind_;
    std::int32_t op_;
    CompTermList operands_;
};

// min, max, mean, sum and prod (kinds 0 to 4) over several scalars or the
// items of one array.  A recipe: it moves the aggregate into a hidden unit
// "(value)" of an uncached space "(poly-N)", whose NumericPolyExpr
// accumulates it, and leaves a reference to that unit behind.
class NumericPolyTerm final : public PrecompiledTerm {
public:
    NumericPolyTerm(Key, CompTermList arguments, std::int32_t kind)
        : arguments_(std::move(arguments)), kind_(kind) {}

    TermKind Kind() const noexcept override { return TermKind::NumericPoly; }
    const CompTermList& Arguments() const noexcept { return arguments_; }
    std::int32_t PolyKind() const noexcept { return kind_; }

    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override { return ToString(kind_, arguments_); }
    // "min (" args ")" and the like; InvalidOperationException for a kind
    // outside 0 to 4.
    static std::string ToString(std::int32_t kind, const CompTermList& arguments);
    // The number the next "(poly-N)" space will get.
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermList arguments_;
    std::int32_t kind_;
};

}  // namespace Corvanta::Lang::Terms
