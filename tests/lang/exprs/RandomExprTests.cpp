// The random laws: their texts in the four forms, the choice of form by the
// unit's space, the hidden units and counters, the expressions' texts,
// signals and initial forms, and the generated members and draws.
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/EntityExprs.h"
#include "lang/exprs/RandomExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/EntityTerms.h"
#include "lang/terms/RandomTerms.h"
#include "tests/lang/csharp/CSharpCompiler.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;

// Joins the printed statements with no separator: the printer itself ends a statement with "\r\n",
// as the expected texts below show.
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
std::string N(const CompUnit& unit) {
    return std::to_string(unit.Number());
}

// The unit among the inputs of `unit` whose own text (the part after the
// text of an enclosing transact space) starts with `prefix`.
CompUnit* InputStartingWith(CompUnit& unit, const std::string& prefix) {
    // Returns the first match in enumeration order, or null when no input matches, so callers
    // check the result before they use it.
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext()) {
        const std::string text = e->Current()->ToString();
        // The first test handles a unit directly under the root. The second handles one inside a
        // named space, whose text reads like "(advance-block-12).(generator-block-3)". A prefix
        // that ends its number with ")" keeps 5 from also matching 51.
        if (text.rfind(prefix, 0) == 0 || text.find(")." + prefix) != std::string::npos)
            return e->Current();
    }
    return nullptr;
}

// The printed code on one line: the printer continues long binary
// operations on new lines.
std::string Flat(std::string text) {
    // The search restarts from the beginning after each replacement. This ends because a pass
    // removes at least the two line-end characters.
    for (auto at = text.find(" \r\n"); at != std::string::npos; at = text.find(" \r\n")) {
        // Steps over the blank, "\r" and "\n"; the loop then also drops the indentation of the
        // continued line. For example "a + \r\n    b" becomes "a + b".
        auto end = at + 3;
        while (end < text.size() && text[end] == ' ') ++end;
        text.replace(at, end - at, " ");
    }
    return text;
}

const E::CompExpr& ExprOf(const CompUnit& u) {
    auto e = E::AsExpr(u.Expr());
    // Stops with an exception instead of dereferencing null. The result is a reference, so use it
    // while the unit still holds this expression.
    if (!e) throw Base::InvalidOperationException("no expression");
    return *e;
}

class RandomTest : public ModelFixture {
protected:
    // A transact space under the root and one nested below it.
    std::shared_ptr<C::TransactSpace> Transact(const std::string& name) {
        // The name given here becomes the leading part of the texts of units in the space, which
        // is why InputStartingWith also looks behind a ").".
        return std::make_shared<C::TransactSpace>(Root().shared_from_this(), name);
    }
    // Puts a compiled equation straight into a hidden unit of the given space, which is how the
    // tests reach laws that are not written at the root. The inputs can be searched as soon as
    // this returns. The unit's name is fixed, and the tests make a fresh space for each call.
    CompUnit& InSpace(C::CompSubSpace& space, const std::string& equation) {
        CompUnit& u = *space.HiddenUnits().Allocate("(value)");
        u.SetCounter(1);
        u.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText(equation)));
        return u;
    }
};

