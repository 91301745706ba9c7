// The operations over any result source: name, type and signal by kind, the
// empty object, renaming one source and renaming everything nested in it,
// and the properties of result objects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"

using namespace ResultTestSupport;
using R::ResultId;
using R::ResultSignal;
using R::ResultSource;
using R::ResultTypeId;
namespace SM = Simulation::Zelmora::Results::ResultSourceModule;
using Zelmora::Point;
using Zelmora::Unit;

namespace {

// Holds one integer reference, written by some tests to drive the signals and properties of the
// sources built on it.
class ResultSourceTest : public ::testing::Test, protected RunFixture {
protected:
    // Initialised from run, which works because the RunFixture base is constructed before the
    // members of this class.
    const Zelmora::Ref<std::int32_t> counter = Zelmora::Ref<std::int32_t>::Create(0)(run);
    const R::FormatProviderPtr invariant = Corvanta::Base::CultureInfo::InvariantCulture();

    // Asks the object for its properties afresh and gives their full names, such as "q.count", not
    // their labels.
    static std::vector<std::string> PropertyNames(const ResultSource& object) {
        std::vector<std::string> names;
        for (const auto& p : object.Object()->Properties()) names.push_back(SM::Name(p->Source()));
        return names;
    }
    static std::vector<std::string> ElementNames(const ResultSource& array) {
        return Names(array.Array()->Items());
    }
};

// Gives a name for whatever it is passed, so nothing is dropped. The prefix is captured by value,
// since the function is kept inside renamed wrappers and used after this call has returned.
R::ResultNameFunction Prefix(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& n) {
        return std::optional<std::string>(prefix + n);
    };
}

// Compares with the full name, so dropping "a[2]" leaves the array "a" and its element "a[1]"
// alone.
R::ResultNameFunction DropOrKeep(std::string dropped) {
    return [dropped = std::move(dropped)](const std::string& n) {
        return n == dropped ? std::nullopt : std::optional<std::string>(n);
    };
}

TEST_F(ResultSourceTest, NameTypeAndSignalDependOnTheKind) {
    const auto ref = Zelmora::Ref<double>::Create(0)(run);
    struct Case {
        ResultSource source;
        std::string name;
        ResultTypeId type;
        ResultSignal signal;
    };
    // The three double items differ just in their signal: the helper's constant has an empty one,
    // a dynamics an unknown one, and a reference its own change signal. An array of constants has
    // nothing to merge and stays empty.
    const Case cases[] = {
        {DoubleSource("x"), "x", ResultTypeId::NewDoubleId(), ResultSignal::NewEmptyResultSignal()},
        {ResultSource::NewResultItemSource(
             std::make_shared<const R::DoubleResultItem>(R::ResultValueExtensions::ToResultValue(
                 Zelmora::Dynamics<double>::From(1), "d", NoId()))),
         "d", ResultTypeId::NewDoubleId(), ResultSignal::NewUnknownResultSignal()},
        {ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
             R::ResultValueExtensions::ToResultValue(ref, "r", NoId()))),
         "r", ResultTypeId::NewDoubleId(), ResultSignal::NewResultSignal(ref.Changed_())},
        {CounterSource("q", counter), "q", ResultTypeId::NewBlockQueueId(),
         ResultSignal::NewResultSignal(counter.Changed_())},
        {DoubleArraySource("a", 1, {1, 2}), "a",
         ResultTypeId::NewArrayId(ResultTypeId::NewDoubleId()),
         ResultSignal::NewEmptyResultSignal()},
        {SeparatorSource("---"), "---", ResultTypeId::NewSeparatorId(),
         ResultSignal::NewEmptyResultSignal()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.ToString());
        EXPECT_EQ(SM::Name(c.source), c.name);
        EXPECT_EQ(SM::TypeId(c.source), c.type);
        EXPECT_EQ(SM::Signal(c.source), c.signal);
    }
}

TEST_F(ResultSourceTest, SourcesCompareByCaseAndPayloadIdentity) {
    const auto x = DoubleSource("x");
    // Built with the same name on purpose, so that a comparison by name would wrongly find the two
    // sources equal.
    const auto y = DoubleSource("x");
    EXPECT_EQ(x, x);
    EXPECT_NE(x, y);  // the same name, another item
    // The copy shares the item of x, so it must hash alike; otherwise a copy could not be found in
    // an unordered container.
    EXPECT_EQ(std::hash<ResultSource>{}(x), std::hash<ResultSource>{}(ResultSource(x)));
    EXPECT_TRUE(x.IsResultItemSource());
    // Asking an item source for the payload of another kind throws instead of returning null, so
    // callers check the kind first.
    EXPECT_THROW(x.Object(), Corvanta::Base::InvalidOperationException);
    // A missing payload is refused when the source is made, not later when it is read.
    EXPECT_THROW(ResultSource::NewResultItemSource(nullptr), Corvanta::Base::ArgumentNullException);
    EXPECT_EQ(x.ToString(), "ResultItemSource (ResultItem \"x\")");
    EXPECT_EQ(SeparatorSource("s").ToString(), "ResultSeparatorSource (ResultSeparator \"s\")");
}

