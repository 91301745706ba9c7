/*
 * Checks the format provider that adds descriptions of result identifiers to a culture. It answers
 * requests for the identifier types itself and passes others on to the culture it wraps, so
 * formatting numbers through it works as before. The small providers defined first stand in for a
 * real culture and make it visible, by comparing pointers, which object has answered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "basis/base/Errors.h"
#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultFormatInfo.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

using namespace Simulation::Zelmora::Results;
using Corvanta::Base::GetFormatOf;
using Corvanta::Base::IFormatProvider;

namespace {

// A culture that knows only its number format.
class NumberFormat final : public IFormatProvider {
public:
    explicit NumberFormat(std::string decimalSeparator)
        : DecimalSeparator(std::move(decimalSeparator)) {}
    // Answers for its own type only and gives null otherwise, which means that the format is not
    // known here.
    const IFormatProvider* GetFormat(const std::type_info& type) const override {
        return type == typeid(NumberFormat) ? this : nullptr;
    }
    std::string DecimalSeparator;
};

// Holds its number format by value, so the pointer returned by GetFormat stays valid as long as
// the culture lives and is the same at each call.
class Culture final : public IFormatProvider {
public:
    explicit Culture(std::string decimalSeparator) : numberFormat_(std::move(decimalSeparator)) {}
    const IFormatProvider* GetFormat(const std::type_info& type) const override {
        return numberFormat_.GetFormat(type);
    }

private:
    NumberFormat numberFormat_;
};

// A type that neither the culture nor the wrapper knows, to show that null is passed through.
struct Date {};

}  // namespace

TEST(ResultFormatInfo, AnswersForTheIdentifierTypesAndForwardsEverythingElse) {
    const auto culture = std::make_shared<const Culture>(",");
    const ResultFormatInfo info(culture);
    EXPECT_EQ(info.GetFormat(typeid(ResultId)), &info);
    EXPECT_EQ(info.GetFormat(typeid(ResultTypeId)), &info);
    // The type asked for and the type of the answer differ: the key is ResultId, the object found
    // is the ResultFormatInfo.
    EXPECT_EQ(GetFormatOf<ResultFormatInfo>(info, typeid(ResultId)), &info);

    // Exactly the culture's own object, so numbers keep the culture's format.
    EXPECT_EQ(info.GetFormat(typeid(NumberFormat)), culture->GetFormat(typeid(NumberFormat)));
    const auto* numbers = GetFormatOf<NumberFormat>(info);
    // The pointer is used on the next line, so a null ends the test here.
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->DecimalSeparator, ",");
    EXPECT_EQ(info.GetFormat(typeid(Date)), nullptr);
    // The wrapper does not answer for its own type. The request goes to the culture, which does
    // not know it either, so callers have to ask with an identifier type.
    EXPECT_EQ(info.GetFormat(typeid(ResultFormatInfo)), nullptr);

    // Wrapped once more, the descriptions are still found by identifier type.
    const ResultFormatInfo outer(std::make_shared<const ResultFormatInfo>(culture));
    // The request passes through two wrappers and reaches the same culture, hence the same pointer
    // as before.
    EXPECT_EQ(GetFormatOf<NumberFormat>(outer), numbers);
}

TEST(ResultFormatInfo, RefusesANullCulture) {
    // The culture is needed to forward requests, so its absence is refused at construction.
    EXPECT_THROW(ResultFormatInfo(nullptr), Corvanta::Base::ArgumentNullException);
}

TEST(ResultFormatInfo, EveryFixedIdentifierHasItsDescription) {
    const ResultFormatInfo info(std::make_shared<const Culture>("."));
    // Counts the expansions of the list macro. The total checked at the end has to be changed
    // together with the list, and it also shows that the list did not expand to nothing.
    int described = 0;
// Expanded once per fixed identifier. The name is pasted onto New to call the factory function and
// is printed if the check fails; the number is not used. The braces give each expansion its own
// scope for text.
#define CHECK_DESCRIBED(name, number)                                 \
    {                                                                 \
        const auto text = info.GetDescription(ResultId::New##name()); \
        EXPECT_TRUE(text.has_value() && !text->empty()) << #name;     \
        ++described;                                                  \
    }
    SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(CHECK_DESCRIBED)
#undef CHECK_DESCRIBED
    EXPECT_EQ(described, 104);
}

TEST(ResultFormatInfo, DescriptionsAreFixedEnglishTexts) {
    struct Case {
        ResultId id;
        const char* text;
    };
    // A selection from the various groups of identifiers. Different identifiers may share a text,
    // as the two counts do, so a description cannot be used to find its identifier.
    const Case cases[] = {
        {ResultId::NewTimeId(), "time"},
        {ResultId::NewSamplingStatsCountId(), "count"},
        {ResultId::NewTimingStatsCountId(), "count"},
        {ResultId::NewSamplingStatsMean2Id(), "mean square"},
        {ResultId::NewSamplingStatsNormalisedId(), "is the statistics normalised?"},
        {ResultId::NewTimingStatsSum2Id(), "sum square"},
        {ResultId::NewQueueInputStrategyId(), "the enqueueing strategy"},
        {ResultId::NewQueueLoadFactorId(), "the queue load (its size divided by its capacity)"},
        {ResultId::NewQueueWaitTimeId(), "the wait time (stored -> dequeued)"},
        {ResultId::NewQueueRateId(), "the average queue rate (= queue size / wait time)"},
        {ResultId::NewServerInitStateId(), "the initial state"},
        {ResultId::NewServerPreemptionFactorId(),
         "the relative time spent while being preempted (from 0 to 1)"},
        {ResultId::NewArrivalProcessingTimeId(), "the processing time of arrivals"},
        {ResultId::NewResourceWaitTimeId(), "the waiting time"},
        {ResultId::NewBlockQueueEmptyId(), "is the queue empty?"},
        {ResultId::NewFacilityInterruptedId(), "is the facility interrupted?"},
        {ResultId::NewStorageCapacityId(), "capacity"},
        {ResultId::NewStorageContentUtilisationStatsId(), "the content utilisation statistics"},
        {ResultId::NewLinkChainAverageResidenceTimeId(), "the average residence time"},
    };
    const ResultFormatInfo invariant(std::make_shared<const Culture>("."));
    // Differs from the other culture in the decimal separator only.
    const ResultFormatInfo comma(std::make_shared<const Culture>(","));
    for (const auto& c : cases) {
        EXPECT_EQ(invariant.GetDescription(c.id), std::optional<std::string>(c.text))
            << c.id.ToString();
        // The texts have to be the same under both cultures: the culture affects numbers, not
        // descriptions.
        EXPECT_EQ(comma.GetDescription(c.id), invariant.GetDescription(c.id));
    }
}

TEST(ResultFormatInfo, CustomIdentifierIsDescribedByItsOwnText) {
    const ResultFormatInfo info(std::make_shared<const Culture>("."));
    // A custom identifier without a text has no description at all, which differs from having an
    // empty one.
    EXPECT_EQ(info.GetDescription(ResultId::NewCustomResultId(std::nullopt)), std::nullopt);
    EXPECT_EQ(info.GetDescription(ResultId::NewCustomResultId("")), std::optional<std::string>(""));
    // The text comes back unchanged, with the spaces at both ends kept.
    EXPECT_EQ(info.GetDescription(ResultId::NewCustomResultId("  Stock level, m^3  ")),
              std::optional<std::string>("  Stock level, m^3  "));
}
