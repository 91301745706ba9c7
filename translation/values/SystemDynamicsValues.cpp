#include "translation/values/SystemDynamicsValues.h"

#include <memory>
#include <mutex>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

namespace {

namespace Z = Simulation::Zelmora;

// The deferred argument as the dynamics that the kernel receives lazily:
// its translation, taken as an item, memoised for the run, then evaluated
// at each point.
Z::SD::LazyDynamics Adapt(DeferredValue a) {
    return [a = std::move(a)]() -> DynamicsOf<double> {
        auto item = Z::SimulationModule::Map(
            [](TranslationValue v) { return toItemAs<DynamicsOf<double>>(v); }, a);
        auto memo = Z::SimulationModule::Memo(std::move(item));
        return DynamicsOf<double>([memo](const Z::Point& p) {
            const DynamicsOf<double> d = memo(*p.Run);
            return d(p);
        });
    };
}

// The order of a chain of stages: below 1 there is no first stage to index.
// The kernel refuses it with an error of its own; the language reports it
// as an index out of range, before anything is built.
void CheckOrder(std::int32_t n) {
    if (n < 1) throw Corvanta::Base::IndexOutOfRangeException();
}

}  // namespace

TranslationValue integ(DeferredValue diff, const TranslationValue& init) {
    auto derivative = Adapt(std::move(diff));
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    return TranslationValue::NewTranslationItem(Z::SD::Integ(std::move(derivative), i));
}

TranslationValue smoothN(DeferredValue input, DeferredValue delayTime, std::int32_t n,
                         const TranslationValue& init) {
    auto in = Adapt(std::move(input));
    auto dt = Adapt(std::move(delayTime));
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    CheckOrder(n);
    return TranslationValue::NewTranslationItem(Z::SD::SmoothNI(std::move(in), std::move(dt), n, i));
}

TranslationValue delayN(DeferredValue input, const TranslationValue& delayTime, std::int32_t n,
                        const TranslationValue& init) {
    auto in = Adapt(std::move(input));
    const auto& dt = toItemAs<DynamicsOf<double>>(delayTime);
    const auto& i = toItemAs<DynamicsOf<double>>(init);
    CheckOrder(n);
    return TranslationValue::NewTranslationItem(Z::SD::DelayNI(std::move(in), dt, n, i));
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
