/*
 * Holds the settings of a series of runs and chooses the culture its threads use. The checking
 * setters test a value before storing it, so a refused value leaves the earlier one in force.
 * RunCulture depends on both the culture taken at construction and the current format info.
 */
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

#include <utility>

#include "basis/base/Errors.h"
#include "basis/base/FormatProvider.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/GeneratorType.h"
#include "simulation/Simulation.Zelmora/Method.h"

namespace Simulation::Zelmora::Experiments {

namespace {
Results::ResultTransform Identity() {
    return [](const Results::ResultSetPtr& set) { return set; };
}
}  // namespace

// culture_ is declared before formatInfo_ and so is initialised first; the format info is built
// from it.
Experiment::Experiment()
    : specs_{0.0, 10.0, 0.01, Zelmora::Method::RungeKutta4,
             Zelmora::GeneratorType::NewSimpleGenerator()},
      transform_(Identity()),
      directory_(ExperimentFilePath::NewUniqueFilePath("experiment")),
      title_("Simulation Experiment"),
      culture_(Corvanta::Base::CultureInfo::CurrentCulture()),
      formatInfo_(std::make_shared<const ExperimentFormatInfo>(
          std::make_shared<const Results::ResultFormatInfo>(culture_))) {}

void Experiment::SetSpecs(Zelmora::Specs specs) {
    specs.Validate();
    specs_ = std::move(specs);
}

// Zero is accepted and means a series without runs.
void Experiment::SetRunCount(std::int32_t runCount) {
    if (runCount < 0)
        throw Corvanta::Base::ArgumentOutOfRangeException(
            "Invalid experiment: RunCount = " + Corvanta::Base::FormatInt(runCount) +
            " is negative");
    runCount_ = runCount;
}

void Experiment::SetTransform(Results::ResultTransform transform) {
    // Storing the identity for an empty function lets readers call Transform() without testing it.
    transform_ = transform ? std::move(transform) : Identity();
}

void Experiment::SetFormatInfo(ExperimentFormatInfoPtr formatInfo) {
    if (!formatInfo) throw Corvanta::Base::ArgumentNullException();
    formatInfo_ = std::move(formatInfo);
}

std::shared_ptr<const Corvanta::Base::CultureInfo> Experiment::RunCulture() const {
    using Corvanta::Base::CultureInfo;
    using Corvanta::Base::NumberFormatInfo;
    const NumberFormatInfo* format = Corvanta::Base::GetFormatOf<NumberFormatInfo>(*formatInfo_);
    if (!format) return CultureInfo::InvariantCulture();
    // Formats are compared by address, not by content: a separate object with equal settings
    // matches neither culture and gets a new one built around it on every call.
    if (format == &culture_->NumberFormat()) return culture_;
    if (format == &CultureInfo::InvariantCulture()->NumberFormat())
        return CultureInfo::InvariantCulture();
    return std::make_shared<const CultureInfo>(std::string(), std::string("iv"), *format);
}

}  // namespace Simulation::Zelmora::Experiments
