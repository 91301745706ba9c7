#pragma once
// Continuations of discontinuous processes: the continuation parameters of a
// step (success, error and cancellation continuations and the continuation
// identifier), the identifier that holds the cancellation and preemption
// state shared by every step of one process, frozen continuations, and the
// operations that resume, re-prioritise, put to sleep, freeze and re-enter
// continuations.
//
// Ownership: a continuation is a shared immutable function; copies are
// cheap.  An identifier owns its signal source and so the handlers that wait
// on it (sleeping and frozen continuations, links to other identifiers);
// links refer to the other identifier weakly, so two linked identifiers do
// not keep each other alive.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/RunPtr.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/SmallBlocks.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

// A shared immutable callable of the given arguments; copies are the same
// function.  Calling an empty one is a usage error.
//
// A callback is a continuation made by a step of a process, so it lives in
// one run and is copied and dropped only by the thread that executes the
// run: its count of handles is a plain integer in the function's own block.
// (Atomic counts, which every std::shared_ptr pays once a process has
// started a thread, cost a process step more than the rest of its work.)
template <class... A>
class Callback {
    class Fn {
    public:
        Fn() = default;
        Fn(const Fn&) = delete;
        Fn& operator=(const Fn&) = delete;
        virtual void Invoke(const Callback& self, A... a) const = 0;
        // Destroys the function and frees its block.
        virtual void Destroy() const noexcept = 0;
        mutable std::uint32_t handles = 1;

    protected:
        ~Fn() = default;
    };
    template <class F>
    class FnOf final : public Fn {
    public:
        explicit FnOf(F f) : f_(std::move(f)) {}
        void Invoke(const Callback&, A... a) const override { f_(std::forward<A>(a)...); }
        void Destroy() const noexcept override { Free(this); }

    private:
        mutable F f_;
    };
    // A function that is also given the callback that calls it, so that it
    // can hand itself on again without a new one being made.
    template <class F>
    class SelfFnOf final : public Fn {
    public:
        explicit SelfFnOf(F f) : f_(std::move(f)) {}
        void Invoke(const Callback& self, A... a) const override {
            f_(self, std::forward<A>(a)...);
        }
        void Destroy() const noexcept override { Free(this); }

    private:
        mutable F f_;
    };

    template <class G, class... Args>
    static const Fn* Make(Args&&... args) {
        static_assert(alignof(G) <= alignof(std::max_align_t));
        void* block = Detail::SmallBlocks::Allocate(sizeof(G));
        try {
            return ::new (block) G(std::forward<Args>(args)...);
        } catch (...) {
            Detail::SmallBlocks::Deallocate(block, sizeof(G));
            throw;
        }
    }
    template <class G>
    static void Free(const G* g) noexcept {
        G* p = const_cast<G*>(g);
        p->~G();
        Detail::SmallBlocks::Deallocate(p, sizeof(G));
    }

public:
    Callback() = default;
    // A callback of f(self, a...), where self is this same callback.
    template <class F>
    static Callback WithSelf(F&& f) {
        Callback c;
        c.fn_ = Make<SelfFnOf<std::decay_t<F>>>(std::forward<F>(f));
        return c;
    }
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_v<D&, A...>>>
    Callback(F&& f)  // NOLINT: implicit like std::function
        : fn_(Make<FnOf<D>>(std::forward<F>(f))) {}

    Callback(const Callback& o) noexcept : fn_(o.fn_) {
        if (fn_) ++fn_->handles;
    }
    Callback(Callback&& o) noexcept : fn_(o.fn_) { o.fn_ = nullptr; }
    Callback& operator=(const Callback& o) noexcept {
        Callback copy(o);
        std::swap(fn_, copy.fn_);
        return *this;
    }
    Callback& operator=(Callback&& o) noexcept {
        Callback taken(std::move(o));
        std::swap(fn_, taken.fn_);
        return *this;
    }
    ~Callback() {
        if (fn_ && --fn_->handles == 0) fn_->Destroy();
    }

    void operator()(A... a) const { fn_->Invoke(*this, std::forward<A>(a)...); }
    explicit operator bool() const noexcept { return fn_ != nullptr; }
    // Where the function lies, for fetching it ahead of a call.
    const void* Address() const noexcept { return fn_; }

private:
    const Fn* fn_ = nullptr;
};

