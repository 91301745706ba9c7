// The valve and the pipe of a shown flow kept together: dragging or placing
// the valve bends the pipe through its handle, a changed route brings the
// valve back onto the handle, each as one step of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/sfm/RateNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "diagrams/graph/Scopes.h"
#include "tests/controls/nodes/LinkTestSupport.h"
#include "tests/controls/nodes/TextNodeTestSupport.h"

namespace Corvanta::SFM::Testing {
namespace {

namespace NT = Diagrams::Nodes::Testing;
using Phase = Geometric::MovingPhase;

Geometric::IMovingTarget& MoverOf(Diagrams::Nodes::BasicNode& node) {
    return dynamic_cast<Geometric::IMovable&>(node.GeometricComponent()).Mover();
}

struct Coupling : ::testing::Test {
    Coupling() {
        RegisterStockAndFlowKinds();
        a = Make<BoundaryNodeEntity>(BoundaryNodeEntity::Kind());
        b = Make<BoundaryNodeEntity>(BoundaryNodeEntity::Kind());
        a->SetRectangle(0, 0, 25, 25);
        b->SetRectangle(300, 0, 25, 25);
        shown.Add(a);
        shown.Add(b);
        flow = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
        shown.Add(flow);
        flow->SetSourceNode(a.get());
        flow->SetTargetNode(b.get());
        flow->CreateRateNode();
        rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
        label = Make<NameNodeEntity>(NameNodeEntity::Kind());
        label->LabelLayer().SetText("Pump");
        label->SetRectangle(rate->Left(), rate->Top() + 30, 40, 15);
        shown.Add(label);
        rate->AddTarget(rate->NameRelationDescriptor(), *label);
        phases = flow->Manipulator().PhaseChanged().Subscribe(
            [this](Geometric::IMovingTarget& t) { handlePhases.push_back(t.Phase().Tag()); });
    }
    template <class N>
    static std::shared_ptr<N> Make(const Graphs::NodeFactory& kind) {
        return std::dynamic_pointer_cast<N>(kind.Create());
    }
    Geometric::Point Handle() { return flow->Manipulator().Location(); }
    // The valve's exact centre.
    Geometric::Point Middle() const {
        return {rate->Left() + rate->Width() / 2, rate->Top() + rate->Height() / 2};
    }
    bool Opened(const std::string& text) const {
        const auto texts = shown.OpenedTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // What the diagram does with the selection when the user drags it.
    static void Drag(std::vector<Geometric::IMovingTarget*> movers, Geometric::Point by) {
        for (auto* m : movers) m->SetPhase(Phase::Init());
        for (auto* m : movers) m->SetLocation({m->Location().X + by.X, m->Location().Y + by.Y});
        for (auto p : {Phase::Prepare(), Phase::Update(), Phase::Commit(), Phase::Zero()})
            for (auto* m : movers) m->SetPhase(p);
    }

    NT::MeasurerScope measure;
    NT::ShownGraph shown;
    std::shared_ptr<BoundaryNodeEntity> a, b;
    std::shared_ptr<FlowNodeEntity> flow;
    RateNodeEntity* rate = nullptr;
    std::shared_ptr<NameNodeEntity> label;
    std::vector<int> handlePhases;
    Base::Subscription phases;
};

#define EXPECT_POINT(p, x, y)          \
    do {                               \
        EXPECT_NEAR((p).X, (x), 1e-6); \
        EXPECT_NEAR((p).Y, (y), 1e-6); \
    } while (false)

TEST_F(Coupling, PlacingTheValveElsewhereBendsThePipeThroughItAsOneStep) {
    ASSERT_NE(rate, nullptr);
    EXPECT_POINT(Handle(), 162.5, 12.5);
    rate->SetIsSelected(true);
    ASSERT_TRUE(flow->IsCoupled());
    rate->SetLocation({150, 40});
    EXPECT_POINT(Handle(), 162.5, 52.5);
    EXPECT_POINT(rate->Location(), 150, 40);
    EXPECT_POINT(label->Location(), 150, 30);
    // The handle went through the valve's drag phases.
    EXPECT_EQ(handlePhases, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_TRUE(Opened("Adjusting the polygon to rate..."));
    EXPECT_FALSE(shown.IsOperationOpen());
    EXPECT_TRUE(flow->IsCoupled());
    shown.history.Undo();
    EXPECT_POINT(Handle(), 162.5, 12.5);
    EXPECT_POINT(rate->Location(), 150, 0);
}

TEST_F(Coupling, DraggingTheValveWithItsLabelTakesTheHandleAlong) {
    rate->SetIsSelected(true);
    Drag({&MoverOf(*rate), &MoverOf(*label)}, {30, 20});
    EXPECT_POINT(Handle(), 192.5, 32.5);
    EXPECT_POINT(Middle(), 192.5, 32.5);
    EXPECT_POINT(label->Location(), 180, 50);
    EXPECT_EQ(handlePhases, (std::vector<int>{1, 2, 3, 4, 0}));
    // The valve ended on the handle: nothing to correct.
    EXPECT_FALSE(Opened("Correcting the rate to polygon..."));
}

TEST_F(Coupling, AValveTheHandleCouldNotFollowIsPutBackOnItWithItsLabel) {
    // With the source selected too, the handle moves only the pipe's first
    // part, and the route puts it elsewhere than the valve.
    rate->SetIsSelected(true);
    a->SetIsSelected(true);
    ASSERT_EQ(flow->Manipulator().Mode(), 2);
    Geometric::IMovingTarget& valve = MoverOf(*rate);
    std::vector<Geometric::Point> committed;
    auto sub = valve.PhaseChanged().Subscribe([&](Geometric::IMovingTarget& t) {
        if (t.Phase().IsCommit()) committed.push_back(rate->Location());
    });
    Drag({&valve}, {13, 24});
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(Opened("Correcting the rate to polygon..."));
    const Geometric::Point h = Handle();
    EXPECT_POINT(Middle(), h.X, h.Y);
    EXPECT_NE(rate->Location(), (Geometric::Point{163, 24}));
    // The label, left where it was, moved by the valve's correction.
    EXPECT_POINT(label->Location(), 150 + rate->Left() - 163, 30 + rate->Top() - 24);
    EXPECT_TRUE(flow->IsCoupled());
}

TEST_F(Coupling, AMovedRouteBringsTheValveAndItsLabelOntoTheHandle) {
    // The target cloud taken past the source turns the pipe around, which
    // moves the handle.
    {
        Graphs::OperationScope<Graphs::Graph> moving(*shown.graph, std::string("Moving"), false);
        Drag({&MoverOf(*b)}, {-400, 0});
        moving.End();
    }
    const Geometric::Point h = Handle();
    ASSERT_LT(h.X, 0);
    EXPECT_POINT(Middle(), h.X, h.Y);
    EXPECT_POINT((Geometric::Point{label->Left() - rate->Left(), label->Top() - rate->Top()}), 0,
                 30);
    EXPECT_TRUE(Opened("Adjusting the rate to polygon..."));
    EXPECT_FALSE(shown.IsOperationOpen());
    shown.history.Undo();
    EXPECT_POINT(rate->Location(), 150, 0);
    EXPECT_POINT(label->Location(), 150, 30);
}

TEST_F(Coupling, AValveWithoutLabelOrUncoupledIsLeftAlone) {
    // Dragged while not coupled, the valve leaves the handle where it is.
    Drag({&MoverOf(*rate), &MoverOf(*label)}, {0, 40});
    EXPECT_POINT(Handle(), 162.5, 12.5);
    EXPECT_TRUE(handlePhases.empty());

    // Without its label the valve is placed on its own.
    Graphs::Relation(rate->NameRelationDescriptor(), *rate, *label).Remove();
    ASSERT_EQ(flow->RateNamedNode(), nullptr);
    rate->SetIsSelected(true);
    rate->SetLocation({150, 80});
    EXPECT_POINT(Handle(), 162.5, 12.5);
    EXPECT_FALSE(Opened("Adjusting the polygon to rate..."));
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
