/*
 * Adapts a facility, reached through a ResultContainer, to the ResultObject interface. The name
 * and the signal are forwarded to the container, and the property list is made on request by
 * handing BasicResultProperty the container with a reader function, a signal function and a
 * ResultId for each quantity. The container pointer is the sole state and is fixed at
 * construction, so renaming yields another object over a renamed container and leaves this one as
 * it was.
 */
#pragma once
// The result object of a facility of the transact layer, over any transact
// value: its queue, wait and holding times, interruption, count, captures and
// utilisation as properties named after the object ("f.count").
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"

namespace Simulation::Zelmora::Results {

// T affects the facility pointer type and the FacilityModule calls made with it. The type id, the
// property labels and the property ids are the same for each T, so facilities over different
// transact values look alike through ResultObject.
template <class T>
class FacilityResultObject final : public ResultObject {
public:
    using FacilityPtr = Blocks::FacilityPtr<T>;

    // `container` must not be null.
    explicit FacilityResultObject(ResultContainerPtr<FacilityPtr> container)
        : container_(std::move(container)) {
        // The member is tested, not the parameter, because the move above has already emptied the
        // parameter. The other methods dereference container_ without a check and rely on this
        // one.
        if (!container_) throw Corvanta::Base::ArgumentNullException();
    }

    // The reference is to the member and lasts as long as this object; copy the pointer to keep
    // the container longer.
    const ResultContainerPtr<FacilityPtr>& Container() const noexcept { return container_; }

    std::string Name() const override { return container_->Name(); }
    ResultTypeId TypeId() const override { return ResultTypeId::NewFacilityId(); }

    // queueCount, queueCountStats, totalWaitTime, waitTime,
    // totalHoldingTime, holdingTime, interrupted, count, countStats,
    // captureCount, utilisationCount, utilisationCountStats; built anew at
    // every call.
    std::vector<ResultPropertyPtr> Properties() const override {
        namespace FM = Blocks::FacilityModule;
        using P = BasicResultProperty;
        // A short alias for the member. The lambdas below capture nothing and get the facility as
        // their argument, so they do not depend on the lifetime of this object.
        const auto& c = container_;
        // Each entry must agree in four ways: the factory with the reader's value kind, the signal
        // with the quantity read, and the label and id with both. A current value and its
        // statistics share one signal, as queueCount and queueCountStats both use
        // QueueCountChanged_. The id also selects the printed description, so a wrong one would
        // still compile but mislabel the value.
        return {
            P::FromInt(
                "queueCount", c, [](const FacilityPtr& f) { return FM::QueueCount(f); },
                [](const FacilityPtr& f) { return FM::QueueCountChanged_(f); },
                ResultId::NewFacilityQueueCountId()),
            P::FromIntTimingStats(
                "queueCountStats", c, [](const FacilityPtr& f) { return FM::QueueCountStats(f); },
                [](const FacilityPtr& f) { return FM::QueueCountChanged_(f); },
                ResultId::NewFacilityQueueCountStatsId()),
            P::FromDouble(
                "totalWaitTime", c, [](const FacilityPtr& f) { return FM::TotalWaitTime(f); },
                [](const FacilityPtr& f) { return FM::WaitTimeChanged_(f); },
                ResultId::NewFacilityTotalWaitTimeId()),
            P::FromDoubleStats(
                "waitTime", c, [](const FacilityPtr& f) { return FM::WaitTime(f); },
                [](const FacilityPtr& f) { return FM::WaitTimeChanged_(f); },
                ResultId::NewFacilityWaitTimeId()),
            P::FromDouble(
                "totalHoldingTime", c, [](const FacilityPtr& f) { return FM::TotalHoldingTime(f); },
                [](const FacilityPtr& f) { return FM::HoldingTimeChanged_(f); },
                ResultId::NewFacilityTotalHoldingTimeId()),
            P::FromDoubleStats(
                "holdingTime", c, [](const FacilityPtr& f) { return FM::HoldingTime(f); },
                [](const FacilityPtr& f) { return FM::HoldingTimeChanged_(f); },
                ResultId::NewFacilityHoldingTimeId()),
            P::FromBoolean(
                "interrupted", c, [](const FacilityPtr& f) { return FM::IsInterrupted(f); },
                [](const FacilityPtr& f) { return FM::Changed_(f); },
                ResultId::NewFacilityInterruptedId()),
            P::FromInt(
                "count", c, [](const FacilityPtr& f) { return FM::Count(f); },
                [](const FacilityPtr& f) { return FM::CountChanged_(f); },
                ResultId::NewFacilityCountId()),
            P::FromIntTimingStats(
                "countStats", c, [](const FacilityPtr& f) { return FM::CountStats(f); },
                [](const FacilityPtr& f) { return FM::CountChanged_(f); },
                ResultId::NewFacilityCountStatsId()),
            P::FromInt(
                "captureCount", c, [](const FacilityPtr& f) { return FM::CaptureCount(f); },
                [](const FacilityPtr& f) { return FM::CaptureCountChanged_(f); },
                ResultId::NewFacilityCaptureCountId()),
            P::FromInt(
                "utilisationCount", c, [](const FacilityPtr& f) { return FM::UtilisationCount(f); },
                [](const FacilityPtr& f) { return FM::UtilisationCountChanged_(f); },
                ResultId::NewFacilityUtilisationCountId()),
            P::FromIntTimingStats(
                "utilisationCountStats", c,
                [](const FacilityPtr& f) { return FM::UtilisationCountStats(f); },
                [](const FacilityPtr& f) { return FM::UtilisationCountChanged_(f); },
                ResultId::NewFacilityUtilisationCountStatsId()),
        };
    }

    // The container's signal.
    ResultSignal Signal() const override { return container_->Signal(); }

    // The same facility under the new name.
    ResultObjectPtr Rename(std::string name) const override {
        // The new name is stored in a new container, not here. An object named "f" renamed to "g"
        // leaves "f" usable, and both reach the same facility data, signal and id.
        return std::make_shared<const FacilityResultObject>(container_->Rename(std::move(name)));
    }

private:
    // Const, so the null check made in the constructor holds for the whole life of the object.
    const ResultContainerPtr<FacilityPtr> container_;
};

}  // namespace Simulation::Zelmora::Results
