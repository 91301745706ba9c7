// The result objects of queues, storages, facilities and link chains: their
// properties in order with labels, identifiers, item kinds and names, what
// they read, their signals and renaming.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ResultTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora.Results/BlockQueueResultObject.h"
#include "simulation/Simulation.Zelmora.Results/FacilityResultObject.h"
#include "simulation/Simulation.Zelmora.Results/LinkChainResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "simulation/Simulation.Zelmora.Results/StorageResultObject.h"

using namespace ResultTestSupport;
using R::ResultId;
using R::ResultSignal;
using R::ResultSource;
using R::ResultTypeId;
namespace B = Simulation::Zelmora::Blocks;
namespace SM = Simulation::Zelmora::Results::ResultSourceModule;
namespace RSE = Simulation::Zelmora::Results::ResultSourceExtensions;
using Zelmora::Point;
using Zelmora::Unit;

namespace {

// One row of an expected property list. The place of the row in its vector is checked too, and the
// label doubles as the last part of the property's full name.
struct Expected {
    std::string label;
    ResultId id;
    ResultTypeId type;
};

// Short names that keep the tables below readable. The yes-or-no properties, isEmpty and
// interrupted, are listed as Text because they are read as the words "True" and "False".
const ResultTypeId Int = ResultTypeId::NewIntId();
const ResultTypeId Double = ResultTypeId::NewDoubleId();
const ResultTypeId Text = ResultTypeId::NewStringId();
const ResultTypeId IntTiming = ResultTypeId::NewIntTimingStatsId();
const ResultTypeId DoubleStats = ResultTypeId::NewDoubleSamplingStatsId();

// GoogleTest constructs the fixture anew for each test, so tests do not share its state. At(n)
// gives the point of iteration n, at which the simulation computations are run.
class ResourceResultTest : public ::testing::Test, protected RunFixture {
protected:
    // Passed explicitly when a value is read as text, so that the expected words do not depend on
    // the culture of the machine.
    const R::FormatProviderPtr invariant = Corvanta::Base::CultureInfo::InvariantCulture();

    // Create() only describes the creation; applying it to a point makes the queue. Each call
    // gives a new one.
    B::QueuePtr NewQueue() const { return B::QueueModule::Create()(At(0)); }

    // Compares the object's name and then its properties position by position. A failed ASSERT
    // leaves this helper but not the test that called it, so a loop over several objects goes on
    // with the next one.
    static void ExpectProperties(const ResultSource& source, const std::string& name,
                                 const std::vector<Expected>& expected) {
        ASSERT_TRUE(source.IsResultObjectSource());
        EXPECT_EQ(SM::Name(source), name);
        const auto properties = source.Object()->Properties();
        // The loop indexes both lists with the same i, so their sizes have to agree first.
        ASSERT_EQ(properties.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].label);
            EXPECT_EQ(properties[i]->Label(), expected[i].label);
            EXPECT_EQ(properties[i]->Id(), expected[i].id);
            // The full name is built from the object's name and the label, as in "q.content".
            EXPECT_EQ(SM::Name(properties[i]->Source()), name + "." + expected[i].label);
            EXPECT_EQ(SM::TypeId(properties[i]->Source()), expected[i].type);
        }
    }

    // Searches by label, so that tests need not know the position. An unknown label is reported as
    // a failure and gives null, which the callers here do not expect: pass only labels from the
    // tables. ASSERT macros cannot be used in a function that returns a value, hence ADD_FAILURE.
    static R::ResultItemPtr Property(const ResultSource& object, const std::string& label) {
        for (const auto& p : object.Object()->Properties()) {
            if (p->Label() == label) return p->Source().Item();
        }
        ADD_FAILURE() << "no property " << label;
        return nullptr;
    }

    // Serves integer properties as well, since their items can be read as doubles too. Data() is a
    // computation; applying it to the point of the given iteration yields the number.
    double ReadDouble(const ResultSource& object, const std::string& label,
                      std::int32_t iteration = 0) const {
        return Property(object, label)->GetDoubleValue()->Data()(At(iteration));
    }
    // Runs at iteration 0, even if the resource was changed at a later one; the properties read
    // with it here show the present state.
    std::string ReadText(const ResultSource& object, const std::string& label) const {
        return Property(object, label)->GetStringValue(invariant)->Data()(At(0));
    }

    // How often the signal fires while `act` runs.
    int Fires(const ResultSignal& signal, const std::function<void()>& act) const {
        int fired = 0;
        // The handler refers to the local counter, so the subscription has to be disposed before
        // this function returns. Pass a signal that really carries one; the tests check
        // IsResultSignal where that is in question.
        auto d = signal.CarriedSignal().Subscribe([&fired](Unit, const Point&) { ++fired; }, At(0));
        act();
        d.Dispose();
        return fired;
    }
};

