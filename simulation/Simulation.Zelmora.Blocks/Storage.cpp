/*
 * Grants and takes back units of a limited resource for simulated processes and keeps the figures
 * about it. A request that fits while nobody waits is granted on the spot; otherwise its
 * continuation is frozen into the delay chain. Giving units back raises the free count and
 * schedules an event that walks the chain and admits waiters, each resumed by an event of its own.
 * Between complete steps the free units and the units in use add up to the capacity. The module
 * functions wrap these steps and the readings as computations that act only when run at a point.
 */
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"

#include <optional>
#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/ResourceCounters.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora::Blocks {

using Corvanta::Base::FormatDouble;
using Corvanta::Base::FormatInt;
using Corvanta::Base::InvalidOperationException;

// The three time-weighted statistics get a first sample at the creation time, the free units at
// full capacity and the others at zero, so the time before the first change already counts in
// them.
Storage::Storage(Token, std::int32_t capacity, double time, SignalSource<std::int32_t> content,
                 SignalSource<std::int32_t> useCount, SignalSource<std::int32_t> usedContent,
                 SignalSource<std::int32_t> contentUtilisation,
                 SignalSource<std::int32_t> queueCount, SignalSource<Unit> waitTime)
    : capacity_(capacity),
      content_(capacity),
      contentStats_(IntTimingStats::Empty().Add(time, capacity)),
      contentSource_(std::move(content)),
      useCountSource_(std::move(useCount)),
      usedContentSource_(std::move(usedContent)),
      contentUtilisationStats_(IntTimingStats::Empty().Add(time, 0)),
      contentUtilisationSource_(std::move(contentUtilisation)),
      queueCountStats_(IntTimingStats::Empty().Add(time, 0)),
      queueCountSource_(std::move(queueCount)),
      waitTimeSource_(std::move(waitTime)) {}

void Storage::UpdateContent(std::int32_t d, const Point& p) {
    Detail::UpdateTimedCount(content_, contentStats_, contentSource_, d, p);
}

// This count has no time-weighted statistics, so of the point only the signal makes use. The
// addition wraps on overflow instead of failing.
void Storage::UpdateUseCount(std::int32_t d, const Point& p) {
    Detail::UpdateCount(useCount_, useCountSource_, d, p);
}

void Storage::UpdateUsedContent(std::int32_t d, const Point& p) {
    Detail::UpdateCount(usedContent_, usedContentSource_, d, p);
}

void Storage::UpdateContentUtilisation(std::int32_t d, const Point& p) {
    Detail::UpdateTimedCount(contentUtilisation_, contentUtilisationStats_,
                             contentUtilisationSource_, d, p);
}

void Storage::UpdateQueueCount(std::int32_t d, const Point& p) {
    Detail::UpdateTimedCount(queueCount_, queueCountStats_, queueCountSource_, d, p);
}

// Adds one sample per admission. The signal carries no value, so a listener has to read the new
// total from the storage.
void Storage::UpdateWaitTime(double w, const Point& p) {
    Detail::AddTime(totalWaitTime_, waitTime_, waitTimeSource_, w, p);
}

// The reentering computation made for a waiter captures a shared pointer to this storage, so
// waiters kept in the chain could hold their own storage alive. Clearing the chain lets them go.
// The queue count and its statistics stay as they were, and no signal fires.
void Storage::ReleaseWithRun() noexcept {
    delayChain_.Clear();
}

std::string Storage::ToString() const {
    return "{ Capacity = " + FormatInt(capacity_) + "; Content = " + FormatInt(content_) +
           "; ContentStats = " + contentStats_.ToString() + "; UseCount = " + FormatInt(useCount_) +
           "; UsedContent = " + FormatInt(usedContent_) +
           "; ContentUtilisation = " + FormatInt(contentUtilisation_) +
           "; ContentUtilisationStats = " + contentUtilisationStats_.ToString() +
           "; QueueCount = " + FormatInt(queueCount_) +
           "; QueueCountStats = " + queueCountStats_.ToString() +
           "; TotalWaitTime = " + FormatDouble(totalWaitTime_) +
           "; WaitTime = " + waitTime_.ToString() + " }";
}

