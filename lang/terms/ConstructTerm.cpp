#include "lang/terms/ConstructTerm.h"

#include <algorithm>
#include <cmath>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/syntax/SyntacticNameRegistry.h"
#include "lang/terms/NameCodeText.h"

namespace Corvanta::Lang::Terms {

namespace {

struct Info {
    Construct construct;
    const char* className;
};

// Class names of the constructs whose name is fixed.
constexpr Info infos[] = {
    {Construct::Integ, "IntegTerm"},
    {Construct::DelayN, "DelayNTerm"},
    {Construct::SmoothN, "SmoothNTerm"},
    {Construct::Conveyer, "ConveyerTerm"},
    {Construct::Transform, "TransformTerm"},
    {Construct::Pipe, "PipeTerm"},
    {Construct::Npv, "NpvTerm"},
    {Construct::Npve, "NpveTerm"},
    {Construct::Table, "TableTerm"},
    {Construct::TableFunc, "TableFuncTerm"},
    {Construct::Discrete, "DiscreteTerm"},
    {Construct::EmptyIntegerSamplingStats, "EmptyIntegerSamplingStatsTerm"},
    {Construct::EmptyDoubleSamplingStats, "EmptyDoubleSamplingStatsTerm"},
    {Construct::EmptyIntegerTimingStats, "EmptyIntegerTimingStatsTerm"},
    {Construct::EmptyDoubleTimingStats, "EmptyDoubleTimingStatsTerm"},
    {Construct::SamplingStatsAdd, "SamplingStatsAddTerm"},
    {Construct::SamplingStatsAppend, "SamplingStatsAppendTerm"},
    {Construct::TimingStatsAdd, "TimingStatsAddTerm"},
    {Construct::IntegerTimingStatsAdd, "IntegerTimingStatsAddTerm"},
    {Construct::SamplingStatsProperty, "SamplingStatsPropertyTerm"},
    {Construct::TimingStatsProperty, "TimingStatsPropertyTerm"},
    {Construct::Random, nullptr},
    {Construct::AdvanceBlock, "AdvanceBlockTerm"},
    {Construct::AssembleBlock, "AssembleBlockTerm"},
    {Construct::AssignBlock, "AssignBlockTerm"},
    {Construct::AssignReferenceComputationBlock, "AssignReferenceComputationBlockTerm"},
    {Construct::AwaitBlock, "AwaitBlockTerm"},
    {Construct::ComposeBlock, "ComposeBlockTerm"},
    {Construct::DepartBlock, "DepartBlockTerm"},
    {Construct::EnterBlock, "EnterBlockTerm"},
    {Construct::GatherBlock, "GatherBlockTerm"},
    {Construct::IdentityBlock, "IdentityBlockTerm"},
    {Construct::LeaveBlock, "LeaveBlockTerm"},
    {Construct::LinkBlock, "LinkBlockTerm"},
    {Construct::LinkByPriorityBlock, "LinkByPriorityBlockTerm"},
    {Construct::MatchChainBlock, "MatchChainBlockTerm"},
    {Construct::PreemptBlock, "PreemptBlockTerm"},
    {Construct::PriorityBlock, "PriorityBlockTerm"},
    {Construct::ReleaseBlock, "ReleaseBlockTerm"},
    {Construct::ReturnBlock, "ReturnBlockTerm"},
    {Construct::RunBlock, "RunBlockTerm"},
    {Construct::SeizeBlock, "SeizeBlockTerm"},
    {Construct::SelectBlock, "SelectBlockTerm"},
    {Construct::SplitBlock, "SplitBlockTerm"},
    {Construct::TerminateBlock, "TerminateBlockTerm"},
    {Construct::TransferBlock, "TransferBlockTerm"},
    {Construct::UnlinkBlock, "UnlinkBlockTerm"},
    {Construct::UnlinkByPredicateBlock, "UnlinkByPredicateBlockTerm"},
    {Construct::UnlinkNBlock, "UnlinkNBlockTerm"},
    {Construct::QueueBlock, "QueueBlockTerm"},
    {Construct::TransactBarrier, "TransactBarrierTerm"},
    {Construct::RequireBlockChain, "RequireBlockChainTerm"},
    {Construct::StreamGeneratorBlock, "StreamGeneratorBlockTerm"},
    {Construct::SignalGeneratorBlock, "SignalGeneratorBlockTerm"},
    {Construct::ResourceStatistic, nullptr},
    {Construct::StorageCapacity, "StorageCapacityTerm"},
    {Construct::CreateQueue, "CreateQueueTerm"},
    {Construct::CreateFacility, "CreateFacilityTerm"},
    {Construct::CreateStorage, "CreateStorageTerm"},
    {Construct::CreateMatchChain, "CreateMatchChainTerm"},
    {Construct::CreateLinkChain, "CreateLinkChainTerm"},
    {Construct::CreateReferenceComputation, "CreateReferenceComputationTerm"},
    {Construct::DoAction, "DoActionTerm"},
    {Construct::EmptySignal, "EmptySignalTerm"},
    {Construct::EmptyStream, "EmptyStreamTerm"},
    {Construct::MergeSignal, "MergeSignalTerm"},
    {Construct::TakeStream, "TakeStreamTerm"},
    {Construct::ReferenceComputationValue, nullptr},
    {Construct::ReferenceComputationChanged, nullptr},
    {Construct::ModuleInstance, "ModuleInstanceTerm"},
    {Construct::ModuleInstanceProperty, "ModuleInstancePropertyTerm"},
    {Construct::ModuleInstanceDefinition, "ModuleInstanceDefinitionTerm"},
    {Construct::NumericPoly, "NumericPolyTerm"},
    {Construct::Array, "ArrayTerm"},
    {Construct::Subscript, "SubscriptTerm"},
    {Construct::VectorProto, "VectorProtoTerm"},
    {Construct::Vector, "VectorTerm"},
    {Construct::Range, "RangeTerm"},
    {Construct::RangeProperty, "RangePropertyTerm"},
    {Construct::RangeProperty2, "RangePropertyTerm2"},
};
static_assert(sizeof(infos) / sizeof(infos[0]) ==
              static_cast<std::size_t>(Construct::RangeProperty2) + 1);

constexpr const char* lawNames[] = {"Random",      "RandomInt", "Triangular", "Normal",
                                    "Exponential", "Erlang",    "Poisson",    "Binomial"};
// The text of each law in each form: value, parameter, stream, block.
constexpr const char* lawTexts[8][4] = {
    {"random (", "randomParam(", "Stream.random(", "random("},
    {"randomInt(", "randomIntParam(", "Stream.randomInt(", "randomInt("},
    {"triangular(", "triangularParam(", "Stream.triangular(", "triangular("},
    {"normal (", "normalParam(", "Stream.normal(", "normal("},
    {"exponential(", "exponentialParam(", "Stream.exponential(", "exponential("},
    {"erlang(", "erlangParam(", "Stream.erlang(", "erlang("},
    {"poisson (", "poissonParam(", "Stream.poisson(", "poisson("},
    {"binomial (", "binomialParam(", "Stream.binomial(", "binomial("},
};
constexpr const char* samplingProperties[] = {"count", "min",      "max",      "mean",
                                              "mean2", "variance", "deviation"};
constexpr const char* timingProperties[] = {
    "count",    "min", "max",  "last", "minTime", "maxTime",  "startTime",
    "lastTime", "sum", "sum2", "mean", "mean2",   "variance", "deviation"};
constexpr const char* polyNames[] = {"min", "max", "mean", "sum", "prod"};
constexpr const char* rangeNames[] = {"length", "low", "high"};
constexpr const char* transformNames[] = {"outflow", "overflow", "leakflow"};
constexpr const char* linkChainTexts[] = {"LinkChain.createFIFO()", "LinkChain.createLIFO()",
                                          "LinkChain.createSIRO()",
                                          "LinkChain.createByPriorities()"};

template <std::size_t N>
const char* Pick(const char* const (&table)[N], std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= N) throw Base::InvalidOperationException();
    return table[i];
}

std::string Join(const CompTermList& items, std::size_t from, const char* separator) {
    std::string out;
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from) out += separator;
        out += TextOf(items[i]);
    }
    return out;
}

}  // namespace

