/*
 * Makes the statistics of facilities, queues, storages and link chains, and the values of
 * references, available as translations. A macro table pairs an entity type with its conversion
 * and library property, and generates a block form, read when a transact is there, and a dynamics
 * form, tabulated within a run. Both go through EntityOf to obtain the entity and through
 * BlockForm or DynamicsForm to wrap the property. References carry their value type in the
 * entity's case, so WithReference dispatches on the tag before the same wrappers are used. The
 * option functions at the end lift these results.
 */
#include "translation/builtins/ResourceStatsBuiltins.h"

#include <cstdint>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Var.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;
namespace EM = EntityTranslationModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
using EntityTags = EntityTranslation::Tags;

// The single entity of the case that the conversion takes out.
template <class E>
E EntityOf(const Translation& t, const TranslationValue& (*conversion)(const EntityTranslation&)) {
    // The conversion picks the entity's case and E the C++ type of its item, so the two must
    // belong together, as toStorage and StoragePtr do. The entity is returned by value, so
    // closures may keep it after t is gone.
    const EntityTranslation& e = TranslationModule::ToEntity(t);
    return TV::toItemAs<E>(conversion(e));
}

// The property as an expression that does not look at the transact.
template <class V, class P>
Translation BlockForm(P property) {
    // An expression is a function of a transact, so the parameter has to be there although it is
    // ignored. The property is called when the expression is applied, not when the form is built.
    Expression<V> f = [property = std::move(property)](const MapTransact&) { return property(); };
    return Translation::NewValueTranslation(
        TranslationComp::OfItem<CompKind::Expression, V>(std::move(f)));
}

// The tabulation of the values, made at the start time of the run.  Bools
// are kept as bytes: the kernel's variable holds its values in a vector,
// and a vector of bool has no references to hand out.
template <class V>
SimulationOf<DynamicsOf<V>> Tabulated(EventiveOf<V> e) {
    if constexpr (std::is_same_v<V, bool>) {
        // The bool is turned into a byte before tabulation and back afterwards: true is stored as
        // 1 and read as 1 != 0, false is stored as 0 and read as 0 != 0.
        auto bytes = Z::EventiveModule::Map(
            [](bool b) { return static_cast<std::uint8_t>(b ? 1 : 0); }, std::move(e));
        // Two maps are needed to get back to bools: the outer one reaches the dynamics that the
        // simulation yields, the inner one the values within those dynamics.
        return Z::SimulationModule::Map(
            [](const DynamicsOf<std::uint8_t>& d) {
                // Naming the type gives the mapped simulation DynamicsOf<bool> as its result, in
                // line with the declared return type for V = bool.
                return DynamicsOf<bool>(
                    Z::DynamicsModule::Map([](std::uint8_t x) { return x != 0; }, d));
            },
            Z::EventiveModule::RunInStartTime(Z::VarModule::Tabulate(std::move(bytes))));
    } else {
        // Tabulate gives an eventive that sets up the variable; RunInStartTime turns it into a
        // simulation, which the caller applies to a run.
        return Z::EventiveModule::RunInStartTime(Z::VarModule::Tabulate(std::move(e)));
    }
}

// The property tabulated from the start time of the run where it runs.
template <class V, class P>
SimulationOf<Translation> DynamicsForm(P property) {
    // Returning from this function tabulates nothing: the work begins when the simulation is
    // applied to a run. The closure owns the property, and applying it again sets up another
    // tabulation.
    return SimulationOf<Translation>([property = std::move(property)](const Z::Run& r) {
        // The trailing (r) executes the tabulation in this run, so d belongs to r and the
        // translation built from it is meant for the same run.
        const DynamicsOf<V> d = Tabulated<V>(property())(r);
        // The kind is Dynamics, not Expression as in BlockForm, because the tabulated values need
        // no transact to be read.
        return Translation::NewValueTranslation(TranslationComp::OfItem<CompKind::Dynamics, V>(d));
    });
}

// The value type of a property's eventive.
template <class F>
using PropertyValue = typename std::decay_t<std::invoke_result_t<F>>::ValueType;

