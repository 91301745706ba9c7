/*
 * Grants a simulated resource to one transact at a time and keeps statistics on how it is used.
 * The functions of FacilityModule wrap the static steps of FacilityAccess, which is a friend of
 * Facility and does the work on its owner and chains. A request either takes ownership and resumes
 * its process at once, or freezes its continuation into a chain. A release clears the owner and
 * enqueues an event at the same time, in which Capture picks the next holder. Counters, statistics
 * and signals are updated along the way, after the owner is set or cleared, so a signal handler
 * sees the new owner.
 */
#pragma once
// Facilities: resources that one transact at a time owns, like a single
// server.  A transact seizes the facility, holds it and releases it; it may
// also preempt it, interrupting the owner (which gets the facility back
// later, with the rest of its hold) or removing it for good.  Waiters stand
// in three chains: ordinary waiters (delay chain), interrupted owners
// (interrupt chain) and interrupt-mode preemptions that found the owner
// itself interrupting (pending chain); all three are in transact order.
//
// Ownership: a facility belongs to one run and owns its waiting requests
// (their frozen continuations); the run makes it drop them when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"
#include "simulation/Simulation.Zelmora.Blocks/ResourceCounters.h"
#include "simulation/Simulation.Zelmora.Blocks/RunRelease.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

namespace Detail {
inline std::string BoolText(bool b) {
    return b ? "true" : "false";
}
inline std::string OptionText(const std::optional<double>& x) {
    return x ? "Some " + Corvanta::Base::FormatDouble(*x) : std::string("None");
}
}  // namespace Detail

// The present owner and how it came to own the facility. A seize sets both flags to false, a
// preemption of a free facility sets just Preempting, and a preemption that displaced an owner or
// had to wait sets both.
template <class T>
struct FacilityOwnerItem {
    ::Simulation::Zelmora::Blocks::Transact<T> Transact;
    double Time = 0.0;  // when this ownership began
    // Decides how the facility must be given up: Release expects false here, Return_ expects true.
    bool Preempting = false;
    // While this is true, a further preemption without priority mode waits in the pending chain
    // instead of interrupting this owner.
    bool Interrupting = false;
    // An owner from 10 to 14 that is interrupted, comes back at 20 and releases at 23 has 4 here
    // from the first period, and its holding time is 23 - 20 + 4 = 7.
    double AccHoldingTime = 0.0;  // earlier periods of the same ownership

    std::string ToString() const {
        using Corvanta::Base::FormatDouble;
        return "{ Transact = " + Transact.ToString() + "; Time = " + FormatDouble(Time) +
               "; Preempting = " + Detail::BoolText(Preempting) +
               "; Interrupting = " + Detail::BoolText(Interrupting) +
               "; AccHoldingTime = " + FormatDouble(AccHoldingTime) + " }";
    }
};

// A waiting seize or preemption.
template <class T>
struct FacilityDelayedItem {
    ::Simulation::Zelmora::Blocks::Transact<T> Transact;
    // The wait time sample is the time of the grant minus this.
    double Time = 0.0;  // when it was enqueued
    bool Preempting = false;
    bool Interrupting = false;
    // Resumes the waiting process. It yields nothing when the waiter is dead by the time its turn
    // comes, and the waiter is then skipped.
    FrozenCont<Unit> Cont;

    std::string ToString() const {
        using Corvanta::Base::FormatDouble;
        return "{ Transact = " + Transact.ToString() + "; Time = " + FormatDouble(Time) +
               "; Preempting = " + Detail::BoolText(Preempting) +
               "; Interrupting = " + Detail::BoolText(Interrupting) + "; Cont = <cont> }";
    }
};

// Has the same fields as a delayed item, so GiveToWaiter serves both; the separate type gives the
// pending chain a storage type of its own.
template <class T>
struct FacilityPendingItem : FacilityDelayedItem<T> {};

// The process into which a preempted transact goes: f(transact, remaining
// time of its hold).
template <class T>
using FacilityPreemptTransfer = std::function<Proc<Unit>(Transact<T>, std::optional<double>)>;

// An owner that lost the facility for a while. It holds no continuation, unlike a delayed item:
// its process is suspended by BeginPreemptionAt and goes on after EndPreemptionAt.
template <class T>
struct FacilityInterruptedItem {
    ::Simulation::Zelmora::Blocks::Transact<T> Transact;
    // The time away counts as waiting: an owner interrupted at 14 and back at 20 adds a wait
    // sample of 6.
    double Time = 0.0;  // when it was interrupted
    bool Preempting = false;
    bool Interrupting = false;
    // Measured at the moment of interruption and kept unchanged while the item waits; empty when
    // the process was not in a hold.
    std::optional<double> RemainingTime;
    // When set, the transact goes into this process on getting the facility back, instead of going
    // on with its own.
    std::optional<FacilityPreemptTransfer<T>> Transfer;
    // Includes the period that the interruption has just ended, so the next ownership can start
    // from it directly.
    double AccHoldingTime = 0.0;

