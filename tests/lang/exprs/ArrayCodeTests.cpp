// The generated code of arrays, vectors and ranges: the element unit's
// array field filled in the loops of its index, the vector's field filled
// item by item, the range's two bound fields, the readers' expressions, and
// the fragments run by a C# compiler against the interpreter's values.
#include <gtest/gtest.h>

#include <cstdlib>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/ArrayExprs.h"
#include "lang/generators/ArrayGenerators.h"
#include "lang/terms/ArrayTerms.h"
#include "lang/terms/CoreTerms.h"
#include "tests/lang/csharp/CSharpCompiler.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = C::Types;
namespace TO = Translations::TranslationOptionModule;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;

std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
// Each statement brings its own line break from the printer, so the texts are joined with nothing
// between them. An empty list gives an empty string, which the tests use to check that a unit
// generates no code.
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
// Generated field names end in this number, so the expected strings are built from it and do not
// depend on how many units a model makes first.
std::string N(const CompUnit& unit) {
    return std::to_string(unit.Number());
}
// The text without the printer's line breaks (a break and its indentation).
std::string Flat(const std::string& text) {
    std::string out;
    // A break is dropped only as the pair \r\n, together with the spaces that follow it, so
    // "a;\r\n    b;" becomes "a;b;". A lone \r or \n, and spaces elsewhere in a line, are kept.
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            k += 2;
            while (k < text.size() && text[k] == ' ') ++k;
            // The index now stands on the first character to keep. Stepping back one cancels the
            // ++k of the for loop, which would otherwise swallow that character.
            --k;
            continue;
        }
        out += text[k];
    }
    return out;
}
// The search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Runs C# source as a program with mcs and mono; its output, or "<failed>"
// with the compiler's or the program's messages.
std::string RunCSharp(const std::string& source) {
    // The failure text starts with a marker that no expected output has, so a comparison with it
    // fails and shows the compiler's messages in the test report.
    std::string output, messages;
    if (CSharp::Testing::RunsAsCSharp(source, output, messages)) return output;
    return "<failed> " + messages + output;
}

