// Array literals, subscripts and shape functions over translations, and the
// numeric built-ins with their types, wrapping and IEEE rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/NumericBuiltins.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
namespace TV = T::TranslationValueModule;
using Kind = T::CompKind;
using T::Translation;

// These helpers build constants through the option layer and unwrap them, so their values can be
// read without running a simulation.
Translation C(double x) { return TO::Get(TO::FromDouble(x)); }
Translation I(int x) { return TO::Get(TO::FromInt(x)); }
Translation B(bool x) { return TO::Get(TO::FromBoolean(x)); }
Translation S(std::string x) { return TO::Get(TO::FromString(std::move(x))); }
// The translation must hold a scalar constant and A must be the stored item type: I(3) is read as
// std::int32_t, C(3) as double.
template <class A>
A ConstOf(const Translation& t) { return t.Comp().Value().ItemAs<A>(); }

class ArrayAndNumberTest : public CompFixture {};

TEST_F(ArrayAndNumberTest, LiteralsPromoteTheirElements) {
    // One double makes the whole literal double, so the integer 1 is stored as 1.0.
    const auto d = TM::Arr(0, {I(1), C(2.5)});
    ASSERT_TRUE(d.IsDoubleTranslation());
    EXPECT_EQ(TV::nth(d.Comp().Value(), 0).ItemAs<double>(), 1.0);
    // A boolean beside an integer becomes 0 or 1, here true as 1.
    const auto i = TM::Arr(0, {I(1), B(true)});
    ASSERT_TRUE(i.IsIntTranslation());
    EXPECT_EQ(TV::nth(i.Comp().Value(), 1).ItemAs<std::int32_t>(), 1);
    // A static int does not turn an int into a boolean: [true, 5] is [1, 5].
    const auto tf = TM::Arr(0, {B(true), I(5)});
    ASSERT_TRUE(tf.IsIntTranslation());
    EXPECT_EQ(TV::nth(tf.Comp().Value(), 1).ItemAs<std::int32_t>(), 5);
    // The order of the elements decides the message: a leading string demands strings from the
    // rest, while a leading integer followed by a string fails as a mix of types.
    ExpectTranslationError([] { TM::Arr(0, {S("s"), I(1)}); }, "Expected to see a String computation.");
    ExpectTranslationError([] { TM::Arr(0, {I(1), S("s")}); }, "Cannot combine values of different types.");
    ExpectTranslationError([] { TM::Arr(0, {}); }, "The array has zero length.");
    // One absent element makes the whole literal absent.
    EXPECT_TRUE(TO::Arr(0, {TO::FromInt(1), TO::None()}) == TO::None());
    const auto x = Translation::NewIntTranslation(Comp<int>(Kind::Dynamics, 4));
    // The constant true is lifted to the Dynamics case of its neighbour as well as promoted to
    // integer, so type and case are unified independently.
    const auto mixed = TM::Arr(0, {B(true), x});
    EXPECT_TRUE(mixed.IsIntTranslation());
    EXPECT_TRUE(mixed.Comp().IsDynamicsTranslation());
}

