// Experiments of 1, P, 10P and 1,000 runs of a chain of 100 stocks
// (s0' = 1 - k s0, si' = k s(i-1) - k si, Euler, 201 integration times),
// executed on one processor and on all P logical processors, without
// renderers and with the table renderer (five stocks selected), beside
// tbb::parallel_for over the same runs as the bound of what the pool gives.
//
// Counters: runs per second (items_per_second); the speed-up over the same
// experiment on one processor.  The closing lines give the rate on all
// processors as a ratio of the bound's.  The rows with memory:1 measure the table
// renderer apart (counting allocations slows them, so their times say
// nothing): the bytes of CSV text posted per run, the peak of live heap
// bytes per run during the execution and the heap bytes still held per run
// once the posted content is dropped (nothing may stay behind per run; the
// storage that the pool's threads keep for their next runs, bounded per
// thread, is shown apart as kept_by_threads_bytes).
// Every run reads all its stocks in its stop time, so the work per run is
// the same with or without renderers and in the bound.
//
// The experiment and its bound are measured under the same conditions of
// the process: every bound row runs right after the experiment rows of the
// same runs, and before any row a warm-up executes each kind of row once.
// The heap's state is the reason: freeing a large block that the heap had
// mapped apart (the CSV text of a table of many runs is one) makes the C
// library raise its thresholds for mapping and for giving memory back to the
// system, for good.  Measured once all experiment rows had run, the bound
// ran under the raised thresholds while the experiment rows without a table
// had run under the first ones, and the two rates were not comparable.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Zelmora = Simulation::Zelmora;
namespace E = Simulation::Zelmora::Experiments;
namespace P = Simulation::Zelmora::Experiments::Presentation;
namespace R = Simulation::Zelmora::Results;
using Zelmora::Dynamics;

constexpr std::int32_t Stocks = 100;
constexpr double Rate = 0.5;

Zelmora::Specs ChainSpecs() {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = 10;
    s.DT = 0.05;
    s.Method = Zelmora::Method::Euler;
    return s;
}

// The stocks of one run live in a vector that the result set's values keep;
// the derivatives reach them through a weak handle, so nothing outlives the
// run.
E::ExperimentModel ChainModel() {
    return E::ExperimentModel([](const Zelmora::Run& run) {
        auto stocks = std::make_shared<std::vector<Dynamics<double>>>(Stocks);
        std::weak_ptr<std::vector<Dynamics<double>>> weak = stocks;
        auto stock = [weak](std::int32_t i) {
            return Dynamics<double>(
                [weak, i](const Zelmora::Point& p) { return (*weak.lock())[std::size_t(i)](p); });
        };
        const auto k = Dynamics<double>::From(Rate);
        (*stocks)[0] =
            Zelmora::SD::Integ([s0 = stock(0), k] { return Dynamics<double>::From(1.0) - k * s0; },
                               Dynamics<double>::From(0.0));
        for (std::int32_t i = 1; i < Stocks; ++i)
            (*stocks)[std::size_t(i)] = Zelmora::SD::Integ(
                [prev = stock(i - 1), self = stock(i), k] { return k * prev - k * self; },
                Dynamics<double>::From(0.0));
        std::vector<R::ResultSource> sources;
        for (std::int32_t i = 0; i < Stocks; ++i) {
            const Dynamics<double> x(
                [stocks, i](const Zelmora::Point& p) { return (*stocks)[std::size_t(i)](p); });
            sources.push_back(R::ResultSource::NewResultItemSource(
                std::make_shared<const R::DoubleResultItem>(R::ResultValue<double>::FromData(
                    "s" + std::to_string(i), Zelmora::Eventive<double>::From(x),
                    R::ResultSignal::NewUnknownResultSignal(),
                    R::ResultId::NewCustomResultId(std::nullopt)))));
        }
        // The stocks are integrated on demand: the model reads them all in
        // its stop time, so that every run does the same work with or
        // without renderers.
        Zelmora::EventiveModule::RunInStartTime(Zelmora::EventiveModule::Enqueue(
            run.Specs.StopTime, Zelmora::Eventive<Zelmora::Unit>([stocks](const Zelmora::Point& p) {
                double sum = 0;
                for (const auto& s : *stocks) sum += s(p);
                benchmark::DoNotOptimize(sum);
                return Zelmora::Unit{};
            })))(run);
        return R::ResultSetModule::Create(std::move(sources));
    });
}

