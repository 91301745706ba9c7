/*
 * Builds and colours the project tree, turns picks into tab changes and fills the context menu.
 * SetProjectForm detaches from the old window and attaches to the new one; the navigator then
 * raises entry events that empty or fill the tree. Projector events lead to CheckSpace or
 * CheckVariable, which read the projector's present state and set an item's colour through
 * SetForeground. Picks and menu clicks meet in Select and Rename, which act only while a window is
 * set. Menu entries live in entries_ until the next build, and calls coming from Qt signals run
 * inside Base::Guarded.
 */
#include "app/navigation/ProjectNavigation.h"

#include <QAction>
#include <QLineEdit>

#include <string>
#include <utility>

#include "app/navigation/IDiagramTable.h"
#include "basis/base/Guarded.h"
#include "basis/names/Name.h"
#include "basis/projection/VariableProjectors.h"
#include "basis/solution/Solution.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/Project.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/ProjectPopup.h"
#include "controls/solution/ModelSolution.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::App {

using namespace Shell;

namespace Graphs = Diagrams::Graphs;
namespace V = Variables;

const Base::StringTable& ProjectNavigation::Texts() {
    // Built at the first call and kept for the whole run. A row holds the key, the English text
    // and the Russian text; the menu entries and Rename look texts up by key, so a changed key
    // must be changed there too.
    static const Base::StringTable table("ProjectNavigation", {
        {"selectText", "Select", "Выбрать"},
        {"renameText", "Rename...", "Переименовать..."},
        {"deleteText", "Delete...", "Удалить..."},
        {"addText", "Add", "Добавить"},
        {"newDiagramText", "New Diagram", "Новую диаграмму"},
        {"moveUpText", "Move Up", "Переместить вверх"},
        {"moveDownText", "Move Down", "Переместить вниз"},
    });
    return table;
}

namespace {

QString TextOf(std::string_view key) { return QString::fromStdString(ProjectNavigation::Texts().Text(key)); }

}  // namespace

// One context menu entry: its target and its action, kept until the menu is
// built again.
class ProjectNavigation::MenuItem {
public:
    // The action gets no parent: a QMenu does not own an action that is merely added to it, so
    // this entry must delete it.
    MenuItem(ProjectNavigation& navigation, Names::INamed* target, std::string_view key)
        : navigation_(navigation), target_(target), action_(new QAction(TextOf(key))) {
        // The action is also the connection's context object, so deleting it in the destructor
        // ends the connection and the captured this is not used after the entry has gone.
        QObject::connect(action_, &QAction::triggered, action_, [this] { Base::Guarded([this] { Click(); }); });
    }
    virtual ~MenuItem() { delete action_.data(); }
    QAction* Action() const { return action_; }

protected:
    virtual void Click() = 0;
    ProjectNavigation& Navigation() const { return navigation_; }
    Names::INamed* Target() const { return target_; }
    // The reference cast throws std::bad_cast for a target of another kind, so only entries built
    // for a graph may call this.
    Graphs::Graph& Graph() const { return dynamic_cast<Graphs::Graph&>(*target_); }
    Graphs::Node& Node() const { return dynamic_cast<Graphs::Node&>(*target_); }
    IDiagramTable& Diagrams() const { return *navigation_.diagrams_; }
    // The graph's place in the project's graph collection, or -1.
    int GraphIndex() const {
        // Without a project the result is -1, the same as for a graph that is not found, so the
        // move entries need just one range check.
        Projects::Project* project = navigation_.CurrentProject();
        return project ? project->Graphs().IndexOf(target_) : -1;
    }
    int GraphCount() const {
        Projects::Project* project = navigation_.CurrentProject();
        return project ? static_cast<int>(project->Graphs().Count()) : 0;
    }
    // Callers must have checked GraphIndex first: a valid index also proves that there is a
    // project. Tabs follow the order of the collection, so the graph is moved before the tab is
    // selected. Moving up from index 2 calls Move(2, 1) and then selects tab 1, which keeps the
    // moved graph in front.
    void MoveGraph(int to) {
        Projects::Project* project = navigation_.CurrentProject();
        project->Graphs().Move(GraphIndex(), to);
        Diagrams().SelectDiagramTab(to);
    }

private:
    ProjectNavigation& navigation_;
    Names::INamed* target_;
    QPointer<QAction> action_;
};

