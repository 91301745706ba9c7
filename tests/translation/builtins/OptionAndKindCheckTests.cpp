// The kind checks with their conversions and messages, and the conventions
// of the option layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/builtins/EnumerationsAndLookups.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
using Kind = T::CompKind;
using T::Translation;

// Wraps one number as a double translation whose computation has kind k. A test reads a Const
// result straight from Value().ItemAs, while for other kinds the number comes out of a run,
// through Eval.
Translation Double(T::CompKind k, double x) {
    return Translation::NewDoubleTranslation(CompFixture::Comp<double>(k, x));
}

struct Halve {
    double operator()(double x) const { return x / 2; }
};
struct Plus {
    double operator()(double x, double y) const { return x + y; }
};

class KindCheckTest : public CompFixture {};

// Rounding comes before the range check. 2.5 goes to 2 and 3.5 to 4, the even neighbours, and
// 2147483647.4 still fits because it rounds down to the largest Int32. 2147483647.5 is a tie whose
// even neighbour is 2147483648, so it overflows, as do NaN and -2147483649.
TEST_F(KindCheckTest, ToIntRoundsHalfToEvenAndRefusesOverflow) {
    const std::pair<double, int> rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2147483647.4, 2147483647}};
    for (auto [x, n] : rounds) EXPECT_EQ(TM::ToInt(Double(Kind::Const, x)).Value().ItemAs<std::int32_t>(), n) << x;
    for (double bad : {2147483647.5, std::nan(""), -2147483649.0}) {
        try {
            TM::ToInt(Double(Kind::Const, bad));
            ADD_FAILURE() << bad;
        } catch (const Corvanta::Base::OverflowException& e) {
            EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
        }
    }
    // Not a constant: the error comes when the run computes the value.
    T::TranslationComp later = T::TranslationComp::OfItem<Kind::Const, int>(0);
    // 3.0e10 lies far outside Int32, yet converting a Parameter succeeds, because its number is
    // not known until a run is given. The int computation assigned at the declaration is a
    // placeholder, which lets the result outlive the EXPECT_NO_THROW statement and reach Eval.
    EXPECT_NO_THROW(later = TM::ToInt(Double(Kind::Parameter, 3.0e10)));
    EXPECT_THROW(Eval<std::int32_t>(later), Corvanta::Base::OverflowException);
}

// Unlike ToInt, this conversion has an answer for each number here: the fraction is dropped
// towards zero (-2.9 gives -2, not -3), NaN becomes 0, and 1e10 and -1e10 stop at the Int32
// limits.
TEST_F(KindCheckTest, CastToIntTruncatesAndSaturates) {
    const std::pair<double, int> casts[] = {{2.9, 2},
                                            {-2.9, -2},
                                            {std::nan(""), 0},
                                            {1e10, std::numeric_limits<int>::max()},
                                            {-1e10, std::numeric_limits<int>::min()}};
    for (auto [x, n] : casts) EXPECT_EQ(TM::CastToInt(Double(Kind::Const, x)).Value().ItemAs<std::int32_t>(), n) << x;
    ExpectTranslationError([] { TM::CastToInt(TO::Get(TO::FromString("s"))); }, "Expected to see a numeric operand.");
}

TEST_F(KindCheckTest, BooleansAndDoubles) {
    // Truth means not equal to zero, so NaN and -1 both count as true and 0.0 as false.
    EXPECT_TRUE(TM::ToBoolean(Double(Kind::Const, std::nan(""))).Value().ItemAs<bool>());
    EXPECT_FALSE(TM::ToBoolean(Double(Kind::Const, 0.0)).Value().ItemAs<bool>());
    EXPECT_TRUE(TM::ToBoolean(TO::Get(TO::FromInt(-1))).Value().ItemAs<bool>());
    // Converting the type leaves the kind alone: an int Parameter becomes a boolean Parameter,
    // still waiting for its run.
    const auto ints = Translation::NewIntTranslation(T::TranslationComp::New(Kind::Parameter, T::ValueType::Int, Item(T::ParameterOf<int>::From(2))));
    EXPECT_TRUE(TM::ToBoolean(ints).IsParameterTranslation());
    // The array starts at -1 to show that an element-wise conversion keeps the start index. The
    // items true and false become 1.0 and 0.0 in their places.
    const auto bools = Translation::NewBooleanTranslation(
        T::TranslationComp::NewConstTranslation(T::ValueType::Boolean, T::TranslationValueModule::arr(-1, {Item(true), Item(false)})));
    const auto d = TM::ToDouble(bools);
    EXPECT_EQ(d.Value().Array()->StartIndex(), -1);
    EXPECT_EQ(d.Value().Array()->Items()[0].As<double>(), 1.0);
    EXPECT_EQ(d.Value().Array()->Items()[1].As<double>(), 0.0);
    ExpectTranslationError([] { TM::ToString(TO::Get(TO::FromBoolean(true))); }, "Expected to see a String computation.");
}

