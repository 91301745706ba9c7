/*
 * Builds the language's types as shared constant objects, prints them as text, and computes what
 * two types have in common or how one changes between discrete and continuous. A kind is a set of
 * bits, so Reduce intersects the bits of both sides and walks a fixed chain of tests to the shared
 * object for the result. Types and parameters are compared by address, so the conversions hand
 * back existing objects instead of building equal ones. An operation without a result yields the
 * Error instruction, not null or an exception. The shared objects live in function-local statics,
 * built on first use.
 */
#include "lang/computations/types/CompType.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Computations::Types {

namespace {

// The name is a view of a string literal in the tables below, so it stays valid without a copy.
struct Member {
    std::uint64_t value;
    std::string_view name;
};

// Some values contain others: Boolean (0xE) holds the bits of Integer (0x6), which holds Scalar
// (0x2); Pipe (0x12) also holds Scalar, and Table (0xC0) holds Function (0x40). The text routine
// and the tests of kinds must therefore try the wider value first. A new kind needs the array size
// raised too.
constexpr std::array<Member, 34> kKindMembers{{
    {0x0, "None"},
    {0x1, "Instruction"},
    {0x2, "Scalar"},
    {0x6, "Integer"},
    {0xE, "Boolean"},
    {0x12, "Pipe"},
    {0x20, "Discrete"},
    {0x40, "Function"},
    {0xC0, "Table"},
    {0x100, "Connector"},
    {0x200, "Range"},
    {0x400, "Array"},
    {0x800, "Entity"},
    {0x1000, "Unit"},
    {0x2000, "Block"},
    {0x4000, "BlockChain"},
    {0x8000, "Stream"},
    {0x10000, "GeneratorBlock"},
    {0x20000, "Signal"},
    {0x40000, "Action"},
    {0x80000, "DoAction"},
    {0x100000, "Queue"},
    {0x200000, "Facility"},
    {0x400000, "Storage"},
    {0x800000, "MatchChain"},
    {0x1000000, "IntegerSamplingStats"},
    {0x2000000, "DoubleSamplingStats"},
    {0x4000000, "IntegerTimingStats"},
    {0x8000000, "DoubleTimingStats"},
    {0x10000000, "ModuleInstance"},
    {0x20000000, "ModuleInstanceDefinition"},
    {0x40000000, "String"},
    {0x80000000, "ReferenceComputation"},
    {0x100000000, "LinkChain"},
}};

// Generic (14) is 2 + 4 + 8, so it includes Dictionary and Other. Bit 8 has no name of its own, so
// a value such as 10 cannot be written in names.
constexpr std::array<Member, 5> kParameterMembers{{
    {0, "None"},
    {1, "Instruction"},
    {2, "Dictionary"},
    {4, "Other"},
    {14, "Generic"},
}};

// Members must be listed in ascending order of value.
template <std::size_t N>
std::string FlagsText(std::uint64_t value, const std::array<Member, N>& members) {
    // An exact match wins, so 0xE is "Boolean" and not a list of its parts. This is also the only
    // way zero gets its name "None", as the search below skips zero members.
    for (const auto& m : members)
        if (m.value == value) return std::string(m.name);
    std::vector<std::string_view> taken;
    std::uint64_t rest = value;
    // Goes from the largest value down and takes a member only if all its bits are still left.
    // 0x26 gives Discrete (0x20), leaving 0x6; Pipe and Boolean do not fit in that, Integer does,
    // and nothing is left.
    for (std::size_t i = N; i-- > 0;) {
        const auto& m = members[i];
        if (m.value != 0 && (rest & m.value) == m.value) {
            // Clearing the taken bits keeps a contained member from being listed as well: once
            // Integer is taken, Scalar no longer matches.
            rest &= ~m.value;
            taken.push_back(m.name);
        }
    }
    // Bits without a name remain, so the names found are dropped and the whole value, not just the
    // rest, is written as a number: parameter flags 10 would take Dictionary and leave 8, and are
    // written as 10.
    if (rest != 0) return Base::FormatInt(static_cast<std::int64_t>(value));
    std::string text;
    // The names were collected from the largest down; reading them backwards puts them in
    // ascending order, so 0x26 becomes "Integer, Discrete".
    for (std::size_t i = taken.size(); i-- > 0;) {
        if (!text.empty()) text += ", ";
        text += taken[i];
    }
    return text;
}

using Id = CompTypeId;
using P = CompTypeParameterId;

// Creates the object under a shared pointer, which Discrete and Continuous rely on when they
// return the object itself. A null parameter marks a kind that takes none.
CompTypePtr Make(Id kind, const CompTypeParameter* parameter = nullptr) {
    return std::make_shared<const CompType>(kind, parameter);
}

// All plain singletons, made once in the order in which the language lists
// them.  A function-local static, so that the first use on any thread builds
// them exactly once.
struct Singletons {
    CompTypePtr Double = Make(Id::Scalar);
    CompTypePtr DiscreteDouble = Make(Id::Scalar | Id::Discrete);
    CompTypePtr Integer = Make(Id::Integer);
    CompTypePtr DiscreteInteger = Make(Id::Integer | Id::Discrete);
    CompTypePtr Boolean = Make(Id::Boolean);
    CompTypePtr DiscreteBoolean = Make(Id::Boolean | Id::Discrete);
    CompTypePtr Function = Make(Id::Function);
    CompTypePtr Table = Make(Id::Table);
    CompTypePtr Pipe = Make(Id::Pipe);
    CompTypePtr DiscretePipe = Make(Id::Pipe | Id::Discrete);
    CompTypePtr Entity = Make(Id::Entity);
    CompTypePtr Unit = Make(Id::Unit);
    CompTypePtr GenericBlock = Make(Id::Block, CompTypeParameter::Generic());
    CompTypePtr DictionaryBlock = Make(Id::Block, CompTypeParameter::Dictionary());
    CompTypePtr GenericBlockChain = Make(Id::BlockChain, CompTypeParameter::Generic());
    CompTypePtr DictionaryBlockChain = Make(Id::BlockChain, CompTypeParameter::Dictionary());
    CompTypePtr GenericGeneratorBlock = Make(Id::GeneratorBlock, CompTypeParameter::Generic());
    CompTypePtr DictionaryGeneratorBlock =
        Make(Id::GeneratorBlock, CompTypeParameter::Dictionary());
    CompTypePtr GenericStream = Make(Id::Stream, CompTypeParameter::Generic());
    CompTypePtr DictionaryStream = Make(Id::Stream, CompTypeParameter::Dictionary());
    CompTypePtr GenericSignal = Make(Id::Signal, CompTypeParameter::Generic());
    CompTypePtr DictionarySignal = Make(Id::Signal, CompTypeParameter::Dictionary());
    CompTypePtr Action = Make(Id::Action);
    CompTypePtr DoAction = Make(Id::DoAction);
    CompTypePtr Queue = Make(Id::Queue);
    CompTypePtr DictionaryFacility = Make(Id::Facility, CompTypeParameter::Dictionary());
    CompTypePtr Storage = Make(Id::Storage);
    CompTypePtr MatchChain = Make(Id::MatchChain);
    CompTypePtr DictionaryLinkChain = Make(Id::LinkChain, CompTypeParameter::Dictionary());
    CompTypePtr IntegerSamplingStats = Make(Id::IntegerSamplingStats);
    CompTypePtr DiscreteIntegerSamplingStats = Make(Id::IntegerSamplingStats | Id::Discrete);
    CompTypePtr DoubleSamplingStats = Make(Id::DoubleSamplingStats);
    CompTypePtr DiscreteDoubleSamplingStats = Make(Id::DoubleSamplingStats | Id::Discrete);
    CompTypePtr IntegerTimingStats = Make(Id::IntegerTimingStats);
    CompTypePtr DiscreteIntegerTimingStats = Make(Id::IntegerTimingStats | Id::Discrete);
    CompTypePtr DoubleTimingStats = Make(Id::DoubleTimingStats);
    CompTypePtr DiscreteDoubleTimingStats = Make(Id::DoubleTimingStats | Id::Discrete);
    CompTypePtr String = Make(Id::String);
    CompTypePtr DiscreteString = Make(Id::String | Id::Discrete);
};

// The parameters used by these types are statics finished while this one is being built, so they
// are destroyed after it and the types' parameter pointers hold for as long as the types do.
const Singletons& S() {
    static const Singletons s;
    return s;
}

struct Instructions {
    CompTypePtr None = std::make_shared<const InstructionType>("None");
    CompTypePtr Error = std::make_shared<const InstructionType>("Error");
    CompTypePtr Stop = std::make_shared<const InstructionType>("Stop");
};

const Instructions& I() {
    static const Instructions i;
    return i;
}

// The singleton of a kind with a transact parameter, or Error.
const CompTypePtr& ByParameter(const CompTypeParameter* p, const CompTypePtr& generic,
                               const CompTypePtr& dictionary) {
    // Compares addresses, not flags: a null pointer, an instruction parameter or a separately
    // built parameter with the same flags ends in Error. The returned reference is to an object
    // that outlives the call.
    if (p == CompTypeParameter::Generic()) return generic;
    if (p == CompTypeParameter::Dictionary()) return dictionary;
    return InstructionType::Error();
}

// The first of the five parameterised kinds that `k` has, with its two
// singletons; false when it has none.
bool ParameterisedKind(Id k, const CompTypePtr** generic, const CompTypePtr** dictionary) {
    // The results point at members of the static singletons, so callers may keep them. On false
    // both outputs are left untouched and must not be read.
    const auto& s = S();
    if (HasAll(k, Id::Block)) {
        *generic = &s.GenericBlock, *dictionary = &s.DictionaryBlock;
    } else if (HasAll(k, Id::BlockChain)) {
        *generic = &s.GenericBlockChain, *dictionary = &s.DictionaryBlockChain;
    } else if (HasAll(k, Id::GeneratorBlock)) {
        *generic = &s.GenericGeneratorBlock, *dictionary = &s.DictionaryGeneratorBlock;
    } else if (HasAll(k, Id::Stream)) {
        *generic = &s.GenericStream, *dictionary = &s.DictionaryStream;
    } else if (HasAll(k, Id::Signal)) {
        *generic = &s.GenericSignal, *dictionary = &s.DictionarySignal;
    } else {
        return false;
    }
    return true;
}

// The statistics and the string kinds: the first that `k` has, with its
// plain and discrete singletons.
bool DiscretableKind(Id k, const CompTypePtr** plain, const CompTypePtr** discrete) {
    // Same contract as ParameterisedKind: the outputs are set only when the result is true. The
    // tested values share no bits, so order matters only for a kind that has several of them.
    const auto& s = S();
    if (HasAll(k, Id::IntegerSamplingStats)) {
        *plain = &s.IntegerSamplingStats, *discrete = &s.DiscreteIntegerSamplingStats;
    } else if (HasAll(k, Id::DoubleSamplingStats)) {
        *plain = &s.DoubleSamplingStats, *discrete = &s.DiscreteDoubleSamplingStats;
    } else if (HasAll(k, Id::IntegerTimingStats)) {
        *plain = &s.IntegerTimingStats, *discrete = &s.DiscreteIntegerTimingStats;
    } else if (HasAll(k, Id::DoubleTimingStats)) {
        *plain = &s.DoubleTimingStats, *discrete = &s.DiscreteDoubleTimingStats;
    } else if (HasAll(k, Id::String)) {
        *plain = &s.String, *discrete = &s.DiscreteString;
    } else {
        return false;
    }
    return true;
}

// Expects a kind that has Scalar; what is none of the narrower numbers becomes Double. Boolean has
// to be tested before Integer, whose bits it contains. Integer (0x6) and Pipe (0x12) share only
// 0x2, so reducing them gives Double.
const CompTypePtr& Number(Id k, bool discrete) {
    const auto& s = S();
    if (HasAll(k, Id::Boolean)) return discrete ? s.DiscreteBoolean : s.Boolean;
    if (HasAll(k, Id::Integer)) return discrete ? s.DiscreteInteger : s.Integer;
    if (HasAll(k, Id::Pipe)) return discrete ? s.DiscretePipe : s.Pipe;
    return discrete ? s.DiscreteDouble : s.Double;
}

}  // namespace