// The helpers ask a unit's expression for one kind of generated code at a time (declarator,
// initiator, iterator, corrector, validator) and return it as text or members. Expected strings
// are mostly put together from the printed bounds and unit numbers of the same model.
class ArrayCodeTest : public ModelFixture {
protected:
    static const E::CompExpr& ExprOf(const CompUnit& u) {
        auto e = E::AsExpr(u.Expr());
        EXPECT_TRUE(e != nullptr);
        return *e;
    }
    // The unit a reader reads (the array of a subscript).
    static CompUnit* Target(const CompUnit& reader) {
        // A reader such as a[3] has a subscript term around the term that reads the unit, so one
        // subscript layer is taken off first. Any other kind of term fails the test and gives
        // null.
        CompTermPtr term = ExprOf(reader).ToLangTerm();
        if (term->Kind() == TermKind::Subscript)
            term = static_cast<const SubscriptTerm&>(*term).Array();
        auto t = std::dynamic_pointer_cast<const UnitReadTerm>(term);
        EXPECT_TRUE(t != nullptr);
        return t ? t->Target() : nullptr;
    }
    // Works only for a reader of a comprehension, since the unit read must hold an ArrayExpr.
    // Ranges are reached through RangeExpr instead.
    static const E::ArrayDescriptor& Descriptor(const CompUnit& reader) {
        auto e = std::dynamic_pointer_cast<const E::ArrayExpr>(Target(reader)->Expr());
        EXPECT_TRUE(e != nullptr);
        return *e->Descriptor();
    }
    // The result is flattened, so expected code can be written on one line whatever the printer's
    // wrapping.
    static std::string Init(const CompUnit& u, int method = 0) {
        CodeStatementList s;
        ExprOf(u).AddInitiatorTo(s, method);
        return Flat(Print(s));
    }
    // The code of the reader's term itself (not of its cached field).
    static std::string TermCode(const CompUnit& u) {
        // The evaluator is taken from the term and not from the expression, whose evaluator would
        // print just the field, such as this.var followed by the unit's number. The unit must
        // therefore hold a TermExpr, and its term must have a scalar evaluator.
        const auto* e = dynamic_cast<const E::TermExpr*>(&ExprOf(u));
        EXPECT_TRUE(e != nullptr);
        return Flat(Print(G::As<G::ScalarEvaluator>(*e->Term()->GetEvaluator()).EvaluateInteger()));
    }
    // The phase comes first here but last in AddIteratorTo. The default method is 2, unlike the
    // other helpers, which use 0; a test that wants another method must pass it or call
    // AddIteratorTo itself.
    static std::string Iterate(const CompUnit& u, int phase, int method = 2) {
        CodeStatementList s;
        ExprOf(u).AddIteratorTo(s, method, phase);
        return Flat(Print(s));
    }
    static std::string Correct(const CompUnit& u) {
        CodeStatementList s;
        ExprOf(u).AddCorrectorTo(s, 0);
        return Flat(Print(s));
    }
    // The text keeps its line breaks, because the tests only look for an exception's name in it or
    // check that it is empty.
    static std::string Validate(const CompUnit& u) {
        CodeStatementList s;
        ExprOf(u).AddValidatorTo(s, 0);
        return Print(s);
    }
    static CodeTypeMemberList Declare(const CompUnit& u) {
        CodeTypeMemberList members;
        ExprOf(u).AddDeclaratorTo(members, 0);
        return members;
    }
    static const G::ScalarEvaluator& Scalar(const G::CompEvaluatorPtr& e) {
        return G::As<G::ScalarEvaluator>(*e);
    }
    // The units of a range that an index unit reads: start, last, result.
    static std::vector<CompUnit*> RangeUnits(CompUnit& index) {
        // The loop keeps the last input it meets, so the range must be the final input of the
        // index unit.
        CompUnit* result = nullptr;
        auto e = index.Inputs().GetEnumerator();
        while (e->MoveNext()) result = e->Current();
        auto r = std::dynamic_pointer_cast<const E::RangeExpr>(result->Expr());
        EXPECT_TRUE(r != nullptr);
        // The bounds come before the range itself. Program writes the initiators in the order
        // given, and the range's initiator is built from the evaluators of its two bounds.
        return {r->Descriptor()->Start(), r->Descriptor()->Last(), result};
    }

    // The process class of the units, in order (each unit's own twin
    // first), with a method Init and a method Show that writes `show`.
    static std::string Program(const std::vector<CompUnit*>& units, const std::string& show) {
        CSharp::CodeTypeDeclaration type("P");
        auto init = CSharp::CodeTypeMember::Method(CSharp::CodeAccess::Public,
                                                   CSharp::CodeTypeReference::Void(), "Init");
        // The twin of a unit is its initial form. It goes in ahead of the unit so that its field
        // is already set when the unit's own initiator runs. A unit that is its own twin is added
        // once, or its members would be declared twice; a twin without an expression has nothing
        // to generate.
        std::vector<const CompUnit*> all;
        for (CompUnit* u : units) {
            CompUnit* twin = u->InitialOrNull();
            if (twin && twin != u && twin->Expr()) all.push_back(twin);
            all.push_back(u);
        }
        for (const CompUnit* u : all) {
            // The initiators are appended to one Init body in list order, so a unit must come
            // after the units whose fields it reads. Declarations go to the class itself, where
            // their order does not matter.
            ExprOf(*u).AddDeclaratorTo(type.Members(), 0);
            ExprOf(*u).AddInitiatorTo(init->Statements(), 0);
        }
        type.Members().push_back(init);
        auto main = CSharp::CodeTypeMember::Method(CSharp::CodeAccess::Public,
                                                   CSharp::CodeTypeReference::Void(), "Show");
        // The text goes into the method unchanged, so it must be a valid C# expression. Show is an
        // instance method, which is why the tests can write this.var fields in it. Write adds no
        // line break, so the output can be compared exactly.
        main->Statements().push_back(
            CSharp::CodeStatement::Snippet("System.Console.Write(" + show + ");"));
        type.Members().push_back(main);
        // Main calls Init before Show, because the array fields are null until the initiators have
        // created the arrays.
        return CSharp::CSharpCodePrinter::Print(type) +
               "\npublic static class Program { public static void Main() { var p = new P(); "
               "p.Init(); p.Show(); } }\n";
    }
};

