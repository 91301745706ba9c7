/*
 * Keeps the shared state of a transact and lets one process at a time hold it. A process takes the
 * identity; preemptions of the transact are then passed on to that holder, and a process that
 * takes it during a preemption is parked as a frozen continuation until the count is back at zero.
 * Functions in Detail act at once at a given point, while TransactModule wraps them as
 * computations that act when run. Assembling and gathering meet through counters in the family's
 * assembly set, and both need the transact to have been taken first, unless the count is 1.
 */
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"

namespace Simulation::Zelmora::Blocks {

using Corvanta::Base::FormatDouble;
using Corvanta::Base::FormatInt;
using Corvanta::Base::InvalidOperationException;

std::string QueueEntry::ToString() const {
    // An entry without a queue prints as "null" instead of dereferencing the empty pointer.
    return "{ Queue = " + (Queue ? Queue->ToString() : std::string("null")) +
           "; EnqueueTime = " + FormatDouble(EnqueueTime) + " }";
}

// ---- Assembly sets -------------------------------------------------------

AssemblySet::AssemblySet(Token, std::uint64_t uniqueId, QueueStoragePtr<ProcIdPtr> gathering)
    : UniqueId(uniqueId), GatheringTransacts(std::move(gathering)) {}

AssemblySetPtr AssemblySet::Create(const Run&) {
    const std::uint64_t id = UniqueIdGenerator::Next();
    auto gathering = TransactQueueStrategyModule::FCFS().NewStorage<ProcIdPtr>();
    return std::make_shared<AssemblySet>(Token{}, id, std::move(gathering));
}

std::string AssemblySet::ToString() const {
    return "{ UniqueId = " + std::to_string(UniqueId) +
           "; AssemblingTransact = " + (AssemblingTransact ? "Some <process>" : "None") +
           "; AssemblingCounter = " + FormatInt(AssemblingCounter) +
           "; GatheringTransacts = <storage of " + FormatInt(GatheringTransacts->CountNow()) +
           ">; GatheringCounter = " + FormatInt(GatheringCounter) + " }";
}

const Zelmora::Simulation<AssemblySetPtr>& AssemblySetOperations::Create() {
    // One computation object serves all callers; the set is made inside the lambda, so running it
    // twice gives two sets with different identifiers.
    static const Zelmora::Simulation<AssemblySetPtr> create(
        [](const Run& run) { return AssemblySet::Create(run); });
    return create;
}

const Zelmora::Simulation<AssemblySetPtr>& AssemblySetModule::Create() {
    return AssemblySetOperations::Create();
}

// ---- Transact identities -------------------------------------------------

TransactId::TransactId(Token, std::uint64_t uniqueId, std::optional<double> arrivalDelay,
                       double arrivalTime, std::int32_t priority, AssemblySetPtr assemblySet)
    : UniqueId(uniqueId),
      ArrivalDelay(arrivalDelay),
      ArrivalTime(arrivalTime),
      Priority(priority),
      AssemblySet(std::move(assemblySet)) {}

// The set may be null: AssemblySetAt fills it in on first need, whereas a split passes the
// parent's set so that both transacts belong to one family.
TransactIdPtr TransactId::New(std::optional<double> arrivalDelay, double arrivalTime,
                              std::int32_t priority, AssemblySetPtr assemblySet) {
    const std::uint64_t id = UniqueIdGenerator::Next();
    return MakeRunPtr<TransactId>(Token{}, id, arrivalDelay, arrivalTime, priority,
                                  std::move(assemblySet));
}

std::string TransactId::ToString() const {
    std::string entries;
    for (const auto& [key, entry] : QueueEntries) {
        // The separator goes before an entry once something has been written, so two entries give
        // "(1, ...); (2, ...)" with nothing trailing. The map is ordered, so keys appear in
        // ascending order.
        if (!entries.empty()) entries += "; ";
        entries += "(" + std::to_string(key) + ", " + entry.ToString() + ")";
    }
    return "{ UniqueId = " + std::to_string(UniqueId) + "; ArrivalDelay = " +
           (ArrivalDelay ? "Some " + FormatDouble(*ArrivalDelay) : std::string("None")) +
           "; ArrivalTime = " + FormatDouble(ArrivalTime) + "; Priority = " + FormatInt(Priority) +
           "; AssemblySet = " + (AssemblySet ? "Some " + AssemblySet->ToString() : "None") +
           "; PreemptionCount = " + FormatInt(PreemptionCount) +
           "; ProcId = " + (ProcId ? "Some " + ProcId->ToString() : "None") +
           "; ProcCont = " + (ProcCont ? "Some <frozen>" : "None") + "; QueueEntries = map [" +
           entries + "] }";
}

namespace Detail {
// The identity's entry among what its run releases.  The run holds it
// weakly, so it goes with the identity.
struct TransactReleaser final : Zelmora::IRunReleasable {
    // Plain pointer that does not keep the identity alive. The identity's destructor sets it to
    // null, so a releaser that outlives its identity does nothing.
    TransactId* owner = nullptr;

