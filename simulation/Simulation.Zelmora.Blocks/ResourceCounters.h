#pragma once
// The update steps shared by the counters of the resources (facilities,
// storages, queues, link chains), and the reading of one of their figures
// as a computation.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "basis/base/Convert.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks::Detail {

// Adds d to a count kept with its time-weighted statistics.  The statistics
// take the new value first, so a failing sample changes nothing; then both
// are stored.  The new value.
inline std::int32_t UpdateTimedCount(std::int32_t& count, IntTimingStats& stats, std::int32_t d,
                                     double time) {
    const std::int32_t v = Corvanta::Base::WrapAdd(count, d);
    IntTimingStats next = stats.Add(time, v);
    count = v;
    stats = std::move(next);
    return v;
}

// The same, then the new value is signalled.
inline void UpdateTimedCount(std::int32_t& count, IntTimingStats& stats,
                             const SignalSource<std::int32_t>& source, std::int32_t d,
                             const Point& p) {
    source.Trigger(UpdateTimedCount(count, stats, d, p.Time), p);
}

// Adds d to a count without statistics and signals the new value.
inline void UpdateCount(std::int32_t& count, const SignalSource<std::int32_t>& source,
                        std::int32_t d, const Point& p) {
    count = Corvanta::Base::WrapAdd(count, d);
    source.Trigger(count, p);
}

// Adds a time to its total and to its statistics, then signals the change.
inline void AddTime(double& total, DoubleSamplingStats& stats, const SignalSource<Unit>& source,
                    double x, const Point& p) {
    total += x;
    stats = stats.Add(x);
    source.Trigger(Unit{}, p);
}

// The figure that get reads from the resource when the computation runs.
template <class Resource, class F>
auto Read(std::shared_ptr<Resource> resource, F get) {
    using R = std::decay_t<std::invoke_result_t<F&, const Resource&>>;
    return Eventive<R>(
        [resource = std::move(resource), get](const Point&) { return R(get(*resource)); });
}

}  // namespace Simulation::Zelmora::Blocks::Detail
