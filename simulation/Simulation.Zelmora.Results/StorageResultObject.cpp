/*
 * Presents one storage as a named result object whose properties each read one figure of it. The
 * container given at construction is the only state: name and signal are passed through from it,
 * while the type id is the same for every such object. Properties hands that container to one
 * factory call per figure, with a function that reads the figure, the figure's id and, except for
 * the capacity, a function that yields the signal of its changes.
 */
#include "simulation/Simulation.Zelmora.Results/StorageResultObject.h"

#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"

namespace Simulation::Zelmora::Results {

namespace SM = Blocks::StorageModule;
using Blocks::StoragePtr;

StorageResultObject::StorageResultObject(ResultContainerPtr<StoragePtr> container)
    : container_(std::move(container)) {
    // The check reads the member because the parameter has already been moved from; the other
    // methods dereference the container without a further test.
    if (!container_) throw Corvanta::Base::ArgumentNullException();
}

std::string StorageResultObject::Name() const {
    return container_->Name();
}

ResultTypeId StorageResultObject::TypeId() const {
    return ResultTypeId::NewStorageId();
}

// The reader and the signal of an entry must belong together, or consumers would miss changes. A
// figure and its statistics share one signal: queueCount and queueCountStats both use
// QueueCountChanged_, and the two wait times share WaitTimeChanged_. The average holding time is
// paired with the storage's general Changed_ instead.
std::vector<ResultPropertyPtr> StorageResultObject::Properties() const {
    using P = BasicResultProperty;
    const auto& c = container_;
    // The lambdas capture nothing and take the storage as an argument, so no entry is tied to this
    // object's lifetime through them.
    return {
        P::FromIntConst(
            "capacity", c, [](const StoragePtr& s) { return SM::Capacity(s); },
            ResultId::NewStorageCapacityId()),
        P::FromInt(
            "queueCount", c, [](const StoragePtr& s) { return SM::QueueCount(s); },
            [](const StoragePtr& s) { return SM::QueueCountChanged_(s); },
            ResultId::NewStorageQueueCountId()),
        P::FromIntTimingStats(
            "queueCountStats", c, [](const StoragePtr& s) { return SM::QueueCountStats(s); },
            [](const StoragePtr& s) { return SM::QueueCountChanged_(s); },
            ResultId::NewStorageQueueCountStatsId()),
        P::FromDouble(
            "totalWaitTime", c, [](const StoragePtr& s) { return SM::TotalWaitTime(s); },
            [](const StoragePtr& s) { return SM::WaitTimeChanged_(s); },
            ResultId::NewStorageTotalWaitTimeId()),
        P::FromDoubleStats(
            "waitTime", c, [](const StoragePtr& s) { return SM::WaitTime(s); },
            [](const StoragePtr& s) { return SM::WaitTimeChanged_(s); },
            ResultId::NewStorageWaitTimeId()),
        P::FromDouble(
            "averageHoldingTime", c, [](const StoragePtr& s) { return SM::AverageHoldingTime(s); },
            [](const StoragePtr& s) { return SM::Changed_(s); },
            ResultId::NewStorageAverageHoldingTimeId()),
        P::FromInt(
            "content", c, [](const StoragePtr& s) { return SM::Content(s); },
            [](const StoragePtr& s) { return SM::ContentChanged_(s); },
            ResultId::NewStorageContentId()),
        P::FromIntTimingStats(
            "contentStats", c, [](const StoragePtr& s) { return SM::ContentStats(s); },
            [](const StoragePtr& s) { return SM::ContentChanged_(s); },
            ResultId::NewStorageContentStatsId()),
        P::FromInt(
            "useCount", c, [](const StoragePtr& s) { return SM::UseCount(s); },
            [](const StoragePtr& s) { return SM::UseCountChanged_(s); },
            ResultId::NewStorageUseCountId()),
        P::FromInt(
            "usedContent", c, [](const StoragePtr& s) { return SM::UsedContent(s); },
            [](const StoragePtr& s) { return SM::UsedContentChanged_(s); },
            ResultId::NewStorageUsedContentId()),
        P::FromInt(
            "contentUtilisation", c, [](const StoragePtr& s) { return SM::ContentUtilisation(s); },
            [](const StoragePtr& s) { return SM::ContentUtilisationChanged_(s); },
            ResultId::NewStorageContentUtilisationId()),
        P::FromIntTimingStats(
            "contentUtilisationStats", c,
            [](const StoragePtr& s) { return SM::ContentUtilisationStats(s); },
            [](const StoragePtr& s) { return SM::ContentUtilisationChanged_(s); },
            ResultId::NewStorageContentUtilisationStatsId()),
    };
}

ResultSignal StorageResultObject::Signal() const {
    return container_->Signal();
}

// Renaming goes through the container, since Name reads from it; this object keeps its old name,
// and properties asked of the new one are built over the renamed container.
ResultObjectPtr StorageResultObject::Rename(std::string name) const {
    return std::make_shared<const StorageResultObject>(container_->Rename(std::move(name)));
}

}  // namespace Simulation::Zelmora::Results
