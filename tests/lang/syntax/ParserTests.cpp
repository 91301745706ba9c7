/*
 * Checks the general expression parser: how operators group, how strings and names are read, where
 * errors are placed and how deep input may nest. Most tests parse a short text and compare the
 * printed tree, whose parentheses show the grouping. Others cast the root term to its concrete
 * class to look at codes, values and locations. The last two tests cover helpers that unpack
 * parsed arrays and subscripts, and the text of terms built by hand without the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "SyntaxTestSupport.h"
#include "lang/syntax/SyntacticTerm.h"

using namespace Corvanta::Lang::Syntacsis;
using namespace Corvanta::Lang::Syntacsis::Terms;
using namespace Corvanta::Lang::Syntacsis::Testing;

namespace {

// One good case: the source and the print of its tree.
struct TreeCase {
    std::string text, printed;
};

// Unary minus binds looser than "*" and "^" but tighter than "+", so "-a*b+c" negates the product
// before adding c. Power groups to the right, subtraction to the left, and a unary plus leaves no
// trace. Semicolons and commas both print as commas. The print is not always valid source: a
// nested if loses its parentheses, and the next table shows that such text is refused.
TEST(SyntacticParser, PrintsTrees) {
    const TreeCase cases[] = {
        {"1 - 2 * 3", "(1 - (2 * 3))"},
        {"-a*b+c", "((- (a * b)) + c)"},
        {"-x", "(- x)"},
        {"+x", "x"},
        {"-a^b", "(- power (a, b))"},
        {"2^3^2", "power (2, power (3, 2))"},
        {"1 - 2 - 3", "((1 - 2) - 3)"},
        {"[x*y | x <- r, y <- s]", "[x <- r, y <- s -> (x * y)]"},
        {"[x*x | x <- 1 .. 10]", "[x <- 1 .. 10 -> (x * x)]"},
        {"x :+: y :+: z", "x | y | z"},
        {"a :+: b .. c", "a | b .. c"},
        {"f(a, b)", "f (a, b)"},
        {"f(a)", "f (a)"},
        {"f()", "f ()"},
        {"f(x; y)", "f (x, y)"},
        {"f((x, y))", "f (x, y)"},
        {"a[i, j]", "a [i, j]"},
        {"f(x)(y)", "f (x) (y)"},
        {"a[i][j]", "a [i] [j]"},
        {"m->p(1)", "m->p (1)"},
        {"(f)(x)", "f (x)"},
        {"[1, 2; 3]", "[1, 2, 3]"},
        {"[x]", "[x]"},
        {"of + from", "(of + from)"},
        {"not a and b or c", "(((not a) and b) or c)"},
        {"a >>> b >>> c", "((a >>> b) >>> c)"},
        {"a <= b", "(a <= b)"},
        {"a != b", "(a != b)"},
        {"if a then b else c", "if a then b else c"},
        {"if a then (if b then c else d) else e", "if a then if b then c else d else e"},
        {"do! f(x)", "do! f (x)"},
        {"\"a\\tb\\\\\\\"\"", "\"a\\tb\\\\\\\"\""},
        {"\"C:\\\\temp\"", "\"C:\\\\temp\""},
        {"1.5e3 + 0.1", "(1500 + 0.1)"},
        {"1e400", "Infinity"},
        {"   ", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Print(c.text), c.printed);
    }
}

TEST(SyntacticParser, ReadsStringsInOnePass) {
    // The parser sees "C:\\temp\q\n". Escapes are read left to right, once: the doubled backslash
    // becomes one and the t after it stays a letter, where a second pass would make a tab. The
    // unknown escape \q keeps its backslash.
    const auto tree = ParseText("\"C:\\\\temp\\q\\n\"");
    ASSERT_EQ(tree->Kind(), SyntacticTermKind::String);
    EXPECT_EQ(static_cast<const SyntacticString&>(*tree).Value(), "C:\\temp\\q\n");
    // An escaped quote at the end leaves the string open.
    EXPECT_TRUE(RaisesAt<InvalidTokenException>(
        "\"ab\\\"", "Invalid token \"ab\\\" in the current context", 0));
    EXPECT_TRUE(
        RaisesAt<InvalidTokenException>("\"ab", "Invalid token \"ab in the current context", 0));
}

TEST(SyntacticParser, TagsNamesWithTheirCodes) {
    const auto tree = ParseText("time + Time");
    const auto& sum = static_cast<const SyntacticBinaryOp&>(*tree);
    EXPECT_EQ(static_cast<const SyntacticName&>(sum.Left()).Code(), SyntacticNameCode::Time);
    EXPECT_EQ(static_cast<const SyntacticName&>(sum.Right()).Code(), SyntacticNameCode::Custom);
    // An operator term is located at its operator, here the plus at offset 5, not at its left
    // operand.
    EXPECT_EQ(sum.Location().Offset(), 5);
    const auto power = ParseText("a ^ b");
    const auto& functor = static_cast<const SyntacticFunctor&>(*power);
    // "^" has no operator term of its own; it becomes a call whose head is a name with the Power
    // code, located where the "^" stood.
    EXPECT_EQ(static_cast<const SyntacticName&>(functor.Head()).Code(), SyntacticNameCode::Power);
    EXPECT_EQ(functor.Head().Location().Offset(), 2);
}

// The keyword reads in the registry's spelling, which the system writes, and
// in the other one; either way the name keeps the text as written and reads
// back as the same keyword.
TEST(SyntacticParser, TheUnknownFlowKeywordReadsBack) {
    const std::string written(*SyntacticNameRegistry::ToName(SyntacticNameCode::UnknownFlow));
    EXPECT_EQ(written, "unknownflow");
    for (const std::string& text : {written, std::string("unknownFlow")}) {
        const auto tree = ParseText(text + " + 1");
        const auto& sum = static_cast<const SyntacticBinaryOp&>(*tree);
        const auto& name = static_cast<const SyntacticName&>(sum.Left());
        EXPECT_EQ(name.Code(), SyntacticNameCode::UnknownFlow) << text;
        EXPECT_EQ(name.Text(), text);
        const std::string printed = tree->ToString();
        EXPECT_NE(printed.find(text), std::string::npos) << printed;
        // Parsing the print and printing again must give the same text, so a saved expression
        // keeps both its keyword and its spelling.
        const auto again = ParseText(printed);
        EXPECT_EQ(again->ToString(), printed);
        EXPECT_EQ(
            static_cast<const SyntacticName&>(static_cast<const SyntacticBinaryOp&>(*again).Left())
                .Code(),
            SyntacticNameCode::UnknownFlow);
    }
}

// One bad case with its full position. Offset and index count from 0, line and column from 1;
// index counts tokens, not characters.
struct ErrorCase {
    std::string text, message;
    int offset, line, column, index;
};

TEST(SyntacticParser, ReportsErrorsWhereTheyStand) {
    const ErrorCase cases[] = {
        {"a b", "Invalid token b in the current context", 2, 1, 3, 2},
        {"if a then b", "Incomplete expression", 11, 1, 12, 7},
        {"if a then b c", "Expected the 'else' keyword", 12, 1, 13, 8},
        {"if a b", "Expected the 'then' keyword", 5, 1, 6, 4},
        {"x +\r\n  * b", "Invalid token * in the current context", 7, 2, 3, 4},
        {"x + 2147483648", "Value was either too large or too small for an Int32.", 4, 1, 5, 4},
        {"\xd9\xa3", "Input string was not in a correct format.", 0, 1, 1, 0},
        {"1e5+2", "Input string was not in a correct format.", 0, 1, 1, 0},
        {"a .b", "Input string was not in a correct format.", 2, 1, 3, 2},
        {"f(a b", "Expected the right parenthesis", 4, 1, 5, 4},
        {"f(a", "Incomplete expression", 3, 1, 4, 3},
        {"[x | y]", "Expected the left arrow <-", 6, 1, 7, 6},
        {"[1 2]", "Expected the right bracket", 3, 1, 4, 3},
        {"a = b", "Invalid token = in the current context", 2, 1, 3, 2},
        {"a < b < c", "Invalid token < in the current context", 6, 1, 7, 6},
        {"a..b..c", "Invalid token .. in the current context", 4, 1, 5, 3},
        {"if a then if b then c else d else e", "Invalid token if in the current context", 10, 1,
         11, 6},
        {"a+-b", "Invalid token - in the current context", 2, 1, 3, 2},
        {"--a", "Invalid token - in the current context", 1, 1, 2, 1},
        {"series + 1", "Invalid token series in the current context", 0, 1, 1, 0},
        {"m->1", "Invalid token 1 in the current context", 3, 1, 4, 2},
        {"2(3)", "Invalid token ( in the current context", 1, 1, 2, 1},
        {"\"a\nb\" +\n *", "Invalid token * in the current context", 9, 3, 2, 4},
        {"\xf0\x9d\x90\x80 x", "Invalid token \xf0\x9d\x90\x80 in the current context", 0, 1, 1, 0},
        {"a \xf0\x9d\x90\x80", "Invalid token \xf0\x9d\x90\x80 in the current context", 2, 1, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(RaisesAt(c.text, c.message, c.offset, c.line, c.column, c.index));
    }
    // These calls pin the exception class, which the table leaves open.
    EXPECT_TRUE(RaisesAt<MissedParanthesisException>("f(a b", "Expected the right parenthesis"));
    EXPECT_TRUE(RaisesAt<MissedElseException>("if a then b c", "Expected the 'else' keyword"));
    EXPECT_TRUE(
        RaisesAt<NumberFormatException>("1e5+2", "Input string was not in a correct format."));
    EXPECT_TRUE(RaisesAt<IncompleteExpressionException>("x +", "Incomplete expression", 3));
}

TEST(SyntacticParser, RefusesDeepNestingWithASyntaxError) {
    const std::string message = "The expression is nested too deeply";
    const int n = 100000;
    std::string parens(n, '(');
    parens += "x";
    parens += std::string(n, ')');
    // The parentheses start at offset 0, so the first one beyond the limit sits at offset
    // MaxNesting.
    EXPECT_TRUE(RaisesAt(parens, message, SyntacticParser::MaxNesting));

    std::string sum = "x";
    for (int i = 0; i < n; ++i) sum += "+x";
    // Refused at the operator that makes the tree too deep.
    EXPECT_TRUE(RaisesAt(sum, message, 2 * SyntacticParser::MaxDepth - 1));

    std::string power = "x";
    for (int i = 0; i < n; ++i) power += "^x";
    EXPECT_TRUE(RaisesAt(power, message));
    // The calls are never closed, so the depth error must come before the parser reaches the end
    // and finds the text incomplete.
    std::string calls;
    for (int i = 0; i < n; ++i) calls += "f(";
    EXPECT_TRUE(RaisesAt(calls, message));

    // Just below the limits parses, prints and is destroyed.
    const int nesting = SyntacticParser::MaxNesting - 1;
    std::string nested;
    for (int i = 0; i < nesting; ++i) nested += "f(";
    nested += "x";
    nested += std::string(nesting, ')');
    // A call with a single argument adds one level, and the innermost x adds the last.
    EXPECT_EQ(ParseText(nested)->Depth(), nesting + 1);
    const int fine = SyntacticParser::MaxDepth - 2;
    std::string longSum = "x";
    for (int i = 0; i < fine; ++i) longSum += "+x";
    // Each "+x" prints as " + x" plus a pair of parentheses, six characters: "x+x" gives "(x +
    // x)", 7 in all.
    EXPECT_EQ(ParseText(longSum)->ToString().size(), 6u * fine + 1u);
    std::string wide = "f(";
    for (int i = 0; i < n; ++i) wide += "x,";
    wide += "x)";
    // Width is not depth: 100001 arguments sit side by side in one list, giving the call, the list
    // and the names.
    EXPECT_EQ(ParseText(wide)->Depth(), 3);
}

TEST(SyntacticTermHelpers, ReadBindsAndIndices) {
    auto tree = ParseText("[x | 1 <- r]");
    const auto& array = static_cast<const SyntacticArray&>(*tree);
    try {
        SyntacticArrayHelper::GetVariableBinds(array, array.Binds());
        // Without this line the test would pass when nothing is thrown, since the checks are in
        // the handler.
        ADD_FAILURE() << "no error";
    } catch (const SyntacticException& e) {
        EXPECT_STREQ(e.what(), "A variable bind is expected: 1 <- r");
        // Offset 5 is the 1 on the left of the arrow, the part that should have been a variable
        // name; the arrow itself is at 7.
        EXPECT_EQ(e.Location().Offset(), 5);
    }
    auto good = ParseText("[x | x <- r; y <- s]");
    const auto& g = static_cast<const SyntacticArray&>(*good);
    const auto binds = SyntacticArrayHelper::GetVariableBinds(g, g.Binds());
    // Names and ranges are parallel lists, so entry i of one belongs to entry i of the other.
    ASSERT_EQ(binds.names.size(), 2u);
    EXPECT_EQ(binds.names[1]->Text(), "y");
    EXPECT_EQ(binds.ranges[0]->ToString(), "r");

    auto sub = ParseText("a[i, j]");
    const auto& s = static_cast<const SyntacticSubscript&>(*sub);
    EXPECT_EQ(SyntacticSubscriptHelper::GetIndex(s, s.Index()).size(), 2u);
    auto single = ParseText("a[i]");
    const auto& s1 = static_cast<const SyntacticSubscript&>(*single);
    // A lone index still comes back as a list of one, so callers need no separate path for it.
    EXPECT_EQ(SyntacticSubscriptHelper::GetIndex(s1, s1.Index()).size(), 1u);
}

TEST(SyntacticTerm, TextFormsOfLiterals) {
    SyntacticLocation at;
    // Negative literals print in parentheses, so the sign cannot run into an operator before them.
    EXPECT_EQ(SyntacticInteger(at, -5).ToString(), "(-5)");
    EXPECT_EQ(SyntacticDouble(at, -0.25).ToString(), "(-0.25)");
    EXPECT_EQ(SyntacticDouble(at, 1e20).ToString(), "1E+20");
    EXPECT_EQ(SyntacticString(at, "a\nb\"c\\").ToString(), "\"a\\nb\\\"c\\\\\"");
    SyntacticTermList items;
    items.push_back(std::make_unique<SyntacticName>(at, "a", SyntacticNameCode::Custom));
    items.push_back(std::make_unique<SyntacticName>(at, "b", SyntacticNameCode::Custom));
    // The code 7 is forced in by the cast; printing must throw on a code it does not know instead
    // of making up text.
    SyntacticMultiOp bad(at, std::move(items), static_cast<SyntacticMultiOpCode>(7));
    EXPECT_THROW(bad.ToString(), Corvanta::Base::InvalidOperationException);
}

}  // namespace
