#pragma once
// System-dynamics integration: stocks as integrals of their derivatives on
// the integration grid of the run, by the run's method, and the smoothings
// and delays of order n built as chains of such integrals.
//
// An integral is memoised per iteration and phase (DynamicsModule::Memo) and
// bound to the run in which it is first used, so it is made inside the run
// that uses it.  The derivative is passed lazily, because it usually reads
// the stock itself and other stocks: it is created at its first use, and the
// integral keeps it from then on.
//
// Ownership: the integral owns its derivative.  A derivative that reads this
// integral (or a stock that reads this one back) must reach it without owning
// it, through whatever owns the model's stocks for the run (a table of the
// run's computations, a local of the run's simulation), for example
//     Dynamics<double> y;
//     y = SD::Integ([&y, k] { return SD::StockRef(y) * k; }, init);  // k a Dynamics<double>
// otherwise the stocks keep each other alive after the run.  The smoothings
// and delays refer to their own stages in this way already.  A stock read
// through a function of one's own, such as
//     const Dynamics<double> yRef([&y](const Point& p) { return y(p); });
// works as well, but the integration cannot see through that function: it
// must take it for one with effects of its own and evaluates every
// derivative that reads it at each of its method's points again.
#include <cstdint>
#include <functional>

#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::SD {

// A dynamics given lazily: called once, at its first use, never before.
using LazyDynamics = std::function<Dynamics<double>()>;

// The dynamics that `place` holds, read through the place without owning
// it: for a derivative that reads its own stock, a stock made after it, or
// one that reads it back.  The place must hold its computation before the
// first derivative that reads it is made, and keep that computation (and
// live) as long as the derivative does.  Reading through the handle is
// reading the computation itself, so a derivative made of such reads of
// integrals and memos, constants and the time is known to be free of effects
// and Runge-Kutta reuses its values at the stage points.
Dynamics<double> StockRef(const Dynamics<double>& place);

// The integral of the derivative from the initial value.
Dynamics<double> Integ(LazyDynamics derivative, Dynamics<double> init);

// The longest chain a smoothing or delay builds: a higher order is refused
// before anything is made (each stage is an integral with a memo table of
// its own in every run).
inline constexpr std::int32_t MaxChainOrder = 1'000'000;

// Exponential smoothing of order n (at least 1) of the input over the
// averaging time: n integrals, each starting at init.
Dynamics<double> SmoothNI(LazyDynamics input, LazyDynamics averagingTime, std::int32_t order,
                          Dynamics<double> init);

// Exponential delay of order n (at least 1) of the input by the delay time:
// n integrals, each starting in equilibrium with an inflow of init.
Dynamics<double> DelayNI(LazyDynamics input, Dynamics<double> delayTime, std::int32_t order,
                         Dynamics<double> init);

}  // namespace Simulation::Zelmora::SD
