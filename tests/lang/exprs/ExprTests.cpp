// Resolution of terms into the expressions of their units: hidden units,
// input links, initial twins, results, time and run values, transact spaces,
// the translations that come out, and a failed resolution.
#include <gtest/gtest.h>

#include <algorithm>

#include "basis/base/Errors.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace TO = Translations::TranslationOptionModule;

// Compares whole names, so "x" does not match a longer name that contains it.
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

class ExprTest : public ModelFixture {};

TEST_F(ExprTest, AnEquationCompilesResolvesAndTranslates) {
    CompUnit& x = Define("x", "3");
    CompUnit& y = Define("y", "x + 2");
    ASSERT_TRUE(y.Expr());
    EXPECT_EQ(y.Expr()->ToString(), "(x + 2)");
    EXPECT_TRUE(Has(Inputs(y), "x"));
    EXPECT_TRUE(C::Types::CompType::IsInteger(y.Signal().Type.get()));
    // A plain number also becomes the unit's parameter, here the integer 3.
    EXPECT_EQ(x.Parameter(), C::CompParameter::FromInt(3));

    const auto option = Run(y);
    ASSERT_TRUE(option.IsSomeTranslation());
    const auto& t = option.Item();
    // The asserts go before each step of unwrapping, so a result of another shape stops the test.
    // Both operands are constants, and 3 + 2 comes out as the constant 5, not as an expression.
    ASSERT_TRUE(t.IsIntTranslation());
    ASSERT_TRUE(t.Comp().IsConstTranslation());
    EXPECT_EQ(t.Comp().Value().ItemAs<std::int32_t>(), 5);
}

TEST_F(ExprTest, ConstantsMakeOneHiddenUnitEach) {
    Define("a", "1");
    // The number must be read before the constants are resolved: they take n and n + 1. Names are
    // worked out from it because the counter need not start at a known value.
    const std::int64_t n = ConstantTerm::PeekNextNumber();
    CompUnit& z = Unit("z");
    auto first = CompTerm::New<ConstantTerm>(CompileText("a"));
    // A second term over the same text gets a hidden unit of its own; equal content is not shared.
    auto second = CompTerm::New<ConstantTerm>(CompileText("a"));
    z.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, OperatorTerm::NumericDi(first, second, 0)));
    const auto inputs = Inputs(z);
    EXPECT_TRUE(Has(inputs, "(const-" + std::to_string(n) + ").(value)")) << inputs.size();
    EXPECT_TRUE(Has(inputs, "(const-" + std::to_string(n + 1) + ").(value)"));
    // The unit a is read by the hidden units, so z has no direct link to it.
    EXPECT_FALSE(Has(inputs, "a"));
    EXPECT_EQ(Run(z).Item().Comp().Value().ItemAs<std::int32_t>(), 2);
}

TEST_F(ExprTest, InitialValuesReadTheTwin) {
    CompUnit& x = Define("x", "3");
    CompUnit& y = Define("y", "init (x)");
    const auto inputs = Inputs(y);
    ASSERT_NE(x.InitialOrNull(), nullptr);
    // The link goes to the twin alone, so y does not depend on x itself.
    EXPECT_TRUE(Has(inputs, x.InitialOrNull()->ToString()));
    EXPECT_FALSE(Has(inputs, "x"));
    EXPECT_EQ(x.InitialOrNull()->Expr()->ToString(), "const (3)");
    EXPECT_EQ(Run(y).Item().Comp().Value().ItemAs<std::int32_t>(), 3);
}

TEST_F(ExprTest, ResultOfAResultMakesTwoSpaces) {
    Define("x", "1.5");
    const std::int64_t n = ResultTerm::PeekNextNumber();
    CompUnit& y = Define("y", CompileText("x")->ToResultTerm()->ToResultTerm());
    // Each of the two nested results takes one number, so the counter moves from n to n + 2. The
    // value 1.5 passes through both unchanged.
    EXPECT_EQ(ResultTerm::PeekNextNumber(), n + 2);
    EXPECT_TRUE(Has(Inputs(y), "(result-" + std::to_string(n) + ").(value)"));
    EXPECT_EQ(Run(y).Item().Comp().Value().ItemAs<double>(), 1.5);
}

