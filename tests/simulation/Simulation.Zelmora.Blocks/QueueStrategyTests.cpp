// Queue strategies: the order of service of each storage, the refusals at
// the request, deletion by predicate, and the eventive forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace QSM = Simulation::Zelmora::QueueStrategyModule;
namespace TQSM = Simulation::Zelmora::Blocks::TransactQueueStrategyModule;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;
using Zelmora::IQueueStrategy;
using Zelmora::QueueStoragePtr;

namespace {

// Exercises the storages made by the queue strategies by hand, without running a simulation: the
// fixture only supplies a run to create them in and a point to apply computations at. Methods
// whose names end in Now act at once, while their counterparts return a computation that acts when
// it is given the point. The order of service is read by filling a storage and draining it.
// Strategies differ in whether they take items with or without a priority, so a caller has to pick
// the overload that fits.
class QueueStrategyTest : public ::testing::Test {
protected:
    static Zelmora::Specs MakeSpecs() {
        Zelmora::Specs s;
        s.StartTime = 0;
        s.StopTime = 10;
        s.DT = 1;
        return s;
    }

    // Each call gives a new, empty storage, so cases in a loop do not affect each other.
    QueueStoragePtr<std::string> Make(const IQueueStrategy& strategy) const {
        return strategy.CreateStorage<std::string>()(run);
    }

    // Empties the storage as it reads it, so a count has to be checked before. The emptiness test
    // guards each dequeue, which would throw on an empty storage.
    static std::vector<std::string> Drain(const QueueStoragePtr<std::string>& s) {
        std::vector<std::string> out;
        while (!s->IsEmptyNow()) out.push_back(s->DequeueNow());
        return out;
    }

