/*
 * Parks a suspended process in its identifier and wakes it again. A hold stores the continuation
 * in InterruptCont and a passivation in ReactCont; whatever wakes the process takes the
 * continuation out, empties the slot and resumes it, so one suspension resumes once. Wake-ups go
 * through the event queue of the run, except an immediate reactivation at the same priority. The
 * ProcModule functions only build computations, and the slots change when these are run at a
 * point.
 */
#include "simulation/Simulation.Zelmora/ProcModule.h"

#include <cmath>
#include <exception>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Trampoline.h"

namespace Simulation::Zelmora {

// The continuation is called directly, so a pending cancellation has to be handled here first.
const Proc<Unit>& ProcBuilderImpl::zeroP() {
    static const Proc<Unit> zero([](const ProcIdPtr&, const ContParams<Unit>& c, const Point& p) {
        if (Detail::CancelledAtStep(c, p)) return;
        c.Cont(Unit{}, p);
    });
    return zero;
}

namespace Detail {

void ThrowMustBeCancelled() {
    throw Corvanta::Base::Exception("The process must be cancelled already.");
}
void ThrowNeverHappen() {
    throw Corvanta::Base::Exception("It should never happen.");
}

ContParams<Unit> RootCont(const ProcIdPtr& pid) {
    // Weakly: the root continuations may be stored in the identifier.
    ProcIdWeakPtr w = pid;
    Callback<Unit, const Point&> cont = [w](Unit, const Point&) {
        if (auto pid = w.lock()) FinishProcId(pid);
    };
    ErrorCont econt = [w](std::exception_ptr e, const Point&) {
        // Must come before the rethrow, which leaves the handler; otherwise the failed process
        // would still count as live in the table of the run.
        if (auto pid = w.lock()) FinishProcId(pid);
        std::rethrow_exception(std::move(e));
    };
    CancelCont ccont = [w](const Point&) {
        if (auto pid = w.lock()) FinishProcId(pid);
    };
    return ContParams<Unit>{std::move(cont),
                            ContParamsAuxPtr::Make(
                                ContParamsAux{std::move(econt), std::move(ccont), pid->ContId})};
}

// Also called when the identifier is cancelled, so that a holding process wakes up and can meet
// its cancellation.
void InterruptAt(const ProcIdPtr& pid, const Point& p) {
    if (!pid->InterruptCont) return;
    ContParams<Unit> c = std::move(*pid->InterruptCont);
    const std::int32_t q = pid->InterruptPriority;
    // Moving out of an optional leaves it engaged; without the reset the process would still look
    // as if it were holding.
    pid->InterruptCont.reset();
    pid->Interrupted = true;
    // Outdates the HoldEnd still in the queue. Say a hold due at 10 with version 0 is interrupted
    // at 4, and the process then holds until 12 with version 1: the event at 10 sees 1 instead of
    // 0 and does nothing, where it would otherwise end the second hold too early.
    pid->InterruptVersion = Corvanta::Base::WrapAdd(pid->InterruptVersion, 1);
    p.Run->EventQueue->Enqueue(
        p.Time, q, [c = std::move(c)](const Point& r) { ContInvoke::resumeCont(c, Unit{}, r); });
}

// No version is needed here, since a passivation queues no event that could go stale. A second
// call before the process passivates again finds the slot empty and does nothing.
void ReactivateAt(const ProcIdPtr& pid, const Point& p) {
    if (!pid->ReactCont) return;
    ContParams<Unit> c = std::move(*pid->ReactCont);
    const std::int32_t q = pid->ReactPriority;
    pid->ReactCont.reset();
    p.Run->EventQueue->Enqueue(
        p.Time, q, [c = std::move(c)](const Point& r) { ContInvoke::resumeCont(c, Unit{}, r); });
}

void ReactivateImmediatelyAt(const ProcIdPtr& pid, const Point& p) {
    if (!pid->ReactCont) return;
    ContParams<Unit> c = std::move(*pid->ReactCont);
    const std::int32_t q = pid->ReactPriority;
    // Emptied before the process runs, because it may passivate again within this call and
    // PassivateAt throws on a filled slot.
    pid->ReactCont.reset();
    if (q == p.Priority) {
        // The reactivated process runs until it suspends, before the caller
        // goes on; its errors propagate to the caller.
        Trampoline::Enter([&] { ContInvoke::resumeCont(c, Unit{}, p); });
    } else {
        p.Run->EventQueue->Enqueue(p.Time, q, [c = std::move(c)](const Point& r) {
            ContInvoke::resumeCont(c, Unit{}, r);
        });
    }
}

void RunUsingIdAt(const ProcIdPtr& pid, const Proc<Unit>& m, const Point& p) {
    ContParams<Unit> root = RootCont(pid);
    // Throws if the identifier has been started before, so m does not run at all in that case.
    PrepareProcId(pid, p);
    Trampoline::Enter([&] { m(pid, root, p); });
}

namespace {
// The end of a hold.  It reads the continuation from the identifier, so
// the event keeps only the identifier and the version; beside them it
// notes where the continuation and the state its first step checks lay
// when the hold began, so that the event loop can fetch them ahead (with
// many processes they are out of the cache by the time the hold ends).
struct HoldEnd {
    ProcIdPtr pid;
    std::int32_t version;
    // The three addresses are prefetch hints and are never dereferenced, so they may be stale
    // after an interruption.
    const void* cont;
    const void* aux;
    const void* stepState;

