#pragma once
// Signals: the notification channels inside one run.  A signal source keeps
// its subscriptions in an immutable list, most recent first, held in one
// mutable cell; a trigger takes the list as it is (one shared_ptr copy) and
// calls every handler of that snapshot, so subscribing or disposing inside a
// handler changes the cell but not the trigger under way, and a trigger
// allocates nothing of its own.
//
// Ownership: a source owns its subscriptions and their handlers; its signal
// and the disposables of its subscriptions refer to it weakly, so a handler
// may keep its own disposable, the signal it observes or a derived signal
// without forming a cycle.  A handler that keeps the source itself (or an
// object that owns it and can write it, such as a reference's handle) does
// form one, which outlives the run: keep such a writer weakly there.
#include <concepts>
#include <cstdint>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Disposable.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora {

template <class T>
class SignalHandlerFn {
public:
    virtual ~SignalHandlerFn() = default;
    virtual void Invoke(const T& value, const Point& p) const = 0;
};

namespace Detail {

template <class T, class F>
class SignalHandlerFnOf final : public SignalHandlerFn<T> {
public:
    explicit SignalHandlerFnOf(F f) : f_(std::move(f)) {}
    void Invoke(const T& value, const Point& p) const override {
        if constexpr (std::is_invocable_v<F&, const T&, const Point&>) {
            f_(value, p);
        } else {
            // A function from the value to the eventive action, run at once.
            auto action = f_(value);
            action(p);
        }
    }

private:
    mutable F f_;  // a handler may keep state of its own
};

template <class T, class F>
concept PointHandlerOf = std::is_invocable_v<F&, const T&, const Point&>;

template <class T, class F>
concept EventiveHandlerOf = requires(F& f, const T& v) {
    { f(v) } -> std::convertible_to<Eventive<Unit>>;
};

}  // namespace Detail

// What a subscription calls with every value: either a function of the value
// and the point, or a function from the value to an eventive computation of
// unit, which is run at the point of the trigger.  The first form costs
// nothing per call; the second builds its computation anew each time.
template <class T>
class SignalHandler {
public:
    SignalHandler() = default;

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SignalHandler> &&
                                 (Detail::PointHandlerOf<T, D> || Detail::EventiveHandlerOf<T, D>)>>
    SignalHandler(F&& f)  // NOLINT: implicit like std::function
        : fn_(std::make_shared<const Detail::SignalHandlerFnOf<T, D>>(std::forward<F>(f))) {}

    explicit SignalHandler(std::shared_ptr<const SignalHandlerFn<T>> fn) : fn_(std::move(fn)) {}

    void operator()(const T& value, const Point& p) const { fn_->Invoke(value, p); }
    explicit operator bool() const noexcept { return fn_ != nullptr; }

private:
    std::shared_ptr<const SignalHandlerFn<T>> fn_;
};

// The one operation every signal has: subscribe a handler at a point.
template <class T>
class SignalFn {
public:
    virtual ~SignalFn() = default;
    virtual Disposable Subscribe(const SignalHandler<T>& handler, const Point& p) const = 0;
};

namespace Detail {
[[noreturn]] void ThrowEmptySignal();

template <class T, class F>
class SignalFnOf final : public SignalFn<T> {
public:
    explicit SignalFnOf(F f) : f_(std::move(f)) {}
    Disposable Subscribe(const SignalHandler<T>& handler, const Point& p) const override {
        return f_(handler, p);
    }

private:
    F f_;
};
}  // namespace Detail

// A signal of values of T: a value holding one shared signal implementation;
// copies are the same signal.  Signals belong to the run they were made in.
template <class T>
class Signal {
public:
    using ValueType = T;

    // A signal without implementation; subscribing to it fails.
    Signal() = default;
    explicit Signal(std::shared_ptr<const SignalFn<T>> fn) : fn_(std::move(fn)) {}

    // A signal whose subscription is the function (handler, point) -> Disposable.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<std::is_invocable_r_v<
                  Disposable, const D&, const SignalHandler<T>&, const Point&>>>
    static Signal Of(F&& f) {
        return Signal(std::make_shared<const Detail::SignalFnOf<T, D>>(std::forward<F>(f)));
    }

    // Subscribes at the point and returns the subscription.
    Disposable Subscribe(const SignalHandler<T>& handler, const Point& p) const {
        if (!fn_) Detail::ThrowEmptySignal();
        return fn_->Subscribe(handler, p);
    }

