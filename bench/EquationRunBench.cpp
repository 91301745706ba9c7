// The chain of N stocks written as equations,
//     k = 2.0,  s1 = integ (1.0 - s1 / k, 1.0),  si = integ (s(i-1) / k - si / k, 1.0),
// run by the interpreter translator over 1,000 steps, every stock read at
// every integration time, beside a plain C++ loop of the same chain with the
// same arithmetic in the same program.  The run and the loop must end with
// the same values, bit for bit.
//
// Args: stocks, phases (1 Euler, 4 Runge-Kutta 4).
// RunPlanned / RunLazy: one run by the flat plan / by the lazy memoised
//     translation of every unit (items: stock-steps).
// PlainLoop: the same equations by hand (items: stock-steps).
// Plan: Translate's walk of the domain (items: stocks).
// PlanAlternating: Plan at 100 and at 1000 in turns in one benchmark
//     (items: stocks of both).
// Translate: Translate and one run that translates every unit and builds
//     the result set, reading nothing (items: stocks).
// RunStart: only that run, of a model translated once (items: stocks); what
//     RunPlanned and RunLazy spend before their first step.
//
// The closing lines give each run's rate as a ratio of the plain loop's,
// the cost per stock-step against that at N = 100, and the translation's
// cost against that at the next smaller N.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "lang/application/CompTranslator.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/SyntacticCompiler.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace A = Corvanta::Lang::Application;
namespace C = Corvanta::Lang::Computations;
namespace E = Corvanta::Lang::Exprs;
namespace Z = ::Simulation::Zelmora;
namespace R = ::Simulation::Zelmora::Results;
using A::CompTranslator::Evaluation;

constexpr std::int32_t kSteps = 1000;
constexpr double kStep = 0.125;  // exact in binary: the grid has exactly kSteps steps
constexpr double kRate = 2.0;
constexpr double kInit = 1.0;

Z::Specs SpecsOf(std::int64_t phases) {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = kSteps * kStep;
    s.DT = kStep;
    s.Method = phases == 4 ? Z::Method::RungeKutta4 : Z::Method::Euler;
    return s;
}

std::string Name(std::int64_t i) {
    return "s" + std::to_string(i);
}

std::vector<std::pair<std::string, std::string>> Equations(std::int64_t n) {
    std::vector<std::pair<std::string, std::string>> eqs{{"k", "2.0"},
                                                         {"s1", "integ (1.0 - s1 / k, 1.0)"}};
    for (std::int64_t i = 2; i <= n; ++i)
        eqs.emplace_back(Name(i), "integ (" + Name(i - 1) + " / k - " + Name(i) + " / k, 1.0)");
    return eqs;
}

struct Model {
    explicit Model(std::int64_t n) : system(std::make_shared<E::ExprFactory>()) {
        C::CompSystems::Initialize(system);
        C::SimpleSpace& root = system.RootDomain().Space();
        const Corvanta::Lang::Syntacsis::SyntacticParser parser;
        const Corvanta::Lang::Terms::SyntacticCompiler compiler;
        for (const auto& [name, text] : Equations(n)) {
            C::CompUnit* u = root.Units().Resolve(name);
            u->SetCounter(1);
            const auto tree = parser.ParseExpression(text);
            u->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, compiler.CompileExpr(*tree)));
        }
    }
    C::CompSystem system;
};

// The plain loops' code is placed the same way in every build (see
// StockChainBench).
#if defined(__clang__)
#define LOOPS_ALIGNED
#else
#define LOOPS_ALIGNED gnu::optimize("align-loops=64"),
#endif

[[gnu::noinline, gnu::aligned(64)]] void Derivatives(const std::vector<double>& y,
                                                     std::vector<double>& d) {
    d[0] = 1.0 - y[0] / kRate;
    for (std::size_t i = 1; i < y.size(); ++i) d[i] = y[i - 1] / kRate - y[i] / kRate;
}

