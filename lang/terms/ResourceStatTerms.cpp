/*
 * Turns a statistic of a simulation resource, such as a facility's count, into something a model
 * can compute, driven by a constant table whose rows supply names, result types and starting
 * values. ResourceStatTerm is a recipe: its Dispatch looks at the unit's space and answers with a
 * resolved block term, an error term, an initial value or a reference to a newly allocated hidden
 * unit. ResourceStatBlockTerm and StorageCapacityTerm do the computing, each deriving its signal,
 * translation and evaluator from its resource operand. The hidden spaces are numbered by atomic
 * counters shared across the process, one for each table row.
 */
#include "lang/terms/ResourceStatTerms.h"

#include <atomic>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/ResourceStatExprs.h"
#include "lang/generators/ResourceStatGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/NameCodeText.h"
#include "lang/terms/StatisticsTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/ResourceStatsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using Computations::CompLevel;
using Types::CompType;
using R = ResourceStatistic;

namespace {

using Re = R::Resource;
using Rs = R::Result;
using In = R::Initial;
using C = SyntacticNameCode;

// Rows follow the field order of ResourceStatistic. Of finds a row by its code, while a row's
// position selects its counter. The initial kind has to fit the result type, because
// ResourceStatInitialTerm looks at the initial kind alone: an IntegerTimingStats row needs one of
// the Timing kinds, and a DoubleSamplingStats row needs EmptySampling.
const ResourceStatistic statistics[] = {
    {C::FacilityCaptureCount, "FacilityCaptureCount", "(facility-capture-count-", "CaptureCount",
     Re::Facility, Rs::Integer, In::Zero},
    {C::FacilityCount, "FacilityCount", "(facility-count-", "Count", Re::Facility, Rs::Integer,
     In::One},
    {C::FacilityCountStats, "FacilityCountStats", "(facility-count-stats-", "CountStats",
     Re::Facility, Rs::IntegerTimingStats, In::TimingOne},
    {C::FacilityHoldingTime, "FacilityHoldingTime", "(facility-holding-time-", "HoldingTime",
     Re::Facility, Rs::DoubleSamplingStats, In::EmptySampling},
    {C::FacilityInterrupted, "FacilityInterrupted", "(facility-interrupted-", "IsInterrupted",
     Re::Facility, Rs::Boolean, In::False},
    {C::FacilityQueueLength, "FacilityQueueLength", "(facility-queue-length-", "QueueCount",
     Re::Facility, Rs::Integer, In::Zero},
    {C::FacilityQueueLengthStats, "FacilityQueueLengthStats", "(facility-queue-length-stats-",
     "QueueCountStats", Re::Facility, Rs::IntegerTimingStats, In::TimingZero},
    {C::FacilityTotalHoldingTime, "FacilityTotalHoldingTime", "(facility-total-holding-time-",
     "TotalHoldingTime", Re::Facility, Rs::Double, In::DoubleZero},
    {C::FacilityTotalWaitTime, "FacilityTotalWaitTime", "(facility-total-wait-time-",
     "TotalWaitTime", Re::Facility, Rs::Double, In::DoubleZero},
    {C::FacilityUtilisationCount, "FacilityUtilisationCount", "(facility-utilisation-count-",
     "UtilisationCount", Re::Facility, Rs::Integer, In::Zero},
    {C::FacilityUtilisationCountStats, "FacilityUtilisationCountStats",
     "(facility-utilisation-count-stats-", "UtilisationCountStats", Re::Facility,
     Rs::IntegerTimingStats, In::TimingZero},
    {C::FacilityWaitTime, "FacilityWaitTime", "(facility-wait-time-", "WaitTime", Re::Facility,
     Rs::DoubleSamplingStats, In::EmptySampling},
    {C::LinkChainAverageResidenceTime, "LinkChainAverageResidenceTime",
     "(link-chain-average-residence-time-", "AverageResidenceTime", Re::LinkChain, Rs::Double,
     In::NaN},
    {C::LinkChainQueueLength, "LinkChainQueueLength", "(link-chain-queue-length-", "QueueCount",
     Re::LinkChain, Rs::Integer, In::Zero},
    {C::LinkChainQueueLengthStats, "LinkChainQueueLengthStats", "(link-chain-queue-length-stats-",
     "QueueCountStats", Re::LinkChain, Rs::IntegerTimingStats, In::TimingZero},
    {C::LinkChainTotalWaitTime, "LinkChainTotalWaitTime", "(link-chain-total-wait-time-",
     "TotalWaitTime", Re::LinkChain, Rs::Double, In::DoubleZero},
    {C::LinkChainWaitTime, "LinkChainWaitTime", "(link-chain-wait-time-", "WaitTime", Re::LinkChain,
     Rs::DoubleSamplingStats, In::EmptySampling},
    {C::QueueContent, "QueueContent", "(queue-content-", "Content", Re::Queue, Rs::Integer,
     In::Zero},
    {C::QueueContentStats, "QueueContentStats", "(queue-content-stats-", "ContentStats", Re::Queue,
     Rs::IntegerTimingStats, In::TimingZero},
    {C::QueueEnqueueCount, "QueueEnqueueCount", "(queue-enqueue-count-", "EnqueueCount", Re::Queue,
     Rs::Integer, In::Zero},
    {C::QueueNonZeroEntryWaitTime, "QueueNonZeroEntryWaitTime", "(queue-non-zero-entry-wait-time-",
     "NonZeroEntryWaitTime", Re::Queue, Rs::DoubleSamplingStats, In::EmptySampling},
    {C::QueueWaitTime, "QueueWaitTime", "(queue-wait-time-", "WaitTime", Re::Queue,
     Rs::DoubleSamplingStats, In::EmptySampling},
    {C::QueueZeroEntryEnqueueCount, "QueueZeroEntryEnqueueCount",
     "(queue-zero-entry-enqueue-count-", "ZeroEntryEnqueueCount", Re::Queue, Rs::Integer, In::Zero},
    {C::StorageAverageHoldingTime, "StorageAverageHoldingTime", "(storage-average-holding-time-",
     "AverageHoldingTime", Re::Storage, Rs::Double, In::NaN},
    {C::StorageContent, "StorageContent", "(storage-content-", "Content", Re::Storage, Rs::Integer,
     In::Capacity},
    {C::StorageContentStats, "StorageContentStats", "(storage-content-stats-", "ContentStats",
     Re::Storage, Rs::IntegerTimingStats, In::TimingCapacity},
    {C::StorageContentUtilisation, "StorageContentUtilisation", "(storage-content-utilisation-",
     "ContentUtilisation", Re::Storage, Rs::Integer, In::Zero},
    {C::StorageContentUtilisationStats, "StorageContentUtilisationStats",
     "(storage-content-utilisation-stats-", "ContentUtilisationStats", Re::Storage,
     Rs::IntegerTimingStats, In::TimingZero},
    {C::StorageQueueLength, "StorageQueueLength", "(storage-queue-length-", "QueueCount",
     Re::Storage, Rs::Integer, In::Zero},
    {C::StorageQueueLengthStats, "StorageQueueLengthStats", "(storage-queue-length-stats-",
     "QueueCountStats", Re::Storage, Rs::IntegerTimingStats, In::TimingZero},
    {C::StorageTotalWaitTime, "StorageTotalWaitTime", "(storage-total-wait-time-", "TotalWaitTime",
     Re::Storage, Rs::Double, In::DoubleZero},
    {C::StorageUseCount, "StorageUseCount", "(storage-use-count-", "UseCount", Re::Storage,
     Rs::Integer, In::Zero},
    {C::StorageUsedContent, "StorageUsedContent", "(storage-used-content-", "UsedContent",
     Re::Storage, Rs::Integer, In::Zero},
    {C::StorageWaitTime, "StorageWaitTime", "(storage-wait-time-", "WaitTime", Re::Storage,
     Rs::DoubleSamplingStats, In::EmptySampling},
};
constexpr std::size_t statisticCount = sizeof(statistics) / sizeof(statistics[0]);
// A new row resizes the counters by itself but stops the build here until the number is raised.
// Its stem must also be among those that CORVANTA_RESOURCE_STAT_STEMS expands, or BlockOperation
// throws for its code.
static_assert(statisticCount == 34);

// The dynamics forms count from 0, each statistic on its own.
std::atomic<std::int64_t> counters[statisticCount] = {};

// Works by pointer subtraction, so the argument must be an element of the table itself, as Of
// returns, and not a copy of a row. The second row, FacilityCount, gives 1.
std::size_t IndexOf(const ResourceStatistic& s) {
    return static_cast<std::size_t>(&s - statistics);
}

// The terms here know their type but state no dimension, so a valid signal pairs the type with the
// undefined dimension. A wrong operand is reported by CompSignal::Error() instead.
CompSignal Undefined(const Types::CompTypePtr& t) {
    return CompSignal(t, CompDimension::Undefined());
}

// The block term reads its resource at the transact's point in time, so resolving it in a space
// without a transact is a programming error and not a user error.
void RequireTransact(CompUnit& unit) {
    if (!unit.Space()->IsTransactSpace()) Base::ThrowAssertion("unit.Space.IsTransactSpace");
}

}  // namespace