TEST(RandomTermTest, TextsAndClassNamesOfTheFourForms) {
    struct Case {
        const char* written;
        const char* text;
        const char* className;
    };
    // The blank before the parenthesis follows no single rule, so the texts are spelled out. Among
    // the value forms, random, normal, poisson and binomial have it, while randomInt, triangular,
    // exponential and erlang do not. The parameter forms have none, and the stream forms have none
    // but wrap each operand in const.
    const Case cases[] = {
        {"random(1, 2)", "random (1, 2)", "RandomTerm"},
        {"randomInt(1, 6)", "randomInt(1, 6)", "RandomIntTerm"},
        {"triangular(1, 2, 3)", "triangular(1, 2, 3)", "TriangularTerm"},
        {"normal(0, 1)", "normal (0, 1)", "NormalTerm"},
        {"exponential(2)", "exponential(2)", "ExponentialTerm"},
        {"erlang(2, 3)", "erlang(2, 3)", "ErlangTerm"},
        {"poisson(2)", "poisson (2)", "PoissonTerm"},
        {"binomial(0.5, 3)", "binomial (0.5, 3)", "BinomialTerm"},
        {"normalParam(0, 1)", "normalParam(0, 1)", "NormalParamTerm"},
        {"poissonParam(2)", "poissonParam(2)", "PoissonParamTerm"},
        {"Stream.randomInt(1, 5)", "Stream.randomInt(const (1), const (5))", "RandomIntStreamTerm"},
        {"Stream.poisson(2)", "Stream.poisson(const (2))", "PoissonStreamTerm"},
        {"Stream.triangular(1, 2, 3)", "Stream.triangular(const (1), const (2), const (3))",
         "TriangularStreamTerm"},
    };
    for (const auto& c : cases) {
        auto term = CompileText(c.written);
        EXPECT_EQ(term->ToString(), c.text) << c.written;
        // The cast succeeds only if the compiled text is itself a law term, not some term wrapped
        // around one.
        const auto* law = dynamic_cast<const RandomLawTerm*>(term.get());
        ASSERT_NE(law, nullptr) << c.written;
        EXPECT_EQ(law->ClassName(), c.className);
    }
    // The block forms never have the blank.
    auto I = [](std::int32_t v) { return CompTerm::New<IntegerTerm>(v); };
    EXPECT_EQ(RandomLawTerm::Make(RandomLaw::Normal, RandomForm::Block, {I(0), I(1)})->ToString(),
              "normal(0, 1)");
    EXPECT_EQ(RandomLawTerm::Make(RandomLaw::Random, RandomForm::Block, {I(0), I(1)})->ToString(),
              "random(0, 1)");
    // A seed prints last; a wrong count of operands is refused.
    EXPECT_EQ(RandomLawTerm::Make(RandomLaw::Poisson, RandomForm::Value, {I(2)}, I(7))->ToString(),
              "poisson (2, 7)");
    // Normal takes two operands and gets one here. Make itself throws, before a unit or a space is
    // involved.
    EXPECT_THROW(RandomLawTerm::Make(RandomLaw::Normal, RandomForm::Value, {I(0)}),
                 Base::ArgumentException);
    // The shortcut on CompTerm must print just as a compiled Stream.normal does, with const added
    // around operands that were passed without it.
    EXPECT_EQ(CompTerm::NormalStream(I(1), I(2))->ToString(),
              "Stream.normal(const (1), const (2))");
}

