#pragma once
// A minimal push observable: what the drag renderers and the input routing
// need of reactive streams, on one thread.  Subscribing returns a
// Base::Subscription; disposing it (or dropping it) stops the values.
//
//   Subject<T>        a source that pushes to its observers (in subscription
//                     order, from a snapshot: subscribing or disposing inside
//                     a handler does not change the push under way)
//   Merge(a, b)       the values of both
//   Where(a, pred)    the values that pass
//   concat(outer)     the values of the latest inner observable
//   Async::AwaitObservable(a, b, c, k)   k with the first value of any of three
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "basis/base/Event.h"

namespace Corvanta::Diagrams::Controls {

template <class T>
struct Observer {
    std::function<void(const T&)> OnNext;
    std::function<void()> OnCompleted;
    std::function<void(std::exception_ptr)> OnError;
};

template <class T>
class Observable {
public:
    using SubscribeFunction = std::function<Base::Subscription(Observer<T>)>;

    // Never yields anything.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

    Base::Subscription Subscribe(Observer<T> observer) const {
        if (!subscribe_) return {};
        return (*subscribe_)(std::move(observer));
    }
    Base::Subscription Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }

private:
    std::shared_ptr<const SubscribeFunction> subscribe_;
};

// A hot source.  Its observables refer to it weakly: subscribing after the
// subject is gone yields nothing.
template <class T>
class Subject {
public:
    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() = default;

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](Observer<T> observer) -> Base::Subscription {
            auto s = weak.lock();
            if (!s) return {};
            auto next = std::make_shared<std::vector<Entry>>(*s->entries);
            std::uint64_t id = ++s->lastId;
            next->push_back(Entry{id, std::make_shared<Observer<T>>(std::move(observer))});
            s->entries = std::move(next);
            return Base::Subscription([weak, id] {
                if (auto st = weak.lock()) st->Remove(id);
            });
        });
    }

    void OnNext(const T& value) const {
        auto state = state_;  // a handler may destroy the subject
        auto snapshot = state->entries;
        for (const auto& e : *snapshot)
            if (state->IsSubscribed(e.id) && e.observer->OnNext) e.observer->OnNext(value);
    }
    void OnCompleted() const {
        auto state = state_;  // a handler may destroy the subject
        auto snapshot = state->entries;
        for (const auto& e : *snapshot)
            if (state->IsSubscribed(e.id) && e.observer->OnCompleted) e.observer->OnCompleted();
    }
    void OnError(std::exception_ptr error) const {
        auto state = state_;  // a handler may destroy the subject
        auto snapshot = state->entries;
        for (const auto& e : *snapshot)
            if (state->IsSubscribed(e.id) && e.observer->OnError) e.observer->OnError(error);
    }

    std::size_t ObserverCount() const noexcept { return state_->entries->size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Observer<T>> observer;
    };
    struct State {
        std::shared_ptr<const std::vector<Entry>> entries =
            std::make_shared<const std::vector<Entry>>();
        std::uint64_t lastId = 0;
        // A handler disposed during a push is not called later in that push:
        // a finished renderer must not see the rest of the event.
        bool IsSubscribed(std::uint64_t id) const noexcept {
            for (const auto& e : *entries)
                if (e.id == id) return true;
            return false;
        }
        void Remove(std::uint64_t id) {
            auto next = std::make_shared<std::vector<Entry>>();
            next->reserve(entries->size());
            for (const auto& e : *entries)
                if (e.id != id) next->push_back(e);
            entries = std::move(next);
        }
    };
    std::shared_ptr<State> state_;
};

// Values of a and of b; completes when both have completed; the first error
// ends it.
template <class T>
Observable<T> Merge(Observable<T> a, Observable<T> b) {
    return Observable<T>([a = std::move(a), b = std::move(b)](Observer<T> observer) {
        struct State {
            Observer<T> observer;
            int completed = 0;
            bool stopped = false;
            Base::Subscription first, second;
        };
        auto st = std::make_shared<State>();
        st->observer = std::move(observer);
        std::weak_ptr<State> weak = st;
        auto inner = [weak] {
            return Observer<T>{
                [weak](const T& v) {
                    auto s = weak.lock();
                    if (s && !s->stopped && s->observer.OnNext) s->observer.OnNext(v);
                },
                [weak] {
                    auto s = weak.lock();
                    if (!s || s->stopped || ++s->completed < 2) return;
                    s->stopped = true;
                    if (s->observer.OnCompleted) s->observer.OnCompleted();
                },
                [weak](std::exception_ptr e) {
                    auto s = weak.lock();
                    if (!s || s->stopped) return;
                    s->stopped = true;
                    if (s->observer.OnError) s->observer.OnError(e);
                }};
        };
        st->first = a.Subscribe(inner());
        st->second = b.Subscribe(inner());
        return Base::Subscription([st] {
            st->stopped = true;
            st->first.Dispose();
            st->second.Dispose();
        });
    });
}

