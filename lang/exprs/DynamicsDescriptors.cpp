// The descriptors and expressions of pipes, conveyors and flow transforms.
#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/computations/ScopeCompletion.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/computations/types/CompType.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/DynamicsExprs.h"
#include "lang/generators/GenUnit.h"
#include "lang/terms/CoreTerms.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Exprs {

namespace C = Computations;
namespace G = Generators;
using Computations::CompDimension;
using Computations::CompLevel;
using Computations::Types::CompType;
using Computations::Types::CompTypePtr;
using Terms::CompTerm;
using Terms::ConveyerFlow;

namespace {

// One counter for each kind of construct, all starting at 1. The From methods take a number for
// the name of a new space, while PeekNextNumber only reads the next one.
std::atomic<std::int64_t> pipeCounter{1};
std::atomic<std::int64_t> conveyerCounter{1};
std::atomic<std::int64_t> transformCounter{1};

// For operands that must be there: a null unit fails the assertion, and a unit whose expression is
// absent or of another kind throws. The reference does not own the expression, so do not keep it
// past a change of the unit's expression.
const CompExpr& ExprOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}
// For optional operands: a missing unit and an expression that is not a CompExpr both give null
// instead of throwing, unlike ExprOf.
const CompExpr* ExprOrNull(const CompUnit* unit) {
    if (unit == nullptr) return nullptr;
    return dynamic_cast<const CompExpr*>(unit->Expr().get());
}

// A null unit counts as not scalar, so a caller with an optional operand has to test for its
// absence first, as ConveyerExpr::GetSignal does.
bool IsScalarUnit(const CompUnit* unit) {
    return unit != nullptr && CompType::IsScalar(unit->Signal().Type.get());
}

// Pipes and conveyor parts signal a type only; their dimension stays undefined.
CompSignal Undefined(CompTypePtr type) {
    return CompSignal(std::move(type), CompDimension::Undefined());
}

// Null passes through, so an absent operand stays absent instead of becoming a term around
// nothing.
CompTermPtr InitOf(CompTermPtr term) {
    if (!term) return nullptr;
    return CompTerm::New<Terms::InitTerm>(std::move(term));
}

// Null passes through here too: ConveyerDescriptor::ToTerm hands over a null decay rate when the
// conveyor has none.
CompTermPtr ConstantOf(CompTermPtr term) {
    if (!term) return nullptr;
    return CompTerm::New<Terms::ConstantTerm>(std::move(term));
}

// A null term gives a null expression, which Install then stores as "no expression".
CompExprPtr TermExprOf(CompTermPtr term) {
    if (!term) return nullptr;
    return CompExpr::New<TermExpr>(nullptr, std::move(term));
}

// The raw expression of a unit of a descriptor built for the initial time:
// the unit reads its twin, which computes the expression.
void Install(CompUnit& unit, Computations::CompExprPtr expr, bool initialSelf) {
    // The unit gets a reference to its twin, and the reference carries the real expression. A null
    // expression is not wrapped, so installing null clears the unit in both cases.
    if (initialSelf && expr) expr = CompExpr::New<ReferenceExpr>(unit.Initial(), std::move(expr));
    unit.SetRawExpr(std::move(expr));
}

// Both the pipe and its arguments end here when asked for a translation. Their values are
// reachable only through the evaluators, which build code.
[[noreturn]] void RefusePipe() {
    throw Translations::TranslationException(
        "The pipe operator is not supported in the Equation Interpreter. Use the Equation Compiler "
        "version!");
}
[[noreturn]] void RefuseConveyer() {
    throw Translations::TranslationException(
        "The conveyor function is not supported in the Equation Interpreter. Use the Equation "
        "Compiler version!");
}

// ---- the generators' views ----------------------------------------------------------------

class PipeViewOf final : public G::PipeView {
public:
    // The view keeps a reference to the descriptor and reads its result at once, so the descriptor
    // must be complete and must outlive the view. The users below make a view for a single call
    // and drop it.
    explicit PipeViewOf(const PipeDescriptor& d) : descr_(d), result_(*d.Result()) {}
    const G::GenUnit& Result() const override { return result_; }
    std::int32_t Count() const override { return descr_.Count(); }
    const CompType* ItemType(std::int32_t i) const override {
        return descr_.GetItem(i)->Signal().Type.get();
    }

private:
    const PipeDescriptor& descr_;
    G::CompUnitView result_;
};

class ConveyerViewOf final : public G::ConveyerView {
public:
    explicit ConveyerViewOf(const ConveyerDescriptor& d) : descr_(d), unit_(*d.Conveyer()) {
        // A second view exists only when the descriptor has a twin other than itself. In the other
        // case Twin() returns null, and the generator must accept that.
        if (d.HasDistinctTwin()) twin_.emplace(*d.TwinDescriptor()->Conveyer());
    }
    const G::GenUnit& Conveyer() const override { return unit_; }
    const G::GenUnit* Twin() const override { return twin_ ? &*twin_ : nullptr; }
    // Capacity, initial value, inflow and decay rate may be null here. Transit time, time and dt
    // go through ExprOf instead, so a conveyor lacking one of them throws during generation.
    const G::CompEvaluable* Capacity() const override { return ExprOrNull(descr_.Capacity()); }
    const G::CompEvaluable* InitialValue() const override {
        return ExprOrNull(descr_.InitialValue());
    }
    const G::CompEvaluable* Inflow() const override { return ExprOrNull(descr_.Inflow()); }
    const CompType* InflowType() const override {
        // The type comes from the unit's current signal, and the pointer is borrowed from it.
        return descr_.Inflow() ? descr_.Inflow()->Signal().Type.get() : nullptr;
    }
    const G::CompEvaluable* DecayRate() const override { return ExprOrNull(descr_.DecayRate()); }
    const G::CompEvaluable& TransitTime() const override { return ExprOf(descr_.TransitTime()); }
    const G::CompEvaluable& Time() const override { return ExprOf(descr_.Time()); }
    const G::CompEvaluable& DTime() const override { return ExprOf(descr_.DTime()); }

private:
    const ConveyerDescriptor& descr_;
    G::CompUnitView unit_;
    std::optional<G::CompUnitView> twin_;
};

// ---- evaluators ----------------------------------------------------------------------------

