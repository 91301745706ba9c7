/*
 * Resolves, types and translates integrals, delays, smoothings and net present values, and emits
 * their code, each being spread over several hidden units. StockExpr, on the value unit, holds the
 * data that the synchronisation and entity expressions reach through owner_. Resolution wires the
 * units: the value reads the entity unit, the entity reads initial twins and a delay's time, and
 * the synchronisation unit reads the value and its rate. Two paths then lead out: GetTranslation
 * builds functions of a run for the interpreter, while the evaluators and the Add...To methods
 * pass the units to the generators. NpvExpr computes nothing itself and forwards to its value
 * unit.
 */
#include "lang/exprs/DynamicsExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/computations/types/CompType.h"
#include "lang/generators/GenUnit.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using Computations::Types::CompType;
using Terms::CompTerm;

namespace {

// The evaluable resolved expression of a unit; InvalidOperationException
// while it has none.
const CompExpr& ExprOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    // The reference outlives the local handle, so a caller must use it while the unit still holds
    // this expression.
    return *e;
}

// A null unit counts as not scalar, so the GetSignal methods report a missing operand as an error
// signal instead of dereferencing it.
bool IsScalarUnit(const CompUnit* unit) {
    return unit != nullptr && CompType::IsScalar(unit->Signal().Type.get());
}

// The dimension is left undefined whatever the operands carry, so no unit of measure passes from a
// rate to its stock through this signal.
CompSignal ScalarSignal() {
    return CompSignal(CompType::Double(), CompDimension::Undefined());
}

TranslationSim NoneTranslation() {
    return TranslationSim::From(TO::None());
}

// The translation of an operand unit, none when it has no expression (an
// absent operand).  The map says whether it has one: a run must not read
// the unit, which the model may have dropped since it was translated.
TranslationSim Operand(const TranslationLookup& map, CompUnit* unit) {
    if (unit == nullptr || !map.HasExpr(*unit)) return NoneTranslation();
    return map.Find(*unit);
}

// A unit can be its own initial form; that does not count as a twin here, because the stock's
// running value and its initial value need two separate units.
bool HasOwnTwin(const CompUnit& unit) {
    const CompUnit* twin = unit.InitialOrNull();
    return twin != nullptr && twin != &unit;
}

// The three tables, and the assertion texts in StockEntityExpr::GetResolvent, are indexed by the
// numeric value of StockKind. DelayN is 1 and so picks "delay.."; a reordered or extended enum
// needs the same change in each table.
const char* const stockNames[] = {"integ..", "delay..", "smooth.."};
const char* const synchNames[] = {"(... integral synchronization unit ...)",
                                  "(... the delay synchronization unit ...)",
                                  "(... the smooth synchronization unit ...)"};
const char* const entityNames[] = {"(... integral entity unit ...)",
                                   "(... the delay entity unit ...)",
                                   "(... the smooth entity unit ...)"};

int Index(StockKind kind) {
    return static_cast<int>(kind);
}

// ---- the evaluator of an integral, a delay or a smoothing --------------------------------

class StockEvaluator final : public G::ScalarEvaluator {
public:
    StockEvaluator(std::shared_ptr<const StockExpr> expr, const CodeExpressionList* index)
        : expr_(std::move(expr)), hasIndex_(index != nullptr) {
        // The list is copied, so the evaluator does not depend on the caller's index list living
        // on. hasIndex_ keeps an empty list distinct from no list at all.
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateDouble() const override {
        const G::CompUnitView value(*expr_->Value());
        const bool indexed = IsIndexed(value);
        // A delay's value is worked out from its state together with the delay time and the order,
        // so the time unit must be resolved by now or ExprOf throws. An integral and a smoothing
        // are plain references to their stored value.
        if (expr_->Of() == StockKind::DelayN) {
            const CompExpr& delay = ExprOf(expr_->Time());
            return indexed
                       ? G::DelayNGenerator::EvaluateDouble(index_, value, delay, expr_->Order())
                       : G::DelayNGenerator::EvaluateDouble(value, delay, expr_->Order());
        }
        return indexed ? G::IntegGenerator::EvaluateReference(index_, value)
                       : G::IntegGenerator::EvaluateReference(value);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return G::ScalarConvert::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateDouble());
    }

private:
    bool IsIndexed(const G::CompUnitView& value) const {
        // An index is applied only if the value unit is itself indexed; otherwise the supplied
        // index is dropped and the plain form is generated.
        return hasIndex_ && value.Index() != nullptr;
    }
    std::shared_ptr<const StockExpr> expr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

}  // namespace

