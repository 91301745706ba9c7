// The construction of result sources: item kinds by the type of a dynamics
// value or a reference, their signals, the array sources of one to five
// dimensions with their element names and subscripts, and arrays assembled
// from sources made elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "simulation/Simulation.Zelmora.Results/ResultsArray.h"

using namespace ResultTestSupport;
using R::Array1;
using R::Array2;
using R::ResultId;
using R::ResultSignal;
using R::ResultSource;
using R::ResultTypeId;
namespace B = Simulation::Zelmora::Blocks;
namespace SM = Simulation::Zelmora::Results::ResultSourceModule;
namespace RSE = Simulation::Zelmora::Results::ResultSourceExtensions;
using Corvanta::Base::CultureInfo;
using Zelmora::Dynamics;
using Zelmora::Point;
using Zelmora::Ref;
using Zelmora::Unit;

namespace {

// A value of a type that has no item of its own.
struct Colour {
    int Code = 0;
    // The conversion of values without an item of their own ends in this text, so Code 3 must be
    // read back as "Colour 3" in the last row of the first test.
    std::string ToString() const { return "Colour " + std::to_string(Code); }
};

// RunFixture supplies the run in which references are created and At, which turns a time into the
// point at which a value is read. GoogleTest builds a new fixture for each test, so nothing
// written in one test is seen by another.
class ResultSourceConstructionTest : public ::testing::Test, protected RunFixture {
protected:
    // Fixes the decimal point in texts such as "1.5" whatever culture the machine uses.
    const R::FormatProviderPtr invariant = CultureInfo::InvariantCulture();

    // Reads the item's string value at time 0. The source must hold an item, which is why the
    // first test asserts the kind before calling this.
    std::string Text(const ResultSource& s) const {
        return s.Item()->GetStringValue(invariant)->Data()(At(0));
    }

    // Counts how often the signal is triggered while act runs. The signal must carry a real one:
    // pass a source whose signal is neither empty nor unknown. The subscription is made at time 0,
    // so act should write at that time or later, as the callers do with At(1).
    int Fires(const ResultSignal& signal, const std::function<void()>& act) const {
        int fired = 0;
        auto d = signal.CarriedSignal().Subscribe([&fired](Unit, const Point&) { ++fired; }, At(0));
        act();
        // The handler holds a reference to the local counter, so the subscription has to end
        // before the function returns.
        d.Dispose();
        return fired;
    }

