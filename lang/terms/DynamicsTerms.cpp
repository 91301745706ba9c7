/*
 * Turns the dynamic constructs of an equation (integrals, delays, smoothings, net present values,
 * pipes, conveyors and their flows) into hidden units, and leaves the reader a term that points at
 * the result. Integrals, delays and smoothings take their start value straight from the init
 * operand, and build units only in GetResolvent, through the shared MakeSpaces and Install. A net
 * present value is composed of integrals and arithmetic over its own units, while pipes, conveyors
 * and transforms leave the building to descriptors. Where GetInitial or GetResolvent ends in a
 * Ref, the unit referred to has first been added to the reader's Inputs().
 */
#include "lang/terms/DynamicsTerms.h"

#include <atomic>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/DynamicsExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms {

namespace C = Computations;
namespace X = Exprs;
using Computations::CompDimension;
using Computations::CompLevel;
using Computations::Types::CompType;

namespace {

// Shared by the whole process and atomic, since the numbers drawn here name the hidden spaces.
// Counting starts at 1, so the first integral resolved lives in "(integ-1)".
std::atomic<std::int64_t> integCounter{1};
std::atomic<std::int64_t> delayCounter{1};
std::atomic<std::int64_t> smoothCounter{1};
// The two payment conventions count apart, which is why PeekNextNumber of a net present value
// needs the endOfPeriod flag.
std::atomic<std::int64_t> npvCounter{1};
std::atomic<std::int64_t> npveCounter{1};

// Needs only the unit's address, so a term may refer to a unit that has no expression yet, or to
// the very unit it will define.
CompTermPtr Ref(CompUnit& unit) {
    return CompTerm::New<ReferenceTerm>(&unit);
}
CompTermPtr Dbl(double x) {
    return CompTerm::New<DoubleTerm>(x);
}
CompTermPtr One() {
    return CompTerm::New<IntegerTerm>(1);
}
// Operands are taken by value and moved on. A caller that needs a term again must pass a copy of
// the pointer, as the net present value code does with its operands.
CompTermPtr Add(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 0);
}
CompTermPtr Mul(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 2);
}
CompTermPtr Div(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 3);
}
CompTermPtr Neg(CompTermPtr a) {
    return OperatorTerm::NumericMono(0, std::move(a));
}

// A term expression of the term, or none for an absent term.
X::CompExprPtr TermExprOf(const CompTermPtr& term) {
    if (!term) return nullptr;
    return X::CompExpr::New<X::TermExpr>(nullptr, term);
}

// The three spaces of an integral, a delay or a smoothing, under the
// reader's space: the plain one, the delayed one and the singular one.
struct StockSpaces {
    // Holds (value) and (entity), and for a delay also the (delay) unit.
    std::shared_ptr<C::DependentSpace> plain;
    // Holds what flows in: the (diff) of an integral, the (input) of a delay or a smoothing, and
    // the time unit of a smoothing.
    std::shared_ptr<C::DelayedSpace> delayed;
    // Holds the (synch) unit alone.
    std::shared_ptr<C::SingularSpace> singular;
};

// All three are children of the reader's space and share the numbered name as a prefix: for
// integral 3 they are "(integ-3)", "(integ-3).(delay)" and "(integ-3).(singular)".
StockSpaces MakeSpaces(CompUnit& unit, const std::string& name, const char* delayedName) {
    StockSpaces s;
    s.plain = std::make_shared<C::DependentSpace>(unit.SpacePtr(), name);
    s.delayed = std::make_shared<C::DelayedSpace>(unit.SpacePtr(), name + "." + delayedName);
    s.singular = std::make_shared<C::SingularSpace>(unit.SpacePtr(), name + ".(singular)");
    return s;
}

// Installs the construct's expressions on its hidden units and refers the
// reader to the value unit.
CompTermPtr Install(CompUnit& unit, CompUnit& value, CompUnit& input, CompUnit* time,
                    CompUnit& synch, CompUnit& entity,
                    const std::shared_ptr<const X::StockExpr>& main, const CompTermPtr& inputTerm,
                    const CompTermPtr& timeTerm) {
    // Only the value unit becomes an input of the reader here; the input, time, synch and entity
    // units are reached through the main expression, which was built with their addresses.
    unit.Inputs().Add(value);
    input.SetRawExpr(TermExprOf(inputTerm));
    // An integral has no time unit and passes null for both the unit and its term; delays and
    // smoothings pass both.
    if (time) time->SetRawExpr(TermExprOf(timeTerm));
    // The synch expression receives the bare operand terms, not references to the input and time
    // units set just above.
    synch.SetRawExpr(X::CompExpr::New<X::StockSynchExpr>(main, inputTerm, timeTerm));
    entity.SetRawExpr(X::CompExpr::New<X::StockEntityExpr>(main));
    // The value unit gets its level and its main expression last, when the units that expression
    // points to have theirs.
    value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(main);
    return Ref(value);
}

