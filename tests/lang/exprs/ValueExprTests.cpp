// The hidden units of the value constructs: the n-ary aggregates, lookup
// tables and discrete values resolved, typed, translated and generated; and
// a table of expressions evaluated by the interpreter at a few times against
// the values computed by hand, and by generated C# against the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/ValueExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "tests/lang/csharp/CSharpCompiler.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
namespace Z = Simulation::Zelmora;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using T::CompType;

std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
// Generated fields are named by a prefix and this number, so the expected C# texts are built with
// it.
std::string N(const CompUnit& unit) {
    return std::to_string(unit.Number());
}
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
// Types are compared through Equals, so two separately built types can match. A missing actual
// type counts as a mismatch and is not dereferenced.
bool Is(const T::CompTypePtr& actual, const T::CompTypePtr& expected) {
    return actual && actual->Equals(expected.get());
}

// A resolved value of a given type (an array, for the aggregates) that the
// interpreter never asks for.
class Typed final : public ComputationTerm {
public:
    // CompTerm::New supplies the key and callers pass only the type, which is why the key is
    // accepted and left unused.
    Typed(Key, T::CompTypePtr type) : type_(std::move(type)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // Resolution returns the term itself, so the chosen type reaches the aggregate unchanged
    // whichever unit asks.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override {
        return CompSignal(type_, Computations::CompDimension::Undefined());
    }
    // Throwing makes a test that evaluates such a value fail at once instead of computing with an
    // invented number.
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        throw Base::InvalidOperationException();
    }
    std::string ToString() const override { return "v"; }

private:
    T::CompTypePtr type_;
};

class ValueExprTest : public ModelFixture {
protected:
    // The result refers to the expression held by the unit, so use it only while the unit keeps
    // that expression.
    static const E::CompExpr& ExprOf(const CompUnit& u) {
        auto e = E::AsExpr(u.Expr());
        EXPECT_TRUE(e != nullptr);
        return *e;
    }
    // The hidden unit that the unit reads through the space named so.
    static CompUnit* HiddenInput(CompUnit& unit, const std::string& prefix) {
        // The match is by prefix because the counter in the name differs from one definition to
        // the next. The first match wins, and null means the unit reads no such space.
        auto e = unit.Inputs().GetEnumerator();
        while (e->MoveNext())
            if (e->Current()->ToString().rfind(prefix, 0) == 0) return e->Current();
        return nullptr;
    }
    // The array exists only as a type, which is enough for typing tests. A test that evaluates
    // arrays must define them by an equation instead.
    CompUnit& Array(const std::string& name, const T::CompTypePtr& item) {
        return Define(name, CompTerm::New<Typed>(std::make_shared<T::ArrayType>(item, nullptr)));
    }

    // The value of the unit at integration point n (phase 0) of a run with
    // start 0, step 1 and stop 10, as a double.
    double ValueAt(CompUnit& unit, std::int32_t n) {
        // Finding the unit gives a function of the run, and applying it to the shared run gives
        // the option that At then samples.
        const auto option = map.Find(unit)(run_);
        return At(option, n);
    }
    double At(const TranslationOption& option, std::int32_t n) const {
        // The value is first converted to double and then lifted to dynamics, so a single call can
        // sample constants and time-dependent values alike. It also lets logical results be
        // compared as 0 and 1.
        const auto comp = Translations::TranslationModule::ToDouble(option.Item());
        const auto dynamics = Translations::TranslationCompModule::toDynamics(comp);
        // With start 0 and step 1 the time equals the index of the point, so n is passed for both:
        // n = 3 is the time 3. The point keeps the address of run_, which the fixture owns for the
        // whole test.
        const Z::Point point{&run_, &run_.Specs, static_cast<double>(n), 0, n, 0};
        return dynamics.ItemAs<Translations::DynamicsOf<double>>()(point);
    }
    TranslationOption OptionOf(CompUnit& unit) { return map.Find(unit)(run_); }

    // Being static, this can be called while the fixture is still being constructed, which the
    // initialiser of run_ needs.
    static Z::Specs Specs() {
        Z::Specs s;
        s.StartTime = 0;
        s.StopTime = 10;
        s.DT = 1;
        return s;
    }
    const Z::Run run_ = Z::Detail::NewSeriesRun(1, 0, Specs());
};

// ---- aggregates ----------------------------------------------------------------------------

TEST_F(ValueExprTest, EveryAggregateHasItsOwnUncachedSpace) {
    Define("a", "1");
    Define("b", "2.5");
    // The number is peeked before the two definitions, so x is expected to take n and y to take n
    // + 1 even though their texts are identical.
    const std::int64_t n = NumericPolyTerm::PeekNextNumber();
    CompUnit& x = Define("x", "min(a, b)");
    CompUnit& y = Define("y", "min(a, b)");
    EXPECT_TRUE(Has(Inputs(x), "(poly-" + std::to_string(n) + ").(value)"));
    EXPECT_TRUE(Has(Inputs(y), "(poly-" + std::to_string(n + 1) + ").(value)"));
    CompUnit* value = HiddenInput(x, "(poly-");
    ASSERT_NE(value, nullptr);
    // The space is marked as uncached, in line with the equal aggregates above not sharing one
    // hidden unit.
    EXPECT_EQ(value->Space()->Caching(), 0);
    EXPECT_EQ(value->Expr()->ToString(), "min (a, b)");
    EXPECT_TRUE(Is(x.Signal().Type, CompType::DiscreteDouble()));
    EXPECT_EQ(ValueAt(x, 0), 1.0);
}

