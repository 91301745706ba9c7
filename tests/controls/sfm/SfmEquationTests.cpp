// The compiled terms of stocks and rates over the real model solution: the
// nodes' equations are made when their labels become model variables.
#include <gtest/gtest.h>

#include "basis/tasks/TaskList.h"
#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "tests/controls/modelnodes/RealSolutionFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

namespace NT = Diagrams::Nodes::Testing;

// Builds small stock and flow models in a real solution and reads back the terms their equations
// compile to. The helpers add the nodes to the graph before relating them, and a test needs no
// compile step of its own: TermOf asks the equation for its term at the moment of the call.
struct SfmEquationTest : ::testing::Test, NT::RealSolution {
    SfmEquationTest() {
        RegisterStockAndFlowKinds();
        Activate();
    }

    // Makes a named node of the given kind. The expression is set before the node joins the graph,
    // and the name relation comes last, when both node and label are in the graph, since it is the
    // label that turns the node into a model variable.
    template <class N>
    std::shared_ptr<N> Variable(const Graphs::NodeFactory& kind, const std::string& name, const std::string& text) {
        auto n = std::dynamic_pointer_cast<N>(kind.Create());
        n->SetRectangle(0, 0, 25, 25);
        n->SetExpression(text);
        auto label = std::dynamic_pointer_cast<NameNodeEntity>(NameNodeEntity::Kind().Create());
        label->LabelLayer().SetText(name);
        graph->Nodes().AddRange({n, label});
        n->AddTarget(n->NameRelationDescriptor(), *label);
        return n;
    }
    std::shared_ptr<BoundaryNodeEntity> Cloud() {
        auto b = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
        graph->Nodes().AddRange({b});
        return b;
    }
    // Joins two nodes by a flow. An empty rate name leaves the flow without a valve, which is how
    // a test gets an underdefined flow; the expression text is then ignored.
    std::shared_ptr<FlowNodeEntity> Flow(Graphs::Node& from, Graphs::Node& to, const std::string& rate,
                                         const std::string& text, bool bidirectional = true) {
        auto flow = std::dynamic_pointer_cast<FlowNodeEntity>(FlowNodeEntity::Kind().Create());
        flow->FlowLayer().SetBidirectional(bidirectional);
        graph->Nodes().AddRange({flow});
        flow->SetSourceNode(&from);
        flow->SetTargetNode(&to);
        if (!rate.empty()) {
            auto valve = Variable<RateNodeEntity>(RateNodeEntity::Kind(), rate, text);
            // The relation runs from the valve to the flow, so the valve is the one that gets the
            // target.
            valve->AddTarget(FlowNode::RateWithFlow(), *flow);
        }
        return flow;
    }
    // Tells two failures apart: "(no equation)" when the node never became a variable, "(none)"
    // when it has an equation that yields no term.
    static std::string TermOf(Diagrams::Nodes::EquationNode& node) {
        auto* equation = node.Equation();
        if (equation == nullptr) return "(no equation)";
        auto term = equation->GetCompileTerm();
        return term ? term->ToString() : "(none)";
    }
};

TEST_F(SfmEquationTest, AReservoirIntegratesItsFlows) {
    auto s = Variable<StockNodeEntity>(StockNodeEntity::Kind(), "S", "S0");
    auto cloud = Cloud();
    Flow(*cloud, *s, "a", "1");
    Flow(*cloud, *s, "b", "2");
    Flow(*s, *cloud, "c", "3");
    ASSERT_NE(s->Equation(), nullptr);
    // The sum starts from 0, adds the inflows a and b in the order they were made, then subtracts
    // the outflow c; the stock's own expression S0 becomes the initial value.
    EXPECT_EQ(TermOf(*s), "integ ((((0 + a) + b) - c), S0)");
    EXPECT_EQ(s->ModelError(), StockModelError::None);
}

TEST_F(SfmEquationTest, RatesClipOneWayFlowsAndBecomeTheFlowsOfAConveyor) {
    auto s = Variable<StockNodeEntity>(StockNodeEntity::Kind(), "S", "0");
    auto cloud = Cloud();
    auto oneWay = Flow(*cloud, *s, "r", "x - y", false);
    auto both = Flow(*cloud, *s, "q", "x - y", true);
    auto over = Flow(*s, *cloud, "o", "10", false);
    // A one-way flow may not run backwards, so its rate is clipped at 0; the two-way flow below
    // has the same expression and keeps it bare.
    EXPECT_EQ(TermOf(dynamic_cast<RateNodeEntity&>(*oneWay->RateNode())), "max (0, (x - y))");
    EXPECT_EQ(TermOf(dynamic_cast<RateNodeEntity&>(*both->RateNode())), "(x - y)");

    s->StockLayer().SetStockType(StockType::Conveyer);
    over->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Overflow);
    auto& rate = dynamic_cast<RateNodeEntity&>(*over->RateNode());
    // As a conveyor's overflow, the rate is computed from the stock and its own expression "10" no
    // longer appears in the term. The flow is one-way, so the clipping at 0 stays.
    EXPECT_EQ(TermOf(rate), "max (0, overflow (S))");
    EXPECT_FALSE(rate.Equation()->CompilesParameters());
    const std::string conveyor = TermOf(*s);
    EXPECT_NE(conveyor.find("conveyor ("), std::string::npos) << conveyor;
    EXPECT_EQ(s->ModelError(), StockModelError::None);

    // Two overflows: error 2 and no term.
    auto second = Flow(*s, *cloud, "p", "20", false);
    second->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Overflow);
    EXPECT_EQ(TermOf(*s), "(none)");
    EXPECT_EQ(s->ModelError(), StockModelError::AmbiguousOverflow);

    // Both overflows are still there, yet the error is now UnknownStock: an unsupported stock type
    // is reported ahead of ambiguous flows.
    s->StockLayer().SetStockType(StockType::Queue);
    EXPECT_EQ(TermOf(*s), "(none)");
    EXPECT_EQ(s->ModelError(), StockModelError::UnknownStock);
}

TEST_F(SfmEquationTest, AFlowWithoutRateLeavesAReservoirUnderdefined) {
    auto s = Variable<StockNodeEntity>(StockNodeEntity::Kind(), "S", "1");
    Flow(*Cloud(), *s, "", "");
    EXPECT_EQ(TermOf(*s), "(none)");
    EXPECT_EQ(s->ModelError(), StockModelError::UnderdefinedFlow);
    EXPECT_EQ(s->GetUndefinedTaskText(), "One of the outflows is underdefined");
}

TEST_F(SfmEquationTest, IllDefinedStocksAndOutflowsShowTheirTasks) {
    // Copies the task list anew on each call, so every check sees the tasks as they stand at that
    // point.
    auto texts = [this] {
        std::vector<std::string> out;
        for (const auto& t : Tasks().CopyTo()) out.push_back(t->Text());
        return out;
    };
    auto has = [&](const std::string& text) {
        auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    auto s = Variable<StockNodeEntity>(StockNodeEntity::Kind(), "S", "1");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto flow = Flow(*s, *Cloud(), "Extra", "2");
    flow->SourceParameter()->SetParameterSpeciality(FlowSpeciality::None);
    EXPECT_TRUE(has("The outflow is not defined properly"));
    EXPECT_TRUE(has("One of the outflows is not defined"));
    // Naming the flow's role is enough to withdraw both tasks; neither the stock nor the task list
    // is touched by the test.
    flow->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Outflow);
    EXPECT_FALSE(has("The outflow is not defined properly"));
    EXPECT_FALSE(has("One of the outflows is not defined")) << testing::PrintToString(texts());
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
