#pragma once
// Operations over eventive computations (computations kept in step with the
// run's event queue): synchronising with the queue and scheduling actions.
// The scheduled actions fit the event's inline buffer, so scheduling costs
// no heap allocation beyond the queue's own growth.
#include <concepts>
#include <cstdint>
#include <list>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

// A sequence of points that EnqueueWithPoints can schedule: IntegPointRange,
// a container of points, a view that makes them.  It is copied for every
// invocation, so that each one walks the sequence from its start.
template <class R>
concept PointRange = std::ranges::input_range<R> && std::copy_constructible<R> &&
                     std::convertible_to<std::ranges::range_reference_t<R>, Point>;

namespace Detail {

// The sequence of EnqueueWithPoints and its position: one point is pending at
// a time, and the next is read only when the event of the current one runs.
template <class R>
struct PointSchedule {
    PointSchedule(R r, Eventive<Unit> a)
        : points(std::move(r)),
          it(std::ranges::begin(points)),
          end(std::ranges::end(points)),
          action(std::move(a)) {}

    R points;  // kept here, at a fixed address, so that its iterators stay valid
    std::ranges::iterator_t<R> it;
    std::ranges::sentinel_t<R> end;
    Point current{};
    Eventive<Unit> action;
};

// Null when the sequence is empty; otherwise positioned at its first point.
template <class R>
std::shared_ptr<PointSchedule<R>> NewPointSchedule(R points, Eventive<Unit> action) {
    auto s = std::make_shared<PointSchedule<R>>(std::move(points), std::move(action));
    if (s->it == s->end) return nullptr;
    s->current = *s->it;
    return s;
}

// Schedules the event of the current point; when it runs, the action sees
// that point (its phase, iteration and priority), and only then is the next
// point read and scheduled.
template <class R>
void ScheduleCurrentPoint(const std::shared_ptr<PointSchedule<R>>& s, EventQueue& queue) {
    queue.Enqueue(s->current.Time, s->current.Priority, [s](const Point& p) {
        s->action(s->current);
        ++s->it;
        if (s->it == s->end) return;
        s->current = *s->it;
        ScheduleCurrentPoint(s, *p.Run->EventQueue);
    });
}

template <bool Sync, bool IncludingCurrentEvents, class T>
Dynamics<T> RunWithMode(Eventive<T> m) {
    return Dynamics<T>([m = std::move(m)](const Point& p) -> T {
        if constexpr (Sync) {
            p.Run->EventQueue->RunSync(p, IncludingCurrentEvents);
        } else {
            p.Run->EventQueue->Run(p, IncludingCurrentEvents);
        }
        return m(p);
    });
}

[[noreturn]] void ThrowUnknownEventProcessing(EventProcessing processing);

}  // namespace Detail

namespace EventiveModule {

// f of m at the point.
template <class F, class T>
auto Map(F f, Eventive<T> m) {
    return Detail::Map(std::move(f), std::move(m));
}

// mf at the point, then m; the function applied to the value.
template <class G, class T>
auto Ap(Eventive<G> mf, Eventive<T> m) {
    return Detail::Ap(std::move(mf), std::move(m));
}

// m1 at the point, then m2; f of both.
template <class F, class T1, class T2>
auto Lift2(F f, Eventive<T1> m1, Eventive<T2> m2) {
    return Detail::Lift2(std::move(f), std::move(m1), std::move(m2));
}

// The results of every computation at the same point, in array order.
template <class T>
Eventive<std::vector<T>> OfArray(std::vector<Eventive<T>> ms) {
    return Detail::OfArray(std::move(ms));
}

// The results of every computation at the same point, in list order.
template <class T>
Eventive<std::list<T>> OfList(std::list<Eventive<T>> ms) {
    return Detail::OfList(std::move(ms));
}

// Shared accessors: the point's priority and the number of pending events.
const Eventive<std::int32_t>& Priority();
const Eventive<std::int32_t>& QueueCount();

// A dynamics that brings the run's event queue up to the point as the mode
// says and then runs m there.  Inside an event the queue is busy, so only the
// time check of the synchronising modes applies and m runs at once.
template <class T>
Dynamics<T> RunWith(EventProcessing processing, Eventive<T> m) {
    switch (processing) {
        case EventProcessing::CurrentEvents:
            return Detail::RunWithMode<true, true>(std::move(m));
        case EventProcessing::EarlierEvents:
            return Detail::RunWithMode<true, false>(std::move(m));
        case EventProcessing::CurrentEventsOrFromPast:
            return Detail::RunWithMode<false, true>(std::move(m));
        case EventProcessing::EarlierEventsOrFromPast:
            return Detail::RunWithMode<false, false>(std::move(m));
    }
    Detail::ThrowUnknownEventProcessing(processing);
}

// m at the run's start point, the events of that time processed first.
template <class T>
Zelmora::Simulation<T> RunInStartTime(Eventive<T> m) {
    return DynamicsModule::RunInStartTime(RunWith(EventProcessing::CurrentEvents, std::move(m)));
}

// m at the run's stop point, every event up to the stop time processed first.
template <class T>
Zelmora::Simulation<T> RunInStopTime(Eventive<T> m) {
    return DynamicsModule::RunInStopTime(RunWith(EventProcessing::CurrentEvents, std::move(m)));
}

// Schedules the action at the time, with the priority of the current point.
Eventive<Unit> Enqueue(double time, Eventive<Unit> action);

// Schedules the action at the time with the given priority.
Eventive<Unit> EnqueueWithPriority(double time, std::int32_t priority, Eventive<Unit> action);

// Schedules the action once for every point of the sequence, one event at a
// time: each runs at its point's time and priority and invokes the action at
// that point, then schedules the next point.  Every invocation opens the
// sequence afresh and starts its own schedule (a sequence opened once, when
// the computation was built, would leave a second invocation nothing or a
// half-read position); an empty sequence schedules nothing.
template <PointRange R>
Eventive<Unit> EnqueueWithPoints(R points, Eventive<Unit> action) {
    return Eventive<Unit>([points = std::move(points), action = std::move(action)](const Point& p) {
        if (auto s = Detail::NewPointSchedule(points, action))
            Detail::ScheduleCurrentPoint(s, *p.Run->EventQueue);
        return Unit{};
    });
}

// Schedules the action at every integration time from the current point on
// (from the next iteration when the point is not at phase 0); the action runs
// at the integration points themselves.  Every invocation starts a schedule.
Eventive<Unit> EnqueueWithIntegTimes(Eventive<Unit> action);

// Schedules the action at the current time with the current priority.
Eventive<Unit> Defer(Eventive<Unit> action);

// A handle that, whenever it is disposed, runs the action at the point of
// the event queue's current time, without synchronising the queue.
Eventive<Disposable> ToDisposable(Eventive<Unit> action);

}  // namespace EventiveModule
}  // namespace Simulation::Zelmora
