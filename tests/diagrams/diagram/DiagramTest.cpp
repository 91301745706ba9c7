/*
 * Checks the diagram layer by direct calls, with no mouse or key events: zoom steps, the mirroring
 * of a graph, point queries, bounds and scrolling. Changes made to a Graph reach the Diagram,
 * which fills its node collections and raises range events; the bounds of those collections, the
 * scale and the scroll offsets then decide what a panel model shows. The events arrive during the
 * call that causes them, so the tests compare logs and counters right after it. The fixtures
 * declare what a diagram or panel refers to ahead of it, so that it is destroyed later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/diagram/DiagramTestNodes.h"
#include "diagrams/diagram/DiagramTransform.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::Point;
using Geometric::Rect;
using Geometric::SelectOrder;
using Testing::MakeTestNode;
using Testing::TestNode;

TEST(DiagramTransformTest, ZoomStepsAndLimits) {
    struct Case {
        double from;
        double up;
        double down;
    };
    // A scale between two steps goes to its neighbours, 3.5 to 4 or 3. A scale outside the range
    // behaves like the nearest limit: 10 steps down to 4, just as 6 does, and 0.2 steps up to 0.3,
    // just as 0.25 does. The offset passes through unchanged.
    for (const Case& c : {Case{1, 1.25, 0.8}, Case{3.5, 4, 3}, Case{4, 6, 3}, Case{6, 6, 4},
                          Case{0.3, 0.4, 0.25}, Case{0.25, 0.3, 0.25}, Case{0.2, 0.3, 0.25},
                          Case{10, 6, 4}}) {
        const DiagramTransform t{c.from, {7, -3}};
        EXPECT_EQ(t.ScaleUp(), (DiagramTransform{c.up, {7, -3}})) << c.from;
        EXPECT_EQ(t.ScaleDown(), (DiagramTransform{c.down, {7, -3}})) << c.from;
    }
    const DiagramTransform t{2, {-20, 0}};
    // The offset is added before dividing by the scale, (100 - 20) / 2 = 40, and Apply subtracts
    // it after multiplying, 40 * 2 + 20 = 100.
    const Point p = t.InverseApply({100, 50});
    EXPECT_EQ(p.X, 40);
    EXPECT_EQ(p.Y, 25);
    EXPECT_EQ(t.Apply(p).X, 100);
    // The scale is compared first and the offset only breaks ties, so the larger offset on the
    // left does not matter here.
    EXPECT_LT((DiagramTransform{1, {5, 0}}), (DiagramTransform{2, {0, 0}}));
    EXPECT_LT((DiagramTransform{1, {0, 0}}), (DiagramTransform{1, {0, 1}}));

    PointerEvent e;
    e.Position = {100, 50};
    const DiagramMouseEventArgs args(e, t);
    EXPECT_EQ(args.X(), 40);
    EXPECT_EQ(args.Y(), 25);
    // The arguments refer to the event instead of copying it: even through a const object the flag
    // reaches `e`, which must therefore outlive them.
    args.SetHandled(true);
    EXPECT_TRUE(e.Handled);
}

// A diagram with its own collections and a graph of test nodes.
struct DiagramFixture : ::testing::Test {
    DiagramCollections collections;
    IDiagramPanel* panel = nullptr;
    // The diagram asks for its panel through this function, so a test can set or clear `panel`
    // after construction and the next query sees it.
    Diagram diagram{[this] { return panel; }, collections};
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::vector<std::string> log;
    // Declared last, so the subscriptions end before the diagram whose events they listen to is
    // destroyed.
    std::vector<Base::Subscription> subs;

    // Logs the events from this call on, range events with their node count, as in "nodes+ 2".
    // Called after a graph is set, it leaves out the events of that setup.
    void Record() {
        auto range = [this](Diagram::RangeEvent& ev, std::string name) {
            // `name` is captured by value because the handler outlives this helper's parameter.
            subs.push_back(ev.Subscribe(
                [this, name](Diagram&, const DiagramNodeRangeEventArgs& e) {
                    log.push_back(name + " " + std::to_string(e.Nodes().size()));
                }));
        };
        subs.push_back(diagram.GraphChanging().Subscribe(
            [this](Diagram&, const DiagramEventArgs&) { log.push_back("changing"); }));
        subs.push_back(diagram.GraphChanged().Subscribe(
            [this](Diagram&, const DiagramEventArgs&) { log.push_back("changed"); }));
        range(diagram.NodeRangeAdded(), "nodes+");
        range(diagram.NodeRangeRemoved(), "nodes-");
        range(diagram.PrototypeRangeAdded(), "prototypes+");
        range(diagram.PrototypeRangeRemoved(), "prototypes-");
        range(diagram.SelectedNodeRangeAdded(), "selected+");
        range(diagram.SelectedNodeRangeRemoved(), "selected-");
        range(diagram.SelectedPrototypeRangeAdded(), "selectedPrototypes+");
        range(diagram.SelectedPrototypeRangeRemoved(), "selectedPrototypes-");
    }
};

// A selected node sits in two bounded collections: the first watches its
// bounds directly, the second subscribes; both follow every move, and the
// one left follows it alone once the other lets it go.
TEST_F(DiagramFixture, EveryBoundedCollectionFollowsTheMovesOfItsNodes) {
    auto a = MakeTestNode({0, 0, 10, 10});
    auto b = MakeTestNode({50, 50, 10, 10});
    graph->Nodes().AddRange({a, b});
    diagram.SetGraph(graph);
    graph->SelectedNodes().AddRange({a});
    EXPECT_EQ(collections.Nodes.Bounds(), (Rect{0, 0, 60, 60}));
    EXPECT_EQ(collections.SelectedNodes.Bounds(), (Rect{0, 0, 10, 10}));
    a->geometry.SetLocation({100, 0});
    // The first node now spans 100 to 110 and the second 50 to 60, so the union starts at 50 and
    // is 60 wide. The left edge has to move inwards too; merely widening the old bounds would keep
    // it at 0.
    EXPECT_EQ(collections.Nodes.Bounds(), (Rect{50, 0, 60, 60}));
    EXPECT_EQ(collections.SelectedNodes.Bounds(), (Rect{100, 0, 10, 10}));
    graph->SelectedNodes().Remove(*a);
    a->geometry.SetLocation({200, 0});
    // Leaving the selection must not cut the node's link to the other collection: its move to 200
    // still stretches the union to 50 to 210.
    EXPECT_EQ(collections.Nodes.Bounds(), (Rect{50, 0, 160, 60}));
    graph->SelectedNodes().AddRange({b});
    b->geometry.SetLocation({70, 80});
    EXPECT_EQ(collections.SelectedNodes.Bounds(), (Rect{70, 80, 10, 10}));
    // The second node ends at (80, 90) and the first still spans 200 to 210 at the top, which
    // gives 70 to 210 by 0 to 90.
    EXPECT_EQ(collections.Nodes.Bounds(), (Rect{70, 0, 140, 90}));
    graph->Nodes().RemoveRange({a});
    b->geometry.SetLocation({0, 0});
    // With the first node removed from the graph, the bounds shrink to the remaining one.
    EXPECT_EQ(collections.Nodes.Bounds(), (Rect{0, 0, 10, 10}));
}

TEST_F(DiagramFixture, SettingAndClearingTheGraphFollowsEveryRange) {
    auto a = MakeTestNode({0, 0, 10, 10});
    auto b = MakeTestNode({20, 0, 10, 10});
    auto p = MakeTestNode({40, 0, 10, 10});
    graph->Nodes().AddRange({a, b});
    graph->Prototypes().AddRange({p});
    graph->SelectedNodes().AddRange({a});
    graph->SelectedPrototypes().AddRange({p});
    Record();

    diagram.SetGraph(graph);
    diagram.SetGraph(graph);  // the same again: nothing
    // The order is part of the contract: nodes come before prototypes, both before their
    // selections, and the pair changing and changed encloses them. Clearing the graph follows the
    // same order.
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "nodes+ 2", "prototypes+ 1",
                                             "selected+ 1", "selectedPrototypes+ 1", "changed"}));
    EXPECT_EQ(diagram.Nodes().ToVector(), (std::vector<IDiagramNode*>{a.get(), b.get()}));
    // The prototype at 40 to 50 does not count towards the bounds; with it the width would be 50.
    EXPECT_EQ(diagram.DiagramBounding().Bounds(), Rect(0, 0, 30, 10));

    log.clear();
    // An empty any stands for no graph, while one that holds something other than a graph throws,
    // as tested below.
    diagram.SetGraphOrNull(std::any());
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "nodes- 2", "prototypes- 1",
                                             "selected- 1", "selectedPrototypes- 1", "changed"}));
    EXPECT_EQ(diagram.Nodes().Count() + diagram.Prototypes().Count() +
                  diagram.SelectedNodes().Count() + diagram.SelectedPrototypes().Count(),
              0u);
    EXPECT_EQ(a->drawing.DiagramOrNull(), nullptr);

    // Changes of the old graph no longer reach the diagram.
    graph->SelectedNodes().AddRange({b});
    EXPECT_EQ(diagram.SelectedNodes().Count(), 0u);

    EXPECT_THROW(diagram.SetGraphOrNull(std::string("g")), Base::ArgumentException);
    diagram.SetGraphOrNull(graph);
    // The graph kept its own selection while it was detached: the first node from the start and
    // the second added in between.
    EXPECT_EQ(diagram.SelectedNodes().Count(), 2u);
    // Callers can only read the diagram's collections; their content changes through the graph.
    EXPECT_THROW(diagram.Nodes().Add(*a), Base::NotSupportedException);
    EXPECT_THROW(diagram.Nodes().Clear(), Base::NotSupportedException);
}

TEST_F(DiagramFixture, NodesThatAreNoDiagramNodesRaiseNothing) {
    diagram.SetGraph(graph);
    Record();
    auto plain = std::make_shared<Testing::PlainTestNode>("plain");
    graph->Nodes().AddRange({plain});
    graph->SelectedNodes().AddRange({plain});
    graph->Nodes().RemoveRange({plain});
    // The plain node is filtered out before an event is raised. A range left empty that way stays
    // silent, otherwise the log would hold entries such as "nodes+ 0".
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(diagram.Nodes().Count(), 0u);
}

TEST_F(DiagramFixture, AComponentNamesItsDiagramOnlyAfterTheRangeIsAdded) {
    diagram.SetGraph(graph);
    auto a = MakeTestNode({0, 0, 10, 10});
    std::vector<std::string> seen;
    // Notes whether the node knows its diagram at the moment of each event, which is what fixes
    // the order of the steps.
    auto note = [&](const char* what) { seen.push_back(std::string(what) + (a->drawing.DiagramOrNull() ? " set" : " null")); };
    subs.push_back(a->drawing.DiagramChanging().Subscribe(
        [&](DiagramComponent&, const DiagramNodeRangeEventArgs&) { note("changing"); }));
    subs.push_back(a->drawing.DiagramChanged().Subscribe(
        [&](DiagramComponent&, const DiagramNodeRangeEventArgs&) { note("changed"); }));
    subs.push_back(diagram.NodeRangeAdded().Subscribe(
        [&](Diagram&, const DiagramNodeRangeEventArgs&) { note("added"); }));
    subs.push_back(diagram.NodeRangeRemoved().Subscribe(
        [&](Diagram&, const DiagramNodeRangeEventArgs&) { note("removed"); }));
    graph->Nodes().AddRange({a});
    EXPECT_EQ(a->drawing.DiagramOrNull(), &diagram);
    graph->Nodes().RemoveRange({a});
    // On adding, the node is linked after NodeRangeAdded, so a handler of that event must take the
    // diagram from its first argument. On removal the link is cut before NodeRangeRemoved, and
    // only the changing event still sees it.
    EXPECT_EQ(seen, (std::vector<std::string>{"changing null", "added null", "changed set",
                                              "changing set", "removed null", "changed null"}));
}

TEST_F(DiagramFixture, PointQueriesAskTheHitTestOnlyDescendingAndWithAPanel) {
    auto low = MakeTestNode({0, 0, 20, 20}, 1);
    auto high = MakeTestNode({10, 10, 20, 20}, 2);
    auto proto = MakeTestNode({15, 15, 5, 5}, 2);
    graph->Nodes().AddRange({low, high});
    diagram.SetGraph(graph);
    // The point lies in all three nodes: 0 to 20, 10 to 30 and 15 to 20.
    const Point p{15, 15};
    // Without a panel, and ascending, the index answers: both nodes.
    EXPECT_EQ(diagram.Nodes().Intersect(p, SelectOrder::DescendingByZ()),
              (std::vector<IDiagramNode*>{high.get(), low.get()}));

    DiagramContent content;
    DiagramView view;
    DiagramPanelModel model(diagram, content, view, diagram.DiagramBounding());
    // From here on the diagram finds a panel, and descending point queries go through the hit
    // test.
    panel = &model;
    EXPECT_EQ(diagram.Nodes().Intersect(p, SelectOrder::AscendingByZ()),
              (std::vector<IDiagramNode*>{low.get(), high.get()}));
    // The node under the pointer alone.
    EXPECT_EQ(diagram.Nodes().Intersect(p, SelectOrder::DescendingByZ()),
              (std::vector<IDiagramNode*>{high.get()}));
    // A selection query whose hit is not selected falls back to the index.
    graph->SelectedNodes().AddRange({low});
    EXPECT_EQ(diagram.SelectedNodes().Intersect(p, SelectOrder::DescendingByZ()),
              (std::vector<IDiagramNode*>{low.get()}));
    // A prototype at the same Z lies above the nodes.
    graph->Prototypes().AddRange({proto});
    EXPECT_EQ(diagram.Nodes().HitTest(p), proto.get());
    // The prototype is no node: the node set's own answer is the index's.
    EXPECT_EQ(diagram.Nodes().Intersect(p, SelectOrder::DescendingByZ()),
              (std::vector<IDiagramNode*>{high.get(), low.get()}));
    EXPECT_EQ(diagram.Prototypes().Intersect(p, SelectOrder::DescendingByZ()),
              (std::vector<IDiagramNode*>{proto.get()}));
    // Nothing under the pointer: nothing in any set.
    const Point empty{100, 100};
    EXPECT_EQ(diagram.Nodes().HitTest(empty), nullptr);
    for (DiagramNodeCollection* set : {&diagram.Nodes(), &diagram.Prototypes(),
                                       &diagram.SelectedNodes(), &diagram.SelectedPrototypes()})
        EXPECT_TRUE(set->Intersect(empty, SelectOrder::DescendingByZ()).empty());
    // A rectangle query goes by overlap, and only the lower node reaches into 0 to 5.
    EXPECT_EQ(diagram.Nodes().Intersect(Rect(0, 0, 5, 5), SelectOrder::AscendingByZ()),
              (std::vector<IDiagramNode*>{low.get()}));
    graph->Prototypes().RemoveRange({proto});
    // The model is a local and dies before the fixture's diagram, so the pointer that the diagram
    // reads is cleared first.
    panel = nullptr;
}

TEST(DiagramComponentTest, SettersRaiseOnlyOnAChange) {
    auto a = MakeTestNode({0, 0, 10, 10});
    int captured = 0, cursor = 0;
    auto s1 = a->drawing.MouseCapturedChanged().Subscribe(
        [&](DiagramComponent&, const DiagramEventArgs&) { ++captured; });
    auto s2 = a->drawing.CursorChanged().Subscribe(
        [&](DiagramComponent&, const DiagramEventArgs&) { ++cursor; });
    a->drawing.SetMouseCaptured(true);
    a->drawing.SetMouseCaptured(true);
    a->drawing.SetCursor(DiagramCursor::Cross);
    a->drawing.SetCursor(DiagramCursor::Cross);
    a->drawing.SetCursor(DiagramCursor::None);
    EXPECT_EQ(captured, 1);
    // Two events come from three calls: one for Cross, none for its repetition and one for None.
    EXPECT_EQ(cursor, 2);
}

TEST(DiagramBoundingTest, AdditionalBoundsWidenOnlyWhenOutside) {
    DiagramCollections c;
    auto graph = std::make_shared<Graphs::Graph>("g");
    Diagram diagram(nullptr, c);
    graph->Nodes().AddRange({MakeTestNode({0, 0, 100, 100})});
    diagram.SetGraph(graph);
    int bounds = 0, additional = 0;
    auto s1 = c.Bounding.BoundsChanged().Subscribe([&](Geometric::IBounded&) { ++bounds; });
    auto s2 = c.Bounding.AdditionalBoundsChanged().Subscribe(
        [&](Geometric::IBounded&) { ++additional; });
    c.Bounding.SetAdditionalBounds({10, 10, 5, 5});
    EXPECT_EQ(additional, 1);
    // The rectangle lies inside the node's 100 x 100, so the additional bounds change but the
    // total does not, and only the first event is raised.
    EXPECT_EQ(bounds, 0);
    c.Bounding.SetAdditionalBounds({10, 10, 5, 5});
    EXPECT_EQ(additional, 1);
    c.Bounding.SetAdditionalBounds({-50, 0, 10, 10});
    EXPECT_EQ(bounds, 1);
    // Now the rectangle sticks out by 50 on the left, so the union runs from -50 to 100 and is 150
    // wide.
    EXPECT_EQ(c.Bounding.Bounds(), Rect(-50, 0, 150, 100));
}

// A panel model over a diagram whose bounds are set by hand.
class FixedBounds final : public Geometric::IBounded {
public:
    Rect Bounds() const override { return bounds; }
    Base::Event<Geometric::IBounded&>& BoundsChanged() override { return changed; }
    // Stores the rectangle before raising the event, so a handler that calls Bounds() reads the
    // new value. It raises even if the rectangle is the same as before.
    void Set(Rect r) {
        bounds = r;
        changed.Raise(*this);
    }
    Rect bounds{0, 0, 1000, 800};
    Base::Event<Geometric::IBounded&> changed;
};

struct PanelFixture : ::testing::Test {
    DiagramCollections collections;
    Diagram diagram{nullptr, collections};
    DiagramContent content;
    DiagramView view;
    FixedBounds bounds;
    // The panel is given `bounds` in place of the diagram's own bounding, so a test can resize the
    // content without adding nodes.
    DiagramPanelModel panel{diagram, content, view, bounds};
};

TEST_F(PanelFixture, ZoomingClampsAndKeepsTheCentre) {
    panel.SetViewportSize(400, 300);
    panel.SetVisibleDiagramCenter({500, 400});
    int changed = 0;
    auto s = panel.TransformChanged().Subscribe([&](IDiagramPanel&) { ++changed; });
    panel.SetTransform({2, {123, 456}});  // the requested offset is not used
    EXPECT_EQ(panel.Transform(), (DiagramTransform{2, {0, 0}}));
    EXPECT_EQ(panel.ExtentWidth(), 2000);
    EXPECT_EQ(panel.ExtentHeight(), 1600);
    EXPECT_EQ(panel.VisibleDiagramCenter().X, 500);
    EXPECT_EQ(panel.VisibleDiagramCenter().Y, 400);
    // The centre at 500 lies at 1000 after scaling, and half the viewport, 200, is taken off.
    EXPECT_EQ(panel.HorizontalOffset(), 800);
    EXPECT_EQ(content.Canvas()->RenderTransform(), (Transform{2, 2, 0, 0}));
    panel.SetTransform({0.25, {}});
    // In this setup the panel stops at 0.3, although the zoom steps themselves go down to 0.25.
    EXPECT_EQ(panel.Transform().Scale, 0.3);
    panel.SetTransform({10, {}});
    EXPECT_EQ(panel.Transform().Scale, 6);
    EXPECT_EQ(changed, 3);
    // The centre has been through scale 0.3, which binary floating point cannot hold exactly,
    // hence the tolerance.
    EXPECT_NEAR(panel.VisibleDiagramCenter().X, 500, 1e-9);
}

TEST_F(PanelFixture, BoundsStartAtTheViewOriginAndTheCentreStays) {
    panel.SetViewportSize(400, 300);
    panel.SetTransform({2, {}});
    panel.SetVisibleDiagramCenter({300, 200});
    int changed = 0;
    auto s = panel.TransformChanged().Subscribe([&](IDiagramPanel&) { ++changed; });
    bounds.Set({-100, -50, 1100, 850});
    // The offset is the origin of the bounds times the scale, -100 * 2 and -50 * 2, so the top
    // left of the content falls on view position 0.
    EXPECT_EQ(panel.Transform(), (DiagramTransform{2, {-200, -100}}));
    EXPECT_EQ(panel.ExtentWidth(), 2200);
    EXPECT_EQ(panel.VisibleDiagramCenter().X, 300);
    EXPECT_EQ(panel.VisibleDiagramCenter().Y, 200);
    EXPECT_EQ(changed, 1);
    // The diagram origin is 200 view pixels in; with the scroll offsets it
    // reaches the viewport where Apply minus the offsets says.
    const Point at = panel.DiagramToViewport({0, 0});
    // The centre at 300 lies at 300 * 2 + 200 = 800 in the view, so the scroll offset is 600 and
    // the diagram origin is 400 pixels left of the viewport.
    EXPECT_EQ(at.X, 200 - panel.HorizontalOffset());
    bounds.Set({-100, -50, 1200, 850});  // grows to the right: same transform
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(panel.ExtentWidth(), 2400);
}

TEST_F(PanelFixture, AlignCentresSmallContentAndPullsBackLargeContent) {
    bounds.Set({0, 0, 200, 100});
    panel.SetViewportSize(400, 300);
    panel.SetOffsets(35, 12);
    panel.AlignVisibleDiagram();
    // The content is smaller than the viewport both ways, so half the spare room becomes a
    // negative offset: (200 - 400) / 2 and (100 - 300) / 2. The offsets set before have no
    // influence.
    EXPECT_EQ(panel.HorizontalOffset(), -100);
    EXPECT_EQ(panel.VerticalOffset(), -100);
    bounds.Set({0, 0, 1000, 800});
    panel.SetOffsets(900, -20);
    panel.AlignVisibleDiagram();
    // Larger content is kept between 0 and extent minus viewport: 900 is pulled back to 1000 -
    // 400, and -20 is raised to 0.
    EXPECT_EQ(panel.HorizontalOffset(), 600);  // E - V
    EXPECT_EQ(panel.VerticalOffset(), 0);
    int scrolled = 0;
    auto s = panel.ScrollChanged().Subscribe([&](IDiagramPanel&) { ++scrolled; });
    panel.AlignVisibleDiagram();  // already aligned
    EXPECT_EQ(scrolled, 0);
}

TEST_F(PanelFixture, TryShowNodeCentresOnADiagramNodeOnly) {
    panel.SetViewportSize(400, 300);
    auto a = MakeTestNode({100, 100, 50, 50});
    a->geometry.Reallocate();
    panel.TryShowNode(*a);
    // The middle of the node, 100 + 50 / 2. The plain node below has no such place to show, so the
    // centre stays where it is.
    EXPECT_EQ(panel.VisibleDiagramCenter().X, 125);
    Testing::PlainTestNode plain("plain");
    panel.TryShowNode(plain);
    EXPECT_EQ(panel.VisibleDiagramCenter().X, 125);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
