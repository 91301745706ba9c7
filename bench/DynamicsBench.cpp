// Invocations per second of a small dynamics expression tree, (time * 2 - 1)
// / 3 built from the dynamics arithmetic, beside the same arithmetic written
// as a plain C++ function of the point; the closing lines give the tree's
// rate as a ratio of the plain function's, called directly and through a
// pointer.  All are invoked at the same points of one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Zelmora = Simulation::Zelmora;
using Zelmora::Dynamics;
using Zelmora::Point;

constexpr int PointCount = 1000;

Zelmora::Specs BenchSpecs() {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = PointCount - 1;
    s.DT = 1;
    return s;
}

// Kept out of line, as a model function compiled elsewhere would be.
[[gnu::noinline]] double PlainExpression(const Point& p) {
    return (p.Time * 2 - 1) / 3;
}

// The plain function where the compiler cannot see which function is
// called: it then keeps nothing in registers across the call, as around
// the tree's own call, while the direct call above lets it know which
// registers the function leaves alone.
double (*volatile plainThroughPointer)(const Point&) = &PlainExpression;

template <class Invoke>
void InvokeAtEveryPoint(benchmark::State& state, Invoke invoke) {
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, BenchSpecs());
    std::vector<Point> points;
    for (Point p : run.IntegPoints()) points.push_back(p);
    for (auto _ : state) {
        double sum = 0;
        for (const Point& p : points) sum += invoke(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
}

void BM_DynamicsTree(benchmark::State& state) {
    const auto& time = Zelmora::DynamicsModule::Time();
    const Dynamics<double> tree =
        (time * Dynamics<double>::From(2.0) - Dynamics<double>::From(1.0)) / 3.0;
    InvokeAtEveryPoint(state, [&tree](const Point& p) { return tree(p); });
}

void BM_PlainFunction(benchmark::State& state) {
    InvokeAtEveryPoint(state, [](const Point& p) { return PlainExpression(p); });
}

void BM_PlainThroughPointer(benchmark::State& state) {
    double (*const f)(const Point&) = plainThroughPointer;
    InvokeAtEveryPoint(state, [f](const Point& p) { return f(p); });
}

BENCHMARK(BM_DynamicsTree);
BENCHMARK(BM_PlainFunction);
BENCHMARK(BM_PlainThroughPointer);

// Prints the usual table, then the tree's rate relative to the plain function.
class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The benchmarks are without arguments.
        const auto plainRuns = RatesByArgs().find("");
        auto rate = [&](const char* n) {
            return plainRuns == RatesByArgs().end() ? std::nan("") : Rate(plainRuns->second, n);
        };
        const double tree = rate("BM_DynamicsTree");
        const double plain = rate("BM_PlainFunction");
        const double throughPointer = rate("BM_PlainThroughPointer");
        std::printf("Dynamics tree %.3g invocations/s, plain function %.3g; ratio %.3f\n", tree,
                    plain, tree / plain);
        std::printf("Plain function through a pointer %.3g invocations/s; tree's ratio to it %.3f\n",
                    throughPointer, tree / throughPointer);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Nothing here counts allocations.
    Corvanta::Bench::TrackAllocations(Corvanta::Bench::AllocationTracking::Off);
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
