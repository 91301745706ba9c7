/*
 * Turns the raw pointer and key input of a view into event streams and keeps the pointer capture
 * flag. Each Raise method passes its event to the subscribers synchronously and returns the
 * Handled flag as they leave it. Pointer events are also remembered, because a capture loss is
 * announced with a copy of the latest one.
 */
#include "diagrams/rendering/InputSource.h"

namespace Corvanta::Diagrams::Controls {

void InputSource::CapturePointer() {
    if (captured_) return;
    // Set before raising, so a handler that captures again returns at once.
    captured_ = true;
    captureChanged_.Raise(true);
}

void InputSource::ReleasePointerCapture() {
    if (!captured_) return;
    captured_ = false;
    captureChanged_.Raise(false);
    PointerEvent e = last_;
    // A loss after a double click thus carries ClickCount 0, not 2, and starts unhandled.
    e.ClickCount = 0;
    e.Handled = false;
    captureLost_.OnNext(e);
}

// After an explicit release this does nothing, so one capture ends only once.
void InputSource::LosePointerCapture() { ReleasePointerCapture(); }

bool InputSource::RaisePointerPressed(const PointerEvent& e) {
    last_ = e;
    pressed_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaisePointerMoved(const PointerEvent& e) {
    last_ = e;
    moved_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaisePointerReleased(const PointerEvent& e) {
    last_ = e;
    released_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaisePointerEntered(const PointerEvent& e) {
    last_ = e;
    entered_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaisePointerExited(const PointerEvent& e) {
    last_ = e;
    exited_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaiseKeyDown(const KeyEvent& e) {
    keyDown_.OnNext(e);
    return e.Handled;
}

bool InputSource::RaiseKeyUp(const KeyEvent& e) {
    keyUp_.OnNext(e);
    return e.Handled;
}

Observable<PointerEvent> PointerCancel(const InputSource& source) {
    return Merge(source.PointerCaptureLost(),
                 Where(source.PointerPressed(), [](const PointerEvent& e) { return e.IsRightPressed(); }));
}

Observable<KeyEvent> TunneledKeyDown(const InputSource& source) { return source.PreviewKeyDown(); }
Observable<KeyEvent> TunneledKeyUp(const InputSource& source) { return source.PreviewKeyUp(); }

}  // namespace Corvanta::Diagrams::Controls
