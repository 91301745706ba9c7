#pragma once
// The option layer: what the language's terms call with the options of
// their operands.  The conventions, written once here, are used by every
// family of built-ins: a plain operation runs its worker only when every
// operand is SomeTranslation (an array operand when each of its elements
// is), and otherwise gives NoneTranslation; a worker that gives a
// simulation of a translation gives a simulation of an option; an operand
// translated on demand defaults to the operation's constant; Init and
// Discrete keep an index.  Errors of the workers pass through unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

// The six model-wide constants (the five time translations and DT).
const Translation& Time();
const Translation& StartTime();
const Translation& StopTime();
const Translation& DT();
const Translation& RunIndex();
const Translation& RunCount();

// The range low..high of two numeric constants (doubles rounded to even).
Translation FromRange(const Translation& low, const Translation& high);

}  // namespace TranslationModule

namespace TranslationOptionModule {

const TranslationOption& None();
bool IsSome(const TranslationOption& o) noexcept;
// The translation of SomeTranslation; a general error "Expected some
// translation." otherwise.
const Translation& Get(const TranslationOption& o);
// The translation of IndexTranslation; a general error "Expected to see
// index." otherwise.
const Translation& ToIndex(const TranslationOption& o);
// Some t gives Index t; the other cases give None.
TranslationOption FromIndex(const TranslationOption& o);

TranslationOption FromBoolean(bool x);
TranslationOption FromString(std::string x);
TranslationOption FromInt(std::int32_t x);
TranslationOption FromDouble(double x);
TranslationOption FromIntSamplingStats(Simulation::Zelmora::SamplingStats<std::int32_t> x);
TranslationOption FromDoubleSamplingStats(Simulation::Zelmora::SamplingStats<double> x);
TranslationOption FromIntTimingStats(Simulation::Zelmora::TimingStats<std::int32_t> x);
TranslationOption FromDoubleTimingStats(Simulation::Zelmora::TimingStats<double> x);

TranslationOption FromRange(const TranslationOption& low, const TranslationOption& high);

const TranslationOption& Time();
const TranslationOption& StartTime();
const TranslationOption& StopTime();
const TranslationOption& DT();
const TranslationOption& RunIndex();
const TranslationOption& RunCount();

// The translations of an array operand, when every element is present.
std::optional<std::vector<Translation>> GetAll(const std::vector<TranslationOption>& os);

// Convention 1: worker(translations...) when every operand is present.
template <class W, class... O>
TranslationOption Lift(W worker, const O&... operands) {
    if (!(IsSome(operands) && ...)) return None();
    return TranslationOption::NewSomeTranslation(worker(Get(operands)...));
}

// Convention 2: the worker of an array operand.
template <class W>
TranslationOption LiftArray(W worker, const std::vector<TranslationOption>& operands) {
    auto ts = GetAll(operands);
    if (!ts) return None();
    return TranslationOption::NewSomeTranslation(worker(*ts));
}

// Convention 3: a worker that gives a simulation of a translation.
SimulationOf<TranslationOption> SomeInRun(SimulationOf<Translation> t);
SimulationOf<TranslationOption> NoneInRun();
template <class W, class... O>
SimulationOf<TranslationOption> LiftInRun(W worker, const O&... operands) {
    if (!(IsSome(operands) && ...)) return NoneInRun();
    return SomeInRun(worker(Get(operands)...));
}

// Convention 4: an operand translated on demand, defaulting to the
// operation's constant.
SimulationOf<Translation> Defaulting(SimulationOf<TranslationOption> operand, Translation constant);

// Convention 5: Index t gives Index of the worker's result, Some t gives
// Some of it, None gives None.
template <class W>
TranslationOption KeepIndex(W worker, const TranslationOption& o) {
    if (o.IsNoneTranslation()) return None();
    Translation r = worker(o.Item());
    return o.IsIndexTranslation() ? TranslationOption::NewIndexTranslation(std::move(r))
                                  : TranslationOption::NewSomeTranslation(std::move(r));
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