// ---- ranges -------------------------------------------------------------------------

TEST_F(ArrayCodeTest, ARangeKeepsItsBoundsInTwoFields) {
    CompUnit& r = Define("r", "1 .. 10");
    CompUnit* result = Target(r);
    const auto& d = *std::dynamic_pointer_cast<const E::RangeExpr>(result->Expr())->Descriptor();
    const std::string n = N(*result);
    // The bounds are printed by the evaluators of their own units, so the test checks where they
    // are used and not how a bound is written.
    const std::string start = Print(Scalar(ExprOf(*d.Start()).GetEvaluator()).EvaluateInteger());
    const std::string last = Print(Scalar(ExprOf(*d.Last()).GetEvaluator()).EvaluateInteger());
    const auto members = Declare(*result);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Name(), "start" + n + "D");
    EXPECT_EQ(members[1]->Name(), "last" + n + "D");
    EXPECT_EQ(members[0]->TypeRef().BaseType(), "System.Int32");
    // Initiator, phase 0 iterator and corrector are compared with this one string, so all three
    // must assign both fields, start before last.
    const std::string assigned =
        "this.start" + n + "D = " + start + ";this.last" + n + "D = " + last + ";";
    EXPECT_EQ(Init(*result), assigned);
    // Refreshed once per step, in phase 0; the correction is phase 0 again.
    EXPECT_EQ(Iterate(*result, 0), assigned);
    EXPECT_EQ(Iterate(*result, 1), "");
    EXPECT_EQ(Iterate(*result, 3), "");
    EXPECT_EQ(Correct(*result), assigned);
    EXPECT_EQ(Validate(*result), "");
    // The evaluator gives the bound afresh, or the field when asked for it.
    const auto e = ExprOf(*result).GetEvaluator();
    const auto& range = G::As<G::RangeEvaluator>(*e);
    // Without an argument EvaluateStart behaves as with false and gives the bound's own
    // expression. With true it names the field, which holds the value of the last refresh.
    EXPECT_EQ(Print(range.EvaluateStart()), start);
    EXPECT_EQ(Print(range.EvaluateLast(false)), last);
    EXPECT_EQ(Print(range.EvaluateStart(true)), "this.start" + n + "D");
    EXPECT_EQ(Print(range.EvaluateLast(true)), "this.last" + n + "D");
}

TEST_F(ArrayCodeTest, TheLengthOfARangeIsComputedFromItsBounds) {
    CompUnit& length = Define("length", "length (1 .. 5)");
    const std::string code = TermCode(length);
    // ((last - start) + 1) over the bounds of the range's initial form.
    ASSERT_EQ(code.substr(0, 2), "((");
    EXPECT_NE(code.find(" - "), std::string::npos);
    // These are the last six characters of the code. For 1 .. 5 the whole has the form ((5 - 1) +
    // 1), which is 5, as both bounds belong to the range.
    EXPECT_EQ(code.substr(code.size() - 6), ") + 1)");
    EXPECT_NE(Print(Scalar(ExprOf(length).GetEvaluator()).EvaluateDouble()).find("ToDouble"),
              std::string::npos);
    // An argument that is no range nor array has no code.
    auto bad = CompTerm::New<RangePropertyTerm>(CompTerm::New<IntegerTerm>(1), 0);
    bad->GetSignal();
    // Building the term around a plain integer raises nothing. The exception is expected only when
    // code is asked for, from either of the two calls in this statement.
    EXPECT_THROW(Scalar(bad->GetEvaluator()).EvaluateInteger(), Base::InvalidOperationException);
}

