// Folds of every kind and the selections by computed indices: row-major
// order whatever the bounds, a fresh accumulator per evaluation, process
// steps for blocks (order in time, errors, cancellation, depth), and no
// state shared between runs on several threads.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "tests/translation/TranslationTestSupport.h"
#include "translation/arrays/ComputedFolds.h"
#include "translation/arrays/ComputedNths.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/values/SystemDynamicsValues.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace TV = T::TranslationValueModule;

// The result spells out the order of the items: from 0, the items 1, 2, 3 give 1, 12, 123.
// Visiting the second row first would give 312, so a wrong order can't pass unnoticed.
struct TenTimesPlus {
    int operator()(int s, int x) const { return 10 * s + x; }
};
struct Plus {
    int operator()(int s, int x) const { return s + x; }
};

// [[1,2],[3]] with the given bounds, each item made by make.
template <class F>
T::TranslationValue Nested(std::int32_t outer, std::int32_t inner1, std::int32_t inner2, F make) {
    using C = decltype(make(0));
    // C is whatever make returns, so one helper builds nested plain numbers, parameters,
    // simulations, dynamics, expressions or expression pairs.
    std::vector<T::TranslationValue> row1{Item<C>(make(1)), Item<C>(make(2))};
    std::vector<T::TranslationValue> row2{Item<C>(make(3))};
    return TV::arr(outer, {TV::arr(inner1, row1), TV::arr(inner2, row2)});
}

class FoldTest : public RunFixture {};

TEST_F(FoldTest, EveryNonProcessFoldIsRowMajorWhateverTheBounds) {
    const auto t = NewTransact();
    const T::TransactPair pair{t, NewTransact()};
    const Z::Point p = At(1);
    // Zero, negative and mixed bounds shift the indices but not the order of the items, so each
    // triple must still give 123.
    for (auto bounds : std::vector<std::array<int, 3>>{{0, 0, 0}, {-5, 7, 1}, {3, 2, -2}}) {
        auto nested = [&](auto make) { return Nested(bounds[0], bounds[1], bounds[2], make); };
        EXPECT_EQ(TV::toItemAs<int>(TV::fold<int>(TenTimesPlus{}, 0, nested([](int x) { return x; }))), 123);
        auto param = TV::foldParameter<int, int>(TenTimesPlus{}, 0, nested([](int x) { return T::ParameterOf<int>::From(x); }));
        EXPECT_EQ(TV::toItemAs<T::ParameterOf<int>>(param)(run), 123);
        auto sim = TV::foldSimulation<int, int>(TenTimesPlus{}, 0, nested([](int x) { return T::SimulationOf<int>::From(x); }));
        EXPECT_EQ(TV::toItemAs<T::SimulationOf<int>>(sim)(run), 123);
        auto dyn = TV::foldDynamics<int, int>(TenTimesPlus{}, 0, nested([](int x) { return T::DynamicsOf<int>::From(x); }));
        EXPECT_EQ(TV::toItemAs<T::DynamicsOf<int>>(dyn)(p), 123);
        auto expr = TV::foldExpression<int, int>(TenTimesPlus{}, 0, nested([](int x) {
            return T::Expression<int>([x](const T::MapTransact&) { return T::EventiveOf<int>::From(x); });
        }));
        // An expression is applied in two steps, first to the transact and then to the point. The
        // pair variant below takes both transacts in its first step.
        EXPECT_EQ(TV::toItemAs<T::Expression<int>>(expr)(t)(p), 123);
        auto pairs = TV::foldExpressionPair<int, int>(TenTimesPlus{}, 0, nested([](int x) {
            return T::ExpressionPair<int>([x](const T::TransactPair&) { return T::EventiveOf<int>::From(x); });
        }));
        EXPECT_EQ(TV::toItemAs<T::ExpressionPair<int>>(pairs)(pair)(p), 123);
    }
    // A single item folds once: f state0 v.
    auto one = TV::foldParameter<int, int>(TenTimesPlus{}, 4, Item(T::ParameterOf<int>::From(2)));
    // The function runs once with the initial state on the left: 10 * 4 + 2 = 42.
    EXPECT_EQ(TV::toItemAs<T::ParameterOf<int>>(one)(run), 42);
    // With no items the function has nothing to combine and the initial state 7 comes back.
    EXPECT_EQ(TV::toItemAs<int>(TV::fold<int>(TenTimesPlus{}, 7, Array1<int>(0, {}))), 7);
}

