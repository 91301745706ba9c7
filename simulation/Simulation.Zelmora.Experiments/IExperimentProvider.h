#pragma once
// A provider is the configuration of one chart, table or panel of an
// experiment's presentation; for every execution it makes a renderer that is
// told when the runs begin, is given each run's results inside the run, and
// is told when all runs have ended.
#include <memory>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Experiments {

// One renderer serves one execution.  BeginRendering and EndRendering are
// called on a pool thread, never on the user-interface thread; Simulate
// and the disposal of what it yields are called on the runs' threads,
// concurrently for different runs, so a renderer keeps what it gathers per
// run in a slot of its own for that run index, made before the runs start.
class IExperimentRenderer {
public:
    virtual ~IExperimentRenderer() = default;

    // Once, before any run starts.
    virtual void BeginRendering() = 0;

    // Once in every run, inside it, with the run's time signals and its
    // transformed result set.  The eventive is run in the start time of the
    // run; the disposable it yields is disposed when the run has ended (or
    // failed while running), which is the renderer's cue that the run is
    // over.
    virtual Zelmora::Eventive<Zelmora::Disposable> Simulate(
        const Zelmora::PredefinedSignalSet& signals, const Results::ResultSetPtr& results) = 0;

    // Once, after all runs have ended, and only when none of them failed
    // and the execution was not cancelled.
    virtual void EndRendering() = 0;
};

using ExperimentRendererPtr = std::shared_ptr<IExperimentRenderer>;

template <class Writer>
class IExperimentProvider {
public:
    virtual ~IExperimentProvider() = default;

    // A new renderer for one execution of the context's experiment.
    virtual ExperimentRendererPtr CreateRenderer(
        const ExperimentContext<Writer>& context) const = 0;
};

template <class Writer>
using ExperimentProviderPtr = std::shared_ptr<const IExperimentProvider<Writer>>;

template <class Writer>
using ExperimentProviderList = std::vector<ExperimentProviderPtr<Writer>>;

}  // namespace Simulation::Zelmora::Experiments
