// Dragging nodes that connectors join.  n shapes on a grid, each joined to
// a neighbour by a curve link or by a pipe (n connectors in all), are
// selected and dragged together; the same shapes unjoined are the baseline.  The questions, answered in the closing lines:
//   - one pointer step of the drag of 100 and of 1,000 nodes: at most 12x;
//   - committing a drag (press, one step, release: every node moves and
//     every connector follows both its ends) of 100 and of 1,000 nodes: at
//     most 12x;
//   - a pointer step of a handler drag over one pipe, once its outline has
//     grown: no allocation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "diagrams/interaction/DiagramManager.h"
#include "tests/controls/nodes/LinkTestSupport.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Base = Corvanta::Base;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Controls;
using namespace Corvanta::Diagrams::Nodes::Testing;

constexpr double Step = 80;

// None is the baseline: the same shapes, drawn and dragged alike, unjoined.
enum class Joint { Curve, Pipe, None };

// A shown graph of n shapes and n connectors, the shapes selected.
struct Scene {
    Scene(int n, Joint joint) {
        panel = g.model.Panel();
        panel->SetViewportSize(800, 600);
        const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
        std::vector<std::shared_ptr<TestShapeNode>> shapes;
        for (int i = 0; i < n; ++i)
            shapes.push_back(g.Shape((i % columns) * Step + 10, (i / columns) * Step + 10));
        // Each node to its right neighbour, the last of a row to the node
        // below it (or, in the last row, to its left): short links only.
        for (int i = 0; i < n && joint != Joint::None; ++i) {
            const int right = i + 1, below = i + columns;
            const int next = (right % columns != 0 && right < n) ? right : below < n ? below : i - 1;
            TestShapeNode& from = *shapes[i];
            TestShapeNode& to = *shapes[next];
            if (joint == Joint::Curve)
                links.push_back(g.Curve(from, to));
            else
                links.push_back(g.Pipe(from, to));
        }
        g.graph->SelectedNodes().AddRange(Graphs::NodeRange(shapes.begin(), shapes.end()));
        movable = DiagramManager::makeMovable(*panel);
        press.Position = panel->Transform().Apply({20, 20});
        press.Buttons = MouseButtons::Left;
        press.ChangedButton = MouseButtons::Left;
        press.ClickCount = 1;
    }
    PointerEvent At(double dx) const {
        PointerEvent e = press;
        e.Position = panel->Transform().Apply({20 + dx, 20});
        e.ChangedButton = MouseButtons::None;
        return e;
    }
    PointerEvent Release(double dx) const {
        PointerEvent e = At(dx);
        e.Buttons = MouseButtons::None;
        e.ChangedButton = MouseButtons::Left;
        return e;
    }

    ShownGraph g;
    std::vector<std::shared_ptr<Graphs::Node>> links;
    std::shared_ptr<DiagramPanelModel> panel;
    Base::Subscription movable;
    PointerEvent press;
};

Joint JointOf(const benchmark::State& state) {
    return state.range(1) == 0 ? Joint::Curve : state.range(1) == 1 ? Joint::Pipe : Joint::None;
}

void BM_DragStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), JointOf(state));
    InputSource& input = *scene.panel->Input();
    input.RaisePointerPressed(scene.press);
    int i = 0;
    for (auto _ : state) {
        const PointerEvent e = scene.At((++i % 2) * 10.0 + 5);
        benchmark::DoNotOptimize(input.RaisePointerMoved(e));
    }
    input.RaisePointerReleased(scene.Release(5));
    state.SetItemsProcessed(state.iterations());
}

void BM_DragCommit(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), JointOf(state));
    InputSource& input = *scene.panel->Input();
    // Back and forth, so that the nodes stay where the index has them.
    double dx = 10;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::Allocations();
        scene.press.Position = scene.panel->Transform().Apply({20, 20});
        input.RaisePointerPressed(scene.press);
        input.RaisePointerMoved(scene.At(dx));
        input.RaisePointerReleased(scene.Release(dx));
        dx = -dx;
        state.PauseTiming();  // a history that keeps growing would be measured too
        allocations += Bench::Allocations() - before;
        scene.g.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    // Per commit and per node: what a commit allocates should not grow with the graph.
    state.counters["allocs/node"] = static_cast<double>(allocations) /
                                    static_cast<double>(state.iterations()) /
                                    static_cast<double>(state.range(0));
}

