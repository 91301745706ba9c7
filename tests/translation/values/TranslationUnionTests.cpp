// The tagged unions of the translation: case numbers, identity against value
// equality, the ordering of ranges, the option and the five time translations.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "tests/translation/TranslationTestSupport.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationException.h"
#include "translation/values/TranslationOption.h"

namespace TranslationTests {
namespace {

using T::EntityTranslation;
using T::EnumTranslation;
using T::LookupTranslation;
using T::Translation;
using T::TranslationComp;
using T::TranslationOption;
using Range = std::pair<std::int32_t, std::int32_t>;

// Each call builds a new value, which the identity checks below rely on: two calls with the same x
// give unequal results.
TranslationComp ConstDouble(double x) {
    return TranslationComp::NewConstTranslation(T::ValueType::Double, Item(x));
}

// The tags are written as literal numbers so that reordering or inserting a case makes the test
// fail.
TEST(TranslationUnionTest, CaseNumbersOfEntitiesAndTranslations) {
    auto queue = std::make_shared<int>(0);  // any shared object stands for an entity
    auto ref = EntityTranslation::NewDoubleTimingStatsReferenceComputationTranslation(Item(queue));
    EXPECT_EQ(ref.Tag(), 10);
    auto entity = Translation::NewEntityTranslation(ref);
    EXPECT_EQ(entity.Tag(), 18);
    EXPECT_TRUE(entity.IsEntityTranslation());
    EXPECT_FALSE(entity.IsDoubleTranslation());
    EXPECT_EQ(Translation::NewDoubleTranslation(ConstDouble(1)).Tag(), 4);
    // The payload 1 is a filler; only the tag of the case is looked at.
    EXPECT_EQ(T::BlockTranslation::NewBlockDictionaryTranslation(Item(1)).Tag(), 0);
    EXPECT_EQ(T::ActionTranslation::NewActionDoSimulationTranslation(Item(1)).Tag(), 1);
}

// Two values built apart from the same number are unequal, while a copy equals its source and has
// the same hash.
TEST(TranslationUnionTest, ValueKindsCompareByIdentity) {
    auto a = Translation::NewDoubleTranslation(ConstDouble(1));
    auto b = Translation::NewDoubleTranslation(ConstDouble(1));
    EXPECT_FALSE(a == b);
    auto copy = a;
    EXPECT_TRUE(a == copy);
    EXPECT_EQ(a.Hash(), copy.Hash());
    EXPECT_FALSE(ConstDouble(1) == ConstDouble(1));
}

// Ranges order by their first number, then by the second: (1, 10) comes before (2, 3) although 10
// is greater than 3, and before (1, 11) because the first numbers tie.
TEST(TranslationUnionTest, RangesCompareAndOrderByValue) {
    auto r = [](std::int32_t a, std::int32_t b) { return EnumTranslation::NewRangeTranslation(Item(Range{a, b})); };
    EXPECT_TRUE(r(1, 10) == r(1, 10));
    EXPECT_EQ(r(1, 10).Hash(), r(1, 10).Hash());
    EXPECT_EQ(r(1, 10).CompareTo(r(1, 10)), 0);
    EXPECT_LT(r(1, 10).CompareTo(r(2, 3)), 0);
    EXPECT_LT(r(1, 10).CompareTo(r(1, 11)), 0);
    // The shape counts before the numbers: the single range (100, 200) still comes before an array
    // that holds (0, 0).
    auto array = EnumTranslation::NewRangeTranslation(Array1<Range>(0, {{0, 0}}));
    EXPECT_LT(r(100, 200).CompareTo(array), 0);
}

// Unlike the kinds compared by identity, separately built lookups and entities are equal when both
// the case and the held object agree.
TEST(TranslationUnionTest, LookupsAndEntitiesCompareByCaseAndPayload) {
    auto table = std::make_shared<const Z::Table>(std::vector<Z::Table::PointXY>{{0, 0}, {1, 1}});
    EXPECT_TRUE(LookupTranslation::NewTableTranslation(Item(table)) ==
                LookupTranslation::NewTableTranslation(Item(table)));
    // The same table under another case is a different lookup.
    EXPECT_FALSE(LookupTranslation::NewTableTranslation(Item(table)) ==
                 LookupTranslation::NewStepwiseTableTranslation(Item(table)));

    // Both objects hold 0, so only their addresses can tell q1 from q2.
    auto q1 = std::make_shared<int>(0);
    auto q2 = std::make_shared<int>(0);
    EXPECT_TRUE(EntityTranslation::NewQueueTranslation(Item(q1)) == EntityTranslation::NewQueueTranslation(Item(q1)));
    // Equal entities have to hash alike, or a hashed container would miss one when searched with
    // the other.
    EXPECT_EQ(EntityTranslation::NewQueueTranslation(Item(q1)).Hash(),
              EntityTranslation::NewQueueTranslation(Item(q1)).Hash());
    EXPECT_FALSE(EntityTranslation::NewQueueTranslation(Item(q1)) == EntityTranslation::NewQueueTranslation(Item(q2)));
    EXPECT_FALSE(EntityTranslation::NewIntReferenceComputationTranslation(Item(q1)) ==
                 EntityTranslation::NewDoubleReferenceComputationTranslation(Item(q1)));
    // A single facility and a one-element array of it differ in shape.
    EXPECT_FALSE(EntityTranslation::NewFacilityDictionaryTranslation(Item(q1)) ==
                 EntityTranslation::NewFacilityDictionaryTranslation(Array1<std::shared_ptr<int>>(0, {q1})));
}

// The absent option is shared by all callers, so it equals itself even though options compare by
// identity.
TEST(TranslationUnionTest, NoneIsOneInstanceAndOptionsCompareByIdentity) {
    const auto& none = TranslationOption::NoneTranslation();
    EXPECT_TRUE(none == TranslationOption::NoneTranslation());
    EXPECT_TRUE(none.IsNoneTranslation());
    EXPECT_EQ(none.Tag(), 1);
    auto t = Translation::NewDoubleTranslation(ConstDouble(2));
    // Both options wrap the same t and still differ, as it is the option built by each call that
    // is compared and not its content.
    EXPECT_FALSE(TranslationOption::NewSomeTranslation(t) == TranslationOption::NewSomeTranslation(t));
    EXPECT_EQ(TranslationOption::NewIndexTranslation(t).Tag(), 2);
}

// A Translation of this kind compares by identity, so the first two checks hold only if the option
// wraps the very instance the plain accessor returns.
TEST(TranslationUnionTest, TimeTranslationsHoldTheKernelComputations) {
    namespace TT = T::TimeTranslations;
    EXPECT_TRUE(TT::TimeOption().Item() == TT::Time());
    EXPECT_TRUE(TT::RunCountOption().Item() == TT::RunCount());
    const auto& time = TT::Time();
    ASSERT_TRUE(time.IsDoubleTranslation());
    EXPECT_TRUE(time.Comp().IsDynamicsTranslation());
    EXPECT_TRUE(time.Comp().Value().ItemAs<T::DynamicsOf<double>>() == Z::DynamicsModule::Time());
    EXPECT_TRUE(TT::StopTime().Comp().IsParameterTranslation());
    ASSERT_TRUE(TT::RunIndex().IsIntTranslation());
    // A run with index 3 in a series of 5. The two numbers differ so that a mix-up of RunIndex and
    // RunCount would show.
    const auto run = Z::Detail::NewSeriesRun(5, 3, TestSpecs());
    EXPECT_EQ(TT::RunIndex().Comp().Value().ItemAs<T::ParameterOf<std::int32_t>>()(run), 3);
    EXPECT_EQ(TT::RunCount().Comp().Value().ItemAs<T::ParameterOf<std::int32_t>>()(run), 5);
    EXPECT_EQ(TT::StopTime().Comp().Value().ItemAs<T::ParameterOf<double>>()(run), 10.0);
}

// The text comes back exactly as given, with no prefix; other tests compare whole messages and
// depend on this.
TEST(TranslationUnionTest, ExceptionKeepsItsText) {
    T::TranslationException e("Expected to see a range.");
    EXPECT_STREQ(e.what(), "Expected to see a range.");
}

}  // namespace
}  // namespace TranslationTests
