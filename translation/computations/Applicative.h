#pragma once
// Applicative application: a translated one-argument function (a single
// item of any kind, its items std::function<B(A)>) applied to a translated
// argument of any kind and shape.  The result has the joined kind and the
// argument's shape.  Only this header raises function items, so it alone
// includes the item hooks' definitions.
#include <functional>
#include <utility>

#include "translation/computations/CompOf.h"
#include "translation/computations/ItemHooksImpl.h"

namespace Corvanta::Lang::Translations::TranslationCompModule {

template <class A, class B>
using Applicable = std::function<B(A)>;

namespace Detail {

// The function block (raised once) applied in the kind's own way to one
// argument item of the same kind.
template <class A, class B>
Item ApItem(CompKind k, const Item& f, const Item& x) {
    namespace Z = Simulation::Zelmora;
    using G = Applicable<A, B>;
    switch (k) {
        case CompKind::Const:
            return Item::Of<B>(f.As<G>()(x.As<A>()));
        case CompKind::Parameter:
            return Item::Of(ParameterOf<B>(Z::Detail::Ap(f.As<ParameterOf<G>>(), x.As<ParameterOf<A>>())));
        case CompKind::Simulation:
            return Item::Of(SimulationOf<B>(Z::Detail::Ap(f.As<SimulationOf<G>>(), x.As<SimulationOf<A>>())));
        case CompKind::Dynamics:
            return Item::Of(DynamicsOf<B>(Z::Detail::Ap(f.As<DynamicsOf<G>>(), x.As<DynamicsOf<A>>())));
        case CompKind::Transact:
            return Item::Of(TransactBlock<B>(Z::Blocks::BlockModule::Ap(f.As<TransactBlock<G>>(), x.As<TransactBlock<A>>())));
        case CompKind::Expression: {
            Expression<B> e = [f1 = f.As<Expression<G>>(), x1 = x.As<Expression<A>>()](const MapTransact& t) {
                auto g = f1(t);
                auto a = x1(t);
                return EventiveOf<B>(Z::Detail::Ap(std::move(g), std::move(a)));
            };
            return Item::Of(std::move(e));
        }
        case CompKind::ExpressionPair: {
            ExpressionPair<B> e = [f1 = f.As<ExpressionPair<G>>(), x1 = x.As<ExpressionPair<A>>()](const TransactPair& pr) {
                auto g = f1(pr);
                auto a = x1(pr);
                return EventiveOf<B>(Z::Detail::Ap(std::move(g), std::move(a)));
            };
            return Item::Of(std::move(e));
        }
    }
    return x;
}

// A function of a run kind (its eventive form) with a block argument: the
// argument's block runs first, then the function is evaluated at the point
// where the argument was delivered.
template <class A, class B>
Item ArgumentFirstBlock(EventiveOf<Applicable<A, B>> f, const Item& x) {
    namespace Z = Simulation::Zelmora;
    namespace Bl = Simulation::Zelmora::Blocks;
    TransactBlock<B> b = Bl::BlockInvoke::makeBlock<MapTransact, B>(
        [f, xb = x.As<TransactBlock<A>>()](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<B>& c,
                                           const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            Z::Callback<A, const Z::Point&> apply = [f, c](A v, const Z::Point& q) {
                if (Z::Detail::CancelledAtStep(c, q)) return;
                auto r = Z::Detail::Guarded(c, q, [&]() -> B {
                    auto g = f(q);
                    return g(std::move(v));
                });
                if (r) Z::ContInvoke::resumeCont(c, std::move(*r), q);
            };
            xb(t, pid, Z::ContInvoke::substituteCont(c, std::move(apply)), p);
        });
    return Item::Of(std::move(b));
}

}  // namespace Detail

template <class A, class B>
TranslationComp ap(const TranslationComp& f, const TranslationComp& x) {
    using G = Applicable<A, B>;
    if (!f.Value().IsTranslationItem()) ThrowTranslation("Expected to see an applicative function.");
    const CompKind kf = f.Kind();
    const CompKind kx = x.Kind();
    if (kf == CompKind::Transact && kx == CompKind::ExpressionPair)
        ThrowTranslation("The Block applicative cannot be applied to Expression Pair");
    if (kf == CompKind::ExpressionPair && kx == CompKind::Transact)
        ThrowTranslation("The Expression Pair applicative cannot be applied to Block");
    const CompKind kind = *KindRules::Join(kf, kx);
    const Item& fi = f.Value().ItemBox();
    if (kind == CompKind::Transact && kx == CompKind::Transact && kf != CompKind::Transact &&
        kf != CompKind::Expression) {
        const EventiveOf<G> fe = HookDetail::AsEventive<G>(kf, fi);
        TranslationValue v = TranslationValueModule::map(
            [&](const Item& i) { return Detail::ArgumentFirstBlock<A, B>(fe, i); }, x.Value());
        return TranslationComp::New(kind, ResultValueType<B>::Value, std::move(v));
    }
    const Item raisedF = ItemHooks<G>::Raise(kf, kind, fi);
    const TranslationValue args = to(x, kind);
    TranslationValue v = TranslationValueModule::map(
        [&](const Item& i) { return Detail::ApItem<A, B>(kind, raisedF, i); }, args);
    return TranslationComp::New(kind, ResultValueType<B>::Value, std::move(v));
}

}  // namespace Corvanta::Lang::Translations::TranslationCompModule
