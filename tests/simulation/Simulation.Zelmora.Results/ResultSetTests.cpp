// Result sets: creation, the search by name, renaming, the lazy walks over
// items and values, and the result transforms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"

using namespace ResultTestSupport;
using R::ResultSetPtr;
using R::ResultSource;
namespace SetM = Simulation::Zelmora::Results::ResultSetModule;
namespace TM = Simulation::Zelmora::Results::ResultTransformModule;

namespace {

// Whether a walk yields nothing.
template <class Range>
bool WalksNothing(const Range& r) {
    // Asking for begin() already advances a walk to its first element, so this runs the walk's
    // first step and lets an exception raised there escape.
    return r.begin() == r.end();
}

class ResultSetTest : public ::testing::Test, protected RunFixture {
protected:
    // Starts at 2, which is where the "2" for a count property and the "True" for a positive
    // property come from in the walks below.
    const Zelmora::Ref<std::int32_t> counter = Zelmora::Ref<std::int32_t>::Create(2)(run);

    // Only the top level of the set, in order; an array or object counts as one name here, whereas
    // ItemNames descends to the items inside.
    static std::vector<std::string> SourceNames(const ResultSetPtr& set) {
        return Names(set->Sources());
    }
    static std::vector<std::string> ItemNames(const ResultSetPtr& set) {
        std::vector<std::string> names;
        for (const auto& item : SetM::Items(set)) names.push_back(item->Name());
        return names;
    }
    // An array "q" of two counter objects q[1] and q[2].
    ResultSource CounterArray() const {
        // Both elements read the same counter, so they differ in name only.
        std::vector<ResultSource> items{CounterSource("q[1]", counter),
                                        CounterSource("q[2]", counter)};
        // The subscripts run parallel to the items: "[1]" belongs to q[1] and "[2]" to q[2].
        return ResultSource::NewResultArraySource(std::make_shared<const R::BasicResultArray>(
            "q", std::move(items), std::vector<std::string>{"[1]", "[2]"}, NoId()));
    }
};

TEST_F(ResultSetTest, AnEmptyCreatedSetBehavesLikeTheSharedEmptySet) {
    // The same checks run on both sets, so Create({}) may return the shared set or a new one; only
    // Empty itself must give the same pointer each time, as the last line asks.
    for (const ResultSetPtr& set : {SetM::Empty(), SetM::Create({})}) {
        EXPECT_TRUE(set->Sources().empty());
        EXPECT_TRUE(WalksNothing(SetM::Items(set)));
        EXPECT_TRUE(WalksNothing(SetM::DoubleValues(set)));
        EXPECT_TRUE(WalksNothing(SetM::DoubleStatsChoiceValues(set)));
        EXPECT_TRUE(WalksNothing(
            SetM::FormatStringValues(Corvanta::Base::CultureInfo::InvariantCulture(), set)));
        // A search that finds nothing gives an empty set, not null, so its result can be used
        // without a check.
        EXPECT_TRUE(SetM::FindByName("x", set)->Sources().empty());
    }
    EXPECT_EQ(SetM::Empty(), SetM::Empty());
}

TEST_F(ResultSetTest, FindByNameMatchesTheNameOrTheNameFollowedByABracket) {
    const auto set =
        SetM::Create({DoubleSource("x[1]"), DoubleSource("xy"), DoubleSource("x"),
                      DoubleSource("x.y"), DoubleSource("x[2, 3]"), DoubleSource("x.count"),
                      DoubleSource("x.[1]"), DoubleSource("X")});
    // "xy", "x.y" and "x.count" go on with something other than a bracket, "x.[1]" has a dot
    // before its bracket, and "X" differs in case.
    EXPECT_EQ(SourceNames(SetM::FindByName("x", set)),
              (std::vector<std::string>{"x[1]", "x", "x[2, 3]"}));
    EXPECT_EQ(SourceNames(SetM::FindByName("x.y", set)), std::vector<std::string>{"x.y"});
    // "x[2" is a prefix of "x[2, 3]", but the next character is a comma and not a bracket, so a
    // partly written subscript matches nothing.
    EXPECT_EQ(SourceNames(SetM::FindByName("x[2", set)), std::vector<std::string>{});
    EXPECT_EQ(SourceNames(SetM::FindByName("nothing", set)), std::vector<std::string>{});
    // Duplicates are all found, in the set's order; the sources are shared.
    const auto twice =
        SetM::Create({DoubleSource("d", 1), StringSource("e"), DoubleSource("d", 2)});
    const auto found = SetM::FindByName("d", twice);
    ASSERT_EQ(found->Sources().size(), 2u);
    // The found set has its own positions: the second "d" sits at 1 here and at 2 in the original,
    // because "e" was left out.
    EXPECT_EQ(found->Sources()[1], twice->Sources()[2]);
}

TEST_F(ResultSetTest, FindLooksIntoArraysRecursivelyAndIntoObjectsOneLevel) {
    const auto set =
        SetM::Create({CounterArray(), CounterSource("r", counter), SeparatorSource("q[1].count")});
    EXPECT_EQ(
        SourceNames(SetM::FindByName("q[1].count", set)),
        (std::vector<std::string>{"q[1].count", "q[1].count"}));  // the property, the separator
    // The array "q" does not match "q[1].count", so the search goes through its elements into the
    // object q[1] and returns the property as an item source. It comes first because the array
    // stands before the separator in the set.
    EXPECT_TRUE(SetM::FindByName("q[1].count", set)->Sources()[0].IsResultItemSource());
    // The subscript cannot be skipped: the properties are named q[1].count and q[2].count, and no
    // source is called q.count.
    EXPECT_TRUE(SetM::FindByName("q.count", set)->Sources().empty());
    // The whole array as one source, not its elements; and the separator,
    // whose name begins with "q[".
    const auto q = SetM::FindByName("q", set);
    ASSERT_EQ(q->Sources().size(), 2u);
    EXPECT_TRUE(q->Sources()[0].IsResultArraySource());
    EXPECT_TRUE(q->Sources()[1].IsResultSeparatorSource());
    EXPECT_EQ(SourceNames(SetM::FindByName("q[2]", set)), std::vector<std::string>{"q[2]"});
    EXPECT_EQ(SourceNames(SetM::FindByName("r.positive", set)),
              std::vector<std::string>{"r.positive"});
    // The result follows the order of the set, not of the names asked for, and a name given twice
    // does not double its source.
    EXPECT_EQ(SourceNames(SetM::FindByNames({"r.count", "q[2]", "r.count"}, set)),
              (std::vector<std::string>{"q[2]", "r.count"}));
    // A predicate of one's own.
    const auto objects =
        SetM::Find([](const ResultSource& s) { return s.IsResultObjectSource(); }, set);
    // The predicate is put to sources inside the array as well: "q" itself is an array source and
    // is refused, yet its two object elements are found.
    EXPECT_EQ(SourceNames(objects), (std::vector<std::string>{"q[1]", "q[2]", "r"}));
}

TEST_F(ResultSetTest, TryRenameAllDropsUnnamedSourcesAndKeepsTheOrder) {
    const auto set = SetM::Create({DoubleSource("x"), DoubleSource("y"),
                                   CounterSource("z", counter), DoubleArraySource("a", 1, {1, 2})});
    const auto renamed = SetM::TryRenameAll(
        [](const std::string& n) {
            // Returning nullopt is how the function drops a source: "y" disappears, while "x"
            // becomes "m.x".
            return n == "y" ? std::nullopt : std::optional<std::string>("m." + n);
        },
        set);
    EXPECT_EQ(SourceNames(renamed), (std::vector<std::string>{"m.x", "m.z", "m.a"}));
    // The new names reach the nested items too, not just the top-level sources: the property
    // z.count becomes m.z.count and the element a[1] becomes m.a[1].
    EXPECT_EQ(ItemNames(renamed),
              (std::vector<std::string>{"m.x", "m.z.count", "m.z.positive", "m.a[1]", "m.a[2]"}));
    EXPECT_EQ(SourceNames(set), (std::vector<std::string>{"x", "y", "z", "a"}));
    // Found by their new names.
    EXPECT_EQ(SourceNames(SetM::FindByName("m.a", renamed)), std::vector<std::string>{"m.a"});
    EXPECT_EQ(SourceNames(SetM::FindByName("m.z.count", renamed)),
              std::vector<std::string>{"m.z.count"});
}

TEST_F(ResultSetTest, ItemsWalkDepthFirstAndSkipSeparators) {
    const auto set = SetM::Create({DoubleSource("x"), SeparatorSource("--"),
                                   DoubleArraySource("a", 1, {1, 2}), CounterArray(),
                                   R::ResultSourceModule::Empty("u", NoId()), DoubleSource("y")});
    // The separator "--" and the empty source "u" yield no item, and the elements of an array come
    // out in full before the next source of the set.
    EXPECT_EQ(ItemNames(set),
              (std::vector<std::string>{"x", "a[1]", "a[2]", "q[1].count", "q[1].positive",
                                        "q[2].count", "q[2].positive", "y"}));
}

TEST_F(ResultSetTest, ValueWalksFailOnlyWhenTheyReachAnItemThatCannotGiveTheValue) {
    const auto set = SetM::Create(
        {DoubleSource("x", 1.5), CounterSource("q", counter), DoubleSource("after", 9)});
    std::vector<std::string> yielded;
    std::vector<double> values;
    std::string failure;
    // Making the walk converts nothing, so no exception can be expected here although the set
    // holds an item without doubles.
    const auto doubles = SetM::DoubleValues(set);
    try {
        // The third step reaches q.positive and throws, so the loop ends with two values taken and
        // "after" is not reached. What was yielded before the failure stays usable.
        for (const auto& value : doubles) {
            yielded.push_back(value->Name());
            values.push_back(value->Data()(At(0)));
        }
    } catch (const Corvanta::Base::Exception& e) {
        failure = e.what();
    }
    EXPECT_EQ(yielded, (std::vector<std::string>{"x", "q.count"}));
    EXPECT_EQ(values, (std::vector<double>{1.5, 2}));
    EXPECT_EQ(failure, "Cannot represent q.positive as a source of double floating point values.");

    // Only the first value is read: nothing fails.
    auto it = doubles.begin();
    // The same range that has just failed can be started again, since begin() opens a new walk.
    EXPECT_EQ((*it)->Name(), "x");

    // The set itself is not affected: the other walks still work.
    std::vector<std::string> texts;
    for (const auto& value :
         SetM::FormatStringValues(Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"), set)) {
        texts.push_back(value->Data()(At(0)));
    }
    // With the Russian culture 1.5 becomes "1,5"; q.positive, which stopped the walk over doubles,
    // has a text form and gives "True".
    EXPECT_EQ(texts, (std::vector<std::string>{"1,5", "2", "True", "9"}));

    const auto textOnly = SetM::Create({StringSource("s")});
    const auto choices = SetM::DoubleStatsChoiceValues(textOnly);
    // The only item is a string, so the failure comes with the first element instead of after some
    // values.
    EXPECT_THROW(*choices.begin(), Corvanta::Base::Exception);
    std::vector<std::size_t> kinds;
    for (const auto& v : SetM::DoubleStatsChoiceValues(SetM::Create(
             {DoubleSource("d"), ItemSource<R::DoubleStatsResultItem>(
                                     "s", Zelmora::DoubleSamplingStats::Empty().Add(1))}))) {
        kinds.push_back(v->Data()(At(0)).index());
    }
    // The double source gives alternative 0 and the sampling statistics alternative 1, in the
    // order of the set.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 1}));
}

TEST_F(ResultSetTest, EveryEnumerationIsAFreshWalk) {
    // The renaming function captures this by reference and is called again by later walks, long
    // after TryRenameAll has returned, so the counter has to outlive both the renamed set and its
    // walks.
    int calls = 0;
    const auto renamed = SetM::TryRenameAll(
        [&calls](const std::string& n) {
            ++calls;
            return std::optional<std::string>(n);
        },
        SetM::Create({DoubleArraySource("a", 0, {1, 2})}));
    // Just the array's own name has been renamed so far; its two elements wait until a walk enters
    // the array.
    EXPECT_EQ(calls, 1);
    const auto items = SetM::Items(renamed);
    auto first = items.begin();
    auto second = items.begin();
    // One call for "a" plus two for each of the two walks: 1 + 2 + 2 = 5.
    EXPECT_EQ(calls, 5);  // each walk renamed the elements on entering the array
    ++first;
    EXPECT_EQ((*first)->Name(), "a[1]");
    // Advancing the first iterator leaves the second on its own element, so the two share no
    // position.
    EXPECT_EQ((*second)->Name(), "a[0]");
    EXPECT_EQ(ItemNames(renamed).size(), 2u);
    // ItemNames made a third walk over the two elements: 5 + 2 = 7.
    EXPECT_EQ(calls, 7);
}

TEST_F(ResultSetTest, NullArgumentsAreRefused) {
    using Corvanta::Base::ArgumentNullException;
    // The check must happen in the call itself: the returned walk is never started here, so a
    // failure delayed until begin() would go unnoticed.
    EXPECT_THROW(SetM::Items(nullptr), ArgumentNullException);
    EXPECT_THROW(SetM::FindByName("x", nullptr), ArgumentNullException);
    EXPECT_THROW(SetM::FormatStringValues(nullptr, SetM::Empty()), ArgumentNullException);
    // An empty predicate is refused even for the empty set, where there is no source it could be
    // called on.
    EXPECT_THROW(SetM::Find(R::ResultSourcePredicate(), SetM::Empty()), ArgumentNullException);
}

TEST(ResultTransformTest, EssentialNamesLeaveOutHiddenPartsAndJoinSubscriptsToTheirArray) {
    struct Case {
        const char* name;
        std::optional<std::string> essential;
    };
    // Parts are divided by dots. A part in parentheses is left out and a part in brackets joins
    // the name before it without a dot, so "m.(hidden).x.[1]" gives "m.x[1]". There is no name
    // when the part that the subscripts belong to is hidden or absent, as in "x.(h).[1]" and
    // "[1]", or when the last part is hidden, as in "a.(b)". An empty part, as in "a..b", is kept.
    const Case cases[] = {
        {"m.(hidden).x.[1]", "m.x[1]"},
        {"x.[1].[2]", "x[1][2]"},
        {"(h).x.[1]", "x[1]"},
        {"m.(h).x.[1, 2]", "m.x[1, 2]"},
        {"[1]", std::nullopt},
        {"[1].[2]", std::nullopt},
        {"x.(h).[1]", std::nullopt},
        {"a.(b)", std::nullopt},
        {"(h)", std::nullopt},
        {"(h).x", "x"},
        {"a.b.c", "a.b.c"},
        {"x[1]", "x[1]"},
        {"a..b", "a..b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TM::EssentialName(c.name), c.essential) << c.name;
    }
}

TEST(ResultTransformTest, TransformsPickSourcesFromASet) {
    const auto set = SetM::Create({DoubleSource("m.(h).x.[1]"), DoubleSource("a.(b)"),
                                   DoubleSource("y"), DoubleSource("y[2]"), DoubleSource("z")});
    // The empty transform disregards its input and gives the shared empty set itself.
    EXPECT_EQ(TM::Empty()(set), SetM::Empty());
    // "a.(b)" has no essential name and is dropped; the others are kept under theirs, in order.
    EXPECT_EQ(Names(TM::Essential()(set)->Sources()),
              (std::vector<std::string>{"m.x[1]", "y", "y[2]", "z"}));
    EXPECT_EQ(Names(TM::FindByName("y")(set)->Sources()), (std::vector<std::string>{"y", "y[2]"}));
    // The set still holds the full name "m.(h).x.[1]", so "m.x" matches nothing and only "z" is
    // found.
    EXPECT_EQ(Names(TM::FindByNames({"z", "m.x"})(set)->Sources()), std::vector<std::string>{"z"});
    // A chart's road: the essential names, then the series by name.
    const auto series = TM::FindByName("m.x")(TM::Essential()(set));
    EXPECT_EQ(Names(series->Sources()), std::vector<std::string>{"m.x[1]"});
}

}  // namespace
