// Equation-written chains of 100, 1,000 and 10,000 stocks,
//     k = 2.0,  s1 = integ (1.0 - s1 / k, 1.0),  si = integ (s(i-1) / k - si / k, 1.0),
// from their texts to their runs, beside the same chain built directly from
// the kernel in the same program.
//
// CompileResolve: parse and compile every equation and set it into a fresh
//                 system, which resolves and places the unit (items: equations).
// Translate:      Translate's walk of the domain into its plan, then one run
//                 that translates every unit and builds the result set
//                 (items: stocks).
// RunInterpreted: one run by RK4 over 200 steps that reads every stock at every
//                 integration time, upstream first (items: stock-steps).
// RunKernel:      the same run over the chain of kernel integrals.
//
// The counters ns/item stay flat as the chain grows when the cost is linear
// in the size of the model; the closing lines give the interpreter's run rate
// as a ratio of the kernel's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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
#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace A = Corvanta::Lang::Application;
namespace C = Corvanta::Lang::Computations;
namespace E = Corvanta::Lang::Exprs;
namespace Z = ::Simulation::Zelmora;
namespace R = ::Simulation::Zelmora::Results;

constexpr std::int32_t kSteps = 200;

Z::Specs RK4() {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = 20;
    s.DT = 0.1;
    s.Method = Z::Method::RungeKutta4;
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

// A model system with the chain's equations.
struct Model {
    explicit Model(const std::vector<std::pair<std::string, std::string>>& equations)
        : system(std::make_shared<E::ExprFactory>()) {
        C::CompSystems::Initialize(system);
        C::SimpleSpace& root = system.RootDomain().Space();
        const Corvanta::Lang::Syntacsis::SyntacticParser parser;
        const Corvanta::Lang::Terms::SyntacticCompiler compiler;
        for (const auto& [name, text] : equations) {
            C::CompUnit* u = root.Units().Resolve(name);
            u->SetCounter(1);
            const auto tree = parser.ParseExpression(text);
            u->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, compiler.CompileExpr(*tree)));
        }
    }
    C::CompSystem system;
};

void SetItems(benchmark::State& state, std::int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["ns/item"] = benchmark::Counter(
        double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CompileResolve(benchmark::State& state) {
    const auto equations = Equations(state.range(0));
    std::int64_t resolved = 0;
    for (auto _ : state) {
        Model m(equations);
        resolved = m.system.RootDomain().ResolvedCount();
        benchmark::DoNotOptimize(resolved);
    }
    if (resolved < state.range(0)) state.SkipWithError("the chain did not resolve");
    SetItems(state, static_cast<std::int64_t>(equations.size()));
}

void BM_Plan(benchmark::State& state) {
    Model m(Equations(state.range(0)));
    for (auto _ : state) {
        const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
        benchmark::DoNotOptimize(model);
    }
    SetItems(state, state.range(0));
    state.counters["units"] = double(m.system.Units().Count());
}

void BM_Translate(benchmark::State& state) {
    Model m(Equations(state.range(0)));
    std::size_t sources = 0;
    for (auto _ : state) {
        const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
        const auto set = Z::SimulationModule::RunBySeriesIndex(1, 0, RK4(), model);
        sources = set->Sources().size();
        benchmark::DoNotOptimize(sources);
    }
    if (sources < static_cast<std::size_t>(state.range(0))) state.SkipWithError("missing results");
    SetItems(state, state.range(0));
}

// Every stock at every integration time, upstream first, so that no read
// goes deeper than one stage of the chain.
double ReadAll(const Z::Run& r, const std::vector<Z::Eventive<double>>& stocks) {
    double last = 0;
    for (const Z::Point& p : r.IntegPoints())
        for (const auto& s : stocks) last = s(p);
    return last;
}

// Runs the chain of n stocks by RK4 once per iteration; items are stock-steps.
void RunSteps(benchmark::State& state, const Z::Simulation<double>& run, std::int64_t n) {
    double last = 0;
    for (auto _ : state) {
        last = Z::SimulationModule::RunBySeriesIndex(1, 0, RK4(), run);
        benchmark::DoNotOptimize(last);
    }
    if (!(last > 0.0)) state.SkipWithError("no value");
    SetItems(state, n * (kSteps + 1));
}

void BM_RunInterpreted(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    Model m(Equations(n));
    const A::ModelSimulation model = A::CompTranslator::Translate(m.system.RootDomain());
    const Z::Simulation<double> run([model, n](const Z::Run& r) {
        const R::ResultSetPtr set = model(r);
        std::vector<Z::Eventive<double>> stocks(static_cast<std::size_t>(n));
        for (const R::ResultSource& s : set->Sources()) {
            if (!s.IsResultItemSource()) continue;
            const std::string name = s.Item()->Name();
            if (name.size() < 2 || name[0] != 's' || name[1] < '0' || name[1] > '9') continue;
            stocks[std::stoul(name.substr(1)) - 1] = s.Item()->GetDoubleValue()->Data();
        }
        return ReadAll(r, stocks);
    });
    RunSteps(state, run, n);
}

void BM_RunKernel(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const Z::Simulation<double> run([n](const Z::Run& r) {
        // The derivatives reach their stocks through this table, weakly.
        auto table =
            std::make_shared<std::vector<Z::Dynamics<double>>>(static_cast<std::size_t>(n));
        std::weak_ptr<std::vector<Z::Dynamics<double>>> weak = table;
        const Z::Dynamics<double> k = Z::Dynamics<double>::From(2.0);
        const auto stock = [weak](std::int64_t i) {
            return Z::Dynamics<double>([weak, i](const Z::Point& p) {
                return (*weak.lock())[static_cast<std::size_t>(i)](p);
            });
        };
        for (std::int64_t i = 0; i < n; ++i) {
            Z::SD::LazyDynamics derivative;
            if (i == 0)
                derivative = [self = stock(0), k] {
                    return Z::Dynamics<double>::From(1.0) - self / k;
                };
            else
                derivative = [in = stock(i - 1), self = stock(i), k] { return in / k - self / k; };
            (*table)[static_cast<std::size_t>(i)] =
                Z::SD::Integ(std::move(derivative), Z::Dynamics<double>::From(1.0));
        }
        std::vector<Z::Eventive<double>> stocks;
        for (const auto& s : *table) stocks.push_back(Z::Eventive<double>::From(s));
        return ReadAll(r, stocks);
    });
    RunSteps(state, run, n);
}

void ChainArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {100, 1000, 10000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CompileResolve)->Apply(ChainArgs);
BENCHMARK(BM_Plan)->Apply(ChainArgs);
BENCHMARK(BM_Translate)->Apply(ChainArgs);
BENCHMARK(BM_RunInterpreted)->Apply(ChainArgs);
BENCHMARK(BM_RunKernel)->Apply(ChainArgs);

// Prints the usual table, then the interpreter's run rate (stock-steps per
// second) as a ratio of the kernel's.
class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : RatesByArgs()) {
            const double interpreted = Rate(rates, "BM_RunInterpreted");
            const double kernel = Rate(rates, "BM_RunKernel");
            if (interpreted == interpreted && kernel == kernel)
                std::printf(
                    "stocks /%s: interpreted %.3g stock-steps/s (%.1f ns), kernel %.3g (%.1f ns); "
                    "ratio %.4f\n",
                    args.c_str(), interpreted, 1e9 / interpreted, kernel, 1e9 / kernel,
                    interpreted / kernel);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Count);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
