/*
 * Wraps the simulation entities (queues, facilities, storages, match chains, link chains and
 * references) in tagged values, and takes them apart again. The create functions give simulations
 * that make an entity when run and tag it with its case. The to functions check that tag before
 * handing out the value, which is one item or an array of items of the same type. Array functions
 * keep the tag while changing the value, and resultSource uses it to recover the C++ type that the
 * results library needs. The whole scheme rests on the tag agreeing with the type of the stored
 * items.
 */
#include "translation/builtins/EntityBuiltins.h"

#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora.Results/ResultsArray.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::EntityTranslationModule {

namespace {

namespace TV = TranslationValueModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
namespace R = Simulation::Zelmora::Results;
using Tags = EntityTranslation::Tags;

// Throws the caller's message when the tag differs; otherwise lends the value held by x, so the
// reference must not outlive x.
const TranslationValue& Expect(const EntityTranslation& x, Tags tag, const char* message) {
    if (x.Tag() != static_cast<std::int32_t>(tag)) ThrowTranslation(message);
    return x.Item();
}

TranslationComp IntConst(TranslationValue v) {
    return TranslationComp::NewConstTranslation(ValueType::Int, std::move(v));
}

// Keeps the tag of x and replaces its value, so v must hold items of the same type as x did.
EntityTranslation InCaseOf(const EntityTranslation& x, TranslationValue v) {
    return EntityTranslation::New(static_cast<Tags>(x.Tag()), std::move(v));
}

// The array records of the results library, from the record of every rank.
template <class K>
R::Array1<K> Record1(const ArrayNode& n) {
    // The innermost level: items are copied out as K, and the start index goes along, so that
    // results show the same subscripts as the model.
    std::vector<K> xs;
    xs.reserve(n.Items().size());
    for (const Item& i : n.Items()) xs.push_back(i.As<K>());
    return R::Array1<K>(n.StartIndex(), std::move(xs));
}
// Converts each row, itself an array node of one rank less, with the function for that rank. An
// array of 2 by 3 items thus gives Record2 two rows, each turned by Record1 into a record of three
// items with its own start index.
template <class K, class Row, class F>
auto Rows(const ArrayNode& n, F row) {
    std::vector<Row> rows;
    rows.reserve(n.Rows().size());
    for (const auto& r : n.Rows()) rows.push_back(row(*r));
    return rows;
}
template <class K>
R::Array2<K> Record2(const ArrayNode& n) {
    return R::Array2<K>(n.StartIndex(), Rows<K, R::Array1<K>>(n, &Record1<K>));
}
template <class K>
R::Array3<K> Record3(const ArrayNode& n) {
    return R::Array3<K>(n.StartIndex(), Rows<K, R::Array2<K>>(n, &Record2<K>));
}
template <class K>
R::Array4<K> Record4(const ArrayNode& n) {
    return R::Array4<K>(n.StartIndex(), Rows<K, R::Array3<K>>(n, &Record3<K>));
}
template <class K>
R::Array5<K> Record5(const ArrayNode& n) {
    return R::Array5<K>(n.StartIndex(), Rows<K, R::Array4<K>>(n, &Record4<K>));
}

// The rank is known only at run time, while each record type fixes it at compile time, so the
// switch picks the matching instantiation. K must be the type that belongs to the entity's tag;
// resultSource makes that pairing.
template <class K>
R::ResultSource SourceOf(const std::string& name, const TranslationValue& v,
                         const R::ResultId& id) {
    namespace RS = R::ResultSourceExtensions;
    // A single item has no array node, so this case must be settled before Array() is read.
    if (v.IsTranslationItem()) return RS::From(name, v.ItemAs<K>(), id);
    const ArrayNode& n = *v.Array();
    switch (n.Rank()) {
        case 1:
            return RS::From(name, Record1<K>(n), id);
        case 2:
            return RS::From(name, Record2<K>(n), id);
        case 3:
            return RS::From(name, Record3<K>(n), id);
        case 4:
            return RS::From(name, Record4<K>(n), id);
        // Rank 5 arrives here; a higher rank would need its own record function and case.
        default:
            return RS::From(name, Record5<K>(n), id);
    }
}

// The entity that the library computation makes, as an item of the case.
template <class E>
SimulationOf<EntityTranslation> Creating(Tags tag, SimulationOf<E> create) {
    // The wrapping is part of the simulation: the entity comes into being when the simulation is
    // run, and the tag is put on its result. E must be the type that the other functions expect
    // under this tag.
    return Z::SimulationModule::Map(
        [tag](E e) {
            return EntityTranslation::New(tag, TranslationValue::NewTranslationItem(std::move(e)));
        },
        std::move(create));
}

// For library computations that are bound to an event time: they are run at the start time of the
// run, which turns them into simulations that Creating can wrap.
template <class E>
SimulationOf<EntityTranslation> CreatingAtStart(Tags tag, EventiveOf<E> create) {
    return Creating<E>(tag, Z::EventiveModule::RunInStartTime(std::move(create)));
}

}  // namespace

