#pragma once
// The renderer of the CSV table of final values: in the stop time of every
// run that passes the filter it reads the selected values as texts into the
// slot of the run's index; when all runs have ended the table (a header
// "Run" with the series names, then one row per run) is posted in a
// read-only text box.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"

namespace Simulation::Zelmora::Experiments::Presentation {

class LastValueTablePanelRenderer final : public IExperimentRenderer {
public:
    // Copies the provider's settings and makes one empty slot per run index.
    LastValueTablePanelRenderer(const LastValueTablePanelProvider& provider,
                                const ExperimentContext<ExperimentWriter>& context);

    void BeginRendering() override {}
    // Fails the run when it selects another number of values than the first
    // run that got here.
    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                    const Results::ResultSetPtr& results) override;
    // Posts the title, the link text and the table.
    void EndRendering() override;

    // The table: "Run" and the names, then for every slot that holds texts
    // the run index (the first run is 0) and the texts; fields are joined by
    // the separator and written by AppendCsvField, and every line ends with
    // a line feed.
    static std::string CsvText(const std::vector<std::string>& header,
                               const std::vector<std::optional<std::vector<std::string>>>& rows,
                               const std::string& separator);

private:
    struct State {
        LastValueTablePanelProvider provider;
        ExperimentFormatInfoPtr formatInfo;
        std::int32_t runCount;
        // Guards the header, which every run checks.
        std::mutex mutex;
        std::optional<std::vector<std::string>> header;
        // Each written only by the run of its index, read after all runs.
        std::vector<std::optional<std::vector<std::string>>> rows;
    };
    std::shared_ptr<State> state_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
