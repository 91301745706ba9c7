/*
 * Runs job bodies on the calling thread or on the oneTBB pool, and wraps jobs with finalising and
 * error handling. Start puts a copy of the job into a process-wide queue and enqueues a task that
 * takes the front entry; the outcome reaches the caller's future through a promise. The wrappers
 * call Run on the inner job, so the token is checked again at every level.
 */
#include "simulation/Simulation.Zelmora.Experiments/AsyncJob.h"

#include <oneapi/tbb/task_arena.h>

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace Simulation::Zelmora::Experiments {

namespace {

struct Started {
    AsyncJob job;
    std::stop_token token;
    std::shared_ptr<std::promise<void>> promise;
};

std::mutex& PendingMutex() {
    static std::mutex m;
    return m;
}

std::deque<Started>& Pending() {
    static std::deque<Started> pending;
    return pending;
}

}  // namespace

AsyncJob::AsyncJob() : body_([](const std::stop_token&) {}) {}

AsyncJob::AsyncJob(Body body) : body_(std::move(body)) {
    // Calling an empty std::function would throw bad_function_call, so an empty body becomes one
    // that does nothing.
    if (!body_) body_ = [](const std::stop_token&) {};
}

void AsyncJob::Run(const std::stop_token& token) const {
    if (token.stop_requested()) throw Corvanta::Base::OperationCanceledException();
    body_(token);
}

std::future<void> AsyncJob::Start(std::stop_token token) const {
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> future = promise->get_future();
    // The arena's task is made and handed to the pool at once, so the job
    // waits in a queue of its own under a lock: whichever task runs it sees
    // it as it was made, and the task itself carries nothing.
    {
        // The push must precede the enqueue, or a quick task could find the queue empty. Tasks may
        // take entries in any order, since each entry carries its own promise.
        const std::lock_guard lock(PendingMutex());
        Pending().push_back({*this, std::move(token), promise});
    }
    tbb::this_task_arena::enqueue([] {
        Started started;
        {
            // The lock ends before the job runs; a job that itself calls Start would otherwise
            // block on the mutex.
            const std::lock_guard lock(PendingMutex());
            started = std::move(Pending().front());
            Pending().pop_front();
        }
        const auto& [job, token, promise] = started;
        try {
            job.Run(token);
            promise->set_value();
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return future;
}

namespace ExperimentHelperModule {

AsyncJob Zero() {
    return AsyncJob();
}

AsyncJob TryFinally(AsyncJob job, std::function<void()> finalizer) {
    return AsyncJob(
        [job = std::move(job), finalizer = std::move(finalizer)](const std::stop_token& token) {
            try {
                job.Run(token);
            } catch (...) {
                try {
                    if (finalizer) finalizer();
                } catch (...) {
                    // The job's own outcome is what the caller must see.
                }
                throw;
            }
            // This call stands outside the try block, so a finaliser that throws after a success
            // is not run a second time.
            if (finalizer) finalizer();
        });
}

AsyncJob TryCatch(AsyncJob job, std::function<AsyncJob(std::exception_ptr error)> handler) {
    return AsyncJob(
        [job = std::move(job), handler = std::move(handler)](const std::stop_token& token) {
            std::exception_ptr error;
            try {
                job.Run(token);
            } catch (const Corvanta::Base::OperationCanceledException&) {
                throw;
            } catch (...) {
                if (!handler) throw;
                error = std::current_exception();
            }
            if (!error) return;
            const AsyncJob replacement = handler(error);
            // The replacement gets the same token, so a cancellation requested meanwhile stops it
            // from starting. Its own errors do not go back to the handler.
            replacement.Run(token);
        });
}

}  // namespace ExperimentHelperModule
}  // namespace Simulation::Zelmora::Experiments
