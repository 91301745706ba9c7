// The stock-and-flow kinds on a modelling graph: flows at stocks, the flow's
// direction, handle and clouds, the level's label, drop and deletion, the
// link rules, the stock's model error, and the model text and XML.
#include <gtest/gtest.h>

#include <algorithm>

#include "basis/base/CultureInfo.h"
#include "basis/environments/Image.h"
#include "controls/sfm/SfmLayers.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/reader/XmlReaderModule.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

using Connecting::PointD;

// Gives the flow names in list order. The name is taken through the exporter, as in the model
// text, so the tests give their flows a named rate.
std::vector<std::string> Names(const FlowParameterList& list) {
    std::vector<std::string> n;
    for (const auto& p : list.Items()) n.push_back(StockModelExporter::FlowName(*p));
    return n;
}

using Flows = SfmNodeTest;

// The suite names in this file are aliases of one fixture and serve to group the tests. Here the
// end at the stock decides the list: the target end of In makes an inflow, the source end of Out
// an outflow.
TEST_F(Flows, AStockFilesTheEndsOfItsFlows) {
    auto s = Stock("S");
    auto cloud = Cloud();
    auto in = Flow(*cloud, *s, "In");
    auto out = Flow(*s, *cloud, "Out");
    EXPECT_TRUE(s->AreFlowsRegistered());
    EXPECT_EQ(Names(s->Channel().Inflows()), std::vector<std::string>{"In"});
    EXPECT_EQ(Names(s->Channel().Outflows()), std::vector<std::string>{"Out"});

    // Inverting moves the end between the lists.
    in->FlowLayer().SetInverted(true);
    // The inverted flow still has its target end at the stock, but that end now drains it, so no
    // inflow is left.
    EXPECT_EQ(Names(s->Channel().Inflows()), std::vector<std::string>{});
    auto outflows = Names(s->Channel().Outflows());
    // Sorted because the test does not fix the order in which the two outflows are listed.
    std::sort(outflows.begin(), outflows.end());
    EXPECT_EQ(outflows, (std::vector<std::string>{"In", "Out"}));

    // Removing the flow's relation takes its end out.
    out->SetTargetNode(Cloud().get());
    // The target end was moved to a new cloud just before, so the two ends sit on different clouds
    // once the source leaves the stock. The inverted In stays as the one outflow.
    out->SetSourceNode(cloud.get());
    EXPECT_EQ(Names(s->Channel().Outflows()), std::vector<std::string>{"In"});
}

TEST_F(Flows, AFlowFromAndToTheSameStockIsOneInflowAndOneOutflow) {
    auto s = Stock("S");
    auto loop = Flow(*s, *s, "Loop");
    EXPECT_EQ(s->Channel().Inflows().Count(), 1);
    EXPECT_EQ(s->Channel().Outflows().Count(), 1);
    // Compared by address: the list holds the flow's own end object and not an equal one.
    EXPECT_EQ(s->Channel().Inflows().At(0).get(), loop->TargetParameter().get());
    EXPECT_EQ(s->Channel().Outflows().At(0).get(), loop->SourceParameter().get());
    loop->FlowLayer().SetInverted(true);
    // Inversion swaps the roles of the two ends, so the source end now fills the stock and the
    // target end drains it. The counts stay at one each.
    EXPECT_EQ(s->Channel().Inflows().At(0).get(), loop->SourceParameter().get());
    EXPECT_EQ(s->Channel().Outflows().At(0).get(), loop->TargetParameter().get());
}

TEST_F(Flows, AStockOutsideAModellingGraphRegistersNothing) {
    // A plain Graph instead of the fixture's modelling graph. The ends are set as usual, and still
    // the stock files nothing.
    auto plain = std::make_shared<Graphs::Graph>("plain");
    auto s = Make<StockNodeEntity>(StockNodeEntity::Kind());
    auto cloud = Make<BoundaryNodeEntity>(BoundaryNodeEntity::Kind());
    auto flow = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
    plain->Nodes().AddRange({s, cloud, flow});
    flow->SetSourceNode(cloud.get());
    flow->SetTargetNode(s.get());
    EXPECT_FALSE(s->AreFlowsRegistered());
    EXPECT_EQ(s->Channel().Inflows().Count(), 0);
    EXPECT_EQ(flow->ParameterName(), nullptr);
}

TEST_F(Flows, AConveyorPrioritizesItsInflowsAndSpecializesItsOutflows) {
    auto s = Stock("S");
    auto cloud = Cloud();
    Flow(*cloud, *s, "In");
    auto out = Flow(*s, *cloud, "Out");
    EXPECT_FALSE(s->Channel().Inflows().IsPrioritized());
    // The notifier is missing until the stock becomes a conveyor. After the way back to a
    // reservoir it is still there, but it points at no list.
    EXPECT_EQ(s->Notifier(), nullptr);
    s->StockLayer().SetStockType(StockType::Conveyer);
    EXPECT_TRUE(s->Channel().Inflows().IsPrioritized());
    EXPECT_TRUE(s->Channel().Outflows().IsSpecialized());
    ASSERT_NE(s->Notifier(), nullptr);
    // The notifier refers to the stock's own outflow list, which the comparison by address proves;
    // it does not work on a copy.
    EXPECT_EQ(s->Notifier()->FlowParameters(), &s->Channel().Outflows());
    EXPECT_EQ(s->VariableType(), Variables::VariableType::Conveyer);
    EXPECT_TRUE(out->FlowLayer().Adapter().IsOutflowSpecialized());
    // The flow was drawn while the stock was a reservoir. Turning the stock into a conveyor gives
    // the outflow its speciality without a further call.
    EXPECT_EQ(out->FlowLayer().Adapter().OutflowSpeciality(), FlowSpeciality::Outflow);

    s->StockLayer().SetStockType(StockType::Reservoir);
    EXPECT_FALSE(s->Channel().Inflows().IsPrioritized());
    EXPECT_FALSE(s->Channel().Outflows().IsSpecialized());
    EXPECT_EQ(s->Notifier()->FlowParameters(), nullptr);
}

