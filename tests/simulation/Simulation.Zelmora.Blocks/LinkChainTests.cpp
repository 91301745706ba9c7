// Link chains: linking, unlinking into a destination block, dead items,
// the disciplines and the statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "tests/simulation/Simulation.Zelmora.Blocks/BlocksFixture.h"

namespace BlocksTests {
namespace {

namespace LM = B::LinkChainModule;
using Z::Proc;
using Z::Unit;
using T = B::Transact<int>;

// Parks transacts in a link chain as suspended processes, unlinks them at later times and reads
// who came out, when and in what order from the shared log. The helpers that link and unlink only
// schedule events, so nothing of theirs happens until RunUntil drives the run, while an operation
// applied directly to a point, such as creating a chain at 0, acts at once. An unlinked transact
// logs itself on reaching the destination block: "out 1@4/0" means value 1 at time 4 with priority
// 0.
class LinkChainTest : public BlocksFixture {
protected:
    static T NewT(int value, std::int32_t priority = 0) { return T{NewTransact(priority), value}; }

    // The destination: logs the transact's value where it arrives.
    B::Block<T, Unit> Destination() {
        return B::BlockModule::Compose(
            B::BlockModule::ArrC<T>([this](const T& t) {
                // The stamp is taken when the computation runs, so it carries the time of arrival
                // and not the time at which the block was built.
                return Proc<T>::From(Z::Eventive<T>([this, t](const Z::Point& p) {
                    log.push_back(Stamp("out " + std::to_string(t.Value), p));
                    return t;
                }));
            }),
            B::BlockModule::Terminate<T>());
    }

    // The transact links itself at the time; what follows the link never
    // runs, since an unlink sends it to the destination instead.
    Z::ProcIdPtr LinkAt(double time, const T& t, const B::LinkChainPtr<int>& chain,
                        std::optional<double> priority = std::nullopt) {
        // Without a priority the plain Link is used, which a chain ordered by priorities refuses.
        // That error is raised in the linking process, where Catching turns it into a log line.
        Proc<Unit> link = priority ? LM::LinkByPriority(*priority, t, chain) : LM::Link(t, chain);
        // Take ties the transact to this process before it links. The last log line is a tripwire:
        // the tests compare the whole log, so a process that ran on past its link would fail them.
        return Start(time, 0,
                     Catching("link " + std::to_string(t.Value),
                              Seq(B::TransactModule::Take(t.TransactId), link, Log("after link"))));
    }

    void UnlinkAt(double time, const Z::Eventive<Unit>& e) {
        At(time, 0, [e](const Z::Point& p) { e(p); });
    }
};

TEST_F(LinkChainTest, UnlinkSendsTheFirstLinkedTransactToTheDestination) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    UnlinkAt(0.5, LM::Unlink(Destination(), chain));  // empty: nothing
    LinkAt(1, NewT(1), chain);
    LinkAt(2, NewT(2), chain);
    LinkAt(3, NewT(3), chain);
    UnlinkAt(4, LM::Unlink(Destination(), chain));
    // Five are asked for and two are left, so both go and the call neither waits for more nor
    // fails.
    UnlinkAt(6, LM::UnlinkN(5, Destination(), chain));
    UnlinkAt(7, LM::UnlinkN(0, Destination(), chain));
    UnlinkAt(7, LM::UnlinkN(-1, Destination(), chain));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"out 1@4/0", "out 2@6/0", "out 3@6/0"}));
    EXPECT_EQ(chain->QueueCount(), 0);
    EXPECT_EQ(chain->WaitTime().Count(), 3);
    // The waits are 4 - 1 = 3, 6 - 2 = 4 and 6 - 3 = 3, which gives the total of 10 and the mean
    // of 10 / 3 below.
    EXPECT_DOUBLE_EQ(chain->TotalWaitTime(), 3 + 4 + 3);
    EXPECT_DOUBLE_EQ(LM::AverageResidenceTime(chain)(At(100)), 10.0 / 3);
    EXPECT_EQ(chain->QueueCountStats().Maximum(), 3);
    // The linked processes ended when their transacts went on.
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(LinkChainTest, AnEmptyChainChangesNoStatistics) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    const std::string before = chain->ToString();
    LM::Unlink(Destination(), chain)(At(1));
    LM::UnlinkByPredicate<int>([](T) { return true; }, Destination(), chain)(At(1));
    // The text form is compared as a whole, so a change in any figure it prints is noticed.
    EXPECT_EQ(chain->ToString(), before);
    // A mean over no samples may be NaN, which is unequal even to itself, so it needs its own
    // check before the comparison with empty statistics.
    EXPECT_TRUE(std::isnan(LM::AverageResidenceTime(chain)(At(1))) ||
                LM::AverageResidenceTime(chain)(At(1)) == Z::DoubleSamplingStats::Empty().Mean());
}

