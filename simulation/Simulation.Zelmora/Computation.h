#pragma once
// The four computation kinds.  A computation is a value holding one shared
// immutable function; invoking it is one virtual call and allocates nothing.
// The functions live in recycled small blocks: processes make computations
// at every step (a frozen continuation's, an arrival's).
// The kinds differ by what they are invoked with (a run or a point) and by
// intent, and are distinct types so that overloads can tell them apart.
//
// Inside namespace Simulation::Zelmora the alias Simulation<T> hides the
// outer namespace name: qualify with Zelmora:: or ::Simulation:: there.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "simulation/Simulation.Zelmora/Point.h"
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

template <class T, class Arg>
class ComputationFn {
public:
    virtual ~ComputationFn() = default;
    virtual T Invoke(const Arg& x) const = 0;
    // Whether the function is known to be pure: invoking it again at the
    // same argument gives the same value and has no effect at all (it reads
    // only constants, the argument and stored memo values).  False unless a
    // function says so; an integration step may then reuse its values.
    virtual bool IsPure() const noexcept { return false; }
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

    T operator()(const Arg& x) const { return fn_->Invoke(x); }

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
