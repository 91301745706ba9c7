#pragma once
// Statistic queues.  A queue holds no transacts: it counts and times those
// that a model declares as standing in it between an enqueue and a
// departure.  Each transact keeps its entry (the time it entered) in its own
// identity, keyed by the queue's identifier.
#include <cstdint>
#include <memory>
#include <string>

#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

namespace Detail {
struct QueueAccess;
}

class Queue {
    struct Token {};

public:
    Queue(Token, SignalSource<Unit> enqueued, SignalSource<Unit> dequeued, std::uint64_t uniqueId,
          double time);
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // The key of the queue in every transact's queue entries.
    std::uint64_t UniqueId() const noexcept { return uniqueId_; }
    // Units: increments less decrements.
    std::int32_t Content() const noexcept { return content_; }
    const IntTimingStats& ContentStats() const noexcept { return contentStats_; }
    std::int32_t EnqueueCount() const noexcept { return enqueueCount_; }
    // Departures whose waiting time was exactly zero.
    std::int32_t EnqueueZeroEntryCount() const noexcept { return enqueueZeroEntryCount_; }
    const DoubleSamplingStats& WaitTime() const noexcept { return waitTime_; }
    const DoubleSamplingStats& NonZeroEntryWaitTime() const noexcept {
        return nonZeroEntryWaitTime_;
    }
    // Triggered after every enqueue, and after every departure.
    const SignalSource<Unit>& EnqueuedSource() const noexcept { return enqueuedSource_; }
    const SignalSource<Unit>& DequeuedSource() const noexcept { return dequeuedSource_; }

    std::string ToString() const;

private:
    friend struct Detail::QueueAccess;

    // The one update step of the content: the counter, its time-weighted
    // sample at the time; the statistics are computed first, so a failure
    // (time going back) changes nothing.
    void UpdateContent(std::int32_t delta, double now);

    const SignalSource<Unit> enqueuedSource_;
    const SignalSource<Unit> dequeuedSource_;
    const std::uint64_t uniqueId_;
    std::int32_t content_ = 0;
    IntTimingStats contentStats_;
    std::int32_t enqueueCount_ = 0;
    std::int32_t enqueueZeroEntryCount_ = 0;
    DoubleSamplingStats waitTime_ = DoubleSamplingStats::Empty();
    DoubleSamplingStats nonZeroEntryWaitTime_ = DoubleSamplingStats::Empty();
};

namespace Detail {
// The point forms of the queue operations.
QueuePtr CreateQueueAt(const Point& p);
void EnqueueAt(const TransactIdPtr& t, std::int32_t increment, const QueuePtr& queue,
               const Point& p);
void DequeueAt(const TransactIdPtr& t, std::int32_t decrement, const QueuePtr& queue,
               const Point& p);
}  // namespace Detail

namespace QueueModule {

// A new empty queue at the point: the enqueued source, the dequeued
// source, then the identifier.
const Eventive<QueuePtr>& Create();

// The transact enters the queue with the increment; fails, changing
// nothing, when it stands in the queue already.
Eventive<Unit> Enqueue(TransactIdPtr t, std::int32_t increment, QueuePtr queue);

// The transact leaves the queue with the decrement; fails, changing
// nothing, when it does not stand in the queue.
Eventive<Unit> Dequeue(TransactIdPtr t, std::int32_t decrement, QueuePtr queue);

Eventive<std::int32_t> Content(QueuePtr queue);
Eventive<IntTimingStats> ContentStats(QueuePtr queue);
Eventive<bool> IsEmpty(QueuePtr queue);
Eventive<std::int32_t> EnqueueCount(QueuePtr queue);
Eventive<std::int32_t> ZeroEntryEnqueueCount(QueuePtr queue);
Eventive<DoubleSamplingStats> WaitTime(QueuePtr queue);
Eventive<DoubleSamplingStats> NonZeroEntryWaitTime(QueuePtr queue);
// The time-weighted mean content over the mean waiting time.
Eventive<double> Rate(QueuePtr queue);

Signal<Unit> ContentChanged_(const QueuePtr& queue);
Signal<Unit> EmptyChanged_(const QueuePtr& queue);
Signal<Unit> EnqueueCountChanged_(const QueuePtr& queue);
Signal<Unit> ZeroEntryEnqueueCountChanged_(const QueuePtr& queue);
Signal<Unit> WaitTimeChanged_(const QueuePtr& queue);
Signal<Unit> NonZeroEntryWaitTimeChanged_(const QueuePtr& queue);
Signal<Unit> RateChanged_(const QueuePtr& queue);
Signal<Unit> Changed_(const QueuePtr& queue);

}  // namespace QueueModule

}  // namespace Simulation::Zelmora::Blocks
