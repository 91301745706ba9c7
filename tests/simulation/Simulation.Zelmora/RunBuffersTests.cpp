// The per-thread recycling of run-scoped buffers: the next run's tables of
// the same sizes reuse the storage, what a thread keeps stays bounded, and
// nothing is kept after the thread ends.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Zelmora = Simulation::Zelmora;
using Zelmora::Detail::RunBuffers;

#ifdef ZELMORA_RECYCLING_BYPASS
constexpr bool Recycled = false;
#else
constexpr bool Recycled = true;
#endif

// Frees every buffer a thread keeps, by running the check on a new thread.
template <class F>
void OnNewThread(F f) {
    std::thread(std::move(f)).join();
}

TEST(RunBuffers, BuffersOfEverySizeHoldTheirBytesAndComeBackBySize) {
    OnNewThread([] {
        std::vector<std::pair<void*, std::size_t>> buffers;
        for (std::size_t n : {1u, 100u, 511u, 512u, 1608u, 4096u, 100000u}) {
            for (int i = 0; i < 2; ++i) {
                void* p = RunBuffers::Allocate(n);
                std::memset(p, 0x5a, n);
                buffers.emplace_back(p, n);
            }
        }
        for (std::size_t i = 0; i < buffers.size(); ++i)
            for (std::size_t j = i + 1; j < buffers.size(); ++j)
                EXPECT_NE(buffers[i].first, buffers[j].first);
        for (auto [p, n] : buffers) RunBuffers::Deallocate(p, n);
        if (!Recycled) return;

        // The buffers of MinSize bytes and more are kept, and a request of
        // one of their sizes gets one back; other sizes get fresh storage.
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), 2 * (512u + 1608u + 4096u + 100000u));
        void* again = RunBuffers::Allocate(1608);
        bool reused = false;
        for (auto [p, n] : buffers) reused = reused || (p == again && n == 1608);
        EXPECT_TRUE(reused);
        void* other = RunBuffers::Allocate(1609);
        for (auto [p, n] : buffers) EXPECT_NE(other, p);
        RunBuffers::Deallocate(again, 1608);
        RunBuffers::Deallocate(other, 1609);
    });
}

TEST(RunBuffers, AThreadKeepsABoundedAmountAndTheLatestSizes) {
    if (!Recycled) GTEST_SKIP() << "the buffers go straight to the heap under the sanitizers";
    OnNewThread([] {
        // Many buffers of one size: kept up to the bound, the rest freed.
        const std::size_t n = 256 * 1024;
        std::vector<void*> many;
        for (std::size_t i = 0; i < 2 * RunBuffers::MaxKeptBytes / n; ++i)
            many.push_back(RunBuffers::Allocate(n));
        for (void* p : many) RunBuffers::Deallocate(p, n);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), RunBuffers::MaxKeptBytes);

        // A new size takes the room of the least recently used one.
        void* p = RunBuffers::Allocate(1000);
        RunBuffers::Deallocate(p, 1000);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), RunBuffers::MaxKeptBytes - n + 1000);

        // More distinct sizes than shelves: the oldest sizes go.
        std::vector<void*> sized;
        for (std::size_t i = 0; i < RunBuffers::Shelves + 4; ++i)
            sized.push_back(RunBuffers::Allocate(600 + i));
        for (std::size_t i = 0; i < sized.size(); ++i) RunBuffers::Deallocate(sized[i], 600 + i);
        std::size_t latest = 0;
        for (std::size_t i = 4; i < sized.size(); ++i) latest += 600 + i;
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), latest);
        // A buffer larger than the bound is never kept.
        void* huge = RunBuffers::Allocate(RunBuffers::MaxKeptBytes + 1);
        RunBuffers::Deallocate(huge, RunBuffers::MaxKeptBytes + 1);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), latest);
    });
}

TEST(RunBuffers, ATrimmedThreadKeepsItsLatestBuffersUpToTheLingeringBound) {
    if (!Recycled) GTEST_SKIP() << "the buffers go straight to the heap under the sanitizers";
    OnNewThread([] {
        const std::size_t big = RunBuffers::LingerBytes / 2 + 1;
        void* older = RunBuffers::Allocate(4096);
        void* first = RunBuffers::Allocate(big);
        void* second = RunBuffers::Allocate(big);
        RunBuffers::Deallocate(older, 4096);
        RunBuffers::Deallocate(first, big);
        RunBuffers::Deallocate(second, big);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), 4096 + 2 * big);
        // The small buffer is the least recently used, so it goes first;
        // then one of the two large ones.
        RunBuffers::TrimThisThread();
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), big);
        RunBuffers::TrimThisThread();
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), big);
    });
}

TEST(RunBuffers, WhatAThreadKeepsIsFreedWhenItEndsAndABufferMayDieElsewhere) {
    void* made = RunBuffers::Allocate(2048);
    const std::size_t before = RunBuffers::KeptBytesOfAllThreads();
    std::thread([made, before] {
        // Freed here, so this thread keeps it.
        RunBuffers::Deallocate(made, 2048);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), Recycled ? 2048u : 0u);
        EXPECT_EQ(RunBuffers::KeptBytesOfAllThreads(), before + (Recycled ? 2048u : 0u));
    }).join();
    EXPECT_EQ(RunBuffers::KeptBytesOfAllThreads(), before);
}

TEST(RunBuffers, TheNextRunOnAThreadMakesItsMemoTablesWithoutTheHeap) {
    if (!Recycled) GTEST_SKIP() << "the buffers go straight to the heap under the sanitizers";
    OnNewThread([] {
        Zelmora::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 1000;
        specs.DT = 1;
        specs.Method = Zelmora::Method::Euler;
        const auto runOnce = [&] {
            auto memo = Zelmora::DynamicsModule::Memo(Zelmora::DynamicsModule::Time());
            const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, specs);
            const Zelmora::Point p{&run, &run.Specs, 0, 0, 0, 0};
            EXPECT_EQ(memo(p), 0.0);
            return RunBuffers::KeptBytesOfThisThread();
        };
        EXPECT_EQ(runOnce(), 0u);
        const std::size_t table = RunBuffers::KeptBytesOfThisThread();
        EXPECT_GE(table, 1000 * sizeof(double));
        // The second run takes the kept table while it runs and gives it back.
        EXPECT_EQ(runOnce(), 0u);
        EXPECT_EQ(RunBuffers::KeptBytesOfThisThread(), table);
    });
}

}  // namespace
