// Match chains: partners of one family release each other, other families
// never do, and the chain's source announces every wait and release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlocksFixture.h"
#include "simulation/Simulation.Zelmora.Blocks/MatchChain.h"

namespace {

using namespace BlocksTests;
namespace MM = Simulation::Zelmora::Blocks::MatchChainModule;
namespace TM = Simulation::Zelmora::Blocks::TransactModule;
using ::testing::ElementsAre;
using Z::Unit;

// Sends transacts through one match chain and checks who waits, who is released and in which
// event. Each wait stands between an arrival line and a "goes on" line, so a process still waiting
// shows up as an arrival alone. Transacts of one family are split from a common origin and share
// its assembly set, which is what lets them match. The chain's map holds an entry for a family
// while one of its members waits.
class MatchChainTest : public BlocksFixture {
protected:
    // The run belongs to the base fixture, which is constructed before this member, so it can be
    // used here.
    const B::MatchChainPtr chain = MM::Create()(run);

    // Take has to come first: matching a transact that no process holds is an error, as the last
    // test shows.
    Z::Proc<Unit> Match(const std::string& name, const B::TransactIdPtr& t) {
        return Seq(TM::Take(t), Log(name + " arrives"), MM::MatchTransact(t, chain),
                   Log(name + " goes on"));
    }

    std::vector<B::TransactIdPtr> Family(int count) {
        B::Transact<Unit> origin{NewTransact(), Unit{}};
        std::vector<B::TransactIdPtr> f{origin.TransactId};
        // The split is applied to the run directly, so the whole family exists before any process
        // starts. A count of 1 leaves the origin alone.
        for (int i = 1; i < count; ++i) f.push_back(TM::Split(origin)(run).TransactId);
        return f;
    }
};

TEST_F(MatchChainTest, ThePartnerGoesOnAtOnceAndTheWaiterInALaterEvent) {
    const auto f = Family(2);
    Start(1, 0, Match("P", f[0]));
    Start(2, 0, Match("Q", f[1]));
    // Queued before Q arrives; it runs after Q's event and before P goes on.
    At(2, -1, [this](const Z::Point& p) { log.push_back(Stamp("lower", p)); });
    RunUntil();
    EXPECT_THAT(log, ElementsAre("P arrives@1/0", "Q arrives@2/0", "Q goes on@2/0", "P goes on@2/0",
                                 "lower@2/-1"));
    EXPECT_TRUE(chain->ChainMap.empty());
}

TEST_F(MatchChainTest, DifferentFamiliesNeverMatch) {
    const auto a = Family(1);
    const auto b = Family(1);
    Start(1, 0, Match("A", a[0]));
    Start(2, 0, Match("B", b[0]));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("A arrives@1/0", "B arrives@2/0"));
    // Neither finds a partner, so each family keeps its own entry.
    EXPECT_EQ(chain->ChainMap.size(), 2u);
}

TEST_F(MatchChainTest, AThirdOfAFamilyStartsANewWait) {
    const auto f = Family(3);
    Start(1, 0, Match("A", f[0]));
    Start(2, 0, Match("B", f[1]));
    Start(3, 0, Match("C", f[2]));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("A arrives@1/0", "B arrives@2/0", "B goes on@2/0", "A goes on@2/0",
                                 "C arrives@3/0"));
    // The pair A and B used up the first entry, so C finds no partner and leaves a new one that
    // names its own process.
    ASSERT_EQ(chain->ChainMap.size(), 1u);
    EXPECT_EQ(chain->ChainMap.begin()->second.second, f[2]->ProcId);
}

TEST_F(MatchChainTest, EveryWaitAndReleaseTriggersTheSourceInALaterEvent) {
    const auto f = Family(2);
    chain->ChainSource.Publish().Subscribe(
        [&](const B::AssemblySetPtr& s, const Z::Point& p) {
            // The signal carries the shared assembly set, so the one taken from the first member
            // fits both triggers.
            EXPECT_EQ(s, f[0]->AssemblySet);
            log.push_back(Stamp("source", p));
        },
        At(0));
    Start(1, 0, Match("P", f[0]));
    Start(2, 0, Match("Q", f[1]));
    RunUntil();
    // The release's trigger and the partner's reactivation are two events of
    // the same time and priority, queued in that order.
    ASSERT_EQ(log.size(), 6u);
    // The trigger of the wait at 1 runs well before Q arrives. The one of the release follows "Q
    // goes on", because Q's own event finishes first.
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4),
                ElementsAre("P arrives@1/0", "source@1/0", "Q arrives@2/0", "Q goes on@2/0"));
    EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.end()),
                ::testing::UnorderedElementsAre("source@2/0", "P goes on@2/0"));
}

TEST_F(MatchChainTest, AnUnheldTransactCannotWait) {
    const auto f = Family(1);
    // There is no Take here, so the transact has no process. The refusal comes before anything is
    // put into the map.
    Start(1, 0, Catching("unheld", MM::MatchTransact(f[0], chain)));
    RunUntil();
    EXPECT_THAT(log, ElementsAre("unheld: The transact must be associated with some process"));
    EXPECT_TRUE(chain->ChainMap.empty());
}

}  // namespace