ConstructTerm::ConstructTerm(Key, Data data) : data_(std::move(data)) {}

ConstructTermPtr ConstructTerm::Make(Construct c, CompTermList operands,
                                     std::vector<std::string> texts, std::int32_t number,
                                     std::int32_t form) {
    Data d{c, std::move(operands), std::move(texts), number, form, {}, {}};
    return New<ConstructTerm>(std::move(d));
}

ConstructTermPtr ConstructTerm::DelayN(CompTermPtr input, CompTermPtr time, CompTermPtr init,
                                       std::int32_t order) {
    CORVANTA_ASSERT(order > 0);
    return Make(Construct::DelayN, {std::move(input), std::move(time), std::move(init)}, {}, order);
}

ConstructTermPtr ConstructTerm::SmoothN(CompTermPtr input, CompTermPtr time, CompTermPtr init,
                                        std::int32_t order) {
    CORVANTA_ASSERT(order > 0);
    return Make(Construct::SmoothN, {std::move(input), std::move(time), std::move(init)}, {},
                order);
}

ConstructTermPtr ConstructTerm::RandomTerm(RandomLaw law, RandomForm form, CompTermList operands) {
    return Make(Construct::Random, std::move(operands), {}, static_cast<std::int32_t>(law),
                static_cast<std::int32_t>(form));
}

