// The storage's delay chain under a long waiting line: N waiting requests
// of 2 to 9 units in transact order, and one request of 1 unit at the back.
// Each pass gives back one unit, so only the small request at the back fits:
// the first-fit search takes it out and it waits again at the back.  The
// chain's search (a treap that knows the smallest request of every subtree)
// is set beside the scan in chain order that a plain ordered storage makes
// (what a delete-by-predicate on the transact storage does).  The chain
// benchmark also counts heap allocations per waiting request.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora.Blocks/FirstFitChain.h"
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"

namespace {

using Corvanta::Bench::Allocations;
using Simulation::Zelmora::Blocks::Detail::FirstFitChain;

struct Request {
    std::int32_t priority;
    std::int32_t amount;
};

std::vector<Request> Line(std::int64_t n) {
    std::mt19937 random(11);
    std::vector<Request> line;
    for (std::int64_t i = 0; i < n; ++i)
        line.push_back(
            {static_cast<std::int32_t>(random() % 8), 2 + static_cast<std::int32_t>(random() % 8)});
    return line;
}

void BM_DelayChainFirstFit(benchmark::State& state) {
    FirstFitChain<std::int64_t> chain;
    std::int64_t id = 0;
    for (const Request& r : Line(state.range(0))) chain.Enqueue(r.priority, r.amount, id++);
    chain.Enqueue(-1, 1, id++);
    const std::uint64_t before = Allocations();
    std::int64_t passes = 0;
    for (auto _ : state) {
        auto item = chain.RemoveFirstFit(1);
        benchmark::DoNotOptimize(item);
        chain.Enqueue(-1, 1, *item);
        ++passes;
    }
    state.counters["allocs/request"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(passes);
}
BENCHMARK(BM_DelayChainFirstFit)->RangeMultiplier(8)->Range(64, 262144);

void BM_OrderedScanFirstFit(benchmark::State& state) {
    // The transact storage's container: minus the priority as the key.
    std::multimap<double, Request> chain;
    for (const Request& r : Line(state.range(0))) chain.emplace(-r.priority, r);
    chain.emplace(1.0, Request{-1, 1});
    for (auto _ : state) {
        auto it = chain.begin();
        while (it != chain.end() && it->second.amount > 1) ++it;
        Request r = it->second;
        chain.erase(it);
        chain.emplace(1.0, r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_OrderedScanFirstFit)->RangeMultiplier(8)->Range(64, 262144);

// Enqueue and dequeue on the transact storage: one tree node per item.
void BM_TransactStorage(benchmark::State& state) {
    auto storage =
        Simulation::Zelmora::Blocks::TransactQueueStrategyModule::FCFS().NewStorage<std::int64_t>();
    std::mt19937 random(3);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        storage->EnqueueNow(static_cast<double>(random() % 8), i);
    const std::uint64_t before = Allocations();
    std::int64_t passes = 0;
    for (auto _ : state) {
        std::int64_t x = storage->DequeueNow();
        storage->EnqueueNow(static_cast<double>(x % 8), x);
        ++passes;
    }
    state.counters["allocs/item"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(passes);
}
BENCHMARK(BM_TransactStorage)->RangeMultiplier(8)->Range(64, 262144);

}  // namespace

int main(int argc, char** argv) {
    benchmark::ConsoleReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
