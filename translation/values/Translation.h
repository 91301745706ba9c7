/*
 * Provides immutable handles in two layers. An inner union couples a case number with its value,
 * mostly through the common base ValueCase; Translation then wraps such a union, or a plain
 * computation, under an outer tag. Values enter through static factories, which keep tag and
 * payload in step, and are read by testing the tag and calling the matching accessor. The state
 * behind a handle is const and shared, so a copy costs a pointer and a reference count, and the
 * pointer itself can serve as identity.
 */
#pragma once
// What a translated term denotes: nine value kinds whose payload is a
// TranslationComp, and ten structured kinds, each a small union of its own
// (tables, ranges, blocks, block chains, delayed block chains, generator
// blocks, streams, signals, actions, entities).
//
// Equality: LookupTranslation, EnumTranslation and EntityTranslation compare
// by value (case and payload); every other union, Translation itself
// included, by identity (copies are the same object).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "translation/values/TranslationComp.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations {

namespace Detail {

// One case number and one translation value, shared by every copy.
class ValueCase {
public:
    // The number has meaning only within the derived union: 1 is a stepwise table in
    // LookupTranslation but an action already applied in ActionTranslation.
    std::int32_t Tag() const noexcept { return s_->tag; }
    // Refers into the shared state, so the reference holds for as long as some copy of this object
    // lives.
    const TranslationValue& Item() const noexcept { return s_->value; }
    // Compares pointers: two objects built separately are different even when they hold the same
    // value.
    bool SameObject(const ValueCase& o) const noexcept { return s_ == o.s_; }
    // The tags go first, so items are compared only when both sides are the same case.
    bool ValueEquals(const ValueCase& o) const { return Tag() == o.Tag() && Item().Equals(o.Item()); }
    std::int32_t ValueHash() const;
    std::int32_t IdentityHash() const noexcept;
    // The case name is passed in because this base knows the number alone.
    std::string Text(const char* caseName) const;

protected:
    // Protected, so that case numbers come from the derived unions, which define what they mean.
    ValueCase(std::int32_t tag, TranslationValue value);

private:
    struct State {
        std::int32_t tag;
        TranslationValue value;
    };
    // Tag and Item follow this pointer without a test. Moving from an object leaves it null, so a
    // moved-from union may be assigned to or destroyed but not read.
    std::shared_ptr<const State> s_;
};

}  // namespace Detail

// Items: Simulation::Zelmora::Table (shared_ptr), compared by identity.
class LookupTranslation : public Detail::ValueCase {
public:
    // The factories and tests below repeat these numbers as literals, so a change here has to be
    // made there too.
    enum class Tags : std::int32_t { TableTranslation = 0, StepwiseTableTranslation = 1 };
    // The braces call the private constructor, tag first.
    static LookupTranslation NewTableTranslation(TranslationValue v) { return {0, std::move(v)}; }
    static LookupTranslation NewStepwiseTableTranslation(TranslationValue v) {
        return {1, std::move(v)};
    }
    bool IsTableTranslation() const noexcept { return Tag() == 0; }
    bool IsStepwiseTableTranslation() const noexcept { return Tag() == 1; }
    // Has to stay paired with operator==: both work by value, so equal tables land in the same
    // hash bucket.
    std::int32_t Hash() const { return ValueHash(); }
    std::string ToString() const;
    // A plain and a stepwise translation of the same table are unequal, because their tags 0 and 1
    // differ.
    friend bool operator==(const LookupTranslation& a, const LookupTranslation& b) {
        return a.ValueEquals(b);
    }

private:
    // Private, so a tag other than 0 or 1 cannot be passed in from outside.
    LookupTranslation(std::int32_t tag, TranslationValue v) : ValueCase(tag, std::move(v)) {}
};

