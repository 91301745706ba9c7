/*
 * Builds the phase-0 point that Discrete and Interpolate fall back to, and serves the point's
 * time, iteration and phase as shared computations made on first use.
 */
#include "simulation/Simulation.Zelmora/DynamicsModule.h"

#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

Point Detail::IterationStartPoint(const Point& p) {
    // The time is worked out anew because p.Time belongs to p's own phase or event.
    return Point{p.Run,      p.Specs,     SpecsModule::integTime(*p.Specs, p.Iteration, 0),
                 p.Priority, p.Iteration, 0};
}

namespace DynamicsModule {

const Dynamics<double>& Time() {
    struct TimeFn final : ComputationFn<double, Point> {
        double Invoke(const Point& p) const override { return p.Time; }
        bool IsPure() const noexcept override { return true; }
    };
    // ChainFn::OperandOf compares operands with this one instance to read p.Time without a call.
    static const Dynamics<double> m(std::make_shared<const TimeFn>());
    return m;
}

const Dynamics<std::int32_t>& IntegIteration() {
    static const Dynamics<std::int32_t> m([](const Point& p) { return p.Iteration; });
    return m;
}

const Dynamics<std::int32_t>& IntegPhase() {
    // Negative at event points, which is what Interpolate tests.
    static const Dynamics<std::int32_t> m([](const Point& p) { return p.Phase; });
    return m;
}

}  // namespace DynamicsModule
}  // namespace Simulation::Zelmora
