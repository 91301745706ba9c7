/*
 * Feeds a second InputSource from the panel's one, with pointer positions taken back through the
 * panel's transform. Pointer and key events travel from the panel's source to mapped_, and a
 * handled result travels back on the original event. Capture runs both ways: a change on mapped_
 * is passed to the panel's source, and a loss reported there ends the capture on mapped_. The
 * destructor cuts these links before it cancels a gesture.
 */
#include "diagrams/interaction/ContentPointer.h"

#include "basis/base/Guarded.h"

namespace Corvanta::Diagrams::Controls {

ContentPointer::ContentPointer(IDiagramPanel& panel) : panel_(&panel) {
    std::weak_ptr<InputSource> weak = mapped_;
    std::weak_ptr<InputSource> source = panel.Input();
    const InputSource& input = *panel.Input();
    auto relay = [this, weak](bool (InputSource::*raise)(const PointerEvent&)) {
        return [this, weak, raise](const PointerEvent& e) {
            // The lock fails once mapped_ is gone, so the handler does nothing then and leaves
            // this untouched.
            auto m = weak.lock();
            if (!m) return;
            const PointerEvent mapped = Map(e);
            if (((*m).*raise)(mapped)) e.Handled = true;
        };
    };
    subscriptions_.push_back(
        input.PointerPressed().Subscribe(relay(&InputSource::RaisePointerPressed)));
    subscriptions_.push_back(input.PointerMoved().Subscribe(relay(&InputSource::RaisePointerMoved)));
    subscriptions_.push_back(
        input.PointerReleased().Subscribe(relay(&InputSource::RaisePointerReleased)));
    // Keys too, so that everything a gesture listens to goes with this object.
    subscriptions_.push_back(TunneledKeyDown(input).Subscribe([weak](const KeyEvent& k) {
        if (auto m = weak.lock(); m && m->RaiseKeyDown(k)) k.Handled = true;
    }));
    subscriptions_.push_back(TunneledKeyUp(input).Subscribe([weak](const KeyEvent& k) {
        if (auto m = weak.lock(); m && m->RaiseKeyUp(k)) k.Handled = true;
    }));
    subscriptions_.push_back(input.PointerCaptureLost().Subscribe([weak](const PointerEvent&) {
        if (auto m = weak.lock(); m && m->IsPointerCaptured()) m->LosePointerCapture();
    }));
    subscriptions_.push_back(mapped_->CaptureChanged().Subscribe([source](bool captured) {
        auto s = source.lock();
        if (!s) return;
        if (captured)
            s->CapturePointer();
        else
            s->ReleasePointerCapture();
    }));
}

ContentPointer::~ContentPointer() {
    for (auto& s : subscriptions_) s.Dispose();
    if (!mapped_->IsPointerCaptured()) return;
    // A gesture under way is cancelled as if the platform took the pointer
    // away (a move rolls back and closes its operation), and the view is
    // left uncaptured.
    try {
        mapped_->LosePointerCapture();
    } catch (...) {
        Base::ReportCurrentException();
    }
    // The CaptureChanged link is already cut at this point, so the panel's source has to be
    // released directly.
    if (const auto& input = panel_->Input()) input->ReleasePointerCapture();
}

PointerEvent ContentPointer::Map(const PointerEvent& e) const {
    PointerEvent m = e;
    m.Position = panel_->Transform().InverseApply(e.Position);
    // The copy starts unhandled, and the relay marks the original only if a listener of mapped_
    // takes the event.
    m.Handled = false;
    return m;
}

}  // namespace Corvanta::Diagrams::Controls
