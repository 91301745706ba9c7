#pragma once
// The types of the parameters of external modules and functions.  One
// immutable class with a case tag; the plain cases are shared singletons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta::Lang::Syntacsis::Terms {

class SyntacticParameterType {
public:
    enum class Case : std::uint8_t {
        Unit,
        Integer,
        Double,
        String,
        IntegerSamplingStats,
        DoubleSamplingStats,
        IntegerTimingStats,
        DoubleTimingStats,
        IntegerDynamics,
        DoubleDynamics,
        StringDynamics,
        IntegerSamplingStatsDynamics,
        DoubleSamplingStatsDynamics,
        IntegerTimingStatsDynamics,
        DoubleTimingStatsDynamics,
        DictionaryBlockChain,
        DictionaryStream,
        DictionarySignal,
        Queue,
        DictionaryFacility,
        Storage,
        MatchChain,
        DictionaryLinkChain,
        ReferenceComputation,
        InputArray,
        OutputArray,
    };
    using Ptr = std::shared_ptr<const SyntacticParameterType>;

    // One of the 23 plain cases (not ReferenceComputation or the arrays).
    static const Ptr& Plain(Case c);
    // Ref<...> of Integer, Double or one of the four statistics.
    static Ptr NewReferenceComputation(Ptr valueType);
    static Ptr NewInputArray(Ptr elementType, std::int32_t rank);
    static Ptr NewOutputArray(Ptr elementType, std::vector<std::int32_t> startIndices);

    Case Tag() const noexcept { return case_; }
    bool IsReferenceComputation() const noexcept { return case_ == Case::ReferenceComputation; }
    bool IsInputArray() const noexcept { return case_ == Case::InputArray; }
    bool IsOutputArray() const noexcept { return case_ == Case::OutputArray; }

    // ReferenceComputation only.
    const Ptr& ValueType() const noexcept { return inner_; }
    // The arrays only.
    const Ptr& ElementType() const noexcept { return inner_; }
    std::int32_t Rank() const noexcept { return rank_; }
    const std::vector<std::int32_t>& StartIndices() const noexcept { return starts_; }

    // "float", "Dynamics<SamplingStats<int>>"; "Ref<int>", "float[.., ..]"
    // and "float[0.., 1..]" for the cases with fields.
    std::string ToString() const;

    SyntacticParameterType(Case c, Ptr inner, std::int32_t rank, std::vector<std::int32_t> starts)
        : case_(c), inner_(std::move(inner)), rank_(rank), starts_(std::move(starts)) {}

private:
    Case case_;
    Ptr inner_;
    std::int32_t rank_;
    std::vector<std::int32_t> starts_;
};

}  // namespace Corvanta::Lang::Syntacsis::Terms
