#pragma once
// The statistics values of the language: the four empty statistics, adding
// a sample, appending two sampling statistics, adding a timed sample, the
// integer timing statistics that the resource statistics start from, and
// reading one property of a statistics value.  All compute themselves: the
// interpreter gets the statistics functions of the option layer, generated
// code the statistics methods of the simulation library.  A wrong operand
// type gives the error type, never an exception.
#include <cstdint>
#include <string>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class StatisticsKind : std::int32_t {
    IntegerSampling,
    DoubleSampling,
    IntegerTiming,
    DoubleTiming,
};

// "IntSamplingStats.empty", "FloatSamplingStats.empty",
// "IntTimingStats.empty", "FloatTimingStats.empty".
class EmptyStatisticsTerm final : public ComputationTerm {
public:
    EmptyStatisticsTerm(Key, StatisticsKind kind) : kind_(kind) {}
    TermKind Kind() const noexcept override { return TermKind::EmptyStatistics; }
    StatisticsKind Statistics() const noexcept { return kind_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    StatisticsKind kind_;
};

// SamplingStats.add(value, statistics), SamplingStats.append(a, b) and
// TimingStats.add(time, value, statistics): the operands in that order.
class StatisticsOperationTerm final : public ComputationTerm {
public:
    StatisticsOperationTerm(Key, TermKind kind, CompTermList operands)
        : kind_(kind), operands_(std::move(operands)) {}
    static CompTermPtr SamplingStatsAdd(CompTermPtr value, CompTermPtr statistics);
    static CompTermPtr SamplingStatsAppend(CompTermPtr first, CompTermPtr second);
    static CompTermPtr TimingStatsAdd(CompTermPtr time, CompTermPtr value, CompTermPtr statistics);

    TermKind Kind() const noexcept override { return kind_; }
    const CompTermList& Operands() const noexcept { return operands_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    TermKind kind_;
    CompTermList operands_;
};

// IntTimingStats.add(statistics, value): the integer sample taken at the
// time operand, which resolution supplies (the start time for the initial
// value, the current time otherwise); the interpreter adds at the current
// modelling time and does not read it.
class IntegerTimingStatsAddTerm final : public ComputationTerm {
public:
    IntegerTimingStatsAddTerm(Key, CompTermPtr statistics, CompTermPtr value, CompTermPtr time)
        : statistics_(std::move(statistics)), value_(std::move(value)), time_(std::move(time)) {}
    TermKind Kind() const noexcept override { return TermKind::IntegerTimingStatsAdd; }
    const CompTermPtr& Statistics() const noexcept { return statistics_; }
    const CompTermPtr& Value() const noexcept { return value_; }
    const CompTermPtr& Time() const noexcept { return time_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr statistics_, value_, time_;
};

// One property of sampling statistics (codes 0 count .. 6 deviation) or of
// timing statistics (0 count .. 13 deviation).
class StatisticsPropertyTerm final : public ComputationTerm {
public:
    StatisticsPropertyTerm(Key, bool timing, CompTermPtr operand, std::int32_t code)
        : timing_(timing), operand_(std::move(operand)), code_(code) {}
    TermKind Kind() const noexcept override {
        return timing_ ? TermKind::TimingStatsProperty : TermKind::SamplingStatsProperty;
    }
    bool IsTiming() const noexcept { return timing_; }
    const CompTermPtr& Operand() const noexcept { return operand_; }
    std::int32_t Code() const noexcept { return code_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;
    // The result type for the operand's type; the error type when the
    // operand is not statistics of the term's family.
    Computations::Types::CompTypePtr GetType(const Computations::Types::CompTypePtr& type) const;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    bool timing_;
    CompTermPtr operand_;
    std::int32_t code_;
};

}  // namespace Corvanta::Lang::Terms
