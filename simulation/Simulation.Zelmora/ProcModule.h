#pragma once
// The operations of processes: starting a process, running it under another
// identifier, cancelling it, parking it for ever, handing it over; holding
// and interrupting, passivating and reactivating, changing the priority,
// awaiting a signal; and the combinators Map, Ap and OfArray.
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcBuilder.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

namespace Detail {
// The continuations at the root of a process: the value is ignored, an
// error is rethrown (it leaves the event under way and the run), a
// cancellation does nothing; every one ends the process under pid.
ContParams<Unit> RootCont(const ProcIdPtr& pid);

[[noreturn]] void ThrowMustBeCancelled();
[[noreturn]] void ThrowNeverHappen();

// The point forms of the eventive operations.
void InterruptAt(const ProcIdPtr& pid, const Point& p);
void ReactivateAt(const ProcIdPtr& pid, const Point& p);
void ReactivateImmediatelyAt(const ProcIdPtr& pid, const Point& p);
void RunUsingIdAt(const ProcIdPtr& pid, const Proc<Unit>& m, const Point& p);
// The step of Hold(dt) under pid, going on with c when the hold ends; for
// processes that hold as one step of their own.
void HoldAt(const ProcIdPtr& pid, ContParams<Unit>&& c, double dt, const Point& p);
// The same, keeping a copy of c: the copy is made straight in the
// identifier, since a temporary written just before it is read back
// waits for its stores to settle.
void HoldAt(const ProcIdPtr& pid, const ContParams<Unit>& c, double dt, const Point& p);
}  // namespace Detail

