#pragma once
// The print page grid behind a diagram: the page borders as light-grey
// lines and the number of every page ("- 4 -") near its bottom border,
// drawn in view pixels into a canvas of the view's background and drawn
// anew whenever the page layout, the zoom or the view's size changes.
#include <memory>

#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/geometric/Paging.h"

namespace Corvanta::Diagrams::Controls::DiagramPaging {

// The grid colour, (211, 211, 211), opaque.
UiColor GridColor();

// Draws the layout's grid, seen through the transform, into the canvas
// (its children are replaced): the horizontal lines top to bottom, the
// vertical ones left to right, then the numbers row by row.
void pageUp(Canvas& canvas, const Printing::PageLayout& layout, const DiagramTransform& transform);

// Disposing stops the redrawing; the page canvas stays in the background.
Base::Subscription start(IDiagramPanel& panel, Printing::PagedBounding& bounding);

}  // namespace Corvanta::Diagrams::Controls::DiagramPaging
