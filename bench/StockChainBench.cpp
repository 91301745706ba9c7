// A chain of N stocks, each flowing into the next: s0' = 1 - k s0 and
// si' = k s(i-1) - k si, integrated by SD::Integ (Euler and fourth-order
// Runge-Kutta) and read at every integration time, beside a plain C++ loop
// that integrates the same equations with the same arithmetic over a
// std::vector<double> in the same benchmark run.  The two must end with the
// same values, bit for bit.
//
// The stocks read one another in the two ways a model can: through the
// kernel's handles (SD::StockRef), which the integration sees through, and
// through functions of the model's own (the "opaque" rows), which it must
// take for functions with effects and evaluate again at every stage point.
//
// Counters: stock-phase evaluations per second (items_per_second), the peak
// of live heap bytes per stock during one run beside the bytes its memo
// table needs (IterationCount x PhaseCount doubles), the heap allocations
// made after the first two integration times (nothing may grow per
// evaluation), and the process's peak resident size.  The closing lines give
// the integrals' rate as a ratio of the plain loop's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Zelmora = Simulation::Zelmora;
using Zelmora::Dynamics;
using Zelmora::Point;

constexpr double Rate = 0.5;
constexpr double Inflow = 1.0;
constexpr double Step = 0.125;  // exact in binary, so the grid has exactly the iterations asked for

Zelmora::Specs ChainSpecs(std::int64_t iterations, Zelmora::Method method) {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = double(iterations - 1) * Step;
    s.DT = Step;
    s.Method = method;
    return s;
}

Zelmora::Method MethodOf(std::int64_t arg) {
    return arg == 4 ? Zelmora::Method::RungeKutta4 : Zelmora::Method::Euler;
}

struct ChainResult {
    std::vector<double> last;
    std::int64_t peakBytes = 0;
    std::uint64_t lateAllocations = 0;
};

// How the stocks' rates read the stocks: through the kernel's handles, or
// through functions of the model's own.
enum class Reads { Handles, Opaque };

// One run: the stocks are made inside it and refer to one another through
// the run's own vector, which owns them for the run.
ChainResult RunChain(std::int32_t n, const Zelmora::Specs& specs, Reads reads) {
    ChainResult result;
    // The tables the thread kept from the last run count as this run's,
    // which takes them again.
    const std::int64_t liveBefore =
        Bench::LiveBytes() - std::int64_t(Zelmora::Detail::RunBuffers::KeptBytesOfThisThread());
    Bench::ResetPeakBytes(Bench::LiveBytes());
    Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<int>([&](const Zelmora::Run& r) {
            std::vector<Dynamics<double>> stocks(static_cast<std::size_t>(n));
            const Dynamics<double> k = Dynamics<double>::From(Rate);
            const Dynamics<double> inflow = Dynamics<double>::From(Inflow);
            auto ref = [&stocks, reads](std::size_t i) {
                if (reads == Reads::Handles) return Zelmora::SD::StockRef(stocks[i]);
                return Dynamics<double>([&stocks, i](const Point& p) { return stocks[i](p); });
            };
            for (std::size_t i = 0; i < stocks.size(); ++i) {
                const Dynamics<double> self = ref(i);
                const Dynamics<double> in = i == 0 ? inflow : k * ref(i - 1);
                stocks[i] = Zelmora::SD::Integ([in, k, self] { return in - k * self; },
                                               Dynamics<double>::From(0.0));
            }
            std::uint64_t allocationsAtTwo = 0;
            for (Point p : r.IntegPoints()) {
                if (p.Iteration == 2) allocationsAtTwo = Bench::Allocations();
                for (const Dynamics<double>& s : stocks) benchmark::DoNotOptimize(s(p));
            }
            if (allocationsAtTwo) result.lateAllocations = Bench::Allocations() - allocationsAtTwo;
            const Point stop = r.IntegStopPoint();
            for (const Dynamics<double>& s : stocks) result.last.push_back(s(stop));
            return 0;
        }));
    result.peakBytes = Bench::PeakBytes() - liveBefore;
    return result;
}

// The plain loops' code is placed the same way in every build: they run up
// to 15 % faster or slower with where their loops happen to start, which
// otherwise moves with any change to the rest of the program.  Aligned so,
// they run at their best.
#if defined(__clang__)
#define LOOPS_ALIGNED
#else
#define LOOPS_ALIGNED gnu::optimize("align-loops=64"),
#endif

// The same equations and the same arithmetic, by hand.
[[gnu::noinline, gnu::aligned(64)]] void Derivatives(const std::vector<double>& y,
                                                     std::vector<double>& d) {
    d[0] = Inflow - Rate * y[0];
    for (std::size_t i = 1; i < y.size(); ++i) d[i] = Rate * y[i - 1] - Rate * y[i];
}

