/*
 * Sends hand-made Qt events to a widget and checks what the filter on it passes on. An event goes
 * from sendEvent to the filter, which maps its position to canvas coordinates and raises a record
 * on the input source; if no handler marks it handled, the widget's own handler gets it as well.
 * sendEvent is synchronous, so results can be checked right after it. A short test of text
 * measuring is included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "basis/base/Guarded.h"
#include "diagrams/canvas/CanvasInputFilter.h"
#include "diagrams/canvas/QtTextMeasurer.h"

namespace Corvanta::Diagrams::Controls {
namespace {

// Counts what reaches the widget's own handlers.
class CountingWidget final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        QWidget::mousePressEvent(e);
    }
};

// Sends a press without a matching release. The button is given both as the one that changed and
// as the one held down.
void Press(QWidget& w, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(&w, &e);
}

// The widget comes before the filter because the filter's initializer uses its address and the
// source.
struct CanvasInputFilterTest : ::testing::Test {
    CountingWidget widget;
    std::shared_ptr<InputSource> source = std::make_shared<InputSource>();
    // The canvas is the widget's area at half its scale, moved by (10, 0).
    CanvasInputFilter* filter = new CanvasInputFilter(
        &widget, source, [](QPointF p) { return Geometric::Point{p.x() / 2 + 10, p.y() / 2}; });
};

TEST_F(CanvasInputFilterTest, PointerEventsBecomeRecordsInCanvasCoordinates) {
    std::vector<PointerEvent> pressed;
    Base::Subscription s = source->PointerPressed().Subscribe([&](const PointerEvent& e) {
        // The record is copied before Handled is set. Handled can be written through the const
        // reference, which is how a handler answers the filter.
        pressed.push_back(e);
        e.Handled = e.IsShiftPressed();
    });
    Press(widget, {40, 20}, Qt::LeftButton);
    Press(widget, {0, 0}, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(pressed.size(), 2u);
    // The mapping gives 40 / 2 + 10 = 30 and 20 / 2 = 10.
    EXPECT_EQ(pressed[0].Position, (Geometric::Point{30, 10}));
    EXPECT_TRUE(pressed[0].IsLeftPressed());
    EXPECT_EQ(pressed[0].ClickCount, 1);
    EXPECT_TRUE(pressed[1].IsAltPressed());
    EXPECT_FALSE(pressed[1].IsControlPressed());
    // The handled press did not reach the widget.
    EXPECT_EQ(widget.presses, 1);
}

TEST_F(CanvasInputFilterTest, ARightPressAndALostCaptureCancel) {
    int cancels = 0;
    // One stream joins both causes of a cancel, the right press and the lost capture. The left
    // press adds nothing, so the count is 1 after two presses.
    Base::Subscription s = PointerCancel(*source).Subscribe([&](const PointerEvent&) { ++cancels; });
    Press(widget, {1, 1}, Qt::LeftButton);
    Press(widget, {1, 1}, Qt::RightButton);
    EXPECT_EQ(cancels, 1);

    // Qt sends a hide event just to a widget that was visible, so it must be shown before hide()
    // can end the capture.
    widget.show();
    source->CapturePointer();
    // The capture never grabs the mouse: a grab that leaked would freeze
    // the input of every window.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    widget.hide();  // the platform takes the pointer away
    EXPECT_FALSE(source->IsPointerCaptured());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(cancels, 2);
}

TEST_F(CanvasInputFilterTest, KeysReachTheTunnelledStreams) {
    std::vector<KeyEvent> keys;
    Base::Subscription d = TunneledKeyDown(*source).Subscribe([&](const KeyEvent& k) { keys.push_back(k); });
    Base::Subscription u = TunneledKeyUp(*source).Subscribe([&](const KeyEvent& k) { keys.push_back(k); });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QApplication::sendEvent(&widget, &up);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Key, Key::Escape);
    EXPECT_TRUE(keys[0].IsShiftPressed());
    // A has no key value of its own here and arrives as Other; the record is still delivered.
    EXPECT_EQ(keys[1].Key, Key::Other);
}

TEST_F(CanvasInputFilterTest, AnErrorOfAHandlerStopsAtTheFilter) {
    std::vector<std::string> reports;
    Base::ErrorReporterScope reporter([&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    Base::Subscription s = source->PointerMoved().Subscribe([](const PointerEvent&) {
        throw std::runtime_error("handler failed");
    });
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget.mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The handler's exception must not travel through Qt's event delivery. The filter catches it,
    // and its message goes to the reporter in force.
    EXPECT_NO_THROW(QApplication::sendEvent(&widget, &move));
    EXPECT_EQ(reports, (std::vector<std::string>{"handler failed"}));
}

// Sizes depend on the fonts of the machine, so the measurements are compared with each other and
// not with fixed numbers.
TEST(QtTextMeasurerTest, MeasuresWithThePaintedFont) {
    QtTextMeasurer m;
    Size one = m.Measure("Hello", Font{"", 20});
    Size big = m.Measure("Hello", Font{"", 40});
    Size two = m.Measure("Hello\nHello", Font{"", 20});
    EXPECT_GT(one.Width, 0);
    // Doubling the font size should about double the height; the tolerance leaves room for
    // rounding in the font's metrics.
    EXPECT_NEAR(big.Height / one.Height, 2.0, 0.25);
    // Two equal lines are as wide as one, so the width is that of the widest line, while the
    // height grows with the lines.
    EXPECT_NEAR(two.Width, one.Width, 0.5);
    EXPECT_GT(two.Height, 1.5 * one.Height);
    Base::Subscription installed = Measure::Install(std::make_shared<QtTextMeasurer>());
    // The lookup must give exactly the size that the measurer gave directly, so it has to go
    // through the installed one.
    EXPECT_EQ(Measure::find("Hello", Font{"", 20}), one);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::Diagrams::Controls {
namespace {

// Qt reports a double click in place of the second press and never a third.
TEST_F(CanvasInputFilterTest, PressesAreCountedUpToATripleClickAndEnterAndLeaveArrive) {
    std::vector<PointerEvent> pressed;
    Base::Subscription s = source->PointerPressed().Subscribe(
        [&](const PointerEvent& e) { pressed.push_back(e); });
    int entered = 0, exited = 0;
    Base::Subscription in = source->PointerEntered().Subscribe([&](const PointerEvent& e) {
        ++entered;
        // The position (10, 10) maps to 10 / 2 + 10 = 15 and 10 / 2 = 5.
        EXPECT_EQ(e.Position, (Geometric::Point{15, 5}));
    });
    Base::Subscription out = source->PointerExited().Subscribe([&](const PointerEvent&) { ++exited; });
    auto send = [&](QEvent::Type type, ulong time) {
        QMouseEvent e(type, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        // Timestamps are set by hand, so the click count does not depend on how fast the test
        // runs.
        e.setTimestamp(time);
        QApplication::sendEvent(&widget, &e);
    };
    send(QEvent::MouseButtonPress, 1000);
    send(QEvent::MouseButtonDblClick, 1100);
    // 100 ms after the double click and at the same place, so the filter itself has to count this
    // plain press as the third.
    send(QEvent::MouseButtonPress, 1200);
    send(QEvent::MouseButtonPress, 9000);  // long after: a single click again
    ASSERT_EQ(pressed.size(), 4u);
    EXPECT_EQ(pressed[0].ClickCount, 1);
    EXPECT_EQ(pressed[1].ClickCount, 2);
    EXPECT_EQ(pressed[2].ClickCount, 3);
    EXPECT_EQ(pressed[3].ClickCount, 1);
    EXPECT_EQ(pressed[0].ChangedButton, MouseButtons::Left);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&widget, &enter);
    // A leave event is a plain QEvent and carries no position, unlike the enter event above.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
