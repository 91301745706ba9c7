// Terms as data and text: literal texts and equality, the shared terms, the
// builders, the vocabulary's class names and its refusal to resolve before
// its machinery exists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/EntityTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "lang/terms/RandomTerms.h"
#include "lang/terms/ReferenceTerms.h"
#include "lang/terms/ResourceStatTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

// Builds terms directly or by compiling a text, then checks what they print, how they compare and
// hash, and which questions they refuse to answer. Unresolved terms such as variables can be
// printed and compared, but throw when asked for a signal, a parameter, a translation or an
// evaluator. Literals answer at once, so the typing checks need no system and read the signal
// straight from the compiled text. The evaluator checks print generated C# and mostly compare it
// with a code expression built by hand and sent through the same printer, so they do not depend on
// the printer's spelling.
CompTermPtr I(std::int32_t v) {
    return CompTerm::New<IntegerTerm>(v);
}
CompTermPtr D(double v) {
    return CompTerm::New<DoubleTerm>(v);
}
// The path is null, so two such variables can differ by name alone.
CompTermPtr V(const char* name) {
    return CompTerm::New<VariableTerm>(Names::NamePathPtr(), name);
}

TEST(LiteralTermTest, Texts) {
    // Negative numbers carry their own parentheses, so they can stand inside a larger text. The
    // double 1.0 prints as 1, just as the integer does, so a text does not tell the two apart. A
    // string literal is escaped, while the quotes inside an error message are printed as they are.
    const std::pair<CompTermPtr, const char*> cases[] = {
        {I(-3), "(-3)"},
        {I(0), "0"},
        {D(-2.5), "(-2.5)"},
        {D(1.0), "1"},
        {D(0.1), "0.1"},
        {D(-std::numeric_limits<double>::infinity()), "(- infinity)"},
        {D(std::numeric_limits<double>::infinity()), "infinity"},
        {D(std::nan("")), "nan"},
        {CompTerm::New<StringTerm>("a\\\"b\t\r\n"), "\"a\\\\\\\"b\\t\\r\\n\""},
        {CompTerm::New<BooleanTerm>(true), "true"},
        {CompTerm::New<ErrorMessageTerm>("it \"fails\""), "errorMessage(\"it \"fails\"\")"},
    };
    for (const auto& [term, text] : cases) EXPECT_EQ(term->ToString(), text);
}

