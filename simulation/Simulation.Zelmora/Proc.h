#pragma once
// A discontinuous process: a value holding one shared immutable function of
// (process identifier, continuation parameters, point) that ends by calling
// exactly one of its continuations, within the call or later from an event
// of the run's event queue.  Building a process runs nothing; the same
// process may be invoked many times, each invocation a separate activity.
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SmallBlocks.h"
#include "simulation/Simulation.Zelmora/Trampoline.h"

namespace Simulation::Zelmora {

template <class T>
class Proc;

template <class T>
class ProcFn {
public:
    virtual ~ProcFn() = default;
    virtual void Invoke(const ProcIdPtr& pid, const ContParams<T>& c, const Point& p) const = 0;
};

namespace Detail {
template <class T, class F>
class ProcFnOf final : public ProcFn<T> {
public:
    explicit ProcFnOf(F f) : f_(std::move(f)) {}
    void Invoke(const ProcIdPtr& pid, const ContParams<T>& c, const Point& p) const override {
        f_(pid, c, p);
    }

private:
    F f_;
};

// The cancellation check that begins every step: true when the step must
// stop because its process was cancelled (the cancellation continuation has
// then been called).
template <class T>
bool CancelledAtStep(const ContParams<T>& c, const Point& p) {
    if (!c.Aux->Id->CancellationActivated()) return false;
    c.Aux->Id->DeactivateCancellation();
    c.Aux->CCont(p);
    return true;
}

// The value of f() made straight in the optional's storage: a process
// returned into a temporary and moved from there is read back before the
// stores that made it have settled.  Only for processes, whose
// constructors cannot take the maker itself.
template <class R, class F>
struct ResultOf {
    F& f;
    operator R() const { return f(); }  // NOLINT: converts on purpose
};
template <class R>
struct IsProcResult : std::false_type {};
template <class U>
struct IsProcResult<Proc<U>> : std::true_type {};

// Runs user code in a guard: its value in out and true, or false after its
// exception has gone to the error continuation.  The code runs in a
// trampoline frame of its own, so the processes it runs synchronously
// finish inside it.  The value is made in the caller's place: an optional
// copied out of a call is read back before its bytes have settled.
template <class T, class F, class R>
bool GuardedInto(const ContParams<T>& c, const Point& p, std::optional<R>& out, F&& f) {
    std::exception_ptr error;
    try {
        Trampoline::Enter([&] {
            if constexpr (IsProcResult<R>::value)
                out.emplace(ResultOf<R, F>{f});
            else
                out.emplace(f());
        });
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    out.reset();
    c.Aux->ECont(std::move(error), p);
    return false;
}

// The same, with the value returned.
template <class T, class F>
auto Guarded(const ContParams<T>& c, const Point& p, F&& f)
    -> std::optional<std::invoke_result_t<F&>> {
    std::optional<std::invoke_result_t<F&>> result;
    GuardedInto(c, p, result, f);
    return result;
}

// A step that computes a value and goes on with it at once: the
// cancellation check, the value in a guard, the continuation.  A bind over
// such a step computes the value itself instead of handing a new
// continuation to it.
template <class T>
class ProcValueFn : public ProcFn<T> {
public:
    // The value at p; its exception passes out (the callers guard it).
    virtual T Value(const Point& p) const = 0;

    void Invoke(const ProcIdPtr&, const ContParams<T>& c, const Point& p) const final {
        if (CancelledAtStep(c, p)) return;
        std::optional<T> a;
        if (GuardedInto(c, p, a, [&]() -> T { return Value(p); })) c.Cont(std::move(*a), p);
    }
};

template <class T, class Arg, ComputationKind K>
class ProcValueFnOf final : public ProcValueFn<T> {
public:
    explicit ProcValueFnOf(Computation<T, Arg, K> m) : m_(std::move(m)) {}
    T Value(const Point& p) const override {
        if constexpr (std::is_same_v<Arg, Point>)
            return m_(p);
        else
            return m_(*p.Run);
    }

private:
    const Computation<T, Arg, K> m_;
};
}  // namespace Detail

template <class T>
class Proc {
public:
    using ValueType = T;

    // A process without function; invoking it is a usage error.
    Proc() = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Proc> &&
                                       std::is_invocable_v<const D&, const ProcIdPtr&,
                                                           const ContParams<T>&, const Point&>>>
    explicit Proc(F&& f)
        : fn_(Detail::MakeSharedSmall<const Detail::ProcFnOf<T, D>>(std::forward<F>(f))) {}

    explicit Proc(std::shared_ptr<const ProcFn<T>> fn) : fn_(std::move(fn)) {}

    // Invokes the process.  Deep chains of invocations that complete without
    // suspending are run by the trampoline instead of nesting further.
    void operator()(const ProcIdPtr& pid, const ContParams<T>& c, const Point& p) const {
        const ProcFn<T>* fn = fn_.get();
        Detail::Trampoline::Tail([&] { fn->Invoke(pid, c, p); },
                                 [&] { return [fn = fn_, pid, c, p] { fn->Invoke(pid, c, p); }; });
    }

    // A step that evaluates the computation (an eventive at the point, a run
    // computation in its run) after the cancellation check, in a guard.
    template <class Arg, ComputationKind K,
              std::enable_if_t<
                  K == ComputationKind::Eventive || CanLift(K, ComputationKind::Eventive), int> = 0>
    static Proc From(Computation<T, Arg, K> m) {
        return Proc(Detail::MakeSharedSmall<const Detail::ProcValueFnOf<T, Arg, K>>(std::move(m)));
    }

    const std::shared_ptr<const ProcFn<T>>& Invoke() const noexcept { return fn_; }
    explicit operator bool() const noexcept { return fn_ != nullptr; }
    friend bool operator==(const Proc& a, const Proc& b) noexcept { return a.fn_ == b.fn_; }

    std::string ToString() const { return "Proc <fun>"; }

private:
    std::shared_ptr<const ProcFn<T>> fn_;
};

}  // namespace Simulation::Zelmora
