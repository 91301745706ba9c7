/*
 * Ties a graph shown on a canvas to its equations tree, to the undo log and to states that can
 * bring the user back. DesignPage turns the events of the editor and its commander into page
 * events and passes graph changes to two virtual hooks. DiagramPage's own sub-page class overrides
 * those hooks, and there the page's graph, record subscriptions and adapter server are exchanged,
 * the old ones being released in the first hook and the new ones set up in the second. The state
 * classes hold only weak references and look their page up again when restored.
 */
#include "app/documents/DiagramPage.h"

#include <QFont>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>

#include "app/documents/DesignToolBar.h"
#include "app/documents/DiagramTable.h"
#include "controls/chartview/ChartHosts.h"
#include "controls/project/ModelGraph.h"

namespace Corvanta::Documents {

namespace Graphs = Diagrams::Graphs;

namespace {

// Tabs take no font of their own: the 13 px header font goes on the strip.
void SetHeaderFont(QTabWidget& tabs) {
    QFont font = tabs.tabBar()->font();
    font.setPixelSize(13);
    tabs.tabBar()->setFont(font);
}

// The diagram table whose tab control holds the page's tab, or none.
DiagramTable* TableOf(DiagramPage& page) {
    // Goes from the tab item to the control that holds it and from there to its table; the cast
    // gives none for a table of another kind.
    return dynamic_cast<DiagramTable*>(
        Shell::DocumentTable::FromTabControl(Shell::DocumentTable::TabControlOf(page.TabItem())));
}

}  // namespace

// ---------------------------------------------------------------- DesignPage

const Base::StringTable& DesignPage::Texts() {
    static const Base::StringTable table("DesignPage", {
        {"exportNameText", "Export Diagram...", "Экспортировать диаграмму..."},
        {"printNameText", "Print Diagram...", "Напечатать диаграмму..."},
    });
    return table;
}

// Adding the toolbar and the editor to the grid makes them children of the tab item, so Qt owns
// them from then on and the page keeps only guarded pointers.
DesignPage::DesignPage(DiagramPage& page)
    : page_(&page), editor_(Diagrams::Controls::DiagramEditor::Create()), toolbar_(new DesignToolBar) {
    auto* grid = new QGridLayout(TabItem());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(toolbar_, 0, 0);
    grid->addWidget(editor_, 1, 0);
    grid->setRowStretch(1, 1);
    ChartView::InstallChartHosts(*editor_);
    toolbar_->SetDiagramPanel(editor_);

    auto& diagram = editor_->Diagram();
    auto& commander = editor_->Commander();
    // Both zoom limits are worked out from the scale, so one transform change raises all three
    // events.
    subscriptions_.push_back(editor_->Model().TransformChanged().Subscribe([this](Diagrams::Controls::IDiagramPanel&) {
        ScaleChanged.Raise();
        CanScaleUpChanged.Raise();
        CanScaleDownChanged.Raise();
    }));
    auto selection = [this](Diagrams::Controls::Diagram&, const Diagrams::Controls::DiagramNodeRangeEventArgs&) {
        SelectedElementChanged.Raise();
    };
    subscriptions_.push_back(diagram.SelectedNodeRangeAdded().Subscribe(selection));
    subscriptions_.push_back(diagram.SelectedNodeRangeRemoved().Subscribe(selection));
    // The event is captured by reference, which holds because it is a member of this page and the
    // destructor clears the subscriptions first.
    auto relay = [this](Base::ICommand& command, Base::Event<>& to) {
        subscriptions_.push_back(command.CanExecuteChanged().Subscribe([&to] { to.Raise(); }));
    };
    relay(commander.Cut(), CanCutChanged);
    relay(commander.Copy(), CanCopyChanged);
    relay(commander.Paste(), CanPasteChanged);
    relay(commander.Delete(), CanDeleteChanged);
    relay(commander.SelectAll(), CanSelectAllChanged);
    subscriptions_.push_back(diagram.NodeDoubleClick().Subscribe(
        [this](Diagrams::Controls::Diagram&, const Diagrams::Controls::DiagramNodeEventArgs&) {
            if (!Commander().BlocksEdit()) EditorCalled.Raise();
        }));
    // The diagram still has its old graph here, so the hook can detach from it.
    subscriptions_.push_back(diagram.GraphChanging().Subscribe(
        [this](Diagrams::Controls::Diagram& d, const Diagrams::Controls::DiagramEventArgs&) {
            OnGraphChanging(d.Graph().get());
        }));
    // The shown graph is stored before the hook runs, because the override reads it through
    // ShownGraph().
    subscriptions_.push_back(diagram.GraphChanged().Subscribe(
        [this](Diagrams::Controls::Diagram& d, const Diagrams::Controls::DiagramEventArgs&) {
            shown_ = d.Graph();
            OnGraphChanged(shown_.get());
        }));
}

// By now Qt may have deleted the toolbar with the tab item, and then its guarded pointer is null.
// The subscriptions are cleared here because their handlers capture this page.
DesignPage::~DesignPage() {
    // The toolbar's input routing goes before the panel it runs on.
    if (toolbar_) toolbar_->SetDiagramPanel(nullptr);
    subscriptions_.clear();
}

bool DesignPage::CanScaleUp() const {
    return editor_->Model().Transform().Scale < Diagrams::Controls::DiagramTransform::MaxScale;
}
// Above 0.35: from 0.4 one more step out reaches 0.3, the last one.
bool DesignPage::CanScaleDown() const {
    // The threshold lies midway between the last two steps, so a small rounding error in either
    // cannot change the answer.
    return editor_->Model().Transform().Scale > 0.35;
}
bool DesignPage::CanCut() const {
    return Commander().Cut().CanExecute();
}
bool DesignPage::CanCopy() const {
    return Commander().Copy().CanExecute();
}
bool DesignPage::CanPaste() const {
    return Commander().Paste().CanExecute();
}
bool DesignPage::CanDelete() const {
    return Commander().Delete().CanExecute();
}
bool DesignPage::CanSelectAll() const {
    return Commander().SelectAll().CanExecute();
}
std::string DesignPage::ExportName() const {
    return Texts().Text("exportNameText");
}
std::string DesignPage::PrintName() const {
    return Texts().Text("printNameText");
}
double DesignPage::Scale() const {
    return editor_->Model().Transform().Scale;
}

// With several nodes selected only the first is reported; without a graph the element is empty.
Shell::DocumentElement DesignPage::SelectedElement() const {
    const auto& graph = editor_->Diagram().Graph();
    if (!graph) return {};
    return Shell::DocumentElement::Of<Graphs::Node>(graph->InternalSelectedNodes().First());
}

QWidget* DesignPage::DisplayControl() const {
    return editor_;
}
void DesignPage::Verify() {
    Commander().Update();
}
void DesignPage::Regulate() {
    // A null factory is what the toolbar uses for the pointer. The call also moves the keyboard
    // focus to the canvas, and does nothing if the toolbar has no panel.
    toolbar_->SetPattern(nullptr);
}
void DesignPage::Cut() {
    Commander().Cut().Execute();
}
void DesignPage::Copy() {
    Commander().Copy().Execute();
}
void DesignPage::Paste() {
    Commander().Paste().Execute();
}
void DesignPage::Delete() {
    Commander().Delete().Execute();
}
void DesignPage::SelectAll() {
    Commander().SelectAll().Execute();
}
void DesignPage::ScaleUp() {
    // No event is raised here: TransformChanged reports the new scale, as it does for a zoom made
    // on the canvas itself.
    editor_->Model().SetTransform(editor_->Model().Transform().ScaleUp());
}
void DesignPage::ScaleDown() {
    editor_->Model().SetTransform(editor_->Model().Transform().ScaleDown());
}

// --------------------------------------------------------------- DiagramPage

const Base::StringTable& DiagramPage::Texts() {
    static const Base::StringTable table("DiagramPage", {
        {"diagramText", "Diagram", "Диаграмма"},
        {"equationText", "Equations", "Уравнения"},
    });
    return table;
}

// The sub-pages receive this page before its remaining members exist, so their constructors may
// keep the reference but must not use the graph or the server. The tab order matters too: the
// canvas is index 0 and the equations index 1, and DiagramTable carries that index from one page
// to another.
DiagramPage::DiagramPage()
    : design_(std::make_unique<SubDesignPage>(*this)), equations_(std::make_unique<EquationPage>(*this)) {
    QTabWidget& tabs = *InnerTable().TabControl();
    tabs.setTabPosition(QTabWidget::South);
    SetHeaderFont(tabs);
    tabs.addTab(design_->TabItem(), QString::fromStdString(Texts().Text("diagramText")));
    InnerTable().Register(design_.get());
    tabs.addTab(equations_->TabItem(), QString::fromStdString(Texts().Text("equationText")));
    InnerTable().Register(equations_.get());
    // The focus given to the tab goes to its sub-tabs, and stays remembered
    // there while another tab is shown: coming back, Qt's page stack then
    // refocuses it at once instead of walking the focus chain of every page.
    TabItem()->setFocusProxy(&tabs);
}

// Takes the server away from the navigator before destroying it, since the navigator is given only
// a raw pointer. Recording stops first, so nothing is logged for a page that is going.
DiagramPage::~DiagramPage() {
    Unregister();
    equations_->Control().Navigator().SetAdapterServer(nullptr);
    if (server_) server_->Deactivate();
    server_.reset();
    retired_.reset();
}

DesignPage& DiagramPage::DesignSubPage() const noexcept {
    return *design_;
}

// The page's own pointer is not assigned here. The diagram's change event reaches
// SubDesignPage::OnGraphChanged, which stores it, so a graph given directly to the editor's
// diagram is followed in the same way.
void DiagramPage::SetGraph(std::shared_ptr<Graphs::Graph> graph) {
    if (graph == graph_) return;
    GraphChanging.Raise();
    design_->Editor().Diagram().SetGraph(std::move(graph));
    GraphChanged.Raise();
}

std::shared_ptr<Shell::DocumentPageState> DiagramPage::Save() {
    if (InnerTable().SelectedDocument() == equations_.get()) return std::make_shared<EquationPageState>(*this);
    return std::make_shared<DesignPageState>(*this);
}

// A null graph, or one that is not a logging graph, leaves the subscriptions as they are; the
// caller must have called Unregister before, as OnGraphChanging does.
void DiagramPage::Register(Graphs::Graph* graph) {
    auto* logging = dynamic_cast<Projects::LoggingGraph*>(graph);
    if (logging == nullptr) return;
    recordStarted_ = logging->RecordStarted(
        [this](void*, const Actions::ActionEventArgs& e) { Record(e.GetAction(), true); });
    recordCompleted_ = logging->RecordCompleted(
        [this](void*, const Actions::ActionEventArgs& e) { Record(e.GetAction(), false); });
}

void DiagramPage::Unregister() {
    recordStarted_ = {};
    recordCompleted_ = {};
}

// A page that is not shown logs nothing: its state is not where the user is.
void DiagramPage::Record(const std::shared_ptr<Actions::IAction>& record, bool start) {
    if (!Displayed() || !graph_) return;
    std::shared_ptr<Actions::IAction> action;
    // Save() runs at the moment of the record, so a Start carries the place the user was in when
    // the group opened and a Complete the place when it closed.
    if (start)
        action = std::make_shared<Shell::DocumentPageAction::Start>(Save(), record);
    else
        action = std::make_shared<Shell::DocumentPageAction::Complete>(Save(), record);
    graph_->Log(std::move(action));
}

void DiagramPage::OnDisplayedChanged() {
    DocumentTablePage::OnDisplayedChanged();
    if (Displayed()) InnerTable().SynchronizeDisplayControl();
}

// Runs while the old graph is still in place, so listeners of GraphChanging find the old graph and
// its server. Only afterwards are recording stopped and the server deactivated and taken off the
// navigator.
void DiagramPage::SubDesignPage::OnGraphChanging(Graphs::Graph* graph) {
    DiagramPage& page = Page();
    page.GraphChanging.Raise();
    (void)graph;
    page.Unregister();
    auto& navigator = page.equations_->Control().Navigator();
    if (navigator.GetAdapterServer() != nullptr) {
        navigator.GetAdapterServer()->Deactivate();
        navigator.SetAdapterServer(nullptr);
    }
    // Released once the next one exists, so every graph gets a server of its own.
    page.retired_ = std::move(page.server_);
}

// The new graph is stored before GraphChanged is raised, so listeners can read it, but
// AdapterServer() is still none at that point. The server is handed to the navigator before it is
// activated. With a null graph, no server is made and the equations tree stays without one.
void DiagramPage::SubDesignPage::OnGraphChanged(Graphs::Graph* graph) {
    DiagramPage& page = Page();
    page.graph_ = ShownGraph();
    page.GraphChanged.Raise();
    page.Register(graph);
    if (graph != nullptr) {
        page.server_ = std::make_unique<Names::Adapters::AdapterServer>(*graph);
        page.equations_->Control().Navigator().SetAdapterServer(page.server_.get());
        page.server_->Activate();
    }
    page.retired_.reset();
}

// -------------------------------------------------------------------- states

DiagramPageState::DiagramPageState(DiagramPage& page)
    : diagram_(&page.DesignSubPage().Editor().Diagram()), graph_(page.Graph()) {
    // Keeps the table's life token rather than its address, so a state that outlives the table can
    // tell that it is gone.
    if (DiagramTable* table = TableOf(page)) table_ = table->Life();
}

DiagramTable* DiagramPageState::Table() const {
    auto life = table_.lock();
    return life ? *life : nullptr;
}

// Looks the page up by its graph instead of remembering it. When undo puts a removed graph back,
// AddPage makes a new page for it, and an old state then restores into that one.
void DiagramPageState::Restore() {
    DiagramTable* table = Table();
    auto graph = graph_.lock();
    if (table == nullptr || !graph) return;
    if (DiagramPage* page = table->GetDiagramTab(graph.get())) RestoreInto(*page);
}

// The diagram of a removed page may have been reused, so the graph tells
// which diagram a state shows.
bool DiagramPageState::CanInclude(const Shell::DocumentPageState& other) const {
    const auto* o = dynamic_cast<const DiagramPageState*>(&other);
    if (o == nullptr || typeid(*o) != typeid(*this)) return false;
    // Compares ownership instead of locked pointers. For two states whose different graphs are
    // both gone, lock() would give null twice and make them look equal, while owner_before still
    // tells them apart.
    return Table() == o->Table() && !graph_.owner_before(o->graph_) && !o->graph_.owner_before(graph_);
}

std::optional<std::string> DiagramPageState::GraphName() const {
    auto graph = graph_.lock();
    if (!graph) return std::nullopt;
    return graph->GetName().CanonicalText();
}

// Only the shown flag and the visible centre are kept; the scale is not part of the state, so
// restoring leaves the zoom as it is.
DesignPageState::DesignPageState(DiagramPage& page)
    : DiagramPageState(page),
      displayed_(page.DesignSubPage().Displayed()),
      center_(page.DesignSubPage().Editor().Model().VisibleDiagramCenter()) {}

void DesignPageState::RestoreInto(DiagramPage& page) {
    page.DesignSubPage().SetDisplayed(displayed_);
    page.DesignSubPage().Editor().Model().SetVisibleDiagramCenter(center_);
}

std::string DesignPageState::ToString() const {
    return "State of the design tab for " + GraphName().value_or("unknown diagram");
}

EquationPageState::EquationPageState(DiagramPage& page)
    : DiagramPageState(page), displayed_(page.EquationSubPage().Displayed()) {
    // Remembers a name, not the node, because the tree is moved to a new server when the graph
    // changes. With nothing selected, or a line that has no name, the target stays empty.
    if (auto* named = dynamic_cast<Names::INameProvider*>(page.EquationSubPage().SelectedNode()))
        target_ = named->GetName();
}

// The name may be that of the graph itself or of an item in it, so both are tried, the graph
// first. If it is not found, for instance after a rename, the navigator is asked for the node of a
// null target.
void EquationPageState::RestoreInto(DiagramPage& page) {
    EquationPage& equations = page.EquationSubPage();
    equations.SetDisplayed(displayed_);
    Names::INamed* target = nullptr;
    if (target_ && page.Graph()) {
        Graphs::Graph& graph = *page.Graph();
        if (graph.GetName() == *target_)
            target = &graph;
        else if (Names::INameCollection* names = graph.Subnames())
            target = names->Find(*target_).get();
    }
    equations.Control().SetSelectedNode(equations.Control().Navigator().GetNodeByTarget(target));
}

std::string EquationPageState::ToString() const {
    return "state of the equation tab for " + GraphName().value_or("unknown diagram");
}

}  // namespace Corvanta::Documents
