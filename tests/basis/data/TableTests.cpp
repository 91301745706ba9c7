// Lookup tables: the attribute and model texts, the terms, and the XML form
// written and read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/data/Table.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/ModuleTerms.h"
#include "lang/terms/SyntacticCompiler.h"
#include "tests/basis/data/TableTestSupport.h"

namespace Corvanta::Data {
namespace {

using namespace Testing;
namespace Terms = Lang::Terms;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The defaulted arguments equal the descriptor's own defaults, so a test names just the settings
// it wants to differ; With(kDefault) gives a table without an attribute.
TableDescriptor With(Utils::RectangleD bounds, TableType type = TableType::Linear,
                     std::int32_t card = 11, double epsilon = 0.001) {
    TableDescriptor d;
    d.Bounds = bounds;
    d.Type = type;
    d.Card = card;
    d.Epsilon = epsilon;
    return d;
}

const Utils::RectangleD kDefault = TableDescriptor::DefaultXYBounds;

TEST(TableTypeConverterTest, TextsBothWays) {
    EXPECT_EQ(TableTypeConverter::ToString(TableType::Linear), "Linear");
    EXPECT_EQ(TableTypeConverter::ToString(TableType::Piecewise), "Piecewise");
    EXPECT_EQ(TableTypeConverter::ToLowerString(TableType::Piecewise), "piecewise");
    EXPECT_EQ(TableTypeConverter::FromString("Linear"), TableType::Linear);
    EXPECT_EQ(TableTypeConverter::FromString("Piecewise"), TableType::Piecewise);
    // Reading is exact: no trimming and no other letter case. The lower-case form that
    // ToLowerString makes is therefore not readable here.
    for (const char* text : {"linear", "Step", "", " Linear"}) {
        try {
            TableTypeConverter::FromString(text);
            // Reached only if the text was accepted. It records the failure and lets the loop go
            // on to the next text.
            ADD_FAILURE() << text;
        } catch (const Base::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid table type: ") + text);
        }
    }
    // A number cast to the enumeration that is neither of its two tested values must throw, not
    // yield some text.
    EXPECT_THROW(TableTypeConverter::ToString(static_cast<TableType>(2)), Base::InvalidOperationException);
}

TEST(TableTest, ListsOfDifferentLengthsAreRefused) {
    try {
        // Both coordinate lists differ from the single id, and the x list is the one reported, so
        // it is checked first.
        Table(TableDescriptor{}, {1, 2}, {1, 2}, {1});
        ADD_FAILURE();
    } catch (const Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "xcoll.Count == rowcoll.Count");
    }
    try {
        // The x list now agrees with the ids, which lets the check of the y list speak.
        Table(TableDescriptor{}, {1}, {1, 2}, {1});
        ADD_FAILURE();
    } catch (const Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "ycoll.Count == rowcoll.Count");
    }
}

TEST(TableTest, AttributeNamesTheSettingsThatDiffer) {
    // The range is written whenever there is an attribute, then the other settings that differ. It
    // shows ends, not sizes: x -1.5 with width 3 gives [-1.5, 1.5], and y 2 with height 0.25 gives
    // [2, 2.25]. Settings are compared exactly, so 0.0010000000000000002 counts as different from
    // 0.001, and so does NaN. A NaN corner makes both ends NaN, since NaN plus a height stays NaN.
    const struct {
        TableDescriptor descriptor;
        const char* attribute;  // nullptr: none
    } cases[] = {
        {With(kDefault), nullptr},
        {With({0, 0, 10, 1}), "[<graph (range=[0, 10]x[0, 1])>]"},
        {With(kDefault, TableType::Piecewise), "[<graph (range=[0, 100]x[0, 100], type=piecewise)>]"},
        {With({-1.5, 2, 3, 0.25}, TableType::Piecewise, 5, 0.01),
         "[<graph (range=[-1.5, 1.5]x[2, 2.25], type=piecewise, card=5, epsilon=0.01)>]"},
        {With(kDefault, TableType::Linear, 11, 0.0010000000000000002),
         "[<graph (range=[0, 100]x[0, 100], epsilon=0.0010000000000000002)>]"},
        {With(kDefault, TableType::Linear, 11, kNaN), "[<graph (range=[0, 100]x[0, 100], epsilon=NaN)>]"},
        {With({0, kNaN, 100, 100}), "[<graph (range=[0, 100]x[NaN, NaN])>]"},
        {With({0, 0, 1e21, 100}), "[<graph (range=[0, 1E+21]x[0, 100])>]"},
    };
    for (const auto& c : cases) {
        // The attribute describes settings alone, so a table with a point must give the same text
        // as one without.
        for (bool points : {false, true}) {
            const TablePtr table = MakeTable(points ? std::vector<std::pair<double, double>>{{0, 1}}
                                                    : std::vector<std::pair<double, double>>{},
                                             c.descriptor);
            const auto& attribute = table->ToAttributeString();
            if (c.attribute) {
                // Ends the test on an empty optional, which must not be dereferenced on the next
                // line.
                ASSERT_TRUE(attribute.has_value()) << c.attribute;
                EXPECT_EQ(*attribute, c.attribute);
            } else {
                EXPECT_FALSE(attribute.has_value()) << *attribute;
            }
        }
    }
}