class PipeEvaluatorOf final : public G::PipeEvaluator {
public:
    // A null index means that the evaluator was asked for without one. The list is copied, so the
    // caller's list need not live as long as the evaluator.
    PipeEvaluatorOf(std::shared_ptr<PipeDescriptor> d, const CodeExpressionList* index)
        : descr_(std::move(d)), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateDouble() const override {
        // The view is made anew in each call and reads the descriptor as it is then, not as it was
        // when the evaluator was made.
        const PipeViewOf v(*descr_);
        return Indexed(v) ? G::PipeGenerator::EvaluateDouble(index_, v)
                          : G::PipeGenerator::EvaluateDouble(v);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        // The generator gives a double; the integer and boolean forms are conversions of that same
        // code expression.
        return G::ScalarConvert::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateDouble());
    }
    // With no array given, the pipe of array 0 is meant.
    CodeExpressionPtr EvaluatePipe() const override { return EvaluatePipe(0); }
    CodeExpressionPtr EvaluatePipe(int array) const override {
        const PipeViewOf v(*descr_);
        return Indexed(v) ? G::PipeGenerator::EvaluatePipe(index_, v, array)
                          : G::PipeGenerator::EvaluatePipe(v, array);
    }

private:
    // An index counts only if the caller gave one and the result unit is itself indexed. An index
    // handed to a plain result is dropped, and the unindexed form of the generator is used.
    bool Indexed(const PipeViewOf& v) const { return hasIndex_ && v.Result().Index() != nullptr; }
    std::shared_ptr<PipeDescriptor> descr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

// Gives the value of a single pipe argument, numbered from 0. It follows the same index rule as
// the whole pipe, judged by the pipe's result unit and not by the argument's own unit.
class PipeArgEvaluator final : public G::ScalarEvaluator {
public:
    PipeArgEvaluator(std::shared_ptr<PipeDescriptor> d, std::int32_t i,
                     const CodeExpressionList* index)
        : descr_(std::move(d)), i_(i), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateDouble() const override {
        const PipeViewOf v(*descr_);
        return hasIndex_ && v.Result().Index()
                   ? G::PipeGenerator::Arg::EvaluateDouble(index_, v, i_)
                   : G::PipeGenerator::Arg::EvaluateDouble(v, i_);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return G::ScalarConvert::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateDouble());
    }

private:
    std::shared_ptr<PipeDescriptor> descr_;
    std::int32_t i_;
    bool hasIndex_;
    CodeExpressionList index_;
};

// Works by position: the flow parts must stay together in ConveyerPart, begin with Outflow and
// keep the generator's order. Overflow stands one after Outflow and so gives 1. A part that is not
// a flow would give a number outside the range, so callers test the part first.
G::ConveyerGenerator::Flow FlowOf(ConveyerPart part) {
    return static_cast<G::ConveyerGenerator::Flow>(static_cast<int>(part) -
                                                   static_cast<int>(ConveyerPart::Outflow));
}
// The same shift for the term's enumeration. The result is also the index into flows_, so 0, 1 and
// 2 must remain outflow, overflow and leakage flow.
ConveyerFlow TermFlowOf(ConveyerPart part) {
    return static_cast<ConveyerFlow>(static_cast<int>(part) -
                                     static_cast<int>(ConveyerPart::Outflow));
}

// The value of a conveyor (and the way to its flows), or one of its flows.
class ConveyerEvaluatorOf final : public G::ConveyerEvaluator {
public:
    ConveyerEvaluatorOf(ConveyerPart part, std::shared_ptr<ConveyerDescriptor> d,
                        const CodeExpressionList* index)
        : part_(part), descr_(std::move(d)), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateDouble() const override {
        const ConveyerViewOf v(*descr_);
        const bool indexed = hasIndex_ && v.Conveyer().Index() != nullptr;
        // Only the conveyor's value has its own generator call. Any other part that gets here is a
        // flow, because ConveyerExpr::GetEvaluator refuses the synchronising parts.
        if (part_ == ConveyerPart::Value)
            return indexed ? G::ConveyerGenerator::EvaluateDouble(index_, v)
                           : G::ConveyerGenerator::EvaluateDouble(v);
        return indexed ? G::ConveyerGenerator::EvaluateFlowDouble(FlowOf(part_), index_, v)
                       : G::ConveyerGenerator::EvaluateFlowDouble(FlowOf(part_), v);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return G::ScalarConvert::ToInteger(EvaluateDouble());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateDouble());
    }
    // The three flow methods work only on the evaluator of the conveyor's value; on the evaluator
    // of a flow they throw.
    CodeExpressionPtr EvaluateOutflow() const override { return Flow(ConveyerFlow::Outflow); }
    CodeExpressionPtr EvaluateOverflow() const override { return Flow(ConveyerFlow::Overflow); }
    CodeExpressionPtr EvaluateLeakageFlow() const override {
        return Flow(ConveyerFlow::LeakageFlow);
    }

private:
    // The value of the flow unit's own evaluator; a flow that no equation
    // requested has no unit.
    CodeExpressionPtr Flow(ConveyerFlow flow) const {
        if (part_ != ConveyerPart::Value) throw Base::InvalidOperationException();
        CompUnit* unit = descr_->FlowUnit(flow);
        if (unit == nullptr) throw Base::InvalidOperationException();
        // The index goes on whole to the flow's evaluator, which decides by the conveyor's unit
        // whether to use it.
        const auto e = hasIndex_ ? ExprOf(unit).GetEvaluator(index_) : ExprOf(unit).GetEvaluator();
        return G::As<G::ScalarEvaluator>(*e).EvaluateDouble();
    }
    ConveyerPart part_;
    std::shared_ptr<ConveyerDescriptor> descr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

}  // namespace

// A relaxed read is enough for a bare number, but another thread may take that number before the
// caller acts on it.
std::int64_t PipeDescriptor::PeekNextNumber() noexcept {
    return pipeCounter.load(std::memory_order_relaxed);
}
std::int64_t ConveyerDescriptor::PeekNextNumber() noexcept {
    return conveyerCounter.load(std::memory_order_relaxed);
}
std::int64_t TransformDescriptor::PeekNextNumber() noexcept {
    return transformCounter.load(std::memory_order_relaxed);
}

// ---- pipes -----------------------------------------------------------------------------------

