#pragma once
// An arrival: a value with the time at which it arrived and the time since
// the previous arrival of the same stream or signal (none for the first).
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora {

template <class T>
struct Arrival {
    T Value;
    double Time = 0.0;
    std::optional<double> Delay;

    // Structural, over Value, then Time, then Delay (where T compares).
    friend bool operator==(const Arrival&, const Arrival&) = default;
    friend auto operator<=>(const Arrival&, const Arrival&) = default;

    // The structural text; values other than numbers show as <value>.
    std::string ToString() const {
        using Corvanta::Base::FormatDouble;
        std::string value;
        if constexpr (std::is_same_v<T, bool>)
            value = Value ? "true" : "false";
        else if constexpr (std::is_integral_v<T>)
            value = std::to_string(Value);
        else if constexpr (std::is_floating_point_v<T>)
            value = FormatDouble(static_cast<double>(Value));
        else
            value = "<value>";
        return "{ Value = " + value + "; Time = " + FormatDouble(Time) +
               "; Delay = " + (Delay ? "Some " + FormatDouble(*Delay) : std::string("None")) + " }";
    }
};

namespace SignalModule {

// The arrivals of the signal's values: each subscription keeps the time of
// its own previous value, so the first value it sees has no delay.
template <class T>
Signal<Arrival<T>> ToArrival(Signal<T> signal) {
    return Signal<Arrival<T>>::Of(
        [signal = std::move(signal)](const SignalHandler<Arrival<T>>& h, const Point& p) {
            auto previous = std::make_shared<std::optional<double>>();
            return signal.Subscribe(SignalHandler<T>([previous, h](const T& v, const Point& q) {
                                        const std::optional<double> t0 = *previous;
                                        *previous = q.Time;
                                        Arrival<T> a{v, q.Time, std::nullopt};
                                        if (t0) a.Delay = q.Time - *t0;
                                        h(a, q);
                                    }),
                                    p);
        });
}

}  // namespace SignalModule
}  // namespace Simulation::Zelmora

template <class T>
struct std::hash<Simulation::Zelmora::Arrival<T>> {
    std::size_t operator()(const Simulation::Zelmora::Arrival<T>& a) const {
        std::size_t h = std::hash<T>{}(a.Value);
        h = h * 31 + std::hash<double>{}(a.Time);
        h = h * 31 + (a.Delay ? std::hash<double>{}(*a.Delay) + 1 : 0);
        return h;
    }
};