std::string ToString(CompTypeId kind) {
    return FlagsText(static_cast<std::uint64_t>(kind), kKindMembers);
}

std::string ToString(CompTypeParameterId flags) {
    return FlagsText(static_cast<std::uint64_t>(flags), kParameterMembers);
}

// ---------------------------------------------------------------------------

std::string CompTypeParameter::ToString() const {
    // The qualifier is needed: inside the class, the member ToString hides the namespace functions
    // of that name.
    return Types::ToString(flags_);
}

// Needs all three bits of 14, so a parameter with only the Dictionary bit is not generic. Null is
// not generic either.
bool CompTypeParameter::IsGeneric(const CompTypeParameter* p) noexcept {
    constexpr auto g = static_cast<std::uint32_t>(P::Generic);
    return p && (static_cast<std::uint32_t>(p->flags_) & g) == g;
}

// One bit decides, so a generic parameter counts as a dictionary one too (14 & 2 is 2). Null gives
// false.
bool CompTypeParameter::IsDictionary(const CompTypeParameter* p) noexcept {
    return p &&
           (static_cast<std::uint32_t>(p->flags_) & static_cast<std::uint32_t>(P::Dictionary)) != 0;
}

// Keeps the flags both sides have: Generic with Dictionary is 14 & 2 = 2, so Dictionary. The
// result is one of the shared objects and never null, which lets ByParameter compare it by
// address.
const CompTypeParameter* CompTypeParameter::Reduce(const CompTypeParameter& p,
                                                   const CompTypeParameter& q) noexcept {
    const auto f = static_cast<std::uint32_t>(p.flags_) & static_cast<std::uint32_t>(q.flags_);
    constexpr auto g = static_cast<std::uint32_t>(P::Generic);
    // Must come before the Dictionary test, which a generic result would pass as well.
    if ((f & g) == g) return Generic();
    if ((f & static_cast<std::uint32_t>(P::Dictionary)) != 0) return Dictionary();
    return InstructionTypeParameter::Error();
}

