#pragma once
// The integral, the smoothing of order n and the exponential delay of order
// n over translated arguments.  The derivative (the input) arrives deferred,
// as a simulation that yields its translation in a run: it is translated
// once per run, the first time the kernel forces it, and may therefore
// refer to the value being built.
#include <cstdint>

#include "translation/values/TranslationTypes.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

// A simulation that yields a value of DynamicsOf<double> items.
using DeferredValue = SimulationOf<TranslationValue>;

// Items are DynamicsOf<double>; "Expected to see a scalar item." for an
// array initial value (at once) or an array derivative (when first run).
TranslationValue integ(DeferredValue diff, const TranslationValue& init);
// n below 1 is the kernel's index-out-of-range error, at once.
TranslationValue smoothN(DeferredValue input, DeferredValue delayTime, std::int32_t n,
                         const TranslationValue& init);
TranslationValue delayN(DeferredValue input, const TranslationValue& delayTime, std::int32_t n,
                        const TranslationValue& init);

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
