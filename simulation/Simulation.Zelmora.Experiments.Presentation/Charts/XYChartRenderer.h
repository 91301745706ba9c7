#pragma once
// The renderer of the XY chart: every run records, for each selected
// ordinate, the pair of the abscissa value and the ordinate value whenever
// either may change (and in every integration time point), NaN where the
// filter is false; at the run's end it draws its chart into a PNG image on
// its own thread.  When all runs have ended the headings and images are
// posted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// What a run recorded of one ordinate: its name and its (x, y) pairs in
// recording order.
struct RecordedXYSeries {
    std::string Name;
    std::vector<Plot::DataPoint> Points;
};

class XYChartRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings and makes one empty image slot per run.
    XYChartRenderer(const XYChartProvider& provider,
                    const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override {}
    // Fails the run with "Expected a single X series for the XY Chart." when
    // the abscissa selection does not hold exactly one value.
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Posts the title, the description and each run's heading and image.
    void EndRendering() override;

    // The chart of one run: a bottom axis titled with the abscissa's name,
    // an untitled left axis, the legend outside at the bottom left, a white
    // background and one line per ordinate, coloured by the palette and
    // titled by its name while there are at most 10 ordinates; NaN points
    // stay in the line and break it.
    static Plot::PlotModel ChartOf(const std::string& xName,
                                   const std::vector<RecordedXYSeries>& series,
                                   const std::vector<Color>& colors);

private:
    struct Settings : RunChartSettings {
        Results::ResultTransform SeriesX;
        Results::ResultTransform SeriesY;
    };
    struct State {
        explicit State(const ExperimentContext<ExperimentWriter>& context) : images(context) {}
        Settings settings;
        RunChartImages images;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