class ProjectNavigation::ProjectRenameMenuItem final : public MenuItem {
public:
    ProjectRenameMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "renameText") {}
    void Click() override { Navigation().Rename(Target()); }
};

class ProjectNavigation::ProjectNewDiagramMenuItem final : public MenuItem {
public:
    ProjectNewDiagramMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "newDiagramText") {}
    void Click() override { Diagrams().CreateDiagram(); }
};

class ProjectNavigation::DiagramSelectMenuItem final : public MenuItem {
public:
    DiagramSelectMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "selectText") {}
    void Click() override { Diagrams().ShowDiagramTab(Graph()); }
};

class ProjectNavigation::DiagramRenameMenuItem final : public MenuItem {
public:
    DiagramRenameMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "renameText") {}
    void Click() override {
        // The graph's tab comes to the front first, so the user sees which diagram the prompt is
        // about.
        Diagrams().ShowDiagramTab(Graph());
        Navigation().Rename(Target());
    }
};

class ProjectNavigation::DiagramMoveUpMenuItem final : public MenuItem {
public:
    DiagramMoveUpMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "moveUpText") {
        // The first graph (0) and an unknown one (-1) both fail the test and leave the entry
        // greyed.
        Action()->setEnabled(GraphIndex() > 0);
    }
    void Click() override {
        // The index is read again because the collection may have changed between building the
        // menu and the click.
        if (int i = GraphIndex(); i > 0) MoveGraph(i - 1);
    }
};

class ProjectNavigation::DiagramMoveDownMenuItem final : public MenuItem {
public:
    DiagramMoveDownMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "moveDownText") {
        const int i = GraphIndex();
        // With three graphs the last index is 2, and 2 < 3 - 1 fails, so the last graph cannot
        // move down; index 1 still can. The lower bound shuts out -1, which would otherwise pass.
        Action()->setEnabled(i >= 0 && i < GraphCount() - 1);
    }
    void Click() override {
        if (int i = GraphIndex(); i >= 0 && i < GraphCount() - 1) MoveGraph(i + 1);
    }
};

class ProjectNavigation::DiagramDeleteMenuItem final : public MenuItem {
public:
    DiagramDeleteMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "deleteText") {}
    void Click() override {
        // DeleteSelectedTab takes no graph and works on the selected tab, so this graph's tab has
        // to be selected before it; in the other order a different diagram would be offered for
        // deletion.
        Diagrams().ShowDiagramTab(Graph());
        Diagrams().DeleteSelectedTab();
    }
};

class ProjectNavigation::NodeSelectMenuItem final : public MenuItem {
public:
    NodeSelectMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "selectText") {}
    void Click() override { Navigation().Select(Target()); }
};

class ProjectNavigation::NodeRenameMenuItem final : public MenuItem {
public:
    NodeRenameMenuItem(ProjectNavigation& n, Names::INamed* t) : MenuItem(n, t, "renameText") {}
    void Click() override {
        Navigation().Select(Target());
        Navigation().Rename(Target());
    }
};

// Makes the tree and, as its child, the menu, then wires the navigator's entry events and the
// tree's signals. The tree is held by a QPointer because a Qt parent it is placed into may delete
// it first, which is why the entry handlers test it.
ProjectNavigation::ProjectNavigation(IDiagramTable& diagrams)
    : diagrams_(&diagrams), tree_(new QTreeWidget), menu_(new QMenu(tree_)) {
    tree_->setHeaderHidden(true);
    tree_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    entryChanging_ = navigator_.EntryChanging([this](void*) {
        // The navigator takes its entry out before clear() deletes whatever items remain in the
        // tree.
        if (navigator_.EntryItem() && tree_) navigator_.HideEntryFrom(*tree_);
        if (tree_) tree_->clear();
    });
    entryChanged_ = navigator_.EntryChanged([this](void*) {
        if (navigator_.EntryItem() && tree_) {
            navigator_.ShowEntryIn(*tree_);
            ExpandAll();
            // Colours are set after the items exist, since SetForeground skips names without an
            // item.
            CheckAll();
        }
    });
    QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_,
                     [this] { Base::Guarded([this] { PickSelected(); }); });
    // A double click on the item already selected changes no selection, so this second connection
    // is what brings its tab or node to the front again.
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_,
                     [this] { Base::Guarded([this] { PickSelected(); }); });
    QObject::connect(tree_, &QWidget::customContextMenuRequested, tree_, [this](const QPoint& at) {
        Base::Guarded([&] {
            // A right click on an item makes it current first, because BuildContextMenu works from
            // the current item. Over empty space the earlier selection stays and decides on the
            // menu.
            if (QTreeWidgetItem* item = tree_->itemAt(at)) tree_->setCurrentItem(item);
            BuildContextMenu()->popup(tree_->viewport()->mapToGlobal(at));
        });
    });
    ExpandAll();
}

