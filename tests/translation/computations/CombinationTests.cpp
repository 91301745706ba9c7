// Two-operand lifting and its join, applicative application, mapping,
// short-circuit logic, lookup tables and the array operations across kinds.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/computations/Applicative.h"
#include "translation/computations/CompOf.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace TC = T::TranslationCompModule;
namespace TV = T::TranslationValueModule;
using Kind = T::CompKind;

// Subtraction is used because it is not commutative: swapped operands change the sign of the
// result, which addition would hide.
struct Sub {
    int operator()(int a, int b) const { return a - b; }
};

class CombinationTest : public CompFixture {};

TEST_F(CombinationTest, Lift2OfConstantsIsComputedOnce) {
    // The lambda captures the counter by reference, so calls made through copies of it are counted
    // too.
    int calls = 0;
    auto add = [&calls](int a, int b) {
        ++calls;
        return a + b;
    };
    const auto r = TC::lift2<int, int, int>(add, Comp<int>(Kind::Const, 2), Comp<int>(Kind::Const, 3));
    EXPECT_TRUE(r.IsConstTranslation());
    EXPECT_EQ(r.Value().ItemAs<int>(), 5);
    // Lifting over two constants applies the function at once and stores the plain 5. Reading the
    // value afterwards must not call it again.
    EXPECT_EQ(calls, 1);
}

TEST_F(CombinationTest, Lift2KeepsOperandOrderAndJoins) {
    const auto p = Comp<int>(Kind::Parameter, 3);
    const auto ten = Comp<int>(Kind::Const, 10);
    // A constant joined with a parameter gives a parameter whichever side it stands on, but the
    // operands keep their places: 10 - 3 = 7 here and 3 - 10 = -7 below.
    const auto a = TC::lift2<int, int, int>(Sub{}, ten, p);
    const auto b = TC::lift2<int, int, int>(Sub{}, p, ten);
    EXPECT_TRUE(a.IsParameterTranslation());
    EXPECT_EQ(Eval<int>(a), 7);
    EXPECT_EQ(Eval<int>(b), -7);
    // The extra parentheses are needed because the preprocessor would otherwise split the template
    // argument list at its commas.
    EXPECT_EQ((TC::lift2<int, int, int>(Sub{}, ten, Comp<int>(Kind::Dynamics, 1)).Kind()), Kind::Dynamics);
    EXPECT_EQ((TC::lift2<int, int, int>(Sub{}, Comp<int>(Kind::Simulation, 1), p).Kind()), Kind::Simulation);
    // Every joinable pair gives the join and computes x - y.
    for (Kind kx : AllKinds) {
        for (Kind ky : AllKinds) {
            // A block and an expression pair have no common kind in either order. Lift2Refusals
            // covers the errors they give.
            if ((kx == Kind::Transact && ky == Kind::ExpressionPair) ||
                (kx == Kind::ExpressionPair && ky == Kind::Transact))
                continue;
            // Names the pair of kinds in a failure message, since the expectation below is the
            // same for every pair.
            SCOPED_TRACE(std::string(T::KindCaseName(kx)) + " with " + T::KindCaseName(ky));
            // Each pair must compute 9 - 4 = 5. A conversion path that swapped its operands would
            // give -5.
            EXPECT_EQ((Eval<int>(TC::lift2<int, int, int>(Sub{}, Comp<int>(kx, 9), Comp<int>(ky, 4)))), 5);
        }
    }
}

TEST_F(CombinationTest, Lift2Refusals) {
    const auto t = Comp<int>(Kind::Transact, 1);
    const auto ep = Comp<int>(Kind::ExpressionPair, 1);
    // The message lists the kinds in operand order, so the two directions have different texts.
    ExpectTranslationError([&] { TC::lift2<int, int, int>(Sub{}, t, ep); }, "Cannot lift2 to Block and Expression Pair");
    ExpectTranslationError([&] { TC::lift2<int, int, int>(Sub{}, ep, t); }, "Cannot lift2 to Expression Pair and Block");
    const auto tArray = T::TranslationComp::New(Kind::Transact, T::ValueType::Int,
                                                ItemsArray(0, {KindItem<int>(Kind::Transact, 1)}));
    // These kinds cannot be joined either, yet the error is about the shape: whether both operands
    // are scalar is checked before the kinds are compared.
    ExpectTranslationError([&] { TC::lift2<int, int, int>(Sub{}, tArray, ep); }, "Expected to see two scalar arguments.");
    ExpectTranslationError([&] { TC::lift2<int, int, int>(Sub{}, t, T::TranslationComp::New(Kind::ExpressionPair, T::ValueType::Int, ItemsArray(0, {KindItem<int>(Kind::ExpressionPair, 1)}))); },
                           "Expected to see two scalar arguments.");
}

