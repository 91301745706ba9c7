#pragma once
// Writers of the drawing primitives, in the forms their readers take.
#include "basis/xml/XmlWriter.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::XmlWriterPrimitive {

// "color" with r, g, b, a in the shortest XML Schema double texts.
void WriteColor(const Primitives::Color& color, Xml::XmlWriter& writer);
// "dash" with one "item" per length; an empty "dash" for a solid line.
void WriteDashStyle(const Primitives::DashStyle& style, Xml::XmlWriter& writer);
// An empty "hatch".
void WriteHatchStyle(const Primitives::HatchStyle& style, Xml::XmlWriter& writer);

}  // namespace Corvanta::Diagrams::XmlWriterPrimitive