TEST_F(KindCheckTest, StructuredChecksAndNumericLifts) {
    const auto chain = Translation::NewBlockChainTranslation(T::BlockChainTranslation::NewBlockChainDictionaryTranslation(Item(T::BlockChain())));
    // A plain chain is accepted where a delayed one is wanted and becomes a constant computation.
    // The equal addresses show that it holds the very same boxed chain.
    const auto delayed = TM::ToBlockChainDelayed(chain);
    EXPECT_TRUE(delayed.Item().IsConstTranslation());
    EXPECT_EQ(delayed.Item().Value().ItemBox().Address(), chain.BlockChain().Item().ItemBox().Address());
    const auto block = Translation::NewBlockTranslation(T::BlockTranslation::NewBlockDictionaryTranslation(Item(T::DictionaryBlock())));
    ExpectTranslationError([&] { TM::ToBlockChainDelayed(block); }, "Expected to see a block chain.");
    const auto range = TO::Get(TO::FromRange(TO::FromInt(1), TO::FromInt(10)));
    // The payload is a bare 1, not a real table. That is enough, since the refusal comes from the
    // case of the translation.
    ExpectTranslationError([&] { TM::ToEnum(Translation::NewLookupTranslation(T::LookupTranslation::NewTableTranslation(Item(1)))); },
                           "Expected to see a range.");
    EXPECT_NO_THROW(TM::ToEnum(range));
    ExpectTranslationError([&] { TM::ToEntity(range); }, "Expected to see the entity.");
    // Each check of a process kind names the kind it expected.
    ExpectTranslationError([&] { TM::ToBlock(range); }, "Expected to see a block.");
    ExpectTranslationError([&] { TM::ToGeneratorBlock(range); }, "Expected to see a generator block.");
    ExpectTranslationError([&] { TM::ToStream(range); }, "Expected to see a stream.");
    ExpectTranslationError([&] { TM::ToAction(range); }, "Expected to see an action.");
    ExpectTranslationError(
        [] { T::LookupTranslationModule::toStepwiseTable(T::LookupTranslation::NewTableTranslation(Item(1))); },
        "Expected to see a stepwise lookup table.");
    ExpectTranslationError([] { TM::MapDouble(Halve{}, TO::Get(TO::FromString("s"))); }, "Expected a numeric operand.");
    const auto stream = Translation::NewStreamTranslation(T::StreamTranslation::NewStreamDictionaryTranslation(Item(1)));
    // One operand that is not a number is enough for a refusal, even when the other one is a valid
    // double.
    ExpectTranslationError([&] { TM::Lift2Double(Plus{}, stream, Double(Kind::Const, 1)); }, "Expected numeric operands.");
    // The int 3 is turned into a double before the function sees it, so halving gives 1.5 and not
    // the integer quotient 1.
    EXPECT_EQ(TM::MapDouble(Halve{}, TO::Get(TO::FromInt(3))).Comp().Value().ItemAs<double>(), 1.5);
    // A boolean counts as a number here: true is 1, and 1 + 2 is 3. The constant operand is raised
    // to the kind of the other one, so the sum is a Dynamics computation and needs Eval to be
    // read.
    const auto sum = TM::Lift2Double(Plus{}, TO::Get(TO::FromBoolean(true)), Double(Kind::Dynamics, 2));
    EXPECT_TRUE(sum.Comp().IsDynamicsTranslation());
    EXPECT_EQ(Eval<double>(sum.Comp()), 3.0);
}

