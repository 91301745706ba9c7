#pragma once
// A reader standing on the first element of a document, as the readers of
// the project file find their element.
#include <string>

#include "basis/xml/XmlReader.h"

namespace Corvanta::Environments::Testing {

inline Xml::XmlReader ReaderAt(const std::string& document) {
    auto reader = Xml::XmlReader::FromString(document);
    reader.MoveToContent();
    return reader;
}

}  // namespace Corvanta::Environments::Testing
