#pragma once
// A logged project over the real model solution, whose graphs take the
// equation-bearing test kinds: their labels become the model's variables,
// and the variable graph decides what is defined, connected and resolved.
#include <memory>
#include <string>

#include "controls/project/ProjectFixture.h"
#include "controls/solution/ModelSolution.h"
#include "tests/basis/results/ResultDoubles.h"
#include "ModelNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes::Testing {

inline std::unique_ptr<Results::ResultSystem> MakeTestResults(Variables::VariableTranslator& t) {
    return std::make_unique<Results::Testing::TestSystem>(t);
}

struct RealSolution {
    RealSolution() {
        graph = project->Graphs().Builder()->CreateGraph("g-main");
        graph->SetName(Names::Name::FromText("Main"));
        project->Graphs().Add(graph);
    }
    ~RealSolution() { reg->log.Clear(); }

    Projects::ModelSolution& Port() { return static_cast<Projects::ModelSolution&>(*project->Solution()); }
    Tasks::TaskList& Tasks() { return Port().TaskServer().GetTaskList(); }
    void Activate() {
        Port().GetSolution().VariableSystem().Activate();
        Port().GetSolution().ResultSystem().Activate();
    }

    // A node of the kind with its name label, both on the graph.
    template <class N, class K>
    std::shared_ptr<N> Add(const K& kind, const std::string& name, const std::string& expression = "") {
        auto n = Make<N>(kind);
        n->SetRectangle(100, 100, 40, 30);
        n->SetExpression(expression);
        auto label = Make<TestDenominateNode>(DenominateKind());
        label->LabelLayer().SetText(name);
        graph->Nodes().AddRange({n, label});
        n->AddTarget(TestNameRelation(), *label);
        return n;
    }
    // A parameter link drawn from one node to another.
    std::shared_ptr<TestParameterLink> Link(Graphs::Node& from, Graphs::Node& to) {
        auto link = Make<TestParameterLink>(ParameterLinkKind());
        graph->Nodes().AddRange({link});
        link->SetSourceNode(&from);
        link->SetTargetNode(&to);
        return link;
    }

    MeasurerScope measure;
    std::shared_ptr<Projects::Testing::LogRegister> reg = std::make_shared<Projects::Testing::LogRegister>();
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        Projects::ModelSolution::Factory(&MakeTestResults), reg,
        std::make_shared<Graphs::Testing::TableContext>());
    std::shared_ptr<Graphs::Graph> graph;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