[[LOOPS_ALIGNED gnu::noinline, gnu::aligned(64)]] std::vector<double> PlainChain(
    std::int32_t n, const Zelmora::Specs& specs) {
    const std::size_t size = std::size_t(n);
    const double dt = specs.DT;
    std::vector<double> y(size, 0.0), stage(size), k1(size), k2(size), k3(size), k4(size);
    const std::int32_t steps = specs.IterationCount() - 1;
    for (std::int32_t step = 0; step < steps; ++step) {
        if (specs.Method == Zelmora::Method::Euler) {
            Derivatives(y, k1);
            for (std::size_t i = 0; i < size; ++i) y[i] = k1[i] * dt + y[i];
        } else {
            Derivatives(y, k1);
            for (std::size_t i = 0; i < size; ++i) stage[i] = k1[i] * (dt * 0.5) + y[i];
            Derivatives(stage, k2);
            for (std::size_t i = 0; i < size; ++i) stage[i] = (dt * 0.5) * k2[i] + y[i];
            Derivatives(stage, k3);
            for (std::size_t i = 0; i < size; ++i) stage[i] = k3[i] * dt + y[i];
            Derivatives(stage, k4);
            for (std::size_t i = 0; i < size; ++i)
                y[i] = (k4[i] + ((k3[i] + k3[i]) + ((k2[i] + k2[i]) + k1[i]))) * (dt / 6.0) + y[i];
        }
        benchmark::ClobberMemory();
    }
    return y;
}

void SetEvaluations(benchmark::State& state, const Zelmora::Specs& specs, std::int32_t n) {
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * specs.IterationCount() *
                            specs.PhaseCount());
}

// Args: stocks, iterations, phases (1 Euler, 4 RK4).
void StockChain(benchmark::State& state, Reads reads) {
    const auto n = std::int32_t(state.range(0));
    const Zelmora::Specs specs = ChainSpecs(state.range(1), MethodOf(state.range(2)));
    ChainResult last;
    for (auto _ : state) last = RunChain(n, specs, reads);
    SetEvaluations(state, specs, n);
    if (last.last != PlainChain(n, specs))
        state.SkipWithError("the integrals and the plain loop disagree");
    const double tableBytes = double(specs.IterationCount()) * specs.PhaseCount() * sizeof(double);
    state.counters["peak_B/stock"] = double(last.peakBytes) / n;
    state.counters["table_B/stock"] = tableBytes;
    state.counters["late_allocs"] = double(last.lateAllocations);
    state.counters["maxrss_MB"] = Bench::MaxRssMegabytes();
}

void BM_StockChain(benchmark::State& state) { StockChain(state, Reads::Handles); }
void BM_StockChainOpaque(benchmark::State& state) { StockChain(state, Reads::Opaque); }

void BM_PlainLoop(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    const Zelmora::Specs specs = ChainSpecs(state.range(1), MethodOf(state.range(2)));
    for (auto _ : state) benchmark::DoNotOptimize(PlainChain(n, specs));
    SetEvaluations(state, specs, n);
}

// ---- the same chain as a smoothing of order N ------------------------------
//
// SD::SmoothNI of a constant input over a constant averaging time T:
// y0' = (1 - y0) / (T / N), yk' = (y(k-1) - yk) / (T / N).  Its stages reach
// one another through the kernel's own handles, so every derivative is known
// to be pure and Runge-Kutta reuses its stage values; the plain loop does
// the same arithmetic.  The user's chain above reads its stocks through
// functions of its own, which the kernel cannot see into.

// Long enough for every step to be stable (dt / (T / N) at most 1/8), so the
// values stay finite and compare bit for bit.
constexpr double SmoothTime = 1000.0;

std::vector<double> SmoothIntegrals(std::int32_t n, const Zelmora::Specs& specs) {
    return Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Zelmora::Simulation<std::vector<double>>([&](const Zelmora::Run& r) {
            const Dynamics<double> y =
                Zelmora::SD::SmoothNI([] { return Dynamics<double>::From(Inflow); },
                                      [] { return Dynamics<double>::From(SmoothTime); }, n,
                                      Dynamics<double>::From(0.0));
            std::vector<double> values;
            for (Point p : r.IntegPoints()) values.push_back(y(p));
            return values;
        }));
}

[[gnu::noinline, gnu::aligned(64)]] void SmoothDerivatives(const std::vector<double>& y,
                                                           double share, std::vector<double>& d) {
    d[0] = (Inflow - y[0]) / share;
    for (std::size_t i = 1; i < y.size(); ++i) d[i] = (y[i - 1] - y[i]) / share;
}