TEST_F(LinkChainTest, ADeadItemIsDiscardedAndTheNextOneUnlinked) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    auto dead = LinkAt(1, NewT(1), chain);
    LinkAt(2, NewT(2), chain);
    // Cancelling ends the process but does not touch the chain: the item is still counted at 3.5
    // and goes only when the unlink at 4 meets it.
    At(3, 0, [dead](const Z::Point& p) { dead->ContId->InitiateCancellationAt(p); });
    std::vector<std::int32_t> counts;
    At(3.5, 0, [&](const Z::Point&) { counts.push_back(chain->QueueCount()); });
    UnlinkAt(4, LM::Unlink(Destination(), chain));
    RunUntil();
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(log, (std::vector<std::string>{"out 2@4/0"}));
    EXPECT_EQ(chain->QueueCount(), 0);
    EXPECT_EQ(chain->WaitTime().Count(), 1);  // the dead item's time is not recorded
    // Only the wait of transact 2 counts, 4 - 2 = 2. The dead one would have added 3.
    EXPECT_DOUBLE_EQ(chain->TotalWaitTime(), 2);
}

TEST_F(LinkChainTest, ManyDeadItemsAreSkippedInBoundedStack) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    std::vector<Z::ProcIdPtr> dead;
    // All these items stand before the one live item, so the single unlink at 4 has to get past
    // 20000 dead ones. One nested call for each would go that deep.
    for (int i = 0; i < 20000; ++i) dead.push_back(LinkAt(1, NewT(i), chain));
    LinkAt(2, NewT(-1), chain);
    At(3, 0, [&](const Z::Point& p) {
        for (const auto& pid : dead) pid->ContId->InitiateCancellationAt(p);
    });
    UnlinkAt(4, LM::Unlink(Destination(), chain));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"out -1@4/0"}));
}

TEST_F(LinkChainTest, TheDisciplineFixesTheOrder) {
    auto lcfs = LM::CreateUsingLCFS<int>()(At(0));
    LinkAt(1, NewT(1), lcfs);
    LinkAt(2, NewT(2), lcfs);
    // Transact 2 came last and so leaves first, while 1 stays in the chain.
    UnlinkAt(3, LM::Unlink(Destination(), lcfs));
    auto prio = LM::CreateUsingPriorities<int>()(At(0));
    LinkAt(1, NewT(10), prio);  // plain link refused
    LinkAt(1, NewT(11), prio, 5.0);
    // The smaller number is served first: 12 with 2.0 leaves before 11 with 5.0, although it was
    // linked later.
    LinkAt(2, NewT(12), prio, 2.0);
    UnlinkAt(4, LM::Unlink(Destination(), prio));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"link 10: It supports the static priorities only.",
                                             "out 2@3/0", "out 12@4/0"}));
    // Transact 11 is the one left. The refused 10 was never stored.
    EXPECT_EQ(prio->QueueCount(), 1);
}

TEST_F(LinkChainTest, UnlinkByPredicateTakesTheFirstMatchingItem) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    for (int i = 1; i <= 4; ++i) LinkAt(i, NewT(i), chain);
    // No value exceeds 10, so this unlink takes nothing and all four items stay.
    UnlinkAt(5, LM::UnlinkByPredicate<int>([](T t) { return t.Value > 10; }, Destination(), chain));
    // Both 2 and 4 are even. The scan follows the order of linking and stops at the first match,
    // so 4 stays.
    UnlinkAt(
        6, LM::UnlinkByPredicate<int>([](T t) { return t.Value % 2 == 0; }, Destination(), chain));
    // Here the condition is a computation that sees the point of the unlink. It holds for value 3
    // at time 7 only, which shows that it is evaluated then and not when the unlink is built.
    UnlinkAt(7, LM::UnlinkByPredicateC<int>(
                    [](T t) {
                        return Z::Eventive<bool>(
                            [t](const Z::Point& p) { return t.Value == 3 && p.Time == 7; });
                    },
                    Destination(), chain));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"out 2@6/0", "out 3@7/0"}));
    EXPECT_EQ(chain->QueueCount(), 2);
}

TEST_F(LinkChainTest, SignalsAnnounceCountsAndWaits) {
    auto chain = LM::CreateUsingFCFS<int>()(At(0));
    std::vector<std::int32_t> counts;
    int changes = 0;
    LM::QueueCountChanged(chain).Subscribe(
        Z::SignalHandler<std::int32_t>(
            [&](const std::int32_t& v, const Z::Point&) { counts.push_back(v); }),
        At(0));
    LM::Changed_(chain).Subscribe(
        Z::SignalHandler<Unit>([&](const Unit&, const Z::Point&) { ++changes; }), At(0));
    LinkAt(1, NewT(1), chain);
    UnlinkAt(2, LM::Unlink(Destination(), chain));
    RunUntil();
    // The signal hands over the new count: 1 after the link, 0 after the unlink.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 0}));
    // One link and one unlink give three changes but two counts, so the general signal must not be
    // read as one per operation.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace BlocksTests