std::shared_ptr<PipeDescriptor> PipeDescriptor::From(CompUnit& unit,
                                                     const Terms::CompTermList& items,
                                                     bool initial) {
    // A pipe needs at least one item: the result is ordered after the last argument, and an empty
    // pipe has none.
    if (items.empty()) Base::ThrowAssertion("items.Length > 0");
    auto d = std::make_shared<PipeDescriptor>(initial);
    // With number 3 and two items, the space is "(pipe-3)" and its hidden units are "(arg-1)",
    // "(arg-2)" and "(result)". Names count from 1, indexes from 0.
    const std::int64_t n = Terms::Detail::Next(pipeCounter);
    auto space =
        std::make_shared<C::DependentSpace>(unit.SpacePtr(), "(pipe-" + Base::FormatInt(n) + ")");
    // All units are allocated before any expression is installed, because resolving an argument
    // looks up its neighbour in the descriptor and making a twin walks over the whole list.
    for (std::size_t i = 0; i < items.size(); ++i)
        d->args_.push_back(
            space->HiddenUnits().Allocate("(arg-" + Base::FormatInt(std::int64_t(i + 1)) + ")"));
    d->result_ = space->HiddenUnits().Allocate("(result)");
    for (std::size_t i = 0; i < items.size(); ++i) {
        CompTermPtr item = initial ? InitOf(items[i]) : items[i];
        // Each argument's expression holds the descriptor and its own position, from which it
        // finds the argument before it.
        Install(*d->args_[i],
                CompExpr::New<PipeExpr::Arg>(d, std::move(item), static_cast<std::int32_t>(i)),
                initial);
    }
    // The result comes last, when the arguments it depends on already have their expressions.
    d->SetExpr(*d->result_, CompExpr::New<PipeExpr>(d));
    return d;
}

// A descriptor for the initial time hands out twins, a main one the units themselves. In a twin
// descriptor the stored units are already twins, so this relies on Initial of a twin giving back
// the same unit.
CompUnit* PipeDescriptor::Form(CompUnit* unit) const {
    return initialSelf_ ? unit->Initial() : unit;
}

// Returns the descriptor to use at the initial time: itself if it was built for that time, else a
// twin that is made once and then kept. The call can come back into itself through the
// expressions' GetInitial, so twin_ is tested again after the units' twins are made.
std::shared_ptr<PipeDescriptor> PipeDescriptor::Initial() {
    if (initialSelf_) return shared_from_this();
    if (twin_) return twin_;
    // The result first: making its twin makes, through the inputs, the
    // twins of every argument before any twin asks for its expression (which
    // comes back here and finds them all).
    CompUnit* result = result_->Initial();
    std::vector<CompUnit*> twins;
    for (CompUnit* a : args_) twins.push_back(a->Initial());
    // Asking the twins for their expressions may have made the twin
    // descriptor already.
    if (twin_) return twin_;
    auto t = std::make_shared<PipeDescriptor>(true);
    t->args_ = std::move(twins);
    t->result_ = result;
    // The link back is weak because the main descriptor owns its twin through twin_; a strong link
    // would keep both alive for good.
    t->main_ = weak_from_this();
    twin_ = t;
    return twin_;
}

// Callers pass the stored unit, not its twin: for an initial descriptor Install does the
// redirecting.
void PipeDescriptor::SetExpr(CompUnit& unit, Computations::CompExprPtr expr) const {
    Install(unit, std::move(expr), initialSelf_);
}

// Rebuilds the source form from the units. Items a and b give pipe (a, b) in a main descriptor and
// init (pipe (constant a, constant b)) in an initial one.
CompTermPtr PipeDescriptor::ToTerm() const {
    Terms::CompTermList items;
    for (CompUnit* a : args_) {
        if (initialSelf_) {
            items.push_back(ConstantOf(TermOfUnit(a->Initial())));
        } else {
            items.push_back(TermOfUnit(a));
        }
    }
    CompTermPtr pipe = CompTerm::New<Terms::PipeTerm>(std::move(items));
    return initialSelf_ ? InitOf(std::move(pipe)) : pipe;
}

// Only the last argument becomes an input. Each argument reads the one before it, so with three
// items the chain is result, third, second, first, and the result still comes after them all.
// Breaking a link in Arg::GetResolvent would lose that order.
Computations::CompExprPtr PipeExpr::GetResolvent(CompUnit& unit) const {
    if (&unit != descr_->Result()) Base::ThrowAssertion("unit == descr.Result");
    if (descr_->Count() > 0) unit.Inputs().Add(*descr_->GetItem(descr_->Count() - 1));
    return Self();
}

// Builds the same chain among the twins. The unit passed in must be the twin descriptor's result,
// and the new expression belongs to that descriptor, so later calls read twins only.
Computations::CompExprPtr PipeExpr::GetInitial(CompUnit& unit) const {
    auto idescr = descr_->Initial();
    if (&unit != idescr->Result()) Base::ThrowAssertion("unit == idescr.Result");
    if (idescr->Count() > 0) unit.Inputs().Add(*idescr->GetItem(idescr->Count() - 1));
    return New<PipeExpr>(std::move(idescr));
}

// The item types are folded into one, starting from the discrete double. The pipe is discrete only
// if the folded type is still discrete after the last item, so one item that makes it continuous
// makes the whole pipe continuous. An untyped item, or one that does not combine with the others,
// gives an error signal.
CompSignal PipeExpr::GetSignal() const {
    CompTypePtr type = CompType::DiscreteDouble();
    for (std::int32_t i = 0; i < descr_->Count(); ++i) {
        const auto& t = descr_->GetItem(i)->Signal().Type;
        if (!t) return CompSignal::Error();
        type = type->Reduce(*t);
        if (!type) return CompSignal::Error();
    }
    if (!CompType::IsScalar(type.get())) return CompSignal::Error();
    return Undefined(CompType::IsDiscrete(type.get()) ? CompType::DiscretePipe()
                                                      : CompType::Pipe());
}

TranslationSim PipeExpr::GetTranslation(const TranslationLookup&) const {
    RefusePipe();
}

CompEvaluatorPtr PipeExpr::GetEvaluator() const {
    return std::make_shared<PipeEvaluatorOf>(descr_, nullptr);
}
CompEvaluatorPtr PipeExpr::GetEvaluator(const CodeExpressionList& index) const {
    // Passing the address is fine, since the evaluator copies the list in its constructor.
    return std::make_shared<PipeEvaluatorOf>(descr_, &index);
}

// The declaration of the pipe is added by the result's expression, while the Arg expressions below
// add the statements that work on it.
void PipeExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    G::PipeGenerator::AddDeclaratorTo(members, method, PipeViewOf(*descr_));
}

// The link to the previous argument is added before the item's own inputs, which the item adds to
// this same unit while it is resolved. The first argument has no predecessor. The resolved item
// goes into a new expression, so this one stays unchanged.
Computations::CompExprPtr PipeExpr::Arg::GetResolvent(CompUnit& unit) const {
    if (&unit != descr_->GetItem(index_)) Base::ThrowAssertion("unit == descr.GetItem (i)");
    if (index_ > 0) unit.Inputs().Add(*descr_->GetItem(index_ - 1));
    return New<Arg>(descr_, item_->GetResolvent(unit), index_);
}

// As GetResolvent, but with the twin descriptor: the link goes to the previous argument's twin,
// and the item is replaced by its initial form.
Computations::CompExprPtr PipeExpr::Arg::GetInitial(CompUnit& unit) const {
    auto idescr = descr_->Initial();
    if (&unit != idescr->GetItem(index_)) Base::ThrowAssertion("unit == idescr.GetItem (i)");
    if (index_ > 0) unit.Inputs().Add(*idescr->GetItem(index_ - 1));
    return New<Arg>(std::move(idescr), item_->GetInitial(unit), index_);
}