// What a continuation identifier announces.
enum class ContEvent : std::int32_t {
    ContCancellationInitiating = 0,
    ContPreemptionBeginning = 1,
    ContPreemptionEnding = 2
};
inline std::int32_t Tag(ContEvent e) noexcept {
    return static_cast<std::int32_t>(e);
}
std::string ToString(ContEvent e);

// The cancellation and preemption state shared by every step of one
// process.  Made in a run and used only by the thread that executes it.
class ProcId;
class ContId;
using ContIdPtr = RunPtr<ContId>;
using ContIdWeakPtr = RunWeakPtr<ContId>;

class ContId {
    struct Token {};

public:
    explicit ContId(Token);
    ContId(const ContId&) = delete;
    ContId& operator=(const ContId&) = delete;
    ~ContId();

    // A new signal source in the run, then a new identifier over it.
    static Zelmora::Simulation<ContIdPtr> Create();
    static ContIdPtr Create(const Run& run);

    // Every event of the identifier.  Its source is made at the first call:
    // most identifiers (one per transact) are never subscribed to but by
    // the reaction of their own process.
    const Zelmora::Signal<ContEvent>& Signal() const;
    // The events equal to ContCancellationInitiating.
    const Zelmora::Signal<ContEvent>& CancellationInitiating() const;

    // The computations of the identifier are made at their first use: most
    // identifiers (one per transact) never need them.
    const Eventive<Unit>& InitiateCancellation() const;
    const Eventive<bool>& CancellationInitiated() const;
    bool CancellationActivated() const noexcept { return cancellationActivated_; }
    // Where the state that every step checks lies, for fetching it ahead.
    const void* StepStateAddress() const noexcept { return &cancellationActivated_; }
    void DeactivateCancellation() noexcept { cancellationActivated_ = false; }
    Eventive<Unit> BeginPreemption() const;
    Eventive<Unit> EndPreemption() const;
    const Eventive<bool>& PreemptionBegun() const;
    // Links cancellation both ways with each of the others (list order).
    Eventive<Disposable> Bind(std::vector<ContIdPtr> others) const;

    // The same operations at a point, for the process layer.
    void InitiateCancellationAt(const Point& p);
    void BeginPreemptionAt(const Point& p);
    void EndPreemptionAt(const Point& p);
    bool IsCancellationInitiated() const noexcept { return cancellationInitiated_flag_; }
    bool IsPreemptionBegun() const noexcept { return preemptionCount_ > 0; }
    std::int32_t PreemptionCount() const noexcept { return preemptionCount_; }
    Disposable BindAt(const std::vector<ContIdPtr>& others, const Point& p);

    // Drops every subscription to the identifier's events (the run is over).
    void ReleaseSubscriptions() noexcept;

    // Subscribes the handler to every event of the identifier, in the place
    // among the handlers that Signal().Subscribe would give it.  While
    // nothing else has subscribed, the handler waits in a slot of the
    // identifier instead of a subscription: a waiting continuation (one per
    // waiting transact) then needs no signal machinery.  Handlers subscribed
    // later are more recent and are called before it; the reaction is
    // older and is called after it.
    using Watcher = Callback<ContEvent, const Point&>;
    Disposable Watch(Watcher handler, const Point& p);

    // The reaction of the process started under this identifier, kept apart
    // from the signal's subscriptions when there are none yet: it is then
    // the earliest, so it is called after every handler subscribed later,
    // from the same snapshot, as its subscription would be.  It holds the
    // process identifier until it is cleared or the run goes.
    using Reaction = void (*)(const RunPtr<ProcId>& pid, ContEvent e, const Point& p);
    // False when the reaction must be an ordinary subscription instead
    // (something subscribed already).
    bool SetReaction(RunPtr<ProcId> pid, Reaction reaction);
    void ClearReaction() noexcept;

    std::string ToString() const;

private:
    ContIdWeakPtr Self() const;
    // The handlers of the signal, then the watcher, then the reaction.
    void Announce(ContEvent e, const Point& p);
    // Empties the slot if it still holds the watcher of the ticket.
    void Unwatch(std::uint64_t ticket) noexcept;

