/*
 * Defines a small value type made of a tag and an optional text. One macro list of names and
 * numbers is expanded several times, here into the enumerators and into a factory and a test for
 * each fixed case, and in ResultId.cpp into the name table. Values come from the factories, can be
 * compared and hashed, and so can serve as keys in ordered and unordered containers. Other tables
 * are indexed by tag number, so the numbers must run from 0 without gaps and CustomResultId must
 * come last.
 */
#pragma once
// What a result value is: the time of the run, a property of some
// statistics, a counter of a queue or another resource, or a value that the
// model itself described.  Renderers pick values by these identifiers and
// print their descriptions (ResultFormatInfo::GetDescription).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// The fixed identifiers, which carry no data, as X(case name, tag number) in
// tag order.  CustomResultId (tag 104) follows them.
#define SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(X) \
    X(TimeId, 0)                                    \
    X(SamplingStatsCountId, 1)                      \
    X(SamplingStatsMinimumId, 2)                    \
    X(SamplingStatsMaximumId, 3)                    \
    X(SamplingStatsMeanId, 4)                       \
    X(SamplingStatsMean2Id, 5)                      \
    X(SamplingStatsVarianceId, 6)                   \
    X(SamplingStatsDeviationId, 7)                  \
    X(SamplingStatsNormalisedId, 8)                 \
    X(TimingStatsCountId, 9)                        \
    X(TimingStatsMinimumId, 10)                     \
    X(TimingStatsMaximumId, 11)                     \
    X(TimingStatsMinimumTimeId, 12)                 \
    X(TimingStatsMaximumTimeId, 13)                 \
    X(TimingStatsStartTimeId, 14)                   \
    X(TimingStatsLastTimeId, 15)                    \
    X(TimingStatsMeanId, 16)                        \
    X(TimingStatsVarianceId, 17)                    \
    X(TimingStatsDeviationId, 18)                   \
    X(TimingStatsSumId, 19)                         \
    X(TimingStatsSum2Id, 20)                        \
    X(QueueInputStrategyId, 21)                     \
    X(QueueStoringStrategyId, 22)                   \
    X(QueueOutputStrategyId, 23)                    \
    X(QueueEmptyId, 24)                             \
    X(QueueFullId, 25)                              \
    X(QueueMaxCountId, 26)                          \
    X(QueueCountId, 27)                             \
    X(QueueCountStatsId, 28)                        \
    X(QueueInputCountId, 29)                        \
    X(QueueLostCountId, 30)                         \
    X(QueueStoreCountId, 31)                        \
    X(QueueOutputRequestCountId, 32)                \
    X(QueueOutputCountId, 33)                       \
    X(QueueLoadFactorId, 34)                        \
    X(QueueInputRateId, 35)                         \
    X(QueueStoreRateId, 36)                         \
    X(QueueOutputRequestRateId, 37)                 \
    X(QueueOutputRateId, 38)                        \
    X(QueueWaitTimeId, 39)                          \
    X(QueueTotalWaitTimeId, 40)                     \
    X(QueueInputWaitTimeId, 41)                     \
    X(QueueOutputWaitTimeId, 42)                    \
    X(QueueRateId, 43)                              \
    X(ServerInitStateId, 44)                        \
    X(ServerStateId, 45)                            \
    X(ServerTotalInputWaitTimeId, 46)               \
    X(ServerTotalProcessingTimeId, 47)              \
    X(ServerTotalOutputWaitTimeId, 48)              \
    X(ServerTotalPreemptionTimeId, 49)              \
    X(ServerInputWaitTimeId, 50)                    \
    X(ServerProcessingTimeId, 51)                   \
    X(ServerOutputWaitTimeId, 52)                   \
    X(ServerPreemptionTimeId, 53)                   \
    X(ServerInputWaitFactorId, 54)                  \
    X(ServerProcessingFactorId, 55)                 \
    X(ServerOutputWaitFactorId, 56)                 \
    X(ServerPreemptionFactorId, 57)                 \
    X(ArrivalProcessingTimeId, 58)                  \
    X(ResourceCountId, 59)                          \
    X(ResourceCountStatsId, 60)                     \
    X(ResourceUtilisationCountId, 61)               \
    X(ResourceUtilisationCountStatsId, 62)          \
    X(ResourceQueueCountId, 63)                     \
    X(ResourceQueueCountStatsId, 64)                \
    X(ResourceTotalWaitTimeId, 65)                  \
    X(ResourceWaitTimeId, 66)                       \
    X(BlockQueueEmptyId, 67)                        \
    X(BlockQueueContentId, 68)                      \
    X(BlockQueueContentStatsId, 69)                 \
    X(BlockEnqueueCountId, 70)                      \
    X(BlockZeroEntryEnqueueCountId, 71)             \
    X(BlockQueueWaitTimeId, 72)                     \
    X(BlockNonZeroEntryQueueWaitTimeId, 73)         \
    X(BlockQueueRateId, 74)                         \
    X(FacilityQueueCountId, 75)                     \
    X(FacilityQueueCountStatsId, 76)                \
    X(FacilityTotalWaitTimeId, 77)                  \
    X(FacilityWaitTimeId, 78)                       \
    X(FacilityTotalHoldingTimeId, 79)               \
    X(FacilityHoldingTimeId, 80)                    \
    X(FacilityInterruptedId, 81)                    \
    X(FacilityCountId, 82)                          \
    X(FacilityCountStatsId, 83)                     \
    X(FacilityCaptureCountId, 84)                   \
    X(FacilityUtilisationCountId, 85)               \
    X(FacilityUtilisationCountStatsId, 86)          \
    X(StorageCapacityId, 87)                        \
    X(StorageQueueCountId, 88)                      \
    X(StorageQueueCountStatsId, 89)                 \
    X(StorageTotalWaitTimeId, 90)                   \
    X(StorageWaitTimeId, 91)                        \
    X(StorageAverageHoldingTimeId, 92)              \
    X(StorageContentId, 93)                         \
    X(StorageContentStatsId, 94)                    \
    X(StorageUseCountId, 95)                        \
    X(StorageUsedContentId, 96)                     \
    X(StorageContentUtilisationId, 97)              \
    X(StorageContentUtilisationStatsId, 98)         \
    X(LinkChainQueueCountId, 99)                    \
    X(LinkChainQueueCountStatsId, 100)              \
    X(LinkChainTotalWaitTimeId, 101)                \
    X(LinkChainWaitTimeId, 102)                     \
    X(LinkChainAverageResidenceTimeId, 103)

