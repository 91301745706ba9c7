// Arrays, vectors and ranges resolved into units: the hidden spaces and
// units they build, their types, their translations for the interpreter,
// and references into and out of index spaces.
#include <gtest/gtest.h>

#include <algorithm>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/ArrayExprs.h"
#include "lang/terms/ArrayTerms.h"
#include "lang/terms/CoreTerms.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace T = C::Types;
namespace TO = Translations::TranslationOptionModule;
using Translations::TranslationOption;

// Compares whole strings, so a hidden unit must be given with its full path. The order of the
// inputs does not matter here.
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

std::string Num(std::int64_t n) {
    return std::to_string(n);
}

// The int constant of an option.
std::int32_t IntOf(const TranslationOption& o) {
    // ASSERT_* needs a function returning void, so these checks are EXPECT_* and the unpacking
    // below still runs after one has failed.
    EXPECT_TRUE(o.IsSomeTranslation());
    EXPECT_TRUE(o.Item().IsIntTranslation());
    return o.Item().Comp().Value().ItemAs<std::int32_t>();
}

// The element of an array option at the indices.
TranslationOption At(const TranslationOption& array, std::initializer_list<std::int32_t> indices) {
    std::vector<TranslationOption> is;
    // One call to Nths subscripts all the dimensions together: {2, 1} is row 2, column 1 of a
    // two-dimensional array. An array whose elements are arrays of their own comprehension is read
    // with nested calls of At instead.
    for (std::int32_t i : indices) is.push_back(TO::FromInt(i));
    return TO::Nths(array, is);
}

// Defining an array, vector or range leaves the named unit as a mere reader of a hidden unit that
// holds the real expression. The helpers here take that step from the reader to the hidden unit,
// so the tests can look at both sides.
class ArrayExprTest : public ModelFixture {
protected:
    // The pointer is borrowed from the unit's signal and owns nothing, so use it at once and do
    // not keep it over a redefinition of the unit.
    static const T::CompType* TypeOf(const CompUnit& u) { return u.Signal().Type.get(); }
    // The construct is ill-typed: the reader's own type is Error, or the
    // unit it reads is Error (and the reader cannot be placed).
    static bool IsError(const CompUnit& u) {
        // Compares the type pointers themselves, not with Equals, so it relies on Error() handing
        // out one shared instance.
        if (u.Signal().Type == T::InstructionType::Error()) return true;
        // A signal that is no instruction already carries an ordinary type, so the answer is false
        // without a look at the target.
        if (!u.Signal().IsInstruction()) return false;
        auto e = E::AsExpr(u.Expr());
        auto read = e ? std::dynamic_pointer_cast<const UnitReadTerm>(e->ToLangTerm()) : nullptr;
        // An instruction signal alone is not an error: with no unit read behind it, or with a
        // target of another type, the result is false.
        return read && read->Target()->Signal().Type == T::InstructionType::Error();
    }
    // Null when the type is not an array, which is why callers assert on it before they read the
    // item or the index.
    static const T::ArrayType* ArrayOf(const CompUnit& u) {
        return dynamic_cast<const T::ArrayType*>(TypeOf(u));
    }
    // The unit a reader reads through the reference term of its expression.
    static CompUnit* Target(const CompUnit& reader) {
        auto e = E::AsExpr(reader.Expr());
        EXPECT_TRUE(e != nullptr);
        auto t = std::dynamic_pointer_cast<const UnitReadTerm>(e->ToLangTerm());
        EXPECT_TRUE(t != nullptr);
        // Null when the term of the expression is something other than a unit read.
        return t ? t->Target() : nullptr;
    }
    // Null when the hidden unit holds another kind of expression, such as a vector literal. The
    // argument must be a reader, not the result unit itself.
    static std::shared_ptr<const E::ArrayExpr> ArrayExprOf(const CompUnit& reader) {
        CompUnit* result = Target(reader);
        return std::dynamic_pointer_cast<const E::ArrayExpr>(result->Expr());
    }
};

// ---- ranges -------------------------------------------------------------------------