// ---- the table ---------------------------------------------------------------------------------

Types::CompTypePtr ResourceStatistic::ResultType() const {
    // The cases have no default; a value outside the enumeration falls through to the throw below.
    switch (result) {
        case Rs::Integer:
            return CompType::DiscreteInteger();
        case Rs::Boolean:
            return CompType::DiscreteBoolean();
        case Rs::Double:
            return CompType::DiscreteDouble();
        case Rs::IntegerTimingStats:
            return CompType::DiscreteIntegerTimingStats();
        case Rs::DoubleSamplingStats:
            return CompType::DiscreteDoubleSamplingStats();
    }
    throw Base::InvalidOperationException();
}

// Lets GetSignal of the block term reject a mismatched operand, for example a queue handed to a
// facility statistic.
bool ResourceStatistic::IsResource(const Types::CompType* t) const {
    switch (resource) {
        case Re::Facility:
            return CompType::IsFacility(t);
        case Re::Storage:
            return CompType::IsStorage(t);
        case Re::Queue:
            return CompType::IsQueue(t);
        case Re::LinkChain:
            return CompType::IsLinkChain(t);
    }
    return false;
}

// The name comes from the registry of reserved names and not from the table, whose stem serves the
// class names.
std::string ResourceStatistic::Name() const {
    return std::string(Syntacsis::SyntacticNameRegistry::ToName(code).value_or(""));
}

