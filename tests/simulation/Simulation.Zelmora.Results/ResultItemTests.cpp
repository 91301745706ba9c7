// The result items: what each class gives as doubles, statistics and text,
// the two-way choice, renaming and the failures of the Get accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"

using namespace ResultTestSupport;
using Corvanta::Base::CultureInfo;
using R::ResultItemPtr;
using R::ResultSignal;
using R::ResultTypeId;
using Zelmora::DoubleSamplingStats;
using Zelmora::Eventive;
using Zelmora::IntSamplingStats;
using Zelmora::Point;

namespace {

class ResultItemTest : public ::testing::Test, protected RunFixture {
protected:
    // The two cultures differ in the decimal mark, so 2.5 reads "2.5" in one and "2,5" in the
    // other; a conversion that ignored its provider would fail one of the two text checks.
    const R::FormatProviderPtr invariant = CultureInfo::InvariantCulture();
    const R::FormatProviderPtr russian = CultureInfo::GetCultureInfo("ru-RU");

    // NaN is unequal even to itself, so an expected NaN is checked by kind instead of by value.
    // Other numbers may differ by the few units in the last place that EXPECT_DOUBLE_EQ allows.
    static void ExpectSame(double a, double b) {
        if (std::isnan(b)) {
            EXPECT_TRUE(std::isnan(a)) << a;
        } else {
            EXPECT_DOUBLE_EQ(a, b);
        }
    }
    // Count, minimum and maximum must match exactly, and a NaN in either bound would fail; only
    // the two means go through ExpectSame, since they come out of arithmetic and may carry
    // rounding.
    void ExpectStats(const DoubleSamplingStats& actual, const DoubleSamplingStats& expected) {
        EXPECT_EQ(actual.Count(), expected.Count());
        EXPECT_EQ(actual.Minimum(), expected.Minimum());
        EXPECT_EQ(actual.Maximum(), expected.Maximum());
        ExpectSame(actual.Mean(), expected.Mean());
        ExpectSame(actual.Mean2(), expected.Mean2());
        EXPECT_EQ(actual.IsNormalised(), expected.IsNormalised());
    }
};

// Item has to be named by the caller, while T can be deduced from the value. That is why text is
// passed as std::string("x"): a bare literal would deduce a character pointer and pick the wrong
// Const.
template <class Item, class T>
ResultItemPtr MakeItem(std::string name, T x) {
    return std::make_shared<const Item>(Const<T>(std::move(name), std::move(x)));
}

// Both timing statistics serve the table test and the renaming test, so a change to these
// observations reaches both.
const Zelmora::IntTimingStats kIntTiming = Zelmora::IntTimingStats::Empty().Add(0, 2).Add(2, 4);
const Zelmora::DoubleTimingStats kDoubleTiming =
    Zelmora::DoubleTimingStats::Empty().Add(0, 1.5).Add(1, -0.5);

TEST_F(ResultItemTest, EachItemClassGivesTheValuesOfItsTable) {
    // One row per kind of item. An empty asDouble or asStats means that the matching TryGet
    // accessor must return null, not that the check is left out.
    struct Case {
        const char* what;
        ResultItemPtr item;
        ResultTypeId typeId;
        std::optional<double> asDouble;  // none: the item gives no doubles
        std::optional<DoubleSamplingStats> asStats;
        std::string invariantText;
        std::string russianText;
    };
    // E is const, so Add has to hand back new statistics; that lets many rows start from the same
    // empty value without seeing each other's observations.
    const auto E = DoubleSamplingStats::Empty();
    const auto intStats = IntSamplingStats::Empty().Add(1).Add(3);
    const auto doubleStats = E.Add(0.5).Add(1.5);
    // Read at iteration 3: the timing statistics normalised to 3 observations.
    const Case cases[] = {
        {"int", MakeItem<R::IntResultItem, std::int32_t>("i", -7), ResultTypeId::NewIntId(), -7.0,
         E.Add(-7), "-7", "-7"},
        {"int list", MakeItem<R::IntListResultItem>("il", std::vector<std::int32_t>{1, -2, 3}),
         ResultTypeId::NewIntListId(), std::nullopt,
         IntSamplingStats::Empty().Add(1).Add(-2).Add(3).ToDoubleStats(), "[1; -2; 3]",
         "[1; -2; 3]"},
        {"empty int list", MakeItem<R::IntListResultItem>("e", std::vector<std::int32_t>{}),
         ResultTypeId::NewIntListId(), std::nullopt, IntSamplingStats::Empty().ToDoubleStats(),
         "[]", "[]"},
        {"int stats", MakeItem<R::IntStatsResultItem>("is", intStats),
         ResultTypeId::NewIntSamplingStatsId(), std::nullopt, intStats.ToDoubleStats(),
         intStats.ToString(*invariant), intStats.ToString(*russian)},
        {"int timing stats", MakeItem<R::IntTimingStatsResultItem>("it", kIntTiming),
         ResultTypeId::NewIntTimingStatsId(), std::nullopt, kIntTiming.Normalise(3).ToDoubleStats(),
         kIntTiming.ToString(*invariant), kIntTiming.ToString(*russian)},
        {"double", MakeItem<R::DoubleResultItem>("d", 2.5), ResultTypeId::NewDoubleId(), 2.5,
         E.Add(2.5), "2.5", "2,5"},
        {"double list", MakeItem<R::DoubleListResultItem>("dl", std::vector<double>{1.5, -2}),
         ResultTypeId::NewDoubleListId(), std::nullopt, E.Add(1.5).Add(-2), "[1.5; -2]",
         "[1,5; -2]"},
        {"double stats", MakeItem<R::DoubleStatsResultItem>("ds", doubleStats),
         ResultTypeId::NewDoubleSamplingStatsId(), std::nullopt, doubleStats,
         doubleStats.ToString(*invariant), doubleStats.ToString(*russian)},
        {"double timing stats", MakeItem<R::DoubleTimingStatsResultItem>("dt", kDoubleTiming),
         ResultTypeId::NewDoubleTimingStatsId(), std::nullopt, kDoubleTiming.Normalise(3),
         kDoubleTiming.ToString(*invariant), kDoubleTiming.ToString(*russian)},
        {"string", MakeItem<R::StringResultItem>("s", std::string("2.5")),
         ResultTypeId::NewStringId(), std::nullopt, std::nullopt, "2.5", "2.5"},
    };
    // The time 3 is tied to the Normalise(3) calls in the table: moving this point means changing
    // those rows as well.
    const Point p = At(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.item->TypeId(), c.typeId);
        const auto d = c.item->TryGetDoubleValue();
        // Presence is settled before the value is read: past this line a non-null d guarantees
        // that c.asDouble holds a number to dereference. A mismatch ends the whole test, so the
        // later rows are not tried.
        ASSERT_EQ(d != nullptr, c.asDouble.has_value());
        if (d) {
            EXPECT_EQ(d->Data()(p), *c.asDouble);
        }
        const auto s = c.item->TryGetDoubleStatsValue();
        ASSERT_EQ(s != nullptr, c.asStats.has_value());
        if (s) {
            // For the plain integer -7 this is a single observation of -7, for the list [1; -2; 3]
            // three observations, and for the empty list statistics with no observation rather
            // than a null value.
            ExpectStats(s->Data()(p), *c.asStats);
        }
        EXPECT_EQ(c.item->GetStringValue(invariant)->Data()(p), c.invariantText);
        // The string row expects "2.5" here too: text that is already a string is passed through,
        // not parsed and written again in the culture's form. In lists the separator stays "; ",
        // which keeps it apart from the decimal comma in "[1,5; -2]".
        EXPECT_EQ(c.item->GetStringValue(russian)->Data()(p), c.russianText);
        // Every converted value keeps the item's name and signal.
        EXPECT_EQ(c.item->GetStringValue(invariant)->Name(), c.item->Name());
        EXPECT_EQ(c.item->GetStringValue(invariant)->Signal(), c.item->Signal());
    }
}

