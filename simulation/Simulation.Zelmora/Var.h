#pragma once
// Variables: mutable cells of a run that keep their values by modelling time,
// so that they can be read as of an earlier time and, through their memo, as
// a dynamics computation stable within a time point.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

namespace Detail {
[[noreturn]] void ThrowVarPastUpdate();
[[noreturn]] void ThrowVarBeforeFirstEntry(double time, double firstTime);
}  // namespace Detail

// The priority of the event that starts a tabulation: after the model's own
// events of the same time.
inline constexpr std::int32_t TabulationPriority = 20002;

// A variable: a handle whose copies are the same variable.  Its history
// holds, for every time at which it was written or memo-read, the value the
// memo gives for that time and the last value written at it.  It belongs to
// the run that created it and is used only by that run's thread.
//
// As with references, the handle and its Write computations own the signal
// source and its subscriptions; Read, Memo, Freeze and the signals do not.
template <class T>
class Var {
public:
    // The times, the memo values and the values, one element per entry.
    using Frozen = std::tuple<std::vector<double>, std::vector<T>, std::vector<T>>;

    // A new variable whose history starts at the run's start time with a.
    static Zelmora::Simulation<Var> Create(T a) {
        return Zelmora::Simulation<Var>([a = std::move(a)](const Run& run) {
            return Var(run.Specs.StartTime, a, SignalSource<T>::Create()(run));
        });
    }

    // The value in effect at the point's time: the last one written at it or
    // before it.
    const Eventive<T>& Read() const noexcept { return read_; }

    // The value in effect at the beginning of the point's time, once the
    // event queue has caught up with the point.
    const Dynamics<T>& Memo() const noexcept { return memo_; }

    // Records a at the point's time, then triggers Changed with it.
    void Write(const T& a, const Point& p) const {
        state_->Write(a, p.Time);
        source_.Trigger(a, p);
    }

    Eventive<Unit> Write(T a) const {
        return Eventive<Unit>([state = state_, source = source_, a = std::move(a)](const Point& p) {
            state->Write(a, p.Time);
            source.Trigger(a, p);
            return Unit{};
        });
    }

    // Copies of the three lists.
    const Eventive<Frozen>& Freeze() const noexcept { return freeze_; }

    const Signal<T>& Changed() const noexcept { return source_.Publish(); }
    const Signal<Unit>& Changed_() const noexcept { return state_->changedUnit; }

    // The number of entries of the history.
    std::size_t EntryCount() const noexcept { return state_->times.size(); }

private:
    struct State {
        State(double startTime, const T& a, const Signal<T>& changed)
            : times{startTime},
              memoValues{a},
              values{a},
              changedUnit(SignalModule::Map([](const T&) { return Unit{}; }, changed)) {}

        // The index of the entry in effect at t, before the last entry.
        std::size_t Find(double t) const {
            const auto it = std::lower_bound(times.begin(), times.end(), t);
            if (it != times.end() && *it == t) return static_cast<std::size_t>(it - times.begin());
            if (it == times.begin()) Detail::ThrowVarBeforeFirstEntry(t, times.front());
            return static_cast<std::size_t>(it - times.begin()) - 1;
        }

        // By value: the reads hand the value on by value anyway, and a
        // reference into std::vector<bool> would dangle.
        T Read(double t) const {
            const std::size_t n = times.size() - 1;
            if (t >= times[n]) return values[n];
            return values[Find(t)];
        }

        T MemoRead(double t) {
            const std::size_t n = times.size() - 1;
            if (t > times[n]) {
                const T x = values[n];
                Append(t, x, x);
                return values.back();
            }
            if (t == times[n]) return memoValues[n];
            return memoValues[Find(t)];
        }

        void Write(const T& a, double t) {
            const std::size_t n = times.size() - 1;
            // A time that is not a number is no later than any entry either.
            if (!(t >= times[n])) Detail::ThrowVarPastUpdate();
            if (t == times[n]) {
                values[n] = a;
            } else {
                Append(t, a, a);
            }
        }

        // Appends one entry to all three lists, or to none of them.
        void Append(double t, const T& memoValue, const T& value) {
            times.push_back(t);
            try {
                memoValues.push_back(memoValue);
                try {
                    values.push_back(value);
                } catch (...) {
                    memoValues.pop_back();
                    throw;
                }
            } catch (...) {
                times.pop_back();
                throw;
            }
        }

        std::vector<double> times;
        std::vector<T> memoValues;
        std::vector<T> values;
        const Signal<Unit> changedUnit;
    };

    // The computations hold the state, not the handle, so no cycle forms
    // between them.
    Var(double startTime, const T& a, SignalSource<T> source)
        : state_(std::make_shared<State>(startTime, a, source.Publish())),
          source_(std::move(source)),
          read_([state = state_](const Point& p) -> T { return state->Read(p.Time); }),
          memo_(EventiveModule::RunWith(EventProcessing::CurrentEventsOrFromPast,
                                        Eventive<T>([state = state_](const Point& p) -> T {
                                            return state->MemoRead(p.Time);
                                        }))),
          freeze_([state = state_](const Point&) {
              return Frozen(state->times, state->memoValues, state->values);
          }) {}

    std::shared_ptr<State> state_;
    SignalSource<T> source_;
    Eventive<T> read_;
    Dynamics<T> memo_;
    Eventive<Frozen> freeze_;
};

namespace VarModule {

template <class T>
Zelmora::Simulation<Var<T>> Create(T a) {
    return Var<T>::Create(std::move(a));
}

template <class T>
const Eventive<T>& Read(const Var<T>& v) noexcept {
    return v.Read();
}

template <class T>
const Dynamics<T>& Memo(const Var<T>& v) noexcept {
    return v.Memo();
}

template <class T>
Eventive<Unit> Write(T a, const Var<T>& v) {
    return v.Write(std::move(a));
}

template <class T>
const Eventive<typename Var<T>::Frozen>& Freeze(const Var<T>& v) noexcept {
    return v.Freeze();
}

template <class T>
const Signal<T>& Changed(const Var<T>& v) noexcept {
    return v.Changed();
}

template <class T>
const Signal<Unit>& Changed_(const Var<T>& v) noexcept {
    return v.Changed_();
}

// Run at a point of time t0: a variable that starts with comp's value there
// and takes comp's value at every integration time after t0, sampled by an
// event of t0 with the tabulation priority; yields the variable's memo.
// The samples stop with the run's last integration time, and with them
// everything the tabulation holds.
template <class T>
Eventive<Dynamics<T>> Tabulate(Eventive<T> comp) {
    return Eventive<Dynamics<T>>([comp = std::move(comp)](const Point& p) {
        T a0 = comp(p);
        const Var<T> v = Var<T>::Create(std::move(a0))(*p.Run);
        p.Run->EventQueue->Enqueue(p.Time, TabulationPriority, [comp, v](const Point& q) {
            const Signal<double> times = SignalModule::InIntegTimes()(q);
            times.Subscribe(SignalHandler<double>([comp, v](double, const Point& r) {
                                T a = comp(r);
                                v.Write(a, r);
                            }),
                            q);
        });
        return v.Memo();
    });
}

}  // namespace VarModule
}  // namespace Simulation::Zelmora
