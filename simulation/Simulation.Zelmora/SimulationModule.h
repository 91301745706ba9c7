#pragma once
// Operations over simulations (computations within a run) and the start of
// one run of a series.
#include <atomic>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

namespace Detail {
// A fresh run of a series: its event queue at the start time, then its
// unique identifier, then its generator, in this order.  A run given a
// cancellation flag ends as cancelled at its next event or integration step
// once the flag is set.
Run NewSeriesRun(std::int32_t runCount, std::int32_t runIndex, const Specs& specs,
                 const std::atomic<bool>* cancellation = nullptr);
}  // namespace Detail

namespace SimulationModule {

// f of m in the run.
template <class F, class T>
auto Map(F f, Simulation<T> m) {
    return Detail::Map(std::move(f), std::move(m));
}

// mf in the run, then m; the function applied to the value.
template <class G, class T>
auto Ap(Simulation<G> mf, Simulation<T> m) {
    return Detail::Ap(std::move(mf), std::move(m));
}

// m1 in the run, then m2; f of both.
template <class F, class T1, class T2>
auto Lift2(F f, Simulation<T1> m1, Simulation<T2> m2) {
    return Detail::Lift2(std::move(f), std::move(m1), std::move(m2));
}

// The results of every simulation, in array order.
template <class T>
Simulation<std::vector<T>> OfArray(std::vector<Simulation<T>> ms) {
    return Detail::OfArray(std::move(ms));
}

// The results of every simulation, in list order.
template <class T>
Simulation<std::list<T>> OfList(std::list<Simulation<T>> ms) {
    return Detail::OfList(std::move(ms));
}

// Creates run runIndex of a series of runCount runs and returns comp's
// result in it.  The run lives for this call: whatever comp leaves behind
// that refers to the run must not be used after it returns.  Nothing is
// checked; count and index are the caller's business.
template <class T>
T RunBySeriesIndex(std::int32_t runCount, std::int32_t runIndex, const Specs& specs,
                   const Simulation<T>& comp) {
    const Run run = Detail::NewSeriesRun(runCount, runIndex, specs);
    return comp(run);
}

// As above, in a run that ends by OperationCanceledException at its next
// event or integration step once `cancelled` is set (from any thread).
template <class T>
T RunBySeriesIndex(std::int32_t runCount, std::int32_t runIndex, const Specs& specs,
                   const Simulation<T>& comp, const std::atomic<bool>& cancelled) {
    const Run run = Detail::NewSeriesRun(runCount, runIndex, specs, &cancelled);
    return comp(run);
}

}  // namespace SimulationModule
}  // namespace Simulation::Zelmora
