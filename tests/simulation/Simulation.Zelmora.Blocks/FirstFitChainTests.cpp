// The storage's delay chain: transact order and the first-fit search,
// checked against a plain scan of an ordered list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/FirstFitChain.h"

using Simulation::Zelmora::Blocks::Detail::FirstFitChain;
using ::testing::ElementsAre;

namespace {

// Checks a chain that hands out the first entry, in priority order, whose amount fits a given
// limit. Items reads the whole chain in order without removing anything. One test walks through a
// small fixed case; the other applies the same random steps to the chain and to a plain list and
// compares them after each step.
std::vector<int> Items(const FirstFitChain<int>& chain) {
    std::vector<int> out;
    chain.ForEach([&](std::int32_t, int x) { out.push_back(x); });
    return out;
}

TEST(FirstFitChainTest, KeepsTransactOrderAndFindsTheFirstFit) {
    FirstFitChain<int> chain;
    EXPECT_TRUE(chain.IsEmpty());
    chain.Enqueue(0, 2, 1);  // priority, amount, item
    chain.Enqueue(5, 3, 2);
    chain.Enqueue(0, 1, 3);
    chain.Enqueue(5, 1, 4);
    // Larger priorities come first, and equal ones keep the order in which they were added.
    EXPECT_THAT(Items(chain), ElementsAre(2, 4, 1, 3));
    EXPECT_EQ(chain.RemoveFirstFit(0), std::nullopt);
    EXPECT_EQ(chain.RemoveFirstFit(2), 4);  // 2 asks for 3 and stays in front
    // Item 2 still needs 3, so the search goes past it to item 1, whose amount equals the limit.
    EXPECT_EQ(chain.RemoveFirstFit(2), 1);
    EXPECT_EQ(chain.RemoveFirstFit(3), 2);
    EXPECT_EQ(chain.Count(), 1);
    EXPECT_EQ(chain.RemoveFirstFit(1), 3);
    EXPECT_TRUE(chain.IsEmpty());
}

TEST(FirstFitChainTest, AgreesWithAScanOfAnOrderedList) {
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(7);
    FirstFitChain<int> chain;
    std::list<std::tuple<int, int, int>> model;  // priority, amount, item
    for (int step = 0; step < 5000; ++step) {
        if (random() % 3 != 0) {
            const int priority = static_cast<int>(random() % 5) - 2;
            const int amount = static_cast<int>(random() % 6);
            chain.Enqueue(priority, amount, step);
            // Going past equal priorities puts the new entry behind them.
            auto it = model.begin();
            while (it != model.end() && std::get<0>(*it) >= priority) ++it;
            model.insert(it, {priority, amount, step});
        } else {
            // Amounts and limits both range from 0 to 5; an entry of amount 0 fits any limit.
            const int limit = static_cast<int>(random() % 6);
            std::optional<int> expected;
            for (auto it = model.begin(); it != model.end(); ++it) {
                if (std::get<1>(*it) <= limit) {
                    expected = std::get<2>(*it);
                    model.erase(it);
                    break;
                }
            }
            ASSERT_EQ(chain.RemoveFirstFit(limit), expected) << "step " << step;
        }
        ASSERT_EQ(chain.Count(), static_cast<std::int32_t>(model.size()));
    }
    std::vector<int> expectedOrder;
    for (const auto& e : model) expectedOrder.push_back(std::get<2>(e));
    EXPECT_EQ(Items(chain), expectedOrder);
}

}  // namespace