TEST_F(RandomTest, AnOrdinaryValueIsAnIterantAndItsInitialFormAFinite) {
    // The number is read before Define because defining the unit consumes it. Comparing with a
    // peeked number also keeps the test independent of how many iterants were numbered earlier.
    const std::int64_t iterant = IterantTerm::PeekNextNumber();
    CompUnit& x = Define("x", "normal(0, 1)");
    CompUnit* value = InputStartingWith(x, "(iterant-" + std::to_string(iterant) + ").(value)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DiscreteDouble().get()));
    EXPECT_FALSE(ExprOf(*value).HasInitialReTranslation());

    // The same law under init takes its number from the finite counter instead, so this peek too
    // must come before its Define.
    const std::int64_t finite = FiniteTerm::PeekNextNumber();
    CompUnit& y = Define("y", "init (normal(0, 1))");
    EXPECT_NE(InputStartingWith(y, "(finite-" + std::to_string(finite) + ").(value)"), nullptr);

    // The hidden unit and its twin print one number, the twin's.
    CompUnit* twin = value->Initial();
    ASSERT_NE(twin, value);
    // If the twin were unit 8 and the value unit 7, both texts would say "normal:8". ToLangTerm
    // drops the number again, so the term can be compared with what was written.
    EXPECT_EQ(value->Expr()->ToString(), "normal:" + N(*twin) + " (0, 1)");
    EXPECT_EQ(twin->Expr()->ToString(), "init (normal:" + N(*twin) + " (0, 1))");
    EXPECT_EQ(E::AsExpr(twin->Expr())->ToLangTerm()->ToString(), "init (normal (0, 1))");
    EXPECT_EQ(E::AsExpr(value->Expr())->ToLangTerm()->ToString(), "normal (0, 1)");
    // A raw expression has no number.
    EXPECT_EQ(E::RandomLawExpr::Make(RandomLaw::Normal, RandomForm::Value,
                                     {CompTerm::New<IntegerTerm>(0), CompTerm::New<IntegerTerm>(1)})
                  ->ToString(),
              "normal (0, 1)");
}

// Unlike the value form, which turns into an iterant at the root and a generator block in a
// transact space, the parameter form gives a param unit in both places.
TEST_F(RandomTest, ParametersMakeAParamUnitInEverySpace) {
    const std::int64_t n = ParamTerm::PeekNextNumber();
    CompUnit& x = Define("x", "normalParam(1, 2)");
    CompUnit* value = InputStartingWith(x, "(param-" + std::to_string(n) + ").(value)");
    ASSERT_NE(value, nullptr);
    // The level is checked on the initial twin, not on the hidden unit itself.
    EXPECT_EQ(value->Initial()->Level(), C::CompLevel::Parameter);
    // No unit number appears in a parameter's text, in contrast to the "normal:N" of an ordinary
    // value.
    EXPECT_EQ(value->Expr()->ToString(), "normalParam(1, 2)");

    auto transact = Transact("(advance-block-11)");
    CompUnit& inBlock = InSpace(*transact, "exponentialParam(3)");
    EXPECT_NE(InputStartingWith(inBlock, "(param-"), nullptr);
}

TEST_F(RandomTest, InATransactSpaceTheBlockFormSharesOneCounter) {
    auto transact = Transact("(advance-block-12)");
    // One peek serves the whole test: normal takes n, poisson takes n + 1, and the init form
    // further down takes n + 2. A new block law added in between would shift the later numbers.
    const std::int64_t n = GeneratorBlockTerm::PeekNextNumber();
    CompUnit& a = InSpace(*transact, "normal(0, 1) + poisson(3)");
    CompUnit* first = InputStartingWith(a, "(generator-block-" + std::to_string(n) + ")");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(InputStartingWith(a, "(generator-block-" + std::to_string(n + 1) + ")"), nullptr);
    EXPECT_EQ(first->Level(), C::CompLevel::Iterant);
    // The block form prints neither a unit number nor the blank.
    EXPECT_EQ(first->Expr()->ToString(), "normal(0, 1)");
    // Turned back into a term it is the value term, whose text has the blank.
    EXPECT_EQ(E::AsExpr(first->Expr())->ToLangTerm()->ToString(), "normal (0, 1)");
    EXPECT_FALSE(ExprOf(*first).HasInitialReTranslation());

    // The initial form also allocates from the counter, through the twin.
    auto transact2 = Transact("(advance-block-15)");
    CompUnit& b = InSpace(*transact2, "init (randomInt(1, 6))");
    CompUnit* third = InputStartingWith(b, "(generator-block-" + std::to_string(n + 2) + ")");
    ASSERT_NE(third, nullptr);
    // The unit found among the inputs does not hold the draw itself; its expression refers to
    // another unit.
    EXPECT_TRUE(third->Expr()->IsReferenceExpr());

    // Outside a transact space the block form is misuse.
    CompUnit& plain = Unit("plain");
    // The term and the finished expression refuse a plain unit differently: the term throws
    // InvalidOperationException, and the expression below throws AssertionException.
    EXPECT_THROW(RandomLawTerm::Make(RandomLaw::Normal, RandomForm::Block,
                                     {CompTerm::New<IntegerTerm>(0), CompTerm::New<IntegerTerm>(1)})
                     ->GetResolvent(plain),
                 Base::InvalidOperationException);
    EXPECT_THROW(ExprOf(*first).GetResolvent(plain), Base::AssertionException);
}

TEST_F(RandomTest, NestedBelowATransactSpaceEveryLawIsAnError) {
    auto transact = Transact("(advance-block-13)");
    // What matters is the depth: a unit directly in the transact space would get the block form,
    // but this space has the transact space as its parent.
    auto nested = std::make_shared<C::AppendantSpace>(transact, "(transact-barrier-13)");
    struct Case {
        const char* written;
        const char* law;
    };
    const Case cases[] = {{"random(0, 1)", "random"},
                          {"randomInt(1, 6)", "randomInt"},
                          {"triangular(0, 1, 2)", "triangular"},
                          {"normal(0, 1)", "normal"},
                          {"exponential(1)", "exponential"},
                          {"erlang(1, 2)", "erlang"},
                          {"poisson(1)", "poisson"},
                          {"binomial(0.5, 2)", "binomial"}};
    for (const auto& c : cases) {
        // The init form is built by hand around the same law, so that both ways of writing it are
        // resolved against one deep unit.
        auto term = CompTerm::New<InitTerm>(CompileText(c.written));
        CompUnit& deep = *nested->HiddenUnits().Allocate(std::string("(v-") + c.law + ")");
        // Misuse in a formula is reported as a result, not thrown: resolving returns an error term
        // that carries the message.
        auto resolved = CompileText(c.written)->GetResolvent(deep);
        // This must stay a fatal check, since the static_cast below is valid only for an error
        // message term.
        ASSERT_EQ(resolved->Kind(), TermKind::ErrorMessage) << c.written;
        EXPECT_EQ(static_cast<const ErrorMessageTerm&>(*resolved).Message(),
                  std::string("The ") + c.law +
                      " function can be used only on the top level of block computations");
        EXPECT_EQ(term->GetResolvent(deep)->Kind(), TermKind::ErrorMessage);
    }
}

TEST_F(RandomTest, StreamsCountPerLawAndStartEmpty) {
    // Streams have one counter for each law, while generator blocks share a single one. Two laws
    // are peeked so the test can show that creating a randomInt stream leaves the normal counter
    // alone.
    const std::int64_t ints = GeneratorStreamTerm::PeekNextNumber(RandomLaw::RandomInt);
    const std::int64_t normals = GeneratorStreamTerm::PeekNextNumber(RandomLaw::Normal);
    CompUnit& s = Define("s", "Stream.randomInt(1, 5)");
    CompUnit* value =
        InputStartingWith(s, "(random-int-stream-" + std::to_string(ints) + ").(value)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::GenericStream().get()));
    // Only the start of the text is compared. The operands appear as references to units under the
    // stream's own name, not as the literals 1 and 5.
    EXPECT_EQ(value->Expr()->ToString().rfind("Stream.randomInt((random-int-stream-", 0), 0u);
    // Another law's counter did not move.
    EXPECT_EQ(GeneratorStreamTerm::PeekNextNumber(RandomLaw::Normal), normals);

    // The initial twin is the empty stream, whatever the arguments.
    CompUnit* twin = value->Initial();
    EXPECT_EQ(twin->Expr()->ToString(), "Stream.empty");
    EXPECT_EQ(E::AsExpr(twin->Expr())->ToLangTerm()->ToString(), "Stream.empty");
    // An initial stream is numbered as an empty-stream event. The normal counter is compared once
    // more at the end to show that init (Stream.normal(1, 2)) never allocated a normal stream.
    const std::int64_t empties = EventTerm::PeekNextNumber(EventKind::EmptyStream);
    CompUnit& i = Define("i", "init (Stream.normal(1, 2))");
    EXPECT_NE(InputStartingWith(i, "(empty-stream-" + std::to_string(empties) + ").(value)"),
              nullptr);
    EXPECT_EQ(GeneratorStreamTerm::PeekNextNumber(RandomLaw::Normal), normals);
}

TEST_F(RandomTest, SignalsOfTheLaws) {
    // These laws draw whole numbers, yet their signal is still the discrete double, the same type
    // as for normal.
    for (const char* text : {"poisson(2)", "randomInt(1, 6)", "binomial(0.5, 3)"}) {
        CompUnit& u = Define(std::string("sig-") + text, text);
        EXPECT_TRUE(u.Signal().Type->Equals(T::CompType::DiscreteDouble().get())) << text;
    }
    // A string operand does not stop the definition. The hidden unit is still created and carries
    // the error signal, so the search below must succeed first.
    CompUnit& bad = Define("bad", "normal(\"a\", 1)");
    // The hidden unit is ill-typed (its reader is left unresolved).
    CompUnit* hidden = InputStartingWith(bad, "(iterant-");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->Signal().SameAs(C::CompSignal::Error()));
    CompUnit& badStream = Define("badStream", "Stream.exponential(\"a\")");
    hidden = InputStartingWith(badStream, "(exponential-stream-");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->Signal().SameAs(C::CompSignal::Error()));
}

