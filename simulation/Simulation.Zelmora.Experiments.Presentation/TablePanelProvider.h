#pragma once
// The settings of the table panel: the selected values of every run as CSV
// text, one row per integration time point.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// A CSV table per run: the time and the selected values at every integration time point.
class TablePanelProvider final : public SectionProvider,
                                 public IExperimentProvider<ExperimentWriter>,
                                 public ResultSelection,
                                 public TimeFilter {
public:
    // The title "Table" and its description; the other settings at their defaults.
    explicit TablePanelProvider(ResultPanelPtr panel);

    const std::string& LinkText() const noexcept { return linkText_; }
    void SetLinkText(std::string value) { linkText_ = std::move(value); }
    const std::string& RunLinkText() const noexcept { return runLinkText_; }
    void SetRunLinkText(std::string value) { runLinkText_ = std::move(value); }
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    // Its own value, whatever the width.
    std::int32_t Height() const noexcept { return height_; }
    void SetHeight(std::int32_t height) noexcept { height_ = height; }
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
    std::string runLinkText_;
    std::int32_t width_;
    std::int32_t height_ = 480;
    std::string separator_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