    std::string ToString() const {
        using Corvanta::Base::FormatDouble;
        return "{ Transact = " + Transact.ToString() + "; Time = " + FormatDouble(Time) +
               "; Preempting = " + Detail::BoolText(Preempting) +
               "; Interrupting = " + Detail::BoolText(Interrupting) +
               "; RemainingTime = " + Detail::OptionText(RemainingTime) +
               "; Transfer = " + (Transfer ? "Some <fun>" : "None") +
               "; AccHoldingTime = " + FormatDouble(AccHoldingTime) + " }";
    }
};

template <class T>
struct FacilityPreemptMode {
    // Preempt only an owner of strictly lower priority; else interrupt.
    bool PriorityMode = false;
    // Optional for an interruption, required with RemoveMode: a removal without it throws
    // InvalidOperationException.
    std::optional<FacilityPreemptTransfer<T>> Transfer;
    // Remove the preempted owner for good instead of interrupting it.
    bool RemoveMode = false;

    // The interrupt mode without a transfer destination.
    static FacilityPreemptMode Default() { return FacilityPreemptMode{}; }

    std::string ToString() const {
        return "{ PriorityMode = " + Detail::BoolText(PriorityMode) +
               "; Transfer = " + (Transfer ? "Some <fun>" : "None") +
               "; RemoveMode = " + Detail::BoolText(RemoveMode) + " }";
    }
};

namespace Detail {
template <class T>
struct FacilityAccess;

// The counters, statistics and signals of a facility: nothing of them
// depends on the transact value type, so they are compiled once.
class FacilityCounters {
public:
    FacilityCounters(double time, const Run& run);
    // Not copyable: processes, events and waiting items refer to one facility through shared
    // pointers, and a copy would split its counts from its chains.
    FacilityCounters(const FacilityCounters&) = delete;
    FacilityCounters& operator=(const FacilityCounters&) = delete;

    // 1 while free, 0 while owned.
    std::int32_t Count() const noexcept { return count_; }
    // Starts with the sample 1 at the creation time.
    const IntTimingStats& CountStats() const noexcept { return countStats_; }
    // Goes up by one for a new owner, whether by seize, preemption or a turn in a chain. An
    // interrupted owner that gets the facility back is not counted again.
    std::int32_t CaptureCount() const noexcept { return captureCount_; }
    // The opposite of Count: 1 while owned, 0 while free. The two are updated one after the other,
    // so a signal handler may run between them and see them disagree. A change from one owner
    // straight to another touches neither.
    std::int32_t UtilisationCount() const noexcept { return utilisationCount_; }
    const IntTimingStats& UtilisationCountStats() const noexcept { return utilisationCountStats_; }
    // Items of the three chains together (cancelled waiters stay counted
    // until their turn).
    std::int32_t QueueCount() const noexcept { return queueCount_; }
    const IntTimingStats& QueueCountStats() const noexcept { return queueCountStats_; }
    double TotalWaitTime() const noexcept { return totalWaitTime_; }
    // A transact that gets the facility at once adds a sample of 0, so the mean covers those that
    // did not wait as well.
    const DoubleSamplingStats& WaitTime() const noexcept { return waitTime_; }
    double TotalHoldingTime() const noexcept { return totalHoldingTime_; }
    // Sampled when an owner releases or is removed. An interruption adds no sample; its period
    // goes into AccHoldingTime and is counted at the end.
    const DoubleSamplingStats& HoldingTime() const noexcept { return holdingTime_; }

    // The sources are open to readers so that the signal functions of FacilityModule can publish
    // them.
    const SignalSource<std::int32_t>& CountSource() const noexcept { return countSource_; }
    const SignalSource<std::int32_t>& CaptureCountSource() const noexcept {
        return captureCountSource_;
    }
    const SignalSource<std::int32_t>& UtilisationCountSource() const noexcept {
        return utilisationCountSource_;
    }
    const SignalSource<std::int32_t>& QueueCountSource() const noexcept {
        return queueCountSource_;
    }
    const SignalSource<Unit>& WaitTimeSource() const noexcept { return waitTimeSource_; }
    const SignalSource<Unit>& HoldingTimeSource() const noexcept { return holdingTimeSource_; }

protected:
    // Protected and not virtual: a facility cannot be deleted through this base.
    ~FacilityCounters() = default;

    // "Count = ...; ...; HoldingTime = ..." for the facility's text.
    std::string CountersText() const;

    // The update steps: the statistics are computed first, so a failing
    // sample changes nothing; then the counter, then its signal.
    void UpdateCount(std::int32_t d, const Point& p);
    void UpdateCaptureCount(std::int32_t d, const Point& p);
    void UpdateUtilisationCount(std::int32_t d, const Point& p);
    void UpdateQueueCount(std::int32_t d, const Point& p);
    void UpdateWaitTime(double x, const Point& p);
    void UpdateHoldingTime(double x, const Point& p);

private:
    // Must match the first sample that the constructor puts into countStats_; the same holds for
    // the utilisation and queue counts.
    std::int32_t count_ = 1;
    IntTimingStats countStats_;
    const SignalSource<std::int32_t> countSource_;
    std::int32_t captureCount_ = 0;
    const SignalSource<std::int32_t> captureCountSource_;
    std::int32_t utilisationCount_ = 0;
    IntTimingStats utilisationCountStats_;
    const SignalSource<std::int32_t> utilisationCountSource_;
    std::int32_t queueCount_ = 0;
    IntTimingStats queueCountStats_;
    const SignalSource<std::int32_t> queueCountSource_;
    double totalWaitTime_ = 0.0;
    DoubleSamplingStats waitTime_ = DoubleSamplingStats::Empty();
    const SignalSource<Unit> waitTimeSource_;
    double totalHoldingTime_ = 0.0;
    DoubleSamplingStats holdingTime_ = DoubleSamplingStats::Empty();
    const SignalSource<Unit> holdingTimeSource_;
};

}  // namespace Detail

