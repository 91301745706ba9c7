/*
 * Walks a section's children in one forward pass.
 */
#include "controls/project/SectionReader.h"

namespace Corvanta::Projects::Detail {

void ForEachChild(Xml::XmlReader& reader, std::string_view name,
                  const std::function<void()>& body) {
    // An empty tag has no end tag to stop at, so a Read here would already consume what follows
    // the section.
    if (reader.IsEmptyElement()) return;
    const int depth = reader.Depth();
    while (reader.Read() && reader.Depth() > depth) {
        if (reader.NodeType() == Xml::XmlNodeType::Element && reader.Depth() == depth + 1 &&
            reader.Name() == name)
            body();
    }
}

}  // namespace Corvanta::Projects::Detail