TEST_F(ResultItemTest, IntegersAreWrittenWithTheProvidersNegativeSign) {
    Corvanta::Base::NumberSymbols symbols;
    // U+2212 is the typographic minus, distinct from the ASCII hyphen, so output that bypassed the
    // provider's symbols would not match.
    symbols.NegativeSign = "\u2212";
    const R::FormatProviderPtr culture =
        std::make_shared<const CultureInfo>("x", "x", Corvanta::Base::NumberFormatInfo(symbols));
    const auto list = MakeItem<R::IntListResultItem>("l", std::vector<std::int32_t>{1, -2, 3});
    EXPECT_EQ(list->GetStringValue(culture)->Data()(At(0)), "[1; \u22122; 3]");
    const auto one = MakeItem<R::IntResultItem, std::int32_t>("i", -4);
    EXPECT_EQ(one->GetStringValue(culture)->Data()(At(0)), "\u22124");
}

TEST_F(ResultItemTest, AnIntegerItemsStatisticsHoldItsCurrentValueAsTheOnlyObservation) {
    const auto ref = Zelmora::Ref<std::int32_t>::Create(3)(run);
    const R::IntResultItem item(R::ResultValueExtensions::ToResultValue(ref, "n", NoId()));
    // The computation is taken while ref still holds 3 and is run only after the write of 8.
    // Getting 8 with a count of 1 shows that it reads ref when evaluated and neither keeps the old
    // value nor accumulates both.
    const auto stats = item.TryGetDoubleStatsValue()->Data();
    ref.Write(8, At(1));
    const DoubleSamplingStats s = stats(At(1));
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Mean(), 8);
    EXPECT_EQ(s.Minimum(), 8);
}

