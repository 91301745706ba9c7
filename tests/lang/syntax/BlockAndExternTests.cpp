/*
 * Runs the parser over block expressions and extern declarations, and checks the registry that
 * maps reserved names to codes. The parser tests are mostly tables: a good case compares the
 * printed form of the parsed tree with the expected text, and a bad case hands the text, message
 * and offset to RaisesAt. The extern tests prepend one shared attribute prefix to their
 * declarations, because a declaration without it is refused. The registry test needs no parser and
 * checks the mapping in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "SyntaxTestSupport.h"
#include "lang/syntax/SyntacticNameRegistry.h"
#include "lang/syntax/SyntacticTerm.h"

using namespace Corvanta::Lang::Syntacsis;
using namespace Corvanta::Lang::Syntacsis::Terms;
using namespace Corvanta::Lang::Syntacsis::Testing;

namespace {

// One good case: the source to parse and the text its tree should print, which may differ from the
// source.
struct TreeCase {
    std::string text, printed;
};

// The printed form is normalized, so several spellings share one output. An assign target loses
// its "transact." prefix while an await target keeps it, and an attribute with nothing after the
// dot prints as an empty name. For preempt, the comma after the first argument may be left out,
// ":=" reads like "=", and the modes print in a fixed order: "removalMode := 2, priorityMode = 1"
// comes back with priorityMode first.
TEST(SyntacticParserBlocks, PrintsBlockForms) {
    const TreeCase cases[] = {
        {"Block.assign(transact.x <- 1)", "Block.assign (x <- 1)"},
        {"Block.assign(transact. <- 1)", "Block.assign ( <- 1)"},
        {"Block.assign(ref(r) <- r + 1)", "Block.assign (ref(r) <- (r + 1))"},
        {"Block.select(if a then b else c)", "Block.select (if a then b else c)"},
        {"Block.await(s)", "Block.await (s)"},
        {"Block.await(transact.x <- s)", "Block.await (transact.x <- s)"},
        {"Block.unlink(c, transfer(t))", "Block.unlink(c, transfer(t))"},
        {"Block.unlink(c, transfer(t) if p)", "Block.unlink(c, transfer(t) if p)"},
        {"Block.unlinkN(c, transfer(t), 3)", "Block.unlinkN(c, transfer(t), 3)"},
        {"Block.preempt(f)", "Block.preempt(f)"},
        {"Block.preempt(f priorityMode = 1, transfer(b) via transact.a)",
         "Block.preempt(f, priorityMode=1, transfer(b) via transact.a)"},
        {"Block.preempt(f, removalMode := 2, priorityMode = 1)",
         "Block.preempt(f, priorityMode=1, removalMode=2)"},
        {"Block.assign(transact.x <- 1) >>> Block.await(s)",
         "(Block.assign (x <- 1) >>> Block.await (s))"},
    };
    for (const auto& c : cases) {
        // The loop reports each failure from the same source line, so the trace adds the case text
        // to tell which row broke.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Print(c.text), c.printed);
    }
}

// One bad case. ParserTests.cpp has a struct of the same name with more fields; the unnamed
// namespace keeps the two apart, and moving either one out of it would give the program two
// conflicting definitions.
struct ErrorCase {
    std::string text, message;
    int offset;
};

TEST(SyntacticParserBlocks, ReportsBrokenBlockForms) {
    // Three different mistakes in the transfer clause of preempt give this one message, so the
    // offset alone tells them apart: 26 for the missing parenthesis, 29 for "by" in place of
    // "via", 33 for "transact." with no name.
    const std::string transferForm =
        "Expected the expression like: \"transfer(Block) via transact.Attibute\"";
    // Offsets count from 0 and point at the token that could not be accepted. In "Block.assign x"
    // the keyword fills 0 to 11 and the blank is 12, so the error stands at 13. When something is
    // missing at the end, the closing parenthesis gets the blame: "Block.select(if a then b)"
    // fails at 24. A repeated preempt option is refused at its second use, offset 35, and a
    // trailing comma is refused at the parenthesis after it.
    const ErrorCase cases[] = {
        {"Block.assign x", "Expected the left parenthesis", 13},
        {"Block.assign(x <- 1)", "Expected the transact attribute name", 13},
        {"Block.assign(1 <- 1)", "Invalid token 1 in the current context", 13},
        {"Block.assign(transact.x 1)", "Expected the left arrow <-", 24},
        {"Block.assign(transact.x <- 1 2)", "Expected the right parenthesis", 29},
        {"Block.assign(ref r)", "Expected the left parenthesis", 17},
        {"Block.assign(ref(r) 1)", "Expected the left arrow <-", 20},
        {"Block.select(a)", "Expected the if expression", 13},
        {"Block.select(if a then b)", "Expected the 'else' keyword", 24},
        {"Block.select(if a then b else c d)", "Expected the right parenthesis", 32},
        {"Block.await(transact.x s)", "Expected the left arrow", 23},
        {"Block.await(s t)", "Expected the right parenthesis", 14},
        {"Block.unlink(c transfer(t))", "Expected the comma character", 15},
        {"Block.unlink(c, move(t))", "Expected the transfer keyword", 16},
        {"Block.unlink(c, transfer t)", "Expected the left parenthesis", 25},
        {"Block.unlink(c, transfer(t) x)", "Expected the right parenthesis", 28},
        {"Block.unlinkN(c, transfer(t) 3)", "Expected the comma character", 29},
        {"Block.preempt(f, priorityMode 1)", "Expected symbol =", 30},
        {"Block.preempt(f, transfer b)", transferForm, 26},
        {"Block.preempt(f, transfer(b) by transact.a)", transferForm, 29},
        {"Block.preempt(f, transfer(b) via transact.)", transferForm, 33},
        {"Block.preempt(f, transfer(b) via 1)", "Invalid token 1 in the current context", 33},
        {"Block.preempt(f, priorityMode = 1,)", "Invalid token ) in the current context", 34},
        {"Block.preempt(f,)", "Invalid token ) in the current context", 16},
        {"Block.preempt(f, priorityMode = 1, priorityMode = 2)",
         "Invalid token priorityMode in the current context", 35},
        {"Block.preempt(f, speed = 1)", "Invalid token speed in the current context", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(RaisesAt(c.text, c.message, c.offset));
    }
    // The table checks message and offset; this call also names the exception class, which callers
    // could catch separately.
    EXPECT_TRUE(RaisesAt<MissedEquivalencyException>("Block.preempt(f, priorityMode 1)",
                                                     "Expected symbol ="));
}

// Holds one assembly and one class attribute, which the extern cases here rely on. The backslashes
// reach the parser single, and since \P and \m are not escapes they stay in the value. The closing
// blank lets a declaration be appended directly, and offsets into such text start from the length
// of this string.
const std::string kAttributes = "[<assembly(\"C:\\Program Files\\m.dll\")>][<class(Models.Tank)>] ";

TEST(SyntacticParserExtern, ParsesModulesAndFunctions) {
    auto tree = ParseText(kAttributes +
                          "extern module M(x: float, y: Dynamics<int>) { z: Dynamics<float>; w: "
                          "float[0.., 1..]; }");
    // The cast below is unchecked, so the kind has to be asserted first. The reference m points
    // into the tree, which must therefore outlive it.
    ASSERT_EQ(tree->Kind(), SyntacticTermKind::ExternModule);
    const auto& m = static_cast<const SyntacticExternModule&>(*tree);
    EXPECT_EQ(m.ToString(), "extern module M {...}");
    EXPECT_FALSE(m.IsFunction());
    // Size checks use ASSERT because the indexing after them would be undefined on a shorter list;
    // EXPECT would carry on into it.
    ASSERT_EQ(m.Assemblies().size(), 1u);
    EXPECT_EQ(m.Assemblies()[0]->Value(), "C:\\Program Files\\m.dll");
    EXPECT_EQ(m.Class().Value(), "Models.Tank");
    ASSERT_EQ(m.Input().size(), 2u);
    EXPECT_EQ(m.Input()[1]->ToString(), "y: Dynamics<int>");
    ASSERT_EQ(m.Output().size(), 2u);
    // An output array gives a start index per dimension: "0.., 1.." yields {0, 1}, and printing
    // restores the same text.
    const auto& w = m.Output()[1]->Type();
    ASSERT_TRUE(w.IsOutputArray());
    EXPECT_EQ(w.StartIndices(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(m.Output()[1]->ToString(), "w: float[0.., 1..]");
    // The term is located at the word "module", 7 characters past the prefix, since "extern "
    // comes first.
    EXPECT_EQ(m.Location().Offset(), static_cast<int>(kAttributes.size()) + 7);

    auto f = ParseText(kAttributes + "extern fun F(x: float,): float");
    const auto& fn = static_cast<const SyntacticExternModule&>(*f);
    EXPECT_TRUE(fn.IsFunction());
    // A function has no output list in its source, so its return type becomes a single output
    // named "Result". The trailing comma after the input adds no second parameter.
    ASSERT_EQ(fn.Output().size(), 1u);
    EXPECT_EQ(fn.Output()[0]->Name(), "Result");
    EXPECT_EQ(fn.Input().size(), 1u);

    auto anonymous = ParseText(kAttributes + "extern module (x: int) { }");
    EXPECT_EQ(anonymous->ToString(), "extern module {...}");
}

struct TypeCase {
    std::string declaration, printed;
};

// These are input types, a wider set than outputs allow: Queue and Ref are refused as outputs in
// the next test. Array dimensions differ too, since an input writes a bare ".." while an output
// needs a start index before it. A trailing comma adds no dimension, so "int[..,]" prints as
// "int[..]".
TEST(SyntacticParserExtern, ReadsParameterTypes) {
    const TypeCase cases[] = {
        {"a: unit", "a: unit"},
        {"a: string", "a: string"},
        {"a: SamplingStats<int>", "a: SamplingStats<int>"},
        {"a: TimingStats<float>", "a: TimingStats<float>"},
        {"a: Dynamics<string>", "a: Dynamics<string>"},
        {"a: Dynamics<SamplingStats<int>>", "a: Dynamics<SamplingStats<int>>"},
        {"a: Dynamics<TimingStats<float>>", "a: Dynamics<TimingStats<float>>"},
        {"a: Ref<int>", "a: Ref<int>"},
        {"a: Ref<TimingStats<int>>", "a: Ref<TimingStats<int>>"},
        {"a: Queue", "a: Queue"},
        {"a: Facility", "a: Facility"},
        {"a: LinkChain", "a: LinkChain"},
        {"a: Block", "a: Block"},
        {"a: int[.., ..]", "a: int[.., ..]"},
        {"a: int[..,]", "a: int[..]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        auto tree = ParseText(kAttributes + "extern module M(" + c.declaration + ") { }");
        const auto& m = static_cast<const SyntacticExternModule&>(*tree);
        ASSERT_EQ(m.Input().size(), 1u);
        EXPECT_EQ(m.Input()[0]->ToString(), c.printed);
    }
}

TEST(SyntacticParserExtern, ReportsBrokenDeclarations) {
    // Valid up to the module name, so a case built on it can fail only in what it appends.
    const std::string module = kAttributes + "extern module M";
    // An offset of -1 is no position in the text; those rows are about the message. The first row
    // fails at 7, the word "module", because the attributes are missing. Where one type nests in
    // another, the two closing brackets must stand together as ">>": both "<int> >" and a lone ">"
    // give the message about two enclosing brackets. In "[<class a)>]" the message names the token
    // a, yet offset 2 is where "class" starts.
    const ErrorCase cases[] = {
        {"extern module M() { }", "Expected the extern module attributes", 7},
        {kAttributes + "[<class(A)>] extern module M() { }", "The duplicate class attribute", -1},
        {"[<class(A)>] extern module M() { }", "Required at least one assembly attribute", -1},
        {"[<assembly(a)>] extern module M() { }", "Required the class attribute", -1},
        {kAttributes + "[<graph [a] ] extern module M() { }", "Unknow attribute graph", -1},
        {kAttributes + "[<graph [a] ]>] extern module M() { }",
         "Invalid token >] in the current context", -1},
        {kAttributes + "extern thing", "Expected either the module of fun keyword", -1},
        {kAttributes + "x + 1", "Invalid token x in the current context", -1},
        {"[<other(a)>] extern module M", "Invalid token other in the current context", 0},
        {"[<class a)>] extern module M", "Invalid token a in the current context", 2},
        {module + " x: int) { }", "Expected the left paranthesis", -1},
        {module + "(x: int[]) { }", "The array must have at least one dimension", -1},
        {module + "(x: int[1]) { }", "Expected the '..' characters", -1},
        {module + "(x: int[.. ..]) { }", "Expected the ',' character", -1},
        {module + "(x: int y: int) { }", "Expected the input parameter list", -1},
        {module + "(1: int) { }", "Expected the parameter name", -1},
        {module + "(x int) { }", "Expected the parameter type specifier", -1},
        {module + "(x: 1) { }", "Expected the parameter type", -1},
        {module + "(x: Thing) { }", "Unknown parameter type", -1},
        {module + "(x: int) z: int", "Expected the left brace", -1},
        {module + "(x: int) { z: int w: int }", "Expected the output parameter list", -1},
        {module + "() { y: int[..] }", "Expected an integer", -1},
        {module + "() { y: int[] }", "The array must have at least one dimension", -1},
        {module + "() { y: Queue }", "Unsupported output parameter type: Queue", -1},
        {module + "() { y: Ref<int> }", "Unsupported output parameter type: Ref", -1},
        {module + "() { y: Dynamics<SamplingStats<int> > }",
         "Expected two enclosing angle brackets", -1},
        {module + "(y: Dynamics<Ref>) { }",
         "Unknown the Dynamics parameter type (expected either int, or float, or string, or "
         "SamplingStats, or TimingStats)",
         -1},
        {module + "() { y: Dynamics<Ref> }",
         "Unknown the Dynamics parameter type (expected either int or float)", -1},
        {module + "(y: Dynamics int) { }", "Expected the Dynamics parameter type in angle brackets",
         -1},
        {module + "(y: Dynamics<int) { }", "Expected the Dynamics parameter type in angle brackets",
         -1},
        {module + "(y: Ref int) { }", "Expected the Ref parameter type in angle brackets", -1},
        {module + "(y: Ref<x>) { }",
         "Unknown the Ref parameter type (expected either int, or float, or SamplingStats, or "
         "TimingStats)",
         -1},
        {module + "(y: SamplingStats int) { }",
         "Expected the SamplingStats parameter type in angle brackets", -1},
        {module + "(y: SamplingStats<string>) { }",
         "Unknown the SamplingStats parameter type (expected either int or float)", -1},
        {module + "(y: SamplingStats<int) { }",
         "Expected the SamplingStats parameter type in angle brackets", -1},
        {module + "(y: TimingStats int) { }",
         "Expected the TimgingStats parameter type in angle brackets", -1},
        {module + "(y: TimingStats<x>) { }",
         "Unknown the TimingStats parameter type (expected either int or float)", -1},
        {module + "(y: TimingStats<int) { }",
         "Expected the TimingStats parameter type in angle brackets", -1},
        {module + "(y: Ref<TimingStats<int>) { }", "Expected two enclosing angle brackets", -1},
        {module + "(y: int", "Incomplete expression", -1},
        {kAttributes + "[<graph [a] (b)>] extern module M() { }", "Incomplete expression", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(RaisesAt(c.text, c.message, c.offset));
    }
    // A missing start index raises the number format exception, not a general syntax error, and a
    // plain expression after attributes raises the invalid token one.
    EXPECT_TRUE(
        RaisesAt<NumberFormatException>(module + "() { y: int[..] }", "Expected an integer"));
    EXPECT_TRUE(RaisesAt<InvalidTokenException>(kAttributes + "x",
                                                "Invalid token x in the current context"));
}

TEST(SyntacticNameRegistry, MapsReservedNames) {
    using N = SyntacticNameCode;
    struct Case {
        const char* text;
        N code;
    };
    // Lookup is case-sensitive and takes the whole dotted name: "time" is reserved but "Time" is
    // Custom, and "Block.nothing" is Custom although "Block" is reserved. A spelling can differ
    // from its enumerator, as "leakflow" does for LeakageFlow, so text can't be derived from the
    // enum.
    const Case cases[] = {
        {"time", N::Time},
        {"dt", N::DTime},
        {"pi", N::Pi},
        {"Time", N::Custom},
        {"Dt", N::Custom},
        {"PI", N::Custom},
        {"Block", N::Block},
        {"Block.run", N::RunBlock},
        {"Block.nothing", N::Custom},
        {"transact", N::Transact},
        {"transact.x", N::Custom},
        {"conveyor", N::Conveyor},
        {"conveyer", N::Custom},
        {"leakflow", N::LeakageFlow},
        {"leakageflow", N::Custom},
        {"smoothN", N::SmoothN},
        {"npve", N::Npve},
        {"Queue.zeroEntryEnqueueCount", N::QueueZeroEntryEnqueueCount},
        {"LinkChain.averageResidenceTime", N::LinkChainAverageResidenceTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SyntacticNameRegistry::ToCode(c.text), c.code);
    }
    // Pins the numeric values themselves, so inserting or reordering enumerators ahead of these
    // fails here even when the names still map correctly.
    EXPECT_EQ(static_cast<int>(SyntacticNameRegistry::ToCode("time")), 1);
    EXPECT_EQ(static_cast<int>(SyntacticNameRegistry::ToCode("dt")), 4);
    EXPECT_EQ(static_cast<int>(SyntacticNameRegistry::ToCode("pi")), 7);
    EXPECT_EQ(SyntacticNameRegistry::Count(), 226u);
    EXPECT_EQ(SyntacticNameRegistry::ToName(N::Power), "power");
    EXPECT_FALSE(SyntacticNameRegistry::ToName(N::New));
    EXPECT_FALSE(SyntacticNameRegistry::ToName(N::AwaitBlock));
    EXPECT_FALSE(SyntacticNameRegistry::ToName(N::Custom));
    // One past the last code, 228: a number outside the range must give no text.
    EXPECT_FALSE(SyntacticNameRegistry::ToName(static_cast<N>(229)));
    // Every code from 1 to 228 but the two without text reads back.
    int named = 0;
    for (int code = 1; code <= 228; ++code) {
        const auto text = SyntacticNameRegistry::ToName(static_cast<N>(code));
        if (!text) continue;
        ++named;
        // Reading the text back also proves the names distinct, because if two codes shared a
        // spelling, at least one of them would return the other's number.
        EXPECT_EQ(static_cast<int>(SyntacticNameRegistry::ToCode(*text)), code);
    }
    // 228 codes less the two skipped ones leaves 226, the same figure Count() gives, so a name
    // dropped from either side shows up.
    EXPECT_EQ(named, 226);
}

}  // namespace