TEST_F(ArrayExprTest, ARangeMakesItsThreeUnits) {
    // The counter has to be peeked before Define, because defining the range takes the number. If
    // the peek gives 7, the hidden space is "(range-7)".
    const std::int64_t n = E::RangeDescriptor::PeekNextNumber();
    CompUnit& r = Define("r", "1 .. 10");
    const std::string space = "(range-" + Num(n) + ")";
    // The reader has exactly one input, the result. The two bounds are inputs of the result and
    // not of the reader.
    EXPECT_EQ(Inputs(r), std::vector<std::string>{space + ".(result)"});
    CompUnit* result = Target(r);
    ASSERT_NE(result, nullptr);
    const auto inputs = Inputs(*result);
    EXPECT_TRUE(Has(inputs, space + ".(start)"));
    EXPECT_TRUE(Has(inputs, space + ".(last)"));
    EXPECT_TRUE(T::CompType::IsRange(TypeOf(r)));
    EXPECT_TRUE(T::CompType::IsDiscrete(TypeOf(r)));
    // The hidden expression has a placeholder text of its own; the readable form comes from the
    // term it converts back to.
    EXPECT_EQ(result->Expr()->ToString(), "(.. the range accumulator ..)");
    EXPECT_EQ(E::AsExpr(result->Expr())->ToLangTerm()->ToString(), "1 .. 10");
    // The interpreter's range: 1 to 10.
    const auto option = Run(r);
    EXPECT_EQ(IntOf(TO::Low(option)), 1);
    EXPECT_EQ(IntOf(TO::High(option)), 10);
    // Both bounds belong to the range, so the length is 10 - 1 + 1 = 10.
    EXPECT_EQ(IntOf(TO::Length(option)), 10);
}

TEST_F(ArrayExprTest, RangeBoundsMustBeIntegers) {
    EXPECT_TRUE(IsError(Define("a", "1 .. 2.5")));
    // A boolean bound is accepted where a fractional one is not.
    EXPECT_TRUE(IsError(Define("b", "true .. 3")) == false);
    // int (time) is an integer that changes during the run. The range over it is still a range,
    // but it loses the discrete type that constant bounds give.
    Define("n", "int (time)");
    CompUnit& c = Define("c", "1 .. n");
    EXPECT_TRUE(T::CompType::IsRange(TypeOf(c)));
    EXPECT_FALSE(T::CompType::IsDiscrete(TypeOf(c)));
}

TEST_F(ArrayExprTest, RangePropertiesReadTheBounds) {
    CompUnit& length = Define("length", "length (1 .. 5)");
    // The length is discrete because it is taken from initial values, and 1 .. 5 gives 5 - 1 + 1 =
    // 5.
    EXPECT_TRUE(TypeOf(length)->Equals(T::CompType::DiscreteInteger().get()));
    EXPECT_EQ(IntOf(Run(length)), 5);
    EXPECT_EQ(IntOf(Run(Define("low", "low (3 .. 5)"))), 3);
    EXPECT_EQ(IntOf(Run(Define("high", "high (3 .. 5)"))), 5);
    Define("r", "2 .. 4");
    // The second argument is a dimension counted from 0. A range has the one dimension 0, so 0
    // reads the last bound, 4, and 1 is an error.
    EXPECT_EQ(IntOf(Run(Define("h0", "high (r, 0)"))), 4);
    EXPECT_TRUE(IsError(Define("h1", "high (r, 1)")));
    // A plain integer has no bounds to read.
    EXPECT_TRUE(IsError(Define("h2", "length (7)")));
    // The bounds come from the initial form of the argument.
    const auto* property = dynamic_cast<const E::TermExpr*>(length.Expr().get());
    ASSERT_NE(property, nullptr);
    const auto term = std::dynamic_pointer_cast<const RangePropertyTerm>(property->Term());
    ASSERT_NE(term, nullptr);
    const auto argument = std::dynamic_pointer_cast<const UnitReadTerm>(term->Argument());
    ASSERT_NE(argument, nullptr);
    // A unit that is its own initial form is an initial twin. This shows that the property reads
    // the twin of the range and not the range as it stands.
    EXPECT_EQ(argument->Target()->InitialOrNull(), argument->Target());
}

