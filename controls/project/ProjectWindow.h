#pragma once
// What the file commands need of the project window: its project, undo log
// and operation context, its document and diagram tables, its simulation
// commands, the model's computation system, and its host (a question and a
// message in the popup, the title, the busy cursor, the file pickers).  The
// project window implements it next to the shell's IProjectForm; the tests
// fake it.  Nothing here knows the toolkit.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvanta::Actions {
class ActionLogger;
}
namespace Corvanta::Lang::Computations {
class CompDomain;
}

namespace Corvanta::Projects {

class LoggingProject;

// The save picker: its title, the extension added to a name without one,
// and the name it proposes.
struct SaveFilePicker {
    std::string Title;
    std::string DefaultExtension;
    std::string SuggestedName;
};

// The open picker: its title and its one file type, shown as
// "TypeName (Pattern)".
struct OpenFilePicker {
    std::string Title;
    std::string TypeName;
    std::string Pattern;
};

class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    virtual LoggingProject& Project() = 0;
    virtual Actions::ActionLogger& Logger() = 0;
    // Forgets every element the operation context holds.
    virtual void ClearOperationContext() = 0;

    // The document table: its tabs (-1 selects none), every page verifying
    // its state, every page bringing its pending edits into the model, and
    // the display following the selected page.
    virtual int TabCount() = 0;
    virtual void SelectTab(int index) = 0;
    virtual void VerifyDocuments() = 0;
    virtual void RegulateDocuments() = 0;
    virtual void SynchronizeDisplayControl() = 0;
    // A new diagram "Diagram N" (a free number) in the project, with its tab.
    virtual void CreateDiagram() = 0;

    // The simulation commands: whether a run can be stopped, stopping it,
    // dropping the results, and switching their can-clear state off.
    virtual bool CanStopSimulation() = 0;
    virtual void StopSimulation() = 0;
    virtual void ClearSimulation() = 0;
    virtual void SwitchOffCanClear() = 0;
    // The model's computation system, null while there is none.
    virtual Lang::Computations::CompDomain* ComputationDomain() = 0;

    // A question with Yes and No in the popup; the answer comes once.
    virtual void Ask(const std::string& question, std::function<void(bool yes)> answer) = 0;
    // A message with OK in the popup.
    virtual void ShowMessage(const std::string& text) = 0;
    // The title of the desktop window that hosts the project window.
    virtual void SetTitle(const std::string& title) = 0;
    // Shows the wait cursor until the returned holder goes.
    virtual std::shared_ptr<void> ShowBusyCursor() = 0;
    // The local path of the chosen file; none when the user cancels.
    virtual std::optional<std::string> PickSaveFile(const SaveFilePicker& picker) = 0;
    virtual std::optional<std::string> PickOpenFile(const OpenFilePicker& picker) = 0;
};

}  // namespace Corvanta::Projects