TEST_F(ResourceResultTest, EveryResourceListsItsPropertiesInOrder) {
    // The order is part of what is checked, and other tests rely on it: index 1 of a queue is
    // "content". Numbers that change over time have timing statistics (IntTiming), durations have
    // sampling statistics (DoubleStats).
    const std::vector<Expected> queue = {
        {"isEmpty", ResultId::NewBlockQueueEmptyId(), Text},
        {"content", ResultId::NewBlockQueueContentId(), Int},
        {"contentStats", ResultId::NewBlockQueueContentStatsId(), IntTiming},
        {"enqueueCount", ResultId::NewBlockEnqueueCountId(), Int},
        {"zeroEntryEnqueueCount", ResultId::NewBlockZeroEntryEnqueueCountId(), Int},
        {"waitTime", ResultId::NewBlockQueueWaitTimeId(), DoubleStats},
        {"nonZeroEntryWaitTime", ResultId::NewBlockNonZeroEntryQueueWaitTimeId(), DoubleStats},
        {"rate", ResultId::NewBlockQueueRateId(), Double},
    };
    // Unlike a facility, a storage has no holding time statistics, only an average as a plain
    // number.
    const std::vector<Expected> storage = {
        {"capacity", ResultId::NewStorageCapacityId(), Int},
        {"queueCount", ResultId::NewStorageQueueCountId(), Int},
        {"queueCountStats", ResultId::NewStorageQueueCountStatsId(), IntTiming},
        {"totalWaitTime", ResultId::NewStorageTotalWaitTimeId(), Double},
        {"waitTime", ResultId::NewStorageWaitTimeId(), DoubleStats},
        {"averageHoldingTime", ResultId::NewStorageAverageHoldingTimeId(), Double},
        {"content", ResultId::NewStorageContentId(), Int},
        {"contentStats", ResultId::NewStorageContentStatsId(), IntTiming},
        {"useCount", ResultId::NewStorageUseCountId(), Int},
        {"usedContent", ResultId::NewStorageUsedContentId(), Int},
        {"contentUtilisation", ResultId::NewStorageContentUtilisationId(), Int},
        {"contentUtilisationStats", ResultId::NewStorageContentUtilisationStatsId(), IntTiming},
    };
    // Index 7 is "count", which the test of the renamed facility relies on.
    const std::vector<Expected> facility = {
        {"queueCount", ResultId::NewFacilityQueueCountId(), Int},
        {"queueCountStats", ResultId::NewFacilityQueueCountStatsId(), IntTiming},
        {"totalWaitTime", ResultId::NewFacilityTotalWaitTimeId(), Double},
        {"waitTime", ResultId::NewFacilityWaitTimeId(), DoubleStats},
        {"totalHoldingTime", ResultId::NewFacilityTotalHoldingTimeId(), Double},
        {"holdingTime", ResultId::NewFacilityHoldingTimeId(), DoubleStats},
        {"interrupted", ResultId::NewFacilityInterruptedId(), Text},
        {"count", ResultId::NewFacilityCountId(), Int},
        {"countStats", ResultId::NewFacilityCountStatsId(), IntTiming},
        {"captureCount", ResultId::NewFacilityCaptureCountId(), Int},
        {"utilisationCount", ResultId::NewFacilityUtilisationCountId(), Int},
        {"utilisationCountStats", ResultId::NewFacilityUtilisationCountStatsId(), IntTiming},
    };
    // A link chain has neither content nor use counts, only its queue and the times spent in it.
    const std::vector<Expected> chain = {
        {"queueCount", ResultId::NewLinkChainQueueCountId(), Int},
        {"queueCountStats", ResultId::NewLinkChainQueueCountStatsId(), IntTiming},
        {"totalWaitTime", ResultId::NewLinkChainTotalWaitTimeId(), Double},
        {"waitTime", ResultId::NewLinkChainWaitTimeId(), DoubleStats},
        {"averageResidenceTime", ResultId::NewLinkChainAverageResidenceTimeId(), Double},
    };
    // The pointer refers to one of the vectors above, which live until the end of the test.
    struct Case {
        ResultSource source;
        ResultTypeId type;
        const std::vector<Expected>* properties;
    };
    // The resources are fresh and unused; only the description of their properties matters here,
    // not the values.
    const Case cases[] = {
        {RSE::From("q", NewQueue(), NoId()), ResultTypeId::NewBlockQueueId(), &queue},
        {RSE::From("s", B::StorageModule::Create(3)(At(0)), NoId()), ResultTypeId::NewStorageId(),
         &storage},
        {RSE::From("f", B::FacilityModule::Create<Zelmora::AttributeMap>()(At(0)), NoId()),
         ResultTypeId::NewFacilityId(), &facility},
        {RSE::From("c", B::LinkChainModule::CreateUsingFCFS<int>()(At(0)), NoId()),
         ResultTypeId::NewLinkChainId(), &chain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.ToString());
        EXPECT_EQ(SM::TypeId(c.source), c.type);
        ExpectProperties(c.source, SM::Name(c.source), *c.properties);
        // Built anew at every call.
        EXPECT_NE(c.source.Object()->Properties()[0], c.source.Object()->Properties()[0]);
    }
}