// The members that depend on the value type are defined out of the class,
// so that `extern template` below keeps them out of every user of the two
// instantiated forms.
template <class T>
class Facility final : public Detail::IRunReleasable, public Detail::FacilityCounters {
    // A private tag for the constructor, which has to be public for make_shared. FacilityAccess
    // can name it as a friend, which leaves Create as the way to make a facility.
    struct Token {};

public:
    Facility(Token, double time, const Run& run);
    Facility(const Facility&) = delete;
    Facility& operator=(const Facility&) = delete;

    // Refers to the live member, so it changes with the next grant or release; copy it before any
    // step that may change the owner.
    const std::optional<FacilityOwnerItem<T>>& Owner() const noexcept { return owner_; }

    // The three chain counts together make up QueueCount once an update step is over.
    std::int32_t DelayChainCount() const noexcept { return delayChain_->CountNow(); }
    std::int32_t InterruptChainCount() const noexcept { return interruptChain_->CountNow(); }
    std::int32_t PendingChainCount() const noexcept { return pendingChain_->CountNow(); }

    std::string ToString() const;

    void ReleaseWithRun() noexcept override;

private:
    friend struct Detail::FacilityAccess<T>;

    // Empty means free. A free facility may still have waiters for a moment, between a release and
    // the event that runs Capture.
    std::optional<FacilityOwnerItem<T>> owner_;
    const QueueStoragePtr<FacilityDelayedItem<T>> delayChain_;
    const QueueStoragePtr<FacilityInterruptedItem<T>> interruptChain_;
    const QueueStoragePtr<FacilityPendingItem<T>> pendingChain_;
};

// Among waiters of equal priority the delay and pending chains serve the first to come, the
// interrupt chain the last. Suppose A owns the facility, B of the same priority interrupts A, and
// C of a higher priority interrupts B in priority mode: when C returns the facility, B gets it
// back before A.
template <class T>
Facility<T>::Facility(Token, double time, const Run& run)
    : Detail::FacilityCounters(time, run),
      delayChain_(
          IQueueStrategy::NewStorage<FacilityDelayedItem<T>>(QueueStrategyKind::TransactFCFS)),
      interruptChain_(
          IQueueStrategy::NewStorage<FacilityInterruptedItem<T>>(QueueStrategyKind::TransactLCFS)),
      pendingChain_(
          IQueueStrategy::NewStorage<FacilityPendingItem<T>>(QueueStrategyKind::TransactFCFS)) {}

template <class T>
std::string Facility<T>::ToString() const {
    return "{ " + CountersText() +
           "; Owner = " + (owner_ ? "Some " + owner_->ToString() : std::string("None")) +
           "; DelayChain = <storage>; InterruptChain = <storage>; PendingChain = <storage> }";
}

// Breaks the reference cycle between the facility and its waiting items, whose retry actions hold
// shared pointers to it. The items are destroyed without being resumed, and counters and
// statistics stay as they were. The function is noexcept, so an exception from a chain must end
// here; the owner is dropped even then.
template <class T>
void Facility<T>::ReleaseWithRun() noexcept {
    // The items keep continuations whose processes refer back here.
    try {
        while (!delayChain_->IsEmptyNow()) delayChain_->DequeueNow();
        while (!interruptChain_->IsEmptyNow()) interruptChain_->DequeueNow();
        while (!pendingChain_->IsEmptyNow()) pendingChain_->DequeueNow();
    } catch (...) {
    }
    owner_.reset();
}

template <class T>
using FacilityPtr = std::shared_ptr<Facility<T>>;

namespace Detail {

template <class T>
struct FacilityAccess {
    using F = Facility<T>;
    using FPtr = FacilityPtr<T>;