namespace Detail {

// Friend of the storage that holds the steps changing its private state, so the class itself
// exposes only readings.
struct StorageAccess {
    static StoragePtr Create(std::int32_t capacity, const Point& p) {
        // Zero is accepted: such a storage can grant only requests for zero units.
        if (capacity < 0)
            throw InvalidOperationException("The storage capacity cannot be negative");
        const Run& run = *p.Run;
        auto content = SignalSource<std::int32_t>::Create()(run);
        auto useCount = SignalSource<std::int32_t>::Create()(run);
        auto usedContent = SignalSource<std::int32_t>::Create()(run);
        auto utilisation = SignalSource<std::int32_t>::Create()(run);
        auto queueCount = SignalSource<std::int32_t>::Create()(run);
        auto waitTime = SignalSource<Unit>::Create()(run);
        auto s = std::make_shared<Storage>(Storage::Token{}, capacity, p.Time, std::move(content),
                                           std::move(useCount), std::move(usedContent),
                                           std::move(utilisation), std::move(queueCount),
                                           std::move(waitTime));
        // Only a weak pointer is registered, so the registration does not keep the storage alive.
        // It needs the finished shared pointer and therefore cannot move into the constructor.
        ReleaseWithRun(p, std::weak_ptr<Storage>(s));
        return s;
    }

    // Bad amounts are reported through the continuation, so they fail the asking process, whereas
    // giving units back throws.
    static void Enter(const TransactIdPtr& t, std::int32_t decrement, const StoragePtr& s,
                      const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        if (decrement < 0) {
            FailStep(c, "The number of units to enter a storage cannot be negative", p);
            return;
        }
        if (decrement > s->capacity_) {
            // It would wait for ever.
            FailStep(c, "The storage cannot admit more units than its capacity", p);
            return;
        }
        // With 10 units, 4 of them free and an empty chain, a request for 3 leaves 1 free and 9 in
        // use, and adds 1 to the admissions and 3 to the units ever admitted.
        if (s->delayChain_.IsEmpty() && s->content_ >= decrement) {
            // An admission without waiting is recorded as a zero, so the wait statistics cover all
            // admissions and not just the delayed ones.
            s->UpdateWaitTime(0.0, p);
            s->UpdateContent(-decrement, p);
            s->UpdateUseCount(1, p);
            s->UpdateUsedContent(decrement, p);
            s->UpdateContentUtilisation(decrement, p);
            // Resumed last, so the process goes on with all counters already up to date.
            ContInvoke::resumeCont(c, Unit{}, p);
            return;
        }
        // A newcomer never overtakes the waiters, even when it would fit.
        Eventive<Unit> reentering([t, decrement, s, pid, c](const Point& q) {
            // Asks again from the start with the same amount: the request may be granted at once,
            // or join the chain anew with its wait counted from the new time.
            Enter(t, decrement, s, pid, c, q);
            return Unit{};
        });
        FrozenCont<Unit> fc = ContInvoke::freezeContReentering(c, Unit{}, p, std::move(reentering));
        // The chain gets the priority to order by and the amount to test for a fit. The item keeps
        // the present time, from which the wait is measured at admission.
        s->delayChain_.Enqueue(t->Priority, decrement,
                               StorageDelayedItem{p.Time, decrement, std::move(fc)});
        s->UpdateQueueCount(1, p);
    }

    // With 10 units and 4 free, giving back 7 would make 11 and is refused, while 6 is the most
    // that passes. Zero is accepted and still schedules the admission event.
    static void Leave(std::int32_t increment, const StoragePtr& s, const Point& p) {
        if (increment < 0)
            throw InvalidOperationException(
                "The number of units to leave a storage cannot be negative");
        // Checked before anything changes: giving back more than is taken
        // would push the content over the capacity (and could wrap it).
        if (std::int64_t{s->content_} + increment > std::int64_t{s->capacity_})
            throw InvalidOperationException(
                "The storage content cannot exceed the limited capacity");
        // Lowered before the free units rise, just as entering lowers the free units before
        // raising this count. A listener called between the two may see a sum below the capacity,
        // but not above it.
        s->UpdateContentUtilisation(-increment, p);
        s->UpdateContent(increment, p);
        // Admission is left to a separate event at the same time and priority, so this call ends
        // before any waiter is admitted. A newcomer arriving in between finds the chain occupied
        // and queues, so it cannot grab the freed units. The free units are read again when the
        // event runs, since they may have changed by then.
        p.Run->EventQueue->Enqueue(p.Time, p.Priority, [s = s](const Point& q) {
            if (s->content_ > 0) LetEnter(s, q);
        });
    }