const CompTypeParameter* CompTypeParameter::Generic() noexcept {
    static const CompTypeParameter p(P::Generic);
    return &p;
}

const CompTypeParameter* CompTypeParameter::Dictionary() noexcept {
    static const CompTypeParameter p(P::Dictionary);
    return &p;
}

namespace {
// Held by value inside one static, so the addresses handed out below stay fixed and tell the three
// apart.
struct InstructionParameters {
    InstructionTypeParameter None{"None"};
    InstructionTypeParameter Error{"Error"};
    InstructionTypeParameter Stop{"Stop"};
};
const InstructionParameters& IP() {
    static const InstructionParameters p;
    return p;
}
}  // namespace

const InstructionTypeParameter* InstructionTypeParameter::None() noexcept {
    return &IP().None;
}
const InstructionTypeParameter* InstructionTypeParameter::Error() noexcept {
    return &IP().Error;
}
const InstructionTypeParameter* InstructionTypeParameter::Stop() noexcept {
    return &IP().Stop;
}

// ---------------------------------------------------------------------------

std::string CompType::ToString() const {
    // Gives "Block<Generic>" for a generic block and "Integer, Discrete" for a discrete integer,
    // which has no parameter.
    std::string text = Types::ToString(kind_);
    if (parameter_) text += "<" + parameter_->ToString() + ">";
    return text;
}

