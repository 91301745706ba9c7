#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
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

namespace {

// The runs of an execution, claimed in index order by long-lived workers.
// A run of chunk c (indices c * chunkSize and on) starts only once every run
// of the earlier chunks has ended, and no run starts after a failure or a
// cancellation.  A worker waits only for runs of lower indices, which
// running workers hold, so the execution cannot deadlock however few of the
// workers the pool runs at once.
class RunClaims {
public:
    RunClaims(std::int32_t runCount, std::int32_t chunkSize) : runCount_(runCount), chunkSize_(chunkSize) {}

    // The next run index to execute, or -1 when the worker is done.
    std::int32_t Claim() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopped_ || next_ >= runCount_) return -1;
        const std::int32_t index = next_++;
        const std::int32_t chunkStart = index - index % chunkSize_;
        changed_.wait(lock, [&] { return stopped_ || ended_ >= chunkStart; });
        if (stopped_) return -1;
        return index;
    }

    // A claimed run has ended, with its error if it failed.
    void End(std::exception_ptr error) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (error && !error_) error_ = std::move(error);
            if (error_) stopped_ = true;
            ++ended_;
        }
        changed_.notify_all();
    }

    // No further run starts.
    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

    std::exception_ptr Error() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

private:
    const std::int32_t runCount_;
    const std::int32_t chunkSize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::int32_t next_ = 0;
    std::int32_t ended_ = 0;  // runs claimed in index order end in any order, so a count suffices
    bool stopped_ = false;
    std::exception_ptr error_;
};

}  // namespace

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

    ThrowIfCancelled(token);
    if (runCount > 0) {
        RunClaims claims(runCount, chunkSize);
        const std::stop_callback onStop(token, [&claims] { claims.Stop(); });
        const std::int32_t workers = std::min(chunkSize, runCount);
        tbb::task_group group;
        for (std::int32_t w = 0; w < workers; ++w) {
            group.run([&] {
                const Corvanta::Base::CurrentCultureScope scope(culture);
                for (std::int32_t index = claims.Claim(); index >= 0; index = claims.Claim()) {
                    std::exception_ptr error;
                    try {
                        SimulationModule::RunBySeriesIndex(runCount, index, specs, iteration.Simulation());
                    } catch (...) {
                        error = std::current_exception();
                    }
                    claims.End(std::move(error));
                }
            });
        }
        group.wait();
        if (const std::exception_ptr error = claims.Error()) {
            environment.WriteErrorLine("Error simulating: " + ErrorMessage(error));
            std::rethrow_exception(error);
        }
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
