#pragma once
// The 34 statistics of facilities, storages, queues and link chains
// ("Facility.count(f)", "Queue.waitTime(q)") in their three forms, and
// "Storage.capacity(s)".  The top-level form that the compiler builds
// dispatches by the unit's space: inside a transact space to the block form,
// read from the resource at the transact's time; in a space nested below one
// to the statistic's error term; elsewhere to the dynamics form, a hidden
// discrete model variable "(facility-count-N)" refreshed from the resource.
//
// Table-driven: one row per statistic (text, space prefix, resource, result
// type, initial value, library property, option-layer operations); the
// statistic is named by its reserved-name code.
#include <cstdint>
#include <string>

#include "lang/syntax/SyntacticNameRegistry.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

using Syntacsis::SyntacticNameCode;

// The top-level form dispatches by the unit's space to the block form (a
// class of its own) or to the dynamics form.
enum class StatisticForm : std::int32_t { TopLevel, Block, Dynamics };

// What one statistic is.
struct ResourceStatistic {
    enum class Resource { Facility, Storage, Queue, LinkChain };
    enum class Result { Integer, Boolean, Double, IntegerTimingStats, DoubleSamplingStats };
    enum class Initial {
        Zero,
        One,
        False,
        DoubleZero,
        NaN,
        EmptySampling,
        TimingZero,
        TimingOne,
        Capacity,
        TimingCapacity
    };
    SyntacticNameCode code;
    const char* stem;      // "FacilityCount"
    const char* space;     // "(facility-count-"
    const char* property;  // the library's "Count"
    Resource resource;
    Result result;
    Initial initial;
    // The start-time classes, whose generated initial value needs the time.
    bool WithStartTime() const noexcept {
        return initial == Initial::TimingOne || initial == Initial::TimingCapacity;
    }
    // The discrete result type.
    Computations::Types::CompTypePtr ResultType() const;
    bool IsResource(const Computations::Types::CompType* type) const;
    // "Facility.count" (the text before the parenthesis).
    std::string Name() const;
    // The statistic of the code; ArgumentException for another code.
    static const ResourceStatistic& Of(SyntacticNameCode code);
};

// The top-level and the dynamics forms (recipes: resolved away).
class ResourceStatTerm final : public PrecompiledTerm {
public:
    ResourceStatTerm(Key, SyntacticNameCode code, StatisticForm form, CompTermPtr resource);
    TermKind Kind() const noexcept override { return TermKind::ResourceStatistic; }
    const ResourceStatistic& Statistic() const noexcept { return *statistic_; }
    StatisticForm Form() const noexcept { return form_; }
    const CompTermPtr& Resource() const noexcept { return resource_; }
    // "FacilityCountTerm", "FacilityCountDynamicsTerm".
    std::string ClassName() const;
    std::string ToString() const override;
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The next number of the dynamics form's spaces (from 0).
    static std::int64_t PeekNextNumber(SyntacticNameCode code);

private:
    CompTermPtr Dispatch(CompUnit& unit, bool initial) const;
    const ResourceStatistic* statistic_;
    StatisticForm form_;
    CompTermPtr resource_;
};

// The initial value of a statistic as a term, before its own initial form.
CompTermPtr ResourceStatInitialTerm(const ResourceStatistic& s, const CompTermPtr& resource,
                                    CompUnit& unit);

// The block form: computes itself for the current transact.
class ResourceStatBlockTerm final : public ComputationTerm {
public:
    ResourceStatBlockTerm(Key, const ResourceStatistic& statistic, CompTermPtr resource)
        : statistic_(&statistic), resource_(std::move(resource)) {}
    TermKind Kind() const noexcept override { return TermKind::ResourceStatisticBlock; }
    const ResourceStatistic& Statistic() const noexcept { return *statistic_; }
    const CompTermPtr& Resource() const noexcept { return resource_; }
    std::string ClassName() const;
    std::string ToString() const override;
    // Both require a transact space ("unit.Space.IsTransactSpace").
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    const ResourceStatistic* statistic_;
    CompTermPtr resource_;
};

// Storage.capacity(s): the same term in every space.
class StorageCapacityTerm final : public ComputationTerm {
public:
    StorageCapacityTerm(Key, CompTermPtr storage) : storage_(std::move(storage)) {}
    TermKind Kind() const noexcept override { return TermKind::StorageCapacity; }
    const CompTermPtr& Storage() const noexcept { return storage_; }
    std::string ToString() const override { return "Storage.capacity(" + TextOf(storage_) + ")"; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr storage_;
};

}  // namespace Corvanta::Lang::Terms
