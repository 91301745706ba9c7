// Painting the diagram's display list into a 1920 x 1080 image.  Each node
// is a bordered, filled rectangle, its name and a link polyline to another
// node.  Three questions, each answered by a ratio in the closing lines:
//   - with everything in view, does the cost grow linearly (10,000 nodes
//     against 1,000; at most 12x)?
//   - does culling make what is out of view nearly free (10,000 nodes with
//     2,000 in view against a canvas of those 2,000 alone; at most 1.5x)?
//   - is moving the drag preview independent of its size (setting a new
//     offset on a preview of 10,000 nodes against one of 100, painting
//     aside; at most 1.5x)?
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "bench/support/BenchSupport.h"
#include "diagrams/canvas/CanvasPainter.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta::Diagrams::Controls;

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

// Adds n nodes placed at random in the band of view heights [band, band + 1)
// below the view; each has a short link leaving its right side, as a
// connector to a neighbour would.
void AddNodes(Canvas& canvas, int n, int band, std::mt19937_64& gen) {
    std::uniform_real_distribution<double> x(0, ViewWidth - 80), y(0, ViewHeight - 40);
    const UiColor border = UiColor::FromArgb(255, 0, 0, 0);
    const UiColor fill = UiColor::FromArgb(255, 227, 240, 251);
    for (int i = 0; i < n; ++i) {
        const Point at{x(gen), y(gen) + band * ViewHeight};
        auto box = RectangleShape::Create({at.X, at.Y, 60, 30});
        box->SetStroke(border);
        box->SetStrokeThickness(1);
        box->SetFill(fill);
        box->SetZIndex(1);
        canvas.Add(box);
        auto text = TextShape::Create("Node " + std::to_string(i), Font{"", 12},
                                      {at.X + 4, at.Y + 8, 52, 15});
        text->SetFill(border);
        text->SetZIndex(2);
        canvas.Add(text);
        auto link = PointsShape::CreatePolyline(
            {{at.X + 60, at.Y + 15}, {at.X + 80, at.Y + 15}, {at.X + 80, at.Y + 45}});
        link->SetStroke(border);
        link->SetStrokeThickness(1);
        canvas.Add(link);
    }
}

void Paint(benchmark::State& state, const Canvas& canvas) {
    QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(CanvasPainter::Paint(image, canvas));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintAllInView(benchmark::State& state) {
    std::mt19937_64 gen(1);
    auto canvas = Canvas::Create();
    AddNodes(*canvas, static_cast<int>(state.range(0)), 0, gen);
    Paint(state, *canvas);
}

// 2,000 nodes in view and 8,000 in the four view heights below it.
void BM_PaintPartlyInView(benchmark::State& state) {
    std::mt19937_64 gen(2);
    auto canvas = Canvas::Create();
    AddNodes(*canvas, 2000, 0, gen);
    for (int band = 1; band <= 4; ++band) AddNodes(*canvas, 2000, band, gen);
    Paint(state, *canvas);
}

// The same 2,000 nodes in view, alone.
void BM_PaintInViewAlone(benchmark::State& state) {
    std::mt19937_64 gen(2);
    auto canvas = Canvas::Create();
    AddNodes(*canvas, 2000, 0, gen);
    Paint(state, *canvas);
}

// A drag step of the move preview: the preview canvas takes a new
// translation, and the view hears what to repaint.
void BM_PreviewOffset(benchmark::State& state) {
    std::mt19937_64 gen(3);
    auto content = Canvas::Create();
    AddNodes(*content, 2000, 0, gen);
    auto preview = Canvas::Create();
    AddNodes(*preview, static_cast<int>(state.range(0)), 0, gen);
    content->Add(preview);
    Rect damaged;
    Corvanta::Base::Subscription view =
        content->Damaged().Subscribe([&damaged](const Rect& r) { damaged = r; });
    double dx = 0;
    for (auto _ : state) {
        dx = dx == 5 ? 0 : 5;
        preview->SetRenderTransform(Transform::Translate(dx, 5 - dx));
        benchmark::DoNotOptimize(damaged);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PaintAllInView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPartlyInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintInViewAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOffset)->Arg(100)->Arg(10000);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto seconds = [this](const std::string& args, const char* name) {
            return NanosecondsPerItem(args, name) * 1e-9;
        };
        const double all1k = seconds("1000", "BM_PaintAllInView");
        const double all10k = seconds("10000", "BM_PaintAllInView");
        std::printf("all in view: 1,000 nodes %.2f ms, 10,000 nodes %.2f ms; ratio %.2f (at most 12)\n",
                    1e3 * all1k, 1e3 * all10k, all10k / all1k);
        const double partly = seconds("", "BM_PaintPartlyInView");
        const double alone = seconds("", "BM_PaintInViewAlone");
        std::printf("culling: 10,000 nodes with 2,000 in view %.2f ms, the 2,000 alone %.2f ms; "
                    "ratio %.2f (at most 1.5)\n",
                    1e3 * partly, 1e3 * alone, partly / alone);
        const double move100 = seconds("100", "BM_PreviewOffset");
        const double move10k = seconds("10000", "BM_PreviewOffset");
        std::printf("preview offset: 100 nodes %.1f ns, 10,000 nodes %.1f ns; ratio %.2f (at most 1.5)\n",
                    1e9 * move100, 1e9 * move10k, move10k / move100);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Text needs the font database of a QGuiApplication; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
