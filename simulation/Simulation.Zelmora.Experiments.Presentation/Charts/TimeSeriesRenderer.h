#pragma once
// The renderer of the time-series chart: one line chart of the selected
// values against model time per run.  Each run records its values while it
// runs and draws its chart into a PNG image on its own thread when it ends;
// at the end of the execution only the arrangement of the headings and the
// finished images is posted to the provider's panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartImage.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// What a run recorded of one selected value: its name and the time and
// number of every firing, NaN where the filter was false.
struct RecordedSeries {
    std::string Name;
    std::vector<double> Times;
    std::vector<double> Values;
};

class TimeSeriesRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings and makes one empty image slot per run.
    TimeSeriesRenderer(const TimeSeriesProvider& provider,
                       const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override;
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& timeSignals,
                                                    const Results::ResultSetPtr& results) override;
    // Posts the title, the description and each run's heading and image.
    void EndRendering() override;

    // The chart of one run: time on a bottom axis titled "t", an untitled
    // left axis, the legend outside the plot at its bottom left, a white
    // background, one line per series in order, coloured colours[j modulo
    // their count] and titled by the series' name while there are at most
    // 10 series (none is titled when there are more).
    static Plot::PlotModel ChartOf(const std::vector<RecordedSeries>& series,
                                   const std::vector<Color>& colors);

private:
    struct Settings : RunChartSettings {
        Results::ResultTransform Series;
    };
    struct State;

    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