    // Must stay declared before the point below, which is computed from it: members are
    // initialised in the order of their declaration.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs());
    const Zelmora::Point p = run.IntegStartPoint();
};

// One strategy with its input and the order expected from it. The strategy is borrowed, not owned;
// it is the object that the strategy function returns by reference.
struct OrderCase {
    const IQueueStrategy* strategy;
    bool withPriorities;
    std::vector<std::pair<double, std::string>> input;
    std::vector<std::string> expected;
};

TEST_F(QueueStrategyTest, EachStrategyServesInItsOrder) {
    // The zeros are placeholders: these cases use the overload without a priority.
    const std::vector<std::pair<double, std::string>> abc = {{0, "a"}, {0, "b"}, {0, "c"}};
    // Here the larger number goes first, so 5, 3, 1. The tie at 5 is settled by the strategy: b
    // before c in order of arrival, c before b when the last comes first. The static priorities
    // above all work the other way round and serve 1, 3, 5.
    const std::vector<std::pair<double, std::string>> transact = {
        {1, "a"}, {5, "b"}, {5, "c"}, {3, "d"}};
    const std::vector<OrderCase> cases = {
        {&QSM::FCFS(), false, abc, {"a", "b", "c"}},
        {&QSM::LCFS(), false, abc, {"c", "b", "a"}},
        {&QSM::StaticPriorities(), true, {{1, "a"}, {5, "b"}, {3, "c"}}, {"a", "c", "b"}},
        {&TQSM::FCFS(), true, transact, {"b", "c", "d", "a"}},
        {&TQSM::LCFS(), true, transact, {"c", "b", "d", "a"}},
        // Negative priorities and a priority of zero among them.
        {&TQSM::FCFS(), true, {{-2, "x"}, {0, "y"}, {-2, "z"}, {-1, "w"}}, {"y", "w", "x", "z"}},
    };
    for (const auto& c : cases) {
        // Names the strategy in the message of a failure, since all cases share the same checks.
        SCOPED_TRACE(c.strategy->ToString());
        const auto s = Make(*c.strategy);
        EXPECT_TRUE(s->IsEmptyNow());
        for (const auto& [priority, item] : c.input) {
            if (c.withPriorities)
                s->EnqueueNow(priority, item);
            else
                s->EnqueueNow(item);
        }
        EXPECT_EQ(s->CountNow(), static_cast<std::int32_t>(c.input.size()));
        EXPECT_THAT(Drain(s), ElementsAreArray(c.expected));
        EXPECT_TRUE(s->IsEmptyNow());
    }
}

TEST_F(QueueStrategyTest, InterleavedEnqueuesAndDequeuesKeepTheOrder) {
    const auto s = Make(TQSM::FCFS());
    s->EnqueueNow(1, "a");
    s->EnqueueNow(2, "b");
    EXPECT_EQ(s->DequeueNow(), "b");
    s->EnqueueNow(1, "c");
    s->EnqueueNow(2, "d");
    // Priority 2 ran empty when b left and is opened again by d, which goes first. Then a precedes
    // c, as it came earlier with the same priority 1.
    EXPECT_THAT(Drain(s), ElementsAre("d", "a", "c"));
}

TEST_F(QueueStrategyTest, SiroServesEveryItemOnce) {
    // With a single item even a random choice has one outcome, so the result can be compared
    // exactly.
    const auto one = Make(QSM::SIRO());
    one->EnqueueNow("only");
    EXPECT_EQ(one->DequeueNow(), "only");
    EXPECT_TRUE(one->IsEmptyNow());

    const auto s = Make(QSM::SIRO());
    std::vector<std::string> items;
    for (int i = 0; i < 50; ++i) items.push_back(std::to_string(i));
    for (const auto& x : items) s->EnqueueNow(x);
    // The order is random, so the items are compared without it: each of the 50 has to come out
    // once, none lost or repeated.
    EXPECT_THAT(Drain(s), UnorderedElementsAreArray(items));
}

struct RefusalCase {
    const IQueueStrategy* strategy;
    bool withPriority;  // the overload that is refused
    const char* message;
};

TEST_F(QueueStrategyTest, RefusedEnqueuesFailAtTheRequestAndStoreNothing) {
    const std::vector<RefusalCase> cases = {
        {&QSM::FCFS(), true, "The FCFS storage does not support priorities."},
        {&QSM::LCFS(), true, "The LCFS storage does not support priorities."},
        {&QSM::SIRO(), true, "The SIRO storage does not support priorities."},
        {&QSM::StaticPriorities(), false, "It supports the static priorities only."},
        {&TQSM::FCFS(), false, "The TransactFCFS storage supports priorities only."},
        {&TQSM::LCFS(), false, "The TransactLCFS storage supports priorities only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy->ToString());
        const auto s = Make(*c.strategy);
        auto request = [&] {
            // Building the computation is enough to be refused; it is never run.
            if (c.withPriority)
                (void)s->Enqueue(1.0, "x");
            else
                (void)s->Enqueue("x");
        };
        // Caught by hand instead of with EXPECT_THROW because the message is compared too. If
        // nothing is thrown, the failure is recorded and the loop goes on to the next strategy.
        try {
            request();
            ADD_FAILURE() << "no refusal";
        } catch (const Corvanta::Base::NotSupportedException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The immediate form refuses the same overload, and after both attempts the storage still
        // has to be empty.
        EXPECT_THROW(c.withPriority ? s->EnqueueNow(1.0, "x") : s->EnqueueNow("x"),
                     Corvanta::Base::NotSupportedException);
        EXPECT_TRUE(s->IsEmptyNow());
    }
}

TEST_F(QueueStrategyTest, DeleteByRemovesTheFirstMatchInScanOrder) {
    // Builds a predicate on the first character, so the items must not be empty strings.
    auto startsWith = [](char c) { return [c](const std::string& x) { return x[0] == c; }; };

    const auto fcfs = Make(QSM::FCFS());
    for (const char* x : {"a1", "b1", "a2", "b2"}) fcfs->EnqueueNow(x);
    EXPECT_EQ(fcfs->DeleteByNow(startsWith('b')), "b1");
    // No match is an ordinary result, an empty optional, and the storage keeps its items.
    EXPECT_EQ(fcfs->DeleteByNow(startsWith('z')), std::nullopt);
    EXPECT_THAT(Drain(fcfs), ElementsAre("a1", "a2", "b2"));

    const auto lcfs = Make(QSM::LCFS());
    for (const char* x : {"a1", "b1", "a2", "b2"}) lcfs->EnqueueNow(x);
    // This storage is scanned from the newest item, so b2 is met before b1.
    EXPECT_EQ(lcfs->DeleteByNow(startsWith('b')), "b2");

    // The heap is scanned in its storage order: (1, a) at the root, then
    // (5, b) and (3, c) as they were placed.
    const auto heap = Make(QSM::StaticPriorities());
    heap->EnqueueNow(1, "a");
    heap->EnqueueNow(5, "b");
    heap->EnqueueNow(3, "c");
    // Both b and c fit. Service would take c first, as 3 is below 5, but deletion goes by position
    // in the heap and finds b.
    EXPECT_EQ(heap->DeleteByNow([](const std::string& x) { return x != "a"; }), "b");
    // The order of service has to survive a removal from the middle of the heap.
    EXPECT_THAT(Drain(heap), ElementsAre("a", "c"));

    const auto siro = Make(QSM::SIRO());
    for (const char* x : {"a1", "b1", "b2"}) siro->EnqueueNow(x);
    // Service is random here, but the scan meets b1 before b2, so a deletion can be predicted.
    EXPECT_EQ(siro->DeleteByNow(startsWith('b')), "b1");
    EXPECT_EQ(siro->CountNow(), 2);
}

TEST_F(QueueStrategyTest, DeletingTheLastItemOfAPriorityDropsIt) {
    const auto s = Make(TQSM::FCFS());
    // Three priorities with one item each, so that removing x leaves nothing under priority 2.
    s->EnqueueNow(5, "b");
    s->EnqueueNow(2, "x");
    s->EnqueueNow(1, "a");
    EXPECT_EQ(s->DeleteByNow([](const std::string& x) { return x == "nothing"; }), std::nullopt);
    EXPECT_EQ(s->CountNow(), 3);
    EXPECT_EQ(s->DeleteByNow([](const std::string& x) { return x == "x"; }), "x");
    // Draining has to step from priority 5 straight to 1. An empty level left behind at 2 would
    // stand in the way.
    EXPECT_THAT(Drain(s), ElementsAre("b", "a"));

    const auto only = Make(TQSM::LCFS());
    only->EnqueueNow(2, "x");
    // The item is also the last of the whole storage, which then has to report itself empty.
    EXPECT_EQ(only->DeleteByNow([](const std::string&) { return true; }), "x");
    EXPECT_TRUE(only->IsEmptyNow());
}

TEST_F(QueueStrategyTest, APredicateThatThrowsLeavesTheStorageAsItWas) {
    for (const IQueueStrategy* strategy : std::vector<const IQueueStrategy*>{
             &QSM::FCFS(), &QSM::StaticPriorities(), &TQSM::FCFS()}) {
        SCOPED_TRACE(strategy->ToString());
        const auto s = Make(*strategy);
        // Comparing addresses works because the strategy function returns the same object on each
        // call. The other two strategies need a priority.
        const bool priorities = strategy != &QSM::FCFS();
        for (const char* x : {"a", "b", "c"}) priorities ? s->EnqueueNow(1, x) : s->EnqueueNow(x);
        // The scan is broken off when it reaches b. The exception must get through to the caller
        // with all three items still stored, including those already looked at.
        EXPECT_THROW(s->DeleteByNow([](const std::string& x) -> bool {
            if (x == "b") throw Corvanta::Base::Exception("boom");
            return false;
        }),
                     Corvanta::Base::Exception);
        EXPECT_EQ(s->CountNow(), 3);
    }
}

TEST_F(QueueStrategyTest, EventiveFormsActWhenTheyRun) {
    const auto s = Make(TQSM::FCFS());
    const auto enqueueA = s->Enqueue(1.0, "a");
    const auto enqueueB = s->Enqueue(2.0, "b");
    // Both enqueues have been built but not run, so nothing is stored yet.
    EXPECT_TRUE(s->IsEmpty()(p));
    enqueueA(p);
    enqueueB(p);
    EXPECT_FALSE(s->IsEmpty()(p));
    // Deletion picks a although b, with the higher priority, would be served first. That leaves b
    // for the dequeue.
    EXPECT_EQ(s->DeleteBy([](const std::string& x) { return x == "a"; })(p), "a");
    EXPECT_EQ(s->Dequeue()(p), "b");
    EXPECT_TRUE(s->IsEmpty()(p));
}

TEST_F(QueueStrategyTest, DequeueOfAnEmptyStorageIsAnError) {
    for (const IQueueStrategy* strategy : std::vector<const IQueueStrategy*>{
             &QSM::FCFS(), &QSM::LCFS(), &QSM::SIRO(), &QSM::StaticPriorities(), &TQSM::FCFS(),
             &TQSM::LCFS()}) {
        // A dequeue does not wait for an item: on an empty storage each strategy throws.
        EXPECT_THROW(Make(*strategy)->DequeueNow(), Corvanta::Base::InvalidOperationException)
            << strategy->ToString();
    }
}

TEST_F(QueueStrategyTest, ANaNTransactPriorityIsRefused) {
    const auto s = Make(TQSM::FCFS());
    // NaN is neither below, above nor equal to any number, so it has no place in an order by
    // priority. It is turned away before anything is stored.
    EXPECT_THROW(s->EnqueueNow(std::numeric_limits<double>::quiet_NaN(), "x"),
                 Corvanta::Base::ArgumentException);
    EXPECT_TRUE(s->IsEmptyNow());
}

}  // namespace
