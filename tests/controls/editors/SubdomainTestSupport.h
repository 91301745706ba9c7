#pragma once
// A logged project in a recording project window, for the sub-model
// editor: the project's records go into the window's undo log, its one
// graph "Flows" holds the model names Tank, Pipe and Valve, and its
// solution projects sub-models.  The log is cleared before the project
// goes, since it holds records of the project's names.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/ModelGraph.h"
#include "controls/project/ProjectTestSupport.h"
#include "controls/project/SystemProjector.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "support/RecordingProjectForm.h"

namespace Corvanta::Editors::Testing {

// A register whose undo log is the project window's.
class FormRegister : public Diagrams::Graphs::Testing::RecordingRegister {
public:
    explicit FormRegister(Actions::ActionLogger& log) : log_(log) {}
    Actions::IActionLogger& ActionLogger() override { return log_; }

private:
    Actions::ActionLogger& log_;
};

class ProjectingSolution : public Projects::Testing::FakeSolution,
                           public Projects::IVariableSystemProjector {
public:
    Projects::Subdomain* projected = nullptr;
    // The project, whose names the graphs' names are under.
    Names::INameSpace* space = nullptr;
    Names::INameSpace* ProjectNameSpace() const override { return space; }
    Projects::IVariableSystemProjector* SystemProjector() override { return this; }
    Projects::Subdomain* ProjectedSubdomain() const override { return projected; }
    void SetProjectedSubdomain(Projects::Subdomain* subdomain) override { projected = subdomain; }
};

// A named node of a graph, whose name lives in the graph's name space as a
// variable's does.
class GraphNode : public Projects::Testing::NamedNode {
public:
    GraphNode(const std::string& id, const std::string& text, Names::INameSpace& graph)
        : NamedNode(id, text), graph_(&graph) {}
    Names::INameSpace* NameSpace() const override { return graph_; }

private:
    Names::INameSpace* graph_;
};

struct SubdomainWorld {
    TestSupport::RecordingProjectForm form;
    std::shared_ptr<ProjectingSolution> solution = std::make_shared<ProjectingSolution>();
    std::shared_ptr<FormRegister> reg = std::make_shared<FormRegister>(form.Logger());
    std::shared_ptr<Diagrams::Graphs::Testing::TableContext> context =
        std::make_shared<Diagrams::Graphs::Testing::TableContext>();
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        [s = solution](Projects::Project& p) {
            s->space = &p;
            return s;
        }, reg, context);
    std::shared_ptr<Diagrams::Graphs::Graph> graph = project->Graphs().Builder()->CreateGraph("g1");
    std::shared_ptr<GraphNode> tank = std::make_shared<GraphNode>("n1", "Tank", *graph);
    std::shared_ptr<GraphNode> pipe = std::make_shared<GraphNode>("n2", "Pipe", *graph);
    std::shared_ptr<GraphNode> valve = std::make_shared<GraphNode>("n3", "Valve", *graph);

    // The sub-models named, in order; the first takes Tank.
    explicit SubdomainWorld(const std::vector<std::string>& subdomains) {
        graph->SetName(Names::Name::FromText("Flows"));
        project->Graphs().Add(graph);
        graph->Nodes().AddRange({tank, pipe, valve});
        for (const std::string& text : subdomains) {
            auto s = project->Subdomains().Builder()->CreateSubdomain();
            s->SetName(Names::Name::FromText(text));
            project->Subdomains().Add(s);
        }
        if (project->Subdomains().Count() != 0)
            project->Subdomains().SubdomainAt(0)->Partition().Select(tank.get());
        project->GraphAdapterServer().Activate();
        form.SetProject(project.get());
        form.Logger().Clear();
    }
    ~SubdomainWorld() { form.Logger().Clear(); }

    // Each sub-model as its display name and the names it selects, e.g.
    // "A: Tank".
    std::vector<std::string> State() const {
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(project->Subdomains().Count()); ++i) {
            auto s = project->Subdomains().SubdomainAt(i);
            std::string line = s->GetName().Text() + ":";
            for (Names::INamed* n : {static_cast<Names::INamed*>(tank.get()),
                                     static_cast<Names::INamed*>(pipe.get()),
                                     static_cast<Names::INamed*>(valve.get())})
                if (s->Partition().Contains(n).Selected) line += " " + n->GetName().Text();
            out.push_back(line);
        }
        return out;
    }
};

// Types into a line edit as a user does: the text is selected and replaced
// key by key (an empty text by a Backspace).
inline void Type(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    auto send = [box](int key, const QString& t) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &release);
    };
    if (text.empty()) send(Qt::Key_Backspace, {});
    for (QChar ch : QString::fromStdString(text)) send(ch.unicode() == ' ' ? Qt::Key_Space : Qt::Key_A, ch);
}

inline void PressEnter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &release);
}

}  // namespace Corvanta::Editors::Testing
