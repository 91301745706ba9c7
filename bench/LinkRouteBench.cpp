// Dragging nodes that connectors join.  n shapes on a grid, each joined to
// the next by a curve link (n links in all), are selected and dragged
// together.  Two questions, each answered by a ratio in the closing lines:
//   - one pointer step of the drag of 100 and of 1,000 nodes: at most 12x;
//   - committing a drag (press, one step, release: every node moves and
//     every link follows both its ends) of 100 and of 1,000 nodes: at most
//     12x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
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

// A shown graph of n shapes and n curve links, the shapes selected.
struct Scene {
    explicit Scene(int n) {
        panel = g.model.Panel();
        panel->SetViewportSize(800, 600);
        const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
        std::vector<std::shared_ptr<TestShapeNode>> shapes;
        for (int i = 0; i < n; ++i)
            shapes.push_back(g.Shape((i % columns) * Step + 10, (i / columns) * Step + 10));
        for (int i = 0; i < n; ++i) links.push_back(g.Curve(*shapes[i], *shapes[(i + 1) % n]));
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
    std::vector<std::shared_ptr<TestCurveLink>> links;
    std::shared_ptr<DiagramPanelModel> panel;
    Base::Subscription movable;
    PointerEvent press;
};

void BM_DragStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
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
    Scene scene(static_cast<int>(state.range(0)));
    InputSource& input = *scene.panel->Input();
    // Back and forth, so that the nodes stay where the index has them.
    double dx = 10;
    for (auto _ : state) {
        scene.press.Position = scene.panel->Transform().Apply({20, 20});
        input.RaisePointerPressed(scene.press);
        input.RaisePointerMoved(scene.At(dx));
        input.RaisePointerReleased(scene.Release(dx));
        dx = -dx;
        state.PauseTiming();  // a history that keeps growing would be measured too
        scene.g.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DragStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragCommit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& rates = RatesByArgs();
        auto seconds = [&rates](const std::string& args, const char* name) {
            auto it = rates.find(args);
            return it == rates.end() ? 0.0 : 1.0 / Rate(it->second, name);
        };
        auto line = [&](const char* what, const char* name, double limit) {
            const double small = seconds("100", name);
            const double large = seconds("1000", name);
            std::printf("%s: 100 nodes %.2f us, 1000 nodes %.2f us; ratio %.2f (at most %g)\n",
                        what, 1e6 * small, 1e6 * large, large / small, limit);
        };
        line("a pointer step of a drag over curve links", "BM_DragStep", 12);
        line("committing a drag over curve links", "BM_DragCommit", 12);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
