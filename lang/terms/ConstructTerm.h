#pragma once
// The vocabulary of the language beyond its root: integrals, delays and
// smoothing, conveyors, pipes, net present values, tables, discrete values,
// statistics, random laws in their four forms, process blocks, generator
// blocks, resource statistics in their three forms, entity creation,
// signals, streams and actions, reference properties, module instances,
// n-ary aggregates, arrays, vectors and ranges.
//
// One table-driven class holds them as data and text: the construct, its
// operands in field order (an absent operand is null), its texts (attribute
// names, bound names), a number (kind, order, law, statistic code) and a
// form.  Their resolution, translation and generation come with the
// constructs' own machinery; until then they refuse with
// NotSupportedException naming the construct, never silently.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class Construct : std::int32_t {
    Integ,
    DelayN,
    SmoothN,
    Conveyer,
    Transform,  // number: 0 outflow, 1 overflow, 2 leakflow
    Pipe,
    Npv,
    Npve,
    Table,      // the sorted points in Xs, Ys
    TableFunc,  // number: the kind (0 step-wise)
    Discrete,
    EmptyIntegerSamplingStats,
    EmptyDoubleSamplingStats,
    EmptyIntegerTimingStats,
    EmptyDoubleTimingStats,
    SamplingStatsAdd,
    SamplingStatsAppend,
    TimingStatsAdd,
    IntegerTimingStatsAdd,
    SamplingStatsProperty,  // number: 0 count .. 6 deviation
    TimingStatsProperty,    // number: 0 count .. 13 deviation
    Random,                 // number: the law (RandomLaw); form: RandomForm
    AdvanceBlock,
    AssembleBlock,
    AssignBlock,
    AssignReferenceComputationBlock,
    AwaitBlock,
    ComposeBlock,
    DepartBlock,
    EnterBlock,
    GatherBlock,
    IdentityBlock,
    LeaveBlock,
    LinkBlock,
    LinkByPriorityBlock,
    MatchChainBlock,
    PreemptBlock,
    PriorityBlock,
    ReleaseBlock,
    ReturnBlock,
    RunBlock,
    SeizeBlock,
    SelectBlock,
    SplitBlock,
    TerminateBlock,
    TransferBlock,
    UnlinkBlock,
    UnlinkByPredicateBlock,
    UnlinkNBlock,
    QueueBlock,
    TransactBarrier,
    RequireBlockChain,
    StreamGeneratorBlock,
    SignalGeneratorBlock,
    ResourceStatistic,  // number: the statistic's name code; form: StatisticForm
    StorageCapacity,
    CreateQueue,
    CreateFacility,
    CreateStorage,
    CreateMatchChain,
    CreateLinkChain,  // number: 0 FIFO, 1 LIFO, 2 SIRO, 3 by priorities
    CreateReferenceComputation,
    DoAction,
    EmptySignal,
    EmptyStream,
    MergeSignal,
    TakeStream,
    ReferenceComputationValue,    // form: ReferenceForm
    ReferenceComputationChanged,  // form: ReferenceForm
    ModuleInstance,
    ModuleInstanceProperty,
    ModuleInstanceDefinition,  // texts: class name; number 1 for an initial definition
    NumericPoly,               // number: 0 min, 1 max, 2 mean, 3 sum, 4 prod
    Array,                     // operands: body, then ranges; texts: bound names
    Subscript,                 // operands: array, then indices
    VectorProto,
    Vector,
    Range,
    RangeProperty,   // number: 0 length, 1 low, 2 high
    RangeProperty2,  // number: the kind; form: the dimension
};

enum class RandomLaw : std::int32_t {
    Random,
    RandomInt,
    Triangular,
    Normal,
    Exponential,
    Erlang,
    Poisson,
    Binomial,
};
// Value forms hold a seed first (absent as compiled); the others do not.
enum class RandomForm : std::int32_t { Value, Param, Stream, Block };
enum class StatisticForm : std::int32_t { TopLevel, Block, Dynamics };
enum class ReferenceForm : std::int32_t { TopLevel, Dynamics, Block, InitialValueBlock };

class ConstructTerm final : public CompTerm {
public:
    struct Data {
        Construct construct;
        CompTermList operands;
        std::vector<std::string> texts;
        std::int32_t number = 0;
        std::int32_t form = 0;
        std::vector<double> xs, ys;
    };

    ConstructTerm(Key, Data data);

    static std::shared_ptr<const ConstructTerm> Make(Construct c, CompTermList operands = {},
                                                     std::vector<std::string> texts = {},
                                                     std::int32_t number = 0,
                                                     std::int32_t form = 0);
    // The orders of delays and smoothings must be positive ("order > 0").
    static std::shared_ptr<const ConstructTerm> DelayN(CompTermPtr input, CompTermPtr time,
                                                       CompTermPtr init, std::int32_t order);
    static std::shared_ptr<const ConstructTerm> SmoothN(CompTermPtr input, CompTermPtr time,
                                                        CompTermPtr init, std::int32_t order);
    static std::shared_ptr<const ConstructTerm> RandomTerm(RandomLaw law, RandomForm form,
                                                           CompTermList operands);

    TermKind Kind() const noexcept override { return TermKind::Construct; }
    Construct Of() const noexcept { return data_.construct; }
    const CompTermList& Operands() const noexcept { return data_.operands; }
    const CompTermPtr& Operand(std::size_t i) const;
    const std::vector<std::string>& Texts() const noexcept { return data_.texts; }
    std::int32_t Number() const noexcept { return data_.number; }
    std::int32_t Form() const noexcept { return data_.form; }
    const std::vector<double>& Xs() const noexcept { return data_.xs; }
    const std::vector<double>& Ys() const noexcept { return data_.ys; }

    // The class name of the construct, e.g. "IntegTerm", "NormalParamTerm",
    // "FacilityCountBlockTerm".
    std::string ClassName() const;
    std::string ToString() const override;

    // Not yet built: NotSupportedException naming the construct.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

    // "table (" points ")", all points or, for 0 < limit < count, the first
    // limit - 1 points, ", ..." and the last one.
    static std::string TableText(const std::vector<double>& xs, const std::vector<double>& ys,
                                 std::int32_t limit = 0);

private:
    [[noreturn]] void Refuse() const;
    Data data_;
};

using ConstructTermPtr = std::shared_ptr<const ConstructTerm>;

}  // namespace Corvanta::Lang::Terms
