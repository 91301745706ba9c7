#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/Iteration.h"
#include "simulation/Simulation.Zelmora.Experiments/PoolHandOff.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"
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
//
// Every worker but the last of a chunk waits at the chunk's end, so the
// wait is on the critical path of the whole series, and a sleeping thread
// takes long to wake (a quarter of a short run, through a condition
// variable).  The count of ended runs is therefore an atomic that a waiter
// watches for a while before it sleeps, and an ending run takes no lock
// unless it fails or somebody sleeps.
class RunClaims {
public:
    RunClaims(std::int32_t runCount, std::int32_t chunkSize) : runCount_(runCount), chunkSize_(chunkSize) {}

    // The next run index to execute, or -1 when the worker is done.  An
    // index is taken only once its chunk may start: a worker that the
    // system has put aside while it waits then holds up no run, and the
    // workers that are running take the chunk's runs among them.
    std::int32_t Claim() {
        std::int32_t next = next_.load(std::memory_order_relaxed);
        for (;;) {
            if (next >= runCount_) return -1;
            const std::int32_t chunkStart = next - next % chunkSize_;
            std::uint32_t progress = progress_.load(std::memory_order_acquire);
            if (!Ready(progress, chunkStart)) progress = Await(chunkStart);
            if (Stopped(progress)) return -1;
            // A failed exchange reloads the index that is next now.
            if (next_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) return next;
        }
    }

    // A claimed run has ended, with its error if it failed.
    void End(std::exception_ptr error) {
        if (error) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!error_) error_ = std::move(error);
            }
            // Set before the run counts as ended: whoever sees the count
            // sees the stop too.
            progress_.fetch_or(StopBit);
        }
        progress_.fetch_add(EndedUnit);
        WakeSleepers();
    }

    // No further run starts.
    void Stop() {
        progress_.fetch_or(StopBit);
        WakeSleepers();
    }

    std::exception_ptr Error() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

private:
    // The progress word: the number of ended runs above the stop bit.
    static constexpr std::uint32_t StopBit = 1;
    static constexpr std::uint32_t EndedUnit = 2;
    static bool Stopped(std::uint32_t progress) noexcept { return (progress & StopBit) != 0; }
    static bool Ready(std::uint32_t progress, std::int32_t chunkStart) noexcept {
        return Stopped(progress) || progress / EndedUnit >= static_cast<std::uint32_t>(chunkStart);
    }

    // How long a waiter watches the count before it sleeps.  The runs whose
    // wake-up latency matters are the short ones; a wait longer than this
    // ends a run so long that a late wake-up is lost in it.
    static constexpr std::chrono::microseconds WatchFor{1000};
    static constexpr int Rounds = 64;

    std::uint32_t Await(std::int32_t chunkStart) {
        // The runs of a chunk end close together, so first a few plain
        // reads; then reads between yields, which cost nothing on an idle
        // processor and hand a busy one to whoever waits for it (spinning
        // there slowed the runs of a loaded machine down); only then sleep.
        for (int round = 0; round < Rounds; ++round) {
            const std::uint32_t progress = progress_.load(std::memory_order_acquire);
            if (Ready(progress, chunkStart)) return progress;
        }
        const auto until = std::chrono::steady_clock::now() + WatchFor;
        do {
            for (int round = 0; round < Rounds; ++round) {
                std::this_thread::yield();
                const std::uint32_t progress = progress_.load(std::memory_order_acquire);
                if (Ready(progress, chunkStart)) return progress;
            }
        } while (std::chrono::steady_clock::now() < until);

        // Announced before the count is read again: an ending run either
        // sees the sleeper and wakes it, or its count is seen here.  Waiting
        // on the word itself wakes every sleeper at once, with no lock to
        // take in turn as a condition variable's waiters must.
        sleepers_.fetch_add(1);
        std::uint32_t progress = progress_.load();
        while (!Ready(progress, chunkStart)) {
            progress_.wait(progress);
            progress = progress_.load();
        }
        sleepers_.fetch_sub(1);
        return progress;
    }

    void WakeSleepers() {
        if (sleepers_.load() != 0) progress_.notify_all();
    }

    const std::int32_t runCount_;
    const std::int32_t chunkSize_;
    std::atomic<std::int32_t> next_{0};  // the first index not taken
    std::atomic<std::uint32_t> progress_{0};
    std::atomic<std::int32_t> sleepers_{0};
    mutable std::mutex mutex_;  // guards error_
    std::exception_ptr error_;
};

struct KeptBuffersTrim {
    KeptBuffersTrim() = default;
    KeptBuffersTrim(const KeptBuffersTrim&) = delete;
    KeptBuffersTrim& operator=(const KeptBuffersTrim&) = delete;
    ~KeptBuffersTrim() { Zelmora::Detail::RunBuffers::TrimThisThread(); }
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
        // Stop ends the runs under way too, at their next event or
        // integration step: one that never advances time would not end else.
        std::atomic<bool> cancelled{false};
        const std::stop_callback onStop(token, [&claims, &cancelled] {
            cancelled.store(true, std::memory_order_relaxed);
            claims.Stop();
        });
        const std::int32_t workers = std::min(chunkSize, runCount);
        tbb::task_group group;
        // The workers are made, then handed over, then run.
        std::vector<tbb::task_handle> tasks;
        tasks.reserve(static_cast<std::size_t>(workers));
        for (std::int32_t w = 0; w < workers; ++w) {
            tasks.push_back(group.defer([&] {
                const Detail::PoolTaskScope pooled;
                const Corvanta::Base::CurrentCultureScope scope(culture);
                // The tables a worker keeps for its next run go back to the
                // heap, all but a few megabytes, when it has no more runs.
                const KeptBuffersTrim trim;
                for (std::int32_t index = claims.Claim(); index >= 0; index = claims.Claim()) {
                    std::exception_ptr error;
                    try {
                        SimulationModule::RunBySeriesIndex(runCount, index, specs,
                                                           iteration.Simulation(), cancelled);
                    } catch (...) {
                        error = std::current_exception();
                    }
                    claims.End(std::move(error));
                }
            }));
        }
        Detail::HandOver();
        for (tbb::task_handle& task : tasks) group.run(std::move(task));
        group.wait();
        Detail::TakeOver();
        // A run ended by the stop is no failure.
        ThrowIfCancelled(token);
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