std::string Number(std::int64_t n) {
    return Base::FormatInt(n);
}

}  // namespace

// ---- integrals --------------------------------------------------------------------------

CompTermPtr IntegTerm::GetInitial(CompUnit& unit) const {
    // The rate plays no part in the start value, so a missing init leaves nothing to fall back on
    // and is an error.
    if (!init_) throw Base::InvalidOperationException();
    return init_->GetInitial(unit);
}

CompTermPtr IntegTerm::GetResolvent(CompUnit& unit) const {
    // Every call draws a new number and allocates a fresh set of units, so resolving the same term
    // twice gives two independent integrals.
    const std::int64_t n = Detail::Next(integCounter);
    const auto spaces = MakeSpaces(unit, "(integ-" + Number(n) + ")", "(delay)");
    CompUnit& value = *spaces.plain->HiddenUnits().Allocate("(value)");
    CompUnit& diff = *spaces.delayed->HiddenUnits().Allocate("(diff)");
    CompUnit& synch = *spaces.singular->HiddenUnits().Allocate("(synch)");
    CompUnit& entity = *spaces.plain->HiddenUnits().Allocate("(entity)");
    // The returned twin is not needed here. The call comes before the main expression is built and
    // before Install sets the unit's level and expression.
    value.Initial();
    // The init operand goes in unresolved, as a term; the rate reaches the integral through the
    // diff unit instead.
    auto main = X::CompExpr::New<X::IntegExpr>(&value, &diff, &synch, &entity, init_);
    return Install(unit, value, diff, nullptr, synch, entity, main, rate_, nullptr);
}

std::string IntegTerm::ToString() const {
    return "integ (" + TextOf(rate_) + ", " + TextOf(init_) + ")";
}

std::int64_t IntegTerm::PeekNextNumber() noexcept {
    // Reads without drawing the number. With other threads resolving terms, the value may be out
    // of date by the time the caller uses it.
    return integCounter.load(std::memory_order_relaxed);
}

// ---- delays -------------------------------------------------------------------------------

DelayNTerm::DelayNTerm(Key, CompTermPtr input, CompTermPtr delay, CompTermPtr init,
                       std::int32_t order)
    : input_(std::move(input)), delay_(std::move(delay)), init_(std::move(init)), order_(order) {
    // The order must be at least 1.
    CORVANTA_ASSERT(order > 0);
}

CompTermPtr DelayNTerm::GetInitial(CompUnit& unit) const {
    if (!init_) throw Base::InvalidOperationException();
    return init_->GetInitial(unit);
}

CompTermPtr DelayNTerm::GetResolvent(CompUnit& unit) const {
    const std::int64_t n = Detail::Next(delayCounter);
    const auto spaces = MakeSpaces(unit, "(delayN-" + Number(n) + ")", "(diff)");
    CompUnit& input = *spaces.delayed->HiddenUnits().Allocate("(input)");
    // The delay time sits in the plain space, unlike the time of a smoothing, which sits in the
    // delayed one; only the input is delayed here.
    CompUnit& delay = *spaces.plain->HiddenUnits().Allocate("(delay)");
    CompUnit& synch = *spaces.singular->HiddenUnits().Allocate("(synch)");
    CompUnit& entity = *spaces.plain->HiddenUnits().Allocate("(entity)");
    CompUnit& value = *spaces.plain->HiddenUnits().Allocate("(value)");
    value.Initial();
    auto main =
        X::CompExpr::New<X::DelayNExpr>(&value, &input, &delay, &synch, &entity, init_, order_);
    return Install(unit, value, input, &delay, synch, entity, main, input_, delay_);
}

std::string DelayNTerm::ToString() const {
    // The order is printed third and the init last, although the constructor takes them the other
    // way round: input 8, delay 5, init 0 and order 3 print as "delayN (8, 5, 3, 0)", given
    // literal operands.
    return "delayN (" + TextOf(input_) + ", " + TextOf(delay_) + ", " + Base::FormatInt(order_) +
           ", " + TextOf(init_) + ")";
}