    mutable std::optional<SignalSource<ContEvent>> source_;
    mutable Zelmora::Signal<ContEvent> signal_;
    bool released_ = false;
    RunPtr<ProcId> reactionOwner_;
    Reaction reaction_ = nullptr;
    Watcher watcher_;
    std::uint64_t watcherTicket_ = 0;
    mutable Zelmora::Signal<ContEvent> cancellationInitiating_;
    mutable Eventive<Unit> initiateCancellation_;
    mutable Eventive<bool> cancellationInitiated_;
    mutable Eventive<bool> preemptionBegun_;
    std::int32_t preemptionCount_ = 0;
    bool cancellationInitiated_flag_ = false;
    bool cancellationActivated_ = false;
};

using ErrorCont = Callback<std::exception_ptr, const Point&>;
using CancelCont = Callback<const Point&>;

// The continuations that travel unchanged along a chain of steps.
struct ContParamsAux {
    ErrorCont ECont;
    CancelCont CCont;
    ContIdPtr Id;

    std::string ToString() const;
};

// A handle to immutable continuations made by a step of a process: like the
// callbacks, they belong to one run, so the count of handles is a plain
// integer beside the value.  It reads like a pointer to const.
class ContParamsAuxPtr {
    struct Block {
        explicit Block(ContParamsAux a) : value(std::move(a)) {}
        const ContParamsAux value;
        std::uint32_t handles = 1;
    };

public:
    ContParamsAuxPtr() noexcept = default;
    ContParamsAuxPtr(std::nullptr_t) noexcept {}  // NOLINT: like a pointer
    // A handle to a copy of *p (nothing when p is null), for code that
    // builds its continuations by std::make_shared.
    ContParamsAuxPtr(const std::shared_ptr<const ContParamsAux>& p)  // NOLINT: like a pointer
        : b_(p ? New(*p) : nullptr) {}

    static ContParamsAuxPtr Make(ContParamsAux aux) {
        ContParamsAuxPtr r;
        r.b_ = New(std::move(aux));
        return r;
    }

    ContParamsAuxPtr(const ContParamsAuxPtr& o) noexcept : b_(o.b_) {
        if (b_) ++b_->handles;
    }
    ContParamsAuxPtr(ContParamsAuxPtr&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    ContParamsAuxPtr& operator=(const ContParamsAuxPtr& o) noexcept {
        ContParamsAuxPtr copy(o);
        std::swap(b_, copy.b_);
        return *this;
    }
    ContParamsAuxPtr& operator=(ContParamsAuxPtr&& o) noexcept {
        ContParamsAuxPtr taken(std::move(o));
        std::swap(b_, taken.b_);
        return *this;
    }
    // Dropping a handle is inline; destroying the continuations (two
    // callbacks and an identifier) is not, as it is rarely due.
    ~ContParamsAuxPtr() {
        if (b_ && --b_->handles == 0) Destroy(b_);
    }

    const ContParamsAux* get() const noexcept { return b_ ? &b_->value : nullptr; }
    const ContParamsAux* operator->() const noexcept { return &b_->value; }
    const ContParamsAux& operator*() const noexcept { return b_->value; }
    explicit operator bool() const noexcept { return b_ != nullptr; }
    friend bool operator==(const ContParamsAuxPtr& a, const ContParamsAuxPtr& b) noexcept {
        return a.b_ == b.b_;
    }

private:
    [[gnu::noinline]] static void Destroy(Block* b) noexcept {
        b->~Block();
        Detail::SmallBlocks::Deallocate(b, sizeof(Block));
    }

    template <class A>
    static Block* New(A&& a) {
        void* block = Detail::SmallBlocks::Allocate(sizeof(Block));
        try {
            return ::new (block) Block(ContParamsAux(std::forward<A>(a)));
        } catch (...) {
            Detail::SmallBlocks::Deallocate(block, sizeof(Block));
            throw;
        }
    }

    Block* b_ = nullptr;
};

// The continuation parameters of a step with a result of T.
template <class T>
struct ContParams {
    Callback<T, const Point&> Cont;
    ContParamsAuxPtr Aux;

