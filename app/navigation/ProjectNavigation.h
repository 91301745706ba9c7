#pragma once
// The tree of the whole project beside the document tabs: the project, its
// diagram graphs and, under each graph, its named nodes.  It follows the
// project's graph adapter server through a name navigator, greys the graphs
// and variables that the projected sub-model leaves out, brings a graph's
// tab or a node to the front when the user picks it, and offers a context
// menu to select, rename, add, delete and reorder diagrams and to select
// and rename nodes.  Rename prompts go into the project window's popup.
#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/editors/NameNavigator.h"

namespace Corvanta::Names {
class INamed;
}
namespace Corvanta::Variables {
class VariableSystemProjector;
class VariableSpaceProjector;
class VariableProjector;
}  // namespace Corvanta::Variables
namespace Corvanta::Projects {
class Project;
}

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::App {

class IDiagramTable;
using Shell::IProjectForm;

class ProjectNavigation {
public:
    // The foregrounds of included and of left-out items.
    static constexpr QRgb IncludedColor = 0xFF000000;
    static constexpr QRgb ExcludedColor = 0xFF808080;

    explicit ProjectNavigation(IDiagramTable& diagrams);
    ~ProjectNavigation();
    ProjectNavigation(const ProjectNavigation&) = delete;
    ProjectNavigation& operator=(const ProjectNavigation&) = delete;

    static const Base::StringTable& Texts();

    // The control the project window places into its tree tab.
    QTreeWidget* Tree() const { return tree_; }
    Editors::NameNavigator& Navigator() { return navigator_; }

    IProjectForm* ProjectForm() const noexcept { return form_; }
    // Detaches from the old window and attaches to the new one: the tree
    // then shows the new window's project.
    void SetProjectForm(IProjectForm* form);

    // Selects a node or shows a graph's tab; anything else is ignored.
    void Select(Names::INamed* named);
    // Opens the rename prompt for the project, a graph or a node.
    void Rename(Names::INamed* named);

    // Empties the context menu and fills it for the selected item, as the
    // tree does before showing it.
    QMenu* BuildContextMenu();
    QMenu* ContextMenu() const { return menu_; }

    // The tree's item of a named object, or none.
    QTreeWidgetItem* ItemOf(Names::INamed* named) const { return navigator_.GetItem(named); }

    class MenuItem;
    class ProjectRenameMenuItem;
    class ProjectNewDiagramMenuItem;
    class DiagramSelectMenuItem;
    class DiagramRenameMenuItem;
    class DiagramMoveUpMenuItem;
    class DiagramMoveDownMenuItem;
    class DiagramDeleteMenuItem;
    class NodeSelectMenuItem;
    class NodeRenameMenuItem;

private:
    void Attach();
    void Detach();
    void ExpandAll();
    void PickSelected();
    void SetForeground(Names::INamed* named, bool included);
    void CheckSpace(Variables::VariableSpaceProjector& projector);
    void CheckVariable(Variables::VariableProjector& projector);
    void CheckAll();
    bool TabsShown() const;
    Projects::Project* CurrentProject() const;
    void Add(std::unique_ptr<MenuItem> item, QMenu* into);

    IDiagramTable* diagrams_;
    QPointer<QTreeWidget> tree_;
    QPointer<QMenu> menu_;
    Editors::NameNavigator navigator_;
    IProjectForm* form_ = nullptr;
    Variables::VariableSystemProjector* projector_ = nullptr;
    std::vector<Base::Subscription> projection_;
    Base::Subscription entryChanging_, entryChanged_;
    std::vector<std::unique_ptr<MenuItem>> entries_;
};

}  // namespace Corvanta::App
