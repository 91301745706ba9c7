// Result values, containers and pairs: renaming, mapping, application and
// the conversions of dynamics, eventive computations and references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultPair.h"

using namespace ResultTestSupport;
using R::ResultId;
using R::ResultSignal;
using R::ResultValue;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Unit;

namespace {

// GoogleTest makes a new fixture object for each test, so each has a run of its own and no write
// to a reference carries over.
class ResultValueTest : public ::testing::Test, protected RunFixture {};

// A value that counts how often its data is asked for.
class CountingValue final : public ResultValue<int> {
public:
    std::string Name() const override { return "counted"; }
    ResultId Id() const override { return ResultId::NewTimeId(); }
    Eventive<int> Data() const override {
        // The count rises when the computation is requested, not when it is run. The computation
        // then gives the number of its request: 1 for the first, 2 for the second.
        ++requests;
        return Eventive<int>::From(requests);
    }
    ResultSignal Signal() const override { return ResultSignal::NewUnknownResultSignal(); }
    // Mutable because Data is const and the test holds the value through a pointer to const.
    mutable int requests = 0;
};

TEST_F(ResultValueTest, RenamingKeepsDataSignalAndIdOfTheRenamedValue) {
    const auto ref = Zelmora::Ref<double>::Create(1.5)(run);
    const auto value =
        R::ResultValueExtensions::ToResultValue(ref, "level", ResultId::NewCustomResultId("m^3"));
    // Renaming twice shows that a renamed value can itself be renamed without losing what it
    // carries.
    const auto renamed = value->Rename("stock")->Rename("tank");
    EXPECT_EQ(renamed->Name(), "tank");
    EXPECT_EQ(value->Name(), "level");
    EXPECT_EQ(renamed->Id(), ResultId::NewCustomResultId("m^3"));
    EXPECT_EQ(renamed->Signal(), value->Signal());

    // A renamed reference value still announces the reference's changes.
    ASSERT_TRUE(renamed->Signal().IsResultSignal());
    int fired = 0;
    renamed->Signal().CarriedSignal().Subscribe([&fired](Unit, const Point&) { ++fired; }, At(0));
    // The handler subscribed through the renamed value must have run by the time Write returns,
    // since the count is checked right after it.
    ref.Write(2.5, At(1));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(renamed->Data()(At(1)), 2.5);
}

TEST_F(ResultValueTest, MapAppliesTheFunctionAndKeepsNameSignalAndId) {
    const auto value = Const<int>("n", 4);
    const auto mapped =
        R::ResultValueModule::Map([](int x) { return std::to_string(x * 10); }, value);
    // The element type follows from what the function returns: a function from int to string turns
    // a value of int into a value of string.
    static_assert(std::is_same_v<decltype(mapped), const R::ResultValuePtr<std::string>>);
    EXPECT_EQ(mapped->Data()(At(0)), "40");
    EXPECT_EQ(mapped->Name(), "n");
    EXPECT_TRUE(mapped->Signal().IsEmptyResultSignal());
    EXPECT_EQ(mapped->Id(), value->Id());
    EXPECT_EQ(mapped->Rename("m")->Data()(At(0)), "40");
}

TEST_F(ResultValueTest, DerivedValuesReadTheirSourceWhenAskedNotWhenMade) {
    const auto source = std::make_shared<const CountingValue>();
    const auto mapped =
        R::ResultValueModule::Map([](int x) { return x * 2; }, R::ResultValuePtr<int>(source));
    const auto renamed = mapped->Rename("r");
    // Neither Map nor Rename may ask the source for its data while the chain is being built.
    EXPECT_EQ(source->requests, 0);
    // The first request yields 1, doubled to 2; the second yields 2, doubled to 4. A derived value
    // that cached its computation would give 2 both times.
    EXPECT_EQ(renamed->Data()(At(0)), 2);
    EXPECT_EQ(renamed->Data()(At(0)), 4);  // a fresh computation at each request
    EXPECT_EQ(source->requests, 2);
}

TEST_F(ResultValueTest, ApRunsTheFunctionBeforeTheValueAtTheSamePoint) {
    std::vector<std::string> log;
    const auto f = Eventive<std::function<double(int)>>([&log](const Point& p) {
        log.push_back("f");
        // The function takes the time from the point it was run at, so at time 3 the result is 7 +
        // 3 / 10 = 7.3, which shows that the point reached it.
        return std::function<double(int)>([t = p.Time](int x) { return x + t / 10; });
    });
    const auto value = ResultValue<int>::FromData("v", Eventive<int>([&log](const Point&) {
                                                      log.push_back("value");
                                                      return 7;
                                                  }),
                                                  ResultSignal::NewUnknownResultSignal(), NoId());
    const auto applied = R::ResultValueModule::Ap(f, value);
    EXPECT_DOUBLE_EQ(applied->Data()(At(3)), 7.3);
    EXPECT_EQ(log, (std::vector<std::string>{"f", "value"}));
    EXPECT_EQ(applied->Name(), "v");
    EXPECT_TRUE(applied->Signal().IsUnknownResultSignal());
}

TEST_F(ResultValueTest, ComputationsAndReferencesBecomeValuesWithTheirSignals) {
    using R::ResultValueExtensions::ToResultValue;
    // An eventive computation may change at any time, even a constant one.
    const auto constant = ToResultValue(Eventive<int>::From(1), "c", NoId());
    EXPECT_TRUE(constant->Signal().IsUnknownResultSignal());
    EXPECT_EQ(constant->Data()(At(0)), 1);

    const auto time = Zelmora::Dynamics<double>([](const Point& p) { return p.Time * 2; });
    const auto dynamics = ToResultValue(time, "t", ResultId::NewTimeId());
    EXPECT_TRUE(dynamics->Signal().IsUnknownResultSignal());
    EXPECT_EQ(dynamics->Data()(At(3)), 6);
    EXPECT_EQ(dynamics->Id(), ResultId::NewTimeId());

    const auto ref = Zelmora::Ref<int>::Create(5)(run);
    const auto fromRef = ToResultValue(ref, "r", NoId());
    EXPECT_EQ(fromRef->Signal(), ResultSignal::NewResultSignal(ref.Changed_()));
    // Holds only if Read gives equal computations from call to call, because the value and this
    // check each obtain their own.
    EXPECT_EQ(fromRef->Data(), ref.Read());

    const auto pair = R::ResultPairExtensions::ToResultPair(time);
    EXPECT_TRUE(pair.Signal.IsUnknownResultSignal());
    EXPECT_EQ(pair.Data(At(2)), 4);
    // The text shows the kind of the computation and not a number, since there is no point to
    // evaluate it at.
    EXPECT_EQ(pair.ToString(), "{ Data = Eventive; Signal = UnknownResultSignal }");
}

TEST_F(ResultValueTest, EmptyPartsAreRefused) {
    using Corvanta::Base::ArgumentNullException;
    // An empty computation is refused when the value is made, so the error does not wait until
    // somebody evaluates it.
    EXPECT_THROW(ResultValue<int>::FromData("x", Eventive<int>(),
                                            ResultSignal::NewEmptyResultSignal(), NoId()),
                 ArgumentNullException);
    // The null pointer is refused by Map itself, before any data is requested.
    EXPECT_THROW(R::ResultValueModule::Map([](int x) { return x; }, R::ResultValuePtr<int>()),
                 ArgumentNullException);
}

TEST_F(ResultValueTest, ARenamedContainerKeepsItsEntitySignalAndId) {
    const auto ref = Zelmora::Ref<int>::Create(0)(run);
    const auto signal = ResultSignal::NewResultSignal(ref.Changed_());
    const auto container = R::ResultContainer<Zelmora::Ref<int>>::FromData(
        "q", ref, signal, ResultId::NewBlockQueueContentId());
    const auto renamed = container->Rename("r");
    EXPECT_EQ(renamed->Name(), "r");
    EXPECT_EQ(container->Name(), "q");
    // The read computation stands for the identity of the reference: equal computations mean that
    // the same entity is behind both names.
    EXPECT_EQ(renamed->Data().Read(), ref.Read());
    EXPECT_EQ(renamed->Signal(), signal);
    EXPECT_EQ(renamed->Id(), ResultId::NewBlockQueueContentId());
}

}  // namespace