// NextSpeciality offers one that no outflow of the stock has taken. With Outflow and LeakageFlow
// taken the answer is Overflow, and once C takes that one nothing is left and the answer is None.
TEST_F(Flows, NextOutflowSpeciality) {
    auto s = Stock("S");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto cloud = Cloud();
    auto a = Flow(*s, *cloud, "A");
    a->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Outflow);
    auto b = Flow(*s, *cloud, "B");
    b->SourceParameter()->SetParameterSpeciality(FlowSpeciality::LeakageFlow);
    EXPECT_EQ(s->Channel().NextSpeciality(FlowParameterType::Outflow), FlowSpeciality::Overflow);
    auto c = Flow(*s, *cloud, "C");
    c->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Overflow);
    EXPECT_EQ(s->Channel().NextSpeciality(FlowParameterType::Outflow), FlowSpeciality::None);
}

TEST_F(Flows, TheDrainedStockFollowsTheInversion) {
    auto a = Stock("A"), b = Stock("B", 300, 100);
    auto f = Flow(*a, *b, "R");
    std::vector<std::string> events;
    // The lambda returns the subscription, and s1 to s4 hold it to the end of the test. The event
    // list is captured by reference, so it has to outlive them, which its earlier declaration
    // ensures.
    auto on = [&](FlowNodeModel::PlainEvent& e, const char* name) {
        return e.Subscribe([&events, name] { events.push_back(name); });
    };
    auto s1 = on(f->OutflowStockModelChanged(), "outflow");
    auto s2 = on(f->InflowStockModelChanged(), "inflow");
    auto s3 = on(f->FlowInvertedChanged(), "inverted");
    auto s4 = f->FlowAdapterMemberChanged().Subscribe(
        [&](FlowNodeModel&, FlowAdapterMember m) { events.push_back("adapter " + std::to_string(static_cast<int>(m))); });
    EXPECT_EQ(f->OutflowStockModel(), a.get());
    f->FlowLayer().SetInverted(true);
    EXPECT_EQ(f->OutflowStockModel(), b.get());
    // The tests search the list instead of comparing it whole, because the inversion may raise
    // several events and their order is not fixed here.
    EXPECT_NE(std::find(events.begin(), events.end(), "outflow"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "inflow"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "inverted"), events.end());
    // Cleared so that the comparison below sees nothing but what the priority change raises.
    events.clear();
    // The target end is at stock B, which the inverted flow drains, so the change is reported for
    // the outflow side and just once.
    f->FlowLayer().SetTargetPriority(7);
    // Inverted, the target end is the outflow end.
    EXPECT_EQ(events, std::vector<std::string>{"adapter 5"});
}

// Y grows downwards, so the tangent (0, 5) points Down. The longer component decides: (3, 1) is
// Right in spite of its Y part. A zero tangent or a drag in progress gives None.
TEST(FlowGeometry, DirectionOfTheTangent) {
    struct Row {
        PointD tangent;
        bool dragging, inverted;
        FlowDirection expected;
    };
    const Row rows[] = {
        {{0, 5}, false, false, FlowDirection::Down},  {{0, 5}, false, true, FlowDirection::Up},
        {{0, 0}, false, false, FlowDirection::None},  {{3, 1}, false, false, FlowDirection::Right},
        {{-3, 1}, false, true, FlowDirection::Right}, {{-3, 1}, false, false, FlowDirection::Left},
        {{0, -2}, false, false, FlowDirection::Up},   {{0, 5}, true, false, FlowDirection::None},
    };
    for (const Row& r : rows) {
        // Two steps: the tangent gives a direction first, and inversion then turns it round. The
        // row (-3, 1) with inversion goes from Left to Right.
        EXPECT_EQ(FlowNode::RefineFlowDirection(FlowNode::CalculateFlowDirection(r.tangent, r.dragging), r.inverted),
                  r.expected)
            << r.tangent.X << "," << r.tangent.Y << " " << r.inverted;
    }
}

// The first flag is the gate: without it the mode is 0 whatever the others say. With it, neither
// of the next two flags gives 1, the second flag alone 2, the third alone 3 and both 4. Setting
// the fourth flag as well brings the mode back to 0.
TEST(FlowGeometry, HandleModeOfTheSelection) {
    EXPECT_EQ(FlowNode::ManipulatorMode(true, false, false, false), 1);
    EXPECT_EQ(FlowNode::ManipulatorMode(true, true, true, false), 4);
    EXPECT_EQ(FlowNode::ManipulatorMode(true, true, true, true), 0);
    EXPECT_EQ(FlowNode::ManipulatorMode(true, true, false, false), 2);
    EXPECT_EQ(FlowNode::ManipulatorMode(true, false, true, false), 3);
    EXPECT_EQ(FlowNode::ManipulatorMode(false, true, true, true), 0);
}

