// The computation graph's placement and collection over chains and random
// sparse DAGs of 1,000 to 100,000 units, beside a plain topological walk
// (Kahn's algorithm over a std::vector adjacency list of the same edges) in
// the same run.
//
// Place:   make every unit and define it, the sinks first, so that the one
//          unit without inputs, defined last, places the whole graph.
// Collect: let go of the sinks' counters; one collection removes every unit.
// Replace: change the expression of the unit halfway down the graph (its
//          inputs stay, its type flips) and let the graph re-place it and
//          everything below it.  The counter "noticed" gives the units the
//          system announced a change of during one such edit.  The edit lets
//          go of the unit's inputs and takes them again, so they are
//          candidates of the collection that closes the edit, and with only
//          the sinks counted that collection scans every uncounted unit
//          linked to them: the whole graph.
// ReplaceHeld: the same edit in a graph whose units are all counted, as a
//          model counts the units of its variables: the collection has no
//          candidate, and what is left is the placement alone.
//
// items_per_second counts units: all of them for Place and Collect, the
// units below the edit (the edited one included) for the two Replace
// cases, so that the ns/unit counters stay flat when the cost is linear in
// the units touched (for Replace, whose collection scans the whole graph,
// the units below are a fixed share of it in both shapes).  The baselines
// walk the same sets: Kahn over the whole graph, and Kahn over the edited
// unit's descendants.  The closing lines give each graph operation's rate
// as a ratio of its walk's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "lang/computations/CompExpr.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Comp = Corvanta::Lang::Computations;
using Comp::CompExprPtr;
using Comp::CompUnit;
namespace Types = Comp::Types;

// ---- small fakes of the term and expression layers --------------------------

class FakeTerm final : public Comp::CompTerm {
public:
    std::string ToString() const override { return "fake"; }
};

// A fixed signal; resolving it adds a fixed list of inputs.
class FakeExpr final : public Comp::CompExpr {
public:
    FakeExpr(Types::CompTypePtr type, std::vector<CompUnit*> inputs = {})
        : type_(std::move(type)), inputs_(std::move(inputs)) {}

    CompExprPtr GetResolvent(CompUnit& unit) const override {
        for (CompUnit* input : inputs_) unit.Inputs().Add(*input);
        return shared_from_this();
    }
    CompExprPtr GetInitial(CompUnit&) const override { return std::make_shared<FakeExpr>(type_); }
    Comp::CompSignal GetSignal() const override {
        return Comp::CompSignal(type_, Comp::CompDimension::Undefined());
    }
    Comp::CompTermPtr ToTerm() const override { return std::make_shared<FakeTerm>(); }

private:
    Types::CompTypePtr type_;
    std::vector<CompUnit*> inputs_;
};

CompExprPtr Expr(std::vector<CompUnit*> inputs = {},
                 Types::CompTypePtr type = Types::CompType::Double()) {
    return std::make_shared<FakeExpr>(std::move(type), std::move(inputs));
}

class FakeFactory final : public Comp::CompExprFactory {
public:
    CompExprPtr MakeInitExpr(const CompExprPtr&) const override { return Expr(); }
    CompExprPtr MakeTermExpr(const Comp::CompTermPtr&, bool) const override { return Expr(); }
    CompExprPtr MakeTransactAttributeExpr(std::string_view, bool) const override { return Expr(); }
    CompExprPtr MakeBuiltInExpr(std::string_view name) const override {
        return Expr({},
                    name == "runCount" ? Types::CompType::Integer() : Types::CompType::Double());
    }
};

// ---- the shapes ---------------------------------------------------------------

// Unit i reads only units before it, so index order is a topological order.
struct Topology {
    std::vector<std::vector<std::int32_t>> inputs;
    std::vector<std::vector<std::int32_t>> outputs;
    std::vector<std::int32_t> sinks;
    std::int32_t edited = 0;
    std::int64_t touched = 0;  // the edited unit and every unit below it
};

std::vector<char> Below(const Topology& t, std::int32_t from) {
    std::vector<char> mark(t.inputs.size(), 0);
    std::vector<std::int32_t> stack{from};
    mark[std::size_t(from)] = 1;
    while (!stack.empty()) {
        const std::int32_t u = stack.back();
        stack.pop_back();
        for (std::int32_t v : t.outputs[std::size_t(u)])
            if (!mark[std::size_t(v)]) {
                mark[std::size_t(v)] = 1;
                stack.push_back(v);
            }
    }
    return mark;
}

