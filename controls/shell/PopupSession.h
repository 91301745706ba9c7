#pragma once
// How a project window shows its popups: close the popup, fill it, open it
// and make it the isolator; closing it runs the pending finalization and
// clears the isolator.  The project window (and the test fake of
// IProjectForm) delegate their Popup calls to it.
#include <functional>

#include "basis/base/Event.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::Shell {

class PopupSession {
public:
    PopupSession(ProjectPopup& popup, FormIsolation& isolation);
    PopupSession(const PopupSession&) = delete;
    PopupSession& operator=(const PopupSession&) = delete;

    void Popup(const PopupFiller& filler);
    void PopupWithFinalization(const PopupFiller& filler, std::function<void()> finalization);
    // Runs the pending finalization (and any it leaves behind), then keeps
    // `finalization` as the pending one.  None with none pending does nothing.
    void SetPopupFinalization(std::function<void()> finalization);
    bool HasPendingFinalization() const { return static_cast<bool>(pending_); }

private:
    ProjectPopup& popup_;
    FormIsolation& isolation_;
    std::function<void()> pending_;
    Base::Subscription finalize_;
    Base::Subscription release_;
};

}  // namespace Corvanta::Shell
