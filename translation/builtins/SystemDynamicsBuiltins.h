#pragma once
// The integral, the smoothing and the delay of order n, the stepwise table
// and the application of a table.  Lazy arguments (derivative, input, the
// averaging time of a smoothing) are translated once per run, at their
// first use.
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/Simulation.Zelmora/Table.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

Translation Integ(SimulationOf<Translation> derivative, const Translation& init);
Translation SmoothN(SimulationOf<Translation> input, SimulationOf<Translation> delayTime, std::int32_t n,
                    const Translation& init);
Translation DelayN(SimulationOf<Translation> input, const Translation& delayTime, std::int32_t n,
                   const Translation& init);
Translation StepwiseTable(const Translation& t);
Translation Apply(const Translation& f, const std::vector<Translation>& arguments);

}  // namespace TranslationModule

namespace TranslationOptionModule {

// An absent initial value gives None; an absent derivative integrates 0.0.
TranslationOption Integ(SimulationOf<TranslationOption> derivative, const TranslationOption& init);
// An averaging time that turns out absent in the run fails at its first use
// (a time of 0.0 would divide by zero).
TranslationOption SmoothN(SimulationOf<TranslationOption> input, SimulationOf<TranslationOption> delayTime,
                          std::int32_t n, const TranslationOption& init);
TranslationOption DelayN(SimulationOf<TranslationOption> input, const TranslationOption& delayTime, std::int32_t n,
                         const TranslationOption& init);
TranslationOption Table(std::shared_ptr<const Simulation::Zelmora::Table> table);
TranslationOption StepwiseTable(const TranslationOption& t);
TranslationOption Apply(const TranslationOption& f, const std::vector<TranslationOption>& arguments);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
