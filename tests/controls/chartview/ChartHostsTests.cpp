#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/charts/GraphNode.h"
#include "controls/chartview/ChartHosts.h"
#include "controls/nodes/NodeTestSupport.h"
#include "diagrams/canvas/QtPicture.h"
#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/graph/Graph.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionBlocks.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "support/ExperimentTestSupport.h"

namespace Corvanta::ChartView {
namespace {

namespace Graphs = Diagrams::Graphs;
namespace P = Simulation::Zelmora::Experiments::Presentation;
namespace NodesTesting = Diagrams::Nodes::Testing;
using Charts::GraphNodeEntity;

void Flush() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

P::PanelContent Text(const std::string& text) {
    P::TextBlock block;
    block.Text = text;
    return {block};
}

// What the teacup's last-value chart shows.
P::PanelContent LastValues() {
    return {P::SectionTitleBlock("Tea at the end"),
            P::PlainTextBlock("Diagram_1.Tea = 75.37419884278263")};
}

// A table of 2,000 lines in a box of 1,000 units: the box is taller than
// the host and the lines are taller than the box, so both scroll.
P::PanelContent LongTable() {
    P::ReadOnlyTextBox box;
    for (int i = 0; i < 2000; ++i) box.Text += "row " + std::to_string(i) + "\n";
    box.Width = 300;
    box.Height = 1000;
    return {box};
}

// Every element under a canvas, its groups opened.
void Walk(const Controls::Canvas& canvas, const std::function<void(const Controls::Element&)>& f) {
    for (std::size_t i = 0; i < canvas.Count(); ++i) {
        const Controls::Element& e = *canvas.At(i);
        f(e);
        if (e.IsCanvas()) Walk(static_cast<const Controls::Canvas&>(e), f);
    }
}

// The mean difference of two images of one size, per channel (0 to 255).
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) dark += qGray(image.pixel(col, row)) < 128;
    return dark;
}

// A shown editor whose panel gives hosts, with one chart at (100, 50).
struct ShownChart : ::testing::Test {
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{
        Controls::DiagramEditor::Create(nullptr, buffer.get())};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::shared_ptr<GraphNodeEntity> chart =
        std::static_pointer_cast<GraphNodeEntity>(GraphNodeEntity::Kind().Create());

    ShownChart() {
        editor->resize(800, 600);
        editor->show();
        InstallChartHosts(*editor);
        chart->SetRectangle(100, 50, 500, 380);
        graph->Nodes().AddRange({chart});
        editor->Diagram().SetGraph(graph);
        Zoom(1);
    }
    ~ShownChart() override { editor->Diagram().SetGraph(nullptr); }

