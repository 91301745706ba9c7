#pragma once
// The expressions of the hidden units of the stock-and-flow constructs
// (lang/terms/DynamicsTerms.h).
//
// An integral, a delay or a smoothing keeps its state on its "(value)" unit
// (StockExpr: IntegExpr, DelayNExpr, SmoothNExpr); its "(synch)" unit writes
// the current rates into the integration slots of a generated application
// and its "(entity)" unit ties the value to its initial twin.  For the
// interpreter only the value unit translates (through the option layer's
// Integ, DelayN and SmoothN); the others translate to none.
//
// Pipes and conveyors keep their hidden units in descriptors; the
// interpreter refuses them.  A transform descriptor re-applies its type
// transform whenever its argument's signal changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/DynamicsGenerators.h"
#include "lang/terms/DynamicsTerms.h"

namespace Corvanta::Lang::Exprs {

// ---- integrals, delays and smoothings --------------------------------------------------

enum class StockKind : std::int32_t { Integ, DelayN, SmoothN };

class StockSynchExpr;
class StockEntityExpr;

// The main expression, on the value unit.  `input` is the integral's
// "(diff)" unit or the delay's or smoothing's "(input)" unit; `time` the
// delay's "(delay)" or the smoothing's averaging-time unit (null for an
// integral).
class StockExpr : public ComputationExpr {
public:
    using Synch = StockSynchExpr;
    using Entity = StockEntityExpr;

    StockKind Of() const noexcept { return kind_; }
    CompUnit* Value() const noexcept { return value_; }
    CompUnit* Input() const noexcept { return input_; }
    CompUnit* Time() const noexcept { return time_; }
    CompUnit* SynchUnit() const noexcept { return synch_; }
    CompUnit* EntityUnit() const noexcept { return entity_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    std::int32_t Order() const noexcept { return order_; }
    // 1 for an integral, the order otherwise.
    std::int32_t Stages() const noexcept { return kind_ == StockKind::Integ ? 1 : order_; }

    // Asserts "unit == value.Initial"; the initial value's initial form.
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    // Asserts "unit == value" and "unit.HasInitial"; makes the other hidden
    // units children of the value unit and reads the entity unit.
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // Refused: the stages have no correction.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

protected:
    StockExpr(StockKind kind, CompUnit* value, CompUnit* input, CompUnit* time, CompUnit* synch,
              CompUnit* entity, CompTermPtr init, std::int32_t order);

private:
    StockKind kind_;
    CompUnit* value_;
    CompUnit* input_;
    CompUnit* time_;
    CompUnit* synch_;
    CompUnit* entity_;
    CompTermPtr init_;
    std::int32_t order_;
};

class IntegExpr final : public StockExpr {
public:
    IntegExpr(Key, CompUnit* value, CompUnit* diff, CompUnit* synch, CompUnit* entity,
              CompTermPtr init)
        : StockExpr(StockKind::Integ, value, diff, nullptr, synch, entity, std::move(init), 1) {}
};

class DelayNExpr final : public StockExpr {
public:
    DelayNExpr(Key, CompUnit* value, CompUnit* input, CompUnit* delay, CompUnit* synch,
               CompUnit* entity, CompTermPtr init, std::int32_t order)
        : StockExpr(StockKind::DelayN, value, input, delay, synch, entity, std::move(init),
                    order) {}
};

class SmoothNExpr final : public StockExpr {
public:
    SmoothNExpr(Key, CompUnit* value, CompUnit* input, CompUnit* time, CompUnit* synch,
                CompUnit* entity, CompTermPtr init, std::int32_t order)
        : StockExpr(StockKind::SmoothN, value, input, time, synch, entity, std::move(init),
                    order) {}
};

// The synchronising unit: in a generated application it stores the rates of
// the current phase; the interpreter translates it to none.
class StockSynchExpr final : public UnevaluableExpr {
public:
    StockSynchExpr(Key, std::shared_ptr<const StockExpr> owner, CompTermPtr input,
                   CompTermPtr time)
        : owner_(std::move(owner)), input_(std::move(input)), time_(std::move(time)) {}
    const StockExpr& Owner() const noexcept { return *owner_; }
    // InvalidOperationException.
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // NotSupportedException.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    std::shared_ptr<const StockExpr> owner_;
    CompTermPtr input_, time_;
};

// The entity unit: computes nothing; it reads the value's initial twin (and
// a delay's delay unit), and the value reads it.
class StockEntityExpr final : public UnevaluableExpr {
public:
    StockEntityExpr(Key, std::shared_ptr<const StockExpr> owner) : owner_(std::move(owner)) {}
    const StockExpr& Owner() const noexcept { return *owner_; }
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    void AddDeclaratorTo(CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

private:
    std::shared_ptr<const StockExpr> owner_;
};

// ---- net present values -------------------------------------------------------------------

// The "(result)" unit of npv or npve: presents the hidden "(value)" unit.
class NpvExpr final : public UnevaluableExpr {
public:
    // Units in order: value, stream, rate, the accumulator's initial twin,
    // factor, dt.
    NpvExpr(Key, bool endOfPeriod, std::vector<CompUnit*> units)
        : end_(endOfPeriod), units_(std::move(units)) {}
    bool IsEndOfPeriod() const noexcept { return end_; }
    CompUnit* Value() const noexcept { return units_[0]; }
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return end_ ? "npve.." : "npv.."; }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

private:
    bool end_;
    std::vector<CompUnit*> units_;
};

// The term of a unit's resolved expression, or null without one.
CompTermPtr TermOfUnit(const CompUnit* unit);

}  // namespace Corvanta::Lang::Exprs
