/*
 * Paints a selected node in a real editor widget and reads single pixels of the grabbed image to
 * prove where its handles lie. Events are processed before each grab so that the image shows the
 * latest state. Diagram points are mapped through the model, so the checks do not depend on where
 * the viewport stands.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "diagrams/controls/DiagramEditor.h"
#include "NodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

TEST(NodePanelTest, ASelectedNodeShowsItsHandlesAtItsCorners) {
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{
        Controls::DiagramEditor::Create(nullptr, buffer.get())};
    editor->resize(640, 480);
    editor->show();
    QApplication::processEvents();

    auto graph = std::make_shared<Graphs::Graph>("g");
    auto node = Make<TestShapeNode>(ShapeKind());
    node->SetRectangle(100, 100, 40, 20);
    graph->Nodes().AddRange({node});
    editor->Diagram().SetGraph(graph);
    graph->SelectedNodes().AddRange({node});
    Controls::DiagramPanelModel& model = editor->Model();
    model.SetTransform({1, {}});
    // The middle of the node, (100 + 40 / 2, 100 + 20 / 2), which keeps all four corners inside
    // the grabbed image.
    model.SetVisibleDiagramCenter({120, 110});
    QApplication::processEvents();

    const QImage image = editor->viewport()->grab().toImage();
    const auto at = [&](Geometric::Point p, double dx, double dy) {
        const Geometric::Point v = model.DiagramToViewport(p);
        return image.pixelColor(static_cast<int>(v.X + dx), static_cast<int>(v.Y + dy));
    };
    const QColor white(255, 255, 255), black(0, 0, 0);
    for (Geometric::Point corner : {Geometric::Point{100, 100}, Geometric::Point{140, 100},
                                    Geometric::Point{100, 120}, Geometric::Point{140, 120}}) {
        // A 6 x 6 square from corner - 3 to corner + 3, its border inside it.
        EXPECT_EQ(at(corner, 0, 0), white) << corner.X << ", " << corner.Y;
        EXPECT_EQ(at(corner, -3, 0), black) << corner.X << ", " << corner.Y;
        // The six pixels run from -3 to 2, so the far border is at 2 and not at 3.
        EXPECT_EQ(at(corner, 2, 0), black) << corner.X << ", " << corner.Y;
        EXPECT_EQ(at(corner, 0, -3), black) << corner.X << ", " << corner.Y;
        EXPECT_EQ(at(corner, 0, 2), black) << corner.X << ", " << corner.Y;
        EXPECT_NE(at(corner, -4, 0), black) << corner.X << ", " << corner.Y;
    }
    node->SetIsSelected(false);
    QApplication::processEvents();
    const QImage unselected = editor->viewport()->grab().toImage();
    // The left border pixel of the lower left handle, which was black while the node was selected.
    const Geometric::Point v = model.DiagramToViewport({100, 120});
    EXPECT_NE(unselected.pixelColor(static_cast<int>(v.X - 3), static_cast<int>(v.Y)), black);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
