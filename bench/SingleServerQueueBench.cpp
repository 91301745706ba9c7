// The single-server queue of blocks (generate, queue, seize, depart,
// advance, release, terminate) for a million transacts, beside a
// hand-written two-event simulation (arrival and departure events on a
// plain binary heap) and Lindley's recursion, all three on the same
// exponential inter-arrival (mean 1) and service (mean 0.5) times in the
// same run.  Reported: transacts per second of each, the two ratios, the
// mean waits (equal up to rounding), the heap allocations per transact of
// the block model, and its live heap allocations after a tenth of the
// transacts and at the end of arrivals, which stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Stream.h"

namespace {

namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
using B::BlockComposition::operator>>;
using T = B::Transact<double>;

constexpr std::int32_t N = 1000000;

// Entry i belongs to the i-th transact: gaps[i] is the time since the previous arrival (since time
// 0 for the first) and services[i] its service time. The three models agree only because each
// takes both lists in order of arrival.
struct Times {
    std::vector<double> gaps;
    std::vector<double> services;
};

Times Draw() {
    std::mt19937_64 g(20241);
    // The arguments are rates, so the means are 1 and 0.5 and the server is busy about half the
    // time. Queueing theory gives a mean wait of 0.5 / (2 - 1) = 0.5 for these rates, a handy
    // check on the reported waits.
    std::exponential_distribution<double> arrival(1.0), service(2.0);
    Times t;
    t.gaps.reserve(N);
    t.services.reserve(N);
    for (std::int32_t i = 0; i < N; ++i) {
        t.gaps.push_back(arrival(g));
        t.services.push_back(service(g));
    }
    return t;
}

struct BlockResult {
    double meanWait = 0;
    std::int64_t liveAtTenth = 0;
    std::int64_t liveAtEnd = 0;
};

BlockResult RunBlocks(const Times& times) {
    Z::Specs specs;
    specs.StartTime = 0;
    // A million gaps of mean 1 end near time 1e6, so this stop time leaves ample room for the last
    // transacts to finish.
    specs.StopTime = 1e12;
    specs.DT = 1e12;
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
    const Z::Point start{&run, &run.Specs, 0.0, 0, 0, -1};
    auto q = B::QueueModule::Create()(start);
    auto f = B::FacilityModule::Create<double>()(start);
    auto result = std::make_shared<BlockResult>();
    // The counters live on the heap so that copies of the lambdas share one position; a counter
    // captured by value would start again in each copy.
    auto nextGap = std::make_shared<std::size_t>(0);
    auto nextService = std::make_shared<std::size_t>(0);
    // A plain pointer, so the caller's times must outlive the run.
    const Times* data = &times;
    // Take ends the arrivals after N. The lambda indexes the gaps without a check and relies on
    // that limit.
    auto arrivals = Z::StreamModule::Take(
        N, Z::StreamModule::RandomArrival(
               Z::Parameter<std::pair<double, double>>([data, nextGap, result](const Z::Run&) {
                   const std::size_t i = (*nextGap)++;
                   // The two readings are 899,999 draws apart. If each transact left one
                   // allocation behind, the second would be higher by about that number.
                   if (i == N / 10) result->liveAtTenth = Corvanta::Bench::LiveAllocations();
                   if (i == N - 1) result->liveAtEnd = Corvanta::Bench::LiveAllocations();
                   return std::pair<double, double>(data->gaps[i], 0.0);
               })));
    // Service times are handed out as transacts enter this block. The facility is seized before
    // it, so they go out in the order of seizing, which has to be the order of arrival for the
    // waits to match the other models.
    auto advance = B::Detail::HoldBlock<double>([data, nextService](const T&, const Z::Point&) {
        return data->services[(*nextService)++];
    });
    // Depart comes straight after Seize, so the queue's wait time covers waiting for the facility
    // and leaves out the service.
    auto route = B::Blocks::Queue<double>(1, q) >> B::Blocks::Seize<double>(f) >>
                 B::Blocks::Depart<double>(1, q) >> advance >> B::Blocks::Release<double>(f) >>
                 B::BlockModule::Terminate<T>();
    Z::ProcModule::Run(
        B::GeneratorBlockModule::Run(route, B::GeneratorBlockModule::ByStream0(arrivals)))(start);
    run.EventQueue->Run(Z::Point{&run, &run.Specs, 1e12, 0, 1, -1}, true);
    // Read only after the event queue has run to the end, when the queue's statistics cover the
    // whole run.
    result->meanWait = q->WaitTime().Mean();
    return *result;
}

// Arrival and departure events on a binary heap, FCFS waiting line.
double RunTwoEvent(const Times& times) {
    struct Event {
        double time;
        bool arrival;
        // std::greater uses this operator to put the earliest event on top; the default order of
        // priority_queue would give the latest.
        bool operator>(const Event& e) const { return time > e.time; }
    };
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> heap;
    std::queue<double> waiting;  // arrival times
    bool busy = false;
    std::size_t nextGap = 0, nextService = 0;
    double sumWait = 0;
    heap.push({times.gaps[nextGap++], true});
    while (!heap.empty()) {
        const Event e = heap.top();
        heap.pop();
        if (e.arrival) {
            // Each arrival schedules the next one, so the heap holds at most two events: one
            // arrival and one departure.
            if (nextGap < times.gaps.size()) heap.push({e.time + times.gaps[nextGap++], true});
            if (!busy) {
                busy = true;
                // The server is free, so service starts at once and this transact adds nothing to
                // the sum of waits.
                heap.push({e.time + times.services[nextService++], false});
            } else {
                waiting.push(e.time);
            }
        } else if (!waiting.empty()) {
            // The departing transact frees the server for the longest waiting one: an arrival at
            // 3.0 taken up at 3.5 adds 0.5. The server stays busy throughout.
            sumWait += e.time - waiting.front();
            waiting.pop();
            heap.push({e.time + times.services[nextService++], false});
        } else {
            busy = false;
        }
    }
    // Divides by all transacts, including those that did not wait, as the recursion below does
    // too.
    return sumWait / static_cast<double>(times.gaps.size());
}

// W(n+1) = max(0, W(n) + S(n) - A(n+1)).
double RunLindley(const Times& times) {
    double w = 0, sum = 0;
    // Starts at 1 because the first transact finds an empty system and waits 0.
    for (std::size_t i = 1; i < times.gaps.size(); ++i) {
        // With a wait of 0.25, a service of 1.0 and a gap of 0.5, the next wait is 0.75; with a
        // gap of 2.0 the sum is -0.75, meaning the server stood idle, and the wait is 0.
        w = std::max(0.0, w + times.services[i - 1] - times.gaps[i]);
        sum += w;
    }
    return sum / static_cast<double>(times.gaps.size());
}

void BM_SingleServerQueue(benchmark::State& state) {
    // Drawn once before the loop, so random number generation is in none of the three timings.
    const Times times = Draw();
    using Clock = std::chrono::steady_clock;
    double blocks = 0, twoEvent = 0, lindley = 0;
    BlockResult r;
    double w2 = 0, w3 = 0;
    double allocationsPerTransact = 0;
    for (auto _ : state) {
        const std::uint64_t before = Corvanta::Bench::Allocations();
        auto t0 = Clock::now();
        r = RunBlocks(times);
        auto t1 = Clock::now();
        // Includes the allocations that set up the run and its blocks, spread over a million
        // transacts.
        allocationsPerTransact = static_cast<double>(Corvanta::Bench::Allocations() - before) / N;
        w2 = RunTwoEvent(times);
        auto t2 = Clock::now();
        w3 = RunLindley(times);
        auto t3 = Clock::now();
        // Uses the two sums so that the compiler cannot drop the calculations being timed.
        benchmark::DoNotOptimize(w2 + w3);
        blocks += std::chrono::duration<double>(t1 - t0).count();
        twoEvent += std::chrono::duration<double>(t2 - t1).count();
        lindley += std::chrono::duration<double>(t3 - t2).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["blocks_tx_per_s"] = N * runs / blocks;
    state.counters["two_event_tx_per_s"] = N * runs / twoEvent;
    state.counters["lindley_tx_per_s"] = N * runs / lindley;
    // A ratio of rates is the inverse ratio of times: 2 s for the blocks and 0.5 s for the
    // two-event model give 4, meaning the latter is four times as fast.
    state.counters["two_event_over_blocks"] = blocks / twoEvent;
    state.counters["lindley_over_blocks"] = blocks / lindley;
    state.counters["wait_blocks"] = r.meanWait;
    state.counters["wait_two_event"] = w2;
    state.counters["wait_lindley"] = w3;
    state.counters["live_allocs_at_tenth"] = static_cast<double>(r.liveAtTenth);
    state.counters["live_allocs_at_end"] = static_cast<double>(r.liveAtEnd);
    state.counters["blocks_allocs_per_tx"] = allocationsPerTransact;
}
// One iteration already handles a million transacts per model, so the count is fixed instead of
// left to the library.
BENCHMARK(BM_SingleServerQueue)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::ConsoleReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
