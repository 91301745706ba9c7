#pragma once
// Projects for the tests: a plain one over a counting solution, and a logged
// one whose register writes into a real undo log.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/Project.h"
#include "controls/project/ProjectTestSupport.h"
#include "diagrams/graph/GraphTestSupport.h"

namespace Corvanta::Projects::Testing {

// A register whose action logger is a real undo log.
class LogRegister : public Diagrams::Graphs::Testing::RecordingRegister {
public:
    Actions::ActionLogger log;
    Actions::IActionLogger& ActionLogger() override { return log; }
};

// Graphs that count their disposals.
class CountedGraph : public Diagrams::Graphs::Graph {
public:
    using Graph::Graph;
    int disposed = 0;
    void Dispose() override { ++disposed; }
};
class CountedGraphBuilder : public GraphBuilder {
public:
    std::shared_ptr<Diagrams::Graphs::Graph> CreateGraph(const std::string& id) override {
        return std::make_shared<CountedGraph>(id);
    }
};

inline SolutionFactory FactoryOf(std::shared_ptr<FakeSolution> solution) {
    return [solution](Project&) { return solution; };
}

struct PlainProject {
    std::shared_ptr<FakeSolution> solution = std::make_shared<FakeSolution>();
    std::shared_ptr<Project> project =
        Project::Create(FactoryOf(solution), std::make_shared<CountedGraphBuilder>());

    std::shared_ptr<Diagrams::Graphs::Graph> AddGraph(const std::string& text) {
        auto graph = project->Graphs().Builder()->CreateGraph("id-" + text);
        graph->SetName(Names::Name::FromText(text));
        project->Graphs().Add(graph);
        return graph;
    }
};

struct LoggedProject {
    std::shared_ptr<FakeSolution> solution = std::make_shared<FakeSolution>();
    std::shared_ptr<LogRegister> reg = std::make_shared<LogRegister>();
    std::shared_ptr<Diagrams::Graphs::Testing::TableContext> context =
        std::make_shared<Diagrams::Graphs::Testing::TableContext>();
    std::shared_ptr<LoggingProject> project = LoggingProject::Create(FactoryOf(solution), reg, context);
    Actions::ActionLogger& log = reg->log;

    ~LoggedProject() { log.Clear(); }
};

// Counts the raises of any settings event it is hooked to.
struct EventCount {
    std::vector<std::string> seen;
    std::vector<Base::Subscription> subscriptions;
    template <class... S>
    void Hold(S&&... s) {
        (subscriptions.push_back(std::forward<S>(s)), ...);
    }
    template <class Sender>
    std::function<void(Sender&)> Note(std::string what) {
        return [this, what](Sender&) { seen.push_back(what); };
    }
};

}  // namespace Corvanta::Projects::Testing
