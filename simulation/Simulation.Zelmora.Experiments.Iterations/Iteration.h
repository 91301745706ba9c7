#pragma once
// The work of one run within an execution: one object binds the renderers,
// the experiment and the model, and is shared read-only by all runs.
#include <memory>
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentEnvironment.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Experiments {

class Iteration {
public:
    // `writeOutputLine` receives the error line of a failing run when the
    // experiment is verbose.
    Iteration(std::vector<ExperimentRendererPtr> renderers, ExperimentPtr experiment,
              Zelmora::Simulation<Results::ResultSetPtr> model, LineWriter writeOutputLine);

    // What one run executes, inside the run: its time signals in the start
    // time; the model's result set, transformed by the experiment; every
    // renderer's Simulate, run in the start time after the earlier events;
    // only then the events of the time signals, from the start time on, so
    // that every renderer sees the start time's firing; the run to its stop
    // time; then the disposal of what the renderers yielded, in renderer
    // order, whether the run succeeded or failed (a failure in the first
    // three steps ends the run at once).
    const Zelmora::Simulation<Zelmora::Unit>& Simulation() const noexcept { return simulation_; }

private:
    Zelmora::Simulation<Zelmora::Unit> simulation_;
};

}  // namespace Simulation::Zelmora::Experiments