TEST(TableTest, ModelTextAndShortText) {
    const TablePtr linear = MakeTable({{0, 0}, {10, 1.5}});
    EXPECT_EQ(linear->ToString(), "table ((0, 0), (10, 1.5))");
    // Equal addresses mean that both calls refer to one stored string. A caller's reference is
    // therefore good only as long as the table lives.
    EXPECT_EQ(&linear->ToString(), &linear->ToString());  // made once
    const TablePtr step = MakeTable({{0, 0}, {10, 1.5}}, With(kDefault, TableType::Piecewise));
    // A piecewise table is the linear text wrapped in a call of step.
    EXPECT_EQ(step->ToString(), "step (table ((0, 0), (10, 1.5)))");
    // With two points nothing is left out, so the short text equals the full one.
    EXPECT_EQ(step->ToShortString(), step->ToString());
    const TablePtr empty = MakeTable({}, With(kDefault, TableType::Piecewise));
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->ToString(), "");
    EXPECT_EQ(empty->ToShortString(), "");

    // Seventy points exceed the 64 given as the limit for the short text, so it must leave some
    // out.
    std::vector<std::pair<double, double>> many;
    for (int i = 0; i < 70; ++i) many.emplace_back(i, 2 * i);
    const TablePtr large = MakeTable(many);
    EXPECT_EQ(large->ToString(), Terms::TableTerm::ToString(large->Xs(), large->Ys()));
    EXPECT_EQ(large->ToShortString(), Terms::TableTerm::ToString(large->Xs(), large->Ys(), 64));
    // The last point still follows the gap: i = 69 gives (69, 138).
    EXPECT_NE(large->ToShortString().find(", ..., (69, 138))"), std::string::npos);
}

TEST(TableTest, TermsOfLinearAndStepTables) {
    // No points give a null term, which callers have to expect.
    EXPECT_EQ(MakeTable({})->ToTerm(), nullptr);

    // Given out of order on purpose: the term sorts its points by x, while the table was made with
    // 10 first.
    const TablePtr linear = MakeTable({{10, 1}, {0, 0}});
    const Terms::CompTermPtr term = linear->ToTerm();
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->Kind(), Terms::TermKind::Table);
    // The pointers are compared: a second call returns the same term and does not build another.
    EXPECT_EQ(linear->ToTerm(), term);  // one term for every equation
    const auto& tableTerm = static_cast<const Terms::TableTerm&>(*term);
    EXPECT_EQ(tableTerm.Xs(), (std::vector<double>{0, 10}));  // sorted by x

    const TablePtr step = MakeTable({{0, 0}, {10, 1}}, With(kDefault, TableType::Piecewise));
    const Terms::CompTermPtr discrete = step->ToTerm();
    // Must hold before the static_cast below, which checks nothing itself; the same goes for the
    // next kind check.
    ASSERT_EQ(discrete->Kind(), Terms::TermKind::Discrete);
    // A step table nests three terms: a discrete one holds a table function, and that holds the
    // plain table.
    const auto& func = *static_cast<const Terms::DiscreteTerm&>(*discrete).Operand();
    ASSERT_EQ(func.Kind(), Terms::TermKind::TableFunc);
    const auto& tableFunc = static_cast<const Terms::TableFuncTerm&>(func);
    EXPECT_EQ(tableFunc.FuncKind(), 0);
    EXPECT_EQ(tableFunc.Table()->Kind(), Terms::TermKind::Table);
}

// The model text is the language's own: compiled again, it gives the
// table's term.
TEST(TableTest, ModelTextCompilesToTheTablesTerm) {
    for (TableType type : {TableType::Linear, TableType::Piecewise}) {
        // The points already ascend in x, so text and term list them in the same order. The values
        // include a fraction, a negative number and one written with an exponent, all of which the
        // language must read.
        const TablePtr table = MakeTable({{0, 0.5}, {2.5, -1}, {10, 1e-7}}, With(kDefault, type));
        auto tree = Lang::Syntacsis::SyntacticParser().ParseExpression(table->ToString());
        const Terms::CompTermPtr compiled = Terms::SyntacticCompiler().CompileExpr(*tree);
        // Compiling builds new objects, so the two terms are compared by their texts and not by
        // address.
        EXPECT_EQ(compiled->ToString(), table->ToTerm()->ToString()) << table->ToString();
    }
}

