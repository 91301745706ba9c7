#pragma once
// The result object of a storage of the transact layer: its capacity,
// content, utilisation and wait times as properties named after the object
// ("s.content").
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"

namespace Simulation::Zelmora::Results {

class StorageResultObject final : public ResultObject {
public:
    // `container` must not be null.
    explicit StorageResultObject(ResultContainerPtr<Blocks::StoragePtr> container);

    const ResultContainerPtr<Blocks::StoragePtr>& Container() const noexcept { return container_; }

    std::string Name() const override;
    ResultTypeId TypeId() const override;  // StorageId
    // capacity (never changing), queueCount, queueCountStats,
    // totalWaitTime, waitTime, averageHoldingTime, content, contentStats,
    // useCount, usedContent, contentUtilisation, contentUtilisationStats;
    // built anew at every call.
    std::vector<ResultPropertyPtr> Properties() const override;
    // The container's signal.
    ResultSignal Signal() const override;
    // The same storage under the new name.
    ResultObjectPtr Rename(std::string name) const override;

private:
    const ResultContainerPtr<Blocks::StoragePtr> container_;
};

}  // namespace Simulation::Zelmora::Results
