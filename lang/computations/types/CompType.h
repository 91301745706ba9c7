#pragma once
// The type of every value that the language computes: a 64-bit mask of kind
// flags and an optional type parameter (what the transacts of blocks, chains,
// streams, signals and some resources carry).  The type checking of the terms
// is written in terms of the tests, the reduction and the discrete/continuous
// conversions declared here.
//
// Plain types are process-wide immutable singletons compared by identity;
// the types that carry more data (Types/DerivedTypes.h) are created per use
// and override the comparison and the conversions.  Every type lives in a
// std::shared_ptr<const CompType> (a singleton's handle is never released).
#include <cstdint>
#include <memory>
#include <string>

namespace Corvanta::Lang::Computations::Types {

// The kind flags.  Most members are one bit; Integer, Boolean, Pipe and Table
// include the bits they imply.
enum class CompTypeId : std::uint64_t {
    None = 0,
    Instruction = 0x1,
    Scalar = 0x2,
    Integer = 0x6,
    Boolean = 0xE,
    Pipe = 0x12,
    Discrete = 0x20,
    Function = 0x40,
    Table = 0xC0,
    Connector = 0x100,
    Range = 0x200,
    Array = 0x400,
    Entity = 0x800,
    Unit = 0x1000,
    Block = 0x2000,
    BlockChain = 0x4000,
    Stream = 0x8000,
    GeneratorBlock = 0x10000,
    Signal = 0x20000,
    Action = 0x40000,
    DoAction = 0x80000,
    Queue = 0x100000,
    Facility = 0x200000,
    Storage = 0x400000,
    MatchChain = 0x800000,
    IntegerSamplingStats = 0x1000000,
    DoubleSamplingStats = 0x2000000,
    IntegerTimingStats = 0x4000000,
    DoubleTimingStats = 0x8000000,
    ModuleInstance = 0x10000000,
    ModuleInstanceDefinition = 0x20000000,
    String = 0x40000000,
    ReferenceComputation = 0x80000000,
    LinkChain = 0x100000000,
};

constexpr CompTypeId operator|(CompTypeId a, CompTypeId b) noexcept {
    return static_cast<CompTypeId>(static_cast<std::uint64_t>(a) | static_cast<std::uint64_t>(b));
}
constexpr CompTypeId operator&(CompTypeId a, CompTypeId b) noexcept {
    return static_cast<CompTypeId>(static_cast<std::uint64_t>(a) & static_cast<std::uint64_t>(b));
}
constexpr CompTypeId operator~(CompTypeId a) noexcept {
    return static_cast<CompTypeId>(~static_cast<std::uint64_t>(a));
}
// All bits of `member` are set in `kind`.
constexpr bool HasAll(CompTypeId kind, CompTypeId member) noexcept {
    return (kind & member) == member;
}

// The text of a kind mask: the name of the member that equals the mask
// exactly; otherwise the largest members contained in it (taken from the
// largest value down, each removing its bits) written in ascending order of
// value and joined by ", "; a remainder that no member covers gives the mask
// in decimal instead.  None (0) reads "None".
std::string ToString(CompTypeId kind);

// The flags of a type parameter.  Generic is 0x2 | 0x4 | 0x8 (the bit 0x8 has
// no member of its own).
enum class CompTypeParameterId : std::uint32_t {
    None = 0,
    Instruction = 1,
    Dictionary = 2,
    Other = 4,
    Generic = 14,
};

// Same rule as the kind text, over the parameter's members.
std::string ToString(CompTypeParameterId flags);

// What the transacts of a construct carry.  Only the shared instances exist:
// the generic and the dictionary parameter and the three instruction
// parameters; they compare by identity and live for the whole process.
class CompTypeParameter {
public:
    using Id = CompTypeParameterId;

    explicit CompTypeParameter(CompTypeParameterId flags) noexcept : flags_(flags) {}
    CompTypeParameter(const CompTypeParameter&) = delete;
    CompTypeParameter& operator=(const CompTypeParameter&) = delete;
    virtual ~CompTypeParameter() = default;

    CompTypeParameterId Flags() const noexcept { return flags_; }

    virtual std::string ToString() const;
    bool Equals(const CompTypeParameter* other) const noexcept { return other == this; }
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(flags_); }

    // Null gives false.
    static bool IsGeneric(const CompTypeParameter* p) noexcept;
    static bool IsDictionary(const CompTypeParameter* p) noexcept;

