// The editor's behaviours driven by real Qt mouse and key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/diagram/DiagramTestNodes.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::MovingPhase;
using Geometric::Rect;
using Testing::MakeTestNode;

// The editor is created with a plain pointer to the buffer, so the buffer is declared first and
// destroyed after it. The graph starts empty; each test fills it and hands it over with SetGraph.
struct EditorInputFixture : ::testing::Test {
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create(nullptr, buffer.get())};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");

    void SetUp() override {
        editor->resize(640, 480);
        editor->show();
        // Runs the events that show() queued, so the viewport has its final size before a test
        // aims at its pixels.
        QApplication::processEvents();
    }
    QImage Grab() { return editor->viewport()->grab().toImage(); }
    // Delivers the event synchronously, so state can be checked as soon as the call returns.
    // `button` is the one that caused the event and `held` the state after it: left and left for a
    // press, none and left for a move, left and none for a release.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* viewport = editor->viewport();
        QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    void Press(QPointF at) { Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QPointF at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPointF at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    // The page grid over the background: (211, 211, 211), blended by the
    // antialiasing of a line between two pixel rows.
    static bool IsGrid(QColor c) {
        const UiColor bg = DiagramView::BackgroundColor();
        const QColor grey(211, 211, 211);
        auto between = [](int v, int a, int b) { return std::min(a, b) <= v && v <= std::max(a, b); };
        // The exact background is excluded, while the pure grey and mixtures of the two count.
        // Over a white background a grey of 230 would pass and one of 200 would not.
        return c != QColor(bg.R, bg.G, bg.B) && between(c.red(), grey.red(), bg.R) &&
               between(c.green(), grey.green(), bg.G) && between(c.blue(), grey.blue(), bg.B);
    }
    static bool IsDark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
};

TEST_F(EditorInputFixture, ThePageLinesAreDrawnInLightGrey) {
    graph->Nodes().AddRange({MakeTestNode({10, 10, 10, 10}), MakeTestNode({2100, 700, 10, 10})});
    editor->Diagram().SetGraph(graph);
    DiagramPanelModel& model = editor->Model();
    model.SetOffsets(1000, 600);  // the border at x = 1019 and y = 677
    QApplication::processEvents();
    const QImage image = Grab();
    int vertical = 0, horizontal = 0;
    // Each scan reaches five pixels to both sides of the expected line: 1019 - 1000 = 19 gives 14
    // to 24, and 677 - 600 = 77 gives 72 to 82. The vertical line may cover up to three columns,
    // since antialiasing can spread it.
    for (int x = 14; x <= 24; ++x) vertical += IsGrid(image.pixelColor(x, 200)) ? 1 : 0;
    for (int y = 72; y <= 82; ++y) horizontal += IsGrid(image.pixelColor(300, y)) ? 1 : 0;
    EXPECT_GE(vertical, 1);
    EXPECT_LE(vertical, 3);
    EXPECT_GE(horizontal, 1);
    // Between the borders: the background.
    EXPECT_FALSE(IsGrid(image.pixelColor(300, 200)));
}

TEST_F(EditorInputFixture, ADragOnEmptySpaceShowsADashedFrameAndSelectsWhatItCovers) {
    auto inside = MakeTestNode({100, 100, 10, 10});
    auto outside = MakeTestNode({300, 300, 10, 10});
    graph->Nodes().AddRange({inside, outside});
    editor->Diagram().SetGraph(graph);
    editor->Model().SetOffsets(0, 0);
    QApplication::processEvents();
    // The frame will span 50 to 150 both ways, around the first node at 100 to 110 and well clear
    // of the second at 300.
    Press({50, 50});
    Drag({150, 150});
    QApplication::processEvents();
    const QImage image = Grab();
    int dark = 0, light = 0;
    // Row 50 is the frame's top edge, sampled over 81 pixels that start ten in from each corner. A
    // solid line would leave `light` at 0 and a missing one would leave `dark` at 0, so both
    // counts must pass 20.
    for (int x = 60; x <= 140; ++x) (IsDark(image.pixelColor(x, 50)) ? dark : light)++;
    EXPECT_GT(dark, 20);   // dashes
    EXPECT_GT(light, 20);  // and gaps
    Release({150, 150});
    QApplication::processEvents();
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(outside->IsSelected());
    const QImage after = Grab();
    int left = 0;
    for (int x = 60; x <= 90; ++x) left += IsDark(after.pixelColor(x, 50)) ? 1 : 0;
    EXPECT_EQ(left, 0);  // the frame is gone
}

TEST_F(EditorInputFixture, DraggingTheSelectionMovesItOnTheGridAndEscapeRollsBack) {
    auto a = MakeTestNode({100, 100, 20, 20});
    graph->Nodes().AddRange({a});
    editor->Diagram().SetGraph(graph);
    editor->Model().SetOffsets(0, 0);
    QApplication::processEvents();
    Press({110, 110});  // selects it and starts the move
    EXPECT_TRUE(a->IsSelected());
    Drag({133, 118});
    Release({133, 118});
    // The pointer went 23 right and 8 down, which alone would give (123, 108); the grid takes the
    // node to (125, 110).
    EXPECT_EQ(a->geometry.place, Rect(125, 110, 20, 20));
    EXPECT_EQ(a->geometry.phases.back(), MovingPhase::Zero());

    a->geometry.phases.clear();
    // The node now covers 125 to 145 by 110 to 130, so this press grips it again. The phases were
    // cleared first, which lets the whole list be compared below.
    Press({130, 115});
    Drag({160, 160});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Keys go to the editor itself, unlike the mouse events, which go to its viewport.
    QApplication::sendEvent(editor.get(), &escape);
    EXPECT_EQ(a->geometry.phases, (std::vector<MovingPhase>{MovingPhase::Init(), MovingPhase::Rollback(),
                                                            MovingPhase::Zero()}));
    EXPECT_EQ(editor->Diagram().DiagramBounding().AdditionalBounds(), Rect::Empty());
    Release({160, 160});
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
