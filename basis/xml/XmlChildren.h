#pragma once
// Depth walks over the direct children of an element, as the readers of the
// project file's small records (fonts, tables, legacy sections) are written.
//
// The convention they share: a reader of an element starts on its start tag
// and ends on its end tag, or stays on the element when it is one empty tag
// ("<a/>"); the next Read then moves on to the following node whatever the
// layout.  ReadElementText keeps to it.
#include <functional>
#include <string>

#include "basis/xml/XmlReader.h"

namespace Corvanta::Xml {

// Calls visit with the name of each child element of the element the reader
// stands on, in document order, the reader on the child's start tag; text,
// comments and the like between the children are passed over.  Whatever of
// the child visit leaves unread is passed over, so visit may ignore a child
// or read it only in part.  The reader ends on the element's end tag (or
// stays on an empty element).
void ForEachChildElement(XmlReader& reader, const std::function<void(const std::string& name)>& visit);

// The same, but only the first child of each name is visited; later children
// of a name already seen are passed over.
void ForEachFirstChildElement(XmlReader& reader,
                              const std::function<void(const std::string& name)>& visit);

}  // namespace Corvanta::Xml
