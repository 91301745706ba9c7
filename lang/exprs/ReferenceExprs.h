#pragma once
// The hidden units of "ref(r)" and "Ref.changed(r)" in ordinary equations:
// the reference's value as a model variable refreshed as the run goes on
// (in a generated application a field "var" N assigned in phase 0), its
// initial value, and the signal of its assignments (inlined, no member).
#include "lang/exprs/CompExprs.h"

namespace Corvanta::Lang::Exprs {

class ReferenceValueDynamicsExpr final : public ComputationExpr {
public:
    ReferenceValueDynamicsExpr(Key, CompUnit* unit, bool initial, CompTermPtr reference)
        : unit_(unit), initial_(initial), reference_(std::move(reference)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    bool IsInitialValue() const noexcept { return initial_; }
    const CompTermPtr& Reference() const noexcept { return reference_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    // The initial-value expression.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    // "ref(r)" or "init(ref(r))".
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // NotSupportedException.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    CompUnit* unit_;
    bool initial_;
    CompTermPtr reference_;
};

class ReferenceChangedDynamicsExpr final : public Memberless<ComputationExpr> {
public:
    ReferenceChangedDynamicsExpr(Key, CompUnit* unit, CompTermPtr reference)
        : unit_(unit), reference_(std::move(reference)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    const CompTermPtr& Reference() const noexcept { return reference_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    // The empty signal.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* unit_;
    CompTermPtr reference_;
};

}  // namespace Corvanta::Lang::Exprs