    static FPtr Create(const Point& p);
    // Compares the identity, not the value, so a transact whose attributes changed during its hold
    // is still the owner.
    static bool Same(const Transact<T>& a, const Transact<T>& b) noexcept {
        return a.TransactId->UniqueId == b.TransactId->UniqueId;
    }
    // Read when an item is enqueued; the chain receives this number as the key of the item.
    static double PriorityOf(const Transact<T>& t) noexcept {
        return static_cast<double>(t.TransactId->Priority);
    }
    static void TakeOwnership(F& f, FacilityOwnerItem<T> owner, const Point& p);
    // Suspends the process in the chain; the re-entering action asks
    // again after a preemption of the waiter.
    template <class Item, class Storage, class Retry>
    static void Wait(const Storage& chain, F& f, const Transact<T>& t, const ContParams<Unit>& c,
                     const Point& p, bool preempting, bool interrupting, Retry retry);
    static void Seize(const Transact<T>& t, const FPtr& f, const ProcIdPtr& pid,
                      const ContParams<Unit>& c, const Point& p);
    // Whether a seize would take the facility at once (it is free and
    // nobody waits), and taking it so.
    static bool FreeNow(const F& f) noexcept {
        // An empty owner is not enough: after a release at time 5 the waiters stay in their chains
        // until the capture event, also at 5, and a seize running between the two must queue
        // behind them.
        return f.delayChain_->IsEmptyNow() && f.interruptChain_->IsEmptyNow() &&
               f.pendingChain_->IsEmptyNow() && !f.owner_;
    }
    // The caller must have checked FreeNow, since an existing owner would be overwritten without a
    // test.
    static void SeizeNow(const Transact<T>& t, F& f, const Point& p) {
        TakeOwnership(f, FacilityOwnerItem<T>{t, p.Time, false, false, 0.0}, p);
    }
    // The seize block's step: Seize, passing the transact on; the
    // continuation of unit that re-attaches the transact is made only when
    // the transact must wait.
    static void SeizeBlock(const Transact<T>& t, const FPtr& f, const ProcIdPtr& pid,
                           const ContParams<Transact<T>>& c, const Point& p);
    static void Preempt(const Transact<T>& t, const FacilityPreemptMode<T>& mode, const FPtr& f,
                        const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p);
    // The remaining time of the hold that the owner's process is in.
    static std::optional<double> RemainingTime(const Transact<T>& owner, const Point& p);
    static void Interrupt(const Transact<T>& t, const FacilityOwnerItem<T>& o,
                          const FacilityPreemptMode<T>& mode, F& f, const Point& p);
    static void Remove(const Transact<T>& t, const FacilityOwnerItem<T>& o,
                       const FacilityPreemptMode<T>& mode, F& f, const Point& p);
    static void ReleaseOrReturn(const Transact<T>& t, std::optional<bool> expected, const FPtr& f,
                                const Point& p);
    // Hands the facility to the next live waiter: pending preemptions, then
    // interrupted owners, then ordinary waiters.  Dead waiters are skipped
    // in the loop.
    static void Capture(const FPtr& f, const Point& p);
    // Returns false when the waiter is dead and the facility is still free, so that Capture tries
    // the next one.
    static bool GiveToWaiter(F& f, const FacilityDelayedItem<T>& i, const Point& p);
};

template <class T>
FacilityPtr<T> FacilityAccess<T>::Create(const Point& p) {
    auto f = std::make_shared<F>(typename F::Token{}, p.Time, *p.Run);
    // The run gets a weak pointer, so being registered there does not keep an otherwise unused
    // facility alive.
    ReleaseWithRun(p, std::weak_ptr<F>(f));
    return f;
}

// For a free facility taken without waiting, hence the wait sample of 0 and the step of the count
// from 1 to 0. Displacing an owner does not come through here, because the count and utilisation
// must then stay as they are.
template <class T>
void FacilityAccess<T>::TakeOwnership(F& f, FacilityOwnerItem<T> owner, const Point& p) {
    // Set before the updates, which trigger signals: a handler that looks at the facility finds
    // the new owner.
    f.owner_ = std::move(owner);
    f.UpdateWaitTime(0.0, p);
    f.UpdateCount(-1, p);
    f.UpdateCaptureCount(1, p);
    f.UpdateUtilisationCount(1, p);
}

template <class T>
template <class Item, class Storage, class Retry>
void FacilityAccess<T>::Wait(const Storage& chain, F& f, const Transact<T>& t,
                             const ContParams<Unit>& c, const Point& p, bool preempting,
                             bool interrupting, Retry retry) {
    // Freezing comes before the enqueue, so if it throws, neither the chain nor the queue count
    // has changed.
    FrozenCont<Unit> fc =
        ContInvoke::freezeContReentering(c, Unit{}, p, Eventive<Unit>(std::move(retry)));
    Item item;
    item.Transact = t;
    item.Time = p.Time;
    item.Preempting = preempting;
    item.Interrupting = interrupting;
    item.Cont = std::move(fc);
    // The key is the priority of the waiting transact. From here on the chain owns the
    // continuation, and through the retry action also a reference to the facility itself.
    chain->EnqueueNow(PriorityOf(t), std::move(item));
    f.UpdateQueueCount(1, p);
}

// Takes a free facility with no waiters at once, else waits in the delay chain. The process is
// resumed here in the first case; in the second it goes on when GiveToWaiter hands the facility
// over.
template <class T>
void FacilityAccess<T>::Seize(const Transact<T>& t, const FPtr& f, const ProcIdPtr& pid,
                              const ContParams<Unit>& c, const Point& p) {
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    auto ok = Zelmora::Detail::Guarded(c, p, [&] {
        if (!f->delayChain_->IsEmptyNow() || !f->interruptChain_->IsEmptyNow() ||
            !f->pendingChain_->IsEmptyNow() || f->owner_) {
            // A seize never overtakes a waiter, even at a free facility.
            Wait<FacilityDelayedItem<T>>(f->delayChain_, *f, t, c, p, false, false,
                                         [t, f, pid, c](const Point& q) {
                                             // Starts the whole request again, so the transact may
                                             // take the facility directly or join the chain anew.
                                             // The captures are copies because this runs long
                                             // after the first call has returned.
                                             Seize(t, f, pid, c, q);
                                             return Unit{};
                                         });
            return false;
        }
        TakeOwnership(*f, FacilityOwnerItem<T>{t, p.Time, false, false, 0.0}, p);
        return true;
    });
    // The result is true when the facility was taken, false when the transact waits, and empty
    // when the guarded step gave none; just the first resumes now. The call stands outside the
    // guard, so an exception from the resumed process is not taken for a failure of the seize.
    if (ok && *ok) ContInvoke::resumeCont(c, Unit{}, p);
}

// Does the same as Seize for a continuation that expects the transact. The direct path resumes
// that continuation itself and saves building a second one.
template <class T>
void FacilityAccess<T>::SeizeBlock(const Transact<T>& t, const FPtr& f, const ProcIdPtr& pid,
                                   const ContParams<Transact<T>>& c, const Point& p) {
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    auto ok = Zelmora::Detail::Guarded(c, p, [&] {
        if (!FreeNow(*f)) {
            // Turns the unit that a grant delivers back into the transact that the next block
            // expects.
            Callback<Unit, const Point&> next = [t, c](Unit, const Point& q) {
                ContInvoke::resumeCont(c, t, q);
            };
            ContParams<Unit> cu = ContInvoke::substituteCont(c, std::move(next));
            Wait<FacilityDelayedItem<T>>(f->delayChain_, *f, t, cu, p, false, false,
                                         [t, f, pid, cu](const Point& q) {
                                             // Goes on with Seize rather than SeizeBlock, because
                                             // cu already passes the transact along; wrapping it
                                             // again is not needed.
                                             Seize(t, f, pid, cu, q);
                                             return Unit{};
                                         });
            return false;
        }
        SeizeNow(t, *f, p);
        return true;
    });
    if (ok && *ok) ContInvoke::resumeCont(c, t, p);
}

// Has four outcomes: a free facility is taken, an interrupting owner sends a request without
// priority mode to the pending chain, an owner of equal or higher priority sends a priority
// request to the delay chain, and otherwise the owner is removed or interrupted. The process is
// resumed at once except in the two waiting cases.
template <class T>
void FacilityAccess<T>::Preempt(const Transact<T>& t, const FacilityPreemptMode<T>& mode,
                                const FPtr& f, const ProcIdPtr& pid, const ContParams<Unit>& c,
                                const Point& p) {
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    auto retry = [t, mode, f, pid, c](const Point& q) {
        Preempt(t, mode, f, pid, c, q);
        return Unit{};
    };
    auto ok = Zelmora::Detail::Guarded(c, p, [&] {
        // Unlike a seize, this looks at the owner alone. A preemption that runs between a release
        // and its capture event takes the facility ahead of the waiters; the event then finds an
        // owner and does nothing.
        if (!f->owner_) {
            TakeOwnership(*f, FacilityOwnerItem<T>{t, p.Time, true, false, 0.0}, p);
            return true;
        }
        // A copy, not a reference: Interrupt and Remove overwrite owner_ and still read the old
        // owner afterwards.
        const FacilityOwnerItem<T> o = *f->owner_;
        // Priority mode skips this test, so an owner that is itself interrupting can be
        // interrupted by a transact of higher priority.
        if (!mode.PriorityMode && o.Interrupting) {
            Wait<FacilityPendingItem<T>>(f->pendingChain_, *f, t, c, p, true, true, retry);
            return false;
        }
        // With an owner of priority 5, a request of priority 5 waits and one of priority 6
        // preempts.
        if (mode.PriorityMode && o.Transact.TransactId->Priority >= t.TransactId->Priority) {
            // Waits among the ordinary seizes but keeps its flags, so after the grant it must
            // still give the facility up as a preempting owner.
            Wait<FacilityDelayedItem<T>>(f->delayChain_, *f, t, c, p, true, true, retry);
            return false;
        }
        if (mode.RemoveMode)
            Remove(t, o, mode, *f, p);
        else
            Interrupt(t, o, mode, *f, p);
        return true;
    });
    if (ok && *ok) ContInvoke::resumeCont(c, Unit{}, p);
}

// A process that is in a hold has InterruptCont set and InterruptTime at the planned end: with an
// end at 12 and the time now 9, 3 remains. Any other state gives no value, which differs from a
// remaining time of 0.
template <class T>
std::optional<double> FacilityAccess<T>::RemainingTime(const Transact<T>& owner, const Point& p) {
    const ProcIdPtr& pid = RequireProcIdAt(owner.TransactId);
    if (pid->InterruptCont) return pid->InterruptTime - p.Time;
    return std::nullopt;
}

// Moves the owner into the interrupt chain and puts the new transact in its place. The facility
// stays owned throughout, so the count and utilisation do not change, while the queue grows by the
// displaced owner.
template <class T>
void FacilityAccess<T>::Interrupt(const Transact<T>& t, const FacilityOwnerItem<T>& o,
                                  const FacilityPreemptMode<T>& mode, F& f, const Point& p) {
    // Whatever can fail comes before the first change.
    const std::optional<double> rem = RemainingTime(o.Transact, p);
    // Keeps the flags of the old owner, to be restored with its ownership. The last field closes
    // the period: owned since 10 with 4 from before and interrupted at 13, it stores 13 - 10 + 4 =
    // 7.
    FacilityInterruptedItem<T> item{o.Transact,
                                    p.Time,
                                    o.Preempting,
                                    o.Interrupting,
                                    rem,
                                    mode.Transfer,
                                    p.Time - o.Time + o.AccHoldingTime};
    // Ordered by the priority of the interrupted transact, not by that of the one taking over.
    f.interruptChain_->EnqueueNow(PriorityOf(o.Transact), std::move(item));
    f.owner_ = FacilityOwnerItem<T>{t, p.Time, true, true, 0.0};
    f.UpdateQueueCount(1, p);
    f.UpdateWaitTime(0.0, p);
    f.UpdateCaptureCount(1, p);
    // Suspends the process of the old owner last, when owner, chain and counters already agree.
    BeginPreemptionAt(o.Transact.TransactId, p);
}

// Replaces the owner for good. The old one enters no chain, so its holding time is sampled here,
// and its process is sent on to the destination.
template <class T>
void FacilityAccess<T>::Remove(const Transact<T>& t, const FacilityOwnerItem<T>& o,
                               const FacilityPreemptMode<T>& mode, F& f, const Point& p) {
    // Checked first, so that a refused removal changes nothing.
    if (!mode.Transfer)
        throw Corvanta::Base::InvalidOperationException(
            "The transfer destination is not specified for the removed preempted transact");
    const std::optional<double> rem = RemainingTime(o.Transact, p);
    // The transfer function is called before the first change as well: if it throws, the owner
    // keeps the facility.
    Proc<Unit> destination = (*mode.Transfer)(o.Transact, rem);
    f.owner_ = FacilityOwnerItem<T>{t, p.Time, true, true, 0.0};
    f.UpdateWaitTime(0.0, p);
    f.UpdateCaptureCount(1, p);
    f.UpdateHoldingTime(p.Time - o.Time + o.AccHoldingTime, p);
    TransactModule::Transfer(o.Transact.TransactId, std::move(destination))(p);
}

// Makes its checks before the first change, so a refused call leaves the owner and the statistics
// untouched. It chooses no successor itself.
template <class T>
void FacilityAccess<T>::ReleaseOrReturn(const Transact<T>& t, std::optional<bool> expected,
                                        const FPtr& f, const Point& p) {
    using Corvanta::Base::InvalidOperationException;
    if (!f->owner_) throw InvalidOperationException("There is no owner of the facility");
    // Refers into owner_, so everything needed from it, such as the time held, must be read before
    // the reset below.
    const FacilityOwnerItem<T>& o = *f->owner_;
    const bool same = Same(t, o.Transact);
    // Release passes false, so it is refused for an owner that got the facility by a preemption;
    // Return_ passes true and is refused for one that seized. Without an expected value either
    // kind may go.
    if (same && expected && *expected != o.Preempting)
        throw InvalidOperationException("The mismatch of the release and return");
    if (!same) throw InvalidOperationException("The facility has another owner");
    const double held = p.Time - o.Time + o.AccHoldingTime;
    f->owner_.reset();
    f->UpdateUtilisationCount(-1, p);
    f->UpdateHoldingTime(held, p);
    f->UpdateCount(1, p);
    // Handing over by an event lets the releasing process finish its present step first. The
    // captured pointer keeps the facility alive until the event has run.
    p.Run->EventQueue->Enqueue(p.Time, p.Priority, [f = f](const Point& q) {
        // Tested again because another transact may have taken the facility since the release; the
        // waiters then stay for a later one.
        if (!f->owner_) Capture(f, q);
    });
}

// The caller must know that the facility is free, since the owner is not tested here. The loop
// ends when a live waiter has been given the facility or the chains are empty; a dead one costs
// one more turn.
template <class T>
void FacilityAccess<T>::Capture(const FPtr& f, const Point& p) {
    for (;;) {
        if (!f->pendingChain_->IsEmptyNow()) {
            FacilityPendingItem<T> i = f->pendingChain_->DequeueNow();
            if (GiveToWaiter(*f, i, p)) return;
        } else if (!f->interruptChain_->IsEmptyNow()) {
            FacilityInterruptedItem<T> i = f->interruptChain_->DequeueNow();
            const ProcIdPtr pid = RequireProcIdAt(i.Transact.TransactId);
            // Comes before the cancellation test, because the item has left the chain in either
            // case.
            f->UpdateQueueCount(-1, p);
            if (pid->ContId->IsCancellationInitiated()) continue;
            // Continues the earlier ownership: the flags come back, so it is given up in the same
            // way as before, and the time starts afresh on top of the accumulated holding time.
            // The capture count stays, since this is no new capture.
            f->owner_ = FacilityOwnerItem<T>{i.Transact, p.Time, i.Preempting, i.Interrupting,
                                             i.AccHoldingTime};
            f->UpdateWaitTime(p.Time - i.Time, p);
            f->UpdateUtilisationCount(1, p);
            f->UpdateCount(-1, p);
            // The destination is built now, not at the interruption, but gets the remaining time
            // measured then: with 3 left when interrupted at 14, it receives 3 even if the owner
            // comes back at 20.
            if (i.Transfer)
                TransactModule::Transfer(i.Transact.TransactId,
                                         (*i.Transfer)(i.Transact, i.RemainingTime))(p);
            // Ends the suspension begun by Interrupt; by now the facility belongs to the transact
            // again and any transfer has been requested.
            EndPreemptionAt(i.Transact.TransactId, p);
            return;
        } else if (!f->delayChain_->IsEmptyNow()) {
            FacilityDelayedItem<T> i = f->delayChain_->DequeueNow();
            if (GiveToWaiter(*f, i, p)) return;
        } else {
            return;
        }
    }
}

// Serves delayed and pending items. Both are new captures, so the accumulated holding time starts
// at 0 and the capture count goes up.
template <class T>
bool FacilityAccess<T>::GiveToWaiter(F& f, const FacilityDelayedItem<T>& i, const Point& p) {
    // Dead waiters are counted in the queue until this point, so the count goes down before the
    // continuation is examined.
    f.UpdateQueueCount(-1, p);
    std::optional<ContParams<Unit>> c = i.Cont.Comp(p);
    if (!c) return false;
    f.owner_ = FacilityOwnerItem<T>{i.Transact, p.Time, i.Preempting, i.Interrupting, 0.0};
    f.UpdateWaitTime(p.Time - i.Time, p);
    f.UpdateUtilisationCount(1, p);
    f.UpdateCaptureCount(1, p);
    f.UpdateCount(-1, p);
    // The process goes on in an event of its own at the same time. Ownership is already recorded,
    // so a seize that runs before that event finds the facility taken and waits.
    p.Run->EventQueue->Enqueue(p.Time, p.Priority, [c = std::move(*c)](const Point& q) {
        ContInvoke::reenterCont(c, Unit{}, q);
    });
    return true;
}

// For another value type the definitions above are instantiated where they are used.
extern template struct FacilityAccess<AttributeMap>;
extern template struct FacilityAccess<Unit>;

}  // namespace Detail