TEST_F(ExprTest, BuiltInUnitsAndTime) {
    CompUnit& y = Define("y", "time");
    EXPECT_TRUE(Has(Inputs(y), "time"));
    EXPECT_EQ(y.Expr()->ToString(), "time");
    EXPECT_TRUE(Run(y).Item() == Translations::TimeTranslations::Time());
    CompUnit& s = Define("s", "starttime + dt");
    // The start time is 0, as the last test shows, so the sum is the step 0.02; adding zero is
    // exact, which allows an exact comparison.
    EXPECT_EQ(Run(s).Item().Comp().Value().ItemAs<double>(), 0.02);
    EXPECT_TRUE(Has(Inputs(s), "starttime"));
}

TEST_F(ExprTest, RunIndexMakesAHiddenUnitPerUse) {
    // Read before y is defined, because resolving runIndex uses up this number.
    const std::int64_t n = RunIndexTerm::PeekNextNumber();
    CompUnit& y = Define("y", "runIndex");
    EXPECT_TRUE(Has(Inputs(y), "(run-index-" + std::to_string(n) + ").(value)"));
    EXPECT_TRUE(Run(y) == TO::RunIndex());
}

TEST_F(ExprTest, AUnitWithoutExpressionCannotBeTranslated) {
    CompUnit& x = Unit("x");
    EXPECT_EQ(Message([&] { E::GetUnitTranslation(x, map); }), "Unit x has no expression.");
    // Through a reader, when the run asks for it.
    CompUnit& y = Define("y", "x + 1");
    EXPECT_EQ(Message([&] { Run(y); }), "Unit x has no expression.");
}

TEST_F(ExprTest, TimeInsideBlocks) {
    auto transact =
        std::make_shared<C::TransactSpace>(Root().shared_from_this(), "(advance-block-1)");
    CompUnit& inBlock = *transact->HiddenUnits().Allocate("(value)");
    inBlock.SetCounter(1);
    inBlock.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("time")));
    // Inside a transact space the same text resolves to another kind of term than the plain time,
    // yet its translation is still the time.
    EXPECT_EQ(E::AsExpr(inBlock.Expr())->ToLangTerm()->Kind(), TermKind::TimeBlock);
    EXPECT_TRUE(Run(inBlock) == TO::Time());

    // This space has the transact space as its parent, so its unit lies one level deeper. There
    // the time resolves to an error term instead of throwing at once.
    auto nested = std::make_shared<C::AppendantSpace>(transact, "(transact-barrier-1)");
    CompUnit& deep = *nested->HiddenUnits().Allocate("(value)");
    deep.SetCounter(1);
    deep.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("time")));
    auto term = E::AsExpr(deep.Expr())->ToLangTerm();
    // Must stop the test on a mismatch, because the static_cast below relies on the kind.
    ASSERT_EQ(term->Kind(), TermKind::ErrorMessage);
    EXPECT_EQ(static_cast<const ErrorMessageTerm&>(*term).Message(),
              "The time variable cannot be nested within block computation");
    EXPECT_TRUE(deep.Signal().SameAs(C::CompSignal::Error()));
    // The translation fails with the term's own message.
    try {
        Run(deep);
        ADD_FAILURE();
    } catch (const Translations::TranslationException& e) {
        EXPECT_STREQ(e.what(), "The time variable cannot be nested within block computation");
    }
}

TEST_F(ExprTest, TransactAttributesResolveInTheBlocksSpace) {
    auto transact =
        std::make_shared<C::TransactSpace>(Root().shared_from_this(), "(advance-block-2)");
    CompUnit& delay = *transact->HiddenUnits().Allocate("(value)");
    delay.SetCounter(1);
    delay.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("transact.d + 1")));
    CompUnit* attribute = nullptr;
    auto e = delay.Inputs().GetEnumerator();
    // The attribute has become a unit of its own among the inputs and is found by name; Current
    // may be read only after MoveNext has returned true.
    while (e->MoveNext())
        if (e->Current()->Name() == "transact.d") attribute = e->Current();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->Expr()->ToString(), "transact.d");
    EXPECT_TRUE(attribute->Signal().Type->Equals(C::Types::CompType::Double().get()));
    // The attribute's value depends on the transact, so it comes out as an expression and not as a
    // constant.
    EXPECT_TRUE(Run(*attribute).Item().Comp().IsExpressionTranslation());
}