// A linear search over the table. The reference returned points into static storage, so terms can
// keep its address, and IndexOf depends on getting exactly this element.
const ResourceStatistic& ResourceStatistic::Of(SyntacticNameCode code) {
    for (const auto& s : statistics)
        if (s.code == code) return s;
    throw Base::ArgumentException("Not a resource statistic");
}

// Builds the starting value from the row's initial kind. The resource matters only to the two
// capacity kinds; the other kinds ignore it, so it may be null for them.
CompTermPtr ResourceStatInitialTerm(const ResourceStatistic& s, const CompTermPtr& resource,
                                    CompUnit& unit) {
    auto timing = [&](CompTermPtr value) {
        // The empty statistics with the value added at the start time.
        auto add = CompTerm::New<IntegerTimingStatsAddTerm>(CompTerm::EmptyIntegerTimingStats(),
                                                            std::move(value), nullptr);
        // The add term was built with a null time. Its GetInitial replaces that by the start time
        // and also takes the initial form of the value, so callers pass the value unresolved.
        return add->GetInitial(unit);
    };
    switch (s.initial) {
        case In::Zero:
            return CompTerm::New<IntegerTerm>(0);
        case In::One:
            return CompTerm::New<IntegerTerm>(1);
        case In::False:
            return CompTerm::New<BooleanTerm>(false);
        case In::DoubleZero:
            return CompTerm::New<DoubleTerm>(0.0);
        // An average with nothing recorded yet is NaN, because 0.0 could not be told from a
        // measured average of zero. Note that NaN compares unequal even to itself.
        case In::NaN:
            return CompTerm::New<DoubleTerm>(std::numeric_limits<double>::quiet_NaN());
        case In::EmptySampling:
            return CompTerm::EmptyDoubleSamplingStats()->GetInitial(unit);
        case In::TimingZero:
            return timing(CompTerm::New<IntegerTerm>(0));
        case In::TimingOne:
            return timing(CompTerm::New<IntegerTerm>(1));
        // Storage content counts what is free, so it starts at the full capacity. The resource is
        // put into its initial form here, since the new term is returned without a further
        // GetInitial.
        case In::Capacity:
            return CompTerm::New<StorageCapacityTerm>(resource ? resource->GetInitial(unit)
                                                               : nullptr);
        // Here the resource is passed on as it stands: the GetInitial inside timing reaches it
        // through the capacity term. Resolving it here too would take its initial form twice.
        case In::TimingCapacity:
            return timing(CompTerm::New<StorageCapacityTerm>(resource));
    }
    throw Base::InvalidOperationException();
}

// ---- the top-level and dynamics forms ----------------------------------------------------