// A point that is too near is pushed out to 80 from the other end, on the side where it already
// lies: (70, 100) lands at (20, 100) and (100, 90) at (100, 20). A point exactly on the other end
// has no side and goes to the right.
TEST(FlowGeometry, ACloudKeepsAwayFromTheOtherEndOfAShortPipe) {
    const PointD other{100, 100};
    EXPECT_EQ(FlowNode::KeepAway({100, 100}, other, 10), (PointD{180, 100}));
    EXPECT_EQ(FlowNode::KeepAway({130, 100}, other, 10), (PointD{180, 100}));
    EXPECT_EQ(FlowNode::KeepAway({70, 100}, other, 10), (PointD{20, 100}));
    EXPECT_EQ(FlowNode::KeepAway({100, 90}, other, 10), (PointD{100, 20}));
    // The last argument decides whether the point moves at all: the same point that was moved at
    // 10 stays where it is at 80.
    EXPECT_EQ(FlowNode::KeepAway({100, 90}, other, 80), (PointD{100, 90}));
}

// A new flow runs both ways and has a cap at each end. One way leaves the cap at the end, and
// inversion moves that cap to the start.
TEST_F(Flows, CapsFollowDirectionAndInversion) {
    auto a = Cloud(), b = Cloud(200, 0);
    auto f = Flow(*a, *b);
    EXPECT_TRUE(f->HasStartCap());
    EXPECT_TRUE(f->HasEndCap());
    f->FlowLayer().SetBidirectional(false);
    EXPECT_FALSE(f->HasStartCap());
    EXPECT_TRUE(f->HasEndCap());
    f->FlowLayer().SetInverted(true);
    EXPECT_TRUE(f->HasStartCap());
    EXPECT_FALSE(f->HasEndCap());
}

TEST_F(Flows, EndsAreStocksAndClouds) {
    auto s = Stock("S");
    auto cloud = Cloud();
    auto aux = Auxiliary("A");
    auto f = Flow(*cloud, *s);
    // The answers depend on the kind of the node, not on the end it now occupies: the stock is the
    // target here and may still be a source.
    EXPECT_TRUE(f->CanBeSourceNode(*s));
    EXPECT_TRUE(f->CanBeTargetNode(*cloud));
    EXPECT_FALSE(f->CanBeSourceNode(*aux));
    EXPECT_FALSE(f->CanBeTargetNode(*f));
    // The descriptor tells which kind sits at the end, so a cloud and a stock get different
    // relations.
    EXPECT_EQ(f->GetSourceDescriptor(*cloud), FlowNode::FlowFromBoundary());
    EXPECT_EQ(f->GetTargetDescriptor(*s), FlowNode::FlowToLevel());
    // An unfit node throws instead of giving a null descriptor, so a caller has to ask
    // CanBeSourceNode first.
    EXPECT_THROW(f->GetSourceDescriptor(*aux), Base::InvalidOperationException);
}

// The relation between valve and flow is the one thing that binds them. While it stands each knows
// the other, and the flow takes its parameter name from the rate's label.
TEST_F(Flows, ARateBindsAndUnbindsWithItsRelation) {
    auto a = Cloud(), b = Cloud(200, 0);
    auto f = Flow(*a, *b, "Rate");
    auto* rate = dynamic_cast<RateNodeEntity*>(f->RateNode());
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->FlowNode(), f.get());
    EXPECT_NE(f->RateNamedNode(), nullptr);
    ASSERT_NE(f->ParameterName(), nullptr);
    EXPECT_EQ(f->ParameterName()->ToString(), "Rate");
    EXPECT_EQ(f->RateModel(), rate);
    // Removing this single relation has to clear both directions, and with them the rate's label
    // and the parameter name as seen from the flow. The rate node itself is not deleted.
    rate->RemoveTarget(FlowNode::RateWithFlow(), *f);
    EXPECT_EQ(f->RateNode(), nullptr);
    EXPECT_EQ(f->RateNamedNode(), nullptr);
    EXPECT_EQ(rate->FlowNode(), nullptr);
    EXPECT_EQ(f->ParameterName(), nullptr);
}

TEST_F(Flows, AShortPipeEndedOnItsSourceGetsItsCloudEightyToTheRight) {
    auto s = Stock("S", 100, 100);
    auto f = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
    Add(f);
    f->SetSourceNode(s.get());
    // (130, 120) is the centre of the stock, so the pipe would have no length. The cloud is
    // therefore pushed 80 to the right, which puts its centre at (210, 120).
    f->SkipTargetAt(130, 120, false);
    auto* cloud = dynamic_cast<BoundaryNodeEntity*>(f->TargetNode());
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->Center(), (Geometric::Point{210, 120}));
}

using Levels = SfmNodeTest;

TEST_F(Levels, TheNameLabelGoesAboveTheStock) {
    // The fake measurer looks sizes up by text, so the default label text gets a known size and
    // the position below can be worked out.
    measure.measurer->sizes[NameLabelLayer().DefaultText()] = {40, 15};
    auto s = Make<StockNodeEntity>(StockNodeEntity::Kind());
    s->SetRectangle(100, 100, 60, 40);
    Add(s);
    s->CreateNamedNode();
    auto* label = s->GetNamedNode();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Size(), (Geometric::Size{40, 15}));
    // The label is centred over the stock: the middle is 100 + 30 = 130, less half the label's
    // width of 40 gives 110. Its lower edge is at 79 + 15 = 94, which leaves a gap of 6 above the
    // stock.
    EXPECT_EQ(label->Location(), (Geometric::Point{110, 79}));
}

