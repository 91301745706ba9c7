#pragma once
// The folds whose items are computations: each builds one computation of the
// value's kind that folds afresh at every evaluation (per run, per point,
// per transact passage), with an accumulator of its own that no other
// evaluation sees.  The items are taken in row-major order once, when the
// fold is built; lower bounds play no part.
//
// f(state, item) -> state; an error of f or of an element ends that
// evaluation (for a block fold: the process's error continuation).
#include <memory>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

namespace Detail {

// The items of the value, unboxed, in row-major order.
template <class C>
std::vector<C> ItemsAs(const TranslationValue& x) {
    std::vector<C> out;
    if (x.IsTranslationItem()) {
        out.push_back(x.ItemAs<C>());
    } else {
        ArrayModule::forEachItem(*x.Array(), [&](const Item& i) { out.push_back(i.As<C>()); });
    }
    return out;
}

template <class S, class A, class Arg, Simulation::Zelmora::ComputationKind K, class F>
TranslationValue FoldComputation(F f, S state0, const TranslationValue& x) {
    namespace Z = Simulation::Zelmora;
    using CA = Z::Computation<A, Arg, K>;
    using CS = Z::Computation<S, Arg, K>;
    if (x.IsTranslationItem()) {
        return TranslationValue::NewTranslationItem(
            Item::Of(CS(Z::Detail::Lift2(std::move(f), CS::From(std::move(state0)), x.ItemAs<CA>()))));
    }
    return TranslationValue::NewTranslationItem(Item::Of(CS(
        [f = std::move(f), state0 = std::move(state0), ms = ItemsAs<CA>(x)](const Arg& a) -> S {
            S acc = state0;
            for (const auto& m : ms) {
                A v = m(a);
                acc = f(std::move(acc), std::move(v));
            }
            return acc;
        })));
}

}  // namespace Detail

template <class S, class A, class F>
TranslationValue foldParameter(F f, S state0, const TranslationValue& x) {
    return Detail::FoldComputation<S, A, Simulation::Zelmora::Run, Simulation::Zelmora::ComputationKind::Parameter>(
        std::move(f), std::move(state0), x);
}

template <class S, class A, class F>
TranslationValue foldSimulation(F f, S state0, const TranslationValue& x) {
    return Detail::FoldComputation<S, A, Simulation::Zelmora::Run, Simulation::Zelmora::ComputationKind::Simulation>(
        std::move(f), std::move(state0), x);
}

template <class S, class A, class F>
TranslationValue foldDynamics(F f, S state0, const TranslationValue& x) {
    return Detail::FoldComputation<S, A, Simulation::Zelmora::Point, Simulation::Zelmora::ComputationKind::Dynamics>(
        std::move(f), std::move(state0), x);
}

namespace Detail {

// The expression fold over any argument (a transact or a pair).
template <class S, class A, class In, class F>
TranslationValue FoldExpressionOf(F f, S state0, const TranslationValue& x) {
    namespace Z = Simulation::Zelmora;
    using E = std::function<EventiveOf<A>(const In&)>;
    using ES = std::function<EventiveOf<S>(const In&)>;
    if (x.IsTranslationItem()) {
        ES r = [f = std::move(f), state0 = std::move(state0), e = x.ItemAs<E>()](const In& t) {
            return EventiveOf<S>(Z::EventiveModule::Lift2(f, EventiveOf<S>::From(state0), e(t)));
        };
        return TranslationValue::NewTranslationItem(Item::Of(std::move(r)));
    }
    auto shared = std::make_shared<const std::pair<F, std::vector<E>>>(std::move(f), ItemsAs<E>(x));
    ES r = [shared, state0 = std::move(state0)](const In& t) {
        return EventiveOf<S>([shared, state0, t](const Z::Point& p) -> S {
            S acc = state0;
            for (const auto& e : shared->second) {
                auto ev = e(t);
                A v = ev(p);
                acc = shared->first(std::move(acc), std::move(v));
            }
            return acc;
        });
    };
    return TranslationValue::NewTranslationItem(Item::Of(std::move(r)));
}

}  // namespace Detail

template <class S, class A, class F>
TranslationValue foldExpression(F f, S state0, const TranslationValue& x) {
    return Detail::FoldExpressionOf<S, A, MapTransact>(std::move(f), std::move(state0), x);
}

template <class S, class A, class F>
TranslationValue foldExpressionPair(F f, S state0, const TranslationValue& x) {
    return Detail::FoldExpressionOf<S, A, TransactPair>(std::move(f), std::move(state0), x);
}

namespace Detail {

template <class S, class A, class F>
struct FoldTransactData {
    F f;
    S state0;
    std::vector<TransactBlock<A>> blocks;
};

// One item step of a passage: the cancellation check, the item block run as
// a process step (through the trampoline, so that items that pass on at
// once do not nest without bound), then the state update and the next step.
template <class S, class A, class F>
void FoldTransactStep(const std::shared_ptr<const FoldTransactData<S, A, F>>& d, std::size_t i,
                      const std::shared_ptr<S>& acc, const MapTransact& t,
                      const Simulation::Zelmora::ProcIdPtr& pid,
                      const Simulation::Zelmora::ContParams<S>& c, const Simulation::Zelmora::Point& p) {
    namespace Z = Simulation::Zelmora;
    if (Z::Detail::CancelledAtStep(c, p)) return;
    if (i == d->blocks.size()) {
        Z::ContInvoke::resumeCont(c, *acc, p);
        return;
    }
    Z::Callback<A, const Z::Point&> next = [d, i, acc, t, pid, c](A v, const Z::Point& q) {
        const bool ok = Z::Detail::Guarded(c, q, [&] {
                            *acc = d->f(std::move(*acc), std::move(v));
                            return true;
                        }).has_value();
        if (ok) FoldTransactStep(d, i + 1, acc, t, pid, c, q);
    };
    Z::Blocks::BlockModule::Run(t, d->blocks[i])(pid, Z::ContInvoke::substituteCont(c, std::move(next)), p);
}

}  // namespace Detail

template <class S, class A, class F>
TranslationValue foldTransact(F f, S state0, const TranslationValue& x) {
    namespace Z = Simulation::Zelmora;
    namespace B = Simulation::Zelmora::Blocks;
    if (x.IsTranslationItem()) {
        auto start = B::BlockInvoke::makeSyncBlock<MapTransact, S>(
            [state0](const MapTransact&, const Z::ProcIdPtr&, const Z::Point&) { return state0; });
        TransactBlock<S> b = B::BlockModule::Lift2(std::move(f), std::move(start), x.ItemAs<TransactBlock<A>>());
        return TranslationValue::NewTranslationItem(Item::Of(std::move(b)));
    }
    auto d = std::make_shared<const Detail::FoldTransactData<S, A, F>>(
        Detail::FoldTransactData<S, A, F>{std::move(f), std::move(state0), Detail::ItemsAs<TransactBlock<A>>(x)});
    TransactBlock<S> b = B::BlockInvoke::makeBlock<MapTransact, S>(
        [d](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<S>& c, const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            auto acc = std::make_shared<S>(d->state0);
            Detail::FoldTransactStep(d, 0, acc, t, pid, c, p);
        });
    return TranslationValue::NewTranslationItem(Item::Of(std::move(b)));
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
