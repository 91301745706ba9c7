// Arrays, subscripts, vectors and ranges as terms: what the compiler builds,
// their texts, the combinators over comprehensions, the equality of ranges
// and the shape of literal vectors.
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "lang/exprs/CompExprs.h"
#include "lang/terms/ArrayTerms.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

// Builds a variable directly, without the compiler, for operands that need no source text.
CompTermPtr V(const char* name) {
    return CompTerm::New<VariableTerm>(Names::NamePathPtr(), name);
}

// The term must really be an array: the cast is static and checks nothing, and the expectation
// before it only records a mismatch without stopping the test.
std::shared_ptr<const ArrayTerm> AsArray(const CompTermPtr& t) {
    EXPECT_EQ(t->Kind(), TermKind::Array);
    return std::static_pointer_cast<const ArrayTerm>(t);
}

// Has the shape that Lift2 expects of its function. Operator code 0 prints as "+", as the texts
// below show.
CompTermPtr Plus(const CompTermPtr& a, const CompTermPtr& b) {
    return OperatorTerm::NumericDi(a, b, 0);
}

TEST(ArrayTermTest, TheCompilerBuildsTheArrayTerms) {
    // Brackets give two kinds of term: with a bar and binds they make an Array, without them a
    // VectorProto. In the same way a second argument turns RangeProperty into RangeProperty2.
    const std::pair<const char*, TermKind> cases[] = {
        {"[i * i | i <- 1 .. 3]", TermKind::Array}, {"a[1, 2]", TermKind::Subscript},
        {"[1, 2, 3]", TermKind::VectorProto},       {"1 .. n", TermKind::Range},
        {"length(a)", TermKind::RangeProperty},     {"high(a, 1)", TermKind::RangeProperty2},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CompileText(text)->Kind(), kind);
    }
    // The ranges are not printed.
    EXPECT_EQ(CompileText("[i * i | i <- 1 .. 3]")->ToString(), "[i -> (i * i)]");
    // The index names are printed in the order of their binds, separated by commas.
    EXPECT_EQ(CompileText("[i + j | i <- 1 .. 3, j <- 0 .. 1]")->ToString(), "[i, j -> (i + j)]");
    EXPECT_EQ(CompileText("a[1, i]")->ToString(), "a [1, i]");
    EXPECT_EQ(CompileText("[[1, 2], [3, 4]]")->ToString(), "((1, 2), (3, 4))");
    EXPECT_EQ(CompileText("1 .. 5")->ToString(), "1 .. 5");
    EXPECT_EQ(CompileText("low(1 .. 5)")->ToString(), "low (1 .. 5)");
    EXPECT_EQ(CompileText("length(a, 1)")->ToString(), "length (a, 1)");
    // The printed form drops the ranges, so they have to be checked through the term itself.
    auto array = AsArray(CompileText("[i | i <- 1 .. 3]"));
    ASSERT_EQ(array->Ranges().size(), 1u);
    EXPECT_EQ(array->Ranges()[0]->ToString(), "1 .. 3");
    // Property code 3 has no text, so printing it throws instead of giving a placeholder.
    EXPECT_THROW(CompTerm::New<RangePropertyTerm>(V("a"), 3)->ToString(),
                 Base::InvalidOperationException);
}

TEST(ArrayTermTest, RangesWrittenAlikeAreEqual) {
    const auto a = CompileText("1 .. n");
    const auto b = CompileText("1 .. n");
    // The two terms come from separate compilations, so equality here goes by content and not by
    // identity. Equal ranges must also share a hash code, or hashed lookups would miss them.
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(*CompileText("1 .. m")));
    EXPECT_FALSE(a->Equals(*CompileText("0 .. n")));
    // Comparison with a term of another kind gives false and does not throw.
    EXPECT_FALSE(a->Equals(*V("n")));
}

