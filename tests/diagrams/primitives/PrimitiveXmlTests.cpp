/*
 * Tests the XML form and the value semantics of colours, dash and hatch styles, rectangles, points
 * and sizes. One helper runs a reader over a short document; the other calls a writer inside a
 * root element and cuts out what it wrote, so that the text can be compared or read back. The
 * readers are expected to be lenient about the order and absence of children but strict about
 * element names and number formats. A separate test covers sharing, equality, hashing and
 * ordering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/primitives/PrimitiveReaders.h"
#include "diagrams/primitives/PrimitiveWriters.h"

namespace Corvanta::Diagrams {
namespace {

using namespace Primitives;
using XmlReaderModule::Run;

// Each call opens a stream of its own, so a document is read from its start whatever was read
// before.
template <class T>
T ReadFrom(const std::string& doc, const XmlReader<T>& reader) {
    auto s = XmlStream::FromString(doc);
    return Run(s, reader);
}

// Writes one element through the writer function, inside a root.
template <class F>
std::string Written(F write) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("root");
    write(w);
    w.WriteEndElement();
    // The writer has to be closed before out is examined, so that the text is complete.
    w.Close();
    auto open = out.find("<root>");
    auto close = out.rfind("</root>");
    // 6 is the length of "<root>". The slice runs from there to the last "</root>" and keeps the
    // line breaks and indentation around the element. Without a "<root>" in the text, all of the
    // output is returned.
    return open == std::string::npos ? out : out.substr(open + 6, close - open - 6);
}

TEST(PrimitiveXmlTest, ColorChildrenInAnyOrderAndMissingAlphaIsZero) {
    struct Case {
        const char* doc;
        Color expected;
    };
    // Children are matched by name and absent ones count as 0. In the fourth case the unknown x is
    // passed over and the later r replaces the earlier one, giving 1 and not 0.25.
    const Case cases[] = {
        {"<color><r>1</r><g>0.5</g><b>0</b><a>1</a></color>", Color(1, 0.5, 0, 1)},
        {"<color><r>1</r><g>0.5</g><b>0</b></color>", Color(1, 0.5, 0, 0)},
        {"<color><b>0</b><a>1</a><r>1</r><g>0.5</g></color>", Color(1, 0.5, 0, 1)},
        {"<color>\n <x>9</x>\n <r>0.25</r>\n <r>1</r>\n</color>", Color(1, 0, 0, 0)},
        {"<color/>", Color(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*ReadFrom(c.doc, XmlReaderPrimitive::ReadColor()), c.expected) << c.doc;
    }
    EXPECT_THROW(ReadFrom("<color><r>red</r></color>", XmlReaderPrimitive::ReadColor()),
                 Base::FormatException);
}

TEST(PrimitiveXmlTest, ColorRoundTripsExactly) {
    // One third and 1e-300 return unchanged only if the writer gives enough digits and a form that
    // the reader accepts.
    for (const ColorPtr& c : {ColorModule::Gray(), ColorModule::Background(),
                              std::make_shared<const Color>(0.1, 1.0 / 3.0, -0.0, 1e-300)}) {
        std::string xml =
            Written([&](Xml::XmlWriter& w) { XmlWriterPrimitive::WriteColor(*c, w); });
        ColorPtr back = ReadFrom(xml, XmlReaderPrimitive::ReadColor());
        EXPECT_EQ(back->Red(), c->Red()) << xml;
        EXPECT_EQ(back->Green(), c->Green());
        EXPECT_EQ(back->Blue(), c->Blue());
        EXPECT_EQ(back->Alpha(), c->Alpha());
    }
    // Fixes the exact layout: CRLF line ends, one tab per level inside the root, and the children
    // in the order r, g, b, a.
    EXPECT_EQ(
        Written([](Xml::XmlWriter& w) { XmlWriterPrimitive::WriteColor(*ColorModule::Red(), w); }),
        "\r\n\t<color>\r\n\t\t<r>1</r>\r\n\t\t<g>0</g>\r\n\t\t<b>0</b>\r\n\t\t<a>1</a>\r\n\t</"
        "color>\r\n");
}

TEST(PrimitiveXmlTest, OptionColor) {
    // The element name alone decides: no-color gives null, even with a channel inside it.
    EXPECT_EQ(ReadFrom("<no-color><r>1</r></no-color>", XmlReaderPrimitive::ReadOptionColor()),
              nullptr);
    EXPECT_EQ(*ReadFrom("<color><g>1</g></color>", XmlReaderPrimitive::ReadOptionColor()),
              Color(0, 1, 0, 0));
    // A name that is neither color nor no-color is an error, not a missing colour.
    EXPECT_THROW(ReadFrom("<colour/>", XmlReaderPrimitive::ReadOptionColor()), Base::XmlException);
}

TEST(PrimitiveXmlTest, DashStyles) {
    EXPECT_EQ(
        *ReadFrom("<dash><item>3</item><item>3</item></dash>", XmlReaderPrimitive::ReadDashStyle()),
        *DashStyleModule::Dot());
    // Blanks around the number are accepted, whereas a fraction such as 7.5 below is refused and
    // not rounded.
    EXPECT_EQ(
        ReadFrom("<dash><item> 7 </item></dash>", XmlReaderPrimitive::ReadDashStyle())->Dash(),
        (std::vector<std::int32_t>{7}));
    EXPECT_THROW(ReadFrom("<dash><item>7.5</item></dash>", XmlReaderPrimitive::ReadDashStyle()),
                 Base::FormatException);
    std::string solid = Written([](Xml::XmlWriter& w) {
        XmlWriterPrimitive::WriteDashStyle(*DashStyleModule::Solid(), w);
    });
    // The solid style has no dashes, so it is written as an empty tag and has to read back as an
    // empty list.
    EXPECT_EQ(solid, "\r\n\t<dash/>\r\n");
    EXPECT_EQ(*ReadFrom(solid, XmlReaderPrimitive::ReadDashStyle()), *DashStyleModule::Solid());
    std::string dot = Written(
        [](Xml::XmlWriter& w) { XmlWriterPrimitive::WriteDashStyle(*DashStyleModule::Dot(), w); });
    EXPECT_EQ(*ReadFrom(dot, XmlReaderPrimitive::ReadDashStyle()), *DashStyleModule::Dot());
    // The legacy element gives the dotted style although its item says 9. Without a dereference
    // this compares pointers, so it must be the shared instance itself.
    EXPECT_EQ(ReadFrom("<dash-style><item>9</item></dash-style>",
                       XmlReaderPrimitive::ReadLegacyDashStyle()),
              DashStyleModule::Dot());
}

TEST(PrimitiveXmlTest, HatchStyles) {
    // The child x has no effect on the result.
    EXPECT_EQ(*ReadFrom("<hatch><x/></hatch>", XmlReaderPrimitive::ReadHatchStyle()),
              *HatchStyleModule::Solid());
    EXPECT_EQ(*ReadFrom("<hatch-style>1</hatch-style>", XmlReaderPrimitive::ReadLegacyHatchStyle()),
              HatchStyle());
    EXPECT_EQ(Written([](Xml::XmlWriter& w) {
                  XmlWriterPrimitive::WriteHatchStyle(*HatchStyleModule::Solid(), w);
              }),
              "\r\n\t<hatch/>\r\n");
}

TEST(PrimitiveValuesTest, NamedValuesAreSharedAndCompareByValue) {
    // Compares addresses: two calls have to give the same object.
    EXPECT_EQ(ColorModule::White().get(), ColorModule::White().get());
    EXPECT_EQ(*ColorModule::LightGray(), Color(211.0 / 255, 211.0 / 255, 211.0 / 255, 1));
    const double nan = std::nan("");
    // Unlike plain doubles, two NaN channels count as equal here, and equal colours must have
    // equal hashes.
    EXPECT_EQ(Color(nan, 0, 0, 1), Color(nan, 0, 0, 1));
    EXPECT_EQ(Color(nan, 0, 0, 1).Hash(), Color(nan, 0, 0, 1).Hash());
    // 0.0 and -0.0 compare equal but differ in their bits, so the hash must not be taken from the
    // raw bits.
    EXPECT_EQ(Color(0.0, 0, 0, 1).Hash(), Color(-0.0, 0, 0, 1).Hash());
    // Red and green are equal, so blue decides: 0 comes before 0.5.
    EXPECT_LT(Color(0, 1, 0, 0).CompareTo(Color(0, 1, 0.5, 0)), 0);
    // Red is compared first, so a greater red wins although the other three channels are smaller.
    EXPECT_GT(Color(1, 0, 0, 0).CompareTo(Color(0, 1, 1, 1)), 0);
    EXPECT_LT(DashStyleModule::Solid()->CompareTo(*DashStyleModule::Dot()), 0);
    EXPECT_TRUE(DashStyleModule::Dot()->Dash() == (std::vector<std::int32_t>{3, 3}));
}

}  // namespace
}  // namespace Corvanta::Diagrams

namespace Corvanta::Diagrams {
namespace {

TEST(PrimitiveXmlTest, RectanglesPointsAndSizes) {
    EXPECT_EQ(ReadFrom("<rectangle><height>4</height><x>1</x><y>-2</y><width>3</width></rectangle>",
                       XmlReaderPrimitive::ReadRect()),
              Geometric::Rect(1, -2, 3, 4));
    EXPECT_EQ(ReadFrom("<point><y>2.5</y></point>", XmlReaderPrimitive::ReadPoint()),
              Geometric::Point(0, 2.5));
    // INF is the XML Schema spelling of infinity.
    EXPECT_EQ(ReadFrom("<size><width>INF</width><height>1</height></size>",
                       XmlReaderPrimitive::ReadSize()),
              Geometric::Size(std::numeric_limits<double>::infinity(), 1));
    // The contents reader does not look at the element's name, so it also works on a point stored
    // under another tag.
    EXPECT_EQ(ReadFrom("<any><x>5</x></any>", XmlReaderPrimitive::ReadPointContents()),
              Geometric::Point(5, 0));
    EXPECT_THROW(ReadFrom("<rect/>", XmlReaderPrimitive::ReadRect()), Base::XmlException);
}

}  // namespace
}  // namespace Corvanta::Diagrams
