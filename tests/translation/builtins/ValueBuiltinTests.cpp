// Operators, ranges and tables, initial and conditional values and the
// system-dynamics built-ins, through the option layer where it matters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/builtins/EnumerationsAndLookups.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/Operators.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
namespace Op = T::TranslationOperators;
namespace OO = T::TranslationOptionOperators;
using Kind = T::CompKind;
using T::Translation;
using T::SimulationOf;
using T::TranslationOption;

// These four helpers build a value through the option layer and unwrap it with Get, so the tests
// below hand plain operands to the operators under Op and optional ones to those under OO.
Translation C(double x) { return TO::Get(TO::FromDouble(x)); }
Translation I(int x) { return TO::Get(TO::FromInt(x)); }
Translation B(bool x) { return TO::Get(TO::FromBoolean(x)); }
Translation S(std::string x) { return TO::Get(TO::FromString(std::move(x))); }
// Reads a plain bool straight out of the item without a run. This fits constant results only,
// since a dynamics result holds a DynamicsOf that must be evaluated first.
bool ConstBool(const Translation& t) { return t.Comp().Value().ItemAs<bool>(); }

// Building this simulation is harmless and only running it throws, so a test that gets a value
// back proves that the operand was skipped.
SimulationOf<Translation> Failing() {
    return SimulationOf<Translation>([](const Z::Run&) -> Translation { throw std::runtime_error("right operand ran"); });
}

class ValueBuiltinTest : public CompFixture {};

TEST_F(ValueBuiltinTest, ComparisonFamilies) {
    // A string on the left demands a string on the right; the number is refused, not turned into
    // text.
    ExpectTranslationError([] { Op::Equal(S("a"), I(1)); }, "Expected to see a String computation.");
    // A boolean compares with numbers as 0 or 1, so true equals both 1.0 and 1.
    EXPECT_TRUE(ConstBool(Op::Equal(C(1.0), B(true))));
    EXPECT_TRUE(ConstBool(Op::Equal(I(1), B(true))));
    // The integer must widen to a double. Cutting 2.5 down to 2 would compare 2 with 2 and give
    // false.
    EXPECT_TRUE(ConstBool(Op::Less(I(2), C(2.5))));
    EXPECT_TRUE(ConstBool(Op::Less(B(false), B(true))));
    const double nan = std::nan("");
    EXPECT_TRUE(ConstBool(Op::NotEqual(C(nan), C(nan))));
    EXPECT_FALSE(ConstBool(Op::Equal(C(nan), C(nan))));
    // LessOrEqual must not be computed as the negation of greater-than: NaN > 1.0 is false, and
    // its negation would wrongly give true here.
    EXPECT_FALSE(ConstBool(Op::LessOrEqual(C(nan), C(1.0))));
    EXPECT_TRUE(ConstBool(Op::Equal(S("ab"), S("ab"))));
    // The message names the type of the numeric operand, so the same string gives two different
    // errors against 1.0 and 1.
    ExpectTranslationError([] { Op::Less(S("a"), C(1.0)); }, "Expected to see a Double computation.");
    ExpectTranslationError([] { Op::Less(S("a"), I(1)); }, "Expected to see an integer computation.");
    EXPECT_TRUE(ConstBool(Op::Not(I(0))));
    // An absent operand makes the whole comparison absent; it is not treated as unequal.
    EXPECT_TRUE(OO::Equal(TO::FromInt(1), TO::None()) == TO::None());
}

TEST_F(ValueBuiltinTest, ShortCircuitNeverRunsWhatIsNotNeeded) {
    EXPECT_FALSE(ConstBool(Op::And(B(false), Failing())(run)));
    EXPECT_TRUE(ConstBool(Op::Or(B(true), Failing())(run)));
    // The counterpart of the two lines above: a true left operand leaves the answer open, so the
    // right one runs and its exception passes through unchanged.
    EXPECT_THROW(Op::And(B(true), Failing())(run), std::runtime_error);
    // A missing right operand counts as false.
    const auto none = SimulationOf<TranslationOption>::From(TO::None());
    const auto r = OO::And(TO::FromBoolean(true), none)(run);
    ASSERT_TRUE(r.IsSomeTranslation());
    EXPECT_FALSE(ConstBool(r.Item()));
    // Only the right operand has the false default. An absent left operand leaves the result
    // absent.
    EXPECT_TRUE(OO::And(TO::None(), none)(run) == TO::None());
    EXPECT_TRUE(ConstBool(OO::Or(TO::FromBoolean(true), none)(run).Item()));
}