extern template class Facility<AttributeMap>;
extern template class Facility<Unit>;

namespace FacilityModule {

template <class T>
Eventive<FacilityPtr<T>> Create() {
    // The facility comes into being when this action runs, and its statistics start at that time.
    return Eventive<FacilityPtr<T>>(
        [](const Point& p) { return Detail::FacilityAccess<T>::Create(p); });
}

// Completes when the transact owns the facility.
template <class T>
Proc<Unit> Seize(Transact<T> t, FacilityPtr<T> f) {
    return Proc<Unit>([t = std::move(t), f = std::move(f)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Detail::FacilityAccess<T>::Seize(t, f, pid, c, p);
    });
}

// Completes when the transact owns the facility, taken from its owner as
// the mode says.
template <class T>
Proc<Unit> Preempt(Transact<T> t, FacilityPreemptMode<T> mode, FacilityPtr<T> f) {
    return Proc<Unit>([t = std::move(t), mode = std::move(mode), f = std::move(f)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Detail::FacilityAccess<T>::Preempt(t, mode, f, pid, c, p);
    });
}

// Gives the facility up: expected false for an owner that seized, true for
// one that preempted, none for either.  The next owner is chosen by an
// event at the same time.
template <class T>
Eventive<Unit> ReleaseOrReturnWhenPreempting(Transact<T> t, std::optional<bool> expected,
                                             FacilityPtr<T> f) {
    return Eventive<Unit>([t = std::move(t), expected, f = std::move(f)](const Point& p) {
        Detail::FacilityAccess<T>::ReleaseOrReturn(t, expected, f, p);
        return Unit{};
    });
}

// For an owner that got the facility by Seize; one that preempted it causes an exception.
template <class T>
Eventive<Unit> Release(Transact<T> t, FacilityPtr<T> f) {
    return ReleaseOrReturnWhenPreempting(std::move(t), false, std::move(f));
}
// The counterpart for an owner that got the facility by Preempt, even if it was free at that
// moment.
template <class T>
Eventive<Unit> Return_(Transact<T> t, FacilityPtr<T> f) {
    return ReleaseOrReturnWhenPreempting(std::move(t), true, std::move(f));
}
template <class T>
Eventive<Unit> ReleaseOrReturn(Transact<T> t, FacilityPtr<T> f) {
    return ReleaseOrReturnWhenPreempting(std::move(t), std::nullopt, std::move(f));
}

// Hands the facility to the next waiter when it has no owner.
template <class T>
Eventive<Unit> TryCapture(FacilityPtr<T> f) {
    return Eventive<Unit>([f = std::move(f)](const Point& p) {
        if (!f->Owner()) Detail::FacilityAccess<T>::Capture(f, p);
        return Unit{};
    });
}
// Skips the owner test of TryCapture, so it is for callers that know the facility to be free.
template <class T>
Eventive<Unit> Capture(FacilityPtr<T> f) {
    return Eventive<Unit>([f = std::move(f)](const Point& p) {
        Detail::FacilityAccess<T>::Capture(f, p);
        return Unit{};
    });
}

namespace Detail {
using Blocks::Detail::Read;
inline Signal<Unit> ToUnit(const Signal<std::int32_t>& s) {
    return SignalModule::Map([](const std::int32_t&) { return Unit{}; }, s);
}
}  // namespace Detail

template <class T>
Eventive<std::int32_t> Count(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.Count(); });
}
template <class T>
Eventive<std::int32_t> CaptureCount(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.CaptureCount(); });
}
template <class T>
Eventive<std::int32_t> UtilisationCount(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.UtilisationCount(); });
}
template <class T>
Eventive<std::int32_t> QueueCount(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.QueueCount(); });
}
// The deduced return type of the lambda drops the reference, so the reader gets a copy of the
// statistics that later updates do not touch.
template <class T>
Eventive<IntTimingStats> CountStats(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.CountStats(); });
}
template <class T>
Eventive<IntTimingStats> UtilisationCountStats(FacilityPtr<T> f) {
    return Detail::Read(std::move(f),
                        [](const Facility<T>& x) { return x.UtilisationCountStats(); });
}
template <class T>
Eventive<IntTimingStats> QueueCountStats(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.QueueCountStats(); });
}
template <class T>
Eventive<double> TotalWaitTime(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.TotalWaitTime(); });
}
template <class T>
Eventive<double> TotalHoldingTime(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.TotalHoldingTime(); });
}
template <class T>
Eventive<DoubleSamplingStats> WaitTime(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.WaitTime(); });
}
template <class T>
Eventive<DoubleSamplingStats> HoldingTime(FacilityPtr<T> f) {
    return Detail::Read(std::move(f), [](const Facility<T>& x) { return x.HoldingTime(); });
}
// There is an owner, and it got the facility through a preemption.
template <class T>
Eventive<bool> IsInterrupted(FacilityPtr<T> f) {
    // The test for an owner comes first, since Preempting may not be read from an empty optional.
    // The result is also true after a preemption of a free facility, where nobody was interrupted.
    return Detail::Read(std::move(f),
                        [](const Facility<T>& x) { return x.Owner() && x.Owner()->Preempting; });
}