// The third item throws on the first evaluation only. The second evaluation must give 100 + 1 + 2
// + 3 + 4 + 5 = 115; an accumulator kept from the failed attempt would hold 103 and lead to 118.
TEST_F(FoldTest, AFailingItemEndsTheEvaluationAndTheNextStartsAfresh) {
    std::vector<int> ran;
    bool failOnce = true;
    std::vector<T::TranslationValue> items;
    for (int i = 1; i <= 5; ++i) {
        // The items share ran and failOnce by reference, so the failure is used up once for the
        // whole fold and both locals must outlive folded.
        items.push_back(Item(T::ParameterOf<int>([&ran, &failOnce, i](const Z::Run&) {
            ran.push_back(i);
            if (i == 3 && failOnce) {
                failOnce = false;
                throw std::runtime_error("item 3");
            }
            return i;
        })));
    }
    const auto folded = TV::toItemAs<T::ParameterOf<int>>(TV::foldParameter<int, int>(Plus{}, 100, TV::arr(1, items)));
    EXPECT_THROW(folded(run), std::runtime_error);
    // Checked before the second evaluation, which appends 1 to 5 again. Items 4 and 5 are absent
    // because the exception ended the pass.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(folded(run), 115);
}

// The sum at time t is 1 + t + t, hence 5 at time 2 and 7 at time 3. Going back to time 2 must
// give 5 again, which fails if state is carried from one point to the next.
TEST_F(FoldTest, ADynamicsFoldRestartsAtEveryPoint) {
    const auto time = Z::DynamicsModule::Time();
    auto sum = TV::toItemAs<T::DynamicsOf<double>>(TV::foldDynamics<double, double>(
        [](double s, double x) { return s + x; }, 1.0, TV::arr(0, {Item(time), Item(time)})));
    EXPECT_DOUBLE_EQ(sum(At(2)), 5.0);
    EXPECT_DOUBLE_EQ(sum(At(3)), 7.0);
    EXPECT_DOUBLE_EQ(sum(At(2)), 5.0);
}

// The first block holds 2 units and yields 3, the second yields 4 at once. The second may start
// only when the first has passed its value on, so it is stamped at 2, and the whole fold also ends
// at 2 with 3 + 4 = 7.
TEST_F(FoldTest, ABlockFoldRunsItsItemsOneAfterAnother) {
    auto folded = TV::toItemAs<T::TransactBlock<int>>(TV::foldTransact<int, int>(
        Plus{}, 0, TV::arr(0, {Item(HoldThen("first", 2, 3)), Item(HoldThen("second", 0, 4))})));
    auto r = RunBlock(folded);
    EXPECT_EQ(r->successes, 1);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@2"}));
    EXPECT_EQ(r->points, (std::vector<std::string>{"ok@2"}));
    // A single item: f state0 v.
    log.clear();
    auto single = TV::toItemAs<T::TransactBlock<int>>(TV::foldTransact<int, int>(TenTimesPlus{}, 1, Item(HoldThen("only", 1, 5))));
    // This second run starts at clock 10, so its stamps would not count from 0 and just the value
    // is compared: 10 * 1 + 5 = 15.
    EXPECT_EQ(RunBlock(single)->value, 15);
}

// b1 yields 3 at time 1 and b2 yields 4 at time 2, where the function throws. The exception must
// arrive in the error continuation instead of escaping through the event queue, and b3 must not
// start, so the log ends with b2.
TEST_F(FoldTest, AnErrorOfTheFunctionGoesToTheErrorContinuation) {
    auto failOn4 = [](int s, int x) {
        if (x == 4) throw std::runtime_error("f failed");
        return s + x;
    };
    auto folded = TV::toItemAs<T::TransactBlock<int>>(TV::foldTransact<int, int>(
        failOn4, 0,
        TV::arr(0, {Item(HoldThen("b1", 1, 3)), Item(HoldThen("b2", 1, 4)), Item(HoldThen("b3", 1, 5))})));
    auto r = RunBlock(folded);
    EXPECT_EQ(r->successes, 0);
    EXPECT_EQ(r->errors, 1);
    EXPECT_EQ(r->error, "f failed");
    EXPECT_EQ(log, (std::vector<std::string>{"b1@0", "b2@1"}));
}

// The cancellation is requested before the block is entered. Exactly one cancel, no success, no
// error and an empty log show that b1 did no work.
TEST_F(FoldTest, ACancelledPassageOnlyCancels) {
    auto folded = TV::toItemAs<T::TransactBlock<int>>(
        TV::foldTransact<int, int>(Plus{}, 0, TV::arr(0, {Item(HoldThen("b1", 1, 3))})));
    auto r = RunBlock(folded, /*cancelFirst=*/true);
    EXPECT_EQ(r->cancels, 1);
    EXPECT_EQ(r->successes + r->errors, 0);
    EXPECT_TRUE(log.empty());
}

