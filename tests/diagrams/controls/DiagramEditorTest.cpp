#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "diagrams/controls/DiagramCursors.h"
#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/diagram/DiagramTestNodes.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::Point;
using Geometric::Rect;
using Testing::MakeTestNode;

QColor Rgb(UiColor c) { return QColor(c.R, c.G, c.B); }

struct EditorWidgetFixture : ::testing::Test {
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create(nullptr, buffer.get())};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");

    void SetUp() override {
        editor->resize(640, 480);
        editor->show();
        QApplication::processEvents();
    }
    QImage Grab() { return editor->viewport()->grab().toImage(); }
    QColor At(const QImage& image, Point viewport) {
        return image.pixelColor(static_cast<int>(viewport.X), static_cast<int>(viewport.Y));
    }
};

TEST_F(EditorWidgetFixture, ShowsNodesAndTheSelectionWhereTheTransformPutsThem) {
    auto a = MakeTestNode({100, 100, 40, 30});
    auto b = MakeTestNode({200, 120, 40, 30});
    auto c = MakeTestNode({150, 200, 40, 30});
    graph->Nodes().AddRange({a, b, c});
    graph->SelectedNodes().AddRange({b});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    EXPECT_EQ(editor->focusPolicy(), Qt::StrongFocus);

    const QColor node(40, 90, 200), selection(230, 20, 20);
    const QColor background = Rgb(DiagramView::BackgroundColor());
    EXPECT_EQ(background, QColor(227, 240, 251));
    for (double scale : {1.0, 2.0}) {
        model.SetTransform({scale, {}});
        model.SetVisibleDiagramCenter({170, 160});
        QApplication::processEvents();
        // The painter's transform is the model's arithmetic.
        const QPointF mapped = editor->DiagramToViewportTransform().map(QPointF(120, 115));
        const Point expected = model.DiagramToViewport({120, 115});
        EXPECT_DOUBLE_EQ(mapped.x(), expected.X);
        EXPECT_DOUBLE_EQ(mapped.y(), expected.Y);

        const QImage image = Grab();
        for (auto* n : {a.get(), c.get()}) {
            const Rect r = n->geometry.place;
            EXPECT_EQ(At(image, model.DiagramToViewport(r.Center())), node) << scale;
            // Just outside: the background, no selection.
            EXPECT_EQ(At(image, model.DiagramToViewport({r.X - 2, r.Center().Y})), background)
                << scale;
        }
        const Rect sel = b->geometry.place;
        // The selection frame lies above its node and 3 units around it.
        EXPECT_EQ(At(image, model.DiagramToViewport(sel.Center())), selection) << scale;
        EXPECT_EQ(At(image, model.DiagramToViewport({sel.X - 2, sel.Center().Y})), selection)
            << scale;
        EXPECT_EQ(At(image, model.DiagramToViewport({sel.X - 5, sel.Center().Y})), background)
            << scale;
    }
}

TEST_F(EditorWidgetFixture, ScrollBarsFollowTheModelAndMoveIt) {
    graph->Nodes().AddRange({MakeTestNode({0, 0, 3000, 2000})});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    QApplication::processEvents();
    EXPECT_EQ(model.ViewportWidth(), editor->viewport()->width());
    model.SetOffsets(250, 120);
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 250);
    EXPECT_EQ(editor->horizontalScrollBar()->maximum(),
              static_cast<int>(std::ceil(model.ExtentWidth() - model.ViewportWidth())));
    editor->verticalScrollBar()->setValue(300);
    EXPECT_EQ(model.VerticalOffset(), 300);
    EXPECT_EQ(model.HorizontalOffset(), 250);
    // A negative offset (a centred small diagram) stays in the model.
    model.SetOffsets(-40.5, 0);
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(model.HorizontalOffset(), -40.5);
}

TEST_F(EditorWidgetFixture, PostedWorkRunsOnlyWhileThePanelExists) {
    int ran = 0;
    editor->Dispatcher().Post([&] { ++ran; });
    QApplication::processEvents();
    EXPECT_EQ(ran, 1);
    editor->Dispatcher().Post([&] { ++ran; });
    QtDiagramDispatcher dispatcher(editor.get());
    dispatcher.Post([&] { ++ran; });
    editor.reset();
    QApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

TEST_F(EditorWidgetFixture, InputArrivesInViewPixelsAndMapsToTheDiagram) {
    graph->Nodes().AddRange({MakeTestNode({0, 0, 3000, 2000})});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    model.SetTransform({2, {}});
    model.SetOffsets(60, 10);
    std::vector<Point> diagramPoints;
    std::vector<Key> keys;
    auto s1 = model.Input()->PointerPressed().Subscribe([&](const PointerEvent& e) {
        diagramPoints.push_back(DiagramMouseEventArgs(e, model.Transform()).Position());
    });
    auto s2 = model.Input()->PreviewKeyDown().Subscribe(
        [&](const KeyEvent& e) { keys.push_back(e.Key); });
    QWidget* viewport = editor->viewport();
    const QPointF at(40, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &key);  // the focused widget
    ASSERT_EQ(diagramPoints.size(), 1u);
    // View pixels (100, 50), offset (0, 0) at scale 2: the diagram point (50, 25).
    EXPECT_EQ(diagramPoints[0].X, 50);
    EXPECT_EQ(diagramPoints[0].Y, 25);
    EXPECT_EQ(keys, std::vector<Key>{Key::Escape});
}

TEST(DiagramCursorsTest, EightStandardShapes) {
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::SizeNS).shape(), Qt::SizeVerCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::SizeWE).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::SizeAll).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::TopLeftCorner).shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::TopRightCorner).shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::Cross).shape(), Qt::CrossCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::None).shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::Diagrams::Controls {
namespace {

TEST(DiagramExpanderThreadTest, ABackgroundRunScrollsThroughTheDispatcherAndAligns) {
    auto buffer = DiagramBuffer::Create();
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create(nullptr, buffer.get())};
    auto graph = std::make_shared<Graphs::Graph>("g");
    graph->Nodes().AddRange({Testing::MakeTestNode({0, 0, 4000, 3000})});
    editor->Diagram().SetGraph(graph);
    editor->resize(400, 300);
    editor->show();
    QApplication::processEvents();
    DiagramPanelModel& model = editor->Model();
    model.SetTransform({2, {}});
    model.SetOffsets(100, 100);

    auto expander = std::make_shared<DiagramExpander>(editor->SharedModel(), 15, 0);
    int steps = 0;
    std::thread thread([&] {
        expander->Run(editor->Dispatcher(), [&](std::chrono::milliseconds) {
            if (++steps == 2) expander->Stop();
        });
    });
    thread.join();
    QApplication::processEvents();
    // Two steps of 30 view pixels, then the alignment (already in range).
    EXPECT_EQ(model.HorizontalOffset(), 160);
    EXPECT_EQ(model.VerticalOffset(), 100);
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 160);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
