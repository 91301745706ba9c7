#pragma once
// The entity constructors of the language and the references: each gives a
// simulation of the translation, since an entity exists only inside a run;
// every run of it creates new entities of that run.
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

SimulationOf<Translation> CreateQueue();
SimulationOf<Translation> CreateFacility();
// The capacity: CastToInt, a constant, parameter or simulation, one item;
// computed in the run, once per creation.  A negative capacity fails
// there, with the storage's own error.
SimulationOf<Translation> CreateStorage(const Translation& capacity);
SimulationOf<Translation> CreateMatchChain();
SimulationOf<Translation> CreateLinkChainFIFO();
SimulationOf<Translation> CreateLinkChainLIFO();
SimulationOf<Translation> CreateLinkChainSIRO();
SimulationOf<Translation> CreateLinkChainByPriorities();
// The initial value: a constant int, double or statistics item; a new
// reference of that type in every run.
SimulationOf<Translation> CreateReferenceComputation(const Translation& initial);
// The initial values of the references, a constant of their shape.
Translation ReferenceComputationInitialValue(const Translation& reference);

}  // namespace TranslationModule

namespace TranslationOptionModule {

SimulationOf<TranslationOption> CreateQueue();
SimulationOf<TranslationOption> CreateFacility();
SimulationOf<TranslationOption> CreateStorage(const TranslationOption& capacity);
SimulationOf<TranslationOption> CreateMatchChain();
SimulationOf<TranslationOption> CreateLinkChainFIFO();
SimulationOf<TranslationOption> CreateLinkChainLIFO();
SimulationOf<TranslationOption> CreateLinkChainSIRO();
SimulationOf<TranslationOption> CreateLinkChainByPriorities();
SimulationOf<TranslationOption> CreateReferenceComputation(const TranslationOption& initial);
TranslationOption ReferenceComputationInitialValue(const TranslationOption& reference);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