TEST_F(Levels, DropsOntoACloud) {
    auto s = Stock("S");
    auto startCloud = Cloud(0, 0);
    Flow(*startCloud, *s, "In");
    // The cloud at the start of a flow that ends here is refused.
    EXPECT_FALSE(s->Connect(*startCloud));
    // A refused cloud must not be remembered, or a later drop would act on it.
    EXPECT_EQ(s->DetectedBoundary(), nullptr);

    auto other = Stock("T", 300, 100);
    auto free = Cloud(0, 200);
    auto f = Flow(*free, *other, "Out");
    // The flow at this cloud ends at another stock, so taking the cloud over would not join a flow
    // to the same stock at both ends.
    EXPECT_TRUE(s->Connect(*free));
    EXPECT_EQ(s->DetectedBoundary(), free.get());
    s->ReplaceDetectedBoundary();
    // The flow started at the cloud, so it now starts at the stock and is filed there as an
    // outflow.
    EXPECT_EQ(f->SourceNode(), s.get());
    EXPECT_EQ(Names(s->Channel().Outflows()), std::vector<std::string>{"Out"});

    // A burdened cloud stays as it is.
    auto burdened = Cloud(0, 300);
    auto g = Flow(*burdened, *other, "Extra");
    auto aux = Auxiliary("A");
    // An association that has nothing to do with flows is enough to burden the cloud.
    burdened->AddTarget(Graphs::RelationDescriptor::NewManyToOne(Graphs::RelationType::Association, "Test.Burden"),
                        *aux);
    EXPECT_FALSE(s->Connect(*burdened));
    // Called directly, without the check that Connect makes, and still the burdened cloud keeps
    // its flow.
    LevelNode::ReplaceBoundary(*s, *burdened);
    EXPECT_EQ(g->SourceNode(), burdened.get());
}

// Plays the phases of a drag by hand. The cloud is found during the drag, and its flows move over
// on the commit.
TEST_F(Levels, ADragCommittedOverACloudTakesItsFlows) {
    auto s = Stock("S");
    auto other = Stock("T", 300, 100);
    auto cloud = Cloud(0, 200);
    auto f = Flow(*other, *cloud, "Out");
    int closed = 0;
    auto sub = s->ConnectionClosed().Subscribe([&](Connecting::IConnecting&) { ++closed; });
    // The cast to a reference throws if the component cannot be moved, so the test ends here
    // instead of going on with a null.
    auto& mover = dynamic_cast<Geometric::IMovable&>(s->GeometricComponent()).Mover();
    mover.SetPhase(Geometric::MovingPhase::Init());
    ASSERT_TRUE(s->Connect(*cloud));
    // Leaving the node announces the end but keeps the cloud for the drop.
    s->NodeMouseLeave();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(s->DetectedBoundary(), cloud.get());
    mover.SetPhase(Geometric::MovingPhase::Prepare());
    mover.SetPhase(Geometric::MovingPhase::Update());
    mover.SetPhase(Geometric::MovingPhase::Commit());
    // The commit announces the end once more, so a listener hears it twice in one drag and has to
    // cope with that.
    EXPECT_EQ(closed, 2);
    // The flow ended at the cloud, so its target end moves to the stock. It becomes an inflow
    // there, although its rate is named Out.
    EXPECT_EQ(f->TargetNode(), s.get());
    EXPECT_EQ(s->DetectedBoundary(), nullptr);
    EXPECT_EQ(Names(s->Channel().Inflows()), std::vector<std::string>{"Out"});
    // Puts the mover back at rest before the test ends.
    mover.SetPhase(Geometric::MovingPhase::Zero());
}

TEST_F(Levels, ADeletedStockLeavesOneCloudForItsSurvivingFlows) {
    auto s = Stock("S", 100, 100);
    auto a = Cloud(0, 0), b = Cloud(300, 0), c = Cloud(300, 300);
    auto f1 = Flow(*a, *s, "F1");
    auto f2 = Flow(*s, *b, "F2");
    auto f3 = Flow(*s, *c, "F3");
    // Three clouds so far. Counting them shows later that one cloud was added for the three flows,
    // and not one for each.
    const int cloudsBefore = CountOf(SfmKinds::Boundary);
    // The predicate names the stock alone as a node to be deleted, so the flows count as survivors
    // whose open ends need a new node.
    Graphs::DeletingManager::Delete(*graph, {s.get()}, [&](const Graphs::Node& n) { return &n == s.get(); }, false);
    EXPECT_EQ(s->GraphOrNull(), nullptr);
    auto* left = dynamic_cast<BoundaryNodeEntity*>(f1->TargetNode());
    ASSERT_NE(left, nullptr);
    // Compared by address: the end of F1 and the starts of F2 and F3 share the same cloud.
    EXPECT_EQ(f2->SourceNode(), left);
    EXPECT_EQ(f3->SourceNode(), left);
    EXPECT_EQ(left->GraphOrNull(), graph.get());
    // The cloud is centred where the stock was: (100 + 30, 100 + 20).
    EXPECT_EQ(left->Center(), (Geometric::Point{130, 120}));
    EXPECT_EQ(CountOf(SfmKinds::Boundary), cloudsBefore + 1);
}

TEST_F(Levels, APrototypeStockOrAStockWithoutFlowsAddsNoOperation) {
    LevelDeletingTracer tracer;
    auto lonely = Stock("S");
    Graphs::DeletingContext context(*graph, false);
    // There is no flow with an open end to look after, so the tracer declines and adds nothing.
    EXPECT_FALSE(tracer.Delete(context, [](const Graphs::Node&) { return true; }, *lonely));
    auto cloud = Cloud();
    // A node that is not a stock is declined as well, so the tracer can be offered nodes of other
    // kinds.
    EXPECT_FALSE(tracer.Delete(context, [](const Graphs::Node&) { return true; }, *cloud));
    // A stock being placed, with a flow drawn to it.
    auto placed = Make<StockNodeEntity>(StockNodeEntity::Kind());
    auto drawn = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
    auto start = Make<BoundaryNodeEntity>(BoundaryNodeEntity::Kind());
    // These go into the prototypes and not into the nodes of the graph, which is the state of
    // things still being drawn.
    graph->Prototypes().AddRange({placed, drawn, start});
    drawn->SetSourceNode(start.get());
    drawn->SetTargetNode(placed.get());
    ASSERT_TRUE(placed->IsPrototype());
    // The predicate says that the flow survives, which for a placed stock would call for a cloud.
    // The prototype state alone makes the tracer decline.
    EXPECT_FALSE(tracer.Delete(context, [](const Graphs::Node&) { return false; }, *placed));
    EXPECT_TRUE(context.AppendedOperations().empty());
}

