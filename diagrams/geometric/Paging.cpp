/*
 * Rounds the bounds of a wrapped element outwards to a grid of whole pages and keeps that grid
 * current. PagedBounding builds a PageLayout from the wrapped bounds and the standard format, then
 * replaces it whenever the wrapped element reports a change. Listeners hear of the new layout
 * before they hear of new bounds.
 */
#include "diagrams/geometric/Paging.h"

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"

namespace Corvanta::Diagrams::Printing {

PageFormat PageFormat::Standard() {
    PageFormat f;
    f.Orientation = Printing::Orientation::Landscape;
    f.Size = Geometric::Size(1019, 677);
    f.ImageableArea = Geometric::Rect(75, 75, 1019, 677);
    return f;
}

int PageFormat::CompareTo(const PageFormat& o) const noexcept {
    if (Orientation != o.Orientation) return Orientation < o.Orientation ? -1 : 1;
    if (int c = Size.CompareTo(o.Size); c != 0) return c;
    return ImageableArea.CompareTo(o.ImageableArea);
}

// Both page sides must be non-zero, as they divide. With pages 1019 wide, an area from -10 to 1090
// gives left -1019 and right 2038, so 3 columns; fmax keeps one page for an empty area.
PageLayout::PageLayout(const Rect& area, const PageFormat& format)
    : format_(format), documentArea_(area) {
    const double pw = format.Size.Width, ph = format.Size.Height;
    const double left = std::floor(area.X / pw) * pw;
    const double top = std::floor(area.Y / ph) * ph;
    const double right = std::fmax(left + pw, std::ceil((area.X + area.Width) / pw) * pw);
    const double bottom = std::fmax(top + ph, std::ceil((area.Y + area.Height) / ph) * ph);
    gridBounds_ = Rect(left, top, right - left, bottom - top);
    // The quotient is whole up to rounding error, so it is rounded, not truncated.
    rows_ = Base::ToInt32Saturating(Base::RoundHalfEven((bottom - top) / ph));
    columns_ = Base::ToInt32Saturating(Base::RoundHalfEven((right - left) / pw));
    const std::int64_t count =
        static_cast<std::int64_t>(rows_) * static_cast<std::int64_t>(columns_);
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    pageCount_ = static_cast<std::int32_t>(count > max ? max : count < min ? min : count);
}

PagedBounding::PagedBounding(Geometric::IBounded& wrapped)
    : wrapped_(wrapped), format_(PageFormat::Standard()), layout_(wrapped.Bounds(), format_) {
    subscription_ = wrapped_.BoundsChanged().Subscribe(
        [this](Geometric::IBounded&) { OnWrappedBoundsChanged(); });
}

void PagedBounding::OnWrappedBoundsChanged() {
    // A copy, since the next line overwrites the layout it comes from.
    const Rect kept = layout_.GridBounds();
    layout_ = PageLayout(wrapped_.Bounds(), format_);
    pageLayoutChanged_.Raise(*this);
    if (!(layout_.GridBounds() == kept)) boundsChanged_.Raise(*this);
}

}  // namespace Corvanta::Diagrams::Printing