TEST_F(CombinationTest, ApplicationJoinsOverEveryOperand) {
    using TS = Z::TimingStats<double>;
    using AddValue = TC::Applicable<double, TS>;
    using AddAt = TC::Applicable<double, TC::Applicable<TS, TS>>;
    // ap (ap (map add t) v) s with a constant time, a parameter value and a
    // dynamics statistics operand gives dynamics.
    auto add = [](double t) -> TC::Applicable<double, TC::Applicable<TS, TS>> {
        // The function is curried, taking the time, then the value, then the statistics. Each ap
        // supplies one argument and leaves a function of the rest.
        return [t](double v) -> TC::Applicable<TS, TS> { return [t, v](TS s) { return s.Add(t, v); }; };
    };
    const auto t = T::TranslationComp::OfItem<Kind::Const, double>(0.5);
    // Mapping over a scalar constant stores the partly applied function as the item, so the value
    // type becomes Function while the kind stays constant.
    const auto mapped = TC::map<double, AddAt>(add, t);
    EXPECT_EQ(mapped.Type(), T::ValueType::Function);
    const auto v = T::TranslationComp::OfItem<Kind::Parameter, double>(T::ParameterOf<double>::From(7.0));
    // The constant function meets a parameter argument, and the intermediate result already has
    // the joined kind. The next ap joins that with dynamics, so the kind can change at every step.
    const auto withValue = TC::ap<double, TC::Applicable<TS, TS>>(mapped, v);
    EXPECT_TRUE(withValue.IsParameterTranslation());
    const auto s = T::TranslationComp::OfItem<Kind::Dynamics, TS>(T::DynamicsOf<TS>::From(TS::Empty()));
    const auto result = TC::ap<TS, TS>(withValue, s);
    EXPECT_TRUE(result.IsDynamicsTranslation());
    // The statistics start empty, so a count of 1 shows that the one sample was added once through
    // the whole chain.
    EXPECT_EQ(result.Value().ItemAs<T::DynamicsOf<TS>>()(At(1)).Count(), 1);
    (void)sizeof(AddValue);
    // An array of functions is no applicative function.
    const auto fs = T::TranslationComp::New(Kind::Transact, T::ValueType::Function,
                                            ItemsArray(0, {T::Item::Of(AddAt{})}));
    // The kinds here are a block and an expression pair, which could not be joined anyway. The
    // shape of the function operand is checked first and decides the message.
    ExpectTranslationError([&] { TC::ap<double, TC::Applicable<TS, TS>>(fs, Comp<double>(Kind::ExpressionPair, 1.0)); },
                           "Expected to see an applicative function.");
    const auto tf = T::TranslationComp::New(Kind::Transact, T::ValueType::Function,
                                            T::TranslationValue::NewTranslationItem(T::Item::Of(T::TransactBlock<AddAt>())));
    // With a scalar function the shape passes and the clash of kinds is reported. The wording
    // differs from that of lift2, and the function's kind comes first.
    ExpectTranslationError([&] { TC::ap<double, TC::Applicable<TS, TS>>(tf, Comp<double>(Kind::ExpressionPair, 1.0)); },
                           "The Block applicative cannot be applied to Expression Pair");
    const auto pf = T::TranslationComp::New(Kind::ExpressionPair, T::ValueType::Function,
                                            T::TranslationValue::NewTranslationItem(T::Item::Of(AddAt{})));
    ExpectTranslationError([&] { TC::ap<double, TC::Applicable<TS, TS>>(pf, Comp<double>(Kind::Transact, 1.0)); },
                           "The Expression Pair applicative cannot be applied to Block");
}

