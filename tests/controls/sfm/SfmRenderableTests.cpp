// The cloud's cross and the valve's arrow: the polylines a rendering adds
// over the node's shape, and their removal with the rendering.
#include <gtest/gtest.h>

#include <vector>

#include "controls/sfm/BoundaryNode.h"
#include "controls/sfm/RateNode.h"
#include "diagrams/rendering/Canvas.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

namespace Controls = Diagrams::Controls;
using Points = std::vector<Geometric::Point>;

// The polylines on the canvas, in paint order.
std::vector<const Controls::PointsShape*> Polylines(const Controls::Canvas& canvas) {
    // The result keeps paint order, so an index into it names a particular line. The pointers are
    // borrowed from the canvas and must be used while the rendering that `Show` returned is still
    // in scope.
    std::vector<const Controls::PointsShape*> lines;
    canvas.ForEachInPaintOrder([&](const Controls::Element& e) {
        // The kind check comes first because `static_cast` does no checking of its own.
        if (e.Kind() == Controls::ElementKind::Polyline) lines.push_back(static_cast<const Controls::PointsShape*>(&e));
    });
    return lines;
}

// The size assertion returns from this helper alone, before the loop could index past the shorter
// list; the calling test carries on. The tolerance of 1e-3 fits expected values written to three
// decimals.
void ExpectPoints(const Controls::PointsShape& line, const Points& expected) {
    ASSERT_EQ(line.Points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line.Points()[i].X, expected[i].X, 1e-3) << "point " << i;
        EXPECT_NEAR(line.Points()[i].Y, expected[i].Y, 1e-3) << "point " << i;
    }
}

using Renderables = SfmNodeTest;

TEST_F(Renderables, TheCloudIsCrossedInItsBorderColourAtItsLevel) {
    auto cloud = Cloud(0, 0);
    auto canvas = Controls::Canvas::Create();
    {
        // `shown` keeps the elements on the canvas: they go when it is destroyed, so each check of
        // a visible state needs it alive and the block's end is the removal.
        auto shown = cloud->DiagramComponent().Render().Show(*canvas);
        // The ellipse, then the two diagonals.
        ASSERT_EQ(canvas->Count(), 3u);
        auto lines = Polylines(*canvas);
        ASSERT_EQ(lines.size(), 2u);
        // Both diagonals are centred on (12.5, 12.5), but the first is a little longer: it reaches
        // 9.192 from the centre on each axis (21.692 - 12.5), the second 8.485 (20.985 - 12.5).
        ExpectPoints(*lines[0], {{21.692, 21.692}, {3.308, 3.308}});
        ExpectPoints(*lines[1], {{4.015, 20.985}, {20.985, 4.015}});
        for (const auto* line : lines) {
            EXPECT_EQ(line->ZIndex(), cloud->Geometry().Z() * 10);
            EXPECT_EQ(line->StrokeThickness(), 2);
            EXPECT_EQ(line->Stroke(), Controls::ColorModule::toUiColor(*cloud->ShapeLayer().BorderColor()));
            EXPECT_FALSE(line->Fill().has_value());
            EXPECT_TRUE(line->StrokeDashArray().empty());
            // The tag has to lead from the line back to the node it was drawn for, here this very
            // cloud and not an equal one.
            const auto* provider = static_cast<const Controls::IDiagramNodeProvider*>(line->Tag());
            ASSERT_NE(provider, nullptr);
            EXPECT_EQ(provider->DiagramNode(), static_cast<Controls::IDiagramNode*>(cloud.get()));
        }
    }
    // The ellipse and both lines have gone with `shown`. The same canvas is used again below, so a
    // leftover element would spoil the later counts.
    EXPECT_EQ(canvas->Count(), 0u);

    // Filled but not bordered still shows the cross; neither shows nothing.
    cloud->ShapeLayer().SetIsBordered(false);
    {
        auto shown = cloud->DiagramComponent().Render().Show(*canvas);
        EXPECT_EQ(Polylines(*canvas).size(), 2u);
    }
    // The border is already off from the step before, so this leaves the cloud with neither border
    // nor fill.
    cloud->ShapeLayer().SetIsFilled(false);
    auto shown = cloud->DiagramComponent().Render().Show(*canvas);
    EXPECT_EQ(canvas->Count(), 0u);
}

TEST_F(Renderables, AValveWithoutDirectionCollapsesAndOneWithoutFlowDrawsNothing) {
    // While the pipe's handle is dragged the flow has no direction.
    auto flow = Flow(*Cloud(0, 0), *Cloud(300, 0), "r");
    auto* rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
    ASSERT_NE(rate, nullptr);
    // The `Init` phase alone takes the direction away; the flow keeps both its clouds and its
    // valve.
    flow->Manipulator().SetPhase(Geometric::MovingPhase::Init());
    ASSERT_EQ(flow->FlowDirection(), FlowDirection::None);
    auto canvas = Controls::Canvas::Create();
    {
        auto shown = rate->DiagramComponent().Render().Show(*canvas);
        auto lines = Polylines(*canvas);
        ASSERT_EQ(lines.size(), 2u);
        // The stem keeps its two points and the head its three, all at the canvas origin. The
        // polylines are still added, so code that counts them sees the same number as for a
        // directed flow.
        ExpectPoints(*lines[0], {{0, 0}, {0, 0}});
        ExpectPoints(*lines[1], {{0, 0}, {0, 0}, {0, 0}});
    }
    EXPECT_EQ(canvas->Count(), 0u);
    // Rolling the drag back restores the direction from the clouds' places: from x = 0 to x = 300
    // is `Right`.
    flow->Manipulator().SetPhase(Geometric::MovingPhase::Rollback());
    EXPECT_EQ(flow->FlowDirection(), FlowDirection::Right);

    // This rate node is created directly and not by a flow, so there is no direction to ask for
    // and no polyline is added, not even a collapsed one.
    auto alone = Make<RateNodeEntity>(RateNodeEntity::Kind());
    alone->SetRectangle(0, 0, 25, 25);
    Add(alone);
    auto shown = alone->DiagramComponent().Render().Show(*canvas);
    EXPECT_EQ(canvas->Count(), 1u);  // the shape alone
    EXPECT_TRUE(Polylines(*canvas).empty());
}