TEST_F(ValueExprTest, AggregateTyping) {
    Array("ints", CompType::DiscreteInteger());
    Define("d", "2.5");
    // Sum and product keep the integer type of the items, while a mean is always a double. One
    // double argument makes max a double, and a boolean beside an integer counts as an integer. An
    // array cannot be mixed with further arguments, and a string is no number, so both give the
    // error type.
    const std::pair<const char*, T::CompTypePtr> cases[] = {
        {"sum(ints)", CompType::DiscreteInteger()},    {"prod(ints)", CompType::DiscreteInteger()},
        {"mean(ints)", CompType::DiscreteDouble()},    {"max(1, 2.5)", CompType::DiscreteDouble()},
        {"max(true, 1)", CompType::DiscreteInteger()}, {"sum(1, 2)", CompType::DiscreteInteger()},
        {"min(ints, d)", T::InstructionType::Error()}, {"min(\"s\")", T::InstructionType::Error()},
    };
    int i = 0;
    for (const auto& [text, type] : cases) {
        CompUnit& u = Define("u" + std::to_string(i++), text);
        CompUnit* value = HiddenInput(u, "(poly-");
        ASSERT_NE(value, nullptr) << text;
        // The type is read from the expression of the hidden unit, because the aggregate, and so
        // any type error in it, belongs there and not to the visible unit.
        EXPECT_TRUE(Is(ExprOf(*value).GetSignal().Type, type))
            << text << ": " << ExprOf(*value).GetSignal().Type->ToString();
    }
    // The single array argument is the one the generator aggregates over.
    CompUnit& s = Define("s", "sum(ints)");
    const auto* poly = dynamic_cast<const E::NumericPolyExpr*>(&ExprOf(*HiddenInput(s, "(poly-")));
    ASSERT_NE(poly, nullptr);
    ASSERT_TRUE(poly->LastArgumentType());
    EXPECT_TRUE(CompType::IsArray(poly->LastArgumentType().get()));
}

TEST_F(ValueExprTest, AnAggregateOfNothingFailsItsAssertion) {
    try {
        // The constructor itself has to reject the empty list, so the line after it is reached
        // only if nothing was thrown.
        E::CompExpr::New<E::NumericPolyExpr>(nullptr, 0, CompTermList{});
        ADD_FAILURE();
    } catch (const Base::AssertionException& e) {
        EXPECT_NE(std::string(e.what()).find("args.Length > 0"), std::string::npos) << e.what();
    }
}

TEST_F(ValueExprTest, AggregatesAreReadFromTheirField) {
    Define("a", "1");
    Define("b", "2");
    Define("c", "3");
    CompUnit& x = Define("x", "max(a, b, c)");
    CompUnit& m = Define("m", "mean(a, b)");
    CompUnit* value = HiddenInput(x, "(poly-");
    ASSERT_NE(value, nullptr);
    const auto& e = ExprOf(*value);
    CodeTypeMemberList members;
    e.AddDeclaratorTo(members, 0);
    EXPECT_EQ(members.size(), 1u);
    CodeStatementList init;
    e.AddInitiatorTo(init, 0);
    const std::string f = "this.var" + N(*value);
    // Three arguments become nested calls of two: max(a, b, c) is Max(Max(a, b), c), which is why
    // the text starts with Max twice.
    EXPECT_NE(Print(init).find(f + " = System.Math.Max(System.Math.Max("), std::string::npos)
        << Print(init);
    // The reader reads the field, never the arguments.
    const auto reader = ExprOf(x).ToLangTerm()->GetEvaluator();
    // All three arguments are integers, so the field is an integer too and is read without a
    // conversion.
    EXPECT_EQ(Print(G::As<G::ScalarEvaluator>(*reader).EvaluateInteger()), f);
    CompUnit* meanValue = HiddenInput(m, "(poly-");
    CodeStatementList meanInit;
    ExprOf(*meanValue).AddInitiatorTo(meanInit, 0);
    // The divisor is the number of arguments, cast to double so that the division is not an
    // integer one: mean(1, 2) is 3 / 2 = 1.5 and not 1.
    EXPECT_NE(Print(meanInit).find(" / ((double)(2))"), std::string::npos) << Print(meanInit);
    // Discrete in every argument: later phases leave the field alone.
    CodeStatementList later;
    e.AddIteratorTo(later, 2, 1);
    EXPECT_EQ(Print(later), "");
    CodeStatementList corrected;
    e.AddCorrectorTo(corrected, 2);
    // The corrector recomputes the aggregate with the same statement as the start, so the two
    // texts must stay equal.
    EXPECT_EQ(Print(corrected), Print(init));
}

TEST_F(ValueExprTest, TheInitialAggregateReadsItsTwin) {
    Define("a", "1");
    CompUnit& x = Define("x", "init (sum(a, 2))");
    CompUnit* value = HiddenInput(x, "(poly-");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->InitialOrNull(), nullptr);
    // The hidden unit does not compute anything here. It refers to its initial twin, and the sum
    // is the expression of that twin.
    EXPECT_TRUE(ExprOf(*value).IsReferenceExpr());
    EXPECT_EQ(value->InitialOrNull()->Expr()->ToString().rfind("sum (", 0), 0u);
    // Reading at step 3 still gives the initial 1 + 2 = 3.
    EXPECT_EQ(ValueAt(x, 3), 3.0);
}

// ---- lookup tables ---------------------------------------------------------------------------

