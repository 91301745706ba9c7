// links: zelmora
// Invocations per second of a small dynamics expression tree, (time * 2 - 1)
// / 3 built from the dynamics arithmetic, beside the same arithmetic written
// as a plain C++ function of the point; the closing line gives the tree's
// rate as a ratio of the plain function's.  Both are invoked at the same
// points of one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

BENCHMARK(BM_DynamicsTree);
BENCHMARK(BM_PlainFunction);

// Prints the usual table, then the tree's rate relative to the plain function.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) rates_[r.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto rate = [this](const char* n) {
            auto it = rates_.find(n);
            return it == rates_.end() ? std::nan("") : it->second;
        };
        const double tree = rate("BM_DynamicsTree");
        const double plain = rate("BM_PlainFunction");
        std::printf("Dynamics tree %.3g invocations/s, plain function %.3g; ratio %.3f\n", tree,
                    plain, tree / plain);
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