template <class T, class Predicate>
Observable<T> Where(Observable<T> source, Predicate pred) {
    return Observable<T>([source = std::move(source), pred](Observer<T> observer) {
        auto onNext = observer.OnNext;
        observer.OnNext = [onNext, pred](const T& v) {
            if (onNext && pred(v)) onNext(v);
        };
        return source.Subscribe(std::move(observer));
    });
}

namespace ObservableModule {

// Each inner observable that outer yields replaces the previous one, whose
// values are no longer passed on.  The first completion or error of outer
// or of the current inner observable stops the result once.  Disposing the
// result disposes the inner subscription, then the outer one.
template <class T>
Observable<T> concat(Observable<Observable<T>> outer) {
    return Observable<T>([outer = std::move(outer)](Observer<T> observer) {
        struct State {
            Observer<T> observer;
            bool stopped = false;
            std::uint64_t generation = 0;
            Base::Subscription inner, outer;
            void Stop(const std::function<void()>& pass) {
                if (stopped) return;
                stopped = true;
                inner.Dispose();
                if (pass) pass();
            }
        };
        auto st = std::make_shared<State>();
        st->observer = std::move(observer);
        std::weak_ptr<State> weak = st;
        auto completed = [weak] {
            if (auto s = weak.lock()) s->Stop(s->observer.OnCompleted);
        };
        auto failed = [weak](std::exception_ptr e) {
            if (auto s = weak.lock())
                s->Stop([&] {
                    if (s->observer.OnError) s->observer.OnError(e);
                });
        };
        st->outer = outer.Subscribe(Observer<Observable<T>>{
            [weak, completed, failed](const Observable<T>& next) {
                auto s = weak.lock();
                if (!s || s->stopped) return;
                s->inner.Dispose();
                std::uint64_t generation = ++s->generation;
                // Values of a replaced inner observable are dropped even if
                // its source is still pushing them.
                auto current = [weak, generation] {
                    auto s = weak.lock();
                    return s && !s->stopped && s->generation == generation ? s : nullptr;
                };
                Base::Subscription sub = next.Subscribe(Observer<T>{
                    [current](const T& v) {
                        if (auto s = current(); s && s->observer.OnNext) s->observer.OnNext(v);
                    },
                    [current, completed] {
                        if (current()) completed();
                    },
                    [current, failed](std::exception_ptr e) {
                        if (current()) failed(e);
                    }});
                if (!current()) return;  // stopped or replaced meanwhile: sub disposes now
                s->inner = std::move(sub);
            },
            completed, failed});
        return Base::Subscription([st] {
            st->stopped = true;
            st->inner.Dispose();
            st->outer.Dispose();
        });
    });
}

}  // namespace ObservableModule

namespace Async {

// The first value of a (index 0), b (1) or c (2).
template <class A, class B, class C>
using Choice3 = std::variant<A, B, C>;

// Subscribes to a, b and c in this order; the first value of any of them
// disposes all three subscriptions and then calls k with that choice; later
// values are ignored, and completions and errors are not observed.  The
// returned subscription abandons the wait.
template <class A, class B, class C>
Base::Subscription AwaitObservable(const Observable<A>& a, const Observable<B>& b,
                                   const Observable<C>& c,
                                   std::function<void(Choice3<A, B, C>)> k) {
    struct State {
        bool fired = false;
        Base::Subscription subs[3];
        std::function<void(Choice3<A, B, C>)> k;
        void Fire(Choice3<A, B, C> choice) {
            if (fired) return;
            fired = true;
            for (auto& s : subs) s.Dispose();
            auto kk = std::move(k);
            if (kk) kk(std::move(choice));
        }
    };
    auto st = std::make_shared<State>();
    st->k = std::move(k);
    std::weak_ptr<State> weak = st;
    auto subscribe = [&]<std::size_t I>(std::integral_constant<std::size_t, I>, const auto& obs) {
        if (st->fired) return;
        using V = std::variant_alternative_t<I, Choice3<A, B, C>>;
        Base::Subscription sub = obs.Subscribe([weak](const V& v) {
            if (auto s = weak.lock()) s->Fire(Choice3<A, B, C>(std::in_place_index<I>, v));
        });
        if (st->fired)
            sub.Dispose();  // it fired while subscribing
        else
            st->subs[I] = std::move(sub);
    };
    subscribe(std::integral_constant<std::size_t, 0>{}, a);
    subscribe(std::integral_constant<std::size_t, 1>{}, b);
    subscribe(std::integral_constant<std::size_t, 2>{}, c);
    return Base::Subscription([st] {
        st->fired = true;
        for (auto& s : st->subs) s.Dispose();
        st->k = nullptr;
    });
}

}  // namespace Async

}  // namespace Corvanta::Diagrams::Controls