// Unlike ExprOf, this accepts a null or unresolved unit, so ToLangTerm can still build a term,
// with null operands, before all the hidden units are resolved.
CompTermPtr TermOfUnit(const CompUnit* unit) {
    if (unit == nullptr) return nullptr;
    auto e = AsExpr(unit->Expr());
    return e ? e->ToLangTerm() : nullptr;
}

// ---- the main expression ---------------------------------------------------------------------

StockExpr::StockExpr(StockKind kind, CompUnit* value, CompUnit* input, CompUnit* time,
                     CompUnit* synch, CompUnit* entity, CompTermPtr init, std::int32_t order)
    : kind_(kind),
      value_(value),
      input_(input),
      time_(time),
      synch_(synch),
      entity_(entity),
      twin_(value != nullptr ? value->InitialOrNull() : nullptr),
      init_(std::move(init)),
      order_(order) {}

Computations::CompExprPtr StockExpr::GetInitial(CompUnit& unit) const {
    if (&unit != value_->InitialOrNull()) Base::ThrowAssertion("unit == value.Initial");
    // Without an initial term the twin gets no expression at all, not a default such as zero.
    if (!init_) return nullptr;
    return New<ConstantExpr>(&unit, init_->GetInitial(unit));
}

Computations::CompExprPtr StockExpr::GetResolvent(CompUnit& unit) const {
    if (&unit != value_) Base::ThrowAssertion("unit == value");
    // The initial value lives on the twin, and GetSignal, GetTranslation and AddInitiatorTo all go
    // through it, so a value without a separate twin is rejected before anything is wired.
    if (!HasOwnTwin(unit)) Base::ThrowAssertion("unit.HasInitial");
    unit.Children().Add(*input_);
    if (time_) unit.Children().Add(*time_);
    unit.Children().Add(*synch_);
    unit.Children().Add(*entity_);
    // Of the four children, only the entity unit becomes an input. Adding the rate here would
    // close a cycle for any stock whose rate reads the stock, such as a level that drains in
    // proportion to itself.
    unit.Inputs().Add(*entity_);
    return Self();
}

CompSignal StockExpr::GetSignal() const {
    // The type is judged by the initial twin and not by the rate, since the rate may depend on
    // this very signal. StockSynchExpr::GetSignal checks the rate, and it is also where a
    // smoothing's time is checked.
    if (!IsScalarUnit(value_->InitialOrNull())) return CompSignal::Error();
    if (kind_ == StockKind::DelayN && !IsScalarUnit(time_)) return CompSignal::Error();
    return ScalarSignal();
}

