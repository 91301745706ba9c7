/*
 * Checks how a document area is covered with whole printed pages and how that grid follows a
 * diagram. PageLayout widens the area outwards to multiples of the page size, counted from the
 * origin. PagedBounding listens to the bounds of a diagram, builds a new layout when they change,
 * and reports changed bounds of its own when the grid changes too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "diagrams/geometric/Paging.h"

namespace {

using namespace Corvanta::Diagrams::Printing;
using Corvanta::Diagrams::Geometric::IBounded;

// In the second case x runs from -10 to 2040. On a 1019 wide page that reaches from -1019 to 3057,
// which makes 4 columns; y from -10 to 690 needs 3 rows of 677. An empty area still gets one page.
TEST(PageLayoutTest, CoversTheAreaWithWholePages) {
    struct Case {
        Rect area, grid;
        int rows, columns, pages;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 1019, 677}, 1, 1, 1},
        {{-10, -10, 2050, 700}, {-1019, -677, 4076, 2031}, 3, 4, 12},
        {{0, 0, 1019, 677}, {0, 0, 1019, 677}, 1, 1, 1},       // edge on a page border
        {{1019, 677, 0, 0}, {1019, 677, 1019, 677}, 1, 1, 1},  // empty area
        {{0, 0, 1020, 678}, {0, 0, 2038, 1354}, 2, 2, 4},
    };
    for (const auto& c : cases) {
        PageLayout layout(c.area, PageFormat::Standard());
        EXPECT_EQ(layout.GridBounds(), c.grid) << c.area.ToString();
        EXPECT_EQ(layout.GridRows(), c.rows);
        EXPECT_EQ(layout.GridColumns(), c.columns);
        EXPECT_EQ(layout.PageCount(), c.pages);
        EXPECT_EQ(layout.DocumentArea(), c.area);
    }
    PageLayout layout({-10, -10, 2050, 700}, PageFormat::Standard());
    // Page indices count from the left column of the grid, not from the origin: column 2 starts at
    // 1019 because column 0 starts at -1019.
    EXPECT_EQ(layout.PageX(2), -1019 + 2 * 1019);
    EXPECT_EQ(layout.PageY(1), 0);
}

TEST(PageLayoutTest, FarNodesSaturateThePageCount) {
    // Rows and columns fit 32 bits on their own, but their product of 10,000,000,000 does not; the
    // count stops at the maximum instead of wrapping to a wrong or negative number.
    PageLayout wide({0, 0, 1019.0 * 100000, 677.0 * 100000}, PageFormat::Standard());
    EXPECT_EQ(wide.GridRows(), 100000);
    EXPECT_EQ(wide.GridColumns(), 100000);
    EXPECT_EQ(wide.PageCount(), std::numeric_limits<std::int32_t>::max());
    PageLayout far({0, 0, 1e300, 10}, PageFormat::Standard());
    EXPECT_EQ(far.GridColumns(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(far.PageCount(), std::numeric_limits<std::int32_t>::max());
    // A NaN edge gives no columns and therefore no pages.
    PageLayout nan({std::numeric_limits<double>::quiet_NaN(), 0, 10, 10}, PageFormat::Standard());
    EXPECT_EQ(nan.GridColumns(), 0);
    EXPECT_EQ(nan.PageCount(), 0);
}

TEST(PageFormatTest, StandardAndOrdering) {
    const PageFormat f = PageFormat::Standard();
    EXPECT_EQ(f.Orientation, Orientation::Landscape);
    EXPECT_EQ(f.Size, Size(1019, 677));
    EXPECT_EQ(f.ImageableArea, Rect(75, 75, 1019, 677));
    PageFormat g = f;
    EXPECT_EQ(f, g);
    // Only the orientation differs here; the copy is reset below so that the second comparison
    // rests on the height alone, 677 against 600.
    g.Orientation = Orientation::ReverseLandscape;
    EXPECT_EQ(f.CompareTo(g), -1);
    g = f;
    g.Size = Size(1019, 600);
    EXPECT_EQ(f.CompareTo(g), 1);
}

struct FakeBounded : IBounded {
    Rect r;
    Corvanta::Base::Event<IBounded&> changed;
    Rect Bounds() const override { return r; }
    Corvanta::Base::Event<IBounded&>& BoundsChanged() override { return changed; }
    // The new bounds are stored before the event goes out, because a listener reads them back
    // through Bounds().
    void Set(Rect n) {
        r = n;
        changed.Raise(*this);
    }
};

TEST(PagedBoundingTest, RaisesBoundsChangedOnlyWhenThePagesChange) {
    FakeBounded diagram;
    // Written directly, without an event: the paged bounding takes its first layout from the
    // bounds it finds when it is constructed.
    diagram.r = Rect(0, 0, 10, 10);
    PagedBounding paged(diagram);
    EXPECT_EQ(paged.Bounds(), Rect(0, 0, 1019, 677));
    EXPECT_EQ(paged.Format(), PageFormat::Standard());
    std::vector<std::string> log;
    auto a = paged.PageLayoutChanged().Subscribe([&](PagedBounding& s) {
        EXPECT_EQ(&s, &paged);
        log.push_back("layout");
    });
    auto b = paged.BoundsChanged().Subscribe([&](IBounded& s) {
        EXPECT_EQ(&s, &paged);
        log.push_back("bounds");
    });
    // The area still lies within the first page. The layout is reported because its document area
    // is new, but the bounds are not, since the grid stays the same.
    diagram.Set(Rect(5, 5, 100, 100));
    EXPECT_EQ(log, std::vector<std::string>{"layout"});
    EXPECT_EQ(paged.Layout().DocumentArea(), Rect(5, 5, 100, 100));
    // The right edge at 5 + 1100 = 1105 passes 1019, so a second column appears. The layout event
    // comes before the bounds event.
    diagram.Set(Rect(5, 5, 1100, 100));
    EXPECT_EQ((log), (std::vector<std::string>{"layout", "layout", "bounds"}));
    EXPECT_EQ(paged.Bounds(), Rect(0, 0, 2038, 677));
    EXPECT_EQ(paged.Layout().PageCount(), 2);
}

}  // namespace
