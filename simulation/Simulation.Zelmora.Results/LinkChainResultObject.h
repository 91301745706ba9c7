/*
 * Presents a link chain held in a ResultContainer as a ResultObject. The container supplies the
 * name and the signal, while the properties are assembled per request from LinkChainModule readers
 * and signals, each tagged with a ResultId. Nothing but the container pointer is stored, and it
 * does not change after construction, so a rename has to produce a new object.
 */
#pragma once
// The result object of a link chain of the transact layer, over any
// transact value: its queue count and wait times as properties named after
// the object ("c.queueCount").
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"

namespace Simulation::Zelmora::Results {

// The type id and the property set do not vary with T; just the chain pointer type and the
// LinkChainModule calls do.
template <class T>
class LinkChainResultObject final : public ResultObject {
public:
    using LinkChainPtr = Blocks::LinkChainPtr<T>;

    // `container` must not be null.
    explicit LinkChainResultObject(ResultContainerPtr<LinkChainPtr> container)
        : container_(std::move(container)) {
        // Checked after the move, hence on the member; the methods below dereference it
        // unconditionally.
        if (!container_) throw Corvanta::Base::ArgumentNullException();
    }

    const ResultContainerPtr<LinkChainPtr>& Container() const noexcept { return container_; }

    std::string Name() const override { return container_->Name(); }
    ResultTypeId TypeId() const override { return ResultTypeId::NewLinkChainId(); }

    // queueCount, queueCountStats, totalWaitTime, waitTime,
    // averageResidenceTime; built anew at every call.
    std::vector<ResultPropertyPtr> Properties() const override {
        namespace LM = Blocks::LinkChainModule;
        using P = BasicResultProperty;
        // The reader and signal lambdas are captureless and receive the chain as an argument, so
        // they hold no reference to this object.
        const auto& c = container_;
        // Reader, signal and id in an entry must describe the same quantity. totalWaitTime and
        // waitTime share WaitTimeChanged_, whereas averageResidenceTime is paired with Changed_.
        return {
            P::FromInt(
                "queueCount", c, [](const LinkChainPtr& l) { return LM::QueueCount(l); },
                [](const LinkChainPtr& l) { return LM::QueueCountChanged_(l); },
                ResultId::NewLinkChainQueueCountId()),
            P::FromIntTimingStats(
                "queueCountStats", c, [](const LinkChainPtr& l) { return LM::QueueCountStats(l); },
                [](const LinkChainPtr& l) { return LM::QueueCountChanged_(l); },
                ResultId::NewLinkChainQueueCountStatsId()),
            P::FromDouble(
                "totalWaitTime", c, [](const LinkChainPtr& l) { return LM::TotalWaitTime(l); },
                [](const LinkChainPtr& l) { return LM::WaitTimeChanged_(l); },
                ResultId::NewLinkChainTotalWaitTimeId()),
            P::FromDoubleStats(
                "waitTime", c, [](const LinkChainPtr& l) { return LM::WaitTime(l); },
                [](const LinkChainPtr& l) { return LM::WaitTimeChanged_(l); },
                ResultId::NewLinkChainWaitTimeId()),
            P::FromDouble(
                "averageResidenceTime", c,
                [](const LinkChainPtr& l) { return LM::AverageResidenceTime(l); },
                [](const LinkChainPtr& l) { return LM::Changed_(l); },
                ResultId::NewLinkChainAverageResidenceTimeId()),
        };
    }

    // The container's signal.
    ResultSignal Signal() const override { return container_->Signal(); }

    // The same chain under the new name.
    ResultObjectPtr Rename(std::string name) const override {
        // Wraps the current container under the new name; this object and its container keep the
        // old one.
        return std::make_shared<const LinkChainResultObject>(container_->Rename(std::move(name)));
    }

private:
    // Never null once construction has succeeded.
    const ResultContainerPtr<LinkChainPtr> container_;
};

}  // namespace Simulation::Zelmora::Results
