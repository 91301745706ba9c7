// The font record: its XML form both ways, its defaults, and the errors of
// malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "basis/base/Errors.h"
#include "basis/environments/FontConvert.h"
#include "basis/xml/XmlWriter.h"
#include "tests/basis/environments/EnvironmentTestSupport.h"

namespace Corvanta::Environments {
namespace {

using Testing::ReaderAt;

// Closes the writer before handing out the text, so the tests compare a finished document.
std::string Written(const Font& font) {
    std::string out;
    auto writer = Xml::XmlWriter::ToBuffer(out);
    FontConvert::WriteXml(font, writer);
    writer.Close();
    return out;
}

TEST(FontConvertTest, WritesNameAndSizeAndReadsThemBack) {
    // 13.1f is not exactly 13.1. The expected text shows that the size is written with the digits
    // a float needs, not those of its double value, and reading it back must give the identical
    // float, as the comparison has no tolerance.
    const std::string text = Written(Font("Times New Roman", 13.1f));
    EXPECT_EQ(text, "<font>\r\n\t<name>Times New Roman</name>\r\n\t<size>13.1</size>\r\n</font>");
    auto reader = ReaderAt(text);
    const FontPtr font = FontConvert::ReadXml(reader);
    EXPECT_EQ(font->Name(), "Times New Roman");
    EXPECT_EQ(font->Size(), 13.1f);
    // ReadXml stops on the closing tag of the font and does not step past it, so the caller has to
    // move on.
    EXPECT_EQ(reader.NodeType(), Xml::XmlNodeType::EndElement);
    EXPECT_EQ(Written(Font("", 12)), "<font>\r\n\t<name/>\r\n\t<size>12</size>\r\n</font>");
}

TEST(FontConvertTest, MissingPartsKeepTheDefaultAndRepeatsArePassedOver) {
    // The first name and the first size count: with sizes 9 and 20 and names A and B the font is A
    // at 9, and the bold element is skipped. An empty name element is a value, not a missing part,
    // so it gives "" instead of Arial.
    const struct {
        const char* xml;
        const char* name;
        float size;
    } cases[] = {
        {"<font/>", "Arial", 12},
        {"<font></font>", "Arial", 12},
        {"<font><name>Tahoma</name></font>", "Tahoma", 12},
        {"<font><size>9.5</size></font>", "Arial", 9.5f},
        {"<font><name/><size>8</size></font>", "", 8},
        {"<font><size>9</size><name>A</name><size>20</size><name>B</name><bold/></font>", "A", 9},
        // Read as a double, kept as the nearest float.
        {"<font><size>0.1</size></font>", "Arial", 0.1f},
        {"<font><size>-1E300</size></font>", "Arial", -std::numeric_limits<float>::infinity()},
        // Less than half a unit beyond the largest float still rounds to it.
        {"<font><size>3.4028235170913126E+38</size></font>", "Arial", std::numeric_limits<float>::max()},
        {"<font><size>3.4028235677973366E+38</size></font>", "Arial", std::numeric_limits<float>::infinity()},
        {"<font><size>INF</size></font>", "Arial", std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        auto reader = ReaderAt(c.xml);
        const FontPtr font = FontConvert::ReadXml(reader);
        EXPECT_EQ(font->Name(), c.name) << c.xml;
        EXPECT_EQ(font->Size(), c.size) << c.xml;
        // Every read gives a font of its own, never the shared default.
        EXPECT_NE(font, FontConvert::DefaultFont()) << c.xml;
    }
    // NaN is unequal even to itself, so it cannot sit in the table above, which compares with
    // EXPECT_EQ.
    auto nan = ReaderAt("<font><size>NaN</size></font>");
    EXPECT_TRUE(std::isnan(FontConvert::ReadXml(nan)->Size()));
    // Checked after the reads, which must not have altered the shared default.
    EXPECT_EQ(FontConvert::DefaultFont()->Name(), "Arial");
    EXPECT_EQ(FontConvert::DefaultFont()->Size(), 12.0f);
}

TEST(FontConvertTest, RefusesAnotherElementAndAMalformedSize) {
    // ReadXml looks at the element the reader stands on: a font one level below does not help.
    for (const char* xml : {"<label/>", "<fonts><font/></fonts>"}) {
        auto reader = ReaderAt(xml);
        try {
            FontConvert::ReadXml(reader);
            ADD_FAILURE() << xml;
        } catch (const Base::XmlException& e) {
            EXPECT_STREQ(e.what(), "Expected the font element");
        }
    }
    // A size that is no number raises a FormatException; wrong structure, such as an element
    // inside the name, raises an XmlException.
    auto size = ReaderAt("<font><size>12pt</size></font>");
    EXPECT_THROW(FontConvert::ReadXml(size), Base::FormatException);
    auto nested = ReaderAt("<font><name>A<b/></name></font>");
    EXPECT_THROW(FontConvert::ReadXml(nested), Base::XmlException);
}

}  // namespace
}  // namespace Corvanta::Environments
