#pragma once
// Streams: lazy, possibly infinite sequences of values produced by
// processes.  Asking a stream for its next item runs its process, which may
// hold before it yields the item; a stream can be asked again, and each
// request runs the process again.
#include <any>
#include <cstdint>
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
template <class U, class T, class F>
Stream<U> MapShared(std::shared_ptr<const F> f, const Stream<T>& s) {
    return Stream<U>(ProcWorkflow::proc.Bind(s.Invoke(), [f](StreamItem<T> item) {
        if (item.IsStreamNil()) return ProcWorkflow::proc.Return(StreamItem<U>::StreamNil());
        U b = (*f)(item.Item1());
        return ProcWorkflow::proc.Return(
            StreamItem<U>::StreamCons(std::move(b), MapShared<U>(f, item.Item2())));
    }));
}
}  // namespace Detail

// f of every value, applied when the item is produced.
template <class F, class T>
auto Map(F f, Stream<T> s) {
    using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return Detail::MapShared<U>(
        ::Simulation::Zelmora::Detail::MakeSharedSmall<const F>(std::move(f)), s);
}

// The first n items; the empty stream for n <= 0, without running s.
template <class T>
Stream<T> Take(std::int32_t n, Stream<T> s) {
    if (n <= 0) return StreamBuilderImpl::zeroS<T>();
    return Stream<T>(ProcWorkflow::proc.Bind(s.Invoke(), [n](StreamItem<T> item) {
        if (item.IsStreamNil()) return ProcWorkflow::proc.Return(StreamItem<T>::StreamNil());
        return ProcWorkflow::proc.Return(
            StreamItem<T>::StreamCons(item.Item1(), Take(n - 1, item.Item2())));
    }));
}

namespace Detail {
[[noreturn]] void ThrowArrivalTimeDiffers();

template <class A>
Stream<Arrival<A>> RandomArrivalFrom(std::shared_ptr<const Parameter<std::pair<double, A>>> draw,
                                     std::optional<double> t0) {
    const auto& proc = ProcWorkflow::proc;
    return Stream<Arrival<A>>(proc.Delay([draw, t0] {
        return ProcWorkflow::proc.Bind(
            Proc<Unit>::From(Eventive<Unit>([t0](const Point& p) {
                // A NaN time differs from every time.
                if (t0 && !(p.Time == *t0)) ThrowArrivalTimeDiffers();
                return Unit{};
            })),
            [draw](Unit) {
                return ProcWorkflow::proc.Bind(
                    Proc<std::pair<double, A>>::From(*draw), [draw](std::pair<double, A> x) {
                        return ProcWorkflow::proc.Bind(ProcModule::Hold(x.first), [draw, x](Unit) {
                            return Proc<StreamItem<Arrival<A>>>::From(
                                Eventive<StreamItem<Arrival<A>>>([draw, x](const Point& p) {
                                    Arrival<A> a{x.second, p.Time, x.first};
                                    return StreamItem<Arrival<A>>::StreamCons(
                                        std::move(a), RandomArrivalFrom(draw, p.Time));
                                }));
                        });
                    });
            });
    }));
}
}  // namespace Detail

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