    // The eventive computation that subscribes the handler where it runs.
    Eventive<Disposable> Subscribe(SignalHandler<T> handler) const {
        if (!fn_) Detail::ThrowEmptySignal();
        return Eventive<Disposable>([fn = fn_, handler = std::move(handler)](const Point& p) {
            return fn->Subscribe(handler, p);
        });
    }

    const std::shared_ptr<const SignalFn<T>>& Invoke() const noexcept { return fn_; }
    explicit operator bool() const noexcept { return fn_ != nullptr; }

    // Signals compare by the identity of their implementation.
    friend bool operator==(const Signal& a, const Signal& b) noexcept { return a.fn_ == b.fn_; }

private:
    std::shared_ptr<const SignalFn<T>> fn_;
};

namespace Detail {

template <class T>
struct SignalEntry {
    explicit SignalEntry(SignalHandler<T> h) : handler(std::move(h)) {}
    const SignalHandler<T> handler;
};

template <class T>
struct SignalNode {
    SignalNode(std::shared_ptr<const SignalEntry<T>> e, std::shared_ptr<const SignalNode> n)
        : entry(std::move(e)), next(std::move(n)) {}
    SignalNode(const SignalNode&) = delete;
    SignalNode& operator=(const SignalNode&) = delete;
    // A long list is freed node by node, not by a recursion as deep as the list.
    ~SignalNode() {
        std::shared_ptr<const SignalNode> n = std::move(next);
        while (n && n.use_count() == 1) {
            std::shared_ptr<const SignalNode> rest = std::move(n->next);
            n = std::move(rest);
        }
    }

    const std::shared_ptr<const SignalEntry<T>> entry;
    // mutable only so that the destructor above can unlink the tail.
    mutable std::shared_ptr<const SignalNode> next;
};

// The cell of a source: the current list of subscriptions.
template <class T>
class SignalSourceCell final : public std::enable_shared_from_this<SignalSourceCell<T>> {
public:
    using Node = SignalNode<T>;
    using Entry = SignalEntry<T>;

    Disposable Subscribe(const SignalHandler<T>& handler) const {
        auto entry = std::make_shared<const Entry>(handler);
        head_ = std::make_shared<const Node>(entry, std::move(head_));
        std::weak_ptr<const SignalSourceCell> cell = this->weak_from_this();
        std::weak_ptr<const Entry> weakEntry = entry;
        return Disposable([cell = std::move(cell), weakEntry = std::move(weakEntry)] {
            const auto c = cell.lock();
            const auto e = weakEntry.lock();
            if (c && e) c->Remove(e.get());
        });
    }

    void Trigger(const T& value, const Point& p) const {
        // Most sources of a model (the counters of every resource) have no
        // subscriptions: no snapshot to take.
        if (!head_) return;
        const std::shared_ptr<const Node> snapshot = head_;
        for (const Node* n = snapshot.get(); n; n = n->next.get()) n->entry->handler(value, p);
    }

    std::int32_t Count() const noexcept {
        std::int32_t count = 0;
        for (const Node* n = head_.get(); n; n = n->next.get()) ++count;
        return count;
    }

private:
    // The list without the first node of the entry; the nodes in front of it
    // are copied (they are immutable and may be in a trigger's snapshot), the
    // ones behind it are shared.
    void Remove(const Entry* entry) const {
        std::vector<const Node*> prefix;
        const Node* n = head_.get();
        for (; n && n->entry.get() != entry; n = n->next.get()) prefix.push_back(n);
        if (!n) return;
        std::shared_ptr<const Node> list = n->next;
        for (auto it = prefix.rbegin(); it != prefix.rend(); ++it)
            list = std::make_shared<const Node>((*it)->entry, std::move(list));
        head_ = std::move(list);
    }

    // mutable: subscribing is an action on the run, not a change of the signal
    mutable std::shared_ptr<const Node> head_;
};

// The signal of a source.  It refers to the cell weakly: only the source
// (whoever can trigger it) keeps the cell, so a handler that holds the
// signal it is subscribed to forms no cycle.  Once the source is gone no
// one can trigger the signal, and subscribing to it does nothing.
template <class T>
class SignalPublishFn final : public SignalFn<T> {
public:
    explicit SignalPublishFn(std::weak_ptr<const SignalSourceCell<T>> cell)
        : cell_(std::move(cell)) {}
    Disposable Subscribe(const SignalHandler<T>& handler, const Point&) const override {
        if (const auto cell = cell_.lock()) return cell->Subscribe(handler);
        return Disposable();
    }

private:
    std::weak_ptr<const SignalSourceCell<T>> cell_;
};

}  // namespace Detail