    // The cast is unchecked, so the array must really be a BasicResultArray; with another class
    // the behaviour is undefined. The strings are returned as a copy because the cast pointer is a
    // temporary that is gone after the return.
    static std::vector<std::string> Subscripts(const ResultSource& array) {
        return *std::static_pointer_cast<const R::BasicResultArray>(array.Array())->Subscript();
    }
};

TEST_F(ResultSourceConstructionTest, ADynamicsGivesTheItemOfItsTypeAndIsSampled) {
    using Zelmora::DoubleSamplingStats;
    using Zelmora::IntSamplingStats;
    // Each row pairs a source with the type id and the invariant text expected of it; the text
    // also labels the row in a failure message.
    struct Case {
        ResultSource source;
        ResultTypeId type;
        std::string text;
    };
    const Case cases[] = {
        {RSE::From("x", Dynamics<std::int32_t>::From(-7), NoId()), ResultTypeId::NewIntId(), "-7"},
        {RSE::From("x", Dynamics<std::vector<std::int32_t>>::From({1, -2, 3}), NoId()),
         ResultTypeId::NewIntListId(), "[1; -2; 3]"},
        {RSE::From("x", Dynamics<IntSamplingStats>::From(IntSamplingStats::Empty().Add(2)), NoId()),
         ResultTypeId::NewIntSamplingStatsId(), IntSamplingStats::Empty().Add(2).ToString()},
        {RSE::From("x", Dynamics<Zelmora::IntTimingStats>::From(Zelmora::IntTimingStats::Empty()),
                   NoId()),
         ResultTypeId::NewIntTimingStatsId(), Zelmora::IntTimingStats::Empty().ToString()},
        {RSE::From("x", Dynamics<double>::From(1.5), NoId()), ResultTypeId::NewDoubleId(), "1.5"},
        {RSE::From("x", Dynamics<std::vector<double>>::From({0.5}), NoId()),
         ResultTypeId::NewDoubleListId(), "[0.5]"},
        {RSE::From("x", Dynamics<DoubleSamplingStats>::From(DoubleSamplingStats::Empty()), NoId()),
         ResultTypeId::NewDoubleSamplingStatsId(), DoubleSamplingStats::Empty().ToString()},
        {RSE::From("x",
                   Dynamics<Zelmora::DoubleTimingStats>::From(Zelmora::DoubleTimingStats::Empty()),
                   NoId()),
         ResultTypeId::NewDoubleTimingStatsId(), Zelmora::DoubleTimingStats::Empty().ToString()},
        // Texts stay as they are; other values become their text.
        {RSE::From("x", Dynamics<std::string>::From("a; b"), NoId()), ResultTypeId::NewStringId(),
         "a; b"},
        {RSE::From("x", Dynamics<bool>::From(true), NoId()), ResultTypeId::NewStringId(), "True"},
        {RSE::From("x", Dynamics<Colour>::From(Colour{3}), NoId()), ResultTypeId::NewStringId(),
         "Colour 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A failed assertion leaves the whole test, not just the row, since the text below cannot
        // be read from a source without an item.
        ASSERT_TRUE(c.source.IsResultItemSource());
        EXPECT_EQ(SM::Name(c.source), "x");
        EXPECT_EQ(SM::TypeId(c.source), c.type);
        // A dynamics can be read at a point but does not announce changes, so its signal is
        // unknown rather than empty, the latter being what constant test sources carry.
        EXPECT_EQ(SM::Signal(c.source), ResultSignal::NewUnknownResultSignal());
        EXPECT_EQ(Text(c.source), c.text);
    }
}

// An item made from a dynamics holds its value in itself: the value it
// gives out keeps it alive, renaming keeps the item's class and data, and
// the value has the item's name and id.
TEST_F(ResultSourceConstructionTest, AnItemOfADynamicsGivesAValueThatOutlivesIt) {
    // Not const, because the variable is overwritten below to let go of the first item while the
    // value and the renamed item taken from it stay in use.
    ResultSource source =
        RSE::From("x", Dynamics<double>::From(1.5), ResultId::NewCustomResultId("a text"));
    const R::ResultValuePtr<double> value = source.Item()->GetDoubleValue();
    const R::ResultItemPtr renamed = source.Item()->Rename("y");
    // From here on the first item is no longer reachable through source. If the value merely
    // pointed back into that item, the reads below would touch freed memory; if it looked through
    // the source, it would give "z" and 0 instead of "x" and 1.5.
    source = RSE::From("z", Dynamics<double>::From(0.0), NoId());
    EXPECT_EQ(value->Name(), "x");
    EXPECT_EQ(value->Id(), ResultId::NewCustomResultId("a text"));
    EXPECT_EQ(value->Data()(At(0)), 1.5);
    EXPECT_EQ(value->Signal(), ResultSignal::NewUnknownResultSignal());
    // The cast tells a renamed DoubleResultItem from some general wrapper that would merely answer
    // with the new name.
    ASSERT_NE(dynamic_cast<const R::DoubleResultItem*>(renamed.get()), nullptr);
    EXPECT_EQ(renamed->Name(), "y");
    EXPECT_EQ(renamed->GetDoubleValue()->Id(), ResultId::NewCustomResultId("a text"));
    EXPECT_EQ(renamed->GetDoubleValue()->Data()(At(0)), 1.5);
    EXPECT_EQ(value->Rename("w")->Name(), "w");
}

TEST_F(ResultSourceConstructionTest, AReferenceSignalsItsChangesUnlessItIsShownAsText) {
    const auto i = Ref<std::int32_t>::Create(1)(run);
    const auto d = Ref<double>::Create(2.5)(run);
    const auto stats =
        Ref<Zelmora::DoubleSamplingStats>::Create(Zelmora::DoubleSamplingStats::Empty())(run);
    const auto list = Ref<std::vector<std::int32_t>>::Create({1, 2})(run);
    const auto text = Ref<std::string>::Create("t")(run);
    struct Case {
        ResultSource source;
        ResultTypeId type;
        ResultSignal signal;
        std::string text;
    };
    // The expected signals call Changed_() a second time, so equality has to hold between two
    // signals taken from the same reference, not just between copies of one signal object.
    const Case cases[] = {
        {RSE::From("i", i, NoId()), ResultTypeId::NewIntId(),
         ResultSignal::NewResultSignal(i.Changed_()), "1"},
        {RSE::From("d", d, NoId()), ResultTypeId::NewDoubleId(),
         ResultSignal::NewResultSignal(d.Changed_()), "2.5"},
        {RSE::From("s", stats, NoId()), ResultTypeId::NewDoubleSamplingStatsId(),
         ResultSignal::NewResultSignal(stats.Changed_()),
         Zelmora::DoubleSamplingStats::Empty().ToString()},
        // Lists and texts of a reference are read as text and sampled.
        {RSE::From("l", list, NoId()), ResultTypeId::NewStringId(),
         ResultSignal::NewUnknownResultSignal(), "[1; 2]"},
        {RSE::From("t", text, NoId()), ResultTypeId::NewStringId(),
         ResultSignal::NewUnknownResultSignal(), "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SM::Name(c.source));
        EXPECT_EQ(SM::TypeId(c.source), c.type);
        EXPECT_EQ(SM::Signal(c.source), c.signal);
        EXPECT_EQ(Text(c.source), c.text);
    }
    const ResultSource source = RSE::From("i", i, NoId());
    // One write at time 1 must trigger the signal exactly once; a count of 2 would mean that the
    // change was announced twice for one item.
    EXPECT_EQ(Fires(SM::Signal(source), [&] { i.Write(5, At(1)); }), 1);
    // The integer 5 is read through the double value, so the item converts its number and also
    // sees the write made after the source was built.
    EXPECT_EQ(source.Item()->GetDoubleValue()->Data()(At(1)), 5);
}

TEST_F(ResultSourceConstructionTest, OtherValuesAreShownUnderTheCurrentCultureWhereTheyRun) {
    const ResultSource source =
        RSE::From("l", Ref<std::vector<double>>::Create({1.5, -2})(run), NoId());
    // The value is requested once with the invariant provider and read twice. Since its text still
    // changes between the reads, the list is formatted at each read by the current culture and not
    // by the provider given here.
    const auto value = source.Item()->GetStringValue(invariant);
    EXPECT_EQ(value->Data()(At(0)), "[1.5; -2]");
    // The scope lasts to the end of the test. With a decimal comma 1.5 becomes "1,5", and the "; "
    // between elements keeps the list readable.
    Corvanta::Base::CurrentCultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(value->Data()(At(0)), "[1,5; -2]");
}

TEST_F(ResultSourceConstructionTest, ArrayElementsAreNamedFromEachRowsLowerBound) {
    // Each call makes a separate storage of capacity 2, the number read back at the end through
    // the found property.
    auto storage = [this] { return B::StorageModule::Create(2)(At(0)); };
    using S1 = Array1<B::StoragePtr>;
    // The outer array starts at 1 and each row has its own bound. The third row therefore has
    // index 1 + 2 = 3, and its single element takes the row's bound 5, giving "s[3, 5]" rather
    // than "s[3, 0]".
    const Array2<B::StoragePtr> storages(
        1, {S1(0, {storage(), storage()}), S1(0, {storage()}), S1(5, {storage()})});
    const ResultSource s = RSE::From("s", storages, ResultId::NewStorageContentId());
    ASSERT_TRUE(s.IsResultArraySource());
    EXPECT_EQ(SM::Name(s), "s");
    EXPECT_EQ(SM::TypeId(s), ResultTypeId::NewArrayId(ResultTypeId::NewStorageId()));
    EXPECT_EQ(Names(s.Array()->Items()),
              (std::vector<std::string>{"s[1, 0]", "s[1, 1]", "s[2, 0]", "s[3, 5]"}));
    EXPECT_EQ(Subscripts(s), (std::vector<std::string>{"[1, 0]", "[1, 1]", "[2, 0]", "[3, 5]"}));
    // Every element shares the id and exposes its own object.
    const auto second = s.Array()->Items()[1];
    // Position 6 is the seventh property of a storage, so adding or reordering properties before
    // content means changing this index. The element is the second in the flattened order, hence
    // "s[1, 1]" in the full name.
    EXPECT_EQ(SM::Name(second.Object()->Properties()[6]->Source()), "s[1, 1].content");
    EXPECT_EQ(std::static_pointer_cast<const R::BasicResultArray>(s.Array())->Id(),
              ResultId::NewStorageContentId());

    // A property of an element is found by its full name.
    const auto found =
        R::ResultSetModule::FindByName("s[2, 0].capacity", R::ResultSetModule::Create({s}));
    // Asserted first, because indexing an empty list of sources in the next check would be
    // undefined.
    ASSERT_EQ(found->Sources().size(), 1u);
    EXPECT_EQ(found->Sources()[0].Item()->GetDoubleValue()->Data()(At(0)), 2);
}

TEST_F(ResultSourceConstructionTest, ArraysOfReferencesFromANegativeBoundSignalEveryElement) {
    const auto a0 = Ref<std::int32_t>::Create(0)(run);
    const auto a1 = Ref<std::int32_t>::Create(0)(run);
    const auto a2 = Ref<std::int32_t>::Create(0)(run);
    // Three elements from the bound -1 get the indices -1, 0 and 1, so the sign must survive in
    // the names.
    const ResultSource a = RSE::From("a", Array1<Ref<std::int32_t>>(-1, {a0, a1, a2}), NoId());
    EXPECT_EQ(Names(a.Array()->Items()), (std::vector<std::string>{"a[-1]", "a[0]", "a[1]"}));
    EXPECT_EQ(SM::TypeId(a), ResultTypeId::NewArrayId(ResultTypeId::NewIntId()));
    const ResultSignal signal = SM::Signal(a);
    ASSERT_TRUE(signal.IsResultSignal());
    // The array merges the signals of its elements. Writing to the last and then to the first
    // shows that neither end is left out, and each write is counted once, not once per element.
    EXPECT_EQ(Fires(signal, [&] { a2.Write(1, At(1)); }), 1);
    EXPECT_EQ(Fires(signal, [&] { a0.Write(1, At(1)); }), 1);
}

TEST_F(ResultSourceConstructionTest, FiveDimensionsGiveFiveIndices) {
    auto queue = [this] { return B::QueueModule::Create()(At(0)); };
    using Q1 = Array1<B::QueuePtr>;
    using Q2 = Array2<B::QueuePtr>;
    using Q3 = R::Array3<B::QueuePtr>;
    using Q4 = R::Array4<B::QueuePtr>;
    // Every level has a different bound, so swapped indices would show up. The innermost row
    // starts at 5 and holds two queues, giving 5 and 6 in the last place; the second outer element
    // has index 1 + 1 = 2 and zeros below it.
    const R::Array5<B::QueuePtr> queues(1, {Q4(2, {Q3(3, {Q2(4, {Q1(5, {queue(), queue()})})})}),
                                            Q4(0, {Q3(0, {Q2(0, {Q1(0, {queue()})})})})});
    const ResultSource q = RSE::From("q", queues, NoId());
    EXPECT_EQ(
        Names(q.Array()->Items()),
        (std::vector<std::string>{"q[1, 2, 3, 4, 5]", "q[1, 2, 3, 4, 6]", "q[2, 0, 0, 0, 0]"}));
    EXPECT_EQ(Subscripts(q),
              (std::vector<std::string>{"[1, 2, 3, 4, 5]", "[1, 2, 3, 4, 6]", "[2, 0, 0, 0, 0]"}));
    EXPECT_EQ(SM::TypeId(q), ResultTypeId::NewArrayId(ResultTypeId::NewBlockQueueId()));
}

TEST_F(ResultSourceConstructionTest, EmptyArraysGiveNoItemsAndNoSubscripts) {
    const ResultSource a = RSE::From("a", Array1<B::QueuePtr>(1, {}), NoId());
    EXPECT_TRUE(a.Array()->Items().empty());
    EXPECT_TRUE(Subscripts(a).empty());
    // There is no element to take a type from, so the element type is the empty one, not that of a
    // queue, although the C++ type of the array is known.
    EXPECT_EQ(SM::TypeId(a), ResultTypeId::NewArrayId(ResultTypeId::NewEmptyId()));
    EXPECT_EQ(SM::Signal(a), ResultSignal::NewEmptyResultSignal());
    // Rows without elements add nothing either.
    const ResultSource b = RSE::From(
        "b", Array2<B::QueuePtr>(0, {Array1<B::QueuePtr>(0, {}), Array1<B::QueuePtr>(0, {})}),
        NoId());
    EXPECT_TRUE(b.Array()->Items().empty());
}

TEST_F(ResultSourceConstructionTest, AssembledArraysKeepTheirItemsAndSubscriptsAsGiven) {
    // Two items are given with a single subscript, and both lists come back untouched: their
    // lengths are not matched, and the names are not rebuilt from "a".
    const ResultSource a =
        RSE::From("a", {DoubleSource("x"), StringSource("y")}, {"[7]"}, ResultId::NewTimeId());
    EXPECT_EQ(SM::Name(a), "a");
    EXPECT_EQ(Names(a.Array()->Items()), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Subscripts(a), (std::vector<std::string>{"[7]"}));
    // The array takes its element type from the first item, the double "x"; the text item after it
    // does not change this.
    EXPECT_EQ(SM::TypeId(a), ResultTypeId::NewArrayId(ResultTypeId::NewDoubleId()));
}

}  // namespace
