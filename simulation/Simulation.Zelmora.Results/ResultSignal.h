#pragma once
// How a result announces its changes: never, at unknown times (so only
// sampling in the integration time points observes it), exactly when a
// signal fires, or partly by a signal and partly at unknown times.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Results {

class ResultSignal {
public:
    enum class Tags : std::int32_t {
        EmptyResultSignal = 0,
        UnknownResultSignal = 1,
        ResultSignal = 2,
        ResultSignalMix = 3,
    };

    // The value never changes on its own.
    static ResultSignal NewEmptyResultSignal() noexcept {
        return ResultSignal(Tags::EmptyResultSignal, {});
    }
    // The value may change at any time.
    static ResultSignal NewUnknownResultSignal() noexcept {
        return ResultSignal(Tags::UnknownResultSignal, {});
    }
    // The value changes exactly when `signal` fires.
    static ResultSignal NewResultSignal(Zelmora::Signal<Unit> signal) noexcept {
        return ResultSignal(Tags::ResultSignal, std::move(signal));
    }
    // `signal` fires on some changes; the others come at unknown times.
    static ResultSignal NewResultSignalMix(Zelmora::Signal<Unit> signal) noexcept {
        return ResultSignal(Tags::ResultSignalMix, std::move(signal));
    }

    bool IsEmptyResultSignal() const noexcept { return tag_ == Tags::EmptyResultSignal; }
    bool IsUnknownResultSignal() const noexcept { return tag_ == Tags::UnknownResultSignal; }
    bool IsResultSignal() const noexcept { return tag_ == Tags::ResultSignal; }
    bool IsResultSignalMix() const noexcept { return tag_ == Tags::ResultSignalMix; }

    Tags Tag() const noexcept { return tag_; }
    // The signal that ResultSignal and ResultSignalMix carry; an empty
    // signal (one without implementation) for the two other cases.
    const Zelmora::Signal<Unit>& CarriedSignal() const noexcept { return signal_; }

    // Equal cases carrying the same signal (signals compare by identity).
    friend bool operator==(const ResultSignal&, const ResultSignal&) = default;

    std::size_t Hash() const noexcept;

    // "EmptyResultSignal", "UnknownResultSignal", "ResultSignal Signal",
    // "ResultSignalMix Signal".
    std::string ToString() const;

private:
    ResultSignal(Tags tag, Zelmora::Signal<Unit> signal) noexcept
        : tag_(tag), signal_(std::move(signal)) {}

    Tags tag_;
    Zelmora::Signal<Unit> signal_;
};

namespace ResultSignalModule {

// EmptyResultSignal.
ResultSignal Empty() noexcept;

// The combination of two result signals.  The table is not symmetric in
// what it returns (a signal merged second subscribes second), and an
// unknown part stays unknown: Merge(Unknown, Empty) is Unknown.
ResultSignal Merge(const ResultSignal& first, const ResultSignal& second);

// A plain signal that fires whenever a renderer must take a sample: in
// every integration time point (the set's signal in the integration times),
// and also whenever the carried signal fires.
Zelmora::Signal<Unit> Purify(const PredefinedSignalSet& signals, const ResultSignal& signal);

}  // namespace ResultSignalModule
}  // namespace Simulation::Zelmora::Results

template <>
struct std::hash<Simulation::Zelmora::Results::ResultSignal> {
    std::size_t operator()(const Simulation::Zelmora::Results::ResultSignal& s) const noexcept {
        return s.Hash();
    }
};
