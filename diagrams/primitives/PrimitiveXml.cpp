/*
 * Builds the readers and writers of rectangles, points, sizes, colours, dash and hatch styles out
 * of small combinators. Values with a fixed set of numbers go through PartsBody, which gathers
 * named children into an array and then constructs the value; lists and marker elements are put
 * together directly. Each public reader is a function-local static, made on the first call and
 * shared afterwards, and a reader that needs another fetches it through its function, so no
 * initialisation order has to be kept. The writers emit the element names that the readers match,
 * so a name must change on both sides together.
 */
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

// The body of a structured value: one double per named child, each starting
// at 0 and fresh per application, then the value built from them.
template <std::size_t N, class Build>
auto PartsBody(std::array<const char*, N> names, Build build)
    -> XmlReader<std::invoke_result_t<Build&, const std::array<double, N>&>> {
    // The finished reader is kept in a static and applied many times. An array made outside Delay
    // would let a missing part inherit the number of the element read before.
    return Delay([names, build] {
        // The storing closures and the build step hold the same array, hence the shared pointer;
        // make_shared value-initialises it, which gives the zeros.
        auto parts = std::make_shared<std::array<double, N>>();
        auto part = [parts](const char* name, std::size_t i) {
            return Elem(name, Map(
                                  [parts, i](double v) {
                                      (*parts)[i] = v;
                                      return Unit{};
                                  },
                                  ReadDouble()));
        };
        // A declining Elem does not enter the child, so the next name is tried on the same node.
        // For a child "b" of a colour, "r" and "g" decline and "b" stores into slot 2.
        XmlReader<Unit> child = part(names[0], 0);
        for (std::size_t i = 1; i < N; ++i) child = std::move(child) | part(names[i], i);
        // The build must wait in the continuation: the array is filled only while Contents walks
        // the children. Contents succeeds even on an empty tag, which then builds from zeros.
        return Bind(Contents(std::move(child)),
                    [parts, build](Unit) { return Return(build(*parts)); });
    });
}

// The order of the names fixes the array index, so it must match the constructor's arguments. A
// colour without "a" gets alpha 0, not an opaque default.
XmlReader<ColorPtr> ColorBody() {
    return PartsBody<4>({"r", "g", "b", "a"}, [](const std::array<double, 4>& p) {
        return std::make_shared<const Color>(p[0], p[1], p[2], p[3]);
    });
}

}  // namespace

// Does not check the name of the element it stands on, so the same parts can be read under a
// container of another name.
const XmlReader<Geometric::Rect>& ReadRectContents() {
    static const XmlReader<Geometric::Rect> reader = PartsBody<4>(
        {"x", "y", "width", "height"},
        [](const std::array<double, 4>& p) { return Geometric::Rect(p[0], p[1], p[2], p[3]); });
    return reader;
}

const XmlReader<Geometric::Rect>& ReadRect() {
    static const XmlReader<Geometric::Rect> reader = Elem("rectangle", ReadRectContents());
    return reader;
}

const XmlReader<Geometric::Point>& ReadPointContents() {
    static const XmlReader<Geometric::Point> reader = PartsBody<2>(
        {"x", "y"}, [](const std::array<double, 2>& p) { return Geometric::Point(p[0], p[1]); });
    return reader;
}

const XmlReader<Geometric::Point>& ReadPoint() {
    static const XmlReader<Geometric::Point> reader = Elem("point", ReadPointContents());
    return reader;
}

const XmlReader<Geometric::Size>& ReadSizeContents() {
    static const XmlReader<Geometric::Size> reader =
        PartsBody<2>({"width", "height"},
                     [](const std::array<double, 2>& p) { return Geometric::Size(p[0], p[1]); });
    return reader;
}

const XmlReader<Geometric::Size>& ReadSize() {
    static const XmlReader<Geometric::Size> reader = Elem("size", ReadSizeContents());
    return reader;
}

const XmlReader<ColorPtr>& ReadColor() {
    static const XmlReader<ColorPtr> reader = Elem("color", ColorBody());
    return reader;
}

// "no-color" gives a success holding a null pointer, which is not Skip: callers must test the
// pointer as well as the result.
const XmlReader<ColorPtr>& ReadOptionColor() {
    static const XmlReader<ColorPtr> reader = Elem("no-color", Return(ColorPtr())) | ReadColor();
    return reader;
}

// An empty "dash" gives an empty list, the solid line. Items 3 and 3 equal DashStyleModule::Dot()
// by value, but the object is a new one and fails a test by identity.
const XmlReader<DashStylePtr>& ReadDashStyle() {
    static const XmlReader<DashStylePtr> reader =
        Elem("dash", Map(
                         [](std::vector<std::int32_t> dash) {
                             return std::make_shared<const DashStyle>(std::move(dash));
                         },
                         SelectContents(Elem("item", ReadInt()))));
    return reader;
}

// Return captures the shared pointer itself, so each application hands out the one Dot instance
// and tests by identity hold.
const XmlReader<DashStylePtr>& ReadLegacyDashStyle() {
    static const XmlReader<DashStylePtr> reader =
        Elem("dash-style", Return(Primitives::DashStyleModule::Dot()));
    return reader;
}

// Delay makes a new object per application; it equals any other hatch style, but only by value.
const XmlReader<HatchStylePtr>& ReadHatchStyle() {
    static const XmlReader<HatchStylePtr> reader = Elem(
        "hatch", Delay([] { return Return(std::make_shared<const Primitives::HatchStyle>()); }));
    return reader;
}

const XmlReader<HatchStylePtr>& ReadLegacyHatchStyle() {
    static const XmlReader<HatchStylePtr> reader =
        Elem("hatch-style",
             Delay([] { return Return(std::make_shared<const Primitives::HatchStyle>()); }));
    return reader;
}

}  // namespace XmlReaderPrimitive

namespace XmlWriterPrimitive {

// All four parts are written, zeros included, and the fractions go out as they are, without
// clamping.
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
