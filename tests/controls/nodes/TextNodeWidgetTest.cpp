// A name label edited in place in a real editor, with the toolkit's own
// measuring: double-click, type, Enter.  With CORVANTA_SCREENSHOTS set to a
// folder, the stages are saved there (run under Xvfb to look at them).
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/controls/LabelBox.h"
#include "diagrams/interaction/DiagramBroadcasting.h"
#include "TextNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

// Without the environment variable nothing is drawn or written. The result of save is dropped, so
// a folder that does not exist gives no picture and no failure.
void Shot(QWidget& widget, const char* name) {
    const char* dir = std::getenv("CORVANTA_SCREENSHOTS");
    if (dir == nullptr) return;
    widget.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Sends the four events a real double-click consists of, straight to the viewport, so the window's
// own focus handling is not involved. The final processEvents lets posted work finish before the
// caller looks for the edit box.
void DoubleClick(Controls::DiagramEditor& editor, QPointF at) {
    QWidget* viewport = editor.viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
    QApplication::processEvents();
}

// The key code is 0 and the character travels only as the event's text, so the receiver has to
// read text() and not key().
void TypeInto(QWidget& box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
    QApplication::processEvents();
}

TEST(TextNodeWidgetTest, ADoubleClickedLabelTakesTheTypedName) {
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    std::unique_ptr<Controls::DiagramEditor> editor{
        Controls::DiagramEditor::Create(nullptr, buffer.get())};
    editor->resize(480, 320);
    editor->show();
    QApplication::processEvents();
    Base::Subscription routing = Controls::DiagramBroadcasting::broadcast(editor->Model());

    auto graph = std::make_shared<TestModelGraph>("g");
    auto label = Make<TestNamedNode>(NamedKind());
    label->ShapeLayer().SetIsBordered(true);
    // The centre is (100 + 60 / 2, 100 + 20 / 2) = (130, 110), the point used below for centring
    // the view and for the double-click. Change them together.
    label->SetRectangle(100, 100, 60, 20);
    graph->Nodes().AddRange({label});
    editor->Diagram().SetGraph(graph);
    Controls::DiagramPanelModel& model = editor->Model();
    model.SetTransform({1, {}});
    model.SetVisibleDiagramCenter({130, 110});
    QApplication::processEvents();
    Shot(*editor, "0-label");

    QWidget* viewport = editor->viewport();
    const Geometric::Point v = model.DiagramToViewport({130, 110});
    const QPointF at(v.X, v.Y);
    DoubleClick(*editor, at);
    auto* box = viewport->findChild<Controls::LabelBoxEdit*>();
    // Must be an ASSERT: the box is dereferenced from here on.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(label->LabelEditing());
    EXPECT_TRUE(editor->Commander().BlocksEdit());
    EXPECT_EQ(box->font().pixelSize(), 13);

    // Typing replaces the selected text.
    TypeInto(*box, "Tank 2");
    EXPECT_EQ(box->Text(), "Tank 2");
    Shot(*editor, "1-typing");

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    // A widget given up with deleteLater remains a child until its DeferredDelete event is
    // delivered. processEvents alone does not deliver it here, so findChild could still return the
    // closed box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(viewport->findChild<Controls::LabelBoxEdit*>(), nullptr);
    EXPECT_EQ(label->LabelLayer().Text(), "Tank 2");
    EXPECT_EQ(label->GetName().Text(), "Tank 2");
    EXPECT_FALSE(editor->Commander().BlocksEdit());
    Shot(*editor, "2-named");

    // The name is drawn inside the node, dark on the light background.
    const QImage image = viewport->grab().toImage();
    int dark = 0;
    const Geometric::Point tl = model.DiagramToViewport({label->Left(), label->Top()});
    for (int x = 0; x < static_cast<int>(label->Width()); ++x)
        for (int y = 3; y < static_cast<int>(label->Height()) - 3; ++y) {
            const QColor c = image.pixelColor(static_cast<int>(tl.X) + x, static_cast<int>(tl.Y) + y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++dark;
        }
    EXPECT_GT(dark, 20);

    // Again, and a click elsewhere in the diagram takes the focus: applied.
    editor->activateWindow();
    DoubleClick(*editor, at);
    // A QPointer turns null when its widget is destroyed, so the comparison after the click never
    // reads a dangling pointer.
    QPointer<Controls::LabelBoxEdit> second = viewport->findChild<Controls::LabelBoxEdit*>();
    ASSERT_NE(second, nullptr);
    TypeInto(*second, "Pump");
    // Through the window, as the platform delivers a click, so that the
    // toolkit moves the focus first.
    QWindow* window = editor->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The view is centred on the label, near (240, 160) in a 480 by 320 editor, so the click lands
    // near (390, 260). That is inside the editor but well off a label reaching 30 and 10 from its
    // centre.
    const QPointF elsewhere =
        viewport->mapTo(editor->window(), QPointF(at.x() + 150, at.y() + 100));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent e(type, elsewhere, window->mapToGlobal(elsewhere), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &e);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(label->LabelLayer().Text(), "Pump");

    // Detaches the graph while everything is alive; locals are then destroyed in reverse order,
    // the graph before the editor.
    editor->Diagram().SetGraph(nullptr);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
