/*
 * Builds simulations that yield a Translation wrapping a new entity, in three layers:
 * EntityTranslationModule makes the entity, TranslationModule wraps it through AsTranslation or by
 * hand, and TranslationOptionModule lifts the results through SomeInRun, LiftInRun or Lift.
 * Calling a constructor here only prepares the simulation; the entity appears when that simulation
 * is run. Arguments are read at two different times: the initial value of a reference at
 * translation, the capacity of a storage in the run. Reading initial values back goes the other
 * way, from entity to constant, and needs no run.
 */
#include "translation/builtins/EntityCreationBuiltins.h"

#include <cstdint>
#include <utility>

#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;
namespace TC = TranslationCompModule;
namespace EM = EntityTranslationModule;
namespace Z = Simulation::Zelmora;
using Tags = Translation::Tags;
using EntityTags = EntityTranslation::Tags;

// Taken by value because several of the EM functions return a const reference to their simulation:
// the copy is moved into Map and the original stays usable for the next call.
SimulationOf<Translation> AsTranslation(SimulationOf<EntityTranslation> e) {
    return Z::SimulationModule::Map(
        [](EntityTranslation x) { return Translation::NewEntityTranslation(std::move(x)); },
        std::move(e));
}

// V has to match the item type that belongs to the tag of t, so the caller switches on the tag
// first. The value is read at translation, outside any run.
template <class V>
V ConstItem(const Translation& t) {
    return TV::toItemAs<V>(TC::toConst(t.Comp()));
}

// The initial values of the references of V, as a constant.
template <class V>
Translation InitialValues(const EntityTranslation& e) {
    // The mapping works item by item and keeps the shape: an array of two references made with 1
    // and 2 gives the constant array 1, 2.
    TranslationValue v = TV::mapOf<Z::Ref<V>>(
        [](const Z::Ref<V>& r) { return Z::RefModule::InitialValue(r); }, e.Item());
    // The type tag comes from the same V that read the references, so the declared type and the
    // stored items agree.
    return Translation::NewValueTranslation(
        TranslationComp::NewConstTranslation(ValueTypeOf<V>::Value, std::move(v)));
}

}  // namespace

