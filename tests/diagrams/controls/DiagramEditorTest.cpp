/*
 * Runs a real DiagramEditor widget and checks it against its model, comparing grabbed pixels,
 * scroll bar values and offsets. The fixture shows the editor, and a test then sets a graph,
 * changes the transform or the offsets on the model and lets processEvents deliver the pending
 * resizes and repaints before it looks at the result. Mouse and key events go the other way, from
 * the widget into the model's input. The last test scrolls from a second thread, whose work
 * reaches the widget through the dispatcher.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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
    // The editor receives this buffer as a raw pointer. Being declared first, the buffer is
    // destroyed after it.
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create(nullptr, buffer.get())};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");

    void SetUp() override {
        editor->resize(640, 480);
        editor->show();
        // Delivers the events that showing the widget causes, so that the viewport has its real
        // size before a test computes anything from it.
        QApplication::processEvents();
    }
    // Grabs the viewport and not the whole editor, so the scroll bars and the frame are left out
    // and image pixels match viewport coordinates.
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
        // The scale comes first, because the offsets that bring a diagram point to the centre
        // depend on it.
        model.SetTransform({scale, {}});
        // This point lies near the middle of the three nodes, which keeps them all in view at both
        // scales.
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
        // The distances are in diagram units. At scale 2 the frame is 6 pixels wide, this point
        // lies 4 pixels left of the node, inside it, and the next one 10 pixels left, beyond it.
        EXPECT_EQ(At(image, model.DiagramToViewport({sel.X - 2, sel.Center().Y})), selection)
            << scale;
        EXPECT_EQ(At(image, model.DiagramToViewport({sel.X - 5, sel.Center().Y})), background)
            << scale;
    }
}

TEST_F(EditorWidgetFixture, ScrollBarsFollowTheModelAndMoveIt) {
    // The node is far larger than the viewport, so both bars have room to move.
    graph->Nodes().AddRange({MakeTestNode({0, 0, 3000, 2000})});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    QApplication::processEvents();
    EXPECT_EQ(model.ViewportWidth(), editor->viewport()->width());
    model.SetOffsets(250, 120);
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 250);
    // The range is rounded up to whole pixels, so a fractional remainder of the diagram can still
    // be scrolled into view.
    EXPECT_EQ(editor->horizontalScrollBar()->maximum(),
              static_cast<int>(std::ceil(model.ExtentWidth() - model.ViewportWidth())));
    // Now the bar drives the model, and the other direction must keep its offset.
    editor->verticalScrollBar()->setValue(300);
    EXPECT_EQ(model.VerticalOffset(), 300);
    EXPECT_EQ(model.HorizontalOffset(), 250);
    // A negative offset (a centred small diagram) stays in the model, in
    // whole pixels.
    model.SetOffsets(-40.4, 0);
    // The bar rests at 0 because the offset is below its range. If that 0 were written back to the
    // model, the centring would be lost.
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(model.HorizontalOffset(), -40);
}

// Zoom steps as the toolbar takes them, with nothing scrolled between them:
// they come back to the scroll offsets they left, which are whole pixels at
// every step, and the picture at 1 is the same, pixel for pixel.
struct RoundTrip {
    // Becomes the first part of the generated test name.
    const char* name;
    double to;  // the step the trip turns back at
    int times;
};
// The scroll position a trip begins at. Near the ends a zoom can run into the limits of the scroll
// range, which would move the view for good if the correction were kept.
enum class Start { Middle, NearTheStart, NearTheEnd };

struct ZoomRoundTrip : EditorWidgetFixture,
                       ::testing::WithParamInterface<std::tuple<RoundTrip, Start>> {
    DiagramPanelModel& Model() { return editor->Model(); }
    // Takes one zoom step up or down and lets the layout settle. An offset equals its own rounding
    // only when it is a whole pixel, and this must hold after every step, not just at the end of
    // the trip.
    void Step(bool up) {
        const DiagramTransform t = Model().Transform();
        Model().SetTransform(up ? t.ScaleUp() : t.ScaleDown());
        // The bars that the zoom shows or hides resize the viewport later.
        QApplication::processEvents();
        EXPECT_EQ(Model().HorizontalOffset(), std::round(Model().HorizontalOffset()));
        EXPECT_EQ(Model().VerticalOffset(), std::round(Model().VerticalOffset()));
    }
};

TEST_P(ZoomRoundTrip, ComesBackToTheSameOffsetsAndPixels) {
    const auto& [trip, start] = GetParam();
    // Thin nodes over two by two pages: lines one unit wide, and the
    // diagram smaller than the viewport at 0.3.
    std::vector<Graphs::NodePtr> nodes;
    // Each pair is a vertical and a horizontal line that cross, and the pairs run diagonally over
    // the diagram. With lines this thin, a shift of a single pixel shows in the final comparison.
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(MakeTestNode({100.0 + 90 * i, 80.0 + 55 * i, 1, 60}));
        nodes.push_back(MakeTestNode({60.0 + 90 * i, 100.0 + 55 * i, 70, 1}));
    }
    graph->Nodes().AddRange(nodes);
    editor->Diagram().SetGraph(graph);
    QApplication::processEvents();
    // The start positions below are only distinct when there is enough to scroll, so the test
    // stops here if there is not.
    ASSERT_GT(Model().ExtentWidth(), 2 * Model().ViewportWidth());
    QScrollBar& h = *editor->horizontalScrollBar();
    QScrollBar& v = *editor->verticalScrollBar();
    switch (start) {
        case Start::Middle:
            h.setValue(h.maximum() / 2 + 1);
            v.setValue(v.maximum() / 2);
            break;
        case Start::NearTheStart:
            h.setValue(3);
            v.setValue(1);
            break;
        case Start::NearTheEnd:
            h.setValue(h.maximum() - 2);
            v.setValue(v.maximum());
            break;
    }
    QApplication::processEvents();
    const double horizontal = Model().HorizontalOffset(), vertical = Model().VerticalOffset();
    // Taken after the scrolling has been processed, so the picture belongs to the offsets stored
    // just above.
    const QImage before = Grab();
    // A trip steps until the scale equals its target exactly and then back until it equals 1
    // exactly, so both values must lie on the ladder of zoom steps. Repeating the trip ten times
    // lets a small drift add up to something visible.
    for (int time = 0; time < trip.times; ++time) {
        while (Model().Transform().Scale != trip.to) Step(trip.to > 1);
        while (Model().Transform().Scale != 1) Step(trip.to < 1);
    }
    EXPECT_EQ(Model().HorizontalOffset(), horizontal);
    EXPECT_EQ(Model().VerticalOffset(), vertical);
    EXPECT_TRUE(Grab() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Trips, ZoomRoundTrip,
    ::testing::Combine(::testing::Values(RoundTrip{"ToEightTenths", 0.8, 1},
                                         RoundTrip{"ToThreeTenths", 0.3, 1},
                                         RoundTrip{"ToSix", 6, 1},
                                         RoundTrip{"TenTimesToEightTenths", 0.8, 10}),
                       ::testing::Values(Start::Middle, Start::NearTheStart, Start::NearTheEnd)),
    [](const auto& info) {
        // Joins both parameters into one name made of letters only, as gtest requires names that
        // are valid and unique, for example ToSixFromNearTheEnd.
        const Start start = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (start == Start::Middle ? "FromTheMiddle"
                                                            : start == Start::NearTheStart
                                                                ? "FromNearTheStart"
                                                                : "FromNearTheEnd");
    });

// Where the alignment centres a diagram smaller than the viewport, the
// centred view is the one that later zooms keep.
TEST_F(EditorWidgetFixture, TheCentringOfASmallDiagramHolds) {
    graph->Nodes().AddRange({MakeTestNode({100, 100, 1500, 900})});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    QApplication::processEvents();
    model.SetOffsets(200, 150);
    // At 0.3 the node is only 450 by 270 pixels, so the diagram should be narrower than the
    // viewport; the assertion below confirms it.
    model.SetTransform({0.3, {}});
    QApplication::processEvents();
    ASSERT_LT(model.ExtentWidth(), model.ViewportWidth());
    model.AlignVisibleDiagram();
    QApplication::processEvents();
    // The extent is the smaller of the two, so this offset is negative: an extent of 600 in a
    // viewport of 640 would give -20, a margin of 20 pixels on the left.
    const double centred = std::round((model.ExtentWidth() - model.ViewportWidth()) * 0.5);
    EXPECT_EQ(model.HorizontalOffset(), centred);
    // Remembered after the alignment, since this view and not the one before the zoom is what the
    // next zooms have to keep.
    const Point centre = model.VisibleDiagramCenter();
    model.SetTransform({1, {}});
    QApplication::processEvents();
    // Offsets are whole pixels, so the centre can move by a fraction of a unit and is compared
    // with a tolerance.
    EXPECT_NEAR(model.VisibleDiagramCenter().X, centre.X, 1);
    EXPECT_NEAR(model.VisibleDiagramCenter().Y, centre.Y, 1);
    model.SetTransform({0.3, {}});
    QApplication::processEvents();
    // Coming back to 0.3 gives the same centred offset without another call to align.
    EXPECT_EQ(model.HorizontalOffset(), centred);
}

TEST_F(EditorWidgetFixture, PostedWorkRunsOnlyWhileThePanelExists) {
    int ran = 0;
    editor->Dispatcher().Post([&] { ++ran; });
    QApplication::processEvents();
    EXPECT_EQ(ran, 1);
    // This work and the one posted below through a separate dispatcher are still queued when the
    // editor is destroyed. Neither may run afterwards, so the counter stays at 1.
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
        // The event arrives in view pixels, and the transform turns them into diagram units.
        diagramPoints.push_back(DiagramMouseEventArgs(e, model.Transform()).Position());
    });
    auto s2 = model.Input()->PreviewKeyDown().Subscribe(
        [&](const KeyEvent& e) { keys.push_back(e.Key); });
    QWidget* viewport = editor->viewport();
    // The offsets of 60 and 10 are added to this position, which gives the view point (100, 50).
    const QPointF at(40, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so no processEvents is needed before the
    // vectors are read. The mouse event goes to the viewport, where a scroll area gets its mouse
    // input, and the key event below goes to the editor itself.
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
    // Qt's FDiag shape runs from the top left to the bottom right and BDiag along the other
    // diagonal.
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::TopLeftCorner).shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::TopRightCorner).shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(DiagramCursors::Get(DiagramCursor::Cross).shape(), Qt::CrossCursor);
    // None gives the ordinary arrow, not an invisible cursor.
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

    // Each step moves 15 diagram units to the right, which is 30 view pixels at scale 2.
    auto expander = std::make_shared<DiagramExpander>(editor->SharedModel(), 15, 0);
    int steps = 0;
    std::thread thread([&] {
        // The callback replaces the pause between two steps, so the test does not sleep. It counts
        // the steps and stops the run from within at the second one.
        expander->Run(editor->Dispatcher(), [&](std::chrono::milliseconds) {
            if (++steps == 2) expander->Stop();
        });
    });
    // The join comes before processEvents, so Run must not wait for the work it posts: only this
    // thread can execute it, and waiting would lock both. The scrolling takes effect in the call
    // below, from 100 to 160.
    thread.join();
    QApplication::processEvents();
    // Two steps of 30 view pixels, then the alignment (already in range).
    EXPECT_EQ(model.HorizontalOffset(), 160);
    EXPECT_EQ(model.VerticalOffset(), 100);
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 160);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