ProjectNavigation::~ProjectNavigation() {
    // The order matters: the events and the adapter server are let go first, then the window, so
    // that a late selection signal ends in Select without effect. The entries delete their actions
    // while the menu still exists, and the menu itself goes with the tree.
    Detach();
    form_ = nullptr;
    entries_.clear();
    // The tree owns the items; the navigator must not touch them afterwards.
    navigator_.DropItems();
    delete tree_.data();
}

Projects::Project* ProjectNavigation::CurrentProject() const { return form_ ? form_->Project() : nullptr; }

void ProjectNavigation::SetProjectForm(IProjectForm* form) {
    // The same window again is ignored, without looking at whether its project is still the one
    // attached.
    if (form == form_) return;
    Detach();
    form_ = form;
    Attach();
}

void ProjectNavigation::Detach() {
    // The subscriptions and projector_ go before the server, so an entry change raised by the last
    // call finds no old projector in CheckAll.
    projection_.clear();
    projector_ = nullptr;
    navigator_.SetAdapterServer(nullptr);
}

// Subscribes to the projectors of the project's solution and then gives the navigator its server.
// Without a project nothing is attached and the tree stays as Detach left it.
void ProjectNavigation::Attach() {
    Projects::Project* project = CurrentProject();
    if (!project) return;
    // Only the variable graph's solution projects sub-models; another one
    // leaves every item black.
    if (auto* solution = dynamic_cast<Projects::ModelSolution*>(project->Solution().get())) {
        projector_ = &solution->GetSolution().VariableSystemProjector();
        auto& spaces = projector_->SpaceProjectors();
        auto& variables = projector_->VariableProjectors();
        // Four handlers cover single and range events of spaces and variables. They don't need to
        // know which event came, because the check methods read the projector's state afresh; a
        // new kind of event only has to be added to the matching list below.
        auto space = [this](const V::VariableSpaceProjectorEventArgs& e) { CheckSpace(e.GetProjector()); };
        auto spaceRange = [this](const V::VariableSpaceProjectorRangeEventArgs& e) {
            for (V::VariableSpaceProjector& p : e.Projectors()) CheckSpace(p);
        };
        auto variable = [this](const V::VariableProjectorEventArgs& e) { CheckVariable(e.GetProjector()); };
        auto variableRange = [this](const V::VariableProjectorRangeEventArgs& e) {
            for (V::VariableProjector& p : e.Projectors()) CheckVariable(p);
        };
        for (auto* event : {&spaces.ProjectorDefinedChanged(), &spaces.ProjectorResolvedChanged(),
                            &spaces.ProjectorCompleteChanged(), &spaces.ProjectorAdded(),
                            &spaces.ProjectorEnabled(), &spaces.ProjectorDisabled(),
                            &spaces.ProjectorIncluded(), &spaces.ProjectorExcluded()})
            projection_.push_back(event->Subscribe(space));
        for (auto* event : {&spaces.ProjectorRangeAdded(), &spaces.ProjectorRangeEnabled(),
                            &spaces.ProjectorRangeDisabled(), &spaces.ProjectorRangeIncluded(),
                            &spaces.ProjectorRangeExcluded()})
            projection_.push_back(event->Subscribe(spaceRange));
        for (auto* event : {&variables.ProjectorDefinedChanged(), &variables.ProjectorResolvedChanged(),
                            &variables.ProjectorCompleteChanged(), &variables.ProjectorAdded(),
                            &variables.ProjectorEnabled(), &variables.ProjectorDisabled(),
                            &variables.ProjectorIncluded(), &variables.ProjectorExcluded()})
            projection_.push_back(event->Subscribe(variable));
        for (auto* event : {&variables.ProjectorRangeAdded(), &variables.ProjectorRangeEnabled(),
                            &variables.ProjectorRangeDisabled(), &variables.ProjectorRangeIncluded(),
                            &variables.ProjectorRangeExcluded()})
            projection_.push_back(event->Subscribe(variableRange));
    }
    // Comes last so that projector_ is already set when the entry change handler runs CheckAll on
    // the new items.
    navigator_.SetAdapterServer(&project->GraphAdapterServer());
}