// ---- comprehensions -----------------------------------------------------------------------

TEST_F(ArrayCodeTest, TheElementUnitFillsItsArrayInTheLoopsOfItsIndex) {
    // The range starts at 2 so that index and storage slot differ: the three values 2, 3 and 4 lie
    // in slots 0, 1 and 2.
    CompUnit& a = Define("a", "[i | i <- 2 .. 4]");
    const auto& d = Descriptor(a);
    CompUnit& element = *d.Element();
    CompUnit& i = *d.IndexUnits()[0];
    const auto range = RangeUnits(i);
    const std::string start = Print(Scalar(ExprOf(*range[0]).GetEvaluator()).EvaluateInteger());
    const std::string last = Print(Scalar(ExprOf(*range[1]).GetEvaluator()).EvaluateInteger());
    const std::string field = "this.var" + N(element);
    const auto members = Declare(element);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(members[0]->TypeRef()), "int[]");
    // The initiator first creates the array with (last - start) + 1 slots, here (4 - 2) + 1 = 3,
    // and the loop then fills it.
    const std::string init = Init(element);
    EXPECT_NE(init.find(field + " = ((int[])(System.Array.CreateInstance(typeof(int), ((" + last +
                        " - " + start + ") + 1))));"),
              std::string::npos)
        << init;
    // The loop includes the last bound, hence <= and the + 1 in the array's size. The loop steps
    // i0mut, while the body works with i0, a copy declared afresh in each pass.
    EXPECT_NE(
        init.find("for (int i0mut = " + start + "; (i0mut <= " + last + "); i0mut = (i0mut + 1))"),
        std::string::npos)
        << init;
    EXPECT_NE(init.find("int i0 = i0mut;"), std::string::npos);
    // Subtracting the start turns an index into a zero-based slot: i0 = 2 is stored in slot 0 and
    // i0 = 4 in slot 2.
    EXPECT_NE(init.find(field + "[(i0 - " + start + ")] = i0;"), std::string::npos) << init;
    EXPECT_NE(Validate(element).find("ModifiedArrayDimensionException"), std::string::npos);
    // The index units and the result generate nothing.
    for (const CompUnit* u : {&i, d.Result()}) {
        EXPECT_TRUE(Declare(*u).empty());
        EXPECT_EQ(Init(*u), "");
        EXPECT_EQ(Iterate(*u, 0), "");
        EXPECT_EQ(Validate(*u), "");
    }
    // An index unit has no field to read. Inside the element's loop the counter i0 stands for it,
    // so asking the unit itself for an evaluator is an error.
    EXPECT_THROW(ExprOf(i).GetEvaluator(), Base::InvalidOperationException);
    // Readers: the whole array is the element's field, an element the field
    // at the index.
    const auto whole = ExprOf(a).GetEvaluator();
    EXPECT_EQ(Print(G::As<G::ArrayEvaluator>(*whole).EvaluateArray()), field);
    CompUnit& s = Define("s", "a[3]");
    // The scalar reader has a field of its own, and its evaluator names that field. The access to
    // the array appears only in the code that refreshes it, checked below.
    EXPECT_EQ(Print(Scalar(ExprOf(s).GetEvaluator()).EvaluateInteger()), "this.var" + N(s));
    CSharp::CodeStatementList assign;
    ExprOf(s).AddIteratorTo(assign, 0, 0);
    // This text is not flattened, so the statement's closing line break is part of the
    // expectation. Index 3 minus start 2 reads slot 1, which holds 3.
    EXPECT_EQ(Print(assign), "this.var" + N(s) + " = " + field + "[(3 - " + start + ")];\r\n");
    // low and high of a comprehension read the ranges.
    CompUnit& high = Define("high", "high (a)");
    EXPECT_EQ(TermCode(high), last);
}

