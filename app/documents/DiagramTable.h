#pragma once
// The document area of the project window: one tab per diagram graph of the
// project, in the order of the graph collection, titled with the graph's
// name ("_" shown as " ", and " [Hidden]" while the graph is not
// presentable).  The tabs follow the collection's additions, removals,
// moves and renames.  The table creates diagrams with generated names,
// renames and deletes the selected one through popups of the project
// window, moves it left or right, and serves the navigation tree
// (App::IDiagramTable).  A newly selected tab opens on the sub-tab
// ("Diagram" or "Equations") last chosen in any tab.
//
// Construction: DiagramTable(parent, form, project).  The tab control
// (TabControl()) is made a child of `parent` (the owner places it in its
// layout); `form` is the project window, which must outlive the table and
// answers its popups; `project` may be null (no tabs until SetGraphs).  The
// owner makes a DiagramTableMenu for it when the tab strip should have its
// context menu.  The table is the window's EditableTable, so the menu, the
// toolbar and the editors bind to it.
//
// A collection notification whose graph is not the one of the tab at its
// index is a broken invariant: it is reported through the entry guard
// (logged and shown), never thrown into Qt.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "app/navigation/IDiagramTable.h"
#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/project/GraphCollection.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/IProjectForm.h"
#include "app/documents/DiagramPage.h"

namespace Corvanta::Projects {
class Project;
}

namespace Corvanta::Documents {

class DiagramTable : public Shell::EditableTable, public App::IDiagramTable {
public:
    DiagramTable(QWidget* parent, Shell::IProjectForm& form, Projects::Project* project = nullptr);
    ~DiagramTable() override;

    Shell::IProjectForm& Form() const noexcept { return *form_; }
    Projects::GraphCollection* Graphs() const noexcept { return graphs_; }
    // Replaces every tab by one per graph of the new collection.
    void SetGraphs(Projects::GraphCollection* graphs);
    int SharedSubtabIndex() const noexcept { return sharedSubtab_; }

    // The page of the graph, or none.
    DiagramPage* GetDiagramTab(const Diagrams::Graphs::Graph* graph) const;
    // The page of the tab at the index, or none.
    DiagramPage* PageAt(int index) const;
    int Count() const;
    static std::string GetDiagramTitle(const Diagrams::Graphs::Graph& graph);

    // App::IDiagramTable.
    void ShowDiagramTab(Diagrams::Graphs::Graph& graph) override;
    void SelectDiagramTab(int index) override;
    bool IsEquationSubtabSelected() const override;
    void SelectEquationSubtab(Diagrams::Graphs::Node& node) override;
    void SelectDesignSubtab(Diagrams::Graphs::Node& node) override;
    // "Diagram n" with n the number of graphs + 1, the next free n when that
    // name is taken; its tab is selected.
    void CreateDiagram() override;
    void DeleteSelectedTab() override;
    void RenameSelectedTab();
    void MoveSelectedTabToLeft();
    void MoveSelectedTabToRight();
    // The item shown by a name: the Equations line of a named item whose
    // name space is a graph of a tab.
    void SelectEquationSubtab(Names::INamed* item);

    // Expires with the table (the page states hold it).
    std::weak_ptr<DiagramTable*> Life() const { return life_; }

    static const Base::StringTable& Texts();

    Base::Event<> GraphsChanging;
    Base::Event<> GraphsChanged;
    // After a tab was added, removed or moved.
    Base::Event<> TabsChanged;

protected:
    void OnSelectedIndexChanged() override;

private:
    void AddPage(const std::shared_ptr<Diagrams::Graphs::Graph>& graph, int index);
    void RemovePage(Diagrams::Graphs::Graph* graph, int index);
    void MovePage(Diagrams::Graphs::Graph* graph, int from, int to);
    void RenewTitle(Diagrams::Graphs::Graph* graph, int index);
    void OnPresentableChanged(Diagrams::Graphs::Graph& graph);
    int SelectedIndex() const;
    void PaintOnlySelected();

    Shell::IProjectForm* form_;
    Projects::GraphCollection* graphs_ = nullptr;
    int sharedSubtab_ = -1;
    struct Entry {
        std::unique_ptr<DiagramPage> page;
        Base::Subscription presentable, subtab;
    };
    std::vector<Entry> pages_;
    std::vector<Base::Subscription> collection_;
    std::shared_ptr<DiagramTable*> life_;
    QPointer<QWidget> painted_;
};

// The context menu of the diagram tab strip.
class DiagramTableMenu {
public:
    DiagramTableMenu();
    ~DiagramTableMenu();
    DiagramTableMenu(const DiagramTableMenu&) = delete;
    DiagramTableMenu& operator=(const DiagramTableMenu&) = delete;

    DiagramTable* Table() const noexcept { return table_; }
    void SetDiagramTable(DiagramTable* table);
    QMenu& Menu() const noexcept { return *menu_; }
    QAction* NewDiagramItem() const { return items_[0]; }
    QAction* RenameItem() const { return items_[1]; }
    QAction* DeleteItem() const { return items_[2]; }
    QAction* MoveToLeftItem() const { return items_[3]; }
    QAction* MoveToRightItem() const { return items_[4]; }
    void SyncMenu();

    static const Base::StringTable& Texts();

    Base::Event<> DiagramTableChanging;
    Base::Event<> DiagramTableChanged;

private:
    std::unique_ptr<QMenu> menu_;
    QAction* items_[5] = {};
    DiagramTable* table_ = nullptr;
    Base::Subscription selected_, tabs_;
};

}  // namespace Corvanta::Documents