// Has no body, so using it with a type other than Z::Ref<V> is a compile error.
template <class R>
struct RefValue;
template <class V>
struct RefValue<Z::Ref<V>> {
    using Type = V;
};
// decay_t is required because callers pass the type of a const auto& parameter: const Z::Ref<V>&
// has to become Z::Ref<V> before the specialisation matches.
template <class R>
using RefValueOf = typename RefValue<std::decay_t<R>>::Type;

// The checks of a reference read, then f with the reference of its type.
template <class F>
auto WithReference(const EntityTranslation& e, F f) {
    // The reference belongs to e, so f has to copy what it wants to keep; the callers' closures
    // capture ref by value.
    const TranslationValue& v = e.Item();
    // The tag stands for the C++ type of the item, so a label and the type in its cast must change
    // together. f is instantiated for the six reference types and has to return one common type,
    // since the return type is deduced; the callers return Translation throughout.
    switch (static_cast<EntityTags>(e.Tag())) {
        case EntityTags::IntReferenceComputationTranslation:
            return f(TV::toItemAs<IntRef>(v));
        case EntityTags::DoubleReferenceComputationTranslation:
            return f(TV::toItemAs<DoubleRef>(v));
        case EntityTags::IntSamplingStatsReferenceComputationTranslation:
            return f(TV::toItemAs<IntSamplingStatsRef>(v));
        case EntityTags::DoubleSamplingStatsReferenceComputationTranslation:
            return f(TV::toItemAs<DoubleSamplingStatsRef>(v));
        case EntityTags::IntTimingStatsReferenceComputationTranslation:
            return f(TV::toItemAs<IntTimingStatsRef>(v));
        case EntityTags::DoubleTimingStatsReferenceComputationTranslation:
            return f(TV::toItemAs<DoubleTimingStatsRef>(v));
        default:
            // An entity of another case, such as a queue, ends here before f is called.
            ThrowTranslation("Expected the Ref<_> entity");
    }
}

}  // namespace