namespace Simulation::Zelmora::Results {

// Copyable value with the rule that fixed identifiers hold no text. The constructor is private and
// each fixed factory passes an empty optional, which keeps the rule. Nothing modifies the parts
// after construction except assignment of a whole identifier.
class ResultId {
public:
    // clang-format off
    enum class Tags : std::int32_t {
// Turns X(TimeId, 0) into the enumerator TimeId = 0. The numbers are written out instead of being
// counted by the compiler, so a gap or duplicate in the list is possible here and is caught by the
// static_assert in ResultId.cpp.
#define SIMULATION_ZELMORA_RESULT_ID_TAG(name, number) name = number,
        SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(SIMULATION_ZELMORA_RESULT_ID_TAG)
#undef SIMULATION_ZELMORA_RESULT_ID_TAG
        CustomResultId = 104
    };
    // clang-format on

    // How many identifiers carry no data (tags 0 to 103).
    static constexpr std::int32_t FixedCaseCount = 104;
    // The count of fixed cases equals the tag that follows them, because tags start at 0: tags 0
    // to 103 are 104 cases. Adding a fixed identifier means appending X(..., 104) to the list,
    // raising both this count and the CustomResultId tag to 105, and adding a row to the
    // description table in ResultFormatInfo.cpp. Inserting in the middle also renumbers the later
    // cases, which alters their hashes.
    static_assert(FixedCaseCount == static_cast<std::int32_t>(Tags::CustomResultId));

// Pastes the case name into two members: X(TimeId, 0) yields NewTimeId() and IsTimeId(). The
// number is not used in this expansion. The factory can be noexcept because an empty optional
// needs no allocation.
#define SIMULATION_ZELMORA_RESULT_ID_CASE(name, number) \
    static ResultId New##name() noexcept {              \
        return ResultId(Tags::name, {});                \
    }                                                   \
    bool Is##name() const noexcept {                    \
        return tag_ == Tags::name;                      \
    }
    // Expanded inside the class so that the generated factories can reach the private constructor.
    SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(SIMULATION_ZELMORA_RESULT_ID_CASE)
#undef SIMULATION_ZELMORA_RESULT_ID_CASE

    // A value that the model described itself; the text may be absent.
    static ResultId NewCustomResultId(std::optional<std::string> text) {
        // The text is taken by value and moved on, so a caller that passes a temporary pays for no
        // copy. No text and an empty text remain different identifiers.
        return ResultId(Tags::CustomResultId, std::move(text));
    }
    bool IsCustomResultId() const noexcept {
        // Code that indexes a table by tag has to ask this first, since tag 104 lies just past the
        // fixed cases.
        return tag_ == Tags::CustomResultId;
    }

    Tags Tag() const noexcept {
        // For a fixed identifier the numeric value is also its index in the name and description
        // tables.
        return tag_;
    }
    // The text of CustomResultId; none for the fixed identifiers.
    const std::optional<std::string>& Text() const noexcept {
        // Returns a reference into this object, so it must not be kept from a temporary such as
        // the result of NewCustomResultId; copy the optional instead.
        return text_;
    }

    // By tag, then (CustomResultId only) no text before a text, texts
    // ordinally by their bytes.
    friend bool operator==(const ResultId&, const ResultId&) = default;
    // The defaulted comparison goes through the members in declaration order, so tag_ has to stay
    // declared before text_. For example TimeId (0) sorts before QueueCountId (27), which sorts
    // before CustomResultId without text, then CustomResultId "a", then "b". For two equal fixed
    // tags both texts are absent and the result is equal.
    friend std::strong_ordering operator<=>(const ResultId&, const ResultId&) = default;

    // The tag number for a fixed identifier; the tag combined with the text
    // for CustomResultId.
    std::size_t Hash() const noexcept;

    // The case name, with the text of CustomResultId in structured form:
    // "TimeId", "CustomResultId (Some \"text\")", "CustomResultId None".
    std::string ToString() const;

private:
    // Does not check that the text fits the tag; the factories are responsible for that. It is
    // noexcept because moving an optional string does not throw.
    ResultId(Tags tag, std::optional<std::string> text) noexcept
        : tag_(tag), text_(std::move(text)) {}

    // First in the comparison order, and the part that decides whether text_ may hold anything.
    Tags tag_;
    // Empty for the fixed identifiers; for CustomResultId it may be present or absent.
    std::optional<std::string> text_;
};

}  // namespace Simulation::Zelmora::Results

// Lets ResultId be a key of the standard unordered containers without naming a hasher. It stands
// in the header next to the class because the specialisation must be declared before anything uses
// std::hash for this type.
template <>
struct std::hash<Simulation::Zelmora::Results::ResultId> {
    std::size_t operator()(const Simulation::Zelmora::Results::ResultId& id) const noexcept {
        // Hash covers the same parts that equality compares, so equal identifiers get equal
        // hashes, as the unordered containers require.
        return id.Hash();
    }
};