TEST(LiteralTermTest, EqualityAndHashes) {
    // Booleans and strings built separately are unequal even with the same value, unlike integers
    // and doubles, which compare by value.
    EXPECT_FALSE(CompTerm::New<BooleanTerm>(true)->Equals(*CompTerm::New<BooleanTerm>(true)));
    EXPECT_TRUE(I(3)->Equals(*I(3)));
    EXPECT_EQ(I(3)->GetHashCode(), I(3)->GetHashCode());
    // The kind of literal counts as well as the value.
    EXPECT_FALSE(I(3)->Equals(*D(3.0)));
    EXPECT_TRUE(D(0.0)->Equals(*D(-0.0)));
    // The two zeros differ in their sign bit, so a hash of the raw bits would give equal terms
    // different hashes.
    EXPECT_EQ(D(0.0)->GetHashCode(), D(-0.0)->GetHashCode());
    // Equality stays reflexive for NaN, so arrays and bounds holding NaN
    // compare equal to themselves.
    const auto nan = D(std::nan(""));
    EXPECT_TRUE(nan->Equals(*nan));
    EXPECT_TRUE(nan->Equals(*D(-std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(nan->GetHashCode(), D(-std::numeric_limits<double>::quiet_NaN())->GetHashCode());
    EXPECT_FALSE(CompTerm::New<StringTerm>("a")->Equals(*CompTerm::New<StringTerm>("a")));
}

TEST(LiteralTermTest, IsNumberAndParameters) {
    EXPECT_TRUE(I(1)->IsNumber(1));
    EXPECT_TRUE(D(1.0)->IsNumber(1));
    // The value is compared without rounding, and integer and double literals both match. A
    // boolean is not taken for 1, and an unresolved variable answers false instead of throwing.
    EXPECT_FALSE(D(1.5)->IsNumber(1));
    EXPECT_FALSE(CompTerm::New<BooleanTerm>(true)->IsNumber(1));
    EXPECT_FALSE(V("x")->IsNumber(1));
    EXPECT_EQ(I(4)->GetParameter(), C::CompParameter::FromInt(4));
    EXPECT_EQ(D(2.5)->GetParameter(), C::CompParameter::FromDouble(2.5));
    // A string literal has no parameter and says so with an empty optional. The unresolved terms
    // below throw instead.
    EXPECT_FALSE(CompTerm::New<StringTerm>("s")->GetParameter().has_value());
    EXPECT_TRUE(C::Types::CompType::IsDiscrete(I(4)->GetSignal().Type.get()));
    EXPECT_TRUE(C::Types::CompType::IsBoolean(CompTerm::True()->GetSignal().Type.get()));
}

TEST(NameTermTest, EqualityByNameAndPathIdentity) {
    EXPECT_TRUE(V("x")->Equals(*V("x")));
    EXPECT_EQ(V("x")->GetHashCode(), V("x")->GetHashCode());
    EXPECT_FALSE(V("x")->Equals(*V("y")));
    auto p1 = Names::NamePath::FromString("a.b");
    auto p2 = Names::NamePath::FromString("a.b");
    // Paths compare by object, not by text: p1 and p2 both read a.b, yet their variables differ
    // until they share one path object.
    EXPECT_FALSE(CompTerm::New<VariableTerm>(p1, "")->Equals(*CompTerm::New<VariableTerm>(p2, "")));
    EXPECT_TRUE(CompTerm::New<VariableTerm>(p1, "")->Equals(*CompTerm::New<VariableTerm>(p1, "")));
    EXPECT_EQ(CompTerm::New<VariableTerm>(p1, "")->ToString(), "a.b");
}

TEST(PrecompiledTermTest, ValueOperationsFail) {
    const CompTermPtr terms[] = {V("x"), CompTerm::TimeTerm(), CompTerm::New<InitTerm>(I(1)),
                                 CompTerm::New<ConstantTerm>(I(1)), CompTerm::StartTime()};
    PlainTranslationMap map;
    for (const auto& t : terms) {
        // The trace names the term in a failure, since all terms run through the same three
        // checks.
        SCOPED_TRACE(t->ToString());
        EXPECT_THROW(t->GetSignal(), Base::InvalidOperationException);
        EXPECT_THROW(t->GetParameter(), Base::InvalidOperationException);
        EXPECT_THROW(t->GetTranslation(map), Base::InvalidOperationException);
    }
}

TEST(TermTest, ResultTermsAndBuilders) {
    EXPECT_EQ(V("x")->ToResultTerm()->ToString(), "result(x)");
    EXPECT_EQ(CompTerm::New<InitTerm>(V("x"))->ToString(), "init (x)");
    // The half step makes the switch insensitive to rounding of the time. With dt 1 and t0 3, time
    // 2 gives 2.5 > 3, which is false, and time 3 gives 3.5 > 3, which is true.
    EXPECT_EQ(CompTerm::Step(V("h"), V("t0"))->ToString(),
              "discrete (inline if ((time + (dt / 2)) > t0) then h else 0)");
    // The constant product 2 * pi is not folded, so the text shows the tree as it was built.
    EXPECT_EQ(CompTerm::SinWave(V("a"), V("p"))->ToString(),
              "(a * sin ((((2 * 3.141592653589793) * time) / p)))");
    EXPECT_EQ(CompTerm::SelectBlock(V("c"), V("b1"), V("b2"))->ToString(),
              "Block.select (if c then transactBarrier(b1) else transactBarrier(b2))");
    // The relative distance of x from its smoothed value, per unit of a, is extrapolated over h.
    // With x 110, a smoothed value of 100, a 5 and h 10 this is 110 * (1 + 0.1 / 5 * 10) = 132.
    EXPECT_EQ(CompTerm::Forecast(V("x"), V("a"), V("h"))->ToString(),
              "(x * (1 + ((((x / smoothN (x, a, 1, init (x))) - 1) / a) * h)))");
    auto inits = CompTerm::Init({V("a"), V("b")});
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[1]->ToString(), "init (b)");
    // An order of 0 is refused with an assertion.
    EXPECT_THROW(CompTerm::New<DelayNTerm>(V("x"), V("t"), V("i"), 0), Base::AssertionException);
}

TEST(TermTest, VocabularyClassNamesAndRefusal) {
    // The class name is put together from the law and the form: Normal, Param, then Term.
    const auto normal = RandomLawTerm::Make(RandomLaw::Normal, RandomForm::Param, {I(1), I(2)});
    EXPECT_EQ(static_cast<const RandomLawTerm&>(*normal).ClassName(), "NormalParamTerm");
    EXPECT_EQ(CompTerm::New<ResourceStatBlockTerm>(
                  ResourceStatistic::Of(Syntacsis::SyntacticNameCode::FacilityCount), V("f"))
                  ->ClassName(),
              "FacilityCountBlockTerm");
    EXPECT_EQ(CompTerm::New<ReferenceValueBlockTerm>(true, V("r"))->ToString(), "init(ref(r))");
    EXPECT_THROW(CreateEntityTerm::Make(EntityKind::LinkChain, 4)->ToString(),
                 Base::InvalidOperationException);
    // With a limit of 3 the four points print as the first two, an ellipsis and the last one.
    EXPECT_EQ(TableTerm::ToString({1, 2, 3, 4}, {5, 6, 7, 8}, 3),
              "table ((1, 5), (2, 6), ..., (4, 8))");
    // A random value prints its seed last, and only when present.
    EXPECT_EQ(
        RandomLawTerm::Make(RandomLaw::Random, RandomForm::Value, {I(1), I(2)}, I(7))->ToString(),
        "random (1, 2, 7)");
    EXPECT_EQ(RandomLawTerm::Make(RandomLaw::Random, RandomForm::Value, {I(1), I(2)})->ToString(),
              "random (1, 2)");

    // CompileText has no system in which to look up f, yet the call compiles and prints as a
    // construction.
    EXPECT_EQ(CompileText("f(1)")->ToString(), "(new f(1))");
}

TEST(OperatorTermTest, TypesByReduction) {
    namespace T = C::Types;
    auto type = [](const char* text) { return CompileText(text)->GetSignal().Type; };
    EXPECT_TRUE(type("1 + 2")->Equals(T::CompType::DiscreteInteger().get()));
    EXPECT_TRUE(type("1 + 2.5")->Equals(T::CompType::DiscreteDouble().get()));
    // A division is typed as a double even where the quotient is whole.
    EXPECT_TRUE(type("4 / 2")->Equals(T::CompType::DiscreteDouble().get()));
    EXPECT_TRUE(type("1 < 2")->Equals(T::CompType::DiscreteBoolean().get()));
    EXPECT_TRUE(type("int(2.5)")->Equals(T::CompType::DiscreteInteger().get()));
    EXPECT_TRUE(type("if true then 1 else 2")->Equals(T::CompType::DiscreteInteger().get()));
    // A type mismatch is reported as the error type of the signal, not as an exception, so callers
    // have to check for it.
    EXPECT_TRUE(type("1 + \"s\"")->Equals(T::InstructionType::Error().get()));
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

std::string DoubleCode(double v) {
    auto e = CompTerm::New<DoubleTerm>(v)->GetEvaluator();
    return CSharp::CSharpCodePrinter::Print(
        *Generators::As<Generators::ScalarEvaluator>(*e).EvaluateDouble());
}

TEST(LiteralTermTest, Evaluators) {
    using Generators::As;
    using Generators::ScalarEvaluator;
    auto print = [](const Generators::CodeExpressionPtr& e) {
        return CSharp::CSharpCodePrinter::Print(*e);
    };
    // A whole number is a cast of the double literal, others plain literals
    // or the fields of the special values.
    EXPECT_EQ(DoubleCode(3.0),
              print(CSharp::CodeExpression::Cast(CSharp::CodeTypeReference::Double(),
                                                 CSharp::CodeExpression::Double(3.0))));
    EXPECT_EQ(DoubleCode(2.5), print(CSharp::CodeExpression::Double(2.5)));
    // 4e10 is whole too, but lies beyond the 32-bit integer range and is expected without the cast
    // that 3.0 gets.
    EXPECT_EQ(DoubleCode(4e10), print(CSharp::CodeExpression::Double(4e10)));
    // For the special values a fragment of the name is enough, which leaves their qualification
    // open.
    EXPECT_NE(DoubleCode(std::nan("")).find("NaN"), std::string::npos);
    EXPECT_NE(DoubleCode(-std::numeric_limits<double>::infinity()).find("NegativeInfinity"),
              std::string::npos);
    auto i = CompTerm::New<IntegerTerm>(4)->GetEvaluator({});
    EXPECT_EQ(print(As<ScalarEvaluator>(*i).EvaluateInteger()),
              print(CSharp::CodeExpression::Int(4)));
    // Read as a double, an integer literal is converted in the generated code and not rewritten as
    // a double literal.
    EXPECT_NE(print(As<ScalarEvaluator>(*i).EvaluateDouble()).find("ToDouble"), std::string::npos);
    auto s = CompTerm::New<StringTerm>("a")->GetEvaluator();
    // Asking an evaluator for a kind it does not have throws, so no null check is needed after As.
    EXPECT_THROW(As<ScalarEvaluator>(*s), Base::InvalidOperationException);
    EXPECT_EQ(print(As<Generators::StringEvaluator>(*s).EvaluateString()),
              print(CSharp::CodeExpression::String("a")));
    EXPECT_THROW(CompTerm::New<ErrorMessageTerm>("m")->GetEvaluator(),
                 Base::InvalidOperationException);
    // A bare variable compiles, but has no code until it is resolved.
    EXPECT_THROW(CompileText("x")->GetEvaluator(), Base::InvalidOperationException);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