std::int64_t DelayNTerm::PeekNextNumber() noexcept {
    return delayCounter.load(std::memory_order_relaxed);
}

// ---- smoothings ---------------------------------------------------------------------------

SmoothNTerm::SmoothNTerm(Key, CompTermPtr input, CompTermPtr time, CompTermPtr init,
                         std::int32_t order)
    : input_(std::move(input)), time_(std::move(time)), init_(std::move(init)), order_(order) {
    CORVANTA_ASSERT(order > 0);
}

CompTermPtr SmoothNTerm::GetInitial(CompUnit& unit) const {
    if (!init_) throw Base::InvalidOperationException();
    return init_->GetInitial(unit);
}

CompTermPtr SmoothNTerm::GetResolvent(CompUnit& unit) const {
    const std::int64_t n = Detail::Next(smoothCounter);
    const auto spaces = MakeSpaces(unit, "(smoothN-" + Number(n) + ")", "(delay)");
    CompUnit& input = *spaces.delayed->HiddenUnits().Allocate("(input)");
    // Both operands of a smoothing live in the delayed space, so this unit and the input are
    // allocated side by side, apart from the value in the plain space.
    CompUnit& time = *spaces.delayed->HiddenUnits().Allocate("(value)");
    CompUnit& synch = *spaces.singular->HiddenUnits().Allocate("(synch)");
    CompUnit& entity = *spaces.plain->HiddenUnits().Allocate("(entity)");
    CompUnit& value = *spaces.plain->HiddenUnits().Allocate("(value)");
    value.Initial();
    auto main =
        X::CompExpr::New<X::SmoothNExpr>(&value, &input, &time, &synch, &entity, init_, order_);
    return Install(unit, value, input, &time, synch, entity, main, input_, time_);
}

std::string SmoothNTerm::ToString() const {
    return "smoothN (" + TextOf(input_) + ", " + TextOf(time_) + ", " + Base::FormatInt(order_) +
           ", " + TextOf(init_) + ")";
}

std::int64_t SmoothNTerm::PeekNextNumber() noexcept {
    return smoothCounter.load(std::memory_order_relaxed);
}

// ---- net present values -------------------------------------------------------------------------

NpvTerm::NpvTerm(Key, bool endOfPeriod, CompTermList operands)
    : end_(endOfPeriod), operands_(std::move(operands)) {
    // Brings the list to exactly five entries: stream, rate, init, factor and dt. Missing ones
    // become null, so the fixed indices used below stay in range; surplus ones are dropped.
    operands_.resize(5);
}

CompTermPtr NpvTerm::GetInitial(CompUnit& unit) const {
    const auto& s = operands_[0];
    const auto& r = operands_[1];
    const auto& i = operands_[2];
    const auto& f = operands_[3];
    const auto& dt = operands_[4];
    // The first payment counts in full, or discounted by one period when paid at the period's end.
    // With stream 100, rate 0.1, dt 0.5, init 0 and factor 1 the start value is 50, or 50 / 1.05 =
    // 47.62 at the end of the period.
    CompTermPtr payment = end_ ? Div(Mul(dt, s), Add(One(), Mul(r, dt))) : Mul(dt, s);
    // The formula is built from the unresolved operands and then resolved as a whole, so no hidden
    // space is made and no number is drawn.
    return Mul(Add(i, std::move(payment)), f)->GetInitial(unit);
}

