#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityQueue.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityQueue2.h"

namespace {

using Simulation::Zelmora::Collections::PriorityKey2;
using Simulation::Zelmora::Collections::PriorityQueue;
using Simulation::Zelmora::Collections::PriorityQueue2;

template <class Q>
std::string Drain(Q& q) {
    std::string order;
    while (!q.IsEmpty()) {
        order += q.FrontValue();
        q.Dequeue();
    }
    return order;
}

TEST(PriorityQueue2Test, EqualKeysLeaveInHeapOrder) {
    PriorityQueue2<char> q;
    for (char c : std::string("ABCDE")) q.Enqueue(PriorityKey2{1.0, 0}, c);
    EXPECT_EQ(Drain(q), "AEDCB");
}

TEST(PriorityQueue2Test, HigherPriorityFirstThenHeapOrder) {
    PriorityQueue2<char> q;
    // Priority 0, 5, 0, 5: negated priorities 0, -5, 0, -5.
    q.Enqueue(PriorityKey2{1.0, 0}, 'A');
    q.Enqueue(PriorityKey2{1.0, -5}, 'B');
    q.Enqueue(PriorityKey2{1.0, 0}, 'C');
    q.Enqueue(PriorityKey2{1.0, -5}, 'D');
    EXPECT_EQ(Drain(q), "BDCA");
}

TEST(PriorityQueue2Test, ArraysGrowGeometrically) {
    PriorityQueue2<int> q;
    PriorityQueue<int> d;
    EXPECT_EQ(q.Capacity(), 11u);
    EXPECT_EQ(d.Capacity(), 11u);
    std::vector<std::pair<int, std::size_t>> growths, growthsD;  // (insertion number, new capacity)
    for (int n = 1; n <= 200; ++n) {
        const std::size_t before = q.Capacity();
        const std::size_t beforeD = d.Capacity();
        q.Enqueue(PriorityKey2{static_cast<double>(200 - n), 0}, n);
        d.Enqueue(static_cast<double>(200 - n), n);
        if (q.Capacity() != before) growths.emplace_back(n, q.Capacity());
        if (d.Capacity() != beforeD) growthsD.emplace_back(n, d.Capacity());
    }
    const std::vector<std::pair<int, std::size_t>> expected{
        {12, 24}, {25, 50}, {51, 102}, {103, 153}, {154, 228}};
    EXPECT_EQ(growths, expected);
    EXPECT_EQ(growthsD, expected);
    // Entries keep their order across the moves.
    int previous = 201;
    while (!q.IsEmpty()) {
        EXPECT_LT(q.FrontValue(), previous);
        previous = q.FrontValue();
        q.Dequeue();
    }
}

TEST(PriorityQueue2Test, EmptyFrontAndDequeueAreUsageErrors) {
    PriorityQueue2<int> q;
    EXPECT_THROW(q.FrontKey(), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(q.FrontValue(), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(q.Dequeue(), Corvanta::Base::InvalidOperationException);
    PriorityQueue<int> d;
    EXPECT_THROW(d.FrontKey(), Corvanta::Base::InvalidOperationException);
    EXPECT_THROW(d.Dequeue(), Corvanta::Base::InvalidOperationException);
    q.Enqueue(PriorityKey2{2.0, 3}, 7);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(q.FrontKey(), (PriorityKey2{2.0, 3}));
    q.Dequeue();
    EXPECT_TRUE(q.IsEmpty());
}

// Random keys with many ties, interleaved inserts and removals: the front is
// always the least key, and ties keep the heap's own (not FIFO) order, so
// only the key order is checked here.
TEST(PriorityQueue2Test, RandomOperationsKeepKeyOrder) {
    std::mt19937 rng(7);
    PriorityQueue2<int> q;
    std::vector<PriorityKey2> pending;
    PriorityKey2 lastOut{-1.0, 0};
    for (int step = 0; step < 20000; ++step) {
        if (pending.empty() || rng() % 3 != 0) {
            // Keys never below the last one taken, as in an event queue.
            PriorityKey2 k{lastOut.Time + static_cast<double>(rng() % 8),
                           static_cast<std::int32_t>(rng() % 3) - 1};
            q.Enqueue(k, step);
            pending.push_back(k);
        } else {
            auto least = std::min_element(pending.begin(), pending.end());
            const PriorityKey2 front = q.FrontKey();
            ASSERT_EQ(front, *least) << "step " << step;
            pending.erase(least);
            lastOut = front;
            q.Dequeue();
        }
        ASSERT_EQ(q.Count(), static_cast<std::int32_t>(pending.size()));
    }
}

// The event queue's 4-byte values share a 16-byte entry with the key, and
// its heap fetches grandchildren ahead; every other value type keeps key and
// value apart.  Both layouts must let the same events leave in the same
// order, ties included, through growth and deep sifts.
TEST(PriorityQueue2Test, PackedEntriesLeaveInTheOrderOfPlainOnes) {
    std::mt19937 rng(3);
    PriorityQueue2<std::uint32_t> packed;
    PriorityQueue2<std::uint64_t> plain;
    double now = 0;
    for (std::uint32_t step = 0; step < 60000; ++step) {
        // Mostly growing to a few thousand entries, then mostly draining.
        const bool grow = step < 30000 ? rng() % 4 != 0 : rng() % 4 == 0;
        if (packed.IsEmpty() || grow) {
            const PriorityKey2 k{now + static_cast<double>(rng() % 16) * 0.5,
                                 static_cast<std::int32_t>(rng() % 3) - 1};
            packed.Enqueue(k, step);
            plain.Enqueue(k, step);
        } else {
            ASSERT_EQ(packed.FrontKey(), plain.FrontKey()) << "step " << step;
            ASSERT_EQ(packed.FrontValue(), plain.FrontValue()) << "step " << step;
            now = packed.FrontKey().Time;
            packed.Dequeue();
            plain.Dequeue();
        }
        ASSERT_EQ(packed.Count(), plain.Count());
    }
    EXPECT_GT(packed.Capacity(), 1000u);
}

// Values that own memory are moved, not copied, through growth, sifts and
// removals, and what is left is released with the heap (the sanitizer
// builds check that).
TEST(PriorityQueueTest, ValuesThatOwnMemorySurviveGrowthAndMoves) {
    auto key = [](int n) { return static_cast<double>((n * 37) % 101); };
    PriorityQueue<std::unique_ptr<int>> q;
    for (int n = 0; n < 300; ++n) q.Enqueue(key(n), std::make_unique<int>(n));
    PriorityQueue<std::unique_ptr<int>> moved(std::move(q));
    const auto removed = moved.RemoveBy([](const std::unique_ptr<int>& v) { return *v == 150; });
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(**removed, 150);
    double last = -1;
    for (int n = 0; n < 150; ++n) {
        ASSERT_NE(moved.FrontValue(), nullptr);
        const int value = *moved.FrontValue();
        EXPECT_NE(value, 150);
        EXPECT_GE(key(value), last);
        last = key(value);
        moved.Dequeue();
    }
    EXPECT_EQ(moved.Count(), 149);
}

std::vector<double> Storage(const PriorityQueue<int>& q) {
    std::vector<double> keys;
    q.ForEach([&keys](double k, const int&) { keys.push_back(k); });
    return keys;
}

std::vector<int> DrainValues(PriorityQueue<int>& q) {
    std::vector<int> out;
    while (!q.IsEmpty()) {
        out.push_back(q.FrontValue());
        q.Dequeue();
    }
    return out;
}

PriorityQueue<int> Filled(const std::vector<int>& keys) {
    PriorityQueue<int> q;
    for (int k : keys) q.Enqueue(static_cast<double>(k), k);
    return q;
}

TEST(PriorityQueueTest, RemoveBySiftsTheMovedEntryUpPastItsParent) {
    PriorityQueue<int> q = Filled({1, 4, 2, 5, 6, 7, 3});
    EXPECT_EQ(Storage(q), (std::vector<double>{1, 4, 2, 5, 6, 7, 3}));
    std::optional<int> removed = q.RemoveBy([](int v) { return v == 5; });
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, 5);
    // The last entry (3) went into the hole at slot 3 and rose above 4.
    EXPECT_EQ(Storage(q), (std::vector<double>{1, 3, 2, 4, 6, 7}));
    EXPECT_EQ(DrainValues(q), (std::vector<int>{1, 2, 3, 4, 6, 7}));
}

TEST(PriorityQueueTest, RemoveByWithoutMatchChangesNothing) {
    PriorityQueue<int> q = Filled({1, 4, 2, 5, 6, 7, 3});
    EXPECT_FALSE(q.RemoveBy([](int v) { return v == 42; }).has_value());
    EXPECT_EQ(q.Count(), 7);
    EXPECT_EQ(Storage(q), (std::vector<double>{1, 4, 2, 5, 6, 7, 3}));
}

TEST(PriorityQueueTest, RemoveByTakesTheFirstMatchInStorageOrder) {
    PriorityQueue<int> q = Filled({1, 4, 2, 5, 6, 7, 3});
    // 4 (slot 1) comes before 6 (slot 4) in storage order.
    EXPECT_EQ(q.RemoveBy([](int v) { return v % 2 == 0 && v > 2; }), std::optional<int>(4));
    EXPECT_EQ(q.RemoveBy([](int v) { return v == 3; }), std::optional<int>(3));  // the last slot
    EXPECT_EQ(q.RemoveBy([](int v) { return v == 1; }), std::optional<int>(1));  // the front
    EXPECT_EQ(DrainValues(q), (std::vector<int>{2, 5, 6, 7}));
    EXPECT_FALSE(q.RemoveBy([](int) { return true; }).has_value());
}

TEST(PriorityQueueTest, RandomRemovalsKeepTheHeap) {
    std::mt19937 rng(11);
    PriorityQueue<int> q;
    std::vector<int> pending;
    for (int step = 0; step < 5000; ++step) {
        const int r = static_cast<int>(rng() % 4);
        if (pending.empty() || r < 2) {
            const int k = static_cast<int>(rng() % 50);
            q.Enqueue(static_cast<double>(k), k);
            pending.push_back(k);
        } else if (r == 2) {
            const int target = pending[rng() % pending.size()];
            ASSERT_EQ(q.RemoveBy([target](int v) { return v == target; }),
                      std::optional<int>(target));
            pending.erase(std::find(pending.begin(), pending.end(), target));
        } else {
            ASSERT_EQ(q.FrontValue(), *std::min_element(pending.begin(), pending.end()));
            pending.erase(std::min_element(pending.begin(), pending.end()));
            q.Dequeue();
        }
    }
    std::sort(pending.begin(), pending.end());
    EXPECT_EQ(DrainValues(q), pending);
}

}  // namespace