TranslationSim StockExpr::GetTranslation(const TranslationLookup& map) const {
    // The twin was taken when the expression was made, on the model's
    // thread: a run only hands its address to the map.
    CORVANTA_ASSERT(twin_ != nullptr);
    // The operands are the map's own lazy look-ups: nothing is translated
    // before the run asks for it, and a stock whose rate reads the stock
    // finds its own memoised entry.
    TranslationSim init = map.Find(*twin_);
    TranslationSim input = Operand(map, input_);
    TranslationSim time = kind_ == StockKind::Integ ? NoneTranslation() : Operand(map, time_);
    // The lambda captures copies and not this, so the translation stays usable even if the
    // expression is dropped before or during a run.
    const StockKind kind = kind_;
    const std::int32_t order = order_;
    return TranslationSim([init, input, time, kind, order](const Simulation::Zelmora::Run& r) {
        // The initial value is evaluated for the run first, whatever the kind, while the input is
        // handed on unevaluated. Evaluating the input here would recurse when the rate reads the
        // stock.
        const TranslationOption i = init(r);
        switch (kind) {
            case StockKind::Integ:
                return TO::Integ(input, i);
            case StockKind::DelayN:
                // A delay takes its time already evaluated for this run, whereas a smoothing takes
                // the time as a translation, just like its input.
                return TO::DelayN(input, time(r), order, i);
            case StockKind::SmoothN:
                break;
        }
        // The smoothing case breaks out to this return so that every path through the lambda
        // yields a value.
        return TO::SmoothN(input, time, order, i);
    });
}

CompTermPtr StockExpr::ToLangTerm() const {
    CompTermPtr init = TermOfUnit(value_->InitialOrNull());
    CompTermPtr input = TermOfUnit(input_);
    switch (kind_) {
        case StockKind::Integ:
            return CompTerm::New<Terms::IntegTerm>(std::move(input), std::move(init));
        case StockKind::DelayN:
            return CompTerm::New<Terms::DelayNTerm>(std::move(input), TermOfUnit(time_),
                                                    std::move(init), order_);
        case StockKind::SmoothN:
            break;
    }
    return CompTerm::New<Terms::SmoothNTerm>(std::move(input), TermOfUnit(time_), std::move(init),
                                             order_);
}

std::string StockExpr::ToString() const {
    if (value_->Counter() != 0) return value_->ToStringBuilder();
    return stockNames[Index(kind_)];
}

CompEvaluatorPtr StockExpr::GetEvaluator() const {
    // Self() hands over shared ownership, so the evaluator keeps this expression alive for as long
    // as it exists itself.
    return std::make_shared<StockEvaluator>(std::static_pointer_cast<const StockExpr>(Self()),
                                            nullptr);
}
CompEvaluatorPtr StockExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<StockEvaluator>(std::static_pointer_cast<const StockExpr>(Self()),
                                            &index);
}

void StockExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    // Delays and smoothings reuse the integral's generator as several stages: a third-order delay
    // passes 3 here, an integral passes 1. The declarator, iterator, corrector and validator must
    // agree on this count, so each takes it from Stages().
    G::IntegGenerator::AddDeclaratorTo(members, method, G::CompUnitView(*value_), Stages());
}

void StockExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const G::CompUnitView value(*value_);
    const CompExpr& init = ExprOf(value_->InitialOrNull());
    // Only a delay needs its time and order to set up its state; a smoothing starts through the
    // same call as an integral. ExprOf throws if the initial twin, or a delay's time, is still
    // unresolved.
    if (kind_ == StockKind::DelayN)
        G::DelayNGenerator::AddInitiatorTo(statements, method, value, init, ExprOf(time_), order_);
    else
        G::IntegGenerator::AddInitiatorTo(statements, method, value, Stages(), init);
}

void StockExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    G::IntegGenerator::AddIteratorTo(statements, method, phase, G::CompUnitView(*value_), Stages());
}

void StockExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    G::IntegGenerator::AddCorrectorTo(statements, method, G::CompUnitView(*value_), Stages());
}

void StockExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    G::IntegGenerator::AddValidatorTo(statements, method, G::CompUnitView(*value_), Stages());
}

// ---- synchronisation ----------------------------------------------------------------------------

Computations::CompExprPtr StockSynchExpr::GetInitial(CompUnit&) const {
    throw Base::InvalidOperationException();
}