TEST(TableTest, AppliedToAnExpressionCallsTheSharedTerm) {
    // Stands for any expression; the test looks at its identity, not at its value.
    const Terms::CompTermPtr x = Terms::TableTerm::FromXY({0}, {1});
    const TablePtr table = MakeTable({{0, 0}, {1, 1}});
    // Kept in a variable because call below is a plain pointer into it and owns nothing.
    const Terms::CompTermPtr applied = table->ApplyTo(x);
    const auto* call = dynamic_cast<const Terms::ModuleInstanceTerm*>(applied.get());
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->Callee(), table->ToTerm());
    ASSERT_EQ(call->Arguments().size(), 1u);
    // The argument is passed on as the same object, neither copied nor simplified.
    EXPECT_EQ(call->Arguments()[0], x);
    const Terms::CompTermPtr appliedAgain = table->ApplyTo(x);
    const auto* again = dynamic_cast<const Terms::ModuleInstanceTerm*>(appliedAgain.get());
    ASSERT_NE(again, nullptr);
    // Two applications share one callee, so using a table in many equations does not multiply its
    // points.
    EXPECT_EQ(again->Callee(), call->Callee());

    // A table without points leaves the expression as it is, and a null expression stays null.
    EXPECT_EQ(MakeTable({})->ApplyTo(x), x);
    EXPECT_EQ(table->ApplyTo(nullptr), nullptr);
}

TEST(TableXmlTest, WritesOnlyThePartsThatDiffer) {
    TableDescriptor templated;
    templated.Template.emplace("svg", "<g/>");
    // Bounds are written as a corner p and a size dp, so {0, 0, 10, 1} gives "0; 0" and "10; 1"
    // and not two corners. The data element appears for points or for a changed card or epsilon,
    // and then may have attributes alone. Template text is escaped, so "<g/>" does not become an
    // element.
    const struct {
        TablePtr table;
        const char* xml;
    } cases[] = {
        {MakeTable({}), ""},
        {MakeTable({{0, 0}, {10, 1.5}}),
         "<table>\r\n\t<data>\r\n\t\t<p id=\"1\">0; 0</p>\r\n\t\t<p id=\"2\">10; 1.5</p>\r\n\t</data>\r\n</table>"},
        {MakeTable({}, With({0, 0, 10, 1})),
         "<table>\r\n\t<bounds>\r\n\t\t<p>0; 0</p>\r\n\t\t<dp>10; 1</dp>\r\n\t</bounds>\r\n</table>"},
        {MakeTable({{1, 2}}, With({0, 0, 10, 1})),
         "<table>\r\n\t<bounds>\r\n\t\t<p>0; 0</p>\r\n\t\t<dp>10; 1</dp>\r\n\t</bounds>\r\n"
         "\t<data>\r\n\t\t<p id=\"1\">1; 2</p>\r\n\t</data>\r\n</table>"},
        {MakeTable({}, With(kDefault, TableType::Piecewise)), "<table>\r\n\t<type>Piecewise</type>\r\n</table>"},
        {MakeTable({}, With(kDefault, TableType::Linear, 5, kNaN)),
         "<table>\r\n\t<data card=\"5\" epsilon=\"NaN\"/>\r\n</table>"},
        {MakeTable({}, templated), "<table>\r\n\t<template format=\"svg\">&lt;g/&gt;</template>\r\n</table>"},
    };
    for (const auto& c : cases) EXPECT_EQ(WrittenXml(*c.table), c.xml);
}

TEST(TableXmlTest, ReadsWhatItWrote) {
    // Values that are easily lost on the way: a huge width, a NaN height, a negative card and a
    // small epsilon.
    TableDescriptor d = With({-1, 2.5, 1e300, kNaN}, TableType::Piecewise, -3, 1e-9);
    d.Template.emplace("text", "a & b");
    const TablePtr table = MakeTable({{0, 1}, {-0.0, std::numeric_limits<double>::infinity()}}, d);
    const std::string xml = WrittenXml(*table, "graph");
    // The sibling after the table lets the test see where reading stops.
    auto reader = ReaderAt("<r>" + xml + "<next/></r>");
    // Moves from the outer element to the table's own, where ReadXml expects the reader.
    reader.Read();
    const TablePtr read = Table::ReadXml(reader, "graph");
    ASSERT_NE(read, nullptr);
    // The reader is left on the closing tag and not beyond it, so a caller must advance before
    // reading on.
    EXPECT_EQ(reader.NodeType(), Xml::XmlNodeType::EndElement);
    EXPECT_EQ(reader.Name(), "graph");
    EXPECT_EQ(read->Type(), TableType::Piecewise);
    EXPECT_EQ(read->Card(), -3);
    EXPECT_EQ(read->Epsilon(), 1e-9);
    EXPECT_EQ(read->Bounds().X, -1);
    // Checked apart, because comparing bounds that hold a NaN as a whole would fail.
    EXPECT_TRUE(std::isnan(read->Bounds().Height));
    EXPECT_EQ(read->Template(), d.Template);
    EXPECT_EQ(read->Ids(), (std::vector<std::int32_t>{1, 2}));
    // Negative zero equals zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(read->Xs()[1]));
    EXPECT_EQ(read->Ys(), table->Ys());
    // Writing again and comparing texts covers the fields not checked above, and the NaN as well.
    EXPECT_EQ(WrittenXml(*read, "graph"), xml);
}

