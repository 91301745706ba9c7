#pragma once
// Streams: lazy, possibly infinite sequences of values produced by
// processes.  Asking a stream for its next item runs its process, which may
// hold before it yields the item; a stream can be asked again, and each
// request runs the process again.
#include <algorithm>
#include <any>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcBuilder.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"

namespace Simulation::Zelmora {

template <class T>
class Stream;

// The next item of a stream: the end (StreamNil), or a value with the rest
// of the stream (StreamCons).
template <class T>
class StreamItem {
    struct Cons {
        T Item1;
        Stream<T> Item2;
    };

public:
    static const StreamItem& StreamNil() {
        static const StreamItem nil;
        return nil;
    }
    static StreamItem StreamCons(T item1, Stream<T> item2) {
        StreamItem s;
        s.cons_ = ::Simulation::Zelmora::Detail::MakeSharedSmall<const Cons>(
            Cons{std::move(item1), std::move(item2)});
        return s;
    }

    std::int32_t Tag() const noexcept { return cons_ ? 1 : 0; }
    bool IsStreamNil() const noexcept { return !cons_; }
    bool IsStreamCons() const noexcept { return cons_ != nullptr; }
    // The value and the rest of a StreamCons.
    const T& Item1() const { return cons_->Item1; }
    const Stream<T>& Item2() const { return cons_->Item2; }

private:
    StreamItem() = default;
    std::shared_ptr<const Cons> cons_;
};

template <class T>
class Stream {
public:
    using ValueType = T;

    explicit Stream(Proc<StreamItem<T>> proc) : proc_(std::move(proc)) {}

    // The process that yields the next item.
    const Proc<StreamItem<T>>& Invoke() const noexcept { return proc_; }

    std::string ToString() const { return "Stream <proc>"; }

private:
    Proc<StreamItem<T>> proc_;
};

namespace StreamBuilderImpl {
// The stream that has ended.
template <class T>
const Stream<T>& zeroS() {
    static const Stream<T> zero(ProcWorkflow::proc.Return(StreamItem<T>::StreamNil()));
    return zero;
}
}  // namespace StreamBuilderImpl

class StreamBuilder {
public:
    // Runs m, then the process of the stream that k makes of its result.
    template <class T, class K>
    auto Bind(Proc<T> m, K k) const {
        using S = std::invoke_result_t<const K&, T&&>;
        using U = typename S::ValueType;
        return Stream<U>(ProcWorkflow::proc.Bind(
            std::move(m), [k = std::move(k)](T a) { return k(std::move(a)).Invoke(); }));
    }
    // Calls f when the item is requested and runs its stream's process.
    template <class F>
    auto Delay(F f) const {
        using S = std::invoke_result_t<const F&>;
        using U = typename S::ValueType;
        return Stream<U>(ProcWorkflow::proc.Delay([f = std::move(f)] { return f().Invoke(); }));
    }
    template <class T>
    const Stream<T>& Zero() const {
        return StreamBuilderImpl::zeroS<T>();
    }
};

namespace StreamWorkflow {
inline constexpr StreamBuilder stream{};
}

// The values carried by the transacts of a translated model.
using AttributeMap = std::map<std::string, std::any>;

namespace StreamModule {

namespace Detail {
[[noreturn]] void ThrowArrivalTimeDiffers();

// Makes a value that no user code computes (the next item of a stream) in
// place: true, or false after its exception (only a failed allocation) has
// gone to the error continuation.  No process runs inside, so the guard
// needs no trampoline frame of its own.
template <class T, class R, class F>
bool MadeInto(const ContParams<T>& c, const Point& p, std::optional<R>& out, F&& f) {
    std::exception_ptr error;
    try {
        out.emplace(f());
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    c.Aux->ECont(std::move(error), p);
    return false;
}

// The stream of f of the items of s, as one step: the check, the request
// of s, then (in the guard of its end) f of the item and the mapped rest,
// the check, the item passed on.
template <class U, class T, class F>
class MapFn final : public ProcFn<StreamItem<U>> {
public:
    MapFn(std::shared_ptr<const F> f, Stream<T> s) : f_(std::move(f)), s_(std::move(s)) {}

    void Invoke(const ProcIdPtr& pid, const ContParams<StreamItem<U>>& c,
                const Point& p) const override {
        if (::Simulation::Zelmora::Detail::CancelledAtStep(c, p)) return;
        Callback<StreamItem<T>, const Point&> next = [f = f_, c](StreamItem<T> item,
                                                                 const Point& q) {
            std::optional<StreamItem<U>> r;
            if (!::Simulation::Zelmora::Detail::GuardedInto(c, q, r, [&] {
                    if (item.IsStreamNil()) return StreamItem<U>::StreamNil();
                    U b = (*f)(item.Item1());
                    return StreamItem<U>::StreamCons(std::move(b), Of(f, item.Item2()));
                }))
                return;
            if (::Simulation::Zelmora::Detail::CancelledAtStep(c, q)) return;
            c.Cont(std::move(*r), q);
        };
        s_.Invoke()(pid, ContParams<StreamItem<T>>{std::move(next), c.Aux}, p);
    }

    static Stream<U> Of(std::shared_ptr<const F> f, Stream<T> s) {
        return Stream<U>(
            Proc<StreamItem<U>>(::Simulation::Zelmora::Detail::MakeSharedSmall<const MapFn>(
                std::move(f), std::move(s))));
    }

private:
    const std::shared_ptr<const F> f_;
    const Stream<T> s_;
};

// The first n > 0 items of s, as one step: the check, the request of s,
// then the item with the rest taken from n - 1, the check, the item passed
// on.
template <class T>
class TakeFn final : public ProcFn<StreamItem<T>> {
public:
    TakeFn(std::int32_t n, Stream<T> s) : n_(n), s_(std::move(s)) {}

    void Invoke(const ProcIdPtr& pid, const ContParams<StreamItem<T>>& c,
                const Point& p) const override;

private:
    const std::int32_t n_;
    const Stream<T> s_;
};

template <class A>
class RandomArrivalFn;

template <class T>
struct IsArrival : std::false_type {};
template <class A>
struct IsArrival<Arrival<A>> : std::true_type {};
}  // namespace Detail

// f of every value, applied when the item is produced.
template <class F, class T>
auto Map(F f, Stream<T> s) {
    using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return Detail::MapFn<U, T, F>::Of(
        ::Simulation::Zelmora::Detail::MakeSharedSmall<const F>(std::move(f)), std::move(s));
}

// The first n items; the empty stream for n <= 0, without running s.
template <class T>
Stream<T> Take(std::int32_t n, Stream<T> s);

namespace Detail {
// One step of a random arrival stream as one process: the check, the time
// check, the draw, the check, the hold for the drawn delay and, when it
// ends, the arrival with the rest of the stream.  The same draws, events
// and checks as the composition of those steps, without building it anew
// for every arrival.  A stream that is taken from has the number of items
// left (at least one); the rest after the last is the empty stream.
template <class A>
class RandomArrivalFn final : public ProcFn<StreamItem<Arrival<A>>> {
public:
    using Draw = Parameter<std::pair<double, A>>;
    using Item = StreamItem<Arrival<A>>;

