// The input of an editable diagram.  Two questions, each answered by a
// ratio in the closing lines:
//   - routing one pointer move (the capture, selection and regular stages
//     with the actor's enter and leave) over 1,000 and 10,000 nodes: at
//     most 3x;
//   - committing a move (press and release on the selection: the four
//     passes over every mover inside one "Moving") of 100 and 1,000
//     selected nodes: at most 12x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "bench/support/BenchSupport.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/interaction/DiagramBroadcasting.h"
#include "diagrams/interaction/DiagramManager.h"
#include "tests/diagrams/diagram/DiagramTestNodes.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Base = Corvanta::Base;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Controls;

// Wider and taller than the 50 by 30 nodes, so neighbours stay 30 apart across and 50 down, and no
// two nodes overlap.
constexpr double Step = 80;

// Hands the column count back through `columns`, because the callers need the grid's extent. For n
// = 1000 that is ceil(31.6) = 32 columns, with 31 full rows and 8 nodes in the last.
std::shared_ptr<Graphs::Graph> MakeGraph(int n, int* columns) {
    auto graph = std::make_shared<Graphs::Graph>("bench");
    *columns = static_cast<int>(std::ceil(std::sqrt(n)));
    Graphs::NodeRange nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        nodes.push_back(Testing::MakeTestNode(
            {(i % *columns) * Step + 10, (i / *columns) * Step + 10, 50, 30}, i % 3));
    // A diagram grows as its author places nodes, not row by row.
    std::mt19937_64 gen(7);
    std::shuffle(nodes.begin(), nodes.end(), gen);
    graph->Nodes().AddRange(nodes);
    return graph;
}

void BM_RouteMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int columns = 0;
    auto graph = MakeGraph(n, &columns);
    DiagramEditorModel editor;
    editor.Diagram().SetGraph(graph);
    auto panel = editor.Panel();
    panel->SetViewportSize(800, 600);
    // Declared after the editor and the panel, so it is destroyed before them.
    Base::Subscription routing = DiagramBroadcasting::broadcast(*panel);
    InputSource& input = *panel->Input();
    PointerEvent enter;
    input.RaisePointerEntered(enter);
    std::mt19937_64 gen(5);
    // n / columns is an integer division: 1000 / 32 gives 31 rows, which keeps the points off the
    // partly filled last row. A node covers 50 x 30 of its 80 x 80 cell, so about 23% of the moves
    // land on one and the rest on blank ground.
    std::uniform_real_distribution<double> x(0, columns * Step), y(0, (n / columns) * Step);
    for (auto _ : state) {
        PointerEvent e;
        // The points are drawn in the graph's coordinates and carried through the panel's
        // transform; many lie beyond the 800 x 600 viewport.
        e.Position = panel->Transform().Apply({x(gen), y(gen)});
        benchmark::DoNotOptimize(input.RaisePointerMoved(e));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CommitMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int columns = 0;
    auto graph = MakeGraph(n, &columns);
    DiagramEditorModel editor;
    editor.Diagram().SetGraph(graph);
    auto panel = editor.Panel();
    panel->SetViewportSize(800, 600);
    Base::Subscription movable = DiagramManager::makeMovable(*panel);
    Graphs::NodeRange all;
    // ToVector yields raw pointers; the selection takes shared ones, and `all` is walked again
    // after every pass.
    for (Graphs::Node* node : graph->Nodes().ToVector()) all.push_back(node->shared_from_this());
    graph->SelectedNodes().AddRange(all);
    InputSource& input = *panel->Input();
    PointerEvent press;
    // Inside the node of grid cell 0, which spans 10 to 60 across and 10 to 40 down, so the press
    // lands on a selected node.
    press.Position = panel->Transform().Apply({20, 20});
    press.Buttons = MouseButtons::Left;
    press.ChangedButton = MouseButtons::Left;
    press.ClickCount = 1;
    // The copy keeps the position, so press and release happen at the same point, and it keeps
    // Left as the changed button.
    PointerEvent release = press;
    release.Buttons = MouseButtons::None;
    for (auto _ : state) {
        input.RaisePointerPressed(press);
        input.RaisePointerReleased(release);
        state.PauseTiming();  // the test nodes log their phases
        // Left alone, the logs would grow with every pass.
        for (auto& node : all) static_cast<Testing::TestNode&>(*node).geometry.phases.clear();
        state.ResumeTiming();
    }
    // One item is one press and release, not one node, so a cost linear in the selection shows as
    // a ratio near 10.
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RouteMove)->Arg(1000)->Arg(10000);
// The reporter looks rates up by these arguments as text, so a changed size must change there too.
BENCHMARK(BM_CommitMove)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto seconds = [this](const std::string& args, const char* name) {
            return NanosecondsPerItem(args, name) * 1e-9;
        };
        // The limit is only printed beside the ratio; nothing here compares the two.
        auto line = [&](const char* what, const char* name, const char* a, const char* b,
                        double limit) {
            const double small = seconds(a, name);
            const double large = seconds(b, name);
            std::printf("%s: %s nodes %.2f us, %s nodes %.2f us; ratio %.2f (at most %g)\n", what,
                        a, 1e6 * small, b, 1e6 * large, large / small, limit);
        };
        line("routing a pointer move", "BM_RouteMove", "1000", "10000", 3);
        line("committing a move of the selection", "BM_CommitMove", "100", "1000", 12);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
