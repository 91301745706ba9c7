#pragma once
// The expressions of the hidden units that the value constructs make: the
// n-ary aggregates (min, max, mean, sum, prod), lookup tables and discrete
// values.
#include <cstdint>
#include <memory>
#include <vector>

#include "lang/exprs/CompExprs.h"

namespace Corvanta::Lang::Terms {
class TableTerm;
}

namespace Corvanta::Lang::Exprs {

// The unit "(value)" of a "(poly-N)" space: the aggregate of its arguments,
// accumulated by the option layer in the interpreter and into the unit's
// field in generated code.  The arguments are never empty ("args.Length >
// 0" fails otherwise; the compiler refuses an empty call before).
class NumericPolyExpr final : public ComputationExpr {
public:
    NumericPolyExpr(Key, CompUnit* unit, std::int32_t kind, Terms::CompTermList arguments);

    CompUnit* Unit() const noexcept { return unit_; }
    std::int32_t Kind() const noexcept { return kind_; }
    const Terms::CompTermList& Arguments() const noexcept { return arguments_; }
    // The type of the last argument that the typing examined (null before).
    Computations::Types::CompTypePtr LastArgumentType() const;

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    // The accumulated value is always read from the unit's field.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    Computations::Types::CompTypePtr GetType() const;
    CompUnit* unit_;
    Terms::CompTermList arguments_;
    // Written by the typing and handed to the generator, which chooses the
    // accumulation over an array by it.
    mutable Computations::Types::CompTypePtr lastArgType_;
    std::int32_t kind_;
};

// The unit "(value)" of a "(table-N)" space: a lookup table, a table value
// of the simulation library for the interpreter and the three arrays
// "tableX" N, "tableY" N and "tableK" N in generated code.
class TableExpr final : public ComputationExpr {
public:
    TableExpr(Key, CompUnit* unit, std::shared_ptr<const Terms::TableTerm> term);

    CompUnit* Unit() const noexcept { return unit_; }
    const std::shared_ptr<const Terms::TableTerm>& Table() const noexcept { return term_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

private:
    CompUnit* unit_;
    std::shared_ptr<const Terms::TableTerm> term_;
};

// The unit "(value)" of a "(discrete-N)" space: its operand taken at the
// start of the integration step, so that the later Runge-Kutta phases see
// the value of the step's start.
class DiscreteExpr final : public TermExpr {
public:
    using TermExpr::TermExpr;

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    // Ranges and pipes are read in their step-start form.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    // Only phase 0 updates the field.
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;

    // The discrete form of the type; the error type for an array.
    static Computations::Types::CompTypePtr GetType(const Computations::Types::CompTypePtr& type);
};

}  // namespace Corvanta::Lang::Exprs
