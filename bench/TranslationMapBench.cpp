// A chain of N stocks and N flows written as a map of named translations:
// stock i integrates (inflow - flow i) from 0, flow i is k times stock i,
// the inflow of stock 0 is 1 and that of stock i the flow i - 1.  The map is
// translated in each run and integrated by fourth-order Runge-Kutta, beside
// the same chain built directly from the kernel (as the stock-chain
// benchmark builds it) and a plain loop over a std::vector<double>; the
// three must end with the same values, bit for bit.
//
// Two measures, each with its ratio: the translation of the map per name
// (against making the kernel's chain per stock), and the run per
// integration step (against the kernel's chain and against the plain loop).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/NumericBuiltins.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/builtins/Translator.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Zelmora = Simulation::Zelmora;
namespace T = Corvanta::Lang::Translations;
namespace TO = T::TranslationOptionModule;
using Zelmora::Dynamics;
using Zelmora::Point;
using Key = std::int32_t;  // 2i is stock i, 2i + 1 flow i
using Map = T::TranslationMap<Key>;
using Option = T::TranslationOption;

constexpr double Rate = 0.5;
constexpr double Inflow = 1.0;
constexpr double Step = 0.125;
constexpr std::int64_t Iterations = 1000;

Zelmora::Specs ChainSpecs() {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = double(Iterations - 1) * Step;
    s.DT = Step;
    s.Method = Zelmora::Method::RungeKutta4;
    return s;
}

class StockTranslator final : public T::ITranslator<Key> {
public:
    explicit StockTranslator(Key key) : key_(key) {}
    T::SimulationOf<Option> GetTranslation(const Map& map) const override {
        const Key key = key_;
        if (key % 2 == 1) {
            // The flow: k times its stock.
            return T::SimulationOf<Option>([map, key](const Zelmora::Run& r) {
                const Option stock = map.Item(key - 1)(r);
                return TO::Mult(TO::FromDouble(Rate), stock);
            });
        }
        // The stock: its derivative is translated at its first use.
        return T::SimulationOf<Option>([map, key](const Zelmora::Run&) {
            const T::SimulationOf<Option> in =
                key == 0 ? T::SimulationOf<Option>::From(TO::FromDouble(Inflow))
                         : map.Item(key - 1);
            const T::SimulationOf<Option> out = map.Item(key + 1);
            const T::SimulationOf<Option> derivative([in, out](const Zelmora::Run& r) {
                const Option a = in(r);
                const Option b = out(r);
                return TO::Sub(a, b);
            });
            return TO::Integ(derivative, TO::FromDouble(0.0));
        });
    }

private:
    Key key_;
};

T::SimulationOf<T::TranslatorModule::Translations<Key>> ChainTranslator(std::int32_t n) {
    std::vector<Key> units;
    for (Key i = 0; i < 2 * n; ++i) units.push_back(i);
    return T::TranslatorModule::Translate<Key>(
        std::move(units),
        [](const Key& k) -> T::ITranslatorPtr<Key> { return std::make_shared<StockTranslator>(k); },
        [n](const Key& k) {
            // A stock influences its flow, a flow the next stock.
            std::vector<Key> keys;
            if (k % 2 == 0)
                keys.push_back(k + 1);
            else if (k + 1 < 2 * n)
                keys.push_back(k + 1);
            return keys;
        },
        [](const Key&) { return std::optional<Key>{}; },
        [](const Key&) { return std::optional<Key>{}; });
}

std::vector<Dynamics<double>> Stocks(const T::TranslatorModule::Translations<Key>& result) {
    std::vector<Dynamics<double>> stocks;
    for (const auto& [k, o] : result)
        if (k % 2 == 0) stocks.push_back(o.Item().Comp().Value().ItemAs<T::DynamicsOf<double>>());
    return stocks;
}

std::vector<Dynamics<double>> KernelStocks(std::vector<Dynamics<double>>& stocks) {
    const Dynamics<double> k = Dynamics<double>::From(Rate);
    const Dynamics<double> inflow = Dynamics<double>::From(Inflow);
    auto ref = [&stocks](std::size_t i) {
        return Dynamics<double>([&stocks, i](const Point& p) { return stocks[i](p); });
    };
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const Dynamics<double> self = ref(i);
        const Dynamics<double> in = i == 0 ? inflow : k * ref(i - 1);
        stocks[i] = Zelmora::SD::Integ([in, k, self] { return in - k * self; },
                                       Dynamics<double>::From(0.0));
    }
    return stocks;
}