// This and the following accessors accept a single entity as well as an array, since only the tag
// is tested; the caller must still look at the shape of the value.
const TranslationValue& toQueue(const EntityTranslation& x) {
    return Expect(x, Tags::QueueTranslation, "Expected the queue definition.");
}
const TranslationValue& toDictionaryFacility(const EntityTranslation& x) {
    return Expect(x, Tags::FacilityDictionaryTranslation, "Expected the facility definition.");
}
const TranslationValue& toStorage(const EntityTranslation& x) {
    return Expect(x, Tags::StorageTranslation, "Expected the storage definition.");
}
const TranslationValue& toMatchChain(const EntityTranslation& x) {
    return Expect(x, Tags::MatchChainTranslation, "Expected the match chain definition.");
}
const TranslationValue& toDictionaryLinkChain(const EntityTranslation& x) {
    return Expect(x, Tags::LinkChainDictionaryTranslation, "Expected the link chain definition.");
}
const TranslationValue& toIntReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::IntReferenceComputationTranslation, "Expected the Ref<int> definition.");
}
// The message says float where the C++ type is double; the same holds for the two statistics
// accessors for doubles below.
const TranslationValue& toDoubleReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::DoubleReferenceComputationTranslation,
                  "Expected the Ref<float> definition.");
}
const TranslationValue& toIntSamplingStatsReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::IntSamplingStatsReferenceComputationTranslation,
                  "Expected the Ref<SamplingStats<int>> definition.");
}
const TranslationValue& toDoubleSamplingStatsReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::DoubleSamplingStatsReferenceComputationTranslation,
                  "Expected the Ref<SamplingStats<float>> definition.");
}
const TranslationValue& toIntTimingStatsReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::IntTimingStatsReferenceComputationTranslation,
                  "Expected the Ref<TimingStats<int>> definition.");
}
const TranslationValue& toDoubleTimingStatsReferenceComputation(const EntityTranslation& x) {
    return Expect(x, Tags::DoubleTimingStatsReferenceComputationTranslation,
                  "Expected the Ref<TimingStats<float>> definition.");
}

// Checks that two entities may stand in one array and returns the first of them, by reference.
const EntityTranslation& sift(const EntityTranslation& x, const EntityTranslation& y) {
    if (x.Tag() != y.Tag()) ThrowTranslation("Cannot combine values of different types.");
    return x;
}

EntityTranslation arr(std::int32_t startIndex, const std::vector<EntityTranslation>& xs) {
    if (xs.empty()) ThrowTranslation("The array has zero length.");
    const EntityTranslation* first = &xs.front();
    // As sift returns its first argument, first stays on the front element and each later one is
    // compared with it. For queue, queue, storage the call at i = 2 throws. The empty test above
    // must precede this, because front() needs an element.
    for (std::size_t i = 1; i < xs.size(); ++i) first = &sift(*first, xs[i]);
    std::vector<TranslationValue> values;
    values.reserve(xs.size());
    for (const auto& x : xs) values.push_back(x.Item());
    // One tag now speaks for all the elements, which is why the tags had to agree before they were
    // dropped from the values.
    return InCaseOf(*first, TV::arr(startIndex, values));
}