TEST_F(ValueBuiltinTest, RangesHaveOneDimensionAndNoNegativeLength) {
    auto range = [](int a, int b) { return TM::ToEnum(TM::FromRange(I(a), I(b))); };
    namespace E = T::EnumTranslationModule;
    // Both bounds are included, so the length is 10 - 1 + 1 = 10.
    EXPECT_EQ(E::length(range(1, 10)).Value().ItemAs<std::int32_t>(), 10);
    EXPECT_EQ(E::low(range(1, 10)).Value().ItemAs<std::int32_t>(), 1);
    EXPECT_EQ(E::highByDim(range(1, 10), 0).Value().ItemAs<std::int32_t>(), 10);
    // Dimensions count from zero and a range has just dimension 0.
    ExpectTranslationError([&] { E::lengthByDim(range(1, 10), 1); }, "Illegal range dimension.");
    // The plain formula would give 1 - 10 + 1 = -8, which must come out as 0.
    EXPECT_EQ(E::length(range(10, 1)).Value().ItemAs<std::int32_t>(), 0);
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The full int range holds 2^32 values, more than an Int32 length can express, so the
    // subtraction must not be left to wrap around.
    ExpectTranslationError([&] { E::length(range(lo, hi)); }, "The range is too long.");
    // From 0 to hi - 1 there are exactly hi values, the longest length that still fits.
    EXPECT_EQ(E::length(range(0, hi - 1)).Value().ItemAs<std::int32_t>(), hi);
    const auto ranges = E::arr(0, {range(1, 2), range(3, 4), range(5, 6)});
    ExpectTranslationError([&] { E::length(ranges); }, "Expected to see a scalar item.");
    // The parentheses around the Range keep the comma inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(E::nths(ranges, {2}).Item().ItemAs<T::Range>(), (T::Range{5, 6}));
}

TEST_F(ValueBuiltinTest, TablesAndTheirApplication) {
    const auto table = std::make_shared<const Z::Table>(std::vector<Z::Table::PointXY>{{0, 0}, {10, 100}});
    const auto t = TO::Table(table);
    const auto stepwise = TO::StepwiseTable(t);
    // Only a plain table can be made stepwise. One that is stepwise already gets a different
    // message from a value that is no lookup at all.
    ExpectTranslationError([&] { TO::StepwiseTable(stepwise); }, "Expected to see a lookup table.");
    ExpectTranslationError([&] { TO::StepwiseTable(TO::FromInt(1)); }, "Expected to see a lookup.");
    // The integer argument is accepted and the table interpolates: halfway between (0, 0) and (10,
    // 100) lies 50. The stepwise form keeps the value of the point to the left, so 5 gives 0.
    EXPECT_EQ(TO::Get(TO::Apply(t, {TO::FromInt(5)})).Comp().Value().ItemAs<double>(), 50.0);
    EXPECT_EQ(TO::Get(TO::Apply(stepwise, {TO::FromDouble(5)})).Comp().Value().ItemAs<double>(), 0.0);
    ExpectTranslationError([&] { TO::Apply(TO::FromInt(1), {TO::FromInt(5)}); }, "Expected to see a function.");
    ExpectTranslationError([&] { TO::Apply(t, {}); }, "Expected one argument only.");
    // An absent argument still counts as one argument. It makes the result absent, while an empty
    // argument list is an error.
    EXPECT_TRUE(TO::Apply(t, {TO::None()}) == TO::None());
    namespace L = T::LookupTranslationModule;
    ExpectTranslationError([&] { L::arr(0, {TM::ToLookup(TO::Get(t)), TM::ToLookup(TO::Get(stepwise))}); },
                           "Cannot combine values of different types.");
    const auto p = Translation::NewDoubleTranslation(Comp<double>(Kind::Parameter, 10.0));
    const auto applied = TM::Apply(TO::Get(stepwise), {p});
    // The result takes the kind of the argument, so it has to be evaluated. At 10 the last point
    // is reached and even the stepwise table gives 100.
    EXPECT_TRUE(applied.Comp().IsParameterTranslation());
    EXPECT_EQ(Eval<double>(applied.Comp()), 100.0);
}

