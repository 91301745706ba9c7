// The in-place label box with real Qt key and focus events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "diagrams/controls/DiagramEditor.h"
#include "diagrams/controls/LabelBox.h"

namespace Corvanta::Diagrams::Controls {
namespace {

// `box` is declared last and so destroyed first, while the editor and the recording vectors that
// its callbacks write to still exist.
struct LabelBoxFixture : ::testing::Test {
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    std::unique_ptr<DiagramEditor> editor{DiagramEditor::Create(nullptr, buffer.get())};
    std::vector<std::string> applied, changed;
    int cancelled = 0;
    std::unique_ptr<ILabelBox> box;

    void SetUp() override {
        editor->resize(640, 480);
        editor->show();
        QApplication::processEvents();
    }
    // A box at (100, 50) of 60 x 20 whose callbacks record, and drop the
    // box as a node does.
    void Open() {
        ILabelBoxHost* host = editor->Model().LabelBoxHost();
        ASSERT_NE(host, nullptr);
        LabelBoxRequest r;
        r.Bounds = {100, 50, 60, 20};
        r.Text = "Label";
        r.FontFamily = "Liberation Sans";
        r.FontPixelSize = 13;
        r.TextChanged = [this](const std::string& t) { changed.push_back(t); };
        // The box calls this from inside its own key or focus handling, and the reset destroys the
        // box during that call. The code that invokes the callback must therefore not rely on the
        // box afterwards.
        r.Apply = [this](const std::string& t) {
            applied.push_back(t);
            box.reset();
        };
        r.Cancel = [this] {
            ++cancelled;
            box.reset();
        };
        box = host->OpenLabelBox(std::move(r));
        ASSERT_NE(box, nullptr);
    }
    // Searches the live children of the viewport, so nullptr means that the edit widget has really
    // been deleted, not merely hidden.
    LabelBoxEdit* Edit() const { return editor->viewport()->findChild<LabelBoxEdit*>(); }
    // The event goes straight to the edit, whether or not it has the focus. A key that should
    // insert a character needs `text` as well, because the edit takes the character from there and
    // not from the key code.
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, m, text);
        QApplication::sendEvent(Edit(), &press);
    }
    // deleteLater() only posts an event, which waits for an event loop that a test body does not
    // run. Sending the posted deletions by hand lets a test see the widget disappear.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(LabelBoxFixture, TheBoxLiesOverTheLabelInThePanelsTransform) {
    DiagramPanelModel& model = editor->Model();
    model.SetTransform({2, {}});
    // This is the middle of the label, 100 + 60 / 2 and 50 + 20 / 2, so the box opens in view.
    model.SetVisibleDiagramCenter({130, 60});
    Open();
    LabelBoxEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->Text(), "Label");
    EXPECT_TRUE(edit->textCursor().hasSelection());
    // Scale 2 doubles the requested font size, 13 to 26, and below also the height, 20 to 40.
    EXPECT_EQ(edit->font().pixelSize(), 26);
    const Geometric::Point at = model.DiagramToViewport({100, 50});
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(static_cast<int>(std::floor(at.X)),
                                                  static_cast<int>(std::floor(at.Y))));
    EXPECT_EQ(edit->height(), 40);
    // The view scrolls: the box goes with the label.
    model.SetOffsets(model.HorizontalOffset() + 10, model.VerticalOffset());
    // `at` was taken before the scroll. Ten view pixels more of offset move the box ten to the
    // left, and a whole number does not disturb the rounding.
    EXPECT_EQ(edit->x(), static_cast<int>(std::floor(at.X)) - 10);
}

TEST_F(LabelBoxFixture, EnterAppliesCtrlEnterBreaksTheLineAndEscapeCancels) {
    Open();
    Key(Qt::Key_T, Qt::NoModifier, "T");
    // The box opens with its text selected, so the first letter replaces "Label" instead of being
    // added to it.
    EXPECT_EQ(changed.back(), "T");
    Key(Qt::Key_Return, Qt::ControlModifier);
    Key(Qt::Key_A, Qt::NoModifier, "a");
    Key(Qt::Key_Return);
    EXPECT_EQ(applied, (std::vector<std::string>{"T\na"}));
    EXPECT_EQ(box, nullptr);
    // The handle is gone as soon as Enter is handled, but the widget stays until its deferred
    // deletion is sent.
    Flush();
    EXPECT_EQ(Edit(), nullptr);

    Open();
    Key(Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    // The one entry is still that of the first box: Escape reports the cancellation and applies
    // nothing.
    EXPECT_EQ(applied.size(), 1u);
    Flush();
    EXPECT_EQ(Edit(), nullptr);
}

TEST_F(LabelBoxFixture, LosingTheFocusAppliesButNotToItsOwnMenu) {
    Open();
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    // A focus loss with the popup reason is what a context menu causes. The box stays open and
    // reports nothing, so the later loss to the mouse is the one that applies the text.
    QApplication::sendEvent(Edit(), &popup);
    EXPECT_TRUE(applied.empty());
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(Edit(), &away);
    EXPECT_EQ(applied, (std::vector<std::string>{"Label"}));
    // Dropped: no callback runs any more, and the box goes later.
    Flush();
    EXPECT_EQ(Edit(), nullptr);
}

TEST_F(LabelBoxFixture, ABoxThatOutlivesItsPanelIsHarmless) {
    Open();
    editor.reset();
    // The edit is a child of the viewport and was deleted with the editor, while the handle
    // belongs to the fixture. From here on the handle has to answer without a widget: not visible,
    // empty text, and a Place that has nothing to move.
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->Text(), "");
    box->Place({0, 0, 10, 10});
    box.reset();
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
