/*
 * Checks the Qt widgets that show a chart's content over a diagram, in a real editor that is shown
 * and driven by synthetic input. The base fixture puts one chart node in a graph, and attaching
 * that graph to the editor gives the node its host, a scroll area inside the editor's viewport.
 * Content goes in through the host's panel and appears once the event loop has run, so the tests
 * flush before they look at widgets. The tests compare the area with the node's rectangle under
 * the current transform, send mouse and wheel events to the widget at a point, and follow the host
 * as a run replaces it or the node leaves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>
#include <memory>

#include "controls/charts/GraphNode.h"
#include "controls/chartview/ChartHostView.h"
#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/graph/Graph.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "support/ExperimentTestSupport.h"

namespace Corvanta::ChartView {
namespace {

namespace Controls = Diagrams::Controls;
namespace Graphs = Diagrams::Graphs;
namespace P = Simulation::Zelmora::Experiments::Presentation;
using Charts::GraphNodeEntity;

// processEvents alone does not carry out deleteLater when no event loop is running, so the
// deferred deletes are sent by hand. The second pass handles what those deletions posted in turn.
void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

P::PanelContent Text(const std::string& text) {
    P::TextBlock block;
    block.Text = text;
    return {block};
}

// A shown editor whose panel gives hosts, with one chart at (100, 50).
struct ShownChart : ::testing::Test {
    // The editor keeps a raw pointer to the buffer. Members are destroyed in reverse order, so the
    // buffer has to stay declared before the editor to outlive it.
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{Controls::DiagramEditor::Create(nullptr, buffer.get())};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::shared_ptr<GraphNodeEntity> chart =
        std::static_pointer_cast<GraphNodeEntity>(GraphNodeEntity::Kind().Create());

    ShownChart() {
        editor->resize(800, 600);
        editor->show();
        // Has to come before the graph is set: a chart gets its host when it attaches, and only if
        // the panel has a factory by then.
        InstallChartHosts(*editor);
        chart->SetRectangle(100, 50, 500, 380);
        graph->Nodes().AddRange({chart});
        editor->Diagram().SetGraph(graph);
        editor->Model().SetTransform({1, {}});
        Flush();
    }
    // Detaches the chart while the editor, the graph and the node are all still alive; the members
    // go only after this body.
    ~ShownChart() override { editor->Diagram().SetGraph(nullptr); }

    // Looked up on each call because a run gives the chart a new host; a reference kept across a
    // run would be stale. The chart must be attached, and a host of another type makes the cast
    // throw.
    QtChartHost& Host() { return dynamic_cast<QtChartHost&>(*chart->Host()); }
    // The viewport pixels of a diagram rectangle under the present transform. The size is rounded
    // from the exact difference of the corners, not from the rounded corners: edges at 10.4 and
    // 20.6 give a width of 10, where rounded corners would give 11.
    QRect Expected(const Geometric::Rect& r) const {
        const Geometric::Point a = editor->Model().DiagramToViewport({r.X, r.Y});
        const Geometric::Point b = editor->Model().DiagramToViewport({r.X + r.Width, r.Y + r.Height});
        return QRect(QPoint(static_cast<int>(std::lround(a.X)), static_cast<int>(std::lround(a.Y))),
                     QSize(static_cast<int>(std::lround(b.X - a.X)), static_cast<int>(std::lround(b.Y - a.Y))));
    }
};

TEST_F(ShownChart, TheHostFollowsTheNodeThroughMovesScrollsAndZooms) {
    ASSERT_EQ(chart->GetDiagramPanel(), &editor->Model());
    ASSERT_NE(chart->Host(), nullptr);
    QScrollArea* area = Host().Area();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->parentWidget(), editor->viewport());
    // In diagram units: the host begins 7 below the node's top and ends at its bottom, so 50 + 7 =
    // 57 and 380 - 7 = 373.
    EXPECT_EQ(Host().Bounds(), (Geometric::Rect{100, 57, 500, 373}));
    EXPECT_EQ(area->geometry(), Expected({100, 57, 500, 373}));

    chart->SetLocation({150, 80});
    // No flush comes before this, so the widget has to move within SetLocation itself.
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));
    editor->Model().SetTransform({2, {}});
    Flush();
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));
    // A fixed number beside the computed rectangle: 500 units at zoom 2 are 1,000 pixels.
    EXPECT_EQ(area->width(), 1000);
    editor->Model().SetOffsets(editor->Model().HorizontalOffset() + 30, editor->Model().VerticalOffset() + 20);
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));
}

// The events Qt would deliver for a point of the editor's viewport: to the
// deepest widget there.
struct PointerOnChart : ShownChart {
    QWidget* At(QPoint at) {
        QWidget* w = editor->viewport()->childAt(at);
        return w ? w : editor->viewport();
    }
    // Each event goes to the widget under its own point, without the mouse grab that Qt keeps
    // between a real press and release. On a release the held buttons no longer include the
    // released one.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* w = At(at);
        const QPointF local = w->mapFrom(editor->viewport(), QPointF(at));
        QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Sends one notch downwards. Qt offers an ignored wheel event to the parent widgets in turn,
    // so true says that some widget took it, not which one.
    bool Wheel(QPoint at) {
        QWidget* w = At(at);
        const QPointF local = w->mapFrom(editor->viewport(), QPointF(at));
        QWheelEvent e(local, w->mapToGlobal(local), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
    // A table of 2,000 lines in a box of 1,000 pixels: the box is taller
    // than the host and the lines are taller than the box, so both scroll.
    QPlainTextEdit& PostLongTable() {
        P::ReadOnlyTextBox box;
        for (int i = 0; i < 2000; ++i) box.Text += "row " + std::to_string(i) + "\n";
        box.Width = 300;
        box.Height = 1000;
        Host().Panel()->Post({box});
        // The post, then the layouts of the content and of the host.
        for (int i = 0; i < 3; ++i) Flush();
        QPlainTextEdit* edit = Host().Content()->findChild<QPlainTextEdit*>();
        EXPECT_NE(edit, nullptr);
        return *edit;
    }
};

TEST_F(PointerOnChart, AClickOnTheChartSelectsItsNode) {
    PostLongTable();
    const QPoint centre = Host().Area()->geometry().center();
    // On the bare viewport the click would select the node without passing through the host, and
    // the test would show nothing.
    ASSERT_NE(At(centre), editor->viewport());  // a widget of the host is there
    Mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(graph->SelectedNodes().Contains(*chart));
    // Nothing in the host takes the focus from the diagram.
    for (QWidget* w : Host().Area()->findChildren<QWidget*>()) EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
}

TEST_F(PointerOnChart, TheWheelAndTheScrollBarsScrollTheChartsOwnContent) {
    QPlainTextEdit& table = PostLongTable();
    const QPoint inTable = table.viewport()->mapTo(editor->viewport(), QPoint(20, 20));
    const double offsetY = editor->Model().VerticalOffset();
    // Acceptance could also come from the editor, so the table's bar and the diagram's offset are
    // checked as well.
    EXPECT_TRUE(Wheel(inTable));
    EXPECT_GT(table.verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor->Model().VerticalOffset(), offsetY);  // the diagram stayed

    QScrollBar* bar = Host().Area()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The area is still at its start, since the table took the wheel. Its thumb covers a little
    // over a third of the groove, about 373 of 1,000, so the centre lies below it and a press
    // there pages.
    const QPoint onBar = bar->mapTo(editor->viewport(), bar->rect().center());
    QWidget* w = At(onBar);
    EXPECT_TRUE(w == bar || bar->isAncestorOf(w));
    Mouse(QEvent::MouseButtonPress, onBar, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, onBar, Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(bar->value(), 0);  // a page down, and the chart is not selected
    EXPECT_FALSE(graph->SelectedNodes().Contains(*chart));
}

TEST_F(ShownChart, ARunStartsWithAFreshHostAndTheEarlierPostsGoNowhere) {
    const P::ResultPanelPtr earlier = chart->Host()->Panel();
    Charts::ExperimentProviders providers;
    // Also replaces the chart's host, which is why the host and its panel are read again below.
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
    const QList<QLabel*> labels = Host().Content()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "new");
}

TEST_F(ShownChart, LeavingTheDiagramRemovesTheHost) {
    // A QPointer turns null when its widget is destroyed, so it can be tested after the host is
    // gone.
    QPointer<QScrollArea> area = Host().Area();
    graph->Nodes().RemoveRange({chart});
    Flush();
    EXPECT_EQ(chart->Host(), nullptr);
    EXPECT_TRUE(area.isNull());
    // A panel without a factory gives no host.
    Charts::ChartHosts::Uninstall(&editor->Model());
    graph->Nodes().AddRange({chart});
    EXPECT_EQ(chart->Host(), nullptr);
}

// Runs a time series of two growing values into the chart; with
// CORVANTA_CHART_SCREENSHOT set, saves the editor there as a PNG.
TEST_F(ShownChart, ARunDrawsIntoTheChartOnTheDiagram) {
    P::RegisterChartRenderers();
    graph->SelectedNodes().AddRange({chart});
    chart->SetPlotTitle("Growth");
    Charts::ExperimentProviders providers;
    chart->AddExperimentProviders(providers);
    // The list hands out const providers, but the series must be set on the very object that the
    // run will use, and before it starts.
    auto& provider = const_cast<P::TimeSeriesProvider&>(dynamic_cast<const P::TimeSeriesProvider&>(*providers[0]));
    provider.SetSeries(Simulation::Zelmora::Results::ResultTransformModule::FindByNames({"x1", "x2"}));
    auto experiment = ExperimentTestSupport::ExperimentUnder("", 1);
    // get() blocks until the run has ended; the flush after it brings the posted results into the
    // widgets.
    Simulation::Zelmora::Experiments::ExperimentIterationModule::IterateRenderingAsync(
        experiment, ExperimentTestSupport::GrowthModel(2), providers)
        .Start()
        .get();
    Flush();
    const QList<QLabel*> labels = Host().Content()->findChildren<QLabel*>();
    bool image = false;
    // Text labels have a null pixmap, so one label with a picture is enough.
    for (const QLabel* label : labels) image = image || !label->pixmap().isNull();
    EXPECT_TRUE(image);
    const QImage shot = editor->grab().toImage();
    // Without the variable nothing is written; with it, a file that cannot be saved fails the
    // test.
    if (const char* path = std::getenv("CORVANTA_CHART_SCREENSHOT")) {
        EXPECT_TRUE(shot.save(path));
    }
}

}  // namespace
}  // namespace Corvanta::ChartView
