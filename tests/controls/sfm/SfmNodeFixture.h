/*
 * Builds small stock-and-flow diagrams for tests and turns their variables into strings to
 * compare. Stocks, auxiliaries and the valves of flows go through one helper that makes the node
 * and its label, while clouds, flows and links are made and added without a label. Nodes go onto
 * the graph before they are related to each other, and a flow gets both ends before its rate is
 * attached. The helpers and the tests share one graph, whose changes are tied to the operation
 * setup.
 */
#pragma once
// A modelling graph over a real undo history with the stock-and-flow kinds
// registered, and helpers that place stocks, clouds, flows with their
// valves, auxiliaries and links, each variable with its name label.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basis/actions/ActionLogger.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "diagrams/operation/OperationModel.h"
#include "tests/controls/nodes/TextNodeTestSupport.h"

namespace Corvanta::SFM::Testing {

namespace NT = Diagrams::Nodes::Testing;

struct SfmNodeTest : ::testing::Test {
    // The members are already built when this body runs, so the graph and the setup can be joined
    // here. It runs once per test, so registering the kinds has to bear being repeated in one
    // process.
    SfmNodeTest() {
        RegisterStockAndFlowKinds();
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
    }

    // The result is null when the kind creates something other than N, so the two must match. The
    // node is not on the graph yet.
    template <class N>
    std::shared_ptr<N> Make(const Graphs::NodeFactory& kind) {
        return std::dynamic_pointer_cast<N>(kind.Create());
    }
    void Add(const std::shared_ptr<Graphs::Node>& node) { graph->Nodes().AddRange({node}); }

    // The variable with its name label, both on the graph.
    template <class N>
    std::shared_ptr<N> Variable(const Graphs::NodeFactory& kind, const std::string& name, double left, double top) {
        auto n = Make<N>(kind);
        // The caller picks the corner and the kind picks the size. A stock at (100, 100) measures
        // 60 by 40 and so has its centre at (130, 120), a point that several tests rely on.
        n->SetRectangle(left, top, n->DefaultSize().Width, n->DefaultSize().Height);
        auto label = Make<NameNodeEntity>(NameNodeEntity::Kind());
        label->LabelLayer().SetText(name);
        // Both nodes join the graph in one call, before the next line relates them.
        graph->Nodes().AddRange({n, label});
        n->AddTarget(n->NameRelationDescriptor(), *label);
        return n;
    }
    std::shared_ptr<StockNodeEntity> Stock(const std::string& name, double left = 100, double top = 100) {
        return Variable<StockNodeEntity>(StockNodeEntity::Kind(), name, left, top);
    }
    std::shared_ptr<AuxiliaryNodeEntity> Auxiliary(const std::string& name, double left = 0, double top = 0) {
        return Variable<AuxiliaryNodeEntity>(AuxiliaryNodeEntity::Kind(), name, left, top);
    }
    std::shared_ptr<BoundaryNodeEntity> Cloud(double left = 0, double top = 0) {
        auto b = Make<BoundaryNodeEntity>(BoundaryNodeEntity::Kind());
        b->SetRectangle(left, top, 25, 25);
        Add(b);
        return b;
    }
    // A flow between the two nodes; with a rate of that name unless empty.
    std::shared_ptr<FlowNodeEntity> Flow(Graphs::Node& from, Graphs::Node& to, const std::string& rate = "") {
        auto flow = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
        Add(flow);
        // The ends are set when the flow is already on the graph, so a stock at an end can file it
        // at once.
        flow->SetSourceNode(&from);
        flow->SetTargetNode(&to);
        if (!rate.empty()) {
            auto valve = Variable<RateNodeEntity>(RateNodeEntity::Kind(), rate, 0, 0);
            // The relation runs from the valve to the flow, and code that takes the rate off again
            // must name the ends in that order.
            valve->AddTarget(FlowNode::RateWithFlow(), *flow);
        }
        return flow;
    }
    // The ends are set without asking CanConnect first.
    std::shared_ptr<LinkNodeEntity> Link(Graphs::Node& from, Graphs::Node& to) {
        auto link = Make<LinkNodeEntity>(LinkNodeEntity::Kind());
        Add(link);
        link->SetSourceNode(&from);
        link->SetTargetNode(&to);
        return link;
    }
    int CountOf(const char* kind) const {
        int n = 0;
        for (const auto& node : graph->Nodes().ToVector())
            if (SfmKinds::Is(node, kind)) ++n;
        return n;
    }
    static std::string Text(const Diagrams::Nodes::VariableModel& model) { return model.ModelText(); }
    static std::string Xml(const Diagrams::Nodes::VariableModel& model) {
        std::string out;
        {
            // The inner block ends the writer's life before out is read, and Close comes first so
            // that the text is complete.
            auto writer = Xml::XmlWriter::ToBuffer(out);
            model.WriteModel(writer);
            writer.Close();
        }
        // Line breaks and tabs go, so the expected XML can be written on one line. Spaces stay,
        // and a line break inside a description would be lost too.
        std::erase_if(out, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
        return out;
    }

    // Declared first, so it is in place before the later members are built and is the last to go.
    NT::MeasurerScope measure;
    Actions::ActionLogger history;
    // Created over history, so it has to stay declared after it; the graph below is destroyed
    // before both.
    Diagrams::Operations::OperationSetup setup = Diagrams::Operations::OperationSetup::Create(history);
    std::shared_ptr<NT::TestModelGraph> graph = std::make_shared<NT::TestModelGraph>("g");
};

}  // namespace Corvanta::SFM::Testing