TEST_F(ValueExprTest, ATableLivesInItsOwnSpace) {
    const std::int64_t n = TableTerm::PeekNextNumber();
    CompUnit& tbl = Define("tbl", "table((0, 0), (10, 100), (20, 100))");
    CompUnit* value = HiddenInput(tbl, "(table-");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ToString(), "(table-" + std::to_string(n) + ").(value)");
    EXPECT_TRUE(Is(tbl.Signal().Type, CompType::Table()));
    const auto& e = ExprOf(*value);
    EXPECT_EQ(e.ToString(), "table ((0, 0), (10, 100), (20, 100))");
    // Against its own unit the expression is itself; against a twin a copy
    // that prints as an initial value.
    EXPECT_EQ(e.GetResolvent(*value).get(), &e);
    CompUnit* twin = value->Initial();
    EXPECT_EQ(e.GetInitial(*twin)->ToString(), "init (table ((0, 0), (10, 100), (20, 100)))");

    // The interpreter looks the table up linearly, its step function
    // step-wise.
    const auto table = OptionOf(tbl);
    // The point 2.5 lies a quarter of the way from (0, 0) to (10, 100), which gives 25. The point
    // 15 lies between two points of height 100 and gives 100.
    EXPECT_EQ(At(TO::Apply(table, {TO::FromDouble(2.5)}), 0), 25.0);
    EXPECT_EQ(At(TO::Apply(table, {TO::FromDouble(15)}), 0), 100.0);
    CompUnit& steps = Define("steps", "step(tbl)");
    EXPECT_TRUE(Is(steps.Signal().Type, CompType::Function()->Discrete()));
    const auto stepwise = OptionOf(steps);
    // The step function takes the height of the last point that is not to the right of the
    // argument: 2.5 still gives the 0 of the first point, and exactly 10 already gives 100.
    EXPECT_EQ(At(TO::Apply(stepwise, {TO::FromDouble(2.5)}), 0), 0.0);
    EXPECT_EQ(At(TO::Apply(stepwise, {TO::FromDouble(10)}), 0), 100.0);
}

TEST_F(ValueExprTest, ATableDeclaresItsThreeArrays) {
    // The points are written out of order on purpose: the arrays must come out sorted by x, with
    // each y moved along with its x.
    CompUnit& tbl = Define("tbl", "table((3, 30), (1, 10), (2, 20))");
    CompUnit* value = HiddenInput(tbl, "(table-");
    ASSERT_NE(value, nullptr);
    CodeTypeMemberList members;
    ExprOf(*value).AddDeclaratorTo(members, 0);
    ASSERT_EQ(members.size(), 3u);
    const std::string n = N(*value);
    const char* names[] = {"tableX", "tableY", "tableK"};
    // tableK holds the slope to the next point: (20 - 10) / (2 - 1) = 10, then (30 - 20) / (3 - 2)
    // = 10. The last point has no next one and gets 0, which keeps the curve flat beyond it.
    const char* values[] = {"new double[] {\r\n        1D,\r\n        2D,\r\n        3D}",
                            "new double[] {\r\n        10D,\r\n        20D,\r\n        30D}",
                            "new double[] {\r\n        10D,\r\n        10D,\r\n        0D}"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(members[i]->Name(), names[i] + n);
        EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(members[i]->TypeRef()), "double[]");
        ASSERT_NE(members[i]->InitExpression(), nullptr);
        EXPECT_EQ(Print(members[i]->InitExpression()), values[i]);
    }
    // Readers of the table pass on to the hidden unit's arrays.
    const auto reader = tbl.Expr() ? E::AsExpr(tbl.Expr())->GetEvaluator() : nullptr;
    // The evaluator of the visible unit must exist before it is converted to a table evaluator,
    // whose array names are those of the hidden unit.
    ASSERT_NE(reader, nullptr);
    const auto& fn = G::As<G::TableEvaluator>(*reader);
    EXPECT_EQ(Print(fn.EvaluateTableX()), "this.tableX" + n);
    EXPECT_EQ(Print(fn.EvaluateFunction(CSharp::CodeExpression::Variable("x"))),
              "Corvanta.Lang.Simulations.Functions.Interpolate(this.tableX" + n + ", this.tableY" +
                  n + ", this.tableK" + n + ", x)");
    CompUnit& steps = Define("steps", "step(tbl)");
    // The step form passes only the x and y arrays, since it never interpolates and has no use for
    // slopes.
    EXPECT_EQ(Print(G::As<G::FunctionEvaluator>(*E::AsExpr(steps.Expr())->GetEvaluator())
                        .EvaluateFunction(CSharp::CodeExpression::Variable("x"))),
              "Corvanta.Lang.Simulations.Functions.Transform(this.tableX" + n + ", this.tableY" +
                  n + ", x)");
    // A table declares no statements.
    CodeStatementList s;
    // The arrays are filled by the initialisers of their fields, so neither the start nor a step
    // has anything to emit. Code that assembles a model must therefore write those initialisers
    // out.
    ExprOf(*value).AddInitiatorTo(s, 2);
    ExprOf(*value).AddIteratorTo(s, 2, 0);
    EXPECT_TRUE(s.empty());
}

TEST_F(ValueExprTest, AnEmptyTableDeclaresEmptyArrays) {
    CompUnit& empty = Define("empty", TableTerm::FromXY({}, {}));
    CompUnit* value = HiddenInput(empty, "(table-");
    ASSERT_NE(value, nullptr);
    CodeTypeMemberList members;
    ExprOf(*value).AddDeclaratorTo(members, 0);
    // All three fields are declared even without points, so code that names them still compiles.
    // The slope array is empty as well: the closing 0 belongs to a last point, and there is none.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(Print(members[2]->InitExpression()), "new double[] {\r\n}");
}

