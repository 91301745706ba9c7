#pragma once
// What the project window hands its menu bar and toolbar: itself, its file
// service, help, simulation controller, editor windows and the undo and
// redo commands the key bindings share.  Any of them may be missing; an
// item whose part is missing stays disabled and does nothing.
#include <functional>

#include "basis/base/Command.h"

namespace Corvanta::Shell {
class IProjectForm;
}
namespace Corvanta::Projects {
class ProjectFile;
}

namespace Corvanta::App {

class ProjectHelp;
class ProjectSimulation;

// The editor windows the Window menu opens and closes.
class IEditorWindows {
public:
    enum class Editor { Equation, Plot, Subdomain };
    virtual ~IEditorWindows() = default;
    virtual bool IsOpen(Editor editor) const = 0;
    // Opens the editor's window, or brings it forward.
    virtual void Activate(Editor editor) = 0;
    virtual void Close(Editor editor) = 0;
};

struct ProjectParts {
    Shell::IProjectForm* form = nullptr;
    Projects::ProjectFile* file = nullptr;
    ProjectHelp* help = nullptr;
    ProjectSimulation* simulation = nullptr;
    IEditorWindows* editors = nullptr;
    // The window's isolated undo and redo commands; without them the menu
    // and toolbar make their own over the form's log and document table.
    Base::ICommand* undo = nullptr;
    Base::ICommand* redo = nullptr;
    // Adds a diagram to the project (File > New > Diagram).
    std::function<void()> createDiagram;
};

}  // namespace Corvanta::App