    // Admits, one after another, every waiter that fits into the free
    // units, each time the first that fits in chain order.  A waiter whose
    // process was cancelled, or is preempted and will ask anew, is dropped.
    static void LetEnter(const StoragePtr& s, const Point& p) {
        // With 5 units free and waiters for 6, 3, 2 and 1 in chain order, the 6 is passed over, 3
        // and then 2 are admitted, and the loop ends with nothing free while 6 and 1 keep waiting.
        for (;;) {
            if (s->capacity_ < s->content_)
                throw InvalidOperationException(
                    "The storage content cannot exceed the limited capacity");
            std::optional<StorageDelayedItem> item = s->delayChain_.RemoveFirstFit(s->content_);
            if (!item) return;
            // Done before the continuation is examined, because the item has left the chain even
            // if its process turns out to be gone.
            s->UpdateQueueCount(-1, p);
            std::optional<ContParams<Unit>> c = item->Cont.Comp(p);
            // No units have been taken for a dropped waiter, so the next one is tried against the
            // same free amount.
            if (!c) continue;
            const std::int32_t d = item->Decrement;
            // The units are taken here and not when the process resumes, since the next pass of
            // the loop must see only what is left.
            s->UpdateContent(-d, p);
            // A request queued at time 12 and admitted at 15.5 adds 3.5.
            s->UpdateWaitTime(p.Time - item->Time, p);
            s->UpdateContentUtilisation(d, p);
            s->UpdateUseCount(1, p);
            s->UpdateUsedContent(d, p);
            // Each admitted process resumes in its own event, so none of them runs inside this
            // loop and changes the chain or the free units under it.
            p.Run->EventQueue->Enqueue(p.Time, p.Priority, [c = std::move(*c)](const Point& q) {
                ContInvoke::reenterCont(c, Unit{}, q);
            });
        }
    }
};

StoragePtr CreateStorageAt(std::int32_t capacity, const Point& p) {
    return StorageAccess::Create(capacity, p);
}

void EnterAt(const TransactIdPtr& t, std::int32_t decrement, const StoragePtr& storage,
             const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
    StorageAccess::Enter(t, decrement, storage, pid, c, p);
}

void LeaveAt(std::int32_t increment, const StoragePtr& storage, const Point& p) {
    StorageAccess::Leave(increment, storage, p);
}

}  // namespace Detail

