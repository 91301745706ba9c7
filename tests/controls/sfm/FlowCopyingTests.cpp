// Copying flows without their stocks: the copy gets a cloud at each end
// whose stock stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "basis/base/Errors.h"
#include "controls/sfm/FlowCopyingTracer.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

using Graphs::Node;
using Graphs::NodePtr;
using Graphs::Relation;

// The tracer goes in front of the process-wide list once; the tests do not
// rely on what else is in the list.
void PrependFlowCopying() {
    // A static local is initialised once per process, while the fixture is constructed anew for
    // each test. Without it every test would put one more tracer into the shared list.
    static const bool done = [] {
        Graphs::CopyingManager::PrependTracer(std::make_shared<FlowCopyingTracer>());
        return true;
    }();
    (void)done;
}

// A context that keeps what a tracer asks of it.
struct RecordingContext : Graphs::ICopyingContext {
    // Nothing is applied here; the tests read the lists or run the recorded operations by hand.
    std::vector<Relation> ignored;
    std::vector<std::shared_ptr<Graphs::ICopyingOperation>> prepended, appended;
    void Ignore(const Relation& r) override { ignored.push_back(r); }
    void Prepend(std::shared_ptr<Graphs::ICopyingOperation> op) override { prepended.push_back(std::move(op)); }
    void Append(std::shared_ptr<Graphs::ICopyingOperation> op) override { appended.push_back(std::move(op)); }
};

struct FlowCopying : SfmNodeTest {
    FlowCopying() {
        PrependFlowCopying();
        a = Stock("a", 100, 100);
        b = Stock("b", 300, 140);
        // The stocks differ in place and size, so a cloud put at the wrong stock, or at a corner
        // instead of the centre, shows up in the comparison.
        a->SetRectangle(100, 100, 60, 40);
        b->SetRectangle(300, 140, 40, 30);
    }
    // Copies the nodes through the copying manager.
    std::pair<std::vector<NodePtr>, std::vector<Relation>> CopyOf(std::vector<Node*> nodes) {
        // The chosen nodes also answer the question whether a given node is part of the copy, so a
        // stock that is not listed counts as staying behind.
        return Graphs::CopyingManager::Copy(*graph, nodes, [nodes](const Node& n) {
            return std::find(nodes.begin(), nodes.end(), &n) != nodes.end();
        });
    }
    // The pointers are borrowed from the nodes passed in and are valid only as long as something
    // keeps those nodes alive.
    static std::vector<BoundaryNodeEntity*> Clouds(const std::vector<NodePtr>& nodes) {
        std::vector<BoundaryNodeEntity*> clouds;
        for (const auto& n : nodes)
            if (auto* c = dynamic_cast<BoundaryNodeEntity*>(n.get())) clouds.push_back(c);
        return clouds;
    }
    static FlowNodeEntity* FlowIn(const std::vector<NodePtr>& nodes) {
        for (const auto& n : nodes)
            if (auto* f = dynamic_cast<FlowNodeEntity*>(n.get())) return f;
        return nullptr;
    }
    // Returns the first relation of the kind, or null. The pointer leads into the vector, so it
    // must not be used after relations are added or removed.
    static const Relation* Find(const std::vector<Relation>& relations, const Graphs::RelationDescriptor& d) {
        for (const auto& r : relations)
            if (r.Descriptor == d) return &r;
        return nullptr;
    }
    // A node at left 100 and top 100, 60 wide and 40 high, gives (130, 120).
    static Geometric::Point CentreOf(const Nodes::RectangleNode& n) {
        return {n.Left() + n.Width() / 2, n.Top() + n.Height() / 2};
    }
    std::shared_ptr<StockNodeEntity> a, b;
};

TEST_F(FlowCopying, AFlowAloneGetsACloudAtEachStocksCentreAndKeepsItsRate) {
    auto flow = Flow(*a, *b, "r");
    // Only the flow is asked for; its rate is expected to come along without being listed.
    auto [nodes, relations] = CopyOf({flow.get()});
    FlowNodeEntity* copy = FlowIn(nodes);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, flow.get());
    auto clouds = Clouds(nodes);
    ASSERT_EQ(clouds.size(), 2u);
    const Relation* from = Find(relations, FlowNode::FlowFromBoundary());
    const Relation* to = Find(relations, FlowNode::FlowToBoundary());
    ASSERT_TRUE(from && to);
    // In the relations to its ends the flow is the source and the cloud the target.
    EXPECT_EQ(from->Source, copy);
    EXPECT_EQ(to->Source, copy);
    auto* fromCloud = dynamic_cast<BoundaryNodeEntity*>(from->Target);
    auto* toCloud = dynamic_cast<BoundaryNodeEntity*>(to->Target);
    ASSERT_TRUE(fromCloud && toCloud);
    EXPECT_EQ(CentreOf(*fromCloud), CentreOf(*a));
    EXPECT_EQ(CentreOf(*toCloud), CentreOf(*b));
    // The cloud has a width of its own and takes just the centre from the stock, which is 60 wide.
    EXPECT_EQ(fromCloud->Width(), 25);
    // No level relation and no stock in the copy; the rate came along.
    EXPECT_EQ(Find(relations, FlowNode::FlowFromLevel()), nullptr);
    EXPECT_EQ(Find(relations, FlowNode::FlowToLevel()), nullptr);
    for (const auto& n : nodes) EXPECT_EQ(dynamic_cast<StockNodeEntity*>(n.get()), nullptr);
    const Relation* rate = Find(relations, FlowNode::RateWithFlow());
    ASSERT_NE(rate, nullptr);
    // Here the direction is the other way round: the rate is the source and the flow the target.
    EXPECT_EQ(rate->Target, copy);
    EXPECT_NE(dynamic_cast<RateNodeEntity*>(rate->Source), nullptr);
}