TEST_F(ArrayExprTest, TwoReadersOfOneRangeShareItsIdentity) {
    Define("r", "1 .. 3");
    CompUnit& a = Define("a", "[i | i <- r]");
    CompUnit& b = Define("b", "[j | j <- r]");
    // Gives the index type of the first index variable, or null when that unit has another type.
    // The range held by this type is the identity compared below.
    auto index = [&](const CompUnit& u) {
        return dynamic_cast<const T::IndexType*>(
            TypeOf(*ArrayExprOf(u)->Descriptor()->IndexUnits()[0]));
    };
    ASSERT_NE(index(a), nullptr);
    ASSERT_NE(index(b), nullptr);
    EXPECT_EQ(index(a)->Range(), index(b)->Range());
    CompUnit& c = Define("c", "[k | k <- 1 .. 3]");
    ASSERT_NE(index(c), nullptr);
    // Ranges r and 1 .. 3 have equal bounds and still differ, so identity comes from the range
    // unit and not from its values.
    EXPECT_NE(index(a)->Range(), index(c)->Range());
    // One range unit for two index variables is refused, by the compiler
    // where it can show the place; two ranges written alike are not the
    // same range.
    EXPECT_EQ(ErrorOf("[i + j | i <- r, j <- r]").message,
              "The range r is used for two dimensions of the array");
    // An alias of the range is the same range, and the array says so.
    Define("s", "r");
    // An alias of an alias: t leads to r through s, so a check that followed one step only would
    // miss it.
    Define("t", "s");
    // The message names the ranges as they were written, in the order of the dimensions, and not
    // by the unit they both lead to.
    const std::pair<const char*, const char*> aliases[] = {
        {"[i + j | i <- r, j <- s]",
         "The ranges r and s are one range, used for two dimensions of the array"},
        {"[i + j | i <- t, j <- r]",
         "The ranges t and r are one range, used for two dimensions of the array"},
    };
    for (const auto& [text, error] : aliases) {
        CompUnit& twice = Define("twice", text);
        // Here the definition itself goes through and the unit carries the error, so the text is
        // read from the error term of its expression below.
        EXPECT_TRUE(IsError(twice)) << text;
        const auto* expr = dynamic_cast<const E::TermExpr*>(twice.Expr().get());
        ASSERT_NE(expr, nullptr) << text;
        const auto message = std::dynamic_pointer_cast<const ErrorMessageTerm>(expr->Term());
        ASSERT_NE(message, nullptr) << text;
        EXPECT_EQ(message->Message(), error);
    }
    // Each written range makes its own range unit, so equal bounds on two dimensions are accepted
    // and give a 3 by 3 array.
    CompUnit& square = Define("square", "[i + j | i <- 1 .. 3, j <- 1 .. 3]");
    ASSERT_NE(ArrayOf(square), nullptr);
    EXPECT_EQ(ArrayOf(square)->Index()->Rank(), 2);
}

// ---- comprehensions -------------------------------------------------------------------