template <class T>
Signal<std::int32_t> CountChanged(const FacilityPtr<T>& f) {
    return f->CountSource().Publish();
}
template <class T>
Signal<std::int32_t> CaptureCountChanged(const FacilityPtr<T>& f) {
    return f->CaptureCountSource().Publish();
}
template <class T>
Signal<std::int32_t> UtilisationCountChanged(const FacilityPtr<T>& f) {
    return f->UtilisationCountSource().Publish();
}
template <class T>
Signal<std::int32_t> QueueCountChanged(const FacilityPtr<T>& f) {
    return f->QueueCountSource().Publish();
}
// The forms with a trailing underscore tell that a change happened but drop the number, which
// gives the signals one common type for Changed_.
template <class T>
Signal<Unit> CountChanged_(const FacilityPtr<T>& f) {
    return Detail::ToUnit(CountChanged(f));
}
template <class T>
Signal<Unit> CaptureCountChanged_(const FacilityPtr<T>& f) {
    return Detail::ToUnit(CaptureCountChanged(f));
}
template <class T>
Signal<Unit> UtilisationCountChanged_(const FacilityPtr<T>& f) {
    return Detail::ToUnit(UtilisationCountChanged(f));
}
template <class T>
Signal<Unit> QueueCountChanged_(const FacilityPtr<T>& f) {
    return Detail::ToUnit(QueueCountChanged(f));
}
template <class T>
Signal<Unit> WaitTimeChanged(const FacilityPtr<T>& f) {
    return f->WaitTimeSource().Publish();
}
// The wait and holding time signals carry no value in the first place, so both forms publish the
// same source.
template <class T>
Signal<Unit> WaitTimeChanged_(const FacilityPtr<T>& f) {
    return f->WaitTimeSource().Publish();
}
template <class T>
Signal<Unit> HoldingTimeChanged(const FacilityPtr<T>& f) {
    return f->HoldingTimeSource().Publish();
}
template <class T>
Signal<Unit> HoldingTimeChanged_(const FacilityPtr<T>& f) {
    return f->HoldingTimeSource().Publish();
}
// Count, capture count, utilisation and queue count, in that order.
template <class T>
Signal<Unit> Changed_(const FacilityPtr<T>& f) {
    // One action can trigger this several times: a direct seize changes the count, the capture
    // count and the utilisation in turn, and a handler called for the first still sees the old
    // values of the other two. Wait and holding times are not part of it.
    const std::vector<Signal<Unit>> parts = {CountChanged_(f), CaptureCountChanged_(f),
                                             UtilisationCountChanged_(f), QueueCountChanged_(f)};
    return SignalModule::Concat(parts);
}

}  // namespace FacilityModule

namespace FacilityExtraModule {

// Preempt with a transfer that runs the block with the preempted transact,
// its remaining hold time (0 when none) stored under the attribute.
Proc<Unit> PreemptMapViaTransfer(Transact<AttributeMap> t, bool priorityMode, bool removeMode,
                                 Block<Transact<AttributeMap>, Unit> transfer,
                                 std::string attribute, FacilityPtr<AttributeMap> f);

}  // namespace FacilityExtraModule

}  // namespace Simulation::Zelmora::Blocks
