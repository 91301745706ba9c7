/*
 * Builds, prints and hashes the tagged values that translated terms turn into. A factory pairs a
 * tag with its payload and moves both into one shared constant state; the accessors later fetch
 * the payload by its type. Text nests one level per union, with the case name outside and the
 * item's text inside parentheses. Tags double as indexes into the name tables, so enum order and
 * table order have to change together.
 */
#include "translation/values/Translation.h"

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Translations {

namespace Detail {

// Allocates the state that later copies share. Two calls with equal arguments make two states, so
// the unions compared by identity see them as different objects.
ValueCase::ValueCase(std::int32_t tag, TranslationValue value)
    : s_(std::make_shared<const State>(State{tag, std::move(value)})) {}

// Agrees with ValueEquals, which looks at the same tag and item, provided that equal items have
// equal hashes.
std::int32_t ValueCase::ValueHash() const {
    // The arithmetic is unsigned because the product may pass 32 bits, and signed overflow would
    // be undefined. Item hash 10 with tag 1 gives 311; item hash -1 with tag 2 wraps to
    // 4294967267.
    const std::uint32_t h = static_cast<std::uint32_t>(Item().Hash()) * 31u +
                            static_cast<std::uint32_t>(Tag());
    // Returns the same bits as a signed number, so 4294967267 comes out as -29.
    return static_cast<std::int32_t>(h);
}

// Starts from the state's pointer, which copies share, so objects that are equal under SameObject
// hash alike.
std::int32_t ValueCase::IdentityHash() const noexcept {
    return HashBytes(s_.get());
}

std::string ValueCase::Text(const char* caseName) const {
    return std::string(caseName) + " (" + Item().ToString() + ")";
}

}  // namespace Detail

// Testing one case is enough, since the factories store no tag but 0 or 1.
std::string LookupTranslation::ToString() const {
    return Text(IsTableTranslation() ? "TableTranslation" : "StepwiseTableTranslation");
}

std::string EnumTranslation::ToString() const {
    return Text("RangeTranslation");
}

std::string ActionTranslation::ToString() const {
    return Text(IsActionSimulationTranslation() ? "ActionSimulationTranslation"
                                                : "ActionDoSimulationTranslation");
}

// The position of a name is the tag it belongs to, so a case added to or moved within
// EntityTranslation::Tags needs the same change here.
std::string EntityTranslation::ToString() const {
    static const char* const names[] = {
        "QueueTranslation",
        "FacilityDictionaryTranslation",
        "StorageTranslation",
        "MatchChainTranslation",
        "LinkChainDictionaryTranslation",
        "IntReferenceComputationTranslation",
        "DoubleReferenceComputationTranslation",
        "IntSamplingStatsReferenceComputationTranslation",
        "DoubleSamplingStatsReferenceComputationTranslation",
        "IntTimingStatsReferenceComputationTranslation",
        "DoubleTimingStatsReferenceComputationTranslation",
    };
    // The index is not range-checked and relies on the tag being one of Tags, 0 to 10. Tag 4 with
    // item text X gives "LinkChainDictionaryTranslation (X)".
    return Text(names[Tag()]);
}

BlockChainDelayedTranslation BlockChainDelayedTranslation::NewBlockChainDelayedDictionaryTranslation(
    TranslationComp c) {
    // Constrains the type of the computed values and leaves the computation kind free.
    CORVANTA_ASSERT(c.Type() == ValueType::BlockChain);
    // The new pointer is the identity of the result, so wrapping one comp twice gives two unequal
    // objects.
    return BlockChainDelayedTranslation(std::make_shared<const TranslationComp>(std::move(c)));
}

// Uses comp_, the pointer that operator== compares. The comp's own Hash would not tell apart two
// separate wraps of one comp.
std::int32_t BlockChainDelayedTranslation::Hash() const noexcept {
    return Detail::HashBytes(comp_.get());
}

std::string BlockChainDelayedTranslation::ToString() const {
    return "BlockChainDelayedDictionaryTranslation (" + comp_->ToString() + ")";
}

namespace {

// Indexed by Tag() in Translation::ToString, so the names follow Translation::Tags from 0 to 18.
// Nothing ties the two at compile time: a name out of place would show up as wrong text.
const char* const TranslationCaseNames[] = {
    "UnitTranslation",
    "BooleanTranslation",
    "StringTranslation",
    "IntTranslation",
    "DoubleTranslation",
    "IntSamplingStatsTranslation",
    "DoubleSamplingStatsTranslation",
    "IntTimingStatsTranslation",
    "DoubleTimingStatsTranslation",
    "LookupTranslation",
    "EnumTranslation",
    "BlockTranslation",
    "BlockChainTranslation",
    "BlockChainDelayedTranslation",
    "GeneratorBlockTranslation",
    "StreamTranslation",
    "SignalTranslation",
    "ActionTranslation",
    "EntityTranslation",
};

}  // namespace

// Takes the pair as given; it is the factories that make tag and payload agree.
Translation::Translation(Tags tag, Payload p)
    : s_(std::make_shared<const State>(State{tag, std::move(p)})) {}

// The nine value kinds all store a TranslationComp, so the payload cannot tell them apart and a
// wrong tag would go unnoticed later. That is why the comp's type is compared with the expected
// one here.
Translation Translation::NewComp(Tags tag, ValueType expected, TranslationComp c) {
    CORVANTA_ASSERT(c.Type() == expected);
    // Selects the alternative by position, so TranslationComp has to stay first in Payload.
    return Translation(tag, Payload(std::in_place_index<0>, std::move(c)));
}

// This factory and the eight after it differ in the tag and the value type they name; NewComp does
// the checking and building.
Translation Translation::NewUnitTranslation(TranslationComp c) {
    return NewComp(Tags::UnitTranslation, ValueType::Unit, std::move(c));
}
Translation Translation::NewBooleanTranslation(TranslationComp c) {
    return NewComp(Tags::BooleanTranslation, ValueType::Boolean, std::move(c));
}
Translation Translation::NewStringTranslation(TranslationComp c) {
    return NewComp(Tags::StringTranslation, ValueType::String, std::move(c));
}
Translation Translation::NewIntTranslation(TranslationComp c) {
    return NewComp(Tags::IntTranslation, ValueType::Int, std::move(c));
}
Translation Translation::NewDoubleTranslation(TranslationComp c) {
    return NewComp(Tags::DoubleTranslation, ValueType::Double, std::move(c));
}
Translation Translation::NewIntSamplingStatsTranslation(TranslationComp c) {
    return NewComp(Tags::IntSamplingStatsTranslation, ValueType::IntSamplingStats, std::move(c));
}
Translation Translation::NewDoubleSamplingStatsTranslation(TranslationComp c) {
    return NewComp(Tags::DoubleSamplingStatsTranslation, ValueType::DoubleSamplingStats, std::move(c));
}
Translation Translation::NewIntTimingStatsTranslation(TranslationComp c) {
    return NewComp(Tags::IntTimingStatsTranslation, ValueType::IntTimingStats, std::move(c));
}
Translation Translation::NewDoubleTimingStatsTranslation(TranslationComp c) {
    return NewComp(Tags::DoubleTimingStatsTranslation, ValueType::DoubleTimingStats, std::move(c));
}

// Chooses the tag at run time from the comp itself, for callers that do not know the value type in
// advance.
Translation Translation::NewValueTranslation(TranslationComp c) {
    const auto t = c.Type();
    // These two types have no tag among the value kinds, so the cast below would give them a
    // meaningless one.
    CORVANTA_ASSERT(t != ValueType::BlockChain && t != ValueType::Function);
    // The cast needs the value types to be numbered like Tags 0 to 8; a comp of Int must yield 3,
    // for instance. NewComp compares the type with itself here, so it cannot notice a numbering
    // that has drifted.
    return NewComp(static_cast<Tags>(static_cast<std::int32_t>(t)), t, std::move(c));
}

// For the structured kinds the argument's type selects the variant alternative, so there is
// nothing to check at run time; the tag must simply name the same union.
Translation Translation::NewLookupTranslation(Translations::LookupTranslation x) {
    return Translation(Tags::LookupTranslation, std::move(x));
}
Translation Translation::NewEnumTranslation(Translations::EnumTranslation x) {
    return Translation(Tags::EnumTranslation, std::move(x));
}
Translation Translation::NewBlockTranslation(Translations::BlockTranslation x) {
    return Translation(Tags::BlockTranslation, std::move(x));
}
Translation Translation::NewBlockChainTranslation(Translations::BlockChainTranslation x) {
    return Translation(Tags::BlockChainTranslation, std::move(x));
}
Translation Translation::NewBlockChainDelayedTranslation(Translations::BlockChainDelayedTranslation x) {
    return Translation(Tags::BlockChainDelayedTranslation, std::move(x));
}
Translation Translation::NewGeneratorBlockTranslation(Translations::GeneratorBlockTranslation x) {
    return Translation(Tags::GeneratorBlockTranslation, std::move(x));
}
Translation Translation::NewStreamTranslation(Translations::StreamTranslation x) {
    return Translation(Tags::StreamTranslation, std::move(x));
}
Translation Translation::NewSignalTranslation(Translations::SignalTranslation x) {
    return Translation(Tags::SignalTranslation, std::move(x));
}
Translation Translation::NewActionTranslation(Translations::ActionTranslation x) {
    return Translation(Tags::ActionTranslation, std::move(x));
}
Translation Translation::NewEntityTranslation(Translations::EntityTranslation x) {
    return Translation(Tags::EntityTranslation, std::move(x));
}

namespace {
// Looks at the payload's type and not at the tag. The result refers into the shared state, so it
// must not outlive the last copy of the Translation it came from.
template <class T, class V>
const T& PayloadAs(const V& v) {
    // Yields null instead of throwing when another alternative is held, which leaves the assertion
    // to report the mistake.
    const T* p = std::get_if<T>(&v);
    CORVANTA_ASSERT(p != nullptr);
    return *p;
}
}  // namespace

// Succeeds for all nine value kinds, so a caller that needs a particular one tests the tag or the
// comp's type as well.
const TranslationComp& Translation::Comp() const {
    return PayloadAs<TranslationComp>(s_->payload);
}
const Translations::LookupTranslation& Translation::Lookup() const {
    return PayloadAs<Translations::LookupTranslation>(s_->payload);
}
const Translations::EnumTranslation& Translation::Enum() const {
    return PayloadAs<Translations::EnumTranslation>(s_->payload);
}
const Translations::BlockTranslation& Translation::Block() const {
    return PayloadAs<Translations::BlockTranslation>(s_->payload);
}
const Translations::BlockChainTranslation& Translation::BlockChain() const {
    return PayloadAs<Translations::BlockChainTranslation>(s_->payload);
}
const Translations::BlockChainDelayedTranslation& Translation::BlockChainDelayed() const {
    return PayloadAs<Translations::BlockChainDelayedTranslation>(s_->payload);
}
const Translations::GeneratorBlockTranslation& Translation::GeneratorBlock() const {
    return PayloadAs<Translations::GeneratorBlockTranslation>(s_->payload);
}
const Translations::StreamTranslation& Translation::Stream() const {
    return PayloadAs<Translations::StreamTranslation>(s_->payload);
}
const Translations::SignalTranslation& Translation::Signal() const {
    return PayloadAs<Translations::SignalTranslation>(s_->payload);
}
const Translations::ActionTranslation& Translation::Action() const {
    return PayloadAs<Translations::ActionTranslation>(s_->payload);
}
const Translations::EntityTranslation& Translation::Entity() const {
    return PayloadAs<Translations::EntityTranslation>(s_->payload);
}

std::string Translation::ToString() const {
    // The one generic call means that a type added to Payload must offer ToString too.
    const std::string inner = std::visit([](const auto& p) { return p.ToString(); }, s_->payload);
    // A queue entity whose item prints as X gives "EntityTranslation (QueueTranslation (X))".
    return std::string(TranslationCaseNames[Tag()]) + " (" + inner + ")";
}

// Follows operator==, which compares state pointers: copies hash alike whatever the payload's own
// notion of equality.
std::int32_t Translation::Hash() const noexcept {
    return Detail::HashBytes(s_.get());
}

}  // namespace Corvanta::Lang::Translations