using Links = SfmNodeTest;

TEST_F(Links, SourcesTargetsAndOneLinkPerDirection) {
    auto s = Stock("S");
    auto a = Auxiliary("A");
    auto cloud = Cloud();
    auto f = Flow(*cloud, *s, "R");
    // This node and the name below are never put on the graph, so the answers about them rest on
    // the nodes themselves.
    auto reflection = Make<ReflectionNodeEntity>(ReflectionNodeEntity::Kind());
    auto name = Make<NameNodeEntity>(NameNodeEntity::Kind());
    auto link = Link(*a, *s);
    EXPECT_TRUE(link->CanBeSourceNode(*s));
    // The rate can be a source while the flow it belongs to cannot, so a link has to start at the
    // valve and not at the pipe.
    EXPECT_TRUE(link->CanBeSourceNode(*f->RateNode()));
    EXPECT_TRUE(link->CanBeSourceNode(*reflection));
    EXPECT_FALSE(link->CanBeSourceNode(*cloud));
    EXPECT_FALSE(link->CanBeSourceNode(*name));
    EXPECT_FALSE(link->CanBeSourceNode(*f));
    // A reflection can be read from but not linked into: it was accepted as a source above and is
    // refused as a target.
    EXPECT_FALSE(link->CanBeTargetNode(*reflection));
    EXPECT_TRUE(link->CanBeTargetNode(*a));

    auto second = Make<LinkNodeEntity>(LinkNodeEntity::Kind());
    Add(second);
    // The first link already runs from A to S, so a second one that way is refused, while the
    // opposite way is free. The first link does not count against itself, as the last check shows.
    EXPECT_FALSE(second->CanConnect(*a, *s));
    EXPECT_TRUE(second->CanConnect(*s, *a));
    EXPECT_TRUE(link->CanConnect(*a, *s));
}

// Every new link is straight, into the valve of its own pipe as anywhere
// else: the user bends it by dragging.  It is saved straight (no bend is
// written) and reads back straight.
TEST_F(Links, ANewLinkIsStraightIntoItsValveAndElsewhere) {
    auto s = Stock("S", 200, 100);
    auto a = Auxiliary("A", 200, 300);
    auto cloud = Cloud(0, 100);
    auto f = Flow(*cloud, *s, "R");
    auto* valve = f->RateNode();
    ASSERT_NE(valve, nullptr);
    // Takes a link through the steps of being drawn: it starts as a prototype, gets both ends and
    // then becomes an ordinary link. The fixture's Link adds the node directly instead, so that
    // way is checked once more after the loop.
    const auto placed = [&](Graphs::Node& from, Graphs::Node& to) {
        auto link = Make<LinkNodeEntity>(LinkNodeEntity::Kind());
        graph->Prototypes().AddRange({link});
        link->SetSourceNode(&from);
        link->SetTargetNode(&to);
        link->SetIsPrototype(false);
        return link;
    };
    const Utils::PointD straight = Diagrams::Layers::CurveLayer::DefaultAlpha();
    // Pins the default itself, so the comparisons below cannot pass with a default that is bent.
    ASSERT_EQ(straight, (Utils::PointD{0.5, 0}));
    struct Case {
        const char* what;
        Graphs::Node* from;
        Graphs::Node* to;
    };
    for (const Case& c : {Case{"stock to its valve", s.get(), valve}, Case{"valve to its stock", valve, s.get()},
                          Case{"auxiliary to the valve", a.get(), valve}, Case{"auxiliary to the stock", a.get(), s.get()}}) {
        // Adds the case to each failure message inside the loop, where the line alone would not
        // tell which pair went wrong.
        SCOPED_TRACE(c.what);
        const auto link = placed(*c.from, *c.to);
        EXPECT_EQ(link->CurveLayer().Alpha(), straight);
        std::string xml;
        {
            auto writer = Xml::XmlWriter::ToBuffer(xml);
            link->CurveLayer().WriteContents(writer);
            writer.Close();
        }
        // A bend equal to the default is left out of the XML, which is why a reader falls back to
        // the straight line.
        EXPECT_EQ(xml.find("alpha"), std::string::npos) << xml;
    }
    EXPECT_EQ(Link(*s, *a)->CurveLayer().Alpha(), straight);
}

TEST_F(Links, ANewLinkGetsItsPolarityOnce) {
    auto a = Auxiliary("A"), b = Auxiliary("B", 200, 0);
    auto link = Link(*a, *b);
    EXPECT_EQ(link->PolarityNode(), nullptr);
    // The polarity is not made together with the link but when the graph is normalized. That can
    // happen repeatedly, so a second run has to find the first polarity and keep it.
    link->TriggerNormalizing(Graphs::EventArgs::Empty());
    auto* polarity = link->PolarityNode();
    ASSERT_NE(polarity, nullptr);
    EXPECT_TRUE(SfmKinds::Is(polarity, SfmKinds::Polarity));
    link->TriggerNormalizing(Graphs::EventArgs::Empty());
    EXPECT_EQ(link->PolarityNode(), polarity);
    // The pointer comparison above would miss an extra node left on the graph; the count does not.
    EXPECT_EQ(CountOf(SfmKinds::Polarity), 1);
}

