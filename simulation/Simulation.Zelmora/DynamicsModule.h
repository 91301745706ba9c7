#pragma once
// Operations over dynamics (values at a time point), and the ways from a
// point computation to a run computation.
#include <cstdint>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

namespace Detail {
// The phase-0 point of p's iteration, keeping p's run and priority.
Point IterationStartPoint(const Point& p);
}  // namespace Detail

namespace DynamicsModule {

// f of m at the point.
template <class F, class T>
auto Map(F f, Dynamics<T> m) {
    return Detail::Map(std::move(f), std::move(m));
}

// mf at the point, then m; the function applied to the value.
template <class G, class T>
auto Ap(Dynamics<G> mf, Dynamics<T> m) {
    return Detail::Ap(std::move(mf), std::move(m));
}

// m1 at the point, then m2; f of both.
template <class F, class T1, class T2>
auto Lift2(F f, Dynamics<T1> m1, Dynamics<T2> m2) {
    return Detail::Lift2(std::move(f), std::move(m1), std::move(m2));
}

// The results of every dynamics at the same point, in array order.
template <class T>
Dynamics<std::vector<T>> OfArray(std::vector<Dynamics<T>> ms) {
    return Detail::OfArray(std::move(ms));
}

// Shared accessors of the point.
const Dynamics<double>& Time();
const Dynamics<std::int32_t>& IntegIteration();
const Dynamics<std::int32_t>& IntegPhase();

// m at the run's start point.
template <class T>
Zelmora::Simulation<T> RunInStartTime(Dynamics<T> m) {
    return Zelmora::Simulation<T>(
        [m = std::move(m)](const Run& r) -> T { return m(RunModule::integStartPoint(r)); });
}

// m at the run's stop point: at the stop time itself, even when the last
// integration time lies beyond it.
template <class T>
Zelmora::Simulation<T> RunInStopTime(Dynamics<T> m) {
    return Zelmora::Simulation<T>(
        [m = std::move(m)](const Run& r) -> T { return m(RunModule::integStopPoint(r)); });
}

// m at phase 0 of the point's iteration: intermediate integration phases and
// event points see the value at the start of their iteration.
template <class T>
Dynamics<T> Discrete(Dynamics<T> m) {
    return Dynamics<T>([m = std::move(m)](const Point& p) -> T {
        if (p.Phase == 0) return m(p);
        return m(Detail::IterationStartPoint(p));
    });
}

// m itself at integration points; at an event point, m at phase 0 of its
// iteration (the earlier grid value, not an interpolation between two).
template <class T>
Dynamics<T> Interpolate(Dynamics<T> m) {
    return Dynamics<T>([m = std::move(m)](const Point& p) -> T {
        if (p.Phase >= 0) return m(p);
        return m(Detail::IterationStartPoint(p));
    });
}

}  // namespace DynamicsModule
}  // namespace Simulation::Zelmora
