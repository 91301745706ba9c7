#pragma once
// A named value of the model: a computation of the current value, run at a
// time point of a run, with the signal that tells consumers when the value
// may change.  Values are immutable and shared; every derived value (renamed,
// mapped) holds the value it comes from and reads its parts from it when they
// are asked for, so nothing is copied when it is made.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultPair.h"
#include "simulation/Simulation.Zelmora.Results/ResultParts.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Ref.h"

namespace Simulation::Zelmora::Results {

template <class T>
class ResultValue;

template <class T>
using ResultValuePtr = std::shared_ptr<const ResultValue<T>>;

template <class T>
class ResultValue : public std::enable_shared_from_this<ResultValue<T>> {
public:
    using ValueType = T;

    virtual ~ResultValue() = default;

    // The name under which the value is shown and found.
    virtual std::string Name() const = 0;
    // What the value is.
    virtual ResultId Id() const = 0;
    // The computation of the current value.
    virtual Eventive<T> Data() const = 0;
    virtual ResultSignal Signal() const = 0;

    // A value with exactly these parts.  `comp` must not be empty.
    static ResultValuePtr<T> FromData(std::string name, Eventive<T> comp, ResultSignal signal,
                                      ResultId id);

    // A value with the new name and this value's data, signal and id.
    ResultValuePtr<T> Rename(std::string name) const;

protected:
    ResultValue() = default;
};

namespace Detail {

template <class T>
using DataResultValue = DataResult<ResultValue<T>, Eventive<T>>;
template <class T>
using RenamedResultValue = RenamedResult<ResultValue<T>>;

// f over the data of the value, built anew at each request of Data.
template <class A, class B, class F>
class MappedResultValue final : public ResultValue<B> {
public:
    MappedResultValue(F f, ResultValuePtr<A> value) : f_(std::move(f)), value_(std::move(value)) {}

    std::string Name() const override { return value_->Name(); }
    ResultId Id() const override { return value_->Id(); }
    Eventive<B> Data() const override {
        return Eventive<B>([f = f_, data = value_->Data()](const Point& p) -> B {
            auto a = data(p);
            return f(std::move(a));
        });
    }
    ResultSignal Signal() const override { return value_->Signal(); }

private:
    const F f_;
    const ResultValuePtr<A> value_;
};

// The function that f yields at a point applied to the value of the data at
// that point; f runs first.
template <class A, class B, class G>
class ApResultValue final : public ResultValue<B> {
public:
    ApResultValue(Eventive<G> f, ResultValuePtr<A> value)
        : f_(std::move(f)), value_(std::move(value)) {}

    std::string Name() const override { return value_->Name(); }
    ResultId Id() const override { return value_->Id(); }
    Eventive<B> Data() const override { return EventiveModule::Ap(f_, value_->Data()); }
    ResultSignal Signal() const override { return value_->Signal(); }

private:
    const Eventive<G> f_;
    const ResultValuePtr<A> value_;
};

template <class T>
const ResultValuePtr<T>& RequireValue(const ResultValuePtr<T>& value) {
    if (!value) throw Corvanta::Base::ArgumentNullException();
    return value;
}

}  // namespace Detail

template <class T>
ResultValuePtr<T> ResultValue<T>::FromData(std::string name, Eventive<T> comp, ResultSignal signal,
                                           ResultId id) {
    if (!comp) throw Corvanta::Base::ArgumentNullException();
    return std::make_shared<const Detail::DataResultValue<T>>(std::move(name), std::move(comp),
                                                              std::move(signal), std::move(id));
}

template <class T>
ResultValuePtr<T> ResultValue<T>::Rename(std::string name) const {
    return std::make_shared<const Detail::RenamedResultValue<T>>(std::move(name),
                                                                 this->shared_from_this());
}

namespace ResultValueModule {

// A value of f of every value, with the name, signal and id of `value`.
template <class F, class A>
auto Map(F f, const ResultValuePtr<A>& value) {
    using B = std::decay_t<std::invoke_result_t<const F&, A&&>>;
    return ResultValuePtr<B>(std::make_shared<const Detail::MappedResultValue<A, B, F>>(
        std::move(f), Detail::RequireValue(value)));
}

// A value of the functions that f yields applied to the values of `value`,
// with the name, signal and id of `value`.
template <class G, class A>
auto Ap(Eventive<G> f, const ResultValuePtr<A>& value) {
    using B = std::decay_t<std::invoke_result_t<G&, A&&>>;
    if (!f) throw Corvanta::Base::ArgumentNullException();
    return ResultValuePtr<B>(std::make_shared<const Detail::ApResultValue<A, B, G>>(
        std::move(f), Detail::RequireValue(value)));
}

}  // namespace ResultValueModule

namespace ResultValueExtensions {

// The dynamics at the current time point, announced by no signal.
template <class T>
ResultValuePtr<T> ToResultValue(const Dynamics<T>& dynamics, std::string name, ResultId id) {
    ResultPair<T> pair = ResultPairExtensions::ToResultPair(dynamics);
    return ResultValue<T>::FromData(std::move(name), std::move(pair.Data), std::move(pair.Signal),
                                    std::move(id));
}

// The computation itself, which may change at any time (even a constant one).
template <class T>
ResultValuePtr<T> ToResultValue(const Eventive<T>& comp, std::string name, ResultId id) {
    return ResultValue<T>::FromData(std::move(name), comp, ResultSignal::NewUnknownResultSignal(),
                                    std::move(id));
}

// The reference's current value, announced by its change signal.
template <class T>
ResultValuePtr<T> ToResultValue(const Ref<T>& ref, std::string name, ResultId id) {
    return ResultValue<T>::FromData(std::move(name), ref.Read(),
                                    ResultSignal::NewResultSignal(ref.Changed_()), std::move(id));
}

}  // namespace ResultValueExtensions
}  // namespace Simulation::Zelmora::Results
