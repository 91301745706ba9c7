/*
 * Sets up the world the document tests share and gives them short ways to add graphs and nodes,
 * log an edit, and read back the tabs and the log. An edit travels from a graph's recorder through
 * the register into the window's log, where the page's state entries also go. The table is built
 * over the project before the first graph is added, so tabs come from the collection's changes.
 * Teardown clears the log before the table and the project go.
 */
#pragma once
// A project over the variable graph's solution in a recording project
// window, with the window's diagram table over the project's graphs.  The
// graphs log through a register that writes into the window's undo log, so
// undo and redo run the page actions the pages record.
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/documents/DiagramTable.h"
#include "basis/actions/Action.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ModelGraph.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "controls/solution/ModelSolution.h"
#include "app/navigation/NavigationTestSupport.h"

namespace Corvanta::Documents::Testing {

// Writes the graphs' actions into the window's log.
class LogRegister final : public Diagrams::Graphs::Testing::RecordingRegister {
public:
    explicit LogRegister(Actions::ActionLogger& log) : log_(log) {}
    Actions::IActionLogger& ActionLogger() override { return log_; }
    void LogAction(std::shared_ptr<Actions::IAction> action) override { log_.Log(std::move(action)); }

private:
    Actions::ActionLogger& log_;
};

// A change whose undo and redo are counted.
class CountedChange final : public Actions::Action {
public:
    // The counter stays with the test; it must still exist whenever the log undoes or redoes this
    // entry.
    explicit CountedChange(int& undone) : undone_(undone) {}
    void Undo() override { ++undone_; }
    void Redo() override { --undone_; }
    std::string ToString() const override { return "change"; }

private:
    int& undone_;
};

// The order of the members matters: the register is built on the form's logger, the project on the
// register, and the table on the form and the project. Destruction runs the other way.
struct DocumentWorld {
    TestSupport::RecordingProjectForm form;
    std::shared_ptr<LogRegister> reg = std::make_shared<LogRegister>(form.Logger());
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        Projects::ModelSolution::Factory(&App::Testing::MakeResults), reg,
        std::make_shared<Diagrams::Graphs::Testing::TableContext>());
    std::unique_ptr<DiagramTable> table;
    Base::Subscription popupCalled;

    DocumentWorld() {
        SFM::RegisterStockAndFlowKinds();
        form.SetProject(project.get());
        form.TopLevel()->resize(800, 600);
        form.TopLevel()->show();
        table = std::make_unique<DiagramTable>(form.TopLevel(), form, project.get());
        table->TabControl()->resize(800, 600);
        table->TabControl()->show();
        // The project window answers the table's popup calls.
        popupCalled = table->PopupCalled.Subscribe([this](const Shell::DocumentCallEventArgs& a) { form.Popup(a.Fill); });
    }
    ~DocumentWorld() {
        // The log goes first, while the table and graphs its entries may refer to still exist: a
        // page's saved state, for one, points to its table.
        form.Logger().Clear();
        table.reset();
    }

    std::shared_ptr<Projects::LoggingGraph> AddGraph(const std::string& text,
                                                     std::initializer_list<const char*> nodes = {}) {
        auto graph = std::dynamic_pointer_cast<Projects::LoggingGraph>(
            project->Graphs().Builder()->CreateGraph("g-" + text));
        // Keeps the first name out of the log, so the graph's first entry is its addition to the
        // project.
        graph->SuspendLogging();
        graph->SetName(Names::Name::FromText(text));
        graph->ResumeLogging();
        // The graph joins the project before its nodes, so its tab already exists when they are
        // added.
        project->Graphs().Add(graph);
        std::vector<Diagrams::Graphs::NodePtr> made;
        for (const char* node : nodes)
            made.push_back(std::make_shared<App::Testing::GraphNode>("n-" + std::string(node), node, *graph));
        if (!made.empty()) graph->Nodes().AddRange(made);
        return graph;
    }
    // A stock with its name label.
    std::shared_ptr<SFM::StockNodeEntity> Stock(Diagrams::Graphs::Graph& graph, const std::string& name,
                                                double left, double top) {
        return Variable<SFM::StockNodeEntity>(graph, SFM::StockNodeEntity::Kind(), name, left, top);
    }
    std::shared_ptr<SFM::AuxiliaryNodeEntity> Auxiliary(Diagrams::Graphs::Graph& graph, const std::string& name,
                                                        double left, double top) {
        return Variable<SFM::AuxiliaryNodeEntity>(graph, SFM::AuxiliaryNodeEntity::Kind(), name, left, top);
    }
    template <class N>
    std::shared_ptr<N> Variable(Diagrams::Graphs::Graph& graph, const Diagrams::Graphs::NodeFactory& kind,
                                const std::string& name, double left, double top) {
        // The kind has to create an N; with another type the cast yields null and the next line
        // dereferences it.
        auto n = std::dynamic_pointer_cast<N>(kind.Create());
        n->SetRectangle(left, top, n->DefaultSize().Width, n->DefaultSize().Height);
        auto label = std::dynamic_pointer_cast<SFM::NameNodeEntity>(SFM::NameNodeEntity::Kind().Create());
        label->LabelLayer().SetText(name);
        // The label starts 4 below the node: at top 100 and a default height of 40 its own top is
        // 144.
        label->SetRectangle(left, top + n->DefaultSize().Height + 4, 90, 18);
        // Node and label are both in the graph before the relation between them is made.
        graph.Nodes().AddRange({n, label});
        n->AddTarget(n->NameRelationDescriptor(), *label);
        return n;
    }

    void Activate() {
        // Casting to a reference throws std::bad_cast if the solution is of another type, so a
        // wrong setup stops here. The tests call this before adding graphs.
        auto& port = dynamic_cast<Projects::ModelSolution&>(*project->Solution());
        port.GetSolution().VariableSystem().Activate();
        port.GetSolution().ResultSystem().Activate();
        project->GraphAdapterServer().Activate();
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < table->TabControl()->count(); ++i)
            out.push_back(table->TabControl()->tabText(i).toStdString());
        return out;
    }
    DiagramPage& Page(int index) const { return *table->PageAt(index); }
    // Logs one undo group through the graph's recorder, as an edit does.
    void Change(Projects::LoggingGraph& graph, int& undone) {
        // The graph itself is not altered: the log gets Change, change and Closing, which one undo
        // takes back as a group.
        graph.Recorder().Log(std::make_shared<Actions::OpenAction>("Change"));
        graph.Recorder().Log(std::make_shared<CountedChange>(undone));
        graph.Recorder().Log(std::make_shared<Actions::CloseAction>());
    }
    // The texts of the logged actions, in order.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (const auto& a : form.Logger().Actions()) out.push_back(a->ToString());
        return out;
    }
};

}  // namespace Corvanta::Documents::Testing