TEST_F(FlowCopying, OnlyEndsWhoseStockStaysBehindAreSubstituted) {
    auto flow = Flow(*a, *b, "r");
    {
        // Both stocks along: the general tracers copy everything.
        auto [nodes, relations] = CopyOf({flow.get(), a.get(), b.get()});
        EXPECT_TRUE(Clouds(nodes).empty());
        ASSERT_NE(Find(relations, FlowNode::FlowFromLevel()), nullptr);
        ASSERT_NE(Find(relations, FlowNode::FlowToLevel()), nullptr);
        RecordingContext context;
        // The predicate says that every node is copied, so the tracer has no end to replace and
        // must ask nothing of the context.
        FlowCopyingTracer().Copy(context, [](const Node&) { return true; }, *flow);
        EXPECT_TRUE(context.prepended.empty() && context.appended.empty() && context.ignored.empty());
    }
    // The source stock along: only the target becomes a cloud.
    auto [nodes, relations] = CopyOf({flow.get(), a.get()});
    FlowNodeEntity* copy = FlowIn(nodes);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Clouds(nodes).size(), 1u);
    const Relation* level = Find(relations, FlowNode::FlowFromLevel());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Source, copy);
    // The relation must lead to the copy of the stock; a target of a itself would tie the new flow
    // to the old diagram.
    EXPECT_NE(level->Target, a.get());
    EXPECT_EQ(Find(relations, FlowNode::FlowFromBoundary()), nullptr);
    const Relation* to = Find(relations, FlowNode::FlowToBoundary());
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(CentreOf(dynamic_cast<BoundaryNodeEntity&>(*to->Target)), CentreOf(*b));
}

TEST_F(FlowCopying, AFlowBetweenCloudsIsLeftToTheGeneralTracers) {
    auto flow = Flow(*Cloud(0, 0), *Cloud(200, 0));
    RecordingContext context;
    // The predicate says that nothing else is copied, yet the tracer asks for nothing: an end that
    // is already a cloud needs no substitute.
    EXPECT_TRUE(FlowCopyingTracer().Copy(context, [](const Node&) { return false; }, *flow));
    EXPECT_TRUE(context.prepended.empty() && context.appended.empty() && context.ignored.empty());
}

TEST_F(FlowCopying, TheOperationsMapTheFlowOnceAndDropCloudsOfStocksCopiedAfterAll) {
    auto flow = Flow(*a, *b, "r");
    Node* rate = flow->RateNode();
    RecordingContext context;
    FlowCopyingTracer().Copy(context, [](const Node&) { return false; }, *flow);
    // Both stocks stay behind, but the flow gets one operation to run before the others and one to
    // run after them; each deals with both ends.
    ASSERT_EQ(context.prepended.size(), 1u);
    ASSERT_EQ(context.appended.size(), 1u);
    EXPECT_EQ(context.ignored.size(), 2u);

    // Without the rate copied first, the copy gets no rate relation.
    {
        Graphs::NodeCopies copies;
        std::vector<Relation> relations;
        context.prepended[0]->Apply(copies, relations);
        EXPECT_EQ(Find(relations, FlowNode::RateWithFlow()), nullptr);
        EXPECT_EQ(relations.size(), 2u);  // the two clouds
        // The copy of the flow and its two clouds.
        EXPECT_EQ(copies.Values().size(), 3u);
        // A flow is mapped once.
        EXPECT_THROW(context.prepended[0]->Apply(copies, relations), Base::InvalidOperationException);
    }
    // With the rate copied first it follows; the target stock copied later
    // takes its cloud away again.
    Graphs::NodeCopies copies;
    // Fresh containers let the same operation run again: the rule that a flow is mapped once holds
    // for a set of copies, not for the operation.
    std::vector<Relation> relations;
    NodePtr rateCopy = rate->Factory().Copy(*rate);
    // The rate must be in the copies before the operation runs, since that is where it looks for
    // the rate to relate to the new flow.
    copies.Add(*rate, rateCopy);
    context.prepended[0]->Apply(copies, relations);
    const Relation* kept = Find(relations, FlowNode::RateWithFlow());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Source, rateCopy.get());
    EXPECT_EQ(kept->Target, copies.CopyOf(*flow));
    // Stands for a stock that another operation copied after the clouds were made. The appended
    // operation finds b among the copies and removes its cloud together with the relation.
    copies.Add(*b, b->Factory().Copy(*b));
    context.appended[0]->Apply(copies, relations);
    EXPECT_EQ(Find(relations, FlowNode::FlowToBoundary()), nullptr);
    // The stock a was never copied, so its cloud is still needed and stays as the one that is
    // left.
    EXPECT_NE(Find(relations, FlowNode::FlowFromBoundary()), nullptr);
    EXPECT_EQ(Clouds(copies.Values()).size(), 1u);
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
