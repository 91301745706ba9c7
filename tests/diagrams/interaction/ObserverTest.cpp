/*
 * Checks the two streams that turn changes of a diagram's current graph into values, by recording
 * what the mapping function sees and what the subscriber receives. Each test subscribes first and
 * then swaps the graph, because following starts with the next SetGraph and not with the graph
 * already shown. After the swap, changes are made on the new graph, and in the first test on the
 * old one too, to prove that the old one has been let go.
 */
#include <gtest/gtest.h>

#include "diagrams/interaction/DiagramObserver.h"
#include "diagrams/interaction/InputFixture.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using ObserverTest = Testing::InputFixture;

TEST_F(ObserverTest, SelectionChangesOfTheCurrentGraphOnlyAreSeen) {
    auto a = Add({0, 0, 10, 10});
    std::vector<std::size_t> calls;  // f's argument, by count
    std::vector<std::size_t> pushed;
    auto stream = DiagramObserver::observeSelectedNodes<std::size_t>(
        [&](Graphs::SelectedNodeCollection& s) {
            calls.push_back(s.Count());
            return s.Count();
        },
        TheDiagram());
    Base::Subscription sub = stream.Subscribe([&](const std::size_t& n) { pushed.push_back(n); });
    EXPECT_TRUE(calls.empty());  // nothing at subscription
    graph->SelectedNodes().AddRange({a});
    EXPECT_TRUE(pushed.empty());  // the graph shown before subscribing is not followed yet
    auto other = std::make_shared<Graphs::Graph>("other");
    TheDiagram().SetGraph(other);
    // The swap runs f once on the new graph's empty selection, hence one 0. That value is not
    // delivered: pushed is still empty below, and its first entry is the 1 from the later
    // selection.
    EXPECT_EQ(calls, (std::vector<std::size_t>{0}));
    graph->SelectedNodes().Clear();  // the old graph: not seen
    EXPECT_TRUE(pushed.empty());
    auto b = Testing::MakeRecordingNode({0, 0, 10, 10});
    other->Nodes().AddRange({b});
    other->SelectedNodes().AddRange({b});
    EXPECT_EQ(pushed, (std::vector<std::size_t>{1}));
    // No graph: f sees the empty selection of a fresh graph "fake".
    TheDiagram().SetGraph(nullptr);
    EXPECT_EQ(calls.back(), 0u);
    EXPECT_EQ(DiagramObserver::mapGraph(nullptr)->Id(), "fake");
}

TEST_F(ObserverTest, AllNodesFollowsNodesAndSelection) {
    int count = 0;
    auto stream = DiagramObserver::observeAllNodes<int>(
        [&](Graphs::NodeCollection&, Graphs::SelectedNodeCollection&) { return ++count; },
        TheDiagram());
    Base::Subscription sub = stream.Subscribe([](const int&) {});
    auto g = std::make_shared<Graphs::Graph>("g2");
    TheDiagram().SetGraph(g);
    EXPECT_EQ(count, 1);
    auto n = Testing::MakeRecordingNode({0, 0, 10, 10});
    g->Nodes().AddRange({n});
    g->SelectedNodes().AddRange({n});
    // One run came from the swap, one from adding the node and one from selecting it, so a change
    // in either collection runs the function again.
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
