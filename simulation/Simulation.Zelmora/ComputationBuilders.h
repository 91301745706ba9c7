#pragma once
// The builders through which composite computations are written: Return,
// ReturnFrom, Bind, Delay and Zero, one builder type per kind with one shared
// instance each.  Building allocates one small function object; invoking the
// result allocates nothing beyond what the user's functions do.
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

// What a kind is invoked with: a run or a point.
template <ComputationKind K>
using ComputationArg =
    std::conditional_t<K == ComputationKind::Parameter || K == ComputationKind::Simulation, Run,
                       Point>;

template <ComputationKind K, class T>
using ComputationOf = Computation<T, ComputationArg<K>, K>;

template <ComputationKind K>
class ComputationBuilder {
public:
    using Arg = ComputationArg<K>;
    template <class T>
    using Of = ComputationOf<K, T>;

    template <class T>
    Of<std::decay_t<T>> Return(T&& value) const {
        return Of<std::decay_t<T>>::From(std::forward<T>(value));
    }

    // The computation itself (a copy of the handle, so no reference to a
    // temporary can outlive it).
    template <class T>
    Of<T> ReturnFrom(Of<T> m) const noexcept {
        return m;
    }

    // At x: m at x, then the computation that k makes of its result, at x.
    template <class T, class F>
    auto Bind(Of<T> m, F k) const {
        using R = std::invoke_result_t<const F&, T&&>;
        static_assert(std::is_same_v<R, Of<typename R::ValueType>>,
                      "Bind needs a function that returns a computation of the same kind");
        return R([m = std::move(m), k = std::move(k)](const Arg& x) {
            auto a = m(x);
            return k(std::move(a))(x);
        });
    }

    // At x: calls f anew and invokes what it returns at x.
    template <class F>
    auto Delay(F f) const {
        using R = std::invoke_result_t<const F&>;
        static_assert(std::is_same_v<R, Of<typename R::ValueType>>,
                      "Delay needs a function that returns a computation of the same kind");
        return R([f = std::move(f)](const Arg& x) { return f()(x); });
    }

    // The one computation of this kind that does nothing, shared by all.
    const Of<Unit>& Zero() const {
        static const Of<Unit> zero([](const Arg&) { return Unit{}; });
        return zero;
    }
};

using ParameterBuilder = ComputationBuilder<ComputationKind::Parameter>;
using SimulationBuilder = ComputationBuilder<ComputationKind::Simulation>;
using DynamicsBuilder = ComputationBuilder<ComputationKind::Dynamics>;
using EventiveBuilder = ComputationBuilder<ComputationKind::Eventive>;

namespace ParameterWorkflow {
inline constexpr ParameterBuilder parameter{};
}
namespace SimulationWorkflow {
inline constexpr SimulationBuilder simulation{};
}
namespace DynamicsWorkflow {
inline constexpr DynamicsBuilder dynamics{};
}
namespace EventiveWorkflow {
inline constexpr EventiveBuilder eventive{};
}

}  // namespace Simulation::Zelmora