// ---- discrete values ---------------------------------------------------------------------------

TEST_F(ValueExprTest, DiscreteValuesTakeOneSpaceAndPhaseZero) {
    const std::int64_t n = DiscreteTerm::PeekNextNumber();
    CompUnit& x = Define("x", "discrete (discrete (time))");
    // The counter moves by one although discrete is written twice, because the inner call is
    // absorbed and only one hidden space is made.
    EXPECT_EQ(DiscreteTerm::PeekNextNumber(), n + 1);
    CompUnit* value = HiddenInput(x, "(discrete-");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ToString(), "(discrete-" + std::to_string(n) + ").(value)");
    EXPECT_EQ(value->Expr()->ToString(), "discrete (time)");
    EXPECT_TRUE(Is(value->Signal().Type, CompType::DiscreteDouble()));
    // With Runge-Kutta only the first phase updates the field.
    const auto& e = ExprOf(*value);
    for (int phase = 0; phase < 4; ++phase) {
        CodeStatementList s;
        e.AddIteratorTo(s, 2, phase);
        // A fresh list is used for each phase, so a statement from phase 0 cannot hide what the
        // later phases emit.
        EXPECT_EQ(s.empty(), phase != 0) << phase;
    }
    // At the initial time the discrete value is its operand's initial value.
    CompUnit& y = Define("y", "init (discrete (time))");
    // The initial form needs no discrete space of its own, so the search for one has to come back
    // empty.
    EXPECT_EQ(HiddenInput(y, "(discrete-"), nullptr);
    EXPECT_EQ(ValueAt(x, 4), 4.0);
}

TEST_F(ValueExprTest, DiscreteTypingAndConstantLevel) {
    // Making a continuous integer discrete keeps the kind of number, whereas an array is not
    // accepted and gives the error type.
    EXPECT_TRUE(Is(E::DiscreteExpr::GetType(CompType::Integer()), CompType::DiscreteInteger()));
    EXPECT_TRUE(
        Is(E::DiscreteExpr::GetType(std::make_shared<T::ArrayType>(CompType::Double(), nullptr)),
           T::InstructionType::Error()));
    auto raw = E::CompExpr::New<E::DiscreteExpr>(nullptr, CompileText("2"));
    CompUnit& c = Unit("c");
    // The level is set before the expression is first asked for, since resolution depends on it:
    // at the constant level the discrete value of 2 collapses into a plain constant expression.
    c.SetLevel(Computations::CompLevel::Constant);
    c.SetRawExpr(raw);
    EXPECT_TRUE(dynamic_cast<const E::ConstantExpr*>(&ExprOf(c)) != nullptr);
}

// ---- the interpreter against values computed by hand --------------------------------------

TEST_F(ValueExprTest, TheInterpreterComputesTheValuesByHand) {
    // Each row is evaluated at its own point, so an equation that depends on time can appear
    // several times, before, at and after the moment when it changes.
    struct Case {
        const char* text;
        std::int32_t at;  // the integration point (time)
        double value;
    };
    // mod keeps the sign of the dividend: -7 = -2 * 3 - 1 gives -1. int cuts towards zero, and
    // round(2.5) goes to the even 2. The absolute value of the least 32-bit integer does not fit
    // that type and comes out as a double. The mean of 2147483647 and 1 is 2147483648 / 2, so its
    // sum must not wrap. ramp(2, 1, 4) grows by 2 per unit from time 1 to 4: 2 * (2 - 1) = 2 at
    // time 2, and 2 * (4 - 1) = 6 from time 4 on.
    const Case cases[] = {
        {"7 / 2", 0, 3.5},
        {"mod(7, 2)", 0, 1},
        {"mod(-7, 3)", 0, -1},
        {"2 ^ 3", 0, 8},
        {"int(-1.7)", 0, -1},
        {"int(1.7)", 0, 1},
        {"round(2.5)", 0, 2},
        {"abs(-3)", 0, 3},
        {"abs(-2147483647 - 1)", 0, 2147483648.0},
        {"mean(2147483647, 1)", 0, 1073741824.0},
        {"log(8, 2)", 0, 3},
        {"if 2 > 1 then 10 else 20", 0, 10},
        {"(1 < 2) and (3 >= 4)", 0, 0},
        {"(1 < 2) or (3 >= 4)", 0, 1},
        {"not (1 == 1)", 0, 0},
        {"min(3, 1.5, 2)", 0, 1.5},
        {"max(1, 2.5)", 0, 2.5},
        {"mean(1, 2, 6)", 0, 3},
        {"sum(1, 2, 3)", 0, 6},
        {"prod(2, 3, 4)", 0, 24},
        {"time * 2", 3, 6},
        {"max(time, 4)", 2, 4},
        {"max(time, 4)", 6, 6},
        {"step(5, 3)", 2, 0},
        {"step(5, 3)", 3, 5},
        {"ramp(2, 1, 4)", 0, 0},
        {"ramp(2, 1, 4)", 2, 2},
        {"ramp(2, 1, 4)", 7, 6},
        {"pulse(2, 1)", 1, 0},
        {"pulse(2, 1)", 2, 1},
        {"pulse(2, 1)", 3, 0},
        // A step at the start time is on from the start; a repeated pulse
        // starts again at the nearest whole number of intervals; with no
        // positive interval it is a single pulse.
        {"step(5, 0)", 0, 5},
        {"pulse(2, 1, 3)", 2, 1},
        {"pulse(2, 1, 3)", 4, 0},
        {"pulse(2, 1, 3)", 5, 1},
        {"pulse(2, 1, 0)", 2, 1},
        {"pulse(2, 1, 0)", 5, 0},
        {"sinwave(3, 12)", 3, 3},
        {"coswave(3, 12)", 6, -3},
    };
    int i = 0;
    for (const auto& c : cases) {
        CompUnit& u = Define("e" + std::to_string(i++), c.text);
        // The tolerance is for the waves, logarithms and powers, whose results may be off in the
        // last digits.
        EXPECT_NEAR(ValueAt(u, c.at), c.value, 1e-12) << c.text << " at " << c.at;
    }
}

