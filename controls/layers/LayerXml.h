#pragma once
// The XML conventions of the layers.  A layer writes its element only when a
// value differs from its default and, inside, only the differing children,
// in a fixed order.  Its reader takes the children in any order, each known
// child at its first occurrence only (Once), passes over the others, and
// leaves the reader inside the element.  A malformed value raises an
// XmlException that names the element and what it should hold.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "diagrams/primitives/Color.h"

namespace Corvanta::Diagrams::Layers::LayerXml {

// Calls child(reader, name) at the start tag of each direct child element
// of the element at the reader.  A child that child() reads must be left
// inside it (its end tag, or itself when empty); the others are passed
// over.  The reader ends on the element's end tag, or on the element when
// it is empty.
void ReadChildren(Xml::XmlReader& reader,
                  const std::function<void(Xml::XmlReader&, const std::string&)>& child);

// The first occurrence of each key; alternatives such as "dash" and
// "dash-style" share a key, so the one that comes first is taken.
class Once {
public:
    bool Take(std::string_view key);

private:
    std::vector<std::string> taken_;
};

// The values of the child element at the reader; each leaves the reader
// inside it.  Element names in messages are the reader's current one.
std::string ReadText(Xml::XmlReader& reader);
// "true", "false", "1", "0", white space around allowed.
bool ReadBoolean(Xml::XmlReader& reader);
// An invariant decimal integer, white space around and a sign allowed.
std::int32_t ReadInteger(Xml::XmlReader& reader);
// An XML Schema double; finite only unless allowSpecial ("INF", "NaN").
double ReadDouble(Xml::XmlReader& reader, bool allowSpecial = false);
// "x; y" with both numbers finite: geometry with NaN or infinities would
// reach the spatial index and the drawing.
Utils::PointD ReadPoint(Xml::XmlReader& reader);
Utils::SizeD ReadSize(Xml::XmlReader& reader);
// "color": a new colour object.
Primitives::ColorPtr ReadColor(Xml::XmlReader& reader);
// "dash": a new dash style; the older "dash-style": the shared dotted style.
Primitives::DashStylePtr ReadDash(Xml::XmlReader& reader);
// "hatch" or the older "hatch-style": a new hatch style object.
Primitives::HatchStylePtr ReadHatch(Xml::XmlReader& reader);
// Raises the reading error of the element at the reader: "Invalid <what> in
// the element "<name>": <detail>".
[[noreturn]] void Fail(const Xml::XmlReader& reader, std::string_view what,
                       std::string_view detail);

void WriteBoolean(Xml::XmlWriter& writer, std::string_view name, bool value);
void WriteInteger(Xml::XmlWriter& writer, std::string_view name, std::int64_t value);
void WriteText(Xml::XmlWriter& writer, std::string_view name, std::string_view text);
void WritePoint(Xml::XmlWriter& writer, std::string_view name, Utils::PointD point);
void WriteSize(Xml::XmlWriter& writer, std::string_view name, Utils::SizeD size);

}  // namespace Corvanta::Diagrams::Layers::LayerXml
