#pragma once
// Readers of the drawing primitives.  Structured values are elements with
// one child per part, read in any order; a missing part reads as 0, a part
// given twice keeps the last value, other children are passed over.  A text
// that is no number raises the conversion's error.
#include "diagrams/geometric/Geometric.h"
#include "diagrams/primitives/Color.h"
#include "diagrams/reader/XmlReaderPrimitive.h"

namespace Corvanta::Diagrams::XmlReaderPrimitive {

// The children x, y, width, height of the current element; "rectangle".
const XmlReader<Geometric::Rect>& ReadRectContents();
const XmlReader<Geometric::Rect>& ReadRect();
// The children x, y; "point".
const XmlReader<Geometric::Point>& ReadPointContents();
const XmlReader<Geometric::Point>& ReadPoint();
// The children width, height; "size".
const XmlReader<Geometric::Size>& ReadSizeContents();
const XmlReader<Geometric::Size>& ReadSize();
// Element "color" with children r, g, b, a: a new colour.
const XmlReader<Primitives::ColorPtr>& ReadColor();
// Element "no-color" (null; its content is not read) or "color".
const XmlReader<Primitives::ColorPtr>& ReadOptionColor();
// Element "dash" whose "item" children are the lengths: a new dash style.
const XmlReader<Primitives::DashStylePtr>& ReadDashStyle();
// Element "dash-style" of older files: DashStyleModule::Dot, unread.
const XmlReader<Primitives::DashStylePtr>& ReadLegacyDashStyle();
// Elements "hatch" and "hatch-style" (older files): the hatch value, unread.
const XmlReader<Primitives::HatchStylePtr>& ReadHatchStyle();
const XmlReader<Primitives::HatchStylePtr>& ReadLegacyHatchStyle();

}  // namespace Corvanta::Diagrams::XmlReaderPrimitive