TEST_F(ResultSourceTest, TheEmptyObjectHasNoPropertiesAndKeepsItsIdThroughRename) {
    const ResultSource z = SM::Empty("z", ResultId::NewCustomResultId("unit"));
    EXPECT_EQ(SM::Name(z), "z");
    EXPECT_EQ(SM::TypeId(z), ResultTypeId::NewEmptyId());
    EXPECT_TRUE(SM::Signal(z).IsEmptyResultSignal());
    EXPECT_TRUE(z.Object()->Properties().empty());
    const ResultSource w = SM::Rename("w", z);
    EXPECT_EQ(SM::Name(w), "w");
    // The raw pointer stays valid because w keeps the object alive. The cast also proves that
    // renaming gives an EmptyResultObject again, the class through which the id is read.
    const auto* empty = dynamic_cast<const R::EmptyResultObject*>(w.Object().get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Id(), ResultId::NewCustomResultId("unit"));
}

TEST_F(ResultSourceTest, RenameKeepsTheKindAndRenamesOnlyWhatTheKindNamesAfterItself) {
    // An array keeps its elements, names and all.
    const ResultSource a = DoubleArraySource("a", 1, {1, 2});
    const ResultSource b = SM::Rename("b", a);
    EXPECT_EQ(SM::Name(b), "b");
    EXPECT_EQ(ElementNames(b), (std::vector<std::string>{"a[1]", "a[2]"}));
    // Sources compare by the identity of their payload, so equal lists mean that the renamed array
    // shares the very same elements instead of holding copies.
    EXPECT_EQ(b.Array()->Items(), a.Array()->Items());
    const auto* basic = dynamic_cast<const R::BasicResultArray*>(b.Array().get());
    ASSERT_NE(basic, nullptr);
    // Subscripts do not depend on the array's name and pass through the renaming unchanged.
    EXPECT_EQ(*basic->Subscript(), (std::vector<std::string>{"[1]", "[2]"}));
    // Renaming returns a new source; the one it was given keeps its name.
    EXPECT_EQ(SM::Name(a), "a");

    // An object renames its container, so its properties follow.
    const ResultSource q = CounterSource("q", counter);
    EXPECT_EQ(PropertyNames(q), (std::vector<std::string>{"q.count", "q.positive"}));
    // Property names are the container's name, a dot and the label, so "q.count" becomes "r.count"
    // without the properties being renamed one by one.
    EXPECT_EQ(PropertyNames(SM::Rename("r", q)),
              (std::vector<std::string>{"r.count", "r.positive"}));

    const ResultSource item = SM::Rename("y", DoubleSource("x", 4));
    ASSERT_TRUE(item.IsResultItemSource());
    EXPECT_EQ(item.Item()->Name(), "y");
    const ResultSource sep = SM::Rename("==", SeparatorSource("--"));
    ASSERT_TRUE(sep.IsResultSeparatorSource());
    EXPECT_EQ(SM::Name(sep), "==");
}

TEST_F(ResultSourceTest, TryRenameAllRenamesNestedNamesOnce) {
    const auto m = SM::TryRenameAll(Prefix("m."), DoubleArraySource("a", 1, {1, 2}));
    ASSERT_TRUE(m.has_value());
    // The function sees the names "a", "a[1]" and "a[2]", each once. An element named "m.m.a[1]"
    // would mean that the array's new name had also been pushed into its elements.
    EXPECT_EQ(SM::Name(*m), "m.a");
    EXPECT_EQ(ElementNames(*m), (std::vector<std::string>{"m.a[1]", "m.a[2]"}));
    EXPECT_EQ(SM::TypeId(*m), ResultTypeId::NewArrayId(ResultTypeId::NewDoubleId()));

    const auto mq = SM::TryRenameAll(Prefix("m."), CounterSource("q", counter));
    ASSERT_TRUE(mq.has_value());
    EXPECT_EQ(SM::Name(*mq), "m.q");
    EXPECT_EQ(PropertyNames(*mq), (std::vector<std::string>{"m.q.count", "m.q.positive"}));
    // Labels and ids are those of the replaced properties.
    const auto props = mq->Object()->Properties();
    EXPECT_EQ(props[0]->Label(), "count");
    EXPECT_EQ(props[0]->Id(), ResultId::NewBlockQueueContentId());
    // Renamed once more, the wrapper keeps its function around the renamed object.
    const ResultSource r = SM::Rename("r", *mq);
    EXPECT_EQ(SM::Name(r), "r");
    EXPECT_EQ(PropertyNames(r), (std::vector<std::string>{"m.r.count", "m.r.positive"}));

    // An item or a separator is simply renamed.
    const auto x = SM::TryRenameAll(Prefix("m."), DoubleSource("x"));
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(x->Item()->Name(), "m.x");
}

