// Links in the real diagram control: the painted head, and a link made and
// bent with the pointer as a user would, through the toolbox.  With
// CORVANTA_SCREENSHOTS set to a folder the second test saves what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cstdlib>
#include <string>

#include "LinkTestSupport.h"
#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/diagram/DiagramToolbox.h"
#include "diagrams/interaction/DiagramBroadcasting.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

// Shows a logged graph in a real editor widget and sends it Qt mouse events, so that hit testing,
// routing and painting all take part. Callers give diagram coordinates; View() turns them into
// pixels.
struct PanelFixture {
    PanelFixture() {
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        editor->resize(640, 480);
        editor->show();
        // Lets the pending show and resize events arrive before the graph is set and the view is
        // centred.
        QApplication::processEvents();
        editor->Diagram().SetGraph(graph);
        editor->Model().SetTransform({1, {}});
        editor->Model().SetVisibleDiagramCenter({150, 100});
        QApplication::processEvents();
    }
    std::shared_ptr<TestShapeNode> Shape(double l, double t) {
        auto n = Make<TestShapeNode>(ShapeKind());
        n->SetRectangle(l, t, 40, 20);
        // Each shape is 40 by 20, so Shape(20, 90) has its centre at (40, 100), where the drags
        // begin.
        graph->Nodes().AddRange({n});
        return n;
    }
    QPoint View(double x, double y) const {
        const Geometric::Point v = editor->Model().DiagramToViewport({x, y});
        // The casts cut the fraction off toward zero, so a sampled pixel can lie up to one pixel
        // from the exact point.
        return {static_cast<int>(v.X), static_cast<int>(v.Y)};
    }
    // Renders the widget itself rather than copying the screen, so windows lying over it do not
    // matter.
    QImage Grab() const { return editor->viewport()->grab().toImage(); }
    // Qt keeps two things apart: button is the one that caused the event, held the ones down after
    // it. A press therefore lists the left button in both, a release only as the cause, and a move
    // has no cause.
    void Send(QEvent::Type type, double x, double y, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local = View(x, y);
        QMouseEvent e(type, local, editor->viewport()->mapToGlobal(local), button, held,
                      Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack. The call after it runs what the event has queued, such as repaints.
        QApplication::sendEvent(editor->viewport(), &e);
        QApplication::processEvents();
    }
    void Move(double x, double y, Qt::MouseButtons held = Qt::NoButton) {
        Send(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void Press(double x, double y) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    void Release(double x, double y) { Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    void Save(const char* name) const {
        // Without the variable nothing is written, and a picture that cannot be saved fails no
        // test.
        if (const char* dir = std::getenv("CORVANTA_SCREENSHOTS"))
            Grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    // The declaration order carries the lifetimes: setup is built from history and editor from
    // buffer, and destruction runs in reverse, so the editor goes before the buffer and graph it
    // uses.
    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{Controls::DiagramEditor::Create(nullptr, buffer.get())};
};

TEST(LinkPanelTest, TheArrowHeadIsFilledWithTheLineColour) {
    PanelFixture f;
    auto a = f.Shape(0, 90), b = f.Shape(260, 90);
    auto arrow = Make<TestArrowLink>(ArrowLinkKind());
    f.graph->Nodes().AddRange({arrow});
    arrow->SetSourceNode(a.get());
    arrow->SetTargetNode(b.get());
    arrow->CurveLayer().SetColor(Primitives::ColorModule::Red());
    arrow->CurveLayer().SetWeight(3);
    QApplication::processEvents();
    ASSERT_TRUE(arrow->IsHeadValid());
    const auto& h = arrow->Head();
    // The mean of the three corners always lies inside the triangle, well away from its blended
    // edges, so an exact colour can be expected there.
    const double cx = (h[0].X + h[1].X + h[2].X) / 3, cy = (h[0].Y + h[1].Y + h[2].Y) / 3;
    const QImage image = f.Grab();
    const QColor red(255, 0, 0);
    const QPoint centre = f.View(cx, cy);
    EXPECT_EQ(image.pixelColor(centre), red);
    // Inside the base corners too, and nothing beyond the tip.
    EXPECT_EQ(image.pixelColor(f.View(h[1].X + 1, h[1].Y - 2)), red);
    EXPECT_NE(image.pixelColor(f.View(h[0].X + 4, h[0].Y)), red);
    // The shaft stops where the head begins, 10 + 3 before the tip's point.
    EXPECT_EQ(image.pixelColor(f.View(h[1].X - 20, 100)), red);
    // With a weight of 3 around y = 100 the shaft reaches about 101.5, so 104 must show another
    // colour.
    EXPECT_NE(image.pixelColor(f.View(h[1].X - 20, 104)), red);
}

TEST(LinkPanelTest, AUserDrawsALinkBetweenTwoNodesAndBendsIt) {
    PanelFixture f;
    auto a = f.Shape(20, 90), b = f.Shape(240, 90);
    Controls::DiagramToolbox toolbox;
    // Kept for the whole test, as it connects the toolbox's choice with the editor's model.
    Base::Subscription routing =
        Controls::DiagramBroadcasting::broadcastWithToolbox(toolbox, f.editor->Model());
    toolbox.SetFactory(&ArrowLinkKind());
    f.Move(30, 95);
    f.Move(40, 100);
    f.Press(40, 100);
    // The first stop lies between the shapes, the next just inside b, which spans x = 240 to 280,
    // and the last at b's centre.
    f.Move(120, 100, Qt::LeftButton);
    f.Move(250, 100, Qt::LeftButton);
    f.Move(260, 100, Qt::LeftButton);
    f.Save("link-1-dragging");
    f.Release(260, 100);
    f.Save("link-2-created");
    ASSERT_EQ(f.graph->Nodes().Count(), 3u);
    // The new link was added after both shapes, so it is the last node. The graph owns it; the
    // pointer is borrowed.
    auto* link = dynamic_cast<TestArrowLink*>(f.graph->Nodes().ToVector().back());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->SourceNode(), a.get());
    EXPECT_EQ(link->TargetNode(), b.get());
    // One choice in the toolbox makes one link: completing it clears the factory.
    EXPECT_EQ(toolbox.Factory(), nullptr);
    EXPECT_FALSE(f.history.OpenDepth() != 0);

    // Over the body, press, drag across and let go.
    f.Move(150, 101);
    // The link runs from x = 61 to x = 239 at y = 100, so 150 is its middle, far from the zones of
    // both ends.
    f.Move(150, 100);
    EXPECT_EQ(link->State(), ConnectionState::HoverBody);
    f.Press(150, 100);
    f.Move(150, 110, Qt::LeftButton);
    f.Move(150, 140, Qt::LeftButton);
    f.Save("link-3-bending");
    f.Release(150, 140);
    // Moves well away from the link so that the hover ends; only then is the state plain
    // Connected.
    f.Move(150, 300);
    f.Save("link-4-bent");
    EXPECT_EQ(link->State(), ConnectionState::Connected);
    EXPECT_EQ(link->CurveKind(), CurveNode::Kind::Arc);
    EXPECT_GT(link->CurveLayer().Alpha().Y, 0.1);
    EXPECT_EQ(f.history.OpenDepth(), 0);
    // A single Undo takes back the whole bend, although the drag consisted of several moves.
    f.history.Undo();
    EXPECT_EQ(link->CurveLayer().Alpha(), Layers::CurveLayer::DefaultAlpha());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