// The aggregates of one array argument fold its items.
TEST_F(ValueExprTest, AggregatesOfAnArrayFoldItsItems) {
    Define("r", "1 .. 4");
    Define("v", "[i * 2 | i <- r]");
    // The items depend on time, so the results do too: at time 3 they are 3, 6, 9 and 12, with sum
    // 30 and mean 7.5. The items of v are 2, 4, 6 and 8 at any time.
    Define("w", "[time * i | i <- r]");
    const std::pair<const char*, double> cases[] = {
        {"sum(v)", 20}, {"prod(v)", 384}, {"mean(v)", 5},   {"min(v)", 2},
        {"max(v)", 8},  {"sum(w)", 30},   {"mean(w)", 7.5},
    };
    int i = 0;
    for (const auto& [text, value] : cases) {
        CompUnit& u = Define("a" + std::to_string(i++), text);
        EXPECT_EQ(ValueAt(u, 3), value) << text;
    }
    EXPECT_TRUE(Is(Define("s", "sum(v)").Signal().Type, CompType::DiscreteInteger()));
    EXPECT_TRUE(Is(Define("m", "mean(v)").Signal().Type, CompType::DiscreteDouble()));
    // Sums over v are discrete, since its items are fixed integers. The items of w follow the
    // continuous time, so their sum is a continuous double.
    EXPECT_TRUE(Is(Define("sw", "sum(w)").Signal().Type, CompType::Double()));
}

TEST_F(ValueExprTest, TheInterpretersLogicalOperatorsShortCircuit) {
    // The right operand would fail when translated in a run.
    CompUnit& u = Define("u", "(1 > 2) and (1 / missing > 0)");
    // The false left operand settles the result as 0, so the unknown name on the right is never
    // evaluated.
    EXPECT_EQ(ValueAt(u, 0), 0.0);
}

// ---- generated C# against the same values ------------------------------------------------------

