/*
 * Sets up and tears down a run and turns its integration grid into points. Grid points have phase
 * 0 and iterations from 0 up to, but not including, the iteration count, and ranges hold just the
 * indices, making each point when it is dereferenced. Points carry raw pointers to the run and its
 * specs, so they must not outlive the run.
 */
#include "simulation/Simulation.Zelmora/Run.h"

#include <algorithm>

#include "basis/base/Convert.h"
#include "basis/base/NumberText.h"
#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"

namespace Simulation::Zelmora {

using Corvanta::Base::FormatDouble;
using Corvanta::Base::FormatInt;

namespace {
// The flag of a run that nobody can stop.
constinit const std::atomic<bool> NeverCancelled{false};
}  // namespace

// Specs is declared first, so validation precedes the setting of the other members, and the comma
// makes it precede the move. A null flag is replaced by a static one, which lets IsCancelled load
// without a null test.
Run::Run(Zelmora::Specs specs, std::int32_t index, std::int32_t count,
         std::unique_ptr<Zelmora::EventQueue> eventQueue, std::uint64_t uniqueId,
         std::shared_ptr<Zelmora::Generator> generator, const std::atomic<bool>* cancellation)
    : Specs((specs.Validate(), std::move(specs))),
      Index(index),
      Count(count),
      EventQueue(std::move(eventQueue)),
      UniqueId(uniqueId),
      Generator(std::move(generator)),
      cancellation_(cancellation != nullptr ? cancellation : &NeverCancelled) {}

void Run::ThrowCancelled() {
    throw Corvanta::Base::OperationCanceledException();
}

Run::~Run() {
    // Moving the list out keeps the loop valid if a released object registers something, which
    // would otherwise grow the vector being walked. The members are still alive here, as they are
    // destroyed after this body.
    std::vector<std::weak_ptr<IRunReleasable>> objects = std::move(releasables_);
    for (const auto& w : objects)
        if (auto o = w.lock()) o->ReleaseWithRun();
}

void Run::ReleaseWithRun(std::weak_ptr<IRunReleasable> object) const {
    // Doubling the threshold keeps sweeps rare: with 16 live entries the next sweep waits for 32,
    // while with 6 survivors it stays at 16. Live duplicates are kept, so their object is released
    // once per entry.
    if (releasables_.size() >= sweepAt_) {
        std::erase_if(releasables_, [](const auto& w) { return w.expired(); });
        sweepAt_ = std::max<std::size_t>(16, 2 * releasables_.size());
    }
    releasables_.push_back(std::move(object));
}

IntegPointRange Run::IntegPoints() const { return RunModule::integPoints(*this); }
Point Run::IntegStartPoint() const { return RunModule::integStartPoint(*this); }
Point Run::IntegStopPoint() const { return RunModule::integStopPoint(*this); }

std::string Run::ToString() const {
    return "{ Specs = " + Specs.ToString() + "; Index = " + FormatInt(Index) + "; Count = " + FormatInt(Count) +
           "; UniqueId = " + std::to_string(UniqueId) + " }";
}

namespace RunModule {

Point integStartPoint(const Run& run) { return Point{&run, &run.Specs, run.Specs.StartTime, 0, 0, 0}; }

Point integStopPoint(const Run& run) {
    return Point{&run, &run.Specs, run.Specs.StopTime, 0, Corvanta::Base::WrapSub(run.Specs.IterationCount(), 1), 0};
}

IntegPointRange integPoints(const Run& run) { return IntegPointRange(run, 0, run.Specs.IterationCount()); }

}  // namespace RunModule

// The time comes from the index alone, so no rounding error builds up from step to step.
Point IntegPointRange::iterator::operator*() const {
    return Point{run_, &run_->Specs, SpecsModule::integTime(run_->Specs, i_, 0), 0, i_, 0};
}

IntegPointRange Point::IntegPointsFromThis() const { return PointModule::integPointsFrom(*this); }

std::string Point::ToString() const {
    return "{ Time = " + FormatDouble(Time) + "; Priority = " + FormatInt(Priority) +
           "; Iteration = " + FormatInt(Iteration) + "; Phase = " + FormatInt(Phase) + " }";
}

namespace PointModule {

IntegPointRange integPointsFrom(const Point& point) {
    // An event point far beyond the grid carries a saturated iteration; the
    // next one is counted in 64 bits so that it cannot wrap around.
    const std::int32_t count = point.Run->Specs.IterationCount();
    // Iteration 4 at phase 0 is a grid point and starts the range itself; at any other phase the
    // range starts at 5. A start at or past the count gives an empty range.
    const std::int64_t first = point.Phase == 0 ? std::int64_t{point.Iteration} : std::int64_t{point.Iteration} + 1;
    return IntegPointRange(*point.Run, first < count ? static_cast<std::int32_t>(first) : count, count);
}

}  // namespace PointModule

}  // namespace Simulation::Zelmora