TEST(OptionLayerTest, AccessAndRanges) {
    const auto some = TO::FromInt(1);
    // An index wraps an option that holds some translation. Wrapping does not nest: an index made
    // from an index is None.
    const auto index = TO::FromIndex(some);
    EXPECT_TRUE(index.IsIndexTranslation());
    EXPECT_TRUE(TO::FromIndex(index) == TO::None());
    // Get refuses an index with the general library exception. The handler for
    // TranslationException stands first, so that an error of that type fails the test instead of
    // passing on to the comparison of messages.
    try {
        TO::Get(index);
        ADD_FAILURE();
    } catch (const T::TranslationException&) {
        ADD_FAILURE() << "not a translation error";
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "Expected some translation.");
    }
    try {
        TO::ToIndex(some);
        ADD_FAILURE();
    } catch (const Corvanta::Base::Exception& e) {
        EXPECT_STREQ(e.what(), "Expected to see index.");
    }
    auto rangeOf = [](const T::TranslationOption& o) {
        return TO::Get(o).Enum().Item().ItemAs<std::pair<std::int32_t, std::int32_t>>();
    };
    // The bounds are rounded as ToInt does it, half to even, so 2.5 and 3.5 give the pair 2 and 4.
    // The next check shows that a descending pair is kept as given, neither swapped nor refused.
    EXPECT_EQ(rangeOf(TO::FromRange(TO::FromDouble(2.5), TO::FromDouble(3.5))), (std::pair{2, 4}));
    EXPECT_EQ(rangeOf(TO::FromRange(TO::FromInt(10), TO::FromInt(1))), (std::pair{10, 1}));
    // The bounds of a range must be known at translation. A Parameter gets its value from a run,
    // so it is refused as a bound.
    const auto param = T::TranslationOption::NewSomeTranslation(Double(Kind::Parameter, 1));
    ExpectTranslationError([&] { TO::FromRange(TO::FromInt(1), param); }, "Cannot convert Parameter to a constant.");
    EXPECT_TRUE(TO::Time() == T::TimeTranslations::TimeOption());
    EXPECT_TRUE(TM::DT().Comp().IsParameterTranslation());
}

TEST(OptionLayerTest, MissingOperandsGiveNoneWithoutTheWorker) {
    int calls = 0;
    auto worker = [&calls](const Translation& a, const Translation&) {
        ++calls;
        return a;
    };
    // A None in either place ends the lift before the worker is called. An index counts as missing
    // too, even though it wraps a translation. The counter must therefore still be 0 after both
    // calls.
    EXPECT_TRUE(TO::Lift(worker, TO::FromInt(1), TO::None()) == TO::None());
    EXPECT_TRUE(TO::Lift(worker, TO::FromIndex(TO::FromInt(1)), TO::FromInt(1)) == TO::None());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TO::Lift(worker, TO::FromInt(1), TO::FromInt(2)).IsSomeTranslation());
    EXPECT_EQ(calls, 1);
    // An empty list has no missing operand, so the worker is called with an empty vector and must
    // check for it before using front(). The count goes from 1 to 2 because the list with None
    // never reaches the worker.
    auto arrayWorker = [&calls](const std::vector<Translation>& ts) {
        ++calls;
        return ts.empty() ? TO::Get(TO::FromInt(0)) : ts.front();
    };
    EXPECT_TRUE(TO::LiftArray(arrayWorker, {TO::FromInt(1), TO::None()}) == TO::None());
    EXPECT_TRUE(TO::LiftArray(arrayWorker, {}).IsSomeTranslation());
    EXPECT_EQ(calls, 2);
    const auto run = Z::Detail::NewSeriesRun(1, 0, TestSpecs());
    // The option turns out to be None when the run is applied, and the default false takes its
    // place.
    const auto deferred = TO::Defaulting(T::SimulationOf<T::TranslationOption>::From(TO::None()), TO::Get(TO::FromBoolean(false)));
    EXPECT_FALSE(deferred(run).Comp().Value().ItemAs<bool>());
    EXPECT_TRUE(TO::LiftInRun([](const Translation& t) { return T::SimulationOf<Translation>::From(t); }, TO::None())(run) ==
                TO::None());
    auto same = [](const Translation& t) { return t; };
    // The function is applied to the translation inside the index and the result is wrapped again,
    // so the option does not turn into a plain one.
    EXPECT_TRUE(TO::KeepIndex(same, TO::FromIndex(TO::FromInt(1))).IsIndexTranslation());
}

}  // namespace
}  // namespace TranslationTests