// The item must be scalar. The signal is its type reduced with the discrete double, not the item's
// type as it stands, which is the same first step that PipeExpr::GetSignal applies to each item.
CompSignal PipeExpr::Arg::GetSignal() const {
    const CompTypePtr t = item_->GetSignal().Type;
    if (!t || !CompType::IsScalar(t.get())) return CompSignal::Error();
    CompTypePtr reduced = CompType::DiscreteDouble()->Reduce(*t);
    if (!reduced) return CompSignal::Error();
    return Undefined(std::move(reduced));
}

TranslationSim PipeExpr::Arg::GetTranslation(const TranslationLookup&) const {
    RefusePipe();
}

CompEvaluatorPtr PipeExpr::Arg::GetEvaluator() const {
    return std::make_shared<PipeArgEvaluator>(descr_, index_, nullptr);
}
CompEvaluatorPtr PipeExpr::Arg::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<PipeArgEvaluator>(descr_, index_, &index);
}

// The item's expression goes to the generator beside the view, since the view knows only the types
// of the items and not how to compute them.
void PipeExpr::Arg::AddInitiatorTo(CodeStatementList& statements, int method) const {
    G::PipeGenerator::Arg::AddInitiatorTo(statements, method, PipeViewOf(*descr_), index_, *item_);
}
void PipeExpr::Arg::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    G::PipeGenerator::Arg::AddIteratorTo(statements, method, phase, PipeViewOf(*descr_), index_,
                                         *item_);
}
// Correcting an argument is the same as iterating it in phase 0.
void PipeExpr::Arg::AddCorrectorTo(CodeStatementList& statements, int method) const {
    AddIteratorTo(statements, method, 0);
}
// Validation needs the pipe and the position only, so the item is not passed.
void PipeExpr::Arg::AddValidatorTo(CodeStatementList& statements, int method) const {
    G::PipeGenerator::Arg::AddValidatorTo(statements, method, PipeViewOf(*descr_), index_);
}

// ---- conveyors
// ------------------------------------------------------------------------------------

std::shared_ptr<ConveyerDescriptor> ConveyerDescriptor::From(CompUnit& unit, const Operands& o,
                                                             bool initial) {
    // Builds the hidden units first, then the twin if capacity or initial value is given, and the
    // expressions last. An expression finds its inputs through the descriptor and skips units that
    // are not there, so a unit allocated after its reader was resolved would be left out without
    // any error.
    const std::int64_t n = Terms::Detail::Next(conveyerCounter);
    auto space = std::make_shared<C::DependentSpace>(unit.SpacePtr(),
                                                     "(conveyer-" + Base::FormatInt(n) + ")");
    // The delayed space holds the operands and, later, the flows; the singular space holds the
    // three synchronising units. Both lie inside the conveyor's own space.
    auto delayed = std::make_shared<C::DelayedSpace>(space, "(delay)");
    auto singular = std::make_shared<C::SingularSpace>(space, "(singular)");
    auto d = std::make_shared<ConveyerDescriptor>(initial);
    d->value_ = space->HiddenUnits().Allocate("(value)");
    // A conveyor for the initial time is a constant; otherwise its value takes part in the
    // iteration.
    d->value_->SetLevel(initial ? CompLevel::Constant : CompLevel::Iterant);
    namespace Names = C::CompUnitNames;
    // Time and dt come from the space of the unit that uses the conveyor, not from the new one,
    // and must be there already.
    C::CompUnitMap& scope = unit.Space()->Units();
    d->time_ = scope.Item(Names::Time);
    d->dt_ = scope.Item(Names::DTime);
    if (!d->time_ || !d->dt_)
        throw Base::InvalidOperationException("The conveyor needs time and dt");
    d->inflow_ = delayed->HiddenUnits().Allocate("(inflow)");
    d->transit_ = delayed->HiddenUnits().Allocate("(transit-time)");
    // Without a decay rate this unit stays null, and that null is what later code tests. The
    // synchronising leakage unit is made all the same.
    if (o.decay) d->decay_ = delayed->HiddenUnits().Allocate("(decay-rate)");
    d->syncInflow_ = singular->HiddenUnits().Allocate("(sync-inflow)");
    d->syncLeakage_ = singular->HiddenUnits().Allocate("(sync-leakage)");
    d->syncCommit_ = singular->HiddenUnits().Allocate("(sync-commit)");
    std::shared_ptr<ConveyerDescriptor> idescr;
    // Capacity and initial value are kept by the descriptor for the initial time only. For a main
    // conveyor this makes the twin right here, so every unit that Initial reads must have been
    // allocated above. For an initial conveyor, Initial returns the descriptor itself.
    if (o.capacity || o.init) {
        idescr = d->Initial();
        CompUnit* value = idescr->Conveyer();
        // The parameters get a space below that of the value's twin, not below the main
        // conveyor's.
        auto params = std::make_shared<C::DependentSpace>(value->SpacePtr(), "(params)");
        if (o.capacity) idescr->capacity_ = params->HiddenUnits().Allocate("(capacity)");
        if (o.init) idescr->valueInit_ = params->HiddenUnits().Allocate("(value-init)");
    }
    if (initial) {
        // The children are added here outside any resolving step, hence the edit guard, which
        // RequestFlow uses in the same way.
        C::CompUnit::EditGuard edit(*d->value_);
        for (CompUnit* u : {d->syncInflow_, d->syncLeakage_, d->syncCommit_})
            d->value_->Children().Add(*u);
    }
    // Operands of a conveyor for the initial time are wrapped in an init term; a null operand
    // stays null.
    auto operand = [&](CompTermPtr t) { return TermExprOf(initial ? InitOf(std::move(t)) : t); };
    d->SetExpr(*d->inflow_, operand(o.inflow));
    d->SetExpr(*d->transit_, operand(o.transit));
    if (d->decay_) d->SetExpr(*d->decay_, operand(o.decay));
    // These two are set directly, without an init term or a redirect to a twin, because their
    // units already belong to the initial descriptor.
    if (idescr && idescr->capacity_) idescr->capacity_->SetRawExpr(TermExprOf(o.capacity));
    if (idescr && idescr->valueInit_) idescr->valueInit_->SetRawExpr(TermExprOf(o.init));
    d->SetExpr(*d->syncInflow_, CompExpr::New<ConveyerExpr>(ConveyerPart::SyncInflow, d));
    d->SetExpr(*d->syncLeakage_, CompExpr::New<ConveyerExpr>(ConveyerPart::SyncLeakage, d));
    d->SetExpr(*d->syncCommit_, CompExpr::New<ConveyerExpr>(ConveyerPart::SyncCommit, d));
    // The value comes last, after the operands and synchronising units it works with. Its
    // expression also builds the conveyor's type from value_, which must be set by then.
    d->SetExpr(*d->value_, CompExpr::New<ConveyerExpr>(ConveyerPart::Value, d));
    return d;
}

