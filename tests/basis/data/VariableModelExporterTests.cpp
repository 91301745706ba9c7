// The pieces of a variable's model text: the description comment, the
// attribute line and the expression with its table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "basis/data/VariableModelExporter.h"
#include "tests/basis/data/TableTestSupport.h"

namespace Corvanta::Data {
namespace {

using namespace Testing;
namespace X = VariableModelExporter;

// Hands back the text and table it was built with, so a case sets the exporter's input through two
// arguments. A null table means a node without a lookup.
struct Node final : IEquationNode {
    // Inside the parentheses text and table name the parameters, which hide the members, so the
    // moves fill the members from the arguments.
    Node(std::string text, TablePtr table) : text(std::move(text)), table(std::move(table)) {}
    std::string ExpressionText() const override { return text; }
    TablePtr LookupTable() const override { return table; }
    std::string text;
    TablePtr table;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(VariableModelExporterTest, DescriptionStaysOnItsLineUpTo64Units) {
    const std::string a64 = Repeat("a", 64);
    const std::string ya64 = Repeat("\xD1\x8F", 64);        // Cyrillic: 128 bytes, 64 units
    // 32 signs of two units reach 64 exactly. Adding an "a" makes 65 units but only 33 code
    // points, so a count of code points would keep that case on one line.
    const std::string clef32 = Repeat("\xF0\x9D\x84\x9E", 32);  // outside the BMP: 2 units each
    const struct {
        std::string text;
        std::optional<std::string> comment;
    } cases[] = {
        {"", std::nullopt},
        {"Stock of water", "/* Stock of water */"},
        {a64, "/* " + a64 + " */"},
        {a64 + "b", "/*\r\n" + a64 + "b\r\n*/"},
        {ya64, "/* " + ya64 + " */"},
        {ya64 + "\xD1\x8F", "/*\r\n" + ya64 + "\xD1\x8F\r\n*/"},
        {clef32, "/* " + clef32 + " */"},
        {clef32 + "a", "/*\r\n" + clef32 + "a\r\n*/"},
        {"a*/b", "/* a* /b */"},
        {"/*x*/", "/* / *x* / */"},
        // "*/" goes first: its slash is not taken for the start of a "/*".
        {"*/*", "/* * / * */"},
        // The replacements lengthen the text: 63 units and one "*/" are 65.
        {Repeat("a", 62) + "*/", "/*\r\n" + Repeat("a", 62) + "* /\r\n*/"},
    };
    for (const auto& c : cases) EXPECT_EQ(X::ExportDescription(c.text), c.comment) << c.text;
}

TEST(VariableModelExporterTest, ExpressionWithItsTable) {
    const TablePtr table = MakeTable({{0, 0}, {1, 2}});
    std::vector<std::pair<double, double>> many;
    for (int i = 0; i < 70; ++i) many.emplace_back(i, i);
    const TablePtr large = MakeTable(many);
    // expression is null for the large table: its text is built by ToString at run time, so the
    // last check of the test compares it. A table without points is dropped, which leaves plain
    // "time", while empty text turns into "?".
    const struct {
        Node node;
        const char* expression;
        std::string shortExpression;
    } cases[] = {
        {{"", nullptr}, "?", "?"},
        {{"a + b", nullptr}, "a + b", "a + b"},
        {{"", table}, "table ((0, 0), (1, 2)) (?)", "table ((0, 0), (1, 2)) (?)"},
        {{"time", table}, "table ((0, 0), (1, 2)) (time)", "table ((0, 0), (1, 2)) (time)"},
        {{"time", MakeTable({})}, "time", "time"},
        {{"[<a\nb", nullptr}, "\n  [<a\n  b", "\n  [<a\n  b"},
        {{"x", large}, nullptr, large->ToShortString() + " (x)"},
    };
    for (const auto& c : cases) {
        if (c.expression) {
            EXPECT_EQ(X::ExportExpression(c.node), c.expression) << c.node.text;
        }
        EXPECT_EQ(X::ExportShortExpression(c.node), c.shortExpression) << c.node.text;
    }
    EXPECT_EQ(X::ExportExpression(Node("x", large)), large->ToString() + " (x)");
}

TEST(VariableModelExporterTest, AttributeLineMovesBelowTheLeftSide) {
    // Only text that starts with "[<" is moved. Each "\r\n" or "\n" becomes a break plus two
    // blanks, before an empty line too, while the lone "\r" at the end stays as it is.
    EXPECT_EQ(X::WithAttributeNewLine("[<a\r\nb\n\nc\r"), "\n  [<a\n  b\n  \n  c\r");
    EXPECT_EQ(X::WithAttributeNewLine("[<"), "\n  [<");
    EXPECT_EQ(X::WithAttributeNewLine("a\n[<b"), "a\n[<b");
    EXPECT_EQ(X::WithAttributeNewLine("[a"), "[a");
    EXPECT_EQ(X::GetExpressionBase(""), "?");
    EXPECT_EQ(X::GetExpressionBase("[<x\n"), "\n  [<x\n  ");
}

TEST(VariableModelExporterTest, AttributeOfTheNodesTable) {
    TableDescriptor bounded;
    bounded.Bounds = {0, 0, 10, 1};
    EXPECT_EQ(X::ExportAttribute(Node("x", nullptr)), std::nullopt);
    EXPECT_EQ(X::ExportAttribute(Node("x", MakeTable({{0, 1}}))), std::nullopt);
    // A table without points still gives its attribute here, though the expression leaves such a
    // table out. With both lower limits 0, the 10 and 1 of the bounds appear as the upper limits.
    EXPECT_EQ(X::ExportAttribute(Node("x", MakeTable({}, bounded))), "[<graph (range=[0, 10]x[0, 1])>]");
}

}  // namespace
}  // namespace Corvanta::Data