// Shape 0: a chain.  Shape 1: a random sparse DAG (fixed seed); every unit
// but the first reads one to three distinct units among the 64 before it, so
// the graph is deep and an edit halfway down reaches most units below it.
constexpr std::int32_t Window = 64;
Topology MakeTopology(std::int32_t n, std::int64_t shape) {
    Topology t;
    t.inputs.resize(std::size_t(n));
    t.outputs.resize(std::size_t(n));
    std::mt19937 random(20261219u);
    for (std::int32_t i = 1; i < n; ++i) {
        auto& in = t.inputs[std::size_t(i)];
        if (shape == 0) {
            in.push_back(i - 1);
        } else {
            const int count = std::uniform_int_distribution<int>(1, 3)(random);
            std::uniform_int_distribution<std::int32_t> pick(std::max(0, i - Window), i - 1);
            for (int k = 0; k < count; ++k) {
                const std::int32_t j = pick(random);
                bool seen = false;
                for (std::int32_t x : in) seen = seen || x == j;
                if (!seen) in.push_back(j);
            }
        }
        for (std::int32_t j : in) t.outputs[std::size_t(j)].push_back(i);
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (t.outputs[std::size_t(i)].empty()) t.sinks.push_back(i);
    // The first unit halfway down that something reads.
    t.edited = n / 2;
    while (t.edited + 1 < n && t.outputs[std::size_t(t.edited)].empty()) ++t.edited;
    for (char m : Below(t, t.edited)) t.touched += m;
    return t;
}

// One topology per (units, shape), made once and shared by every benchmark.
const Topology& TopologyOf(std::int32_t n, std::int64_t shape) {
    static std::map<std::pair<std::int32_t, std::int64_t>, Topology> cache;
    auto it = cache.find({n, shape});
    if (it == cache.end()) it = cache.emplace(std::pair{n, shape}, MakeTopology(n, shape)).first;
    return it->second;
}

// ---- the graph ------------------------------------------------------------------

struct Graph {
    Comp::CompSystem system{std::make_shared<FakeFactory>()};
    std::vector<CompUnit*> units;

    // Makes and defines every unit, the sinks' counters held (or every
    // unit's); the first unit, defined last, places everything.
    explicit Graph(const Topology& t, bool holdAll = false) {
        const std::size_t n = t.inputs.size();
        units.reserve(n);
        Comp::SimpleSpace& root = system.RootDomain().Space();
        system.SuspendGC();
        std::string name;
        for (std::size_t i = 0; i < n; ++i) {
            name.assign(1, 'u');
            name += std::to_string(i);
            units.push_back(root.Units().Allocate(name));
        }
        if (holdAll) {
            for (CompUnit* u : units) u->SetCounter(1);
        } else {
            for (std::int32_t s : t.sinks) units[std::size_t(s)]->SetCounter(1);
        }
        for (std::size_t i = n; i-- > 0;) units[i]->SetRawExpr(Expr(InputsOf(t, i)));
        system.ResumeGC();
    }

    std::vector<CompUnit*> InputsOf(const Topology& t, std::size_t i) const {
        std::vector<CompUnit*> in;
        for (std::int32_t j : t.inputs[i]) in.push_back(units[std::size_t(j)]);
        return in;
    }

    bool Placed(std::size_t n) const {
        return system.TotalCount() == std::int32_t(n) && system.IsGraphResolved();
    }

    void Collect(const Topology& t) {
        system.SuspendGC();
        for (std::int32_t s : t.sinks) units[std::size_t(s)]->SetCounter(0);
        system.ResumeGC();
    }
};

void SetUnits(benchmark::State& state, std::int64_t units) {
    state.SetItemsProcessed(state.iterations() * units);
    state.counters["units"] = double(units);
    state.counters["time/unit"] = benchmark::Counter(
        double(units), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Args: units, shape (0 chain, 1 random DAG).
void BM_Place(benchmark::State& state) {
    const Topology& t = TopologyOf(std::int32_t(state.range(0)), state.range(1));
    for (auto _ : state) {
        auto g = std::make_unique<Graph>(t);
        state.PauseTiming();
        if (!g->Placed(t.inputs.size())) state.SkipWithError("the graph is not placed");
        g.reset();
        state.ResumeTiming();
    }
    SetUnits(state, std::int64_t(t.inputs.size()));
    state.counters["maxrss_MB"] = Bench::MaxRssMegabytes();
}

void BM_Collect(benchmark::State& state) {
    const Topology& t = TopologyOf(std::int32_t(state.range(0)), state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Graph>(t);
        state.ResumeTiming();
        g->Collect(t);
        state.PauseTiming();
        if (g->system.TotalCount() != 0) state.SkipWithError("units survived the collection");
        g.reset();
        state.ResumeTiming();
    }
    SetUnits(state, std::int64_t(t.inputs.size()));
}

void Replace(benchmark::State& state, bool holdAll) {
    const Topology& t = TopologyOf(std::int32_t(state.range(0)), state.range(1));
    Graph g(t, holdAll);
    CompUnit& edited = *g.units[std::size_t(t.edited)];
    const std::vector<CompUnit*> inputs = g.InputsOf(t, std::size_t(t.edited));
    // Every edit flips the type.  One edit before the timing counts the
    // units that hear of it (any notice), to set beside the units below it.
    std::set<const CompUnit*> noticed;
    {
        std::vector<Corvanta::Base::Subscription> subs;
        for (std::size_t key = 0; key < Comp::kUnitKeyCount; ++key)
            subs.push_back(g.system.UnitEvent(Comp::CompUnitKey(key))
                               .Subscribe([&](Comp::CompModel&, const Comp::UnitNotice& notice) {
                                   noticed.insert(notice.unit);
                               }));
        edited.SetRawExpr(Expr(inputs, Types::CompType::Integer()));
    }
    bool integer = true;
    for (auto _ : state) {
        integer = !integer;
        edited.SetRawExpr(
            Expr(inputs, integer ? Types::CompType::Integer() : Types::CompType::Double()));
    }
    if (!g.Placed(t.inputs.size())) state.SkipWithError("the graph is not placed after the edits");
    SetUnits(state, t.touched);
    state.counters["noticed"] = double(noticed.size());
}

void BM_Replace(benchmark::State& state) {
    Replace(state, false);
}

void BM_ReplaceHeld(benchmark::State& state) {
    Replace(state, true);
}

// Kahn's algorithm over the units marked (all when `mark` is empty); the
// number of units ordered.
std::int64_t Kahn(const Topology& t, const std::vector<char>& mark) {
    const std::size_t n = t.inputs.size();
    auto in = [&](std::size_t i) { return mark.empty() || mark[i]; };
    std::vector<std::int32_t> degree(n, 0);
    std::vector<std::int32_t> ready;
    ready.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!in(i)) continue;
        for (std::int32_t j : t.inputs[i]) degree[i] += in(std::size_t(j)) ? 1 : 0;
        if (degree[i] == 0) ready.push_back(std::int32_t(i));
    }
    std::int64_t ordered = 0;
    for (std::size_t k = 0; k < ready.size(); ++k) {
        const std::int32_t u = ready[k];
        ++ordered;
        for (std::int32_t v : t.outputs[std::size_t(u)])
            if (--degree[std::size_t(v)] == 0) ready.push_back(v);
    }
    return ordered;
}

void BM_KahnAll(benchmark::State& state) {
    const Topology& t = TopologyOf(std::int32_t(state.range(0)), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(Kahn(t, {}));
    SetUnits(state, std::int64_t(t.inputs.size()));
}

// Finds the units below the edited one, then orders them.
void BM_KahnBelow(benchmark::State& state) {
    const Topology& t = TopologyOf(std::int32_t(state.range(0)), state.range(1));
    std::int64_t ordered = 0;
    for (auto _ : state) {
        ordered = Kahn(t, Below(t, t.edited));
        benchmark::DoNotOptimize(ordered);
    }
    if (ordered != t.touched) state.SkipWithError("the walk missed units");
    SetUnits(state, t.touched);
}

void GraphArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t shape : {0, 1})
        for (std::int64_t n : {1000, 10000, 100000}) b->Args({n, shape});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Place)->Apply(GraphArgs);
