#pragma once
// The state and statistics of queues, facilities, storages and link chains
// and the values and changes of references, in two forms: the block form,
// an expression evaluated for the transact at a block, and the dynamics
// form, a simulation that tabulates the property from the start time at
// every integration time point.  Storage.capacity is a constant of the
// translation in both places.
//
// The entity must be one item of the expected case ("Expected to see the
// entity.", the case's own message, "Expected to see a scalar item.").
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

// The stems of the resource properties, each with both forms.
// clang-format off
#define CORVANTA_RESOURCE_STAT_STEMS(X) \
    X(FacilityInterrupted) \
    X(FacilityCount) \
    X(FacilityCountStats) \
    X(FacilityCaptureCount) \
    X(FacilityUtilisationCount) \
    X(FacilityUtilisationCountStats) \
    X(FacilityQueueLength) \
    X(FacilityQueueLengthStats) \
    X(FacilityTotalWaitTime) \
    X(FacilityWaitTime) \
    X(FacilityTotalHoldingTime) \
    X(FacilityHoldingTime) \
    X(StorageContent) \
    X(StorageContentStats) \
    X(StorageUseCount) \
    X(StorageUsedContent) \
    X(StorageContentUtilisation) \
    X(StorageContentUtilisationStats) \
    X(StorageQueueLength) \
    X(StorageQueueLengthStats) \
    X(StorageTotalWaitTime) \
    X(StorageWaitTime) \
    X(StorageAverageHoldingTime) \
    X(QueueContent) \
    X(QueueContentStats) \
    X(QueueEnqueueCount) \
    X(QueueZeroEntryEnqueueCount) \
    X(QueueWaitTime) \
    X(QueueNonZeroEntryWaitTime) \
    X(LinkChainQueueLength) \
    X(LinkChainQueueLengthStats) \
    X(LinkChainTotalWaitTime) \
    X(LinkChainWaitTime) \
    X(LinkChainAverageResidenceTime)
// clang-format on

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

#define CORVANTA_DECLARE_STAT(Stem)                               \
    Translation Stem##BlockExpression(const Translation& entity); \
    SimulationOf<Translation> Stem##DynamicsExpression(const Translation& entity);
CORVANTA_RESOURCE_STAT_STEMS(CORVANTA_DECLARE_STAT)
#undef CORVANTA_DECLARE_STAT

// An int constant: the capacity of the storage.
Translation StorageCapacityExpression(const Translation& storage);
// ref: the reference's current value; the dynamics form makes its checks
// ("Expected the Ref<_> entity", the scalar check) when it runs.
Translation ReferenceComputationValueBlockExpression(const Translation& reference);
SimulationOf<Translation> ReferenceComputationValueDynamicsExpression(const Translation& reference);
// Ref.changed: the signal of arrivals of {"Value": the new value}.
Translation ReferenceComputationChangedExpression(const Translation& reference);
SimulationOf<Translation> ReferenceComputationChangedDynamicsExpression(
    const Translation& reference);

}  // namespace TranslationModule

namespace TranslationOptionModule {

#define CORVANTA_DECLARE_STAT(Stem)                                           \
    TranslationOption Stem##BlockExpression(const TranslationOption& entity); \
    SimulationOf<TranslationOption> Stem##DynamicsExpression(const TranslationOption& entity);
CORVANTA_RESOURCE_STAT_STEMS(CORVANTA_DECLARE_STAT)
#undef CORVANTA_DECLARE_STAT

TranslationOption StorageCapacityExpression(const TranslationOption& storage);
TranslationOption ReferenceComputationValueBlockExpression(const TranslationOption& reference);
SimulationOf<TranslationOption> ReferenceComputationValueDynamicsExpression(
    const TranslationOption& reference);
TranslationOption ReferenceComputationChangedBlockExpression(const TranslationOption& reference);
SimulationOf<TranslationOption> ReferenceComputationChangedDynamicsExpression(
    const TranslationOption& reference);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
