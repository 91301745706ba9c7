#include <array>
#include <memory>

#include "diagrams/primitives/PrimitiveReaders.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams {

namespace XmlReaderPrimitive {

using namespace XmlReaderModule;
using namespace XmlReaderBuilder;
using Primitives::Color;
using Primitives::ColorPtr;
using Primitives::DashStyle;
using Primitives::DashStylePtr;
using Primitives::HatchStylePtr;

namespace {

// The body of a "color" element: the four channels, fresh per application.
XmlReader<ColorPtr> ColorBody() {
    return Delay([] {
        auto parts = std::make_shared<std::array<double, 4>>();
        auto part = [parts](const char* name, std::size_t i) {
            return Elem(name, Map(
                                  [parts, i](double v) {
                                      (*parts)[i] = v;
                                      return Unit{};
                                  },
                                  ReadDouble()));
        };
        auto child = part("r", 0) | part("g", 1) | part("b", 2) | part("a", 3);
        return Bind(Contents(std::move(child)), [parts](Unit) {
            const auto& p = *parts;
            return Return(std::make_shared<const Color>(p[0], p[1], p[2], p[3]));
        });
    });
}

}  // namespace

const XmlReader<ColorPtr>& ReadColor() {
    static const XmlReader<ColorPtr> reader = Elem("color", ColorBody());
    return reader;
}

const XmlReader<ColorPtr>& ReadOptionColor() {
    static const XmlReader<ColorPtr> reader = Elem("no-color", Return(ColorPtr())) | ReadColor();
    return reader;
}

const XmlReader<DashStylePtr>& ReadDashStyle() {
    static const XmlReader<DashStylePtr> reader =
        Elem("dash", Map(
                         [](std::vector<std::int32_t> dash) {
                             return std::make_shared<const DashStyle>(std::move(dash));
                         },
                         SelectContents(Elem("item", ReadInt()))));
    return reader;
}

const XmlReader<DashStylePtr>& ReadLegacyDashStyle() {
    static const XmlReader<DashStylePtr> reader =
        Elem("dash-style", Return(Primitives::DashStyleModule::Dot()));
    return reader;
}

const XmlReader<HatchStylePtr>& ReadHatchStyle() {
    static const XmlReader<HatchStylePtr> reader = Elem(
        "hatch", Delay([] { return Return(std::make_shared<const Primitives::HatchStyle>()); }));
    return reader;
}

const XmlReader<HatchStylePtr>& ReadLegacyHatchStyle() {
    static const XmlReader<HatchStylePtr> reader = Elem(
        "hatch-style",
        Delay([] { return Return(std::make_shared<const Primitives::HatchStyle>()); }));
    return reader;
}

}  // namespace XmlReaderPrimitive

namespace XmlWriterPrimitive {

void WriteColor(const Primitives::Color& color, Xml::XmlWriter& writer) {
    writer.WriteStartElement("color");
    writer.WriteElementDouble("r", color.Red());
    writer.WriteElementDouble("g", color.Green());
    writer.WriteElementDouble("b", color.Blue());
    writer.WriteElementDouble("a", color.Alpha());
    writer.WriteEndElement();
}

void WriteDashStyle(const Primitives::DashStyle& style, Xml::XmlWriter& writer) {
    writer.WriteStartElement("dash");
    for (std::int32_t d : style.Dash()) writer.WriteElementInteger("item", d);
    writer.WriteEndElement();
}

void WriteHatchStyle(const Primitives::HatchStyle&, Xml::XmlWriter& writer) {
    writer.WriteStartElement("hatch");
    writer.WriteEndElement();
}

}  // namespace XmlWriterPrimitive

}  // namespace Corvanta::Diagrams
