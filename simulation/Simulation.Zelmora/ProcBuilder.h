#pragma once
// The builder through which processes are composed: sequencing with value
// passing, delayed construction, loops over conditions and sequences, scoped
// use of a disposable resource.  Every composed step checks its process's
// cancellation first, runs the user's code in a guard whose exceptions go to
// the error continuation, then invokes the next process.  A pass of a loop
// whose body does not suspend goes on in the same call chain, which the
// trampoline keeps shallow.
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

template <class P>
struct IsProc : std::false_type {};
template <class T>
struct IsProc<Proc<T>> : std::true_type {};

namespace ProcBuilderImpl {

// The one process that ends with unit at once (after the check).
const Proc<Unit>& zeroP();

}  // namespace ProcBuilderImpl

namespace Detail {

template <class T>
Proc<T> ReturnP(T a) {
    return Proc<T>([a = std::move(a)](const ProcIdPtr&, const ContParams<T>& c, const Point& p) {
        if (CancelledAtStep(c, p)) return;
        c.Cont(a, p);
    });
}

template <class T, class K>
struct BindState {
    Proc<T> m;
    K k;
};

template <class T, class K>
struct BindValueState {
    Proc<T> m;  // keeps value alive
    const ProcValueFn<T>* value;
    K k;
};

template <class T, class K>
auto BindP(Proc<T> m, K k) {
    using R = std::invoke_result_t<const K&, T&&>;
    static_assert(IsProc<R>::value, "Bind needs a function that returns a process");
    using U = typename R::ValueType;
    if (const auto* value = dynamic_cast<const ProcValueFn<T>*>(m.Invoke().get())) {
        // m only computes a value: the same steps in the same order (the check,
        // the value, k of it, the process k made), with no continuation built
        // for m.  m's own check would find what this one found.
        auto s = Detail::MakeSharedSmall<const BindValueState<T, K>>(
            BindValueState<T, K>{std::move(m), value, std::move(k)});
        return Proc<U>([s](const ProcIdPtr& pid, const ContParams<U>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            std::optional<T> a;
            if (!GuardedInto(c, p, a, [&]() -> T { return s->value->Value(p); })) return;
            std::optional<R> r;
            if (GuardedInto(c, p, r, [&] { return s->k(std::move(*a)); })) (*r)(pid, c, p);
        });
    }
    auto s =
        Detail::MakeSharedSmall<const BindState<T, K>>(BindState<T, K>{std::move(m), std::move(k)});
    return Proc<U>([s](const ProcIdPtr& pid, const ContParams<U>& c, const Point& p) {
        if (CancelledAtStep(c, p)) return;
        Callback<T, const Point&> next = [s, pid, c](T a, const Point& q) {
            auto r = Guarded(c, q, [&] { return s->k(std::move(a)); });
            if (r) (*r)(pid, c, q);
        };
        s->m(pid, ContInvoke::substituteCont(c, std::move(next)), p);
    });
}

template <class F>
auto DelayP(F f) {
    using R = std::invoke_result_t<const F&>;
    static_assert(IsProc<R>::value, "Delay needs a function that returns a process");
    using U = typename R::ValueType;
    return Proc<U>(
        [f = std::move(f)](const ProcIdPtr& pid, const ContParams<U>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            auto r = Guarded(c, p, [&] { return f(); });
            if (r) (*r)(pid, c, p);
        });
}

template <class Cond>
struct WhileState {
    Cond cond;
    Proc<Unit> body;
};

template <class Cond>
Proc<Unit> WhileFrom(const std::shared_ptr<const WhileState<Cond>>& s);

// One pass of the loop after its condition held: the body, going on with
// the loop's own continuation (in pass, with the loop's other
// continuations), which every pass hands on again.  A pass is always
// invoked through the trampoline, so the body is invoked directly: the
// pass already counts for the depth.
template <class Cond>
void WhilePass(const std::shared_ptr<const WhileState<Cond>>& s, const ProcIdPtr& pid,
               const ContParams<Unit>& c, const ContParams<Unit>& pass, const Point& p) {
    if (CancelledAtStep(c, p)) return;
    s->body.Invoke()->Invoke(pid, pass, p);
}

// The loop after its condition held: one pass of the body, then the
// condition evaluated again in the guard of the pass's end, and the next
// pass invoked like a process (through the trampoline).
template <class Cond>
Proc<Unit> WhileLoop(std::shared_ptr<const WhileState<Cond>> s) {
    return Proc<Unit>(
        [s = std::move(s)](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            using Next = Callback<Unit, const Point&>;
            Next next = Next::WithSelf([s, pid, c](const Next& self, Unit, const Point& q) {
                // The continuations of the next pass; they also keep this
                // function, whose caller's handle may go while the pass runs.
                const ContParams<Unit> pass{self, c.Aux};
                auto holds = Guarded(c, q, [&]() -> bool { return s->cond(); });
                if (!holds) return;
                if (!*holds) {
                    ProcBuilderImpl::zeroP()(pid, c, q);
                    return;
                }
                Trampoline::Tail([&] { WhilePass(s, pid, c, pass, q); },
                                 [&] {
                                     return [s = s, pid = pid, c = c, pass, q] {
                                         WhilePass(s, pid, c, pass, q);
                                     };
                                 });
            });
            s->body(pid, ContParams<Unit>{std::move(next), c.Aux}, p);
        });
}

template <class Cond>
Proc<Unit> WhileFrom(const std::shared_ptr<const WhileState<Cond>>& s) {
    const bool holds = s->cond();
    if (!holds) return ProcBuilderImpl::zeroP();
    return WhileLoop(s);
}

// Continuations that first run dispose (a function that may throw): a
// disposal error replaces the result, except after cancellation.
template <class T, class D>
ContParams<T> DisposingCont(const ContParams<T>& c, D dispose) {
    auto d = Detail::MakeSharedSmall<const D>(std::move(dispose));
    Callback<T, const Point&> cont = [c, d](T a, const Point& p) {
        std::exception_ptr error;
        try {
            (*d)();
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            c.Aux->ECont(std::move(error), p);
        else
            c.Cont(std::move(a), p);
    };
    ErrorCont econt = [c, d](std::exception_ptr e, const Point& p) {
        std::exception_ptr error;
        try {
            (*d)();
        } catch (...) {
            error = std::current_exception();
        }
        c.Aux->ECont(error ? std::move(error) : std::move(e), p);
    };
    CancelCont ccont = [c, d](const Point& p) {
        try {
            (*d)();
        } catch (...) {
        }
        c.Aux->CCont(p);
    };
    return ContParams<T>{std::move(cont),
                         ContParamsAuxPtr::Make(
                             ContParamsAux{std::move(econt), std::move(ccont), c.Aux->Id})};
}

template <class Res, class F>
auto UsingP(Res resource, F body) {
    using R = std::invoke_result_t<const F&, const Res&>;
    static_assert(IsProc<R>::value, "Using needs a body that returns a process");
    using U = typename R::ValueType;
    return Proc<U>([resource = std::move(resource), body = std::move(body)](
                       const ProcIdPtr& pid, const ContParams<U>& c, const Point& p) {
        if (CancelledAtStep(c, p)) return;
        ContParams<U> c2 = DisposingCont(c, [resource] { resource.Dispose(); });
        if (CancelledAtStep(c2, p)) return;
        auto r = Guarded(c2, p, [&] { return body(resource); });
        if (r) (*r)(pid, c2, p);
    });
}

// The position in one pass over a sequence: made anew for every invocation
// of a loop, so a process that loops can be invoked again and again.
template <class R>
class Enumerator {
    static constexpr bool ConstIterable = std::ranges::input_range<const R>;
    using Source = std::conditional_t<ConstIterable, std::shared_ptr<const R>, R>;
    using Range = std::conditional_t<ConstIterable, const R, R>;
    using It = std::ranges::iterator_t<Range>;
    using Sentinel = std::ranges::sentinel_t<Range>;

public:
    explicit Enumerator(const std::shared_ptr<const R>& xs) : source_(MakeSource(xs)) {}

    bool MoveNext() {
        if (!started_) {
            started_ = true;
            it_.emplace(std::ranges::begin(Get()));
            end_.emplace(std::ranges::end(Get()));
        } else if (*it_ != *end_) {
            ++*it_;
        }
        return *it_ != *end_;
    }
    decltype(auto) Current() const { return **it_; }
    void Dispose() noexcept {
        it_.reset();
        end_.reset();
    }

private:
    static Source MakeSource(const std::shared_ptr<const R>& xs) {
        if constexpr (ConstIterable)
            return xs;
        else
            return R(*xs);
    }
    Range& Get() {
        if constexpr (ConstIterable)
            return *source_;
        else
            return source_;
    }

    Source source_;
    bool started_ = false;
    std::optional<It> it_;
    std::optional<Sentinel> end_;
};

template <class R, class F>
struct ForState {
    R xs;
    F f;
};

template <class R, class F>
Proc<Unit> ForP(R xs, F f) {
    using Elem = std::ranges::range_reference_t<
        std::conditional_t<std::ranges::input_range<const R>, const R, R>>;
    using P = std::invoke_result_t<const F&, Elem>;
    static_assert(std::is_same_v<P, Proc<Unit>>, "For needs a body that returns a process of unit");
    auto items = Detail::MakeSharedSmall<const R>(std::move(xs));
    auto f2 = Detail::MakeSharedSmall<const F>(std::move(f));
    return Proc<Unit>([items, f2](const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        if (CancelledAtStep(c, p)) return;
        auto e = Detail::MakeSharedSmall<Enumerator<R>>(items);
        // Disposing the enumerator ends the pass over the sequence.
        ContParams<Unit> c2 = DisposingCont(c, [e] { e->Dispose(); });
        Proc<Unit> step([e, f2](const ProcIdPtr& pid2, const ContParams<Unit>& c3, const Point& q) {
            if (CancelledAtStep(c3, q)) return;
            auto r = Guarded(c3, q, [&] { return (*f2)(e->Current()); });
            if (r) (*r)(pid2, c3, q);
        });
        auto s = Detail::MakeSharedSmall<const WhileState<std::function<bool()>>>(
            WhileState<std::function<bool()>>{[e] { return e->MoveNext(); }, std::move(step)});
        auto loop = Guarded(c2, p, [&] { return WhileFrom(s); });
        if (loop) (*loop)(pid, c2, p);
    });
}

// Runs fin when m ends in any way, like a resource of Using.
struct Finalizer {
    std::shared_ptr<const std::function<void()>> fin;
    void Dispose() const { (*fin)(); }
};

template <class T, class H>
Proc<T> TryWithP(Proc<T> m, H handler) {
    auto h = Detail::MakeSharedSmall<const H>(std::move(handler));
    return Proc<T>(
        [m = std::move(m), h](const ProcIdPtr& pid, const ContParams<T>& c, const Point& p) {
            if (CancelledAtStep(c, p)) return;
            ErrorCont econt = [h, pid, c](std::exception_ptr e, const Point& q) {
                auto r = Guarded(c, q, [&] { return (*h)(std::move(e)); });
                if (r) (*r)(pid, c, q);
            };
            ContParams<T> c2{c.Cont, ContParamsAuxPtr::Make(
                                         ContParamsAux{std::move(econt), c.Aux->CCont, c.Aux->Id})};
            m(pid, c2, p);
        });
}

}  // namespace Detail

namespace ProcBuilderImpl {

// The loop: its condition is evaluated now, when the loop is built, and
// again before every further pass.
template <class Cond>
Proc<Unit> whileP(Cond cond, Proc<Unit> body) {
    auto s = Detail::MakeSharedSmall<const Detail::WhileState<Cond>>(
        Detail::WhileState<Cond>{std::move(cond), std::move(body)});
    return Detail::WhileFrom(s);
}

// f of each element of xs in turn; the sequence is opened anew by every
// invocation of the loop.
template <class R, class F>
Proc<Unit> forP(R xs, F f) {
    return Detail::ForP(std::move(xs), std::move(f));
}

}  // namespace ProcBuilderImpl

class ProcBuilder {
public:
    template <class T>
    Proc<std::decay_t<T>> Return(T&& a) const {
        return Detail::ReturnP<std::decay_t<T>>(std::forward<T>(a));
    }
    template <class T>
    Proc<T> ReturnFrom(Proc<T> m) const noexcept {
        return m;
    }
    template <class T, class K>
    auto Bind(Proc<T> m, K k) const {
        return Detail::BindP(std::move(m), std::move(k));
    }
    template <class F>
    auto Delay(F f) const {
        return Detail::DelayP(std::move(f));
    }
    const Proc<Unit>& Zero() const { return ProcBuilderImpl::zeroP(); }
    template <class Cond>
    Proc<Unit> While(Cond cond, Proc<Unit> body) const {
        return ProcBuilderImpl::whileP(std::move(cond), std::move(body));
    }
    template <class R, class F>
    Proc<Unit> For(R xs, F f) const {
        return ProcBuilderImpl::forP(std::move(xs), std::move(f));
    }
    template <class Res, class F>
    auto Using(Res resource, F body) const {
        return Detail::UsingP(std::move(resource), std::move(body));
    }
    // m1, then m2.
    template <class T>
    Proc<T> Combine(Proc<Unit> m1, Proc<T> m2) const {
        return Bind(std::move(m1), [m2 = std::move(m2)](Unit) { return m2; });
    }
    // m; an error of m goes to handler(error) and the process it returns.
    template <class T, class H>
    Proc<T> TryWith(Proc<T> m, H handler) const {
        return Detail::TryWithP(std::move(m), std::move(handler));
    }
    // m; fin runs when m ends in any way (its error replaces the result).
    template <class T, class F>
    Proc<T> TryFinally(Proc<T> m, F fin) const {
        Detail::Finalizer r{Detail::MakeSharedSmall<const std::function<void()>>(std::move(fin))};
        return Detail::UsingP(std::move(r),
                              [m = std::move(m)](const Detail::Finalizer&) { return m; });
    }
};

namespace ProcWorkflow {
inline constexpr ProcBuilder proc{};
}

}  // namespace Simulation::Zelmora
