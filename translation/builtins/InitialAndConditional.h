#pragma once
// The initial value, the discrete value and the conditional of the language.
// A conditional's branches arrive untranslated, as simulations that yield
// their translations, and only the chosen branch is run: at translation for
// a constant condition, once per run for a parameter or simulation one, at
// every evaluation for the kinds that change in time or per transact (then
// the result is always a double).
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

Translation Init(const Translation& t);
Translation Discrete(const Translation& t);
SimulationOf<Translation> IfThenElse(const Translation& condition, SimulationOf<Translation> thenBranch,
                                     SimulationOf<Translation> elseBranch);

}  // namespace TranslationModule

namespace TranslationOptionModule {

TranslationOption Init(const TranslationOption& o);
TranslationOption Discrete(const TranslationOption& o);
// An absent branch stands for the double constant 0.0.
SimulationOf<TranslationOption> IfThenElse(const TranslationOption& condition,
                                           SimulationOf<TranslationOption> thenBranch,
                                           SimulationOf<TranslationOption> elseBranch);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
