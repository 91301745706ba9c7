#pragma once
// The resources of the transact layer register with their run what they keep
// waiting, so that the run drops it when it goes (see IRunReleasable).
#include <memory>

#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora::Blocks::Detail {

using IRunReleasable = Zelmora::IRunReleasable;

// Registers the object with the run of the point.
inline void ReleaseWithRun(const Point& p, std::weak_ptr<IRunReleasable> object) {
    p.Run->ReleaseWithRun(std::move(object));
}

}  // namespace Simulation::Zelmora::Blocks::Detail