TEST_F(ArrayCodeTest, ANestedArrayPutsTheOuterCountersFirst) {
    // [ [j | j <- r] [2] | i <- 1 .. 3 ]: the item subscripts the inner
    // array at the outer element.  The inner range is a unit of its own: a
    // range cannot be made per element.
    Define("r", "1 .. 2");
    auto inner = CompileText("[j | j <- r]");
    // The subscript 2 is an index of the inner range 1 .. 2, so it picks the last inner item, in
    // slot 2 - 1 = 1.
    auto item = CompTerm::New<SubscriptTerm>(inner, CompTermList{CompTerm::New<IntegerTerm>(2)});
    auto outer = CompTerm::New<ArrayTerm>(item, CompTermList{CompileText("1 .. 3")},
                                          ArrayTerm::TextNames{{"i"}}, std::nullopt);
    CompUnit& a = Define("a", outer);
    const auto& d = Descriptor(a);
    CompUnit& element = *d.Element();
    // The outer element's term is the subscript, so Target takes it off and gives the unit of the
    // inner array.
    CompUnit* innerResult = Target(element);
    auto innerExpr = std::dynamic_pointer_cast<const E::ArrayExpr>(innerResult->Expr());
    ASSERT_NE(innerExpr, nullptr);
    CompUnit& innerElement = *innerExpr->Descriptor()->Element();
    // The rank of 2 counts the outer index as well, while the sub-rank of 1 covers just the inner
    // array's own dimension. The parent index links the two, and this is what gives the inner
    // field its extra dimension.
    EXPECT_EQ(innerExpr->Descriptor()->Index()->Rank(), 2);
    EXPECT_EQ(innerExpr->Descriptor()->Index()->SubRank(), 1);
    EXPECT_EQ(innerExpr->Descriptor()->Index()->ParentIndex(), d.Index());
    // The inner element is a two-dimensional field whose item is the
    // counter of its own dimension, i1.
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(Declare(innerElement)[0]->TypeRef()), "int[][]");
    const std::string innerInit = Init(innerElement);
    // Counter i0 belongs to the outer dimension, so the inner array's own counter is i1, and the
    // stored item is that counter's value.
    EXPECT_NE(innerInit.find("int i1 = i1mut;"), std::string::npos);
    EXPECT_NE(innerInit.find("= i1;"), std::string::npos);
    // The outer item reads the inner field at (i0, 2).
    const std::string outerInit = Init(element);
    // The outer counter must be the first subscript and the reader's own index the second.
    // Swapped, the read would take a row for a column of the 3 by 2 array.
    const std::string read = "this.var" + N(innerElement) + "[(i0 - ";
    EXPECT_NE(outerInit.find(read), std::string::npos) << outerInit;
    EXPECT_NE(outerInit.find(")][(2 - "), std::string::npos) << outerInit;
}

// ---- vectors --------------------------------------------------------------------------------