TEST_F(ResourceResultTest, ARenamedQueueReadsTheSameQueueUnderTheNewName) {
    const auto queue = NewQueue();
    const ResultSource q = RSE::From("q", queue, NoId());
    // Rename gives a new source and leaves q as it was, which the check of "q.content" below
    // confirms. Both read the one queue.
    const ResultSource r = SM::Rename("r", q);
    std::vector<std::string> names;
    for (const auto& p : r.Object()->Properties()) names.push_back(SM::Name(p->Source()));
    // The new name has to reach each of the eight properties, not just the object itself.
    EXPECT_EQ(names, (std::vector<std::string>{"r.isEmpty", "r.content", "r.contentStats",
                                               "r.enqueueCount", "r.zeroEntryEnqueueCount",
                                               "r.waitTime", "r.nonZeroEntryWaitTime", "r.rate"}));
    EXPECT_EQ(SM::Name(q.Object()->Properties()[1]->Source()), "q.content");

    // One entry that adds 2 to the content. The two numbers differ on purpose: content becomes 2
    // while enqueueCount becomes 1, so mixing up the properties would show.
    B::QueueModule::Enqueue(B::TransactId::New(std::nullopt, 0.0, 0), 2, queue)(At(1));
    for (const ResultSource& s : {q, r}) {
        SCOPED_TRACE(SM::Name(s));
        EXPECT_EQ(ReadDouble(s, "content", 1), 2);
        EXPECT_EQ(ReadDouble(s, "enqueueCount", 1), 1);
        EXPECT_EQ(ReadText(s, "isEmpty"), "False");
    }
    // The signal belongs to the queue, not to the name, so both sources have equal signals.
    EXPECT_EQ(SM::Signal(q), SM::Signal(r));
}

TEST_F(ResourceResultTest, ObjectSignalsWrapTheResourcesOneChangedSignal) {
    const auto queue = NewQueue();
    const ResultSource q = RSE::From("q", queue, NoId());
    const ResultSignal first = q.Object()->Signal();
    ASSERT_TRUE(first.IsResultSignal());
    // Asking again gives an equal signal, and so does asking through the source, even though the
    // properties are built anew at each call.
    EXPECT_EQ(first, q.Object()->Signal());
    EXPECT_EQ(first, SM::Signal(q));

    const auto t = B::TransactId::New(std::nullopt, 0.0, 0);
    // An arrival changes several properties at once, such as the content and the enqueue count,
    // but the object's signal fires once, not once per property.
    EXPECT_EQ(Fires(first, [&] { B::QueueModule::Enqueue(t, 1, queue)(At(1)); }), 1);
    // The departure names the same transact and the same amount as the arrival before it.
    EXPECT_EQ(Fires(first, [&] { B::QueueModule::Dequeue(t, 1, queue)(At(2)); }), 1);

    // A property fires with its own counter only: the enqueue count not at
    // a departure.
    const ResultSignal enqueues = Property(q, "enqueueCount")->Signal();
    // A new transact that arrives and leaves at iteration 3, so its wait is zero.
    const auto u = B::TransactId::New(std::nullopt, 0.0, 0);
    EXPECT_EQ(Fires(enqueues, [&] { B::QueueModule::Enqueue(u, 1, queue)(At(3)); }), 1);
    EXPECT_EQ(Fires(enqueues, [&] { B::QueueModule::Dequeue(u, 1, queue)(At(3)); }), 0);
    // Only u counts as a zero entry; t waited from iteration 1 to iteration 2.
    EXPECT_EQ(ReadDouble(q, "zeroEntryEnqueueCount", 3), 1);
}