    // Generic with generic gives generic; generic or dictionary with
    // dictionary gives dictionary; anything else the Error instruction
    // parameter.  Both arguments must be present.
    static const CompTypeParameter* Reduce(const CompTypeParameter& p,
                                           const CompTypeParameter& q) noexcept;

    static const CompTypeParameter* Generic() noexcept;
    static const CompTypeParameter* Dictionary() noexcept;

private:
    CompTypeParameterId flags_;
};

// The parameter of an instruction type; its text is its name.
class InstructionTypeParameter final : public CompTypeParameter {
public:
    explicit InstructionTypeParameter(std::string name)
        : CompTypeParameter(CompTypeParameterId::Instruction), name_(std::move(name)) {}
    const std::string& Name() const noexcept { return name_; }
    std::string ToString() const override { return name_; }

    static const InstructionTypeParameter* None() noexcept;
    static const InstructionTypeParameter* Error() noexcept;
    static const InstructionTypeParameter* Stop() noexcept;

private:
    std::string name_;
};

class CompType;
using CompTypePtr = std::shared_ptr<const CompType>;

class CompType : public std::enable_shared_from_this<CompType> {
public:
    using Id = CompTypeId;

    // Made by the shared singletons and by the derived types; a plain type
    // made here is a new object, never equal to a singleton.
    CompType(CompTypeId kind, const CompTypeParameter* parameter) noexcept
        : parameter_(parameter), kind_(kind) {}
    CompType(const CompType&) = delete;
    CompType& operator=(const CompType&) = delete;
    virtual ~CompType() = default;

    const CompTypeParameter* Parameter() const noexcept { return parameter_; }
    CompTypeId Kind() const noexcept { return kind_; }
    bool Has(CompTypeId member) const noexcept { return HasAll(kind_, member); }

    // The kind text, followed by "<" parameter ">" when there is a parameter.
    virtual std::string ToString() const;
    // Identity for the plain types.
    virtual bool Equals(const CompType* other) const noexcept;
    // High 32 bits of the kind xor the low 32 bits, xor the parameter flags.
    virtual std::int32_t GetHashCode() const noexcept;
    // The common type of this and `other`; never depends on the order.
    virtual CompTypePtr Reduce(const CompType& other) const;
    CompTypePtr Reduce(const CompTypePtr& other) const;
    // The discrete and the continuous variant (the type itself when it is so).
    virtual CompTypePtr Discrete() const;
    virtual CompTypePtr Continuous() const;

    // Null-safe tests: true when every bit of the member is set.
    static bool IsInstruction(const CompType* t) noexcept {
        return Test(t, CompTypeId::Instruction);
    }
    static bool IsScalar(const CompType* t) noexcept { return Test(t, CompTypeId::Scalar); }
    static bool IsInteger(const CompType* t) noexcept { return Test(t, CompTypeId::Integer); }
    static bool IsBoolean(const CompType* t) noexcept { return Test(t, CompTypeId::Boolean); }
    static bool IsDiscrete(const CompType* t) noexcept { return Test(t, CompTypeId::Discrete); }
    static bool IsFunction(const CompType* t) noexcept { return Test(t, CompTypeId::Function); }
    static bool IsTable(const CompType* t) noexcept { return Test(t, CompTypeId::Table); }
    static bool IsPipe(const CompType* t) noexcept { return Test(t, CompTypeId::Pipe); }
    static bool IsRange(const CompType* t) noexcept { return Test(t, CompTypeId::Range); }
    static bool IsArray(const CompType* t) noexcept { return Test(t, CompTypeId::Array); }
    static bool IsUnit(const CompType* t) noexcept { return Test(t, CompTypeId::Unit); }
    static bool IsBlock(const CompType* t) noexcept { return Test(t, CompTypeId::Block); }
    static bool IsBlockChain(const CompType* t) noexcept { return Test(t, CompTypeId::BlockChain); }
    static bool IsGeneratorBlock(const CompType* t) noexcept {
        return Test(t, CompTypeId::GeneratorBlock);
    }
    static bool IsStream(const CompType* t) noexcept { return Test(t, CompTypeId::Stream); }
    static bool IsSignal(const CompType* t) noexcept { return Test(t, CompTypeId::Signal); }
    static bool IsAction(const CompType* t) noexcept { return Test(t, CompTypeId::Action); }
    static bool IsDoAction(const CompType* t) noexcept { return Test(t, CompTypeId::DoAction); }
    static bool IsQueue(const CompType* t) noexcept { return Test(t, CompTypeId::Queue); }
    static bool IsFacility(const CompType* t) noexcept { return Test(t, CompTypeId::Facility); }
    static bool IsStorage(const CompType* t) noexcept { return Test(t, CompTypeId::Storage); }
    static bool IsMatchChain(const CompType* t) noexcept { return Test(t, CompTypeId::MatchChain); }
    static bool IsLinkChain(const CompType* t) noexcept { return Test(t, CompTypeId::LinkChain); }
    static bool IsIntegerSamplingStats(const CompType* t) noexcept {
        return Test(t, CompTypeId::IntegerSamplingStats);
    }
    static bool IsDoubleSamplingStats(const CompType* t) noexcept {
        return Test(t, CompTypeId::DoubleSamplingStats);
    }
    static bool IsIntegerTimingStats(const CompType* t) noexcept {
        return Test(t, CompTypeId::IntegerTimingStats);
    }
    static bool IsDoubleTimingStats(const CompType* t) noexcept {
        return Test(t, CompTypeId::DoubleTimingStats);
    }
    static bool IsModuleInstance(const CompType* t) noexcept {
        return Test(t, CompTypeId::ModuleInstance);
    }
    static bool IsModuleInstanceDefinition(const CompType* t) noexcept {
        return Test(t, CompTypeId::ModuleInstanceDefinition);
    }
    static bool IsString(const CompType* t) noexcept { return Test(t, CompTypeId::String); }
    static bool IsReferenceComputation(const CompType* t) noexcept {
        return Test(t, CompTypeId::ReferenceComputation);
    }