// Reads what is posted and lets it go at once.
class MeasuringPanel final : public P::IResultPanel {
public:
    void Post(P::PanelContent content) override {
        std::int64_t bytes = 0;
        for (const auto& c : content)
            if (const auto* box = std::get_if<P::ReadOnlyTextBox>(&c))
                bytes += std::int64_t(box->Text.size());
        postedBytes = bytes;
    }
    std::int64_t postedBytes = 0;
};

std::int32_t Processors() {
    return E::LogicalProcessorCount();
}

// The runs of every benchmark: 1, P, 10P and 1,000.
std::vector<std::int64_t> RunCounts() {
    const std::int64_t p = Processors();
    return {1, p, 10 * p, 1000};
}

// Mean seconds of one execution on one processor, by (runs, renderers).
std::map<std::pair<std::int64_t, bool>, double>& SingleProcessorSeconds() {
    static std::map<std::pair<std::int64_t, bool>, double> m;
    return m;
}

// An experiment of the chain over the runs, on the processors, with the
// table renderer posting to the panel when one is given.
struct ChainExperiment {
    ChainExperiment(std::int32_t runs, std::int32_t processors, std::shared_ptr<MeasuringPanel> panel)
        : experiment(std::make_shared<E::Experiment>()), model(ChainModel()) {
        experiment->SetSpecs(ChainSpecs());
        experiment->SetRunCount(runs);
        if (panel) {
            auto provider = std::make_shared<P::TablePanelProvider>(std::move(panel));
            provider->SetSeries(R::ResultTransformModule::FindByNames({"s0", "s1", "s2", "s3", "s4"}));
            providers.push_back(provider);
        }
        env.ProcessorCount = processors;
    }
    void Execute() const {
        E::ExperimentIterationModule::IterateRenderingAsync(experiment, model, providers, env).Run();
    }

    std::shared_ptr<E::Experiment> experiment;
    E::ExperimentProviderList<E::ExperimentWriter> providers;
    E::ExperimentEnvironment env;
    E::ExperimentModel model;
};

void BM_Experiment(benchmark::State& state) {
    const auto runs = std::int32_t(state.range(0));
    const bool onAll = state.range(1) != 0;
    const bool table = state.range(2) != 0;
    const std::int32_t processors = onAll ? Processors() : 1;
    const auto panel = std::make_shared<MeasuringPanel>();
    const ChainExperiment chain(runs, processors, table ? panel : nullptr);

    const bool measureMemory = state.range(3) != 0;
    // Counting is switched on only where memory is measured: the shared
    // counters would otherwise serialise the runs' allocations.
    if (measureMemory) Bench::TrackAllocations(Bench::AllocationTracking::Bytes);
    double seconds = 0;
    std::int64_t peakPerRun = 0;
    std::int64_t heldPerRun = 0;
    const auto kept = [] { return std::int64_t(Zelmora::Detail::RunBuffers::KeptBytesOfAllThreads()); };
    for (auto _ : state) {
        const std::int64_t keptBefore = kept();
        const std::int64_t before = Bench::LiveBytes();
        Bench::ResetPeakBytes(before);
        const auto start = std::chrono::steady_clock::now();
        chain.Execute();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakPerRun = (Bench::PeakBytes() - before) / runs;
        heldPerRun = (Bench::LiveBytes() - before - (kept() - keptBefore)) / runs;
    }
    Bench::TrackAllocations(Bench::AllocationTracking::Off);
    const double mean = seconds / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * runs);
    state.counters["processors"] = processors;
    auto& single = SingleProcessorSeconds();
    if (measureMemory) {
        state.counters["csv_bytes_per_run"] = double(panel->postedBytes) / runs;
        state.counters["peak_heap_bytes_per_run"] = double(peakPerRun);
        state.counters["held_heap_bytes_per_run"] = double(heldPerRun);
        state.counters["kept_by_threads_bytes"] = double(kept());
        return;
    }
    if (!onAll) single[{runs, table}] = mean;
    if (onAll && single.count({runs, table}))
        state.counters["speedup"] = single[{runs, table}] / mean;
}