CompTermPtr NpvTerm::GetResolvent(CompUnit& unit) const {
    const std::int64_t n = Detail::Next(end_ ? npveCounter : npvCounter);
    auto space = std::make_shared<C::DependentSpace>(unit.SpacePtr(), "(npv-" + Number(n) + ")");
    auto& hidden = space->HiddenUnits();
    CompUnit& dt = *hidden.Allocate("(dt)");
    CompUnit& df = *hidden.Allocate("(df)");
    CompUnit& stream = *hidden.Allocate("(stream)");
    CompUnit& rate = *hidden.Allocate("(rate)");
    CompUnit& factor = *hidden.Allocate("(factor)");
    CompUnit& accum = *hidden.Allocate("(accum)");
    // Exists only for end-of-period payments; the code below tests this pointer or end_
    // interchangeably.
    CompUnit* beta = end_ ? hidden.Allocate("(beta)") : nullptr;
    CompUnit& value = *hidden.Allocate("(value)");
    CompUnit& result = *hidden.Allocate("(result)");
    for (CompUnit* u : {&dt, &df, &stream, &rate, &factor, &accum}) unit.Inputs().Add(*u);
    if (beta) unit.Inputs().Add(*beta);

    dt.SetRawExpr(TermExprOf(operands_[4]));
    // df appears in its own rate of change: the discount factor shrinks in proportion to itself
    // and to the discount rate.
    CompTermPtr decay = Mul(Neg(Ref(df)), Ref(rate));
    // Starts at 1, or at 1 / beta at the end of the period, where the decay is divided by beta as
    // well. With rate 0.1 and dt 0.5 beta is 1.05, and one Euler step takes df from 0.9524 to
    // 0.9070, which is another division by 1.05. beta may be referred to here although its
    // expression is set later.
    CompTermPtr discount =
        end_ ? CompTerm::New<IntegTerm>(Div(std::move(decay), Ref(*beta)), Div(One(), Ref(*beta)))
             : CompTerm::New<IntegTerm>(std::move(decay), One());
    df.SetRawExpr(TermExprOf(discount));
    stream.SetRawExpr(TermExprOf(operands_[0]));
    rate.SetRawExpr(TermExprOf(operands_[1]));
    factor.SetRawExpr(TermExprOf(operands_[3]));
    // Sums the discounted stream from the init operand on; like df, it is an integral that makes
    // its own hidden units when resolved.
    accum.SetRawExpr(TermExprOf(CompTerm::New<IntegTerm>(Mul(Ref(stream), Ref(df)), operands_[2])));
    if (beta) beta->SetRawExpr(TermExprOf(Add(One(), Mul(Ref(rate), Ref(dt)))));
    // Adds the payment of the current step, which the integral has not yet taken in. At the start
    // accum is the init and df is 1 or 1 / beta, so this agrees with the formula in GetInitial.
    value.SetRawExpr(
        TermExprOf(Mul(Add(Ref(accum), Mul(Mul(Ref(dt), Ref(stream)), Ref(df))), Ref(factor))));
    // Receives the initial twin of accum, not accum itself, beside the current units; df and beta
    // are not handed over.
    result.SetRawExpr(X::CompExpr::New<X::NpvExpr>(
        end_, std::vector<CompUnit*>{&value, &stream, &rate, accum.Initial(), &factor, &dt}));
    unit.Inputs().Add(result);
    // The reader refers to the result unit, not to the value unit that it wraps.
    return Ref(result);
}

std::string NpvTerm::ToString() const {
    return std::string(end_ ? "npve(" : "npv(") + TextOf(operands_[0]) + ", " +
           TextOf(operands_[1]) + ", " + TextOf(operands_[2]) + ", " + TextOf(operands_[3]) + ")";
}

std::int64_t NpvTerm::PeekNextNumber(bool endOfPeriod) noexcept {
    return (endOfPeriod ? npveCounter : npvCounter).load(std::memory_order_relaxed);
}

// ---- pipes ------------------------------------------------------------------------------------

std::shared_ptr<const PipeTerm> PipeTerm::From(const CompTermList& items) {
    // Flattens nested pipes in order: a, (b :+: c), d becomes a, b, c, d. One level is enough for
    // pipes made here, since their items already hold no pipe. A null item fails the cast and is
    // kept.
    CompTermList out;
    for (const auto& item : items) {
        if (const auto* pipe = dynamic_cast<const PipeTerm*>(item.get())) {
            for (const auto& inner : pipe->items_) out.push_back(inner);
        } else {
            out.push_back(item);
        }
    }
    return New<PipeTerm>(std::move(out));
}

std::string PipeTerm::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += " :+: ";
        out += TextOf(items_[i]);
    }
    return out;
}

// ---- conveyors ----------------------------------------------------------------------------------

ConveyerTerm::ConveyerTerm(Key, CompTermPtr inflow, CompTermPtr transit, CompTermPtr decay,
                           CompTermPtr capacity, CompTermPtr init)
    : inflow_(std::move(inflow)),
      transit_(std::move(transit)),
      decay_(std::move(decay)),
      capacity_(std::move(capacity)),
      init_(std::move(init)) {}

// Supplies no decay, unlimited capacity and an empty start as real literals. None of the five
// operands is then null by default, so the text form lists all five.
ConveyerTerm::ConveyerTerm(Key key, CompTermPtr inflow, CompTermPtr transit)
    : ConveyerTerm(key, std::move(inflow), std::move(transit), Dbl(0.0),
                   Dbl(std::numeric_limits<double>::infinity()), Dbl(0.0)) {}