// One run: the chain translated (or made from the kernel) and, when asked,
// integrated over every integration time; the last values.
std::vector<double> RunModel(std::int32_t n, bool translated, bool integrate) {
    return Zelmora::SimulationModule::RunBySeriesIndex(
        1, 0, ChainSpecs(), Zelmora::Simulation<std::vector<double>>([&](const Zelmora::Run& r) {
            std::vector<Dynamics<double>> kernel(static_cast<std::size_t>(n));
            std::vector<Dynamics<double>> stocks;
            if (translated) {
                stocks = Stocks(ChainTranslator(n)(r));
            } else {
                KernelStocks(kernel);
                stocks = kernel;
            }
            std::vector<double> last;
            if (!integrate) return last;
            for (Point p : r.IntegPoints())
                for (const Dynamics<double>& s : stocks) benchmark::DoNotOptimize(s(p));
            const Point stop = r.IntegStopPoint();
            for (const Dynamics<double>& s : stocks) last.push_back(s(stop));
            return last;
        }));
}

[[gnu::noinline]] void Derivatives(const std::vector<double>& y, std::vector<double>& d) {
    d[0] = Inflow - Rate * y[0];
    for (std::size_t i = 1; i < y.size(); ++i) d[i] = Rate * y[i - 1] - Rate * y[i];
}

std::vector<double> PlainChain(std::int32_t n) {
    const Zelmora::Specs specs = ChainSpecs();
    const std::size_t size = std::size_t(n);
    const double dt = specs.DT;
    std::vector<double> y(size, 0.0), stage(size), k1(size), k2(size), k3(size), k4(size);
    for (std::int32_t step = 0; step < specs.IterationCount() - 1; ++step) {
        Derivatives(y, k1);
        for (std::size_t i = 0; i < size; ++i) stage[i] = k1[i] * (dt * 0.5) + y[i];
        Derivatives(stage, k2);
        for (std::size_t i = 0; i < size; ++i) stage[i] = (dt * 0.5) * k2[i] + y[i];
        Derivatives(stage, k3);
        for (std::size_t i = 0; i < size; ++i) stage[i] = k3[i] * dt + y[i];
        Derivatives(stage, k4);
        for (std::size_t i = 0; i < size; ++i)
            y[i] = (k4[i] + ((k3[i] + k3[i]) + ((k2[i] + k2[i]) + k1[i]))) * (dt / 6.0) + y[i];
        benchmark::ClobberMemory();
    }
    return y;
}

// Items: names (translation), stock-steps (runs).
void BM_TranslateMap(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(RunModel(n, true, false));
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_BuildKernelChain(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(RunModel(n, false, false));
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

void SetSteps(benchmark::State& state, std::int32_t n) {
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * ChainSpecs().IterationCount());
}

void BM_RunMap(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    std::vector<double> last;
    for (auto _ : state) last = RunModel(n, true, true);
    SetSteps(state, n);
    if (last != PlainChain(n))
        state.SkipWithError("the translated chain and the plain loop disagree");
}

void BM_RunKernelChain(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    std::vector<double> last;
    for (auto _ : state) last = RunModel(n, false, true);
    SetSteps(state, n);
    if (last != PlainChain(n))
        state.SkipWithError("the kernel's chain and the plain loop disagree");
}

void BM_RunPlainLoop(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(PlainChain(n));
    SetSteps(state, n);
}

void ChainArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {100, 1000, 10000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TranslateMap)->Apply(ChainArgs);
BENCHMARK(BM_BuildKernelChain)->Apply(ChainArgs);
BENCHMARK(BM_RunMap)->Apply(ChainArgs);
BENCHMARK(BM_RunKernelChain)->Apply(ChainArgs);
BENCHMARK(BM_RunPlainLoop)->Apply(ChainArgs);

// The usual table, then the two measures with their ratios.  A run includes
// its translation (or the making of its chain), a small share of it.
class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : RatesByArgs()) {
            const double translate = Rate(rates, "BM_TranslateMap");
            const double build = Rate(rates, "BM_BuildKernelChain");
            const double runMap = Rate(rates, "BM_RunMap");
            const double runKernel = Rate(rates, "BM_RunKernelChain");
            const double plain = Rate(rates, "BM_RunPlainLoop");
            std::printf(
                "N=%s: translation %.3g ns/name, kernel chain made in %.3g ns/name; "
                "the translation takes %.2f times as long\n",
                args.c_str(), 1e9 / translate, 1e9 / build, build / translate);
            std::printf(
                "N=%s: run %.3g ns/stock-step translated, %.3g kernel, %.3g plain loop; "
                "the translated run takes %.3f times as long as the kernel's, %.3f times the plain "
                "loop's\n",
                args.c_str(), 1e9 / runMap, 1e9 / runKernel, 1e9 / plain, runKernel / runMap,
                plain / runMap);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Bytes);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
