/*
 * Tests the page grid drawn behind a diagram and the automatic scrolling of a drag near the
 * viewport's edge. The paging part installs a fixed text measurer, places nodes so that a known
 * number of pages is needed, and sorts the drawn elements into lines and numbers to compare their
 * positions. The expanding part collects the expanders that mouse moves start, so that a test can
 * ask them for their step and whether they still run. Mouse positions there are view coordinates,
 * which are viewport coordinates plus the scroll offsets.
 */
#include <gtest/gtest.h>

#include "diagrams/interaction/DiagramExpanding.h"
#include "diagrams/interaction/DiagramPaging.h"
#include "diagrams/interaction/InputFixture.h"
#include "diagrams/rendering/TextMeasure.h"

namespace Corvanta::Diagrams::Controls {
namespace {

using Geometric::Point;
using Geometric::Rect;

// Every character 6 by 10.
struct FixedMeasurer final : ITextMeasurer {
    // Makes text positions predictable: "- 4 -" has five characters and so measures 30 by 10.
    Size Measure(std::string_view text, const Font&) const override {
        return {6.0 * static_cast<double>(text.size()), 10};
    }
};

struct PagingTest : Testing::InputFixture {
    // Held by the fixture, so that the fixed sizes apply before a test body starts its paging.
    Base::Subscription measurer = Measure::Install(std::make_shared<FixedMeasurer>());

