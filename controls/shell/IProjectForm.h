#pragma once
// What the editors, the commands and the pages see of the project window:
// its popup, its input isolation, its document table, its undo log and its
// top-level window.  The project window implements it; tests use
// tests/support/RecordingProjectForm.h.  Later parts of the shell extend
// this one interface.
#include <QWidget>

#include <functional>
#include <string>

namespace Corvanta::Actions {
class ActionLogger;
}
namespace Corvanta::Names::Adapters {
class AdapterServer;
}
namespace Corvanta::Results {
class ResultSystem;
}

namespace Corvanta::Projects {
class LoggingProject;
}

namespace Corvanta::Shell {

class EditableTable;
class FormIsolation;
class ProjectPopup;

// Puts a control into the popup (ProjectPopup::SetChild).
using PopupFiller = std::function<void(ProjectPopup&)>;

class IProjectForm {
public:
    virtual ~IProjectForm() = default;

    // Closes the popup, lets the filler put a control into it, opens it and
    // isolates input to it until it closes.
    virtual void Popup(const PopupFiller& filler) = 0;
    // The same; `finalization` runs once when this popup is done (closed, or
    // replaced by the next one).
    virtual void PopupWithFinalization(const PopupFiller& filler, std::function<void()> finalization) = 0;

    virtual ProjectPopup& PopupArea() = 0;
    virtual FormIsolation& Isolation() = 0;
    virtual EditableTable& Documents() = 0;
    virtual Actions::ActionLogger& Logger() = 0;
    // The window that shows the project (for backgrounds, dialogs, owners).
    virtual QWidget* TopLevel() = 0;
    // The project the window works on, or null while it has none.
    virtual Projects::LoggingProject* Project() = 0;
    // Opens the sub-model editor's window, or brings it forward.
    virtual void ActivateSubdomainEditor() = 0;
    // The name adapters of the project's names (the editors' variable
    // trees), and the result system of its solution; either may be none.
    virtual Names::Adapters::AdapterServer* NameAdapters() = 0;
    virtual Results::ResultSystem* ResultSystem() = 0;
};

// A message with an "OK" that closes the popup.
void ShowMessage(IProjectForm& form, const std::string& text);
// A long message (a description, an error with its trace) in a scrolling area.
void ShowLargeMessage(IProjectForm& form, const std::string& text);

}  // namespace Corvanta::Shell
