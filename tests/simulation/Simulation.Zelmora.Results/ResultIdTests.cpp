/*
 * Pins down the contract of ResultId: case numbers, names, comparison, hashing and text form. One
 * macro list supplies the fixed cases, which AllFixedIds turns into ids paired with their spelled
 * names, so the numbering and hash tests walk the same list in the same order. The custom case,
 * which carries an optional text, is numbered after the fixed ones and is checked separately in
 * each test. Several expected numbers are literals, so a change to the list of cases has to be
 * matched here.
 */
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"

namespace Simulation::Zelmora::Results {
// Must stay in the namespace of ResultId: GoogleTest finds PrintTo by argument-dependent lookup
// when it prints a failed comparison.
void PrintTo(const ResultId& id, std::ostream* os) {
    *os << id.ToString();
}
}  // namespace Simulation::Zelmora::Results

using namespace Simulation::Zelmora::Results;

namespace {

struct NamedId {
    ResultId id;
    std::string name;
};

// An entry such as TimeId expands to {ResultId::NewTimeId(), "TimeId"}, so position in the result
// is position in the macro list.
std::vector<NamedId> AllFixedIds() {
    return {
#define NAMED_ID(name, number) {ResultId::New##name(), #name},
        SIMULATION_ZELMORA_RESULT_ID_FIXED_CASES(NAMED_ID)
#undef NAMED_ID
    };
}

}  // namespace

TEST(ResultId, FixedCasesAreNumberedInOrderAndNamedByTheirCase) {
    const auto ids = AllFixedIds();
    ASSERT_EQ(ids.size(), 104u);
    EXPECT_EQ(ResultId::FixedCaseCount, 104);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(static_cast<std::int32_t>(ids[i].id.Tag()), static_cast<std::int32_t>(i));
        EXPECT_EQ(ids[i].id.ToString(), ids[i].name);
        EXPECT_FALSE(ids[i].id.IsCustomResultId());
        EXPECT_FALSE(ids[i].id.Text().has_value());
    }
    // The fixed cases occupy 0 to 103, so the custom case takes the next number.
    EXPECT_EQ(static_cast<std::int32_t>(ResultId::NewCustomResultId("x").Tag()), 104);
}

TEST(ResultId, CaseTestsAnswerOnlyForTheirOwnCase) {
    const auto time = ResultId::NewTimeId();
    const auto capacity = ResultId::NewStorageCapacityId();
    const auto custom = ResultId::NewCustomResultId(std::nullopt);
    EXPECT_TRUE(time.IsTimeId());
    EXPECT_FALSE(time.IsStorageCapacityId());
    EXPECT_TRUE(capacity.IsStorageCapacityId());
    EXPECT_FALSE(capacity.IsTimeId());
    EXPECT_TRUE(custom.IsCustomResultId());
    EXPECT_FALSE(custom.IsTimeId());
    EXPECT_TRUE(ResultId::NewLinkChainAverageResidenceTimeId().IsLinkChainAverageResidenceTimeId());
}

TEST(ResultId, OrdersByCaseNumberThenByCustomText) {
    struct Case {
        ResultId a, b;
        std::strong_ordering expected;
    };
    const auto custom = [](std::optional<std::string> t) { return ResultId::NewCustomResultId(t); };
    // The last row needs bytes compared as unsigned: 0xC3 sorts after "a" (0x61), while a signed
    // comparison would make it negative and put it first.
    const Case cases[] = {
        {ResultId::NewTimeId(), ResultId::NewTimeId(), std::strong_ordering::equal},
        // Same description "count", still different and ordered by case number.
        {ResultId::NewSamplingStatsCountId(), ResultId::NewTimingStatsCountId(),
         std::strong_ordering::less},
        {ResultId::NewLinkChainWaitTimeId(), ResultId::NewQueueCountId(),
         std::strong_ordering::greater},
        {ResultId::NewLinkChainAverageResidenceTimeId(), custom(std::nullopt),
         std::strong_ordering::less},
        {custom(std::nullopt), custom(std::nullopt), std::strong_ordering::equal},
        {custom(std::nullopt), custom(""), std::strong_ordering::less},
        {custom("abc"), custom("abc"), std::strong_ordering::equal},
        {custom("abc"), custom("abd"), std::strong_ordering::less},
        {custom("ab"), custom("abc"), std::strong_ordering::less},
        // Ordinal, not culture-aware: upper case before lower case.
        {custom("Z"), custom("a"), std::strong_ordering::less},
        {custom("a"), custom("\xC3\xA9"), std::strong_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a <=> c.b, c.expected);
        // Swapping the operands must flip the result; 0 <=> less gives greater, and equal stays
        // equal.
        EXPECT_EQ(c.b <=> c.a, 0 <=> (c.a <=> c.b));
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        if (c.expected == 0) {
            EXPECT_EQ(c.a.Hash(), c.b.Hash());
        }
    }
}

TEST(ResultId, HashIsTheCaseNumberForFixedCasesAndFollowsTheText) {
    EXPECT_EQ(ResultId::NewTimeId().Hash(), 0u);
    EXPECT_EQ(ResultId::NewQueueCountId().Hash(), 27u);
    EXPECT_EQ(ResultId::NewLinkChainAverageResidenceTimeId().Hash(), 103u);
    EXPECT_EQ(std::hash<ResultId>{}(ResultId::NewStorageContentId()), 93u);

    std::unordered_set<ResultId> set;
    for (const auto& named : AllFixedIds()) set.insert(named.id);
    set.insert(ResultId::NewCustomResultId(std::nullopt));
    set.insert(ResultId::NewCustomResultId("queue"));
    set.insert(ResultId::NewCustomResultId(std::string("queue")));
    set.insert(ResultId::NewCustomResultId("stock"));
    // 104 fixed ids, the custom id without text, "queue" and "stock" make 107; the second "queue"
    // is equal to the first and adds nothing.
    EXPECT_EQ(set.size(), 107u);
    EXPECT_TRUE(set.contains(ResultId::NewCustomResultId("stock")));
    EXPECT_FALSE(set.contains(ResultId::NewCustomResultId("flow")));
}

TEST(ResultId, TextFormShowsTheCustomTextInStructuredForm) {
    EXPECT_EQ(ResultId::NewTimeId().ToString(), "TimeId");
    EXPECT_EQ(ResultId::NewCustomResultId(std::nullopt).ToString(), "CustomResultId None");
    EXPECT_EQ(ResultId::NewCustomResultId("the stock").ToString(),
              "CustomResultId (Some \"the stock\")");
    EXPECT_EQ(ResultId::NewCustomResultId("say \"hi\"\\").ToString(),
              "CustomResultId (Some \"say \\\"hi\\\"\\\\\")");
    EXPECT_EQ(ResultId::NewCustomResultId("x").Text(), std::optional<std::string>("x"));
}
