#pragma once
// The walk that the readers of the project's list sections share: over the
// children of the element the reader stands on, handing each element of
// the given name one level below to the body.  The reader is left inside
// the section (on its end tag, or on the element itself when it is one
// empty tag), so that the project reader's next Read moves on to the
// following section whatever the layout.
#include <functional>
#include <string_view>

#include "basis/xml/XmlReader.h"

namespace Corvanta::Projects::Detail {

// The body must leave the reader inside the child it was given.
void ForEachChild(Xml::XmlReader& reader, std::string_view name,
                  const std::function<void()>& body);

}  // namespace Corvanta::Projects::Detail