    void operator()(const Point& q) const {
        if (pid->InterruptVersion != version || !pid->InterruptCont) return;
        ContParams<Unit> c2 = std::move(*pid->InterruptCont);
        pid->InterruptCont.reset();
        ContInvoke::resumeCont(c2, Unit{}, q);
    }

    void Prefetch() const noexcept {
        ProcId* id = pid.get();
        __builtin_prefetch(Detail::CountsOf(id));
        __builtin_prefetch(&id->InterruptCont);
        __builtin_prefetch(&id->InterruptVersion);
        __builtin_prefetch(cont);
        // Reaches the next cache line when the continuation does not start on a 64-byte boundary.
        __builtin_prefetch(static_cast<const char*>(cont) + 63);
        __builtin_prefetch(aux);
        __builtin_prefetch(stepState);
    }
};

// C is deduced as an lvalue or an rvalue, so one body either copies or moves the continuation into
// the identifier. Both checks precede the first write, and a refused hold leaves the identifier as
// it was.
template <class C>
void HoldWith(const ProcIdPtr& pid, C&& c, double dt, const Point& p) {
    if (dt < 0)
        throw Corvanta::Base::Exception("Cannot hold the process as the time period is negative.");
    // A span that is not a number would give a wake-up time that orders
    // with nothing in the event queue.
    if (std::isnan(dt))
        throw Corvanta::Base::Exception(
            "Cannot hold the process as the time period is not a number.");
    const double t = p.Time + dt;
    pid->InterruptCont = std::forward<C>(c);
    pid->Interrupted = false;
    pid->InterruptTime = t;
    pid->InterruptPriority = p.Priority;
    // Taken from the stored continuation, not from c, which may have been moved from; this is the
    // one HoldEnd will read.
    const ContParams<Unit>& kept = *pid->InterruptCont;
    const ContParamsAux* aux = kept.Aux.get();
    p.Run->EventQueue->Enqueue(
        t, p.Priority,
        HoldEnd{pid, pid->InterruptVersion, kept.Cont.Address(), aux,
                aux && aux->Id ? aux->Id->StepStateAddress() : nullptr});
}
}  // namespace

void HoldAt(const ProcIdPtr& pid, ContParams<Unit>&& c, double dt, const Point& p) {
    HoldWith(pid, std::move(c), dt, p);
}

void HoldAt(const ProcIdPtr& pid, const ContParams<Unit>& c, double dt, const Point& p) {
    HoldWith(pid, c, dt, p);
}

}  // namespace Detail

namespace ProcModule {

// The computation is shared, but each run of it makes a new identifier.
const Zelmora::Simulation<ProcIdPtr>& CreateId() {
    static const Zelmora::Simulation<ProcIdPtr> create = ProcId::Create();
    return create;
}

const Proc<ProcIdPtr>& Id() {
    static const Proc<ProcIdPtr> id([](const ProcIdPtr& pid, const ContParams<ProcIdPtr>& c,
                                       const Point& p) { c.Cont(pid, p); });
    return id;
}

Eventive<Unit> RunUsingId(ProcIdPtr pid, Proc<Unit> m) {
    return Eventive<Unit>([pid = std::move(pid), m = std::move(m)](const Point& p) {
        Detail::RunUsingIdAt(pid, m, p);
        return Unit{};
    });
}

Eventive<Unit> Run(Proc<Unit> m) {
    return Eventive<Unit>([m = std::move(m)](const Point& p) {
        // Created inside the computation, so running it twice starts two processes, whereas a
        // second run of RunUsingId with the same identifier throws.
        ProcIdPtr pid = ProcId::Create(*p.Run);
        Detail::RunUsingIdAt(pid, m, p);
        return Unit{};
    });
}

// The span is checked when the process reaches the hold, not when Hold is called.
Proc<Unit> Hold(double dt) {
    return Proc<Unit>([dt](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Detail::HoldAt(pid, c, dt, p);
    });
}

Eventive<Unit> Interrupt(ProcIdPtr pid) {
    return Eventive<Unit>([pid = std::move(pid)](const Point& p) {
        Detail::InterruptAt(pid, p);
        return Unit{};
    });
}

Eventive<std::optional<double>> InterruptionTime(ProcIdPtr pid) {
    return Eventive<std::optional<double>>(
        [pid = std::move(pid)](const Point&) -> std::optional<double> {
            // The slot decides, since InterruptTime keeps its old value after a hold has ended.
            if (pid->InterruptCont) return pid->InterruptTime;
            return std::nullopt;
        });
}

namespace {
// Returns without calling c, and that is what suspends the process.
void PassivateAt(const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
    if (pid->ReactCont) throw Corvanta::Base::Exception("Cannot passive the process twice.");
    pid->ReactCont = c;
    pid->ReactPriority = p.Priority;
}
}  // namespace

const Proc<Unit>& Passivate() {
    static const Proc<Unit> passivate(PassivateAt);
    return passivate;
}

Proc<Unit> PassivateBefore(Eventive<Unit> action) {
    return Proc<Unit>([action = std::move(action)](const ProcIdPtr& pid, const ContParams<Unit>& c,
                                                   const Point& p) {
        // Passivating comes first so that the action can reactivate this very process; in the
        // reverse order it would find no continuation and the wake-up would be lost.
        PassivateAt(pid, c, p);
        Detail::Trampoline::Enter([&] { action(p); });
    });
}

Eventive<Unit> Reactivate(ProcIdPtr pid) {
    return Eventive<Unit>([pid = std::move(pid)](const Point& p) {
        Detail::ReactivateAt(pid, p);
        return Unit{};
    });
}

Eventive<Unit> ReactivateImmediately(ProcIdPtr pid) {
    return Eventive<Unit>([pid = std::move(pid)](const Point& p) {
        Detail::ReactivateImmediatelyAt(pid, p);
        return Unit{};
    });
}

Proc<Unit> WithPriority(std::int32_t priority) {
    return Proc<Unit>([priority](const ProcIdPtr&, const ContParams<Unit>& c, const Point& p) {
        if (priority == p.Priority) {
            ContInvoke::resumeCont(c, Unit{}, p);
        } else {
            // The rest runs as a separate event at the same time, so no simulation time passes.
            // Later holds and passivations take their priority from the point they run at.
            p.Run->EventQueue->Enqueue(
                p.Time, priority, [c = c](const Point& q) { ContInvoke::resumeCont(c, Unit{}, q); });
        }
    });
}

}  // namespace ProcModule
}  // namespace Simulation::Zelmora
