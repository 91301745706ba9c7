/*
 * Turns eventive actions into computations that, invoked at a point, add an event to the run's
 * queue, and gives access to the point's priority and the number of pending events. Building such
 * a computation schedules nothing; an invocation adds an event with its own copy of the action, so
 * one computation can be invoked repeatedly.
 */
#include "simulation/Simulation.Zelmora/EventiveModule.h"

#include <string>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Point.h"

namespace Simulation::Zelmora {

void Detail::ThrowUnknownEventProcessing(EventProcessing processing) {
    throw Corvanta::Base::ArgumentException(
        "Unknown event processing mode: " + std::to_string(Tag(processing)) + ".");
}

namespace EventiveModule {

const Eventive<std::int32_t>& Priority() {
    static const Eventive<std::int32_t> m([](const Point& p) { return p.Priority; });
    return m;
}

const Eventive<std::int32_t>& QueueCount() {
    static const Eventive<std::int32_t> m(
        [](const Point& p) { return p.Run->EventQueue->Count(); });
    return m;
}

// The queue checks the time at the invocation, not here: a time before its current one, or one
// that is not a number, throws there.
Eventive<Unit> Enqueue(double time, Eventive<Unit> action) {
    return Eventive<Unit>([time, action = std::move(action)](const Point& p) {
        p.Run->EventQueue->Enqueue(time, p.Priority, [action](const Point& q) { action(q); });
        return Unit{};
    });
}

Eventive<Unit> EnqueueWithPriority(double time, std::int32_t priority, Eventive<Unit> action) {
    return Eventive<Unit>([time, priority, action = std::move(action)](const Point& p) {
        p.Run->EventQueue->Enqueue(time, priority, [action](const Point& q) { action(q); });
        return Unit{};
    });
}

Eventive<Unit> EnqueueWithIntegTimes(Eventive<Unit> action) {
    return Eventive<Unit>([action = std::move(action)](const Point& p) {
        // A fresh schedule per invocation, started at once.
        auto s = Detail::NewPointSchedule(PointModule::integPointsFrom(p), action);
        // Null when no integration point is left, and then nothing is scheduled.
        if (s) Detail::ScheduleCurrentPoint(s, *p.Run->EventQueue);
        return Unit{};
    });
}

Eventive<Unit> Defer(Eventive<Unit> action) {
    return Eventive<Unit>([action = std::move(action)](const Point& p) {
        // A pass that is running an event of this time takes the new one up too, after that
        // event's action returns.
        p.Run->EventQueue->Enqueue(p.Time, p.Priority, [action](const Point& q) { action(q); });
        return Unit{};
    });
}

Eventive<Disposable> ToDisposable(Eventive<Unit> action) {
    return Eventive<Disposable>([action = std::move(action)](const Point& p) {
        // Holds the run's address without owning it, so it must be disposed while the run exists.
        return Disposable([run = p.Run, action] { action(run->EventQueue->Point(*run)); });
    });
}

}  // namespace EventiveModule
}  // namespace Simulation::Zelmora
