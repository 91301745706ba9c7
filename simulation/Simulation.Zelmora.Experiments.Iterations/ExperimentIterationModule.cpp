#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stop_token>
#include <string>

#include "basis/base/CultureInfo.h"
#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/Iteration.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Simulation::Zelmora::Experiments {

namespace {

void ThrowIfCancelled(const std::stop_token& token) {
    if (token.stop_requested()) throw Corvanta::Base::OperationCanceledException();
}

}  // namespace

namespace Detail {

void ExecuteExperiment(const ExperimentPtr& experiment, const ExperimentModel& model,
                       const std::vector<ExperimentRendererPtr>& renderers,
                       const ExperimentEnvironment& environment, const std::stop_token& token) {
    for (const ExperimentRendererPtr& renderer : renderers) renderer->BeginRendering();

    const std::int32_t runCount = experiment->RunCount();
    const Zelmora::Specs specs = experiment->Specs();
    const std::int32_t chunkSize = std::max<std::int32_t>(environment.ProcessorCount, 1);
    const Iteration iteration(renderers, experiment, model, environment.WriteOutputLine);
    // Pool threads do not inherit a culture: each run takes the
    // experiment's while it runs.
    const auto culture = experiment->RunCulture();

    for (std::int32_t first = 0; first < runCount; first += chunkSize) {
        ThrowIfCancelled(token);
        const std::int32_t last = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{first} + chunkSize, runCount));
        // Cancelling the context drops the jobs of the chunk that have not
        // started; a failing job cancels it as well.
        tbb::task_group_context context;
        const std::stop_callback onStop(token, [&context] { context.cancel_group_execution(); });
        tbb::task_group group(context);
        for (std::int32_t index = first; index < last; ++index) {
            group.run([&, index] {
                if (token.stop_requested()) return;
                const Corvanta::Base::CurrentCultureScope scope(culture);
                SimulationModule::RunBySeriesIndex(runCount, index, specs, iteration.Simulation());
            });
        }
        tbb::task_group_status status;
        try {
            status = group.wait();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            environment.WriteErrorLine("Error simulating: " + ErrorMessage(error));
            std::rethrow_exception(error);
        }
        if (status == tbb::task_group_status::canceled) ThrowIfCancelled(token);
    }
    ThrowIfCancelled(token);

    for (const ExperimentRendererPtr& renderer : renderers) renderer->EndRendering();
}

}  // namespace Detail

namespace ExperimentIterationModule {

AsyncJob IterateRenderingAsync(ExperimentPtr experiment, ExperimentModel model,
                               ExperimentProviderList<ExperimentWriter> providers,
                               ExperimentEnvironment environment) {
    return AsyncJob([experiment = std::move(experiment), model = std::move(model),
                     providers = std::move(providers),
                     environment = std::move(environment)](const std::stop_token& token) {
        ExperimentContext<ExperimentWriter> context(
            experiment, std::string(), ExperimentFilePathModule::Resolve(), ExperimentWriter{});
        IterateAsync(experiment, model, providers, std::move(context), environment).Run(token);
    });
}

}  // namespace ExperimentIterationModule
}  // namespace Simulation::Zelmora::Experiments
