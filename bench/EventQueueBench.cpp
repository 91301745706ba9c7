// The hold model of the event queue: K pending events, each of which, when
// it runs, schedules itself again at its time plus a pre-drawn exponential
// gap.  The run's EventQueue is set beside a hand-written binary heap of
// (time, priority) with plain function pointers and beside
// std::priority_queue doing the same work; the closing lines give the
// EventQueue's rate as a ratio of theirs.  The EventQueue benchmark also
// counts heap allocations per event, which the common path must not make.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace {

using namespace Simulation::Zelmora;
using Corvanta::Bench::Allocations;

constexpr std::size_t GapCount = 1u << 16;
constexpr double EventsPerIteration = 1000.0;

const std::vector<double>& Gaps() {
    static const std::vector<double> gaps = [] {
        std::mt19937_64 rng(2024);
        std::exponential_distribution<double> exp(1.0);
        std::vector<double> g(GapCount);
        for (double& x : g) x = exp(rng);
        return g;
    }();
    return gaps;
}

// ---- the run's EventQueue -------------------------------------------------

struct HoldContext {
    EventQueue* queue;
    const double* gaps;
    std::size_t next = 0;
    std::uint64_t events = 0;
};

struct Hold {
    HoldContext* ctx;
    void operator()(const Point& p) const {
        ++ctx->events;
        const double gap = ctx->gaps[ctx->next++ & (GapCount - 1)];
        ctx->queue->Enqueue(p.Time + gap, 0, Hold{ctx});
    }
};

void BM_EventQueue(benchmark::State& state) {
    const auto k = static_cast<std::size_t>(state.range(0));
    Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 1e9;  // far beyond the events run, within the iteration limit
    specs.DT = 1;
    specs.GeneratorType = GeneratorType::NewSimpleGeneratorWithSeed(1);
    Run run(specs, 0, 1, std::make_unique<EventQueue>(0.0), UniqueIdGenerator::Next(),
            Generator::Create(specs.GeneratorType));
    HoldContext ctx{run.EventQueue.get(), Gaps().data()};
    for (std::size_t i = 0; i < k; ++i)
        ctx.queue->Enqueue(ctx.gaps[ctx.next++ & (GapCount - 1)], 0, Hold{&ctx});
    const double window = EventsPerIteration / static_cast<double>(k);
    double until = 0;
    // Warm up so that the arrays have grown and the heap has its steady shape.
    until += 4 * window;
    ctx.queue->Run(Point{&run, &run.Specs, until, 0, 0, -1}, false);

    const std::uint64_t events0 = ctx.events;
    const std::uint64_t allocs0 = Allocations();
    for (auto _ : state) {
        until += window;
        ctx.queue->Run(Point{&run, &run.Specs, until, 0, 0, -1}, false);
    }
    const auto events = ctx.events - events0;
    state.SetItemsProcessed(static_cast<std::int64_t>(events));
    state.counters["allocs/event"] =
        events ? static_cast<double>(Allocations() - allocs0) / static_cast<double>(events) : 0.0;
}

// ---- a hand-written binary heap with function pointers ---------------------

struct PlainEntry {
    double time;
    std::int32_t negatedPriority;
    void (*fn)(void*, double);
    void* arg;
};

inline bool Less(const PlainEntry& a, const PlainEntry& b) {
    return a.time < b.time || (a.time == b.time && a.negatedPriority < b.negatedPriority);
}

