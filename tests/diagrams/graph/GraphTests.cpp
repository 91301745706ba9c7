/*
 * Drives a Graph through its public calls and checks the order of its events, the relations it
 * keeps and what it reports to a register. Most tests subscribe listeners that append to a list
 * and then compare the list as a whole, so an extra or misplaced event fails too. The fixture's
 * nodes start outside the graph, and tests add them through Nodes or Prototypes. Where logging
 * matters, a RecordingRegister is set first and its calls are cleared after the setup.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphOperations.h"
#include "diagrams/graph/GraphTestSupport.h"

namespace Corvanta::Diagrams::Graphs {
namespace {

using namespace Testing;

// Returns the message of the exception f throws, or an empty string if it throws nothing. Only
// types derived from std::exception are caught; others pass through and fail the test.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class GraphTest : public ::testing::Test {
protected:
    std::shared_ptr<Graph> graph = std::make_shared<Graph>("g");
    std::shared_ptr<TestNode> a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c"),
                              x = MakeNode("x");
    std::vector<std::string> events;
    // Declared after events and the nodes, hence destroyed before them: no subscription outlives
    // the list that Record's listeners write to.
    std::vector<Base::Subscription> subs;

    // Call it after the setup, since only later events are recorded. Each becomes the event name
    // plus the joined ids, such as "added ab".
    void Record() {
        auto on = [this](Graph::RangeEvent& ev, const char* name) {
            // The name is captured as a pointer, which stays valid because on is called with
            // string literals.
            subs.push_back(ev.Subscribe([this, name](Graph&, const NodeRangeEventArgs& e) {
                events.push_back(std::string(name) + " " + Ids(e.Nodes()));
            }));
        };
        on(graph->NodeRangeLoaded(), "loaded");
        on(graph->NodeRangeAdded(), "added");
        on(graph->NodeRangeRemoved(), "removed");
        on(graph->SelectedNodeRangeAdded(), "selected");
        on(graph->SelectedNodeRangeRemoved(), "deselected");
        on(graph->NodeRangeRelated(), "related");
        on(graph->NodeRangeUnrelated(), "unrelated");
    }
};

TEST_F(GraphTest, AddingARangeWithANodeOfAnotherGraphFailsBeforeAnyChange) {
    auto other = std::make_shared<Graph>("h");
    other->Nodes().AddRange({b});
    Record();
    // b sits between two acceptable nodes, so a graph that checked while adding would already have
    // taken a. All nodes have to be checked first.
    EXPECT_EQ(ErrorOf([&] { graph->Nodes().AddRange({a, b, c}); }), "Invalid graph");
    EXPECT_TRUE(events.empty());
    for (auto* n : {a.get(), c.get()}) {
        EXPECT_EQ(n->GraphOrNull(), nullptr);
        EXPECT_FALSE(n->IsAttached());
    }
    EXPECT_EQ(b->GraphOrNull(), other.get());
    EXPECT_EQ(graph->Nodes().Count(), 0u);
}

// The graph keeps exactly its nodes alive, whatever the order of removals,
// and lets them go detached when it goes.
TEST_F(GraphTest, TheGraphKeepsItsNodesAliveUntilTheyLeaveOrItGoes) {
    graph->Nodes().AddRange({a, b, c});
    graph->Nodes().AddRange({x});
    std::weak_ptr<TestNode> wa = a, wb = b, wc = c, wx = x;
    // From here on the graph is the only owner, and the weak pointers show when it lets go.
    a.reset();
    b.reset();
    c.reset();
    x.reset();
    // The first one out leaves a hole that the last one fills.
    graph->Nodes().RemoveRange({wa.lock()});
    EXPECT_TRUE(wa.expired());
    graph->Nodes().RemoveRange({wx.lock()});
    EXPECT_TRUE(wx.expired());
    EXPECT_FALSE(wb.expired());
    EXPECT_FALSE(wc.expired());
    // A strong pointer from outside lets the node outlive the graph, to show that it is detached
    // and not left pointing at a destroyed graph.
    std::shared_ptr<TestNode> kept = wc.lock();
    graph->Nodes().RemoveRange({wb.lock()});
    EXPECT_TRUE(wb.expired());
    EXPECT_EQ(kept->GraphOrNull(), graph.get());
    graph.reset();
    EXPECT_EQ(kept->GraphOrNull(), nullptr);
    EXPECT_FALSE(kept->IsAttached());
    kept.reset();
    EXPECT_TRUE(wc.expired());
}

TEST_F(GraphTest, SelectionSurvivesRemovalAndComesBackAfterTheAddedEvent) {
    graph->Nodes().AddRange({a, b});
    a->SetIsSelected(true);
    Record();
    graph->Nodes().RemoveGraph({a, b});
    // The unrelated and related events enclose the removal, and only a, the selected node, is
    // reported as deselected.
    EXPECT_EQ(events, (std::vector<std::string>{"unrelated ab", "deselected a", "removed ab",
                                                "related ab"}));
    // The flag on the node and the graph's list of selected nodes are separate. The flag survives
    // outside the graph, which is how the selection can return when a is added again.
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(graph->SelectedNodes().Contains(*a));
    events.clear();
    graph->Nodes().AddRange({a, b});
    EXPECT_EQ(events, (std::vector<std::string>{"added ab", "selected a"}));
    EXPECT_EQ(Ids(graph->SelectedNodes().ToVector()), "a");
}

TEST_F(GraphTest, InnerRelationsArePresentAtAddedAndBorderRelationsFromRelated) {
    graph->Nodes().AddRange({x});
    Relation ab(Desc(RelationType::Association), *a, *b);
    Relation bx(Desc(RelationType::Association), *b, *x);
    std::vector<std::string> seen;
    subs.push_back(graph->NodeRangeAdded().Subscribe([&](Graph&, const NodeRangeEventArgs&) {
        seen.push_back(std::string("added ") + (ab.IsContained() ? "ab " : "") +
                       (bx.IsContained() ? "bx" : ""));
    }));
    subs.push_back(graph->NodeRangeRelated().Subscribe([&](Graph&, const NodeRangeEventArgs&) {
        seen.push_back(std::string("related ") + (ab.IsContained() ? "ab " : "") +
                       (bx.IsContained() ? "bx" : ""));
    }));
    // ab joins two new nodes, while bx leads to x, which was in the graph before. A listener to
    // the added event therefore cannot yet count on bx.
    graph->Nodes().AddGraph({a, b, c}, {ab, bx});
    EXPECT_EQ(seen, (std::vector<std::string>{"added ab ", "related ab bx"}));
    EXPECT_TRUE(a->IsRelated());
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "xabc");
}

TEST_F(GraphTest, AddGraphWithAForeignRelationFailsAndLeavesTheTags) {
    Relation xb(Desc(RelationType::Association), *x, *b);
    // Neither end of the relation is in the added range or in the graph, so the call must fail
    // before it touches a.
    EXPECT_THROW(graph->Nodes().AddGraph({a}, {xb}), Base::InvalidOperationException);
    EXPECT_TRUE(a->Tags().empty());
    EXPECT_EQ(a->GraphOrNull(), nullptr);
}

TEST_F(GraphTest, RelationEventsReachTheTargetBeforeTheSource) {
    std::vector<std::string> order;
    subs.push_back(a->Relations().RelationAdded().Subscribe(
        [&](const RelationEventArgs&) { order.push_back("source"); }));
    subs.push_back(b->Relations().RelationAdded().Subscribe(
        [&](const RelationEventArgs&) { order.push_back("target"); }));
    a->AddTarget(Desc(RelationType::Association), *b);
    EXPECT_EQ(order, (std::vector<std::string>{"target", "source"}));
    // A fresh but equal descriptor between the same nodes counts as the same relation, so no
    // listener is called again.
    a->AddTarget(Desc(RelationType::Association), *b);  // equal: nothing
    EXPECT_EQ(order.size(), 2u);
}

// Whether or not the graph is interactive (a suspended log, a load): only
// the history's own replay of a relation leaves the part, since it replays
// the part's removal in a step of its own.
TEST_F(GraphTest, OrphanedPartGoesWithItsLastComposition) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        auto g = std::make_shared<Graph>("orphans");
        auto whole = MakeNode("whole"), part = MakeNode("part"), other = MakeNode("other");
        auto reg = std::make_shared<RecordingRegister>();
        reg->interactive = interactive;
        // Set before the nodes go in, so the graph already has the tested interactive state while
        // it is filled.
        g->SetOperationActionRegister(reg);
        Relation composition(Desc(RelationType::Composition), *whole, *part);
        Relation assoc(Desc(RelationType::Association), *whole, *other);
        g->Nodes().AddGraph({whole, part, other}, {composition, assoc});
        ASSERT_EQ(g->IsInteractive(), interactive);
        // Drops what AddGraph reported, so that front below is the first call of the removal.
        reg->calls.clear();
        EXPECT_TRUE(composition.Remove());
        EXPECT_EQ(part->GraphOrNull(), nullptr);
        ASSERT_FALSE(reg->calls.empty());
        EXPECT_EQ(reg->calls.front(), "begin Removing the orphan node append");
        EXPECT_EQ(reg->open, 0);
        // An association does not own its target: other stays even though this was its last
        // relation.
        EXPECT_TRUE(assoc.Remove());
        EXPECT_EQ(other->GraphOrNull(), g.get());
    }
}

// "*:1": a source holds one relation of the descriptor, whichever end holds
// fewer relations; the old relation goes first, inside one replacement.
TEST_F(GraphTest, CardinalityIsKeptAtBothEnds) {
    auto d = Desc(RelationType::Association, RelationCardinality::ManyToOne, "to");
    auto other = Desc(RelationType::Association);
    // The target b is busier than the source a.
    b->AddTarget(other, *c);
    b->AddTarget(other, *x);
    // Now b has three relations and a has one, so a search through the end with fewer relations
    // would start at a.
    a->AddTarget(d, *b);
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    graph->Nodes().AddRange({a, b, c, x});
    std::vector<std::string> order;
    subs.push_back(a->Relations().RelationRemoved().Subscribe([&](const RelationEventArgs& e) {
        order.push_back("removed " + e.GetRelation().Target->Id());
    }));
    subs.push_back(a->Relations().RelationAdded().Subscribe([&](const RelationEventArgs& e) {
        order.push_back("added " + e.GetRelation().Target->Id());
    }));
    reg->calls.clear();
    // Asked through the less busy end and through the busier one alike.
    Relation(d, *a, *c).Add();
    EXPECT_EQ(a->Relations().GetTargets(d), (std::vector<Node*>{c.get()}));
    EXPECT_EQ(order, (std::vector<std::string>{"removed b", "added c"}));
    EXPECT_EQ(reg->calls.front(), "begin ReplaceRelation");
    // The same replacement requested from the target's collection; a must still give up c,
    // although x is the node being asked.
    x->Relations().Add(Relation(d, *a, *x));
    EXPECT_EQ(a->Relations().GetTargets(d), (std::vector<Node*>{x.get()}));
    // "1:*": a target holds one.
    auto one = Desc(RelationType::Association, RelationCardinality::OneToMany, "from");
    a->AddTarget(one, *c);
    // c already has a as its source under this descriptor, so b takes its place. The earlier
    // relation from b to c has another descriptor and does not count against the limit.
    b->AddTarget(one, *c);
    EXPECT_EQ(c->Relations().GetSources(one), (std::vector<Node*>{b.get()}));
    EXPECT_EQ(reg->open, 0);
}

TEST_F(GraphTest, ARelationToANodeOutsideBringsItIn) {
    graph->Nodes().AddRange({a});
    a->AddTarget(Desc(RelationType::Association), *b);
    EXPECT_EQ(b->GraphOrNull(), graph.get());
    auto other = std::make_shared<Graph>("h");
    other->Nodes().AddRange({c});
    // Only a node without a graph is brought in; c already belongs to another one and is refused.
    EXPECT_EQ(ErrorOf([&] { a->AddTarget(Desc(RelationType::Association), *c); }),
              "Graph mismatch");
}

TEST_F(GraphTest, FailuresCarryTheirTexts) {
    // a is neither the source nor the target of this relation, so its collection does not take it.
    EXPECT_EQ(
        ErrorOf([&] { a->Relations().Add(Relation(Desc(RelationType::Association), *b, *c)); }),
        "Invalid relation");
    // Only a model graph has names below it.
    EXPECT_EQ(ErrorOf([&] { graph->Subnames(); }), "The modeling diagram is expected");
    // A graph that hears it is loaded has a context to register in.
    EXPECT_EQ(ErrorOf([&] { graph->Loaded().Raise(*graph, EventArgs{}); }), "Unset context");
    // These checks need a node that has no graph yet, so they must come before a is added below.
    EXPECT_EQ(ErrorOf([&] { a->SetIsSelected(true); }), "The graph is not set");
    EXPECT_EQ(ErrorOf([&] { a->SetIsPrototype(false); }), "The graph is not set");
    EXPECT_EQ(ErrorOf([&] { a->SetIsAttached(true); }), "The node must be attached to the graph");
    a->SetIsAttached(false);  // already detached: nothing
    graph->Nodes().AddRange({a});
    // The way from prototype to node is one-way: an ordinary node in the graph cannot turn back.
    EXPECT_EQ(ErrorOf([&] { a->SetIsPrototype(true); }), "Cannot become prototype");
    EXPECT_EQ(ErrorOf([&] { graph->Nodes().AddPrototypeRange({a}); }), "Prototype required");
    EXPECT_EQ(
        ErrorOf([&] { DeletingTracer::Delete(Desc(RelationType::Association), a.get(), b.get()); }),
        "Illegal relation");
    auto g1 = std::make_shared<Graph>("g1");
    auto g2 = std::make_shared<Graph>("g2");
    // The graph is bound to a pair that does not include itself, which is noticed only when a node
    // is added.
    graph->SetBinding(BoundGraphs{g1.get(), g2.get()});
    EXPECT_EQ(ErrorOf([&] { graph->Nodes().AddRange({b}); }), "Invalid binding.");
}

TEST_F(GraphTest, NewNodeFlagsAndAttachedEventsOncePerChange) {
    EXPECT_TRUE(a->IsRelated());
    EXPECT_FALSE(a->IsSelected() || a->IsPrototype() || a->IsAttached() || a->IsTraced());
    EXPECT_TRUE(a->IsInteractive());
    int changing = 0, changed = 0;
    subs.push_back(a->AttachedChanging().Subscribe([&](Node&, const EventArgs&) { ++changing; }));
    subs.push_back(a->AttachedChanged().Subscribe([&](Node&, const EventArgs&) { ++changed; }));
    a->SetGraph(graph.get());
    a->SetIsAttached(false);
    // SetGraph attaches the node and SetIsAttached(false) detaches it: two changes, each with one
    // changing and one changed event.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
}

TEST_F(GraphTest, PrototypesBecomeNodesWithTheirRelations) {
    graph->Prototypes().AddGraph({a, b}, {Relation(Desc(RelationType::Composition), *a, *b)});
    EXPECT_TRUE(graph->Prototypes().Contains(*a));
    EXPECT_FALSE(graph->Nodes().Contains(*a));
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    a->Log(std::shared_ptr<Actions::IAction>());  // a prototype logs nothing
    EXPECT_TRUE(reg->calls.empty());
    // Asked of a alone, but b is connected to it by the composition and changes along with it,
    // inside one operation.
    a->SetIsPrototype(false);  // normalises the whole connected prototype group
    EXPECT_TRUE(graph->Nodes().Contains(*a));
    EXPECT_TRUE(graph->Nodes().Contains(*b));
    EXPECT_EQ(graph->Prototypes().Count(), 0u);
    EXPECT_TRUE(a->Relations().ContainsTarget(Desc(RelationType::Composition), *b));
    EXPECT_EQ(reg->calls.front(), "begin NormalizingNodeRange");
    EXPECT_EQ(reg->open, 0);
}

TEST_F(GraphTest, RefusedNameProbeChangesAndLogsNothing) {
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    int changes = 0;
    subs.push_back(
        graph->NameProbing([](void*, Names::NameProbeArgs& e) { e.SetIsAccepted(false); }));
    subs.push_back(graph->NameChanging([&](void*, const Names::NameChangeArgs&) { ++changes; },
                                       Names::NameChangeChannel::Group::Other));
    graph->SetName(Names::Name::FromText("Main"));
    EXPECT_EQ(Names::Name::ToText(&graph->GetName()), "");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(reg->logged.empty());
    // An empty description and presentable = true are what the graph already has, so setting them
    // logs nothing. Only the change to false further down is logged.
    graph->SetDescription("");
    graph->SetIsPresentable(true);
    EXPECT_TRUE(reg->logged.empty());
    graph->SetIsPresentable(false);
    EXPECT_EQ(reg->logged.size(), 1u);
}

TEST_F(GraphTest, AFailingListenerCancelsTheOpenOperationAndEndsTheSuspension) {
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    subs.push_back(graph->NodeRangeAdded().Subscribe(
        [](Graph&, const NodeRangeEventArgs&) { throw std::runtime_error("listener"); }));
    // The exception passes through to the caller, but on its way the open operation is cancelled
    // and the suspension of both logging levels is undone. Otherwise the register would stay
    // silent for later changes.
    EXPECT_THROW(graph->Nodes().AddRange({a}), std::runtime_error);
    EXPECT_EQ(reg->open, 0);
    EXPECT_EQ(reg->suspended[0], 0);
    EXPECT_EQ(reg->suspended[1], 0);
    EXPECT_EQ(reg->calls.back(), "cancel");
}

TEST_F(GraphTest, LoggingFollowsTheLevels) {
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    graph->Nodes().AddGraph({a, b}, {Relation(Desc(RelationType::Association), *a, *b)});
    // One outer sub-graph operation and the guarded relation add; the range
    // events ran with inner logging suspended.
    ASSERT_EQ(reg->logged.size(), 2u);
    EXPECT_NE(dynamic_cast<NodeOuterGraphOpSourceOperation*>(reg->logged[0].get()), nullptr);
    auto* rel = dynamic_cast<RelationOpSourceOperation*>(reg->logged[1].get());
    ASSERT_NE(rel, nullptr);
    EXPECT_TRUE(rel->IsOuter());
    reg->logged.clear();
    // Switches off the level with index 1. The removal that follows is then logged once, as an
    // inner operation.
    reg->logging[1] = false;
    a->Relations().Clear();
    ASSERT_EQ(reg->logged.size(), 1u);  // the relation removal, at the inner level
    EXPECT_TRUE(reg->logged[0]->IsInner());
    EXPECT_EQ(reg->calls.back(), "end");
}

TEST_F(GraphTest, ContextLoadsNodesAndTheGraph) {
    graph->Nodes().AddRange({a});
    graph->Prototypes().AddRange({b});
    auto context = std::make_shared<TableContext>();
    std::vector<std::string> order;
    subs.push_back(graph->NodeRangeLoaded().Subscribe(
        [&](Graph&, const NodeRangeEventArgs& e) { order.push_back("nodes " + Ids(e.Nodes())); }));
    subs.push_back(
        graph->PrototypeRangeLoaded().Subscribe([&](Graph&, const NodeRangeEventArgs& e) {
            order.push_back("prototypes " + Ids(e.Nodes()));
        }));
    subs.push_back(
        graph->Loaded().Subscribe([&](Graph&, const EventArgs&) { order.push_back("graph"); }));
    // The nodes were added before there was a context, so setting it loads them afterwards: first
    // nodes, then prototypes, and the graph itself last, when its contents are in place.
    graph->SetActiveContext(context);
    EXPECT_EQ(order, (std::vector<std::string>{"nodes a", "prototypes b", "graph"}));
    EXPECT_EQ(a->ActiveContext(), context.get());
    EXPECT_EQ(a->ParentElement(), graph.get());
    EXPECT_TRUE(context->FindActive("a") && context->FindActive("b") && context->FindActive("g"));
    // The context finds elements by id, so a new id has to replace the old entry; otherwise "g"
    // would still lead to the graph.
    graph->SetId("g2");
    EXPECT_FALSE(context->FindActive("g"));
    EXPECT_TRUE(context->FindActive("g2"));
    // Leaving the context must undo each registration, including the counted references, for both
    // tables to end up empty.
    graph->SetActiveContext(nullptr);
    EXPECT_TRUE(context->active.empty());
    EXPECT_TRUE(context->referenced.empty());
    EXPECT_EQ(a->ActiveContext(), nullptr);
}

TEST_F(GraphTest, BindingPairsNodesByIdAcrossGraphs) {
    auto target = std::make_shared<Graph>("t");
    auto twin = MakeNode("a");
    target->Nodes().AddRange({twin});
    // The first graph is the source and the second the target. The twin is already in the target,
    // so a finds its partner by id as soon as it is added.
    graph->SetBinding(BoundGraphs{graph.get(), target.get()});
    graph->Nodes().AddRange({a, b});
    ASSERT_TRUE(a->Binding());
    EXPECT_EQ(a->Binding()->Tag(), NodeBindingTag::EquivalentNodes);
    // Both partners share one binding object, while b, which has no namesake in the target, gets a
    // binding marked as isolated.
    EXPECT_EQ(a->Binding(), twin->Binding());
    EXPECT_EQ(b->Binding()->Tag(), NodeBindingTag::IsolatedSourceNode);
    // The last argument decides: with false the target's collection refuses b, which belongs to
    // the other graph, and with true it releases the binding.
    EXPECT_EQ(ErrorOf([&] { target->Nodes().Unbind({b}, *graph, false); }), "Invalid binding.");
    target->Nodes().Unbind({b}, *graph, true);
    EXPECT_FALSE(b->Binding());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Graphs
