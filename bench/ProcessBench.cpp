// N processes, each looping a hold of an exponential time drawn from the
// run's generator.  The processes (While, Bind, a lifted draw and Hold, on
// the run's event queue) are set beside hand-written state machines on a
// plain binary heap doing the same work in the same kind of run: each
// resumption counts, draws the next gap and schedules itself.  The closing
// lines give the rate of the processes as a ratio of the state machines'.
// The process benchmark also counts heap allocations per resumption.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace {

namespace Zelmora = Simulation::Zelmora;
using namespace Simulation::Zelmora;

// Holds average one time unit, so N processes together resume about N times per unit. Each window
// is this figure divided by N, which keeps the work per iteration roughly equal across arguments:
// N=100 advances 10 time units, N=10000 advances 0.1.
constexpr double ResumptionsPerIteration = 1000.0;

Specs BenchSpecs() {
    Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 1e9;  // far beyond the events run, within the iteration limit
    specs.DT = 1;
    // A fixed seed gives both benchmarks the same kind of generator in the same starting state on
    // each run.
    specs.GeneratorType = GeneratorType::NewSimpleGeneratorWithSeed(1);
    return specs;
}

std::unique_ptr<Zelmora::Run> NewRun() {
    const Specs specs = BenchSpecs();
    return std::make_unique<Zelmora::Run>(specs, 0, 1, std::make_unique<EventQueue>(0.0),
                                          UniqueIdGenerator::Next(),
                                          Generator::Create(specs.GeneratorType));
}

// The point stores the addresses of the run and of its Specs, so the run must stay in place and
// alive while the point is in use.
Point At(const Zelmora::Run& run, double t) {
    return Point{&run, &run.Specs, t, 0, 0, -1};
}

// ---- processes --------------------------------------------------------------

void BM_Processes(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    auto run = NewRun();
    std::uint64_t resumptions = 0;
    const auto& proc = ProcWorkflow::proc;
    const Proc<Unit> body =
        proc.Bind(Proc<double>::From(Eventive<double>([&resumptions](const Point& p) {
                      // Counted as the gap is drawn, before the hold, so each pass through the
                      // loop adds exactly one.
                      ++resumptions;
                      return p.Run->Generator->NextExponential(1.0);
                  })),
                  [](double d) { return ProcModule::Hold(d); });
    // The condition is constantly true, so the processes have no exit of their own. What bounds
    // the work is the time given to the event queue.
    const Proc<Unit> loop = proc.While([] { return true; }, body);
    for (std::int32_t i = 0; i < n; ++i) ProcModule::Run(loop)(At(*run, 0));
    const double window = ResumptionsPerIteration / static_cast<double>(n);
    // Four windows run before the counters are read, which keeps process creation and the first
    // growth of the queue out of the measured figures.
    double until = 4 * window;
    run->EventQueue->Run(At(*run, until), false);

    const std::uint64_t r0 = resumptions;
    const std::uint64_t a0 = Corvanta::Bench::Allocations();
    for (auto _ : state) {
        until += window;
        run->EventQueue->Run(At(*run, until), false);
    }
    const auto done = resumptions - r0;
    state.SetItemsProcessed(static_cast<std::int64_t>(done));
    // The counter covers the timed windows alone, and the test avoids dividing by zero when no
    // process resumed in them.
    state.counters["allocs/resumption"] =
        done ? static_cast<double>(Corvanta::Bench::Allocations() - a0) / static_cast<double>(done)
             : 0.0;
    state.counters["live processes"] = static_cast<double>(LiveProcessCount(*run));
}

// ---- hand-written state machines on a plain binary heap -----------------------

struct Machine {
    std::int32_t state = 0;  // 0: about to draw and hold
};

struct Entry {
    double time;
    std::int32_t machine;
};

// The entries form a binary tree in an array: the children of i sit at 2i+1 and 2i+2, and no entry
// is earlier than its parent. Entries with equal times have no promised order. Top and Pop need a
// non-empty heap.
class Heap {
public:
    bool Empty() const { return items_.empty(); }
    const Entry& Top() const { return items_.front(); }
    void Push(Entry e) {
        // The new entry's slot is treated as a hole that moves up, with later parents copied down
        // into it. Pushing 0.5 onto times 1, 3 starts at slot 2, moves 1 down from slot 0 and
        // writes 0.5 there.
        std::size_t i = items_.size();
        items_.push_back(e);
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!(e.time < items_[parent].time)) break;
            items_[i] = items_[parent];
            i = parent;
        }
        items_[i] = e;
    }
    void Pop() {
        const Entry last = items_.back();
        items_.pop_back();
        const std::size_t n = items_.size();
        // The removed entry was the only one, so there is no slot left to refill.
        if (n == 0) return;
        std::size_t i = 0;
        while (2 * i + 1 < n) {
            std::size_t c = 2 * i + 1;
            // Picks the earlier child; the bound matters when a node has a left child only.
            if (c + 1 < n && items_[c + 1].time < items_[c].time) ++c;
            if (!(items_[c].time < last.time)) break;
            items_[i] = items_[c];
            i = c;
        }
        // The former last entry fills the hole once neither child is earlier, which restores the
        // order from the root down.
        items_[i] = last;
    }

private:
    std::vector<Entry> items_;
};

void BM_StateMachines(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    auto run = NewRun();
    Generator& g = *run->Generator;
    std::vector<Machine> machines(static_cast<std::size_t>(n));
    Heap heap;
    std::uint64_t resumptions = 0;
    auto step = [&](std::int32_t m, double now) {
        ++resumptions;
        machines[static_cast<std::size_t>(m)].state = 0;
        heap.Push(Entry{now + g.NextExponential(1.0), m});
    };
    // Each machine draws its first gap at time 0, and these N starts count as resumptions before
    // the snapshot.
    for (std::int32_t i = 0; i < n; ++i) step(i, 0);
    auto runUntil = [&](double until) {
        // The comparison is strict, so an event at exactly the limit stays on the heap for the
        // next window.
        while (!heap.Empty() && heap.Top().time < until) {
            // Copied, because Top refers into the vector that Pop and the push in step both
            // change.
            const Entry e = heap.Top();
            heap.Pop();
            step(e.machine, e.time);
        }
    };
    const double window = ResumptionsPerIteration / static_cast<double>(n);
    double until = 4 * window;
    runUntil(until);
    const std::uint64_t r0 = resumptions;
    for (auto _ : state) {
        until += window;
        runUntil(until);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(resumptions - r0));
}

BENCHMARK(BM_Processes)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_StateMachines)->Arg(1)->Arg(100)->Arg(10000);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [k, byName] : RatesByArgs()) {
            // The lookup uses the benchmark functions' names as text, so renaming a function means
            // changing the strings here as well.
            auto rate = [&byName](const char* name) { return Rate(byName, name); };
            const double p = rate("BM_Processes");
            std::printf(
                "N=%-6s processes %.3g resumptions/s; ratio to state machines on a binary heap "
                "%.3f\n",
                k.c_str(), p, p / rate("BM_StateMachines"));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