TEST_F(ResultSourceTest, TryRenameAllDropsWhatTheFunctionGivesNoNameFor) {
    const ResultSource a = DoubleArraySource("a", 1, {1, 2});
    // The array's own name "a" passes, so the array survives, and just the element without a name
    // is left out.
    const auto kept = SM::TryRenameAll(DropOrKeep("a[2]"), a);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(SM::Name(*kept), "a");
    EXPECT_EQ(ElementNames(*kept), std::vector<std::string>{"a[1]"});

    const ResultSource q = CounterSource("q", counter);
    const auto noCount = SM::TryRenameAll(DropOrKeep("q.count"), q);
    ASSERT_TRUE(noCount.has_value());
    EXPECT_EQ(PropertyNames(*noCount), std::vector<std::string>{"q.positive"});

    // Nothing for the object's own name: nothing at all, whatever the properties.
    EXPECT_FALSE(SM::TryRenameAll(DropOrKeep("q"), q).has_value());
    EXPECT_FALSE(
        SM::TryRenameAll([](const std::string&) { return std::optional<std::string>(); }, a));
    // An empty function is rejected at the call itself; since wrappers rename lazily, it could
    // otherwise fail much later, when the elements are read.
    EXPECT_THROW(SM::TryRenameAll(R::ResultNameFunction(), a),
                 Corvanta::Base::ArgumentNullException);
}

TEST_F(ResultSourceTest, RenamedWrappersRenameTheirContentsAnewAtEveryRequest) {
    int calls = 0;
    // Counts its calls through a reference to the local variable, so the wrapper must not be read
    // after this test ends.
    const R::ResultNameFunction counting = [&calls](const std::string& n) {
        ++calls;
        return std::optional<std::string>(n + "'");
    };
    const auto a = SM::TryRenameAll(counting, DoubleArraySource("a", 0, {1, 2, 3}));
    EXPECT_EQ(calls, 1);  // only the top-level name, until the elements are asked for
    EXPECT_EQ(ElementNames(*a).size(), 3u);
    // The one call for the array's name plus one for each of the three elements: 1 + 3 = 4.
    EXPECT_EQ(calls, 4);
    EXPECT_NE(a->Array()->Items(), a->Array()->Items());  // new items, compared by identity
    // The comparison above asks for the elements twice, and each request renames all three again:
    // 4 + 3 + 3 = 10. Code that reads the elements often should keep the list, as nothing is
    // cached between requests.
    EXPECT_EQ(calls, 10);
}

TEST_F(ResultSourceTest, PropertiesReadTheContainerWithTheSignalFirst) {
    // Records the order in which the property calls the two functions it is given.
    std::vector<std::string> order;
    auto container =
        R::ResultContainer<int>::FromData("c", 7, ResultSignal::NewEmptyResultSignal(), NoId());
    const auto source = Zelmora::SignalSource<Unit>::Create()(run);
    const auto prop = R::BasicResultProperty::FromDouble(
        "half", container,
        [&order](int x) {
            // Dividing by 2.0 keeps the fraction: the container's 7 gives 3.5, where integer
            // division would give 3.
            order.push_back("data");
            return Zelmora::Eventive<double>::From(x / 2.0);
        },
        [&order, &source](int) {
            order.push_back("signal");
            return source.Publish();
        },
        ResultId::NewStorageContentId());
    // Both functions have run once by the time the property is built, the signal one first, before
    // anything has asked for the item's value.
    EXPECT_EQ(order, (std::vector<std::string>{"signal", "data"}));
    EXPECT_EQ(prop->Label(), "half");
    EXPECT_EQ(prop->Id(), ResultId::NewStorageContentId());
    EXPECT_EQ(R::BasicResultProperty::name(*container, "half"), "c.half");
    ASSERT_TRUE(prop->Source().IsResultItemSource());
    const auto& item = prop->Source().Item();
    EXPECT_EQ(item->Name(), "c.half");
    EXPECT_EQ(item->TypeId(), ResultTypeId::NewDoubleId());
    // The signal is published a second time here, so the equality relies on two publications of
    // one source comparing equal.
    EXPECT_EQ(item->Signal(), ResultSignal::NewResultSignal(source.Publish()));
    EXPECT_EQ(item->GetDoubleValue()->Data()(At(0)), 3.5);
}

