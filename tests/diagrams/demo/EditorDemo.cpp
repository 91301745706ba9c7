// Shows a diagram editor and plays a short session on it as a user would:
// a node is dragged into the right edge band, where the view scrolls, and
// then a selection frame is drawn over empty space.  Screenshots of each
// stage are written into the directory given as the first argument.
// Run under Xvfb: xvfb-run build/diagrams/diagrams_editor_demo /tmp/shots
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "basis/base/Guarded.h"
#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/diagram/DiagramTestNodes.h"

using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Controls;

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget. As the editor is declared later, it
    // is also destroyed earlier.
    QApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : ".";
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create()};
    auto graph = std::make_shared<Graphs::Graph>("demo");
    // Lays the nodes out in two rows of three, 120 apart: number 4 is in column 1 of row 1, at
    // (200, 200).
    for (int i = 0; i < 6; ++i)
        graph->Nodes().AddRange(
            {Testing::MakeTestNode({80.0 + 120 * (i % 3), 80.0 + 120 * (i / 3), 60, 40})});
    editor->Diagram().SetGraph(graph);
    editor->resize(640, 480);
    editor->show();

    QWidget* viewport = editor->viewport();
    auto mouse = [viewport](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, at, viewport->mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    // Also prints the scroll offsets, so the scrolling can be followed in the output without
    // opening the images.
    auto shot = [&](const char* name) {
        const std::string path = dir + "/" + name + ".png";
        editor->grab().save(QString::fromStdString(path));
        std::printf("%s: offsets %.0f, %.0f\n", path.c_str(), editor->Model().HorizontalOffset(),
                    editor->Model().VerticalOffset());
    };
    std::vector<std::pair<int, std::function<void()>>> script;
    int t = 300;
    // `step` is the delay after the previous entry, not a time from the start. The press comes at
    // 300 ms, the ten moves at 340 to 700, and the first shot after them at 3200.
    auto at = [&](int step, std::function<void()> f) {
        t += step;
        script.emplace_back(t, std::move(f));
    };
    // The middle of the first node, 80 + 60 / 2 and 80 + 40 / 2, turned into viewport pixels.
    const Geometric::Point g = editor->Model().DiagramToViewport({110, 100});
    const QPointF grip(g.X, g.Y);
    at(0, [&, grip] { shot("0-start"); mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton); });
    for (int i = 1; i <= 10; ++i) {
        // Ten equal steps lead to a point 8 pixels short of the right edge; the fifth is halfway.
        // Each entry captures its own `p` by value, because it runs long after this loop has
        // ended.
        const QPointF p(grip.x() + (viewport->width() - 8 - grip.x()) * i / 10.0, grip.y());
        at(40, [&, p] { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); });
    }
    // The pointer rests for these 2500 ms, so scrolling during them comes from the editor and not
    // from new mouse events.
    at(2500, [&] { shot("1-dragging-at-the-edge"); });
    at(100, [&] {
        mouse(QEvent::MouseButtonRelease, QPointF(viewport->width() - 8, grip.y()), Qt::LeftButton,
              Qt::NoButton);
    });
    at(400, [&] { shot("2-dropped"); });
    // A frame from empty space around the dropped node.
    auto frame = std::make_shared<std::pair<QPointF, QPointF>>();
    // Where the node was dropped is known only once the script has run this far, so the corners
    // are computed here and shared with the later release through `frame`. front() needs a
    // selected node, which the drag has left behind.
    at(100, [&, frame] {
        Graphs::Node* dropped = graph->SelectedNodes().ToVector().front();
        const Geometric::Rect r = IDiagramNode::Of(*dropped)->GeometricComponent().Bounds();
        const Geometric::Point a = editor->Model().DiagramToViewport({r.X - 40, r.Y - 40});
        const Geometric::Point b =
            editor->Model().DiagramToViewport({r.X + r.Width + 30, r.Y + r.Height + 30});
        frame->first = QPointF(a.X, a.Y);
        frame->second = QPointF(b.X, b.Y);
        mouse(QEvent::MouseButtonPress, frame->first, Qt::LeftButton, Qt::LeftButton);
        // Passes through the midpoint first, so that the frame grows in two moves as under a real
        // hand.
        mouse(QEvent::MouseMove, (frame->first + frame->second) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, frame->second, Qt::NoButton, Qt::LeftButton);
    });
    at(200, [&] { shot("3-frame"); });
    at(100, [&, frame] {
        mouse(QEvent::MouseButtonRelease, frame->second, Qt::LeftButton, Qt::NoButton);
    });
    at(200, [&] {
        shot("4-selected");
        std::printf("selected: %zu\n", graph->SelectedNodes().Count());
        QApplication::quit();
    });
    // This only arms the timers; the entries run once exec() below starts the event loop, and the
    // last one ends it.
    for (auto& [when, f] : script)
        QTimer::singleShot(when, &app, [f] { Corvanta::Base::Guarded(f); });
    return app.exec();
}