std::string ConveyerTerm::ToString() const {
    const CompTermPtr operands[] = {inflow_, transit_, decay_, capacity_, init_};
    // Finds the last operand present, but never stops before the transit time. Trailing absent
    // operands are left out, while one absent in the middle is still printed to keep the
    // positions: with only the capacity given, four operands appear.
    std::size_t last = 1;
    for (std::size_t i = 2; i < 5; ++i)
        if (operands[i]) last = i;
    std::string out = "conveyor (";
    for (std::size_t i = 0; i <= last; ++i) out += (i ? ", " : "") + TextOf(operands[i]);
    return out + ")";
}

// ---- flows
// ---------------------------------------------------------------------------------------

namespace {
// Indexed by the numeric value of ConveyerFlow, so the order here must follow that enumeration.
// The names serve both FlowTerm and FlowTransform.
const char* const flowNames[] = {"outflow", "overflow", "leakflow"};
const char* FlowName(ConveyerFlow flow) {
    return flowNames[static_cast<int>(flow)];
}
}  // namespace

TermKind FlowTerm::Kind() const noexcept {
    switch (flow_) {
        case ConveyerFlow::Outflow:
            return TermKind::Outflow;
        case ConveyerFlow::Overflow:
            return TermKind::Overflow;
        case ConveyerFlow::LeakageFlow:
            // Leaves the switch for the return after it, so every path yields a kind without a
            // default label.
            break;
    }
    return TermKind::LeakageFlow;
}

CompTermPtr FlowTerm::GetInitial(CompUnit& unit) const {
    // The initial form reads the twin of the flow unit, and the twin, not the flow unit, becomes
    // the reader's input.
    CompUnit* twin = flowUnit_->Initial();
    unit.Inputs().Add(*twin);
    // The result is again a FlowTerm, not a Ref, because the flow has to be read through the
    // evaluator of the resolved conveyor operand.
    return New<FlowTerm>(flow_, conveyer_->GetInitial(unit), twin);
}

CompTermPtr FlowTerm::GetResolvent(CompUnit& unit) const {
    unit.Inputs().Add(*flowUnit_);
    return New<FlowTerm>(flow_, conveyer_->GetResolvent(unit), flowUnit_);
}

Computations::Types::CompTypePtr FlowTerm::GetType() const {
    const auto signal = conveyer_->GetSignal();
    // A flow is a number only when its operand really is a conveyor; a null type fails the cast
    // too and gives the error type.
    if (dynamic_cast<const C::Types::ConveyerType*>(signal.Type.get()))
        return CompType::DiscreteDouble();
    return C::Types::InstructionType::Error();
}

CompSignal FlowTerm::GetSignal() const {
    return CompSignal(GetType(), CompDimension::Undefined());
}

TranslationSim FlowTerm::GetTranslation(const TranslationLookup&) const {
    // Thrown whatever the operand, so a flow has a value only through MakeEvaluator.
    throw Translations::TranslationException(
        "The conveyor function is not supported in the Equation Interpreter. Use the Equation "
        "Compiler version!");
}

std::string FlowTerm::ToString() const {
    return std::string(FlowName(flow_)) + " (" + TextOf(conveyer_) + ")";
}

namespace {
// The flow read through the conveyor operand's evaluator.
class FlowEvaluator final : public Generators::ScalarEvaluator {
public:
    FlowEvaluator(std::shared_ptr<const Generators::ConveyerEvaluator> conveyer, ConveyerFlow flow)
        : conveyer_(std::move(conveyer)), flow_(flow) {}
    Generators::CodeExpressionPtr EvaluateDouble() const override {
        switch (flow_) {
            case ConveyerFlow::Outflow:
                return conveyer_->EvaluateOutflow();
            case ConveyerFlow::Overflow:
                return conveyer_->EvaluateOverflow();
            case ConveyerFlow::LeakageFlow:
                break;
        }
        return conveyer_->EvaluateLeakageFlow();
    }
    Generators::CodeExpressionPtr EvaluateInteger() const override {
        // Both this and the Boolean form convert the double expression, so the choice of flow is
        // made in one place.
        return Generators::ScalarConvert::ToInteger(EvaluateDouble());
    }
    Generators::CodeExpressionPtr EvaluateBoolean() const override {
        return Generators::ScalarConvert::ToBoolean(EvaluateDouble());
    }

private:
    std::shared_ptr<const Generators::ConveyerEvaluator> conveyer_;
    ConveyerFlow flow_;
};
}  // namespace