TEST_F(CombinationTest, ApplicationOfAnArrayArgumentKeepsItsShape) {
    // A single dynamics function is applied to each item of the parameter array below, so one
    // function serves the whole array.
    const auto neg = T::TranslationComp::OfItem<Kind::Dynamics, TC::Applicable<int, int>>(
        T::DynamicsOf<TC::Applicable<int, int>>::From(TC::Applicable<int, int>([](int x) { return -x; })));
    const auto args = T::TranslationComp::New(
        Kind::Parameter, T::ValueType::Int,
        ItemsArray(3, {KindItem<int>(Kind::Parameter, 4), KindItem<int>(Kind::Parameter, 5)}));
    const auto r = TC::ap<int, int>(neg, args);
    ASSERT_TRUE(r.IsDynamicsTranslation());
    ASSERT_TRUE(r.Value().IsTranslationArray1());
    // The start index 3 must survive the application, or later subscripts would select the wrong
    // items.
    EXPECT_EQ(r.Value().Array()->StartIndex(), 3);
    // Items are counted from zero in the underlying storage whatever the start index is, so this
    // is the second item, 5, which becomes -5. Each item is a dynamics value of its own.
    EXPECT_EQ(r.Value().Array()->Items()[1].As<T::DynamicsOf<int>>()(At(0)), -5);
    // A function of a run kind applied to a block: the argument first.
    const auto blockArg = T::TranslationComp::OfItem<Kind::Transact, int>(HoldThen("arg", 2, 8));
    // The join of dynamics and block is a block, so the result must be run and cannot just be
    // evaluated at a point. Its value 8 comes out as -8.
    const auto applied = TC::ap<int, int>(neg, blockArg);
    EXPECT_TRUE(applied.IsTransactTranslation());
    auto out = RunBlock(applied.Value().ItemAs<T::TransactBlock<int>>());
    EXPECT_EQ(out->value, -8);
    EXPECT_EQ(out->points, (std::vector<std::string>{"ok@2"}));
}

TEST_F(CombinationTest, MapKeepsKindAndDefersErrors) {
    const auto x = T::TranslationComp::New(Kind::Const, T::ValueType::Int,
                                           TV::arr(1, {TV::arr(0, {Item(1), Item(2)})}));
    const auto m = TC::map<int, double>([](int a) { return -a * 1.5; }, x);
    EXPECT_TRUE(m.IsConstTranslation());
    EXPECT_EQ(m.Type(), T::ValueType::Double);
    // The outer array starts at 1 and the inner one at 0, so the subscripts {1, 1} mean the first
    // row and its second item: 2 becomes -2 * 1.5 = -3.0.
    EXPECT_EQ(TV::nths(m.Value(), {1, 1}).ItemAs<double>(), -3.0);
    auto throwing = [](double d) -> int {
        // The range is tested before the cast because converting a double that does not fit to int
        // is undefined behaviour in C++.
        if (d > 1e9) throw Corvanta::Base::OverflowException("Value was either too large or too small for an Int32.");
        return static_cast<int>(d);
    };
    const auto big = T::TranslationComp::OfItem<Kind::Parameter, double>(T::ParameterOf<double>::From(3.0e10));
    T::TranslationComp mp = big;
    // Mapping over a parameter only builds a new one and does not call the function, so 3.0e10
    // raises nothing yet. The exception appears when the parameter is evaluated.
    EXPECT_NO_THROW((mp = TC::map<double, int>(throwing, big)));
    EXPECT_THROW(Eval<int>(mp), Corvanta::Base::OverflowException);
}

TEST_F(CombinationTest, ShortCircuit) {
    // The counter lives behind a shared pointer, so every copy of the simulation's lambda
    // increments the same number.
    auto ran = std::make_shared<int>(0);
    const auto second = T::SimulationOf<T::TranslationComp>([ran](const Z::Run&) {
        ++*ran;
        return T::TranslationComp::OfItem<Kind::Expression, bool>(
            [](const T::MapTransact&) { return T::EventiveOf<bool>::From(true); });
    });
    const auto yes = T::TranslationComp::OfItem<Kind::Const, bool>(true);
    const auto no = T::TranslationComp::OfItem<Kind::Const, bool>(false);
    // A constant that leaves the answer open returns the second operand itself, which is why the
    // results compare equal to it with no wrapper around it.
    EXPECT_TRUE(TC::liftAnd(yes, second) == second);
    EXPECT_TRUE(TC::liftOr(no, second) == second);
    // A constant that settles the answer gives it directly. All four calls up to here leave the
    // counter at 0.
    EXPECT_FALSE(TC::liftAnd(no, second)(run).Value().ItemAs<bool>());
    EXPECT_TRUE(TC::liftOr(yes, second)(run).Value().ItemAs<bool>());
    EXPECT_EQ(*ran, 0);
    // A dynamics first operand: the expression second operand fails only
    // where the first is true.
    const auto before2 = T::TranslationComp::OfItem<Kind::Dynamics, bool>(
        Z::DynamicsModule::Map([](double t) { return t >= 2; }, Z::DynamicsModule::Time()));
    // Running the combined simulation does not yet run the second operand, because the first is
    // known only point by point. Evaluating at 1 gives false without it; at 3 the second runs
    // once, and only then is its kind found not to fit.
    const auto z = TC::liftAnd(before2, second)(run);
    ASSERT_TRUE(z.IsDynamicsTranslation());
    const auto d = z.Value().ItemAs<T::DynamicsOf<bool>>();
    EXPECT_FALSE(d(At(1)));
    EXPECT_EQ(*ran, 0);
    ExpectTranslationError([&] { d(At(3)); }, "Cannot convert Expression to Dynamics.");
    EXPECT_EQ(*ran, 1);
}

