/*
 * Combines computations into new ones without running them: each function moves its operands into
 * a closure, and they run only when the result is invoked. The same x, a run or a point, is handed
 * to every operand. No result is kept here, so invoking a combined computation twice invokes its
 * operands twice.
 */
#pragma once
// The operations that the four computation modules share, written once over
// any kind.  Operands are invoked left to right, each in its own statement,
// because they may draw random numbers or fill memo tables.
#include <list>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::Detail {

template <class F, class T, class Arg, ComputationKind K>
auto Map(F f, Computation<T, Arg, K> m) {
    using U = std::invoke_result_t<const F&, T&&>;
    // The lambda is not mutable, so f is const inside it and must be callable as const, which is
    // why U is deduced from const F&.
    return Computation<U, Arg, K>([f = std::move(f), m = std::move(m)](const Arg& x) -> U {
        auto a = m(x);
        return f(std::move(a));
    });
}

template <class G, class T, class Arg, ComputationKind K>
auto Ap(Computation<G, Arg, K> mf, Computation<T, Arg, K> m) {
    using U = std::invoke_result_t<const G&, T&&>;
    return Computation<U, Arg, K>([mf = std::move(mf), m = std::move(m)](const Arg& x) -> U {
        // The function is computed before its argument, so mf takes the first draw from a shared
        // generator.
        auto g = mf(x);
        auto a = m(x);
        return g(std::move(a));
    });
}

template <class F, class T1, class T2, class Arg, ComputationKind K>
auto Lift2(F f, Computation<T1, Arg, K> m1, Computation<T2, Arg, K> m2) {
    using U = std::invoke_result_t<const F&, T1&&, T2&&>;
    return Computation<U, Arg, K>(
        [f = std::move(f), m1 = std::move(m1), m2 = std::move(m2)](const Arg& x) -> U {
            // Writing f(m1(x), m2(x)) instead would leave the order of the two calls unspecified.
            auto a = m1(x);
            auto b = m2(x);
            return f(std::move(a), std::move(b));
        });
}

template <class T, class Arg, ComputationKind K>
Computation<std::vector<T>, Arg, K> OfArray(std::vector<Computation<T, Arg, K>> ms) {
    return Computation<std::vector<T>, Arg, K>([ms = std::move(ms)](const Arg& x) {
        std::vector<T> results;
        results.reserve(ms.size());
        // Three computations give {m0(x), m1(x), m2(x)}; an empty vector gives an empty result.
        for (const auto& m : ms) results.push_back(m(x));
        return results;
    });
}

template <class T, class Arg, ComputationKind K>
Computation<std::list<T>, Arg, K> OfList(std::list<Computation<T, Arg, K>> ms) {
    return Computation<std::list<T>, Arg, K>([ms = std::move(ms)](const Arg& x) {
        std::list<T> results;
        for (const auto& m : ms) results.push_back(m(x));
        return results;
    });
}

}  // namespace Simulation::Zelmora::Detail
