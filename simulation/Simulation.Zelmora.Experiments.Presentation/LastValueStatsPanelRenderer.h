#pragma once
// The renderer of the statistics summary of final values: in the stop time
// of every run that passes the filter each selected value (a double or
// statistics) is merged into that series' sampling statistics, shared by
// all runs; when all runs have ended one grid per series is posted with its
// mean, deviation, minimum, maximum and count.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class LastValueStatsPanelRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings; the series are known once a run starts.
    LastValueStatsPanelRenderer(const LastValueStatsPanelProvider& provider,
                                const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override {}
    // Fails the run when it selects another number of values than the first
    // run that got here.
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Posts the title, the description and one grid per series.
    void EndRendering() override;

    // The grid of one series: its name across both columns, then a row of
    // label and value for the mean, the deviation, the minimum, the maximum
    // and the count, and "true" under the normalised label when the
    // statistics are normalised.  Labels are the descriptions of the result
    // identifiers that the format info gives (empty without one), numbers
    // are written in its number format.
    static Grid StatsGrid(const std::string& name, const Zelmora::DoubleSamplingStats& stats,
                          std::int32_t width, const ExperimentFormatInfo& formatInfo);

private:
    struct State {
        LastValueStatsPanelProvider provider;
        ExperimentFormatInfoPtr formatInfo;
        // Guards the header and the statistics, shared by all runs.
        std::mutex mutex;
        std::optional<std::vector<std::string>> header;
        std::vector<Zelmora::DoubleSamplingStats> stats;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