// Finds the descriptor behind a conveyor's unit. A unit with no expression gives null, and so does
// one that holds a flow or a synchronising part, since only the value stands for the conveyor.
std::shared_ptr<ConveyerDescriptor> ConveyerDescriptor::Of(const CompUnit& conveyer) {
    const auto* e = dynamic_cast<const ConveyerExpr*>(conveyer.Expr().get());
    if (e == nullptr || e->Part() != ConveyerPart::Value) return nullptr;
    return e->Descriptor();
}

CompUnit* ConveyerDescriptor::Form(CompUnit* unit) const {
    return initialSelf_ ? unit->Initial() : unit;
}

// Works like the pipe's method, but fills the new descriptor while the units' twins are being
// made. If a nested call has stored a twin meanwhile, the local one is dropped, so that all
// callers share one. Capacity and initial value are not copied; From puts them on the twin
// afterwards.
std::shared_ptr<ConveyerDescriptor> ConveyerDescriptor::Initial() {
    if (initialSelf_) return shared_from_this();
    if (twin_) return twin_;
    auto t = std::make_shared<ConveyerDescriptor>(true);
    // The value first: its twin makes, through its inputs and children, the
    // twins of the time, the operands and the synchronising units.
    t->value_ = value_->Initial();
    t->time_ = time_->Initial();
    t->dt_ = dt_->Initial();
    t->inflow_ = inflow_->Initial();
    t->transit_ = transit_->Initial();
    if (decay_) t->decay_ = decay_->Initial();
    t->syncInflow_ = syncInflow_->Initial();
    t->syncLeakage_ = syncLeakage_->Initial();
    t->syncCommit_ = syncCommit_->Initial();
    // A flow's twin is made with the flow's readers; until then the twin
    // descriptor takes it on request.
    for (int i = 0; i < 3; ++i)
        if (flows_[i]) t->flows_[i] = flows_[i]->InitialOrNull();
    // Making a twin asks its expression for its initial form, which may
    // have made the twin descriptor already.
    if (twin_) return twin_;
    // The back link is weak, as the main descriptor owns the twin. It is also the way by which a
    // twin asks for flows.
    t->main_ = weak_from_this();
    // Tells a twin from a conveyor built for the initial time, as initialSelf_ is true in both.
    t->isTwin_ = true;
    twin_ = t;
    return twin_;
}

// Looks a flow up without making one: null means that no one has requested it, or that its twin
// does not exist yet. RequestFlow is the call that creates.
CompUnit* ConveyerDescriptor::FlowUnit(ConveyerFlow flow) const {
    const int i = static_cast<int>(flow);
    CompUnit* u = flows_[i];
    // A twin descriptor made before the flow's twin reads it through the
    // main descriptor (the twin is being made when its expression asks).
    if (!u)
        if (auto main = main_.lock())
            if (main->flows_[i]) return main->flows_[i]->InitialOrNull();
    // Units stored in a twin descriptor are twins already, so Form relies on their Initial
    // returning themselves.
    return u ? Form(u) : nullptr;
}

// Returns the unit of a flow and makes it at the first request; later requests find it in flows_.
// Making it changes the conveyor: its value gains a child, and one synchronising unit gets a new
// expression.
CompUnit* ConveyerDescriptor::RequestFlow(ConveyerFlow flow) {
    const int i = static_cast<int>(flow);
    if (flows_[i]) return Form(flows_[i]);
    static const char* const assertions[] = {"outflow != null", "overflow != null",
                                             "leakageflow != null"};
    // A twin never allocates a flow itself. The main descriptor makes the unit, so both sides know
    // it, and the twin keeps the initial form.
    if (auto main = main_.lock()) {
        CompUnit* made = main->RequestFlow(flow);
        // Usually the main descriptor has filled the slot already through its own twin_; this
        // covers the case where the slot is still empty.
        if (!flows_[i] && made) flows_[i] = made->Initial();
        if (!flows_[i]) Base::ThrowAssertion(assertions[i]);
        return Form(flows_[i]);
    }
    static const char* const names[] = {"(outflow)", "(overflow)", "(leakage-flow)"};
    // The flow is placed in the same delayed space as the inflow, which is reached through the
    // inflow's unit because the descriptor does not store the space.
    auto* space = dynamic_cast<C::CompSubSpace*>(inflow_->Space());
    CORVANTA_ASSERT(space != nullptr);
    CompUnit* unit = space->HiddenUnits().Allocate(names[i]);
    // Once made, a flow stays with the conveyor, read or not.
    {
        C::CompUnit::EditGuard edit(*value_);
        value_->Children().Add(*unit);
    }
    // The slot is filled before the expression is set, because resolving that expression checks
    // its unit against FlowUnit.
    flows_[i] = unit;
    // An existing twin learns of the flow at once; a twin made later picks it up in Initial.
    if (twin_) twin_->flows_[i] = unit->Initial();
    // The reverse of TermFlowOf: for the overflow i is 1, which gives the part one after Outflow.
    const ConveyerPart part =
        static_cast<ConveyerPart>(static_cast<int>(ConveyerPart::Outflow) + i);
    SetExpr(*unit, CompExpr::New<ConveyerExpr>(part, shared_from_this()));
    // A fresh synchronising expression re-resolves its unit, so that it now
    // comes after the flow.
    static const ConveyerPart syncs[] = {ConveyerPart::SyncInflow, ConveyerPart::SyncLeakage,
                                         ConveyerPart::SyncCommit};
    // Both tables are indexed by the flow and must keep the same order. A request for the
    // overflow, with i equal to 1, renews the SyncLeakage expression in syncLeakage_.
    static CompUnit* ConveyerDescriptor::*const units[] = {&ConveyerDescriptor::syncInflow_,
                                                           &ConveyerDescriptor::syncLeakage_,
                                                           &ConveyerDescriptor::syncCommit_};
    SetExpr(*(this->*units[i]), CompExpr::New<ConveyerExpr>(syncs[i], shared_from_this()));
    return Form(unit);
}

void ConveyerDescriptor::SetExpr(CompUnit& unit, Computations::CompExprPtr expr) const {
    Install(unit, std::move(expr), initialSelf_);
}