namespace TranslationModule {

// What is copied here is the recipe, not a queue: running one result twice creates two queues,
// just as running two results does. The same holds for the other constructors without arguments.
SimulationOf<Translation> CreateQueue() {
    return AsTranslation(EM::createQueue());
}
SimulationOf<Translation> CreateFacility() {
    return AsTranslation(EM::createFacility());
}
SimulationOf<Translation> CreateMatchChain() {
    return AsTranslation(EM::createMatchChain());
}
SimulationOf<Translation> CreateLinkChainFIFO() {
    return AsTranslation(EM::createLinkChainFIFO());
}
SimulationOf<Translation> CreateLinkChainLIFO() {
    return AsTranslation(EM::createLinkChainLIFO());
}
SimulationOf<Translation> CreateLinkChainSIRO() {
    return AsTranslation(EM::createLinkChainSIRO());
}
SimulationOf<Translation> CreateLinkChainByPriorities() {
    return AsTranslation(EM::createLinkChainByPriorities());
}

SimulationOf<Translation> CreateStorage(const Translation& capacity) {
    // The conversion and the extraction of the single item are done once, at the call, so a
    // capacity they refuse fails before any run. Only the number itself is left for the run, since
    // a parameter or simulation has none earlier.
    const TranslationValue v = TC::toSimulation(CastToInt(capacity));
    const auto n = TV::toItemAs<SimulationOf<std::int32_t>>(v);
    return SimulationOf<Translation>([n](const Z::Run& r) {
        // createStorage needs a plain int, so the capacity is evaluated first, in the same run
        // that then receives the storage. A capacity that gives 3 in one run and 5 in the next
        // makes storages of 3 and 5.
        const std::int32_t k = n(r);
        return Translation::NewEntityTranslation(EM::createStorage(k)(r));
    });
}

// In each case the tag, the type given to ConstItem and the EM function must name the same type; a
// new reference type needs all three. The constant is read now and reused, so an initial value of
// 5 makes an int reference starting at 5 in every run, and 5.0 makes a double one.
SimulationOf<Translation> CreateReferenceComputation(const Translation& initial) {
    switch (initial.TagOf()) {
        case Tags::IntTranslation:
            return AsTranslation(
                EM::createIntReferenceComputation(ConstItem<std::int32_t>(initial)));
        case Tags::DoubleTranslation:
            return AsTranslation(EM::createDoubleReferenceComputation(ConstItem<double>(initial)));
        case Tags::IntSamplingStatsTranslation:
            return AsTranslation(EM::createIntSamplingStatsReferenceComputation(
                ConstItem<Z::SamplingStats<std::int32_t>>(initial)));
        case Tags::DoubleSamplingStatsTranslation:
            return AsTranslation(EM::createDoubleSamplingStatsReferenceComputation(
                ConstItem<Z::SamplingStats<double>>(initial)));
        case Tags::IntTimingStatsTranslation:
            return AsTranslation(EM::createIntTimingStatsReferenceComputation(
                ConstItem<Z::TimingStats<std::int32_t>>(initial)));
        case Tags::DoubleTimingStatsTranslation:
            return AsTranslation(EM::createDoubleTimingStatsReferenceComputation(
                ConstItem<Z::TimingStats<double>>(initial)));
        default:
            // No return follows the switch, so this relies on ThrowTranslation not returning.
            ThrowTranslation(
                "Expected a value of one of the following types: int, float, SamplingStats<int>, "
                "SamplingStats<float>, TimingStats<int> or TimingStats<float>");
    }
}

Translation ReferenceComputationInitialValue(const Translation& reference) {
    const EntityTranslation& e = ToEntity(reference);
    // The entity's own tag decides here, and the cases differ only in the item type used to read
    // the references. Other entities, such as a queue, have no initial value and are refused.
    switch (static_cast<EntityTags>(e.Tag())) {
        case EntityTags::IntReferenceComputationTranslation:
            return InitialValues<std::int32_t>(e);
        case EntityTags::DoubleReferenceComputationTranslation:
            return InitialValues<double>(e);
        case EntityTags::IntSamplingStatsReferenceComputationTranslation:
            return InitialValues<Z::SamplingStats<std::int32_t>>(e);
        case EntityTags::DoubleSamplingStatsReferenceComputationTranslation:
            return InitialValues<Z::SamplingStats<double>>(e);
        case EntityTags::IntTimingStatsReferenceComputationTranslation:
            return InitialValues<Z::TimingStats<std::int32_t>>(e);
        case EntityTags::DoubleTimingStatsReferenceComputationTranslation:
            return InitialValues<Z::TimingStats<double>>(e);
        default:
            ThrowTranslation("Expected the Ref<_> entity");
    }
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

namespace TM = TranslationModule;

SimulationOf<TranslationOption> CreateQueue() {
    return SomeInRun(TM::CreateQueue());
}
SimulationOf<TranslationOption> CreateFacility() {
    return SomeInRun(TM::CreateFacility());
}
SimulationOf<TranslationOption> CreateMatchChain() {
    return SomeInRun(TM::CreateMatchChain());
}
SimulationOf<TranslationOption> CreateLinkChainFIFO() {
    return SomeInRun(TM::CreateLinkChainFIFO());
}
SimulationOf<TranslationOption> CreateLinkChainLIFO() {
    return SomeInRun(TM::CreateLinkChainLIFO());
}
SimulationOf<TranslationOption> CreateLinkChainSIRO() {
    return SomeInRun(TM::CreateLinkChainSIRO());
}
SimulationOf<TranslationOption> CreateLinkChainByPriorities() {
    return SomeInRun(TM::CreateLinkChainByPriorities());
}

// The lifted function itself yields a simulation, so the option has to be applied to what the run
// gives, hence LiftInRun.
SimulationOf<TranslationOption> CreateStorage(const TranslationOption& capacity) {
    return LiftInRun(&TM::CreateStorage, capacity);
}

SimulationOf<TranslationOption> CreateReferenceComputation(const TranslationOption& initial) {
    return LiftInRun(&TM::CreateReferenceComputation, initial);
}

// The initial value is a constant and not a simulation, so the plain Lift is enough.
TranslationOption ReferenceComputationInitialValue(const TranslationOption& reference) {
    return Lift(&TM::ReferenceComputationInitialValue, reference);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