namespace TranslationModule {

// Stem, entity type, conversion, library property.
#define CORVANTA_RESOURCE_STAT_TABLE(X)                                                           \
    X(FacilityInterrupted, MapFacility, toDictionaryFacility, B::FacilityModule::IsInterrupted)   \
    X(FacilityCount, MapFacility, toDictionaryFacility, B::FacilityModule::Count)                 \
    X(FacilityCountStats, MapFacility, toDictionaryFacility, B::FacilityModule::CountStats)       \
    X(FacilityCaptureCount, MapFacility, toDictionaryFacility, B::FacilityModule::CaptureCount)   \
    X(FacilityUtilisationCount, MapFacility, toDictionaryFacility,                                \
      B::FacilityModule::UtilisationCount)                                                        \
    X(FacilityUtilisationCountStats, MapFacility, toDictionaryFacility,                           \
      B::FacilityModule::UtilisationCountStats)                                                   \
    X(FacilityQueueLength, MapFacility, toDictionaryFacility, B::FacilityModule::QueueCount)      \
    X(FacilityQueueLengthStats, MapFacility, toDictionaryFacility,                                \
      B::FacilityModule::QueueCountStats)                                                         \
    X(FacilityTotalWaitTime, MapFacility, toDictionaryFacility, B::FacilityModule::TotalWaitTime) \
    X(FacilityWaitTime, MapFacility, toDictionaryFacility, B::FacilityModule::WaitTime)           \
    X(FacilityTotalHoldingTime, MapFacility, toDictionaryFacility,                                \
      B::FacilityModule::TotalHoldingTime)                                                        \
    X(FacilityHoldingTime, MapFacility, toDictionaryFacility, B::FacilityModule::HoldingTime)     \
    X(StorageContent, StoragePtr, toStorage, B::StorageModule::Content)                           \
    X(StorageContentStats, StoragePtr, toStorage, B::StorageModule::ContentStats)                 \
    X(StorageUseCount, StoragePtr, toStorage, B::StorageModule::UseCount)                         \
    X(StorageUsedContent, StoragePtr, toStorage, B::StorageModule::UsedContent)                   \
    X(StorageContentUtilisation, StoragePtr, toStorage, B::StorageModule::ContentUtilisation)     \
    X(StorageContentUtilisationStats, StoragePtr, toStorage,                                      \
      B::StorageModule::ContentUtilisationStats)                                                  \
    X(StorageQueueLength, StoragePtr, toStorage, B::StorageModule::QueueCount)                    \
    X(StorageQueueLengthStats, StoragePtr, toStorage, B::StorageModule::QueueCountStats)          \
    X(StorageTotalWaitTime, StoragePtr, toStorage, B::StorageModule::TotalWaitTime)               \
    X(StorageWaitTime, StoragePtr, toStorage, B::StorageModule::WaitTime)                         \
    X(StorageAverageHoldingTime, StoragePtr, toStorage, B::StorageModule::AverageHoldingTime)     \
    X(QueueContent, QueuePtr, toQueue, B::QueueModule::Content)                                   \
    X(QueueContentStats, QueuePtr, toQueue, B::QueueModule::ContentStats)                         \
    X(QueueEnqueueCount, QueuePtr, toQueue, B::QueueModule::EnqueueCount)                         \
    X(QueueZeroEntryEnqueueCount, QueuePtr, toQueue, B::QueueModule::ZeroEntryEnqueueCount)       \
    X(QueueWaitTime, QueuePtr, toQueue, B::QueueModule::WaitTime)                                 \
    X(QueueNonZeroEntryWaitTime, QueuePtr, toQueue, B::QueueModule::NonZeroEntryWaitTime)         \
    X(LinkChainQueueLength, MapLinkChain, toDictionaryLinkChain, B::LinkChainModule::QueueCount)  \
    X(LinkChainQueueLengthStats, MapLinkChain, toDictionaryLinkChain,                             \
      B::LinkChainModule::QueueCountStats)                                                        \
    X(LinkChainTotalWaitTime, MapLinkChain, toDictionaryLinkChain,                                \
      B::LinkChainModule::TotalWaitTime)                                                          \
    X(LinkChainWaitTime, MapLinkChain, toDictionaryLinkChain, B::LinkChainModule::WaitTime)       \
    X(LinkChainAverageResidenceTime, MapLinkChain, toDictionaryLinkChain,                         \
      B::LinkChainModule::AverageResidenceTime)

// The row for FacilityCount yields FacilityCountBlockExpression and
// FacilityCountDynamicsExpression, both reading B::FacilityModule::Count(e). The entity is
// resolved before either form is built, so a wrong one is reported by the call itself and not by a
// later run. The value type is deduced from what the property returns, so the table need not state
// it and follows a change in the library.
#define CORVANTA_DEFINE_STAT(Stem, E, Conversion, Property)                          \
    Translation Stem##BlockExpression(const Translation& entity) {                   \
        const E e = EntityOf<E>(entity, &EM::Conversion);                            \
        auto property = [e] { return Property(e); };                                 \
        return BlockForm<PropertyValue<decltype(property)>>(std::move(property));    \
    }                                                                                \
    SimulationOf<Translation> Stem##DynamicsExpression(const Translation& entity) {  \
        const E e = EntityOf<E>(entity, &EM::Conversion);                            \
        auto property = [e] { return Property(e); };                                 \
        return DynamicsForm<PropertyValue<decltype(property)>>(std::move(property)); \
    }
// The option wrappers come from a separate list of stems, so a row added to the table also needs
// its stem there to become available for options. A stem in that list without a row here leaves
// its wrapper with no function to name.
CORVANTA_RESOURCE_STAT_TABLE(CORVANTA_DEFINE_STAT)
#undef CORVANTA_DEFINE_STAT
#undef CORVANTA_RESOURCE_STAT_TABLE

Translation StorageCapacityExpression(const Translation& storage) {
    // The entity check is the same as for the statistics, though this function stands outside the
    // table because it has a single form.
    const StoragePtr s = EntityOf<StoragePtr>(storage, &EM::toStorage);
    // The capacity is read right here and stored as a constant of int type. It depends on neither
    // transact nor run, so no dynamics form is needed.
    return Translation::NewIntTranslation(
        TranslationComp::OfItem<CompKind::Const, std::int32_t>(B::StorageModule::Capacity(s)));
}

Translation ReferenceComputationValueBlockExpression(const Translation& reference) {
    const EntityTranslation& e = ToEntity(reference);
    // The case is examined while translating, so an entity that is not a reference fails in this
    // call.
    return WithReference(e, [](const auto& ref) {
        using V = RefValueOf<decltype(ref)>;
        // Read is called inside the property, so the value is taken when the expression is
        // evaluated; calling it outside would build the eventive just once for the expression.
        return BlockForm<V>([ref] { return Z::RefModule::Read(ref); });
    });
}

