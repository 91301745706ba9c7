// The depth walks over an element's children: what is visited, what is
// passed over, and where the reader ends.
#include <gtest/gtest.h>

#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlChildren.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Xml {
namespace {

const char* const kDocument =
    "<r><s>text<a>1</a><!-- c --><b><a>inner</a><c/></b>tail<a/><c>3</c></s><next/></r>";

// Reads r, then walks s with the given walk, recording the visited names
// and what visit read.
template <class Walk>
std::string Visit(Walk walk, bool readText) {
    auto reader = XmlReader::FromString(kDocument);
    reader.ReadStartElement("r");
    EXPECT_TRUE(reader.IsStartElement("s"));
    std::string seen;
    walk(reader, [&](const std::string& name) {
        seen += name;
        if (readText && name != "b") seen += "[" + reader.ReadElementText() + "]";
        seen += " ";
    });
    // The walk ends on the end tag of s, so the next element is the sibling.
    EXPECT_EQ(reader.NodeType(), XmlNodeType::EndElement);
    EXPECT_EQ(reader.Name(), "s");
    EXPECT_TRUE(reader.Read());
    EXPECT_EQ(reader.Name(), "next");
    return seen;
}

TEST(XmlChildrenTest, VisitsEachChildElementAndPassesOverTheRest) {
    EXPECT_EQ(Visit(ForEachChildElement, false), "a b a c ");
    EXPECT_EQ(Visit(ForEachChildElement, true), "a[1] b a[] c[3] ");
    EXPECT_EQ(Visit(ForEachFirstChildElement, true), "a[1] b c[3] ");
}

TEST(XmlChildrenTest, ChildReadInPartIsFinished) {
    auto reader = XmlReader::FromString("<s><b><x>1</x><y>2</y></b><c/></s>");
    reader.MoveToContent();
    std::string seen;
    ForEachChildElement(reader, [&](const std::string& name) {
        seen += name + " ";
        if (name == "b") {
            reader.Read();  // into b, onto x, and stop there
            seen += reader.Name() + " ";
        }
    });
    EXPECT_EQ(seen, "b x c ");
    EXPECT_EQ(reader.NodeType(), XmlNodeType::EndElement);
}

TEST(XmlChildrenTest, EmptyElementsTruncatedInputAndMisuse) {
    auto empty = XmlReader::FromString("<s/>");
    empty.MoveToContent();
    int visits = 0;
    ForEachChildElement(empty, [&](const std::string&) { ++visits; });
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(empty.IsEmptyElement());

    auto truncated = XmlReader::FromString("<s><a>1</a>");
    truncated.MoveToContent();
    EXPECT_THROW(ForEachChildElement(truncated, [](const std::string&) {}), Base::XmlException);

    auto text = XmlReader::FromString("<s>text</s>");
    text.MoveToContent();
    text.Read();
    EXPECT_THROW(ForEachChildElement(text, [](const std::string&) {}), Base::InvalidOperationException);
}

}  // namespace
}  // namespace Corvanta::Xml