TEST_F(ArrayExprTest, AComprehensionBuildsItsSpacesAndUnits) {
    // Peeked before the definition for the same reason as with ranges, but from the counter of
    // arrays, which is separate.
    const std::int64_t n = E::ArrayDescriptor::PeekNextNumber();
    CompUnit& a = Define("a", "[i | i <- 1 .. 3]");
    const std::string high = "(array-" + Num(n) + ")";
    EXPECT_EQ(Inputs(a), std::vector<std::string>{high + ".(result)"});
    const auto expr = ArrayExprOf(a);
    ASSERT_NE(expr, nullptr);
    const auto& d = *expr->Descriptor();
    // Fatal, because the next line reads the first index unit.
    ASSERT_EQ(d.IndexUnits().size(), 1u);
    CompUnit& i = *d.IndexUnits()[0];
    EXPECT_EQ(i.ToString(), high + ".(index).i");
    EXPECT_EQ(i.Level(), C::CompLevel::Constant);
    EXPECT_TRUE(i.Space()->IsIndexSpace());
    // The element lies several spaces below the index space, while the index variable i sits
    // directly in it. The path is compared whole, so a change in the nesting shows here.
    EXPECT_EQ(d.Element()->ToString(), high + ".(index).(proxy).(value).(element)");
    EXPECT_EQ(d.Result()->ToString(), high + ".(result)");
    // The result reads the element, and it is also the parent of the index variable. The result
    // thus ties together the units that the array needs.
    EXPECT_TRUE(Has(Inputs(*d.Result()), d.Element()->ToString()));
    EXPECT_EQ(i.Parent(), d.Result());
    // The element unit reads the index variable and lives in the indexed
    // space; the index units and the result do not.
    EXPECT_TRUE(Has(Inputs(*d.Element()), i.ToString()));
    // The index on the space is what later lets a reference from outside be refused, so it must be
    // on the element's space and absent from those of i and the result.
    EXPECT_NE(d.Element()->Space()->Index(), nullptr);
    EXPECT_EQ(i.Space()->Index(), nullptr);
    EXPECT_EQ(d.Result()->Space()->Index(), nullptr);
    EXPECT_EQ(d.Index()->Rank(), 1);
    EXPECT_EQ(d.Index()->ArrayUnit(), d.Result());
    EXPECT_EQ(d.Index()->Units().Count(), 1);
    // The type: an array of discrete integers over the element's index.
    const auto* type = ArrayOf(a);
    ASSERT_NE(type, nullptr);
    // The item is the index variable itself: a discrete integer.
    EXPECT_TRUE(T::CompType::IsInteger(type->Item().get()));
    EXPECT_TRUE(T::CompType::IsDiscrete(type->Item().get()));
    EXPECT_EQ(type->Index().get(), d.Index());
    EXPECT_EQ(expr->ToString(), "(.. the array accumulator ..)");
    // The text before the arrow is the encoded name of the bound variable and the text after it is
    // the element's body. The body is i itself here, so the same unit appears on both sides in two
    // spellings.
    EXPECT_EQ(expr->ToLangTerm()->ToString(),
              "[" + C::SubstituteSpace::EncodeName(i) + " -> " + i.ToString() + "]");
    const std::string text = E::AsExpr(i.Expr())->ToString();
    // The prefix is 25 characters long and the suffix 4. The number of the array lies between them
    // and is left out of the comparison.
    EXPECT_EQ(text.substr(0, 25), "(... index no. 0: (array-");
    EXPECT_EQ(text.substr(text.size() - 4), "...)");
    // An index variable cannot be written back as a term of the language, so asking for one throws
    // instead of giving some substitute text.
    EXPECT_THROW(E::AsExpr(i.Expr())->ToLangTerm(), Base::NotSupportedException);
}

TEST_F(ArrayExprTest, AComprehensionTranslatesElementByElement) {
    CompUnit& a = Define("a", "[i * i | i <- 1 .. 3]");
    const auto option = Run(a);
    ASSERT_TRUE(option.IsSomeTranslation());
    EXPECT_EQ(IntOf(TO::Low(option)), 1);
    EXPECT_EQ(IntOf(TO::Length(option)), 3);
    EXPECT_EQ(IntOf(At(option, {1})), 1);
    EXPECT_EQ(IntOf(At(option, {2})), 4);
    EXPECT_EQ(IntOf(At(option, {3})), 9);
    // Subscripts are the values of the ranges, not offsets. {2, 1} means i = 2 and j = 1, so 10 *
    // 2 + 1 = 21. Dimension 1 is the range 0 .. 2, with length 3.
    CompUnit& b = Define("b", "[10 * i + j | i <- 1 .. 2, j <- 0 .. 2]");
    const auto two = Run(b);
    EXPECT_EQ(IntOf(At(two, {2, 1})), 21);
    EXPECT_EQ(IntOf(TO::LengthByDim(two, 1)), 3);
    // Subscripts and bounds of a comprehension.
    Define("x", "[i | i <- 2 .. 4]");
    // x starts at 2, so x[3] is its second item, 3. With a[2] = 2 * 2 = 4 the sum is 7.
    EXPECT_EQ(IntOf(Run(Define("s", "x[3] + a[2]"))), 7);
    EXPECT_EQ(IntOf(Run(Define("lo", "low (x)"))), 2);
    EXPECT_EQ(IntOf(Run(Define("hi", "high (x)"))), 4);
    EXPECT_EQ(IntOf(Run(Define("len", "length (x)"))), 3);
    // The initial twin of the result unit takes the result's translation.
    CompUnit* result = Target(a);
    EXPECT_FALSE(E::AsExpr(result->Expr())->HasInitialReTranslation());
    // The twin is run as a unit in its own right and must give the same element, 3 * 3 = 9.
    EXPECT_EQ(IntOf(At(Run(*result->Initial()), {3})), 9);
    // A map that cannot bind units refuses arrays.
    class NoArrays final : public TranslationLookup {
    public:
        // Passes itself on, so units read on the way are looked up through this same map, which
        // adds no way of binding an index variable to a value.
        TranslationSim Find(CompUnit& unit) const override {
            return E::GetUnitTranslation(unit, *this);
        }
    } none;
    EXPECT_THROW(E::GetUnitTranslation(*result, none), Base::NotSupportedException);
}