TEST_F(ResourceResultTest, AStoragesCapacityNeverSignalsAndKeepsItsValue) {
    const auto storage = B::StorageModule::Create(3)(At(0));
    const ResultSource s = RSE::From("s", storage, NoId());
    const auto capacity = Property(s, "capacity");
    // The capacity is fixed when the storage is created, so there is no change to announce and the
    // signal is the empty one.
    EXPECT_EQ(capacity->Signal(), ResultSignal::NewEmptyResultSignal());
    EXPECT_EQ(ReadDouble(s, "capacity"), 3);
    // The content is what is still free, not what is in use: nothing has been taken, so it equals
    // the capacity of 3.
    EXPECT_EQ(ReadDouble(s, "content"), 3);
    EXPECT_TRUE(Property(s, "content")->Signal().IsResultSignal());
    // Timing statistics are read as statistics normalised by the iteration.
    const auto stats = Property(s, "contentStats")->GetDoubleStatsChoiceValue()->Data()(At(2));
    // The value can hold one of several kinds of statistics, and std::get throws for the wrong
    // one, so the kind is checked first.
    ASSERT_TRUE(std::holds_alternative<Zelmora::DoubleSamplingStats>(stats));
    // The content stayed at 3 from the start up to iteration 2, so its average over time is
    // exactly 3.
    EXPECT_EQ(std::get<Zelmora::DoubleSamplingStats>(stats).Mean(), 3);
}

TEST_F(ResourceResultTest, AFacilityAndALinkChainReadTheirResources) {
    const ResultSource f =
        RSE::From("f", B::FacilityModule::Create<Zelmora::AttributeMap>()(At(0)), NoId());
    // A count of 1 means that the facility is free; it has not been captured yet, as the next line
    // shows.
    EXPECT_EQ(ReadDouble(f, "count"), 1);
    EXPECT_EQ(ReadDouble(f, "captureCount"), 0);
    EXPECT_EQ(ReadText(f, "interrupted"), "False");
    EXPECT_TRUE(f.Object()->Signal().IsResultSignal());
    // Position 7 in the facility's list of properties is "count".
    EXPECT_EQ(SM::Name(SM::Rename("g", f).Object()->Properties()[7]->Source()), "g.count");

    const ResultSource c =
        RSE::From("c", B::LinkChainModule::CreateUsingFCFS<int>()(At(0)), NoId());
    EXPECT_EQ(ReadDouble(c, "queueCount"), 0);
    EXPECT_EQ(ReadDouble(c, "totalWaitTime"), 0);
    // The object is asked twice; the signals have to be equal, as for a queue.
    EXPECT_EQ(c.Object()->Signal(), c.Object()->Signal());
}

TEST_F(ResourceResultTest, ObjectsRefuseANullContainerAndFromANullResource) {
    // The constructors themselves refuse null, so the error appears where the object is made and
    // not when a property is first read.
    EXPECT_THROW(R::BlockQueueResultObject(nullptr), Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(R::StorageResultObject(nullptr), Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(R::FacilityResultObject<int>(nullptr), Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(R::LinkChainResultObject<int>(nullptr), Corvanta::Base::ArgumentNullException);
    // The empty pointers are typed because From is overloaded by the kind of resource; a bare
    // nullptr would not say which overload is meant.
    EXPECT_THROW(RSE::From("q", B::QueuePtr(), NoId()), Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(RSE::From("s", B::StoragePtr(), NoId()), Corvanta::Base::ArgumentNullException);
    // For facilities and link chains int merely fills in the template argument; no resource is
    // created.
    EXPECT_THROW(RSE::From("f", B::FacilityPtr<int>(), NoId()),
                 Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(RSE::From("c", B::LinkChainPtr<int>(), NoId()),
                 Corvanta::Base::ArgumentNullException);
}

}  // namespace
