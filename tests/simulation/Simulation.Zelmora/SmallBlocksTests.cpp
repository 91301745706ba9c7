/*
 * Checks that SmallBlocks hands out distinct blocks that can be written over their full size, for
 * sizes around 16 and 256 and beyond, and that objects from MakeSharedSmall are destroyed once,
 * even when references are dropped on different threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "simulation/Simulation.Zelmora/SmallBlocks.h"

namespace {

using Simulation::Zelmora::Detail::MakeSharedSmall;
using Simulation::Zelmora::Detail::SmallBlocks;

TEST(SmallBlocks, BlocksOfEverySizeHoldTheirBytes) {
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (std::size_t n : {1u, 15u, 16u, 17u, 100u, 255u, 256u, 257u, 4096u}) {
        for (int i = 0; i < 3; ++i) {
            void* p = SmallBlocks::Allocate(n);
            std::memset(p, 0x5a, n);
            blocks.emplace_back(p, n);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_NE(blocks[i].first, blocks[j].first);
    // Deallocate needs the size given to Allocate, which is why it is stored beside the pointer.
    for (auto [p, n] : blocks) SmallBlocks::Deallocate(p, n);
}

TEST(SmallBlocks, SharedObjectsAreDestroyedOnceAndMayDieOnAnotherThread) {
    auto counted = std::make_shared<int>(0);
    {
        auto a = MakeSharedSmall<const std::shared_ptr<int>>(counted);
        auto b = a;
        // One reference is counted itself, the other sits in the single object shared by a and b.
        EXPECT_EQ(counted.use_count(), 2);
        std::thread([a = std::move(a)]() mutable { a.reset(); }).join();
        EXPECT_EQ(counted.use_count(), 2);
    }
    EXPECT_EQ(counted.use_count(), 1);
    // Storage freed on the other thread or here is handed out again safely.
    for (int i = 0; i < 1000; ++i) {
        auto v = MakeSharedSmall<std::vector<int>>(3, i);
        EXPECT_EQ((*v)[2], i);
    }
}

}  // namespace
