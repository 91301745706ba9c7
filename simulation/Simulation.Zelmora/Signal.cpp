#include "simulation/Simulation.Zelmora/Signal.h"

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

void Detail::ThrowEmptySignal() {
    throw Corvanta::Base::InvalidOperationException("The signal has no implementation.");
}

namespace {

// The action that triggers the source with the time of its event.
Eventive<Unit> TriggerWithTime(const SignalSource<double>& source) {
    return Eventive<Unit>([source](const Point& p) {
        source.Trigger(p.Time, p);
        return Unit{};
    });
}

// One event at the time of the parameter, with the priority of the point.
Eventive<Signal<double>> InTimeOf(const Parameter<double>& time) {
    return Eventive<Signal<double>>([time](const Point& p) {
        const SignalSource<double> source = SignalSource<double>::Create()(*p.Run);
        const double t = time(*p.Run);
        p.Run->EventQueue->Enqueue(t, p.Priority,
                                   [source = source](const Point& q) { source.Trigger(q.Time, q); });
        return source.Publish();
    });
}

}  // namespace

namespace SignalModule {

const Eventive<Signal<double>>& InIntegTimes() {
    static const Eventive<Signal<double>> m([](const Point& p) {
        const SignalSource<double> source = SignalSource<double>::Create()(*p.Run);
        EventiveModule::EnqueueWithIntegTimes(TriggerWithTime(source))(p);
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
    return std::string("{ SignalInIntegTimes = ") + show(SignalInIntegTimes) +
           "; SignalInStartTime = " + show(SignalInStartTime) +
           "; SignalInStopTime = " + show(SignalInStopTime) + " }";
}

namespace PredefinedSignalSetModule {

const Eventive<PredefinedSignalSet>& Create() {
    static const Eventive<PredefinedSignalSet> m([](const Point& p) {
        Signal<double> integTimes = SignalModule::InIntegTimes()(p);
        Signal<double> startTime = SignalModule::InStartTime()(p);
        Signal<double> stopTime = SignalModule::InStopTime()(p);
        return PredefinedSignalSet{std::move(integTimes), std::move(startTime),
                                   std::move(stopTime)};
    });
    return m;
}

}  // namespace PredefinedSignalSetModule
}  // namespace Simulation::Zelmora