// The owner of a list of subscriptions, whose signal is Publish.  Copies
// are the same source.  The source keeps its subscriptions (and whatever
// their handlers hold) alive; its signal does not keep the source alive.
template <class T>
class SignalSource {
public:
    // A new source with no subscriptions; the run is not otherwise used.
    static Zelmora::Simulation<SignalSource> Create() {
        return Zelmora::Simulation<SignalSource>([](const Run&) { return SignalSource(); });
    }

    const Signal<T>& Publish() const noexcept { return publish_; }

    // Calls every handler of the current subscriptions, most recent first,
    // each to completion before the next.  An exception leaves the loop.
    void Trigger(const T& value, const Point& p) const { cell_->Trigger(value, p); }

    Eventive<Unit> Trigger(T value) const {
        return Eventive<Unit>([cell = cell_, value = std::move(value)](const Point& p) {
            cell->Trigger(value, p);
            return Unit{};
        });
    }

    // The number of current subscriptions.
    std::int32_t SubscriptionCount() const noexcept { return cell_->Count(); }

private:
    // A continuation identifier makes its source when something first
    // subscribes to it, outside any run computation.
    friend class ContId;

    SignalSource()
        : cell_(std::make_shared<Detail::SignalSourceCell<T>>()),
          publish_(std::make_shared<const Detail::SignalPublishFn<T>>(cell_)) {}

    std::shared_ptr<Detail::SignalSourceCell<T>> cell_;
    Signal<T> publish_;
};

namespace SignalSourceModule {

template <class T>
Zelmora::Simulation<SignalSource<T>> Create() {
    return SignalSource<T>::Create();
}

template <class T>
const Signal<T>& Publish(const SignalSource<T>& source) noexcept {
    return source.Publish();
}

}  // namespace SignalSourceModule

namespace SignalExtensions {

// Subscribes the handler for the rest of the run.
template <class T>
Eventive<Unit> Add(const Signal<T>& signal, std::type_identity_t<SignalHandler<T>> handler) {
    if (!signal) Detail::ThrowEmptySignal();
    return Eventive<Unit>([fn = signal.Invoke(), handler = std::move(handler)](const Point& p) {
        fn->Subscribe(handler, p);
        return Unit{};
    });
}

}  // namespace SignalExtensions

namespace SignalModule {

// The signal that never fires; its subscriptions dispose of nothing.
template <class T>
const Signal<T>& Empty() {
    static const Signal<T> empty =
        Signal<T>::Of([](const SignalHandler<T>&, const Point&) { return Disposable(); });
    return empty;
}

// The signal of f of every value.
template <class F, class T>
auto Map(F f, Signal<T> s) {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Signal<U>::Of(
        [f = std::move(f), s = std::move(s)](const SignalHandler<U>& h, const Point& p) {
            return s.Subscribe(SignalHandler<T>([f, h](const T& v, const Point& q) {
                                   auto w = f(v);
                                   h(w, q);
                               }),
                               p);
        });
}

}  // namespace SignalModule

namespace Detail {
template <class T, class F>
struct MapCResult {
    using R = std::invoke_result_t<F&, const T&>;
    static_assert(std::is_same_v<R, Eventive<typename R::ValueType>>,
                  "MapC needs a function of the value to an eventive computation, or of the "
                  "value and the point to a value");
    using type = typename R::ValueType;
};
template <class T, class F>
requires PointHandlerOf<T, F>
struct MapCResult<T, F> {
    using type = std::decay_t<std::invoke_result_t<F&, const T&, const Point&>>;
};
}  // namespace Detail