    std::string ToString() const { return "{ Cont = <fun>; Aux = " + Aux->ToString() + " }"; }
};

// A continuation suspended while its process waits for something other than
// time.  Comp yields it the first time it runs after freezing, unless it was
// cancelled meanwhile, and nothing on every later run.
template <class T>
struct FrozenCont {
    Eventive<std::optional<ContParams<T>>> Comp;
};

namespace Detail {
[[noreturn]] void ThrowHandlerLost();
[[noreturn]] void ThrowAlreadyPreempted();

// A cell that holds a disposable once it is known.
using DisposableCell = std::shared_ptr<std::optional<Disposable>>;

inline void DisposeCell(const DisposableCell& cell) {
    if (*cell) (*cell)->Dispose();
}

template <class T>
struct ContCell {
    std::optional<ContParams<T>> value;
    std::optional<ContParams<T>> Take() {
        std::optional<ContParams<T>> v = std::move(value);
        value.reset();
        return v;
    }
};
}  // namespace Detail

namespace ContInvoke {

template <class T>
bool contCanceled(const ContParams<T>& c) noexcept {
    return c.Aux->Id->CancellationActivated();
}

template <class T>
void cancelCont(const Point& p, const ContParams<T>& c) {
    c.Aux->Id->DeactivateCancellation();
    c.Aux->CCont(p);
}

template <class T>
void resumeCont(const ContParams<T>& c, T a, const Point& p) {
    if (contCanceled(c))
        cancelCont(p, c);
    else
        c.Cont(std::move(a), p);
}

template <class T>
void resumeECont(const ContParams<T>& c, std::exception_ptr e, const Point& p) {
    if (contCanceled(c))
        cancelCont(p, c);
    else
        c.Aux->ECont(std::move(e), p);
}

template <class T, class U>
ContParams<U> substituteCont(const ContParams<T>& c, Callback<U, const Point&> cont) {
    return ContParams<U>{std::move(cont), c.Aux};
}

// Continuations that go on at whatever time they are called with the given
// priority: at once when the point already has it, else by an event.
template <class T>
ContParams<T> substituteContPriority(const ContParams<T>& c, std::int32_t priority) {
    Callback<T, const Point&> cont = [c, priority](T a, const Point& p) {
        if (p.Priority == priority) {
            c.Cont(std::move(a), p);
        } else {
            p.Run->EventQueue->Enqueue(
                p.Time, priority,
                [c = c, a = std::move(a)](const Point& q) mutable { resumeCont(c, std::move(a), q); });
        }
    };
    ErrorCont econt = [c, priority](std::exception_ptr e, const Point& p) {
        if (p.Priority == priority) {
            c.Aux->ECont(std::move(e), p);
        } else {
            p.Run->EventQueue->Enqueue(
                p.Time, priority,
                [c = c, e = std::move(e)](const Point& q) mutable { resumeECont(c, std::move(e), q); });
        }
    };
    CancelCont ccont = [c, priority](const Point& p) {
        if (p.Priority == priority) {
            c.Aux->CCont(p);
        } else {
            p.Run->EventQueue->Enqueue(p.Time, priority, [c = c](const Point& q) { c.Aux->CCont(q); });
        }
    };
    auto aux = ContParamsAuxPtr::Make(ContParamsAux{std::move(econt), std::move(ccont), c.Aux->Id});
    return ContParams<T>{std::move(cont), std::move(aux)};
}

template <class T>
void sleepCont(const ContParams<T>& c, T a, const Point& p);

// Resumes through the event queue at the same time and priority, or parks
// the continuation while its identifier is preempted.
template <class T>
void reenterCont(const ContParams<T>& c, T a, const Point& p) {
    if (c.Aux->Id->IsPreemptionBegun()) {
        sleepCont(c, std::move(a), p);
        return;
    }
    p.Run->EventQueue->Enqueue(p.Time, p.Priority, [c = c, a = std::move(a)](const Point& q) mutable {
        if (c.Aux->Id->IsPreemptionBegun())
            sleepCont(c, std::move(a), q);
        else
            resumeCont(c, std::move(a), q);
    });
}

// Parks a continuation until the preemption of its identifier ends.
template <class T>
void sleepCont(const ContParams<T>& c, T a, const Point& p) {
    auto h = Detail::MakeSharedSmall<std::optional<Disposable>>();
    Disposable sub = c.Aux->Id->Signal().Subscribe(
        SignalHandler<ContEvent>([h, c, a](const ContEvent& e, const Point& q) {
            if (!*h) Detail::ThrowHandlerLost();
            (*h)->Dispose();
            switch (e) {
                case ContEvent::ContPreemptionBeginning:
                    Detail::ThrowAlreadyPreempted();
                case ContEvent::ContPreemptionEnding:
                    q.Run->EventQueue->Enqueue(q.Time, q.Priority,
                                               [c = c, a = a](const Point& r) { reenterCont(c, a, r); });
                    break;
                case ContEvent::ContCancellationInitiating:
                    q.Run->EventQueue->Enqueue(q.Time, q.Priority, [c = c](const Point& r) {
                        if (c.Aux->Id->CancellationActivated()) {
                            c.Aux->Id->DeactivateCancellation();
                            c.Aux->CCont(r);
                        }
                    });
                    break;
            }
        }),
        p);
    *h = std::move(sub);
}

}  // namespace ContInvoke

namespace Detail {
// A frozen continuation: the continuation, re-prioritised to the freezing
// point, which the cancellation handler or the unfreezing takes, and the
// watch of the identifier, once made.  It lives in the run, so its handles
// count plainly.
template <class T>
struct FrozenState {
    std::optional<Disposable> watch;
    ContCell<T> cell;

