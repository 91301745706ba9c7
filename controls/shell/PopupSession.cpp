/*
 * Drives the popup through one cycle per request: close what is open, let the filler set the
 * content, open, then isolate input to the new window. Two handlers registered on the popup end
 * the cycle, however the window was closed. The message functions at the end go through the form's
 * Popup and so follow the same path.
 */
#include "controls/shell/PopupSession.h"

#include <utility>

#include "controls/shell/FormIsolation.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/ProjectPopup.h"

namespace Corvanta::Shell {

PopupSession::PopupSession(ProjectPopup& popup, FormIsolation& isolation)
    : popup_(popup), isolation_(isolation) {
    // Closed handlers run in registration order, so the finalization runs before the isolator is
    // cleared.
    finalize_ = popup_.Closed([this] { SetPopupFinalization(nullptr); });
    release_ = popup_.Closed([this] { isolation_.ClearIsolator(); });
}

void PopupSession::Popup(const PopupFiller& filler) {
    popup_.SetIsOpen(false);
    if (filler) filler(popup_);
    popup_.SetIsOpen(true);
    // The window is asked for only now, since the close above made the popup forget the earlier
    // one.
    isolation_.SetIsolator(popup_.Control());
}

// The open popup is closed before the new finalization is kept: closing runs
// the pending one, and would otherwise run the new one at once as well.
void PopupSession::PopupWithFinalization(const PopupFiller& filler, std::function<void()> finalization) {
    popup_.SetIsOpen(false);
    SetPopupFinalization(std::move(finalization));
    Popup(filler);
}

void PopupSession::SetPopupFinalization(std::function<void()> finalization) {
    if (!finalization && !pending_) return;
    while (pending_) {
        // The slot is emptied before the call, so a finalization may register another. If A
        // registers B while it runs, the loop runs B next, and only then is the new one kept.
        auto run = std::exchange(pending_, nullptr);
        run();
    }
    pending_ = std::move(finalization);
}

namespace {

template <class Control>
void ShowClosing(IProjectForm& form, Control* control) {
    ProjectPopup* popup = &form.PopupArea();
    QObject::connect(control, &Control::OKClick, control, [popup] { popup->SetIsOpen(false); });
    control->InitBackground(form.TopLevel());
    form.Popup([control](ProjectPopup& p) { p.SetChild(control); });
}

}  // namespace

void ShowMessage(IProjectForm& form, const std::string& text) {
    ShowClosing(form, new MessageControl(text));
}

void ShowLargeMessage(IProjectForm& form, const std::string& text) {
    ShowClosing(form, new LargeMessageControl(text));
}

}  // namespace Corvanta::Shell