namespace SignalModule {

// The signal of the values that f computes at the point of every value:
// f maps a value to an eventive computation, or a value and a point to a
// value.
template <class F, class T>
auto MapC(F f, Signal<T> s) {
    using U = typename Detail::MapCResult<T, F>::type;
    return Signal<U>::Of(
        [f = std::move(f), s = std::move(s)](const SignalHandler<U>& h, const Point& p) {
            return s.Subscribe(SignalHandler<T>([f, h](const T& v, const Point& q) {
                                   if constexpr (Detail::PointHandlerOf<T, F>) {
                                       auto w = f(v, q);
                                       h(w, q);
                                   } else {
                                       auto m = f(v);
                                       auto w = m(q);
                                       h(w, q);
                                   }
                               }),
                               p);
        });
}

// A signal without payload that fires for the values the predicate accepts.
template <class F, class T>
Signal<Unit> Filter_(F predicate, Signal<T> s) {
    return Signal<Unit>::Of([predicate = std::move(predicate), s = std::move(s)](
                                const SignalHandler<Unit>& h, const Point& p) {
        return s.Subscribe(SignalHandler<T>([predicate, h](const T& v, const Point& q) {
                               if (predicate(v)) h(Unit{}, q);
                           }),
                           p);
    });
}

// The values for which the predicate, evaluated at the point of the value,
// holds: a function from the value to an eventive boolean, or from the value
// and the point to a boolean.
template <class F, class T>
Signal<T> FilterC(F predicate, Signal<T> s) {
    return Signal<T>::Of([predicate = std::move(predicate), s = std::move(s)](
                             const SignalHandler<T>& h, const Point& p) {
        return s.Subscribe(
            SignalHandler<T>([predicate, h](const T& v, const Point& q) {
                bool accepted;
                if constexpr (std::is_invocable_r_v<bool, F&, const T&, const Point&>) {
                    accepted = predicate(v, q);
                } else {
                    auto m = predicate(v);
                    static_assert(std::is_same_v<decltype(m), Eventive<bool>>,
                                  "FilterC needs a function of the value to an eventive boolean, "
                                  "or of the value and the point to a boolean");
                    accepted = m(q);
                }
                if (accepted) h(v, q);
            }),
            p);
    });
}

// The values of both signals: subscribes to the first, then to the second,
// and disposes the two subscriptions in the same order.
template <class T>
Signal<T> Merge(Signal<T> s1, Signal<T> s2) {
    return Signal<T>::Of(
        [s1 = std::move(s1), s2 = std::move(s2)](const SignalHandler<T>& h, const Point& p) {
            Disposable d1 = s1.Subscribe(h, p);
            Disposable d2 = s2.Subscribe(h, p);
            return Disposable([d1 = std::move(d1), d2 = std::move(d2)] {
                d1.Dispose();
                d2.Dispose();
            });
        });
}

// Merge folded over the signals from the left, starting with Empty.
template <std::ranges::input_range R>
auto Concat(const R& signals) {
    using T = typename std::ranges::range_value_t<R>::ValueType;
    Signal<T> result = Empty<T>();
    for (const Signal<T>& s : signals) result = Merge(std::move(result), s);
    return result;
}

// A signal triggered with the time at every integration time point from
// the current one on (from the next iteration when the current point is not
// at phase 0), by events of priority 0.
const Eventive<Signal<double>>& InIntegTimes();

// A signal triggered once, with the time, at the run's start time; its
// event has the priority of the point where this runs.
const Eventive<Signal<double>>& InStartTime();

// A signal triggered once, with the time, at the run's stop time; its event
// has the priority of the point where this runs.
const Eventive<Signal<double>>& InStopTime();

}  // namespace SignalModule

// The time signals of a run.
struct PredefinedSignalSet {
    Signal<double> SignalInIntegTimes;
    Signal<double> SignalInStartTime;
    Signal<double> SignalInStopTime;

    std::string ToString() const;
};

// The time signals of a run whose events are not scheduled yet: `Start`,
// run at a point, schedules them from that point on, as Create would have
// there.  A handler subscribed before `Start` sees every firing, the first
// one too, however often the events of the current time are processed in
// between.
struct HeldSignalSet {
    PredefinedSignalSet Signals;
    Eventive<Unit> Start;
};

namespace PredefinedSignalSetModule {
// InIntegTimes, InStartTime and InStopTime, in this order, at the point.
const Eventive<PredefinedSignalSet>& Create();
// The same signals, held until their `Start`.
const Eventive<HeldSignalSet>& CreateHeld();
}  // namespace PredefinedSignalSetModule

}  // namespace Simulation::Zelmora
