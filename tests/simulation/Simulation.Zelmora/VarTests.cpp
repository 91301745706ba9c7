// Variables: the history by time, reads, memo reads, writes into the past,
// freezing, and tabulation of an eventive computation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Var.h"

namespace Zelmora = Simulation::Zelmora;
namespace VM = Simulation::Zelmora::VarModule;
namespace EM = Simulation::Zelmora::EventiveModule;
using ::testing::ElementsAre;
using Zelmora::Dynamics;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Unit;
using Zelmora::Var;

namespace {

Zelmora::Specs MakeSpecs(double start, double stop, double dt) {
    Zelmora::Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    return s;
}

class VarTest : public ::testing::Test {
protected:
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1));

    // An event point, or an integration point when a phase is given.
    Point At(double time, std::int32_t phase = -1) const {
        return Point{&run, &run.Specs, time, 0, Zelmora::EventIteration(run.Specs, time), phase};
    }
};

void ExpectFrozen(const Var<int>& v, const Point& p, std::vector<double> times,
                  std::vector<int> memoValues, std::vector<int> values) {
    const auto [t, m, x] = VM::Freeze(v)(p);
    EXPECT_EQ(t, times);
    EXPECT_EQ(m, memoValues);
    EXPECT_EQ(x, values);
}

TEST_F(VarTest, ReadMemoAndWriteKeepTheHistoryByTime) {
    const Var<int> v = VM::Create(1)(run);
    std::vector<int> changed;
    VM::Changed(v).Subscribe([&changed](int a, const Point&) { changed.push_back(a); }, At(0));

    VM::Write(2, v)(At(3));
    VM::Write(4, v)(At(3));
    EXPECT_EQ(VM::Read(v)(At(3)), 4);
    EXPECT_EQ(VM::Memo(v)(At(3)), 2);  // fixed by the first write at that time
    EXPECT_EQ(VM::Read(v)(At(2)), 1);
    EXPECT_EQ(VM::Memo(v)(At(2)), 1);

    EXPECT_EQ(VM::Memo(v)(At(5)), 4);  // appends (5, 4, 4)
    try {
        VM::Write(9, v)(At(4));
        ADD_FAILURE() << "a write into the past succeeded";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot update the past data.");
    }
    EXPECT_THAT(changed, ElementsAre(2, 4));  // the failed write announced nothing
    ExpectFrozen(v, At(5), {0, 3, 5}, {1, 2, 4}, {1, 4, 4});
}

TEST_F(VarTest, AMemoReadBeforeTheFirstWriteOfATimeKeepsTheEarlierValue) {
    const Var<int> v = VM::Create(1)(run);
    EXPECT_EQ(VM::Memo(v)(At(2)), 1);
    VM::Write(5, v)(At(2));
    VM::Write(6, v)(At(2));
    EXPECT_EQ(VM::Memo(v)(At(2)), 1);
    EXPECT_EQ(VM::Read(v)(At(2)), 6);
    // Reads of the same time and a later one do not add entries.
    VM::Read(v)(At(2));
    VM::Read(v)(At(7));
    EXPECT_EQ(v.EntryCount(), 2u);
    ExpectFrozen(v, At(2), {0, 2}, {1, 1}, {1, 6});
}

// The values of a variable of booleans sit in a std::vector<bool>, whose
// elements have no address of their own: reads must not return references.
TEST_F(VarTest, AVariableOfBooleansReadsItsHistory) {
    const Var<bool> v = VM::Create(false)(run);
    VM::Write(true, v)(At(3));
    EXPECT_FALSE(VM::Read(v)(At(2)));
    EXPECT_TRUE(VM::Read(v)(At(3)));
    EXPECT_FALSE(VM::Memo(v)(At(2)));
    EXPECT_TRUE(VM::Memo(v)(At(3)));  // fixed by the first write at that time
    EXPECT_TRUE(VM::Memo(v)(At(6)));  // appends (6, true, true)
    EXPECT_TRUE(VM::Read(v)(At(8)));
    EXPECT_EQ(v.EntryCount(), 3u);
}

TEST_F(VarTest, ReadsFindTheEntryInEffectByBisection) {
    const Var<int> v = VM::Create(10)(run);
    for (int i = 1; i <= 6; ++i) VM::Write(10 + i, v)(At(i * 1.5));  // 1.5 .. 9
    struct Case {
        double time;
        int value;
    };
    const Case cases[] = {{0, 10},   {1.4, 10}, {1.5, 11}, {2, 11},  {4.5, 13},
                          {4.6, 13}, {8.9, 15}, {9, 16},   {9.5, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(VM::Read(v)(At(c.time)), c.value) << c.time;
        EXPECT_EQ(VM::Memo(v)(At(c.time)), c.value) << c.time;
    }
    // A time before the run's start has no entry.
    EXPECT_THROW(VM::Read(v)(At(-1)), Corvanta::Base::Exception);
}

TEST_F(VarTest, TheMemoCatchesTheEventQueueUpWithThePoint) {
    const Var<int> v = VM::Create(0)(run);
    run.EventQueue->Enqueue(2, 0, [v](const Point& q) { v.Write(7, q); });
    run.EventQueue->Enqueue(3, 0, [v](const Point& q) { v.Write(8, q); });
    EXPECT_EQ(VM::Memo(v)(At(2, 0)), 7);  // the event of the same time ran first
    EXPECT_EQ(run.EventQueue->Count(), 1);
    // A point in the past of the queue is accepted.
    EXPECT_EQ(VM::Memo(v)(At(1, 0)), 0);
}

TEST(VarTabulateTest, SamplesTheComputationInEveryIntegrationTimeAfterTheStart) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 0.25));
    const auto r = Zelmora::RefModule::Create(10)(run);
    run.EventQueue->Enqueue(0.1, 0, [r](const Point& q) { r.Write(11, q); });
    run.EventQueue->Enqueue(0.6, 0, [r](const Point& q) { r.Write(12, q); });
    // Sampled at the start, then at 0.25, 0.5, 0.75 and 1.
    const Dynamics<int> d = EM::RunInStartTime(VM::Tabulate(r.Read()))(run);

    std::vector<int> values;
    for (const Point& p : run.IntegPoints()) values.push_back(d(p));
    EXPECT_THAT(values, ElementsAre(10, 11, 11, 12, 12));
}

TEST(VarTabulateTest, TheTabulationIsFreedWithTheRun) {
    auto token = std::make_shared<int>(0);
    {
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1));
        const Eventive<int> comp([token](const Point& p) { return static_cast<int>(p.Time); });
        const Dynamics<int> d = EM::RunInStartTime(VM::Tabulate(comp))(run);
        EXPECT_EQ(d(Point{&run, &run.Specs, 4, 0, 4, 0}), 4);  // samples pending after 4
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