// Rebuilds the conveyor term. For the initial time the operands are wrapped as constants and the
// whole term in init; an absent decay rate stays null throughout.
CompTermPtr ConveyerDescriptor::ToTerm() const {
    const bool twin = initialSelf_;
    auto operand = [&](CompUnit* u) {
        CompTermPtr t = u ? TermOfUnit(Form(u)) : nullptr;
        return twin ? ConstantOf(std::move(t)) : t;
    };
    CompTermPtr inflow = operand(inflow_), transit = operand(transit_), decay = operand(decay_);
    CompTermPtr capacity, init;
    // Capacity and initial value are read from the initial descriptor, whichever side is asked. If
    // neither was given, a twin may not exist yet, and both terms stay null. They are written as
    // they are, without the constant wrapper.
    const ConveyerDescriptor* i = initialSelf_ ? this : twin_.get();
    if (i) {
        capacity = i->capacity_ ? TermOfUnit(i->capacity_) : nullptr;
        init = i->valueInit_ ? TermOfUnit(i->valueInit_) : nullptr;
    }
    CompTermPtr term =
        CompTerm::New<Terms::ConveyerTerm>(std::move(inflow), std::move(transit), std::move(decay),
                                           std::move(capacity), std::move(init));
    return twin ? InitOf(std::move(term)) : term;
}

ConveyerExpr::ConveyerExpr(Key, ConveyerPart part, std::shared_ptr<ConveyerDescriptor> descr)
    : part_(part), descr_(std::move(descr)) {
    // Only the value has a conveyor type, and the type refers to the conveyor's unit, so the
    // descriptor must have that unit before this expression is made. For the other parts type_
    // stays empty and GetSignal does not read it.
    if (part_ == ConveyerPart::Value)
        type_ = std::make_shared<const C::Types::ConveyerType>(descr_->Conveyer());
}

// Synchronising parts order and carry out the conveyor's update but have no value to read, which
// is why GetEvaluator refuses them.
bool ConveyerExpr::IsSync() const noexcept {
    return part_ == ConveyerPart::SyncInflow || part_ == ConveyerPart::SyncLeakage ||
           part_ == ConveyerPart::SyncCommit;
}
bool ConveyerExpr::IsFlow() const noexcept {
    return part_ == ConveyerPart::Outflow || part_ == ConveyerPart::Overflow ||
           part_ == ConveyerPart::LeakageFlow;
}

namespace {

// The unit the part belongs to, and the inputs it reads, in order.
CompUnit* PartUnit(const ConveyerDescriptor& d, ConveyerPart part) {
    switch (part) {
        case ConveyerPart::Value:
            return d.Conveyer();
        case ConveyerPart::SyncInflow:
            return d.SyncInflow();
        case ConveyerPart::SyncLeakage:
            return d.SyncLeakage();
        case ConveyerPart::SyncCommit:
            return d.SyncCommit();
        default:
            // This is null for a flow that was never requested, and then the unit check in
            // GetResolvent or GetInitial fails.
            return d.FlowUnit(TermFlowOf(part));
    }
}

// These lists fix the order of an update: value, synchronised inflow, synchronised leakage,
// commit, then the flows, each step reading the one before it. Taking out a link lets the
// generated steps run in another order.
std::vector<CompUnit*> PartInputs(const ConveyerDescriptor& d, ConveyerPart part) {
    std::vector<CompUnit*> in;
    switch (part) {
        case ConveyerPart::Value:
            in = {d.Capacity(), d.InitialValue(), d.Time(), d.DTime()};
            break;
        case ConveyerPart::SyncInflow:
            in = {d.Conveyer(), d.Inflow()};
            break;
        case ConveyerPart::SyncLeakage:
            in = {d.SyncInflow(), d.DecayRate()};
            break;
        case ConveyerPart::SyncCommit:
            in = {d.SyncLeakage(), d.Inflow(), d.TransitTime(), d.DecayRate()};
            break;
        default:
            in = {d.SyncCommit(), d.Conveyer()};
            break;
    }
    // Absent operands are left out. Without a decay rate, SyncLeakage reads SyncInflow alone, and
    // SyncCommit reads three inputs instead of four.
    std::vector<CompUnit*> present;
    for (CompUnit* u : in)
        if (u) present.push_back(u);
    return present;
}

// The texts are picked by the number of the part, so both tables must follow the order of
// ConveyerPart.
const char* PartAssertion(ConveyerPart part, bool initial) {
    static const char* const main[] = {"unit == descr.Conveyer",    "unit == descr.SyncInflow",
                                       "unit == descr.SyncLeakage", "unit == descr.SyncCommit",
                                       "unit == descr.Outflow",     "unit == descr.Overflow",
                                       "unit == descr.LeakageFlow"};
    static const char* const twin[] = {"unit == idescr.Conveyer",    "unit == idescr.SyncInflow",
                                       "unit == idescr.SyncLeakage", "unit == idescr.SyncCommit",
                                       "unit == idescr.Outflow",     "unit == idescr.Overflow",
                                       "unit == idescr.LeakageFlow"};
    return (initial ? twin : main)[static_cast<int>(part)];
}

void AddParts(CompUnit& unit, const ConveyerDescriptor& d, ConveyerPart part) {
    // Inputs are added in the order in which PartInputs lists them.
    for (CompUnit* u : PartInputs(d, part)) unit.Inputs().Add(*u);
    // The twins of the synchronising units are their owners' children; a
    // conveyor built for the initial time adopts its units when it is made.
    if (part == ConveyerPart::Value && !d.IsInitialSelf()) {
        unit.Children().Add(*d.SyncInflow());
        unit.Children().Add(*d.SyncLeakage());
        unit.Children().Add(*d.SyncCommit());
    }
}

}  // namespace

Computations::CompExprPtr ConveyerExpr::GetResolvent(CompUnit& unit) const {
    // An expression serves one unit only; setting it on another unit fails here, before any input
    // is added.
    if (&unit != PartUnit(*descr_, part_)) Base::ThrowAssertion(PartAssertion(part_, false));
    AddParts(unit, *descr_, part_);
    return Self();
}

// Moves the part to the initial time: the unit must be the part's twin, its inputs are the twin
// descriptor's units, and the new expression holds that descriptor.
Computations::CompExprPtr ConveyerExpr::GetInitial(CompUnit& unit) const {
    auto idescr = descr_->Initial();
    if (&unit != PartUnit(*idescr, part_)) Base::ThrowAssertion(PartAssertion(part_, true));
    AddParts(unit, *idescr, part_);
    return New<ConveyerExpr>(part_, std::move(idescr));
}