// Items: ranges, pairs (first, last) of int.
class EnumTranslation : public Detail::ValueCase {
public:
    static EnumTranslation NewRangeTranslation(TranslationValue v) { return EnumTranslation(std::move(v)); }
    // Constant, since the constructor admits no second case.
    bool IsRangeTranslation() const noexcept { return true; }
    std::int32_t Hash() const { return ValueHash(); }
    // Orders by the item alone; the tag is 0 on both sides and could not affect the result.
    std::int32_t CompareTo(const EnumTranslation& o) const { return Item().CompareTo(o.Item()); }
    std::string ToString() const;
    friend bool operator==(const EnumTranslation& a, const EnumTranslation& b) {
        return a.ValueEquals(b);
    }

private:
    // Fixes the tag at 0, which IsRangeTranslation and CompareTo rely on.
    explicit EnumTranslation(TranslationValue v) : ValueCase(0, std::move(v)) {}
};

// The one-case unions compared by identity.
#define CORVANTA_IDENTITY_UNION(Union, Case)                                              \
    class Union : public Detail::ValueCase {                                              \
    public:                                                                               \
        static Union New##Case(TranslationValue v) { return Union(std::move(v)); }        \
        bool Is##Case() const noexcept { return true; }                                   \
        std::int32_t Hash() const noexcept { return IdentityHash(); }                     \
        std::string ToString() const { return Text(#Case); }                              \
        friend bool operator==(const Union& a, const Union& b) noexcept {                 \
            return a.SameObject(b);                                                       \
        }                                                                                 \
                                                                                          \
    private:                                                                              \
        explicit Union(TranslationValue v) : ValueCase(0, std::move(v)) {}                \
    };

// Items: DictionaryBlock.
CORVANTA_IDENTITY_UNION(BlockTranslation, BlockDictionaryTranslation)
// Items: BlockChain.
CORVANTA_IDENTITY_UNION(BlockChainTranslation, BlockChainDictionaryTranslation)
// Items: GeneratorBlock<MapTransact>.
CORVANTA_IDENTITY_UNION(GeneratorBlockTranslation, GeneratorBlockDictionaryTranslation)
// Items: Stream<Arrival<AttributeMap>>.
CORVANTA_IDENTITY_UNION(StreamTranslation, StreamDictionaryTranslation)
// Items: Signal<Arrival<AttributeMap>>.
CORVANTA_IDENTITY_UNION(SignalTranslation, SignalDictionaryTranslation)
#undef CORVANTA_IDENTITY_UNION

// A block chain that is itself the result of a computation of any kind.
class BlockChainDelayedTranslation {
public:
    static BlockChainDelayedTranslation NewBlockChainDelayedDictionaryTranslation(TranslationComp c);
    bool IsBlockChainDelayedDictionaryTranslation() const noexcept { return true; }
    // Not stored, as there is a single case; it is present so that this union can be read like the
    // others.
    std::int32_t Tag() const noexcept { return 0; }
    // Refers to the comp shared by the copies and is valid while one of them lives.
    const TranslationComp& Item() const noexcept { return *comp_; }
    std::int32_t Hash() const noexcept;
    std::string ToString() const;
    friend bool operator==(const BlockChainDelayedTranslation& a,
                           const BlockChainDelayedTranslation& b) noexcept {
        // Compares the pointers made by the factory, not the comps they point to.
        return a.comp_ == b.comp_;
    }

private:
    explicit BlockChainDelayedTranslation(std::shared_ptr<const TranslationComp> c) : comp_(std::move(c)) {}
    // The payload is a TranslationComp rather than a TranslationValue, so this class does not
    // derive from ValueCase and does its own sharing. The pointer is also the identity behind
    // operator== and Hash.
    std::shared_ptr<const TranslationComp> comp_;
};

// Items: SimulationOf<Unit>; the second case is an action already applied.
class ActionTranslation : public Detail::ValueCase {
public:
    // As with the table cases, the literals 0 and 1 below must match these values.
    enum class Tags : std::int32_t { ActionSimulationTranslation = 0, ActionDoSimulationTranslation = 1 };
    static ActionTranslation NewActionSimulationTranslation(TranslationValue v) { return {0, std::move(v)}; }
    static ActionTranslation NewActionDoSimulationTranslation(TranslationValue v) { return {1, std::move(v)}; }
    bool IsActionSimulationTranslation() const noexcept { return Tag() == 0; }
    bool IsActionDoSimulationTranslation() const noexcept { return Tag() == 1; }
    // By identity, to agree with operator==. Hashing by value here would let two unequal actions
    // collide needlessly and would tie the hash to the item.
    std::int32_t Hash() const noexcept { return IdentityHash(); }
    std::string ToString() const;
    // Two actions made from the same value in separate factory calls are unequal; a copy of either
    // is equal to its source.
    friend bool operator==(const ActionTranslation& a, const ActionTranslation& b) noexcept {
        return a.SameObject(b);
    }

private:
    ActionTranslation(std::int32_t tag, TranslationValue v) : ValueCase(tag, std::move(v)) {}
};

// The entities of a model; items are the entities themselves (shared
// pointers to queues, facilities, ..., references), compared by identity.
class EntityTranslation : public Detail::ValueCase {
public:
    // The numbers index the name list in ToString, so they have to remain contiguous from 0 and in
    // the same order as that list.
    enum class Tags : std::int32_t {
        QueueTranslation = 0,
        FacilityDictionaryTranslation = 1,
        StorageTranslation = 2,
        MatchChainTranslation = 3,
        LinkChainDictionaryTranslation = 4,
        IntReferenceComputationTranslation = 5,
        DoubleReferenceComputationTranslation = 6,
        IntSamplingStatsReferenceComputationTranslation = 7,
        DoubleSamplingStatsReferenceComputationTranslation = 8,
        IntTimingStatsReferenceComputationTranslation = 9,
        DoubleTimingStatsReferenceComputationTranslation = 10,
    };
    // Serves callers that hold the case as a value at run time; the named factories below forward
    // to it.
    static EntityTranslation New(Tags tag, TranslationValue v) {
        return EntityTranslation(static_cast<std::int32_t>(tag), std::move(v));
    }
// Pastes the case name into a factory and a test: QueueTranslation yields NewQueueTranslation and
// IsQueueTranslation. The name must be an enumerator of Tags, or the expansion does not compile.
#define CORVANTA_ENTITY_CASE(Case)                                                      \
    static EntityTranslation New##Case(TranslationValue v) { return New(Tags::Case, std::move(v)); } \
    bool Is##Case() const noexcept { return Tag() == static_cast<std::int32_t>(Tags::Case); }
    // One line per enumerator. A case left out here could still be built through New but would
    // lack its named factory and test.
    CORVANTA_ENTITY_CASE(QueueTranslation)
    CORVANTA_ENTITY_CASE(FacilityDictionaryTranslation)
    CORVANTA_ENTITY_CASE(StorageTranslation)
    CORVANTA_ENTITY_CASE(MatchChainTranslation)
    CORVANTA_ENTITY_CASE(LinkChainDictionaryTranslation)
    CORVANTA_ENTITY_CASE(IntReferenceComputationTranslation)
    CORVANTA_ENTITY_CASE(DoubleReferenceComputationTranslation)
    CORVANTA_ENTITY_CASE(IntSamplingStatsReferenceComputationTranslation)
    CORVANTA_ENTITY_CASE(DoubleSamplingStatsReferenceComputationTranslation)
    CORVANTA_ENTITY_CASE(IntTimingStatsReferenceComputationTranslation)
    CORVANTA_ENTITY_CASE(DoubleTimingStatsReferenceComputationTranslation)
#undef CORVANTA_ENTITY_CASE
    std::int32_t Hash() const { return ValueHash(); }
    std::string ToString() const;
    // Two translations of one entity are equal even if built separately, provided the case is the
    // same, unlike Translation objects that wrap them.
    friend bool operator==(const EntityTranslation& a, const EntityTranslation& b) {
        return a.ValueEquals(b);
    }

private:
    // Private, so the tag arrives through New as one of Tags.
    EntityTranslation(std::int32_t tag, TranslationValue v) : ValueCase(tag, std::move(v)) {}
};

// Outer handle over all kinds of translated term. It keeps a tag beside the variant because the
// nine value kinds share one payload type, and the variant index alone could not tell an int from
// a string. Reading a payload therefore takes two steps: test the tag, then call the accessor for
// that kind.
class Translation {
public:
    // The numbering carries meaning in three places: value kinds must fill 0 to 8 for
    // IsValueTranslation, they must match the value types that NewValueTranslation casts, and the
    // whole range indexes the case names used by ToString.
    enum class Tags : std::int32_t {
        UnitTranslation = 0,
        BooleanTranslation = 1,
        StringTranslation = 2,
        IntTranslation = 3,
        DoubleTranslation = 4,
        IntSamplingStatsTranslation = 5,
        DoubleSamplingStatsTranslation = 6,
        IntTimingStatsTranslation = 7,
        DoubleTimingStatsTranslation = 8,
        // First of the structured kinds, each of which has a payload type of its own. A new value
        // kind would have to go before this one, moving the limit in IsValueTranslation with it.
        LookupTranslation = 9,
        EnumTranslation = 10,
        BlockTranslation = 11,
        BlockChainTranslation = 12,
        BlockChainDelayedTranslation = 13,
        GeneratorBlockTranslation = 14,
        StreamTranslation = 15,
        SignalTranslation = 16,
        ActionTranslation = 17,
        EntityTranslation = 18,
    };

    // The value kinds; the comp's value type must be the case's.
    static Translation NewUnitTranslation(TranslationComp c);
    static Translation NewBooleanTranslation(TranslationComp c);
    static Translation NewStringTranslation(TranslationComp c);
    static Translation NewIntTranslation(TranslationComp c);
    static Translation NewDoubleTranslation(TranslationComp c);
    static Translation NewIntSamplingStatsTranslation(TranslationComp c);
    static Translation NewDoubleSamplingStatsTranslation(TranslationComp c);
    static Translation NewIntTimingStatsTranslation(TranslationComp c);
    static Translation NewDoubleTimingStatsTranslation(TranslationComp c);
    // The value kind of the comp's value type (not BlockChain).
    static Translation NewValueTranslation(TranslationComp c);

    // The remaining factories take their union by value and move it in. The payload keeps its
    // inner identity, so a block read back through Block() equals the one passed in.
    static Translation NewLookupTranslation(Translations::LookupTranslation x);
    static Translation NewEnumTranslation(Translations::EnumTranslation x);
    static Translation NewBlockTranslation(Translations::BlockTranslation x);
    static Translation NewBlockChainTranslation(Translations::BlockChainTranslation x);
    static Translation NewBlockChainDelayedTranslation(Translations::BlockChainDelayedTranslation x);
    static Translation NewGeneratorBlockTranslation(Translations::GeneratorBlockTranslation x);
    static Translation NewStreamTranslation(Translations::StreamTranslation x);
    static Translation NewSignalTranslation(Translations::SignalTranslation x);
    static Translation NewActionTranslation(Translations::ActionTranslation x);
    static Translation NewEntityTranslation(Translations::EntityTranslation x);

    // The tag as a plain number, used for the table lookup and the range test; TagOf gives the
    // typed form, which suits a switch.
    std::int32_t Tag() const noexcept { return static_cast<std::int32_t>(s_->tag); }
    Tags TagOf() const noexcept { return s_->tag; }
    // The tests read the tag, not the variant, which is what lets them separate the nine kinds
    // that hold a TranslationComp.
    bool IsUnitTranslation() const noexcept { return s_->tag == Tags::UnitTranslation; }
    bool IsBooleanTranslation() const noexcept { return s_->tag == Tags::BooleanTranslation; }
    bool IsStringTranslation() const noexcept { return s_->tag == Tags::StringTranslation; }
    bool IsIntTranslation() const noexcept { return s_->tag == Tags::IntTranslation; }
    bool IsDoubleTranslation() const noexcept { return s_->tag == Tags::DoubleTranslation; }
    bool IsIntSamplingStatsTranslation() const noexcept { return s_->tag == Tags::IntSamplingStatsTranslation; }
    bool IsDoubleSamplingStatsTranslation() const noexcept { return s_->tag == Tags::DoubleSamplingStatsTranslation; }
    bool IsIntTimingStatsTranslation() const noexcept { return s_->tag == Tags::IntTimingStatsTranslation; }
    bool IsDoubleTimingStatsTranslation() const noexcept { return s_->tag == Tags::DoubleTimingStatsTranslation; }
    bool IsLookupTranslation() const noexcept { return s_->tag == Tags::LookupTranslation; }
    bool IsEnumTranslation() const noexcept { return s_->tag == Tags::EnumTranslation; }
    bool IsBlockTranslation() const noexcept { return s_->tag == Tags::BlockTranslation; }
    bool IsBlockChainTranslation() const noexcept { return s_->tag == Tags::BlockChainTranslation; }
    bool IsBlockChainDelayedTranslation() const noexcept { return s_->tag == Tags::BlockChainDelayedTranslation; }
    bool IsGeneratorBlockTranslation() const noexcept { return s_->tag == Tags::GeneratorBlockTranslation; }
    bool IsStreamTranslation() const noexcept { return s_->tag == Tags::StreamTranslation; }
    bool IsSignalTranslation() const noexcept { return s_->tag == Tags::SignalTranslation; }
    bool IsActionTranslation() const noexcept { return s_->tag == Tags::ActionTranslation; }
    bool IsEntityTranslation() const noexcept { return s_->tag == Tags::EntityTranslation; }
    // One of the nine value kinds.
    bool IsValueTranslation() const noexcept { return Tag() <= 8; }

    // The payload of the case at hand; another case is an internal fault.
    const TranslationComp& Comp() const;
    // This and the accessors after it return references into the shared state. Take a copy of the
    // union, which is cheap, if it has to outlive the Translation.
    const Translations::LookupTranslation& Lookup() const;
    const Translations::EnumTranslation& Enum() const;
    const Translations::BlockTranslation& Block() const;
    const Translations::BlockChainTranslation& BlockChain() const;
    const Translations::BlockChainDelayedTranslation& BlockChainDelayed() const;
    const Translations::GeneratorBlockTranslation& GeneratorBlock() const;
    const Translations::StreamTranslation& Stream() const;
    const Translations::SignalTranslation& Signal() const;
    const Translations::ActionTranslation& Action() const;
    const Translations::EntityTranslation& Entity() const;

    std::string ToString() const;
    // Ignores the payload, even for tables, ranges and entities, whose own hashes go by value.
    std::int32_t Hash() const noexcept;
    // Identity of the outer state: wrapping the same EntityTranslation twice gives two unequal
    // Translations, although their Entity() results are equal. Compare the payloads where value
    // equality is wanted.
    friend bool operator==(const Translation& a, const Translation& b) noexcept { return a.s_ == b.s_; }

private:
    using Payload =
        std::variant<TranslationComp, Translations::LookupTranslation, Translations::EnumTranslation,
                     Translations::BlockTranslation, Translations::BlockChainTranslation,
                     Translations::BlockChainDelayedTranslation, Translations::GeneratorBlockTranslation,
                     Translations::StreamTranslation, Translations::SignalTranslation,
                     Translations::ActionTranslation, Translations::EntityTranslation>;
    // Tag and payload are set together in one allocation and are const from then on, so they
    // cannot drift apart after construction.
    struct State {
        Tags tag;
        Payload payload;
    };
    // Private because it does not check that the tag suits the payload.
    Translation(Tags tag, Payload p);
    // Common path of the value kinds; expected is the value type that belongs to the tag.
    static Translation NewComp(Tags tag, ValueType expected, TranslationComp c);
    // Shared by copies and compared by operator==. It is null after a move, and the members above
    // read it without a test.
    std::shared_ptr<const State> s_;
};

}  // namespace Corvanta::Lang::Translations