// Each block resumes its continuation directly, without a hold. If every item added nested calls,
// 200000 of them would exhaust the stack and crash the test rather than fail an expectation.
TEST_F(FoldTest, ManyItemsThatPassOnAtOnceKeepTheStackBounded) {
    const int n = 200000;
    std::vector<T::Item> blocks(n, T::Item::Of(B::BlockInvoke::makeBlock<T::MapTransact, int>(
                                       [](const T::MapTransact&, const Z::ProcIdPtr&, const Z::ContParams<int>& c,
                                          const Z::Point& p) { Z::ContInvoke::resumeCont(c, 1, p); })));
    const auto x = T::TranslationValue::NewTranslationArray(T::ArrayNode::NewItems(0, std::move(blocks)));
    auto r = RunBlock(TV::toItemAs<T::TransactBlock<int>>(TV::foldTransact<int, int>(Plus{}, 0, x)));
    // Each block yields 1, so the sum equals the number of items and a skipped or repeated one
    // would show.
    EXPECT_EQ(r->value, n);
}

// The indices are themselves dynamics, so the choice may change from point to point. At time 1
// they are row 1, column 1, which is b because that row starts at 0. At time 3 they are row 2,
// column 5, the first entry of the row that starts at 5, which is c.
TEST_F(FoldTest, ComputedIndicesSelectAtEveryEvaluation) {
    std::vector<std::string> ran;
    auto element = [&](std::string tag, int v) {
        return Item(T::DynamicsOf<int>([&ran, tag, v](const Z::Point&) {
            ran.push_back(tag);
            return v;
        }));
    };
    // Outer bound 1, rows with bounds 0 and 5.
    const auto x = TV::arr(1, {TV::arr(0, {element("a", 10), element("b", 20)}), TV::arr(5, {element("c", 30)})});
    const auto row = Z::DynamicsModule::Map([](double t) { return t < 2 ? 1 : 2; }, Z::DynamicsModule::Time());
    const auto col = Z::DynamicsModule::Map([](double t) { return t < 2 ? 1 : 5; }, Z::DynamicsModule::Time());
    auto pick = TV::toItemAs<T::DynamicsOf<int>>(TV::dynamicsNths<int>(x, {row, col}));
    EXPECT_EQ(pick(At(1)), 20);
    EXPECT_EQ(pick(At(3)), 30);
    // Only the chosen element is evaluated at each point; a is not touched.
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "c"}));

    auto one = [](int i) { return T::ParameterOf<int>::From(i); };
    const auto px = TV::arr(0, {Item(one(7)), Item(one(8))});
    // px has rank 1 with indices 0 and 1. Two indices try to go below a scalar, none leaves the
    // array itself, and 2 lies past the end. All three selections are built without complaint and
    // refuse when they are evaluated.
    auto tooMany = TV::toItemAs<T::ParameterOf<int>>(TV::parameterNths<int>(px, {one(0), one(0)}));
    auto tooFew = TV::toItemAs<T::ParameterOf<int>>(TV::parameterNths<int>(px, {}));
    auto outside = TV::toItemAs<T::ParameterOf<int>>(TV::parameterNths<int>(px, {one(2)}));
    EXPECT_EQ(TV::toItemAs<T::ParameterOf<int>>(TV::parameterNths<int>(px, {one(1)}))(run), 8);
    // EXPECT_THROW would not check the message, so the exception is caught by hand and ADD_FAILURE
    // covers the case that nothing is thrown.
    try {
        tooMany(run);
        ADD_FAILURE();
    } catch (const T::TranslationException& e) {
        EXPECT_STREQ(e.what(), "Expected to see an array.");
    }
    try {
        tooFew(run);
        ADD_FAILURE();
    } catch (const T::TranslationException& e) {
        EXPECT_STREQ(e.what(), "Expected to see a scalar item.");
    }
    EXPECT_THROW(outside(run), Corvanta::Base::IndexOutOfRangeException);
    // Building never fails, even for an item with indices.
    EXPECT_NO_THROW(TV::parameterNths<int>(Item(one(1)), {one(0)}));
}

// The index is an expression as well, and it is applied to the same transact as the element. The
// array starts at 3, so index 4 is the second entry, 2.
TEST_F(FoldTest, ExpressionSelectionsApplyToTheTransact) {
    const auto t = NewTransact();
    auto constant = [](int v) {
        return T::Expression<int>([v](const T::MapTransact&) { return T::EventiveOf<int>::From(v); });
    };
    const auto x = TV::arr(3, {Item(constant(1)), Item(constant(2))});
    auto pick = TV::toItemAs<T::Expression<int>>(TV::expressionNths<int>(x, {constant(4)}));
    EXPECT_EQ(pick(t)(At(0)), 2);
}