TEST_F(CombinationTest, LookupTables) {
    const auto table = Item(std::make_shared<const Z::Table>(std::vector<Z::Table::PointXY>{{0, 0}, {10, 100}}));
    auto at = [&](double x) { return TC::applyTable(table, Comp<double>(Kind::Const, x)).Value().ItemAs<double>(); };
    EXPECT_DOUBLE_EQ(at(5), 50);
    // Arguments outside the table take the value of the nearest end point: -1 gives 0 and 15 gives
    // 100, with no extrapolation along the slope.
    EXPECT_DOUBLE_EQ(at(-1), 0);
    EXPECT_DOUBLE_EQ(at(15), 100);
    EXPECT_DOUBLE_EQ(TC::applyStepwiseTable(table, Comp<double>(Kind::Const, 5.0)).Value().ItemAs<double>(), 0);
    const auto dyn = TC::applyTable(table, T::TranslationComp::OfItem<Kind::Dynamics, double>(Z::DynamicsModule::Time()));
    EXPECT_TRUE(dyn.IsDynamicsTranslation());
    // The argument is the simulation time itself and the table rises by 10 per unit, so the
    // expected 10.0 belongs to time 1.
    EXPECT_DOUBLE_EQ(Eval<double>(dyn), 10.0);
}

TEST_F(CombinationTest, ArraysAcrossKinds) {
    const auto c = Comp<int>(Kind::Const, 1);
    const auto t = Comp<int>(Kind::Transact, 2);
    // Unlike lift2, arr does not join a constant with a block. It settles on the constant kind and
    // refuses the block, with the same message in either order.
    ExpectTranslationError([&] { TC::arr(0, {t, c}); }, "Cannot convert Block to a constant.");
    ExpectTranslationError([&] { TC::arr(0, {c, t}); }, "Cannot convert Block to a constant.");
    ExpectTranslationError([&] { TC::arr(0, {}); }, "The array has zero length.");
    const auto mixed = TC::arr(1, {c, Comp<int>(Kind::Dynamics, 5)});
    EXPECT_TRUE(mixed.IsDynamicsTranslation());
    // The array starts at 1, so this is the former constant. It has been converted to dynamics
    // like its neighbour and must be evaluated to give 1.
    EXPECT_EQ(TV::nth(mixed.Value(), 1).ItemAs<T::DynamicsOf<int>>()(At(0)), 1);
    // An expression and a block do have a common kind, so the expression is converted to a block.
    EXPECT_EQ(TC::arr(0, {Comp<int>(Kind::Expression, 1), t}).Kind(), Kind::Transact);
    // Strings: a constant and a parameter give a parameter array; with an
    // expression the constant kind is chosen and the expression refused.
    const auto sc = Comp<std::string>(Kind::Const, "a");
    const auto sp = Comp<std::string>(Kind::Parameter, "b");
    const auto strings = TC::arr(0, {sc, sp});
    EXPECT_TRUE(strings.IsParameterTranslation());
    EXPECT_TRUE(strings.Value().IsTranslationArray1());
    ExpectTranslationError([&] { TC::arr(0, {sc, Comp<std::string>(Kind::Expression, "c")}); },
                           "Cannot convert Expression to a constant.");
    // The expression kind is chosen although the pair is listed first, so the order of the items
    // does not decide.
    ExpectTranslationError([&] { TC::arr(0, {Comp<int>(Kind::ExpressionPair, 1), Comp<int>(Kind::Expression, 1)}); },
                           "Cannot convert Expression Pair to Expression.");
}

