#pragma once
// The entities of a model: queues, facilities, storages, match chains, link
// chains and the references of ints, doubles and statistics.  An entity
// exists only inside a run: the create computations make new ones each time
// they run, and the other operations work on entities that already exist.
//
// Items of the eleven cases, in tag order: QueuePtr, MapFacility,
// StoragePtr, MatchChainPtr, MapLinkChain and the six Ref types below.
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "simulation/Simulation.Zelmora.Blocks/MatchChain.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations {

using Simulation::Zelmora::Blocks::MatchChainPtr;
using Simulation::Zelmora::Blocks::QueuePtr;
using Simulation::Zelmora::Blocks::StoragePtr;
using MapFacility = Simulation::Zelmora::Blocks::FacilityPtr<AttributeMap>;
using MapLinkChain = Simulation::Zelmora::Blocks::LinkChainPtr<AttributeMap>;
using IntRef = Simulation::Zelmora::Ref<std::int32_t>;
using DoubleRef = Simulation::Zelmora::Ref<double>;
using IntSamplingStatsRef =
    Simulation::Zelmora::Ref<Simulation::Zelmora::SamplingStats<std::int32_t>>;
using DoubleSamplingStatsRef = Simulation::Zelmora::Ref<Simulation::Zelmora::SamplingStats<double>>;
using IntTimingStatsRef = Simulation::Zelmora::Ref<Simulation::Zelmora::TimingStats<std::int32_t>>;
using DoubleTimingStatsRef = Simulation::Zelmora::Ref<Simulation::Zelmora::TimingStats<double>>;

namespace EntityTranslationModule {

// The value of the case; "Expected the queue definition." and the like for
// another case, whatever the rank.
const TranslationValue& toQueue(const EntityTranslation& x);
const TranslationValue& toDictionaryFacility(const EntityTranslation& x);
const TranslationValue& toStorage(const EntityTranslation& x);
const TranslationValue& toMatchChain(const EntityTranslation& x);
const TranslationValue& toDictionaryLinkChain(const EntityTranslation& x);
const TranslationValue& toIntReferenceComputation(const EntityTranslation& x);
const TranslationValue& toDoubleReferenceComputation(const EntityTranslation& x);
const TranslationValue& toIntSamplingStatsReferenceComputation(const EntityTranslation& x);
const TranslationValue& toDoubleSamplingStatsReferenceComputation(const EntityTranslation& x);
const TranslationValue& toIntTimingStatsReferenceComputation(const EntityTranslation& x);
const TranslationValue& toDoubleTimingStatsReferenceComputation(const EntityTranslation& x);

// x when y has its case; "Cannot combine values of different types.".
const EntityTranslation& sift(const EntityTranslation& x, const EntityTranslation& y);
EntityTranslation arr(std::int32_t startIndex, const std::vector<EntityTranslation>& xs);
EntityTranslation nth(const EntityTranslation& x, std::int32_t index);
EntityTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const EntityTranslation& x);
TranslationComp length(const EntityTranslation& x);
TranslationComp low(const EntityTranslation& x);
TranslationComp high(const EntityTranslation& x);
TranslationComp lengthByDim(const EntityTranslation& x, std::int32_t dim);
TranslationComp lowByDim(const EntityTranslation& x, std::int32_t dim);
TranslationComp highByDim(const EntityTranslation& x, std::int32_t dim);
std::int32_t card(const EntityTranslation& x);

// The results library's source of the entity or of the array record of
// entities; a match chain exposes nothing but its name.
Simulation::Zelmora::Results::ResultSource resultSource(
    const std::string& name, const EntityTranslation& x,
    const Simulation::Zelmora::Results::ResultId& id);

// New entities each time they run; the resources at the start time of the
// run, the match chain and the references when they run.
const SimulationOf<EntityTranslation>& createQueue();
const SimulationOf<EntityTranslation>& createFacility();
SimulationOf<EntityTranslation> createStorage(std::int32_t capacity);
const SimulationOf<EntityTranslation>& createMatchChain();
const SimulationOf<EntityTranslation>& createLinkChainFIFO();
const SimulationOf<EntityTranslation>& createLinkChainLIFO();
const SimulationOf<EntityTranslation>& createLinkChainSIRO();
const SimulationOf<EntityTranslation>& createLinkChainByPriorities();
SimulationOf<EntityTranslation> createIntReferenceComputation(std::int32_t initial);
SimulationOf<EntityTranslation> createDoubleReferenceComputation(double initial);
SimulationOf<EntityTranslation> createIntSamplingStatsReferenceComputation(
    Simulation::Zelmora::SamplingStats<std::int32_t> initial);
SimulationOf<EntityTranslation> createDoubleSamplingStatsReferenceComputation(
    Simulation::Zelmora::SamplingStats<double> initial);
SimulationOf<EntityTranslation> createIntTimingStatsReferenceComputation(
    Simulation::Zelmora::TimingStats<std::int32_t> initial);
SimulationOf<EntityTranslation> createDoubleTimingStatsReferenceComputation(
    Simulation::Zelmora::TimingStats<double> initial);

}  // namespace EntityTranslationModule

}  // namespace Corvanta::Lang::Translations