TEST_F(ArrayCodeTest, AVectorAssignsItsItemsTheFirstDepthFastest) {
    CompUnit& a = Define("a", "1");
    CompUnit& b = Define("b", "2");
    CompUnit& c = Define("c", "3");
    CompUnit& dd = Define("d", "4");
    CompUnit& v = Define("v", "[[a, b], [c, d]]");
    CompUnit& value = *Target(v);
    const std::string field = "this.var" + N(value);
    const auto members = Declare(value);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->Name(), "var" + N(value));
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(members[0]->TypeRef()), "int[][]");
    const std::string init = Init(value);
    // Position 0 means that creating the array is the first statement, ahead of any item
    // assignment.
    EXPECT_EQ(init.find(field + " = ((int[][])"), 0u) << init;
    // The closing semicolon belongs to the search text: without it, the number of one unit could
    // match the beginning of a longer number.
    const auto at = [&](const CompUnit& u) { return init.find("= this.var" + N(u) + ";"); };
    ASSERT_NE(at(a), std::string::npos) << init;
    // The first subscript runs fastest, so the order is [0][0] = a, [1][0] = c, [0][1] = b, [1][1]
    // = d, and not the order in which the items are written.
    EXPECT_LT(at(a), at(c));
    EXPECT_LT(at(c), at(b));
    EXPECT_LT(at(b), at(dd));
    // A vector's indices start at 0. The shift by the lower bound is still printed, unlike a
    // computed slot number, so expected strings must contain "- 0".
    EXPECT_NE(init.find(field + "[(1 - 0)][(0 - 0)] = this.var" + N(c) + ";"), std::string::npos);
    // A discrete vector is filled once per step; the correction refills it.
    EXPECT_EQ(Count(Iterate(value, 0), " = this.var"), 4u);
    EXPECT_EQ(Iterate(value, 1), "");
    EXPECT_EQ(Count(Correct(value), " = this.var"), 4u);
    EXPECT_EQ(Validate(value), "");
    // Readers take the field, or an element of it in the kind asked.
    const auto e = ExprOf(value).GetEvaluator();
    EXPECT_EQ(Print(G::As<G::ArrayEvaluator>(*e).EvaluateArray()), field);
    const auto item = G::As<G::SubscriptEvaluator>(*e).EvaluateSubscript(
        {CSharp::CodeExpression::Int(1), CSharp::CodeExpression::Int(0)});
    EXPECT_EQ(Print(Scalar(item).EvaluateInteger()), field + "[(1 - 0)][(0 - 0)]");
    // The field holds integers, so a reader that asks for a double gets the same element access
    // wrapped in a conversion.
    EXPECT_EQ(Print(Scalar(item).EvaluateDouble()),
              "System.Convert.ToDouble(" + field + "[(1 - 0)][(0 - 0)])");
    CompUnit& s = Define("s", "v[1, 1]");
    EXPECT_EQ(Print(Scalar(ExprOf(s).GetEvaluator()).EvaluateInteger()), "this.var" + N(s));
}

TEST_F(ArrayCodeTest, AContinuousVectorIsRefilledInEveryPhase) {
    CompUnit& value = *Target(Define("v", "[time, 1]"));
    // One continuous item, time, makes the whole array double, although the other item is the
    // integer 1.
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(Declare(value)[0]->TypeRef()), "double[]");
    // Two equals signs are the two item assignments. Creating the array again would add a third,
    // so the iterator must reuse the one the initiator made.
    for (int phase = 0; phase < 4; ++phase) EXPECT_EQ(Count(Iterate(value, phase), " = "), 2u);
    const auto e = ExprOf(value).GetEvaluator();
    const auto item =
        G::As<G::SubscriptEvaluator>(*e).EvaluateSubscript({CSharp::CodeExpression::Int(0)});
    EXPECT_EQ(Print(Scalar(item).EvaluateDouble()), "this.var" + N(value) + "[(0 - 0)]");
    EXPECT_EQ(Print(Scalar(item).EvaluateInteger()),
              "System.Convert.ToInt32(this.var" + N(value) + "[(0 - 0)])");
}

