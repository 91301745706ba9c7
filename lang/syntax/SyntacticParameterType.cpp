/*
 * Hands out the parameter types and prints them in the notation of the equations. The plain cases
 * come from a table built once, while each Ref or array type is a new object that wraps an inner
 * type. ToString follows that nesting: it prints the inner type first and adds its own brackets
 * around or after it.
 */
#include "lang/syntax/SyntacticParameterType.h"

#include <array>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Syntacsis::Terms {

namespace {

constexpr std::size_t kPlainCount = 23;

// Indexed by the numeric value of Case, so the order must follow the enumerators: Case::Queue is
// 18 and kTexts[18] is "Queue". A new plain case needs its text at the same position and a higher
// kPlainCount.
constexpr std::array<const char*, kPlainCount> kTexts = {
    "unit",
    "int",
    "float",
    "string",
    "SamplingStats<int>",
    "SamplingStats<float>",
    "TimingStats<int>",
    "TimingStats<float>",
    "Dynamics<int>",
    "Dynamics<float>",
    "Dynamics<string>",
    "Dynamics<SamplingStats<int>>",
    "Dynamics<SamplingStats<float>>",
    "Dynamics<TimingStats<int>>",
    "Dynamics<TimingStats<float>>",
    "Block",
    "Stream",
    "Signal",
    "Queue",
    "Facility",
    "Storage",
    "MatchChain",
    "LinkChain",
};

}  // namespace

const SyntacticParameterType::Ptr& SyntacticParameterType::Plain(Case c) {
    // Filled on the first call and kept for the life of the program, which is why a reference into
    // it can be returned.
    static const auto all = [] {
        std::array<Ptr, kPlainCount> a;
        for (std::size_t i = 0; i < kPlainCount; ++i)
            a[i] = std::make_shared<const SyntacticParameterType>(static_cast<Case>(i), nullptr, 0,
                                                                  std::vector<std::int32_t>());
        return a;
    }();
    const auto i = static_cast<std::size_t>(c);
    // ReferenceComputation, InputArray and OutputArray have the values 23 to 25 and are refused
    // here, as they need an inner type.
    if (i >= kPlainCount) throw Base::ArgumentOutOfRangeException();
    return all[i];
}

SyntacticParameterType::Ptr SyntacticParameterType::NewReferenceComputation(Ptr valueType) {
    CORVANTA_ASSERT(valueType != nullptr);
    return std::make_shared<const SyntacticParameterType>(
        Case::ReferenceComputation, std::move(valueType), 0, std::vector<std::int32_t>());
}

SyntacticParameterType::Ptr SyntacticParameterType::NewInputArray(Ptr elementType,
                                                                  std::int32_t rank) {
    CORVANTA_ASSERT(elementType != nullptr);
    CORVANTA_ASSERT(rank >= 1);
    return std::make_shared<const SyntacticParameterType>(Case::InputArray, std::move(elementType),
                                                          rank, std::vector<std::int32_t>());
}

SyntacticParameterType::Ptr SyntacticParameterType::NewOutputArray(
    Ptr elementType, std::vector<std::int32_t> startIndices) {
    CORVANTA_ASSERT(elementType != nullptr);
    CORVANTA_ASSERT(!startIndices.empty());
    // The rank is read before startIndices is moved from; afterwards its size could no longer be
    // relied on.
    const auto rank = static_cast<std::int32_t>(startIndices.size());
    return std::make_shared<const SyntacticParameterType>(Case::OutputArray, std::move(elementType),
                                                          rank, std::move(startIndices));
}

std::string SyntacticParameterType::ToString() const {
    switch (case_) {
        case Case::ReferenceComputation:
            return "Ref<" + inner_->ToString() + ">";
        case Case::InputArray: {
            std::string s = inner_->ToString() + "[";
            // The first dimension gets no comma, so rank 3 over int gives "int[.., .., ..]".
            for (std::int32_t i = 0; i < rank_; ++i) s += i == 0 ? ".." : ", ..";
            return s + "]";
        }
        case Case::OutputArray: {
            std::string s = inner_->ToString() + "[";
            for (std::size_t i = 0; i < starts_.size(); ++i) {
                if (i > 0) s += ", ";
                s += Base::FormatInt(starts_[i]) + "..";
            }
            return s + "]";
        }
        default:
            // Reached by the plain cases, whose tags are below kPlainCount.
            return kTexts[static_cast<std::size_t>(case_)];
    }
}

}  // namespace Corvanta::Lang::Syntacsis::Terms