    ChartDrawingHost& Host() { return dynamic_cast<ChartDrawingHost&>(*chart->Host()); }
    void Zoom(double scale) {
        editor->Model().SetTransform({scale, {}});
        Flush();
    }
    void Post(P::PanelContent content) {
        Host().Panel()->Post(std::move(content));
        Flush();
    }
    // Runs a time series of two growing values, "Growth", into the chart.
    void RunGrowthSeries() {
        P::RegisterChartRenderers();
        chart->SetPlotTitle("Growth");
        Charts::ExperimentProviders providers;
        chart->AddExperimentProviders(providers);
        auto& provider = const_cast<P::TimeSeriesProvider&>(
            dynamic_cast<const P::TimeSeriesProvider&>(*providers[0]));
        provider.SetSeries(
            Simulation::Zelmora::Results::ResultTransformModule::FindByNames({"x1", "x2"}));
        Simulation::Zelmora::Experiments::ExperimentIterationModule::IterateRenderingAsync(
            ExperimentTestSupport::ExperimentUnder("", 1), ExperimentTestSupport::GrowthModel(2),
            providers)
            .Start()
            .get();
        Flush();
    }
    QPoint ToViewport(Geometric::Point p) const {
        const Geometric::Point v = editor->Model().DiagramToViewport(p);
        return {static_cast<int>(std::lround(v.X)), static_cast<int>(std::lround(v.Y))};
    }
    QRect Expected(const Geometric::Rect& r) const {
        return QRect(ToViewport({r.X, r.Y}), ToViewport({r.X + r.Width, r.Y + r.Height}))
            .adjusted(0, 0, -1, -1);
    }
    QImage Grab() { return editor->viewport()->grab().toImage(); }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* viewport = editor->viewport();
        QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    bool Wheel(QPoint at) {
        QWidget* viewport = editor->viewport();
        QWheelEvent e(QPointF(at), viewport->mapToGlobal(QPointF(at)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
        return e.isAccepted();
    }
};

TEST_F(ShownChart, TheHostIsADrawingAtTheNodesRectangleAndLevel) {
    ASSERT_EQ(chart->GetDiagramPanel(), &editor->Model());
    ASSERT_NE(chart->Host(), nullptr);
    const Controls::Canvas& frame = *Host().Drawing().Frame();
    EXPECT_EQ(frame.Parent(), &editor->Model().DiagramContent().BasicContent());
    EXPECT_EQ(frame.Tag(),
              static_cast<const Controls::IDiagramNodeProvider*>(
                  &static_cast<Charts::ChartNode::SubDiagramComponent&>(chart->DiagramComponent())
                       .Provider()));
    EXPECT_EQ(frame.Bounds(), (Geometric::Rect{100, 57, 500, 373}));
    EXPECT_EQ(frame.ZIndex(), chart->Geometry().Z() * 10);

    chart->SetLocation({150, 80});
    EXPECT_EQ(frame.Bounds(), (Geometric::Rect{150, 87, 500, 373}));
    chart->SetRectangle(150, 80, 300, 200);
    EXPECT_EQ(frame.Bounds(), (Geometric::Rect{150, 87, 300, 193}));
    // The level is the one the chart had when it attached; the next host
    // (a run makes one) takes the level it has then.
    const int attached = frame.ZIndex();
    chart->GeometricComponent().SetZ(chart->Geometry().Z() + 1);
    EXPECT_EQ(frame.ZIndex(), attached);
    Charts::ExperimentProviders providers;
    chart->AddExperimentProviders(providers);
    EXPECT_EQ(Host().Drawing().Frame()->ZIndex(), attached + 10);
    // No widget lies over the diagram.
    EXPECT_TRUE(editor->viewport()->findChildren<QWidget*>().isEmpty());
}

// A statistics grid: its width is its own, inside its margin, in equal
// columns; its rows are equally high, as tall as its tallest cell; a cell
// spanning two columns is as wide as both, and what follows the grid stands
// below its last row and its margin.
TEST_F(ShownChart, AGridLaysItsCellsInEqualColumnsAndEquallyHighRows) {
    P::Grid grid;
    grid.RowCount = 3;
    grid.ColumnCount = 2;
    grid.Width = 300;
    grid.HorizontalAlignment = P::HAlignment::Left;
    grid.Margin = {10, 10, 0, 10};
    P::TextBlock mean = P::PlainTextBlock("Mean");
    mean.Margin.Top = 20;
    grid.Cells = {{0, 0, 2, P::PlainTextBlock("Tea", P::FontWeight::Medium)},
                  {1, 0, 1, mean},
                  {1, 1, 1, P::PlainTextBlock("45.75")},
                  {2, 0, 1, P::PlainTextBlock("Count")},
                  {2, 1, 1, P::PlainTextBlock("1")}};
    Post({grid, P::PlainTextBlock("after")});
    std::map<std::string, const Controls::TextShape*> shown;
    Host().Drawing().Area().Content().ForEachInPaintOrder([&](const Controls::Element& e) {
        if (e.Kind() == Controls::ElementKind::Text) {
            const auto& text = static_cast<const Controls::TextShape&>(e);
            shown[text.Text()] = &text;
        }
    });
    ASSERT_EQ(shown.size(), 6u);
    const auto *tea = shown["Tea"], *label = shown["Mean"], *value = shown["45.75"];
    const auto *count = shown["Count"], *one = shown["1"], *after = shown["after"];
    // Two columns of 150; the title spans both.
    EXPECT_DOUBLE_EQ(value->Left() - label->Left(), 150);
    EXPECT_DOUBLE_EQ(one->Left(), value->Left());
    EXPECT_DOUBLE_EQ(count->Left(), label->Left());
    EXPECT_DOUBLE_EQ(tea->Left(), label->Left());
    EXPECT_DOUBLE_EQ(tea->Width(), 300);
    // Every row is as tall as the label with its margin of 20 above.
    const double row = label->Height() + 20;
    EXPECT_DOUBLE_EQ(tea->Height(), row);
    EXPECT_DOUBLE_EQ(value->Top() - tea->Top(), row);
    EXPECT_DOUBLE_EQ(label->Top() - value->Top(), 20);
    EXPECT_DOUBLE_EQ(count->Top() - value->Top(), row);
    EXPECT_DOUBLE_EQ(count->Height(), row);
    EXPECT_DOUBLE_EQ(one->Top(), count->Top());
    EXPECT_GE(after->Top(), count->Top() + row + 10);
}

// The chart shows what it shows at zoom 1, scaled: the same picture,
// within the node's rectangle, with the same bars.
struct ChartUnderZoom : ShownChart, ::testing::WithParamInterface<const char*> {
    void PostContent() {
        if (std::string(GetParam()) == "last values") {
            Post(LastValues());
            return;
        }
        RunGrowthSeries();
    }
};

TEST_P(ChartUnderZoom, ItsDrawingScalesWithTheZoomInsideItsNode) {
    PostContent();
    const Geometric::Rect host = Charts::HostBounds(chart->Rectangle());
    const QImage one = Grab().copy(Expected(host));
    ASSERT_GT(DarkPixels(one), 100);
    const bool vertical = Host().Drawing().Area().HasBar(ScrollBox::Axis::Vertical);
    const bool horizontal = Host().Drawing().Area().HasBar(ScrollBox::Axis::Horizontal);
    EXPECT_FALSE(horizontal);

    for (const double zoom : {0.5, 0.3}) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        const QImage shot = Grab();
        const QRect area = Expected(host);
        // The host's white fills the node below its header, and ends there.
        EXPECT_EQ(shot.pixelColor(area.topLeft() + QPoint(1, 1)), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(area.bottomRight() - QPoint(1, 1)), QColor(Qt::white));
        EXPECT_NE(shot.pixelColor(area.topRight() + QPoint(3, 0)), QColor(Qt::white));
        const QImage scaled =
            one.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Text drawn at the scale differs from a scaled bitmap only in its
        // antialiasing.
        EXPECT_LT(MeanDifference(shot.copy(area), scaled), zoom >= 0.5 ? 6 : 9);
        if (const char* dir = std::getenv("CORVANTA_CHART_ZOOM_SHOTS")) {
            shot.copy(area).save(QString("%1/%2-%3.png").arg(dir, GetParam()).arg(zoom));
            scaled.save(QString("%1/%2-%3-scaled.png").arg(dir, GetParam()).arg(zoom));
        }
        const double dark = DarkPixels(shot.copy(area)), expected = DarkPixels(scaled);
        EXPECT_NEAR(dark / expected, 1.0, 0.35);
        EXPECT_EQ(Host().Drawing().Area().HasBar(ScrollBox::Axis::Vertical), vertical);
        EXPECT_EQ(Host().Drawing().Area().HasBar(ScrollBox::Axis::Horizontal), horizontal);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartUnderZoom, ::testing::Values("last values", "time series"),
                         [](const auto& info) {
                             return std::string(info.param)[0] == 'l' ? "LastValues" : "TimeSeries";
                         });

TEST_F(ShownChart, NodesAboveTheChartCoverItAndTakeThePointerNodesBelowAreCovered) {
    // The chart attaches again at level 2.
    graph->Nodes().RemoveRange({chart});
    chart->GeometricComponent().SetZ(2);
    graph->Nodes().AddRange({chart});
    auto above = NodesTesting::Make<NodesTesting::TestShapeNode>(NodesTesting::ShapeKind());
    above->SetRectangle(200, 150, 100, 60);
    above->GeometricComponent().SetZ(3);
    auto below = NodesTesting::Make<NodesTesting::TestShapeNode>(NodesTesting::ShapeKind());
    below->SetRectangle(400, 150, 100, 60);
    below->GeometricComponent().SetZ(1);
    graph->Nodes().AddRange({above, below});
    Post(LastValues());
    Zoom(0.5);

    // Each shape's blue border, half way down its left side.
    const QImage shot = Grab();
    const QColor onAbove = shot.pixelColor(ToViewport({200.5, 180}));
    const QColor onBelow = shot.pixelColor(ToViewport({400.5, 180}));
    EXPECT_GT(onAbove.blue(), 200);
    EXPECT_GT(onAbove.blue() - onAbove.red(), 100);
    EXPECT_EQ(onBelow, QColor(Qt::white));

    Click(ToViewport({250, 180}));
    EXPECT_TRUE(graph->SelectedNodes().Contains(*above));
    EXPECT_FALSE(graph->SelectedNodes().Contains(*chart));
    Click(ToViewport({450, 180}));
    EXPECT_TRUE(graph->SelectedNodes().Contains(*chart));
    EXPECT_FALSE(graph->SelectedNodes().Contains(*below));
}

// A stock of the chart's level that lies over its top edge: over the
// header and over the host.  Added after the chart, it is drawn above both;
// a run makes a new host, which covers it, while the header stays below it.
// A press in the overlap takes what the grab shows there.
struct OverlappingStock : ShownChart, ::testing::WithParamInterface<double> {
    std::shared_ptr<NodesTesting::TestShapeNode> stock =
        NodesTesting::Make<NodesTesting::TestShapeNode>(NodesTesting::ShapeKind());

    OverlappingStock() {
        stock->SetRectangle(150, 30, 200, 100);
        stock->GeometricComponent().SetZ(chart->Geometry().Z());
        stock->ShapeLayer().SetIsFilled(true);
        stock->ShapeLayer().SetFillColor(Diagrams::Primitives::ColorModule::Green());
        graph->Nodes().AddRange({stock});
        Post(LastValues());
    }
    // Whether the grab shows the stock's green at the point (else the
    // chart is drawn there).
    bool StockShownAt(Geometric::Point p) {
        return Grab().pixelColor(ToViewport(p)) == QColor(Qt::green);
    }
    // Presses at points of the overlap, each reading first what the grab
    // shows there (a redraw, as a selection's, puts a drawing on top of its
    // level); gives how many of the points showed the stock.
    int PressWhereDrawn() {
        int stockShown = 0;
        for (const Geometric::Point p : std::vector<Geometric::Point>{
                 {200, 53}, {300, 54}, {200, 80}, {250, 100}, {330, 120}}) {
            SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
            const bool onStock = StockShownAt(p);
            stockShown += onStock;
            Click(ToViewport(p));
            EXPECT_EQ(graph->SelectedNodes().Contains(*stock), onStock);
            EXPECT_EQ(graph->SelectedNodes().Contains(*chart), !onStock);
        }
        return stockShown;
    }
};

TEST_P(OverlappingStock, APressGoesToWhatIsDrawnThereOnTopBeforeAndAfterARun) {
    Zoom(GetParam());
    EXPECT_EQ(PressWhereDrawn(), 5);
    // The run's host covers the stock below the header.
    Charts::ExperimentProviders providers;
    chart->AddExperimentProviders(providers);
    Post(LastValues());
    // The wheel and the bars go to the chart only where it is on top.
    ChartInputFilter& input = ChartInputFilter::Of(*editor);
    for (const Geometric::Point p : std::vector<Geometric::Point>{{200, 53}, {200, 80}})
        EXPECT_EQ(input.HostAt(QPointF(ToViewport(p))), StockShownAt(p) ? nullptr : &Host());
    EXPECT_EQ(PressWhereDrawn(), 2);
}

// A node of a higher level takes the press over a run's host; one of a
// lower level never does.
TEST_P(OverlappingStock, LevelsStillDecideBeforeTheOrderOfDrawing) {
    Zoom(GetParam());
    Charts::ExperimentProviders providers;
    chart->AddExperimentProviders(providers);
    Post(LastValues());
    const int level = chart->Geometry().Z();
    stock->GeometricComponent().SetZ(level + 1);
    Click(ToViewport({200, 80}));
    EXPECT_TRUE(graph->SelectedNodes().Contains(*stock));
    stock->GeometricComponent().SetZ(level - 1);
    Click(ToViewport({200, 80}));
    EXPECT_TRUE(graph->SelectedNodes().Contains(*chart));
    EXPECT_FALSE(graph->SelectedNodes().Contains(*stock));
}

INSTANTIATE_TEST_SUITE_P(Zooms, OverlappingStock, ::testing::Values(1.0, 0.5),
                         [](const auto& info) { return info.param == 1.0 ? "One" : "Half"; });

TEST_F(ShownChart, APressOnTheChartSelectsAndDragsItsNode) {
    Post(LongTable());
    Zoom(0.5);
    const QPoint from = ToViewport({200, 200});  // on the table
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        Mouse(QEvent::MouseMove, from + QPoint(10 * step, 5 * step), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, from + QPoint(40, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(graph->SelectedNodes().Contains(*chart));
    // 40 by 20 pixels at half the size are 80 by 40 units.
    EXPECT_EQ(chart->Rectangle(), (Geometric::Rect{180, 90, 500, 380}));
    EXPECT_EQ(Host().Bounds(), (Geometric::Rect{180, 97, 500, 373}));
}

struct ScrollingAtZoom : ShownChart, ::testing::WithParamInterface<double> {};

TEST_P(ScrollingAtZoom, TheWheelAndTheBarsScrollTheChartsOwnContent) {
    Post(LongTable());
    Zoom(GetParam());
    ChartDrawing& drawing = Host().Drawing();
    ASSERT_EQ(drawing.TextBoxCount(), 1u);
    ScrollBox& table = drawing.TextBox(0);
    ScrollBox& area = drawing.Area();
    ASSERT_TRUE(table.HasBar(ScrollBox::Axis::Vertical));
    ASSERT_TRUE(area.HasBar(ScrollBox::Axis::Vertical));
    const double offsetY = editor->Model().VerticalOffset();

    // The wheel in the table scrolls the table by three lines.
    EXPECT_TRUE(Wheel(ToViewport({200, 200})));
    EXPECT_DOUBLE_EQ(table.Offset().Y, 3 * drawing.TextLine());
    EXPECT_EQ(area.Offset().Y, 0);
    // Beside the table, the chart's own area.
    EXPECT_TRUE(Wheel(ToViewport({500, 200})));
    EXPECT_DOUBLE_EQ(area.Offset().Y, 3 * ChartDrawing::AreaLine);
    EXPECT_EQ(editor->Model().VerticalOffset(), offsetY);  // the diagram stayed

    // A press on the area's bar below its thumb pages down, and leaves the chart unselected.
    const Geometric::Rect host = Host().Bounds();
    const double barX = host.X + area.Viewport().Width + 5;
    Click(ToViewport({barX, host.Y + host.Height - 10}));
    EXPECT_DOUBLE_EQ(area.Offset().Y, 3 * ChartDrawing::AreaLine + area.Viewport().Height);
    EXPECT_FALSE(graph->SelectedNodes().Contains(*chart));

    // Dragging the thumb to the top scrolls back to the start.
    const double thumb = host.Y + area.ThumbStart(ScrollBox::Axis::Vertical) + 5;
    const QPoint grip = ToViewport({barX, thumb});
    Mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, ToViewport({barX, host.Y - 100}), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, ToViewport({barX, host.Y - 100}), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(area.Offset().Y, 0);
    EXPECT_EQ(chart->Rectangle(), (Geometric::Rect{100, 50, 500, 380}));
    EXPECT_FALSE(graph->SelectedNodes().Contains(*chart));

    // At the end of the table the wheel goes on to the area, as nested scroll areas do.
    table.ScrollTo({0, 1e9});
    EXPECT_TRUE(Wheel(ToViewport({200, 200})));
    EXPECT_DOUBLE_EQ(area.Offset().Y, 3 * ChartDrawing::AreaLine);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScrollingAtZoom, ::testing::Values(1.0, 0.5),
                         [](const auto& info) { return info.param == 1.0 ? "One" : "Half"; });

TEST_F(ShownChart, OutsideAnyChartTheWheelScrollsTheDiagram) {
    Post(Text("short"));
    // A chart whose content fits takes no wheel.
    EXPECT_FALSE(Host().Drawing().Area().HasBar(ScrollBox::Axis::Vertical));
    const QPoint inChart = ToViewport({300, 200});
    ChartInputFilter& input = ChartInputFilter::Of(*editor);
    EXPECT_EQ(input.HostAt(QPointF(inChart)), &Host());
    EXPECT_FALSE(input.Wheel(QPointF(inChart), {0, -120}, false));
    EXPECT_FALSE(input.Press(QPointF(inChart)));
    EXPECT_EQ(input.HostAt(QPointF(ToViewport({50, 20}))), nullptr);
    // The turn that the chart does not take scrolls the diagram, on the
    // chart and beside it (at 2, where the diagram is taller than the panel).
    Zoom(2);
    editor->Model().SetOffsets(0, 0);
    const double top = editor->Model().VerticalOffset();
    ASSERT_GT(editor->Model().ExtentHeight(), editor->Model().ViewportHeight() + 100);
    EXPECT_EQ(input.HostAt(QPointF(ToViewport({300, 200}))), &Host());
    Wheel(ToViewport({300, 200}));
    const double scrolled = editor->Model().VerticalOffset();
    EXPECT_GT(scrolled, top);
    Wheel(ToViewport({50, 20}));
    EXPECT_GT(editor->Model().VerticalOffset(), scrolled);
}

TEST_F(ShownChart, ARunStartsWithAFreshHostAndTheEarlierPostsGoNowhere) {
    const P::ResultPanelPtr earlier = chart->Host()->Panel();
    Charts::ExperimentProviders providers;
    chart->AddExperimentProviders(providers);
    ASSERT_EQ(providers.size(), 1u);
    const auto& provider = dynamic_cast<const P::TimeSeriesProvider&>(*providers[0]);
    ASSERT_NE(chart->Host(), nullptr);
    EXPECT_EQ(provider.Panel(), chart->Host()->Panel());
    EXPECT_NE(provider.Panel(), earlier);
    EXPECT_EQ(provider.Width(), 450);

    earlier->Post(Text("old"));
    provider.Panel()->Post(Text("new"));
    Flush();
    EXPECT_EQ(Host().Drawing().Texts(), std::vector<std::string>{"new"});
    // Only the fresh host stands in the content.
    int hosts = 0;
    Walk(editor->Model().DiagramContent().BasicContent(), [&](const Controls::Element& e) {
        hosts += e.IsCanvas() && e.Tag() == Host().Drawing().Frame()->Tag() &&
                 e.Parent() == &editor->Model().DiagramContent().BasicContent();
    });
    EXPECT_EQ(hosts, 1);
}

TEST_F(ShownChart, LeavingTheDiagramRemovesTheHost) {
    const std::shared_ptr<Controls::Canvas> frame = Host().Drawing().Frame();
    graph->Nodes().RemoveRange({chart});
    Flush();
    EXPECT_EQ(chart->Host(), nullptr);
    EXPECT_EQ(frame->Parent(), nullptr);
    // A panel without a factory gives no host.
    Charts::ChartHosts::Uninstall(&editor->Model());
    graph->Nodes().AddRange({chart});
    EXPECT_EQ(chart->Host(), nullptr);
}

// Runs a time series of two growing values into the chart; with
// CORVANTA_CHART_SCREENSHOT set, saves the editor there as a PNG.
TEST_F(ShownChart, ARunDrawsIntoTheChartOnTheDiagramAndItsImageIsDecodedOnce) {
    graph->SelectedNodes().AddRange({chart});
    RunGrowthSeries();
    auto picture = [&]() -> const Controls::Picture* {
        const auto pictures = Host().Drawing().Pictures();
        return pictures.size() == 1 ? pictures[0].get() : nullptr;
    };
    const Controls::Picture* decoded = picture();
    ASSERT_NE(decoded, nullptr);
    EXPECT_FALSE(dynamic_cast<const Controls::QtPicture&>(*decoded).Image().isNull());
    // Zooming, scrolling and resizing lay out and paint the same picture.
    Zoom(0.5);
    Host().Drawing().Area().ScrollBy(0, 40);
    chart->SetRectangle(100, 50, 400, 300);
    Grab();
    EXPECT_EQ(picture(), decoded);
    Zoom(1);
    const QImage shot = editor->grab().toImage();
    if (const char* path = std::getenv("CORVANTA_CHART_SCREENSHOT")) {
        EXPECT_TRUE(shot.save(path));
    }
}

}  // namespace
}  // namespace Corvanta::ChartView