// Walks down from the first top-level item with a stack of its own instead of recursion, so a deep
// tree costs no call depth. Children of an item that is already expanded are visited too, since
// they may still be collapsed.
void ProjectNavigation::ExpandAll() {
    if (!tree_ || tree_->topLevelItemCount() == 0) return;
    std::vector<QTreeWidgetItem*> todo{tree_->topLevelItem(0)};
    while (!todo.empty()) {
        QTreeWidgetItem* item = todo.back();
        todo.pop_back();
        // A leaf has nothing to show, and every expanded item costs the view a
        // persistent index that each later row change updates.
        if (item->childCount() == 0) continue;
        if (!item->isExpanded()) item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i) todo.push_back(item->child(i));
    }
}

void ProjectNavigation::SetForeground(Names::INamed* named, bool included) {
    QTreeWidgetItem* item = navigator_.GetItem(named);
    if (!item) return;
    const QRgb color = included ? IncludedColor : ExcludedColor;
    // A new item has no foreground of its own and shows black.
    const QBrush current = item->foreground(0);
    // A missing brush counts as black, so an included new item is left untouched, while an
    // excluded one differs (0xFF000000 against 0xFF808080) and is written. Both colours carry full
    // alpha, so rgba() compares them exactly.
    const QRgb shown = current.style() == Qt::NoBrush ? IncludedColor : current.color().rgba();
    if (shown != color) item->setForeground(0, QColor::fromRgba(color));
}

void ProjectNavigation::CheckSpace(V::VariableSpaceProjector& projector) {
    // An unfinished projector says nothing final yet, so the item keeps its colour until the
    // complete-changed event brings the check back here.
    if (!projector.IsComplete()) return;
    Names::INameSpace& key = projector.Space().Key();
    // The project is a name space as well, but its item is the root of the tree and is not greyed.
    if (dynamic_cast<Projects::Project*>(&key)) return;
    // Both conditions must hold: a projected counterpart exists and the projector is included.
    // Either one missing greys the item.
    const bool included = projector.ProjectedSpace() != nullptr && projector.IsIncluded();
    SetForeground(dynamic_cast<Names::INamed*>(&key), included);
}

// New items start black; a tree built while a sub-model is projected shows
// at once what it leaves out.
void ProjectNavigation::CheckAll() {
    // No projector means that nothing is attached or that the solution is of another kind; the
    // items then keep their default black.
    if (!projector_) return;
    for (V::VariableSpaceProjector& p : projector_->SpaceProjectors()) CheckSpace(p);
    for (V::VariableProjector& p : projector_->VariableProjectors()) CheckVariable(p);
}

void ProjectNavigation::CheckVariable(V::VariableProjector& projector) {
    if (!projector.IsComplete()) return;
    const bool included = projector.ProjectedVariable() != nullptr && projector.IsIncluded();
    // Variables whose key has no item in the tree end in SetForeground's early return.
    SetForeground(&projector.GetVariable().Key(), included);
}

void ProjectNavigation::PickSelected() {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    // Clearing the tree can also report a selection change, and then there is nothing to pick.
    if (selected.isEmpty()) return;
    Select(navigator_.GetNamed(selected.front()));
}

void ProjectNavigation::Select(Names::INamed* named) {
    if (!named || !form_) return;
    if (auto* node = dynamic_cast<Graphs::Node*>(named)) {
        // The node is shown on the kind of sub-tab the user is working in, so picking nodes one
        // after another does not switch between equations and design.
        if (diagrams_->IsEquationSubtabSelected())
            diagrams_->SelectEquationSubtab(*node);
        else
            diagrams_->SelectDesignSubtab(*node);
    } else if (auto* graph = dynamic_cast<Graphs::Graph*>(named)) {
        diagrams_->ShowDiagramTab(*graph);
    }
}

