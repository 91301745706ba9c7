/*
 * Drives XmlWriter through small documents and compares the exact bytes it hands to a string, a
 * callback or a file. A writer comes from a factory, takes start, attribute, content and end calls
 * in document order, and is closed or destroyed before its output is compared. Two cases also feed
 * the output to XmlReader to show that values survive the trip. The refusal cases keep using the
 * same writer after each exception, so their final comparison also proves that a refused call
 * leaves no trace in the output.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

namespace Corvanta::Xml {
namespace {

using Base::ArgumentException;
using Base::InvalidOperationException;

// The project file's form: declaration, TAB indentation, CR LF, text kept
// on its element's line, the short empty form, no line end at the end.
TEST(XmlWriterTest, WritesTheIndentedProjectForm) {
    // Declared before the writer, so it is destroyed after it: a writer may still put text into
    // its buffer while it is being destroyed.
    std::string out;
    auto w = XmlWriter::ToBuffer(out);
    w.WriteStartDocument();
    w.WriteStartElement("project");
    w.WriteAttributeString("version", "11.0");
    // The two bytes of the non-ASCII letter pass through as they are. Tab and line feed must
    // become character references, because an XML parser turns raw ones in an attribute value into
    // spaces.
    w.WriteAttributeString("text", "Model \"1\" & <\xD0\x9C>\t\n");
    // Element text follows other rules than attributes: the line feed is written as a raw CR LF,
    // which a parser folds back to LF, while a lone CR needs a reference or it would read back as
    // LF.
    w.WriteElementString("description", "line 1\nline 2 & <3>\r");
    w.WriteStartElement("parameters");
    w.WriteElementDouble("dt", 0.1);
    w.WriteElementInteger("random-seed", 7);
    w.WriteEndElement();
    w.WriteComment(" This section defines the subdomains ");
    w.WriteStartElement("subdomains");
    w.WriteStartElement("subdomain");
    w.WriteStartElement("partition");
    w.WriteEndElement();
    w.WriteEndElement();
    // An empty string counts as no content, so this gives the same short form as the partition
    // element, which got no content call at all.
    w.WriteElementString("empty", "");
    // Two elements, subdomains and project, are still open here, and this call writes both end
    // tags.
    w.WriteEndDocument();
    w.Close();
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<project version=\"11.0\" text=\"Model &quot;1&quot; &amp; "
              "&lt;\xD0\x9C&gt;&#x9;&#xA;\">\r\n"
              "\t<description>line 1\r\nline 2 &amp; &lt;3&gt;&#xD;</description>\r\n"
              "\t<parameters>\r\n"
              "\t\t<dt>0.1</dt>\r\n"
              "\t\t<random-seed>7</random-seed>\r\n"
              "\t</parameters>\r\n"
              "\t<!-- This section defines the subdomains -->\r\n"
              "\t<subdomains>\r\n"
              "\t\t<subdomain>\r\n"
              "\t\t\t<partition/>\r\n"
              "\t\t</subdomain>\r\n"
              "\t\t<empty/>\r\n"
              "\t</subdomains>\r\n"
              "</project>");
}

TEST(XmlWriterTest, AnEmptyRootAndAFragment) {
    std::string doc;
    {
        // There is no Close in this scope, so the text has to reach the string when the writer is
        // destroyed.
        auto w = XmlWriter::ToBuffer(doc);
        w.WriteStartDocument();
        w.WriteStartElement("project");
        w.WriteEndDocument();
    }
    EXPECT_EQ(doc, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<project/>");

    std::string fragment;
    auto w = XmlWriter::ToBuffer(fragment);
    // Without WriteStartDocument there is no declaration, and the first element starts the output
    // with no line break before it.
    w.WriteStartElement("partition");
    w.WriteStartElement("activation");
    w.WriteAttributeString("text-id", "Model_1");
    w.WriteStartElement("selection");
    w.WriteAttributeString("text-id", "x");
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndElement();
    w.Close();
    EXPECT_EQ(fragment,
              "<partition>\r\n"
              "\t<activation text-id=\"Model_1\">\r\n"
              "\t\t<selection text-id=\"x\"/>\r\n"
              "\t</activation>\r\n"
              "</partition>");
}

// Text in an element turns indentation off for all that follows inside it, down to the nested c,
// because added white space would become part of the content.
TEST(XmlWriterTest, MixedContentIsNotIndented) {
    std::string out;
    auto w = XmlWriter::ToBuffer(out);
    w.WriteStartElement("a");
    w.WriteString("x");
    w.WriteStartElement("b");
    w.WriteStartElement("c");
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteString("y");
    w.WriteEndElement();
    w.Close();
    EXPECT_EQ(out, "<a>x<b><c/></b>y</a>");
}

// What is written reads back the same: names, attributes with every kind of
// special character, text with line ends, empty elements and depth.
TEST(XmlWriterTest, RoundTripOfANestedDocument) {
    // Holds a lone LF, a lone CR and a CR LF pair. A parser folds raw CR and CR LF into LF, so the
    // three stay distinct only if the writer escapes each CR.
    const std::string tricky = "a\"b'c<d>e&f\tg\nh\ri\r\nj \xE2\x82\xAC \xF0\x9F\x98\x80";
    std::string out;
    auto w = XmlWriter::ToBuffer(out);
    w.WriteStartDocument();
    w.WriteStartElement("root");
    w.WriteAttributeString("attr", tricky);
    for (int i = 0; i < 3; ++i) {
        w.WriteStartElement("item");
        w.WriteAttributeString("id", std::to_string(i));
        w.WriteElementString("text", tricky);
        w.WriteStartElement("empty");
        w.WriteEndElement();
        w.WriteStartElement("nested");
        w.WriteElementBoolean("flag", i % 2 == 0);
        w.WriteEndElement();
        w.WriteEndElement();
    }
    w.WriteEndDocument();
    w.Close();

    auto r = XmlReader::FromString(out);
    ASSERT_TRUE(r.IsStartElement("root"));
    EXPECT_EQ(r.GetAttribute("attr"), tricky);
    int root = r.Depth();
    int items = 0;
    // The walk ends when the depth falls back to that of the root, which happens at its end tag.
    // The test inside skips end tags and anything else at item level that is not an element.
    while (r.Read() && r.Depth() > root) {
        if (r.Depth() != root + 1 || r.NodeType() != XmlNodeType::Element) continue;
        ASSERT_EQ(r.Name(), "item");
        EXPECT_EQ(r.GetAttribute("id"), std::to_string(items));
        int d = r.Depth();
        // Stops on the item's own end tag, at depth d. The outer Read() then steps past it, so the
        // next item's start tag is not swallowed.
        while (r.Read() && r.Depth() > d) {
            if (r.NodeType() != XmlNodeType::Element) continue;
            if (r.Name() == "text") {
                EXPECT_EQ(r.ReadElementContentAsString(), tricky);
            } else if (r.Name() == "empty") {
                EXPECT_TRUE(r.IsEmptyElement());
                EXPECT_EQ(r.Depth(), d + 1);
            } else if (r.Name() == "nested") {
                EXPECT_FALSE(r.IsEmptyElement());
                r.ReadStartElement("nested");
                ASSERT_TRUE(r.IsStartElement("flag"));
                EXPECT_EQ(r.Depth(), d + 2);
                // The counter goes up only after the inner loop, so here it still equals the i
                // that the item was written with: true, false, true.
                EXPECT_EQ(r.ReadElementContentAsBoolean(), items % 2 == 0);
            }
        }
        ++items;
    }
    EXPECT_EQ(items, 3);
}

// Writing and reading both run while the foreign locales are active, and the results are kept in
// locals. The expectations come only after both locales are restored.
TEST(XmlWriterTest, NumbersInTheInvariantFormWhateverTheLocale) {
    // A C++ global locale with a decimal comma, and a C locale with one when
    // the system has it: neither may reach the XML.
    struct Comma : std::numpunct<char> {
        // Through this facet a stream would print 1234.5 as "1.234,5", so any use of the global
        // locale shows up in the output.
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale owns the facet and deletes it, so the bare new needs no matching delete.
    std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new Comma));
    // Copied into a string because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // Systems spell locale names differently, so the first accepted one wins. If none is
    // installed, the C locale stays as it was and only the C++ one is put to the test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "ru_RU.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr) break;

    const double inf = std::numeric_limits<double>::infinity();
    std::string out;
    {
        auto w = XmlWriter::ToBuffer(out);
        w.WriteStartElement("n");
        w.WriteAttributeString("a", "x");
        w.WriteElementDouble("d", 1234.5);
        w.WriteElementDouble("e", 1e-20);
        w.WriteElementDouble("i", inf);
        w.WriteElementDouble("j", -inf);
        w.WriteElementDouble("k", std::nan(""));
        w.WriteElementDouble("z", -0.0);
        w.WriteElementInteger("l", -1234567);
        w.WriteEndElement();
        w.Close();
    }
    auto r = XmlReader::FromString(out);
    r.ReadStartElement("n");
    // The elements are separated by line breaks and tabs, so each read first has to move on to the
    // next element.
    auto next = [&] {
        r.MoveToContent();
        return r.ReadElementContentAsDouble();
    };
    double d = next();
    double e = next();
    double i = next();
    double j = next();
    double k = next();
    double z = next();
    r.MoveToContent();
    std::int64_t l = r.ReadElementContentAsLong();

    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(savedGlobal);

    EXPECT_EQ(
        out,
        "<n a=\"x\">\r\n\t<d>1234.5</d>\r\n\t<e>1E-20</e>\r\n\t<i>INF</i>\r\n\t<j>-INF</j>\r\n"
        "\t<k>NaN</k>\r\n\t<z>-0</z>\r\n\t<l>-1234567</l>\r\n</n>");
    EXPECT_EQ(d, 1234.5);
    EXPECT_EQ(e, 1e-20);
    EXPECT_EQ(i, inf);
    EXPECT_EQ(j, -inf);
    EXPECT_TRUE(std::isnan(k));
    // Minus zero compares equal to zero, so only the sign bit shows that "-0" was read back
    // correctly. NaN needs isnan for a similar reason: it equals nothing, not even itself.
    EXPECT_TRUE(std::signbit(z));
    EXPECT_EQ(l, -1234567);
}

// One writer passes through all its states, so the order of the lines matters. A call at the wrong
// moment gives InvalidOperationException, while a repeated attribute name is a bad argument and
// gives ArgumentException.
TEST(XmlWriterTest, MisuseIsRefused) {
    std::string out;
    auto w = XmlWriter::ToBuffer(out);
    EXPECT_THROW(w.WriteEndElement(), InvalidOperationException);
    EXPECT_THROW(w.WriteAttributeString("a", "b"), InvalidOperationException);
    w.WriteStartDocument();
    EXPECT_THROW(w.WriteStartDocument(), InvalidOperationException);
    EXPECT_THROW(w.WriteString("top-level text"), InvalidOperationException);
    w.WriteStartElement("a");
    w.WriteAttributeString("x", "1");
    EXPECT_THROW(w.WriteAttributeString("x", "2"), ArgumentException);
    w.WriteString("t");
    // The text has already ended the start tag, so there is no place left for an attribute.
    EXPECT_THROW(w.WriteAttributeString("y", "1"), InvalidOperationException);
    w.WriteEndElement();
    EXPECT_THROW(w.WriteStartElement("second-root"), InvalidOperationException);
    w.WriteEndDocument();
    EXPECT_THROW(w.WriteStartElement("b"), InvalidOperationException);
    w.Close();
    // A second Close does nothing, although other calls on a closed writer throw.
    w.Close();
    EXPECT_THROW(w.WriteComment("c"), InvalidOperationException);
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a x=\"1\">t</a>");
}

// Nothing that a reader could not read back is ever written.
TEST(XmlWriterTest, UnreadableNamesAndTextsAreRefused) {
    std::string out;
    auto w = XmlWriter::ToBuffer(out);
    // Names with a colon would not read back: the reader is namespace-aware.
    for (const char* name : {"", "1a", "a b", "a<", "-x", "a:b", ":a", "a:", "xmlns:p"})
        EXPECT_THROW(w.WriteStartElement(name), ArgumentException) << name;
    // Accepted as the root after all the refusals above, so a rejected name does not count as an
    // element.
    w.WriteStartElement("a");
    for (const char* name : {"a:b", ":a", "xmlns:p"})
        EXPECT_THROW(w.WriteAttributeString(name, ""), ArgumentException) << name;
    // Each entry is either malformed UTF-8 or a character that XML 1.0 forbids. The explicit
    // length 3 keeps the zero byte, since the bare literal would end after its first letter.
    const std::string badTexts[] = {
        std::string("\x01", 1), std::string("a\0b", 3), "\xff",    "\xC0\x80",
        "\xED\xA0\x80",         "\xEF\xBF\xBE",         "\xE2\x82"};
    for (const auto& text : badTexts) {
        // The start tag of a must still be open on every pass. If WriteString ended it before
        // checking its text, the next pass would get InvalidOperationException here and the final
        // output would not be the short form.
        EXPECT_THROW(w.WriteAttributeString("x", text), ArgumentException);
        EXPECT_THROW(w.WriteString(text), ArgumentException);
        EXPECT_THROW(w.WriteElementString("e", text), ArgumentException);
    }
    // XML allows no double hyphen inside a comment, and a hyphen at the end would run into the
    // closing marker.
    EXPECT_THROW(w.WriteComment("a--b"), ArgumentException);
    EXPECT_THROW(w.WriteComment("ends-"), ArgumentException);
    w.WriteEndElement();
    w.Close();
    EXPECT_EQ(out, "<a/>");
}

TEST(XmlWriterTest, SinkAndFileOutputs) {
    std::string collected;
    int calls = 0;
    {
        auto w = XmlWriter::ToCallback([&](const char* data, std::size_t size) {
            collected.append(data, size);
            ++calls;
        });
        w.WriteStartElement("a");
        for (int i = 0; i < 2000; ++i) w.WriteElementInteger("v", i);
        w.Close();
    }
    // More than one call proves that long output is handed over in pieces and not saved up until
    // Close.
    EXPECT_GT(calls, 1);
    auto path = std::filesystem::temp_directory_path() / "corvanta_xml_writer_test.xml";
    {
        auto w = XmlWriter::ToFile(path);
        w.WriteStartElement("a");
        for (int i = 0; i < 2000; ++i) w.WriteElementInteger("v", i);
        w.Close();
    }
    // Binary mode keeps each CR LF as written; text mode would change it on Windows and the
    // comparison would fail.
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), collected);
    std::filesystem::remove(path);
    EXPECT_THROW(
        XmlWriter::ToFile(std::filesystem::temp_directory_path() / "no-such-dir" / "x.xml"),
        Base::Exception);
}

TEST(XmlWriterTest, AFailingSinkSurfacesItsOwnError) {
    // A type of its own shows that the sink's exception arrives as thrown, not wrapped in another.
    struct SinkError : std::runtime_error {
        SinkError() : std::runtime_error("disk full") {}
    };
    auto w = XmlWriter::ToCallback([](const char*, std::size_t) { throw SinkError(); });
    w.WriteStartElement("a");
    // The start tag was only buffered, so the sink first runs, and fails, in Flush. The writer
    // remembers the failure, and the later calls throw the same type.
    EXPECT_THROW(w.Flush(), SinkError);
    EXPECT_THROW(w.WriteStartElement("b"), SinkError);
    EXPECT_THROW(w.Close(), SinkError);
}

// A writer dropped in the middle of a document leaves it unfinished rather
// than closing its elements into something that looks complete.
TEST(XmlWriterTest, DestructionDoesNotCompleteTheDocument) {
    std::string out;
    {
        auto w = XmlWriter::ToBuffer(out);
        w.WriteStartElement("a");
        w.WriteStartElement("b");
        // Both objects are destroyed at the end of the scope. The text must appear just once, so
        // the moved-from writer may add nothing.
        XmlWriter moved = std::move(w);
        moved.WriteString("t");
    }
    EXPECT_EQ(out, "<a>\r\n\t<b>t");
}

}  // namespace
}  // namespace Corvanta::Xml
