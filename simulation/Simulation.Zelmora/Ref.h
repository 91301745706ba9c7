#pragma once
// References: mutable cells of a run that announce every write.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

// A reference holds one current value, starting as its initial value.  It is
// a handle: copies are the same reference.  A reference belongs to the run
// that created it and is used only by that run's thread.
//
// The handle and its writing computations own the reference's signal source
// and with it every subscription; Read, Changed and Changed_ do not.  So a
// handler of the reference's own signal may hold Read or the signals, but a
// handler that holds the handle or a Write keeps itself alive for good.
template <class T>
class Ref {
public:
    // A new reference with a new signal source, in the run.
    static Zelmora::Simulation<Ref> Create(T initialValue) {
        return Zelmora::Simulation<Ref>([initialValue = std::move(initialValue)](const Run& run) {
            return Ref(initialValue, SignalSource<T>::Create()(run));
        });
    }

    const T& InitialValue() const noexcept { return state_->initial; }

    // The current value, where it runs.
    const Eventive<T>& Read() const noexcept { return read_; }

    // Sets the current value, then triggers Changed with it at the point.
    void Write(const T& value, const Point& p) const {
        state_->value = value;
        source_.Trigger(value, p);
    }

    Eventive<Unit> Write(T value) const {
        return Eventive<Unit>(
            [state = state_, source = source_, value = std::move(value)](const Point& p) {
                state->value = value;
                source.Trigger(value, p);
                return Unit{};
            });
    }

    // Every value written, at the point of its write.
    const Signal<T>& Changed() const noexcept { return source_.Publish(); }
    // Changed without the value.
    const Signal<Unit>& Changed_() const noexcept { return state_->changedUnit; }

private:
    struct State {
        State(T init, const Signal<T>& changed)
            : initial(init),
              value(std::move(init)),
              changedUnit(SignalModule::Map([](const T&) { return Unit{}; }, changed)) {}
        const T initial;
        T value;
        const Signal<Unit> changedUnit;
    };

    Ref(T initialValue, SignalSource<T> source)
        : state_(std::make_shared<State>(std::move(initialValue), source.Publish())),
          source_(std::move(source)),
          read_([state = state_](const Point&) -> T { return state->value; }) {}

    std::shared_ptr<State> state_;
    SignalSource<T> source_;
    Eventive<T> read_;
};

namespace RefModule {

template <class T>
Zelmora::Simulation<Ref<T>> Create(T initialValue) {
    return Ref<T>::Create(std::move(initialValue));
}

template <class T>
const T& InitialValue(const Ref<T>& r) noexcept {
    return r.InitialValue();
}

template <class T>
const Eventive<T>& Read(const Ref<T>& r) noexcept {
    return r.Read();
}

template <class T>
Eventive<Unit> Write(T value, const Ref<T>& r) {
    return r.Write(std::move(value));
}

template <class T>
const Signal<T>& Changed(const Ref<T>& r) noexcept {
    return r.Changed();
}

template <class T>
const Signal<Unit>& Changed_(const Ref<T>& r) noexcept {
    return r.Changed_();
}

}  // namespace RefModule

namespace RefExtraModule {

// Changed, every value delivered as the map {"Value": value}.
template <class T>
Signal<std::map<std::string, std::any>> ChangedMap(const Ref<T>& r) {
    return SignalModule::Map(
        [](const T& v) {
            return std::map<std::string, std::any>{{"Value", std::any(v)}};
        },
        r.Changed());
}

}  // namespace RefExtraModule
}  // namespace Simulation::Zelmora
