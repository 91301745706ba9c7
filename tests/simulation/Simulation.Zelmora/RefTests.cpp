// References: reads, writes, the initial value and the change signals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace RM = Simulation::Zelmora::RefModule;
using ::testing::ElementsAre;
using Zelmora::Point;
using Zelmora::Ref;
using Zelmora::Unit;

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own run and no write in
// one test can reach another.
class RefTest : public ::testing::Test {
protected:
    static Zelmora::Specs MakeSpecs() {
        Zelmora::Specs s;
        s.StartTime = 0;
        s.StopTime = 10;
        s.DT = 1;
        return s;
    }
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs());

    // The point borrows the addresses of the fixture's run and specs, so it must not outlive the
    // fixture. The iteration is worked out from the time, which keeps the two in step.
    Point At(double time, std::int32_t priority = 0) const {
        return Point{&run, &run.Specs, time, priority, Zelmora::EventIteration(run.Specs, time),
                     -1};
    }
};

// What a handler saw: the value, the reference read then, the point.
struct Seen {
    // The handler's argument and the value it reads back are kept apart, because they agree only
    // if the write stores first and announces afterwards.
    int value, current;
    double time;
    std::int32_t priority;
    friend bool operator==(const Seen&, const Seen&) = default;
};

TEST_F(RefTest, AWriteSetsTheValueAndAnnouncesItAtThePointOfTheWrite) {
    const Ref<int> r = RM::Create(5)(run);
    EXPECT_EQ(RM::Read(r)(At(0)), 5);

    std::vector<Seen> seen;
    // The value is set before the handlers run.
    RM::Changed(r).Subscribe(
        [&seen, read = r.Read()](int v, const Point& q) {
            seen.push_back({v, read(q), q.Time, q.Priority});
        },
        At(0));
    int units = 0;
    RM::Changed_(r).Subscribe([&units](Unit, const Point&) { ++units; }, At(0));

    RM::Write(7, r)(At(2.5, 4));
    EXPECT_EQ(RM::Read(r)(At(3)), 7);
    EXPECT_EQ(RM::InitialValue(r), 5);
    // Exactly one entry also shows that subscribing does not replay the initial 5.
    EXPECT_THAT(seen, ElementsAre(Seen{7, 7, 2.5, 4}));

    // The same value written again is announced again.
    r.Write(7, At(3));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(units, 2);
}

TEST_F(RefTest, EveryRunOfCreateMakesANewReference) {
    // Holds a computation, not a reference: each application to the run starts again from "a".
    const auto create = RM::Create(std::string("a"));
    const auto r1 = create(run);
    const auto r2 = create(run);
    RM::Write(std::string("b"), r1)(At(1));
    EXPECT_EQ(r1.Read()(At(1)), "b");
    // Read at the very point of the write to r1, so shared storage would show "b" here.
    EXPECT_EQ(r2.Read()(At(1)), "a");
    // Copies of a handle are the same reference.
    const auto copy = r1;
    copy.Write("c", At(2));
    EXPECT_EQ(r1.Read()(At(2)), "c");
}

TEST_F(RefTest, ChangedMapDeliversTheValueUnderItsOneKey) {
    const Ref<double> r = RM::Create(1.0)(run);
    std::vector<std::map<std::string, std::any>> maps;
    Zelmora::RefExtraModule::ChangedMap(r).Subscribe(
        [&maps](const std::map<std::string, std::any>& m, const Point&) { maps.push_back(m); },
        At(0));
    RM::Write(3.5, r)(At(1));
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_EQ(maps[0].size(), 1u);
    // The cast throws unless the stored type is exactly double, so this checks the type as well as
    // the number.
    EXPECT_EQ(std::any_cast<double>(maps[0].at("Value")), 3.5);
}

TEST_F(RefTest, AWriteAtAPointAllocatesNothing) {
    const Ref<int> r = RM::Create(0)(run);
    int sum = 0;
    r.Changed().Subscribe([&sum](int v, const Point&) { sum += v; }, At(0));
    r.Changed_().Subscribe([&sum](Unit, const Point&) { sum += 100; }, At(0));
    // Starts after both subscriptions, so whatever they allocate is not counted and only the write
    // is measured.
    const ZelmoraTests::AllocationCounter counter;
    r.Write(3, At(1));
    EXPECT_EQ(counter.Count(), 0u);
    // 3 from the value handler plus 100 from the unit handler: both ran, so the zero count was not
    // reached by skipping the handlers.
    EXPECT_EQ(sum, 103);
}

// The handlers capture computations and signals of the reference they are attached to. If those
// captures owned the reference, the cycle would keep it alive and the token's count would stay
// above 1.
TEST(RefOwnershipTest, AReferenceAndItsHandlersAreFreedWhenTheLastHandleGoes) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, Zelmora::Specs{});
    const Point p = run.IntegStartPoint();
    // Each living handler holds a copy, so the use count tells how many closures still exist.
    auto token = std::make_shared<int>(0);
    std::vector<int> seen;
    {
        const Ref<int> r = RM::Create(0)(run);
        // Handlers that hold the reference's own computations and signals.
        r.Changed().Subscribe(
            [token, read = r.Read(), &seen](int, const Point& q) { seen.push_back(read(q)); }, p);
        r.Changed_().Subscribe(
            [token, changed = r.Changed()](Unit, const Point&) { (void)changed; }, p);
        Zelmora::SignalExtensions::Add(
            Zelmora::SignalModule::Map([token](int v) { return v; }, r.Changed()),
            [](int, const Point&) {})(p);
        const Zelmora::Eventive<Unit> write = RM::Write(4, r);
        // The local token plus three closures: the Changed handler, the Changed_ handler and the
        // mapping function. Subscribing must leave no stray copies behind.
        EXPECT_EQ(token.use_count(), 4);
        write(p);
    }
    EXPECT_THAT(seen, ElementsAre(4));
    EXPECT_EQ(token.use_count(), 1);
}

TEST(RefOwnershipTest, ASignalWhoseSourceIsGoneNeverFires) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, Zelmora::Specs{});
    const Point p = run.IntegStartPoint();
    // Declared outside the block so that the signal outlasts the only handle to its reference.
    Zelmora::Signal<int> changed;
    {
        const Ref<int> r = RM::Create(0)(run);
        changed = r.Changed();
    }
    // Subscribing to a dead source must still return a handle on which Dispose can be called.
    const Zelmora::Disposable d = changed.Subscribe([](int, const Point&) {}, p);
    d.Dispose();
    EXPECT_FALSE(static_cast<bool>(d));
}

}  // namespace