TEST_F(ArrayCodeTest, AVectorInsideAnArrayElementHasTheHigherRank) {
    // [ [i, 7] [1] | i <- 1 .. 2 ]: a vector per element.
    auto vector = CompileText("[i, 7]");
    // Vectors count from 0, so subscript 1 picks the second item, the constant 7, for each value
    // of i.
    auto item = CompTerm::New<SubscriptTerm>(vector, CompTermList{CompTerm::New<IntegerTerm>(1)});
    auto outer = CompTerm::New<ArrayTerm>(item, CompTermList{CompileText("1 .. 2")},
                                          ArrayTerm::TextNames{{"i"}}, std::nullopt);
    CompUnit& a = Define("a", outer);
    const auto& d = Descriptor(a);
    CompUnit& value = *Target(*d.Element());
    // The vector uses i, so its unit lies in the space of the outer index. Its field gets one
    // dimension for i in front of its own, which makes int[][].
    EXPECT_EQ(value.Space()->Index(), d.Index());
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(Declare(value)[0]->TypeRef()), "int[][]");
    const std::string field = "this.var" + N(value);
    const std::string init = Init(value);
    EXPECT_NE(init.find("int i0 = i0mut;"), std::string::npos) << init;
    EXPECT_NE(init.find(field + "[(i0 - "), std::string::npos) << init;
    // Both items are assigned within the loop over i0, the first taking the counter and the second
    // the constant 7. For i = 2 the row is [2, 7].
    EXPECT_NE(init.find(")][(0 - 0)] = i0;"), std::string::npos) << init;
    EXPECT_NE(init.find(")][(1 - 0)] = 7;"), std::string::npos) << init;
    // A vector that depends on an array's index gets a validator, as a comprehension does, while
    // the free-standing vector of the test above has none.
    EXPECT_NE(Validate(value).find("ModifiedArrayDimensionException"), std::string::npos);
    // The element reads its own vector at the loop counter first.
    const std::string element = Init(*d.Element());
    EXPECT_NE(element.find(field + "[(i0 - "), std::string::npos) << element;
    EXPECT_NE(element.find(")][(1 - 0)];"), std::string::npos) << element;
    // The interpreter: [7, 7] from index 1.
    const auto option = Run(a);
    // The outer array is read by the values of its range, 1 and 2, and not by zero-based slots.
    for (std::int32_t k = 1; k <= 2; ++k)
        EXPECT_EQ(TO::Nths(option, {TO::FromInt(k)}).Item().Comp().Value().ItemAs<std::int32_t>(),
                  7);
}

TEST_F(ArrayCodeTest, AVectorReadFromInsideAnArrayIsSubscriptedAtTheLoopCounter) {
    CompUnit& w = Define("w", "[5, 6, 7]");
    CompUnit& a = Define("a", "[w[i] | i <- 0 .. 2]");
    const auto& d = Descriptor(a);
    // The vector w does not depend on i, so it keeps a single dimension and the element's loop
    // reads its field straight at i0. With the vector's start of 0 the shift is i0 - 0.
    const std::string init = Init(*d.Element());
    EXPECT_NE(init.find("= this.var" + N(*Target(w)) + "[(i0 - 0)];"), std::string::npos) << init;
}

// ---- both back ends ---------------------------------------------------------------------------

TEST_F(ArrayCodeTest, BothBackEndsGiveTheIntegerArrayOfABooleanAndAnInteger) {
    CompUnit& v = Define("v", "[true, 2]");
    CompUnit& value = *Target(v);
    // The interpreter: an int array [1, 2].
    const auto option = Run(v);
    // The boolean true becomes the integer 1, so item 0 is 1 and item 1 is 2, which is k + 1 in
    // both cases.
    for (std::int32_t k = 0; k < 2; ++k) {
        const auto item = TO::Nths(option, {TO::FromInt(k)});
        ASSERT_TRUE(item.Item().IsIntTranslation());
        EXPECT_EQ(item.Item().Comp().Value().ItemAs<std::int32_t>(), k + 1);
    }
    // The generated application: an int[] field holding 1 and 2.
    EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(Declare(value)[0]->TypeRef()), "int[]");
    // The skip comes after the checks that need no compiler, so those still run on a machine
    // without mcs or mono.
    if (!CSharp::Testing::HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    const std::string field = "this.var" + N(value);
    // Both items are constants, so the vector's unit, with its twin if it has one, is all the
    // program needs. The slots 0 and 1 equal the vector's indices.
    const std::string source =
        Program({&value}, "\"[\" + " + field + "[0] + \", \" + " + field + "[1] + \"]\"");
    EXPECT_EQ(RunCSharp(source), "[1, 2]") << source;
}

