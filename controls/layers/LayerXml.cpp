/*
 * Turns the text or contents of XML elements into layer values and writes simple values back as
 * elements. The scalar readers share one path: note the element's name, take its text through
 * ReadText, convert it, then check the range where one applies. Colours and styles go to
 * XmlReaderModule instead, inside the same error wrapper that ReadText uses. Conversion failures
 * surface as XmlException, so a caller handles one error type whichever converter refused the
 * value.
 */
#include "controls/layers/LayerXml.h"

#include <algorithm>
#include <cmath>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"
#include "diagrams/geometric/DataConvert.h"
#include "diagrams/primitives/PrimitiveReaders.h"
#include "diagrams/primitives/PrimitiveWriters.h"
#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams::Layers::LayerXml {

namespace {

// Runs the conversion of the element's text or contents, turning its
// failure into an error that names the element.
template <class F>
auto Converted(Xml::XmlReader& reader, std::string_view what, F convert) {
    // Taken before convert() runs, because the conversion moves the reader and a failure may leave
    // it on another node, whose name would mislead. Only Base::Exception is reworded; other
    // exceptions pass through unchanged.
    const std::string name = reader.Name();
    try {
        return convert();
    } catch (const Base::Exception& e) {
        throw Base::XmlException("Invalid " + std::string(what) + " in the element \"" + name +
                                 "\": " + e.what());
    }
}

bool Finite(double x) {
    return std::isfinite(x);
}

}  // namespace

void ReadChildren(Xml::XmlReader& reader,
                  const std::function<void(Xml::XmlReader&, const std::string&)>& child) {
    Detail::WalkContents(reader, [&](Xml::XmlReader& at) {
        // Text and comments between the children never reach child(), so a handler can choose by
        // name alone.
        if (at.NodeType() == Xml::XmlNodeType::Element) child(at, at.Name());
    });
}

// Keys are never removed, so each element read needs its own Once. With a fresh one, Take("size")
// gives true and stores the key; a second Take("size") gives false, and the caller leaves that
// element alone.
bool Once::Take(std::string_view key) {
    if (std::find(taken_.begin(), taken_.end(), key) != taken_.end()) return false;
    taken_.emplace_back(key);
    return true;
}

void Fail(const Xml::XmlReader& reader, std::string_view what, std::string_view detail) {
    // The name is looked up at the moment of the throw, so call this while the reader is still on
    // the element concerned or on its end tag.
    throw Base::XmlException("Invalid " + std::string(what) + " in the element \"" +
                             reader.Name() + "\": " + std::string(detail));
}

std::string ReadText(Xml::XmlReader& reader) {
    return Converted(reader, "text", [&] { return reader.ReadElementText(); });
}

bool ReadBoolean(Xml::XmlReader& reader) {
    const std::string name = reader.Name();
    // Stays outside the try block: a failure to read the text keeps its own "Invalid text" message
    // instead of being reported as a bad boolean. The other scalar readers do the same.
    const std::string text = ReadText(reader);
    try {
        return Xml::XmlConvert::ToBoolean(text);
    } catch (const Base::Exception&) {
        throw Base::XmlException("Invalid boolean in the element \"" + name + "\": \"" + text +
                                 "\" (expected \"true\" or \"false\")");
    }
}

std::int32_t ReadInteger(Xml::XmlReader& reader) {
    const std::string name = reader.Name();
    const std::string text = ReadText(reader);
    try {
        return Xml::XmlConvert::ToInt32(text);
    } catch (const Base::Exception&) {
        throw Base::XmlException("Invalid integer in the element \"" + name + "\": \"" + text +
                                 "\" (expected a decimal 32-bit integer)");
    }
}

double ReadDouble(Xml::XmlReader& reader, bool allowSpecial) {
    const std::string name = reader.Name();
    const std::string text = ReadText(reader);
    double x = 0;
    try {
        x = Xml::XmlConvert::ToDouble(text);
    } catch (const Base::Exception&) {
        throw Base::XmlException("Invalid number in the element \"" + name + "\": \"" + text +
                                 "\" (expected a number)");
    }
    // "INF" and "NaN" are proper XML Schema doubles, so the conversion does not refuse them and
    // this separate test has to. With allowSpecial they are returned as they are.
    if (!allowSpecial && !Finite(x))
        throw Base::XmlException("Invalid number in the element \"" + name + "\": \"" + text +
                                 "\" (expected a finite number)");
    return x;
}

