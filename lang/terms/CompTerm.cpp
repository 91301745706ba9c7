/*
 * Builds new term trees from existing ones, keeps one shared instance of the terms that need no
 * operands, and supplies the default behaviour of the root and recipe classes. The builders only
 * compose nodes: nothing is evaluated here, so time, step and operands are read when the finished
 * tree is resolved and run. Terms that wrap init or result resolve later against a unit: init
 * switches to the operand's initial form, while result makes a hidden unit, records it as an input
 * and returns a reference to it. The state shared by the process is the lazily built term set and
 * the counter that numbers result spaces.
 */
#include "lang/terms/CompTerm.h"

#include <functional>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/BlockTerms.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/EntityTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "lang/terms/RandomTerms.h"
#include "lang/terms/StatisticsTerms.h"

namespace Corvanta::Lang::Terms {

namespace {
// Numbers the result spaces across the whole process, starting at 1. Relaxed atomic access is
// enough because only the uniqueness of the number matters; no other data is published through it.
std::atomic<std::int64_t> resultCounter{1};

CompTermPtr Dbl(double x) {
    return CompTerm::New<DoubleTerm>(x);
}
CompTermPtr Int(std::int32_t x) {
    return CompTerm::New<IntegerTerm>(x);
}
// The four arithmetic helpers differ only in the operator code they pass, 0 to 3, which must stay
// in step with the codes that OperatorTerm expects.
CompTermPtr Add(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 0);
}
CompTermPtr Sub(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 1);
}
CompTermPtr Mul(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 2);
}
CompTermPtr Div(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::NumericDi(std::move(a), std::move(b), 3);
}
// Relations have their own numbering: 4 is passed for greater and 2 for less, unrelated to the
// arithmetic codes above.
CompTermPtr Gt(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::Relation(std::move(a), 4, std::move(b));
}
CompTermPtr Lt(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::Relation(std::move(a), 2, std::move(b));
}
CompTermPtr AndAlso(CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::LogicalDi(std::move(a), std::move(b), 0);
}
CompTermPtr If(CompTermPtr c, CompTermPtr a, CompTermPtr b) {
    return OperatorTerm::InlineCondition(std::move(c), std::move(a), std::move(b));
}
CompTermPtr Discrete(CompTermPtr x) {
    return CompTerm::New<DiscreteTerm>(std::move(x));
}
CompTermPtr Const(CompTermPtr x) {
    return CompTerm::New<ConstantTerm>(std::move(x));
}
// time + dt / 2.0
CompTermPtr MidStep() {
    // Comparing the middle of a step with a threshold keeps the switch on the intended grid point
    // despite rounding in the time. With dt 0.1 and threshold 1, a time computed as 0.9999999
    // gives about 1.05 and has passed it, while 0.9 gives 0.95 and has not.
    return Add(CompTerm::TimeTerm(), Div(CompTerm::DTime(), Dbl(2.0)));
}
CompTermPtr MidStepBefore() {
    return Sub(CompTerm::TimeTerm(), Div(CompTerm::DTime(), Dbl(2.0)));
}

struct SharedTerms {
    CompTermPtr startTime, stopTime, time, dt, dtMin, dtMax, pi, yes, no, runIndex, runCount,
        terminate, identity, emptyStream, emptySignal, emptyIntSampling, emptyDoubleSampling,
        emptyIntTiming, emptyDoubleTiming;
};

CompTermPtr Predefined(std::string_view name) {
    return CompTerm::New<PredefinedVariableTerm>(Names::NamePathPtr(), std::string(name));
}

const SharedTerms& Shared() {
    namespace N = Computations::CompUnitNames;
    // The first call builds the whole set, and C++ guarantees that concurrent first callers wait
    // for it. The initialiser must not reach Shared() again, for instance through CompTerm::Pi(),
    // because re-entering a static's initialisation is undefined; hence the terms are made here
    // directly. The accessors return references into this object, which stay valid until static
    // destruction.
    static const SharedTerms shared = [] {
        SharedTerms s;
        s.startTime = Predefined(N::StartTime);
        s.stopTime = Predefined(N::StopTime);
        s.time = CompTerm::New<Terms::TimeTerm>();
        s.dt = Predefined(N::DTime);
        s.dtMin = Predefined(N::DTimeMin);
        s.dtMax = Predefined(N::DTimeMax);
        s.pi = CompTerm::New<DoubleTerm>(3.141592653589793);
        s.yes = CompTerm::New<BooleanTerm>(true);
        s.no = CompTerm::New<BooleanTerm>(false);
        s.runIndex = CompTerm::New<Terms::RunIndexTerm>();
        s.runCount = CompTerm::New<Terms::RunCountTerm>();
        s.terminate = BlockTerm::Make(BlockKind::Terminate);
        s.identity = BlockTerm::Make(BlockKind::Identity);
        s.emptyStream = EventTerm::Make(EventKind::EmptyStream);
        s.emptySignal = EventTerm::Make(EventKind::EmptySignal);
        s.emptyIntSampling = CompTerm::New<EmptyStatisticsTerm>(StatisticsKind::IntegerSampling);
        s.emptyDoubleSampling = CompTerm::New<EmptyStatisticsTerm>(StatisticsKind::DoubleSampling);
        s.emptyIntTiming = CompTerm::New<EmptyStatisticsTerm>(StatisticsKind::IntegerTiming);
        s.emptyDoubleTiming = CompTerm::New<EmptyStatisticsTerm>(StatisticsKind::DoubleTiming);
        return s;
    }();
    return shared;
}