TEST_F(ExprTest, AFailedResolutionLeavesTheUnitWithoutExpression) {
    // A second system with its own root domain, so that the unit f cannot be linked to units of
    // the fixture's system.
    C::CompSystem other(std::make_shared<E::ExprFactory>());
    CompUnit& foreign = *other.RootDomain().Space().Units().Allocate("f");
    CompUnit& x = Define("x", "1");
    CompUnit& y = Define("y", "x");
    // The unit must hold a valid expression first; otherwise the null below would not show that
    // the failed change removed it.
    ASSERT_TRUE(y.Expr());
    auto bad = CompTerm::New<ReferenceTerm>(&foreign);
    EXPECT_EQ(Message([&] { y.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, bad)); }),
              "The system of equations must be the same");
    EXPECT_EQ(y.Expr(), nullptr);
    // The link is cut on both sides: y has lost its input, and x no longer counts y as a reader.
    EXPECT_EQ(y.InputCount(), 0);
    EXPECT_EQ(x.OutputCount(), 0);
    // The graph goes on: the unit can be defined again.
    y.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("x * 4")));
    // With x at 1, x * 4 gives 4, which shows that the failure left no lasting mark on y or on its
    // link to x.
    EXPECT_EQ(Run(y).Item().Comp().Value().ItemAs<std::int32_t>(), 4);
}

TEST_F(ExprTest, AConstantLevelUnitResolvesToAConstantExpression) {
    CompUnit& x = Define("x", "2 + 3");
    CompUnit* twin = x.Initial();
    ASSERT_TRUE(twin->Expr());
    // The text keeps the whole sum inside the constant; the value 5 appears only when the twin is
    // run.
    EXPECT_EQ(twin->Expr()->ToString(), "const ((2 + 3))");
    EXPECT_EQ(Run(*twin).Item().Comp().Value().ItemAs<std::int32_t>(), 5);
    EXPECT_TRUE(Has(Inputs(x), twin->ToString()));
}

TEST_F(ExprTest, ReferencesAcrossDomainsAreInlined) {
    CompUnit& x = Define("x", "3");
    // A domain below the root, so the reader and x lie in different domains of one system.
    C::CompDomain sub(system, &system.RootDomain());
    {
        CompUnit& reader = *sub.Space().Units().Allocate("r");
        reader.SetCounter(1);
        auto reference = CompTerm::New<ReferenceTerm>(&x);
        reader.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, reference));
        // The reader holds the content of x, 3, in place of a link to it.
        EXPECT_EQ(reader.Expr()->ToString(), "3");
        EXPECT_FALSE(Has(Inputs(reader), "x"));
        const auto cached = reference->CachedTerm();
        ASSERT_TRUE(cached);
        // Resolving a second time must reuse the cached term; the comparison is with the pointer
        // taken before.
        reference->GetResolvent(reader);
        EXPECT_EQ(reference->CachedTerm(), cached);
        // Undoes the SetCounter(1) above, so that the reader is no longer marked as used when
        // ForceGC runs.
        reader.SetCounter(0);
    }
    system.ForceGC();
    // A reference to a unit that is its own twin is its own initial form.
    CompUnit* twin = x.Initial();
    auto toTwin = CompTerm::New<ReferenceTerm>(twin);
    CompUnit& y = Unit("y");
    // Keeps y in an edit until the end of the test, so GetInitial is called within it.
    C::CompUnit::EditGuard edit(y);
    EXPECT_EQ(toTwin->GetInitial(y), toTwin);
}

TEST_F(ExprTest, TheInitialTimeIsTheStartTime) {
    const std::int64_t n = FiniteTerm::PeekNextNumber();
    CompUnit& y = Define("y", "init (time)");
    // The initial form reads the start time, so no link to the running time remains, and the value
    // is a constant 0.
    EXPECT_FALSE(Has(Inputs(y), "time"));
    const auto option = Run(y);
    ASSERT_TRUE(option.IsSomeTranslation());
    EXPECT_EQ(option.Item().Comp().Value().ItemAs<double>(), 0.0);
    // The iterant of time holds its initial value in a finite unit.
    EXPECT_GE(FiniteTerm::PeekNextNumber(), n);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
