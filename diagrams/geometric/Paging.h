#pragma once
// A diagram laid out on a grid of equal pages: its extent always covers
// whole pages.  PagedBounding wraps the diagram's bounds and answers with
// the bounds of their page grid.
#include <cstdint>

#include "diagrams/geometric/GeometricInterfaces.h"

namespace Corvanta::Diagrams::Printing {

using Geometric::Rect;
using Geometric::Size;

enum class Orientation : std::int32_t { Portrait = 0, Landscape = 1, ReverseLandscape = 2 };

struct PageFormat {
    Printing::Orientation Orientation = Printing::Orientation::Portrait;
    // One page cell of the grid, in diagram units.
    Geometric::Size Size;
    // The printable area of a page.
    Geometric::Rect ImageableArea;

    // Landscape, 1019 by 677, printable at (75, 75) with the same size.
    static PageFormat Standard();

    friend bool operator==(const PageFormat& a, const PageFormat& b) {
        return a.Orientation == b.Orientation && a.Size == b.Size &&
               a.ImageableArea == b.ImageableArea;
    }
    int CompareTo(const PageFormat& o) const noexcept;
};

class PageLayout {
public:
    PageLayout(const Rect& documentArea, const PageFormat& format);

    const PageFormat& Format() const noexcept { return format_; }
    std::int32_t GridRows() const noexcept { return rows_; }
    std::int32_t GridColumns() const noexcept { return columns_; }
    // Rows times columns, saturated to the 32-bit range: a stray far node
    // must not overflow the count.
    std::int32_t PageCount() const noexcept { return pageCount_; }
    const Rect& DocumentArea() const noexcept { return documentArea_; }
    // Whole pages, at least one, holding the document area.
    const Rect& GridBounds() const noexcept { return gridBounds_; }

    double PageX(std::int32_t column) const noexcept {
        return gridBounds_.X + column * format_.Size.Width;
    }
    double PageY(std::int32_t row) const noexcept {
        return gridBounds_.Y + row * format_.Size.Height;
    }

private:
    PageFormat format_;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t pageCount_ = 0;
    Rect documentArea_;
    Rect gridBounds_;
};

// Follows the wrapped element's bounds: every change rebuilds the layout and
// raises PageLayoutChanged, and BoundsChanged follows only when the grid
// bounds changed.  The wrapped element must outlive this object.
class PagedBounding final : public Geometric::IBounded {
public:
    explicit PagedBounding(Geometric::IBounded& wrapped);
    PagedBounding(const PagedBounding&) = delete;
    PagedBounding& operator=(const PagedBounding&) = delete;

    const PageFormat& Format() const noexcept { return format_; }
    const PageLayout& Layout() const noexcept { return layout_; }

    Rect Bounds() const override { return layout_.GridBounds(); }
    Base::Event<Geometric::IBounded&>& BoundsChanged() override { return boundsChanged_; }
    // Nothing raises it: the page format does not change.
    Base::Event<PagedBounding&>& PageFormatChanged() noexcept { return pageFormatChanged_; }
    Base::Event<PagedBounding&>& PageLayoutChanged() noexcept { return pageLayoutChanged_; }

private:
    void OnWrappedBoundsChanged();

    Geometric::IBounded& wrapped_;
    PageFormat format_;
    PageLayout layout_;
    Base::Event<Geometric::IBounded&> boundsChanged_;
    Base::Event<PagedBounding&> pageFormatChanged_;
    Base::Event<PagedBounding&> pageLayoutChanged_;
    Base::Subscription subscription_;
};

}  // namespace Corvanta::Diagrams::Printing
