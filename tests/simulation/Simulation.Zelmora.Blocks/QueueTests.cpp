// Statistic queues: counters and statistics of entries and departures, the
// refused operations that leave the queue as it was, rate and signals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BlocksFixture.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"

namespace {

using namespace BlocksTests;
namespace QM = Simulation::Zelmora::Blocks::QueueModule;
using ::testing::ElementsAre;
using Z::Unit;

// Applies queue operations directly at chosen points instead of through processes, so each test
// sets the times itself. The queue keeps the content, the counters and the statistics, while the
// transact keeps an entry for each queue it stands in, under the queue's id and with the time of
// entry. A departure uses up that entry and takes the wait from it. Operations on one queue must
// not go back in time, and a refused one leaves both the queue and the transact as they were.
class QueueTest : public BlocksFixture {
protected:
    // The time of creation starts the content statistics with a first sample of 0, which later
    // means and sample counts include.
    B::QueuePtr NewQueue(double time = 0) { return QM::Create()(At(time)); }

    // The increment is added to the content. The transact has a single entry for the queue,
    // however large the increment is.
    void Enqueue(const B::TransactIdPtr& t, int increment, const B::QueuePtr& q, double time) {
        QM::Enqueue(t, increment, q)(At(time));
    }
    void Dequeue(const B::TransactIdPtr& t, int decrement, const B::QueuePtr& q, double time) {
        QM::Dequeue(t, decrement, q)(At(time));
    }
};

TEST_F(QueueTest, ADepartureAtTheTimeOfEntryIsAZeroEntry) {
    const auto q = NewQueue();
    const auto t = NewTransact();
    Enqueue(t, 1, q, 2);
    EXPECT_EQ(q->Content(), 1);
    EXPECT_FALSE(QM::IsEmpty(q)(At(2)));
    Dequeue(t, 1, q, 2);
    // The wait of 2 - 2 = 0 is a sample of the general statistics but not of the non-zero ones,
    // and it raises the count of zero entries.
    EXPECT_EQ(q->WaitTime().Count(), 1);
    EXPECT_EQ(q->WaitTime().Mean(), 0.0);
    EXPECT_EQ(q->NonZeroEntryWaitTime().Count(), 0);
    EXPECT_EQ(QM::ZeroEntryEnqueueCount(q)(At(2)), 1);
    EXPECT_EQ(QM::EnqueueCount(q)(At(2)), 1);
    // The departure removes the entry, which leaves the transact free to enter the same queue
    // again.
    EXPECT_TRUE(t->QueueEntries.empty());
}

TEST_F(QueueTest, ContentAndWaitTimesFollowEntriesAndDepartures) {
    const auto q = NewQueue();
    const auto t = NewTransact();
    Enqueue(t, 2, q, 1);
    EXPECT_EQ(QM::Content(q)(At(1)), 2);
    Dequeue(t, 2, q, 4);
    EXPECT_EQ(QM::Content(q)(At(4)), 0);
    // Entered at 1 and left at 4, so the wait is 3. It is not zero and appears in both statistics.
    EXPECT_EQ(QM::WaitTime(q)(At(4)).Mean(), 3.0);
    EXPECT_EQ(QM::NonZeroEntryWaitTime(q)(At(4)).Mean(), 3.0);
    EXPECT_EQ(q->EnqueueZeroEntryCount(), 0);
    // The content was 0 on [0, 1), 2 on [1, 4): a time-weighted mean of 1.5.
    const auto stats = QM::ContentStats(q)(At(4));
    EXPECT_EQ(stats.Last(), 0);
    EXPECT_EQ(stats.LastTime(), 4.0);
    EXPECT_DOUBLE_EQ(stats.Mean(), 1.5);
    // The rate is the mean content divided by the mean wait, here 1.5 / 3 = 0.5.
    EXPECT_DOUBLE_EQ(QM::Rate(q)(At(4)), 1.5 / 3.0);
}

TEST_F(QueueTest, ASecondEntryIntoTheSameQueueIsRefusedAndChangesNothing) {
    const auto q = NewQueue();
    const auto t = NewTransact();
    int enqueued = 0;
    q->EnqueuedSource().Publish().Subscribe([&](const Unit&, const Z::Point&) { ++enqueued; },
                                            At(0));
    Enqueue(t, 1, q, 1);
    // A copy taken before the refused call, so that the number of samples can be compared
    // afterwards.
    const auto stats = q->ContentStats();
    // Had the second entry gone through, the content would be 1 + 5 = 6 and the entry time 2.
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>([&] { Enqueue(t, 5, q, 2); }),
              "There is already another queue entry for the specified queue.");
    EXPECT_EQ(q->EnqueueCount(), 1);
    EXPECT_EQ(q->Content(), 1);
    EXPECT_EQ(q->ContentStats().Count(), stats.Count());
    EXPECT_EQ(q->ContentStats().LastTime(), 1.0);
    EXPECT_EQ(enqueued, 1);
    // The first entry keeps its time, so a later departure would still measure its wait from 1.
    EXPECT_EQ(t->QueueEntries.at(q->UniqueId()).EnqueueTime, 1.0);
}

