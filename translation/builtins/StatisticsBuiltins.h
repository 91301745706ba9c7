#pragma once
// The statistics functions of the language: the properties of sampling and
// timing statistics (each a map that keeps the argument's kind and shape),
// adding an observation, appending two sampling statistics, adding a timed
// sample, and the integer add at the current modelling time.
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

#define CORVANTA_SAMPLING_PROPERTIES(X) \
    X(Count) X(Minimum) X(Maximum) X(Mean) X(Mean2) X(Variance) X(Deviation)
#define CORVANTA_TIMING_PROPERTIES(X)                                                                           \
    X(Count) X(Minimum) X(Maximum) X(Last) X(MinimumTime) X(MaximumTime) X(StartTime) X(LastTime) X(Sum) X(Sum2) \
        X(Mean) X(Mean2) X(Variance) X(Deviation)

namespace TranslationModule {
#define CORVANTA_DECLARE_SAMPLING(P) Translation SamplingStats##P(const Translation& st);
#define CORVANTA_DECLARE_TIMING(P) Translation TimingStats##P(const Translation& st);
CORVANTA_SAMPLING_PROPERTIES(CORVANTA_DECLARE_SAMPLING)
CORVANTA_TIMING_PROPERTIES(CORVANTA_DECLARE_TIMING)
#undef CORVANTA_DECLARE_SAMPLING
#undef CORVANTA_DECLARE_TIMING

Translation SamplingStatsAdd(const Translation& value, const Translation& st);
Translation SamplingStatsAppend(const Translation& first, const Translation& second);
Translation TimingStatsAdd(const Translation& time, const Translation& value, const Translation& st);
// The value added at the current modelling time, as a dynamics.
Translation IntTimingStatsAdd(const Translation& st, const Translation& value);
}  // namespace TranslationModule

namespace TranslationOptionModule {
#define CORVANTA_DECLARE_SAMPLING(P) TranslationOption SamplingStats##P(const TranslationOption& st);
#define CORVANTA_DECLARE_TIMING(P) TranslationOption TimingStats##P(const TranslationOption& st);
CORVANTA_SAMPLING_PROPERTIES(CORVANTA_DECLARE_SAMPLING)
CORVANTA_TIMING_PROPERTIES(CORVANTA_DECLARE_TIMING)
#undef CORVANTA_DECLARE_SAMPLING
#undef CORVANTA_DECLARE_TIMING

TranslationOption SamplingStatsAdd(const TranslationOption& value, const TranslationOption& st);
TranslationOption SamplingStatsAppend(const TranslationOption& first, const TranslationOption& second);
TranslationOption TimingStatsAdd(const TranslationOption& time, const TranslationOption& value,
                                 const TranslationOption& st);
TranslationOption IntTimingStatsAdd(const TranslationOption& st, const TranslationOption& value);
}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
