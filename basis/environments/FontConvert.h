#pragma once
// The XML form of a font, used by the label layers and the legacy font
// table:
//   <font><name>Arial</name><size>12</size></font>
// with the size in the XML number form.
#include "basis/environments/Font.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

namespace Corvanta::Environments::FontConvert {

// The default font, "Arial" at 12 points: one object for the whole program.
const FontPtr& DefaultFont();

// Writes the element "font" with its children "name" (an empty element for
// an empty name) and "size".
void WriteXml(const Font& font, Xml::XmlWriter& writer);

// Reads the "font" element at the reader's next content node into a new font:
// the default name and size unless its children "name" (text) and "size"
// (an XML double, kept as the nearest float) say otherwise; other children
// and later repeats of a child are passed over.  The reader ends on the
// element's end tag (or on it when it is empty).  XmlException "Expected the
// font element" when the node is not the start of "font"; a size that is no
// number raises FormatException.
FontPtr ReadXml(Xml::XmlReader& reader);

}  // namespace Corvanta::Environments::FontConvert
