/*
 * Builds the world the navigation tests run in, where a recorder stands in for the diagram table.
 * NavigationWorld creates the form, a register that shares the form's action logger, the project
 * and the table, then binds the table to the project's graph collection. From then on, adding,
 * removing, moving or renaming a graph retitles the tabs without help from the navigation. Calls
 * made through IDiagramTable mostly just leave a line in a list that the tests compare. Activate
 * is meant to run before graphs are added.
 */
#pragma once
// A project over the variable graph's solution in a recording project
// window, with a diagram table that keeps one tab per graph in the
// window's tab control (in the graph collection's order, titled by the
// graph's name) and records what the navigation asked of it.
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/navigation/IDiagramTable.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ProjectFixture.h"
#include "controls/solution/ModelSolution.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "support/RecordingProjectForm.h"
#include "tests/basis/results/ResultDoubles.h"

namespace Corvanta::App::Testing {

inline std::unique_ptr<Results::ResultSystem> MakeResults(Variables::VariableTranslator& t) {
    return std::make_unique<Results::Testing::TestSystem>(t);
}

// Hands the project the form's own logger, so changes logged through this register can be undone
// from the form. It keeps only a reference, so the logger must outlive it.
class FormRegister : public Diagrams::Graphs::Testing::RecordingRegister {
public:
    explicit FormRegister(Actions::ActionLogger& log) : log_(log) {}
    Actions::IActionLogger& ActionLogger() override { return log_; }

private:
    Actions::ActionLogger& log_;
};

// A named node whose name lives in its graph's name space, as a variable's does.
class GraphNode : public Projects::Testing::NamedNode {
public:
    GraphNode(const std::string& id, const std::string& text, Names::INameSpace& graph)
        : NamedNode(id, text), graph_(&graph) {}
    Names::INameSpace* NameSpace() const override { return graph_; }

private:
    Names::INameSpace* graph_;
};

struct RecordingDiagramTable final : IDiagramTable {
    Projects::Project* project = nullptr;
    QTabWidget* tabs = nullptr;
    bool equationSubtab = false;
    std::vector<std::string> calls;
    std::vector<Base::Subscription> follow;

    // Keeps plain pointers and a callback on this object, so the table must stay where it is, and
    // the project and tab control must remain alive while it follows them.
    void Bind(Projects::Project& p, QTabWidget& t) {
        project = &p;
        tabs = &t;
        // The second parameter is generic so that one lambda fits four events, whatever each
        // passes along.
        auto rebuild = [this](void*, const auto&) { Rebuild(); };
        follow.push_back(p.Graphs().NameAdded(rebuild));
        follow.push_back(p.Graphs().NameRemoved(rebuild));
        follow.push_back(p.Graphs().NameMoved(rebuild));
        follow.push_back(p.Graphs().NameChanged(rebuild));
        Rebuild();
    }
    // The tabs follow the collection; the selected graph stays selected.
    void Rebuild() {
        // The title is read before the tabs change, because the selection is found again by title
        // and not by index.
        const QString current = tabs->currentIndex() >= 0 ? tabs->tabText(tabs->currentIndex()) : QString();
        while (tabs->count() < static_cast<int>(project->Graphs().Count())) tabs->addTab(new QWidget, {});
        while (tabs->count() > static_cast<int>(project->Graphs().Count())) delete tabs->widget(0);
        // Pages are never moved, only retitled. With Main, Other, Third and Other in front, moving
        // Other up retitles tab 0 to Other, which matches and becomes current. After a rename of
        // the front graph no title matches, so the index stays and the renamed tab remains in
        // front.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, QString::fromStdString(project->Graphs().GraphAt(i)->GetName().Text()));
            if (tabs->tabText(i) == current) tabs->setCurrentIndex(i);
        }
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i).toStdString());
        return out;
    }
    std::string Selected() const { return tabs->tabText(tabs->currentIndex()).toStdString(); }

    void ShowDiagramTab(Diagrams::Graphs::Graph& graph) override {
        calls.push_back("show " + graph.GetName().Text());
        tabs->setCurrentIndex(project->Graphs().IndexOf(&graph));
    }
    // Leaves no entry in calls, unlike ShowDiagramTab, so expected lists do not mention it.
    void SelectDiagramTab(int index) override { tabs->setCurrentIndex(index); }
    bool IsEquationSubtabSelected() const override { return equationSubtab; }
    void SelectEquationSubtab(Diagrams::Graphs::Node& node) override {
        // The reference cast throws std::bad_cast for a node without a name, so the graphs under
        // test need named nodes.
        calls.push_back("equations " + dynamic_cast<Names::INamed&>(node).GetName().Text());
    }
    void SelectDesignSubtab(Diagrams::Graphs::Node& node) override {
        calls.push_back("design " + dynamic_cast<Names::INamed&>(node).GetName().Text());
    }
    void CreateDiagram() override { calls.push_back("create"); }
    // Records the title of the tab in front and removes nothing, so a caller must bring the right
    // tab forward first.
    void DeleteSelectedTab() override { calls.push_back("delete " + Selected()); }
};

// Graphs "Main" (Stock, Flow) and "Other" (Rate), active and shown.
struct NavigationWorld {
    // Declared first because the register below takes its logger; members are destroyed in reverse
    // order, so the form also goes last.
    TestSupport::RecordingProjectForm form;
    std::shared_ptr<FormRegister> reg = std::make_shared<FormRegister>(form.Logger());
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        Projects::ModelSolution::Factory(&MakeResults), reg,
        std::make_shared<Diagrams::Graphs::Testing::TableContext>());
    RecordingDiagramTable diagrams;

    NavigationWorld() {
        form.SetProject(project.get());
        form.TopLevel()->show();
        form.Documents().TabControl()->show();
        diagrams.Bind(*project, *form.Documents().TabControl());
    }
    // This body runs before the members are destroyed, so the logger is cleared while the project
    // and its graphs still exist.
    ~NavigationWorld() { form.Logger().Clear(); }

    Projects::ModelSolution& Port() { return dynamic_cast<Projects::ModelSolution&>(*project->Solution()); }
    void Activate() {
        Port().GetSolution().VariableSystem().Activate();
        Port().GetSolution().ResultSystem().Activate();
        project->GraphAdapterServer().Activate();
    }
    // The graph is named and joins the project before its nodes arrive, so its tab already exists
    // when they are added in one AddRange. AddGraph("Other", {"Rate"}) gives the ids g-Other and
    // n-Rate; the same node name in two graphs would repeat the id.
    std::shared_ptr<Diagrams::Graphs::Graph> AddGraph(const std::string& text,
                                                      std::initializer_list<const char*> nodes) {
        auto graph = project->Graphs().Builder()->CreateGraph("g-" + text);
        graph->SetName(Names::Name::FromText(text));
        project->Graphs().Add(graph);
        std::vector<Diagrams::Graphs::NodePtr> made;
        for (const char* node : nodes)
            made.push_back(std::make_shared<GraphNode>("n-" + std::string(node), node, *graph));
        graph->Nodes().AddRange(made);
        return graph;
    }
    Names::INamed* NodeOf(Diagrams::Graphs::Graph& graph, const char* text) {
        return graph.Subnames()->Find(Names::Name::FromText(text)).get();
    }
};

}  // namespace Corvanta::App::Testing
