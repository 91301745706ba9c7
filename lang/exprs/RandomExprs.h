#pragma once
// The expressions that draw the random laws: in hidden value units for the
// random value ("(iterant-N)", drawn once per integration time point) and the
// random parameter ("(param-N)", once per run), in a transact space's
// "(generator-block-N)" unit for the block form (at every evaluation), and
// in a "(kind-stream-N)" unit for a random arrival stream.
//
// A raw expression (no unit) is what the term installs; the hidden unit and
// its initial twin resolve it into expressions bound to themselves.  The
// value, parameter and block forms have one translation for a unit and its
// twin (HasInitialReTranslation is false), so both read one draw.
#include <string>

#include "lang/exprs/CompExprs.h"
#include "lang/terms/RandomTerms.h"

namespace Corvanta::Lang::Exprs {

using Terms::CompTermList;
using Terms::RandomForm;
using Terms::RandomLaw;

class RandomLawExpr : public ComputationExpr {
public:
    CompUnit* Unit() const noexcept { return unit_; }
    RandomLaw Law() const noexcept { return law_; }
    virtual RandomForm Form() const noexcept = 0;
    const CompTermList& Operands() const noexcept { return operands_; }
    // The discrete scalar signal when every operand is a number (asked in
    // operand order up to the first that is not), else the error signal.
    CompSignal GetSignal() const override;
    // The operands' translations bound in operand order, then the law's
    // operation of the option layer.
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

    // A raw expression of the law in the form over the operands.
    static CompExprPtr Make(RandomLaw law, RandomForm form, CompTermList operands);

protected:
    RandomLawExpr(CompUnit* unit, RandomLaw law, CompTermList operands)
        : unit_(unit), law_(law), operands_(std::move(operands)) {}
    // The operands' initial forms or resolvents for the unit, in order.
    CompTermList Operands(CompUnit& unit, bool initial) const;
    CompUnit* unit_;
    RandomLaw law_;
    CompTermList operands_;
};

// normal:N (μ, ν) in a hidden "(value)" unit of level 4.
class GeneratorExpr final : public RandomLawExpr {
public:
    GeneratorExpr(Key, CompUnit* unit, RandomLaw law, CompTermList operands)
        : RandomLawExpr(unit, law, std::move(operands)) {}
    RandomForm Form() const noexcept override { return RandomForm::Value; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    bool HasInitialReTranslation() const override { return false; }
    // The law's value term, under init for the twin itself.
    CompTermPtr ToLangTerm() const override;
    // Without unit "normal (0, 1)"; for a twin "init (normal:N (0, 1))";
    // otherwise "normal:N (0, 1)" with the twin's number when there is one.
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // NotSupportedException: a random value is never corrected.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
};

// normalParam(μ, ν) in a hidden "(value)" unit whose twin is a parameter.
class GeneratorParamExpr final : public RandomLawExpr {
public:
    GeneratorParamExpr(Key, CompUnit* unit, RandomLaw law, CompTermList operands)
        : RandomLawExpr(unit, law, std::move(operands)) {}
    RandomForm Form() const noexcept override { return RandomForm::Param; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    bool HasInitialReTranslation() const override { return false; }
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    // Drawn once, at the initialisation: no iteration, no correction.
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
};

// normal(μ, ν) in a "(generator-block-N)" unit of a transact space.
class GeneratorBlockExpr final : public RandomLawExpr {
public:
    GeneratorBlockExpr(Key, CompUnit* unit, RandomLaw law, CompTermList operands)
        : RandomLawExpr(unit, law, std::move(operands)) {}
    RandomForm Form() const noexcept override { return RandomForm::Block; }
    // The unit's space must be a transact space ("unit.Space.IsTransactSpace").
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    bool HasInitialReTranslation() const override { return false; }
    // The law's value term, which turns into the block form again when it is
    // resolved in a transact space.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    // The draw itself, inlined where the unit is read.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
};

// Stream.normal(μ, ν) over constant operands; its initial form is the empty
// stream.  No member: its evaluator builds the stream where it is used.
class GeneratorStreamExpr final : public Memberless<RandomLawExpr> {
public:
    GeneratorStreamExpr(Key, CompUnit* unit, RandomLaw law, CompTermList operands)
        : Memberless(unit, law, std::move(operands)) {}
    RandomForm Form() const noexcept override { return RandomForm::Stream; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    // The stream kind with the generic parameter when every operand is a
    // number, else the error type.
    CompSignal GetSignal() const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
};

}  // namespace Corvanta::Lang::Exprs
