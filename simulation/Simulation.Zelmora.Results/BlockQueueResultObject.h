#pragma once
// The result object of a statistic queue of the transact layer: its content,
// counts and wait times as properties named after the object ("q.content").
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"

namespace Simulation::Zelmora::Results {

class BlockQueueResultObject final : public ResultObject {
public:
    // `container` must not be null.
    explicit BlockQueueResultObject(ResultContainerPtr<Blocks::QueuePtr> container);

    const ResultContainerPtr<Blocks::QueuePtr>& Container() const noexcept { return container_; }

    std::string Name() const override;
    ResultTypeId TypeId() const override;  // BlockQueueId
    // isEmpty, content, contentStats, enqueueCount, zeroEntryEnqueueCount,
    // waitTime, nonZeroEntryWaitTime, rate; built anew at every call.
    std::vector<ResultPropertyPtr> Properties() const override;
    // The container's signal.
    ResultSignal Signal() const override;
    // The same queue under the new name.
    ResultObjectPtr Rename(std::string name) const override;

private:
    const ResultContainerPtr<Blocks::QueuePtr> container_;
};

}  // namespace Simulation::Zelmora::Results
