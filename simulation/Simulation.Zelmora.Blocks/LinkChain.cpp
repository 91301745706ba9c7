/*
 * Compiles the link chain code that the header keeps out of its users: the counters, which do not
 * depend on the value type, and the chain and its operations for AttributeMap and Unit.
 */
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"

#include <string>

namespace Simulation::Zelmora::Blocks {

namespace Detail {

// A count of 0 is recorded at the creation time, so the statistics also cover the time before the
// first link.
LinkChainCounters::LinkChainCounters(double time, const Run& run)
    : queueCountStats_(IntTimingStats::Empty().Add(time, 0)),
      queueCountSource_(SignalSource<std::int32_t>::Create()(run)),
      waitTimeSource_(SignalSource<Unit>::Create()(run)) {}

std::string LinkChainCounters::ToString() const {
    using Corvanta::Base::FormatDouble;
    using Corvanta::Base::FormatInt;
    return "{ QueueCount = " + FormatInt(queueCount_) +
           "; QueueCountStats = " + queueCountStats_.ToString() +
           "; TotalWaitTime = " + FormatDouble(totalWaitTime_) +
           "; WaitTime = " + waitTime_.ToString() + "; DelayChain = <storage> }";
}

// d is the change, not the new count.
void LinkChainCounters::UpdateQueueCount(std::int32_t d, const Point& p) {
    UpdateTimedCount(queueCount_, queueCountStats_, queueCountSource_, d, p);
}
void LinkChainCounters::UpdateWaitTime(double x, const Point& p) {
    AddTime(totalWaitTime_, waitTime_, waitTimeSource_, x, p);
}

template struct LinkChainAccess<AttributeMap>;
template struct LinkChainAccess<Unit>;

}  // namespace Detail

template class LinkChain<AttributeMap>;
template class LinkChain<Unit>;

}  // namespace Simulation::Zelmora::Blocks