TEST_F(ResultItemTest, TheChoiceGivesDoublesWhereTheItemHasThemElseStatistics) {
    const auto i = MakeItem<R::IntResultItem, std::int32_t>("i", 5);
    const auto d = MakeItem<R::DoubleResultItem>("d", 0.25);
    const auto is = MakeItem<R::IntStatsResultItem>("is", IntSamplingStats::Empty().Add(2).Add(4));
    const auto s = MakeItem<R::StringResultItem>("s", std::string("x"));

    const auto ci = i->TryGetDoubleStatsChoiceValue()->Data()(At(0));
    // Index 0 of the variant is the double and index 1 the statistics; the assertion comes first
    // because std::get throws on the wrong alternative.
    ASSERT_EQ(ci.index(), 0u);
    EXPECT_EQ(std::get<0>(ci), 5.0);
    // A double item gives statistics too, but the choice takes the doubles.
    ASSERT_NE(d->TryGetDoubleStatsValue(), nullptr);
    EXPECT_EQ(d->GetDoubleStatsChoiceValue()->Data()(At(0)).index(), 0u);
    const auto cs = is->TryGetDoubleStatsChoiceValue()->Data()(At(0));
    ASSERT_EQ(cs.index(), 1u);
    // The observations 2 and 4 give the mean 3.
    EXPECT_EQ(std::get<1>(cs).Mean(), 3);
    // A string item has neither doubles nor statistics, so the Try form answers null; the Get form
    // throws for such an item, as the test of the Get accessors shows.
    EXPECT_EQ(s->TryGetDoubleStatsChoiceValue(), nullptr);
    EXPECT_EQ(i->TryGetDoubleStatsChoiceValue()->Name(), "i");
}