// The same runs without the execution's chunks and renderers: every run
// builds the model and runs it to its stop time, spread by parallel_for.
Zelmora::Simulation<Zelmora::Unit> BoundRun() {
    return Zelmora::Simulation<Zelmora::Unit>([model = ChainModel()](const Zelmora::Run& r) {
        const auto results = model(r);
        Zelmora::EventiveModule::RunInStopTime(Zelmora::EventiveWorkflow::eventive.Zero())(r);
        benchmark::DoNotOptimize(results);
        return Zelmora::Unit{};
    });
}

void RunBound(std::int32_t runs, const Zelmora::Simulation<Zelmora::Unit>& run) {
    const Zelmora::Specs specs = ChainSpecs();
    tbb::parallel_for(std::int32_t(0), runs, [&](std::int32_t i) {
        Zelmora::SimulationModule::RunBySeriesIndex(runs, i, specs, run);
    });
}

void BM_ParallelForBound(benchmark::State& state) {
    const auto runs = std::int32_t(state.range(0));
    const Zelmora::Simulation<Zelmora::Unit> run = BoundRun();
    for (auto _ : state) RunBound(runs, run);
    state.SetItemsProcessed(state.iterations() * runs);
}

benchmark::internal::Benchmark* Rows(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// For every number of runs: the experiment on one and on all processors,
// without and with the table renderer, then the bound over the same runs;
// the memory of the table renderer last, measured apart (counting slows the
// allocations down).
void RegisterRows() {
    const std::vector<std::string> experimentArgs{"runs", "all_processors", "table", "memory"};
    for (const std::int64_t runs : RunCounts()) {
        for (const int table : {0, 1})
            for (const int onAll : {0, 1})
                Rows(benchmark::RegisterBenchmark("BM_Experiment", BM_Experiment))
                    ->Args({runs, onAll, table, 0})
                    ->ArgNames(experimentArgs);
        Rows(benchmark::RegisterBenchmark("BM_ParallelForBound", BM_ParallelForBound))
            ->Arg(runs)
            ->ArgNames({"runs"});
    }
    for (const std::int64_t runs : RunCounts())
        Rows(benchmark::RegisterBenchmark("BM_Experiment", BM_Experiment))
            ->Args({runs, 1, 1, 1})
            ->ArgNames(experimentArgs);
}

// One experiment with the table renderer on all processors and one bound,
// over 10P runs each: the pool's threads exist, the heap has raised its
// thresholds and the threads keep their storage, before any row is timed.
void WarmUp() {
    const std::int32_t runs = 10 * Processors();
    ChainExperiment(runs, Processors(), std::make_shared<MeasuringPanel>()).Execute();
    RunBound(runs, BoundRun());
}

// Prints the usual table, then the rate of every experiment on all
// processors as a ratio of the bound's over the same runs.
class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::int64_t runs : RunCounts()) {
            const std::string r = "runs:" + std::to_string(runs);
            const auto bound = RatesByArgs().find(r + "/real_time");
            if (bound == RatesByArgs().end()) continue;
            const double b = Rate(bound->second, "BM_ParallelForBound");
            for (const int table : {0, 1}) {
                const auto e = RatesByArgs().find(r + "/all_processors:1/table:" + std::to_string(table) +
                                                  "/memory:0/real_time");
                if (e == RatesByArgs().end()) continue;
                const double x = Rate(e->second, "BM_Experiment");
                std::printf("%lld runs, table %d: experiment %.4g runs/s, parallel_for %.4g; ratio %.2f\n",
                            static_cast<long long>(runs), table, x, b, x / b);
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Off);
    RegisterRows();
    WarmUp();
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