TEST_F(ArrayAndNumberTest, Subscripts) {
    const auto ints = TM::Arr(1, {I(10), I(20), I(30)});
    // A double subscript turns the result into a double: the integer 20 comes back as 20.0. An
    // integer or boolean subscript keeps the element type.
    const auto byDouble = TM::Nths(ints, {C(2.5)});
    ASSERT_TRUE(byDouble.IsDoubleTranslation());
    EXPECT_EQ(ConstOf<double>(byDouble), 20.0);  // 2.5 rounds to 2
    // True counts as index 1, which is the first element because this array starts at 1.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Nths(ints, {B(true)})), 10);
    const auto strings = TM::Arr(0, {S("a"), S("b")});
    EXPECT_EQ(ConstOf<std::string>(TM::Nths(strings, {I(1)})), "b");
    const auto dynIndex = Translation::NewIntTranslation(Comp<int>(Kind::Dynamics, 0));
    // Strings can be selected by a constant index but not by one that varies with time.
    ExpectTranslationError([&] { TM::Nths(strings, {dynIndex}); }, "Cannot combine values of different types.");
    // Block chains with a dynamic index become delayed; a dynamics index
    // cannot select per transact.
    const auto chain = Translation::NewBlockChainTranslation(
        T::BlockChainTranslation::NewBlockChainDictionaryTranslation(Item(T::BlockChain())));
    const auto chains = TM::Arr(0, {chain, chain});
    ASSERT_TRUE(chains.IsBlockChainTranslation());
    EXPECT_TRUE(TM::Nths(chains, {I(1)}).IsBlockChainTranslation());
    ExpectTranslationError([&] { TM::Nths(chains, {dynIndex}); }, "Cannot convert Block to Dynamics.");
    const auto perTransact = Translation::NewIntTranslation(Comp<int>(Kind::Expression, 1));
    EXPECT_TRUE(TM::Nths(chains, {perTransact}).IsBlockChainDelayedTranslation());
    // Index 0 lies below the start index 1. The failure is an index exception and not a
    // translation error.
    EXPECT_THROW(TM::Nths(ints, {I(0)}), Corvanta::Base::IndexOutOfRangeException);
}

TEST_F(ArrayAndNumberTest, ShapeFunctions) {
    const auto table = TO::Get(TO::Table(std::make_shared<const Z::Table>(std::vector<Z::Table::PointXY>{{0, 0}})));
    ExpectTranslationError([&] { TM::Length(table); }, "Not supported for tables.");
    // A table has no length, yet its cardinality is 1, the same as for a scalar number.
    EXPECT_EQ(TM::Card(table), 1);
    const auto five = TM::Arr(0, {I(1), I(2), I(3), I(4), I(5)});
    // The highest index is start plus length minus one, 0 + 5 - 1 = 4.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::High(five)), 4);
    // Three rows of four give dimension 0 the length 3 and dimension 1 the length 4, 12 items in
    // all.
    const auto grid = TM::Arr(0, {TM::Arr(0, {I(1), I(2), I(3), I(4)}), TM::Arr(0, {I(5), I(6), I(7), I(8)}),
                                  TM::Arr(0, {I(9), I(10), I(11), I(12)})});
    ExpectTranslationError([&] { TM::Length(grid); }, "Multi-dimensional array.");
    EXPECT_EQ(ConstOf<std::int32_t>(TM::LengthByDim(grid, 1)), 4);
    EXPECT_EQ(TM::Card(grid), 12);
    EXPECT_EQ(TM::Card(I(3)), 1);
    // Both ends belong to the range, so 1 to 10 has ten items. A range has one dimension, which
    // makes dimension 1 illegal.
    const auto range = TM::FromRange(I(1), I(10));
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Length(range)), 10);
    ExpectTranslationError([&] { TM::LengthByDim(range, 1); }, "Illegal range dimension.");
}