namespace StorageModule {

// Nothing is made or checked until the computation runs. Each run makes a separate storage, and a
// negative capacity fails only then.
Eventive<StoragePtr> Create(std::int32_t capacity) {
    return Eventive<StoragePtr>(
        [capacity](const Point& p) { return Detail::CreateStorageAt(capacity, p); });
}

// The request is made each time the process step runs, so running it twice asks twice.
Proc<Unit> Enter(TransactIdPtr t, std::int32_t decrement, StoragePtr storage) {
    return Proc<Unit>([t = std::move(t), decrement, storage = std::move(storage)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Detail::EnterAt(t, decrement, storage, pid, c, p);
    });
}

Eventive<Unit> Leave(std::int32_t increment, StoragePtr storage) {
    return Eventive<Unit>([increment, storage = std::move(storage)](const Point& p) {
        Detail::LeaveAt(increment, storage, p);
        return Unit{};
    });
}

// The capacity is constant, so it is returned directly and needs no point in time.
std::int32_t Capacity(const StoragePtr& storage) noexcept {
    return storage->Capacity();
}

namespace {
// The result type is stripped of references, so a computation yields its own copy of the
// statistics, as they stood when it ran. The point is handed on for figures that depend on the
// current time.
template <class F>
auto Read(StoragePtr storage, F f) {
    using R = std::decay_t<std::invoke_result_t<F&, const Storage&, const Point&>>;
    return Eventive<R>(
        [storage = std::move(storage), f](const Point& p) { return f(*storage, p); });
}
}  // namespace

Eventive<std::int32_t> Content(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point&) { return s.Content(); });
}
Eventive<std::int32_t> UseCount(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point&) { return s.UseCount(); });
}
Eventive<std::int32_t> UsedContent(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point&) { return s.UsedContent(); });
}
Eventive<std::int32_t> ContentUtilisation(StoragePtr storage) {
    return Read(std::move(storage),
                [](const Storage& s, const Point&) { return s.ContentUtilisation(); });
}
Eventive<std::int32_t> QueueCount(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point&) { return s.QueueCount(); });
}
Eventive<IntTimingStats> ContentStats(StoragePtr storage) {
    return Read(std::move(storage),
                [](const Storage& s, const Point&) { return s.ContentStats(); });
}
Eventive<IntTimingStats> ContentUtilisationStats(StoragePtr storage) {
    return Read(std::move(storage),
                [](const Storage& s, const Point&) { return s.ContentUtilisationStats(); });
}
Eventive<IntTimingStats> QueueCountStats(StoragePtr storage) {
    return Read(std::move(storage),
                [](const Storage& s, const Point&) { return s.QueueCountStats(); });
}
Eventive<double> TotalWaitTime(StoragePtr storage) {
    return Read(std::move(storage),
                [](const Storage& s, const Point&) { return s.TotalWaitTime(); });
}
Eventive<DoubleSamplingStats> WaitTime(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point&) { return s.WaitTime(); });
}
Eventive<double> AverageHoldingTime(StoragePtr storage) {
    return Read(std::move(storage), [](const Storage& s, const Point& p) {
        // The statistics hold samples only from moments of change, so the present value is added
        // at the current time to a copy; the stored statistics stay untouched. If 2 units are
        // taken at time 1 and still held at 5, the integral is 8 and the result 8 / 2 = 4. Units
        // not yet given back thus count with the time held so far.
        const IntTimingStats extended =
            s.ContentUtilisationStats().Add(p.Time, s.ContentUtilisation());
        return extended.Sum() / static_cast<double>(s.UsedContent());
    });
}

namespace {
// Drops the value, which gives the counters' signals one common type and lets them be joined.
Signal<Unit> ToUnit(const Signal<std::int32_t>& s) {
    return SignalModule::Map([](const std::int32_t&) { return Unit{}; }, s);
}
}  // namespace

Signal<Unit> ContentChanged_(const StoragePtr& storage) {
    return ToUnit(storage->ContentSource().Publish());
}
Signal<Unit> UseCountChanged_(const StoragePtr& storage) {
    return ToUnit(storage->UseCountSource().Publish());
}
Signal<Unit> UsedContentChanged_(const StoragePtr& storage) {
    return ToUnit(storage->UsedContentSource().Publish());
}
Signal<Unit> ContentUtilisationChanged_(const StoragePtr& storage) {
    return ToUnit(storage->ContentUtilisationSource().Publish());
}
Signal<Unit> QueueCountChanged_(const StoragePtr& storage) {
    return ToUnit(storage->QueueCountSource().Publish());
}
Signal<Unit> WaitTimeChanged_(const StoragePtr& storage) {
    return storage->WaitTimeSource().Publish();
}
// One action can fire this several times: an admission on the spot triggers three of the parts,
// one from the chain all four, and giving units back two. The use count is left out, but an
// admission still shows through the used content.
Signal<Unit> Changed_(const StoragePtr& storage) {
    const std::vector<Signal<Unit>> parts = {ContentChanged_(storage), UsedContentChanged_(storage),
                                             ContentUtilisationChanged_(storage),
                                             QueueCountChanged_(storage)};
    return SignalModule::Concat(parts);
}

}  // namespace StorageModule
}  // namespace Simulation::Zelmora::Blocks
