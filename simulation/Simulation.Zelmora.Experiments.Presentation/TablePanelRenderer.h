#pragma once
// The renderer of the table panel.  Each run writes its CSV text into a
// buffer of its own run index while it runs: the header in the start time,
// then one row at every integration time point that passes the filter.
// When all runs have ended, the buffers are posted to the panel, one
// read-only text box per run under its caption.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class TablePanelRenderer final : public IExperimentRenderer {
public:
    // Takes a copy of the provider's settings and the experiment's run
    // count and format info; makes one empty buffer per run index.
    TablePanelRenderer(TablePanelProvider provider, const ExperimentPtr& experiment);

    void BeginRendering() override {}
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    void EndRendering() override;

private:
    struct State {
        TablePanelProvider provider;
        ExperimentFormatInfoPtr formatInfo;
        std::int32_t runCount;
        // Each written only by the run of its index, read after all runs.
        std::vector<std::string> buffers;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
