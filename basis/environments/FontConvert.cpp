#include "basis/environments/FontConvert.h"

#include <limits>

#include "basis/base/Errors.h"
#include "basis/xml/XmlChildren.h"
#include "basis/xml/XmlConvert.h"

namespace Corvanta::Environments::FontConvert {
namespace {

// The float nearest to x, as IEEE narrowing rounds it: half a unit or more
// beyond the float range gives an infinity, NaN stays NaN (a bare
// static_cast of such a double is undefined behaviour).
float ToSingle(double x) noexcept {
    constexpr double max = std::numeric_limits<float>::max();
    constexpr double overflow = max + 0x1p103;  // half a unit past the largest float
    if (x >= overflow) return std::numeric_limits<float>::infinity();
    if (x <= -overflow) return -std::numeric_limits<float>::infinity();
    if (x > max) return std::numeric_limits<float>::max();
    if (x < -max) return -std::numeric_limits<float>::max();
    return static_cast<float>(x);
}

}  // namespace

const FontPtr& DefaultFont() {
    static const FontPtr font = std::make_shared<const Font>("Arial", 12.0f);
    return font;
}

void WriteXml(const Font& font, Xml::XmlWriter& writer) {
    writer.WriteStartElement("font");
    writer.WriteElementString("name", font.Name());
    writer.WriteElementString("size", Xml::XmlConvert::ToString(font.Size()));
    writer.WriteEndElement();
}

FontPtr ReadXml(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("font")) throw Base::XmlException("Expected the font element");
    std::string name = DefaultFont()->Name();
    float size = DefaultFont()->Size();
    Xml::ForEachFirstChildElement(reader, [&](const std::string& child) {
        if (child == "name") {
            name = reader.ReadElementText();
        } else if (child == "size") {
            size = ToSingle(Xml::XmlConvert::ToDouble(reader.ReadElementText()));
        }
    });
    return std::make_shared<const Font>(std::move(name), size);
}

}  // namespace Corvanta::Environments::FontConvert