TEST_F(ArrayAndNumberTest, IntegerArithmeticWrapsAndModuloFollowsItsSigns) {
    // Integer results wrap in 32 bits: one past the maximum is the minimum.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Add(I(2147483647), I(1))), std::numeric_limits<std::int32_t>::min());
    // Booleans are numbers here, so true + true is the integer 2 and not a boolean.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Add(B(true), B(true))), 2);
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Neg(B(true))), -1);
    // Division gives a double even for two integers; no fraction is lost.
    EXPECT_EQ(ConstOf<double>(TM::Div(I(7), I(2))), 3.5);
    // The remainder takes the sign of the dividend: 7 / -2 truncates to -3 and 7 - 6 = 1, while -7
    // / 2 also truncates to -3 and -7 + 6 = -1.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Modulo(I(7), I(-2))), 1);
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Modulo(I(-7), I(2))), -1);
    EXPECT_EQ(ConstOf<double>(TM::Modulo(C(7.5), I(2))), 1.5);
    EXPECT_EQ(ConstOf<double>(TM::Modulo(C(-7.5), I(2))), -1.5);
    // One double operand selects the floating-point rule, where a zero divisor gives NaN; two
    // integers raise an error instead.
    EXPECT_TRUE(std::isnan(ConstOf<double>(TM::Modulo(C(5.0), I(0)))));
    // The quotient of this pair does not fit in 32 bits, and the plain C++ remainder is undefined
    // for it, so it needs a case of its own that gives 0.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Modulo(I(std::numeric_limits<std::int32_t>::min()), I(-1))), 0);
    try {
        TM::Modulo(I(5), I(0));
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "Attempted to divide by zero.");
    }
    // With a divisor known only in the run, building the expression must succeed and the division
    // error appears on evaluation. Two constants, as above, are computed and fail at once.
    const auto zero = Translation::NewIntTranslation(Comp<int>(Kind::Dynamics, 0));
    Translation later = I(0);
    EXPECT_NO_THROW(later = TM::Modulo(I(5), zero));
    EXPECT_THROW(Eval<std::int32_t>(later.Comp()), Corvanta::Base::Exception);
    ExpectTranslationError([] { TM::Add(S("a"), I(1)); }, "Expected numeric operands.");
}

TEST_F(ArrayAndNumberTest, Aggregates) {
    const double inf = std::numeric_limits<double>::infinity();
    // Empty input gives the neutral value of the operation, so infinity for a minimum and 1 for a
    // product. The mean is defined as 0, not the NaN of 0 / 0.
    EXPECT_EQ(ConstOf<double>(TM::Min({})), inf);
    EXPECT_EQ(ConstOf<double>(TM::Max({})), -inf);
    EXPECT_EQ(ConstOf<double>(TM::Sum({})), 0.0);
    EXPECT_EQ(ConstOf<double>(TM::Prod({})), 1.0);
    EXPECT_EQ(ConstOf<double>(TM::Mean({})), 0.0);
    // The two zeros compare equal, so the sign bit has to be checked. The minimum must be -0.0 in
    // either argument order, and the maximum +0.0.
    const double m = ConstOf<double>(TM::Min({C(-0.0), C(0.0)}));
    EXPECT_TRUE(m == 0.0 && std::signbit(m));
    const double mr = ConstOf<double>(TM::Min({C(0.0), C(-0.0)}));
    EXPECT_TRUE(mr == 0.0 && std::signbit(mr));
    const double x = ConstOf<double>(TM::Max({C(-0.0), C(0.0)}));
    EXPECT_TRUE(x == 0.0 && !std::signbit(x));
    // A NaN among the arguments decides the result, whatever the other values are.
    EXPECT_TRUE(std::isnan(ConstOf<double>(TM::Min({C(1.0), C(std::nan(""))}))));
    EXPECT_EQ(ConstOf<double>(TM::Min({I(1), C(2.5)})), 1.0);
    const auto ints = TM::Arr(0, {I(4), I(2), I(7)});
    // A single array argument is aggregated over its elements; two arrays are not paired up but
    // refused, as the sum below shows.
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Min({ints})), 2);
    EXPECT_EQ(ConstOf<std::int32_t>(TM::Sum({TM::Arr(0, {B(true), B(false), B(true)})})), 2);
    ExpectTranslationError([&] { TM::Sum({ints, ints}); }, "Expected to see two scalar arguments.");
    EXPECT_EQ(ConstOf<double>(TM::Mean({TM::Arr(0, {I(1), I(2), I(3), I(4)})})), 2.5);
    EXPECT_EQ(ConstOf<double>(TM::Mean({I(1), I(2)})), 1.5);
    EXPECT_EQ(ConstOf<double>(TM::Mean({B(true), B(false)})), 0.5);
    // The sum of a mean does not wrap: the mean of the values.
    EXPECT_EQ(ConstOf<double>(TM::Mean({I(2147483647), I(1)})), 1073741824.0);
    // A wrapping integer sum would be -3 and the mean -1. The expected value is 4294967293 / 3, so
    // the sum has to be kept in a wider form.
    EXPECT_EQ(ConstOf<double>(TM::Mean({TM::Arr(0, {I(2147483647), I(2147483647), I(-1)})})),
              (2.0 * 2147483647 - 1) / 3);
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    EXPECT_EQ(ConstOf<double>(TM::Mean({I(-2147483647 - 1), I(-2147483647 - 1)})), -2147483648.0);
    // Three different checks fail here: a lone argument that is not numeric, a mix of types, and
    // two matching types that are not numbers.
    ExpectTranslationError([] { TM::Mean({S("a")}); }, "Expected a numeric value or array.");
    ExpectTranslationError([] { TM::Mean({I(1), S("a")}); }, "Cannot combine values of different types.");
    ExpectTranslationError([] { TM::Mean({S("a"), S("b")}); }, "Expected numeric operands.");
    ExpectTranslationError([] { TM::Sum({S("a")}); }, "Expected a numeric value or array.");
    // One Dynamics argument makes the result Dynamics, even beside a constant.
    const auto dyn = Translation::NewDoubleTranslation(Comp<double>(Kind::Dynamics, 3.0));
    EXPECT_TRUE(TM::Max({I(1), dyn}).Comp().IsDynamicsTranslation());
}