const CompTermPtr& ConstructTerm::Operand(std::size_t i) const {
    static const CompTermPtr none;
    return i < data_.operands.size() ? data_.operands[i] : none;
}

std::string ConstructTerm::ClassName() const {
    const auto& d = data_;
    switch (d.construct) {
        case Construct::Random: {
            static const char* const forms[] = {"Term", "ParamTerm", "StreamTerm", "BlockTerm"};
            return std::string(Pick(lawNames, d.number)) + Pick(forms, d.form);
        }
        case Construct::ResourceStatistic: {
            static const char* const forms[] = {"Term", "BlockTerm", "DynamicsTerm"};
            return std::string(
                       EnumeratorName(static_cast<Syntacsis::SyntacticNameCode>(d.number))) +
                   Pick(forms, d.form);
        }
        case Construct::ReferenceComputationValue: {
            static const char* const forms[] = {
                "ReferenceComputationValueTerm", "ReferenceComputationValueDynamicsTerm",
                "ReferenceComputationValueBlockTerm", "ReferenceComputationInitialValueBlockTerm"};
            return Pick(forms, d.form);
        }
        case Construct::ReferenceComputationChanged: {
            static const char* const forms[] = {"ReferenceComputationChangedTerm",
                                                "ReferenceComputationChangedDynamicsTerm",
                                                "ReferenceComputationChangedBlockTerm"};
            return Pick(forms, d.form);
        }
        default:
            return infos[static_cast<std::size_t>(d.construct)].className;
    }
}

std::string ConstructTerm::TableText(const std::vector<double>& xs, const std::vector<double>& ys,
                                     std::int32_t limit) {
    const std::size_t n = std::min(xs.size(), ys.size());
    auto point = [&](std::size_t i) {
        return "(" + Base::FormatDouble(xs[i]) + ", " + Base::FormatDouble(ys[i]) + ")";
    };
    std::string out = "table (";
    if (limit > 0 && static_cast<std::size_t>(limit) < n) {
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(limit); ++i)
            out += (i ? ", " : "") + point(i);
        out += ", ...";
        out += ", " + point(n - 1);
    } else {
        for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + point(i);
    }
    return out + ")";
}