using References = SfmNodeTest;

// A new reference keeps the label it was given when it enters the solution;
// the general reference rewrites it from the path.  A copy of a passive
// reference (outside a modelling graph) is refreshed again.
TEST_F(References, ANewReferenceKeepsItsLabelWhenItEntersTheSolution) {
    auto tank = Stock("Tank");
    // Made outside the graph, so the path and the label can be set before there is a variable to
    // bind to.
    auto ref = Make<ReferenceNodeEntity>(ReferenceNodeEntity::Kind());
    EXPECT_TRUE(ref->IsTextInitialized());
    // A nickname made while the path was another's.
    ref->AssignPath(Names::NamePath::FromName(Names::Name::FromText("Pump")));
    ref->LabelLayer().SetText("Pump (mine)");
    ref->GetActiveExpression();
    // The path now leads to Tank while the label still speaks of Pump, so a label rewritten from
    // the path would show in the last comparison.
    ref->AssignPath(Names::NamePath::FromName(Names::Name::FromText("Tank")));
    Add(ref);
    ref->TriggerSolutionEnter(Graphs::EventArgs::Empty());
    ASSERT_TRUE(ref->IsBound());
    // The reference binds to the name label, which is the named object, and not to the stock node.
    EXPECT_EQ(ref->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank->GetNamedNode()));
    EXPECT_EQ(ref->LabelLayer().Text(), "Pump (mine)");

    auto plain = std::make_shared<Graphs::Graph>("plain");
    auto passive = Make<ReferenceNodeEntity>(ReferenceNodeEntity::Kind());
    plain->Nodes().AddRange({passive});
    ASSERT_TRUE(passive->IsPassive());
    auto copy = Make<ReferenceNodeEntity>(ReferenceNodeEntity::Kind());
    // The copy takes over the passive state of its source, so its label counts as not yet set. The
    // copy of the bound reference below keeps its label as it is.
    copy->UnsafeCopyContents(*passive);
    EXPECT_FALSE(copy->IsTextInitialized());
    auto again = Make<ReferenceNodeEntity>(ReferenceNodeEntity::Kind());
    again->UnsafeCopyContents(*ref);
    EXPECT_TRUE(again->IsTextInitialized());
}

