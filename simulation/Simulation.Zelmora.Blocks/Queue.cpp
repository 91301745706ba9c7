/*
 * Keeps the statistics of a queue as transacts enter and leave it. Enqueue raises the content and
 * stores the entry time in the transact; Dequeue finds that entry, lowers the content, and turns
 * the elapsed time into waiting statistics. The QueueModule functions wrap these steps as
 * computations that act only when run at a point, and derive their change signals from the two
 * sources. A transact must enter before it can leave, and cannot enter the same queue twice
 * without leaving in between.
 */
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"

#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/ResourceCounters.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

namespace Simulation::Zelmora::Blocks {

using Corvanta::Base::FormatInt;

// The content statistics start with a sample of 0 at the creation time, so the empty period before
// the first entry counts in the time-weighted mean.
Queue::Queue(Token, SignalSource<Unit> enqueued, SignalSource<Unit> dequeued,
             std::uint64_t uniqueId, double time)
    : enqueuedSource_(std::move(enqueued)),
      dequeuedSource_(std::move(dequeued)),
      uniqueId_(uniqueId),
      contentStats_(IntTimingStats::Empty().Add(time, 0)) {}

void Queue::UpdateContent(std::int32_t delta, double now) {
    Detail::UpdateTimedCount(content_, contentStats_, delta, now);
}

std::string Queue::ToString() const {
    return "{ UniqueId = " + std::to_string(uniqueId_) + "; Content = " + FormatInt(content_) +
           "; ContentStats = " + contentStats_.ToString() +
           "; EnqueueCount = " + FormatInt(enqueueCount_) +
           "; EnqueueZeroEntryCount = " + FormatInt(enqueueZeroEntryCount_) +
           "; WaitTime = " + waitTime_.ToString() +
           "; NonZeroEntryWaitTime = " + nonZeroEntryWaitTime_.ToString() + " }";
}

namespace Detail {

struct QueueAccess {
    static QueuePtr Create(const Point& p) {
        SignalSource<Unit> enqueued = SignalSource<Unit>::Create()(*p.Run);
        SignalSource<Unit> dequeued = SignalSource<Unit>::Create()(*p.Run);
        const std::uint64_t id = UniqueIdGenerator::Next();
        return std::make_shared<Queue>(Queue::Token{}, std::move(enqueued), std::move(dequeued), id,
                                       p.Time);
    }

    static void Enqueue(const TransactIdPtr& t, std::int32_t increment, const QueuePtr& q,
                        const Point& p) {
        const double now = p.Time;
        // Every test first, so that a refused entry leaves the queue as it was.
        auto& entries = t->QueueEntries;
        // Finds the first key not less than the queue's identifier. An equal key means the
        // transact already stands here; otherwise the position serves as the insertion hint below,
        // which saves a second search.
        const auto at = entries.lower_bound(q->uniqueId_);
        if (at != entries.end() && at->first == q->uniqueId_) ThrowQueueEntryExists();
        q->UpdateContent(increment, now);
        q->enqueueCount_ = Corvanta::Base::WrapAdd(q->enqueueCount_, 1);
        // Where the search found its place: the entries are as they were.
        entries.emplace_hint(at, q->uniqueId_, QueueEntry{q, now});
        // Triggered last, so that handlers see the new content, count and entry.
        q->enqueuedSource_.Trigger(Unit{}, p);
    }

