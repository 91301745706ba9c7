/*
 * Gives a facility its counters, their text and their update steps, and compiles the facility
 * templates for the value types AttributeMap and Unit. An update step passes a counter, its signal
 * source and, where it has them, its statistics to a shared helper, so that they change together.
 * PreemptMapViaTransfer builds on the ordinary preemption: it sends the preempted transact into a
 * block, with the remaining hold time written into its attribute map.
 */
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"

#include <any>
#include <string>
#include <utility>

namespace Simulation::Zelmora::Blocks {

namespace Detail {

// The first samples must agree with the initial counters in the class: a new facility is free, so
// the count starts at 1 and the utilisation and queue counts at 0. Captures have no timing
// statistics, just a counter and a signal.
FacilityCounters::FacilityCounters(double time, const Run& run)
    : countStats_(IntTimingStats::Empty().Add(time, 1)),
      countSource_(SignalSource<std::int32_t>::Create()(run)),
      captureCountSource_(SignalSource<std::int32_t>::Create()(run)),
      utilisationCountStats_(IntTimingStats::Empty().Add(time, 0)),
      utilisationCountSource_(SignalSource<std::int32_t>::Create()(run)),
      queueCountStats_(IntTimingStats::Empty().Add(time, 0)),
      queueCountSource_(SignalSource<std::int32_t>::Create()(run)),
      waitTimeSource_(SignalSource<Unit>::Create()(run)),
      holdingTimeSource_(SignalSource<Unit>::Create()(run)) {}

std::string FacilityCounters::CountersText() const {
    using Corvanta::Base::FormatDouble;
    using Corvanta::Base::FormatInt;
    return "Count = " + FormatInt(count_) + "; CountStats = " + countStats_.ToString() +
           "; CaptureCount = " + FormatInt(captureCount_) +
           "; UtilisationCount = " + FormatInt(utilisationCount_) +
           "; UtilisationCountStats = " + utilisationCountStats_.ToString() +
           "; QueueCount = " + FormatInt(queueCount_) +
           "; QueueCountStats = " + queueCountStats_.ToString() +
           "; TotalWaitTime = " + FormatDouble(totalWaitTime_) +
           "; WaitTime = " + waitTime_.ToString() +
           "; TotalHoldingTime = " + FormatDouble(totalHoldingTime_) +
           "; HoldingTime = " + holdingTime_.ToString();
}

void FacilityCounters::UpdateCount(std::int32_t d, const Point& p) {
    UpdateTimedCount(count_, countStats_, countSource_, d, p);
}
void FacilityCounters::UpdateCaptureCount(std::int32_t d, const Point& p) {
    // The qualification is needed: inside the class the plain name UpdateCount finds the member
    // above, which takes other arguments.
    Detail::UpdateCount(captureCount_, captureCountSource_, d, p);
}
void FacilityCounters::UpdateUtilisationCount(std::int32_t d, const Point& p) {
    UpdateTimedCount(utilisationCount_, utilisationCountStats_, utilisationCountSource_, d, p);
}
void FacilityCounters::UpdateQueueCount(std::int32_t d, const Point& p) {
    UpdateTimedCount(queueCount_, queueCountStats_, queueCountSource_, d, p);
}
void FacilityCounters::UpdateWaitTime(double x, const Point& p) {
    AddTime(totalWaitTime_, waitTime_, waitTimeSource_, x, p);
}
void FacilityCounters::UpdateHoldingTime(double x, const Point& p) {
    AddTime(totalHoldingTime_, holdingTime_, holdingTimeSource_, x, p);
}

// These match the extern declarations in the header; a user of either form links against the code
// made here.
template struct FacilityAccess<AttributeMap>;
template struct FacilityAccess<Unit>;

}  // namespace Detail

template class Facility<AttributeMap>;
template class Facility<Unit>;

namespace FacilityExtraModule {

Proc<Unit> PreemptMapViaTransfer(Transact<AttributeMap> t, bool priorityMode, bool removeMode,
                                 Block<Transact<AttributeMap>, Unit> transfer,
                                 std::string attribute, FacilityPtr<AttributeMap> f) {
    FacilityPreemptMode<AttributeMap> mode;
    mode.PriorityMode = priorityMode;
    mode.RemoveMode = removeMode;
    // The function may run long after this call, when an interrupted owner gets the facility back,
    // so it owns the block and the attribute name.
    mode.Transfer = FacilityPreemptTransfer<AttributeMap>(
        [transfer = std::move(transfer), attribute = std::move(attribute)](
            Transact<AttributeMap> u, std::optional<double> rem) {
            // The new transact shares the old TransactId, so the facility still recognises it as
            // the same one.
            Transact<AttributeMap> v{u.TransactId, std::move(u.Value)};
            // A remaining time of 2.5 is stored as 2.5; no hold gives 0.0, and an earlier value of
            // the attribute is overwritten.
            v.Value[attribute] = std::any(rem.value_or(0.0));
            return BlockModule::Run(std::move(v), transfer);
        });
    return FacilityModule::Preempt(std::move(t), std::move(mode), std::move(f));
}

}  // namespace FacilityExtraModule
}  // namespace Simulation::Zelmora::Blocks