[[LOOPS_ALIGNED gnu::noinline, gnu::aligned(64)]] std::vector<double> SmoothPlain(
    std::int32_t n, const Zelmora::Specs& specs) {
    const std::size_t size = std::size_t(n);
    const double dt = specs.DT;
    const double share = SmoothTime / static_cast<double>(n);
    std::vector<double> y(size, 0.0), stage(size), k1(size), k2(size), k3(size), k4(size);
    std::vector<double> values;
    const std::int32_t steps = specs.IterationCount() - 1;
    values.push_back(y.back());
    for (std::int32_t step = 0; step < steps; ++step) {
        if (specs.Method == Zelmora::Method::Euler) {
            SmoothDerivatives(y, share, k1);
            for (std::size_t i = 0; i < size; ++i) y[i] = k1[i] * dt + y[i];
        } else {
            SmoothDerivatives(y, share, k1);
            for (std::size_t i = 0; i < size; ++i) stage[i] = k1[i] * (dt * 0.5) + y[i];
            SmoothDerivatives(stage, share, k2);
            for (std::size_t i = 0; i < size; ++i) stage[i] = (dt * 0.5) * k2[i] + y[i];
            SmoothDerivatives(stage, share, k3);
            for (std::size_t i = 0; i < size; ++i) stage[i] = k3[i] * dt + y[i];
            SmoothDerivatives(stage, share, k4);
            for (std::size_t i = 0; i < size; ++i)
                y[i] = (k4[i] + ((k3[i] + k3[i]) + ((k2[i] + k2[i]) + k1[i]))) * (dt / 6.0) + y[i];
        }
        values.push_back(y.back());
        benchmark::ClobberMemory();
    }
    return values;
}

// Args: stages, iterations, phases (1 Euler, 4 RK4).
void BM_SmoothChain(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    const Zelmora::Specs specs = ChainSpecs(state.range(1), MethodOf(state.range(2)));
    std::vector<double> last;
    for (auto _ : state) last = SmoothIntegrals(n, specs);
    SetEvaluations(state, specs, n);
    if (last != SmoothPlain(n, specs)) state.SkipWithError("the smoothing and the plain loop disagree");
}

void BM_SmoothPlainLoop(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    const Zelmora::Specs specs = ChainSpecs(state.range(1), MethodOf(state.range(2)));
    for (auto _ : state) benchmark::DoNotOptimize(SmoothPlain(n, specs));
    SetEvaluations(state, specs, n);
}

void SmoothArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {100, 1000})
        for (std::int64_t phases : {1, 4}) b->Args({n, 10000, phases});
    b->Unit(benchmark::kMillisecond);
}

void ChainArgs(benchmark::internal::Benchmark* b, bool largest) {
    for (std::int64_t n : {10, 100, 1000})
        for (std::int64_t iterations : {10000, 100000})
            for (std::int64_t phases : {1, 4})
                if ((n * iterations * phases >= 100'000'000) == largest)
                    b->Args({n, iterations, phases});
    b->Unit(benchmark::kMillisecond);
    if (largest) b->Iterations(1);  // seconds and gigabytes per run
}

BENCHMARK(BM_StockChain)->Apply([](auto* b) { ChainArgs(b, false); });
BENCHMARK(BM_StockChainOpaque)->Apply([](auto* b) { ChainArgs(b, false); });
BENCHMARK(BM_PlainLoop)->Apply([](auto* b) { ChainArgs(b, false); });
BENCHMARK(BM_StockChain)->Apply([](auto* b) { ChainArgs(b, true); });
BENCHMARK(BM_StockChainOpaque)->Apply([](auto* b) { ChainArgs(b, true); });
BENCHMARK(BM_PlainLoop)->Apply([](auto* b) { ChainArgs(b, true); });
BENCHMARK(BM_SmoothChain)->Apply(SmoothArgs);
BENCHMARK(BM_SmoothPlainLoop)->Apply(SmoothArgs);

// Prints the usual table, then the integrals' rate as a ratio of the plain loop's.
class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : RatesByArgs()) {
            auto plain = rates.find("BM_PlainLoop");
            for (const auto& [name, label] : {std::pair{"BM_StockChain", "integrals"},
                                              std::pair{"BM_StockChainOpaque", "opaque reads"}}) {
                auto chain = rates.find(name);
                if (chain != rates.end() && plain != rates.end())
                    std::printf(
                        "stocks/iterations/phases /%s: %s %.3g evaluations/s, plain loop %.3g; "
                        "ratio %.4f\n",
                        args.c_str(), label, chain->second, plain->second,
                        chain->second / plain->second);
            }
            auto smooth = rates.find("BM_SmoothChain");
            auto smoothPlain = rates.find("BM_SmoothPlainLoop");
            if (smooth != rates.end() && smoothPlain != rates.end())
                std::printf(
                    "smoothing stages/iterations/phases /%s: integrals %.3g evaluations/s, plain "
                    "loop %.3g; ratio %.4f\n",
                    args.c_str(), smooth->second, smoothPlain->second,
                    smooth->second / smoothPlain->second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Bytes);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