TEST_F(QueueTest, ADepartureWithoutAnEntryIsRefusedAndChangesNothing) {
    const auto q = NewQueue();
    const auto t = NewTransact();
    int dequeued = 0;
    q->DequeuedSource().Publish().Subscribe([&](const Unit&, const Z::Point&) { ++dequeued; },
                                            At(0));
    EXPECT_EQ(ErrorOf<Corvanta::Base::InvalidOperationException>([&] { Dequeue(t, 1, q, 1); }),
              "There is no queue entry for the specified queue.");
    EXPECT_EQ(q->Content(), 0);
    // The one sample is the initial content from the creation at 0.
    EXPECT_EQ(q->ContentStats().Count(), 1);
    EXPECT_EQ(q->WaitTime().Count(), 0);
    EXPECT_EQ(dequeued, 0);
}

TEST_F(QueueTest, AnEntryWhoseTimeGoesBackIsRefusedAndChangesNothing) {
    const auto q = NewQueue();
    const auto t1 = NewTransact();
    const auto t2 = NewTransact();
    Enqueue(t1, 1, q, 5);
    // The queue last changed at 5, so an entry at 4 would take its statistics back in time. The
    // transact must not be left with an entry the queue has not counted.
    EXPECT_THROW(Enqueue(t2, 1, q, 4), Corvanta::Base::Exception);
    EXPECT_EQ(q->EnqueueCount(), 1);
    EXPECT_EQ(q->Content(), 1);
    EXPECT_TRUE(t2->QueueEntries.empty());
    // A departure in the past is refused as well, and the transact keeps its entry and can still
    // leave later.
    EXPECT_THROW(Dequeue(t1, 1, q, 4), Corvanta::Base::Exception);
    EXPECT_EQ(t1->QueueEntries.size(), 1u);
    EXPECT_EQ(q->Content(), 1);
}

TEST_F(QueueTest, ATransactStandsInTwoQueuesAtOnce) {
    const auto q1 = NewQueue();
    const auto q2 = NewQueue();
    const auto t = NewTransact();
    Enqueue(t, 1, q1, 1);
    Enqueue(t, 1, q2, 2);
    Dequeue(t, 1, q1, 3);
    // Entries are kept by queue, so leaving the first queue does not touch the stay in the second.
    // The waits are 3 - 1 = 2 and 7 - 2 = 5.
    EXPECT_EQ(t->QueueEntries.size(), 1u);
    EXPECT_TRUE(t->QueueEntries.contains(q2->UniqueId()));
    EXPECT_EQ(q1->WaitTime().Mean(), 2.0);
    Dequeue(t, 1, q2, 7);
    EXPECT_EQ(q2->WaitTime().Mean(), 5.0);
}

TEST_F(QueueTest, IsEmptyExactlyWhenTheContentIsZero) {
    const auto q = NewQueue();
    const auto a = NewTransact();
    const auto b = NewTransact();
    Enqueue(a, 3, q, 1);
    Enqueue(b, 1, q, 1);
    // A decrement need not equal the increment of the same transact; only the sum matters. The
    // content goes 3, 4, then 3 here, and the departure of b by 3 brings it to 0.
    Dequeue(a, 1, q, 2);
    EXPECT_FALSE(QM::IsEmpty(q)(At(2)));
    Dequeue(b, 3, q, 2);
    EXPECT_TRUE(QM::IsEmpty(q)(At(2)));
    Enqueue(a, 1, q, 3);
    Dequeue(a, 2, q, 3);  // nothing keeps the content from going negative
    EXPECT_EQ(q->Content(), -1);
    // Empty means a content of exactly 0, so -1 does not count as empty.
    EXPECT_FALSE(QM::IsEmpty(q)(At(3)));
}

TEST_F(QueueTest, SignalsFireAfterEveryEntryAndDeparture) {
    const auto q = NewQueue();
    const auto t = NewTransact();
    std::vector<std::string> seen;
    // Makes a handler that writes its name. The name is copied into it, while the list is shared
    // by reference and has to outlive the subscriptions.
    auto record = [&](std::string name) {
        return [&seen, name](const Unit&, const Z::Point&) { seen.push_back(name); };
    };
    QM::EnqueueCountChanged_(q).Subscribe(record("enqueued"), At(0));
    QM::WaitTimeChanged_(q).Subscribe(record("dequeued"), At(0));
    QM::ContentChanged_(q).Subscribe(record("content"), At(0));
    QM::Changed_(q).Subscribe(record("changed"), At(0));
    QM::ContentChanged_(q).Subscribe(
        [&](const Unit&, const Z::Point&) {
            // Reading the queue inside the handler shows that the content is already updated when
            // the signal fires.
            seen.push_back("content is " + std::to_string(q->Content()));
        },
        At(0));
    Enqueue(t, 2, q, 1);
    Dequeue(t, 2, q, 2);
    // Each operation gives its lines in the reverse of the order of subscription, so moving a
    // Subscribe call changes the expected list. The general signals fire on both operations, the
    // other two on one each.
    EXPECT_THAT(seen, ElementsAre("content is 2", "changed", "content", "enqueued", "content is 0",
                                  "changed", "content", "dequeued"));
}

}  // namespace
