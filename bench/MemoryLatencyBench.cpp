// What one dependent load costs on this machine as the memory a walk reads
// grows: a random cycle through lines of 64 bytes, each line naming the
// next, over working sets of 1 to 64 MB.  The diagram and plan benchmarks
// compare a graph of n nodes with one of 10 n; when the small one fits in
// the part of the last-level cache that the process gets and the large one
// does not, the large one pays this step in every line it misses.
//
// Baseline: the walk over 1 MB, which the last-level cache of any current
// machine holds.
// The closing lines give each size's cost per load as a ratio of it, and
// the largest size that still costs at most twice as much.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"

namespace {

namespace Bench = Corvanta::Bench;

struct alignas(64) Line {
    std::uint32_t next;
};
static_assert(sizeof(Line) == 64);

// One cycle through every line, in a random order: no stride for a
// prefetcher to follow, and each load waits for the one before.
std::vector<Line> Cycle(std::size_t lines) {
    std::vector<std::uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin() + 1, order.end(), std::mt19937_64(42));
    std::vector<Line> cycle(lines);
    for (std::size_t i = 0; i < lines; ++i)
        cycle[order[i]].next = order[(i + 1) % lines];
    return cycle;
}

constexpr std::int64_t kLoads = 1 << 20;

void BM_DependentLoad(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / sizeof(Line);
    const std::vector<Line> cycle = Cycle(lines);
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < lines; ++i) at = cycle[at].next;  // in the caches it fits
    for (auto _ : state) {
        for (std::int64_t i = 0; i < kLoads; ++i) at = cycle[at].next;
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations() * kLoads);
}

constexpr int kMegabytes[] = {1, 2, 3, 4, 5, 6, 8, 12, 16, 32, 64};

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double base = NanosecondsPerItem("1", "BM_DependentLoad");
        // The sizes up to the first that costs more than twice the baseline.
        int within = 0;
        bool stepped = false;
        for (const int mb : kMegabytes) {
            const double ns = NanosecondsPerItem(std::to_string(mb), "BM_DependentLoad");
            if (ns == 0) continue;
            std::printf("a dependent load over %d MB: %.1f ns, %.2fx that over 1 MB\n", mb, ns,
                        ns / base);
            stepped = stepped || ns > 2 * base;
            if (!stepped) within = mb;
        }
        std::printf("largest working set within 2x of the 1 MB load: %d MB\n", within);
    }
};

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int mb : kMegabytes) b->Arg(mb);
}
BENCHMARK(BM_DependentLoad)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