TEST_F(ArrayCodeTest, AGeneratedComprehensionHoldsTheInterpretersValues) {
    CompUnit& a = Define("a", "[i | i <- 2 .. 4]");
    const auto& d = Descriptor(a);
    const auto option = Run(a);
    std::string interpreted = "[";
    // The interpreter's array is read at the indices 2 to 4, while the generated field has slots 0
    // to 2. Both are turned into the same bracketed text before they are compared.
    for (std::int32_t k = 2; k <= 4; ++k)
        interpreted +=
            (k > 2 ? ", " : "") +
            std::to_string(
                TO::Nths(option, {TO::FromInt(k)}).Item().Comp().Value().ItemAs<std::int32_t>());
    interpreted += "]";
    EXPECT_EQ(interpreted, "[2, 3, 4]");
    if (!CSharp::Testing::HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    // The element goes last, since its initiator takes the array's size and the loop's limits from
    // the range's bounds.
    std::vector<CompUnit*> units = RangeUnits(*d.IndexUnits()[0]);
    units.push_back(d.Element());
    const std::string field = "this.var" + N(*d.Element());
    const std::string source =
        Program(units, "\"[\" + string.Join(\", \", System.Array.ConvertAll(" + field +
                           ", x => x.ToString())) + \"]\"");
    EXPECT_EQ(RunCSharp(source), interpreted) << source;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

TEST_F(ArrayCodeTest, AGeneratedNestedComprehensionHoldsTheInterpretersValues) {
    // [ [j | j <- r] [2] | i <- 1 .. 3 ]: the outer item reads the inner
    // array at (i0, 2); the inner array is created as 3 rows of 2.
    CompUnit& r = Define("r", "1 .. 2");
    auto inner = CompileText("[j | j <- r]");
    auto item = CompTerm::New<SubscriptTerm>(inner, CompTermList{CompTerm::New<IntegerTerm>(2)});
    auto outer = CompTerm::New<ArrayTerm>(item, CompTermList{CompileText("1 .. 3")},
                                          ArrayTerm::TextNames{{"i"}}, std::nullopt);
    CompUnit& a = Define("a", outer);
    const auto& d = Descriptor(a);
    const auto option = Run(a);
    // Every outer element picks inner item 2 of 1 .. 2, so the value is 2 whatever k is.
    for (std::int32_t k = 1; k <= 3; ++k)
        EXPECT_EQ(TO::Nths(option, {TO::FromInt(k)}).Item().Comp().Value().ItemAs<std::int32_t>(),
                  2);
    if (!CSharp::Testing::HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    CompUnit& innerElement =
        *std::dynamic_pointer_cast<const E::ArrayExpr>(Target(*d.Element())->Expr())
             ->Descriptor()
             ->Element();
    std::vector<CompUnit*> units = RangeUnits(*d.IndexUnits()[0]);
    auto range = std::dynamic_pointer_cast<const E::RangeExpr>(Target(r)->Expr());
    ASSERT_NE(range, nullptr);
    // The range r is a unit defined apart from the outer one, so RangeUnits on the outer index
    // does not bring it in. Its bounds and itself are put in front, because the inner element's
    // initiator needs them.
    units.insert(units.begin(),
                 {range->Descriptor()->Start(), range->Descriptor()->Last(), Target(r)});
    // The inner element must be initialised before the outer one, whose loop reads this field. In
    // the other order the program would read an array that is still null.
    units.push_back(&innerElement);
    units.push_back(d.Element());
    const std::string field = "this.var" + N(*d.Element());
    const std::string inners = "this.var" + N(innerElement);
    // The two lengths show the shape of the jagged array: 3 rows for the outer range 1 .. 3 and 2
    // items in row 0 for the inner range 1 .. 2, printed as 3x2.
    const std::string source =
        Program(units, "\"[\" + string.Join(\", \", System.Array.ConvertAll(" + field +
                           ", x => x.ToString())) + \"] \" + " + inners + ".Length + \"x\" + " +
                           inners + "[0].Length");
    EXPECT_EQ(RunCSharp(source), "[2, 2, 2] 3x2") << source;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