// ---- generated code -----------------------------------------------------------------

class RandomCodeTest : public RandomTest {
protected:
    // The hidden value unit of a random value or parameter written alone.
    CompUnit& Hidden(const std::string& name, const std::string& equation, const char* prefix) {
        // Defines a visible unit with the equation and returns the hidden one behind it. The
        // prefix picks the form, for example "(iterant-" for a value or "(param-" for a parameter.
        CompUnit& u = Define(name, equation);
        CompUnit* h = InputStartingWith(u, prefix);
        // An exception is used because the fatal ASSERT macros of GoogleTest work only in
        // functions that return void.
        if (!h) throw Base::InvalidOperationException("no hidden unit");
        return *h;
    }
    // The value that phase 0 assigns to the unit's field.
    static std::string Draw(const CompUnit& u) {
        // Takes the right side of the single phase 0 statement, flattens it and writes an
        // assignment to the unit's own field around it. The left side is therefore composed here,
        // not read from the generated statement.
        CodeStatementList s;
        ExprOf(u).AddIteratorTo(s, 0, 0);
        // No statement, several statements or a missing right side gives a marker text, so the
        // caller's comparison fails readably instead of crashing.
        if (s.size() != 1 || !s[0]->Second()) return "<no draw>";
        return "this.var" + N(u) + " = " + Flat(CSharp::CSharpCodePrinter::Print(*s[0]->Second())) +
               ";\r\n";
    }
};