Generators::CompEvaluatorPtr FlowTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    // The index is passed on to the conveyor operand, so an indexed flow reads the matching
    // conveyor element.
    auto e = index ? conveyer_->GetEvaluator(*index) : conveyer_->GetEvaluator();
    return std::make_shared<FlowEvaluator>(Generators::Cast<Generators::ConveyerEvaluator>(e),
                                           flow_);
}

// ---- transforms ---------------------------------------------------------------------------------

const FlowTransform& FlowTransform::Of(ConveyerFlow flow) {
    // One shared instance for each flow, built on the first call and alive until the program ends,
    // so callers may keep the reference.
    static const FlowTransform outflow(ConveyerFlow::Outflow);
    static const FlowTransform overflow(ConveyerFlow::Overflow);
    static const FlowTransform leakage(ConveyerFlow::LeakageFlow);
    switch (flow) {
        case ConveyerFlow::Outflow:
            return outflow;
        case ConveyerFlow::Overflow:
            return overflow;
        case ConveyerFlow::LeakageFlow:
            break;
    }
    return leakage;
}

std::string FlowTransform::ToString() const {
    return FlowName(flow_);
}

// Null means that the transform does not apply: the signal is no conveyor, its type names no
// conveyor unit, or that unit has no descriptor.
CompTermPtr FlowTransform::Transform(const CompSignal& signal, CompUnit& argument) const {
    const auto* type = dynamic_cast<const C::Types::ConveyerType*>(signal.Type.get());
    if (type == nullptr || type->Conveyer() == nullptr) return nullptr;
    auto descr = X::ConveyerDescriptor::Of(*type->Conveyer());
    if (!descr) return nullptr;
    // The flow unit comes from the conveyor's own descriptor, while the term refers to the
    // argument unit; FlowTerm adds the flow to the reader's inputs when it is resolved.
    CompUnit* flow = descr->RequestFlow(flow_);
    return CompTerm::New<FlowTerm>(flow_, Ref(argument), flow);
}

std::string TransformTerm::ToString() const {
    return transform_->ToString() + " (" + TextOf(argument_) + ")";
}

// ---- resolution through the descriptors -------------------------------------------------------

CompTermPtr PipeTerm::GetInitial(CompUnit& unit) const {
    // Differs from the running form only in the last flag, which tells the descriptor to work for
    // the initial phase.
    auto d = X::PipeDescriptor::From(unit, items_, true);
    CompUnit* result = d->Result();
    unit.Inputs().Add(*result);
    return Ref(*result);
}
CompTermPtr PipeTerm::GetResolvent(CompUnit& unit) const {
    auto d = X::PipeDescriptor::From(unit, items_, false);
    CompUnit* result = d->Result();
    unit.Inputs().Add(*result);
    return Ref(*result);
}

CompTermPtr ConveyerTerm::GetInitial(CompUnit& unit) const {
    return Resolve(unit, true);
}
CompTermPtr ConveyerTerm::GetResolvent(CompUnit& unit) const {
    return Resolve(unit, false);
}
CompTermPtr ConveyerTerm::Resolve(CompUnit& unit, bool initial) const {
    // The init operand is wrapped in an InitTerm in both phases, so the running form also asks for
    // an initial value; an absent one stays null.
    CompTermPtr init = init_ ? CompTerm::New<InitTerm>(init_) : nullptr;
    // The operand list is positional and follows the constructor: inflow, transit, decay,
    // capacity, init.
    auto d =
        X::ConveyerDescriptor::From(unit, {inflow_, transit_, decay_, capacity_, init}, initial);
    CompUnit* value = d->Conveyer();
    unit.Inputs().Add(*value);
    return Ref(*value);
}

CompTermPtr TransformTerm::GetInitial(CompUnit& unit) const {
    // The descriptor gets the transform together with the unresolved argument; the reader then
    // depends on its result unit, as with pipes.
    auto d = X::TransformDescriptor::From(unit, *transform_, argument_, true);
    CompUnit* result = d->Result();
    unit.Inputs().Add(*result);
    return Ref(*result);
}
CompTermPtr TransformTerm::GetResolvent(CompUnit& unit) const {
    auto d = X::TransformDescriptor::From(unit, *transform_, argument_, false);
    CompUnit* result = d->Result();
    unit.Inputs().Add(*result);
    return Ref(*result);
}

}  // namespace Corvanta::Lang::Terms
