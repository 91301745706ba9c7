#pragma once
// The settings of the sections of final values: the panel of values, the
// CSV table of one row per run and the statistics summary.  Their renderers
// live in this library, so each provider makes its own directly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// Lines of name = value in the final time of every run.
class LastValuePanelProvider final : public SectionProvider,
                                     public IExperimentProvider<ExperimentWriter>,
                                     public ResultSelection {
public:
    // The title "The Last Values" and its description; the other settings at their defaults.
    explicit LastValuePanelProvider(ResultPanelPtr panel);

    const std::string& RunTitle() const noexcept { return runTitle_; }
    void SetRunTitle(std::string value) { runTitle_ = std::move(value); }

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::string runTitle_;
};

// A CSV table with one row of final values per run.
class LastValueTablePanelProvider final : public SectionProvider,
                                          public IExperimentProvider<ExperimentWriter>,
                                          public ResultSelection,
                                          public TimeFilter {
public:
    // The title "Last Value Table" and its description; the other settings at their defaults.
    explicit LastValueTablePanelProvider(ResultPanelPtr panel);

    const std::string& LinkText() const noexcept { return linkText_; }
    void SetLinkText(std::string value) { linkText_ = std::move(value); }
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    // Always Width x 5 / 8.
    std::int32_t Height() const noexcept { return HeightOfWidth(width_); }
    // Empty for the culture's separator; see RequireCsvSeparator.
    const std::string& Separator() const noexcept { return separator_; }
    void SetSeparator(std::string value) {
        RequireCsvSeparator(value);
        separator_ = std::move(value);
    }

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::string linkText_;
    std::int32_t width_;
    std::string separator_;
};

// The statistics summary of the final values of all runs.
class LastValueStatsPanelProvider final : public SectionProvider,
                                          public IExperimentProvider<ExperimentWriter>,
                                          public ResultSelection,
                                          public TimeFilter {
public:
    // The title "Last Value Statistics" and its description; the other settings at their defaults.
    explicit LastValueStatsPanelProvider(ResultPanelPtr panel);

    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::int32_t width_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