ResourceStatTerm::ResourceStatTerm(Key, SyntacticNameCode code, StatisticForm form,
                                   CompTermPtr resource)
    : statistic_(&ResourceStatistic::Of(code)), form_(form), resource_(std::move(resource)) {
    // The code is looked up first, so an unknown code fails in Of before the form is checked.
    // Block is refused because ResourceStatBlockTerm is a separate class and Dispatch handles just
    // the other two forms.
    if (form == StatisticForm::Block)
        throw Base::ArgumentException("The block form computes itself");
}

// The FacilityCount row gives "FacilityCountDynamicsTerm" in the dynamics form and
// "FacilityCountTerm" in the top-level form.
std::string ResourceStatTerm::ClassName() const {
    return std::string(statistic_->stem) +
           (form_ == StatisticForm::Dynamics ? "DynamicsTerm" : "Term");
}

std::string ResourceStatTerm::ToString() const {
    return statistic_->Name() + "(" + TextOf(resource_) + ")";
}

// Shared by GetInitial and GetResolvent. A top-level term picks a form from the space and resolves
// it at once in the same unit, so the caller gets the finished result and not an intermediate
// recipe. A dynamics term gives either its starting value or a reference to a new hidden unit.
CompTermPtr ResourceStatTerm::Dispatch(CompUnit& unit, bool initial) const {
    const Computations::CompSpace* space = unit.Space();
    // The order of the tests matters: a space that answers yes to IsTransactSpace takes the block
    // form even if it is nested as well. The error term is returned as it is, without the
    // resolving step that the other two forms go through.
    if (form_ == StatisticForm::TopLevel) {
        CompTermPtr form;
        if (space->IsTransactSpace())
            form = New<ResourceStatBlockTerm>(*statistic_, resource_);
        else if (space->IsNestedTransactSubSpace())
            return New<ErrorMessageTerm>("The " + statistic_->Name() +
                                         " function cannot be nested within block computation");
        else
            form = New<ResourceStatTerm>(statistic_->code, StatisticForm::Dynamics, resource_);
        return initial ? form->GetInitial(unit) : form->GetResolvent(unit);
    }
    // Dispatch from the top-level form cannot trip this, as it chooses dynamics only after both
    // tests have failed. It guards dynamics terms that are resolved directly in a transact space.
    if (space->IsTransactSpace() && !space->IsNestedTransactSubSpace())
        Base::ThrowAssertion(
            "!unit.Space.IsTransactSpace || unit.Space.IsNestedTransactSubSpace()");
    // The starting value needs no hidden unit, so asking for it takes no number and adds no input.
    if (initial) return ResourceStatInitialTerm(*statistic_, resource_, unit);
    // Each call that gets this far takes a fresh number, so resolving the same term twice makes
    // two separate hidden spaces. The third FacilityCount resolved is named "(facility-count-2)",
    // whatever the other statistics have counted.
    const std::size_t i = IndexOf(*statistic_);
    const std::int64_t n = Detail::Next(counters[i]);
    auto hidden = std::make_shared<Computations::DependentSpace>(
        unit.SpacePtr(), statistic_->space + Base::FormatInt(n) + ")");
    CompUnit& value = *hidden->HiddenUnits().Allocate("(value)");
    // The asking unit depends on the hidden one, so it is registered as an input before the
    // reference to it is returned.
    unit.Inputs().Add(value);
    value.SetLevel(CompLevel::Iterant);
    // The resource goes in unresolved, leaving the hidden unit's own expression to deal with it.
    // The start time accompanies just the TimingOne and TimingCapacity rows, as WithStartTime
    // tells; the others get null.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ResourceStatDynamicsExpr>(
        nullptr, *statistic_, resource_,
        statistic_->WithStartTime() ? CompTerm::StartTime() : nullptr));
    return New<ReferenceTerm>(&value);
}

CompTermPtr ResourceStatTerm::GetInitial(CompUnit& unit) const {
    return Dispatch(unit, true);
}
CompTermPtr ResourceStatTerm::GetResolvent(CompUnit& unit) const {
    return Dispatch(unit, false);
}

// Reads the counter without advancing it. Another thread may take the number straight after, so
// the result predicts the next name only while nothing else is being resolved.
std::int64_t ResourceStatTerm::PeekNextNumber(SyntacticNameCode code) {
    return counters[IndexOf(ResourceStatistic::Of(code))].load();
}

// ---- the block form --------------------------------------------------------------------------