    // The shared singletons, created once (thread-safely) on first use.
    static const CompTypePtr& Double();
    static const CompTypePtr& DiscreteDouble();
    static const CompTypePtr& Integer();
    static const CompTypePtr& DiscreteInteger();
    static const CompTypePtr& Boolean();
    static const CompTypePtr& DiscreteBoolean();
    static const CompTypePtr& Function();
    static const CompTypePtr& Table();
    static const CompTypePtr& Pipe();
    static const CompTypePtr& DiscretePipe();
    static const CompTypePtr& Entity();
    static const CompTypePtr& Unit();
    static const CompTypePtr& GenericBlock();
    static const CompTypePtr& DictionaryBlock();
    static const CompTypePtr& GenericBlockChain();
    static const CompTypePtr& DictionaryBlockChain();
    static const CompTypePtr& GenericGeneratorBlock();
    static const CompTypePtr& DictionaryGeneratorBlock();
    static const CompTypePtr& GenericStream();
    static const CompTypePtr& DictionaryStream();
    static const CompTypePtr& GenericSignal();
    static const CompTypePtr& DictionarySignal();
    static const CompTypePtr& Action();
    static const CompTypePtr& DoAction();
    static const CompTypePtr& Queue();
    static const CompTypePtr& DictionaryFacility();
    static const CompTypePtr& Storage();
    static const CompTypePtr& MatchChain();
    static const CompTypePtr& DictionaryLinkChain();
    static const CompTypePtr& IntegerSamplingStats();
    static const CompTypePtr& DiscreteIntegerSamplingStats();
    static const CompTypePtr& DoubleSamplingStats();
    static const CompTypePtr& DiscreteDoubleSamplingStats();
    static const CompTypePtr& IntegerTimingStats();
    static const CompTypePtr& DiscreteIntegerTimingStats();
    static const CompTypePtr& DoubleTimingStats();
    static const CompTypePtr& DiscreteDoubleTimingStats();
    static const CompTypePtr& String();
    static const CompTypePtr& DiscreteString();

protected:
    // The base reduction of two kinds, ignoring overrides (used by the derived
    // types when the other operand is not of their own class).
    CompTypePtr ReduceBase(const CompType& other) const;
    CompTypePtr ConvertBase(bool discrete) const;

private:
    static bool Test(const CompType* t, CompTypeId member) noexcept { return t && t->Has(member); }

    const CompTypeParameter* parameter_;
    CompTypeId kind_;
};

// Not a value: the state of a unit's resolution.  Kind Instruction, no
// parameter, and a name that is also its text.
class InstructionType final : public CompType {
public:
    explicit InstructionType(std::string name)
        : CompType(CompTypeId::Instruction, nullptr), name_(std::move(name)) {}
    const std::string& Name() const noexcept { return name_; }
    std::string ToString() const override { return name_; }

    // A signal not computed yet, a type error, a unit that cannot be placed.
    static const CompTypePtr& None();
    static const CompTypePtr& Error();
    static const CompTypePtr& Stop();

private:
    std::string name_;
};

}  // namespace Corvanta::Lang::Computations::Types