TEST(ArrayTermTest, CombinatorsWorkInsideTheComprehension) {
    auto a = AsArray(CompileText("[i * i | i <- 1 .. 3]"));
    // A scalar operand is subscripted with the array's own index variables.
    auto lifted = a->Lift2(Plus, V("x"));
    EXPECT_EQ(lifted->ToString(), "[i -> ((i * i) + x [i])]");
    // Map applies the function to the element expression and keeps the index names and the array
    // around it.
    EXPECT_EQ(
        a->Map([](const CompTermPtr& t) { return OperatorTerm::NumericMono(1, t); })->ToString(),
        "[i -> abs ((i * i))]");
    // Return replaces the element but leaves the new one as it is: "y" is not subscripted, unlike
    // "x" in Lift2 above.
    EXPECT_EQ(a->Return(V("y"))->ToString(), "[i -> y]");
    EXPECT_EQ(a->ToResultTerm()->ToString(), "[i -> result((i * i))]");
    // Separately written but equal ranges are the same subscript.
    auto same = CompileText("[i + 1 | i <- 1 .. 3]");
    EXPECT_EQ(a->Lift2(Plus, same)->ToString(), "[i -> ((i * i) + (i + 1))]");
    // Another name or another range is a mismatch.
    for (const char* other :
         {"[j | j <- 1 .. 3]", "[i | i <- 1 .. 4]", "[i | i <- 1 .. 3, j <- 1 .. 2]"}) {
        // The three texts differ from the array in one respect each: the index name, the upper
        // bound, and the number of dimensions.
        SCOPED_TRACE(other);
        try {
            a->Lift2(Plus, CompileText(other));
            ADD_FAILURE();
        } catch (const Exprs::InvalidTermException& e) {
            EXPECT_STREQ(e.what(), "The array subscript mismatch");
            // The exception carries the text of the array that Lift2 was called on, not of the
            // operand that failed to match.
            EXPECT_EQ(e.TermText(), "[i -> (i * i)]");
        }
    }
    // The uneven grouping shows in the printed text where each of the five operands ended up, so a
    // swapped pair would be noticed. The scalars b, d and e gain "[i]", while the matching array
    // gives its element, "(i + 1)".
    auto five = [](const CompTermPtr& p, const CompTermPtr& q, const CompTermPtr& r,
                   const CompTermPtr& s,
                   const CompTermPtr& t) { return Plus(Plus(Plus(p, q), Plus(r, s)), t); };
    EXPECT_EQ(a->Lift5(five, V("b"), same, V("d"), V("e"))->ToString(),
              "[i -> ((((i * i) + b [i]) + ((i + 1) + d [i])) + e [i])]");
    // A mismatch is found even when it comes fourth, after two scalars that fit.
    EXPECT_THROW(a->Lift5(five, V("b"), V("c"), CompileText("[j | j <- 1 .. 3]"), V("e")),
                 Exprs::InvalidTermException);
    // A scalar keeps the plain combinators.
    EXPECT_EQ(V("x")->Lift2(Plus, a)->ToString(), "(x + [i -> (i * i)])");
}

TEST(ArrayTermTest, NamesGivenAsPathsSubscriptByPath) {
    auto path = Names::NamePath::FromString("k");
    // The index names are given as paths, so the list of text names is left empty.
    auto a = CompTerm::New<ArrayTerm>(V("v"), CompTermList{CompileText("1 .. 2")}, std::nullopt,
                                      ArrayTerm::PathNames{{path}});
    EXPECT_EQ(a->ToString(), "[k -> v]");
    auto lifted = AsArray(a->Lift2(Plus, V("x")));
    // The lifted array keeps its names as paths, so it can be combined further with arrays named
    // in the same way.
    EXPECT_TRUE(lifted->Paths().has_value());
    EXPECT_EQ(lifted->ToString(), "[k -> (v + x [k])]");
    // A text name does not match a path name.
    auto byText = CompileText("[k | k <- 1 .. 2]");
    EXPECT_THROW(a->Lift2(Plus, byText), Exprs::InvalidTermException);
    // The lists are equal when they have the same length and equal entries at each position. A
    // null entry equals only another null, and terms built separately still match by content.
    EXPECT_TRUE(ArrayTerm::EqualArrays({}, {}));
    EXPECT_FALSE(ArrayTerm::EqualArrays({V("a")}, {}));
    EXPECT_TRUE(ArrayTerm::EqualArrays({nullptr, V("a")}, {nullptr, V("a")}));
    EXPECT_FALSE(ArrayTerm::EqualArrays({nullptr}, {V("a")}));
}

