// Flows on a shown diagram, where pipes are routed: a flow's valve is made on
// the pipe's handle, and the handle follows the selection.
#include <gtest/gtest.h>

#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "tests/controls/nodes/LinkTestSupport.h"
#include "tests/controls/nodes/TextNodeTestSupport.h"

namespace Corvanta::SFM::Testing {
namespace {

namespace NT = Diagrams::Nodes::Testing;

TEST(ShownFlows, TheValveSitsOnTheHandle) {
    RegisterStockAndFlowKinds();
    NT::MeasurerScope measure;
    NT::ShownGraph shown;
    auto a = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
    auto b = std::dynamic_pointer_cast<BoundaryNodeEntity>(BoundaryNodeEntity::Kind().Create());
    a->SetRectangle(0, 0, 25, 25);
    b->SetRectangle(300, 0, 25, 25);
    shown.Add(a);
    shown.Add(b);
    auto flow = std::dynamic_pointer_cast<FlowNodeEntity>(FlowNodeEntity::Kind().Create());
    shown.Add(flow);
    flow->SetSourceNode(a.get());
    flow->SetTargetNode(b.get());
    ASSERT_GE(flow->Polygon()->Count(), 4);
    flow->CreateRateNode();
    auto* rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->FlowNode(), flow.get());
    EXPECT_EQ(rate->GraphOrNull(), shown.graph.get());
    // The rectangle's centre is read rounded to whole units.
    const Geometric::Point handle = flow->Manipulator().Location();
    EXPECT_NEAR(rate->Left() + rate->Width() / 2, handle.X, 1e-9);
    EXPECT_NEAR(rate->Top() + rate->Height() / 2, handle.Y, 1e-9);
    EXPECT_EQ(flow->FlowDirection(), FlowDirection::Right);
    // Selecting only the valve makes the handle centric.
    rate->SetIsSelected(true);
    EXPECT_EQ(flow->Manipulator().Mode(), 1);
    EXPECT_TRUE(flow->IsCoupled());
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
