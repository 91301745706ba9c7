#pragma once
// The renderer of the histogram of final values: in the stop time of every
// run that passes the filter each selected value is appended to the list of
// its series, shared by all runs; when all runs have ended the finite values
// are binned by the provider's builder and drawn as side-by-side bars, and
// the image is posted.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/Histogram.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class LastValueHistogramRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings; the series are known once a run starts.
    LastValueHistogramRenderer(const LastValueHistogramProvider& provider,
                               const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override {}
    // Fails the run when it selects another number of values than the first
    // run that got here.
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Bins the values and draws the chart on the calling thread, then posts
    // the title, the description and the image.
    void EndRendering() override;

    // The chart of the bins: untitled bottom and left axes, the legend
    // outside at the bottom left, a white background and one bar series per
    // name, coloured by the palette and titled by the name while there are
    // at most 10 names.  Within the group of width 0.8 x the smallest step
    // between bin positions (1 with fewer than two bins), centred on each
    // bin, the bars of the series stand side by side from 0 to their counts.
    static Plot::PlotModel ChartOf(const std::vector<std::string>& names,
                                   const Histogram& histogram, const std::vector<Color>& colors);

    // The finite values of every series, in order.
    static std::vector<std::vector<double>> FiniteValues(
        const std::vector<std::vector<double>>& series);

private:
    struct State {
        LastValueHistogramProvider provider;
        // Guards the header and the lists, shared by all runs.
        std::mutex mutex;
        std::optional<std::vector<std::string>> header;
        std::vector<std::vector<double>> values;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
