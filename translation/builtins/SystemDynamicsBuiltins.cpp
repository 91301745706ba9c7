/*
 * Builds the values of integrals, smoothings and delays, and makes and applies lookup tables. The
 * functions in TranslationModule work on translations that are present and turn quantities into
 * dynamics of doubles; their namesakes in TranslationOptionModule first settle what absence means,
 * then delegate to them. Arguments that come as simulations stay unevaluated until the run, while
 * plain ones are converted during the call.
 */
#include "translation/builtins/SystemDynamicsBuiltins.h"

#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/EnumerationsAndLookups.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/SystemDynamicsValues.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace Z = Simulation::Zelmora;
namespace TC = TranslationCompModule;
namespace TV = TranslationValueModule;

TranslationValue AsDynamics(const Translation& t) {
    const TranslationComp d = ToDouble(t);
    return TC::toDynamics(d);
}

// Only maps the conversion over the simulation and does not run it. A derivative may read the very
// integral being built; demanding it here would re-enter an entry still being translated and end
// in the cycle error.
TV::DeferredValue Lazy(SimulationOf<Translation> a) {
    return Z::SimulationModule::Map([](Translation t) { return AsDynamics(t); }, std::move(a));
}

// The dynamics and double labels are fixed here, not derived from v, so pass only a value that
// really is a dynamics of doubles.
Translation DoubleResult(TranslationValue v) {
    return Translation::NewDoubleTranslation(TranslationComp::New(CompKind::Dynamics, ValueType::Double, std::move(v)));
}

}  // namespace

Translation Integ(SimulationOf<Translation> derivative, const Translation& init) {
    // Converted before the derivative is wrapped, so an initial value of the wrong kind fails in
    // this call, not later in the run.
    const TranslationValue i = AsDynamics(init);
    return DoubleResult(TV::integ(Lazy(std::move(derivative)), i));
}

Translation SmoothN(SimulationOf<Translation> input, SimulationOf<Translation> delayTime, std::int32_t n,
                    const Translation& init) {
    const TranslationValue i = AsDynamics(init);
    return DoubleResult(TV::smoothN(Lazy(std::move(input)), Lazy(std::move(delayTime)), n, i));
}

Translation DelayN(SimulationOf<Translation> input, const Translation& delayTime, std::int32_t n,
                   const Translation& init) {
    // Unlike the averaging time of SmoothN, the delay time is converted at once, so it has to be
    // translated already and cannot refer to the delay's own result.
    const TranslationValue dt = AsDynamics(delayTime);
    const TranslationValue i = AsDynamics(init);
    return DoubleResult(TV::delayN(Lazy(std::move(input)), dt, n, i));
}

Translation StepwiseTable(const Translation& t) {
    const LookupTranslation& l = ToLookup(t);
    const TranslationValue& tables = LookupTranslationModule::toTable(l);
    const Item& table = TV::toItem(tables);
    // The same table item goes in under another case of the lookup; only the case tells a stepwise
    // table from an ordinary one.
    return Translation::NewLookupTranslation(
        LookupTranslation::NewStepwiseTableTranslation(TranslationValue::NewTranslationItem(table)));
}

Translation Apply(const Translation& f, const std::vector<Translation>& arguments) {
    if (!f.IsLookupTranslation()) ThrowTranslation("Expected to see a function.");
    // Checked after the kind of f, so a non-function given two arguments is reported as not being
    // a function. Passing this check also makes front() below valid.
    if (arguments.size() != 1) ThrowTranslation("Expected one argument only.");
    const TranslationComp x = ToDouble(arguments.front());
    return Translation::NewDoubleTranslation(LookupTranslationModule::apply(f.Lookup(), x));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

namespace {

const Translation& Zero() {
    static const Translation zero = Get(FromDouble(0.0));
    return zero;
}

}  // namespace

TranslationOption Integ(SimulationOf<TranslationOption> derivative, const TranslationOption& init) {
    // Absence of init is known now and can become None. Absence of the derivative shows only in
    // the run, when the result already exists, so it falls back to zero: an integral starting at 5
    // then stays at 5.
    if (!init.IsSomeTranslation()) return None();
    return TranslationOption::NewSomeTranslation(
        TranslationModule::Integ(Defaulting(std::move(derivative), Zero()), init.Item()));
}

TranslationOption SmoothN(SimulationOf<TranslationOption> input, SimulationOf<TranslationOption> delayTime,
                          std::int32_t n, const TranslationOption& init) {
    if (!init.IsSomeTranslation()) return None();
    auto time = Simulation::Zelmora::SimulationModule::Map(
        [](TranslationOption o) -> Translation {
            // Thrown inside the mapped simulation, since by then the call has returned its option
            // and None is no longer possible.
            if (!o.IsSomeTranslation()) ThrowTranslation("SmoothN has no averaging time.");
            return o.Item();
        },
        std::move(delayTime));
    return TranslationOption::NewSomeTranslation(
        TranslationModule::SmoothN(Defaulting(std::move(input), Zero()), std::move(time), n, init.Item()));
}

TranslationOption DelayN(SimulationOf<TranslationOption> input, const TranslationOption& delayTime, std::int32_t n,
                         const TranslationOption& init) {
    // Both are plain options needed at once, so either one missing gives None; a missing input
    // counts as 0.0 instead.
    if (!delayTime.IsSomeTranslation() || !init.IsSomeTranslation()) return None();
    return TranslationOption::NewSomeTranslation(
        TranslationModule::DelayN(Defaulting(std::move(input), Zero()), delayTime.Item(), n, init.Item()));
}

TranslationOption Table(std::shared_ptr<const Simulation::Zelmora::Table> table) {
    return TranslationOption::NewSomeTranslation(Translation::NewLookupTranslation(
        LookupTranslation::NewTableTranslation(TranslationValue::NewTranslationItem(std::move(table)))));
}

TranslationOption StepwiseTable(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::StepwiseTable(x); }, t);
}

TranslationOption Apply(const TranslationOption& f, const std::vector<TranslationOption>& arguments) {
    // Decided before the arguments are looked at: an absent function with two arguments gives
    // None, not the argument count error.
    if (!f.IsSomeTranslation()) return None();
    return LiftArray([&f](const std::vector<Translation>& xs) { return TranslationModule::Apply(f.Item(), xs); },
                     arguments);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