// The index block holds 2 units and yields 1, then e1 holds 1 unit, so the selection ends at 3.
// The log has no e0, since the block that isn't selected must not run.
TEST_F(FoldTest, BlockSelectionsRunIndicesThenTheElement) {
    const auto x = TV::arr(0, {Item(HoldThen("e0", 0, 100)), Item(HoldThen("e1", 1, 200))});
    auto pick = TV::toItemAs<T::TransactBlock<int>>(TV::transactNths<int>(x, {HoldThen("index", 2, 1)}));
    auto r = RunBlock(pick);
    EXPECT_EQ(r->value, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"index@0", "e1@2"}));
    EXPECT_EQ(r->points, (std::vector<std::string>{"ok@3"}));
    // A bad index reaches the error continuation of the transact's process.
    log.clear();
    // Index 9 lies outside 0 to 1. That is known only after the index block has run, so the
    // refusal has to travel as an error of the process.
    auto bad = TV::toItemAs<T::TransactBlock<int>>(TV::transactNths<int>(x, {HoldThen("index", 1, 9)}));
    auto e = RunBlock(bad);
    EXPECT_EQ(e->errors, 1);
    EXPECT_EQ(e->successes, 0);
    EXPECT_EQ(e->error, "Index was outside the bounds of the array.");
}

// One run's results: a model translated within the run from shared
// translated values (folds, a selection, an integral) at every integration
// point.
std::vector<double> RunModel(std::int32_t runIndex) {
    // A static local is initialized once, even with several threads, so every run reads the same x
    // and index. That sharing is what the concurrency test exercises: state kept inside these
    // values would leak between runs.
    static const auto shared = [] {
        const auto time = Z::DynamicsModule::Time();
        // Even times select entry 0, which is t, and odd times entry 1, which is t * t.
        const auto index = Z::DynamicsModule::Map([](double t) { return static_cast<int>(t) % 2; }, time);
        const auto x = TV::arr(0, {Item(time), Item(Z::DynamicsModule::Map([](double t) { return t * t; }, time))});
        return std::make_pair(x, index);
    }();
    return Z::SimulationModule::RunBySeriesIndex(
        48, runIndex, TestSpecs(), Z::Simulation<std::vector<double>>([runIndex](const Z::Run& r) {
            const auto& [x, index] = shared;
            // The run index is the initial state, so at time t the sum is runIndex + t + t * t and
            // the runs have different results.
            auto sum = TV::toItemAs<T::DynamicsOf<double>>(
                TV::foldDynamics<double, double>([](double s, double v) { return s + v; }, runIndex, x));
            auto pick = TV::toItemAs<T::DynamicsOf<double>>(TV::dynamicsNths<double>(x, {index}));
            // The integrand is deferred: the lambda supplies it for a run. The integral starts
            // from the run index.
            auto integral = TV::toItemAs<T::DynamicsOf<double>>(
                TV::integ(TV::DeferredValue([pick](const Z::Run&) { return Item(pick); }),
                          Item(T::DynamicsOf<double>::From(runIndex))));
            std::vector<double> out;
            for (Z::Point p : r.IntegPoints()) {
                out.push_back(sum(p));
                out.push_back(integral(p));
            }
            return out;
        }));
}

// Results of 48 runs computed in sequence must equal those computed on eight threads. The doubles
// are compared exactly, since the same run must do the same arithmetic wherever it is executed.
TEST(FoldConcurrencyTest, RunsOnEightThreadsMatchTheRunsOneAfterAnother) {
    std::vector<std::vector<double>> sequential(48), parallel(48);
    for (int i = 0; i < 48; ++i) sequential[i] = RunModel(i);
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k) {
        threads.emplace_back([k, &parallel] {
            // Thread k takes every eighth run, for example thread 3 takes 3, 11, 19, 27, 35 and
            // 43. No slot is written by two threads and the vector is already at full size, so no
            // lock is needed.
            for (int i = k; i < 48; i += 8) parallel[i] = RunModel(i);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(sequential, parallel);
    // Guards against an empty comparison: if all runs gave the same numbers, mixing them up would
    // go unseen. At time 0 the sums are already 0 and 1.
    EXPECT_NE(sequential[0], sequential[1]);
}

}  // namespace
}  // namespace TranslationTests