// Identity is enough because equal types are meant to be the same shared object; a second object
// built with the same kind and parameter would compare unequal. Null is never equal.
bool CompType::Equals(const CompType* other) const noexcept {
    return other == this;
}

std::int32_t CompType::GetHashCode() const noexcept {
    const auto k = static_cast<std::uint64_t>(kind_);
    // Folds the upper half in, since LinkChain lies above bit 31 and would otherwise be lost. With
    // the Dictionary parameter it hashes to 1 ^ 0 ^ 2 = 3.
    std::uint32_t h = static_cast<std::uint32_t>(k >> 32) ^ static_cast<std::uint32_t>(k);
    if (parameter_) h ^= static_cast<std::uint32_t>(parameter_->Flags());
    return static_cast<std::int32_t>(h);
}

CompTypePtr CompType::Reduce(const CompType& other) const {
    return ReduceBase(other);
}

CompTypePtr CompType::Reduce(const CompTypePtr& other) const {
    // A missing type reduces to Error, so callers can chain reductions without a null test of
    // their own.
    if (!other) return InstructionType::Error();
    return Reduce(*other);
}

CompTypePtr CompType::ReduceBase(const CompType& other) const {
    const auto& s = S();
    // Only the common bits count. Discrete Integer (0x26) with Boolean (0xE) leaves 0x6, and as
    // just one side is discrete the result is the plain Integer. Kinds without a common bit leave
    // zero, which falls through to Error at the end.
    const Id k = kind_ & other.kind_;
    const bool discrete = HasAll(kind_, Id::Discrete) && HasAll(other.kind_, Id::Discrete);
    if (HasAll(k, Id::Scalar)) return Number(k, discrete);
    // Table before Function, whose bit it contains. A Table with a Function leaves 0x40 and so
    // becomes Function.
    if (HasAll(k, Id::Table)) return s.Table;
    if (HasAll(k, Id::Function)) return s.Function;
    // Two instructions give Error here, even when both are the same one.
    if (HasAll(k, Id::Instruction) || HasAll(k, Id::Range)) return InstructionType::Error();
    if (HasAll(k, Id::Entity)) return s.Entity;
    if (HasAll(k, Id::Unit)) return s.Unit;
    const CompTypePtr* generic = nullptr;
    const CompTypePtr* dictionary = nullptr;
    if (ParameterisedKind(k, &generic, &dictionary)) {
        // The parameters are passed on by reference, so both must exist. A generic stream with a
        // dictionary stream then gives the dictionary stream.
        if (!parameter_ || !other.parameter_) return InstructionType::Error();
        return ByParameter(CompTypeParameter::Reduce(*parameter_, *other.parameter_), *generic,
                           *dictionary);
    }
    if (HasAll(k, Id::Action)) return s.Action;
    if (HasAll(k, Id::DoAction)) return s.DoAction;
    if (HasAll(k, Id::Queue)) return s.Queue;
    // The null tests come first because the reduction dereferences both. Two generic parameters
    // qualify as well, since Generic contains the Dictionary bit.
    const bool dictionaryParameter =
        parameter_ && other.parameter_ &&
        CompTypeParameter::IsDictionary(CompTypeParameter::Reduce(*parameter_, *other.parameter_));
    if (HasAll(k, Id::Facility))
        return dictionaryParameter ? s.DictionaryFacility : InstructionType::Error();
    if (HasAll(k, Id::Storage)) return s.Storage;
    if (HasAll(k, Id::MatchChain)) return s.MatchChain;
    if (HasAll(k, Id::LinkChain))
        return dictionaryParameter ? s.DictionaryLinkChain : InstructionType::Error();
    const CompTypePtr* plain = nullptr;
    const CompTypePtr* discreteOne = nullptr;
    // Discrete only if both sides are; a plain and a discrete String give the plain String.
    if (DiscretableKind(k, &plain, &discreteOne)) return discrete ? *discreteOne : *plain;
    return InstructionType::Error();
}