TEST(VectorTermTest, ProtoVectorsConvertBothWays) {
    auto proto = std::static_pointer_cast<const VectorProtoTerm>(CompileText("[[1, x], [3, 4]]"));
    // The conversion goes down through all levels, so the nested items become Vector terms as
    // well.
    auto plain = proto->ToVector(VectorProtoTerm::Mode::Plain);
    EXPECT_EQ(plain->ToString(), "((1, x), (3, 4))");
    EXPECT_EQ(plain->Items()[0]->Kind(), TermKind::Vector);
    // Initial mode wraps the innermost items only, not the nested vectors. The wrapper depends on
    // the direction: init towards a vector, const towards a proto vector.
    EXPECT_EQ(proto->ToVector(VectorProtoTerm::Mode::Initial)->ToString(),
              "((init (1), init (x)), (init (3), init (4)))");
    EXPECT_EQ(plain->ToProtoVector(VectorProtoTerm::Mode::Initial)->ToString(),
              "((const (1), const (x)), (const (3), const (4)))");
    EXPECT_EQ(plain->ToProtoVector(VectorProtoTerm::Mode::Plain)->ToString(), "((1, x), (3, 4))");
    // The value 2 lies outside the modes that the conversion accepts, and it is refused in both
    // directions.
    EXPECT_THROW(proto->ToVector(static_cast<VectorProtoTerm::Mode>(2)), Base::ArgumentException);
    EXPECT_THROW(plain->ToProtoVector(static_cast<VectorProtoTerm::Mode>(2)),
                 Base::ArgumentException);
    EXPECT_THROW(plain->GetEvaluator(), Base::NotSupportedException);
}

TEST(VectorTermTest, ShapeIsReadAlongTheFirstItems) {
    // Compiles a literal and converts it in Plain mode, as GetRange and GetItem are called on the
    // converted vector.
    auto vector = [](const char* text) {
        return std::static_pointer_cast<const VectorProtoTerm>(CompileText(text))
            ->ToVector(VectorProtoTerm::Mode::Plain);
    };
    using R = std::vector<std::int32_t>;
    EXPECT_EQ(vector("[[1, 2], [3, 4]]")->GetRange(), (R{2, 2}));
    EXPECT_EQ(vector("[[1, 2, 3], [4, 5, 6]]")->GetRange(), (R{2, 3}));
    EXPECT_EQ(vector("[5, 6, 7]")->GetRange(), (R{3}));
    // Rows of unequal length, or a scalar beside a vector, give an empty shape and no exception.
    EXPECT_EQ(vector("[[1, 2], [3]]")->GetRange(), R{});
    EXPECT_EQ(vector("[[1, 2], 3]")->GetRange(), R{});
    auto v = vector("[[1, 2], [3, 4]]");
    EXPECT_EQ(v->GetItem({1, 0})->ToString(), "3");
    EXPECT_EQ(v->GetItem({0, 1})->ToString(), "2");
    // The second argument is the position at which reading of the indices starts. The 9 is
    // skipped, and the remaining 1, 1 select the 4.
    EXPECT_EQ(v->GetItem({9, 1, 1}, 1)->ToString(), "4");
    // More indices than levels is an argument error, while an index past the end of a level is a
    // range error.
    EXPECT_THROW(v->GetItem({0, 0, 0}), Base::ArgumentException);
    EXPECT_THROW(v->GetItem({2, 0}), Base::IndexOutOfRangeException);
    auto empty = CompTerm::New<VectorTerm>(nullptr, CompTermList{});
    // With no first item there is nothing to read the shape from, so this throws, unlike the
    // uneven vectors above.
    EXPECT_THROW(empty->GetRange(), Base::InvalidOperationException);
    // Typing needs the unit the vector was resolved for.
    EXPECT_THROW(v->GetSignal(), Base::AssertionException);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
