// Integrals, smoothings and delays over translated arguments: deferred
// arguments translated once per run, scalar checks at the right moment.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "basis/base/Errors.h"
#include "tests/translation/TranslationTestSupport.h"
#include "translation/values/SystemDynamicsValues.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace TV = T::TranslationValueModule;
using D = T::DynamicsOf<double>;

T::TranslationValue ConstDyn(double x) {
    return Item(D::From(x));
}

// The counter is shared through the pointer, so copies of the function add to the same total, as
// do several deferred values given one counter.
TV::DeferredValue Deferred(std::shared_ptr<int> calls, T::TranslationValue v) {
    return TV::DeferredValue([calls, v](const Z::Run&) {
        ++*calls;
        return v;
    });
}

// Calls build inside the run, evaluates the scalar it returns at each integration point in turn
// and gives back the last value.
double AtStop(const Z::Specs& specs, const std::function<T::TranslationValue()>& build) {
    return Z::SimulationModule::RunBySeriesIndex(1, 0, specs, Z::Simulation<double>([&](const Z::Run& r) {
        const D y = TV::toItemAs<D>(build());
        double last = 0;
        for (Z::Point p : r.IntegPoints()) last = y(p);
        return last;
    }));
}

// With a constant derivative of 2 and an initial value of 1 over 10 time units, the integral ends
// at 1 + 2 * 10 = 21. The derivative is read at many points, yet its translation is counted once.
TEST(SystemDynamicsValueTest, IntegralTranslatesItsDerivativeOncePerRun) {
    auto calls = std::make_shared<int>(0);
    const double y = AtStop(TestSpecs(), [&] { return TV::integ(Deferred(calls, ConstDyn(2)), ConstDyn(1)); });
    EXPECT_DOUBLE_EQ(y, 21.0);
    EXPECT_EQ(*calls, 1);
}

// Arguments passed directly are checked when the integral or delay is built, deferred ones when
// the run needs them. The counter still at 0 shows that the first two failures come before any
// deferred argument is translated.
TEST(SystemDynamicsValueTest, ArrayArgumentsFailAtTheirOwnMoment) {
    auto calls = std::make_shared<int>(0);
    const auto array = Array1<D>(0, {D::From(1.0)});
    EXPECT_THROW(TV::integ(Deferred(calls, ConstDyn(1)), array), T::TranslationException);
    EXPECT_THROW(TV::delayN(Deferred(calls, ConstDyn(1)), array, 1, ConstDyn(0)), T::TranslationException);
    EXPECT_EQ(*calls, 0);
    // An array derivative is seen only when the run first evaluates the integral.
    T::TranslationValue built;
    // Building succeeds because the array is still hidden behind the deferred function.
    EXPECT_NO_THROW(built = TV::integ(Deferred(calls, array), ConstDyn(0)));
    try {
        AtStop(TestSpecs(), [&] { return built; });
        ADD_FAILURE();
    } catch (const T::TranslationException& e) {
        EXPECT_STREQ(e.what(), "Expected to see a scalar item.");
    }
}

// The order is reported as an index error and not as a TranslationException, for smoothings and
// delays alike.
TEST(SystemDynamicsValueTest, OrderZeroIsOutOfRange) {
    auto calls = std::make_shared<int>(0);
    EXPECT_THROW(TV::smoothN(Deferred(calls, ConstDyn(1)), Deferred(calls, ConstDyn(1)), 0, ConstDyn(0)),
                 Corvanta::Base::IndexOutOfRangeException);
    EXPECT_THROW(TV::delayN(Deferred(calls, ConstDyn(1)), ConstDyn(1), 0, ConstDyn(0)),
                 Corvanta::Base::IndexOutOfRangeException);
}

// The smoothing starts at 0 and approaches the input 5. A stop time of 200 against a smoothing
// time of 2 leaves a remainder far below the tolerance.
TEST(SystemDynamicsValueTest, SmoothingConvergesOnAConstantInput) {
    auto calls = std::make_shared<int>(0);
    Z::Specs specs = TestSpecs();
    specs.StopTime = 200;
    const double y = AtStop(specs, [&] {
        return TV::smoothN(Deferred(calls, ConstDyn(5)), Deferred(calls, ConstDyn(2)), 3, ConstDyn(0));
    });
    EXPECT_NEAR(y, 5.0, 1e-6);
    // One translation for the input and one for the smoothing time, however many stages the order
    // 3 needs.
    EXPECT_EQ(*calls, 2);
}

}  // namespace
}  // namespace TranslationTests
