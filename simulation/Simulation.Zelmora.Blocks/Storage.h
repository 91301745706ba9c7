#pragma once
// Storages: resources of a fixed number of units that transacts take
// (enter) and give back (leave) in any amounts.  A transact that asks for
// more units than are free, or that finds others waiting, waits in the
// storage's delay chain in transact order; when units are given back, every
// waiter that fits is admitted, the first that fits in chain order first.
//
// Ownership: a storage belongs to one run and owns its waiting requests
// (their frozen continuations); the run makes it drop them when it goes.
#include <cstdint>
#include <memory>
#include <string>

#include "simulation/Simulation.Zelmora.Blocks/FirstFitChain.h"
#include "simulation/Simulation.Zelmora.Blocks/RunRelease.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

// One waiting request.
struct StorageDelayedItem {
    double Time = 0.0;           // when it started to wait
    std::int32_t Decrement = 0;  // the units it asks for
    FrozenCont<Unit> Cont;       // its process
};

namespace Detail {
struct StorageAccess;
}

class Storage final : public Detail::IRunReleasable {
    struct Token {};

public:
    Storage(Token, std::int32_t capacity, double time, SignalSource<std::int32_t> content,
            SignalSource<std::int32_t> useCount, SignalSource<std::int32_t> usedContent,
            SignalSource<std::int32_t> contentUtilisation, SignalSource<std::int32_t> queueCount,
            SignalSource<Unit> waitTime);
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    std::int32_t Capacity() const noexcept { return capacity_; }
    // Free units.
    std::int32_t Content() const noexcept { return content_; }
    const IntTimingStats& ContentStats() const noexcept { return contentStats_; }
    // Admissions.
    std::int32_t UseCount() const noexcept { return useCount_; }
    // Units ever admitted.
    std::int32_t UsedContent() const noexcept { return usedContent_; }
    // Units taken now.
    std::int32_t ContentUtilisation() const noexcept { return contentUtilisation_; }
    const IntTimingStats& ContentUtilisationStats() const noexcept {
        return contentUtilisationStats_;
    }
    // Waiting requests (a cancelled waiter stays counted until its turn).
    std::int32_t QueueCount() const noexcept { return queueCount_; }
    const IntTimingStats& QueueCountStats() const noexcept { return queueCountStats_; }
    double TotalWaitTime() const noexcept { return totalWaitTime_; }
    const DoubleSamplingStats& WaitTime() const noexcept { return waitTime_; }

    const SignalSource<std::int32_t>& ContentSource() const noexcept { return contentSource_; }
    const SignalSource<std::int32_t>& UseCountSource() const noexcept { return useCountSource_; }
    const SignalSource<std::int32_t>& UsedContentSource() const noexcept {
        return usedContentSource_;
    }
    const SignalSource<std::int32_t>& ContentUtilisationSource() const noexcept {
        return contentUtilisationSource_;
    }
    const SignalSource<std::int32_t>& QueueCountSource() const noexcept {
        return queueCountSource_;
    }
    const SignalSource<Unit>& WaitTimeSource() const noexcept { return waitTimeSource_; }

    std::string ToString() const;

    void ReleaseWithRun() noexcept override;

private:
    friend struct Detail::StorageAccess;

    // The update steps: each sets its counter, adds the sample at the time
    // (computed first, so a failing sample changes nothing) and triggers
    // the counter's source.
    void UpdateContent(std::int32_t d, const Point& p);
    void UpdateUseCount(std::int32_t d, const Point& p);
    void UpdateUsedContent(std::int32_t d, const Point& p);
    void UpdateContentUtilisation(std::int32_t d, const Point& p);
    void UpdateQueueCount(std::int32_t d, const Point& p);
    void UpdateWaitTime(double w, const Point& p);

    const std::int32_t capacity_;
    std::int32_t content_;
    IntTimingStats contentStats_;
    const SignalSource<std::int32_t> contentSource_;
    std::int32_t useCount_ = 0;
    const SignalSource<std::int32_t> useCountSource_;
    std::int32_t usedContent_ = 0;
    const SignalSource<std::int32_t> usedContentSource_;
    std::int32_t contentUtilisation_ = 0;
    IntTimingStats contentUtilisationStats_;
    const SignalSource<std::int32_t> contentUtilisationSource_;
    std::int32_t queueCount_ = 0;
    IntTimingStats queueCountStats_;
    const SignalSource<std::int32_t> queueCountSource_;
    double totalWaitTime_ = 0.0;
    DoubleSamplingStats waitTime_ = DoubleSamplingStats::Empty();
    const SignalSource<Unit> waitTimeSource_;
    Detail::FirstFitChain<StorageDelayedItem> delayChain_;
};

using StoragePtr = std::shared_ptr<Storage>;

namespace Detail {
StoragePtr CreateStorageAt(std::int32_t capacity, const Point& p);
void EnterAt(const TransactIdPtr& t, std::int32_t decrement, const StoragePtr& storage,
             const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p);
void LeaveAt(std::int32_t increment, const StoragePtr& storage, const Point& p);
}  // namespace Detail

namespace StorageModule {

// A storage of the capacity, all units free.
Eventive<StoragePtr> Create(std::int32_t capacity);

// Takes decrement units for the transact, waiting in transact order while
// too few are free or others wait.  Refuses a negative request and one
// larger than the capacity, which could never be granted.
Proc<Unit> Enter(TransactIdPtr t, std::int32_t decrement, StoragePtr storage);
template <class T>
Proc<Unit> Enter(const Transact<T>& t, std::int32_t decrement, StoragePtr storage) {
    return Enter(t.TransactId, decrement, std::move(storage));
}

// Gives increment units back; the waiters that now fit are admitted in an
// event at the same time.  Refuses a negative amount.
Eventive<Unit> Leave(std::int32_t increment, StoragePtr storage);

std::int32_t Capacity(const StoragePtr& storage) noexcept;
Eventive<std::int32_t> Content(StoragePtr storage);
Eventive<std::int32_t> UseCount(StoragePtr storage);
Eventive<std::int32_t> UsedContent(StoragePtr storage);
Eventive<std::int32_t> ContentUtilisation(StoragePtr storage);
Eventive<std::int32_t> QueueCount(StoragePtr storage);
Eventive<IntTimingStats> ContentStats(StoragePtr storage);
Eventive<IntTimingStats> ContentUtilisationStats(StoragePtr storage);
Eventive<IntTimingStats> QueueCountStats(StoragePtr storage);
Eventive<double> TotalWaitTime(StoragePtr storage);
Eventive<DoubleSamplingStats> WaitTime(StoragePtr storage);
// The integral of the utilisation up to the point over the units ever
// admitted (not a number before the first admission).
Eventive<double> AverageHoldingTime(StoragePtr storage);

Signal<Unit> ContentChanged_(const StoragePtr& storage);
Signal<Unit> UseCountChanged_(const StoragePtr& storage);
Signal<Unit> UsedContentChanged_(const StoragePtr& storage);
Signal<Unit> ContentUtilisationChanged_(const StoragePtr& storage);
Signal<Unit> QueueCountChanged_(const StoragePtr& storage);
Signal<Unit> WaitTimeChanged_(const StoragePtr& storage);
// Content, used content, utilisation and queue count, in that order.
Signal<Unit> Changed_(const StoragePtr& storage);

}  // namespace StorageModule

}  // namespace Simulation::Zelmora::Blocks
