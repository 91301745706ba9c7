/*
 * Tests the small XML readers and the ways to combine them into larger ones. Applied to a stream,
 * a reader gives a skip, a success, or a success with effect once it has moved the stream, and the
 * alternative operator and the walks over an element's children depend on that difference. Many
 * tests therefore check where the stream stands afterwards as well as the value: a reader that
 * stops one node too far makes the surrounding walk lose a sibling. Run applies a reader and turns
 * a skip into an exception. The last tests cover item lists and number parsing built on these
 * parts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"
#include "diagrams/reader/XmlReaderModule.h"
#include "diagrams/reader/XmlReaderPrimitive.h"

namespace Corvanta::Diagrams {
namespace {

using namespace XmlReaderModule;
using namespace XmlReaderBuilder;
using Xml::XmlNodeType;

// The stream has not read anything yet; its node type is None until a reader or ToRoot moves it.
XmlStream Open(const std::string& text) {
    return XmlStream::FromString(text);
}

// The stream's position as "Type name": where a reader left it.
std::string At(XmlStream& s) {
    return std::string(Xml::ToString(s.NodeType())) + " " + s.Name();
}

// Moves to the first element start of the document.
void ToRoot(XmlStream& s) {
    // IsStartElement itself moves to the next content node, so this check is also the step that
    // positions the stream.
    ASSERT_TRUE(s.IsStartElement());
}

TEST(XmlReaderModuleTest, AttrOfMissingAttributeSucceedsWithNoValue) {
    auto s = Open("<a x=\"1\"/>");
    ToRoot(s);
    auto present = Attr("x")(s);
    ASSERT_TRUE(present.IsSuccess());
    EXPECT_EQ(present.Value(), "1");
    auto missing = Attr("y")(s);
    // A missing attribute is a success holding no value, not a skip, so a reader built on it can
    // go on and choose a default.
    ASSERT_TRUE(missing.IsSuccess());
    EXPECT_FALSE(missing.Value().has_value());
    EXPECT_EQ(At(s), "Element a");
}

TEST(XmlReaderModuleTest, ElemPassesOverWhitespaceToItsElementAndStaysOnAnother) {
    auto s = Open("<r> <!-- c --> <a/><b/></r>");
    ToRoot(s);
    // From the start of r onto the blank behind it, so that Elem has a blank, a comment and
    // another blank to pass over.
    s.Read();  // the whitespace before the comment
    // Reader hands the stream itself to the mapping, which makes it possible to look at the
    // current node without moving.
    auto name = Map([](XmlStream* at) { return at->Name(); }, Reader());
    auto a = Elem("a", name)(s);
    ASSERT_TRUE(a.IsSuccessWithEffect());
    EXPECT_EQ(a.Value(), "a");
    s.Read();
    auto b = Elem("a", name)(s);
    // Elem declines on b and leaves the stream there, so that an alternative can still read that
    // element.
    EXPECT_TRUE(b.IsSkip());
    EXPECT_EQ(At(s), "Element b");
}

TEST(XmlReaderModuleTest, WalksOnAnEmptyTagOrOffElementGiveEmptyResultsWithEffect) {
    auto child = Elem("x", Text());
    for (const char* doc : {"<a/>", "<r>text</r>"}) {
        SCOPED_TRACE(doc);
        auto s = Open(doc);
        // The empty tag is left to the walk to reach from the start of the document; only the
        // other document is positioned by hand.
        if (std::string(doc) != "<a/>") {
            ToRoot(s);
            s.Read();  // onto the text: not an element start
        }
        // Each walk reports an effect although there was nothing to visit, so an empty container
        // counts as read and not as declined. All three run on the same stream, one after the
        // other.
        auto unit = Contents(Map([](std::string) { return Unit{}; }, child))(s);
        EXPECT_TRUE(unit.IsSuccessWithEffect());
        auto list = SelectContents(child)(s);
        ASSERT_TRUE(list.IsSuccessWithEffect());
        EXPECT_TRUE(list.Value().empty());
        auto found = TryFindContents(child)(s);
        ASSERT_TRUE(found.IsSuccessWithEffect());
        EXPECT_FALSE(found.Value().has_value());
    }
    auto s = Open("<a/>");
    SelectContents(child)(s);
    // The walk stays on the empty tag, which has no end tag to stop on. Moving on is left to the
    // surrounding walk.
    EXPECT_EQ(At(s), "Element a");
}

TEST(XmlReaderModuleTest, TextGivesTheContentAndStandsOnTheEndTag) {
    auto s = Open("<a>1.5</a>");
    auto r = Text()(s);
    ASSERT_TRUE(r.IsSuccessWithEffect());
    EXPECT_EQ(r.Value(), "1.5");
    // Stopping on the end tag, and not behind it, lets a surrounding walk find the next sibling.
    EXPECT_EQ(At(s), "EndElement a");

    auto empty = Open("<a></a>");
    EXPECT_EQ(Text()(empty).Value(), "");
    EXPECT_EQ(At(empty), "EndElement a");

    auto child = Open("<a><b/></a>");
    // An element inside the text is an error; its content is not joined into the text.
    EXPECT_THROW(Text()(child), Base::InvalidOperationException);
}

// An empty tag holds the empty text, and the walk around it still sees
// every sibling after it: an indented graph with an empty description must
// not lose its nodes.
TEST(XmlReaderModuleTest, TextOfAnEmptyTagIsEmptyAndKeepsTheNextSibling) {
    auto s = Open("<graph>\r\n\t<description/>\r\n\t<nodes>n</nodes>\r\n</graph>");
    std::vector<std::string> seen;
    auto child = Map(
        [&](std::string text) {
            seen.push_back(text);
            return Unit{};
        },
        Elem("description", Text()) | Elem("nodes", Text()));
    // description adds "" and nodes adds "n". If reading the empty tag moved past it, nodes would
    // be missed and seen would hold one entry.
    XmlReaderModule::Run(s, Contents(child));
    EXPECT_EQ(seen, (std::vector<std::string>{"", "n"}));
}

// Whitespace or a comment after a container's last child must not make the
// walk step past the container's end tag onto the container's sibling.
TEST(XmlReaderModuleTest, WalkStopsOnTheContainersEndTag) {
    for (const char* doc : {"<r><a><x/> </a><b/></r>", "<r><a><x/><!--c--></a><b/></r>",
                            "<r>\n <a>\n  <x/>\n </a>\n <b/>\n</r>"}) {
        SCOPED_TRACE(doc);
        auto s = Open(doc);
        std::vector<std::string> names;
        auto note = [&](const char* name) {
            return Elem(name, Map(
                                  [&names, name](XmlStream*) {
                                      names.push_back(name);
                                      return Unit{};
                                  },
                                  Reader()));
        };
        // Notes the element and leaves the stream on it, so the walk alone is responsible for all
        // movement.
        auto inner = Elem("x", Map(
                                   [&](XmlStream*) {
                                       names.push_back("x");
                                       return Unit{};
                                   },
                                   Reader()));
        // "/a" is noted after the inner walk has ended. With b noted after it, the outer walk was
        // the one that met b, so the inner walk did not run past the end of a.
        auto a = Elem("a", Bind(Contents(inner), [&](Unit) {
                          names.push_back("/a");
                          return Zero();
                      }));
        XmlReaderModule::Run(s, Contents(a | note("b")));
        EXPECT_EQ(names, (std::vector<std::string>{"x", "/a", "b"}));
        EXPECT_EQ(At(s), "EndElement r");
    }
}

TEST(XmlReaderModuleTest, SelectAndFindKeepDocumentOrderAndFindReadsToTheEnd) {
    const std::string doc = "<r><i>1</i><j>x</j><i>2</i><i>3</i></r><!--after-->";
    auto item = Elem("i", XmlReaderPrimitive::ReadInt());
    {
        auto s = Open(doc);
        // j matches no item reader and is passed over without ending the walk.
        EXPECT_EQ(XmlReaderModule::Run(s, SelectContents(item)),
                  (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(At(s), "EndElement r");
    }
    {
        auto s = Open(doc);
        int offered = 0;
        // Counts how often the item reader yields a value, which shows whether later matches are
        // still read.
        auto counted = Map(
            [&](std::int32_t v) {
                ++offered;
                return v;
            },
            item);
        EXPECT_EQ(XmlReaderModule::Run(s, TryFindContents(counted)),
                  std::optional<std::int32_t>(1));
        EXPECT_EQ(offered, 1);
        // After the first match the walk goes on to the end tag without reading further items.
        // Stopping at the first i would leave a surrounding walk in the middle of r.
        EXPECT_EQ(At(s), "EndElement r");
    }
    {
        auto s = Open(doc);
        // Gives the value itself and not an optional, which is why finding nothing has to be an
        // exception, as below.
        EXPECT_EQ(XmlReaderModule::Run(s, FindContents(item)), 1);
    }
    {
        auto s = Open(doc);
        try {
            XmlReaderModule::Run(s, FindContents(Elem("k", Text())));
            FAIL();
        } catch (const Base::XmlException& e) {
            EXPECT_STREQ(e.what(), "Not found");
        }
        // The walk reaches the end tag even when it fails, so the exception is raised after the
        // last child.
        EXPECT_EQ(At(s), "EndElement r");
    }
}

TEST(XmlReaderModuleTest, MapNeverRunsOnSkipAndKeepsTheKindOfSuccess) {
    auto s = Open("<a/>");
    bool ran = false;
    // The mapped function would return 1. Because the reader skips, it must not run at all, or its
    // side effects would happen for declined input.
    auto skipped = Map(
        [&](Unit) {
            ran = true;
            return 1;
        },
        XmlReaderModule::Skip<Unit>())(s);
    EXPECT_TRUE(skipped.IsSkip());
    EXPECT_FALSE(ran);
    // Return does not move and Text does; Map passes on either kind of success as it is.
    EXPECT_TRUE(Map([](int v) { return v + 1; }, Return(1))(s).IsSuccess());
    EXPECT_TRUE(Map([](std::string v) { return v.size(); }, Text())(s).IsSuccessWithEffect());
}

TEST(XmlReaderModuleTest, BindCarriesTheEffectAndDeclinesWithTheSecondStep) {
    auto s = Open("<r><a>1</a><b/></r>");
    ToRoot(s);
    s.Read();
    // A moving first step turns the second's Success into SuccessWithEffect.
    auto moved = Bind(Elem("a", Text()), [](std::string t) { return Return(t + "!"); })(s);
    // Return alone would be a plain success. The stream was moved by Elem, though, so the whole
    // must report it.
    ASSERT_TRUE(moved.IsSuccessWithEffect());
    EXPECT_EQ(moved.Value(), "1!");
    // A declining second step declines, and an alternative then runs from
    // where the first step left the stream.
    auto s2 = Open("<r><a>1</a><b/></r>");
    ToRoot(s2);
    s2.Read();
    // The first step reads a in full before the second declines, and nothing moves the stream
    // back.
    auto declining =
        Bind(Elem("a", Text()), [](std::string) { return XmlReaderModule::Skip<std::string>(); });
    auto fallback = Map([](XmlStream* at) { return at->Name(); }, Reader());
    auto r = (declining | fallback)(s2);
    ASSERT_TRUE(r.HasValue());
    EXPECT_EQ(r.Value(), "a");  // on the end tag of a
    EXPECT_EQ(s2.NodeType(), XmlNodeType::EndElement);
    // Return and Zero never move; Run of Return gives its value untouched.
    auto s3 = Open("<a/>");
    EXPECT_EQ(XmlReaderModule::Run(s3, Return(std::string("v"))), "v");
    // Still None: Return gave its value without reading even the first node.
    EXPECT_EQ(s3.NodeType(), XmlNodeType::None);
    EXPECT_TRUE(Zero()(s3).IsSuccess());
    EXPECT_TRUE(Combine(Zero(), Return(2))(s3).IsSuccess());
}

TEST(XmlReaderModuleTest, DelayRebuildsItsBodyPerApplication) {
    int built = 0;
    // The body runs on each application of the reader, so state created inside it is not shared
    // between runs.
    auto reader = Delay([&] {
        ++built;
        // Both lambdas hold this pointer, which keeps the list alive after the body has returned.
        // A list made once outside would give 3 for the second document, because the two texts of
        // the first would still be in it.
        auto seen = std::make_shared<std::vector<std::string>>();
        return Bind(Contents(Elem("i", Map(
                                           [seen](std::string t) {
                                               seen->push_back(t);
                                               return Unit{};
                                           },
                                           Text()))),
                    [seen](Unit) { return Return(seen->size()); });
    });
    auto s1 = Open("<r><i>1</i><i>2</i></r>");
    EXPECT_EQ(XmlReaderModule::Run(s1, reader), 2u);
    auto s2 = Open("<r><i>1</i></r>");
    EXPECT_EQ(XmlReaderModule::Run(s2, reader), 1u);
    EXPECT_EQ(built, 2);
}

TEST(XmlReaderModuleTest, InnerAndOuterXmlLeaveTheStreamAfterTheElement) {
    auto s = Open("<r><a><b/></a><c/></r>");
    ToRoot(s);
    s.Read();
    // Unlike Text, this reader ends behind the element's end tag, already on the sibling c.
    EXPECT_EQ(OuterXml()(s).Value(), "<a><b/></a>");
    EXPECT_EQ(At(s), "Element c");
    auto s2 = Open("<a><b/></a>");
    // Even though InnerXml passes the end tag, it can be used inside Elem for the last element of
    // a document.
    EXPECT_EQ(XmlReaderModule::Run(s2, Elem("a", InnerXml())), "<b/>");
}

TEST(XmlReaderPrimitiveTest, ReadOptionItems) {
    // The function converts the text of each item, so the same reader serves other element types.
    auto items = XmlReaderPrimitive::ReadOptionItems(
        [](const std::string& t) { return Xml::XmlConvert::ToInt32(t); });
    {
        auto s = Open("<items><item>1</item><x/><item>2</item></items>");
        EXPECT_EQ(XmlReaderModule::Run(s, items),
                  std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2}));
    }
    {
        auto s = Open("<no-items/>");
        auto r = items(s);
        ASSERT_TRUE(r.HasValue());
        // no-items gives a value that holds no list, which differs from the empty list read from
        // an empty items tag below.
        EXPECT_FALSE(r.Value().has_value());
        EXPECT_EQ(At(s), "Element no-items");
    }
    {
        auto s = Open("<items/>");
        EXPECT_EQ(XmlReaderModule::Run(s, items),
                  std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{}));
    }
    {
        auto s = Open("<other/>");
        // Any other element is declined, so the reader can take part in an alternative. Under Run
        // the same skip becomes an XmlException.
        EXPECT_TRUE(items(s).IsSkip());
        auto s2 = Open("<other/>");
        // Written as try and catch because the message is compared too; FAIL ends the test if
        // nothing is thrown.
        try {
            XmlReaderModule::Run(s2, items);
            FAIL();
        } catch (const Base::XmlException& e) {
            EXPECT_STREQ(e.what(), "Invalid input data");
        }
    }
    {
        auto s = Open("<items><item>1.5</item></items>");
        EXPECT_EQ(XmlReaderModule::Run(s, XmlReaderPrimitive::ReadOptionDoubles()),
                  std::optional<std::vector<double>>(std::vector<double>{1.5}));
        auto s2 = Open("<items><item>x</item></items>");
        // Conversion errors pass through the walk to the caller; a bad item is not dropped from
        // the list.
        EXPECT_THROW(XmlReaderModule::Run(s2, items), Base::FormatException);
    }
}

TEST(XmlReaderPrimitiveTest, ScalarsParseInvariantTextsAndRaiseConversionErrors) {
    struct Case {
        const char* doc;
        std::int64_t value;
    };
    // Blanks around the number and a leading plus sign are accepted.
    for (const Case& c : {Case{"<i> 7 </i>", 7}, Case{"<i>-12</i>", -12}, Case{"<i>+3</i>", 3}}) {
        auto s = Open(c.doc);
        EXPECT_EQ(XmlReaderModule::Run(s, XmlReaderPrimitive::ReadInt()), c.value) << c.doc;
    }
    auto fraction = Open("<i>7.5</i>");
    EXPECT_THROW(XmlReaderModule::Run(fraction, XmlReaderPrimitive::ReadInt()),
                 Base::FormatException);
    // 3000000000 is a valid number but exceeds the 32-bit maximum of 2147483647, so it raises an
    // overflow and not a format error. The 64-bit reader takes the same text.
    auto big = Open("<i>3000000000</i>");
    EXPECT_THROW(XmlReaderModule::Run(big, XmlReaderPrimitive::ReadInt()), Base::OverflowException);
    // A new stream is needed, because the failed read has already moved the first one.
    auto big64 = Open("<i>3000000000</i>");
    EXPECT_EQ(XmlReaderModule::Run(big64, XmlReaderPrimitive::ReadInt64()), 3000000000LL);
    auto inf = Open("<d>-INF</d>");
    EXPECT_EQ(XmlReaderModule::Run(inf, XmlReaderPrimitive::ReadDouble()),
              -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace Corvanta::Diagrams