TEST_F(ArrayExprTest, InitialFormsBuildTheirUnitsForInitialValues) {
    Define("x", "3");
    // With x = 3 the elements are 3, 6 and 9. The init around the array asks for initial values of
    // both the index and x.
    CompUnit& a = Define("a", "init ([i * x | i <- 1 .. 3])");
    const auto expr = ArrayExprOf(a);
    ASSERT_NE(expr, nullptr);
    auto& d = *expr->Descriptor();
    EXPECT_TRUE(d.IsInitial());
    // The descriptor stands for the twins of the units it allocated.
    EXPECT_EQ(d.Result()->InitialOrNull(), d.Result());
    EXPECT_EQ(d.Element()->InitialOrNull(), d.Element());
    EXPECT_EQ(d.IndexUnits()[0]->InitialOrNull(), d.IndexUnits()[0]);
    // Taking the initial form of an initial descriptor gives the same object, so repeated calls do
    // not build a chain of twins.
    EXPECT_EQ(d.Initial().get(), &d);
    EXPECT_EQ(expr->ToLangTerm()->ToString().substr(0, 7), "init ([");
    EXPECT_NE(expr->ToLangTerm()->ToString().find("-> const ("), std::string::npos);
    const auto option = Run(a);
    EXPECT_EQ(IntOf(At(option, {1})), 3);
    EXPECT_EQ(IntOf(At(option, {3})), 9);
    // The twin descriptor of a plain one holds the twins themselves.
    CompUnit& b = Define("b", "[i | i <- 1 .. 2]");
    const auto plain = ArrayExprOf(b)->Descriptor();
    const auto twin = plain->Initial();
    // The second call returns the descriptor made by the first, so the twin units are not held by
    // two competing descriptors.
    EXPECT_EQ(plain->Initial(), twin);
    EXPECT_TRUE(twin->IsInitial());
    // The twin points back to the descriptor it was made from, which ties it to the plain one.
    EXPECT_EQ(twin->Owner(), plain.get());
    EXPECT_EQ(twin->Result(), plain->Result()->InitialOrNull());
    EXPECT_EQ(twin->IndexUnits()[0], plain->IndexUnits()[0]->InitialOrNull());
    // Initial vectors and ranges.
    CompUnit& v = Define("v", "init ([x, 2])");
    CompUnit* value = Target(v);
    // Each item is wrapped in const on its own, and x is read through its twin, not through the
    // plain unit.
    EXPECT_EQ(E::AsExpr(value->InitialOrNull()->Expr())->ToLangTerm()->ToString(),
              "init ((const (" + Unit("x").InitialOrNull()->ToString() + "), const (2)))");
    EXPECT_EQ(IntOf(At(Run(v), {0})), 3);
    CompUnit& r = Define("r", "init (2 .. x)");
    EXPECT_TRUE(T::CompType::IsRange(TypeOf(r)));
    EXPECT_EQ(IntOf(TO::High(Run(r))), 3);
    // The 13 characters are exactly the expected prefix. What follows depends on how the first
    // bound is written out.
    EXPECT_EQ(E::AsExpr(Target(r)->Expr())->ToLangTerm()->ToString().substr(0, 13),
              "init (const (");
}

