#pragma once
// The format provider of an experiment: itself for the experiment type, and
// for every other type whatever its result format info gives (the culture's
// number format, the descriptions of the result identifiers).
#include <memory>
#include <typeinfo>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultFormatInfo.h"

namespace Simulation::Zelmora::Experiments {

class ExperimentFormatInfo final : public Corvanta::Base::IFormatProvider {
public:
    // `resultFormatInfo` must not be null.
    explicit ExperimentFormatInfo(
        std::shared_ptr<const Results::ResultFormatInfo> resultFormatInfo);

    const std::shared_ptr<const Results::ResultFormatInfo>& ResultFormatInfo() const noexcept {
        return resultFormatInfo_;
    }

    const Corvanta::Base::IFormatProvider* GetFormat(
        const std::type_info& formatType) const override;

private:
    std::shared_ptr<const Results::ResultFormatInfo> resultFormatInfo_;
};

using ExperimentFormatInfoPtr = std::shared_ptr<const ExperimentFormatInfo>;

}  // namespace Simulation::Zelmora::Experiments
