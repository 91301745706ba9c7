#pragma once
// The expression of a resource statistic's hidden dynamics variable: a
// discrete value read from the resource at every time point by the
// interpreter, and in a generated application a field "var" N initialised
// with the statistic's initial value and refreshed from the resource in
// phase 0 of every step.
#include "lang/exprs/CompExprs.h"
#include "lang/terms/ResourceStatTerms.h"

namespace Corvanta::Lang::Exprs {

class ResourceStatDynamicsExpr final : public ComputationExpr {
public:
    // `startTime` only for the two statistics whose generated initial value
    // needs the time (Facility.countStats, Storage.contentStats).
    ResourceStatDynamicsExpr(Key, CompUnit* unit, const Terms::ResourceStatistic& statistic,
                             CompTermPtr resource, CompTermPtr startTime)
        : unit_(unit),
          statistic_(&statistic),
          resource_(std::move(resource)),
          startTime_(std::move(startTime)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    const Terms::ResourceStatistic& Statistic() const noexcept { return *statistic_; }
    const CompTermPtr& Resource() const noexcept { return resource_; }
    const CompTermPtr& StartTime() const noexcept { return startTime_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    // A constant expression of the statistic's initial value.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // The top-level term over the resource; the start time is dropped.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // NotSupportedException: a statistic has no correction.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    CompUnit* unit_;
    const Terms::ResourceStatistic* statistic_;
    CompTermPtr resource_;
    CompTermPtr startTime_;
};

}  // namespace Corvanta::Lang::Exprs
