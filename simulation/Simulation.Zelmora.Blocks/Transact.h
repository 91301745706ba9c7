#pragma once
// Transacts: the moving units of transact-oriented models.  A transact is a
// value (its identity and a payload); everything that changes lives in its
// identity, TransactId, which every copy shares: the priority, the process
// that holds it, the preemptions under way, the statistic queues it stands
// in and its family (the assembly set of the transacts split from one
// origin).
//
// Ownership: a TransactId is shared by every Transact made from it; an
// assembly set by its family.  Both belong to one run.  A transact refers to
// its holding process and to the queues it stands in; nothing of the run
// refers back to it except the continuations of its own process.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"
#include "simulation/Simulation.Zelmora.Blocks/RunRelease.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SmallBlocks.h"
#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

class Queue;
namespace Detail {
struct TransactAccess;
struct TransactReleaser;
}
using QueuePtr = std::shared_ptr<Queue>;

// The entry of a transact in a statistic queue.
struct QueueEntry {
    QueuePtr Queue;
    double EnqueueTime = 0.0;

    std::string ToString() const;
};

// The family of the transacts split from one origin.  Two sets are the same
// set exactly when their identifiers are equal.
class AssemblySet {
    struct Token {};

public:
    AssemblySet(Token, std::uint64_t uniqueId, QueueStoragePtr<ProcIdPtr> gathering);
    AssemblySet(const AssemblySet&) = delete;
    AssemblySet& operator=(const AssemblySet&) = delete;

    // The identifier first, then the gathering storage (transact order).
    static std::shared_ptr<AssemblySet> Create(const Run& run);

    const std::uint64_t UniqueId;
    // The process of the first transact waiting in an assembly, or null.
    ProcIdPtr AssemblingTransact;
    // Transacts still awaited by the current assembly; 0 when none runs.
    std::int32_t AssemblingCounter = 0;
    // The processes waiting in the current gathering, by transact priority.
    const QueueStoragePtr<ProcIdPtr> GatheringTransacts;
    // Transacts still awaited by the current gathering; 0 when none runs.
    std::int32_t GatheringCounter = 0;

    friend bool operator==(const AssemblySet& a, const AssemblySet& b) noexcept {
        return a.UniqueId == b.UniqueId;
    }

    std::string ToString() const;
};

using AssemblySetPtr = std::shared_ptr<AssemblySet>;

namespace AssemblySetOperations {
// A new set in the run.
const Zelmora::Simulation<AssemblySetPtr>& Create();
}  // namespace AssemblySetOperations

namespace AssemblySetModule {
const Zelmora::Simulation<AssemblySetPtr>& Create();
}  // namespace AssemblySetModule

class TransactId;
// An identity belongs to the run that made it (see RunPtr).
using TransactIdPtr = RunPtr<TransactId>;

// The mutable identity of a transact.
class TransactId final {
    struct Token {};

public:
    TransactId(Token, std::uint64_t uniqueId, std::optional<double> arrivalDelay,
               double arrivalTime, std::int32_t priority, AssemblySetPtr assemblySet);
    TransactId(const TransactId&) = delete;
    TransactId& operator=(const TransactId&) = delete;
    ~TransactId();

    // A new identity with a fresh unique identifier, unheld, without
    // preemptions and queue entries.
    static TransactIdPtr New(std::optional<double> arrivalDelay, double arrivalTime,
                             std::int32_t priority, AssemblySetPtr assemblySet = nullptr);

    const std::uint64_t UniqueId;
    const std::optional<double> ArrivalDelay;
    const double ArrivalTime;
    // Larger means more urgent.
    std::int32_t Priority;
    // Absent (null) until first needed.
    AssemblySetPtr AssemblySet;
    // Facility preemptions begun and not yet ended; never negative.
    std::int32_t PreemptionCount = 0;
    // The process that holds the transact, or null.
    ProcIdPtr ProcId;
    // The holder's continuation, frozen while the transact was under
    // preemption when it was taken.
    std::optional<FrozenCont<Unit>> ProcCont;
    // The statistic queues the transact stands in, by queue identifier.  An
    // entry is made and dropped by every enqueue and departure, so its node
    // is recycled storage.
    std::map<std::uint64_t, QueueEntry, std::less<>,
             Zelmora::Detail::SmallBlockAllocator<std::pair<const std::uint64_t, QueueEntry>>>
        QueueEntries;

    std::string ToString() const;

    // Drops the frozen continuation of the holder (the run is over).
    void ReleaseWithRun() noexcept;

private:
    friend struct Detail::TransactAccess;
    // What the run releases while a frozen continuation is kept; made at the
    // first one.
    std::shared_ptr<Detail::TransactReleaser> releaser_;
};

namespace Detail {

std::string ValueText(const std::string& x);
std::string ValueText(double x);
std::string ValueText(std::int64_t x);
template <class T>
std::string ValueText(const T& x) {
    if constexpr (std::is_same_v<T, Unit>)
        return "()";
    else if constexpr (std::is_same_v<T, bool>)
        return x ? "true" : "false";
    else if constexpr (std::is_integral_v<T>)
        return ValueText(static_cast<std::int64_t>(x));
    else if constexpr (std::is_floating_point_v<T>)
        return ValueText(static_cast<double>(x));
    else if constexpr (requires {
                           { x.ToString() } -> std::convertible_to<std::string>;
                       })
        return x.ToString();
    else
        return "<value>";
}

}  // namespace Detail

