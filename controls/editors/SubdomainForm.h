#pragma once
// The window of the sub-model editor: a non-modal tool window (not in the
// taskbar) over the project window, centred on it.  The editor is active
// while the window is visible; OK and Cancel close it.  While the editor
// holds edits the window isolates the project window, and neither its
// title-bar close nor Escape closes it: the user applies or cancels first.
//
// SubdomainFormHost is what the project window does with that window: it
// makes it on first use, binds the editor and shows it, and unbinds and
// hides it again once it is done.
#include <QDialog>
#include <QPointer>

#include "basis/base/StringTable.h"
#include "controls/editors/SubdomainEditor.h"

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::Editors {

class SubdomainForm : public QDialog {
    Q_OBJECT
public:
    explicit SubdomainForm(QWidget* owner = nullptr);
    ~SubdomainForm() override;

    static const Base::StringTable& Texts();

    SubdomainEditor& Editor() const noexcept { return *editor_; }

    // Hides the window unless it refuses to close (see above).
    void reject() override;
    // The editor holds edits and the project window is shown.
    bool RefusesClosing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnModifiedChanged();
    void CloseToOwner();

    SubdomainEditor* editor_;
};

class SubdomainFormHost {
public:
    explicit SubdomainFormHost(Shell::IProjectForm& form) : form_(form) {}
    ~SubdomainFormHost();
    SubdomainFormHost(const SubdomainFormHost&) = delete;
    SubdomainFormHost& operator=(const SubdomainFormHost&) = delete;

    // Makes the window on first use, binds its editor to the project window,
    // registers it for isolation, shows it and brings it forward.
    void Activate();
    // Leaves the isolation, unbinds the editor and hides the window.
    void Close();

    // The window once made.
    SubdomainForm* Form() const noexcept { return window_; }

private:
    Shell::IProjectForm& form_;
    QPointer<SubdomainForm> window_;
};

}  // namespace Corvanta::Editors
