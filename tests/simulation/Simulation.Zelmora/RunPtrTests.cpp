// Run-owned handles: the object goes with its last owning handle, its
// storage with the last handle of either kind, also when the object's own
// destructor drops handles to itself; a failed construction leaves nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora/RunPtr.h"

namespace {

namespace Z = Simulation::Zelmora;

struct Tracked {
    explicit Tracked(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}
    ~Tracked() { log.push_back("~" + name); }
    std::vector<std::string>& log;
    std::string name;
    // A weak handle to itself, dropped by its own destructor, like an entry
    // that refers back to its owner.
    Z::RunWeakPtr<Tracked> self;
};

TEST(RunPtrTest, TheObjectGoesWithTheLastOwnerAndWeakHandlesThenLockNothing) {
    std::vector<std::string> log;
    Z::RunWeakPtr<Tracked> weak;
    {
        auto a = Z::MakeRunPtr<Tracked>(log, "a");
        a->self = a;
        weak = a;
        auto b = a;
        auto c = Z::RunPtr<Tracked>::FromThis(a.get());
        EXPECT_EQ(a.use_count(), 3u);
        EXPECT_TRUE(b == c);
        a.reset();
        b = nullptr;
        EXPECT_TRUE(log.empty());
        ASSERT_TRUE(weak.lock());
        EXPECT_EQ(weak.lock()->name, "a");
    }
    EXPECT_EQ(log, std::vector<std::string>{"~a"});
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
    // The last weak handle frees the storage (the sanitizers see a leak or
    // a double free otherwise).
    weak.reset();
}

TEST(RunPtrTest, HandlesMovedAndAssignedKeepTheCountsRight) {
    std::vector<std::string> log;
    auto a = Z::MakeRunPtr<Tracked>(log, "a");
    auto b = Z::MakeRunPtr<Tracked>(log, "b");
    Z::RunWeakPtr<Tracked> wb = b;
    Z::RunWeakPtr<Tracked> wb2 = Z::RunWeakPtr<Tracked>::FromThis(b.get());
    Z::RunPtr<Tracked> moved = std::move(a);
    EXPECT_FALSE(a);
    b = moved;  // b's object goes, a's now has two owners
    EXPECT_EQ(log, std::vector<std::string>{"~b"});
    EXPECT_TRUE(wb.expired());
    EXPECT_TRUE(wb2.expired());
    EXPECT_EQ(moved.use_count(), 2u);
    b = std::move(moved);
    EXPECT_EQ(b.use_count(), 1u);
    b = b;  // NOLINT: self-assignment keeps the object
    EXPECT_EQ(b->name, "a");
    b.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~b", "~a"}));
}

struct Throwing {
    explicit Throwing(int) { throw std::runtime_error("no"); }
};

TEST(RunPtrTest, AConstructorThatThrowsLeavesNothing) {
    EXPECT_THROW(Z::MakeRunPtr<Throwing>(1), std::runtime_error);
}

}  // namespace