TEST_F(ArrayExprTest, SubscriptsAreTypedByTheArrayAndTheIndices) {
    // Constant indices over constant items give a discrete type. The varying subscript n below
    // makes the result a plain double, though the items are the same.
    CompUnit& a = Define("a", "[i * 0.5 | i <- 1 .. 3]");
    EXPECT_TRUE(T::CompType::IsArray(TypeOf(a)));
    EXPECT_TRUE(TypeOf(Define("d", "a[2]"))->Equals(T::CompType::DiscreteDouble().get()));
    Define("n", "int (time)");
    EXPECT_TRUE(TypeOf(Define("c", "a[n]"))->Equals(T::CompType::Double().get()));
    // The number of subscripts must equal the rank, the subscripts must be integers, and the thing
    // subscripted must be an array. Each of the three error cases breaks one of these rules.
    EXPECT_TRUE(IsError(Define("e1", "a[1, 2]")));
    EXPECT_TRUE(IsError(Define("e2", "a[1.5]")));
    Define("s", "3");
    EXPECT_TRUE(IsError(Define("e3", "s[1]")));
    // The bounds of a two-dimensional array need a dimension.
    Define("m", "[i + j | i <- 1 .. 3, j <- 5 .. 6]");
    // With rank 2 it is unclear which bound is meant. Dimension 1 is 5 .. 6, so its high is 6, and
    // dimension 2 lies past the last one.
    EXPECT_TRUE(IsError(Define("h", "high (m)")));
    EXPECT_EQ(IntOf(Run(Define("h1", "high (m, 1)"))), 6);
    EXPECT_TRUE(IsError(Define("h2", "high (m, 2)")));
    // The total count in generated code; the interpreter measures one
    // dimension only.
    EXPECT_TRUE(TypeOf(Define("len", "length (m)"))->Equals(T::CompType::DiscreteInteger().get()));
    // The type check accepts the expression, so the refusal comes when it is run.
    EXPECT_EQ(Message([&] { Run(Unit("len")); }), "Multi-dimensional array.");
}

TEST_F(ArrayExprTest, AnIndexOverATimeVaryingRangeIsAnError) {
    Define("n", "int (time)");
    CompUnit& a = Define("a", "[i | i <- 1 .. n]");
    // The index variable must be computed at the initialisation; the array
    // over it gets no type.
    CompUnit* i = ArrayExprOf(a)->Descriptor()->IndexUnits()[0];
    // The range 1 .. n follows the time, so its last bound is not fixed at the start and the index
    // variable ends up with the error type.
    EXPECT_EQ(i->Signal().Type, T::InstructionType::Error());
    EXPECT_TRUE(a.Signal().IsInstruction());
}

// ---- vectors --------------------------------------------------------------------------

TEST_F(ArrayExprTest, AVectorMovesIntoAHiddenUnit) {
    // Vectors count their hidden spaces separately from comprehensions and ranges.
    const std::int64_t n = VectorProtoTerm::PeekNextNumber();
    CompUnit& v = Define("v", "[[1, 2], [3, 4]]");
    const std::string unit = "(vect-" + Num(n) + ").(value)";
    EXPECT_EQ(Inputs(v), std::vector<std::string>{unit});
    CompUnit* value = Target(v);
    ASSERT_NE(value, nullptr);
    // The nested literal is held by one unit with both levels in it; the rows do not get hidden
    // units of their own.
    EXPECT_EQ(value->Expr()->ToString(), "((1, 2), (3, 4))");
    const auto* type = ArrayOf(v);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->Item()->Equals(T::CompType::DiscreteInteger().get()));
    const auto* index = dynamic_cast<const Generators::AbstractIndex*>(type->Index().get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Rank(), 2);
    // The type describes a nested literal as one array of rank 2. Two items in each dimension give
    // the inclusive bounds 0 and 1, printed as generated code.
    for (std::int32_t d = 0; d < 2; ++d) {
        EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*index->EvaluateSubStart(d)), "0");
        EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*index->EvaluateSubLast(d)), "1");
    }
    EXPECT_EQ(E::AsExpr(value->Expr())->ToLangTerm()->Kind(), TermKind::VectorProto);
    // Translated as an array of arrays from index 0.
    const auto option = Run(v);
    // Row 1, item 0 of ((1, 2), (3, 4)) is 3. A single subscript, as on the next line, gives the
    // row as an array.
    EXPECT_EQ(IntOf(At(option, {1, 0})), 3);
    EXPECT_EQ(IntOf(TO::Low(At(option, {1}))), 0);
}