CompSignal ConveyerExpr::GetSignal() const {
    const auto& d = *descr_;
    if (part_ == ConveyerPart::Value) {
        // For the value only capacity and initial value are checked, and either may be absent. A
        // bad inflow, transit time or decay rate shows up in the parts that read it.
        for (CompUnit* u : {d.Capacity(), d.InitialValue()})
            if (u && !IsScalarUnit(u)) return CompSignal::Error();
        return Undefined(type_);
    }
    // The list holds only units that exist, so a missing decay rate is no error, but any input
    // that is not scalar is.
    for (CompUnit* u : PartInputs(d, part_))
        if (!IsScalarUnit(u)) return CompSignal::Error();
    return Undefined(CompType::DiscreteDouble());
}

TranslationSim ConveyerExpr::GetTranslation(const TranslationLookup&) const {
    RefuseConveyer();
}

CompTermPtr ConveyerExpr::ToLangTerm() const {
    // Flows and synchronising parts have no written form of their own; only the whole conveyor can
    // be turned back into a term.
    if (part_ != ConveyerPart::Value) throw Base::NotSupportedException();
    return descr_->ToTerm();
}

std::string ConveyerExpr::ToString() const {
    switch (part_) {
        case ConveyerPart::Value: {
            if (descr_->IsInitialOnly()) return "(... the initial only part of the conveyor ...)";
            CompUnit* v = descr_->Conveyer();
            // The unit's own text is used only while its counter is not zero; otherwise a fixed
            // short text stands in.
            if (v && v->Counter() != 0) return v->ToStringBuilder();
            return "conveyor..";
        }
        case ConveyerPart::SyncInflow:
            return "(... synchronizing the conveyor inflow ...)";
        case ConveyerPart::SyncLeakage:
            return "(... synchronizing the conveyor leakage ...)";
        case ConveyerPart::SyncCommit:
            return "(... committing the conveyor update ...)";
        case ConveyerPart::Outflow:
            return "(... the conveyor outflow ...)";
        case ConveyerPart::Overflow:
            return "(... the conveyor overflow ...)";
        case ConveyerPart::LeakageFlow:
            // Leaves the switch for the last return, so that the function ends with a value on
            // every path.
            break;
    }
    return "(... the conveyor leakage flow ...)";
}

CompEvaluatorPtr ConveyerExpr::GetEvaluator() const {
    if (IsSync()) throw Base::NotSupportedException();
    return std::make_shared<ConveyerEvaluatorOf>(part_, descr_, nullptr);
}
CompEvaluatorPtr ConveyerExpr::GetEvaluator(const CodeExpressionList& index) const {
    if (IsSync()) throw Base::NotSupportedException();
    return std::make_shared<ConveyerEvaluatorOf>(part_, descr_, &index);
}

namespace {
// Meant for synchronising parts only: anything else would come out as Commit, so callers test
// IsSync first.
G::ConveyerGenerator::Sync SyncOf(ConveyerPart part) {
    switch (part) {
        case ConveyerPart::SyncInflow:
            return G::ConveyerGenerator::Sync::Inflow;
        case ConveyerPart::SyncLeakage:
            return G::ConveyerGenerator::Sync::Leakage;
        default:
            return G::ConveyerGenerator::Sync::Commit;
    }
}
}  // namespace

void ConveyerExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    const ConveyerViewOf v(*descr_);
    // The value declares the conveyor and each flow its own variable; a synchronising part
    // declares nothing.
    if (part_ == ConveyerPart::Value) G::ConveyerGenerator::AddDeclaratorTo(members, method, v);
    if (IsFlow()) members.push_back(G::ConveyerGenerator::GetFlowVariableMember(FlowOf(part_), v));
}

void ConveyerExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const ConveyerViewOf v(*descr_);
    // The last branch takes whatever is neither value nor synchronising to be a flow, and FlowOf
    // depends on that. A new kind of part would need its own branch here and in AddIteratorTo.
    if (part_ == ConveyerPart::Value)
        G::ConveyerGenerator::AddInitiatorTo(statements, method, v);
    else if (IsSync())
        G::ConveyerGenerator::AddSyncInitiatorTo(SyncOf(part_), statements, method, v);
    else
        G::ConveyerGenerator::AddFlowInitiatorTo(FlowOf(part_), statements, method, v);
}

void ConveyerExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    // Takes the same three ways as AddInitiatorTo, with the phase passed through to the generator
    // unchanged.
    const ConveyerViewOf v(*descr_);
    if (part_ == ConveyerPart::Value)
        G::ConveyerGenerator::AddIteratorTo(statements, method, phase, v);
    else if (IsSync())
        G::ConveyerGenerator::AddSyncIteratorTo(SyncOf(part_), statements, method, phase, v);
    else
        G::ConveyerGenerator::AddFlowIteratorTo(FlowOf(part_), statements, method, phase, v);
}

// No part of a conveyor can be corrected, whereas a pipe argument treats correction as an
// iteration.
void ConveyerExpr::AddCorrectorTo(CodeStatementList&, int) const {
    throw Base::NotSupportedException();
}

void ConveyerExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    // One validation by the value covers the conveyor; the other parts add nothing and do not
    // throw.
    if (part_ == ConveyerPart::Value)
        G::ConveyerGenerator::AddValidatorTo(statements, method, ConveyerViewOf(*descr_));
}

// ---- transforms --------------------------------------------------------------------------------

namespace {

// The queued application of a transform.
class TransformOperation final : public C::CompOperation {
public:
    explicit TransformOperation(std::weak_ptr<TransformDescriptor> descr)
        : descr_(std::move(descr)) {}
    // The queue may hold the operation longer than the transform lives. The weak pointer lets the
    // descriptor go, and a late call then does nothing.
    void Operate() override {
        if (auto d = descr_.lock()) d->Operate();
    }
    std::string ToString() const override { return "Transformation"; }

private:
    std::weak_ptr<TransformDescriptor> descr_;
};

}  // namespace

// The descriptor owns this space, so the way back to it is weak to avoid a cycle.
TransformSubSpace::TransformSubSpace(std::shared_ptr<C::CompSpace> parent, std::string name,
                                     std::weak_ptr<TransformDescriptor> descr)
    : C::TransformSpace(std::move(parent), std::move(name)), descr_(std::move(descr)) {}

// Each of the three units is made at the first request and then reused, so names are allocated
// once. From asks for all three while it builds the descriptor.
CompUnit& TransformSubSpace::ArgumentUnit() {
    if (!argument_) argument_ = HiddenUnits().Allocate("(arg)");
    return *argument_;
}
CompUnit& TransformSubSpace::RecipientUnit() {
    if (!recipient_) recipient_ = HiddenUnits().Allocate("(recipient)");
    return *recipient_;
}
CompUnit& TransformSubSpace::ResultUnit() {
    if (!result_) result_ = HiddenUnits().Allocate("(result)");
    return *result_;
}

