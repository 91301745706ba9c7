#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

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
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{Controls::DiagramEditor::Create(nullptr, buffer.get())};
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
        editor->Model().SetTransform({1, {}});
        Flush();
    }
    ~ShownChart() override { editor->Diagram().SetGraph(nullptr); }

    QtChartHost& Host() { return dynamic_cast<QtChartHost&>(*chart->Host()); }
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
    EXPECT_EQ(Host().Bounds(), (Geometric::Rect{100, 57, 500, 373}));
    EXPECT_EQ(area->geometry(), Expected({100, 57, 500, 373}));

    chart->SetLocation({150, 80});
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));
    editor->Model().SetTransform({2, {}});
    Flush();
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));
    EXPECT_EQ(area->width(), 1000);
    editor->Model().SetOffsets(editor->Model().HorizontalOffset() + 30, editor->Model().VerticalOffset() + 20);
    EXPECT_EQ(area->geometry(), Expected({150, 87, 500, 373}));

    // The pointer goes through to the diagram.
    EXPECT_TRUE(area->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(editor->viewport()->childAt(area->geometry().center()), nullptr);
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
    const QList<QLabel*> labels = Host().Content()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "new");
}

TEST_F(ShownChart, LeavingTheDiagramRemovesTheHost) {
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
    auto& provider = const_cast<P::TimeSeriesProvider&>(dynamic_cast<const P::TimeSeriesProvider&>(*providers[0]));
    provider.SetSeries(Simulation::Zelmora::Results::ResultTransformModule::FindByNames({"x1", "x2"}));
    auto experiment = ExperimentTestSupport::ExperimentUnder("", 1);
    Simulation::Zelmora::Experiments::ExperimentIterationModule::IterateRenderingAsync(
        experiment, ExperimentTestSupport::GrowthModel(2), providers)
        .Start()
        .get();
    Flush();
    const QList<QLabel*> labels = Host().Content()->findChildren<QLabel*>();
    bool image = false;
    for (const QLabel* label : labels) image = image || !label->pixmap().isNull();
    EXPECT_TRUE(image);
    const QImage shot = editor->grab().toImage();
    if (const char* path = std::getenv("CORVANTA_CHART_SCREENSHOT")) {
        EXPECT_TRUE(shot.save(path));
    }
}

}  // namespace
}  // namespace Corvanta::ChartView
