// Prioritize and Move on a stock's flow list of 100 and of 1,000 flows, and
// in the same run a stable sort of as many integers as the n log n baseline.
// Rates are flows per second; the closing line gives, for each, the rate at
// 1,000 over the rate at 100: at least 1 / 1.5 (log 1000 / log 100) when the
// operation grows at most as n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "basis/names/NamePath.h"
#include "bench/support/BenchSupport.h"
#include "controls/sfm/FlowParameterChannel.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta;
using namespace Corvanta::SFM;

class Stock final : public IFlowStock {
public:
    bool IsInteractive() const override { return true; }
    bool AreFlowsRegistered() const override { return true; }
    void StartAction(const std::string&, bool) override {}
    void CompleteAction() override {}
    void InvalidateEquation() override {}
};

class End final : public FlowParameter {
public:
    explicit End(int i) : name_(Names::NamePath::FromString("flow" + std::to_string(i))) {}
    NamePathPtr ParameterName() const override { return name_; }
    INamed* ParameterTarget() const override { return nullptr; }
    IFlowParentParameter* ParameterParent() const override { return nullptr; }

private:
    NamePathPtr name_;
};

struct Fixture {
    explicit Fixture(int n) : channel(stock) {
        for (int i = 0; i < n; ++i) channel.Add(FlowParameterType::Inflow, std::make_shared<End>(i));
    }
    FlowParameterList& List() { return channel.Inflows(); }
    // Spread priorities, raised from the back so that nothing moves.
    void Spread() {
        for (int i = List().Count() - 1; i >= 0; --i) List().FlowAt(i).SetParameterPriority(5 * (i + 1));
    }
    Stock stock;
    FlowParameterChannel channel;
};

void BM_Prioritize(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    for (auto _ : state) {
        state.PauseTiming();
        f.Spread();
        state.ResumeTiming();
        f.List().Prioritize();
    }
    if (f.List().FlowAt(n - 1).ParameterPriority() != n) state.SkipWithError("not renumbered");
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Move(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    for (auto _ : state) f.List().Move(0, n - 1);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StableSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> given(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) given[static_cast<std::size_t>(i)] = (i * 7919) % n;
    for (auto _ : state) {
        std::vector<int> v = given;
        std::stable_sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Prioritize)->Arg(100)->Arg(1000);
BENCHMARK(BM_Move)->Arg(100)->Arg(1000);
BENCHMARK(BM_StableSort)->Arg(100)->Arg(1000);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [&](const char* args, const char* name) { return RateAt(args, name); };
        std::printf("rate at 1,000 over rate at 100 (n log n bound 0.667): Prioritize %.3f, "
                    "Move %.3f, stable sort %.3f\n",
                    at("1000", "BM_Prioritize") / at("100", "BM_Prioritize"),
                    at("1000", "BM_Move") / at("100", "BM_Move"),
                    at("1000", "BM_StableSort") / at("100", "BM_StableSort"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