TEST_F(RandomCodeTest, ANormalValueDeclaresGeneratesAndDrawsInPhaseZero) {
    CompUnit& v = Hidden("x", "normal(0, 1)", "(iterant-");
    const std::string n = N(v);
    const auto& e = ExprOf(v);
    CodeTypeMemberList members;
    // The order counts: the generator field comes first and the double field for the drawn value
    // second.
    e.AddDeclaratorTo(members, 2);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Name(), "gen" + n);
    EXPECT_EQ(members[0]->TypeRef().BaseType(),
              "Corvanta.Lang.Simulations.Generators.NormalGenerator");
    EXPECT_EQ(members[1]->Name(), "var" + n);
    EXPECT_EQ(members[1]->TypeRef().BaseType(), "System.Double");
    CodeStatementList init;
    // The generator must be assigned before the value, because the second statement already calls
    // Next() on it.
    e.AddInitiatorTo(init, 2);
    EXPECT_EQ(Print(init),
              "this.gen" + n +
                  " = new Corvanta.Lang.Simulations.Generators.NormalGenerator(ctx);\r\n"
                  "this.var" +
                  n + " = this.gen" + n + ".Next();\r\n");
    EXPECT_EQ(Draw(v), "this.var" + n + " = this.gen" + n + ".Next();\r\n");
    // Later phases add nothing, so a step advances the generator once. A statement in phase 1 to 3
    // would consume extra random numbers and change the sequence.
    for (int phase = 1; phase < 4; ++phase) {
        CodeStatementList s;
        e.AddIteratorTo(s, 2, phase);
        EXPECT_TRUE(s.empty());
    }
    CodeStatementList c;
    EXPECT_THROW(e.AddCorrectorTo(c, 2), Base::NotSupportedException);

    // The evaluator reads the double field in every kind.
    auto ev = e.GetEvaluator();
    const auto& r = G::As<G::RandomEvaluator>(*ev);
    // Reading goes through the stored field and does not call Next(), so several readers in one
    // step see the same draw. An integer reader gets that field converted.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*r.EvaluateInteger()),
              "System.Convert.ToInt32(this.var" + n + ")");
    // The randomizer is the generator object, not the drawn value.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*r.EvaluateRandomizer()), "this.gen" + n);

    // With a twin, the unit continues the twin's generator and draw.
    CompUnit* twin = v.Initial();
    CodeStatementList again;
    // Both fields are copied. Sharing the twin's generator object continues its sequence, and
    // taking its value avoids a second first draw.
    e.AddInitiatorTo(again, 0);
    EXPECT_EQ(Print(again), "this.gen" + n + " = this.gen" + N(*twin) + ";\r\nthis.var" + n +
                                " = this.var" + N(*twin) + ";\r\n");
}

TEST_F(RandomCodeTest, UniformAndNormalScalingAndTheTrialCount) {
    struct Case {
        const char* equation;
        std::string draw;  // with G for this.genN
    };
    // Scaling is left out where it has no effect. random(2.5, 5.5) computes (5.5 - 2.5) * draw +
    // 2.5, so a draw of 0.5 gives 4. A lower bound or mean of 0 drops the addition, and random(0,
    // 1) is the bare draw. A constant trial count is rounded while generating, with halves going
    // to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const Case cases[] = {
        {"random(0, 1)", "G.Next()"},
        {"random(2.5, 5.5)", "(((5.5D - 2.5D) * G.Next()) + 2.5D)"},
        {"random(0, 5.5)", "(5.5D * G.Next())"},
        {"normal(0, 2.5)", "(2.5D * G.Next())"},
        {"normal(1.5, 2.5)", "((2.5D * G.Next()) + 1.5D)"},
        {"randomInt(1, 6)", "G.Next(1, 6)"},
        {"triangular(0.5, 1.5, 2.5)", "G.Next(0.5D, 1.5D, 2.5D)"},
        {"exponential(1.5)", "G.Next(1.5D)"},
        {"erlang(1.5, 3)", "G.Next(1.5D, 3)"},
        {"poisson(1.5)", "G.Next(1.5D)"},
        {"binomial(0.5, 2.5)", "G.Next(0.5D, 2)"},
        {"binomial(0.5, 3.5)", "G.Next(0.5D, 4)"},
        {"binomial(0.5, 10)", "G.Next(0.5D, 10)"},
    };
    int i = 0;
    for (const auto& c : cases) {
        CompUnit& v = Hidden("d" + std::to_string(i++), c.equation, "(iterant-");
        std::string expected = c.draw;
        const std::string g = "this.gen" + N(v);
        // Replaces the placeholder until no capital G is left. The inserted "this.genN" has only a
        // lowercase g, so the loop ends; an expected text must not use a capital G for anything
        // else.
        for (auto at = expected.find('G'); at != std::string::npos; at = expected.find('G'))
            expected.replace(at, 1, g);
        EXPECT_EQ(Draw(v), "this.var" + N(v) + " = " + expected + ";\r\n") << c.equation;
    }
    // Here the count comes from another unit and not from a literal, so it cannot be rounded while
    // generating. The rounding and the cast to int must appear in the generated code instead.
    Define("trials", "2.5");
    CompUnit& v = Hidden("dvar", "binomial(0.5, trials)", "(iterant-");
    EXPECT_NE(Draw(v).find("((int)(System.Math.Round("), std::string::npos) << Draw(v);
}