TEST_F(ValueExprTest, GeneratedCodeComputesTheSameValues) {
    using CSharp::Testing::HaveCSharpRuntime;
    using CSharp::Testing::RunsAsCSharp;
    if (!HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    struct Case {
        const char* text;
        double value;
    };
    // These equations use only constants, so each one prints as a self-contained expression and
    // needs no fields or statements around it.
    const Case cases[] = {
        {"7 / 2", 3.5},
        {"mod(7, 2)", 1},
        {"mod(-7, 3)", -1},
        {"2 ^ 3", 8},
        {"1.5 ^ 2", 2.25},
        {"2 ^ 1", 2},
        {"2 ^ 0.5", std::sqrt(2.0)},
        {"int(-1.7)", -1},
        {"int(1.7)", 1},
        {"int(7)", 7},
        {"round(2.5)", 2},
        {"round(3.5)", 4},
        {"abs(-3)", 3},
        {"abs(-2147483647 - 1)", 2147483648.0},
        {"log(8, 2)", 3},
        {"arctan(1, 1)", std::atan2(1.0, 1.0)},
        {"if 2 > 1 then 10 else 20", 10},
        {"(1 < 2) and (3 >= 4)", 0},
        {"(1 < 2) or (3 >= 4)", 1},
        {"not (1 == 1)", 0},
        {"-(2 * 3)", -6},
    };
    std::string body;
    int i = 0;
    for (const auto& c : cases) {
        CompUnit& u = Define("g" + std::to_string(i++), c.text);
        const auto e = ExprOf(u).ToLangTerm()->GetEvaluator();
        // Each case adds one call and so one line of output, in the order of the table. The loop
        // that reads the output back depends on this pairing.
        body += "        Show(" + Print(G::As<G::ScalarEvaluator>(*e).EvaluateDouble()) + ");\n";
    }
    // The power functions are defined here so that generated text calling them compiles without
    // the runtime library. The format R with the invariant culture prints enough digits to read
    // the same double back, with a dot that std::stod accepts.
    const std::string source =
        "namespace Corvanta.Lang.Simulations {\n"
        "public static class Functions {\n"
        "    public static double Pow2(double x) { return x * x; }\n"
        "    public static double Pow3(double x) { return x * x * x; }\n"
        "    public static double Pow4(double x) { return x * x * x * x; }\n"
        "    public static double Pow5(double x) { return x * x * x * x * x; }\n"
        "}\n"
        "public static class Program {\n"
        "    static void Show(double x) {\n"
        "        System.Console.WriteLine(x.ToString(\"R\", "
        "System.Globalization.CultureInfo.InvariantCulture));\n"
        "    }\n"
        "    public static void Main() {\n" +
        body + "    }\n}\n}\n";
    std::string output, messages;
    ASSERT_TRUE(RunsAsCSharp(source, output, messages)) << messages << source;
    std::istringstream lines(output);
    for (const auto& c : cases) {
        std::string line;
        // A missing line stops the test here and names the first case without output.
        ASSERT_TRUE(std::getline(lines, line)) << c.text;
        EXPECT_NEAR(std::stod(line), c.value, 1e-12) << c.text;
    }
}

// Integer arithmetic over constants is a constant expression in C#, which
// the compiler would refuse to overflow or to divide by zero: the generated
// code compiles, wraps as the interpreter does in every kind it is read in,
// and fails at run time where the interpreter fails.
TEST_F(ValueExprTest, GeneratedIntegerArithmeticWrapsAsTheInterpreters) {
    using CSharp::Testing::HaveCSharpRuntime;
    using CSharp::Testing::RunsAsCSharp;
    struct Case {
        const char* text;
        double value;
    };
    // The wrapped sum is -2147483648. Halving it gives -1073741824, while multiplying by 1.5 gives
    // -3221225472, which is outside 32 bits, so the wrapping happens in the addition and the
    // product is a double. 65536 * 65536 is 2^32 and wraps to 0. Negating the least integer gives
    // it back unchanged. Its remainder by -1 is 0, although the matching quotient would not fit.
    const Case cases[] = {
        {"2147483647 + 1", -2147483648.0},
        {"-2147483647 - 2", 2147483647},
        {"65536 * 65536", 0},
        {"-(-2147483647 - 1)", -2147483648.0},
        {"(2147483647 + 1) / 2", -1073741824},
        {"(2147483647 + 1) * 1.5", -3221225472.0},
        {"2147483647 + 1 < 0", 1},
        {"if true then 2147483647 + 1 else 0", -2147483648.0},
        {"mod(-2147483647 - 1, -1)", 0},
        {"mod(-7, 3)", -1},
        {"mod(7, -3)", 1},
        {"sum(2147483647, 1)", -2147483648.0},
        {"prod(65536, 65536, 3)", 0},
    };
    std::vector<CompUnit*> units;
    int i = 0;
    for (const auto& c : cases) {
        CompUnit& u = Define("w" + std::to_string(i++), c.text);
        // The comparison is exact because a double holds every 32-bit integer, and the one larger
        // value here, without rounding.
        EXPECT_EQ(ValueAt(u, 0), c.value) << c.text;
        units.push_back(&u);
    }
    // A remainder by zero, written directly or through a constant divisor,
    // fails when it is computed.
    std::vector<CompUnit*> failing = {&Define("z0", "mod(1, 0)"), &Define("z1", "mod(5, 3 - 3)")};
    // The definitions stand outside the try block, so they have to succeed. Only asking for the
    // value may throw.
    for (CompUnit* u : failing) {
        try {
            ValueAt(*u, 0);
            ADD_FAILURE() << u->ToString() << " computed";
        } catch (const Base::Exception& e) {
            EXPECT_STREQ(e.what(), "Attempted to divide by zero.");
        }
    }
    // The skip comes after the interpreter's checks, so those still run on a machine without a C#
    // runtime.
    if (!HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    // Every unit after the units it reads, so that the aggregates' fields
    // are filled before they are read.
    std::vector<CompUnit*> order;
    // The walk is depth first and appends a unit only after its inputs. Units already listed, or
    // without an expression, end it, so shared inputs are listed once. A unit in progress is not
    // marked, so the inputs must not form a cycle. A std::function is used because the lambda
    // calls itself.
    std::function<void(CompUnit*)> visit = [&](CompUnit* u) {
        if (std::find(order.begin(), order.end(), u) != order.end() || !E::AsExpr(u->Expr()))
            return;
        auto e = u->Inputs().GetEnumerator();
        // The inputs are copied out first, so the enumeration is finished before the recursion
        // goes on to other units.
        std::vector<CompUnit*> inputs;
        while (e->MoveNext()) inputs.push_back(e->Current());
        for (CompUnit* input : inputs) visit(input);
        order.push_back(u);
    };
    for (CompUnit* u : units) visit(u);
    for (CompUnit* u : failing) visit(u);
    CSharp::CodeTypeDeclaration model("Model");
    CodeStatementList init;
    for (CompUnit* u : order) {
        ExprOf(*u).AddDeclaratorTo(model.Members(), 0);
        // Failing units get their fields but no starting statement. Such a statement would run
        // outside the try blocks written below and end the program before any value is shown.
        if (std::find(failing.begin(), failing.end(), u) == failing.end())
            ExprOf(*u).AddInitiatorTo(init, 0);
    }
    std::string fields;
    for (const auto& member : model.Members())
        fields +=
            "    " + CSharp::CSharpCodePrinter::PrintType(member->TypeRef()) + " " + member->Name() + ";\n";
    // Each value in the kinds it can be read in: as a double, and as an
    // integer where it is one.
    std::string body;
    for (CompUnit* u : units) {
        const auto e = E::AsExpr(u->Expr())->ToLangTerm()->GetEvaluator();
        const auto& scalar = G::As<G::ScalarEvaluator>(*e);
        body += "        Show(" + Print(scalar.EvaluateDouble()) + ");\n";
        // An integer unit writes two lines, first as a double and then as an integer. The reading
        // loop must expect the same number of lines for each unit, or all later values shift.
        if (T::CompType::IsInteger(u->Signal().Type.get()))
            body += "        Show(" + Print(scalar.EvaluateInteger()) + ");\n";
    }
    for (CompUnit* u : failing) {
        const auto e = E::AsExpr(u->Expr())->ToLangTerm()->GetEvaluator();
        // The exception is caught inside the generated program and turned into the word fails, so
        // each failing unit still gives exactly one line and the program ends normally.
        body += "        try { Show(" + Print(G::As<G::ScalarEvaluator>(*e).EvaluateInteger()) +
                "); } catch (System.DivideByZeroException) { System.Console.WriteLine(\"fails\"); "
                "}\n";
    }
    // The fields and Run belong to an instance because the generated statements and reads go
    // through this. The starting statements are printed before the body so that every field is
    // filled when it is read.
    const std::string source = "public class Program {\n" + fields +
                               "    static void Show(double x) {\n"
                               "        System.Console.WriteLine(x.ToString(\"R\", "
                               "System.Globalization.CultureInfo.InvariantCulture));\n"
                               "    }\n"
                               "    void Run() {\n" +
                               Print(init) + body +
                               "    }\n"
                               "    public static void Main() { new Program().Run(); }\n"
                               "}\n";
    std::string output, messages;
    ASSERT_TRUE(RunsAsCSharp(source, output, messages)) << messages << source;
    std::istringstream lines(output);
    // Each call consumes one line, so the two loops below must ask in the order in which the body
    // was written: the units first, then the failing ones.
    auto next = [&] {
        std::string line;
        EXPECT_TRUE(std::getline(lines, line)) << source;
        return line;
    };
    for (std::size_t k = 0; k < units.size(); ++k) {
        // This repeats the choice made when the body was written: two lines for an integer unit,
        // one for a double such as (2147483647 + 1) / 2.
        const int reads = T::CompType::IsInteger(units[k]->Signal().Type.get()) ? 2 : 1;
        for (int r = 0; r < reads; ++r)
            EXPECT_EQ(std::stod(next()), cases[k].value) << cases[k].text << "\n" << source;
    }
    for (std::size_t k = 0; k < failing.size(); ++k) EXPECT_EQ(next(), "fails") << source;
}

// A model class made of the generated members of tables and an aggregate,
// run against a small stand-in of the runtime's lookups.
TEST_F(ValueExprTest, GeneratedTablesAndAggregatesRun) {
    using CSharp::Testing::HaveCSharpRuntime;
    using CSharp::Testing::RunsAsCSharp;
    if (!HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    CompUnit& a = Define("a", "1");
    CompUnit& b = Define("b", "2.5");
    CompUnit& c = Define("c", "2");
    CompUnit& x = Define("x", "max(a, b, c)");
    CompUnit& m = Define("m", "mean(a, b, c)");
    CompUnit& tbl = Define("tbl", "table((0, 0), (10, 100))");
    CompUnit& steps = Define("steps", "step(tbl)");
    CompUnit* poly = HiddenInput(x, "(poly-");
    CompUnit* meanPoly = HiddenInput(m, "(poly-");
    CompUnit* table = HiddenInput(tbl, "(table-");
    ASSERT_TRUE(poly && meanPoly && table);
    CSharp::CodeTypeDeclaration model("Model");
    CodeStatementList init;
    // The order matters for the starting statements: the arguments come first, then the two
    // aggregates that use them, then the readers. The unit steps is left out because its printed
    // call names the arrays of the table directly.
    for (CompUnit* u : {&a, &b, &c, poly, meanPoly, &x, &m, table}) {
        ExprOf(*u).AddDeclaratorTo(model.Members(), 0);
        ExprOf(*u).AddInitiatorTo(init, 0);
    }
    // The lambda prints a call of the function at a constant argument, so the lookup itself
    // happens when the C# program runs.
    auto function = [&](CompUnit& u, double at) {
        const auto e = E::AsExpr(u.Expr())->GetEvaluator();
        return Print(
            G::As<G::FunctionEvaluator>(*e).EvaluateFunction(CSharp::CodeExpression::Double(at)));
    };
    auto value = [&](CompUnit& u) {
        return Print(
            G::As<G::ScalarEvaluator>(*E::AsExpr(u.Expr())->GetEvaluator()).EvaluateDouble());
    };
    // Last finds the last point that is not to the right of x. Interpolate(2.5) starts from point
    // 0 and gives 0 + 10 * 2.5 = 25. Transform(15) lands on point 1 and gives 100, and
    // Transform(5) stays on point 0 and gives 0.
    const std::string source =
        "namespace Corvanta.Lang.Simulations {\n"
        "public static class Functions {\n"
        "    static int Last(double[] xs, double x) {\n"
        "        int i = 0;\n"
        "        while (i + 1 < xs.Length && xs[i + 1] <= x) i++;\n"
        "        return i;\n"
        "    }\n"
        "    public static double Interpolate(double[] xs, double[] ys, double[] ks, double x) {\n"
        "        int i = Last(xs, x);\n"
        "        return x <= xs[0] ? ys[0] : ys[i] + ks[i] * (x - xs[i]);\n"
        "    }\n"
        "    public static double Transform(double[] xs, double[] ys, double x) {\n"
        "        return ys[Last(xs, x)];\n"
        "    }\n"
        "}\n"
        "}\n"
        "public class Program {\n" +
        [&] {
            std::string fields;
            for (const auto& member : model.Members()) {
                fields += "    " + CSharp::CSharpCodePrinter::PrintType(member->TypeRef()) + " " +
                          member->Name();
                // The initialisers have to be written out here because the arrays of a table are
                // filled nowhere else; aggregates have none and get only their declaration.
                if (member->InitExpression()) fields += " = " + Print(member->InitExpression());
                fields += ";\n";
            }
            return fields;
        }() +
        "    static void Show(double x) {\n"
        "        System.Console.WriteLine(x.ToString(\"R\", "
        "System.Globalization.CultureInfo.InvariantCulture));\n"
        "    }\n"
        "    void Run() {\n" +
        Print(init) + "        Show(" + value(x) + ");\n        Show(" + value(m) +
        ");\n        Show(" + function(tbl, 2.5) + ");\n        Show(" + function(steps, 15) +
        ");\n        Show(" + function(steps, 5) +
        ");\n    }\n"
        "    public static void Main() { new Program().Run(); }\n"
        "}\n";
    std::string output, messages;
    ASSERT_TRUE(RunsAsCSharp(source, output, messages)) << messages << source;
    // The five lines follow the calls of Show: the maximum, the mean 5.5 / 3, the table at 2.5,
    // and the step function at 15 and at 5.
    EXPECT_EQ(output, "2.5\n" + std::string("1.8333333333333333\n") + "25\n100\n0\n") << source;
    // The interpreter gives the same values.
    EXPECT_EQ(ValueAt(x, 0), 2.5);
    // The mean is a repeating fraction, so it is compared up to rounding. The other values are
    // exact in binary.
    EXPECT_DOUBLE_EQ(ValueAt(m, 0), 5.5 / 3);
    EXPECT_EQ(At(TO::Apply(OptionOf(tbl), {TO::FromDouble(2.5)}), 0), 25.0);
    EXPECT_EQ(At(TO::Apply(OptionOf(steps), {TO::FromDouble(15)}), 0), 100.0);
    EXPECT_EQ(At(TO::Apply(OptionOf(steps), {TO::FromDouble(5)}), 0), 0.0);
}

// The aggregates of an array in a generated program: the accumulation loop
// over the items gives the interpreter's values.
TEST_F(ValueExprTest, GeneratedAggregatesOfAnArrayRun) {
    using CSharp::Testing::HaveCSharpRuntime;
    using CSharp::Testing::RunsAsCSharp;
    CompUnit& sum = Define("s", "sum([i * 2 | i <- 1 .. 4])");
    CompUnit& mean = Define("m", "mean([i * 2 | i <- 2 .. 4])");
    CompUnit& least = Define("l", "min([5 - i | i <- 1 .. 3])");
    // The doubled items 2, 4, 6 and 8 add up to 20, the items 4, 6 and 8 have the mean 6, and 5 -
    // i runs through 4, 3 and 2, so the least comes last and the loop has to reach the end of the
    // range.
    EXPECT_EQ(ValueAt(sum, 0), 20.0);
    EXPECT_EQ(ValueAt(mean, 0), 6.0);
    EXPECT_EQ(ValueAt(least, 0), 2.0);
    if (!HaveCSharpRuntime()) GTEST_SKIP() << "mcs or mono is not installed";
    // Every unit after the units it reads (and after its own initial twin).
    std::vector<CompUnit*> order;
    std::function<void(CompUnit*)> visit = [&](CompUnit* u) {
        if (std::find(order.begin(), order.end(), u) != order.end() || !E::AsExpr(u->Expr()))
            return;
        auto e = u->Inputs().GetEnumerator();
        std::vector<CompUnit*> inputs;
        while (e->MoveNext()) inputs.push_back(e->Current());
        for (CompUnit* i : inputs) visit(i);
        CompUnit* twin = u->InitialOrNull();
        // The twin goes before its unit because an initial value may be read by it. The comparison
        // with u keeps a unit that is its own twin from visiting itself without end.
        if (twin && twin != u) visit(twin);
        order.push_back(u);
    };
    for (CompUnit* u : {&sum, &mean, &least}) visit(u);
    CSharp::CodeTypeDeclaration model("Model");
    CodeStatementList init;
    // The walk also collects the hidden units of the ranges and arrays, so all of them are
    // declared and started here, inputs before readers, without naming them one by one.
    for (CompUnit* u : order) {
        ExprOf(*u).AddDeclaratorTo(model.Members(), 0);
        ExprOf(*u).AddInitiatorTo(init, 0);
    }
    std::string fields;
    for (const auto& member : model.Members()) {
        fields +=
            "    " + CSharp::CSharpCodePrinter::PrintType(member->TypeRef()) + " " + member->Name();
        // A member may carry its starting value in its declaration instead of in a statement, so
        // both sources have to be written into the program.
        if (member->InitExpression()) fields += " = " + Print(member->InitExpression());
        fields += ";\n";
    }
    auto value = [&](CompUnit& u) {
        return Print(
            G::As<G::ScalarEvaluator>(*E::AsExpr(u.Expr())->GetEvaluator()).EvaluateDouble());
    };
    const std::string source = "public class Program {\n" + fields +
                               "    static void Show(double x) {\n"
                               "        System.Console.WriteLine(x.ToString(\"R\", "
                               "System.Globalization.CultureInfo.InvariantCulture));\n"
                               "    }\n"
                               "    void Run() {\n" +
                               Print(init) + "        Show(" + value(sum) + ");\n        Show(" +
                               value(mean) + ");\n        Show(" + value(least) +
                               ");\n    }\n"
                               "    public static void Main() { new Program().Run(); }\n"
                               "}\n";
    std::string output, messages;
    ASSERT_TRUE(RunsAsCSharp(source, output, messages)) << messages << source;
    // The whole output is compared, so an extra line or a different number format fails just as a
    // wrong value does.
    EXPECT_EQ(output, "20\n6\n2\n") << source;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