Computations::CompExprPtr StockSynchExpr::GetResolvent(CompUnit& unit) const {
    const StockExpr& o = *owner_;
    // The integral has its own branch because its Time() is null and must not be dereferenced.
    // Reading the value, the rate and the entity makes this unit depend on all the quantities that
    // its generated statements use.
    if (o.Of() == StockKind::Integ) {
        if (&unit != o.SynchUnit()) Base::ThrowAssertion("unit == integ.synch");
        unit.Inputs().Add(*o.Input());
        unit.Inputs().Add(*o.Value());
        unit.Inputs().Add(*o.EntityUnit());
        return Self();
    }
    unit.Inputs().Add(*o.Value());
    unit.Inputs().Add(*o.Input());
    unit.Inputs().Add(*o.Time());
    unit.Inputs().Add(*o.EntityUnit());
    return Self();
}

CompSignal StockSynchExpr::GetSignal() const {
    const StockExpr& o = *owner_;
    if (!IsScalarUnit(o.Input())) return CompSignal::Error();
    if (o.Of() != StockKind::Integ && !IsScalarUnit(o.Time())) return CompSignal::Error();
    return ScalarSignal();
}

TranslationSim StockSynchExpr::GetTranslation(const TranslationLookup&) const {
    // The interpreter needs no separate step for the rates, because StockExpr::GetTranslation
    // looks up the input and time units directly.
    return NoneTranslation();
}

CompTermPtr StockSynchExpr::ToLangTerm() const {
    throw Base::NotSupportedException();
}

std::string StockSynchExpr::ToString() const {
    return synchNames[Index(owner_->Of())];
}

void StockSynchExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    const StockExpr& o = *owner_;
    const G::CompUnitView value(*o.Value());
    // An integral declares nothing of its own for synchronisation, so it falls through both tests;
    // AddValidatorTo follows the same pattern.
    if (o.Of() == StockKind::DelayN)
        G::DelayNGenerator::Synch::InnerDeclarator(members, method, value);
    else if (o.Of() == StockKind::SmoothN)
        G::SmoothNGenerator::Synch::InnerDeclarator(members, method, value);
}

void StockSynchExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const StockExpr& o = *owner_;
    const G::CompUnitView value(*o.Value());
    switch (o.Of()) {
        case StockKind::Integ:
            // The generated code embeds the rate's expression, so the input unit, and the time
            // unit for the other two kinds, must be resolved before any initiator or iterator is
            // added.
            G::IntegGenerator::Synch::AddInitiatorTo(statements, method, value, ExprOf(o.Input()));
            return;
        case StockKind::DelayN:
            G::DelayNGenerator::Synch::AddInitiatorTo(statements, method, value, ExprOf(o.Input()),
                                                      ExprOf(o.Time()), o.Order());
            return;
        case StockKind::SmoothN:
            G::SmoothNGenerator::Synch::AddInitiatorTo(statements, method, value, ExprOf(o.Input()),
                                                       ExprOf(o.Time()), o.Order());
            return;
    }
}

void StockSynchExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    const StockExpr& o = *owner_;
    const G::CompUnitView value(*o.Value());
    switch (o.Of()) {
        case StockKind::Integ:
            G::IntegGenerator::Synch::AddIteratorTo(statements, method, phase, value,
                                                    ExprOf(o.Input()));
            return;
        case StockKind::DelayN:
            G::DelayNGenerator::Synch::AddIteratorTo(
                statements, method, phase, value, ExprOf(o.Input()), ExprOf(o.Time()), o.Order());
            return;
        case StockKind::SmoothN:
            G::SmoothNGenerator::Synch::AddIteratorTo(
                statements, method, phase, value, ExprOf(o.Input()), ExprOf(o.Time()), o.Order());
            return;
    }
}

void StockSynchExpr::AddCorrectorTo(CodeStatementList&, int) const {
    throw Base::NotSupportedException();
}

void StockSynchExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    const StockExpr& o = *owner_;
    const G::CompUnitView value(*o.Value());
    if (o.Of() == StockKind::DelayN)
        G::DelayNGenerator::Synch::InnerValidator(statements, method, value);
    else if (o.Of() == StockKind::SmoothN)
        G::SmoothNGenerator::Synch::InnerValidator(statements, method, value);
}