TEST_F(RandomCodeTest, AParameterDrawsOnceAndABlockOnlyKeepsItsGenerator) {
    CompUnit& p = Hidden("p", "normalParam(0, 1)", "(param-");
    const auto& pe = ExprOf(p);
    CodeTypeMemberList pm;
    pe.AddDeclaratorTo(pm, 0);
    EXPECT_EQ(pm.size(), 2u);
    // The parameter has the same two fields as a value, but neither the iterator phases tried here
    // nor the corrector adds a statement. What the initiator stored therefore stays for the whole
    // run.
    for (int phase = 0; phase < 2; ++phase) {
        CodeStatementList s;
        pe.AddIteratorTo(s, 1, phase);
        pe.AddCorrectorTo(s, 1);
        EXPECT_TRUE(s.empty());
    }

    auto transact = Transact("(advance-block-14)");
    CompUnit& reader = InSpace(*transact, "normal(0, 1)");
    CompUnit* block = InputStartingWith(reader, "(generator-block-");
    ASSERT_NE(block, nullptr);
    const auto& be = ExprOf(*block);
    CodeTypeMemberList bm;
    be.AddDeclaratorTo(bm, 0);
    // A block has no field for a value, only the generator, so there is also nothing for phase 0
    // to refresh.
    ASSERT_EQ(bm.size(), 1u);
    EXPECT_EQ(bm[0]->Name(), "gen" + N(*block));
    CodeStatementList it;
    be.AddIteratorTo(it, 0, 0);
    EXPECT_TRUE(it.empty());
    // Every read is a new draw, converted where the kind differs.
    auto ev = be.GetEvaluator();
    const auto& s = G::As<G::ScalarEvaluator>(*ev);
    const std::string g = "this.gen" + N(*block);
    // The read itself contains the Next() call. Two reads therefore print two calls and may see
    // different numbers, unlike the iterant, whose readers share one field.
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*s.EvaluateDouble()), g + ".Next()");
    EXPECT_EQ(CSharp::CSharpCodePrinter::Print(*s.EvaluateInteger()),
              "System.Convert.ToInt32(" + g + ".Next())");
    CodeStatementList c;
    // The block form refuses a corrector as the value form does; the parameter form accepts one
    // and adds nothing.
    EXPECT_THROW(be.AddCorrectorTo(c, 0), Base::NotSupportedException);
}

