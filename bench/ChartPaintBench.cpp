// Painting a diagram with result charts at zoom 0.5 into a 1920 x 1080
// image.  The diagram holds 1,000 small nodes (a bordered box, its name and
// a link); the charts are 500 x 373 hosts, half of them a last-value panel
// (a title and three lines of text), half a time-series chart (a title and
// a 450 x 300 PNG).  The questions, answered in the closing lines:
//   - what do 10 and 100 charts add to the diagram without them?
//   - does a chart cost about what a node of its area costs (the same
//     diagram with a filled, titled box in place of each chart; at most 2x)?
//   - do scrolling a chart and zooming repaint from the pictures decoded at
//     the post (a step and a paint, against a paint alone)?
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/WidgetBenchMain.h"
#include "controls/chartview/ChartDrawing.h"
#include "diagrams/canvas/CanvasPainter.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"

namespace {

namespace Bench = Corvanta::Bench;
namespace Presentation = Simulation::Zelmora::Experiments::Presentation;
using namespace Corvanta::Diagrams::Controls;
using Corvanta::ChartView::ChartDrawing;

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;
constexpr double Zoom = 0.5;
// The diagram units in view at the zoom.
constexpr double DiagramWidth = ViewWidth / Zoom;
constexpr double DiagramHeight = ViewHeight / Zoom;
constexpr int Nodes = 1000;

const UiColor Black = UiColor::FromArgb(255, 0, 0, 0);

std::shared_ptr<const std::vector<std::uint8_t>> ChartPng() {
    QImage image(450, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRect(40, 10, 400, 250);
        QPolygonF curve;
        for (int i = 0; i <= 100; ++i) curve << QPointF(40 + 4 * i, 260 - 0.025 * i * i);
        p.setPen(QPen(Qt::blue, 2));
        p.drawPolyline(curve);
        p.setPen(Qt::black);
        for (int i = 0; i <= 5; ++i)
            p.drawText(QPointF(36 + 80 * i, 280), QString::number(0.2 * i));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

Presentation::PanelContent ChartContent(int i) {
    static const auto png = ChartPng();
    if (i % 2 == 0)
        return {Presentation::SectionTitleBlock("Tea at the end"),
                Presentation::PlainTextBlock("Diagram_1.Tea = 75.37419884278263"),
                Presentation::PlainTextBlock("Diagram_1.Cup = 20.125"),
                Presentation::PlainTextBlock("Diagram_1.Room = 18")};
    return {Presentation::SectionTitleBlock("Growth"),
            Presentation::ImageView{png, 450, 300, Presentation::HAlignment::Left, {}}};
}

Rect ChartBounds(int i) {
    // Ten to a row across the view, rows overlapping as charts on a crowded
    // diagram do.
    return {(i % 10) * (DiagramWidth - 500) / 9, 7 + (i / 10) * (DiagramHeight - 380) / 9, 500,
            373};
}

enum class With { Nothing, Charts, Boxes };

struct Diagram {
    std::shared_ptr<Canvas> content = Canvas::Create();
    std::vector<std::unique_ptr<ChartDrawing>> charts;

    Diagram(int count, With with) {
        content->SetRenderTransform(Transform::Scale(Zoom, Zoom));
        std::mt19937_64 gen(1);
        std::uniform_real_distribution<double> x(0, DiagramWidth - 80), y(0, DiagramHeight - 40);
        const UiColor fill = UiColor::FromArgb(255, 227, 240, 251);
        for (int i = 0; i < Nodes; ++i) {
            const Point at{x(gen), y(gen)};
            auto box = RectangleShape::Create({at.X, at.Y, 60, 30});
            box->SetStroke(Black);
            box->SetStrokeThickness(1);
            box->SetFill(fill);
            box->SetZIndex(20);
            content->Add(box);
            auto text = TextShape::Create("Node " + std::to_string(i), Font{"", 12},
                                          {at.X + 4, at.Y + 8, 52, 15});
            text->SetFill(Black);
            text->SetZIndex(20);
            content->Add(text);
            auto link = PointsShape::CreatePolyline(
                {{at.X + 60, at.Y + 15}, {at.X + 80, at.Y + 15}, {at.X + 80, at.Y + 45}});
            link->SetStroke(Black);
            link->SetStrokeThickness(1);
            link->SetZIndex(20);
            content->Add(link);
        }
        for (int i = 0; i < count && with != With::Nothing; ++i) {
            const Rect at = ChartBounds(i);
            if (with == With::Charts) {
                auto chart = std::make_unique<ChartDrawing>();
                chart->Resize({at.Width, at.Height});
                chart->Show(ChartContent(i));
                chart->Frame()->SetPlacement({at.X, at.Y});
                chart->Frame()->SetZIndex(20);
                content->Add(chart->Frame());
                charts.push_back(std::move(chart));
            } else {
                auto box = RectangleShape::Create(at);
                box->SetFill(UiColor::FromArgb(255, 255, 255, 255));
                box->SetStroke(std::nullopt);
                box->SetZIndex(20);
                content->Add(box);
                auto title = TextShape::Create("Tea at the end", Font{"", 12},
                                               {at.X + 200, at.Y + 29, 100, 15});
                title->SetFill(Black);
                title->SetZIndex(20);
                content->Add(title);
            }
        }
    }
};

QImage& View() {
    static QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    return image;
}

void PaintOnce(const Canvas& canvas) {
    View().fill(Qt::white);
    benchmark::DoNotOptimize(CanvasPainter::Paint(View(), canvas));
}

void BM_Paint(benchmark::State& state, With with) {
    const Diagram diagram(static_cast<int>(state.range(0)), with);
    PaintOnce(*diagram.content);  // the pictures' copies at the zoom are made once
    for (auto _ : state) PaintOnce(*diagram.content);
    state.SetItemsProcessed(state.iterations());
}
void BM_PaintWithout(benchmark::State& state) {
    BM_Paint(state, With::Nothing);
}
void BM_PaintCharts(benchmark::State& state) {
    BM_Paint(state, With::Charts);
}
void BM_PaintBoxes(benchmark::State& state) {
    BM_Paint(state, With::Boxes);
}

// The identity of every picture shown, to see that none was made again.
std::vector<const Picture*> Pictures(const Canvas& canvas) {
    std::vector<const Picture*> pictures;
    for (std::size_t i = 0; i < canvas.Count(); ++i) {
        const Element& e = *canvas.At(i);
        if (e.Kind() == ElementKind::Image)
            pictures.push_back(static_cast<const ImageShape&>(e).Picture().get());
        if (e.IsCanvas())
            for (const Picture* p : Pictures(static_cast<const Canvas&>(e))) pictures.push_back(p);
    }
    return pictures;
}

bool picturesKept = true;

// Each step scrolls every chart by a wheel notch and back, then paints.
void BM_ScrollAndPaint(benchmark::State& state) {
    Diagram diagram(100, With::Charts);
    // A chart shorter than its content, so that it scrolls.
    for (auto& chart : diagram.charts) chart->Resize({500, 200});
    const std::vector<const Picture*> before = Pictures(*diagram.content);
    double dy = 60;
    for (auto _ : state) {
        for (auto& chart : diagram.charts) chart->Area().ScrollBy(0, dy);
        dy = -dy;
        PaintOnce(*diagram.content);
    }
    picturesKept = picturesKept && Pictures(*diagram.content) == before;
    state.SetItemsProcessed(state.iterations());
}

// Each step zooms between two steps of the page's zoom, then paints.
void BM_ZoomAndPaint(benchmark::State& state) {
    Diagram diagram(100, With::Charts);
    const std::vector<const Picture*> before = Pictures(*diagram.content);
    bool out = false;
    for (auto _ : state) {
        out = !out;
        const double zoom = out ? 0.4 : Zoom;
        diagram.content->SetRenderTransform(Transform::Scale(zoom, zoom));
        PaintOnce(*diagram.content);
    }
    picturesKept = picturesKept && Pictures(*diagram.content) == before;
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PaintWithout)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCharts)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBoxes)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomAndPaint)->Unit(benchmark::kMillisecond);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ms = [this](const std::string& args, const char* name) {
            return NanosecondsPerItem(args, name) * 1e-6;
        };
        const double without = ms("0", "BM_PaintWithout");
        const double charts10 = ms("10", "BM_PaintCharts"), charts100 = ms("100", "BM_PaintCharts");
        const double boxes10 = ms("10", "BM_PaintBoxes"), boxes100 = ms("100", "BM_PaintBoxes");
        std::printf(
            "1,000 nodes without charts %.2f ms; with 10 charts %.2f ms (ratio %.2f), with 100 "
            "%.2f ms "
            "(ratio %.2f)\n",
            without, charts10, charts10 / without, charts100, charts100 / without);
        std::printf(
            "charts against boxes of their area: 10 %.2f ms / %.2f ms, ratio %.2f; 100 %.2f ms / "
            "%.2f ms, "
            "ratio %.2f (at most 2)\n",
            charts10, boxes10, charts10 / boxes10, charts100, boxes100, charts100 / boxes100);
        const double scroll = ms("", "BM_ScrollAndPaint"), zoom = ms("", "BM_ZoomAndPaint");
        std::printf(
            "100 charts: scroll every chart and paint %.2f ms, zoom and paint %.2f ms, against a "
            "paint "
            "%.2f ms: ratios %.2f and %.2f; pictures decoded again: %s\n",
            scroll, zoom, charts100, scroll / charts100, zoom / charts100,
            picturesKept ? "none" : "some");
    }
};

}  // namespace

int main(int argc, char** argv) {
    return Bench::RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