// The heap a built scene holds, with its history cleared.  Whether that fits
// in what this machine keeps near (bench_MemoryLatencyBench) sets how many
// of a commit's reads wait for memory.
double SceneMegabytes(int n, Joint joint) {
    Bench::HeapHeld held;
    Scene scene(n, joint);
    scene.g.history.Clear();
    return held.Megabytes();
}

// Allocations per pointer step of a handler drag over one pipe, after a
// first step has grown its caches: the node's own work, in a graph that no
// editor shows (an editor draws the pipe again at every step).
double PipeStepAllocations() {
    LoggedGraph g;
    auto plain = [&](double x, double y) {
        auto n = Make<TestPlainNode>(PlainKind());
        n->SetRectangle(x - 5, y - 5, 10, 10);
        g.Add(n);
        return n;
    };
    auto a = plain(0, 0), b = plain(200, 100);
    auto pipe = Make<TestPipeLink>(PipeLinkKind());
    g.Add(pipe);
    pipe->SetSourceNode(a.get());
    pipe->SetTargetNode(b.get());
    const Corvanta::Geometric::Connecting::PolygonalCurve& w = pipe->WorkingPolyline();
    std::int32_t edge = -1;
    for (std::int32_t i = 2; i + 3 < w.Count(); ++i)
        if (w.X(i) == w.X(i + 1) && w.Y(i) != w.Y(i + 1)) edge = i;
    if (edge < 0) return -1;
    const double x = w.X(edge), y = (w.Y(edge) + w.Y(edge + 1)) / 2;
    Drive d(*pipe);
    d.Move(x, y);
    d.Press(x, y);
    d.Move(x + 5, y, MouseButtons::Left);
    constexpr int steps = 100;
    Bench::TrackAllocations(Bench::AllocationTracking::Count);
    const std::uint64_t before = Bench::Allocations();
    for (int i = 0; i < steps; ++i) d.Move(x + 5 + 5 * (i % 2), y, MouseButtons::Left);
    const std::uint64_t after = Bench::Allocations();
    const bool dragged = w.X(edge) != x && pipe->IsDragged();
    d.Release(x + 5, y);
    return dragged ? static_cast<double>(after - before) / steps : -1;
}

BENCHMARK(BM_DragStep)->ArgNames({"n", "pipe"})->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1})->Args({100, 2})->Args({1000, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragCommit)->ArgNames({"n", "pipe"})->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1})->Args({100, 2})->Args({1000, 2})->Unit(benchmark::kMicrosecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto seconds = [this](const std::string& args, const char* name) {
            return NanosecondsPerItem(args, name) * 1e-9;
        };
        auto line = [&](const char* what, const char* name, const char* joint, double limit) {
            const double small = seconds(std::string("n:100/pipe:") + joint, name);
            const double large = seconds(std::string("n:1000/pipe:") + joint, name);
            std::printf("%s: 100 nodes %.2f us, 1000 nodes %.2f us; ratio %.2f (at most %g)\n",
                        what, 1e6 * small, 1e6 * large, large / small, limit);
        };
        line("a pointer step of a drag over curve links", "BM_DragStep", "0", 12);
        line("committing a drag over curve links", "BM_DragCommit", "0", 12);
        line("a pointer step of a drag over pipes", "BM_DragStep", "1", 12);
        line("committing a drag over pipes", "BM_DragCommit", "1", 12);
        line("a pointer step of a drag of the same shapes unjoined (baseline)", "BM_DragStep", "2", 12);
        line("committing a drag of the same shapes unjoined (baseline)", "BM_DragCommit", "2", 12);
        const std::pair<const char*, Joint> scenes[] = {
            {"curve links", Joint::Curve}, {"pipes", Joint::Pipe}, {"unjoined shapes", Joint::None}};
        for (const auto& [what, joint] : scenes)
            std::printf("heap held by the scene of %s: 100 nodes %.1f MB, 1000 nodes %.1f MB\n", what,
                        SceneMegabytes(100, joint), SceneMegabytes(1000, joint));
        std::printf("allocations per pointer step of a handler drag over one pipe: %.2f (none)\n",
                    PipeStepAllocations());
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
