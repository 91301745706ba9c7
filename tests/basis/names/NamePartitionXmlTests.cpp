/*
 * Takes partitions through XML and back. Writing turns a selected name into a selection element
 * and an ancestor on the way to one into a nested activation element; reading looks the names up
 * in the target's tree, replaces the old state and passes over entries it can't place. The tests
 * also fix where the reader stops and that refused input leaves the partition as it was. Nesting
 * is tried both far past the XML depth limit and exactly at it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartitionLog.h"
#include "TestTree.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePartition.h"
#include "basis/names/NamePartitionReader.h"
#include "basis/names/NamePartitionWriter.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Xml::XmlReader;
using Corvanta::Xml::XmlWriter;

namespace {

// The written text without its layout.
std::string Flat(std::string text) {
    // Spaces are kept, since they separate attributes and may belong to a name such as "C 2".
    std::string out;
    for (char ch : text)
        if (ch != '\r' && ch != '\n' && ch != '\t') out.push_back(ch);
    return out;
}

std::string Write(const NamePartition& p) {
    std::string text;
    {
        // The writer fills text by reference, so it is closed and out of scope before text is
        // returned.
        auto writer = XmlWriter::ToBuffer(text);
        NamePartitionWriter::WriteXml(writer, p);
        writer.Close();
    }
    return text;
}

// R holds A and C; A holds B and x; B holds v and w.
struct PartitionXmlTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> a = r->Add(Node("A"));
    // The space in the name lets a later test find this node under the spelling "C_2".
    std::shared_ptr<TreeNode> c = r->Add(Node("C 2"));
    std::shared_ptr<TreeNode> b = a->Add(Node("B"));
    std::shared_ptr<TreeItem> x = a->Add(Leaf("x"));
    std::shared_ptr<TreeItem> v = b->Add(Leaf("v"));
    NamePartition partition{r.get()};

    // The order of names is fixed, so two results can be compared as whole vectors before and
    // after an operation.
    std::vector<NamePartitionResult> States(const NamePartition& p) const {
        std::vector<NamePartitionResult> out;
        for (INamed* n : std::vector<INamed*>{r.get(), a.get(), c.get(), b.get(), x.get(), v.get()})
            out.push_back(p.Contains(n));
        return out;
    }
    // False means the reader did not stand on a partition element; malformed XML comes out as an
    // exception instead.
    bool Read(const std::string& text, NamePartition& p) {
        auto reader = XmlReader::FromString(text);
        return NamePartitionReader::ReadXml(reader, p);
    }
};

TEST_F(PartitionXmlTest, WritesOnlyTheNamesInThePartition) {
    EXPECT_EQ(Flat(Write(partition)), "<partition/>");
    // The output stops at B: a selection stands for everything below it, so v is not written.
    partition.Select(b.get());
    EXPECT_EQ(Flat(Write(partition)),
              "<partition><activation text-id=\"R\"><activation text-id=\"A\">"
              "<selection text-id=\"B\"/></activation></activation></partition>");
    // With the root selected, one element replaces the whole chain of activations.
    partition.Select(r.get());
    EXPECT_EQ(Flat(Write(partition)), "<partition><selection text-id=\"R\"/></partition>");
}

TEST_F(PartitionXmlTest, ReadingSelectsWhatWasStoredAndNothingElse) {
    partition.Select(b.get());
    partition.Select(c.get());
    partition.Select(x.get());
    partition.Unselect(x.get());  // activated, not selected: not kept by reading
    const std::string text = Write(partition);

    NamePartition target(r.get());
    target.Select(v.get());  // replaced by what is read
    PartitionLog log(target);
    ASSERT_TRUE(Read(text, target));
    // The old selection is taken down before the new one is built. v ends up selected again, this
    // time through B.
    EXPECT_EQ(log.log.front(), "SubrangeDeselecting [v]");
    EXPECT_TRUE(target.Contains(b.get()).Selected);
    EXPECT_TRUE(target.Contains(c.get()).Selected);
    EXPECT_TRUE(target.Contains(a.get()).Activated);
    EXPECT_FALSE(target.Contains(x.get()).Activated);
    EXPECT_TRUE(target.Contains(v.get()).Selected);

    // An empty partition element is valid input and clears the target.
    ASSERT_TRUE(Read("<partition/>", target));
    EXPECT_FALSE(target.Contains(r.get()).Activated);
}

TEST_F(PartitionXmlTest, PassesOverWhatTheTreeNoLongerHas) {
    const std::string text =
        "<partition><activation text-id=\"R\">"
        "<activation text-id=\"Gone\"><selection text-id=\"B\"/></activation>"
        "<activation text-id=\"x\"><selection text-id=\"y\"/></activation>"
        "<other text-id=\"A\"><selection text-id=\"A\"/></other>"
        "<selection/>"
        "text"
        "<activation text-id=\"A\"><selection text-id=\"B\"/></activation>"
        "<selection text-id=\"C_2\"/>"
        "</activation><selection text-id=\"Q\"/></partition>";
    // Gone is not in the tree, so the B inside it is skipped too; x is a leaf, so y has no place.
    // The unknown element, the selection without an id, the loose text and Q, which is not the
    // root, are passed over as well. That leaves B, and C found by its other spelling.
    ASSERT_TRUE(Read(text, partition));
    EXPECT_TRUE(partition.Contains(b.get()).Selected);
    EXPECT_TRUE(partition.Contains(c.get()).Selected);
    EXPECT_FALSE(partition.Contains(x.get()).Activated);
    // x under A is not selected, so R is activated as an ancestor and no more.
    EXPECT_FALSE(partition.Contains(r.get()).Selected);
}

TEST_F(PartitionXmlTest, LeavesTheReaderOnTheEndOfThePartition) {
    auto reader = XmlReader::FromString(
        "<sub><partition><selection text-id=\"R\"/></partition><after/></sub>");
    // The first Read moves to sub, the second to partition, where ReadXml expects to start.
    reader.Read();
    reader.Read();
    ASSERT_TRUE(NamePartitionReader::ReadXml(reader, partition));
    // Stopping on the end tag lets the caller go on with the next Read, which here would reach the
    // element after.
    EXPECT_EQ(reader.NodeType(), Corvanta::Xml::XmlNodeType::EndElement);
    EXPECT_EQ(reader.Name(), "partition");
    EXPECT_TRUE(partition.Contains(v.get()).Selected);
}

TEST_F(PartitionXmlTest, AnotherElementIsNotReadAndChangesNothing) {
    partition.Select(x.get());
    auto before = States(partition);
    // The element is checked before the old state is cleared, so x stays selected.
    EXPECT_FALSE(Read("<subdomain/>", partition));
    EXPECT_EQ(States(partition), before);
}

TEST_F(PartitionXmlTest, MalformedInputIsRefusedAndChangesNothing) {
    partition.Select(x.get());
    auto before = States(partition);
    // In order: input that ends with elements still open, an end tag that doesn't match, a
    // document type declaration, and an undefined entity. The first two name a valid selection
    // before the error, so the document has to be read through before the partition is touched.
    const std::vector<std::string> inputs = {
        "<partition><activation text-id=\"R\"><selection text-id=\"A\"/>",
        "<partition><activation text-id=\"R\"><selection text-id=\"A\"></activation></partition>",
        "<!DOCTYPE partition [<!ENTITY e \"R\">]><partition><selection text-id=\"&e;\"/>"
        "</partition>",
        "<partition><selection text-id=\"&unknown;\"/></partition>",
    };
    for (const auto& input : inputs) {
        try {
            Read(input, partition);
            // Reached when no exception came; it records the failure and lets the remaining inputs
            // run.
            ADD_FAILURE() << input;
        } catch (const Corvanta::Base::XmlException& e) {
            // The XML error text first, then why.
            EXPECT_TRUE(std::string(e.what()).starts_with("Invalid input data\r\n")) << e.what();
        }
        EXPECT_EQ(States(partition), before) << input;
    }
}

// 26,000 nested activations (1 MB) overflowed the stack of the reader's
// recursion; past the XML nesting limit they are malformed input, and up to
// it they read.
TEST_F(PartitionXmlTest, DeeplyNestedActivationsAreBoundedByTheXmlNestingLimit) {
    // Gives a depth of n + 2, counting partition around the activations and the selection inside
    // them.
    const auto nested = [](int n) {
        std::string text = "<partition>";
        for (int i = 0; i < n; ++i) text += "<activation text-id=\"R\">";
        text += "<selection text-id=\"x\"/>";
        for (int i = 0; i < n; ++i) text += "</activation>";
        return text + "</partition>";
    };
    partition.Select(x.get());
    auto before = States(partition);
    try {
        Read(nested(26'000), partition);
        ADD_FAILURE() << "accepted";
    } catch (const Corvanta::Base::XmlException& e) {
        EXPECT_STREQ(e.what(), "Invalid input data\r\nThe document is nested deeper than 1000 elements.");
    }
    EXPECT_EQ(States(partition), before);
    NamePartition deep{r.get()};
    // Subtracting 2 for the outer and inner elements puts the document exactly at the limit: with
    // 1000 allowed, 998 activations. The result shows that it was read; R has no subname R, so the
    // deeper levels are passed over.
    EXPECT_TRUE(Read(nested(Corvanta::Xml::MaxXmlDepth - 2), deep));
}

}  // namespace
