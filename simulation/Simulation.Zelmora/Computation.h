#pragma once
// The four computation kinds.  A computation is a value holding one shared
// immutable function; invoking it is one virtual call and allocates nothing.
// The functions live in recycled small blocks: processes make computations
// at every step (a frozen continuation's, an arrival's).
//
// A point computation of numbers that keeps a table of stored values per
// integration point (a dynamics memo, an integral) shows that table to its
// callers, so that reading a stored value costs no call at all: a stock's
// value is read many times per step, by every derivative that refers to it.
// The kinds differ by what they are invoked with (a run or a point) and by
// intent, and are distinct types so that overloads can tell them apart.
//
// Inside namespace Simulation::Zelmora the alias Simulation<T> hides the
// outer namespace name: qualify with Zelmora:: or ::Simulation:: there.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SmallBlocks.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

class Run;

enum class ComputationKind : std::int32_t { Parameter = 0, Simulation = 1, Dynamics = 2, Eventive = 3 };

// The lifts between kinds go only towards more context: a parameter into a
// simulation, a run computation into a point computation, a dynamics into an
// eventive.  The other directions need an explicit point or synchronisation.
constexpr bool CanLift(ComputationKind from, ComputationKind to) noexcept {
    using enum ComputationKind;
    switch (from) {
        case Parameter:
            return to == Simulation || to == Dynamics || to == Eventive;
        case Simulation:
            return to == Dynamics || to == Eventive;
        case Dynamics:
            return to == Eventive;
        case Eventive:
            return false;
    }
    return false;
}

namespace Detail {

template <class T>
struct MemoSlot {
    T value;
};

// The stored values of a memo table as its readers see them: the slots
// [0, filled) of one run, (iteration, phase) at iteration x phaseCount +
// phase.  The run identifier and the phase count are set once, when the
// table is bound to its run, and may be read by any thread; the rest is
// written and read only by that run's own thread, since a reader of another
// run stops at the identifier.  A phase count of 0 means that nothing is
// stored (yet).  The slots of a table lie `stride` apart: 1 for a memo's own
// table, the number of stocks for a stock of a table of several stocks
// stored point by point.
template <class T>
struct MemoHitTable {
    std::atomic<std::int32_t> phaseCount{0};
    std::atomic<std::uint64_t> runId{0};
    std::size_t filled = 0;
    const MemoSlot<T>* slots = nullptr;
    std::size_t stride = 1;

    // Binds the table to its run once its slots are in place.
    void Bind(std::uint64_t run, std::int32_t phases, const MemoSlot<T>* values,
              std::size_t apart = 1) noexcept {
        slots = values;
        stride = apart;
        runId.store(run, std::memory_order_relaxed);
        phaseCount.store(phases, std::memory_order_release);
    }
    // Shows nothing until bound again.
    void Unbind() noexcept { phaseCount.store(0, std::memory_order_release); }

    // The stored value of (k, h) in p's run, if there is one.  The run is
    // looked at only in a table that has been bound to one.
    [[gnu::always_inline]] const T* StoredAt(const Point& p, std::int32_t k, std::int32_t h) const noexcept {
        const std::int32_t phases = phaseCount.load(std::memory_order_acquire);
        if (std::uint32_t(h) < std::uint32_t(phases) && runId.load(std::memory_order_relaxed) == p.Run->UniqueId)
            [[likely]] {
            // A negative iteration gives an index past every table.
            const auto i = std::size_t(std::int64_t(k) * phases + h);
            if (i < filled) [[likely]] {
                const T* v = &slots[i * stride].value;
                // A filled slot has storage: its callers need not test for it.
                if (!v) __builtin_unreachable();
                return v;
            }
        }
        return nullptr;
    }
};

// Only tables of numbers are shown: their values are copied out as cheaply
// as they are returned, and other types keep their code small.
template <class T, class Arg>
inline constexpr bool ShowsMemoHits = std::is_arithmetic_v<T> && std::is_same_v<Arg, Point>;

template <class T>
class DynamicsMemoCore;

template <class T, class Arg, bool = ShowsMemoHits<T, Arg>>
class MemoHitsBase {};

// Kept inside the function object itself, so that a reader finds a stored
// value with no load more than the function's own fields.
template <class T, class Arg>
class MemoHitsBase<T, Arg, true> {
public:
    // The stored value at integration point p, if there is one.  An event
    // point (phase -1), every point not stored yet and every function that
    // is no memo go to the function.
    [[gnu::always_inline]] const T* StoredAt(const Point& p) const noexcept {
        return hits_.StoredAt(p, p.Iteration, p.Phase);
    }

protected:
    // For a function that keeps its stored values elsewhere than in a memo.
    MemoHitTable<T>& HitTable() const noexcept { return hits_; }

private:
    // Filled by the memo that this function is.
    friend class DynamicsMemoCore<T>;
    mutable MemoHitTable<T> hits_;
};

}  // namespace Detail

