/*
 * Answers a request for a format by its type; the constructor rejects a null result format info,
 * so GetFormat can forward to it without a check of its own.
 */
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFormatInfo.h"

#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

namespace Simulation::Zelmora::Experiments {

ExperimentFormatInfo::ExperimentFormatInfo(
    std::shared_ptr<const Results::ResultFormatInfo> resultFormatInfo)
    : resultFormatInfo_(std::move(resultFormatInfo)) {
    if (!resultFormatInfo_) throw Corvanta::Base::ArgumentNullException();
}

const Corvanta::Base::IFormatProvider* ExperimentFormatInfo::GetFormat(
    const std::type_info& formatType) const {
    // The match is exact: a type derived from Experiment would be forwarded too.
    if (formatType == typeid(Experiment)) return this;
    return resultFormatInfo_->GetFormat(formatType);
}

}  // namespace Simulation::Zelmora::Experiments