// Returning the object itself requires that a shared pointer owns it, as Make ensures; a type on
// the stack would throw here. The result need not be discrete: a Queue, for example, has no such
// form and comes back as the plain Queue.
CompTypePtr CompType::Discrete() const {
    if (Has(Id::Discrete)) return shared_from_this();
    return ConvertBase(true);
}

CompTypePtr CompType::Continuous() const {
    if (!Has(Id::Discrete)) return shared_from_this();
    return ConvertBase(false);
}

// Follows the chain of ReduceBase with this type's own kind and parameter, so a kind added to one
// usually needs a case in the other. The flag matters only for the numbers, the statistics and
// String; other kinds map to their one singleton or to Error.
CompTypePtr CompType::ConvertBase(bool discrete) const {
    const auto& s = S();
    const Id k = kind_;
    if (HasAll(k, Id::Scalar)) return Number(k, discrete);
    if (HasAll(k, Id::Table)) return s.Table;
    if (HasAll(k, Id::Function)) return s.Function;
    if (HasAll(k, Id::Instruction) || HasAll(k, Id::Range)) return InstructionType::Error();
    if (HasAll(k, Id::Entity)) return s.Entity;
    if (HasAll(k, Id::Unit)) return s.Unit;
    const CompTypePtr* generic = nullptr;
    const CompTypePtr* dictionary = nullptr;
    if (ParameterisedKind(k, &generic, &dictionary))
        return ByParameter(parameter_, *generic, *dictionary);
    if (HasAll(k, Id::Action)) return s.Action;
    if (HasAll(k, Id::DoAction)) return s.DoAction;
    if (HasAll(k, Id::Queue)) return s.Queue;
    if (HasAll(k, Id::Storage)) return s.Storage;
    if (HasAll(k, Id::MatchChain)) return s.MatchChain;
    if (HasAll(k, Id::Facility))
        return CompTypeParameter::IsDictionary(parameter_) ? s.DictionaryFacility
                                                           : InstructionType::Error();
    // A missing parameter is not a dictionary one, so a link chain without a parameter becomes
    // Error.
    if (HasAll(k, Id::LinkChain))
        return CompTypeParameter::IsDictionary(parameter_) ? s.DictionaryLinkChain
                                                           : InstructionType::Error();
    const CompTypePtr* plain = nullptr;
    const CompTypePtr* discreteOne = nullptr;
    if (DiscretableKind(k, &plain, &discreteOne)) return discrete ? *discreteOne : *plain;
    return InstructionType::Error();
}

