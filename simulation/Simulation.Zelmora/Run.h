#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Specs.h"

namespace Simulation::Zelmora {

class EventQueue;
class Generator;
namespace Detail {
class ProcessTable;
}

// A per-run object that keeps continuations waiting (a resource's waiting
// line) refers back to itself through the rest of each waiting process, so
// a run that ends with something still waiting would leave a cycle behind.
// Such objects register with their run, which tells them to drop what they
// keep waiting when it goes.
class IRunReleasable {
public:
    virtual void ReleaseWithRun() noexcept = 0;

protected:
    ~IRunReleasable() = default;
};

// One run of a series.  It owns its event queue and its generator; every
// point and every per-run object refers back to it without owning it, and
// whoever executes the run (RunBySeriesIndex) keeps it alive meanwhile.
class Run {
public:
    // `cancellation`, when given, is the flag through which whoever executes
    // the run asks it to stop; it must outlive the run.
    Run(Zelmora::Specs specs, std::int32_t index, std::int32_t count,
        std::unique_ptr<Zelmora::EventQueue> eventQueue, std::uint64_t uniqueId,
        std::shared_ptr<Zelmora::Generator> generator,
        const std::atomic<bool>* cancellation = nullptr);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const Zelmora::Specs Specs;
    const std::int32_t Index;
    const std::int32_t Count;
    const std::unique_ptr<Zelmora::EventQueue> EventQueue;
    const std::uint64_t UniqueId;
    const std::shared_ptr<Zelmora::Generator> Generator;

    // The table of the run's live processes (ProcId.cpp), released first
    // when the run goes, so that processes still suspended go with it.
    mutable std::shared_ptr<Detail::ProcessTable> Processes;

    // Registers an object, weakly, to be released when the run goes (before
    // its processes and its event queue).  Registering an object more than
    // once is harmless; entries of objects already gone are swept as the
    // list grows, so it stays proportional to the objects alive.
    void ReleaseWithRun(std::weak_ptr<IRunReleasable> object) const;

    // Whether the run has been asked to stop.  Checked at every event and
    // every integration step, so it is one relaxed load: a run that never
    // advances time (events at one time point for ever) still ends, and the
    // flag orders nothing else.
    bool IsCancelled() const noexcept { return cancellation_->load(std::memory_order_relaxed); }
    // Ends the run by OperationCanceledException when it has been asked to stop.
    void CheckCancellation() const {
        if (IsCancelled()) [[unlikely]]
            ThrowCancelled();
    }

    IntegPointRange IntegPoints() const;
    Point IntegStartPoint() const;
    Point IntegStopPoint() const;

    std::string ToString() const;

private:
    [[noreturn]] static void ThrowCancelled();

    const std::atomic<bool>* const cancellation_;
    mutable std::vector<std::weak_ptr<IRunReleasable>> releasables_;
    mutable std::size_t sweepAt_ = 16;
};

namespace RunModule {
Point integStartPoint(const Run& run);
Point integStopPoint(const Run& run);
IntegPointRange integPoints(const Run& run);
}  // namespace RunModule

}  // namespace Simulation::Zelmora
