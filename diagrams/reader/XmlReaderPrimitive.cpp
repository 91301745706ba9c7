/*
 * Turns an element's text into numbers by mapping an XmlConvert call over Text; where Text
 * declines, Map does not run the conversion.
 */
#include "diagrams/reader/XmlReaderPrimitive.h"

#include "basis/xml/XmlConvert.h"

namespace Corvanta::Diagrams::XmlReaderPrimitive {

using XmlReaderModule::Map;
using XmlReaderModule::Text;

const XmlReader<std::int32_t>& ReadInt() {
    static const XmlReader<std::int32_t> reader =
        Map([](const std::string& text) { return Xml::XmlConvert::ToInt32(text); }, Text());
    return reader;
}

const XmlReader<std::int64_t>& ReadInt64() {
    static const XmlReader<std::int64_t> reader =
        Map([](const std::string& text) { return Xml::XmlConvert::ToInt64(text); }, Text());
    return reader;
}

const XmlReader<double>& ReadDouble() {
    static const XmlReader<double> reader =
        Map([](const std::string& text) { return Xml::XmlConvert::ToDouble(text); }, Text());
    return reader;
}

// An empty optional means that "no-items" was read, while an "items" element without "item"
// children gives a list of length zero; callers must keep the two apart.
const XmlReader<std::optional<std::vector<double>>>& ReadOptionDoubles() {
    static const XmlReader<std::optional<std::vector<double>>> reader =
        ReadOptionItems([](const std::string& text) { return Xml::XmlConvert::ToDouble(text); });
    return reader;
}

}  // namespace Corvanta::Diagrams::XmlReaderPrimitive
