// The legacy fonts, images and templates sections: numbering, defaults,
// failures that leave the table empty, and the read-only handles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/environments/FontConvert.h"
#include "basis/environments/FontTable.h"
#include "basis/environments/ImageTable.h"
#include "basis/environments/Template.h"
#include "basis/environments/TemplateTable.h"
#include "tests/basis/environments/EnvironmentTestSupport.h"

namespace Corvanta::Environments {
namespace {

using Testing::ReaderAt;

// The message of the XML error a read raises, "<none>" when it succeeds.
template <class Table>
std::string ReadError(Table& table, const std::string& xml) {
    auto reader = ReaderAt(xml);
    try {
        table.ReadXml(reader);
    } catch (const Base::XmlException& e) {
        return e.what();
    }
    return "<none>";
}

TEST(FontTableTest, ReadsNumberedFontsInFileOrder) {
    FontTable table;
    // Ids count from 1 and indexes from 0, so id 1 is found at index 0. The comment element
    // between the fonts takes no number: the next font still has to be 2.
    auto reader = ReaderAt(
        "<fonts><font id=\"1\"><name>Tahoma</name><size>8</size></font>"
        "<comment/><font id=\"2\"/></fonts>");
    EXPECT_TRUE(table.ReadXml(reader));
    EXPECT_EQ(reader.NodeType(), Xml::XmlNodeType::EndElement);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.NameAt(0), "Tahoma");
    EXPECT_EQ(table.FontAt(0)->Size(), 8.0f);
    EXPECT_EQ(table.NameAt(1), "Arial");
    EXPECT_EQ(table.FontAt(1)->Size(), 12.0f);
    EXPECT_THROW(table.FontAt(2), Base::ArgumentOutOfRangeException);
    EXPECT_THROW(table.NameAt(-1), Base::ArgumentOutOfRangeException);

    // Another element: false, and the table is emptied all the same.
    auto other = ReaderAt("<images/>");
    EXPECT_FALSE(table.ReadXml(other));
    EXPECT_EQ(table.Count(), 0);

    for (const char* empty : {"<fonts/>", "<fonts>\r\n</fonts>"}) {
        auto r = ReaderAt(empty);
        EXPECT_TRUE(table.ReadXml(r)) << empty;
        EXPECT_EQ(table.Count(), 0) << empty;
    }
}

TEST(LegacyTableTest, AnIdOutOfSequenceFailsAndLeavesTheTableEmpty) {
    // The id must be exactly the decimal text of the next number, so "01" and " 1" fail although
    // both could be parsed as 1. The message quotes the raw attribute: " 1" leaves two blanks
    // after the colon, and a missing id leaves nothing there.
    const struct {
        const char* xml;
        const char* message;
    } fonts[] = {
        {"<fonts><font id=\"1\"/><font id=\"3\"/></fonts>", "Invalid font id: 3"},
        {"<fonts><font id=\"01\"/></fonts>", "Invalid font id: 01"},
        {"<fonts><font id=\" 1\"/></fonts>", "Invalid font id:  1"},
        {"<fonts><font/></fonts>", "Invalid font id: "},
        {"<fonts><font id=\"2\"/></fonts>", "Invalid font id: 2"},
    };
    FontTable fontTable;
    for (const auto& c : fonts) {
        auto good = ReaderAt("<fonts><font id=\"1\"/></fonts>");
        // Fills the table before each bad document, so that the zero count proves the failed read
        // emptied it. In the first case even the valid font 1 is not kept.
        fontTable.ReadXml(good);
        EXPECT_EQ(ReadError(fontTable, c.xml), c.message);
        EXPECT_EQ(fontTable.Count(), 0) << c.xml;
    }
    ImageTable images;
    EXPECT_EQ(ReadError(images, "<images><image id=\"1\"/><image id=\"1\"/></images>"),
              "Invalid image id: 1");
    EXPECT_EQ(images.Count(), 0);
    TemplateTable templates;
    EXPECT_EQ(ReadError(templates, "<templates><template id=\"x\"/></templates>"),
              "Invalid template id: x");
    EXPECT_EQ(templates.Count(), 0);
}

TEST(ImageTableTest, NamesPicturesAndFindsThemByIdentity) {
    ImageTable table;
    // The line break after the Base64 text is ignored, so TWFu decodes to Man. Without a name
    // attribute the name comes from the number, "Image 2", but an empty name is kept as it is. An
    // element without content has a null picture.
    auto reader = ReaderAt(
        "<images><image id=\"1\" name=\"Tank\">TWFu\r\n</image><image id=\"2\">TQ==</image>"
        "<image id=\"3\" name=\"\"/></images>");
    EXPECT_TRUE(table.ReadXml(reader));
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.NameAt(0), "Tank");
    EXPECT_EQ(table.ImageAt(0)->Bytes(), (std::vector<std::uint8_t>{'M', 'a', 'n'}));
    EXPECT_EQ(table.NameAt(1), "Image 2");
    EXPECT_EQ(table.ImageAt(1)->ToBase64(), "TQ==");
    EXPECT_EQ(table.NameAt(2), "");
    EXPECT_EQ(table.ImageAt(2), nullptr);

