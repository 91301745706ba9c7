// The stock-and-flow lines of the Equations page: the integral line or the
// section of a stock, the flow lines in their places, the rate's line and
// the block of a specialized outflow, each following the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/names/adapters/AdapterServer.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLines.h"
#include "controls/sfm/SfmModelTree.h"
#include "tests/controls/modeltree/ModelTreeTestSupport.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

using namespace ModelTree;

using ModelTree::Testing::TextsOf;

// Pairs the fixture's graph with a model control, so a test can change a node and read its lines
// again. gtest builds a new object for each test, so no block or graph carries over.
struct SfmLines : SfmNodeTest {
    std::unique_ptr<ModelControl> control = MakeControl();
    // Putting the block under the control's root is what makes it follow its node; a block left
    // outside the root does not, as OnlyAShownBodyFollowsItsStock checks. The returned pointer is
    // the same block, so later reads see its changed lines.
    ModelNodePtr Show(Diagrams::Nodes::SystemNode& node) {
        ModelNodePtr block = MakeVariableModelNode(node);
        control->RootNode().Children().Add(block);
        return block;
    }
    using Lines = std::vector<std::string>;
};

// The block is made once and read after each type change, so the lines have to be replaced inside
// the same block.
TEST_F(SfmLines, AReservoirTurnedConveyorShowsItsSectionAndBack) {
    auto pipeline = Stock("Pipeline");
    pipeline->SetExpression("0");
    auto cloud = Cloud();
    Flow(*cloud, *pipeline, "Entering");
    auto block = Show(*pipeline);
    // The net flow comes first and the stock's expression second: one inflow and the expression 0
    // give integ (Entering, 0).
    EXPECT_EQ(TextsOf(*block), (Lines{"Pipeline = integ (Entering, 0);"}));
    pipeline->StockLayer().SetStockType(StockType::Conveyer);
    EXPECT_EQ(TextsOf(*block), (Lines{"conveyor Pipeline {", "inflow of Entering;", "init = 0;", "}"}));
    pipeline->StockLayer().SetStockType(StockType::Reservoir);
    EXPECT_EQ(TextsOf(*block), (Lines{"Pipeline = integ (Entering, 0);"}));
}

TEST_F(SfmLines, TheFirstInflowGoesFirstAndAnEmptiedOutflowLineStays) {
    auto pipeline = Stock("Pipeline");
    pipeline->StockLayer().SetStockType(StockType::Conveyer);
    pipeline->SetExpression("0");
    auto cloud = Cloud();
    auto spill = Flow(*pipeline, *cloud, "Spill");
    auto block = Show(*pipeline);
    // The stock's own node is the first content node of the block's body. The pointer is taken
    // once and used after flows come and go, so the node itself must outlast those changes.
    auto* stock = dynamic_cast<StockModelNode*>(
        static_cast<ModelTree::VariableModelNode&>(*block).BodyNode().ContentNodes().Item(0).get());
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(stock->FlowLine(1), nullptr);
    EXPECT_EQ(stock->FlowLine(1)->Text(), "outflow of Spill;");
    // FlowLine(0) is the inflows' side and FlowLine(1) the outflows' side. With Spill alone the
    // first is null, while the second already has its line.
    EXPECT_EQ(stock->FlowLine(0), nullptr);
    Flow(*cloud, *pipeline, "Entering");
    ASSERT_NE(stock->FlowLine(0), nullptr);
    // Index 0 places the inflow's line ahead of the outflow's, although it was made later.
    EXPECT_EQ(stock->FlowLine(0)->Index(), 0);
    EXPECT_EQ(TextsOf(*block),
              (Lines{"conveyor Pipeline {", "inflow of Entering;", "outflow of Spill;", "init = 0;", "}"}));
    // Taking the flow off the graph empties its line, but the line object stays under the stock's
    // body, which the parent check confirms.
    graph->Nodes().RemoveRange({spill});
    ASSERT_NE(stock->FlowLine(1), nullptr);
    EXPECT_EQ(stock->FlowLine(1)->Text(), "");
    EXPECT_EQ(stock->FlowLine(1)->Parent(), stock->Body().get());
}

// The clip is part of the line and not of the expression: the rate keeps "Demand - Stock"
// throughout, and max (0, ...) comes and goes with the flow's direction setting.
TEST_F(SfmLines, ARateLineLosesItsClipWhenTheFlowRunsBothWays) {
    auto demand = Stock("Stock");
    auto f = Flow(*Cloud(), *demand, "Inflow_Rate");
    f->FlowLayer().SetBidirectional(false);
    auto* rate = dynamic_cast<RateNodeEntity*>(f->RateNode());
    rate->SetExpression("Demand - Stock");
    auto block = Show(*rate);
    EXPECT_EQ(TextsOf(*block), (Lines{"Inflow_Rate = max (0, Demand - Stock);"}));
    f->FlowLayer().SetBidirectional(true);
    EXPECT_EQ(TextsOf(*block), (Lines{"Inflow_Rate = Demand - Stock;"}));
}