TEST_F(RandomCodeTest, StreamsAreBuiltInPlaceWithTheirOperandKinds) {
    struct Case {
        const char* equation;
        const char* code;
        std::size_t doubles;  // the integer literals read as doubles
    };
    // The same integer literals are read as the law requires: randomInt keeps both as integers,
    // random converts both, and erlang and binomial convert one, since their other operand is a
    // count.
    const Case cases[] = {
        {"Stream.randomInt(1, 5)", "Simulation.Zelmora.StreamExtraModule.RandomUniformIntMap(", 0},
        {"Stream.random(1, 5)", "Simulation.Zelmora.StreamExtraModule.RandomUniformMap(", 2},
        {"Stream.erlang(1, 5)", "Simulation.Zelmora.StreamExtraModule.RandomErlangMap(", 1},
        {"Stream.binomial(1, 5)", "Simulation.Zelmora.StreamExtraModule.RandomBinomialMap(", 1},
    };
    int i = 0;
    for (const auto& c : cases) {
        // The stream prefix differs from law to law, so a bare "(" is enough to find the hidden
        // unit.
        CompUnit& v = Hidden("st" + std::to_string(i++), c.equation, "(");
        const auto& e = ExprOf(v);
        CodeTypeMemberList m;
        CodeStatementList s;
        e.AddDeclaratorTo(m, 0);
        e.AddInitiatorTo(s, 0);
        e.AddIteratorTo(s, 0, 0);
        e.AddValidatorTo(s, 0);
        // A stream needs no field and no statement at all. Its whole code is the expression that
        // the evaluator returns where the stream is read.
        EXPECT_TRUE(m.empty() && s.empty());
        auto ev = e.GetEvaluator();
        const std::string code =
            CSharp::CSharpCodePrinter::Print(*G::As<G::StreamEvaluator>(*ev).EvaluateStream());
        EXPECT_EQ(code.rfind(c.code, 0), 0u) << code;
        std::size_t doubles = 0;
        // Counts the conversions in the printed call; each integer literal that is read as a
        // double contributes one. Starting at at + 1 moves the search past the match just counted.
        for (auto at = code.find("ToDouble"); at != std::string::npos;
             at = code.find("ToDouble", at + 1))
            ++doubles;
        EXPECT_EQ(doubles, c.doubles) << code;
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

// Stand-ins for the runtime types that the generated code names.
constexpr const char* runtimeStubs = R"(
namespace Corvanta.Lang.Simulations {
    public class Map<K, V> {}
    public class Unit {}
    public class RefCell<T> { public T Value; public RefCell(T v) { Value = v; } }
}
namespace Corvanta.Lang.Simulations.Generators {
    public class RandomGenerator { public RandomGenerator(object c) {} public double Next() { return 0; } }
    public class NormalGenerator { public NormalGenerator(object c) {} public double Next() { return 0; } }
    public class RandomIntegerGenerator { public RandomIntegerGenerator(object c) {} public int Next(int a, int b) { return a; } }
    public class TriangularGenerator { public TriangularGenerator(object c) {} public double Next(double a, double m, double b) { return m; } }
    public class ExponentialGenerator { public ExponentialGenerator(object c) {} public double Next(double m) { return m; } }
    public class ErlangGenerator { public ErlangGenerator(object c) {} public double Next(double b, int m) { return b; } }
    public class PoissonGenerator { public PoissonGenerator(object c) {} public int Next(double m) { return 0; } }
    public class BinomialGenerator { public BinomialGenerator(object c) {} public int Next(double p, int n) { return n; } }
}
namespace Simulation.Zelmora {
    public class Simulation<T> {}
    public static class SimulationModule {
        public static Simulation<U> MapDelegate<T, U>(System.Func<T, U> f, Simulation<T> m) { return null; }
    }
    public static class EventiveModule { public static Simulation<T> RunInStartTime<T>(Simulation<T> m) { return m; } }
}
namespace Simulation.Zelmora.Blocks {
    public class Facility<T> {}
    public class LinkChain<T> {}
    public class Queue {}
    public class MatchChain {}
    public static class FacilityModule { public static Simulation<Facility<T>> Create<T>() { return null; } }
    public static class LinkChainModule { public static Simulation<LinkChain<T>> CreateUsingSIRO<T>() { return null; } }
    public static class QueueModule { public static Simulation<Queue> Create() { return null; } }
    public static class MatchChainModule { public static Simulation<MatchChain> Create() { return null; } }
}
public class Run { public void AddAction(Simulation.Zelmora.Simulation<Corvanta.Lang.Simulations.Unit> a) {} }
)";

// Gathers the generated fragments into one class P and compiles it against the stubs above. This
// catches what the text comparisons cannot, such as an undeclared field or an operand of the wrong
// type. The code is compiled only, never run.
TEST_F(RandomCodeTest, GeneratedRandomAndEntityCodeIsAcceptedByACSharpCompiler) {
    using CSharp::Testing::CompilesAsCSharp;
    using CSharp::Testing::HaveCSharpCompiler;
    // Skipping ends the test here, so a machine without the compiler reports a skip and not a
    // failure.
    if (!HaveCSharpCompiler()) GTEST_SKIP() << "mcs is not installed";
    std::string fields, init, step;
    // Sorts one expression's code by destination: declarators become fields of P, initiators go to
    // Initialize, and phase 0 goes to Step.
    auto add = [&](const E::CompExpr& e) {
        CodeTypeMemberList members;
        e.AddDeclaratorTo(members, 0);
        for (const auto& m : members)
            fields += "    private " + CSharp::CSharpCodePrinter::PrintType(m->TypeRef()) + " " +
                      m->Name() + ";\n";
        CodeStatementList s, it;
        e.AddInitiatorTo(s, 0);
        e.AddIteratorTo(it, 0, 0);
        init += Print(s);
        step += Print(it);
    };
    int i = 0;
    for (const char* text :
         {"random(2.5, 5.5)", "normal(0, 1)", "randomInt(1, 6)", "triangular(0.5, 1.5, 2.5)",
          "exponential(2)", "erlang(1.5, 3)", "poisson(2)", "binomial(0.5, 2.5)"}) {
        // Only the hidden unit is added, not its twin, so its initiator has to build its own
        // generator. A reference to the twin's fields would not compile, because P does not
        // declare them.
        CompUnit& v = Hidden("c" + std::to_string(i++), text, "(iterant-");
        add(ExprOf(v));
    }
    auto transact = Transact("(advance-block-16)");
    CompUnit& reader = InSpace(*transact, "binomial(0.5, 4)");
    CompUnit* block = InputStartingWith(reader, "(generator-block-");
    ASSERT_NE(block, nullptr);
    add(ExprOf(*block));
    auto blockEvaluator = ExprOf(*block).GetEvaluator();
    // A block adds nothing to the step by itself, so a read is written by hand to get its draw
    // compiled. The binomial stub returns an int, which this line checks in a double context.
    step += "        double drawn = " +
            CSharp::CSharpCodePrinter::Print(
                *G::As<G::ScalarEvaluator>(*blockEvaluator).EvaluateDouble()) +
            ";\n";
    for (const char* text :
         {"Facility.create()", "Queue.create()", "MatchChain.create()", "LinkChain.createSIRO()"}) {
        CompUnit& u = Define(std::string("e-") + text, text);
        // The loop below leaves v at the last input. It is the initial twin of that unit whose
        // code is added, since the entity is created there.
        CompUnit* v = nullptr;
        auto en = u.Inputs().GetEnumerator();
        while (en->MoveNext()) v = en->Current();
        add(ExprOf(*v->Initial()));
    }
    // The parameter names are part of the contract: the generated initiators mention ctx by name,
    // as in "NormalGenerator(ctx)", so renaming it here would break the compilation.
    const std::string source = std::string(runtimeStubs) + "public class P {\n" + fields +
                               "    void Initialize(Run run, object ctx) {\n" + init +
                               "    }\n    void Step() {\n" + step + "    }\n}\n";
    std::string messages;
    EXPECT_TRUE(CompilesAsCSharp(source, messages)) << messages << source;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

// A number whose translation, when it runs, writes its name into a log.
class LoggedTerm final : public ComputationTerm {
public:
    // The Key argument is supplied by CompTerm::New; the test passes just a name and the shared
    // log.
    LoggedTerm(Key, std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // Returning itself here and from GetResolvent keeps this very term through compilation, so its
    // translation is the one that runs.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    // A numeric signal makes the term acceptable as an operand of a law.
    CompSignal GetSignal() const override {
        return CompSignal(T::CompType::DiscreteDouble(), C::CompDimension::Undefined());
    }
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        // The name is logged inside the simulation, when it runs, and not when the translation is
        // built. The log thus shows the order of execution. The lambda copies the name and the
        // shared pointer, so it does not depend on the term staying alive.
        return TranslationSim([name = name_, log = log_](const Simulation::Zelmora::Run&) {
            log->push_back(name);
            return Translations::TranslationOptionModule::FromDouble(1.0);
        });
    }
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

TEST_F(RandomTest, OperandTranslationsRunInOperandOrder) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto op = [&](const char* name) { return CompTerm::New<LoggedTerm>(name, log); };
    for (RandomForm form : {RandomForm::Value, RandomForm::Param}) {
        // Both forms write to the same log, so it is emptied first; otherwise the second pass
        // would see six names.
        log->clear();
        CompUnit& u = Unit(form == RandomForm::Value ? "ordered" : "orderedParam");
        u.SetRawExpr(E::CompExpr::New<E::TermExpr>(
            nullptr,
            RandomLawTerm::Make(RandomLaw::Triangular, form, {op("a"), op("m"), op("b")})));
        EXPECT_TRUE(Run(u).IsSomeTranslation());
        // Comparing the whole vector also proves that no operand runs twice: an extra "a" would
        // fail just like a wrong order.
        EXPECT_EQ(*log, (std::vector<std::string>{"a", "m", "b"}));
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
