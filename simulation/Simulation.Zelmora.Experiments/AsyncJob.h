#pragma once
// Asynchronous jobs: work that happens only when the job is run, with a
// cancellation token.  A job ends in one of three ways: it returns
// (success), it throws its error (failure), or it throws
// OperationCanceledException (cancellation, which is not a failure).
#include <functional>
#include <future>
#include <stop_token>

#include "basis/base/OperationCanceledException.h"

namespace Simulation::Zelmora::Experiments {

class AsyncJob {
public:
    using Body = std::function<void(const std::stop_token& token)>;

    // A job that does nothing.
    AsyncJob();
    explicit AsyncJob(Body body);

    // Runs the job on the calling thread.  When the token is already
    // cancelled the job does not start and OperationCanceledException is
    // thrown.
    void Run(const std::stop_token& token = {}) const;

    // Starts the job on the thread pool and returns at once; the future
    // ends as the job does (its error, or OperationCanceledException).
    std::future<void> Start(std::stop_token token = {}) const;

private:
    Body body_;
};

namespace ExperimentHelperModule {

// A job that does nothing.
AsyncJob Zero();

// Runs the job and then the finaliser, whether the job succeeded, failed or
// was cancelled; the job's outcome passes through.  An error of the
// finaliser replaces a success and is dropped after a failure or a
// cancellation.
AsyncJob TryFinally(AsyncJob job, std::function<void()> finalizer);

// Runs the job and, when it fails, the job that the handler makes of the
// error, in its place.  Cancellation is not a failure and passes through.
AsyncJob TryCatch(AsyncJob job, std::function<AsyncJob(std::exception_ptr error)> handler);

}  // namespace ExperimentHelperModule
}  // namespace Simulation::Zelmora::Experiments
