#include "basis/environments/FontConvert.h"

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/xml/XmlChildren.h"
#include "basis/xml/XmlConvert.h"

namespace Corvanta::Environments::FontConvert {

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
            size = Base::ToSingle(Xml::XmlConvert::ToDouble(reader.ReadElementText()));
        }
    });
    return std::make_shared<const Font>(std::move(name), size);
}

}  // namespace Corvanta::Environments::FontConvert