// An item that gives nothing at all.
class MuteItem final : public R::ResultItem {
public:
    std::string Name() const override { return "mute"; }
    ResultTypeId TypeId() const override { return ResultTypeId::NewEmptyId(); }
    ResultSignal Signal() const override { return ResultSignal::NewEmptyResultSignal(); }
    ResultItemPtr Rename(std::string) const override { return nullptr; }
    R::ResultValuePtr<double> TryGetDoubleValue() const override { return nullptr; }
    R::ResultValuePtr<DoubleSamplingStats> TryGetDoubleStatsValue() const override {
        return nullptr;
    }
    // The item classes in the table above can all be written as text, so an item that refuses even
    // this is needed to reach the failure of GetStringValue.
    R::ResultValuePtr<std::string> TryGetStringValue(R::FormatProviderPtr) const override {
        return nullptr;
    }
};

TEST_F(ResultItemTest, GetAccessorsFailWithTheItemsName) {
    const auto text = MakeItem<R::StringResultItem>("q.name", std::string("x"));
    const MuteItem mute;
    // Gives the failure text back as a value so that the whole message can be compared. A call
    // that does not throw yields "no failure", which shows up as a mismatch; exceptions of other
    // types pass through and fail the test.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Corvanta::Base::Exception& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([&] { text->GetDoubleValue(); }),
              "Cannot represent q.name as a source of double floating point values.");
    EXPECT_EQ(message([&] { text->GetDoubleStatsChoiceValue(); }),
              "Cannot represent q.name as either a source of statistics based on double floaing "
              "point values or double values themselves.");
    EXPECT_EQ(message([&] { mute.GetStringValue(invariant); }),
              "Cannot represent mute as a source of string values.");
    // A double item can be written as text, so the exception here is about the missing provider
    // and not about the conversion.
    EXPECT_THROW(MakeItem<R::DoubleResultItem>("d", 1.0)->GetStringValue(nullptr),
                 Corvanta::Base::ArgumentNullException);
}

TEST_F(ResultItemTest, RenamingGivesAnItemOfTheSameClassOverTheRenamedValue) {
    const auto ref = Zelmora::Ref<double>::Create(1)(run);
    const ResultItemPtr item = std::make_shared<const R::DoubleResultItem>(
        R::ResultValueExtensions::ToResultValue(ref, "x", NoId()));
    const ResultItemPtr renamed = item->Rename("y");
    // Rename returns the base pointer, so the cast is what proves that the concrete class
    // survived.
    ASSERT_NE(dynamic_cast<const R::DoubleResultItem*>(renamed.get()), nullptr);
    EXPECT_EQ(renamed->Name(), "y");
    EXPECT_EQ(item->Name(), "x");
    EXPECT_EQ(renamed->Signal(), item->Signal());
    // Written after the renaming: the renamed item must still read the same ref and see 6, not a
    // copy of the 1 it held before.
    ref.Write(6, At(1));
    EXPECT_EQ(renamed->GetDoubleValue()->Data()(At(1)), 6);

    // A timing-statistics item keeps its normalising computation.
    const auto byTen = Eventive<R::TimingStatsNormaliser<double>>(
        [](const Point&) { return R::TimingStatsNormaliser<double>{10}; });
    // byTen gives the normaliser 10 at every point. The count of 10 expected below at time 1 can
    // therefore only come from this computation being carried over by Rename, not from one based
    // on the iteration.
    const R::DoubleTimingStatsResultItem timing(Const("t", kDoubleTiming), byTen);
    const auto renamedTiming =
        std::dynamic_pointer_cast<const R::DoubleTimingStatsResultItem>(timing.Rename("u"));
    ASSERT_NE(renamedTiming, nullptr);
    EXPECT_EQ(renamedTiming->Normalise(), byTen);
    // Timing statistics offer no plain doubles, so the choice falls to the statistics alternative.
    EXPECT_EQ(renamedTiming->GetDoubleStatsChoiceValue()->Data()(At(1)).index(), 1u);
    EXPECT_EQ(renamedTiming->TryGetDoubleStatsValue()->Data()(At(1)).Count(), 10);
    // Items made without one share the same computation.
    const R::IntTimingStatsResultItem a(Const("a", kIntTiming));
    const R::IntTimingStatsResultItem b(Const("b", kIntTiming));
    EXPECT_EQ(a.Normalise(), b.Normalise());
}

}  // namespace
