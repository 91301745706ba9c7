#pragma once
// What the resources of the transact layer keep waiting (frozen
// continuations of the processes in their lines) refers back to them through
// the rest of each process, so a run that ends with transacts still waiting
// would leave cycles behind.  Such objects are registered here, weakly, and
// told to drop what they keep waiting when the run lets go of its suspended
// processes, which it does first when it is destroyed.
#include <memory>

#include "simulation/Simulation.Zelmora/Point.h"

namespace Simulation::Zelmora::Blocks::Detail {

class IRunReleasable {
public:
    // Drops every waiting continuation; the run is going.
    virtual void ReleaseWithRun() noexcept = 0;

protected:
    ~IRunReleasable() = default;
};

// Registers the object with the run of the point.  Registering one object
// more than once is harmless but costs a slot each time.
void ReleaseWithRun(const Point& p, std::weak_ptr<IRunReleasable> object);

}  // namespace Simulation::Zelmora::Blocks::Detail