EntityTranslation nth(const EntityTranslation& x, std::int32_t index) {
    // The element keeps the tag of the array, so it can be subscripted again or given to the
    // accessors.
    return InCaseOf(x, TV::nth(x.Item(), index));
}

EntityTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const EntityTranslation& x) {
    EntityTranslation r = x;
    // Starts at the given position in the list of subscripts: with indices 1, 5, 3 and start 1,
    // element 5 is taken, then element 3 of it. If nothing is left from start on, the result is a
    // copy of x.
    for (std::size_t i = static_cast<std::size_t>(start); i < indices.size(); ++i)
        r = nth(r, indices[i]);
    return r;
}

// The sizes and bounds here are computed during translation and wrapped as integer constants, so
// they can be used like other computations; card gives a plain number instead.
TranslationComp length(const EntityTranslation& x) {
    return IntConst(TV::length(x.Item()));
}
TranslationComp low(const EntityTranslation& x) {
    return IntConst(TV::low(x.Item()));
}
TranslationComp high(const EntityTranslation& x) {
    return IntConst(TV::high(x.Item()));
}
TranslationComp lengthByDim(const EntityTranslation& x, std::int32_t dim) {
    return IntConst(TV::lengthByDim(x.Item(), dim));
}
TranslationComp lowByDim(const EntityTranslation& x, std::int32_t dim) {
    return IntConst(TV::lowByDim(x.Item(), dim));
}
TranslationComp highByDim(const EntityTranslation& x, std::int32_t dim) {
    return IntConst(TV::highByDim(x.Item(), dim));
}
std::int32_t card(const EntityTranslation& x) {
    return TV::card(x.Item());
}

// Pairs each tag with the C++ type of its items. These pairs must match the ones in the create
// functions, since SourceOf reads the items as exactly that type.
R::ResultSource resultSource(const std::string& name, const EntityTranslation& x,
                             const R::ResultId& id) {
    const TranslationValue& v = x.Item();
    switch (static_cast<Tags>(x.Tag())) {
        case Tags::QueueTranslation:
            return SourceOf<QueuePtr>(name, v, id);
        case Tags::FacilityDictionaryTranslation:
            return SourceOf<MapFacility>(name, v, id);
        case Tags::StorageTranslation:
            return SourceOf<StoragePtr>(name, v, id);
        case Tags::MatchChainTranslation:
            // A match chain adds no results of its own: its source is empty but still carries the
            // name and the id.
            return R::ResultSourceModule::Empty(name, id);
        case Tags::LinkChainDictionaryTranslation:
            return SourceOf<MapLinkChain>(name, v, id);
        case Tags::IntReferenceComputationTranslation:
            return SourceOf<IntRef>(name, v, id);
        case Tags::DoubleReferenceComputationTranslation:
            return SourceOf<DoubleRef>(name, v, id);
        case Tags::IntSamplingStatsReferenceComputationTranslation:
            return SourceOf<IntSamplingStatsRef>(name, v, id);
        case Tags::DoubleSamplingStatsReferenceComputationTranslation:
            return SourceOf<DoubleSamplingStatsRef>(name, v, id);
        case Tags::IntTimingStatsReferenceComputationTranslation:
            return SourceOf<IntTimingStatsRef>(name, v, id);
        case Tags::DoubleTimingStatsReferenceComputationTranslation:
            return SourceOf<DoubleTimingStatsRef>(name, v, id);
    }
    // Reached only with a tag that none of the cases names. The switch has no default, so a new
    // case of the entity needs a line above.
    CORVANTA_ASSERT(false);
    return R::ResultSourceModule::Empty(name, id);
}

