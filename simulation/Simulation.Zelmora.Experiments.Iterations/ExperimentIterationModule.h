#pragma once
// Executing an experiment: the runs of the series on long-lived workers of
// the thread pool, one per logical processor, each claiming the next run
// index in turn.  The runs go in chunks of as many runs as there are
// processors: a run starts only once every run of the earlier chunks has
// ended.  Each run's results are handed to one renderer per provider.
//
// The outcome: when every run succeeded, every renderer's EndRendering is
// called and the job succeeds.  When a run fails, the runs of its chunk
// already running go on to their end, those not started are dropped,
// "Error simulating: <message>" goes to the error stream, no later chunk
// starts, EndRendering is not called and the job fails with the run's error.
// When the token is cancelled, no further run starts, the runs in progress
// finish, EndRendering is not called and the job ends with
// OperationCanceledException.  Errors of CreateRenderer, BeginRendering and
// EndRendering end the job as they are.
#include <utility>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "simulation/Simulation.Zelmora.Experiments/AsyncJob.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentContext.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentEnvironment.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentWriter.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::Experiments {

using ExperimentModel = Zelmora::Simulation<Results::ResultSetPtr>;

namespace Detail {
// The execution proper, once the renderers exist (in provider order).
void ExecuteExperiment(const ExperimentPtr& experiment, const ExperimentModel& model,
                       const std::vector<ExperimentRendererPtr>& renderers,
                       const ExperimentEnvironment& environment, const std::stop_token& token);
}  // namespace Detail

namespace ExperimentIterationModule {

// A job that, when it is run, asks every provider for a renderer with the
// context (in list order), calls BeginRendering of each, executes the runs
// and calls EndRendering of each.  Nothing happens before the job is run.
template <class W>
AsyncJob IterateAsync(ExperimentPtr experiment, ExperimentModel model,
                      ExperimentProviderList<W> providers, ExperimentContext<W> context,
                      ExperimentEnvironment environment = {}) {
    return AsyncJob([experiment = std::move(experiment), model = std::move(model),
                     providers = std::move(providers), context = std::move(context),
                     environment = std::move(environment)](const std::stop_token& token) {
        // The renderers, too, work under the experiment's culture, whatever
        // pool thread runs the job.
        const Corvanta::Base::CurrentCultureScope culture(experiment->RunCulture());
        std::vector<ExperimentRendererPtr> renderers;
        renderers.reserve(providers.size());
        for (const ExperimentProviderPtr<W>& provider : providers)
            renderers.push_back(provider->CreateRenderer(context));
        Detail::ExecuteExperiment(experiment, model, renderers, environment.Resolved(), token);
    });
}

// The entry point of the application: the same with a context made when
// the job is run, of the experiment, the directory "" (the working
// directory), a new path resolver and the shared writer value.
AsyncJob IterateRenderingAsync(ExperimentPtr experiment, ExperimentModel model,
                               ExperimentProviderList<ExperimentWriter> providers,
                               ExperimentEnvironment environment = {});

}  // namespace ExperimentIterationModule
}  // namespace Simulation::Zelmora::Experiments