TEST_F(ValueBuiltinTest, ConditionalsChooseTheirBranchAtTheRightMoment) {
    const auto zeroElse = SimulationOf<TranslationOption>([](const Z::Run&) -> TranslationOption {
        throw std::runtime_error("else ran");
    });
    const auto noneThen = SimulationOf<TranslationOption>::From(TO::None());
    // The chosen branch is absent, yet the result is present and becomes 0.0. The else branch
    // throws when run, so getting here also shows that it was left alone.
    const auto r = TO::IfThenElse(TO::FromBoolean(true), noneThen, zeroElse)(run);
    ASSERT_TRUE(r.IsSomeTranslation());
    EXPECT_EQ(r.Item().Comp().Value().ItemAs<double>(), 0.0);
    EXPECT_TRUE(TO::IfThenElse(TO::None(), noneThen, zeroElse)(run) == TO::None());

    // A dynamics condition gives a double; a block branch fails only where
    // it is chosen.
    const auto cond = Translation::NewBooleanTranslation(T::TranslationComp::OfItem<Kind::Dynamics, bool>(
        Z::DynamicsModule::Map([](double t) { return t < 2; }, Z::DynamicsModule::Time())));
    const auto intBranch = SimulationOf<Translation>::From(I(7));
    const auto blockBranch = SimulationOf<Translation>::From(Translation::NewIntTranslation(Comp<int>(Kind::Transact, 1)));
    // Running the conditional succeeds although the block branch can never become dynamics. The
    // conversion waits until a point where the condition is false: t < 2 holds at 1 and gives 7 as
    // a double, but fails at 3.
    const auto x = TM::IfThenElse(cond, intBranch, blockBranch)(run);
    ASSERT_TRUE(x.IsDoubleTranslation());
    const auto d = x.Comp().Value().ItemAs<T::DynamicsOf<double>>();
    EXPECT_EQ(d(At(1)), 7.0);
    ExpectTranslationError([&] { d(At(3)); }, "Cannot convert Block to Dynamics.");
    // A parameter condition passes the chosen branch on unconverted.
    const auto pc = Translation::NewBooleanTranslation(Comp<bool>(Kind::Parameter, false));
    // The result is a string although the other branch is an integer, so the two branches need no
    // common type under a parameter condition.
    const auto strings = TM::IfThenElse(pc, intBranch, SimulationOf<Translation>::From(S("s")))(run);
    EXPECT_TRUE(strings.IsStringTranslation());
    // Init keeps an index; a parameter's initial value is itself.
    const auto index = TO::FromIndex(TO::FromInt(3));
    EXPECT_TRUE(TO::Init(index).IsIndexTranslation());
    const auto param = Translation::NewIntTranslation(Comp<int>(Kind::Parameter, 1));
    EXPECT_TRUE(TM::Init(param).Comp() == param.Comp());
}

TEST_F(ValueBuiltinTest, IntegralsAndSmoothings) {
    const auto two = SimulationOf<TranslationOption>::From(TO::FromDouble(2.0));
    EXPECT_TRUE(TO::Integ(two, TO::None()) == TO::None());
    // The boolean initial value counts as 1.0, which is why the integral starts at 1 and not at 0.
    // With a constant derivative of 2 it reaches 1 + 2 * 3 = 7 at the third point.
    const auto integral = TO::Get(TO::Integ(two, TO::FromBoolean(true)));
    ASSERT_TRUE(integral.Comp().IsDynamicsTranslation());
    const auto y = integral.Comp().Value().ItemAs<T::DynamicsOf<double>>();
    EXPECT_DOUBLE_EQ(y(Integ(0)), 1.0);
    EXPECT_DOUBLE_EQ(y(Integ(3)), 7.0);
    // An array derivative fails only at its first evaluation.
    const auto arrayDerivative = SimulationOf<TranslationOption>::From(T::TranslationOption::NewSomeTranslation(
        Translation::NewDoubleTranslation(T::TranslationComp::NewConstTranslation(
            T::ValueType::Double, T::TranslationValueModule::arr(0, {Item(1.0), Item(2.0)})))));
    // The variable is declared outside so that the assignment inside the macro stays visible to
    // the evaluation after it; the integral is just a starting value.
    Translation bad = integral;
    EXPECT_NO_THROW(bad = TO::Get(TO::Integ(arrayDerivative, TO::FromDouble(0))));
    ExpectTranslationError([&] { bad.Comp().Value().ItemAs<T::DynamicsOf<double>>()(Integ(2)); },
                           "Expected to see a scalar item.");
    // An averaging time absent in the run is refused at its first use.
    const auto smooth = TO::Get(TO::SmoothN(two, SimulationOf<TranslationOption>::From(TO::None()), 1, TO::FromDouble(0)));
    ExpectTranslationError([&] { smooth.Comp().Value().ItemAs<T::DynamicsOf<double>>()(Integ(2)); },
                           "SmoothN has no averaging time.");
    // Here the absent time is passed directly and not inside a simulation, so it is known at once
    // and the whole result is absent. The smoothing above could find out only during the run.
    EXPECT_TRUE(TO::DelayN(two, TO::None(), 1, TO::FromDouble(0)) == TO::None());
}

}  // namespace
}  // namespace TranslationTests