    void DisposeWatch() const {
        if (watch) watch->Dispose();
    }
};

// Steps 1 to 5 of freezing: the continuation in a cell that the
// cancellation handler empties.
template <class T>
RunPtr<FrozenState<T>> Freeze(const ContParams<T>& c, const Point& p) {
    auto s = MakeRunPtr<FrozenState<T>>();
    s->cell.value = ContInvoke::substituteContPriority(c, p.Priority);
    // Watching the identifier's events, with the filter of
    // CancellationInitiating in the handler: the same place among the
    // handlers as a subscription to its signal, without a filtered signal
    // of its own.
    ContId::Watcher handler = [s](ContEvent e, const Point& q) {
        if (e != ContEvent::ContCancellationInitiating) return;
        if (!s->watch) ThrowHandlerLost();
        s->watch->Dispose();
        std::optional<ContParams<T>> c2 = s->cell.Take();
        if (!c2) return;
        q.Run->EventQueue->Enqueue(q.Time, q.Priority, [c2 = std::move(*c2)](const Point& r) {
            if (c2.Aux->Id->CancellationActivated()) {
                c2.Aux->Id->DeactivateCancellation();
                c2.Aux->CCont(r);
            }
        });
    };
    Disposable watch = c.Aux->Id->Watch(std::move(handler), p);
    s->watch = std::move(watch);
    return s;
}
}  // namespace Detail

namespace ContInvoke {

// Suspends a continuation that waits for a signal or a resource.
template <class T>
FrozenCont<T> freezeCont(const ContParams<T>& c, const Point& p) {
    auto s = Detail::Freeze(c, p);
    return FrozenCont<T>{Eventive<std::optional<ContParams<T>>>([s = std::move(s)](const Point&) {
        s->DisposeWatch();
        return s->cell.Take();
    })};
}

// Like freezeCont; unfrozen while its identifier is preempted, it yields
// nothing and runs reentering once the preemption has ended.
template <class T>
FrozenCont<T> freezeContReentering(const ContParams<T>& c, T a, const Point& p,
                                   Eventive<Unit> reentering) {
    auto s = Detail::Freeze(c, p);
    return FrozenCont<T>{Eventive<std::optional<ContParams<T>>>(
        [s = std::move(s), a = std::move(a),
         reentering = std::move(reentering)](const Point& q) -> std::optional<ContParams<T>> {
            s->DisposeWatch();
            std::optional<ContParams<T>> c2 = s->cell.Take();
            if (!c2) return std::nullopt;
            if (!c2->Aux->Id->IsPreemptionBegun()) return c2;
            Callback<T, const Point&> k = [reentering](T, const Point& s) { reentering(s); };
            sleepCont(substituteCont(*c2, std::move(k)), a, q);
            return std::nullopt;
        })};
}

}  // namespace ContInvoke
}  // namespace Simulation::Zelmora