    RandomArrivalFn(std::shared_ptr<const Draw> draw, std::optional<double> t0,
                    std::optional<std::int32_t> left)
        : draw_(std::move(draw)), t0_(t0), left_(left) {}

    static Stream<Arrival<A>> Of(std::shared_ptr<const Draw> draw, std::optional<double> t0,
                                 std::optional<std::int32_t> left) {
        if (left && *left <= 0) return StreamBuilderImpl::zeroS<Arrival<A>>();
        return Stream<Arrival<A>>(
            Proc<Item>(::Simulation::Zelmora::Detail::MakeSharedSmall<const RandomArrivalFn>(
                std::move(draw), t0, left)));
    }

    // The same stream with at most n items.
    Stream<Arrival<A>> Taken(std::int32_t n) const {
        return Of(draw_, t0_, left_ ? std::min(*left_, n) : n);
    }

    void Invoke(const ProcIdPtr& pid, const ContParams<Item>& c, const Point& p) const override {
        namespace D = ::Simulation::Zelmora::Detail;
        if (D::CancelledAtStep(c, p)) return;
        // A NaN time differs from every time.
        if (t0_ && !(p.Time == *t0_)) {
            std::exception_ptr error;
            try {
                ThrowArrivalTimeDiffers();
            } catch (...) {
                error = std::current_exception();
            }
            c.Aux->ECont(std::move(error), p);
            return;
        }
        std::optional<std::pair<double, A>> x;
        if (!D::GuardedInto(c, p, x, [&] { return (*draw_)(*p.Run); })) return;
        if (D::CancelledAtStep(c, p)) return;
        const double delay = x->first;
        Callback<Unit, const Point&> arrive = [draw = draw_, left = left_, x = std::move(*x), c](
                                                  Unit, const Point& q) {
            std::optional<Item> item;
            if (!MadeInto(c, q, item, [&] {
                    return Item::StreamCons(
                        Arrival<A>{x.second, q.Time, x.first},
                        Of(draw, q.Time,
                           left ? std::optional<std::int32_t>(*left - 1) : std::nullopt));
                }))
                return;
            c.Cont(std::move(*item), q);
        };
        D::HoldAt(pid, ContParams<Unit>{std::move(arrive), c.Aux}, delay, p);
    }

private:
    const std::shared_ptr<const Draw> draw_;
    const std::optional<double> t0_;
    const std::optional<std::int32_t> left_;
};

template <class T>
void TakeFn<T>::Invoke(const ProcIdPtr& pid, const ContParams<StreamItem<T>>& c,
                       const Point& p) const {
    namespace D = ::Simulation::Zelmora::Detail;
    if (D::CancelledAtStep(c, p)) return;
    Callback<StreamItem<T>, const Point&> next = [n = n_, c](StreamItem<T> item, const Point& q) {
        std::optional<StreamItem<T>> r;
        if (!MadeInto(c, q, r, [&] {
                if (item.IsStreamNil()) return StreamItem<T>::StreamNil();
                return StreamItem<T>::StreamCons(item.Item1(), Take(n - 1, item.Item2()));
            }))
            return;
        if (D::CancelledAtStep(c, q)) return;
        c.Cont(std::move(*r), q);
    };
    s_.Invoke()(pid, ContParams<StreamItem<T>>{std::move(next), c.Aux}, p);
}

template <class A>
Stream<Arrival<A>> RandomArrivalFrom(std::shared_ptr<const Parameter<std::pair<double, A>>> draw,
                                     std::optional<double> t0) {
    return RandomArrivalFn<A>::Of(std::move(draw), t0, std::nullopt);
}
}  // namespace Detail

template <class T>
Stream<T> Take(std::int32_t n, Stream<T> s) {
    if (n <= 0) return StreamBuilderImpl::zeroS<T>();
    if constexpr (Detail::IsArrival<T>::value) {
        // Taking from a random arrival stream counts down in its own steps.
        using A = decltype(std::declval<T>().Value);
        if (const auto* r =
                dynamic_cast<const Detail::RandomArrivalFn<A>*>(s.Invoke().Invoke().get()))
            return r->Taken(n);
    }
    return Stream<T>(Proc<StreamItem<T>>(
        ::Simulation::Zelmora::Detail::MakeSharedSmall<const Detail::TakeFn<T>>(n, std::move(s))));
}

// The infinite stream of arrivals whose delays and values the parameter
// draws afresh at every request; the next item must be requested at the
// time of the previous arrival.
template <class A>
Stream<Arrival<A>> RandomArrival(Parameter<std::pair<double, A>> draw) {
    return Detail::RandomArrivalFrom(
        ::Simulation::Zelmora::Detail::MakeSharedSmall<const Parameter<std::pair<double, A>>>(
            std::move(draw)),
        std::nullopt);
}

Stream<Arrival<double>> RandomUniform(double minimum, double maximum);
Stream<Arrival<std::int32_t>> RandomUniformInt(std::int32_t minimum, std::int32_t maximum);
Stream<Arrival<double>> RandomTriangular(double minimum, double median, double maximum);
Stream<Arrival<double>> RandomNormal(double mean, double deviation);
Stream<Arrival<double>> RandomExponential(double mean);
Stream<Arrival<double>> RandomErlang(double beta, std::int32_t m);
Stream<Arrival<std::int32_t>> RandomPoisson(double mean);
Stream<Arrival<std::int32_t>> RandomBinomial(double prob, std::int32_t trials);

}  // namespace StreamModule

// The random streams whose arrivals carry empty attribute maps.
namespace StreamExtraModule {

Stream<Arrival<AttributeMap>> RandomUniformMap(double minimum, double maximum);
Stream<Arrival<AttributeMap>> RandomUniformIntMap(std::int32_t minimum, std::int32_t maximum);
Stream<Arrival<AttributeMap>> RandomTriangularMap(double minimum, double median, double maximum);
Stream<Arrival<AttributeMap>> RandomNormalMap(double mean, double deviation);
Stream<Arrival<AttributeMap>> RandomExponentialMap(double mean);
Stream<Arrival<AttributeMap>> RandomErlangMap(double beta, std::int32_t m);
Stream<Arrival<AttributeMap>> RandomPoissonMap(double mean);
Stream<Arrival<AttributeMap>> RandomBinomialMap(double prob, std::int32_t trials);

}  // namespace StreamExtraModule
}  // namespace Simulation::Zelmora
