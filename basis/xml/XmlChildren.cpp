#include "basis/xml/XmlChildren.h"

#include <set>

#include "basis/base/Errors.h"

namespace Corvanta::Xml {
namespace {

// Whether the reader has finished the element at depth: on its end tag, or
// on it as one empty tag.
bool AtEndOf(const XmlReader& reader, int depth) {
    const XmlNodeType type = reader.NodeType();
    return reader.Depth() == depth &&
           (type == XmlNodeType::EndElement || (type == XmlNodeType::Element && reader.IsEmptyElement()));
}

}  // namespace

void ForEachChildElement(XmlReader& reader, const std::function<void(const std::string& name)>& visit) {
    if (reader.NodeType() != XmlNodeType::Element) throw Base::InvalidOperationException();
    if (reader.IsEmptyElement()) return;
    const int depth = reader.Depth();
    while (reader.Read()) {
        const XmlNodeType type = reader.NodeType();
        if (type == XmlNodeType::EndElement && reader.Depth() == depth) return;
        if (type != XmlNodeType::Element) continue;
        const int child = reader.Depth();
        visit(reader.Name());
        // visit may have read the child to its end, in part, or not at all.
        while (!AtEndOf(reader, child))
            if (!reader.Read()) throw Base::XmlException();
    }
    throw Base::XmlException();
}

void ForEachFirstChildElement(XmlReader& reader,
                              const std::function<void(const std::string& name)>& visit) {
    std::set<std::string, std::less<>> seen;
    ForEachChildElement(reader, [&](const std::string& name) {
        if (seen.insert(name).second) visit(name);
    });
}

}  // namespace Corvanta::Xml