// The base class handles the event first. Only the argument matters after that: the transform is
// chosen by its signal, so a change there calls for a new recipient expression. Reacting to the
// recipient as well would make the transform answer its own output.
void TransformSubSpace::OnUnitSignalChanged(CompUnit& unit) {
    C::TransformSpace::OnUnitSignalChanged(unit);
    if (&unit == argument_) Calibrate();
}
// Being traced or untraced can also change what the transform may produce, so both events queue a
// new application.
void TransformSubSpace::OnUnitTraced(CompUnit& unit) {
    C::TransformSpace::OnUnitTraced(unit);
    if (&unit == argument_) Calibrate();
}
void TransformSubSpace::OnUnitUntraced(CompUnit& unit) {
    C::TransformSpace::OnUnitUntraced(unit);
    if (&unit == argument_) Calibrate();
}

// Applies nothing itself: it announces an operation between the started and completed calls, and
// the work is done when that operation's Operate is called. The expressions are thus not replaced
// in the middle of the event that led here.
void TransformSubSpace::Calibrate() {
    CallOperationStarted();
    C::ScopeCompletion completion([this] { CallOperationCompleted(); });
    CallOperationCreated(std::make_shared<TransformOperation>(descr_));
    completion.Finish();
}

std::shared_ptr<TransformDescriptor> TransformDescriptor::From(
    CompUnit& unit, const Terms::CompTransform& transform, const CompTermPtr& argument,
    bool initial) {
    // For the initial time the initial form of the transform is stored, to match the argument,
    // which is wrapped in an init term below.
    auto d =
        std::make_shared<TransformDescriptor>(initial, initial ? transform.Initial() : transform);
    const std::int64_t n = Terms::Detail::Next(transformCounter);
    // The space receives the descriptor as a weak pointer, while the descriptor holds the space
    // strongly.
    d->space_ = std::make_shared<TransformSubSpace>(unit.SpacePtr(),
                                                    "(transform-" + Base::FormatInt(n) + ")", d);
    d->argument_ = &d->space_->ArgumentUnit();
    d->recipient_ = &d->space_->RecipientUnit();
    d->result_ = &d->space_->ResultUnit();
    Install(*d->argument_, TermExprOf(initial ? InitOf(argument) : argument), initial);
    // The result only refers to the recipient. The recipient gets no expression here; Operate
    // supplies it once the argument is resolved.
    Install(*d->result_, CompExpr::New<TransformExpr>(d->Recipient(), d), initial);
    return d;
}

CompUnit* TransformDescriptor::Form(CompUnit* unit) const {
    return initialSelf_ ? unit->Initial() : unit;
}

// Makes the twins of the three units first. Doing so can lead through TransformExpr::GetInitial
// back to this method, so twin_ is tested once more before a new descriptor is made.
std::shared_ptr<TransformDescriptor> TransformDescriptor::Initial() {
    if (initialSelf_) return shared_from_this();
    if (twin_) return twin_;
    CompUnit* argument = argument_->Initial();
    CompUnit* recipient = recipient_->Initial();
    CompUnit* result = result_->Initial();
    if (twin_) return twin_;
    auto t = std::make_shared<TransformDescriptor>(true, transform_->Initial());
    t->argument_ = argument;
    t->recipient_ = recipient;
    t->result_ = result;
    t->main_ = weak_from_this();
    twin_ = t;
    return twin_;
}

// Writes the transform applied to its argument. The recipient's expression, which is the outcome
// of the transform, does not appear in the term.
CompTermPtr TransformDescriptor::ToTerm() const {
    CompTermPtr argument = TermOfUnit(Argument());
    if (initialSelf_) {
        return InitOf(
            CompTerm::New<Terms::TransformTerm>(*transform_, ConstantOf(std::move(argument))));
    }
    return CompTerm::New<Terms::TransformTerm>(*transform_, std::move(argument));
}

void TransformDescriptor::Operate() {
    // A twin descriptor made by Initial has no space: its recipient follows
    // the main descriptor's through the twin's own expression.
    if (!space_) return;
    CompUnit& argument = *argument_;
    // With no argument expression there is nothing to work on, and the recipient keeps what it
    // has.
    if (!argument.Expr()) return;
    CompTermPtr term;
    // An unresolved argument has no usable signal yet, so the term stays null and the recipient's
    // expression is cleared below. The same happens if the transform gives no term. A result
    // computed for an earlier signal therefore does not linger.
    if (argument.IsResolved()) term = transform_->Transform(argument.Signal(), argument);
    Computations::CompExprPtr expr = term ? TermExprOf(std::move(term)) : nullptr;
    Install(*recipient_, std::move(expr), initialSelf_);
}

Computations::CompExprPtr TransformExpr::GetResolvent(CompUnit& unit) const {
    if (&unit != descr_->Result()) Base::ThrowAssertion("unit == descr.Result");
    // The recipient is the only input added, since the value comes from it alone. The argument is
    // adopted as a child, which ties it to the result without making it something the result
    // reads.
    unit.Inputs().Add(*recipient_);
    CompUnit* argument = descr_->Argument();
    // If the argument is itself a twin, its owner is adopted in its place.
    if (CompUnit* owner = argument->InitialOwner(); owner && argument->InitialOrNull() == argument)
        argument = owner;
    unit.Children().Add(*argument);
    return Self();
}

// The twin reads the recipient's twin and adopts no child. The recipient is fetched before the
// descriptor is moved into the new expression.
Computations::CompExprPtr TransformExpr::GetInitial(CompUnit& unit) const {
    auto idescr = descr_->Initial();
    if (&unit != idescr->Result()) Base::ThrowAssertion("unit == idescr.Result");
    CompUnit* recipient = idescr->Recipient();
    unit.Inputs().Add(*recipient);
    return New<TransformExpr>(recipient, std::move(idescr));
}

// The result is transparent: its signal, translation and evaluators are all those of the
// recipient.
CompSignal TransformExpr::GetSignal() const {
    return recipient_->Signal();
}

// Unlike pipes and conveyors, a transform can be interpreted: the translation already made for the
// recipient is looked up.
TranslationSim TransformExpr::GetTranslation(const TranslationLookup& map) const {
    return map.Find(*recipient_);
}

std::string TransformExpr::ToString() const {
    return "reference (" + recipient_->ToStringBuilder() + ")";
}

CompEvaluatorPtr TransformExpr::GetEvaluator() const {
    // Throws as long as the recipient has no expression, that is, until Operate has installed one.
    return ExprOf(recipient_).GetEvaluator();
}
CompEvaluatorPtr TransformExpr::GetEvaluator(const CodeExpressionList& index) const {
    return ExprOf(recipient_).GetEvaluator(index);
}

}  // namespace Corvanta::Lang::Exprs