TEST_F(ArrayExprTest, VectorItemTypesAreReduced) {
    struct Case {
        const char* text;
        T::CompTypePtr item;  // null: the type is Error
    };
    // Items are brought to one common type: a boolean beside an integer gives integers, an integer
    // beside a double gives doubles, and one varying item makes the type non-discrete. Rows of
    // different lengths, a number beside a string, and a number beside a row have no common type.
    const Case cases[] = {
        {"[[1, 2], [3]]", nullptr},
        {"[1, 2.5]", T::CompType::DiscreteDouble()},
        {"[true, false]", T::CompType::DiscreteBoolean()},
        {"[true, 2]", T::CompType::DiscreteInteger()},
        {"[time, 1]", T::CompType::Double()},
        {"[1, \"s\"]", nullptr},
        {"[1, [2, 3]]", nullptr},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh name per case, v0, v1 and so on, so that no case redefines the unit of an
        // earlier one.
        CompUnit& v = Define("v" + std::to_string(k++), c.text);
        if (!c.item) {
            EXPECT_TRUE(IsError(v));
            continue;
        }
        ASSERT_NE(ArrayOf(v), nullptr);
        EXPECT_TRUE(ArrayOf(v)->Item()->Equals(c.item.get()));
    }
}

TEST_F(ArrayExprTest, ALiteralOfABooleanAndAnIntegerIsAnIntegerArray) {
    // The type says integers, and so does the interpreter: [1, 2].
    CompUnit& v = Define("v", "[true, 2]");
    const auto option = Run(v);
    const auto first = At(option, {0});
    // The interpreter converts the item as well as typing it: true is stored as the integer 1.
    EXPECT_EQ(IntOf(first), 1);
    EXPECT_EQ(IntOf(At(option, {1})), 2);
    // (5, 6, 7) is indexed from 0.
    const auto seven = Run(Define("w", "[5, 6, 7]"));
    EXPECT_EQ(IntOf(At(seven, {0})), 5);
    EXPECT_EQ(IntOf(TO::Low(seven)), 0);
    EXPECT_EQ(IntOf(Run(Define("hi", "high ([5, 6, 7])"))), 2);
}

// ---- instances and substitution --------------------------------------------------------

TEST_F(ArrayExprTest, ReferencesIntoAndOutOfAnArray) {
    // From an element to a unit of the enclosing space: accepted.
    Define("x", "4");
    CompUnit& a = Define("a", "[i + x | i <- 1 .. 2]");
    const auto& d = *ArrayExprOf(a)->Descriptor();
    EXPECT_TRUE(Has(Inputs(*d.Element()), "x"));
    // The outer unit is read for each element: 2 + 4 = 6.
    EXPECT_EQ(IntOf(At(Run(a), {2})), 6);
    // From outside the array to its element: refused.
    CompUnit& y = Unit("y");
    // SetRawExpr hands over a finished expression in place of an equation's text. The same illegal
    // read is tried as an instance term, as an instance expression and as a reference term, and
    // the last of these has a message of its own.
    EXPECT_EQ(Message([&] {
                  y.SetRawExpr(E::CompExpr::New<E::TermExpr>(
                      nullptr, CompTerm::New<InstanceTerm>(d.Element())));
              }),
              "The instance index is invalid");
    EXPECT_EQ(
        Message([&] { y.SetRawExpr(E::CompExpr::New<E::InstanceExpr>(d.Element(), nullptr)); }),
        "The instance index is invalid");
    EXPECT_EQ(Message([&] {
                  y.SetRawExpr(E::CompExpr::New<E::TermExpr>(
                      nullptr, CompTerm::New<ReferenceTerm>(d.Element())));
              }),
              "The reference index is invalid");
    // An index variable is a substitute; one of a nested array cannot be
    // read from outside the outer array.
    CompUnit& b = Define("b", "[[i + j | j <- 1 .. 2] | i <- 1 .. 3]");
    const auto& outer = *ArrayExprOf(b)->Descriptor();
    // The element of the outer array is itself a reader of the inner array's result, so
    // ArrayExprOf can be applied to it to go one level down.
    EXPECT_EQ(E::AsExpr(outer.Element()->Expr())->ToLangTerm()->Kind(), TermKind::Reference);
    const auto inner = ArrayExprOf(*outer.Element());
    ASSERT_NE(inner, nullptr);
    CompUnit* j = inner->Descriptor()->IndexUnits()[0];
    EXPECT_EQ(Message([&] {
                  // The guard covers the resolving of the term and ends with the lambda, also when
                  // the call throws.
                  C::CompUnit::EditGuard edit(y);
                  CompTerm::New<SubstituteTerm>(j)->GetResolvent(y);
              }),
              "The substitute index is invalid");
    // Outer subscript first: i = 3, then j = 2, which gives 5.
    EXPECT_EQ(IntOf(At(At(Run(b), {3}), {2})), 5);
}