namespace {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;

// The statistic read at the point of the block's lambda.
class BlockStatEvaluator final : public virtual G::ScalarEvaluator,
                                 public G::IntegerTimingStatsEvaluator,
                                 public G::DoubleSamplingStatsEvaluator {
public:
    // The switch uses the member because the parameter has already been moved from. The results of
    // the casts are dropped: resource_ remains a general evaluator, and Entity views it as the
    // specific kind again for each read.
    BlockStatEvaluator(const ResourceStatistic& s, G::CompEvaluatorPtr resource)
        : statistic_(s), resource_(std::move(resource)) {
        switch (s.resource) {
            case Re::Facility:
                G::Cast<G::FacilityEvaluator>(resource_);
                break;
            case Re::Storage:
                G::Cast<G::StorageEvaluator>(resource_);
                break;
            case Re::Queue:
                G::Cast<G::QueueEvaluator>(resource_);
                break;
            case Re::LinkChain:
                G::Cast<G::LinkChainEvaluator>(resource_);
                break;
        }
    }
    // Scalar results convert freely among double, integer and boolean, so an integer count can
    // stand in a floating-point expression. The two statistics objects have no scalar value and
    // throw.
    G::CodeExpressionPtr EvaluateDouble() const override {
        switch (statistic_.result) {
            case Rs::Double:
                return Read();
            case Rs::Integer:
            case Rs::Boolean:
                return SC::ToDouble(Read());
            default:
                throw Base::InvalidOperationException();
        }
    }
    G::CodeExpressionPtr EvaluateInteger() const override {
        switch (statistic_.result) {
            case Rs::Integer:
                return Read();
            case Rs::Double:
            case Rs::Boolean:
                return SC::ToInteger(Read());
            default:
                throw Base::InvalidOperationException();
        }
    }
    G::CodeExpressionPtr EvaluateBoolean() const override {
        switch (statistic_.result) {
            case Rs::Boolean:
                return Read();
            case Rs::Double:
            case Rs::Integer:
                return SC::ToBoolean(Read());
            default:
                throw Base::InvalidOperationException();
        }
    }
    // No conversion exists between the kinds of statistics, so the row's result type has to match
    // exactly.
    G::CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        if (statistic_.result != Rs::IntegerTimingStats) throw Base::InvalidOperationException();
        return Read();
    }
    G::CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        if (statistic_.result != Rs::DoubleSamplingStats) throw Base::InvalidOperationException();
        return Read();
    }

private:
    // Every public Evaluate method ends here. The generated read is put together from the resource
    // kind as a number, the library property of the row, the resource expression and the block's
    // point in time; the caller adds a conversion if one is needed.
    G::CodeExpressionPtr Read() const {
        return G::ResourceStatCode::Read(static_cast<int>(statistic_.resource), statistic_.property,
                                         Entity(statistic_.resource, *resource_),
                                         G::ResourceStatCode::BlockPoint());
    }

public:
    static G::CodeExpressionPtr Entity(Re resource, const G::CompEvaluator& e) {
        switch (resource) {
            case Re::Facility:
                return G::As<G::FacilityEvaluator>(e).EvaluateFacilityRef();
            case Re::Storage:
                return G::As<G::StorageEvaluator>(e).EvaluateStorageRef();
            case Re::Queue:
                return G::As<G::QueueEvaluator>(e).EvaluateQueueRef();
            // Link chains leave the switch and are handled by the final return, so the function
            // returns on all paths without a default case.
            case Re::LinkChain:
                break;
        }
        return G::As<G::LinkChainEvaluator>(e).EvaluateLinkChainRef();
    }

private:
    // Held by reference, so the row has to outlive the evaluator, as the rows of the static table
    // do.
    const ResourceStatistic& statistic_;
    G::CompEvaluatorPtr resource_;
};

// Capacity is an integer by nature, so the double and boolean forms are conversions of the integer
// expression.
class CapacityEvaluator final : public G::ScalarEvaluator {
public:
    explicit CapacityEvaluator(G::CompEvaluatorPtr storage)
        : storage_(G::Cast<G::StorageEvaluator>(storage)) {}
    G::CodeExpressionPtr EvaluateInteger() const override {
        return storage_->EvaluateStorageCapacity();
    }
    G::CodeExpressionPtr EvaluateDouble() const override { return SC::ToDouble(EvaluateInteger()); }
    G::CodeExpressionPtr EvaluateBoolean() const override {
        return SC::ToBoolean(EvaluateInteger());
    }

private:
    std::shared_ptr<const G::StorageEvaluator> storage_;
};

