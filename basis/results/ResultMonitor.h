#pragma once
// What a process posts its work through to the thread that owns the model
// (the UI thread): a run on the thread pool never touches a result object
// itself, it asks the monitor to run an action there.  The shell derives
// the monitor of its window.
#include <functional>

namespace Corvanta::Results {

class ResultMonitor {
public:
    ResultMonitor() = default;
    ResultMonitor(const ResultMonitor&) = delete;
    ResultMonitor& operator=(const ResultMonitor&) = delete;
    virtual ~ResultMonitor() = default;

    // Queues the action on the owning thread and returns at once; safe from
    // any thread.  An action whose thread is gone is dropped.
    virtual void BeginInvoke(std::function<void()> action) = 0;
};

}  // namespace Corvanta::Results
