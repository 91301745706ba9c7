#pragma once
// Pointer and key input as plain records, independent of the toolkit.  A
// view's adapter (diagrams/canvas: CanvasInputFilter) raises them on an
// InputSource; behaviours and renderers observe its streams.
//
// Positions are in the coordinates of the content canvas that the view
// shows (the adapter maps them).  A handler marks an event handled through
// the const record (Handled is mutable, as in the toolkit's routed events);
// the adapter reads it after the raise.
#include <cstdint>

#include "basis/base/Event.h"
#include "diagrams/geometric/Geometric.h"
#include "diagrams/rendering/Observable.h"

namespace Corvanta::Diagrams::Controls {

enum class MouseButtons : std::uint8_t { None = 0, Left = 1, Middle = 2, Right = 4 };
enum class ModifierKeys : std::uint8_t { None = 0, Shift = 1, Control = 2, Alt = 4 };

constexpr MouseButtons operator|(MouseButtons a, MouseButtons b) {
    return static_cast<MouseButtons>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr ModifierKeys operator|(ModifierKeys a, ModifierKeys b) {
    return static_cast<ModifierKeys>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(MouseButtons set, MouseButtons b) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(b)) != 0;
}
constexpr bool HasFlag(ModifierKeys set, ModifierKeys m) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(m)) != 0;
}

struct PointerEvent {
    Geometric::Point Position;
    MouseButtons Buttons = MouseButtons::None;  // held at the time of the event
    ModifierKeys Modifiers = ModifierKeys::None;
    int ClickCount = 0;  // 1 on a press, 2 on a double click, 0 otherwise
    // The button that went down or up (presses and releases only).
    MouseButtons ChangedButton = MouseButtons::None;
    mutable bool Handled = false;

    bool IsLeftPressed() const { return HasFlag(Buttons, MouseButtons::Left); }
    bool IsMiddlePressed() const { return HasFlag(Buttons, MouseButtons::Middle); }
    bool IsRightPressed() const { return HasFlag(Buttons, MouseButtons::Right); }
    bool IsNoneButtonPressed() const { return Buttons == MouseButtons::None; }
    bool IsShiftPressed() const { return HasFlag(Modifiers, ModifierKeys::Shift); }
    bool IsControlPressed() const { return HasFlag(Modifiers, ModifierKeys::Control); }
    bool IsAltPressed() const { return HasFlag(Modifiers, ModifierKeys::Alt); }
};

// The keys the diagram reacts to; every other key is Other.
enum class Key : std::uint8_t {
    None,
    Other,
    Escape,
    Enter,
    Tab,
    Backspace,
    Delete,
    Insert,
    Space,
    Left,
    Up,
    Right,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Shift,
    Control,
    Alt,
};

struct KeyEvent {
    Controls::Key Key = Key::None;
    ModifierKeys Modifiers = ModifierKeys::None;
    bool IsRepeat = false;
    mutable bool Handled = false;

    bool IsShiftPressed() const { return HasFlag(Modifiers, ModifierKeys::Shift); }
};

// The input of one view.  Not copyable; renderers that outlive a gesture
// hold it through a std::weak_ptr.
class InputSource {
public:
    InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    Observable<PointerEvent> PointerPressed() const { return pressed_.AsObservable(); }
    Observable<PointerEvent> PointerMoved() const { return moved_.AsObservable(); }
    Observable<PointerEvent> PointerReleased() const { return released_.AsObservable(); }
    // The pointer came into the view, or left it.
    Observable<PointerEvent> PointerEntered() const { return entered_.AsObservable(); }
    Observable<PointerEvent> PointerExited() const { return exited_.AsObservable(); }
    // Raised whenever a capture ends: released by code or taken away by the
    // platform; the record holds the last pointer position and buttons.
    Observable<PointerEvent> PointerCaptureLost() const { return captureLost_.AsObservable(); }
    // The tunnelling route: every key event, handled or not, before the
    // view's own handlers.
    Observable<KeyEvent> PreviewKeyDown() const { return keyDown_.AsObservable(); }
    Observable<KeyEvent> PreviewKeyUp() const { return keyUp_.AsObservable(); }

    // Pointer capture: while captured, the view gets every pointer event
    // (logically: the platform's implicit grab of a pressed button brings
    // the events from outside the view).
    void CapturePointer();
    void ReleasePointerCapture();
    bool IsPointerCaptured() const noexcept { return captured_; }
    Base::Event<bool>& CaptureChanged() noexcept { return captureChanged_; }

    // The adapter's side: each returns the event's Handled flag.
    bool RaisePointerPressed(const PointerEvent& e);
    bool RaisePointerMoved(const PointerEvent& e);
    bool RaisePointerReleased(const PointerEvent& e);
    bool RaisePointerEntered(const PointerEvent& e);
    bool RaisePointerExited(const PointerEvent& e);
    bool RaiseKeyDown(const KeyEvent& e);
    bool RaiseKeyUp(const KeyEvent& e);
    // The platform took the pointer away (another window, the view hidden).
    void LosePointerCapture();

    // The last pointer position and buttons seen.
    const PointerEvent& LastPointer() const noexcept { return last_; }

private:
    Subject<PointerEvent> pressed_, moved_, released_, entered_, exited_, captureLost_;
    Subject<KeyEvent> keyDown_, keyUp_;
    Base::Event<bool> captureChanged_;
    bool captured_ = false;
    PointerEvent last_;
};

// The control extensions of the input routing.
//
// PointerCancel: a right-button press and every loss of the capture.
Observable<PointerEvent> PointerCancel(const InputSource& source);
// Every key down (up) on the tunnelling route, handled events included.
Observable<KeyEvent> TunneledKeyDown(const InputSource& source);
Observable<KeyEvent> TunneledKeyUp(const InputSource& source);

}  // namespace Corvanta::Diagrams::Controls
