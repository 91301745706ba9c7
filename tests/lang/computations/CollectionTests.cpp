/*
 * Checks when the graph frees its units, by raising and lowering unit counters and then reading
 * the removal events, the total count and the units' own state. A unit stays while its counter is
 * above zero or a counted unit reaches it through inputs; otherwise a collection takes it. Several
 * tests suspend collection while they set up a state, so that the collection under test runs at
 * one known point, on resume or when the last counter drops.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GraphFakes.h"
#include "basis/base/Errors.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::Expr;
using Testing::GraphTest;

// Runs `f` on a thread with a small stack, so that a walk that recursed over
// a long chain would overflow it.
void OnSmallStack(const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The stack is 1 MiB. For a chain of 100000 units that leaves about 10 bytes per unit, too
    // little for even one call frame each.
    pthread_attr_setstacksize(&attr, 1 << 20);
    // Carries the callable in and an exception out. An exception that left the thread's start
    // function would end the whole process, so it is caught there and rethrown by the caller after
    // the join. The box lives on the caller's stack, which the join keeps valid for the thread.
    struct Box {
        const std::function<void()>* f;
        std::exception_ptr error;
    } box{&f, nullptr};
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto* b = static_cast<Box*>(p);
                      try {
                          (*b->f)();
                      } catch (...) {
                          b->error = std::current_exception();
                      }
                      return nullptr;
                  },
                  &box),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    if (box.error) std::rethrow_exception(box.error);
}

TEST(CollectionTest, CountedChainOfUncountedInputsSurvivesWithoutStackGrowth) {
    GraphTest g;
    constexpr int n = 100000;
    std::vector<CompUnit*> chain;
    chain.reserve(n);
    OnSmallStack([&] {
        // Collection stays off until the last unit is counted, because until then nothing holds
        // the chain. On resume the candidate is the first unit and its only holder is the last,
        // 99999 links away, so the collector has to follow the full chain to learn that nothing
        // may go.
        g.system.SuspendGC();
        for (int i = 0; i < n; ++i) {
            std::vector<CompUnit*> inputs;
            if (i > 0) inputs.push_back(chain.back());
            chain.push_back(&g.Define("u" + std::to_string(i), inputs));
        }
        chain.back()->SetCounter(1);
        chain.front()->SetCounter(1);
        chain.front()->SetCounter(0);  // a candidate at the far end of the chain
        g.system.ResumeGC();
    });
    EXPECT_EQ(g.system.TotalCount(), n);
    EXPECT_TRUE(chain.front()->IsCreated());
    EXPECT_TRUE(chain.front()->IsResolved());
    EXPECT_TRUE(g.system.IsGraphResolved());
    // Dropping the one holder collects the whole chain, again in bounded stack.
    int removed = 0;
    auto sub =
        g.system.UnitEvent(CompUnitKey::Removed).Subscribe([&](CompModel&, const UnitNotice&) {
            ++removed;
        });
    OnSmallStack([&] { chain.back()->SetCounter(0); });
    EXPECT_EQ(removed, n);
    EXPECT_EQ(g.system.TotalCount(), 0);
    EXPECT_EQ(g.system.RootDomain().Branches()[1].Count(), 0);
}

TEST(CollectionTest, UncountedCycleThatNothingUsesIsCollectedWhole) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    CompUnit& c = g.Unit("c");
    // Only a's counter holds the ring, in which a uses c, c uses b and b uses a. Once it drops,
    // each unit still has a dependent, so a check for units without dependents would free none of
    // them; the three must be judged together.
    a.SetCounter(1);
    a.SetRawExpr(Expr({&c}));
    b.SetRawExpr(Expr({&a}));
    c.SetRawExpr(Expr({&b}));
    EXPECT_EQ(g.system.TotalCount(), 3);
    std::vector<std::string> collected;
    auto sub =
        g.system.UnitEvent(CompUnitKey::Removed).Subscribe([&](CompModel&, const UnitNotice& n) {
            collected.push_back(n.unit->Name());
        });
    a.SetCounter(0);
    EXPECT_EQ(collected.size(), 3u);
    EXPECT_EQ(g.system.TotalCount(), 0);
    EXPECT_EQ(g.system.GarbageUnits().Count(), 0);
    EXPECT_EQ(g.system.CandidateUnits().Count(), 0);
}

TEST(CollectionTest, HiddenUnitLivesWhileItsCountedDependentNeedsIt) {
    GraphTest g;
    CompUnit& x = g.Unit("x");
    auto space = std::make_shared<DependentSpace>(g.system.RootDomain().SpacePtr(), "(integ-1)");
    CompUnit* hidden = space->HiddenUnits().Allocate("(value)");
    hidden->SetRawExpr(Expr());
    x.SetCounter(1);
    x.SetRawExpr(Expr({hidden}));
    EXPECT_EQ(hidden->ToString(), "(integ-1).(value)");
    g.system.SuspendGC();
    // Raising and lowering the counter makes the hidden unit a candidate while x, whose counter is
    // 1, still uses it.
    hidden->SetCounter(1);
    hidden->SetCounter(0);
    g.system.ResumeGC();
    EXPECT_TRUE(hidden->IsCreated());
    // The counted unit lets go: both go in one collection.
    int collections = 0;
    auto sub = g.system.CollectionCompleted.Subscribe([&](CompSystem&) { ++collections; });
    x.SetCounter(0);
    EXPECT_EQ(collections, 1);
    EXPECT_TRUE(hidden->IsRemoved());
    EXPECT_TRUE(x.IsRemoved());
    EXPECT_EQ(x.ToString(), "(removed)");
    EXPECT_EQ(g.system.RetiredCount(), 2u);
}

TEST(CollectionTest, RemovalIsOnlyThroughACollection) {
    GraphTest g;
    CompUnit& x = g.Unit("x");
    EXPECT_THROW(x.Remove(), Base::InvalidOperationException);
    EXPECT_TRUE(x.IsCreated());
}

TEST(CollectionTest, CollectionInsideAComputingStateFails) {
    GraphTest g;
    CompUnit& x = g.Unit("x");
    x.SetCounter(1);
    g.system.SetForegroundComputing();
    // The failed call still takes effect on the counter: it reads 0 afterwards, the suspend count
    // is balanced, and the unit remains a candidate for the forced collection below.
    EXPECT_THROW(x.SetCounter(0), Base::InvalidOperationException);
    g.system.SetForegroundComputed();
    EXPECT_EQ(g.system.SuspendCount(), 0);
    EXPECT_EQ(x.Counter(), 0);
    g.system.ForceGC();  // the candidate is still there
    EXPECT_TRUE(x.IsRemoved());
}

// Freeing the system cannot fail for want of memory: it allocates nothing,
// with units live, uncounted and retired.
TEST(CollectionTest, TheSystemIsFreedWithoutAllocating) {
    auto g = std::make_unique<GraphTest>();
    CompUnit& a = g->Define("a");
    CompUnit& x = g->Define("x", {&a});
    x.SetCounter(1);
    x.SetCounter(0);  // x and a go, retired
    CompUnit& b = g->Define("b");
    g->Define("c", {&b}).SetCounter(1);
    g->Define("d", {&b});  // uncounted, left a candidate
    ASSERT_GT(g->system.RetiredCount(), 0u);
    Testing::AllocationCounter counter;
    // The system is held by pointer so that its destructor runs here, while the counter is alive.
    // At this point a and x are retired, c is counted and holds b, and d is an uncounted
    // candidate.
    g.reset();
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