SimulationOf<Translation> ReferenceComputationValueDynamicsExpression(
    const Translation& reference) {
    // A copy rather than a reference, since the closure below runs later, when the argument may no
    // longer exist.
    const EntityTranslation e = ToEntity(reference);
    // ToEntity has already run by now, but the dispatch on the reference's case happens inside the
    // run, so its error appears when the simulation is applied.
    return SimulationOf<Translation>([e](const Z::Run& r) {
        return WithReference(e, [&r](const auto& ref) {
            using V = RefValueOf<decltype(ref)>;
            // The trailing (r) runs the form at once. WithReference therefore returns a plain
            // Translation for each reference type, which its common return type requires.
            return DynamicsForm<V>([ref] { return Z::RefModule::Read(ref); })(r);
        });
    });
}

// One function serves all six reference types: whatever the value type, the outcome is a signal
// translation, and the value type no longer shows in its case.
Translation ReferenceComputationChangedExpression(const Translation& reference) {
    const EntityTranslation& e = ToEntity(reference);
    return WithReference(e, [](const auto& ref) {
        // The change signal is first taken in its attribute map form and then converted to a
        // signal of arrivals, the shape that is stored as the item of a dictionary signal.
        const auto signal = Z::SignalModule::ToArrival(Z::RefExtraModule::ChangedMap(ref));
        return Translation::NewSignalTranslation(SignalTranslation::NewSignalDictionaryTranslation(
            TranslationValue::NewTranslationItem(signal)));
    });
}

SimulationOf<Translation> ReferenceComputationChangedDynamicsExpression(
    const Translation& reference) {
    // The signal needs no tabulation, so the translation is built before the run and just wrapped
    // as a simulation. The check of the reference therefore happens in the call, unlike in the
    // value's dynamics form.
    return SimulationOf<Translation>::From(ReferenceComputationChangedExpression(reference));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

namespace TM = TranslationModule;

// Reuses the macro name released above, now with the stem alone, because entity type and property
// are settled in the wrapped functions. Block forms go through Lift; dynamics forms need
// LiftInRun, since their result is a simulation and the option has to end up inside it.
#define CORVANTA_DEFINE_STAT(Stem)                                                              \
    TranslationOption Stem##BlockExpression(const TranslationOption& entity) {                  \
        return Lift(&TM::Stem##BlockExpression, entity);                                        \
    }                                                                                           \
    SimulationOf<TranslationOption> Stem##DynamicsExpression(const TranslationOption& entity) { \
        return LiftInRun(&TM::Stem##DynamicsExpression, entity);                                \
    }
CORVANTA_RESOURCE_STAT_STEMS(CORVANTA_DEFINE_STAT)
#undef CORVANTA_DEFINE_STAT

TranslationOption StorageCapacityExpression(const TranslationOption& storage) {
    // TM:: is essential: the wrapper has the same name, and the unqualified one would refer to the
    // wrapper itself.
    return Lift(&TM::StorageCapacityExpression, storage);
}
TranslationOption ReferenceComputationValueBlockExpression(const TranslationOption& reference) {
    return Lift(&TM::ReferenceComputationValueBlockExpression, reference);
}
SimulationOf<TranslationOption> ReferenceComputationValueDynamicsExpression(
    const TranslationOption& reference) {
    // The wrapped function returns a simulation, hence LiftInRun, as for the generated dynamics
    // forms.
    return LiftInRun(&TM::ReferenceComputationValueDynamicsExpression, reference);
}
TranslationOption ReferenceComputationChangedBlockExpression(const TranslationOption& reference) {
    // The names differ here: the option function carries Block in its name, while the function it
    // lifts does not. A macro that pastes one stem for both would not fit this pair.
    return Lift(&TM::ReferenceComputationChangedExpression, reference);
}
SimulationOf<TranslationOption> ReferenceComputationChangedDynamicsExpression(
    const TranslationOption& reference) {
    // The lifted simulation merely hands over the signal built in the call, but it keeps the
    // signature in line with the other dynamics forms.
    return LiftInRun(&TM::ReferenceComputationChangedDynamicsExpression, reference);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