// The valve of a flow between two clouds, and its arrow's polylines taken
// relative to the valve's rectangle (wherever the pipe put it).
struct Valves : SfmNodeTest {
    // The flow is stored in the fixture so that a test can read or change its direction after the
    // call. A second call replaces it, and `flow` then belongs to the newest valve.
    RateNodeEntity& Valve(Geometric::Point from, Geometric::Point to) {
        flow = Flow(*Cloud(from.X, from.Y), *Cloud(to.X, to.Y), "r");
        auto* rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
        EXPECT_NE(rate, nullptr);
        return *rate;
    }
    // Renders on a canvas of its own and copies the points out as values, since the shown lines
    // disappear on return. Subtracting the valve's left and top makes the expected numbers
    // independent of where the pipe runs.
    static std::vector<Points> Arrow(RateNodeEntity& rate) {
        auto canvas = Controls::Canvas::Create();
        const double dx = rate.Left(), dy = rate.Top();
        auto shown = rate.DiagramComponent().Render().Show(*canvas);
        std::vector<Points> result;
        for (const auto* line : Polylines(*canvas)) {
            Points p;
            for (const auto& q : line->Points()) p.push_back({q.X - dx, q.Y - dy});
            result.push_back(std::move(p));
        }
        return result;
    }
    std::shared_ptr<FlowNodeEntity> flow;
};

// Expects the stem first and the head second, the order in which they are painted. The order of
// points within each line counts too.
void ExpectArrow(const std::vector<Points>& arrow, const Points& stem, const Points& head) {
    ASSERT_EQ(arrow.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Points& expected = i == 0 ? stem : head;
        ASSERT_EQ(arrow[i].size(), expected.size());
        for (std::size_t j = 0; j < expected.size(); ++j) {
            EXPECT_NEAR(arrow[i][j].X, expected[j].X, 1e-9) << i << ", " << j;
            EXPECT_NEAR(arrow[i][j].Y, expected[j].Y, 1e-9) << i << ", " << j;
        }
    }
}

TEST_F(Valves, TheArrowPointsAlongTheFlow) {
    RateNodeEntity& rate = Valve({0, 0}, {300, 0});
    ASSERT_EQ(flow->FlowDirection(), FlowDirection::Right);
    ASSERT_EQ(rate.Width(), 25);
    ASSERT_EQ(rate.ShapeLayer().BorderWeight(), 2);
    // With width 25 the centre is 12.5, and the arrow reaches 5.75 to each side, which equals (25
    // - 2) / 4 for the border weight of 2. That gives 6.75 and 18.25; the head's middle point is
    // the tip, on the stem's right end.
    ExpectArrow(Arrow(rate), {{6.75, 12.5}, {18.25, 12.5}}, {{12.5, 6.75}, {18.25, 12.5}, {12.5, 18.25}});

    // Inverting turns the arrow round: the valve is drawn again, its
    // equation is not compiled again.
    int invalidated = 0, recompiled = 0;
    // The subscription is held in a local so that it lasts through the inversion below.
    auto i = rate.DiagramComponent().Invalidated().Subscribe(
        [&](Controls::DiagramComponent&, const Controls::DiagramEventArgs&) { ++invalidated; });
    auto r = rate.ExpressionRecompiled([&] { ++recompiled; });
    flow->FlowLayer().SetInverted(true);
    ASSERT_EQ(flow->FlowDirection(), FlowDirection::Left);
    // At least one redraw is required, and several are accepted; a recompilation, in contrast,
    // must not happen even once.
    EXPECT_GE(invalidated, 1);
    EXPECT_EQ(recompiled, 0);
    // Only the tip moves, from x = 18.25 to x = 6.75. The stem is still listed from left to right,
    // so the head alone shows the direction.
    ExpectArrow(Arrow(rate), {{6.75, 12.5}, {18.25, 12.5}}, {{12.5, 6.75}, {6.75, 12.5}, {12.5, 18.25}});
}

TEST_F(Valves, AnUpwardOrDownwardFlowGetsAnUprightArrow) {
    // Y grows downwards, so going from y = 300 to y = 0 is `Up`.
    RateNodeEntity& up = Valve({0, 300}, {0, 0});
    ASSERT_EQ(flow->FlowDirection(), FlowDirection::Up);
    ExpectArrow(Arrow(up), {{12.5, 6.75}, {12.5, 18.25}}, {{6.75, 12.5}, {12.5, 6.75}, {18.25, 12.5}});
    RateNodeEntity& down = Valve({100, 0}, {100, 300});
    ASSERT_EQ(flow->FlowDirection(), FlowDirection::Down);
    // The stem runs from top to bottom as for the upward flow; just the tip differs, at y = 18.25
    // instead of 6.75.
    ExpectArrow(Arrow(down), {{12.5, 6.75}, {12.5, 18.25}}, {{6.75, 12.5}, {12.5, 18.25}, {18.25, 12.5}});
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
