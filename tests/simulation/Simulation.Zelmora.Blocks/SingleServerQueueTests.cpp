// A single-server queue built only from blocks: generate, queue, seize,
// depart, advance, release, terminate.  Deterministic cases are exact; the
// random case is compared with the M/M/1 formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Stream.h"

namespace BlocksTests {
namespace {

namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
using B::BlockComposition::operator>>;
using T = B::Transact<double>;

struct Results {
    std::int32_t captures = 0;
    double utilisation = 0;  // time-weighted mean of the facility's use
    double meanWait = 0;     // queue waiting time, per transact
    double maxWait = 0;
    double meanQueueLength = 0;  // time-weighted mean content of the queue
    std::int32_t waits = 0;
};

// Runs the model from 0 to stop with the arrivals and the service times.
Results RunModel(double stop, std::int32_t seed, Z::Stream<Z::Arrival<double>> arrivals,
                 Z::Parameter<double> service) {
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = stop;
    specs.DT = stop;
    specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(seed);
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
    const Z::Point start{&run, &run.Specs, 0.0, 0, 0, -1};
    auto q = B::QueueModule::Create()(start);
    auto f = B::FacilityModule::Create<double>()(start);
    auto advance = B::BlockModule::ArrC<T>([service](const T& t) {
        return Z::ProcWorkflow::proc.Bind(Z::Proc<double>::From(service), [t](double dt) {
            return Z::ProcWorkflow::proc.Bind(
                Z::ProcModule::Hold(dt), [t](Z::Unit) { return Z::ProcWorkflow::proc.Return(t); });
        });
    });
    auto route = B::Blocks::Queue<double>(1, q) >> B::Blocks::Seize<double>(f) >>
                 B::Blocks::Depart<double>(1, q) >> advance >> B::Blocks::Release<double>(f) >>
                 B::BlockModule::Terminate<T>();
    Z::ProcModule::Run(B::GeneratorBlockModule::Run(
        route, B::GeneratorBlockModule::ByStream0(std::move(arrivals))))(start);
    const Z::Point end{&run, &run.Specs, stop, 0, 1, -1};
    run.EventQueue->Run(end, true);
    Results r;
    r.captures = f->CaptureCount();
    r.utilisation = f->UtilisationCountStats().Add(stop, f->UtilisationCount()).Mean();
    r.meanWait = q->WaitTime().Mean();
    r.maxWait = q->WaitTime().Count() > 0 ? q->WaitTime().Maximum() : 0.0;
    r.waits = q->WaitTime().Count();
    r.meanQueueLength = q->ContentStats().Add(stop, q->Content()).Mean();
    return r;
}

Z::Stream<Z::Arrival<double>> Every(double dt) {
    return Z::StreamModule::RandomArrival(Z::Parameter<std::pair<double, double>>(
        [dt](const Z::Run&) { return std::pair<double, double>(dt, 0.0); }));
}

Z::Parameter<double> Fixed(double x) {
    return Z::Parameter<double>([x](const Z::Run&) { return x; });
}

TEST(SingleServerQueueTest, ArrivalsEveryTwoAndServiceOneNeverWait) {
    const Results r = RunModel(100, 1, Every(2), Fixed(1));
    EXPECT_EQ(r.captures, 50);
    EXPECT_EQ(r.waits, 50);
    EXPECT_EQ(r.maxWait, 0.0);
    EXPECT_EQ(r.meanQueueLength, 0.0);
    // Busy from 2 to 3, 4 to 5, ... 100 to 100: 49 units of 100.
    EXPECT_DOUBLE_EQ(r.utilisation, 0.49);
}

TEST(SingleServerQueueTest, ServiceLongerThanTheGapMakesTheQueueGrowByKnownSteps) {
    // Arrivals at 1, 2, ..., 10 served for 2 each: the k-th (from 1) starts
    // at 1 + 2(k - 1) and so waits k - 1.
    const Results r = RunModel(10.5, 1, Z::StreamModule::Take(10, Every(1)), Fixed(2));
    EXPECT_EQ(r.captures, 5);  // starts at 1, 3, 5, 7, 9
    EXPECT_EQ(r.waits, 5);
    EXPECT_DOUBLE_EQ(r.meanWait, (0 + 1 + 2 + 3 + 4) / 5.0);
    EXPECT_DOUBLE_EQ(r.maxWait, 4);
}

// M/M/1 with arrival rate 1 and service rate 2 (rho 0.5): utilisation rho,
// mean wait in the queue rho / (mu - lambda) = 0.5, mean queue length
// rho^2 / (1 - rho) = 0.5.  Over 200000 time units (about 200000
// customers) the standard error of the mean wait is near 0.006 (its
// variance, with the correlation of successive waits, is about 7.25 / n);
// the tolerances are five times that, and a little more for the
// time-weighted length.  Seeds 20241 and 7 are fixed, so the test is
// deterministic.
TEST(SingleServerQueueTest, ExponentialArrivalsAndServiceAgreeWithQueueingTheory) {
    for (const std::int32_t seed : {20241, 7}) {
        const Results r = RunModel(200000, seed, Z::StreamModule::RandomExponential(1.0),
                                   Z::ParameterModule::RandomExponential(0.5));
        EXPECT_NEAR(r.captures / 200000.0, 1.0, 0.015) << seed;
        EXPECT_NEAR(r.utilisation, 0.5, 0.01) << seed;
        EXPECT_NEAR(r.meanWait, 0.5, 0.03) << seed;
        EXPECT_NEAR(r.meanQueueLength, 0.5, 0.035) << seed;
        // Little's law holds in every run, up to the transacts in the queue
        // at the end.
        EXPECT_NEAR(r.meanQueueLength, r.meanWait * r.waits / 200000.0, 0.01) << seed;
    }
}

}  // namespace
}  // namespace BlocksTests