    struct Drawn {
        std::vector<const PointsShape*> horizontal, vertical;
        std::vector<const TextShape*> texts;
    };
    // Sorts the page elements by their dynamic type; a line is horizontal when its first two
    // points share the same Y. The result holds plain pointers into the canvas, so it has to be
    // taken again after anything that redraws.
    static Drawn Split(const Canvas& pages) {
        Drawn d;
        for (std::size_t i = 0; i < pages.Count(); ++i) {
            const Element* e = pages.At(i).get();
            if (const auto* t = dynamic_cast<const TextShape*>(e)) {
                d.texts.push_back(t);
            } else if (const auto* l = dynamic_cast<const PointsShape*>(e)) {
                EXPECT_TRUE(d.texts.empty()) << "lines come before numbers";
                (l->Points()[0].Y == l->Points()[1].Y ? d.horizontal : d.vertical).push_back(l);
            }
        }
        return d;
    }
};

TEST_F(PagingTest, TwoRowsOfThreePagesDrawFourColumnsOfLinesAndNumbersRowByRow) {
    // The standard page is 1019 by 677: these two nodes need 3 columns and 2 rows.
    Add({10, 10, 10, 10});
    // 2100 lies beyond two page widths (2038), which asks for a third column, and 700 lies beyond
    // one page height (677), which asks for a second row.
    Add({2100, 700, 10, 10});
    const auto& layout = editor.PageLayout();
    ASSERT_EQ(layout.GridColumns(), 3);
    ASSERT_EQ(layout.GridRows(), 2);
    Base::Subscription paging = DiagramPaging::start(*panel, editor.PagedBounding());
    Canvas& background = editor.View().BackgroundContent();
    ASSERT_EQ(background.Count(), 1u);
    // Paging puts a single canvas into the background. The same reference is used after zooming
    // and after adding nodes, so redrawing has to refill this canvas and not replace it.
    const auto& pages = static_cast<const Canvas&>(*background.At(0));
    Drawn d = Split(pages);
    // The outer borders are drawn too: two rows need three horizontal lines and three columns need
    // four vertical ones.
    ASSERT_EQ(d.horizontal.size(), 3u);
    ASSERT_EQ(d.vertical.size(), 4u);
    for (const auto* l : d.horizontal) EXPECT_EQ(l->Stroke(), UiColor::FromArgb(255, 211, 211, 211));
    EXPECT_EQ(d.vertical[3]->Points()[0].X, 3 * 1019.0);
    EXPECT_EQ(d.horizontal[2]->Points()[0].Y, 2 * 677.0);
    // Three columns by two rows give six numbers. As they run row by row, index 3 is the first
    // page of the second row.
    ASSERT_EQ(d.texts.size(), 6u);
    EXPECT_EQ(d.texts[0]->Text(), "- 1 -");
    EXPECT_EQ(d.texts[3]->Text(), "- 4 -");
    // Centred on the page's middle, 1.5 text heights above its bottom border.
    EXPECT_DOUBLE_EQ(d.texts[3]->Left(), 1019 * 0.5 - 15);
    // The two 15s have different origins: above it is half the text's width of 30, here it is 1.5
    // times its height of 10. The number's corner is thus at 494.5, 1339.
    EXPECT_DOUBLE_EQ(d.texts[3]->Top(), 2 * 677.0 - 15);
    EXPECT_EQ(d.texts[3]->Fill(), DiagramPaging::GridColor());

    // Zooming draws it again, in view pixels.
    panel->SetTransform({2, {}});
    d = Split(pages);
    ASSERT_EQ(d.vertical.size(), 4u);
    EXPECT_DOUBLE_EQ(d.vertical[1]->Points()[0].X, panel->Transform().Apply({1019, 0}).X);
    // The node set growing adds a row.
    Add({10, 1400, 10, 10});
    // The new node ends at 1410, below the two rows' 1354, so a third row and a fourth horizontal
    // line appear.
    EXPECT_EQ(Split(pages).horizontal.size(), 4u);
    paging.Dispose();
    Add({10, 2100, 10, 10});
    // A node at 2100 lies below three rows (2031) and would need a fifth line. The count stays at
    // 4, which also shows that disposing leaves the drawn grid in place.
    EXPECT_EQ(Split(pages).horizontal.size(), 4u);  // no longer followed
}

struct ExpandingTest : Testing::InputFixture {
    // Declared before expanding, whose callback appends to it: it is built first and destroyed
    // last. The shared pointers keep stopped expanders alive so that they can still be asked for
    // their state.
    std::vector<std::shared_ptr<DiagramExpander>> started;
    std::unique_ptr<DiagramExpanding> expanding = DiagramExpanding::start(
        panel, [this](std::shared_ptr<DiagramExpander> e) { started.push_back(std::move(e)); });
    ExpandingTest() {
        // The large node gives the panel room to scroll, and the offsets of 100 make view and
        // viewport coordinates differ, so mixing them up would fail the tests.
        Add({0, 0, 3000, 3000});
        panel->SetOffsets(100, 100);
    }
};

TEST_F(ExpandingTest, TheEdgeBandsAreFifteenPixelsWide) {
    struct Case {
        Point at;  // in the viewport
        Point step;
    } cases[] = {{{10, 10}, {-15, -15}}, {{15, 300}, {-15, 0}},   {{16, 300}, {0, 0}},
                 {{0, 16}, {-15, 0}},    {{790, 590}, {15, 15}}, {{785, 300}, {15, 0}},
                 {{784, 584}, {0, 0}},   {{-1, 300}, {0, 0}},    {{801, 300}, {0, 0}}};
    // The band includes its inner border: 15 steps and 16 does not, and on the right 785 steps and
    // 784 does not. Points outside the viewport, such as -1 and 801, give no step at all.
    for (const Case& c : cases) {
        const Point view{c.at.X + 100, c.at.Y + 100};
        EXPECT_EQ(DiagramExpanding::StepAt(*panel, view), c.step) << c.at.X << ", " << c.at.Y;
    }
}

TEST_F(ExpandingTest, ADragNearAnEdgeRunsOneExpanderUntilItLeavesTheBand) {
    Move(300, 300);  // no press: nothing
    EXPECT_TRUE(started.empty());
    Press(400, 400);
    // 110 less the offset of 100 is 10 in both directions, which lies in the left and the top band
    // and gives -15 for each.
    Move(110, 110, MouseButtons::Left);
    ASSERT_EQ(started.size(), 1u);
    auto first = started[0];
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(first->DX(), -15);
    EXPECT_EQ(first->DY(), -15);
    Move(400, 110, MouseButtons::Left);  // still in the top band: the same expander
    EXPECT_EQ(started.size(), 1u);
    // X is now 300 inside the viewport, out of the left band, so the running expander is given a
    // new step and is not replaced.
    EXPECT_EQ(first->DX(), 0);
    // At scale 2 a step moves the visible centre by 15 diagram units.
    panel->SetTransform({2, {}});
    panel->SetOffsets(1000, 1000);
    const Point centre = panel->VisibleDiagramCenter();
    first->SetDX(15);
    first->SetDY(0);
    first->Expand();
    EXPECT_NEAR(panel->VisibleDiagramCenter().X - centre.X, 15, 1e-9);
    // Out of the bands it stops; back in, a new one starts; a release ends it.
    const double x = panel->HorizontalOffset(), y = panel->VerticalOffset() + 300;
    // Expand has scrolled the panel, so the positions are built from offsets read afterwards. 400
    // and 300 inside the viewport lie clear of the bands.
    Move(x + 400, y, MouseButtons::Left);
    EXPECT_FALSE(first->IsRunning());
    Move(x + 5, y, MouseButtons::Left);
    ASSERT_EQ(started.size(), 2u);
    Release(x + 5, y);
    EXPECT_FALSE(started[1]->IsRunning());
    Move(x + 5, y);  // the drag is over
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(ExpandingTest, LeavingTheViewOrThePanelGoingStopsTheExpander) {
    Press(400, 400);
    Move(110, 400, MouseButtons::Left);
    ASSERT_EQ(started.size(), 1u);
    // 90 is left of the viewport, which begins at 100 in view coordinates.
    Leave(90, 400);
    EXPECT_FALSE(started[0]->IsRunning());
    Press(400, 400);
    Move(110, 400, MouseButtons::Left);
    ASSERT_EQ(started.size(), 2u);
    // Destroying the DiagramExpanding has to stop the expander it started, since started still
    // owns that expander and would otherwise keep it running.
    expanding.reset();
    EXPECT_FALSE(started[1]->IsRunning());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
