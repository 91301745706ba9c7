#include "simulation/Simulation.Zelmora.Blocks/Facility.h"

#include <any>
#include <utility>

namespace Simulation::Zelmora::Blocks {

template class Facility<AttributeMap>;
template class Facility<Unit>;

namespace FacilityExtraModule {

Proc<Unit> PreemptMapViaTransfer(Transact<AttributeMap> t, bool priorityMode, bool removeMode,
                                 Block<Transact<AttributeMap>, Unit> transfer,
                                 std::string attribute, FacilityPtr<AttributeMap> f) {
    FacilityPreemptMode<AttributeMap> mode;
    mode.PriorityMode = priorityMode;
    mode.RemoveMode = removeMode;
    mode.Transfer = FacilityPreemptTransfer<AttributeMap>(
        [transfer = std::move(transfer), attribute = std::move(attribute)](
            Transact<AttributeMap> u, std::optional<double> rem) {
            Transact<AttributeMap> v{u.TransactId, std::move(u.Value)};
            v.Value[attribute] = std::any(rem.value_or(0.0));
            return BlockModule::Run(std::move(v), transfer);
        });
    return FacilityModule::Preempt(std::move(t), std::move(mode), std::move(f));
}

}  // namespace FacilityExtraModule
}  // namespace Simulation::Zelmora::Blocks
