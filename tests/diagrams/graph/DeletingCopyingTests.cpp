/*
 * Checks which neighbours go along when nodes are removed from a graph or copied, depending on the
 * type of the relation between them. The fixture puts four nodes into one graph with the relations
 * a test passes to Add, and In then tells who is still there. Further tests cover the trace that
 * walks the relations, a chain long enough to rule out recursion, and the table that maps nodes to
 * their copies.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphTestSupport.h"

namespace Corvanta::Diagrams::Graphs {
namespace {

using namespace Testing;

class DeletingCopyingTest : public ::testing::Test {
protected:
    std::shared_ptr<Graph> graph = std::make_shared<Graph>("g");
    // The fixture shares ownership of the nodes, so a test can still ask a node about its graph
    // after the node was removed.
    std::shared_ptr<TestNode> a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c"),
                              d = MakeNode("d");

    void Add(std::vector<Relation> relations) { graph->Nodes().AddGraph({a, b, c, d}, relations); }
    bool In(const Node& n) const { return n.GraphOrNull() == graph.get(); }
};

TEST_F(DeletingCopyingTest, DeletingFollowsTheRelationTypes) {
    Add({Relation(Desc(RelationType::Composition), *a, *b),
         Relation(Desc(RelationType::Additive), *c, *d)});
    graph->Nodes().Remove(*a);
    EXPECT_FALSE(In(*a));
    EXPECT_FALSE(In(*b));  // the part goes with its composite
    graph->Nodes().Remove(*d);
    EXPECT_FALSE(In(*d));
    EXPECT_TRUE(In(*c));  // the source of an additive relation stays
}

TEST_F(DeletingCopyingTest, AnAggregatedNodeHeldFromOutsideStays) {
    Add({Relation(Desc(RelationType::Aggregation), *a, *c),
         Relation(Desc(RelationType::Aggregation), *b, *c)});
    graph->Nodes().Remove(*a);
    EXPECT_TRUE(In(*c));
    EXPECT_TRUE(In(*b));
    graph->Nodes().RemoveRange({b});
    EXPECT_FALSE(In(*c));  // its last holder went
}

TEST_F(DeletingCopyingTest, AggregatedNodeGoesWhenAllItsHoldersGo) {
    Add({Relation(Desc(RelationType::Aggregation), *a, *c),
         Relation(Desc(RelationType::Aggregation), *b, *c),
         Relation(Desc(RelationType::Reference), *d, *a)});
    // Both holders leave in one call. Judged one at a time, each would find c still held by the
    // other, so the whole range has to be considered together.
    graph->Nodes().RemoveRange({a, b});
    EXPECT_FALSE(In(*c));
    EXPECT_TRUE(In(*d));  // references are never followed
}

TEST_F(DeletingCopyingTest, CopyingFollowsAssociationsFromTheSourceOnly) {
    Add({Relation(Desc(RelationType::Association), *a, *b)});
    // The predicate accepts b alone. The association points at b, and copying does not walk it
    // backwards to a.
    auto onlyTarget =
        CopyingManager::Copy(*graph, {b.get()}, [&](const Node& n) { return &n == b.get(); });
    ASSERT_EQ(onlyTarget.first.size(), 1u);
    EXPECT_NE(onlyTarget.first[0]->Id(), "b");
    EXPECT_TRUE(onlyTarget.second.empty());
    auto fromSource =
        CopyingManager::Copy(*graph, {a.get()}, [&](const Node& n) { return &n == a.get(); });
    // The predicate accepts only a, yet b is copied too, because the association leads from a to
    // it.
    EXPECT_EQ(fromSource.first.size(), 2u);
    ASSERT_EQ(fromSource.second.size(), 1u);  // once, when the second end was copied
}

TEST_F(DeletingCopyingTest, CopiesKeepContentsAndGetNewIds) {
    a->value = 7;
    Add({Relation(Desc(RelationType::Composition), *a, *b),
         Relation(Desc(RelationType::Composition), *b, *a)});
    // The two compositions form a cycle, so each node has to be copied once and the walk must end.
    auto [copies, relations] =
        CopyingManager::Copy(*graph, {a.get(), b.get()}, [](const Node&) { return true; });
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(relations.size(), 2u);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->GraphOrNull(), nullptr);
        EXPECT_NE(copy->Id(), "a");
    }
    int sevens = 0;
    // The copies have new ids and no promised order, so the one made from a is recognised by its
    // value.
    for (const auto& copy : copies) sevens += static_cast<TestNode&>(*copy).value == 7;
    EXPECT_EQ(sevens, 1);
}

class CountingTracer : public ITracer {
public:
    std::vector<std::string> visits;
    // The default is the largest size_t, a count that is never reached, so the tracer does not
    // throw unless a test sets this.
    std::size_t throwAt = static_cast<std::size_t>(-1);
    bool Trace(Node& node) override {
        visits.push_back(node.Id());
        // The visit is recorded before the comparison, so throwAt = 3 throws during the third
        // visit, with three ids in the list.
        if (visits.size() == throwAt) throw std::runtime_error("tracer");
        return true;
    }
    bool Trace(Node&, const Relation&) override { return true; }
};

TEST_F(DeletingCopyingTest, TraceVisitsACycleOnceAndClearsTheFlags) {
    auto r = Desc(RelationType::Association);
    Add({Relation(r, *a, *b), Relation(r, *b, *c), Relation(r, *c, *a), Relation(r, *a, *d)});
    CountingTracer tracer;
    Node::Trace({a.get(), c.get()}, tracer);
    // c is both a starting node and reachable from a, but appears once.
    EXPECT_EQ(tracer.visits, (std::vector<std::string>{"a", "b", "c", "d"}));
    for (auto* n : {a.get(), b.get(), c.get(), d.get()}) EXPECT_FALSE(n->IsTraced());
    CountingTracer failing;
    failing.throwAt = 3;
    EXPECT_THROW(Node::Trace({a.get()}, failing), std::runtime_error);
    // The flags live on the nodes and outlast the trace, so they must be cleared on the way out of
    // an exception as well.
    for (auto* n : {a.get(), b.get(), c.get(), d.get()}) EXPECT_FALSE(n->IsTraced());
}

// A chain as long as a big diagram's must not exhaust the stack.
TEST(DeletingLongChainTest, DeletingAndCopyingALongChainOfParts) {
    constexpr int kLength = 50000;
    auto graph = std::make_shared<Graph>("g");
    NodeRange nodes;
    std::vector<Relation> relations;
    for (int i = 0; i < kLength; ++i) {
        nodes.push_back(MakeNode("n" + std::to_string(i)));
        if (i > 0)
            relations.emplace_back(Desc(RelationType::Composition), *nodes[i - 1], *nodes[i]);
    }
    graph->Nodes().AddGraph(nodes, relations);
    // The predicate refuses every node, but the compositions still pull in the whole chain: 50000
    // copies and the 49999 relations between them.
    auto [copies, copied] =
        CopyingManager::Copy(*graph, {nodes[0].get()}, [](const Node&) { return false; });
    EXPECT_EQ(copies.size(), std::size_t{kLength});
    EXPECT_EQ(copied.size(), std::size_t{kLength - 1});
    graph->Nodes().Remove(*nodes[0]);
    EXPECT_EQ(graph->Nodes().Count(), 0u);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Graphs

namespace Corvanta::Diagrams::Graphs {
namespace {

TEST(NodeCopiesTest, ARemovedCopyLeavesTheOthersInOrderAndFindable) {
    auto a = Testing::MakeNode("a"), b = Testing::MakeNode("b"), c = Testing::MakeNode("c");
    auto ca = Testing::MakeNode("ca"), cb = Testing::MakeNode("cb"), cc = Testing::MakeNode("cc");
    NodeCopies copies;
    copies.Add(*a, ca);
    copies.Add(*b, cb);
    copies.Add(*c, cc);
    EXPECT_TRUE(copies.Remove(*b));
    EXPECT_FALSE(copies.Remove(*b));
    EXPECT_FALSE(copies.Contains(*b));
    // c stood behind the removed entry, so its lookup must still find the right copy after the gap
    // is closed.
    EXPECT_EQ(copies.CopyOf(*c), cc.get());
    EXPECT_EQ(copies.CopyOf(*a), ca.get());
    EXPECT_EQ(copies.Values(), (std::vector<NodePtr>{ca, cc}));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Graphs