// Maps a statistic's code to the option-layer function of the same stem.
TranslationOption BlockOperation(SyntacticNameCode code, const TranslationOption& o) {
    switch (code) {
// Expands to one case per listed stem: FacilityCount becomes "case C::FacilityCount: return
// TO::FacilityCountBlockExpression(o);". The stem thus has to be spelled alike in the name codes
// and in the option layer.
#define CORVANTA_STAT_CASE(Stem) \
    case C::Stem:                \
        return TO::Stem##BlockExpression(o);
        CORVANTA_RESOURCE_STAT_STEMS(CORVANTA_STAT_CASE)
#undef CORVANTA_STAT_CASE
        default:
            throw Base::InvalidOperationException();
    }
}

}  // namespace

std::string ResourceStatBlockTerm::ClassName() const {
    return std::string(statistic_->stem) + "BlockTerm";
}
std::string ResourceStatBlockTerm::ToString() const {
    return statistic_->Name() + "(" + TextOf(resource_) + ")";
}
// The starting value depends on the row and not on the transact, so the result is usually a plain
// literal or an empty statistics term instead of another block term.
CompTermPtr ResourceStatBlockTerm::GetInitial(CompUnit& unit) const {
    RequireTransact(unit);
    return ResourceStatInitialTerm(*statistic_, resource_, unit);
}
// Rebuilds the term around the resolved resource. A null resource is carried along, and is
// reported later by GetSignal as an error.
CompTermPtr ResourceStatBlockTerm::GetResolvent(CompUnit& unit) const {
    RequireTransact(unit);
    return New<ResourceStatBlockTerm>(*statistic_,
                                      resource_ ? resource_->GetResolvent(unit) : nullptr);
}
// A missing resource and one of the wrong kind both give the error signal, so the type is known to
// fit before an evaluator is made.
CompSignal ResourceStatBlockTerm::GetSignal() const {
    if (!resource_ || !statistic_->IsResource(resource_->GetSignal().Type.get()))
        return CompSignal::Error();
    return Undefined(statistic_->ResultType());
}
// The lambda captures the code by value and not the term, so the workflow does not depend on the
// term's lifetime when it runs. A null resource translates to no value, whereas MakeEvaluator
// throws for it.
TranslationSim ResourceStatBlockTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    const SyntacticNameCode code = statistic_->code;
    if (!resource_) return TranslationSim::From(TO::None());
    return simulation.Bind(resource_->GetTranslation(map), [code](TranslationOption o) {
        return TranslationSim::From(BlockOperation(code, o));
    });
}
Generators::CompEvaluatorPtr ResourceStatBlockTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    if (!resource_) throw Base::InvalidOperationException();
    // The index is used up here to get the resource's evaluator and is not stored.
    return std::make_shared<BlockStatEvaluator>(
        *statistic_, index ? resource_->GetEvaluator(*index) : resource_->GetEvaluator());
}

// ---- storage capacity -------------------------------------------------------------------------

CompTermPtr StorageCapacityTerm::GetInitial(CompUnit& unit) const {
    // The term keeps its form in every space; only the storage operand is resolved, and a null
    // operand stays null.
    return New<StorageCapacityTerm>(storage_ ? storage_->GetInitial(unit) : nullptr);
}
CompTermPtr StorageCapacityTerm::GetResolvent(CompUnit& unit) const {
    return New<StorageCapacityTerm>(storage_ ? storage_->GetResolvent(unit) : nullptr);
}
// The capacity is typed as a discrete integer once the operand proves to be a storage.
CompSignal StorageCapacityTerm::GetSignal() const {
    if (!storage_ || !CompType::IsStorage(storage_->GetSignal().Type.get()))
        return CompSignal::Error();
    return Undefined(CompType::DiscreteInteger());
}
TranslationSim StorageCapacityTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    if (!storage_) return TranslationSim::From(TO::None());
    // The storage is translated first and the capacity is then derived from its option value, so
    // the lambda needs nothing from the term.
    return simulation.Bind(storage_->GetTranslation(map), [](TranslationOption o) {
        return TranslationSim::From(TO::StorageCapacityExpression(o));
    });
}
Generators::CompEvaluatorPtr StorageCapacityTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    // A missing storage is tolerated up to this point, but there is nothing to generate code from,
    // so evaluation stops.
    if (!storage_) throw Base::InvalidOperationException();
    return std::make_shared<CapacityEvaluator>(index ? storage_->GetEvaluator(*index)
                                                     : storage_->GetEvaluator());
}

}  // namespace Corvanta::Lang::Terms
