/*
 * Drives XmlReader over small documents and checks which node it stands on after a call, what the
 * content reads return and how refused input is reported. The reader only moves forward, so the
 * order of calls inside a test matters: an expectation starts from the place where the call before
 * it left the reader. Walk flattens a whole document into one string, which lets tests compare
 * full node sequences or the same document from different sources. Malformed content is expected
 * as XmlException from the reads, while conversion errors and errors of a byte source keep their
 * own types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Xml {
namespace {

using Base::InvalidOperationException;
using Base::XmlException;

// One line per node: type, name, depth, empty flag and value.
std::string Walk(XmlReader& r) {
    std::string out;
    while (r.Read()) {
        // A node without a name leaves its field empty, which is why expected lines such as "Text
        // 3 [0.1]" have two spaces after the type.
        out += std::string(ToString(r.NodeType())) + " " + r.Name() + " " +
               std::to_string(r.Depth()) + (r.IsEmptyElement() ? " empty" : "");
        if (!r.Value().empty()) out += " [" + r.Value() + "]";
        out += "\n";
    }
    return out;
}

// The line ends are CR LF, which an XML parser hands on as a single LF, so the expected values
// hold only \n. In description an entity reference and a CDATA section touch, and they come out as
// two nodes, Text and CDATA.
const char* const kDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<project version=\"11.0\">\r\n"
    "\t<!-- note -->\r\n"
    "\t<parameters>\r\n"
    "\t\t<dt>0.1</dt>\r\n"
    "\t\t<flag/>\r\n"
    "\t</parameters>\r\n"
    "\t<description>a &amp; b<![CDATA[<c>]]></description>\r\n"
    "</project>";

TEST(XmlReaderTest, WalksNodesByDepth) {
    auto r = XmlReader::FromString(kDocument);
    EXPECT_EQ(r.NodeType(), XmlNodeType::None);
    // The XML declaration gives no node. An end tag has the depth of its start tag and content
    // lies one deeper: dt is at 2, its text at 3, its end tag at 2 again. The empty flag element
    // has no EndElement line.
    EXPECT_EQ(Walk(r),
              "Element project 0\n"
              "Whitespace  1 [\n\t]\n"
              "Comment  1 [ note ]\n"
              "Whitespace  1 [\n\t]\n"
              "Element parameters 1\n"
              "Whitespace  2 [\n\t\t]\n"
              "Element dt 2\n"
              "Text  3 [0.1]\n"
              "EndElement dt 2\n"
              "Whitespace  2 [\n\t\t]\n"
              "Element flag 2 empty\n"
              "Whitespace  2 [\n\t]\n"
              "EndElement parameters 1\n"
              "Whitespace  1 [\n\t]\n"
              "Element description 1\n"
              "Text  2 [a & b]\n"
              "CDATA  2 [<c>]\n"
              "EndElement description 1\n"
              "Whitespace  1 [\n]\n"
              "EndElement project 0\n");
    // Past the last node the reader is back at None, and another Read returns false instead of
    // throwing.
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(r.NodeType(), XmlNodeType::None);
    EXPECT_FALSE(r.Read());
}

TEST(XmlReaderTest, WhitespaceIsSignificantOnlyUnderPreserve) {
    auto r = XmlReader::FromString(
        "<a> <b xml:space=\"preserve\"> <c> </c></b><d xml:space=\"default\"> </d></a>");
    std::string kinds;
    while (r.Read())
        if (r.NodeType() == XmlNodeType::Whitespace)
            kinds += "w";
        else if (r.NodeType() == XmlNodeType::SignificantWhitespace)
            kinds += "s";
    // In document order: the space in a is plain (w), the one in b is under preserve (s), the one
    // in c inherits that from b (s), and d switches back to default (w).
    EXPECT_EQ(kinds, "wssw");
}

TEST(XmlReaderTest, DepthWalkOfTheProjectReaders) {
    // The idiom of the readers: remember the depth, read while deeper, look
    // at the direct children only.
    auto r = XmlReader::FromString(
        "<a><b x='1'><c x='deep'/></b><!-- c --><b x='2'/><d><b x='3'/></d><b x='4'></b></a>");
    ASSERT_TRUE(r.IsStartElement("a"));
    // IsStartElement has already moved the reader onto a, so this is the depth of a, 0. Taken
    // before that call it would not belong to any element.
    int d = r.Depth();
    std::vector<std::string> seen;
    // The end tag of a has depth d again, so the loop stops there and does not run on into
    // whatever follows a.
    while (r.Read() && r.Depth() > d) {
        // The depth test drops c and the b with x='3', both at depth 2. The node type test is
        // needed because the end tags of the first and last b share their name and depth; without
        // it each would add a "?".
        if (r.Depth() == d + 1 && r.NodeType() == XmlNodeType::Element && r.Name() == "b")
            seen.push_back(r.GetAttribute("x").value_or("?"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(r.NodeType(), XmlNodeType::EndElement);
    EXPECT_EQ(r.Name(), "a");
}

TEST(XmlReaderTest, AttributesAreLookedUpOnTheStartTagOnly) {
    auto r = XmlReader::FromString("<a text-id=\"x&lt;&#x41F;\" empty=\"\" tab=\"&#9;\">t</a>");
    ASSERT_TRUE(r.Read());
    // The character reference U+041F comes back as its two UTF-8 bytes, D0 9F.
    EXPECT_EQ(r.GetAttribute("text-id"), std::optional<std::string>("x<\xD0\x9F"));
    // An attribute that is present but empty differs from a missing one, which gives nullopt.
    EXPECT_EQ(r.GetAttribute("empty"), std::optional<std::string>(""));
    // Only the reference &#9; keeps a tab here; XML turns a literal tab in an attribute value into
    // a space.
    EXPECT_EQ(r.GetAttribute("tab"), std::optional<std::string>("\t"));
    EXPECT_EQ(r.GetAttribute("missing"), std::nullopt);
    EXPECT_EQ(r.NodeType(), XmlNodeType::Element);  // the lookups did not move
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetAttribute("text-id"), std::nullopt);  // on the text
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetAttribute("text-id"), std::nullopt);  // on the end tag
}

TEST(XmlReaderTest, MoveToContentAndStartAndEndElements) {
    auto r = XmlReader::FromString("<?pi x?><!-- c -->\n<a>\n  <!-- c --> <b/>\n</a>");
    EXPECT_EQ(r.MoveToContent(), XmlNodeType::Element);  // reads first
    EXPECT_EQ(r.Name(), "a");
    EXPECT_EQ(r.MoveToContent(), XmlNodeType::Element);  // stays on content
    // A wrong name only gives false. The reader stays on a, so a caller can try several names in
    // turn.
    EXPECT_FALSE(r.IsStartElement("b"));
    EXPECT_EQ(r.Name(), "a");
    // Steps to the very next node of whatever kind, here white space, and does not look for
    // content.
    r.ReadStartElement("a");
    EXPECT_EQ(r.NodeType(), XmlNodeType::Whitespace);
    EXPECT_TRUE(r.IsStartElement("b"));  // over whitespace and comments
    EXPECT_TRUE(r.IsEmptyElement());
    // Both refusals leave the reader on b, which is why the nameless call after them can still
    // consume it.
    EXPECT_THROW(r.ReadStartElement("c"), XmlException);
    EXPECT_THROW(r.ReadEndElement(), XmlException);
    // b is empty and has no end tag, so this one step passes all of it. ReadEndElement then passes
    // over the line break to reach the end tag of a.
    r.ReadStartElement();
    r.ReadEndElement();
    EXPECT_EQ(r.MoveToContent(), XmlNodeType::None);
    EXPECT_TRUE(r.Eof());
    EXPECT_FALSE(r.IsStartElement());
}

TEST(XmlReaderTest, ContentReads) {
    auto r = XmlReader::FromString(
        "<r><a>x<!--c-->y<![CDATA[z]]> </a><b/><c></c><d>1<e/>2</d><f> 1.5 </f><g>+7</g>"
        "<h>true</h><i>12345678901</i><j>x<?pi?>y<!--c-->z</j></r>");
    r.ReadStartElement("r");
    // Comments are passed over by the content read.
    EXPECT_EQ(r.ReadElementContentAsString(), "xyz ");
    // The content read has gone beyond the end tag of a and stands on the next sibling, so no Read
    // is needed between elements.
    EXPECT_TRUE(r.IsStartElement("b"));
    EXPECT_EQ(r.ReadElementContentAsString(), "");
    // Both forms of an empty element, <b/> and <c></c>, give an empty string and are left behind
    // in the same way.
    EXPECT_TRUE(r.IsStartElement("c"));
    EXPECT_EQ(r.ReadElementContentAsString(), "");
    ASSERT_TRUE(r.IsStartElement("d"));
    EXPECT_THROW(r.ReadElementContentAsString(), XmlException);  // a child element inside
    // The failed read has consumed the "1" and stopped on the child, so the rest of d can still be
    // read from here.
    EXPECT_TRUE(r.IsStartElement("e"));
    // A start tag is no place for a content read. This is misuse by the caller, not bad input,
    // hence the other exception type.
    EXPECT_THROW(r.ReadContentAsString(), InvalidOperationException);
    // Passes the empty e in one step and lands on the text "2".
    r.Skip();
    EXPECT_EQ(r.ReadContentAsString(), "2");
    EXPECT_EQ(r.NodeType(), XmlNodeType::EndElement);
    EXPECT_EQ(r.ReadContentAsString(), "");  // on an end tag: stays
    EXPECT_THROW(r.ReadElementContentAsString(), InvalidOperationException);
    // Steps from the end tag of d onto f, where the typed reads begin; each of them leaves the
    // reader on the next element.
    r.Read();
    EXPECT_EQ(r.ReadElementContentAsDouble(), 1.5);
    EXPECT_EQ(r.ReadElementContentAsInt(), 7);
    EXPECT_TRUE(r.ReadElementContentAsBoolean());
    // The value does not fit in 32 bits, so only the Long read can return it.
    EXPECT_EQ(r.ReadElementContentAsLong(), 12345678901);
    // ReadString stops at the first markup of any kind, comments included.
    ASSERT_TRUE(r.IsStartElement("j"));
    // Unlike the element read above, which joined x, y and z across a comment, this returns "x"
    // and leaves the reader on the instruction.
    EXPECT_EQ(r.ReadString(), "x");
    EXPECT_EQ(r.NodeType(), XmlNodeType::ProcessingInstruction);
}

// The depth walk with ReadElementText finds every child, also when one
// child follows another without white space between them.
TEST(XmlReaderTest, ElementTextStaysInsideTheElement) {
    auto r = XmlReader::FromString("<p><a>1</a><b/><c></c><d>x<!--c-->y</d><e><f/></e></p>");
    ASSERT_TRUE(r.IsStartElement("p"));
    int d = r.Depth();
    std::string seen;
    while (r.Read() && r.Depth() > d) {
        if (r.Depth() != d + 1 || r.NodeType() != XmlNodeType::Element) continue;
        std::string name = r.Name();
        if (name == "e") {
            // A child element inside is an error. Whether the loop goes on from e or from f, the
            // depth and type tests drop f and the end tag of e.
            EXPECT_THROW(r.ReadElementText(), XmlException);
            continue;
        }
        // Has to be read before the text, because afterwards the reader may stand on the end tag.
        bool empty = r.IsEmptyElement();
        seen += name + "=" + r.ReadElementText() + ";";
        // The reader stops on the end tag, or stays on an empty element, and so leaves the step to
        // the next sibling to the loop. ReadElementContentAsString would already stand on b after
        // reading a, and the loop's Read would then pass over b.
        EXPECT_EQ(r.NodeType(), empty ? XmlNodeType::Element : XmlNodeType::EndElement);
        EXPECT_EQ(r.Name(), name);
    }
    EXPECT_EQ(seen, "a=1;b=;c=;d=xy;");
    // The loop left the reader on the end tag of p, which is no start tag to read from.
    EXPECT_THROW(r.ReadElementText(), InvalidOperationException);
}

TEST(XmlReaderTest, NumericElementReadsRaiseTheConversionErrors) {
    auto r = XmlReader::FromString("<r><a>1,5</a><b>99999999999</b><c/></r>");
    r.ReadStartElement("r");
    // The conversion fails only after the element has been consumed, so the reader is already on b
    // and the walk can continue after the error.
    EXPECT_THROW(r.ReadElementContentAsDouble(), Base::FormatException);
    EXPECT_TRUE(r.IsStartElement("b"));
    EXPECT_THROW(r.ReadElementContentAsInt(), Base::OverflowException);
    EXPECT_TRUE(r.IsStartElement("c"));
    // An empty element gives empty text, which is not a number; it is not read as 0.
    EXPECT_THROW(r.ReadElementContentAsDouble(), Base::FormatException);
}

TEST(XmlReaderTest, SkipAndRawXml) {
    auto r = XmlReader::FromString("<r><a k=\"v\"><b>t</b><c/></a><d/>text<e>in<f/></e></r>");
    r.ReadStartElement("r");
    // On a start tag Skip passes the whole subtree, here b, its text and c, and lands on d.
    r.Skip();
    EXPECT_TRUE(r.IsStartElement("d"));
    r.Skip();  // an empty element: one node
    EXPECT_EQ(r.NodeType(), XmlNodeType::Text);
    r.Skip();  // a leaf: one node
    ASSERT_TRUE(r.IsStartElement("e"));
    // Returns the markup between the tags, then moves beyond the end tag of e, which makes the end
    // tag of r the current node.
    EXPECT_EQ(r.ReadInnerXml(), "in<f/>");
    EXPECT_EQ(r.NodeType(), XmlNodeType::EndElement);
    EXPECT_EQ(r.Name(), "r");

    auto o = XmlReader::FromString("<r><a k=\"v\"><b>t</b></a><z/></r>");
    o.ReadStartElement("r");
    // The outer form includes the element's own tags and attributes, and also ends on the node
    // after the element.
    EXPECT_EQ(o.ReadOuterXml(), "<a k=\"v\"><b>t</b></a>");
    EXPECT_TRUE(o.IsStartElement("z"));
}

// Every malformed or unsafe document is refused with the one XML error; the
// secret file named by some of them is never read.
TEST(XmlReaderTest, MalformedAndUnsafeInputsAreInvalidInputData) {
    // The file holds a marker text. If a reader followed one of the URLs below, the marker would
    // turn up in the values it returns.
    auto secret = std::filesystem::temp_directory_path() / "corvanta_xml_secret.txt";
    { std::ofstream(secret) << "SECRET-CONTENT"; }
    std::string url = "file://" + secret.string();
    std::string lol = "<!ENTITY lol \"lol\">";
    std::string prev = "lol";
    // Each entity refers ten times to the one before it: lol2 stands for 10 copies of "lol", lol3
    // for 100, and lol9 for 100,000,000.
    for (int i = 2; i <= 9; ++i) {
        std::string name = "lol" + std::to_string(i);
        std::string body;
        for (int k = 0; k < 10; ++k) body += "&" + prev + ";";
        lol += "<!ENTITY " + name + " \"" + body + "\">";
        prev = name;
    }
    // One entity of 100,000 characters used 100,000 times would expand to 10,000,000,000
    // characters from a document of about 400 KB, without any nesting of entities.
    std::string quadratic = "<!DOCTYPE a [<!ENTITY e \"" + std::string(100000, 'a') + "\">]><a>";
    for (int i = 0; i < 100000; ++i) quadratic += "&e;";
    quadratic += "</a>";
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"only a declaration", "<?xml version=\"1.0\"?>"},
        {"truncated", "<a><b>text</b>"},
        {"truncated tag", "<a><b"},
        {"wrong nesting", "<a><b></a></b>"},
        {"two roots", "<a/><b/>"},
        {"text after the root", "<a/>junk"},
        {"undeclared entity", "<a>&e;</a>"},
        {"undeclared entity in an attribute", "<a x=\"&e;\"/>"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a>&e;</a>"},
        {"external parameter entity",
         "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a/>"},
        {"external DTD", "<!DOCTYPE a SYSTEM \"" + url + "\"><a/>"},
        {"network DTD", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a/>"},
        {"plain doctype", "<!DOCTYPE a><a/>"},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE lolz [" + lol + "]><lolz>&lol9;</lolz>"},
        {"billion laughs in an attribute",
         "<?xml version=\"1.0\"?><!DOCTYPE lolz [" + lol + "]><lolz a=\"&lol9;\"/>"},
        {"billion laughs in an attribute default",
         "<!DOCTYPE lolz [" + lol + "<!ATTLIST lolz a CDATA \"&lol9;\">]><lolz/>"},
        {"quadratic blowup", quadratic},
        {"undeclared prefix", "<p:a/>"},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>"},
        {"unquoted attribute", "<a x=1/>"},
        {"invalid UTF-8", "<a>\xff</a>"},
        {"invalid character reference", "<a>&#1;</a>"},
        {"control character", std::string("<a>\x01</a>")},
        {"less-than in an attribute", "<a x=\"<\"/>"},
    };
    for (const auto& c : cases) {
        auto start = std::chrono::steady_clock::now();
        std::string seen;
        try {
            auto r = XmlReader::FromString(c.xml);
            while (r.Read()) seen += r.Value();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const XmlException& e) {
            // The XML error text, then why on one line: a declaration, or
            // the parser's own words with the line.
            const std::string text = e.what();
            // "Invalid input data" has 18 characters and the line break 2, so the cause starts at
            // position 20.
            ASSERT_EQ(text.substr(0, 20), "Invalid input data\r\n") << c.what;
            const std::string cause = text.substr(20);
            EXPECT_EQ(cause.find_first_of("\r\n"), std::string::npos) << c.what << ": " << cause;
            if (c.xml.find("<!DOCTYPE") != std::string::npos)
                EXPECT_EQ(cause, "The document declares a DTD or an entity.") << c.what;
            else
                EXPECT_TRUE(cause.ends_with(", line 1.")) << c.what << ": " << cause;
        }
        EXPECT_EQ(seen.find("SECRET"), std::string::npos) << c.what;
        // The time limit catches a refusal that comes only after the entities have been expanded.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    }
    std::filesystem::remove(secret);
}

// What the user is told for the refusals a damaged or hostile file meets.
TEST(XmlReaderTest, ARefusalSaysWhyOnTheLineAfterTheXmlErrorText) {
    std::string deep;
    // The <= makes one start tag more than MaxXmlDepth, the smallest nesting that is refused. No
    // end tags are needed, since the refusal comes first.
    for (int i = 0; i <= MaxXmlDepth; ++i) deep += "<a>";
    const struct {
        const char* what;
        std::string xml;
        std::string cause;
    } cases[] = {
        {"nested too deep", deep, "The document is nested deeper than 1000 elements."},
        {"a DTD", "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a><a/>", "The document declares a DTD or an entity."},
        {"an entity", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", "The document declares a DTD or an entity."},
        {"a mismatched end tag", "<a>\r\n<b>\r\n</a>", "Opening and ending tag mismatch: b line 2 and a, line 3."},
        {"bad UTF-8", "<a>\r\n\xC3\x28</a>", "Input is not proper UTF-8, indicate encoding ! Bytes: 0xC3 0x28 0x3C 0x2F, line 2."},
    };
    for (const auto& c : cases) {
        auto r = XmlReader::FromString(c.xml);
        try {
            while (r.Read()) {
            }
            ADD_FAILURE() << c.what << ": no error";
        } catch (const XmlException& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid input data\r\n" + c.cause) << c.what;
        }
    }
}

// A document type is refused by the first read, not by the making of the
// reader, although the guard sees it in the first bytes; the byte source is
// not asked past the buffer that held it.
TEST(XmlReaderTest, ADocumentTypeIsRefusedByTheFirstReadBeforeLibxmlParsesIt) {
    const std::string doc = "<!DOCTYPE a [<!ENTITY e \"x\">]><a b=\"&e;\"/>";
    // With pieces of 1 and 4 bytes the word DOCTYPE arrives split over several calls, so it has to
    // be recognised across them.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{4}, doc.size()}) {
        std::size_t pos = 0;
        // Stands outside the try, so an exception from making the reader would fail the test.
        auto r = XmlReader::FromCallback([&](char* buffer, std::size_t n) {
            // The smallest of the piece, the room in the buffer and the rest of the document. Once
            // the document is used up this is 0, which tells the reader that the input has ended.
            const std::size_t k = std::min({piece, n, doc.size() - pos});
            doc.copy(buffer, k, pos);
            pos += k;
            return k;
        });
        // The second round checks that a repeated read gives the same refusal with the same text.
        for (int again = 0; again < 2; ++again) {
            try {
                r.Read();
                ADD_FAILURE() << piece;
            } catch (const XmlException& e) {
                EXPECT_STREQ(e.what(), "Invalid input data\r\nThe document declares a DTD or an entity.") << piece;
            }
        }
    }
}

// Large texts (embedded pictures) and deep nesting are read whole.
TEST(XmlReaderTest, LargeTextAndDeepNesting) {
    // libxml2 by default refuses a single text of more than 10,000,000 characters, so this passes
    // only with that limit lifted.
    std::string big(12'000'000, 'x');
    auto r = XmlReader::FromString("<a>" + big + "</a>");
    ASSERT_TRUE(r.IsStartElement("a"));
    EXPECT_EQ(r.ReadElementContentAsString().size(), big.size());

    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "<a>";
    for (int i = 0; i < 1000; ++i) deep += "</a>";
    auto d = XmlReader::FromString(deep);
    int maxDepth = 0;
    while (d.Read()) maxDepth = std::max(maxDepth, d.Depth());
    // Depth counts from 0, so the innermost of 1000 elements is at 999.
    EXPECT_EQ(maxDepth, 999);
}

// Deeper than MaxXmlDepth is refused before libxml2 or a reader over it
// recurses (100,000 levels crashed in ReadOuterXml); the markup that only
// looks like tags does not count.
TEST(XmlReaderTest, NestingDeeperThanTheLimitIsInvalidInputData) {
    // Closes with n end tags of a, so each copy of open has to leave exactly one a open.
    const auto nested = [](int n, const std::string& open, const std::string& inner) {
        std::string d;
        for (int i = 0; i < n; ++i) d += open;
        d += inner;
        for (int i = 0; i < n; ++i) d += "</a>";
        return d;
    };
    // Holds "/>" inside both kinds of quotes, and <b> inside a comment, a CDATA section and an
    // instruction. Counting any of these as a tag would shift the depth. Only a stays open, while
    // the empty e takes one more level for a moment.
    const std::string tricky =
        "<a x=\"/>&lt;\" y='b/>'><!-- <b> <!-->--><![CDATA[<b>]]><?p <b>?><e/>";
    {
        // The innermost <e/> is at nesting MaxXmlDepth.
        auto r = XmlReader::FromString(nested(MaxXmlDepth - 1, tricky, "text"));
        int maxDepth = 0;
        while (r.Read()) maxDepth = std::max(maxDepth, r.Depth());
        // With 999 copies the innermost a is at depth 998, and its e and text at 999.
        EXPECT_EQ(maxDepth, MaxXmlDepth - 1);
        // One more copy puts the innermost e at nesting 1001, so an empty element counts towards
        // the limit too.
        auto over = XmlReader::FromString(nested(MaxXmlDepth, tricky, "text"));
        EXPECT_THROW(while (over.Read()){}, XmlException);
    }
    // The first value is just over the limit, the second deep enough to exhaust the stack if the
    // nesting were followed by recursion.
    for (int n : {MaxXmlDepth + 1, 100'000}) {
        auto r = XmlReader::FromString(nested(n, "<a>", ""));
        EXPECT_THROW(while (r.Read()){}, XmlException) << n;
        auto outer = XmlReader::FromString(nested(n, "<a>", ""));
        try {
            // ReadOuterXml and ReadInnerXml take a whole subtree in one call, so the limit has to
            // hold there as well as in a loop of Read.
            outer.MoveToContent();
            outer.ReadOuterXml();
            ADD_FAILURE() << "accepted " << n;
        } catch (const XmlException& e) {
            EXPECT_STREQ(e.what(), "Invalid input data\r\nThe document is nested deeper than 1000 elements.");
        }
        auto inner = XmlReader::FromString(nested(n, "<a>", ""));
        EXPECT_THROW(
            {
                inner.MoveToContent();
                inner.ReadInnerXml();
            },
            XmlException);
    }
}

TEST(XmlReaderTest, XIncludeIsAPlainElement) {
    auto secret = std::filesystem::temp_directory_path() / "corvanta_xml_secret2.txt";
    { std::ofstream(secret) << "SECRET-CONTENT"; }
    auto r = XmlReader::FromString(
        "<a xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secret.string() +
        "\" parse=\"text\"/></a>");
    std::string all = Walk(r);
    // The element comes out under its own prefixed name. XInclude processing would have put the
    // text of the file in its place.
    EXPECT_NE(all.find("Element xi:include 1 empty"), std::string::npos);
    EXPECT_EQ(all.find("SECRET"), std::string::npos);
    std::filesystem::remove(secret);
}

TEST(XmlReaderTest, AFailedReaderStaysFailed) {
    auto r = XmlReader::FromString("<a><b></a>");
    EXPECT_THROW(while (r.Read()){}, XmlException);
    // The error is kept: later calls throw again and do not go on behind the bad tag.
    EXPECT_THROW(r.Read(), XmlException);
    EXPECT_THROW(r.MoveToContent(), XmlException);
    EXPECT_EQ(r.NodeType(), XmlNodeType::None);
    // Closing ends the failed state, so Read then reports the end with false instead of throwing.
    r.Close();
    EXPECT_FALSE(r.Read());
}

// A source that hands out a few bytes at a time, as a decompressor might.
// The comment that opens with "<!-->" was refused in pieces of up to five
// bytes.
TEST(XmlReaderTest, ChunkedInputCallbackGivesTheSameNodes) {
    for (std::string doc : {std::string(kDocument),
                            std::string("<!--> a comment --><a><!-->--><b/></a>")})
    for (std::size_t chunk : {1u, 2u, 3u, 5u, 7u, 4096u}) {
        // The callback holds pos and doc by reference, so both have to live as long as the reader
        // that pulls from them.
        std::size_t pos = 0;
        auto r = XmlReader::FromCallback([&](char* buffer, std::size_t size) {
            std::size_t n = std::min({chunk, size, doc.size() - pos});
            doc.copy(buffer, n, pos);
            pos += n;
            return n;
        });
        auto s = XmlReader::FromString(doc);
        // The same document read from one string is the reference, so the size of the pieces must
        // not change any node, for example by splitting a text in two.
        EXPECT_EQ(Walk(r), Walk(s)) << chunk;
    }
}

TEST(XmlReaderTest, AFailingSourcePropagatesItsOwnError) {
    // Not related to XmlException, so the test can tell the source's own error from one that the
    // reader would put in its place.
    struct SourceError : std::runtime_error {
        SourceError() : std::runtime_error("data error") {}
    };
    std::string doc = "<a><b>some text</b><c/></a>";
    // Lives outside make, so every reader made by it goes on from the current value; the second
    // half of the test relies on this.
    std::size_t pos = 0;
    auto make = [&] {
        return XmlReader::FromCallback([&](char* buffer, std::size_t size) -> std::size_t {
            // Five calls of two bytes deliver "<a><b>some", then the source fails in the middle of
            // the text.
            if (pos >= 10) throw SourceError();
            std::size_t n = std::min<std::size_t>(size, 2);
            doc.copy(buffer, n, pos);
            pos += n;
            return n;
        });
    };
    EXPECT_THROW(
        {
            auto r = make();
            while (r.Read()) {
            }
        },
        SourceError);
    // Beyond the limit of 10, so the first call throws before it has delivered a byte. Making the
    // reader is inside the check, because the error may come from there or from a read.
    pos = 100;  // the very first bytes fail
    EXPECT_THROW(
        {
            auto r = make();
            while (r.Read()) {
            }
        },
        SourceError);
}

TEST(XmlReaderTest, FileAndStreamSources) {
    auto path = std::filesystem::temp_directory_path() / "corvanta_xml_reader_test.xml";
    { std::ofstream(path, std::ios::binary) << kDocument; }
    // The stream that wrote the file was closed by its own block, so the whole document is on disk
    // by now.
    auto f = XmlReader::FromFile(path);
    std::istringstream in(kDocument);
    auto s = XmlReader::FromStream(in);
    auto m = XmlReader::FromString(kDocument);
    std::string expected = Walk(m);
    EXPECT_EQ(Walk(f), expected);
    EXPECT_EQ(Walk(s), expected);
    std::filesystem::remove(path);
    // A file that cannot be opened is reported when the reader is made, not by its first read.
    EXPECT_THROW(XmlReader::FromFile(path), Base::Exception);
}

TEST(XmlReaderTest, MovedReaderKeepsItsPosition) {
    auto r = XmlReader::FromString("<a><b/></a>");
    r.ReadStartElement("a");
    XmlReader moved = std::move(r);
    EXPECT_TRUE(moved.IsStartElement("b"));
    // A reader that was moved from reports misuse and does not look like one that has reached its
    // end.
    EXPECT_THROW(r.Read(), InvalidOperationException);  // NOLINT: use after move is the point
}

// Each reader collects its own errors: a failing reader on one thread does
// not disturb good readers on others.
TEST(XmlReaderTest, ConcurrentReadersDoNotInterfere) {
    std::string good = "<r>";
    for (int i = 0; i < 2000; ++i) good += "<v i=\"" + std::to_string(i) + "\">x</v>";
    good += "</r>";
    // Each thread writes only its own element, and the vector is not resized while they run, so no
    // lock is needed. The shared document is only read.
    std::vector<int> results(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Even threads read the good document and must count all 2000 elements; odd ones
                // meet the wrong end tag near the start and must get the XML error.
                if (t % 2 == 0) {
                    auto r = XmlReader::FromString(good);
                    int count = 0;
                    while (r.Read())
                        if (r.NodeType() == XmlNodeType::Element && r.Name() == "v") ++count;
                    if (count == 2000) ++results[t];
                } else {
                    try {
                        auto r = XmlReader::FromString("<r><v></r>" + good);
                        while (r.Read()) {
                        }
                    } catch (const XmlException&) {
                        ++results[t];
                    }
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    // One point for each of the 20 rounds. A lower number means that a good reader lost elements
    // or failed to finish a round properly, or that a bad document was accepted.
    for (int t = 0; t < 8; ++t) EXPECT_EQ(results[t], 20) << t;
}

TEST(XmlReaderTest, TheLineAndTheOpenElementsTellWhereTheReaderIs) {
    auto reader = XmlReader::FromString("<a>\n <b>\n  <c/>\n </b>\n</a>");
    EXPECT_TRUE(reader.OpenElements().empty());
    while (reader.Read() && reader.LocalName() != "c") {
    }
    // The list runs from the root inwards and includes the element the reader stands on, even
    // though c is empty.
    EXPECT_EQ(reader.OpenElements(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(reader.LineNumber(), 3);

    // Malformed input: the line of the error, also after the failed read.
    auto broken = XmlReader::FromString("<a>\n<b>\n</c>\n</a>");
    EXPECT_THROW(
        {
            while (broken.Read()) {
            }
        },
        Base::XmlException);
    EXPECT_EQ(broken.LineNumber(), 3);
    broken.Close();
    // Closing clears the position, so a caller has to ask for the line before it closes the
    // reader.
    EXPECT_EQ(broken.LineNumber(), 0);
}

}  // namespace
}  // namespace Corvanta::Xml