// ---- entity
// ---------------------------------------------------------------------------------------

Computations::CompExprPtr StockEntityExpr::GetInitial(CompUnit&) const {
    throw Base::InvalidOperationException();
}

Computations::CompExprPtr StockEntityExpr::GetResolvent(CompUnit& unit) const {
    static const char* const assertions[] = {"unit == integ.entity", "unit == parent.entity",
                                             "unit == smooth.entity"};
    const StockExpr& o = *owner_;
    if (&unit != o.EntityUnit()) Base::ThrowAssertion(assertions[Index(o.Of())]);
    // Initial() is used here where other methods call InitialOrNull(): this dependency makes the
    // starting value available before the value unit, which reads the entity.
    unit.Inputs().Add(*o.Value()->Initial());
    // The stock's rate is read through its synchronisation unit, which no
    // unit depends on (the rate reads the stock back); its initial value is
    // read by no cycle, so a rate that names nothing or that has no value
    // (an algebraic loop) leaves the stock unresolved through it.
    unit.Inputs().Add(*o.Input()->Initial());
    // A delay's evaluator uses the delay time directly, yet the value unit lists only the entity
    // as its input, so the dependency on the time has to come in here. A smoothing's evaluator
    // does not touch its time, which is left to the synchronisation unit.
    if (o.Of() == StockKind::DelayN) unit.Inputs().Add(*o.Time());
    return Self();
}

CompSignal StockEntityExpr::GetSignal() const {
    return CompSignal(CompType::Entity(), CompDimension::Undefined());
}

TranslationSim StockEntityExpr::GetTranslation(const TranslationLookup&) const {
    return NoneTranslation();
}

CompTermPtr StockEntityExpr::ToLangTerm() const {
    throw Base::NotSupportedException();
}

std::string StockEntityExpr::ToString() const {
    return entityNames[Index(owner_->Of())];
}

// ---- net present values
// ----------------------------------------------------------------------------

Computations::CompExprPtr NpvExpr::GetResolvent(CompUnit& unit) const {
    unit.Inputs().Add(*Value());
    return Self();
}

Computations::CompExprPtr NpvExpr::GetInitial(CompUnit& unit) const {
    CompUnit* twin = Value()->Initial();
    // The twin must be an input as well as the target of the reference below; the term alone does
    // not record the dependency on this unit.
    unit.Inputs().Add(*twin);
    return New<ConstantExpr>(&unit, CompTerm::New<Terms::ReferenceTerm>(twin));
}

CompSignal NpvExpr::GetSignal() const {
    auto e = AsExpr(Value()->Expr());
    // An unresolved value unit gives no signal and not an error signal, so a result that is merely
    // waiting is not reported as wrong.
    return e ? e->GetSignal() : CompSignal::None();
}

TranslationSim NpvExpr::GetTranslation(const TranslationLookup& map) const {
    return map.Find(*Value());
}

CompTermPtr NpvExpr::ToLangTerm() const {
    Terms::CompTermList operands;
    // Counting starts at 1 because units_[0] is the hidden value, which is no operand. With the
    // six units listed at the constructor, the term receives five operands, from the stream to dt,
    // and any unresolved one is passed as null.
    for (std::size_t i = 1; i < units_.size(); ++i) operands.push_back(TermOfUnit(units_[i]));
    return CompTerm::New<Terms::NpvTerm>(end_, std::move(operands));
}

CompEvaluatorPtr NpvExpr::GetEvaluator() const {
    // The value unit's own evaluator is returned, so the result adds no generated state; ExprOf
    // throws while the value is unresolved.
    return ExprOf(Value()).GetEvaluator();
}
CompEvaluatorPtr NpvExpr::GetEvaluator(const CodeExpressionList& index) const {
    return ExprOf(Value()).GetEvaluator(index);
}

}  // namespace Corvanta::Lang::Exprs