// A transact: its shared identity and its payload.  Copies are the same
// transact; two transacts are equal when they share their identity.
template <class T>
struct Transact {
    using ValueType = T;

    TransactIdPtr TransactId;
    T Value;

    friend bool operator==(const Transact& a, const Transact& b) noexcept {
        return a.TransactId == b.TransactId;
    }

    std::string ToString() const {
        return "{ TransactId = " + TransactId->ToString() +
               "; Value = " + Detail::ValueText(Value) + " }";
    }
};

// What an arrival of a stream carries: a value, its time and the delay
// since the previous arrival.
template <class A>
concept ArrivalLike = requires(const A& a) {
    a.Value;
    { a.Time } -> std::convertible_to<double>;
    { a.Delay } -> std::convertible_to<std::optional<double>>;
};

namespace Detail {

// The point forms of the transact operations, for the resources.
AssemblySetPtr AssemblySetAt(const TransactIdPtr& t, const Run& run);
const ProcIdPtr& RequireProcIdAt(const TransactIdPtr& t);
void TakeAt(const TransactIdPtr& t, const ProcIdPtr& pid, const ContParams<Unit>& c,
            const Point& p);
// Takes the transact for pid when TakeAt would go on at once within the
// call (nothing holds it, no preemption, its priority is the point's) and
// says so; otherwise changes nothing.
bool TakeAtOnce(const TransactIdPtr& t, const ProcIdPtr& pid, const Point& p) noexcept;
void BeginPreemptionAt(const TransactIdPtr& t, const Point& p);
void EndPreemptionAt(const TransactIdPtr& t, const Point& p);
void RegisterQueueEntryAt(const TransactIdPtr& t, QueueEntry entry);
QueueEntry UnregisterQueueEntryAt(const TransactIdPtr& t, const Queue& queue);
// Fails as RegisterQueueEntryAt would, without changing anything.
void CheckNoQueueEntry(const TransactIdPtr& t, std::uint64_t queueId);
// The failures of RegisterQueueEntryAt and UnregisterQueueEntryAt, for a
// caller that has looked the entry up itself.
[[noreturn]] void ThrowQueueEntryExists();
[[noreturn]] void ThrowNoQueueEntry();
// The error continuation with an invalid-operation error of the text.
void FailStep(const ContParams<Unit>& c, const char* message, const Point& p);

}  // namespace Detail

namespace TransactModule {

// A new transact of the arrival's value, with the given priority.
template <ArrivalLike A>
auto Create(A arrival, std::int32_t priority) {
    using T = std::decay_t<decltype(arrival.Value)>;
    return Zelmora::Simulation<Transact<T>>([arrival = std::move(arrival), priority](const Run&) {
        return Transact<T>{TransactId::New(arrival.Delay, arrival.Time, priority), arrival.Value};
    });
}

// A new transact of the parent's value and family; the parent's family is
// made first when it has none.
template <class T>
Zelmora::Simulation<Transact<T>> Split(Transact<T> parent) {
    return Zelmora::Simulation<Transact<T>>([parent = std::move(parent)](const Run& run) {
        const TransactIdPtr& t = parent.TransactId;
        AssemblySetPtr set = Detail::AssemblySetAt(t, run);
        return Transact<T>{
            TransactId::New(t->ArrivalDelay, t->ArrivalTime, t->Priority, std::move(set)),
            parent.Value};
    });
}

// The transact's family, made when it has none.
Eventive<AssemblySetPtr> AssemblySet(TransactIdPtr t);

// Binds the transact to the running process; fails when another process
// holds it.  Under preemption the process stays suspended until the
// preemptions end.
Proc<Unit> Take(TransactIdPtr t);

// Cancels the holding process and goes on with the body in a new process
// that takes the transact first; nothing follows the body.
Eventive<Unit> Transfer(TransactIdPtr t, Proc<Unit> body);

Eventive<std::int32_t> Priority(TransactIdPtr t);

// Sets the transact priority and goes on at that event priority.
Proc<Unit> WithPriority(TransactIdPtr t, std::int32_t priority);

Eventive<Unit> BeginPreemption(TransactIdPtr t);
Eventive<Unit> EndPreemption(TransactIdPtr t);

// The holding process; fails when no process holds the transact.
Eventive<ProcIdPtr> RequireProcId(TransactIdPtr t);

Eventive<Unit> RegisterQueueEntry(TransactIdPtr t, QueueEntry entry);
Eventive<QueueEntry> UnregisterQueueEntry(TransactIdPtr t, QueuePtr queue);

// The first transact of a family that arrives waits until count of them
// have arrived, then goes on; the others go no further.
Proc<Unit> Assemble(TransactIdPtr t, std::int32_t count);

// Every transact of a family waits until count of them have arrived, then
// all go on, by transact priority.
Proc<Unit> Gather(TransactIdPtr t, std::int32_t count);

}  // namespace TransactModule

}  // namespace Simulation::Zelmora::Blocks

template <>
struct std::hash<Simulation::Zelmora::Blocks::AssemblySet> {
    std::size_t operator()(const Simulation::Zelmora::Blocks::AssemblySet& s) const noexcept {
        return std::hash<std::uint64_t>{}(s.UniqueId);
    }
};