// A reference made for a stock, a rate or an auxiliary gets a reflection
// that looks like the variable's picture, drawn dotted, and sits centred at
// the point; the stock's type is no part of that look.
TEST_F(References, AReferenceToEveryKindOfVariableTakesItsLook) {
    auto tank = Stock("Tank", 100, 100);
    tank->SetDescription("the water");
    // The flow supplies the rate, and it is the valve and not the pipe that the case below
    // compares with.
    auto pump = Flow(*Cloud(), *tank, "Pump");
    auto level = Auxiliary("Level", 300, 40);
    const struct {
        const char* name;
        Graphs::Node* picture;
        Diagrams::Layers::ShapeType shape;
    } cases[] = {
        {"Tank", tank.get(), Diagrams::Layers::ShapeType::Rectangle},
        {"Pump", dynamic_cast<Graphs::Node*>(pump->RateNode()), Diagrams::Layers::ShapeType::Ellipsis},
        {"Level", level.get(), Diagrams::Layers::ShapeType::Ellipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Names::NameReference chosen(graph.get());
        chosen.SetPath(Names::NamePath::FromName(Names::Name::FromText(c.name)));
        // The path must have found its variable, as a reference without a target has no picture to
        // copy.
        ASSERT_NE(chosen.Target(), nullptr);
        std::shared_ptr<Diagrams::Nodes::ReflectionNode> made;
        // If the creator throws, the failure is recorded, made stays null and the loop goes on to
        // the next kind of variable.
        EXPECT_NO_THROW(made = Diagrams::Nodes::ReferenceNodeCreator::Create(
                            *graph, chosen, {400, 300}, ReferenceNodeEntity::Kind(), ReflectionNodeEntity::Kind()));
        // Cleared before the early continue below, so the reference lets go of its target on both
        // ways out of this pass.
        chosen.SetPath(nullptr);
        if (made == nullptr) continue;
        auto* reflection = dynamic_cast<ReflectionNodeEntity*>(made.get());
        ASSERT_NE(reflection, nullptr);
        const auto* picture = dynamic_cast<const Diagrams::Nodes::RectangleNode*>(c.picture);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(reflection->ShapeLayer().ShapeType(), c.shape);
        EXPECT_EQ(reflection->ShapeLayer().BorderStyle(), Diagrams::Primitives::DashStyleModule::Dot());
        // The size is compared with the picture itself and not with fixed numbers, so a change of
        // a kind's default size does not break the test.
        EXPECT_EQ(reflection->Width(), picture->Width());
        EXPECT_EQ(reflection->Height(), picture->Height());
        EXPECT_EQ(reflection->Center(), (Diagrams::Geometric::Point{400, 300}));
        ASSERT_NE(reflection->GetReferenceNode(), nullptr);
        // The reflection hangs on a reference node of its own, whose path has to lead back to the
        // chosen variable.
        EXPECT_EQ(Names::NamePath::ToString(reflection->GetReferenceNode()->CurrentPath().get()), c.name);
    }
}

TEST_F(Flows, APictureOfTheUsersOwnKeepsTheStockTypeAndNoPictureMakesAReservoir) {
    auto s = Stock("S");
    // The three bytes need not form a real picture: the test compares the pointer and draws
    // nothing.
    auto own = std::make_shared<const Environments::Image>(std::vector<std::uint8_t>{1, 2, 3});
    s->ImageLayer().SetImage(own);
    // Setting a type leaves a picture of the user's own in place, so the two can differ from each
    // other.
    s->StockLayer().SetStockType(StockType::Queue);
    EXPECT_EQ(s->ImageLayer().Image(), own);
    EXPECT_EQ(s->StockType(), StockType::Queue);
    // Taking the picture away resets the type as well: the Queue set above is lost and the stock
    // is a reservoir.
    s->ImageLayer().SetImage(nullptr);
    EXPECT_EQ(s->StockType(), StockType::Reservoir);
}

using StockTasks = SfmNodeTest;

// Follows the steps of a compilation in their order: clear the changed flag, mark failure or
// success, set the error if there is one, then validate. The stock keeps its error from one
// compilation to the next.
TEST_F(StockTasks, TheModelErrorIsTheTaskTextAndARepeatedFailureKeepsIt) {
    auto s = Stock("S");
    // Taken before the first failure, to prove at the end that a success brings back exactly this
    // text.
    const std::string general = s->GetUndefinedTaskText();
    // A compilation fails with error 5.
    s->ClearModelErrorChanged();
    s->MarkCompilationFailed(true);
    s->SetModelError(StockModelError::UnderdefinedFlow);
    s->ValidateModelError();
    EXPECT_EQ(s->GetUndefinedTaskText(), "One of the outflows is underdefined");
    // The same failure again: the flag stays clear, the code and text stay.
    s->ClearModelErrorChanged();
    s->MarkCompilationFailed(true);
    s->SetModelError(StockModelError::UnderdefinedFlow);
    // Setting the code that is already there is no change. ValidateModelError must not take the
    // clear flag as a sign that the error is gone, since the compilation has failed again.
    EXPECT_FALSE(s->IsModelErrorChanged());
    s->ValidateModelError();
    EXPECT_EQ(s->ModelError(), StockModelError::UnderdefinedFlow);
    // A success clears it.
    s->ClearModelErrorChanged();
    s->MarkCompilationFailed(false);
    // No error was set since the flag was cleared and the compilation succeeded; together these
    // reset the code to None.
    s->ValidateModelError();
    EXPECT_EQ(s->ModelError(), StockModelError::None);
    EXPECT_EQ(s->GetUndefinedTaskText(), general);
}

TEST_F(StockTasks, AnOutflowWithoutSpecialityIsNotDefinedProperly) {
    auto s = Stock("S");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto f = Flow(*s, *Cloud(), "Extra");
    auto* rate = dynamic_cast<RateNodeEntity*>(f->RateNode());
    ASSERT_NE(rate, nullptr);
    // The first outflow of a conveyor gets a speciality by itself, so the rate starts out well
    // defined.
    EXPECT_FALSE(rate->IsUndefinedOutflow());
    // None on a conveyor's outflow is the undefined case. It changes the task text and the alias
    // of the expression together.
    f->SourceParameter()->SetParameterSpeciality(FlowSpeciality::None);
    EXPECT_TRUE(rate->IsUndefinedOutflow());
    EXPECT_EQ(rate->GetUndefinedTaskText(), "The outflow is not defined properly");
    EXPECT_EQ(rate->ExpressionAlias(), "unknown_parameter");
    f->SourceParameter()->SetParameterSpeciality(FlowSpeciality::Overflow);
    // The alias follows the speciality at once, here to the left side of an overflow.
    EXPECT_EQ(rate->ExpressionAlias(), "capacity");
}

using ModelTexts = SfmNodeTest;

TEST_F(ModelTexts, Rates) {
    auto demand = Stock("Stock");
    auto f = Flow(*Cloud(), *demand, "Inflow_Rate");
    f->FlowLayer().SetBidirectional(false);
    auto* rate = dynamic_cast<RateNodeEntity*>(f->RateNode());
    rate->SetExpression("Demand - Stock");
    EXPECT_EQ(Text(*rate), "Inflow_Rate = max (0, Demand - Stock);\r\n");
    // The XML keeps the expression as it was typed and states the direction in an element of its
    // own. The clip with max belongs to the text form.
    EXPECT_EQ(Xml(*rate),
              "<rate text-id=\"Inflow_Rate\"><direction>uniflow</direction><value>Demand - Stock</value></rate>");
    f->FlowLayer().SetBidirectional(true);
    EXPECT_EQ(Text(*rate), "Inflow_Rate = Demand - Stock;\r\n");

    auto warehouse = Stock("Warehouse", 300, 100);
    warehouse->StockLayer().SetStockType(StockType::Conveyer);
    auto shipping = Flow(*warehouse, *Cloud(), "Shipping");
    shipping->FlowLayer().SetBidirectional(false);
    auto* valve = dynamic_cast<RateNodeEntity*>(shipping->RateNode());
    valve->SetExpression("5");
    // The rate drains a conveyor, so the text is a block and the expression 5 stands on the right
    // of transit_time. The one-way setting shows as ">= 0" and not as a clip.
    EXPECT_EQ(Text(*valve), "outflow Shipping >= 0 from Warehouse {\r\n  transit_time = 5;\r\n}\r\n");
    EXPECT_EQ(Xml(*valve),
              "<outflow text-id=\"Shipping\"><direction>uniflow</direction><stock>Warehouse</stock>"
              "<transit-time><value>5</value></transit-time></outflow>");
}

TEST_F(ModelTexts, StocksAndAuxiliaries) {
    auto population = Stock("Population");
    population->SetExpression("100");
    population->SetDescription("People");
    auto cloud = Cloud();
    Flow(*cloud, *population, "Birth");
    Flow(*population, *cloud, "Death");
    // Outflows are subtracted from inflows, which gives Birth - Death, and the expression 100
    // comes last. The description is put before the line and is indented by two spaces for a
    // stock.
    EXPECT_EQ(Text(*population), "  /* People */\r\nPopulation = integ (Birth - Death, 100);\r\n");

    auto pipeline = Stock("Pipeline", 300, 100);
    pipeline->StockLayer().SetStockType(StockType::Conveyer);
    pipeline->SetExpression("0");
    Flow(*cloud, *pipeline, "Entering");
    auto spill = Flow(*pipeline, *cloud, "Spill");
    // The outflow loses its speciality, so its line begins with unknownflow and its XML element is
    // unknown-flow.
    spill->SourceParameter()->SetParameterSpeciality(FlowSpeciality::None);
    // The text has an empty line after the heading, which the lines of the model tree do not have.
    EXPECT_EQ(Text(*pipeline),
              "conveyor Pipeline {\r\n\r\n  inflow of Entering;\r\n  unknownflow of Spill;\r\n  init = 0;\r\n}\r\n");
    EXPECT_EQ(Xml(*pipeline),
              "<conveyor text-id=\"Pipeline\"><init-value>0</init-value><inflows><inflow>Entering</inflow></inflows>"
              "<outflows><unknown-flow>Spill</unknown-flow></outflows></conveyor>");

    auto growth = Auxiliary("Growth_Rate");
    growth->SetExpression("Population * 0.05");
    growth->SetDescription("Yearly");
    // An auxiliary's description starts at the margin, unlike that of the stock above.
    EXPECT_EQ(Text(*growth), "/* Yearly */\r\nGrowth_Rate = Population * 0.05;\r\n");
    EXPECT_EQ(Xml(*growth),
              "<auxiliary text-id=\"Growth_Rate\"><description>Yearly</description>"
              "<value>Population * 0.05</value></auxiliary>");
    auto empty = Auxiliary("Empty", 50, 50);
    // A variable without an expression still gets a full line, with a question mark as its value.
    EXPECT_EQ(Text(*empty), "Empty = ?;\r\n");
}

// The diagram's model text from the real texts of a stock, its flows'
// rates and an auxiliary, each of which ends with its own line break: one
// empty line before each variable and one before the closing line.
TEST_F(ModelTexts, TheDiagramsTextHasOneEmptyLineBeforeEachVariable) {
    // The space in the name becomes an underscore in the text, in the heading and in the closing
    // comment alike.
    graph->SetName(Names::Name::FromText("Diagram 1"));
    auto tank = Stock("Tank");
    tank->SetExpression("10");
    auto cloud = Cloud();
    // The flow's own pointer is dropped here, so the valve stays usable because the graph holds
    // the nodes.
    auto* fill = dynamic_cast<RateNodeEntity*>(Flow(*cloud, *tank, "Fill")->RateNode());
    fill->SetExpression("2");
    auto level = Auxiliary("Level");
    level->SetExpression("Tank / 2");
    std::string text;
    Graphs::GraphWriter::WriteModel(text, *graph);
    // The variables come out as Fill, Level, Tank, although Tank was made first: the text does not
    // follow the order of creation.
    EXPECT_EQ(text,
              "module Diagram_1 {\r\n\r\nFill = 2;\r\n\r\nLevel = Tank / 2;\r\n\r\nTank = integ (Fill, 10);\r\n"
              "\r\n}  // Diagram_1\r\n");
}

TEST_F(ModelTexts, ADiagramReadBackKeepsItsStocksFlowsAndModel) {
    auto s = Stock("Level");
    s->SetExpression("5");
    s->StockLayer().SetStockType(StockType::Conveyer);
    auto cloud = Cloud();
    Flow(*cloud, *s, "Fill");
    std::string xml;
    {
        auto writer = Xml::XmlWriter::ToBuffer(xml);
        Graphs::GraphWriter::Write(writer, *graph);
        writer.Close();
    }
    // A second graph, so nothing that is read can come from nodes of the first one.
    auto copy = std::make_shared<NT::TestModelGraph>("g");
    auto stream = Diagrams::XmlStream::FromString(xml);
    Diagrams::XmlReaderModule::Run(stream, Graphs::GraphReader::load(*copy));
    StockNodeEntity* read = nullptr;
    // Takes the last stock found, which is enough as the diagram has a single one. The pointer is
    // valid as long as copy lives.
    for (Graphs::Node* n : copy->Nodes().ToVector())
        if (auto* stock = dynamic_cast<StockNodeEntity*>(n)) read = stock;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StockType(), StockType::Conveyer);
    EXPECT_EQ(read->Expression(), "5");
    // Reading has to file the flow at the stock again, with its rate's name, just as drawing it
    // does.
    EXPECT_EQ(Names(read->Channel().Inflows()), std::vector<std::string>{"Fill"});
    std::string text;
    Graphs::GraphWriter::WriteModel(text, *copy);
    // Searched for and not compared whole, because the module's heading and the other variables
    // stand around the section.
    EXPECT_NE(text.find("conveyor Level {\r\n\r\n  inflow of Fill;\r\n  init = 5;\r\n}"), std::string::npos) << text;
}

TEST_F(ModelTexts, TheNameLabelStandsForItsVariable) {
    auto s = Stock("S");
    auto* label = dynamic_cast<NameNodeEntity*>(s->GetNamedNode());
    ASSERT_NE(label, nullptr);
    // Compared by address: the label leads to the stock itself as the variable's model.
    EXPECT_EQ(label->GetVariableModel(), s.get());
    auto lonely = Make<NameNodeEntity>(NameNodeEntity::Kind());
    // A label that names nothing gives null, so a caller has to check before using the model.
    EXPECT_EQ(lonely->GetVariableModel(), nullptr);
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