// Opens a prompt holding the present name and returns at once; the name changes later, in the OK
// handler. That handler must therefore find out whether the object still exists before it touches
// the pointer.
void ProjectNavigation::Rename(Names::INamed* named) {
    if (!named || !form_) return;
    auto* prompt = new TextPromptControl(Texts().Text("renameText"));
    prompt->PromptBox()->setText(QString::fromStdString(named->GetName().Text()));
    prompt->InitBackground(form_->Documents().TabControl());
    ProjectPopup* popup = &form_->PopupArea();
    QObject::connect(prompt, &TextPromptControl::CancelClick, prompt, [popup] { popup->SetIsOpen(false); });
    // A graph or node that went meanwhile is not renamed; the project is
    // checked against the window's.
    std::weak_ptr<const void> life;
    if (auto* node = dynamic_cast<Graphs::Node*>(named))
        life = node->shared_from_this();
    else if (auto* graph = dynamic_cast<Graphs::Graph*>(named))
        life = graph->shared_from_this();
    // Only nodes and graphs fill the weak pointer, so an empty one marks the project, whose life
    // is judged by comparing addresses with the window's current project.
    const bool isProject = !life.lock();
    IProjectForm* form = form_;
    // The item's own rules decide on the name; the rename is refused through
    // them (an error goes to the popup through the entry guard).
    QObject::connect(prompt, &TextPromptControl::OKClick, prompt, [popup, prompt, named, life, isProject, form] {
        // The text is copied out before the popup closes, because the prompt may not outlast it.
        const std::string text = prompt->PromptBox()->text().toStdString();
        popup->SetIsOpen(false);
        const bool alive = isProject ? static_cast<Names::INamed*>(form->Project()) == named : !life.expired();
        if (alive) Base::Guarded([&] { named->SetName(Names::Name::FromText(text)); });
    });
    form_->Popup([prompt](ProjectPopup& p) { p.SetChild(prompt); });
}

bool ProjectNavigation::TabsShown() const {
    const QWidget* tabs = form_ ? form_->Documents().TabControl() : nullptr;
    // isHidden tells whether the tabs themselves were hidden; a hidden parent window does not
    // count, as it would with isVisible.
    return tabs && !tabs->isHidden();
}

void ProjectNavigation::Add(std::unique_ptr<MenuItem> item, QMenu* into) {
    // The menu only shows the action; entries_ keeps the entry, and with it the action, alive
    // until the next build.
    into->addAction(item->Action());
    entries_.push_back(std::move(item));
}

QMenu* ProjectNavigation::BuildContextMenu() {
    // clear() takes the actions out of the menu, and clearing entries_ then deletes them. Submenus
    // made by addMenu stay children of the menu and would pile up with each build if they were not
    // deleted here.
    menu_->clear();
    entries_.clear();
    for (QMenu* submenu : menu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete submenu;
    QTreeWidgetItem* selected = tree_->currentItem();
    // An item can be current without being selected; it then counts as no selection, and the
    // project's menu is built.
    if (selected && !selected->isSelected()) selected = nullptr;
    Names::INamed* named = selected ? navigator_.GetNamed(selected) : nullptr;
    if (named && dynamic_cast<Graphs::Node*>(named)) {
        // Without visible tabs a node or graph gets an empty menu rather than the project's, since
        // its entries all lead to a tab.
        if (TabsShown()) {
            Add(std::make_unique<NodeSelectMenuItem>(*this, named), menu_);
            Add(std::make_unique<NodeRenameMenuItem>(*this, named), menu_);
        }
    } else if (auto* graph = named ? dynamic_cast<Graphs::Graph*>(named) : nullptr) {
        if (TabsShown()) {
            Add(std::make_unique<DiagramSelectMenuItem>(*this, graph), menu_);
            Add(std::make_unique<DiagramRenameMenuItem>(*this, graph), menu_);
            menu_->addSeparator();
            Add(std::make_unique<DiagramMoveUpMenuItem>(*this, graph), menu_);
            Add(std::make_unique<DiagramMoveDownMenuItem>(*this, graph), menu_);
            Add(std::make_unique<DiagramDeleteMenuItem>(*this, graph), menu_);
        }
    } else if (Projects::Project* project = CurrentProject()) {
        QMenu* add = menu_->addMenu(TextOf("addText"));
        Add(std::make_unique<ProjectNewDiagramMenuItem>(*this, project), add);
        Add(std::make_unique<ProjectRenameMenuItem>(*this, project), menu_);
    }
    // Brings the node or graph to the front as a pick would, so the menu and the tabs are about
    // the same object; for the project Select does nothing.
    if (selected && selected->treeWidget() == tree_) Select(named);
    return menu_;
}

}  // namespace Corvanta::App
