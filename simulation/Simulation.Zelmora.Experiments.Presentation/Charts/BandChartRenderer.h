#pragma once
// The renderers of the deviation and extremum charts: in every integration
// time point of every run each selected value (a double or statistics) is
// merged into the statistics of its series at that iteration, shared by all
// runs, so memory grows with the series and the iterations but not with the
// runs.  When all runs have ended the chart shows, per series, the mean line
// inside a band: three standard deviations either side (deviation) or from
// the minimum to the maximum (extremum).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"

namespace Simulation::Zelmora::Experiments::Presentation {

enum class BandKind { Deviation, Extremum };

// What the two charts read of their providers.
struct BandChartSettings {
    ResultPanelPtr Panel;
    std::string Title;
    std::string Description;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    Results::ResultTransform Transform;
    Results::ResultTransform Series;
    std::vector<Color> SeriesColors;
};

class BandChartRenderer : public IExperimentRenderer {
public:
    // The statistics of one series at every integration iteration.
    using SeriesStats = std::vector<Zelmora::DoubleSamplingStats>;

    void BeginRendering() override {}
    // Fails the run when it selects another number of values than the first
    // run that got here.
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Draws the chart on the calling thread and posts the title, the
    // description and the image.
    void EndRendering() override;

    // The chart: a bottom axis titled "t", an untitled left axis, the legend
    // outside at the bottom left, a white background and, per series, its
    // band (stroke and fill the series colour at alpha 100, untitled) and
    // then its mean line (the series colour, titled by the name while there
    // are at most 10 series).  Iterations whose mean, or whose lower or upper
    // bound, is not finite are left out of the line or the band.
    static Plot::PlotModel ChartOf(BandKind kind, const std::vector<std::string>& names,
                                   const std::vector<SeriesStats>& grid,
                                   const std::vector<double>& times,
                                   const std::vector<Color>& colors);

protected:
    // The statistics cells are made per iteration of the experiment's Specs.
    BandChartRenderer(BandKind kind, BandChartSettings settings,
                      const ExperimentContext<ExperimentWriter>& context);

private:
    struct State {
        BandKind kind;
        BandChartSettings settings;
        std::vector<double> times;
        // Guards the names and the grid, shared by all runs.
        std::mutex mutex;
        std::optional<std::vector<std::string>> names;
        std::vector<SeriesStats> grid;
    };
    std::shared_ptr<State> state_;
};

class DeviationChartRenderer final : public BandChartRenderer {
public:
    DeviationChartRenderer(const DeviationChartProvider& provider,
                           const ExperimentContext<ExperimentWriter>& context);
};

class ExtremumChartRenderer final : public BandChartRenderer {
public:
    ExtremumChartRenderer(const ExtremumChartProvider& provider,
                          const ExperimentContext<ExperimentWriter>& context);
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