Utils::PointD ReadPoint(Xml::XmlReader& reader) {
    const std::string name = reader.Name();
    const std::string text = ReadText(reader);
    Utils::PointD p;
    try {
        p = Utils::DataConvert::ToPointD(text);
    } catch (const Base::Exception&) {
        throw Base::XmlException("Invalid point in the element \"" + name + "\": \"" + text +
                                 "\" (expected two numbers as \"x; y\")");
    }
    // One bad coordinate is enough to refuse the whole point. The message quotes the original
    // text, since the parsed numbers may no longer show what was written.
    if (!Finite(p.X) || !Finite(p.Y))
        throw Base::XmlException("Invalid point in the element \"" + name + "\": \"" + text +
                                 "\" (expected finite numbers)");
    return p;
}

Utils::SizeD ReadSize(Xml::XmlReader& reader) {
    const std::string name = reader.Name();
    const std::string text = ReadText(reader);
    Utils::SizeD s;
    try {
        s = Utils::DataConvert::ToSizeD(text);
    } catch (const Base::Exception&) {
        throw Base::XmlException("Invalid size in the element \"" + name + "\": \"" + text +
                                 "\" (expected two numbers as \"width; height\")");
    }
    // The same test as for points, applied to width and height: "30; 20" gives Width 30 and Height
    // 20.
    if (!Finite(s.Width) || !Finite(s.Height))
        throw Base::XmlException("Invalid size in the element \"" + name + "\": \"" + text +
                                 "\" (expected finite numbers)");
    return s;
}

Primitives::ColorPtr ReadColor(Xml::XmlReader& reader) {
    return Converted(reader, "colour", [&] {
        return XmlReaderModule::Run(reader, XmlReaderPrimitive::ReadColor());
    });
}

Primitives::DashStylePtr ReadDash(Xml::XmlReader& reader) {
    return Converted(reader, "dash style", [&] {
        // Both element forms are offered in one run, so the caller need not know which one the
        // reader stands on; a failure in either is reported as a "dash style".
        return XmlReaderModule::Run(reader, XmlReaderPrimitive::ReadDashStyle() |
                                                XmlReaderPrimitive::ReadLegacyDashStyle());
    });
}

Primitives::HatchStylePtr ReadHatch(Xml::XmlReader& reader) {
    return Converted(reader, "hatch style", [&] {
        return XmlReaderModule::Run(reader, XmlReaderPrimitive::ReadHatchStyle() |
                                                XmlReaderPrimitive::ReadLegacyHatchStyle());
    });
}

void WriteBoolean(Xml::XmlWriter& writer, std::string_view name, bool value) {
    // Writes only the two words; the "1" and "0" that ReadBoolean also takes are never produced.
    writer.WriteElementString(name, value ? "true" : "false");
}

// Takes 64 bits, but a value meant for ReadInteger must fit in 32: 2147483647 reads back, while
// 2147483648 raises its invalid integer error.
void WriteInteger(Xml::XmlWriter& writer, std::string_view name, std::int64_t value) {
    writer.WriteElementInteger(name, value);
}

void WriteText(Xml::XmlWriter& writer, std::string_view name, std::string_view text) {
    writer.WriteElementString(name, text);
}

void WritePoint(Xml::XmlWriter& writer, std::string_view name, Utils::PointD point) {
    // DataConvert also parses the text in ReadPoint, so the format has to change on both sides
    // together; WriteSize and ReadSize are paired in the same way.
    writer.WriteElementString(name, Utils::DataConvert::ToString(point));
}

void WriteSize(Xml::XmlWriter& writer, std::string_view name, Utils::SizeD size) {
    writer.WriteElementString(name, Utils::DataConvert::ToString(size));
}

}  // namespace Corvanta::Diagrams::Layers::LayerXml
