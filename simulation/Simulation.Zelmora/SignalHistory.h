#pragma once
// The record of a signal's values and of the times at which they came.
#include <memory>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora {

// Filled by a subscription that lasts for the rest of the run; the two
// lists grow in step, one element per value, and are never trimmed.
template <class T>
class SignalHistory {
public:
    const std::vector<double>& Times() const noexcept { return times_; }
    const std::vector<T>& Values() const noexcept { return values_; }

    void Append(double time, const T& value) {
        times_.push_back(time);
        try {
            values_.push_back(value);
        } catch (...) {
            times_.pop_back();  // the lists stay in step
            throw;
        }
    }

private:
    std::vector<double> times_;
    std::vector<T> values_;
};

namespace SignalHistoryModule {

// A new history of every later value of the signal.
template <class T>
Eventive<std::shared_ptr<SignalHistory<T>>> Create(Signal<T> signal) {
    return Eventive<std::shared_ptr<SignalHistory<T>>>([signal =
                                                            std::move(signal)](const Point& p) {
        auto history = std::make_shared<SignalHistory<T>>();
        signal.Subscribe(
            SignalHandler<T>([history](const T& v, const Point& q) { history->Append(q.Time, v); }),
            p);
        return history;
    });
}

// Copies of the times and the values recorded so far.
template <class T>
Eventive<std::pair<std::vector<double>, std::vector<T>>> Read(
    std::shared_ptr<SignalHistory<T>> history) {
    return Eventive<std::pair<std::vector<double>, std::vector<T>>>([history = std::move(history)](
                                                                        const Point&) {
        return std::pair<std::vector<double>, std::vector<T>>(history->Times(), history->Values());
    });
}

}  // namespace SignalHistoryModule
}  // namespace Simulation::Zelmora