TEST_F(SfmLines, ASpecializedOutflowIsABlockThatFollowsItsStock) {
    auto warehouse = Stock("Warehouse", 300, 100);
    warehouse->StockLayer().SetStockType(StockType::Conveyer);
    // The pointer from Cloud() is dropped at the end of this statement, so the test counts on the
    // graph to keep the cloud alive.
    auto shipping = Flow(*warehouse, *Cloud(), "Shipping");
    shipping->FlowLayer().SetBidirectional(false);
    auto* valve = dynamic_cast<RateNodeEntity*>(shipping->RateNode());
    valve->SetExpression("5");
    auto block = Show(*valve);
    // No speciality is set here: as the conveyor's first outflow the flow has become an Outflow,
    // which gives the keyword outflow and the left side transit_time.
    EXPECT_EQ(TextsOf(*block), (Lines{"outflow Shipping >= 0 from Warehouse {", "transit_time = 5;", "}"}));
    shipping->FlowLayer().SetBidirectional(true);
    // A flow that may run both ways loses the ">= 0" of the heading, while the name and the stock
    // stay.
    EXPECT_EQ(TextsOf(*block)[0], "outflow Shipping from Warehouse {");
    // The stock's name lives in its label node, so the rename goes there, and the heading of the
    // outflow's block has to pick it up from another variable.
    warehouse->GetNamedNode()->SetName(Names::Name::FromText("Depot"));
    EXPECT_EQ(TextsOf(*block)[0], "outflow Shipping from Depot {");
    // Another speciality: another keyword and another left side.
    shipping->SourceParameter()->SetParameterSpeciality(FlowSpeciality::LeakageFlow);
    EXPECT_EQ(TextsOf(*block), (Lines{"leakflow Shipping from Depot {", "decay_rate = 5;", "}"}));
    // Back to a reservoir: no speciality, the plain rate line.
    warehouse->StockLayer().SetStockType(StockType::Reservoir);
    EXPECT_EQ(TextsOf(*block), (Lines{"Shipping = 5;"}));
}

TEST_F(SfmLines, AConveyorWithoutAParameterTargetHasAnEmptyBody) {
    // Built with Make and Add instead of Stock, so this stock has no name label.
    auto bare = Make<StockNodeEntity>(StockNodeEntity::Kind());
    Add(bare);
    bare->StockLayer().SetStockType(StockType::Conveyer);
    auto block = Show(*bare);
    auto& body = static_cast<ModelTree::VariableModelNode&>(*block).BodyNode();
    EXPECT_EQ(body.ContentNodes().Count(), 0);
}

TEST_F(SfmLines, OnlyAShownBodyFollowsItsStock) {
    auto pipeline = Stock("Pipeline");
    auto block = MakeVariableModelNode(*pipeline);
    pipeline->StockLayer().SetStockType(StockType::Conveyer);
    // The type change came before the block was shown, and the block has no lines yet; they appear
    // once it goes under the root.
    EXPECT_EQ(TextsOf(*block), Lines{});
    control->RootNode().Children().Add(block);
    // The missing expression shows as a question mark in the init line.
    EXPECT_EQ(TextsOf(*block), (Lines{"conveyor Pipeline {", "init = ?;", "}"}));
    control->RootNode().Children().Clear();
    pipeline->StockLayer().SetStockType(StockType::Reservoir);
    // Once off the root the block keeps its last lines: the stock is a reservoir again, yet the
    // conveyor section still stands.
    EXPECT_EQ(TextsOf(*block), (Lines{"conveyor Pipeline {", "init = ?;", "}"}));
}

TEST_F(SfmLines, TheNavigatorShowsTheGraphAsAModuleOfItsVariables) {
    auto growth = Auxiliary("Growth");
    growth->SetExpression("0.05");
    auto pool = Stock("Pool", 200, 100);
    pool->SetExpression("10");
    Names::Adapters::AdapterServer server(*graph);
    server.Activate();
    control->Navigator().SetAdapterServer(&server);
    ModelNode* entry = control->Navigator().EntryNode();
    ASSERT_NE(entry, nullptr);
    // The test graph bears no name.
    EXPECT_EQ(TextsOf(*entry), (Lines{"module  {", "Growth = 0.05;", "Pool = integ (0, 10);", "}"}));
    // The lookup goes by the named object, which is the stock's name label and not the stock node.
    auto* block = dynamic_cast<ModelTree::VariableModelNode*>(
        control->Navigator().GetNodeByTarget(static_cast<Names::INamed*>(pool->GetNamedNode())));
    ASSERT_NE(block, nullptr);
    growth->SetExpression("0.07");
    EXPECT_EQ(TextsOf(*entry)[1], "Growth = 0.07;");
    // The server is a local and is destroyed before the fixture's control, so the navigator has to
    // let go of it first.
    control->Navigator().SetAdapterServer(nullptr);
}

TEST_F(SfmLines, TheNameLabelMakesTheBlockOfItsVariable) {
    auto s = Stock("S");
    auto* label = dynamic_cast<NameNodeEntity*>(s->GetNamedNode());
    ASSERT_NE(label, nullptr);
    auto node = label->GetModelNode();
    EXPECT_NE(dynamic_cast<ModelTree::VariableModelNode*>(node.get()), nullptr);
    auto lonely = Make<NameNodeEntity>(NameNodeEntity::Kind());
    // A label that names no variable still yields a named node.
    EXPECT_NE(dynamic_cast<ModelTree::NamedModelNode*>(lonely->GetModelNode().get()), nullptr);
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
