#pragma once
// The settings of the XY, deviation and extremum charts and of the histogram
// of final values.  Their renderers draw with the widget toolkit and live in
// the presentation layer, which registers them through
// RendererFactoryRegistry of each provider class.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/ProviderSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"
#include "simulation/Simulation.Zelmora.Experiments/Histogram.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// Turns the final values of every series into the bins of a histogram.
using HistogramBuilder = std::function<Histogram(std::span<const std::vector<double>> series)>;

// HistogramModule::Create with the rule of Sturges.
HistogramBuilder DefaultHistogramBuilder();

// The XY chart of every run: the selected ordinates against the abscissa series.
class XYChartProvider final : public SectionProvider,
                              public IExperimentProvider<ExperimentWriter>,
                              public TimeFilter {
public:
    // The title "XY Chart" and its description; the other settings at their defaults.
    explicit XYChartProvider(ResultPanelPtr panel);

    const std::string& RunTitle() const noexcept { return runTitle_; }
    void SetRunTitle(std::string value) { runTitle_ = std::move(value); }
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    // Always Width x 5 / 8.
    std::int32_t Height() const noexcept { return HeightOfWidth(width_); }
    const Results::ResultTransform& Transform() const noexcept { return transform_; }
    void SetTransform(Results::ResultTransform value);
    const Results::ResultTransform& SeriesX() const noexcept { return seriesX_; }
    void SetSeriesX(Results::ResultTransform value);
    const Results::ResultTransform& SeriesY() const noexcept { return seriesY_; }
    void SetSeriesY(Results::ResultTransform value);
    const std::vector<Color>& SeriesColors() const noexcept { return seriesColors_; }
    void SetSeriesColors(std::vector<Color> value);

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::string runTitle_;
    std::int32_t width_;
    Results::ResultTransform transform_;
    Results::ResultTransform seriesX_;
    Results::ResultTransform seriesY_;
    std::vector<Color> seriesColors_;
};

// The settings that the deviation and the extremum charts share.
class BandChartProviderSettings : public ResultSelection {
public:
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    // Always Width x 5 / 8.
    std::int32_t Height() const noexcept { return HeightOfWidth(width_); }
    const std::vector<Color>& SeriesColors() const noexcept { return seriesColors_; }
    void SetSeriesColors(std::vector<Color> value);

protected:
    // Width 640, identity transform and series, the predefined colours.
    BandChartProviderSettings();

private:
    std::int32_t width_;
    std::vector<Color> seriesColors_;
};

// The deviation chart over all runs: mean and 3-sigma band of every value in time.
class DeviationChartProvider final : public SectionProvider,
                                     public BandChartProviderSettings,
                                     public IExperimentProvider<ExperimentWriter> {
public:
    // The title "Deviation Chart" and its description; the other settings at their defaults.
    explicit DeviationChartProvider(ResultPanelPtr panel);

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;
};

// The extremum chart over all runs: the minimum and maximum of every value in time.
class ExtremumChartProvider final : public SectionProvider,
                                    public BandChartProviderSettings,
                                    public IExperimentProvider<ExperimentWriter> {
public:
    // The title "Extremum Chart" and its description; the other settings at their defaults.
    explicit ExtremumChartProvider(ResultPanelPtr panel);

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;
};

// The histogram of the final values of all runs.
class LastValueHistogramProvider final : public SectionProvider,
                                         public IExperimentProvider<ExperimentWriter>,
                                         public ResultSelection,
                                         public TimeFilter {
public:
    // The title "Histogram by Last Values" and its description; the other settings at their
    // defaults.
    explicit LastValueHistogramProvider(ResultPanelPtr panel);

    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    // Always Width x 5 / 8.
    std::int32_t Height() const noexcept { return HeightOfWidth(width_); }
    const HistogramBuilder& Builder() const noexcept { return builder_; }
    void SetBuilder(HistogramBuilder value);
    const std::vector<Color>& SeriesColors() const noexcept { return seriesColors_; }
    void SetSeriesColors(std::vector<Color> value);

    ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<ExperimentWriter>& context) const override;

private:
    std::int32_t width_;
    HistogramBuilder builder_;
    std::vector<Color> seriesColors_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
