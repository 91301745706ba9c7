#pragma once
// The renderer of the panel of final values: in the stop time of every run
// it reads the selected values as texts and keeps them, as lines of
// name = value, in the slot of the run's index; when all runs have ended
// the lines are posted under a heading per run.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class LastValuePanelRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings and makes one empty slot per run index.
    LastValuePanelRenderer(const LastValuePanelProvider& provider,
                           const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override {}
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Posts the title, the description and, per run, its heading (when there
    // is more than one run) and its lines.
    void EndRendering() override;

private:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct State {
        LastValuePanelProvider provider;
        ExperimentFormatInfoPtr formatInfo;
        std::int32_t runCount;
        // Each written only by the run of its index, read after all runs.
        std::vector<Pairs> slots;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
