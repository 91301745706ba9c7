/*
 * Declares the random functions from two macro tables, one for plain translations and one for
 * optional ones, by pasting the suffixes Param and BlockExpression onto a base name. The second
 * table stays defined after this header, because the implementation expands it again to generate
 * the option functions.
 */
#pragma once
// The eight random laws in their three forms: the plain form draws once per
// integration step (held for the step), the Param form once per run, the
// BlockExpression form at every evaluation.  Every draw comes from the
// run's generator.
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

// A row holds a name and a parenthesised parameter list. A new law needs a row here, one in the
// option table, and a law object with its definition in the implementation, where the plain
// functions are listed by hand.
#define CORVANTA_RANDOM_LAWS(X)                                                      \
    X(Random, (const Translation& minimum, const Translation& maximum))              \
    X(RandomInt, (const Translation& minimum, const Translation& maximum))           \
    X(Triangular, (const Translation& minimum, const Translation& median, const Translation& maximum)) \
    X(Normal, (const Translation& mean, const Translation& deviation))               \
    X(Exponential, (const Translation& mean))                                        \
    X(Erlang, (const Translation& beta, const Translation& m))                       \
    X(Poisson, (const Translation& mean))                                            \
    X(Binomial, (const Translation& probability, const Translation& trials))

namespace TranslationModule {
// The row for Normal yields Normal, NormalParam and NormalBlockExpression with the same
// parameters.
#define CORVANTA_DECLARE_LAW(Name, Args) \
    Translation Name Args;               \
    Translation Name##Param Args;        \
    Translation Name##BlockExpression Args;
CORVANTA_RANDOM_LAWS(CORVANTA_DECLARE_LAW)
#undef CORVANTA_DECLARE_LAW
}  // namespace TranslationModule

// The third column repeats the parameter names without types, since a definition must forward them
// and a macro cannot extract them from the declarations. Its order must follow the second column.
#define CORVANTA_RANDOM_OPTION_LAWS(X)                                                     \
    X(Random, (const TranslationOption& minimum, const TranslationOption& maximum), (minimum, maximum)) \
    X(RandomInt, (const TranslationOption& minimum, const TranslationOption& maximum), (minimum, maximum)) \
    X(Triangular, (const TranslationOption& minimum, const TranslationOption& median, const TranslationOption& maximum), \
      (minimum, median, maximum))                                                          \
    X(Normal, (const TranslationOption& mean, const TranslationOption& deviation), (mean, deviation)) \
    X(Exponential, (const TranslationOption& mean), (mean))                                \
    X(Erlang, (const TranslationOption& beta, const TranslationOption& m), (beta, m))      \
    X(Poisson, (const TranslationOption& mean), (mean))                                    \
    X(Binomial, (const TranslationOption& probability, const TranslationOption& trials), (probability, trials))

namespace TranslationOptionModule {
// Names goes unused here, but the macro must accept it because the table passes three columns.
#define CORVANTA_DECLARE_OPTION_LAW(Name, Args, Names) \
    TranslationOption Name Args;                       \
    TranslationOption Name##Param Args;                \
    TranslationOption Name##BlockExpression Args;
CORVANTA_RANDOM_OPTION_LAWS(CORVANTA_DECLARE_OPTION_LAW)
#undef CORVANTA_DECLARE_OPTION_LAW
}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
