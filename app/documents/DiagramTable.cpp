/*
 * Keeps one tab, with a DiagramPage behind it, for each graph of a project's collection and in the
 * same order. Most tab commands do not touch the tabs: they change the collection, whose events
 * come back to AddPage, RemovePage, MovePage and RenewTitle. These compare the index and graph
 * they are told with the tab found there, and throw when the two have drifted apart. The table
 * owns the pages, while the tab control only holds their widgets and may be destroyed earlier by
 * its Qt parent. The menu class at the end forwards its items to the commands of whichever table
 * it is attached to.
 */
#include "app/documents/DiagramTable.h"

#include <QLineEdit>
#include <QTabBar>

#include <algorithm>

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "controls/project/Project.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/ProjectPopup.h"
#include "diagrams/id/Id.h"

namespace Corvanta::Documents {

namespace Graphs = Diagrams::Graphs;

const Base::StringTable& DiagramTable::Texts() {
    static const Base::StringTable table("DiagramTable", {
        {"closeText", "Are you sure you want to delete the current diagram?",
         "Вы собираетесь удалить текущую диаграмму?"},
        {"hiddenText", "Hidden", "Скрытое"},
        {"nameText", "Name", "Название"},
    });
    return table;
}

// The life token holds this table's address; page states and open popups keep weak references to
// it to learn whether the table still exists. The graphs come last because SetGraphs builds the
// tabs at once.
DiagramTable::DiagramTable(QWidget* parent, Shell::IProjectForm& form, Projects::Project* project)
    : form_(&form), life_(std::make_shared<DiagramTable*>(this)) {
    QTabWidget* tabs = TabControl();
    if (parent != nullptr) tabs->setParent(parent);
    QFont font = tabs->tabBar()->font();
    font.setPixelSize(13);
    tabs->tabBar()->setFont(font);
    if (project != nullptr) SetGraphs(&project->Graphs());
}

// The token goes first, so that no state finds the table while it is being taken apart. SetGraphs
// is guarded because RemovePage can throw, which must not leave a destructor. The two lists are
// then cleared for the case where the removal stopped early or the tab control was already gone.
DiagramTable::~DiagramTable() {
    life_.reset();
    Base::Guarded([this] { SetGraphs(nullptr); });
    collection_.clear();
    pages_.clear();
}

// A graph with the canonical name Diagram_2 that is not presentable gets the title "Diagram 2
// [Hidden]" in English.
std::string DiagramTable::GetDiagramTitle(const Graphs::Graph& graph) {
    std::string title = graph.GetName().CanonicalText();
    std::replace(title.begin(), title.end(), '_', ' ');
    if (!graph.IsPresentable()) title += " [" + Texts().Text("hiddenText") + "]";
    return title;
}

int DiagramTable::Count() const {
    return TabControl() ? TabControl()->count() : 0;
}

int DiagramTable::SelectedIndex() const {
    return TabControl() ? TabControl()->currentIndex() : -1;
}

// Accepts any index, including the -1 that SelectedIndex gives without a selection, and answers
// none for it.
DiagramPage* DiagramTable::PageAt(int index) const {
    if (!TabControl() || index < 0 || index >= TabControl()->count()) return nullptr;
    return dynamic_cast<DiagramPage*>(Shell::DocumentPage::FromTabItem(TabControl()->widget(index)));
}

DiagramPage* DiagramTable::GetDiagramTab(const Graphs::Graph* graph) const {
    // Without this test, a null graph would match a page that shows no graph.
    if (graph == nullptr) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (DiagramPage* page = PageAt(i); page && page->Graph().get() == graph) return page;
    return nullptr;
}

// The old subscriptions end before the tabs go, so the old collection cannot call back meanwhile.
// GraphsChanging is raised when those tabs are already removed but graphs_ still names the old
// collection; GraphsChanged is raised when the new tabs are all there.
void DiagramTable::SetGraphs(Projects::GraphCollection* graphs) {
    if (graphs == graphs_) return;
    collection_.clear();
    // Goes from the last tab to the first so that the indexes still to come stay valid. Going
    // forward, removing tab 0 would turn tab 1 into 0 and the loop would pass over it.
    if (graphs_ != nullptr)
        for (int i = Count() - 1; i >= 0; --i)
            if (DiagramPage* page = PageAt(i)) RemovePage(page->Graph().get(), i);
    GraphsChanging.Raise();
    graphs_ = graphs;
    if (graphs_ != nullptr) {
        // Collection handlers run inside the collection's change: a broken
        // invariant is reported there and goes no further.
        collection_.push_back(graphs_->GraphAdded([this](void*, const Projects::GraphEventArgs& e) {
            Base::Guarded([&] { AddPage(e.Subject(), e.Index()); });
        }));
        collection_.push_back(graphs_->GraphRemoved([this](void*, const Projects::GraphEventArgs& e) {
            Base::Guarded([&] { RemovePage(e.Subject().get(), e.Index()); });
        }));
        collection_.push_back(graphs_->GraphMoved([this](void*, const Projects::GraphMoveArgs& e) {
            Base::Guarded([&] { MovePage(e.Subject(), e.OldIndex(), e.NewIndex()); });
        }));
        collection_.push_back(graphs_->GraphRenamed([this](void*, const Projects::GraphRenameArgs& e) {
            Base::Guarded([&] { RenewTitle(e.Subject().get(), e.Index()); });
        }));
        // Here AddPage runs unguarded: a failure reaches the caller of SetGraphs, unlike one in
        // the handlers above.
        for (int i = 0; i < static_cast<int>(graphs_->Count()); ++i) AddPage(graphs_->GraphAt(i), i);
    }
    GraphsChanged.Raise();
}

// Once the tab control went with its parent widget, there are no tabs to keep.
void DiagramTable::AddPage(const std::shared_ptr<Graphs::Graph>& graph, int index) {
    if (!TabControl()) return;
    if (!graph) throw Base::InvalidOperationException();
    Entry entry;
    entry.page = std::make_unique<DiagramPage>();
    DiagramPage* page = entry.page.get();
    entry.presentable = graph->PresentableChanged().Subscribe([this](Graphs::Graph& g, const Graphs::EventArgs&) {
        Base::Guarded([&] { OnPresentableChanged(g); });
    });
    // Remembers the sub-tab last chosen on any page, so that OnSelectedIndexChanged can give it to
    // the next page shown.
    entry.subtab = page->InnerTable().SelectedIndexChanged.Subscribe(
        [this, page] { sharedSubtab_ = page->InnerTable().TabControl()->currentIndex(); });
    // The graph and the entry are in place before insertTab, because the first tab put into an
    // empty control becomes the selected one at once, and the selection handler then looks at the
    // page.
    page->SetGraph(graph);
    pages_.push_back(std::move(entry));
    // Painting starts switched off; PaintOnlySelected turns it on if this tab is, or becomes, the
    // selected one.
    page->TabItem()->setUpdatesEnabled(false);
    // An index past the end appends: 5 with three tabs becomes 3. A negative one becomes 0.
    const int at = std::clamp(index, 0, Count());
    TabControl()->insertTab(at, page->TabItem(), QString::fromStdString(GetDiagramTitle(*graph)));
    Register(page);
    // Only a selection change tells the pages which one is shown.
    SynchronizeDisplayControl();
    PaintOnlySelected();
    TabsChanged.Raise();
}

// The order matters. The title subscription and the registration go first, then the tab; removeTab
// takes the widget out without deleting it. The page then lets go of its graph, and only the erase
// destroys it. The iterator is used until that point, so nothing called in between may add or
// remove entries in pages_.
void DiagramTable::RemovePage(Graphs::Graph* graph, int index) {
    if (!TabControl()) return;
    DiagramPage* page = PageAt(index);
    if (page == nullptr || page->Graph().get() != graph) throw Base::InvalidOperationException();
    auto it = std::find_if(pages_.begin(), pages_.end(), [page](const Entry& e) { return e.page.get() == page; });
    if (it != pages_.end()) it->presentable = {};
    Unregister(page);
    TabControl()->removeTab(index);
    page->SetGraph(nullptr);
    if (it != pages_.end()) pages_.erase(it);
    SynchronizeDisplayControl();
    TabsChanged.Raise();
}

// Accepts two situations: the tab still stands at the old index and is moved, or it already stands
// at the new one and nothing is left to do. Anything else means the tabs no longer match the
// collection, and it throws.
void DiagramTable::MovePage(Graphs::Graph* graph, int from, int to) {
    if (!TabControl()) return;
    DiagramPage* page = PageAt(from);
    if (page != nullptr && page->Graph().get() == graph) {
        Unregister(page);
        // The tab moves with its selection.
        TabControl()->tabBar()->moveTab(from, to);
        Register(page);
        TabsChanged.Raise();
        return;
    }
    DiagramPage* there = PageAt(to);
    if (there == nullptr || there->Graph().get() != graph) throw Base::InvalidOperationException();
}

void DiagramTable::RenewTitle(Graphs::Graph* graph, int index) {
    if (!TabControl()) return;
    DiagramPage* page = PageAt(index);
    // This also catches an index of -1, for which PageAt gives none.
    if (page == nullptr || graph == nullptr || page->Graph().get() != graph) throw Base::InvalidOperationException();
    TabControl()->setTabText(index, QString::fromStdString(GetDiagramTitle(*graph)));
}

void DiagramTable::OnPresentableChanged(Graphs::Graph& graph) {
    if (graphs_ == nullptr) return;
    RenewTitle(&graph, graphs_->IndexOf(&graph));
}

// A tab switch makes Qt's page stack turn updates off and on again over
// every widget below it, hidden pages included, which would make a switch
// cost as much as all diagrams together.  A page whose updates are turned off
// by hand is passed over, so only the selected tab's page takes updates.
void DiagramTable::PaintOnlySelected() {
    QWidget* selected = TabControl() ? TabControl()->currentWidget() : nullptr;
    if (selected == painted_) return;
    if (painted_) painted_->setUpdatesEnabled(false);
    painted_ = selected;
    if (painted_) painted_->setUpdatesEnabled(true);
}

// Painting is switched to the new page before the base class handles the selection. The page then
// takes over the shared sub-tab: whoever reads the equations of one diagram and picks another sees
// the equations there too. A negative shared index means none was chosen yet, and the page's own
// sub-tab becomes the shared one.
void DiagramTable::OnSelectedIndexChanged() {
    PaintOnlySelected();
    EditableTable::OnSelectedIndexChanged();
    DiagramPage* page = PageAt(SelectedIndex());
    if (page == nullptr) return;
    QTabWidget* inner = page->InnerTable().TabControl();
    if (sharedSubtab_ >= 0) inner->setCurrentIndex(sharedSubtab_);
    sharedSubtab_ = inner->currentIndex();
}

void DiagramTable::ShowDiagramTab(Graphs::Graph& graph) {
    if (DiagramPage* page = GetDiagramTab(&graph)) page->SetDisplayed(true);
}

void DiagramTable::SelectDiagramTab(int index) {
    // Count() is 0 without a tab control, so the range test also protects the pointer.
    if (index >= 0 && index < Count()) TabControl()->setCurrentIndex(index);
}

bool DiagramTable::IsEquationSubtabSelected() const {
    DiagramPage* page = PageAt(SelectedIndex());
    return page != nullptr && page->EquationSubPage().Displayed();
}

void DiagramTable::SelectDesignSubtab(Graphs::Node& node) {
    Graphs::Graph* graph = node.GraphOrNull();
    DiagramPage* page = GetDiagramTab(graph);
    // A node without a graph ends here too, since GetDiagramTab answers none for null; below this
    // line the graph is therefore not null.
    if (page == nullptr) return;
    graph->SelectedNodes().Clear();
    graph->SelectedNodes().AddRange({node.shared_from_this()});
    page->DesignSubPage().SetDisplayed(true);
    page->DesignSubPage().Editor().Model().TryShowNode(node);
}

void DiagramTable::SelectEquationSubtab(Graphs::Node& node) {
    // A node that has no name becomes null in the cast, and the overload below ignores it.
    SelectEquationSubtab(dynamic_cast<Names::INamed*>(&node));
}

void DiagramTable::SelectEquationSubtab(Names::INamed* item) {
    if (item == nullptr) return;
    // The tab is found through the item's name space, so an item whose name space is not a graph
    // selects nothing.
    auto* graph = dynamic_cast<Graphs::Graph*>(item->NameSpace());
    DiagramPage* page = GetDiagramTab(graph);
    if (page == nullptr) return;
    EquationPage& equations = page->EquationSubPage();
    equations.Control().SetSelectedNode(equations.Control().Navigator().GetNodeByTarget(item));
    equations.SetDisplayed(true);
}

// With two graphs the first name tried is "Diagram 3". While a name is taken, the next is formed
// from the same base with the number 4, then 5, and so on, until the collection does not know it.
void DiagramTable::CreateDiagram() {
    if (graphs_ == nullptr) return;
    std::int64_t n = static_cast<std::int64_t>(graphs_->Count()) + 1;
    const Names::Name base = Names::Name::FromText("Diagram " + std::to_string(n));
    Names::Name name = base;
    while (graphs_->IndexOf(name) >= 0) name = Names::Name::FromSample(base, ++n);
    std::shared_ptr<Graphs::Graph> graph = graphs_->Builder()->CreateGraph(Diagrams::Id::Gen());
    // The naming is part of the creation, not a step of its own.
    graph->SuspendLogging();
    graph->SetName(name);
    graph->ResumeLogging();
    // The collection's event has already run AddPage when Add returns, so the tab can be selected
    // by this index. The name had to be set earlier, because AddPage reads it for the title.
    const int index = graphs_->Add(graph);
    SelectDiagramTab(index);
}

void DiagramTable::RenameSelectedTab() {
    DiagramPage* page = PageAt(SelectedIndex());
    if (page == nullptr || !page->Graph()) return;
    std::shared_ptr<Graphs::Graph> graph = page->Graph();
    QPointer<QTabWidget> tabs = TabControl();
    Projects::GraphCollection* graphs = graphs_;
    Shell::DocumentCallEventArgs args;
    // The popup may stay open while the selection changes, so the graph is captured now and not
    // looked up on OK. The shared pointer keeps it alive, and the guarded pointer to the tabs
    // becomes null if Qt deletes them.
    args.Fill = [graph, tabs, graphs](Shell::ProjectPopup& popup) {
        auto* prompt = new Shell::TextPromptControl(Texts().Text("nameText"));
        prompt->PromptBox()->setText(QString::fromStdString(graph->GetName().Text()));
        prompt->InitBackground(tabs.data());
        Shell::ProjectPopup* p = &popup;
        QObject::connect(prompt, &Shell::TextPromptControl::CancelClick, prompt, [p] { p->SetIsOpen(false); });
        // Does nothing if the graph has left the collection while the prompt was open.
        QObject::connect(prompt, &Shell::TextPromptControl::OKClick, prompt, [p, prompt, graph, graphs] {
            Base::Guarded([&] {
                // The text is read before the popup closes, since the prompt is the popup's child
                // and might go with it.
                const std::string text = prompt->PromptBox()->text().toStdString();
                p->SetIsOpen(false);
                // A name another graph has is refused by the collection.
                if (graphs != nullptr && graphs->IndexOf(graph.get()) >= 0)
                    graph->SetName(Names::Name::FromText(text));
            });
        });
        popup.SetChild(prompt);
    };
    PopupCalled.Raise(args);
}

void DiagramTable::DeleteSelectedTab() {
    if (graphs_ == nullptr) return;
    DiagramPage* page = PageAt(SelectedIndex());
    if (page == nullptr || !page->Graph()) return;
    std::shared_ptr<Graphs::Graph> graph = page->Graph();
    // Both undo and redo of the removal come back to this tab and sub-tab.
    std::shared_ptr<Shell::DocumentPageState> state = page->Save();
    QPointer<QTabWidget> tabs = TabControl();
    Projects::GraphCollection* graphs = graphs_;
    // The answer may come after the table is gone; the token tells the handler so before it
    // touches the collection.
    std::weak_ptr<DiagramTable*> life = life_;
    Shell::DocumentCallEventArgs args;
    args.Fill = [graph, state, tabs, graphs, life](Shell::ProjectPopup& popup) {
        auto* question = new Shell::YesNoControl(Texts().Text("closeText"));
        question->InitBackground(tabs.data());
        Shell::ProjectPopup* p = &popup;
        QObject::connect(question, &Shell::YesNoControl::NoClick, question, [p] { p->SetIsOpen(false); });
        QObject::connect(question, &Shell::YesNoControl::YesClick, question, [p, graph, state, graphs, life] {
            Base::Guarded([&] {
                p->SetIsOpen(false);
                if (life.expired() || graphs == nullptr || graphs->IndexOf(graph.get()) < 0) return;
                // The logger is fetched while the graph still belongs to the project, and the same
                // one then opens and closes the group. The page selection is logged on the graph
                // before the removal for the same reason, so that the selection and the removal
                // form one undo step.
                Actions::IActionLogger& root = graph->RootLogger();
                root.Log(std::make_shared<Actions::OpenAction>("Removing the diagram"));
                graph->Log(std::shared_ptr<Actions::IAction>(std::make_shared<Shell::DocumentPageSelection>(state)));
                graphs->Remove(graph.get());
                root.Log(std::make_shared<Actions::CloseAction>());
            });
        });
        popup.SetChild(question);
    };
    PopupCalled.Raise(args);
}

void DiagramTable::MoveSelectedTabToLeft() {
    const int i = SelectedIndex();
    // Only the collection is changed; the tab follows through GraphMoved and MovePage.
    if (graphs_ != nullptr && i > 0) graphs_->Move(i, i - 1);
}

void DiagramTable::MoveSelectedTabToRight() {
    const int i = SelectedIndex();
    if (graphs_ != nullptr && i >= 0 && i < Count() - 1) graphs_->Move(i, i + 1);
}

// ------------------------------------------------------------------ the menu

const Base::StringTable& DiagramTableMenu::Texts() {
    static const Base::StringTable table("DiagramTableMenu", {
        {"newDiagramText", "Add New Diagram", "Добавить новую диаграмму"},
        {"renameText", "Rename Diagram...", "Переименовать диаграмму..."},
        {"deleteText", "Delete Diagram...", "Удалить диаграмму..."},
        {"moveToLeftText", "Move to Left", "Передвинуть налево"},
        {"moveToRightText", "Move to Right", "Передвинуть направо"},
    });
    return table;
}

// Each action looks at table_ when it is triggered, not when it is made, so the same five actions
// serve one table after another and do nothing without one.
DiagramTableMenu::DiagramTableMenu() : menu_(std::make_unique<QMenu>()) {
    using Run = void (DiagramTable::*)();
    auto item = [this](const char* key, Run run) {
        QAction* action = menu_->addAction(QString::fromStdString(Texts().Text(key)));
        QObject::connect(action, &QAction::triggered, action, [this, run] {
            Base::Guarded([&] {
                if (table_ != nullptr) (table_->*run)();
            });
        });
        return action;
    };
    items_[0] = item("newDiagramText", &DiagramTable::CreateDiagram);
    menu_->addSeparator();
    items_[1] = item("renameText", &DiagramTable::RenameSelectedTab);
    items_[2] = item("deleteText", &DiagramTable::DeleteSelectedTab);
    menu_->addSeparator();
    items_[3] = item("moveToLeftText", &DiagramTable::MoveSelectedTabToLeft);
    items_[4] = item("moveToRightText", &DiagramTable::MoveSelectedTabToRight);
}

DiagramTableMenu::~DiagramTableMenu() {
    // Takes the actions off the tab control and gives it back its default context menu policy
    // before the menu that owns the actions is destroyed.
    SetDiagramTable(nullptr);
}

// The old table is used while it is being detached, so it must still exist: set none here before a
// table is destroyed. Its tab control may already be gone, in which case only the subscriptions
// end.
void DiagramTableMenu::SetDiagramTable(DiagramTable* table) {
    if (table == table_) return;
    if (table_ != nullptr) {
        if (QTabWidget* tabs = table_->TabControl()) {
            for (QAction* action : menu_->actions()) tabs->removeAction(action);
            tabs->setContextMenuPolicy(Qt::DefaultContextMenu);
        }
        selected_ = {};
        tabs_ = {};
    }
    DiagramTableChanging.Raise();
    table_ = table;
    if (table_ != nullptr) {
        if (QTabWidget* tabs = table_->TabControl()) {
            // With this policy Qt shows a widget's own actions as its context menu. The list taken
            // from the menu includes its separators, so the grouping is kept.
            tabs->setContextMenuPolicy(Qt::ActionsContextMenu);
            tabs->addActions(menu_->actions());
        }
        selected_ = table_->SelectedIndexChanged.Subscribe([this] { SyncMenu(); });
        tabs_ = table_->TabsChanged.Subscribe([this] { SyncMenu(); });
        SyncMenu();
    }
    DiagramTableChanged.Raise();
}

// With three tabs, index 0 allows only a move to the right, 1 both moves and 2 only a move to the
// left. Without tabs the index is -1 and both are disabled. The other items are not touched here.
void DiagramTableMenu::SyncMenu() {
    const int count = table_ ? table_->Count() : 0;
    const int index = table_ && table_->TabControl() ? table_->TabControl()->currentIndex() : -1;
    MoveToLeftItem()->setEnabled(index > 0);
    MoveToRightItem()->setEnabled(index >= 0 && index < count - 1);
}

}  // namespace Corvanta::Documents