TEST_F(ArrayAndNumberTest, MathematicalFunctions) {
    // These functions return doubles for integer arguments too, so reading a double item is right
    // for each call made through this helper.
    auto value = [](const T::TranslationOption& o) { return TO::Get(o).Comp().Value().ItemAs<double>(); };
    EXPECT_EQ(value(TO::Abs(TO::FromInt(-3))), 3.0);
    // The absolute value of the smallest integer does not fit in 32 bits, so the result is right
    // only when computed as a double.
    EXPECT_EQ(value(TO::Abs(TO::FromInt(-2147483647 - 1))), 2147483648.0);
    // Arguments outside the domain follow the floating-point rules, giving minus infinity or NaN,
    // and raise nothing.
    EXPECT_EQ(value(TO::Log(TO::FromInt(0))), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(value(TO::Sqrt(TO::FromInt(-1)))));
    EXPECT_DOUBLE_EQ(value(TO::Atan2(TO::FromInt(1), TO::FromInt(0))), M_PI / 2);
    EXPECT_EQ(value(TO::Pow(TO::FromInt(2), TO::FromInt(10))), 1024.0);
    auto integer = [](const Translation& t) { return t.Comp().Value().ItemAs<std::int32_t>(); };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    EXPECT_EQ(integer(TM::Round(C(2.5))), 2);
    EXPECT_EQ(integer(TM::Round(C(3.5))), 4);
    EXPECT_EQ(integer(TM::Round(C(-2.5))), -2);
    // Truncation goes toward zero, values too large for the type stop at the maximum, and NaN
    // becomes 0.
    EXPECT_EQ(integer(TM::Truncate(C(-1.7))), -1);
    EXPECT_EQ(integer(TM::Truncate(C(1e10))), 2147483647);
    EXPECT_EQ(integer(TM::Round(C(std::nan("")))), 0);
    // The function is applied to each element, and the start index 2 must survive it.
    const auto abs = TO::Get(TO::Abs(T::TranslationOption::NewSomeTranslation(TM::Arr(2, {I(-1), I(2)}))));
    EXPECT_EQ(abs.Comp().Value().Array()->StartIndex(), 2);
    EXPECT_TRUE(TO::Sin(TO::None()) == TO::None());
}

}  // namespace
}  // namespace TranslationTests