TEST(TableXmlTest, ReadingInAnyOrderEachPartOnce) {
    // The first type, the first data and the first dp count; the repeated ones are ignored, as are
    // the unknown elements q and other. Points may have parentheses and blanks or neither, and ids
    // may be negative and in any order.
    auto reader = ReaderAt(
        "<table><data card=\"7\"><p id=\"9\"> (1; 2) </p><q/><p id=\"-4\">3;4</p></data>"
        "<type>Piecewise</type><bounds><dp>5; 6</dp><dp>7; 8</dp></bounds>"
        "<type>Linear</type><data><p id=\"1\">0; 0</p></data><other><p/></other></table>");
    const TablePtr table = Table::ReadXml(reader, "table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Card(), 7);
    // The epsilon attribute is absent, so the default stays, although card was given on the same
    // element.
    EXPECT_EQ(table->Epsilon(), 0.001);
    EXPECT_EQ(table->Type(), TableType::Piecewise);
    // Without a p the corner stays at 0, 0 and just the size is taken.
    EXPECT_EQ(table->Bounds(), (Utils::RectangleD{0, 0, 5, 6}));
    EXPECT_EQ(table->Xs(), (std::vector<double>{1, 3}));
    EXPECT_EQ(table->Ys(), (std::vector<double>{2, 4}));
    EXPECT_EQ(table->Ids(), (std::vector<std::int32_t>{9, -4}));
    EXPECT_FALSE(table->Template().has_value());
}

TEST(TableXmlTest, NoTableWithoutItsElementOrInAnEmptyOne) {
    // A self-closing element and an element of another name both give null. The second has a data
    // part inside, but the name decides first.
    for (const char* xml : {"<table/>", "<graph><data/></graph>", "<r/>"}) {
        auto reader = ReaderAt(xml);
        EXPECT_EQ(Table::ReadXml(reader, "table"), nullptr) << xml;
    }
    // An open and close pair does give a table, with no points and default settings, although XML
    // treats it as equal to the self-closing form.
    auto open = ReaderAt("<table></table>");
    const TablePtr table = Table::ReadXml(open, "table");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_FALSE(table->ToAttributeString().has_value());
}

TEST(TableXmlTest, MalformedPartsFail) {
    // Puts one fragment into a table element and reads it, so that an exception can come from that
    // fragment alone.
    auto fails = [](const std::string& inner) {
        auto reader = ReaderAt("<table>" + inner + "</table>");
        Table::ReadXml(reader, "table");
    };
    try {
        // The converter's own message comes through unchanged, so the bad text stays visible to
        // the caller.
        fails("<type>linear</type>");
        ADD_FAILURE();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Invalid table type: linear");
    }
    // A missing id is told apart from a malformed one, which gives a FormatException below.
    EXPECT_THROW(fails("<data><p>1; 2</p></data>"), Base::ArgumentNullException);
    EXPECT_THROW(fails("<data card=\"many\"/>"), Base::FormatException);
    // One above the largest int32. The text is a proper number, so this is an overflow and not a
    // format error.
    EXPECT_THROW(fails("<data card=\"2147483648\"/>"), Base::OverflowException);
    EXPECT_THROW(fails("<data epsilon=\"small\"/>"), Base::FormatException);
    EXPECT_THROW(fails("<data><p id=\"one\">1; 2</p></data>"), Base::FormatException);
    // This is 2^32 + 1 and would turn into a valid id of 1 if it were cut to 32 bits.
    EXPECT_THROW(fails("<data><p id=\"4294967297\">1; 2</p></data>"), Base::OverflowException);
    // A point needs two numbers; a missing y is not filled in with zero.
    EXPECT_THROW(fails("<data><p id=\"1\">1</p></data>"), Base::FormatException);
    EXPECT_THROW(fails("<data><p id=\"1\"/></data>"), Base::FormatException);
    // The corner of the bounds fails in the same way as a point of the data.
    EXPECT_THROW(fails("<bounds><p>x; 1</p></bounds>"), Base::FormatException);
}

}  // namespace
}  // namespace Corvanta::Data