std::string ConstructTerm::ToString() const {
    const auto& d = data_;
    auto op = [&](std::size_t i) { return TextOf(Operand(i)); };
    auto text = [&](std::size_t i) { return i < d.texts.size() ? d.texts[i] : std::string(); };
    auto call = [&](const std::string& prefix) { return prefix + Join(d.operands, 0, ", ") + ")"; };
    switch (d.construct) {
        case Construct::Integ:
            return "integ (" + op(0) + ", " + op(1) + ")";
        case Construct::DelayN:
        case Construct::SmoothN:
            return std::string(d.construct == Construct::DelayN ? "delayN (" : "smoothN (") +
                   op(0) + ", " + op(1) + ", " + Base::FormatInt(d.number) + ", " + op(2) + ")";
        case Construct::Conveyer: {
            std::size_t last = 1;
            for (std::size_t i = 2; i < 5; ++i)
                if (Operand(i)) last = i;
            std::string out = "conveyor (";
            for (std::size_t i = 0; i <= last; ++i) out += (i ? ", " : "") + op(i);
            return out + ")";
        }
        case Construct::Transform:
            return std::string(Pick(transformNames, d.number)) + " (" + op(0) + ")";
        case Construct::Pipe:
            return Join(d.operands, 0, " :+: ");
        case Construct::Npv:
        case Construct::Npve:
            return std::string(d.construct == Construct::Npv ? "npv(" : "npve(") + op(0) + ", " +
                   op(1) + ", " + op(2) + ", " + op(3) + ")";
        case Construct::Table:
            return TableText(d.xs, d.ys);
        case Construct::TableFunc:
            if (d.number != 0) throw Base::InvalidOperationException();
            return "step (" + op(0) + ")";
        case Construct::Discrete:
            return "discrete (" + op(0) + ")";
        case Construct::EmptyIntegerSamplingStats:
            return "IntSamplingStats.empty";
        case Construct::EmptyDoubleSamplingStats:
            return "FloatSamplingStats.empty";
        case Construct::EmptyIntegerTimingStats:
            return "IntTimingStats.empty";
        case Construct::EmptyDoubleTimingStats:
            return "FloatTimingStats.empty";
        case Construct::SamplingStatsAdd:
            return "SamplingStats.add(" + op(0) + ", " + op(1) + ")";
        case Construct::SamplingStatsAppend:
            return "SamplingStats.append(" + op(0) + ", " + op(1) + ")";
        case Construct::TimingStatsAdd:
            return "TimingStats.add(" + op(0) + ", " + op(1) + ", " + op(2) + ")";
        case Construct::IntegerTimingStatsAdd:
            return "IntTimingStats.add(" + op(0) + ", " + op(1) + ")";
        case Construct::SamplingStatsProperty:
            return "SamplingStats." + std::string(Pick(samplingProperties, d.number)) + "(" +
                   op(0) + ")";
        case Construct::TimingStatsProperty:
            return "TimingStats." + std::string(Pick(timingProperties, d.number)) + "(" + op(0) +
                   ")";
        case Construct::Random: {
            Pick(lawNames, d.number);
            if (d.form < 0 || d.form > 3) throw Base::InvalidOperationException();
            const char* const* row = lawTexts[d.number];
            std::string out = row[d.form];
            if (d.form != static_cast<std::int32_t>(RandomForm::Value))
                return out + Join(d.operands, 0, ", ") + ")";
            // The seed (first operand) prints last, and only when present.
            out += Join(d.operands, 1, ", ");
            if (Operand(0)) out += ", " + op(0);
            return out + ")";
        }
        case Construct::AdvanceBlock:
            return "Block.advance (" + op(0) + ")";
        case Construct::AssembleBlock:
            return "Block.assemble(" + op(0) + ")";
        case Construct::AssignBlock:
            return "Block.assign (transact." + text(0) + " <- " + op(0) + ")";
        case Construct::AssignReferenceComputationBlock:
            return "Block.assign (ref(" + op(0) + ") <- " + op(1) + ")";
        case Construct::AwaitBlock:
            if (!d.texts.empty()) return "Block.await (transact." + text(0) + " <- " + op(0) + ")";
            return "Block.await (" + op(0) + ")";
        case Construct::ComposeBlock:
            return op(0) + " >>> " + op(1);
        case Construct::DepartBlock:
            return "Block.depart(" + op(0) + ", " + op(1) + ")";
        case Construct::EnterBlock:
            return "Block.enter(" + op(0) + ", " + op(1) + ")";
        case Construct::GatherBlock:
            return "Block.gather(" + op(0) + ")";
        case Construct::IdentityBlock:
            return "Block.identity";
        case Construct::LeaveBlock:
            return "Block.leave(" + op(0) + ", " + op(1) + ")";
        case Construct::LinkBlock:
            return "Block.link(" + op(0) + ")";
        case Construct::LinkByPriorityBlock:
            return "Block.linkByPriority(" + op(0) + ", " + op(1) + ")";
        case Construct::MatchChainBlock:
            return "Block.matchChain(" + op(0) + ")";
        case Construct::PreemptBlock: {
            std::string out =
                "Block.preempt(" + op(0) + ", priorityMode=" + op(1) + ", removalMode=" + op(2);
            if (Operand(3)) out += ", transfer(" + op(3) + ") via transact." + text(0);
            return out + ")";
        }
        case Construct::PriorityBlock:
            return "Block.priority(" + op(0) + ")";
        case Construct::ReleaseBlock:
            return "Block.release(" + op(0) + ")";
        case Construct::ReturnBlock:
            return "Block.return(" + op(0) + ")";
        case Construct::RunBlock:
            return "Block.run (" + op(0) + ", " + op(1) + ")";
        case Construct::SeizeBlock:
            return "Block.seize(" + op(0) + ")";
        case Construct::SelectBlock:
            return "Block.select (if " + op(0) + " then " + op(1) + " else " + op(2) + ")";
        case Construct::SplitBlock:
            return "Block.split(" + op(0) + ", " + op(1) + ")";
        case Construct::TerminateBlock:
            return "Block.terminate";
        case Construct::TransferBlock:
            return "Block.transfer (" + op(0) + ")";
        case Construct::UnlinkBlock:
            return "Block.unlink(" + op(0) + ", transfer(" + op(1) + "))";
        case Construct::UnlinkByPredicateBlock:
            return "Block.unlink(" + op(0) + ", transfer(" + op(1) + ") if " + op(2) + ")";
        case Construct::UnlinkNBlock:
            return "Block.unlinkN(" + op(0) + ", transfer(" + op(1) + "), " + op(2) + ")";
        case Construct::QueueBlock:
            return "Block.queue(" + op(0) + ", " + op(1) + ")";
        case Construct::TransactBarrier:
            return "transactBarrier(" + op(0) + ")";
        case Construct::RequireBlockChain:
            return "requireBlockChain(" + op(0) + ")";
        case Construct::StreamGeneratorBlock:
            return "BlockGenerator.byStream (" + op(1) + ")";
        case Construct::SignalGeneratorBlock:
            return "BlockGenerator.bySignal (" + op(1) + ")";
        case Construct::ResourceStatistic: {
            const auto name = Syntacsis::SyntacticNameRegistry::ToName(
                static_cast<Syntacsis::SyntacticNameCode>(d.number));
            if (!name) throw Base::InvalidOperationException();
            return std::string(*name) + "(" + op(0) + ")";
        }
        case Construct::StorageCapacity:
            return "Storage.capacity(" + op(0) + ")";
        case Construct::CreateQueue:
            return "Queue.create()";
        case Construct::CreateFacility:
            return "Facility.create()";
        case Construct::CreateStorage:
            return "Storage.create(" + op(0) + ")";
        case Construct::CreateMatchChain:
            return "MatchChain.create()";
        case Construct::CreateLinkChain:
            return Pick(linkChainTexts, d.number);
        case Construct::CreateReferenceComputation:
            return "Ref.create(" + op(0) + ")";
        case Construct::DoAction:
            return "do! " + op(0);
        case Construct::EmptySignal:
            return "Signal.empty";
        case Construct::EmptyStream:
            return "Stream.empty";
        case Construct::MergeSignal:
            return "Signal.merge(" + op(0) + ", " + op(1) + ")";
        case Construct::TakeStream:
            return "Stream.take(" + op(0) + ", " + op(1) + ")";
        case Construct::ReferenceComputationValue:
            if (d.form == static_cast<std::int32_t>(ReferenceForm::InitialValueBlock))
                return "init(ref(" + op(0) + "))";
            return "ref(" + op(0) + ")";
        case Construct::ReferenceComputationChanged:
            return "Ref.changed(" + op(0) + ")";
        case Construct::ModuleInstance:
            return "(new " + op(0) + "(" + Join(d.operands, 1, ", ") + "))";
        case Construct::ModuleInstanceProperty:
            return op(0) + "->" + text(0);
        case Construct::ModuleInstanceDefinition:
            return std::string(d.number ? "(initial instance definition of "
                                        : "(instance definition of ") +
                   text(0) + ")";
        case Construct::NumericPoly:
            return call(std::string(Pick(polyNames, d.number)) + " (");
        case Construct::Array: {
            std::string names;
            for (std::size_t i = 0; i < d.texts.size(); ++i) names += (i ? ", " : "") + d.texts[i];
            return "[" + names + " -> " + op(0) + "]";
        }
        case Construct::Subscript:
            return op(0) + " [" + Join(d.operands, 1, ", ") + "]";
        case Construct::VectorProto:
        case Construct::Vector:
            return "(" + Join(d.operands, 0, ", ") + ")";
        case Construct::Range:
            return op(0) + " .. " + op(1);
        case Construct::RangeProperty:
            return std::string(Pick(rangeNames, d.number)) + " (" + op(0) + ")";
        case Construct::RangeProperty2:
            return std::string(Pick(rangeNames, d.number)) + " (" + op(0) + ", " +
                   Base::FormatInt(d.form) + ")";
    }
    throw Base::InvalidOperationException();
}

void ConstructTerm::Refuse() const {
    throw Base::NotSupportedException("The construct " + ClassName() +
                                      " is not supported yet: " + ToString());
}

CompTermPtr ConstructTerm::GetInitial(CompUnit&) const {
    Refuse();
}
CompTermPtr ConstructTerm::GetResolvent(CompUnit&) const {
    Refuse();
}
std::optional<CompParameter> ConstructTerm::GetParameter() const {
    Refuse();
}
CompSignal ConstructTerm::GetSignal() const {
    Refuse();
}
TranslationSim ConstructTerm::GetTranslation(const TranslationLookup&) const {
    Refuse();
}

}  // namespace Corvanta::Lang::Terms
