#pragma once
// The language's negation, conjunction, disjunction and comparisons, over
// translations (TranslationOperators) and over options
// (TranslationOptionOperators).  A comparison works in the string family
// when either operand is a string (Equal, NotEqual only), else in the
// double family when either is a double, else in the int family; the left
// operand is converted first.
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationOperators {

Translation Not(const Translation& t);
// y is translated (run) only where t leaves the result open.
SimulationOf<Translation> And(const Translation& t, SimulationOf<Translation> y);
SimulationOf<Translation> Or(const Translation& t, SimulationOf<Translation> y);
Translation Equal(const Translation& a, const Translation& b);
Translation NotEqual(const Translation& a, const Translation& b);
Translation Less(const Translation& a, const Translation& b);
Translation Greater(const Translation& a, const Translation& b);
Translation LessOrEqual(const Translation& a, const Translation& b);
Translation GreaterOrEqual(const Translation& a, const Translation& b);

}  // namespace TranslationOperators

namespace TranslationOptionOperators {

TranslationOption Not(const TranslationOption& t);
// A missing right operand counts as false.
SimulationOf<TranslationOption> And(const TranslationOption& x, SimulationOf<TranslationOption> y);
SimulationOf<TranslationOption> Or(const TranslationOption& x, SimulationOf<TranslationOption> y);
TranslationOption Equal(const TranslationOption& a, const TranslationOption& b);
TranslationOption NotEqual(const TranslationOption& a, const TranslationOption& b);
TranslationOption Less(const TranslationOption& a, const TranslationOption& b);
TranslationOption Greater(const TranslationOption& a, const TranslationOption& b);
TranslationOption LessOrEqual(const TranslationOption& a, const TranslationOption& b);
TranslationOption GreaterOrEqual(const TranslationOption& a, const TranslationOption& b);

}  // namespace TranslationOptionOperators

}  // namespace Corvanta::Lang::Translations
