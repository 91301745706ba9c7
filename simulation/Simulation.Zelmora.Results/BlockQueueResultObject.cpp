/*
 * Presents a queue through its container, which supplies the name, the signal and the data.
 * Properties pairs each reading of the queue with the signal that announces its change and leaves
 * the assembly to BasicResultProperty. Nothing is cached, so a renamed object gives its properties
 * new names without further work.
 */
#include "simulation/Simulation.Zelmora.Results/BlockQueueResultObject.h"

#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"

namespace Simulation::Zelmora::Results {

namespace QM = Blocks::QueueModule;
using Blocks::QueuePtr;

BlockQueueResultObject::BlockQueueResultObject(ResultContainerPtr<QueuePtr> container)
    : container_(std::move(container)) {
    // Tests the member, since the parameter has already been moved from. The other methods rely on
    // this check and dereference the container freely.
    if (!container_) throw Corvanta::Base::ArgumentNullException();
}

std::string BlockQueueResultObject::Name() const {
    return container_->Name();
}

ResultTypeId BlockQueueResultObject::TypeId() const {
    return ResultTypeId::NewBlockQueueId();
}

// Both functions of an entry are applied to the queue during this call, but what the first yields
// is a computation, so the figures themselves are read only when that is run.
std::vector<ResultPropertyPtr> BlockQueueResultObject::Properties() const {
    using P = BasicResultProperty;
    const auto& c = container_;
    // The signal must match the reading, or a change would go unannounced; content and
    // contentStats share one because both follow the content. The label becomes part of the
    // source's name: in a container named "q", "rate" gives "q.rate".
    return {
        P::FromBoolean(
            "isEmpty", c, [](const QueuePtr& q) { return QM::IsEmpty(q); },
            [](const QueuePtr& q) { return QM::EmptyChanged_(q); },
            ResultId::NewBlockQueueEmptyId()),
        P::FromInt(
            "content", c, [](const QueuePtr& q) { return QM::Content(q); },
            [](const QueuePtr& q) { return QM::ContentChanged_(q); },
            ResultId::NewBlockQueueContentId()),
        P::FromIntTimingStats(
            "contentStats", c, [](const QueuePtr& q) { return QM::ContentStats(q); },
            [](const QueuePtr& q) { return QM::ContentChanged_(q); },
            ResultId::NewBlockQueueContentStatsId()),
        P::FromInt(
            "enqueueCount", c, [](const QueuePtr& q) { return QM::EnqueueCount(q); },
            [](const QueuePtr& q) { return QM::EnqueueCountChanged_(q); },
            ResultId::NewBlockEnqueueCountId()),
        P::FromInt(
            "zeroEntryEnqueueCount", c,
            [](const QueuePtr& q) { return QM::ZeroEntryEnqueueCount(q); },
            [](const QueuePtr& q) { return QM::ZeroEntryEnqueueCountChanged_(q); },
            ResultId::NewBlockZeroEntryEnqueueCountId()),
        P::FromDoubleStats(
            "waitTime", c, [](const QueuePtr& q) { return QM::WaitTime(q); },
            [](const QueuePtr& q) { return QM::WaitTimeChanged_(q); },
            ResultId::NewBlockQueueWaitTimeId()),
        P::FromDoubleStats(
            "nonZeroEntryWaitTime", c,
            [](const QueuePtr& q) { return QM::NonZeroEntryWaitTime(q); },
            [](const QueuePtr& q) { return QM::NonZeroEntryWaitTimeChanged_(q); },
            ResultId::NewBlockNonZeroEntryQueueWaitTimeId()),
        P::FromDouble(
            "rate", c, [](const QueuePtr& q) { return QM::Rate(q); },
            [](const QueuePtr& q) { return QM::RateChanged_(q); }, ResultId::NewBlockQueueRateId()),
    };
}

ResultSignal BlockQueueResultObject::Signal() const {
    return container_->Signal();
}

// Leaves this object as it is and wraps the renamed container in a new one, whose properties then
// carry the new prefix: "q.content" becomes "r.content" after a rename to "r".
ResultObjectPtr BlockQueueResultObject::Rename(std::string name) const {
    return std::make_shared<const BlockQueueResultObject>(container_->Rename(std::move(name)));
}

}  // namespace Simulation::Zelmora::Results
