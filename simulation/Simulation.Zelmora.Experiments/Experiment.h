#pragma once
// A series of simulation runs of one model under one set of run settings.
// The application builds one for every simulation, sets its properties on
// the user-interface thread and hands it to ExperimentIterationModule; the
// execution and the renderers then only read it.
#include <cstdint>
#include <memory>
#include <string>

#include "basis/base/CultureInfo.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFormatInfo.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora::Experiments {

class Experiment {
public:
    // Start 0, stop 10, step 0.01, fourth-order Runge-Kutta, the simple
    // generator; the identity transform; one run; the unique path
    // "experiment"; the title "Simulation Experiment", an empty description;
    // verbose; a format info over the calling thread's current culture.
    Experiment();

    const Zelmora::Specs& Specs() const noexcept { return specs_; }
    // Refuses the run settings that Specs::Validate refuses.
    void SetSpecs(Zelmora::Specs specs);

    // Applied to the result set of every run before the renderers see it.
    const Results::ResultTransform& Transform() const noexcept { return transform_; }
    // An empty function stands for the identity.
    void SetTransform(Results::ResultTransform transform);

    std::int32_t RunCount() const noexcept { return runCount_; }
    // Refuses a negative count.
    void SetRunCount(std::int32_t runCount);

    const ExperimentFilePath& Directory() const noexcept { return directory_; }
    void SetDirectory(ExperimentFilePath directory) { directory_ = std::move(directory); }

    const std::string& Title() const noexcept { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    const std::string& Description() const noexcept { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }

    // Whether a failing run writes its error to the standard output.
    bool Verbose() const noexcept { return verbose_; }
    void SetVerbose(bool verbose) noexcept { verbose_ = verbose; }

    const ExperimentFormatInfoPtr& FormatInfo() const noexcept { return formatInfo_; }
    // Must not be null.
    void SetFormatInfo(ExperimentFormatInfoPtr formatInfo);

    // The culture that the threads of the runs take as their current
    // culture while they run: pool threads start with the invariant culture
    // and would otherwise show numbers unlike the experiment's format info.
    // It is the culture current at construction while the format info still
    // gives that culture's number format, else a culture of the format
    // info's number format (the invariant culture when it gives none).
    std::shared_ptr<const Corvanta::Base::CultureInfo> RunCulture() const;

private:
    Zelmora::Specs specs_;
    Results::ResultTransform transform_;
    std::int32_t runCount_ = 1;
    ExperimentFilePath directory_;
    std::string title_;
    std::string description_;
    bool verbose_ = true;
    std::shared_ptr<const Corvanta::Base::CultureInfo> culture_;
    ExperimentFormatInfoPtr formatInfo_;
};

using ExperimentPtr = std::shared_ptr<const Experiment>;

}  // namespace Simulation::Zelmora::Experiments
