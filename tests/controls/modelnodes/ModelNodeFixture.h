#pragma once
// The fixture of the equation-bearing node suites: a modelling graph over a
// real history whose variables come from a variable graph of the test name
// tree, entered into the test solution as the project does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basis/actions/ActionLogger.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/operation/OperationModel.h"
#include "tests/basis/variables/NameTree.h"
#include "ModelNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes::Testing {

inline std::string Write(const Graphs::Node& node) {
    std::string out;
    {
        auto writer = Xml::XmlWriter::ToBuffer(out);
        writer.WriteStartElement("node");
        node.WriteContents(writer);
        writer.WriteEndElement();
        writer.Close();
    }
    // Without the indentation, so that elements compare as one line.
    std::erase_if(out, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
    return out;
}

// Writes a node's text events into a list while it lives.
struct ExpressionLog {
    explicit ExpressionLog(EquationNode& n) {
        auto on = [this](EquationNode::PlainEvent& event, std::string name) {
            subs.push_back(event.Subscribe([this, name](EquationNode&) { lines.push_back(name); }));
        };
        on(n.InternalExpressionChanging(), "changing");
        on(n.ExpressionChanged(), "changed");
        on(n.InternalExpressionExceptionChanging(), "exception changing");
        on(n.ExpressionExceptionChanged(), "exception changed");
    }
    std::vector<std::string> lines;
    std::vector<Base::Subscription> subs;
};

// A modelling graph over a real history; its variables come from a
// variable graph of the test name tree.
struct EquationNodeTest : ::testing::Test {
    EquationNodeTest() {
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        system->Activate();
    }

    // A node of the kind with its name label, both on the graph.
    template <class N, class K>
    std::shared_ptr<N> Add(const K& kind, const std::string& name) {
        auto n = Make<N>(kind);
        n->SetRectangle(100, 100, 40, 30);
        auto label = Make<TestNamedNode>(NamedKind());
        label->LabelLayer().SetText(name);
        graph->Nodes().AddRange({n, label});
        n->AddTarget(TestNameRelation(), *label);
        labels.push_back(label);
        return n;
    }
    Variables::VariablePtr VariableOf(Names::INamed& key) { return system->Variables().Item(&key); }
    // Puts the graph into the solution, the label's variable being the one
    // of the tree's item.
    void EnterSolution(EquationNode& n, Names::INamed& key) {
        solution->variables[n.GetNamedNode()] = VariableOf(key);
        SetSolution(solution);
    }
    // As the project does: the nodes leave the old solution before the
    // change and enter the new one after it.
    void SetSolution(std::shared_ptr<Graphs::ISolution> s) {
        if (graph->SolutionOrNull() != nullptr) graph->TriggerSolutionLeave(Graphs::EventArgs::Empty());
        graph->TriggerSolutionChanging(Graphs::EventArgs::Empty());
        graph->SetSolutionOrNull(std::move(s));
        graph->TriggerSolutionChanged(Graphs::EventArgs::Empty());
        if (graph->SolutionOrNull() != nullptr) graph->TriggerSolutionEnter(Graphs::EventArgs::Empty());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& a : history.Actions()) out.push_back(a->ToString());
        return out;
    }

    MeasurerScope measure;
    Variables::Testing::NameTree tree;
    std::shared_ptr<Variables::ResultantSystem> system =
        Variables::MakeVariableItem<Variables::ResultantSystem>(*tree.project);
    std::shared_ptr<VariableSolution> solution = std::make_shared<VariableSolution>();
    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    std::shared_ptr<TestModelGraph> graph = std::make_shared<TestModelGraph>("g");
    std::vector<std::shared_ptr<TestNamedNode>> labels;
};

}  // namespace Corvanta::Diagrams::Nodes::Testing