// The static holds the simulation and not a queue, so sharing it does not share a queue: the
// entity is made when the simulation is run. It is built at the first call and lent by reference
// from then on.
const SimulationOf<EntityTranslation>& createQueue() {
    static const auto c =
        CreatingAtStart<QueuePtr>(Tags::QueueTranslation, B::QueueModule::Create());
    return c;
}
const SimulationOf<EntityTranslation>& createFacility() {
    static const auto c = CreatingAtStart<MapFacility>(Tags::FacilityDictionaryTranslation,
                                                       B::FacilityModule::Create<AttributeMap>());
    return c;
}
// Depends on the capacity, so it is built anew for every call and returned by value.
SimulationOf<EntityTranslation> createStorage(std::int32_t capacity) {
    return CreatingAtStart<StoragePtr>(Tags::StorageTranslation,
                                       B::StorageModule::Create(capacity));
}
// The library gives this one as a simulation already, so it needs no run at the start time.
const SimulationOf<EntityTranslation>& createMatchChain() {
    static const auto c =
        Creating<MatchChainPtr>(Tags::MatchChainTranslation, B::MatchChainModule::Create());
    return c;
}
// The four kinds of link chain differ only in the library call. They get the same tag, so the
// order of service cannot be read from the entity later, and a check of the tag accepts any of
// them.
const SimulationOf<EntityTranslation>& createLinkChainFIFO() {
    static const auto c = CreatingAtStart<MapLinkChain>(
        Tags::LinkChainDictionaryTranslation, B::LinkChainModule::CreateUsingFCFS<AttributeMap>());
    return c;
}
const SimulationOf<EntityTranslation>& createLinkChainLIFO() {
    static const auto c = CreatingAtStart<MapLinkChain>(
        Tags::LinkChainDictionaryTranslation, B::LinkChainModule::CreateUsingLCFS<AttributeMap>());
    return c;
}
const SimulationOf<EntityTranslation>& createLinkChainSIRO() {
    static const auto c = CreatingAtStart<MapLinkChain>(
        Tags::LinkChainDictionaryTranslation, B::LinkChainModule::CreateUsingSIRO<AttributeMap>());
    return c;
}
const SimulationOf<EntityTranslation>& createLinkChainByPriorities() {
    static const auto c =
        CreatingAtStart<MapLinkChain>(Tags::LinkChainDictionaryTranslation,
                                      B::LinkChainModule::CreateUsingPriorities<AttributeMap>());
    return c;
}

// The type of the initial value selects the type of the reference, which must be the one paired
// with the tag. The value is kept in the simulation and becomes the content of the reference it
// makes.
SimulationOf<EntityTranslation> createIntReferenceComputation(std::int32_t initial) {
    return Creating<IntRef>(Tags::IntReferenceComputationTranslation,
                            Z::RefModule::Create(initial));
}
SimulationOf<EntityTranslation> createDoubleReferenceComputation(double initial) {
    return Creating<DoubleRef>(Tags::DoubleReferenceComputationTranslation,
                               Z::RefModule::Create(initial));
}
// The statistics given here are what the reference starts from, so they need not be empty.
SimulationOf<EntityTranslation> createIntSamplingStatsReferenceComputation(
    Z::SamplingStats<std::int32_t> initial) {
    return Creating<IntSamplingStatsRef>(Tags::IntSamplingStatsReferenceComputationTranslation,
                                         Z::RefModule::Create(std::move(initial)));
}
SimulationOf<EntityTranslation> createDoubleSamplingStatsReferenceComputation(
    Z::SamplingStats<double> initial) {
    return Creating<DoubleSamplingStatsRef>(
        Tags::DoubleSamplingStatsReferenceComputationTranslation,
        Z::RefModule::Create(std::move(initial)));
}
SimulationOf<EntityTranslation> createIntTimingStatsReferenceComputation(
    Z::TimingStats<std::int32_t> initial) {
    return Creating<IntTimingStatsRef>(Tags::IntTimingStatsReferenceComputationTranslation,
                                       Z::RefModule::Create(std::move(initial)));
}
SimulationOf<EntityTranslation> createDoubleTimingStatsReferenceComputation(
    Z::TimingStats<double> initial) {
    return Creating<DoubleTimingStatsRef>(Tags::DoubleTimingStatsReferenceComputationTranslation,
                                          Z::RefModule::Create(std::move(initial)));
}

}  // namespace Corvanta::Lang::Translations::EntityTranslationModule
