// The diagram's spatial index against a linear scan of the same rectangles:
// inserting, moving and hit-testing 1,000, 10,000 and 100,000 rectangles,
// laid out as a grid inserted in reading order (the order a diagram is
// often built in, which the unbalanced trees must cope with) and at random.
// A hit test is a point query; a move shifts one rectangle a little (the
// index re-files it, the scan overwrites it).  The closing lines give the
// time per query, move and insert and the ratio of the scan's time to the
// index's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "diagrams/geometric/BinaryAllocation.h"

namespace {

using Corvanta::Bench::Allocations;
using Corvanta::Geometric::Locators::BinaryAllocation;
using Corvanta::Geometric::Locators::ILocatable;
using Corvanta::Utils::PointD;
using Corvanta::Utils::RectangleD;

struct Item final : ILocatable {
    Corvanta::Diagrams::Geometric::TagMap context;
    RectangleD bounds;
    Corvanta::Base::Event<ILocatable&> depthChanged, boundsChanged;
    explicit Item(RectangleD r) : bounds(r) {}
    Corvanta::Diagrams::Geometric::TagMap& Context() override { return context; }
    std::int32_t Depth() const override { return 0; }
    Corvanta::Base::Event<ILocatable&>& DepthChanged() override { return depthChanged; }
    RectangleD Bounds() const override { return bounds; }
    Corvanta::Base::Event<ILocatable&>& BoundsChanged() override { return boundsChanged; }
};

double Side(std::int64_t n) {
    return std::ceil(std::sqrt(static_cast<double>(n))) * 20;
}

std::vector<RectangleD> Layout(std::int64_t n, bool random) {
    std::vector<RectangleD> rects;
    const auto columns = static_cast<std::int64_t>(Side(n) / 20);
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> at(0, Side(n)), size(5, 30);
    for (std::int64_t i = 0; i < n; ++i) {
        if (random) {
            const double x = at(gen), y = at(gen);
            rects.emplace_back(x, y, size(gen), size(gen));
        } else {
            rects.emplace_back(static_cast<double>(i % columns) * 20,
                               static_cast<double>(i / columns) * 20, 15, 15);
        }
    }
    return rects;
}

std::vector<PointD> Probes(std::int64_t n) {
    std::mt19937_64 gen(9);
    std::uniform_real_distribution<double> at(0, Side(n));
    std::vector<PointD> probes;
    for (int i = 0; i < 4096; ++i) probes.emplace_back(at(gen), at(gen));
    return probes;
}

struct Indexed {
    std::vector<std::unique_ptr<Item>> items;
    BinaryAllocation index;
    Indexed(std::int64_t n, bool random) {
        for (const RectangleD& r : Layout(n, random)) items.push_back(std::make_unique<Item>(r));
        for (auto& i : items) index.Add(*i);
        // The index files added elements when it is next read: before the
        // timed loops, not in their first step.
        benchmark::DoNotOptimize(index.begin() == index.end());
    }
};

bool Hits(const RectangleD& b, PointD p) {
    return b.X <= p.X && p.X <= b.X + b.Width && b.Y <= p.Y && p.Y <= b.Y + b.Height;
}

void BM_IndexHitTest(benchmark::State& state) {
    Indexed s(state.range(0), state.range(1) != 0);
    const auto probes = Probes(state.range(0));
    std::size_t k = 0;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        int hits = 0;
        for (ILocatable* l : s.index.PointIntersection(probes[k++ & 4095], false))
            hits += l != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/query"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_ScanHitTest(benchmark::State& state) {
    const auto rects = Layout(state.range(0), state.range(1) != 0);
    const auto probes = Probes(state.range(0));
    std::size_t k = 0;
    for (auto _ : state) {
        const PointD p = probes[k++ & 4095];
        int hits = 0;
        for (const RectangleD& r : rects) hits += Hits(r, p);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations());
}

// A drag step: one element moves by a small offset and back on the next.
void BM_IndexMove(benchmark::State& state) {
    Indexed s(state.range(0), state.range(1) != 0);
    std::mt19937_64 gen(3);
    double sign = 1;
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        Item& i = *s.items[gen() % s.items.size()];
        i.bounds.X += 3 * sign;
        i.boundsChanged.Raise(i);
        sign = -sign;
    }
    state.SetItemsProcessed(state.iterations());
    // The event's own snapshot of its handlers aside, re-filing reuses the
    // element's former separator.
    state.counters["allocs/move"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_ScanMove(benchmark::State& state) {
    auto rects = Layout(state.range(0), state.range(1) != 0);
    std::mt19937_64 gen(3);
    double sign = 1;
    for (auto _ : state) {
        RectangleD& r = rects[gen() % rects.size()];
        r.X += 3 * sign;
        benchmark::DoNotOptimize(r);
        sign = -sign;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_IndexInsert(benchmark::State& state) {
    const auto layout = Layout(state.range(0), state.range(1) != 0);
    std::vector<std::unique_ptr<Item>> items;
    for (const RectangleD& r : layout) items.push_back(std::make_unique<Item>(r));
    for (auto _ : state) {
        auto index = std::make_unique<BinaryAllocation>();
        for (auto& i : items) index->Add(*i);
        // Filed when first read: part of the insertion.
        benchmark::DoNotOptimize(index->begin() == index->end());
        state.PauseTiming();
        index.reset();
        for (auto& i : items) i->context.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScanInsert(benchmark::State& state) {
    const auto layout = Layout(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        std::vector<RectangleD> rects;
        for (const RectangleD& r : layout) rects.push_back(r);
        benchmark::DoNotOptimize(rects.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1000, 10000, 100000})
        for (std::int64_t random : {0, 1}) b->Args({n, random});
}

BENCHMARK(BM_IndexHitTest)->Apply(Sizes);
BENCHMARK(BM_ScanHitTest)->Apply(Sizes);
BENCHMARK(BM_IndexMove)->Apply(Sizes);
BENCHMARK(BM_ScanMove)->Apply(Sizes);
BENCHMARK(BM_IndexInsert)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_ScanInsert)->Apply(Sizes);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [args, byName] : RatesByArgs()) {
            auto ns = [&byName](const char* n) { return 1e9 / Rate(byName, n); };
            const auto comma = args.find('/');
            const std::string n = args.substr(0, comma);
            const char* layout = args.substr(comma + 1) == "0" ? "grid" : "random";
            std::printf(
                "N=%-6s %-6s hit test %8.1f ns (scan %9.1f ns, index %6.1fx faster); move %6.1f ns "
                "(scan %5.1f "
                "ns); insert %6.1f ns (scan %4.1f ns)\n",
                n.c_str(), layout, ns("BM_IndexHitTest"), ns("BM_ScanHitTest"),
                ns("BM_ScanHitTest") / ns("BM_IndexHitTest"), ns("BM_IndexMove"), ns("BM_ScanMove"),
                ns("BM_IndexInsert"), ns("BM_ScanInsert"));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