TEST_F(ArrayExprTest, SubstitutesAcrossDomainsAreFoundByTheirEncodedName) {
    CompUnit& a = Define("a", "[i | i <- 1 .. 2]");
    CompUnit* i = ArrayExprOf(a)->Descriptor()->IndexUnits()[0];
    C::CompDomain sub(system, &system.RootDomain());
    CompUnit& reader = *sub.Space().Units().Allocate("r");
    // Stays in force to the end of the test, because the terms below are all resolved into this
    // one reader.
    C::CompUnit::EditGuard edit(reader);
    // In the other domain the encoded name finds an ordinary unit, not an
    // index variable.
    EXPECT_EQ(Message([&] { CompTerm::New<SubstituteTerm>(i)->GetResolvent(reader); }),
              "The substitute term can be converted to itself only!");
    // The unit found under the encoded name is in the other domain's space even though the
    // resolution was refused.
    EXPECT_NE(sub.Space().Units().Item(C::SubstituteSpace::EncodeName(*i)), nullptr);
    // An instance in another domain is read through its counterpart, made
    // once.
    CompUnit& x = Define("x", "3");
    auto first = std::dynamic_pointer_cast<const InstanceTerm>(
        CompTerm::New<InstanceTerm>(&x)->GetResolvent(reader));
    auto second = std::dynamic_pointer_cast<const InstanceTerm>(
        CompTerm::New<InstanceTerm>(&x)->GetResolvent(reader));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Target(), &x);
    // Resolving the same instance twice must lead to one counterpart; a second one would split the
    // readers of x between two units.
    EXPECT_EQ(first->Target(), second->Target());
    EXPECT_EQ(first->Target()->Domain(), &sub);
    // Counterparts are made between domains of one system. A unit of a separate system has none
    // and is refused.
    C::CompSystem other(std::make_shared<E::ExprFactory>());
    CompUnit& foreign = *other.RootDomain().Space().Units().Allocate("f");
    EXPECT_EQ(Message([&] { CompTerm::New<InstanceTerm>(&foreign)->GetResolvent(reader); }),
              "The system of equations must be the same");
}

TEST_F(ArrayExprTest, AnInstanceExpressionReadsItsTarget) {
    CompUnit& x = Define("x", "3");
    CompUnit& y = Unit("y");
    y.SetRawExpr(E::CompExpr::New<E::InstanceExpr>(&x, nullptr));
    EXPECT_EQ(y.Expr()->ToString(), "instance (x)");
    EXPECT_TRUE(Has(Inputs(y), "x"));
    EXPECT_EQ(IntOf(Run(y)), 3);
    EXPECT_EQ(E::AsExpr(y.Expr())->ToLangTerm()->Kind(), TermKind::Instance);
    // The initial form keeps the instance and moves its target to the twin of x.
    EXPECT_EQ(y.Initial()->Expr()->ToString(), "instance (" + x.Initial()->ToString() + ")");
    // With an inner expression, the initial form is the inner expression's.
    Define("z", "5");
    CompUnit& w = Unit("w");
    auto inner = E::CompExpr::New<E::TermExpr>(nullptr, CompileText("z"));
    // The target x is 3 and the inner expression z is 5, so the value 5 below shows which of the
    // two the initial form follows.
    w.SetRawExpr(E::CompExpr::New<E::InstanceExpr>(&x, inner));
    EXPECT_EQ(w.Expr()->ToString(), "instance (x, z)");
    EXPECT_EQ(w.Initial()->Expr()->ToString(), "const (z)");
    EXPECT_EQ(IntOf(Run(*w.Initial())), 5);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