    EXPECT_EQ(table.IndexOf(table.ImageAt(1).get()), 1);
    // The copy has the same bytes at another address. IndexOf compares pointers, so it returns -1.
    const Image equal(table.ImageAt(0)->Bytes());
    EXPECT_EQ(table.IndexOf(&equal), -1);
    EXPECT_EQ(ImageTable::Empty().IndexOf(&equal), -1);
    EXPECT_THROW(table.ImageAt(3), Base::ArgumentOutOfRangeException);

    // The first picture is valid, the second is not Base64. The table held three pictures before,
    // and neither those nor the valid new one remain.
    auto malformed = ReaderAt("<images><image id=\"1\">TWFu</image><image id=\"2\">T!==</image></images>");
    EXPECT_THROW(table.ReadXml(malformed), Base::FormatException);
    EXPECT_EQ(table.Count(), 0);
}

TEST(TemplateTableTest, ReadsFormatsAndTexts) {
    TemplateTable table;
    // The markup is escaped, so the reader delivers it as text and not as a child element. A
    // missing format or text reads as an empty string.
    auto reader = ReaderAt(
        "<templates><template id=\"1\" format=\"svg\">&lt;svg/&gt;</template>"
        "<template id=\"2\"/></templates>");
    EXPECT_TRUE(table.ReadXml(reader));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.FormatAt(0), "svg");
    EXPECT_EQ(table.TextAt(0), "<svg/>");
    EXPECT_EQ(table.TemplateAt(0), Template("svg", "<svg/>"));
    EXPECT_EQ(table.FormatAt(1), "");
    EXPECT_EQ(table.TextAt(1), "");
}

TEST(LegacyTableTest, ReadOnlyHandlesShareTheListsAndRefuseReading) {
    FontTable table;
    EXPECT_FALSE(table.IsReadOnly());
    const FontTable view = table.ReadOnly();
    EXPECT_TRUE(view.IsReadOnly());
    auto reader = ReaderAt("<fonts><font id=\"1\"/></fonts>");
    table.ReadXml(reader);
    EXPECT_EQ(view.Count(), 1);  // a view, not a copy
    EXPECT_EQ(view.FontAt(0), table.FontAt(0));
    // A handle made from a handle shares the same list. It is not const, so that ReadXml can be
    // called on it at all.
    FontTable again = view.ReadOnly();
    EXPECT_EQ(again.FontAt(0), table.FontAt(0));
    auto other = ReaderAt("<fonts/>");
    EXPECT_THROW(again.ReadXml(other), Base::NotSupportedException);
    // The refusal comes before the emptying: reading an empty fonts element would otherwise have
    // cleared the shared list.
    EXPECT_EQ(table.Count(), 1);

    EXPECT_TRUE(FontTable::Empty().IsReadOnly());
    EXPECT_TRUE(ImageTable::Empty().IsReadOnly());
    EXPECT_TRUE(TemplateTable::Empty().IsReadOnly());
    EXPECT_EQ(FontTable::Empty().Count() + ImageTable::Empty().Count() + TemplateTable::Empty().Count(), 0);
    // The copy of the empty table keeps the read-only mark, so it cannot be filled either.
    ImageTable images = ImageTable::Empty();
    auto imagesReader = ReaderAt("<images/>");
    EXPECT_THROW(images.ReadXml(imagesReader), Base::NotSupportedException);
}

TEST(TemplateTest, EqualWhenFormatAndTextAreEqual) {
    const Template a("text", "x");
    // Joined at run time, so the text lies in a different buffer and equality has to rest on the
    // characters.
    const Template b(std::string("te") + "xt", "x");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_NE(a, Template("text", "X"));
    EXPECT_NE(a, Template("Text", "x"));
    // Both pairs join to "abc", so comparing the joined text would not tell them apart; the border
    // between format and text counts.
    EXPECT_NE(Template("ab", "c"), Template("a", "bc"));
    std::optional<Template> none, other;
    EXPECT_EQ(none, other);
    EXPECT_NE(none, std::optional<Template>(a));
    // a and b collapse into one entry, which takes equal hashes as well as equality.
    const std::unordered_set<Template> set{a, b, Template("text", "y")};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace Corvanta::Environments