BENCHMARK(BM_Collect)->Apply(GraphArgs);
BENCHMARK(BM_Replace)->Apply(GraphArgs);
BENCHMARK(BM_ReplaceHeld)->Apply(GraphArgs);
BENCHMARK(BM_KahnAll)->Apply(GraphArgs);
BENCHMARK(BM_KahnBelow)->Apply(GraphArgs);

// Prints the usual table, then each graph operation's rate (units per
// second) as a ratio of its walk's.
class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : RatesByArgs()) {
            const double all = Rate(rates, "BM_KahnAll");
            const double below = Rate(rates, "BM_KahnBelow");
            const struct {
                const char* name;
                double baseline;
            } lines[] = {{"BM_Place", all},
                         {"BM_Collect", all},
                         {"BM_Replace", below},
                         {"BM_ReplaceHeld", below}};
            for (const auto& line : lines) {
                const double rate = Rate(rates, line.name);
                if (rate == rate && line.baseline == line.baseline)
                    std::printf(
                        "units/shape /%s: %s %.3g units/s (%.1f ns/unit), Kahn walk %.3g; "
                        "ratio %.4f\n",
                        args.c_str(), line.name + 3, rate, 1e9 / rate, line.baseline,
                        rate / line.baseline);
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Bench::TrackAllocations(Bench::AllocationTracking::Count);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
