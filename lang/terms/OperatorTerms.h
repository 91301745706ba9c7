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

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    TermKind kind_;
    std::int32_t op_;
    CompTermList operands_;
};

}  // namespace Corvanta::Lang::Terms
