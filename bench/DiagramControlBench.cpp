// The diagram control with 1,000 and 10,000 test nodes.  Three questions,
// each answered by a ratio in the closing lines:
//   - showing a graph (setting the diagram's graph: the four spatial
//     collections filled and every node drawn into the content canvas,
//     then the first look-ups in the node set and the editor's connecting
//     set, which the indexes may leave their filing for):
//     at most 12x from 1,000 to 10,000 nodes;
//   - the node under the pointer (a DescendingByZ point query of the node
//     set, through the hit test): at most 3x;
//   - painting a 800 x 600 viewport that shows about 100 of the nodes, as
//     the panel paints it (background, then the view's canvases): at most
//     3x from 100 of 1,000 to 100 of 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench/support/BenchSupport.h"
#include "diagrams/canvas/CanvasPainter.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "tests/diagrams/diagram/DiagramTestNodes.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Controls;

constexpr int ViewWidth = 800;
constexpr int ViewHeight = 600;
// Ten columns and ten rows of nodes in one viewport.
constexpr double StepX = ViewWidth / 10.0;
constexpr double StepY = ViewHeight / 10.0;

// n nodes on a square-ish grid, 10 by 10 to a viewport, added in a random
// order (a diagram grows as its author places nodes, not row by row).
std::shared_ptr<Graphs::Graph> MakeGraph(int n) {
    auto graph = std::make_shared<Graphs::Graph>("bench");
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    Graphs::NodeRange nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        nodes.push_back(Testing::MakeTestNode(
            {(i % columns) * StepX + 10, (i / columns) * StepY + 10, 50, 30}, i % 3));
    std::mt19937_64 gen(7);
    std::shuffle(nodes.begin(), nodes.end(), gen);
    graph->Nodes().AddRange(nodes);
    return graph;
}

void BM_ShowGraph(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto graph = MakeGraph(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<DiagramEditorModel>();
        state.ResumeTiming();
        editor->Diagram().SetGraph(graph);
        benchmark::DoNotOptimize(editor->Content().BasicContent().Count());
        const Geometric::Point p{10, 10};
        const auto order = Geometric::SelectOrder::DescendingByZ();
        benchmark::DoNotOptimize(editor->Diagram().Nodes().Intersect(p, order).size());
        const auto connectable = editor->Connecting().Intersect(p, order);
        benchmark::DoNotOptimize(connectable.begin() == connectable.end());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PointQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto graph = MakeGraph(n);
    DiagramEditorModel editor;
    editor.Diagram().SetGraph(graph);
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> x(0, columns * StepX), y(0, (n / columns) * StepY);
    for (auto _ : state) {
        auto hits = editor.Diagram().Nodes().Intersect(Geometric::Point{x(gen), y(gen)},
                                                       Geometric::SelectOrder::DescendingByZ());
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintViewport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto graph = MakeGraph(n);
    DiagramEditorModel editor;
    editor.Diagram().SetGraph(graph);
    DiagramPanelModel& panel = *editor.Panel();
    panel.SetViewportSize(ViewWidth, ViewHeight);
    panel.SetOffsets(-panel.Transform().Offset.X, -panel.Transform().Offset.Y);
    const UiColor bg = DiagramView::BackgroundColor();
    QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    std::size_t drawn = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(bg.R, bg.G, bg.B));
        painter.setClipRect(image.rect());
        painter.setTransform(
            QTransform::fromTranslate(-panel.HorizontalOffset(), -panel.VerticalOffset()));
        drawn = CanvasPainter::Paint(painter, *editor.View().Canvas());
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = static_cast<double>(drawn);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ShowGraph)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointQuery)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PaintViewport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The heap that n test nodes and an editor showing them hold.  Whether that
// fits in what this machine keeps near (bench_MemoryLatencyBench) sets how
// many of showing's reads wait for memory.
double ShownMegabytes(int n) {
    Bench::HeapHeld held;
    auto graph = MakeGraph(n);
    auto editor = std::make_unique<DiagramEditorModel>();
    editor->Diagram().SetGraph(graph);
    return held.Megabytes();
}

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto seconds = [this](const std::string& args, const char* name) {
            return NanosecondsPerItem(args, name) * 1e-9;
        };
        auto line = [&](const char* what, const char* name, double scale, const char* unit,
                        double limit) {
            const double small = seconds("1000", name);
            const double large = seconds("10000", name);
            std::printf("%s: 1,000 nodes %.2f %s, 10,000 nodes %.2f %s; ratio %.2f (at most %g)\n",
                        what, scale * small, unit, scale * large, unit, large / small, limit);
        };
        line("showing a graph", "BM_ShowGraph", 1e3, "ms", 12);
        line("node under the pointer", "BM_PointQuery", 1e9, "ns", 3);
        line("painting about 100 nodes in view", "BM_PaintViewport", 1e6, "us", 3);
        std::printf("heap held by the nodes and the editor showing them: 1,000 nodes %.1f MB, "
                    "10,000 nodes %.1f MB\n",
                    ShownMegabytes(1000), ShownMegabytes(10000));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