template <class T, class Arg>
class ComputationFn : public Detail::MemoHitsBase<T, Arg> {
public:
    virtual ~ComputationFn() = default;
    virtual T Invoke(const Arg& x) const = 0;
    // Whether the function is known to be pure: invoking it again at the
    // same argument gives the same value and has no effect at all (it reads
    // only constants, the argument and stored memo values).  False unless a
    // function says so; an integration step may then reuse its values.
    virtual bool IsPure() const noexcept { return false; }
    // The function that invoking this one comes down to: another one when
    // this only forwards to it and that one lives at least as long as every
    // holder of this one (an integral's handle on itself), else this one.
    virtual const ComputationFn* Target() const noexcept { return this; }
};

namespace Detail {
template <class T, class Arg, class F>
class ComputationFnOf final : public ComputationFn<T, Arg> {
public:
    explicit ComputationFnOf(F f) : f_(std::move(f)) {}
    T Invoke(const Arg& x) const override { return f_(x); }

private:
    // Called as const: a computation is shared by every run of a series, on
    // several threads at once, so a callable that changes its own state
    // would race.  State that is safe to share (a memo table behind its own
    // lock) is declared mutable where it lives.
    const F f_;
};

// The function of a constant: a type of its own, so that operations built
// over a constant can recognise it and fold it in.
template <class T, class Arg>
class ConstantFn final : public ComputationFn<T, Arg> {
public:
    explicit ConstantFn(T v) : v_(std::move(v)) {}
    T Invoke(const Arg&) const override { return v_; }
    bool IsPure() const noexcept override { return true; }
    const T& Value() const noexcept { return v_; }

private:
    const T v_;
};
}  // namespace Detail

template <class T, class Arg, ComputationKind K>
class Computation {
public:
    using ValueType = T;
    using ArgType = Arg;
    using Fn = ComputationFn<T, Arg>;
    static constexpr ComputationKind Kind = K;

    // An empty computation; invoking it is a usage error.
    Computation() = default;

    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Computation> &&
                                       std::is_invocable_r_v<T, const std::decay_t<F>&, const Arg&>>>
    explicit Computation(F&& f)
        : fn_(Detail::MakeSharedSmall<const Detail::ComputationFnOf<T, Arg, std::decay_t<F>>>(std::forward<F>(f))) {}

    explicit Computation(std::shared_ptr<const Fn> fn) : fn_(std::move(fn)) {}

    // The constant at every run or point.
    static Computation From(T value) {
        return Computation(Detail::MakeSharedSmall<const Detail::ConstantFn<T, Arg>>(std::move(value)));
    }

    // The constant's value when this is a constant made by From, else null.
    const T* ConstantValue() const noexcept {
        if (!fn_ || typeid(*fn_) != typeid(Detail::ConstantFn<T, Arg>)) return nullptr;
        return &static_cast<const Detail::ConstantFn<T, Arg>&>(*fn_).Value();
    }

    // A computation of a kind invoked with less context.  Between kinds of
    // the same argument the function itself is shared, so the lift costs
    // nothing; a run computation lifted to a point runs at the point's run.
    template <class Arg2, ComputationKind K2, std::enable_if_t<CanLift(K2, K), int> = 0>
    static Computation From(const Computation<T, Arg2, K2>& c) {
        if constexpr (std::is_same_v<Arg, Arg2>) {
            return Computation(c.Invoke());
        } else {
            return Computation([c](const Arg& p) -> T { return c(*p.Run); });
        }
    }

    T operator()(const Arg& x) const { return InvokeFn(*fn_, x); }

    // f at x, reading a stored value directly where f shows one.
    [[gnu::always_inline]] static T InvokeFn(const Fn& f, const Arg& x) {
        if constexpr (Detail::ShowsMemoHits<T, Arg>) {
            if (const T* v = f.StoredAt(x)) return *v;
        }
        return f.Invoke(x);
    }

    // The function itself.
    const std::shared_ptr<const Fn>& Invoke() const noexcept { return fn_; }
    explicit operator bool() const noexcept { return fn_ != nullptr; }

    // Computations compare by the identity of their function.
    friend bool operator==(const Computation& a, const Computation& b) noexcept { return a.fn_ == b.fn_; }

private:
    std::shared_ptr<const Fn> fn_;
};

template <class T>
using Parameter = Computation<T, Run, ComputationKind::Parameter>;
template <class T>
using Simulation = Computation<T, Run, ComputationKind::Simulation>;
template <class T>
using Dynamics = Computation<T, Point, ComputationKind::Dynamics>;
template <class T>
using Eventive = Computation<T, Point, ComputationKind::Eventive>;

template <class C>
struct IsComputation : std::false_type {};
template <class T, class Arg, ComputationKind K>
struct IsComputation<Computation<T, Arg, K>> : std::true_type {};

}  // namespace Simulation::Zelmora