TEST_F(CombinationTest, SelectionsAcrossKinds) {
    // The rows have different lengths, 2 and 1, and the outer subscripts start at 1 while the
    // inner ones start at 0.
    const auto rows = T::TranslationComp::New(Kind::Const, T::ValueType::Int,
                                              TV::arr(1, {TV::arr(0, {Item(1), Item(2)}), TV::arr(0, {Item(3)})}));
    // Fewer subscripts than levels select a whole row, so the result is still an array.
    const auto row = TC::nths(rows, {Comp<int>(Kind::Const, 1)});
    EXPECT_TRUE(row.IsConstTranslation());
    EXPECT_TRUE(row.Value().IsTranslationArray1());
    // Subscript 0 lies below the outer start index. It raises the general index exception and not
    // a translation error, so callers must expect both.
    EXPECT_THROW(TC::nths(rows, {Comp<int>(Kind::Const, 0)}), Corvanta::Base::IndexOutOfRangeException);
    const auto index = T::TranslationComp::OfItem<Kind::Dynamics, int>(
        Z::DynamicsModule::Map([](double t) { return t < 2 ? 1 : 2; }, Z::DynamicsModule::Time()));
    // One dynamics subscript makes the whole selection dynamics, looked up anew at each point: row
    // 1 gives 1 while t < 2, and row 2 gives 3 afterwards.
    const auto picked = TC::nths(rows, {index, Comp<int>(Kind::Const, 0)});
    ASSERT_TRUE(picked.IsDynamicsTranslation());
    const auto d = picked.Value().ItemAs<T::DynamicsOf<int>>();
    EXPECT_EQ(d(At(1)), 1);
    EXPECT_EQ(d(At(3)), 3);
    // A delayed chain of the Block kind cannot take a dynamics subscript.
    const auto chains = T::TranslationComp::New(Kind::Transact, T::ValueType::BlockChain,
                                                ItemsArray(0, {T::Item::Of(T::TransactBlock<T::BlockChain>())}));
    ExpectTranslationError([&] { TC::nths(chains, {index}); }, "Cannot convert Block to Dynamics.");
    // Shape queries are constants of every kind.
    const auto dyn3 = T::TranslationComp::New(Kind::Dynamics, T::ValueType::Int,
                                              ItemsArray(0, {KindItem<int>(Kind::Dynamics, 1), KindItem<int>(Kind::Dynamics, 2),
                                                             KindItem<int>(Kind::Dynamics, 3)}));
    EXPECT_EQ(TC::length(dyn3).Value().ItemAs<std::int32_t>(), 3);
    EXPECT_TRUE(TC::length(dyn3).IsConstTranslation());
    // The cardinality counts the single items of all rows, 2 + 1 = 3, and so works for nested
    // arrays, where length refuses to answer.
    EXPECT_EQ(TC::card(rows), 3);
    ExpectTranslationError([&] { TC::length(rows); }, "Multi-dimensional array.");
    // Dimensions count from zero, so an array with two levels has 0 and 1, and 2 is already out of
    // range.
    ExpectTranslationError([&] { TC::lengthByDim(rows, 2); }, "Illegal array dimension.");
}

TEST_F(CombinationTest, FoldsAndResultSourcesByKind) {
    const auto items = T::TranslationComp::New(Kind::Parameter, T::ValueType::Int,
                                               ItemsArray(0, {KindItem<int>(Kind::Parameter, 4), KindItem<int>(Kind::Parameter, 5)}));
    // The fold runs inside the parameter kind and gives one scalar parameter, 0 + 4 + 5 = 9, which
    // is computed when it is evaluated.
    const auto sum = TC::fold<int, int>([](int s, int x) { return s + x; }, 0, items);
    EXPECT_TRUE(sum.IsParameterTranslation());
    EXPECT_EQ(Eval<int>(sum), 9);
    namespace R = Simulation::Zelmora::Results;
    int made = 0;
    // The callback checks its input as well as counting: the constant 7 must arrive converted to
    // dynamics.
    auto make = [&](const std::string& name, const T::DynamicsOf<int>& d, const R::ResultId& id) {
        ++made;
        EXPECT_EQ(d(At(0)), 7);
        return R::ResultSourceModule::Empty(name, id);
    };
    TC::resultSource<int>("v", Comp<int>(Kind::Const, 7), R::ResultId::NewTimeId(), make);
    EXPECT_EQ(made, 1);
    // A block cannot be turned into dynamics, so the callback is not called and the counter stays
    // at 1. The caller still gets a result source, an object source, and no exception.
    const auto empty = TC::resultSource<int>("w", Comp<int>(Kind::Transact, 7), R::ResultId::NewTimeId(), make);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(empty.IsResultObjectSource());
}

}  // namespace
}  // namespace TranslationTests
