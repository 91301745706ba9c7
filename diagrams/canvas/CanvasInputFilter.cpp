/*
 * Watches one widget as a Qt event filter and raises its mouse, key, enter and leave events on an
 * InputSource. eventFilter runs Dispatch inside Guarded; Dispatch builds the record and returns
 * what the source answers, which tells Qt whether to stop the event. Presses first go through
 * CountClick, which keeps the time and place of the last press from one event to the next. Losing
 * the window's activation or being hidden ends a logical pointer capture.
 */
#include "diagrams/canvas/CanvasInputFilter.h"

#include <cmath>

#include <QEvent>
#include <QKeyEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"

namespace Corvanta::Diagrams::Controls {

// The widget becomes the QObject parent, so it deletes this filter along with itself unless the
// filter is deleted sooner.
CanvasInputFilter::CanvasInputFilter(QWidget* widget, std::shared_ptr<InputSource> source,
                                     PositionMap toCanvas)
    : QObject(widget), widget_(widget), source_(std::move(source)), toCanvas_(std::move(toCanvas)) {
    // The member source_ is tested because the parameter has already been moved from.
    if (!widget || !source_) throw Base::ArgumentNullException();
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

CanvasInputFilter::~CanvasInputFilter() {
    // The QPointer turns null when the widget dies, so the filter is removed only from a widget
    // that still exists.
    if (widget_) widget_->removeEventFilter(this);
}

// Modifiers outside these three, such as Qt::MetaModifier, are dropped.
ModifierKeys CanvasInputFilter::ToModifiers(Qt::KeyboardModifiers m) noexcept {
    ModifierKeys r = ModifierKeys::None;
    if (m & Qt::ShiftModifier) r = r | ModifierKeys::Shift;
    if (m & Qt::ControlModifier) r = r | ModifierKeys::Control;
    if (m & Qt::AltModifier) r = r | ModifierKeys::Alt;
    return r;
}

MouseButtons CanvasInputFilter::ToButtons(Qt::MouseButtons b) noexcept {
    MouseButtons r = MouseButtons::None;
    if (b & Qt::LeftButton) r = r | MouseButtons::Left;
    if (b & Qt::MiddleButton) r = r | MouseButtons::Middle;
    if (b & Qt::RightButton) r = r | MouseButtons::Right;
    return r;
}

Key CanvasInputFilter::ToKey(int k) noexcept {
    switch (k) {
    case 0: return Key::None;
    case Qt::Key_Escape: return Key::Escape;
    // Qt tells the main Return key from the keypad's Enter; here both become one key.
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Tab: return Key::Tab;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Shift: return Key::Shift;
    case Qt::Key_Control: return Key::Control;
    case Qt::Key_Alt: return Key::Alt;
    // Letters, digits and function keys all end up here, so the record does not tell them apart.
    default: return Key::Other;
    }
}

PointerEvent CanvasInputFilter::ToPointer(const QMouseEvent& e, int clickCount) const {
    PointerEvent r;
    QPointF at = e.position();
    r.Position = toCanvas_ ? toCanvas_(at) : Geometric::Point{at.x(), at.y()};
    r.Buttons = ToButtons(e.buttons());
    r.Modifiers = ToModifiers(e.modifiers());
    r.ClickCount = clickCount;
    // On a release, buttons() no longer holds the button that went up, so this field names it. On
    // a move it is None.
    r.ChangedButton = ToButtons(e.button());
    return r;
}

int CanvasInputFilter::CountClick(const QMouseEvent& e, bool doubleClick) {
    const qint64 at = static_cast<qint64>(e.timestamp());
    const QPointF d = e.position() - lastPressAt_;
    // The distance is measured in widget coordinates, before toCanvas_, so the tolerance does not
    // change with the canvas's zoom.
    const bool near = std::abs(d.x()) <= 4 && std::abs(d.y()) <= 4;
    const bool soon = at - lastPressTime_ <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A plain press only extends a count that a double click has opened. Three quick presses
    // arrive as press, double click, press and count 1, 2, 3; a third press that is late or more
    // than 4 away on either axis starts again at 1.
    if (doubleClick)
        clicks_ = 2;
    else if (clicks_ >= 2 && near && soon)
        ++clicks_;
    else
        clicks_ = 1;
    // Stored on each press, so the interval runs from the previous press and not from the first of
    // the series.
    lastPressTime_ = at;
    lastPressAt_ = e.position();
    return clicks_;
}

bool CanvasInputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_.data()) return false;
    // If a handler throws, this stays false and the widget still gets the event.
    bool handled = false;
    Base::Guarded([&] { handled = Dispatch(event); });
    return handled;
}

bool CanvasInputFilter::Dispatch(QEvent* event) {
    // The source may go while it raises (a handler closes the view).
    std::shared_ptr<InputSource> source = source_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& m = *static_cast<QMouseEvent*>(event);
        const int count = CountClick(m, event->type() == QEvent::MouseButtonDblClick);
        return source->RaisePointerPressed(ToPointer(m, count));
    }
    case QEvent::Enter: {
        const auto& m = *static_cast<QEnterEvent*>(event);
        // Buttons and modifiers carry over from the last record, while the position is fresh.
        // Handled is cleared below, or an earlier handler's mark would make this event start out
        // as handled.
        PointerEvent r = source->LastPointer();
        r.Position = toCanvas_ ? toCanvas_(m.position())
                               : Geometric::Point{m.position().x(), m.position().y()};
        r.ClickCount = 0;
        r.ChangedButton = MouseButtons::None;
        r.Handled = false;
        return source->RaisePointerEntered(r);
    }
    case QEvent::Leave: {
        // A leave event carries no position, so the last known one is reported.
        PointerEvent r = source->LastPointer();
        r.ClickCount = 0;
        r.ChangedButton = MouseButtons::None;
        r.Handled = false;
        source->RaisePointerExited(r);
        // The widget gets its own leave event whatever the handlers answered.
        return false;
    }
    case QEvent::MouseMove:
        return source->RaisePointerMoved(ToPointer(*static_cast<QMouseEvent*>(event), 0));
    case QEvent::MouseButtonRelease:
        return source->RaisePointerReleased(ToPointer(*static_cast<QMouseEvent*>(event), 0));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& k = *static_cast<QKeyEvent*>(event);
        KeyEvent r;
        r.Key = ToKey(k.key());
        r.Modifiers = ToModifiers(k.modifiers());
        r.IsRepeat = k.isAutoRepeat();
        return event->type() == QEvent::KeyPress ? source->RaiseKeyDown(r) : source->RaiseKeyUp(r);
    }
    // The release that would end a drag may not reach a widget that is hidden or whose window is
    // no longer active, so the capture is given up here.
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (source->IsPointerCaptured()) source->LosePointerCapture();
        return false;
    default: return false;
    }
}

}  // namespace Corvanta::Diagrams::Controls