    void ReleaseWithRun() noexcept override {
        if (!owner) return;
        // Dropping the continuation may drop the last other handle.
        const TransactIdPtr keep = TransactIdPtr::FromThis(owner);
        keep->ReleaseWithRun();
    }
};
}  // namespace Detail

TransactId::~TransactId() {
    // Someone else may still own the releaser at this moment, so the link back is cut here;
    // otherwise its owner pointer would dangle.
    if (releaser_) releaser_->owner = nullptr;
}

// Breaks an ownership cycle: the frozen continuation is given a reentering step that captures the
// identity, while the identity owns the continuation. The holder and the preemption count are left
// as they are.
void TransactId::ReleaseWithRun() noexcept {
    ProcCont.reset();
}

std::string Detail::ValueText(const std::string& x) {
    return "\"" + x + "\"";
}
std::string Detail::ValueText(double x) {
    return FormatDouble(x);
}
// Other integer types get here through the template's cast to 64 bits.
std::string Detail::ValueText(std::int64_t x) {
    return FormatInt(x);
}

// ---- The point forms -----------------------------------------------------

namespace Detail {

struct TransactAccess {
    // Keeps the holder's frozen continuation; the run releases it if it is
    // still kept when the run goes.
    static void KeepFrozen(const TransactIdPtr& t, FrozenCont<Unit> fc, const Point& p) {
        // Replaces whatever continuation was kept before. The releaser below is registered with
        // the run once per identity and then serves later continuations too, since it looks at
        // ProcCont only when the run releases it.
        t->ProcCont = std::move(fc);
        if (!t->releaser_) {
            t->releaser_ = std::make_shared<TransactReleaser>();
            t->releaser_->owner = t.get();
            ReleaseWithRun(p, std::weak_ptr<TransactReleaser>(t->releaser_));
        }
    }
};

// Hands the error to the process's error continuation instead of throwing, so control comes back
// to the caller, which must return without also calling the normal continuation.
void FailStep(const ContParams<Unit>& c, const char* message, const Point& p) {
    c.Aux->ECont(std::make_exception_ptr(InvalidOperationException(message)), p);
}

AssemblySetPtr AssemblySetAt(const TransactIdPtr& t, const Run& run) {
    // Created on the first request and stored, so a split, an assembly and a gathering on the same
    // transact all meet in the same set.
    if (!t->AssemblySet) t->AssemblySet = AssemblySet::Create(run);
    return t->AssemblySet;
}

// Throws, unlike HolderOr, which reports through the error continuation. The result refers to the
// field itself, so it follows later changes of the holder and must not outlive the identity.
const ProcIdPtr& RequireProcIdAt(const TransactIdPtr& t) {
    if (!t->ProcId)
        throw InvalidOperationException("The transact must be associated with some process");
    return t->ProcId;
}

void TakeAt(const TransactIdPtr& t, const ProcIdPtr& pid, const ContParams<Unit>& c,
            const Point& p) {
    // Any holder makes this fail, even pid itself. That is why the reentering step below clears
    // the holder before it calls this function again.
    if (t->ProcId) {
        FailStep(c, "The transact is acquired by another process", p);
        return;
    }
    t->ProcId = pid;
    const std::int32_t k = t->PreemptionCount;
    if (k != 0) {
        // Taken under preemption: the process waits, at the transact's
        // priority, until the preemptions end.  Should the grant find the
        // process preempted all the same, it takes the transact anew
        // afterwards, as the holder it already is.
        ContParams<Unit> c1 = ContInvoke::substituteContPriority(c, t->Priority);
        Eventive<Unit> reentering([t, pid, c1](const Point& q) {
            if (Zelmora::Detail::CancelledAtStep(c1, q)) return Unit{};
            // Cleared only if pid still holds the transact. When a transfer has meanwhile given it
            // to another process, the holder stays and the retry ends in the error above.
            if (t->ProcId == pid) t->ProcId = nullptr;
            TakeAt(t, pid, c1, q);
            return Unit{};
        });
        FrozenCont<Unit> fc =
            ContInvoke::freezeContReentering(c1, Unit{}, p, std::move(reentering));
        TransactAccess::KeepFrozen(t, std::move(fc), p);
        // The process receives as many preemptions as the transact already has, because
        // EndPreemptionAt later ends one on the process for each one it ends on the transact. With
        // a count of 2, two begin here and two matching calls end them; a single one here would
        // leave the two counts out of step.
        for (std::int32_t i = 0; i < k; ++i) pid->ContId->BeginPreemptionAt(p);
        return;
    }
    // Goes on within this call when the event already runs at the transact's priority; otherwise
    // the continuation is first moved to that priority.
    if (t->Priority == p.Priority)
        c.Cont(Unit{}, p);
    else
        ContInvoke::substituteContPriority(c, t->Priority).Cont(Unit{}, p);
}

bool TakeAtOnce(const TransactIdPtr& t, const ProcIdPtr& pid, const Point& p) noexcept {
    // These are the three cases in which TakeAt would fail, freeze or change priority. A false
    // result leaves the transact untouched, so the caller can still fall back on TakeAt.
    if (t->ProcId || t->PreemptionCount != 0 || t->Priority != p.Priority) return false;
    t->ProcId = pid;
    return true;
}

void BeginPreemptionAt(const TransactIdPtr& t, const Point& p) {
    // Counted even when nobody holds the transact, so that a process taking it later knows how
    // many preemptions it must wait out.
    t->PreemptionCount = Corvanta::Base::WrapAdd(t->PreemptionCount, 1);
    if (t->ProcId) t->ProcId->ContId->BeginPreemptionAt(p);
}

void EndPreemptionAt(const TransactIdPtr& t, const Point& p) {
    // Checked before anything changes, so an unmatched end leaves both the transact and its holder
    // as they were.
    if (t->PreemptionCount <= 0)
        throw InvalidOperationException("The transact preemption count cannot be negative");
    t->PreemptionCount -= 1;
    if (!t->ProcId) return;
    t->ProcId->ContId->EndPreemptionAt(p);
    // The holder taken under preemption waits until the last of the
    // preemptions has ended; unfrozen earlier, it would find itself still
    // preempted and take the transact again as if another process held it.
    if (!t->ProcCont || t->PreemptionCount != 0) return;
    // Moving out of an optional leaves it engaged, so the reset is needed too; without it a later
    // preemption's end would find a continuation that has already been used.
    FrozenCont<Unit> fc = std::move(*t->ProcCont);
    t->ProcCont.reset();
    std::optional<ContParams<Unit>> c = fc.Comp(p);
    // No value means there is nothing to resume here, so no event is queued.
    if (!c) return;
    // Resumed by a new event at the same time and priority, not inside this call, so the code that
    // ended the preemption finishes its own step first.
    p.Run->EventQueue->Enqueue(p.Time, p.Priority, [c = std::move(*c)](const Point& q) {
        ContInvoke::resumeCont(c, Unit{}, q);
    });
}

void ThrowQueueEntryExists() {
    throw InvalidOperationException("There is already another queue entry for the specified queue.");
}

void ThrowNoQueueEntry() {
    throw InvalidOperationException("There is no queue entry for the specified queue.");
}

void CheckNoQueueEntry(const TransactIdPtr& t, std::uint64_t queueId) {
    if (t->QueueEntries.contains(queueId)) ThrowQueueEntryExists();
}

void RegisterQueueEntryAt(const TransactIdPtr& t, QueueEntry entry) {
    // Read before the entry is moved into the map, as the move empties its queue pointer. The
    // queue must not be null.
    const std::uint64_t key = entry.Queue->UniqueId();
    // Needed because emplace would silently keep the old entry when the key is already present.
    CheckNoQueueEntry(t, key);
    t->QueueEntries.emplace(key, std::move(entry));
}

QueueEntry UnregisterQueueEntryAt(const TransactIdPtr& t, const Queue& queue) {
    auto it = t->QueueEntries.find(queue.UniqueId());
    // The helper never returns, so the iterator below is valid.
    if (it == t->QueueEntries.end()) ThrowNoQueueEntry();
    QueueEntry entry = std::move(it->second);
    t->QueueEntries.erase(it);
    return entry;
}

namespace {

// Reactivates the processes from i on: the first at once, the rest each in
// an event of its own at the same time and priority.
void ReactivateFrom(const std::shared_ptr<const std::vector<ProcIdPtr>>& pids, std::size_t i,
                    const Point& p) {
    // Stops an empty list; later steps are queued only while an index remains. For three
    // processes, the first is reactivated in this call, which queues an event for the second, and
    // that one queues an event for the third.
    if (i >= pids->size()) return;
    Zelmora::Detail::ReactivateImmediatelyAt((*pids)[i], p);
    if (i + 1 < pids->size())
        p.Run->EventQueue->Enqueue(p.Time, p.Priority,
                                   [pids = pids, i](const Point& q) { ReactivateFrom(pids, i + 1, q); });
}

}  // namespace
}  // namespace Detail

// ---- The module ----------------------------------------------------------

namespace TransactModule {

using Zelmora::Detail::CancelledAtStep;

Eventive<AssemblySetPtr> AssemblySet(TransactIdPtr t) {
    return Eventive<AssemblySetPtr>(
        [t = std::move(t)](const Point& p) { return Detail::AssemblySetAt(t, *p.Run); });
}

Proc<Unit> Take(TransactIdPtr t) {
    return Proc<Unit>(
        [t = std::move(t)](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            Detail::TakeAt(t, pid, c, p);
        });
}

Eventive<Unit> Transfer(TransactIdPtr t, Proc<Unit> body) {
    // Built before t is moved into the lambda below. Bind places the take ahead of the body, so
    // the body starts only once the new process holds the transact.
    Proc<Unit> m = ProcWorkflow::proc.Bind(
        Take(t), [body = std::move(body)](Unit) { return ProcModule::Transfer<Unit>(body); });
    return Eventive<Unit>([t = std::move(t), m = std::move(m)](const Point& p) {
        if (t->ProcId) t->ProcId->ContId->InitiateCancellationAt(p);
        // Must come before the new process runs, since its take fails while a holder is set. The
        // preemption count is kept, so under preemption the new process waits as any other taker
        // would.
        t->ProcId = nullptr;
        t->ProcCont.reset();
        Zelmora::Detail::RunUsingIdAt(ProcId::Create(*p.Run), m, p);
        return Unit{};
    });
}

Eventive<std::int32_t> Priority(TransactIdPtr t) {
    return Eventive<std::int32_t>([t = std::move(t)](const Point&) { return t->Priority; });
}

Proc<Unit> WithPriority(TransactIdPtr t, std::int32_t priority) {
    return Proc<Unit>([t = std::move(t), change = ProcModule::WithPriority(priority), priority](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        if (CancelledAtStep(c, p)) return;
        // Set after the cancellation check, so a cancelled process leaves the priority alone, and
        // before the process goes on, so what follows already sees the new value.
        t->Priority = priority;
        change(pid, c, p);
    });
}

Eventive<Unit> BeginPreemption(TransactIdPtr t) {
    return Eventive<Unit>([t = std::move(t)](const Point& p) {
        Detail::BeginPreemptionAt(t, p);
        return Unit{};
    });
}

Eventive<Unit> EndPreemption(TransactIdPtr t) {
    return Eventive<Unit>([t = std::move(t)](const Point& p) {
        Detail::EndPreemptionAt(t, p);
        return Unit{};
    });
}

Eventive<ProcIdPtr> RequireProcId(TransactIdPtr t) {
    return Eventive<ProcIdPtr>(
        [t = std::move(t)](const Point&) { return Detail::RequireProcIdAt(t); });
}

Eventive<Unit> RegisterQueueEntry(TransactIdPtr t, QueueEntry entry) {
    // The entry is copied out of the lambda at each run, so the computation keeps its own.
    return Eventive<Unit>([t = std::move(t), entry = std::move(entry)](const Point&) {
        Detail::RegisterQueueEntryAt(t, entry);
        return Unit{};
    });
}

Eventive<QueueEntry> UnregisterQueueEntry(TransactIdPtr t, QueuePtr queue) {
    return Eventive<QueueEntry>([t = std::move(t), queue = std::move(queue)](const Point&) {
        return Detail::UnregisterQueueEntryAt(t, *queue);
    });
}

namespace {

// The holder of t, or nothing after the error has gone to the error
// continuation.
const ProcIdPtr* HolderOr(const TransactIdPtr& t, const ContParams<Unit>& c, const Point& p) {
    if (t->ProcId) return &t->ProcId;
    Detail::FailStep(c, "The transact must be associated with some process", p);
    return nullptr;
}

constexpr const char* kCountNotPositive = "The number of transacts must be positive";

}  // namespace

Proc<Unit> Assemble(TransactIdPtr t, std::int32_t count) {
    return Proc<Unit>(
        [t = std::move(t), count](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            const AssemblySetPtr s = Detail::AssemblySetAt(t, *p.Run);
            const std::int32_t n = s->AssemblingCounter;
            // Zero means no assembly is running, and this arrival's count sets its size; later
            // arrivals' counts are ignored. With a count of 3, the first arrival stores 2 and goes
            // passive, the second lowers it to 1 and is cancelled, and the third finds 1, wakes
            // the first and is cancelled.
            if (n == 0) {
                if (count <= 0) {
                    Detail::FailStep(c, kCountNotPositive, p);
                } else if (count == 1) {
                    c.Cont(Unit{}, p);
                } else {
                    const ProcIdPtr* holder = HolderOr(t, c, p);
                    if (!holder) return;
                    s->AssemblingTransact = *holder;
                    s->AssemblingCounter = count - 1;
                    ProcModule::Passivate()(pid, c, p);
                }
            } else if (n == 1) {
                // The set is cleared before the waiter is woken, because the waiter runs at once
                // and may start another assembly on the same set.
                ProcIdPtr waiting = std::move(s->AssemblingTransact);
                s->AssemblingTransact = nullptr;
                s->AssemblingCounter = 0;
                if (waiting) Zelmora::Detail::ReactivateImmediatelyAt(waiting, p);
                ProcModule::Cancel<Unit>()(pid, c, p);
            } else {
                s->AssemblingCounter = n - 1;
                ProcModule::Cancel<Unit>()(pid, c, p);
            }
        });
}

Proc<Unit> Gather(TransactIdPtr t, std::int32_t count) {
    return Proc<Unit>(
        [t = std::move(t), count](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            const AssemblySetPtr s = Detail::AssemblySetAt(t, *p.Run);
            const std::int32_t n = s->GatheringCounter;
            // As in Assemble, the first arrival's count sets the size. With a count of 3 the
            // counter goes 2, 1, 0, and the third arrival, finding 1, triggers the release.
            if (n == 0) {
                if (count <= 0) {
                    Detail::FailStep(c, kCountNotPositive, p);
                    return;
                }
                if (count == 1) {
                    c.Cont(Unit{}, p);
                    return;
                }
                const ProcIdPtr* holder = HolderOr(t, c, p);
                if (!holder) return;
                s->GatheringTransacts->EnqueueNow(static_cast<double>(t->Priority), *holder);
                s->GatheringCounter = count - 1;
                ProcModule::Passivate()(pid, c, p);
                return;
            }
            const ProcIdPtr* holder = HolderOr(t, c, p);
            if (!holder) return;
            // The last arrival is stored too, so it is released in its place by priority and does
            // not simply run ahead of the others.
            s->GatheringTransacts->EnqueueNow(static_cast<double>(t->Priority), *holder);
            s->GatheringCounter = n - 1;
            if (n - 1 != 0) {
                ProcModule::Passivate()(pid, c, p);
                return;
            }
            // The last arrival: passive first, then every waiter goes on, the
            // last arrival among them.
            Eventive<Unit> release([s](const Point& q) {
                auto pids = std::make_shared<std::vector<ProcIdPtr>>();
                // The storage is emptied before anyone is woken. A woken process runs at once and
                // may begin a new gathering on this set, whose waiters must not be mixed with
                // those being released.
                while (!s->GatheringTransacts->IsEmptyNow())
                    pids->push_back(s->GatheringTransacts->DequeueNow());
                Detail::ReactivateFrom(pids, 0, q);
                return Unit{};
            });
            ProcModule::PassivateBefore(std::move(release))(pid, c, p);
        });
}

}  // namespace TransactModule
}  // namespace Simulation::Zelmora::Blocks
