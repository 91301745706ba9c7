/*
 * Builds the time signals of a run by pairing a fresh signal source with events in the run's event
 * queue. When such an event fires, it triggers the source with the event's own time, which calls
 * the handlers subscribed by then. The published signal refers to its source weakly, so the copy
 * captured by the queued action is what keeps the subscriptions alive.
 */
#include "simulation/Simulation.Zelmora/Signal.h"

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

// Reached when a signal with a null implementation, such as a default-constructed one, is
// subscribed to.
void Detail::ThrowEmptySignal() {
    throw Corvanta::Base::InvalidOperationException("The signal has no implementation.");
}

namespace {

// The action that triggers the source with the time of its event.
Eventive<Unit> TriggerWithTime(const SignalSource<double>& source) {
    // Captured by value: the copy shares the cell of the caller's local source, which goes out of
    // scope before the events fire.
    return Eventive<Unit>([source](const Point& p) {
        source.Trigger(p.Time, p);
        return Unit{};
    });
}

// The events of the integration times from the point on.
void ScheduleInIntegTimes(const SignalSource<double>& source, const Point& p) {
    EventiveModule::EnqueueWithIntegTimes(TriggerWithTime(source))(p);
}

// One event at the time of the parameter, with the priority of the point.
void ScheduleAtTimeOf(const Parameter<double>& time, const SignalSource<double>& source,
                      const Point& p) {
    // The parameter is read now, when the event is scheduled. With a stop time of 100, a point at
    // time 5 and priority 2 gives one event at time 100 with priority 2.
    p.Run->EventQueue->Enqueue(time(*p.Run), p.Priority,
                               [source](const Point& q) { source.Trigger(q.Time, q); });
}

Eventive<Signal<double>> InTimeOf(const Parameter<double>& time) {
    return Eventive<Signal<double>>([time](const Point& p) {
        const SignalSource<double> source = SignalSource<double>::Create()(*p.Run);
        ScheduleAtTimeOf(time, source, p);
        return source.Publish();
    });
}

}  // namespace

namespace SignalModule {

const Eventive<Signal<double>>& InIntegTimes() {
    // Built once and shared between runs; it holds no run state, since each execution makes its
    // own source.
    static const Eventive<Signal<double>> m([](const Point& p) {
        const SignalSource<double> source = SignalSource<double>::Create()(*p.Run);
        ScheduleInIntegTimes(source, p);
        return source.Publish();
    });
    return m;
}

const Eventive<Signal<double>>& InStartTime() {
    static const Eventive<Signal<double>> m = InTimeOf(ParameterModule::StartTime());
    return m;
}

const Eventive<Signal<double>>& InStopTime() {
    static const Eventive<Signal<double>> m = InTimeOf(ParameterModule::StopTime());
    return m;
}

}  // namespace SignalModule

std::string PredefinedSignalSet::ToString() const {
    // Signals have no text of their own; the record shows which are present.
    const auto show = [](const Signal<double>& s) { return s ? "Signal" : "null"; };
    // The leading std::string makes each + a string concatenation, as show returns a plain
    // character pointer.
    return std::string("{ SignalInIntegTimes = ") + show(SignalInIntegTimes) +
           "; SignalInStartTime = " + show(SignalInStartTime) +
           "; SignalInStopTime = " + show(SignalInStopTime) + " }";
}

namespace PredefinedSignalSetModule {

const Eventive<HeldSignalSet>& CreateHeld() {
    static const Eventive<HeldSignalSet> m([](const Point& p) {
        const SignalSource<double> integTimes = SignalSource<double>::Create()(*p.Run);
        const SignalSource<double> startTime = SignalSource<double>::Create()(*p.Run);
        const SignalSource<double> stopTime = SignalSource<double>::Create()(*p.Run);
        // Until this runs, its captured copies keep the three cells alive; if it is dropped unrun,
        // subscribing to the signals does nothing. Each run enqueues the events again, so run it
        // once.
        Eventive<Unit> start([integTimes, startTime, stopTime](const Point& q) {
            ScheduleInIntegTimes(integTimes, q);
            ScheduleAtTimeOf(ParameterModule::StartTime(), startTime, q);
            ScheduleAtTimeOf(ParameterModule::StopTime(), stopTime, q);
            return Unit{};
        });
        return HeldSignalSet{
            PredefinedSignalSet{integTimes.Publish(), startTime.Publish(), stopTime.Publish()},
            std::move(start)};
    });
    return m;
}

const Eventive<PredefinedSignalSet>& Create() {
    static const Eventive<PredefinedSignalSet> m([](const Point& p) {
        HeldSignalSet held = CreateHeld()(p);
        // Must run before held is destroyed: the queued events then take over ownership of the
        // sources.
        held.Start(p);
        return std::move(held.Signals);
    });
    return m;
}

}  // namespace PredefinedSignalSetModule
}  // namespace Simulation::Zelmora