TEST_F(ResultSourceTest, PropertyConstructorsMakeTheirItemKinds) {
    const auto container = R::ResultContainer<Zelmora::Ref<std::int32_t>>::FromData(
        "q", counter, ResultSignal::NewResultSignal(counter.Changed_()), NoId());
    using Ref = Zelmora::Ref<std::int32_t>;
    // Shared by the properties below that change with the counter; the constant capacity takes no
    // signal function.
    auto changed = [](const Ref& r) { return r.Changed_(); };
    int evaluated = 0;
    const auto capacity = R::BasicResultProperty::FromIntConst(
        "capacity", container,
        [&evaluated](const Ref& r) {
            ++evaluated;
            // The counter starts at 0, so the constant is 0 + 10 = 10.
            return r.InitialValue() + 10;
        },
        ResultId::NewStorageCapacityId());
    EXPECT_EQ(evaluated, 1);  // evaluated when the property is built
    const auto& cap = capacity->Source().Item();
    EXPECT_NE(dynamic_cast<const R::IntResultItem*>(cap.get()), nullptr);
    EXPECT_TRUE(cap->Signal().IsEmptyResultSignal());
    counter.Write(5, At(1));
    // The counter now holds 5, yet the capacity still reads 10, and the count after it shows that
    // the function was not run again to obtain it.
    EXPECT_EQ(cap->GetDoubleValue()->Data()(At(1)), 10);
    EXPECT_EQ(evaluated, 1);

    const auto timing = R::BasicResultProperty::FromIntTimingStats(
        "stats", container,
        [](const Ref&) {
            return Zelmora::Eventive<Zelmora::IntTimingStats>::From(
                Zelmora::IntTimingStats::Empty().Add(0, 1).Add(1, 3));
        },
        changed, ResultId::NewStorageContentStatsId());
    EXPECT_NE(dynamic_cast<const R::IntTimingStatsResultItem*>(timing->Source().Item().get()),
              nullptr);
    // The timing statistics are also offered as double sampling statistics. Two values were added,
    // so the converted count is 2.
    EXPECT_EQ(timing->Source().Item()->TryGetDoubleStatsValue()->Data()(At(2)).Count(), 2);

    const auto stats = R::BasicResultProperty::FromDoubleStats(
        "ds", container,
        [](const Ref&) {
            return Zelmora::Eventive<Zelmora::DoubleSamplingStats>::From(
                Zelmora::DoubleSamplingStats::Empty().Add(4));
        },
        changed, ResultId::NewFacilityHoldingTimeId());
    EXPECT_EQ(stats->Source().Item()->TypeId(), ResultTypeId::NewDoubleSamplingStatsId());

    // Booleans become the texts "True" and "False".
    const auto positive = R::BasicResultProperty::FromBoolean(
        "positive", container,
        [](const Ref& r) {
            // Maps the reading of the counter and not a number taken now, so the comparison is
            // made anew at each point where the property is read.
            return Zelmora::EventiveModule::Map([](std::int32_t x) { return x > 0; }, r.Read());
        },
        changed, ResultId::NewFacilityInterruptedId());
    const auto& text = positive->Source().Item();
    EXPECT_EQ(text->TypeId(), ResultTypeId::NewStringId());
    const auto texts = text->GetStringValue(invariant)->Data();
    // Relies on the earlier write of 5 at time 1: 5 > 0 gives "True". Without that write the
    // counter would still be 0 and the text "False".
    EXPECT_EQ(texts(At(1)), "True");
    counter.Write(0, At(2));
    // The same data, obtained before the write, now gives "False", because 0 > 0 does not hold at
    // time 2.
    EXPECT_EQ(texts(At(2)), "False");
    // Turning the boolean into a text leaves the signal given to the property in place, unlike a
    // string reference turned into a source, whose signal is unknown.
    EXPECT_EQ(text->Signal(), ResultSignal::NewResultSignal(counter.Changed_()));
}

}  // namespace