// The space "(result-N)" with its unit "(value)", read by the unit.
CompUnit& NewResultUnit(CompUnit& unit) {
    // Each call takes a fresh number, so resolving the same term twice gives two separate spaces.
    const std::int64_t n = Detail::Next(resultCounter);
    auto space = std::make_shared<Computations::AppendantSpace>(
        unit.SpacePtr(), "(result-" + Base::FormatInt(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    // Records the dependency on the requesting unit; the reference term returned by the callers is
    // built separately from this link.
    unit.Inputs().Add(value);
    return value;
}
}  // namespace

// Hashes the address, which agrees with the default identity comparison. A class that overrides
// Equals to compare values must override this too, or equal terms would hash differently.
std::size_t CompTerm::GetHashCode() const noexcept {
    return std::hash<const void*>()(this);
}

CompTermPtr CompTerm::ToResultTerm() const {
    return New<ResultTerm>(Self());
}

// ---- shared terms -------------------------------------------------------------------

const CompTermPtr& CompTerm::StartTime() {
    return Shared().startTime;
}
const CompTermPtr& CompTerm::StopTime() {
    return Shared().stopTime;
}
const CompTermPtr& CompTerm::TimeTerm() {
    return Shared().time;
}
const CompTermPtr& CompTerm::DTime() {
    return Shared().dt;
}
const CompTermPtr& CompTerm::DTimeMin() {
    return Shared().dtMin;
}
const CompTermPtr& CompTerm::DTimeMax() {
    return Shared().dtMax;
}
const CompTermPtr& CompTerm::Pi() {
    return Shared().pi;
}
const CompTermPtr& CompTerm::True() {
    return Shared().yes;
}
const CompTermPtr& CompTerm::False() {
    return Shared().no;
}
const CompTermPtr& CompTerm::RunIndexTerm() {
    return Shared().runIndex;
}
const CompTermPtr& CompTerm::RunCountTerm() {
    return Shared().runCount;
}
const CompTermPtr& CompTerm::TerminateBlock() {
    return Shared().terminate;
}
const CompTermPtr& CompTerm::IdentityBlock() {
    return Shared().identity;
}
const CompTermPtr& CompTerm::EmptyStream() {
    return Shared().emptyStream;
}
const CompTermPtr& CompTerm::EmptySignal() {
    return Shared().emptySignal;
}
const CompTermPtr& CompTerm::EmptyIntegerSamplingStats() {
    return Shared().emptyIntSampling;
}
const CompTermPtr& CompTerm::EmptyDoubleSamplingStats() {
    return Shared().emptyDoubleSampling;
}
const CompTermPtr& CompTerm::EmptyIntegerTimingStats() {
    return Shared().emptyIntTiming;
}
const CompTermPtr& CompTerm::EmptyDoubleTimingStats() {
    return Shared().emptyDoubleTiming;
}

// ---- builders -------------------------------------------------------------------------

CompTermList CompTerm::Init(const CompTermList& terms) {
    // Keeps length and order, so operand positions still match; an empty list gives an empty list.
    CompTermList out;
    out.reserve(terms.size());
    for (const auto& t : terms) out.push_back(New<InitTerm>(t));
    return out;
}

// The new height already applies at t0 itself. With t0 = 5 and dt = 1, time 4 tests 4.5 > 5 and
// gives 0, while time 5 tests 5.5 > 5 and gives the height.
CompTermPtr CompTerm::Step(const CompTermPtr& height, const CompTermPtr& t0) {
    return Discrete(If(Gt(MidStep(), t0), height, Dbl(0.0)));
}

// Includes the start and excludes the end. With start 2, width 3 and dt 1 the value is 1 at times
// 2, 3 and 4; at time 5 the test 5.5 < 5 fails and it returns to 0.
CompTermPtr CompTerm::Pulse(const CompTermPtr& start, const CompTermPtr& width) {
    auto after = Gt(MidStep(), start);
    auto before = Lt(MidStep(), Add(start, width));
    return Discrete(If(AndAlso(std::move(after), std::move(before)), Dbl(1.0), Dbl(0.0)));
}

// Repeats the pulse by moving its start forward by a multiple of the interval and reusing the
// two-operand form. Up to the start, or when the interval is zero or negative, the shift is 0 and
// what remains is the single pulse.
CompTermPtr CompTerm::Pulse(const CompTermPtr& start, const CompTermPtr& width,
                            const CompTermPtr& interval) {
    auto positive = Gt(interval, Dbl(0.0));
    auto started = Gt(TimeTerm(), start);
    auto periods = OperatorTerm::NumericMono(4, Div(Sub(TimeTerm(), start), interval));
    auto shift = If(AndAlso(std::move(positive), std::move(started)),
                    Mul(std::move(periods), interval), Dbl(0.0));
    return Pulse(Add(start, std::move(shift)), width);
}

// Rises linearly from start and then holds the value reached at end. With slope 2, start 1, end 4
// and dt 1, time 3 gives 2 * (3 - 1) = 4, time 4 gives 6, and at time 5 the test 4.5 < 4 fails, so
// the value stays 2 * (4 - 1) = 6.
CompTermPtr CompTerm::Ramp(const CompTermPtr& slope, const CompTermPtr& start,
                           const CompTermPtr& end) {
    auto rising = If(Lt(MidStepBefore(), end), Mul(slope, Sub(TimeTerm(), start)),
                     Mul(slope, Sub(end, start)));
    return Discrete(If(Gt(MidStep(), start), std::move(rising), Int(0)));
}

// Extrapolates the relative gap between x and its smoothed value m over the horizon h. With x =
// 110, m = 100, a = 5 and h = 10 the rate is 0.1 / 5 = 0.02, giving 110 * (1 + 0.2) = 132. When m
// equals x the result is x; both m and a are divisors and must not be zero.
CompTermPtr CompTerm::Forecast(const CompTermPtr& x, const CompTermPtr& a, const CompTermPtr& h) {
    auto m = New<SmoothNTerm>(x, a, New<InitTerm>(x), 1);
    return Mul(x, Add(Int(1), Mul(Div(Sub(Div(x, m), Int(1)), a), h)));
}

CompTermPtr CompTerm::Trend(const CompTermPtr& x, const CompTermPtr& a, const CompTermPtr& r) {
    // Chosen so that the trend starts at r. With x = 120, a = 2 and r = 0.1 the smoothing starts
    // from 120 / 1.2 = 100, and (120 / 100 - 1) / 2 gives back 0.1.
    auto init = Div(New<InitTerm>(x), Add(Int(1), Mul(r, New<InitTerm>(a))));
    auto m = New<SmoothNTerm>(x, a, std::move(init), 1);
    return Div(Sub(Div(x, m), Int(1)), a);
}

// The angle is 2 * pi * time / period, so a full turn takes one period: with period 8, time 2
// gives pi / 2. The phase counts from time 0, not from the start time of the run.
CompTermPtr CompTerm::SinWave(const CompTermPtr& amplitude, const CompTermPtr& period) {
    return Mul(amplitude,
               OperatorTerm::NumericMono(7, Div(Mul(Mul(Dbl(2.0), Pi()), TimeTerm()), period)));
}

CompTermPtr CompTerm::CosWave(const CompTermPtr& amplitude, const CompTermPtr& period) {
    return Mul(amplitude,
               OperatorTerm::NumericMono(8, Div(Mul(Mul(Dbl(2.0), Pi()), TimeTerm()), period)));
}

CompTermPtr CompTerm::SelectBlock(const CompTermPtr& c, const CompTermPtr& b1,
                                  const CompTermPtr& b2) {
    // Each branch gets its own barrier, even if b1 and b2 are the same term, so the two chains
    // resolve in separate hidden spaces. The condition is passed without one.
    auto y = New<TransactBarrierTerm>(b1);
    auto z = New<TransactBarrierTerm>(b2);
    return BlockTerm::Make(BlockKind::Select, {c, std::move(y), std::move(z)});
}

namespace {
// Wraps each law parameter in a ConstantTerm and keeps the argument order, which RandomLawTerm
// receives as its operand order.
CompTermPtr Stream(RandomLaw law, std::initializer_list<CompTermPtr> args) {
    CompTermList operands;
    for (const auto& a : args) operands.push_back(Const(a));
    return RandomLawTerm::Make(law, RandomForm::Stream, std::move(operands));
}
}  // namespace

CompTermPtr CompTerm::RandomStream(const CompTermPtr& a, const CompTermPtr& b) {
    return Stream(RandomLaw::Random, {a, b});
}
CompTermPtr CompTerm::RandomIntStream(const CompTermPtr& a, const CompTermPtr& b) {
    return Stream(RandomLaw::RandomInt, {a, b});
}
CompTermPtr CompTerm::NormalStream(const CompTermPtr& a, const CompTermPtr& b) {
    return Stream(RandomLaw::Normal, {a, b});
}
CompTermPtr CompTerm::ErlangStream(const CompTermPtr& a, const CompTermPtr& b) {
    return Stream(RandomLaw::Erlang, {a, b});
}
CompTermPtr CompTerm::BinomialStream(const CompTermPtr& a, const CompTermPtr& b) {
    return Stream(RandomLaw::Binomial, {a, b});
}
CompTermPtr CompTerm::TriangularStream(const CompTermPtr& a, const CompTermPtr& b,
                                       const CompTermPtr& c) {
    return Stream(RandomLaw::Triangular, {a, b, c});
}

TranslationSim TranslationLookup::Arr(CompUnit&, const std::vector<CompUnit*>&) const {
    throw Base::NotSupportedException("The translation map cannot translate arrays");
}

bool TranslationLookup::HasExpr(const CompUnit& unit) const {
    return unit.Expr() != nullptr;
}

CompSignal TranslationLookup::SignalOf(const CompUnit& unit) const {
    return unit.Signal();
}

// ---- branches --------------------------------------------------------------------------

Generators::CompEvaluatorPtr CompTerm::MakeEvaluator(const Generators::CodeExpressionList*) const {
    // The message includes the term's text, so the user can see which construct was refused. The
    // index is ignored: the plain and the subscripted form fail alike.
    throw Base::NotSupportedException("The code of " + ToString() + " is not generated yet");
}
// Replaces the root's NotSupportedException: arriving here means a recipe was used before it was
// resolved, not that its construct lacks generation.
Generators::CompEvaluatorPtr PrecompiledTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    throw Base::InvalidOperationException();
}