    static void Dequeue(const TransactIdPtr& t, std::int32_t decrement, const QueuePtr& q,
                        const Point& p) {
        const double now = p.Time;
        // The entry gives the time of entry but not the increment, so the decrement is taken as
        // passed: entering with 3 and leaving with 1 keeps 2 units in the content.
        auto it = t->QueueEntries.find(q->uniqueId_);
        if (it == t->QueueEntries.end()) ThrowNoQueueEntry();
        // The content's statistics are the only step that can still fail.
        q->UpdateContent(Corvanta::Base::WrapNeg(decrement), now);
        // Read before the erase, which invalidates the iterator.
        const double t0 = it->second.EnqueueTime;
        t->QueueEntries.erase(it);
        // A transact that entered at 2 and leaves at 5 adds a wait of 3 to both statistics. One
        // that leaves at 2 adds 0 to waitTime_ alone and raises the zero-entry count, so the
        // nonzero mean is not pulled down by transacts that passed straight through.
        const double wait = now - t0;
        q->waitTime_ = q->waitTime_.Add(wait);
        if (now != t0)
            q->nonZeroEntryWaitTime_ = q->nonZeroEntryWaitTime_.Add(wait);
        else
            q->enqueueZeroEntryCount_ = Corvanta::Base::WrapAdd(q->enqueueZeroEntryCount_, 1);
        q->dequeuedSource_.Trigger(Unit{}, p);
    }
};

QueuePtr CreateQueueAt(const Point& p) {
    return QueueAccess::Create(p);
}

void EnqueueAt(const TransactIdPtr& t, std::int32_t increment, const QueuePtr& queue,
               const Point& p) {
    QueueAccess::Enqueue(t, increment, queue, p);
}

void DequeueAt(const TransactIdPtr& t, std::int32_t decrement, const QueuePtr& queue,
               const Point& p) {
    QueueAccess::Dequeue(t, decrement, queue, p);
}

}  // namespace Detail

namespace QueueModule {

const Eventive<QueuePtr>& Create() {
    // One computation is built on first use and shared; each time it is run it makes a separate
    // queue.
    static const Eventive<QueuePtr> create([](const Point& p) { return Detail::CreateQueueAt(p); });
    return create;
}

Eventive<Unit> Enqueue(TransactIdPtr t, std::int32_t increment, QueuePtr queue) {
    // The lambda shares ownership of the transact and the queue until it is run; the test for a
    // second entry is made then, not when the computation is built.
    return Eventive<Unit>([t = std::move(t), increment, queue = std::move(queue)](const Point& p) {
        Detail::EnqueueAt(t, increment, queue, p);
        return Unit{};
    });
}

Eventive<Unit> Dequeue(TransactIdPtr t, std::int32_t decrement, QueuePtr queue) {
    return Eventive<Unit>([t = std::move(t), decrement, queue = std::move(queue)](const Point& p) {
        Detail::DequeueAt(t, decrement, queue, p);
        return Unit{};
    });
}

using Detail::Read;

Eventive<std::int32_t> Content(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.Content(); });
}
Eventive<IntTimingStats> ContentStats(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.ContentStats(); });
}
Eventive<bool> IsEmpty(QueuePtr queue) {
    // Judged by units, not by transacts: one that entered with an increment of 0 leaves the queue
    // empty by this test.
    return Read(std::move(queue), [](const Queue& q) { return q.Content() == 0; });
}
Eventive<std::int32_t> EnqueueCount(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.EnqueueCount(); });
}
Eventive<std::int32_t> ZeroEntryEnqueueCount(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.EnqueueZeroEntryCount(); });
}
Eventive<DoubleSamplingStats> WaitTime(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.WaitTime(); });
}
Eventive<DoubleSamplingStats> NonZeroEntryWaitTime(QueuePtr queue) {
    return Read(std::move(queue), [](const Queue& q) { return q.NonZeroEntryWaitTime(); });
}
Eventive<double> Rate(QueuePtr queue) {
    // Little's law solved for the arrival rate: a mean content of 2 and a mean wait of 4 give 0.5.
    // Transacts still standing in the queue count in the content, but their waits enter the second
    // mean only on departure.
    return Read(std::move(queue),
                [](const Queue& q) { return q.ContentStats().Mean() / q.WaitTime().Mean(); });
}

Signal<Unit> ContentChanged_(const QueuePtr& queue) {
    return SignalModule::Merge(queue->EnqueuedSource().Publish(),
                               queue->DequeuedSource().Publish());
}
Signal<Unit> EmptyChanged_(const QueuePtr& queue) {
    // Follows each content update, even one that does not alter emptiness, such as a fall from 3
    // to 2.
    return ContentChanged_(queue);
}
Signal<Unit> EnqueueCountChanged_(const QueuePtr& queue) {
    return queue->EnqueuedSource().Publish();
}
Signal<Unit> ZeroEntryEnqueueCountChanged_(const QueuePtr& queue) {
    // Whether an entry was a zero one is known only at departure, hence the dequeued source
    // despite the name.
    return queue->DequeuedSource().Publish();
}
Signal<Unit> WaitTimeChanged_(const QueuePtr& queue) {
    return queue->DequeuedSource().Publish();
}
Signal<Unit> NonZeroEntryWaitTimeChanged_(const QueuePtr& queue) {
    // Also triggered by a departure with zero wait, which leaves this statistic as it was.
    return queue->DequeuedSource().Publish();
}
Signal<Unit> RateChanged_(const QueuePtr& queue) {
    return ContentChanged_(queue);
}
Signal<Unit> Changed_(const QueuePtr& queue) {
    auto toUnit = [](const Unit&) { return Unit{}; };
    const std::vector<Signal<Unit>> parts = {
        SignalModule::Map(toUnit, queue->EnqueuedSource().Publish()),
        SignalModule::Map(toUnit, queue->DequeuedSource().Publish())};
    return SignalModule::Concat(parts);
}

}  // namespace QueueModule
}  // namespace Simulation::Zelmora::Blocks
