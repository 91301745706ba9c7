// The compiler from syntax to terms: its messages and where they point, the
// order in which operands are compiled, and the structure of what it builds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "lang/terms/BlockTerms.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

// The message is compared whole, so it has to include the quoted source terms exactly as they are
// printed.
struct ErrorCase {
    const char* text;
    const char* message;
    std::int32_t offset;  // -1: not checked
};

TEST(CompilerTest, RefusesWithTheLanguagesMessages) {
    // A single argument is not a list and is quoted bare, as in "Expected a list of arguments: x",
    // while several are quoted in parentheses. Offsets point at the part that is refused: in "[i *
    // j | i <- r, j <- r]" offset 22 is the second r, the one that repeats. For an empty argument
    // list it is the opening parenthesis, so "table ()" gives 6 where "table()" gives 5.
    const ErrorCase cases[] = {
        {"integ", "The integ keyword is not supported", 0},
        {"1 + Block.seize", "The Block.seize keyword is not supported", 4},
        // Quoted as written, in either spelling of the keyword.
        {"unknownFlow + 1", "The unknownFlow keyword is not supported", 0},
        {"unknownflow + 1", "The unknownflow keyword is not supported", 0},
        {"time(1)", "Not supported function Time", 0},
        {"2 * maxinflow(1)", "Not supported function MaxInflow", 4},
        {"a :+: b", "Yet not supported multiple operator Pipe", -1},
        {"exp(a, b)", "Only one argument is expected: (a, b)", -1},
        {"exp()", "Only one argument is expected: ()", -1},
        // A resource statistic takes its resource: there is no form without it.
        {"Queue.waitTime()", "Only one argument is expected: ()", -1},
        {"Queue.waitTime(q, r)", "Only one argument is expected: (q, r)", -1},
        {"integ(x)", "Expected a list of 2 arguments: x", 6},
        {"smooth(x, 1, 2, 3)", "The smooth function must have 2 or 3 arguments: (x, 1, 2, 3)", -1},
        {"smooth(x)", "Expected a list of arguments: x", -1},
        {"smoothN(x, t, 0)", "Expected positive integer number: 0", -1},
        {"smoothN(x, t, -2)", "Expected positive integer number: -2", -1},
        {"smoothN(x, t, n)", "Expected integer number: n", -1},
        {"table((a, 1), (2, 3))", "Expected number: a", -1},
        {"table((1, 2, 3), (1, 2))", "Expected a list of 2 arguments: (1, 2, 3)", -1},
        // One range cannot give two dimensions of an array.
        {"[i * j | i <- r, j <- r]", "The range r is used for two dimensions of the array", 22},
        {"[i + j + k | i <- r, j <- q, k <- q]",
         "The range q is used for two dimensions of the array", 34},
        // A table of no points has no value anywhere.
        {"table()", "The table function must have at least 1 point: ()", 5},
        {"table ()", "The table function must have at least 1 point: ()", 6},
        {"poisson(a, b)", "The poisson function must have 1 argument", -1},
        {"exponential(a, b)", "Only one argument is expected: (a, b)", -1},
        {"Block.queue(q, 1, 2)",
         "The Block.queue function must have either 1 or 2 arguments: (q, 1, 2)", -1},
        {"Queue.create(q)", "Expected a list of arguments: q", -1},
        {"Queue.create(q, r)", "The Queue.create function must have no arguments: (q, r)", -1},
        {"transact(a)", "The simple transact expressions are supported within blocks only", 0},
        {"that(a)", "The simple that expression is supported within some blocks only", 0},
        {"(a, b)", "Unexpected list of terms", -1},
        {"log(a, b, c)", "One or two arguments are expected: (a, b, c)", -1},
        {"step(1)", "Expected either a table reference or two scalar arguments: 1", -1},
        {"conveyor(a)", "Expected a list of arguments: a", -1},
        {"conveyor(a, b, c, d, e, f)",
         "The conveyer function must have 2, 3, 4 or 5 arguments: (a, b, c, d, e, f)", -1},
        {"npv(a, b)", "The npv function must have 4 arguments: (a, b)", -1},
        {"Stream.take(s)", "Expected a list of arguments: s", -1},
        {"Block.run(g)", "Expected a list of arguments: g", -1},
        {"Block.run(g, b, c)", "The Block.run function must have 2 arguments: (g, b, c)", -1},
        {"pulse(a, b, c, d)", "The pulse function must have 2 or 3 arguments: (a, b, c, d)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CompileError e = ErrorOf(c.text);
        EXPECT_EQ(e.message, c.message);
        // Offset 0 is a real position and is checked; only a negative value turns the check off.
        if (c.offset >= 0) {
            EXPECT_EQ(e.offset, c.offset);
        }
    }
}

TEST(CompilerTest, ArgumentCountErrorsPointAtTheArgumentList) {
    for (const char* text :
         {"smoothN(x, t, 0)", "poisson(a, b)", "Block.queue(q, 1, 2)", "table((a, 1), (2, 3))"}) {
        SCOPED_TRACE(text);
        auto tree = Syntacsis::SyntacticParser().ParseExpression(text);
        // The cast below does not check the kind, so the test must stop here if the text parsed as
        // anything but a function call.
        ASSERT_EQ(tree->Kind(), Syn::SyntacticTermKind::Functor);
        const auto& argument = static_cast<const Syn::SyntacticFunctor&>(*tree).Argument();
        // The expected offset is taken from the parsed tree instead of being counted by hand. For
        // "smoothN(x, t, 0)" the error points at the whole list, not at the 0 that caused it.
        EXPECT_EQ(ErrorOf(text).offset, argument.Location().Offset());
    }
}

// The node's own text: the shortest double that reads back, a negation in
// its parenthesised form.
TEST(CompilerTest, ExpectIntegerNamesTheNodeText) {
    // The literal 2.0 prints as "2" but is still a double, so it is refused although its value is
    // whole.
    EXPECT_EQ(ErrorOf("smoothN(x, t, 2.0)").message, "Expected integer number: 2");
    EXPECT_EQ(ErrorOf("smoothN(x, t, 2.5)").message, "Expected integer number: 2.5");
    EXPECT_EQ(ErrorOf("smoothN(x, t, -n)").message, "Expected integer number: (- n)");
}

TEST(CompilerTest, OperandsAreCompiledInTheLanguagesOrder) {
    // Each text holds two or more keywords that are refused. Compilation stops at the first one it
    // reaches, so the keyword named in the message shows which operand was compiled first.
    EXPECT_EQ(ErrorOf("f(integ, delay)").message, "The integ keyword is not supported");
    EXPECT_EQ(ErrorOf("integ + delay").message, "The integ keyword is not supported");
    EXPECT_EQ(ErrorOf("integ ^ delay").message, "The integ keyword is not supported");
    EXPECT_EQ(ErrorOf("if integ then delay else smooth").message,
              "The integ keyword is not supported");
    // Preemption compiles its modes before the facility.
    EXPECT_EQ(ErrorOf("Block.preempt(integ, priorityMode = delay)").message,
              "The delay keyword is not supported");
    // delayN reads its order after its initial value.
    EXPECT_EQ(ErrorOf("delayN(x, t, 0, integ)").message, "The integ keyword is not supported");
}

TEST(CompilerTest, NegatedLiteralsFold) {
    auto five = CompileText("-5");
    // The minus is folded into the literal, so the result is an Integer term and not a negation of
    // 5.
    ASSERT_EQ(five->Kind(), TermKind::Integer);
    EXPECT_EQ(static_cast<const IntegerTerm&>(*five).Value(), -5);
    auto zero = CompileText("-0.0");
    ASSERT_EQ(zero->Kind(), TermKind::Double);
    // Negative zero compares equal to zero, so only the sign bit shows that the minus survived the
    // folding.
    EXPECT_TRUE(std::signbit(static_cast<const DoubleTerm&>(*zero).Value()));
    // With a variable there is nothing to fold, and the negation stays an operator term.
    EXPECT_EQ(CompileText("-x")->Kind(), TermKind::NumericMono);
    EXPECT_EQ(CompileText("-2.5")->ToString(), "(-2.5)");
}

TEST(CompilerTest, PredefinedValues) {
    // These comparisons are between pointers: pi, time and Block.terminate are shared terms, the
    // same object each time. The infinity and nan keywords give a new term at every use, so code
    // must not recognise them by identity.
    EXPECT_EQ(CompileText("pi"), CompileText("pi"));
    EXPECT_EQ(CompileText("pi"), CompTerm::Pi());
    EXPECT_EQ(CompileText("time"), CompTerm::TimeTerm());
    EXPECT_NE(CompileText("infinity"), CompileText("infinity"));
    EXPECT_NE(CompileText("nan"), CompileText("nan"));
    const double nan = static_cast<const DoubleTerm&>(*CompileText("nan")).Value();
    // A NaN is not equal even to itself, so the bits are compared. The expected pattern is a quiet
    // NaN with its sign bit set.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(nan), 0xFFF8000000000000ull);
    EXPECT_EQ(CompileText("infinity")->ToString(), "infinity");
    EXPECT_EQ(CompileText("Block.terminate"), CompTerm::TerminateBlock());
    EXPECT_EQ(CompileText("TimingStats.emptyFloats")->ToString(), "FloatTimingStats.empty");
}

TEST(CompilerTest, SmoothingInitialisesFromTheSameInput) {
    auto term = std::dynamic_pointer_cast<const SmoothNTerm>(CompileText("smooth(x, 5)"));
    ASSERT_TRUE(term);
    EXPECT_EQ(term->Kind(), TermKind::SmoothN);
    // Plain smooth is the general smoothN term with order 1; it has no term class of its own.
    EXPECT_EQ(term->Order(), 1);
    ASSERT_EQ(term->InitialValue()->Kind(), TermKind::Init);
    // The initial value wraps the very node used as the input, not a second compilation of x.
    EXPECT_EQ(static_cast<const InitTerm&>(*term->InitialValue()).Term(), term->Input());
    EXPECT_EQ(term->ToString(), "smoothN (x, 5, 1, init (x))");
    // The digit in the name becomes the order, placed third: input x, time 2, order 3, initial
    // value 7. An initial value that is given is used as it stands, without init around it.
    EXPECT_EQ(CompileText("delay3(x, 2, 7)")->ToString(), "delayN (x, 2, 3, 7)");
    EXPECT_EQ(CompileText("smoothN(x, t, 4, 9)")->ToString(), "smoothN (x, t, 4, 9)");
}

TEST(CompilerTest, RunByStreamIsRunOverAGeneratorBlock) {
    // The short form and the spelled-out form must give blocks of the same class and text, so code
    // that handles Block.run handles both.
    auto a = std::dynamic_pointer_cast<const BlockTerm>(CompileText("Block.runByStream(s, b)"));
    auto b = std::dynamic_pointer_cast<const BlockTerm>(
        CompileText("Block.run(GeneratorBlock.byStream(s), b)"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ClassName(), "RunBlockTerm");
    EXPECT_EQ(a->ToString(), b->ToString());
    EXPECT_EQ(a->ToString(), "Block.run (BlockGenerator.byStream (s), b)");
    // The first operand is the generator block, which holds the stream as its source.
    auto ga = std::dynamic_pointer_cast<const SourceGeneratorBlockTerm>(a->Operand(0));
    ASSERT_TRUE(ga);
    EXPECT_EQ(ga->ClassName(), "StreamGeneratorBlockTerm");
    EXPECT_EQ(ga->Source()->ToString(), "s");
}

TEST(CompilerTest, BlockOperandsAndDefaults) {
    // Each row pairs a source text with the printed term, which makes omitted arguments visible:
    // conveyor with three arguments gains infinity and 0, and Block.preempt gains false for both
    // modes. Extra parentheses around an argument list change nothing, so "log((a, b))" is log of
    // two arguments. Table points are sorted by their first coordinate and equal ones keep their
    // written order: (1, 6), (0, 0), (1, 5) becomes (0, 0), (1, 6), (1, 5).
    const std::pair<const char*, const char*> cases[] = {
        // The queue block holds its increment constant, not its queue.
        {"Block.queue(q)", "Block.queue(q, const (1))"},
        {"Block.queue((q))", "Block.queue(q, const (1))"},
        {"Block.queue(q, 2)", "Block.queue(q, const (2))"},
        {"Block.seize(f)", "Block.seize(const (f))"},
        {"Facility.count(f)", "Facility.count(f)"},
        {"Block.preempt(f)", "Block.preempt(const (f), priorityMode=false, removalMode=false)"},
        {"Block.preempt(f priorityMode = 1, transfer(b) via transact.a)",
         "Block.preempt(const (f), priorityMode=1, removalMode=false, transfer(b) via transact.a)"},
        {"Stream.random(1, 2)", "Stream.random(const (1), const (2))"},
        {"Stream.exponential(3)", "Stream.exponential(const (3))"},
        {"Stream.take(s, 3)", "Stream.take(s, const (3))"},
        {"normal(1, 2)", "normal (1, 2)"},
        {"erlang(1, 2)", "erlang(1, 2)"},
        {"poisson((3))", "poisson (3)"},
        {"binomialParam(0.5, 3)", "binomialParam(0.5, 3)"},
        {"LinkChain.createSIRO()", "LinkChain.createSIRO()"},
        {"Storage.create(10)", "Storage.create(const (10))"},
        {"Ref.create(0)", "Ref.create(const (0))"},
        {"ref(r)", "ref(r)"},
        {"conveyor(a, b, c)", "conveyor (a, b, c, infinity, 0)"},
        {"npv(s, r, i, f)", "npv(s, r, i, f)"},
        {"min(a, b)", "min (a, b)"},
        {"mean(a)", "mean (a)"},
        {"length(a, -1)", "length (a, -1)"},
        {"low(a)", "low (a)"},
        {"log(a)", "log (a)"},
        {"log((a, b))", "log (a, b)"},
        {"arctan(a, b)", "arctan (a, b)"},
        {"power(a, 2)", "(a ^ 2)"},
        {"mod(a, 2)", "mod (a, 2)"},
        {"round(a)", "round (a)"},
        {"not a", "(! a)"},
        {"a >>> b", "a >>> b"},
        {"SamplingStats.mean(s)", "SamplingStats.mean(s)"},
        {"TimingStats.lastTime(s)", "TimingStats.lastTime(s)"},
        {"outflow(c)", "outflow (c)"},
        {"step(t)", "discrete (step (t))"},
        {"table((2, 3), (1, -1))", "table ((1, -1), (2, 3))"},
        {"table((1, 6), (0, 0), (1, 5))", "table ((0, 0), (1, 6), (1, 5))"},
        {"f(1, x)", "(new f(1, x))"},
        {"f()", "(new f())"},
        {"a..b", "a .. b"},
    };
    for (const auto& [text, printed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CompileText(text)->ToString(), printed);
    }
    // The amount of the depart, enter and leave blocks is new and not
    // wrapped; their resource is.
    auto q = std::dynamic_pointer_cast<const BlockTerm>(CompileText("Block.depart(q)"));
    ASSERT_TRUE(q);
    // The printed text does not settle this, so the operands are looked at directly: the resource
    // comes first, wrapped as a constant, and the amount second, as a bare 1.
    EXPECT_EQ(q->Operand(0)->Kind(), TermKind::Constant);
    EXPECT_TRUE(q->Operand(1)->IsNumber(1));
}

TEST(CompilerTest, UserNamesGoThroughCompileName) {
    // Records each name on its way through the overridden hook and then lets the base class
    // compile it, so the result is the same as without the recording. The list is mutable because
    // the hook is const.
    struct Counting final : SyntacticCompiler {
        mutable std::vector<std::string> names;
        CompTermPtr CompileName(const Syn::SyntacticName& name, bool implicit) const override {
            // None of the names in this expression may arrive as implicit.
            EXPECT_FALSE(implicit);
            names.push_back(name.Text());
            return SyntacticCompiler::CompileName(name, implicit);
        }
    } compiler;
    auto tree = Syntacsis::SyntacticParser().ParseExpression("f(a) + step(t) + transact.x");
    compiler.CompileExpr(*tree);
    // The called name f comes before its argument, and the rest follows from left to right. The
    // built-in step is resolved without the hook, while "transact.x" arrives as one name, not in
    // two parts.
    EXPECT_EQ(compiler.names, (std::vector<std::string>{"f", "a", "t", "transact.x"}));
}

// The parser builds a variable bind only inside an array comprehension; on
// its own it is no term.
TEST(CompilerTest, AVariableBindOutsideItsArrayIsNoTerm) {
    auto tree = Syntacsis::SyntacticParser().ParseExpression("[i | i <- 1 .. 3]");
    ASSERT_EQ(tree->Kind(), Syn::SyntacticTermKind::Array);
    // The bind is a reference into the tree, so the tree must stay alive until the compiler has
    // finished with it.
    const auto& bind = *static_cast<const Syn::SyntacticArray&>(*tree).Binds().Items().at(0);
    try {
        SyntacticCompiler().CompileExpr(bind);
        // Reached only if nothing was thrown; without it the test would pass when the bind
        // compiled.
        ADD_FAILURE() << "compiled";
    } catch (const Syntacsis::CompilationException& e) {
        EXPECT_STREQ(e.what(), "Unrecognized term: i <- 1 .. 3");
    }
}

TEST(CompilerTest, DeepSumsCompileWithoutExhaustingTheStack) {
    std::string text = "x";
    // Builds one chain of 900 additions, so the depth of the sum grows with the number of
    // operators. CompileText has to get through both the parsing and the compiling of it.
    for (int i = 0; i < 900; ++i) text += " + 1";
    auto term = CompileText(text);
    // The outermost term is the last addition, so the whole chain was built.
    EXPECT_EQ(term->Kind(), TermKind::NumericDi);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