std::optional<CompParameter> PrecompiledTerm::GetParameter() const {
    throw Base::InvalidOperationException();
}
CompSignal PrecompiledTerm::GetSignal() const {
    throw Base::InvalidOperationException();
}
TranslationSim PrecompiledTerm::GetTranslation(const TranslationLookup&) const {
    throw Base::InvalidOperationException();
}

// ---- init and result ----------------------------------------------------------------------

CompTermPtr InitTerm::GetInitial(CompUnit& unit) const {
    return term_->GetInitial(unit);
}
// Asks for the initial form even when the unit's ordinary value is being resolved; that is the
// whole effect of init. Nesting adds nothing, since init (init (x)) ends in the same GetInitial
// call on x.
CompTermPtr InitTerm::GetResolvent(CompUnit& unit) const {
    return term_->GetInitial(unit);
}
std::string InitTerm::ToString() const {
    return "init (" + TextOf(term_) + ")";
}

CompTermPtr ResultTerm::GetResolvent(CompUnit& unit) const {
    CompUnit& value = NewResultUnit(unit);
    // The operand goes into the hidden unit's expression as it stands; it is not resolved here
    // against the requesting unit.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ResultExpr>(nullptr, term_, nullptr));
    return New<ReferenceTerm>(&value);
}

// Also allocates a new result space, so resolving a term both ways uses two numbers. The hidden
// unit's expression pairs its initial twin with a result expression over init of the operand, and
// the returned reference names the hidden unit, not the twin.
CompTermPtr ResultTerm::GetInitial(CompUnit& unit) const {
    CompUnit& value = NewResultUnit(unit);
    CompUnit* twin = value.Initial();
    auto inner = Exprs::CompExpr::New<Exprs::ResultExpr>(nullptr, New<InitTerm>(term_), nullptr);
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(inner)));
    return New<ReferenceTerm>(&value);
}

std::string ResultTerm::ToString() const {
    return "result(" + TextOf(term_) + ")";
}
// Only reads the counter and reserves nothing; another thread may take the number before the
// caller acts on it.
std::int64_t ResultTerm::PeekNextNumber() noexcept {
    return resultCounter.load(std::memory_order_relaxed);
}

// ---- helpers -------------------------------------------------------------------------------

std::string TextOf(const CompTermPtr& term) {
    return term ? term->ToString() : std::string();
}

// The returned pointer shares ownership with the argument, and a null argument gives null.
CompTermPtr AsTerm(const Computations::CompTermPtr& term) {
    return std::dynamic_pointer_cast<const CompTerm>(term);
}

}  // namespace Corvanta::Lang::Terms