[[LOOPS_ALIGNED gnu::noinline, gnu::aligned(64)]] std::vector<double> PlainChain(
    std::int64_t n, const Z::Specs& specs) {
    const auto size = static_cast<std::size_t>(n);
    const double dt = specs.DT;
    std::vector<double> y(size, kInit), stage(size), k1(size), k2(size), k3(size), k4(size);
    for (std::int32_t step = 0; step < kSteps; ++step) {
        if (specs.Method == Z::Method::Euler) {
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

// One run of the translated chain that reads every stock at every
// integration time, upstream first; gives the stocks' last values.
std::vector<double> RunChain(const A::ModelSimulation& model, std::int64_t n,
                             const Z::Specs& specs) {
    return Z::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Z::Simulation<std::vector<double>>([&model, n](const Z::Run& r) {
            const R::ResultSetPtr set = model(r);
            std::vector<Z::Eventive<double>> stocks(static_cast<std::size_t>(n));
            for (const R::ResultSource& s : set->Sources()) {
                if (!s.IsResultItemSource()) continue;
                const std::string name = s.Item()->Name();
                // The stocks themselves, not their initial values ("s1.(init)").
                if (name.size() < 2 || name[0] != 's' ||
                    name.find_first_not_of("0123456789", 1) != std::string::npos)
                    continue;
                stocks[std::stoul(name.substr(1)) - 1] = s.Item()->GetDoubleValue()->Data();
            }
            for (const Z::Point& p : r.IntegPoints())
                for (const auto& s : stocks) benchmark::DoNotOptimize(s(p));
            std::vector<double> last;
            const Z::Point stop = r.IntegStopPoint();
            for (const auto& s : stocks) last.push_back(s(stop));
            return last;
        }));
}

void SetItems(benchmark::State& state, std::int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["ns/item"] = benchmark::Counter(
        double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Run(benchmark::State& state, Evaluation evaluation) {
    const std::int64_t n = state.range(0);
    const Z::Specs specs = SpecsOf(state.range(1));
    Model m(n);
    const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain(), evaluation);
    std::vector<double> last;
    for (auto _ : state) last = RunChain(model, n, specs);
    SetItems(state, n * (kSteps + 1));
    if (last != PlainChain(n, specs)) state.SkipWithError("the run and the plain loop disagree");
}

void BM_RunPlanned(benchmark::State& state) { Run(state, Evaluation::Planned); }
void BM_RunLazy(benchmark::State& state) { Run(state, Evaluation::Lazy); }

void BM_PlainLoop(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const Z::Specs specs = SpecsOf(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(PlainChain(n, specs));
    SetItems(state, n * (kSteps + 1));
}

void BM_Plan(benchmark::State& state) {
    Model m(state.range(0));
    for (auto _ : state) {
        const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
        benchmark::DoNotOptimize(model);
    }
    SetItems(state, state.range(0));
}

// Translate's walk at N = 100 ten times and at N = 1,000 once, one after
// the other in every iteration (in turns which goes first), each timed
// apart: the same stocks at both sizes, under the same load of the machine,
// which moves the two when they run apart.
void BM_PlanAlternating(benchmark::State& state) {
    Model small(100), large(1000);
    double ns[2] = {0, 0};
    bool smallFirst = true;
    const auto translate = [](Model& m, int times) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i) {
            const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
            benchmark::DoNotOptimize(model);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
            .count();
    };
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == smallFirst)
                ns[0] += translate(small, 10);
            else
                ns[1] += translate(large, 1);
        }
        smallFirst = !smallFirst;
    }
    SetItems(state, 2000);
    const double stocks = 1000.0 * double(state.iterations());
    state.counters["at100"] = ns[0] / stocks;
    state.counters["at1000"] = ns[1] / stocks;
}

void Translate(benchmark::State& state, Evaluation evaluation) {
    Model m(state.range(0));
    Z::Specs specs = SpecsOf(1);
    specs.StopTime = kStep;
    std::size_t sources = 0;
    for (auto _ : state) {
        const A::ModelSimulation model =
            A::CompTranslator::Translate(m.system.RootDomain(), evaluation);
        sources = Z::SimulationModule::RunBySeriesIndex(1, 0, specs, model)->Sources().size();
        benchmark::DoNotOptimize(sources);
    }
    if (sources < static_cast<std::size_t>(state.range(0))) state.SkipWithError("missing results");
    SetItems(state, state.range(0));
}

void BM_TranslatePlanned(benchmark::State& state) { Translate(state, Evaluation::Planned); }

void BM_RunStart(benchmark::State& state) {
    Model m(state.range(0));
    const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
    Z::Specs specs = SpecsOf(1);
    specs.StopTime = kStep;
    std::size_t sources = 0;
    for (auto _ : state) {
        sources = Z::SimulationModule::RunBySeriesIndex(1, 0, specs, model)->Sources().size();
        benchmark::DoNotOptimize(sources);
    }
    SetItems(state, state.range(0));
    state.counters["results/stock"] = double(sources) / double(state.range(0));
}
void BM_TranslateLazy(benchmark::State& state) { Translate(state, Evaluation::Lazy); }

void RunArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {100, 1000, 10000})
        for (std::int64_t phases : {1, 4}) b->Args({n, phases});
    b->Unit(benchmark::kMillisecond);
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {100, 1000, 10000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainLoop)->Apply(RunArgs);
BENCHMARK(BM_RunPlanned)->Apply(RunArgs);
BENCHMARK(BM_RunLazy)->Apply(RunArgs);
BENCHMARK(BM_Plan)->Apply(SizeArgs);
BENCHMARK(BM_PlanAlternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslatePlanned)->Apply(SizeArgs);
BENCHMARK(BM_TranslateLazy)->Apply(SizeArgs);
BENCHMARK(BM_RunStart)->Apply(SizeArgs);

// The heap that the model of n stocks holds, and with its plan.  Whether
// that fits in what this machine keeps near (bench_MemoryLatencyBench) sets
// how many of the plan step's reads wait for memory.
std::pair<double, double> ModelMegabytes(std::int64_t n) {
    Bench::HeapHeld held;
    Model m(n);
    const double model = held.Megabytes();
    const A::ModelSimulation planned = A::CompTranslator::Translate(m.system.RootDomain());
    return {model, held.Megabytes()};
}

class RatioReporter : public Bench::RateReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        RateReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_name.function_name != "BM_PlanAlternating" || run.error_occurred) continue;
            // The median of repetitions, as the rates keep; else the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const auto at = [&run](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? NAN : double(it->second);
            };
            alternating_ = {at("at100"), at("at1000")};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const Rates& rates = RatesByArgs();
        for (const char* name : {"BM_RunPlanned", "BM_RunLazy"})
            for (const char* phases : {"1", "4"}) {
                const auto at = [&](const char* n, const char* b) {
                    const auto it = rates.find(std::string(n) + "/" + phases);
                    return it == rates.end() ? NAN : Rate(it->second, b);
                };
                for (const char* n : {"100", "1000", "10000"}) {
                    const double run = at(n, name), plain = at(n, "BM_PlainLoop");
                    // The run's start per stock, spread over its stock-steps.
                    const auto start = rates.find(n);
                    const double startNs =
                        start == rates.end() ? NAN : 1e9 / Rate(start->second, "BM_RunStart") /
                                                         (kSteps + 1);
                    if (run == run && plain == plain)
                        std::printf("%s stocks %s phases %s: %.1f ns per stock-step, plain loop "
                                    "%.2f ns; ratio %.4f; cost against N = 100: %.2fx; the run's "
                                    "start (measured apart) %.1f ns of it\n",
                                    name + 3, n, phases, 1e9 / run, 1e9 / plain, run / plain,
                                    at("100", name) / run, startNs);
                }
            }
        for (const char* name : {"BM_Plan", "BM_TranslatePlanned", "BM_TranslateLazy"}) {
            const auto at = [&](const char* n) {
                const auto it = rates.find(n);
                return it == rates.end() ? NAN : Rate(it->second, name);
            };
            std::printf("%s: per stock %.0f / %.0f / %.0f ns at 100 / 1000 / 10000; total at 1000 "
                        "over 100: %.1fx, at 10000 over 1000: %.1fx\n",
                        name + 3, 1e9 / at("100"), 1e9 / at("1000"), 1e9 / at("10000"),
                        10 * at("100") / at("1000"), 10 * at("1000") / at("10000"));
        }
        if (alternating_.first == alternating_.first)
            std::printf("Plan translated alternately at 100 and 1000: per stock %.0f / %.0f ns; "
                        "total at 1000 over 100: %.1fx\n",
                        alternating_.first, alternating_.second,
                        10 * alternating_.second / alternating_.first);
        for (const std::int64_t n : {100, 1000}) {
            const auto [model, planned] = ModelMegabytes(n);
            std::printf("heap held by the model of %lld stocks: %.1f MB, with its plan %.1f MB\n",
                        static_cast<long long>(n), model, planned);
        }
    }

private:
    // Nanoseconds per stock at 100 and at 1000 of the alternating plan.
    std::pair<double, double> alternating_{NAN, NAN};
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Count);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