class PlainHeap {
public:
    bool Empty() const { return items_.empty(); }
    const PlainEntry& Top() const { return items_.front(); }
    void Push(PlainEntry e) {
        std::size_t i = items_.size();
        items_.push_back(e);
        while (i > 0) {
            std::size_t parent = (i - 1) / 2;
            if (!Less(e, items_[parent])) break;
            items_[i] = items_[parent];
            i = parent;
        }
        items_[i] = e;
    }
    void Pop() {
        PlainEntry last = items_.back();
        items_.pop_back();
        const std::size_t n = items_.size();
        if (n == 0) return;
        std::size_t i = 0;
        while (2 * i + 1 < n) {
            std::size_t c = 2 * i + 1;
            if (c + 1 < n && Less(items_[c + 1], items_[c])) ++c;
            if (!Less(items_[c], last)) break;
            items_[i] = items_[c];
            i = c;
        }
        items_[i] = last;
    }

private:
    std::vector<PlainEntry> items_;
};

template <class Heap>
struct PlainContext {
    Heap heap;
    const double* gaps;
    std::size_t next = 0;
    std::uint64_t events = 0;
    double now = 0;
};

template <class Heap>
void Push(Heap& heap, const PlainEntry& e) {
    if constexpr (requires { heap.Push(e); })
        heap.Push(e);
    else
        heap.push(e);
}

template <class Heap>
void PlainHold(void* arg, double time) {
    auto* ctx = static_cast<PlainContext<Heap>*>(arg);
    ++ctx->events;
    const double gap = ctx->gaps[ctx->next++ & (GapCount - 1)];
    Push(ctx->heap, PlainEntry{time + gap, 0, &PlainHold<Heap>, ctx});
}

// Runs the due events as the event queue does: the front is taken, the
// clock moves to it, and its function runs (and schedules the next one).
inline void RunUntil(PlainContext<PlainHeap>& ctx, double until) {
    while (!ctx.heap.Empty() && ctx.heap.Top().time < until) {
        const PlainEntry e = ctx.heap.Top();
        ctx.heap.Pop();
        ctx.now = e.time;
        e.fn(e.arg, e.time);
    }
}

struct Greater {
    bool operator()(const PlainEntry& a, const PlainEntry& b) const { return Less(b, a); }
};
using StdHeap = std::priority_queue<PlainEntry, std::vector<PlainEntry>, Greater>;

inline void RunUntil(PlainContext<StdHeap>& ctx, double until) {
    while (!ctx.heap.empty() && ctx.heap.top().time < until) {
        const PlainEntry e = ctx.heap.top();
        ctx.heap.pop();
        ctx.now = e.time;
        e.fn(e.arg, e.time);
    }
}

template <class Heap>
void BM_Plain(benchmark::State& state) {
    const auto k = static_cast<std::size_t>(state.range(0));
    PlainContext<Heap> ctx{};
    ctx.gaps = Gaps().data();
    for (std::size_t i = 0; i < k; ++i)
        Push(ctx.heap,
             PlainEntry{ctx.gaps[ctx.next++ & (GapCount - 1)], 0, &PlainHold<Heap>, &ctx});
    const double window = EventsPerIteration / static_cast<double>(k);
    double until = 4 * window;
    RunUntil(ctx, until);
    const std::uint64_t events0 = ctx.events;
    for (auto _ : state) {
        until += window;
        RunUntil(ctx, until);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(ctx.events - events0));
}

void BM_HandHeap(benchmark::State& state) {
    BM_Plain<PlainHeap>(state);
}
void BM_StdPriorityQueue(benchmark::State& state) {
    BM_Plain<StdHeap>(state);
}

BENCHMARK(BM_EventQueue)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_HandHeap)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdPriorityQueue)->Arg(10)->Arg(1000)->Arg(100000);

// Prints the usual table, then the EventQueue's rate relative to the two
// baselines for every K.
class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [k, byName] : RatesByArgs()) {
            auto rate = [&byName](const char* n) { return Rate(byName, n); };
            const double eq = rate("BM_EventQueue");
            std::printf(
                "K=%-7s EventQueue %.3g events/s; ratio to hand-written heap %.2f, to "
                "std::priority_queue %.2f\n",
                k.c_str(), eq, eq / rate("BM_HandHeap"), eq / rate("BM_StdPriorityQueue"));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