// The name is used twice, so a new type needs a field in Singletons and a declaration in CompType
// spelled alike. The accessors return references into the static, not copies.
#define CORVANTA_SINGLETON(name)          \
    const CompTypePtr& CompType::name() { \
        return S().name;                  \
    }
CORVANTA_SINGLETON(Double)
CORVANTA_SINGLETON(DiscreteDouble)
CORVANTA_SINGLETON(Integer)
CORVANTA_SINGLETON(DiscreteInteger)
CORVANTA_SINGLETON(Boolean)
CORVANTA_SINGLETON(DiscreteBoolean)
CORVANTA_SINGLETON(Function)
CORVANTA_SINGLETON(Table)
CORVANTA_SINGLETON(Pipe)
CORVANTA_SINGLETON(DiscretePipe)
CORVANTA_SINGLETON(Entity)
CORVANTA_SINGLETON(Unit)
CORVANTA_SINGLETON(GenericBlock)
CORVANTA_SINGLETON(DictionaryBlock)
CORVANTA_SINGLETON(GenericBlockChain)
CORVANTA_SINGLETON(DictionaryBlockChain)
CORVANTA_SINGLETON(GenericGeneratorBlock)
CORVANTA_SINGLETON(DictionaryGeneratorBlock)
CORVANTA_SINGLETON(GenericStream)
CORVANTA_SINGLETON(DictionaryStream)
CORVANTA_SINGLETON(GenericSignal)
CORVANTA_SINGLETON(DictionarySignal)
CORVANTA_SINGLETON(Action)
CORVANTA_SINGLETON(DoAction)
CORVANTA_SINGLETON(Queue)
CORVANTA_SINGLETON(DictionaryFacility)
CORVANTA_SINGLETON(Storage)
CORVANTA_SINGLETON(MatchChain)
CORVANTA_SINGLETON(DictionaryLinkChain)
CORVANTA_SINGLETON(IntegerSamplingStats)
CORVANTA_SINGLETON(DiscreteIntegerSamplingStats)
CORVANTA_SINGLETON(DoubleSamplingStats)
CORVANTA_SINGLETON(DiscreteDoubleSamplingStats)
CORVANTA_SINGLETON(IntegerTimingStats)
CORVANTA_SINGLETON(DiscreteIntegerTimingStats)
CORVANTA_SINGLETON(DoubleTimingStats)
CORVANTA_SINGLETON(DiscreteDoubleTimingStats)
CORVANTA_SINGLETON(String)
CORVANTA_SINGLETON(DiscreteString)
#undef CORVANTA_SINGLETON

const CompTypePtr& InstructionType::None() {
    return I().None;
}
// The shared failure result of the reductions and conversions above. It is one object, so callers
// can recognise it by address.
const CompTypePtr& InstructionType::Error() {
    return I().Error;
}
const CompTypePtr& InstructionType::Stop() {
    return I().Stop;
}

}  // namespace Corvanta::Lang::Computations::Types