namespace ProcModule {

// A fresh identifier of the run (ProcId::Create).
const Zelmora::Simulation<ProcIdPtr>& CreateId();

// The identifier of the running process.
const Proc<ProcIdPtr>& Id();

// Starts m under pid at the current point; m runs within this call until
// it first suspends.
Eventive<Unit> RunUsingId(ProcIdPtr pid, Proc<Unit> m);

// Starts m under a fresh identifier.
Eventive<Unit> Run(Proc<Unit> m);

// Runs m as a sub-process under pid2, linked with the running process for
// cancellation both ways.
template <class T>
Proc<T> UsingId(ProcIdPtr pid2, Proc<T> m) {
    return Proc<T>([pid2 = std::move(pid2), m = std::move(m)](
                       const ProcIdPtr&, const ContParams<T>& c, const Point& p) {
        PrepareProcId(pid2, p);
        if (Detail::CancelledAtStep(c, p)) {
            FinishProcId(pid2);
            return;
        }
        Disposable link = c.Aux->Id->BindAt({pid2->ContId}, p);
        ProcIdWeakPtr sub = pid2;
        Callback<T, const Point&> cont = [link, c, sub](T a, const Point& q) {
            link.Dispose();
            if (auto s = sub.lock()) FinishProcId(s);
            ContInvoke::resumeCont(c, std::move(a), q);
        };
        ErrorCont econt = [link, c, sub](std::exception_ptr e, const Point& q) {
            link.Dispose();
            if (auto s = sub.lock()) FinishProcId(s);
            ContInvoke::resumeECont(c, std::move(e), q);
        };
        CancelCont ccont = [link, c, sub](const Point& q) {
            link.Dispose();
            if (auto s = sub.lock()) FinishProcId(s);
            c.Aux->Id->DeactivateCancellation();
            c.Aux->CCont(q);
        };
        ContParams<T> c2{std::move(cont),
                         ContParamsAuxPtr::Make(
                             ContParamsAux{std::move(econt), std::move(ccont), pid2->ContId})};
        m(pid2, c2, p);
    });
}

// Cancels the running process.
template <class T>
Proc<T> Cancel() {
    static const Proc<T> cancel = ProcWorkflow::proc.Bind(Id(), [](const ProcIdPtr& pid) {
        return ProcWorkflow::proc.Bind(
            Proc<Unit>::From(pid->ContId->InitiateCancellation()), [](Unit) {
                return Proc<T>::From(
                    Eventive<T>([](const Point&) -> T { Detail::ThrowMustBeCancelled(); }));
            });
    });
    return cancel;
}

// Suspends for ever; ends only by cancellation.
template <class T>
Proc<T> Never();

// Abandons the rest of the running process and continues as m, under the
// same identifier, with root continuations.
template <class T>
Proc<T> Transfer(Proc<Unit> m) {
    return Proc<T>(
        [m = std::move(m)](const ProcIdPtr& pid, const ContParams<T>& c, const Point& p) {
            if (Detail::CancelledAtStep(c, p)) return;
            m(pid, Detail::RootCont(pid), p);
        });
}

// Holds the process for dt; refuses a negative span or one that is not a
// number at the call.
Proc<Unit> Hold(double dt);

// Ends the current hold of pid at the current time (with the priority at
// which the hold began); does nothing when pid is not holding.
Eventive<Unit> Interrupt(ProcIdPtr pid);

// When the current hold of pid is due to end, or none.
Eventive<std::optional<double>> InterruptionTime(ProcIdPtr pid);

// Suspends the process until it is reactivated.
const Proc<Unit>& Passivate();

// Passivates, then runs action at the point within the call.
Proc<Unit> PassivateBefore(Eventive<Unit> action);

// Resumes a passive process at the current time, after the caller, with
// the priority at which it passivated.
Eventive<Unit> Reactivate(ProcIdPtr pid);

// Like Reactivate, but at once, within the call, when the current point
// has the passivation priority.
Eventive<Unit> ReactivateImmediately(ProcIdPtr pid);

// Goes on at the given priority (at once when it is the current one).
Proc<Unit> WithPriority(std::int32_t priority);

// Waits for the next value of the signal and goes on with it through the
// event queue at the priority of the wait.
template <class T>
Proc<T> Await(Signal<T> signal) {
    return Proc<T>([signal = std::move(signal)](const ProcIdPtr& pid, const ContParams<T>& c,
                                                const Point& p) {
        FrozenCont<T> fc = ContInvoke::freezeCont(c, p);
        auto s = Detail::MakeSharedSmall<std::optional<Disposable>>();
        auto k = Detail::MakeSharedSmall<std::optional<Disposable>>();
        auto comp = Detail::MakeSharedSmall<const Eventive<std::optional<ContParams<T>>>>(
            std::move(fc.Comp));
        Disposable d1 = signal.Subscribe(SignalHandler<T>([s, k, comp](const T& a, const Point& q) {
                                             Detail::DisposeCell(s);
                                             Detail::DisposeCell(k);
                                             std::optional<ContParams<T>> c2 = (*comp)(q);
                                             if (c2) ContInvoke::reenterCont(*c2, a, q);
                                         }),
                                         p);
        Disposable d2 = pid->ContId->CancellationInitiating().Subscribe(
            SignalHandler<ContEvent>([s, k](const ContEvent&, const Point&) {
                Detail::DisposeCell(s);
                Detail::DisposeCell(k);
            }),
            p);
        *s = std::move(d1);
        *k = std::move(d2);
    });
}

// f of the result of m; f runs in the guard of m's end.
template <class F, class T>
auto Map(F f, Proc<T> m) {
    using U = std::decay_t<std::invoke_result_t<const F&, T&&>>;
    return ProcWorkflow::proc.Delay([f = std::move(f), m = std::move(m)] {
        return ProcWorkflow::proc.Bind(
            m, [f](T a) { return ProcWorkflow::proc.Return(U(f(std::move(a)))); });
    });
}

// mf first, then m; the function applied to the value.
template <class G, class T>
auto Ap(Proc<G> mf, Proc<T> m) {
    using U = std::decay_t<std::invoke_result_t<const G&, T&&>>;
    return ProcWorkflow::proc.Delay([mf = std::move(mf), m = std::move(m)] {
        return ProcWorkflow::proc.Bind(mf, [m](G g) {
            return ProcWorkflow::proc.Bind(m, [g = std::move(g)](T a) {
                return ProcWorkflow::proc.Return(U(g(std::move(a))));
            });
        });
    });
}

// The results of the processes run one after another, in array order.
template <class T>
Proc<std::vector<T>> OfArray(std::vector<Proc<T>> ps) {
    auto items = Detail::MakeSharedSmall<const std::vector<Proc<T>>>(std::move(ps));
    return Proc<std::vector<T>>([items](const ProcIdPtr& pid, const ContParams<std::vector<T>>& c,
                                        const Point& p) {
        if (Detail::CancelledAtStep(c, p)) return;
        auto xs = Detail::Guarded(c, p, [] { return Detail::MakeSharedSmall<std::vector<T>>(); });
        if (!xs) return;
        auto list = std::move(*xs);
        Proc<Unit> loop = ProcWorkflow::proc.For(
            std::views::all(*items) |
                std::views::transform([items](const Proc<T>& m) { return m; }),
            [list](Proc<T> m) {
                return ProcWorkflow::proc.Bind(std::move(m), [list](T a) {
                    list->push_back(std::move(a));
                    return ProcWorkflow::proc.Zero();
                });
            });
        Callback<Unit, const Point&> last = [list, c](Unit, const Point& q) {
            if (Detail::CancelledAtStep(c, q)) return;
            auto r = Detail::Guarded(c, q, [&] { return std::vector<T>(std::move(*list)); });
            if (r) c.Cont(std::move(*r), q);
        };
        loop(pid, ContInvoke::substituteCont(c, std::move(last)), p);
    });
}

}  // namespace ProcModule

template <class T>
Proc<T> ProcModule::Never() {
    static const Proc<T> never =
        ProcWorkflow::proc.Bind(Proc<ProcIdPtr>::From(CreateId()), [](const ProcIdPtr& fresh) {
            return ProcWorkflow::proc.Bind(UsingId(fresh, Passivate()), [](Unit) {
                return Proc<T>::From(
                    Eventive<T>([](const Point&) -> T { Detail::ThrowNeverHappen(); }));
            });
        });
    return never;
}

}  // namespace Simulation::Zelmora
