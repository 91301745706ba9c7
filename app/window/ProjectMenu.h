#pragma once
// The project window's menu bar: File, Edit, View, Simulation, Window and
// Help, built in code.  The window's key bindings live on these actions
// only (a QShortcut on the same key would make both ambiguous, and neither
// would fire).  Every item's enabling follows the part it calls; while a
// popup isolates the window, New, Open and Start are off (and the window
// disables the whole bar, which it registers with its input isolation).
// Items show no tool tips.
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <string_view>
#include <vector>

#include "app/window/ProjectCommands.h"
#include "app/window/ProjectParts.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/shell/CommandBinding.h"

class QAction;
class QMenu;

namespace Corvanta::Editors {
class SubdomainMenuItem;
}

namespace Corvanta::App {

// A table text as a Qt action text: "_" makes the next letter the access
// key ("&"), and a literal "&" is doubled so it shows as itself.
QString AccessText(std::string_view text);

class ProjectMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit ProjectMenu(QWidget* parent = nullptr);
    ~ProjectMenu() override;

    static const Base::StringTable& Texts();

    const ProjectParts& Parts() const noexcept { return parts_; }
    Shell::IProjectForm* ProjectForm() const noexcept { return parts_.form; }
    // Unbinds the current window's parts, binds these and refreshes every
    // menu; the same form again does nothing.
    void SetProjectForm(const ProjectParts& parts);
    Base::Event<> ProjectFormChanging;
    Base::Event<> ProjectFormChanged;

    // The items, for the window and for tests.
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* NewMenu() const { return newMenu_; }
    QMenu* EditMenu() const { return editMenu_; }
    QMenu* ViewMenu() const { return viewMenu_; }
    QMenu* SimulationMenu() const { return simulationMenu_; }
    QMenu* WindowMenu() const { return windowMenu_; }
    QMenu* HelpMenu() const { return helpMenu_; }
    QAction *newModel = nullptr, *newDiagram = nullptr, *open = nullptr, *save = nullptr, *saveAs = nullptr,
            *exportItem = nullptr;
    QAction *undo = nullptr, *redo = nullptr, *cut = nullptr, *copy = nullptr, *paste = nullptr,
            *deleteItem = nullptr, *selectAll = nullptr;
    QAction *zoomOut = nullptr, *zoomIn = nullptr;
    QAction *partialSimulation = nullptr, *parameters = nullptr, *start = nullptr, *stop = nullptr,
            *exportApplication = nullptr;
    QAction *equationEditor = nullptr, *plotEditor = nullptr;
    QAction *topic = nullptr, *feedback = nullptr, *about = nullptr;
    // Built with their actions and enabling, placed in no menu.
    QAction *generate = nullptr, *describe = nullptr, *subdomainEditor = nullptr;

private:
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateViewMenu();
    void CreateSimulationMenu();
    void CreateWindowMenu();
    void CreateHelpMenu();
    QMenu* AddMenu(const char* key);
    QAction* Item(const char* key, QObject* owner = nullptr);

    void OnProjectFormChanging();
    void OnProjectFormChanged();
    void BindMenu();
    void UnbindMenu();

    void FileMenuUpdate();
    void ViewMenuUpdate();
    void SimulationMenuUpdate();
    void WindowMenuUpdate();
    void ExportMenuOpening();
    void IsolationUpdate();
    bool Isolated() const;
    bool Editable() const;
    void ToggleEditor(IEditorWindows::Editor editor);

    ProjectParts parts_;
    QMenu *fileMenu_ = nullptr, *newMenu_ = nullptr, *editMenu_ = nullptr, *viewMenu_ = nullptr,
          *simulationMenu_ = nullptr, *windowMenu_ = nullptr, *helpMenu_ = nullptr;
    std::unique_ptr<Editors::SubdomainMenuItem> subdomainItem_;
    // Commands the menu made itself: undo and redo when the window gave
    // none, and the isolated forms of the document table's commands.
    std::vector<std::unique_ptr<Base::ICommand>> commands_;
    std::vector<std::unique_ptr<Shell::CommandBinding>> bindings_;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::App
