#pragma once
// The typed façade of the computation kinds for the built-in functions: the
// operations that take a function of the caller (map, lift2, fold,
// resultSource) and the typed view CompOf<T>.  The kind dispatch, the checks
// and the raising of operands are erased (TranslationCompModule,
// ItemHooks); only the one builder per kind that applies the function is
// instantiated per function, so a lifted node costs one indirect call and
// inlines its operation.  Pass small stateless functors.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "translation/arrays/ComputedFolds.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/computations/ItemHooks.h"
#include "translation/computations/KindRules.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationComp.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace TranslationCompModule {

namespace Detail {

// The kinds that work on transacts take the function erased: their items
// run as process steps or per transact anyway, and one instantiation per
// pair (triple) of types keeps the build small.
template <class A, class B>
Item MapTransactKinds(CompKind k, const std::function<B(A)>& g, const Item& x);
template <class A, class B, class C>
Item Lift2TransactKinds(CompKind k, const std::function<C(A, B)>& g, const Item& x, const Item& y);

// The item of kind k over A mapped with f to an item of the kind over B.
template <class A, class B, class F>
Item MapItem(CompKind k, const F& f, const Item& x) {
    namespace Z = Simulation::Zelmora;
    auto g = [f](A a) -> B { return f(std::move(a)); };
    switch (k) {
        case CompKind::Const:
            return Item::Of<B>(f(x.As<A>()));
        case CompKind::Parameter:
            return Item::Of(ParameterOf<B>(Z::Detail::Map(g, x.As<ParameterOf<A>>())));
        case CompKind::Simulation:
            return Item::Of(SimulationOf<B>(Z::Detail::Map(g, x.As<SimulationOf<A>>())));
        case CompKind::Dynamics:
            return Item::Of(DynamicsOf<B>(Z::Detail::Map(g, x.As<DynamicsOf<A>>())));
        case CompKind::Transact:
        case CompKind::Expression:
        case CompKind::ExpressionPair:
            return MapTransactKinds<A, B>(k, std::function<B(A)>(g), x);
    }
    return x;
}

// Two items of kind k combined with f into an item of the kind over C.
template <class A, class B, class C, class F>
Item Lift2Item(CompKind k, const F& f, const Item& x, const Item& y) {
    namespace Z = Simulation::Zelmora;
    auto g = [f](A a, B b) -> C { return f(std::move(a), std::move(b)); };
    switch (k) {
        case CompKind::Const:
            return Item::Of<C>(f(x.As<A>(), y.As<B>()));
        case CompKind::Parameter:
            return Item::Of(ParameterOf<C>(Z::Detail::Lift2(g, x.As<ParameterOf<A>>(), y.As<ParameterOf<B>>())));
        case CompKind::Simulation:
            return Item::Of(SimulationOf<C>(Z::Detail::Lift2(g, x.As<SimulationOf<A>>(), y.As<SimulationOf<B>>())));
        case CompKind::Dynamics:
            return Item::Of(DynamicsOf<C>(Z::Detail::Lift2(g, x.As<DynamicsOf<A>>(), y.As<DynamicsOf<B>>())));
        case CompKind::Transact:
        case CompKind::Expression:
        case CompKind::ExpressionPair:
            return Lift2TransactKinds<A, B, C>(k, std::function<C(A, B)>(g), x, y);
    }
    return x;
}

template <class S, class A>
TranslationValue FoldTransactKinds(CompKind k, std::function<S(S, A)> f, S state0, const TranslationValue& v);

// The checks of two-operand lifting and the joined kind; x and y raised to
// it (only the lower one changes).
struct Lifted {
    CompKind kind;
    Item x;
    Item y;
};
Lifted PrepareLift2(const TranslationComp& x, const TranslationComp& y);

}  // namespace Detail

// f over every item, the kind and shape kept.  f(A) -> B.
template <class A, class B, class F>
TranslationComp map(F f, const TranslationComp& x) {
    const CompKind k = x.Kind();
    TranslationValue v = TranslationValueModule::map(
        [&](const Item& i) { return Detail::MapItem<A, B>(k, f, i); }, x.Value());
    return TranslationComp::New(k, ResultValueType<B>::Value, std::move(v));
}

// f(x, y) on single items in the joined kind; a constant pair is combined
// at once.  f(A, B) -> C.
template <class A, class B, class C, class F>
TranslationComp lift2(F f, const TranslationComp& x, const TranslationComp& y) {
    Detail::Lifted l = Detail::PrepareLift2(x, y);
    Item r = Detail::Lift2Item<A, B, C>(l.kind, f, l.x, l.y);
    return TranslationComp::New(l.kind, ResultValueType<C>::Value, TranslationValue::NewTranslationItem(std::move(r)));
}

// The fold of f(state, item) from state0 over the items, in the kind of x
// (at once for a constant).
template <class S, class A, class F>
TranslationComp fold(F f, S state0, const TranslationComp& x) {
    namespace TV = TranslationValueModule;
    const TranslationValue& v = x.Value();
    TranslationValue r;
    switch (x.Kind()) {
        case CompKind::Const:
            r = TV::fold<A>(std::move(f), std::move(state0), v);
            break;
        case CompKind::Parameter:
            r = TV::foldParameter<S, A>(std::move(f), std::move(state0), v);
            break;
        case CompKind::Simulation:
            r = TV::foldSimulation<S, A>(std::move(f), std::move(state0), v);
            break;
        case CompKind::Dynamics:
            r = TV::foldDynamics<S, A>(std::move(f), std::move(state0), v);
            break;
        case CompKind::Transact:
        case CompKind::Expression:
        case CompKind::ExpressionPair:
            r = Detail::FoldTransactKinds<S, A>(x.Kind(), std::function<S(S, A)>(std::move(f)), std::move(state0), v);
            break;
    }
    return TranslationComp::New(x.Kind(), ResultValueType<S>::Value, std::move(r));
}

// The result source of the value as dynamics items (make(name, DynamicsOf<A>,
// id)); an empty source for the kinds that work on transacts.
template <class A, class Make>
Simulation::Zelmora::Results::ResultSource resultSource(const std::string& name, const TranslationComp& x,
                                                        const Simulation::Zelmora::Results::ResultId& id,
                                                        Make make) {
    namespace R = Simulation::Zelmora::Results;
    switch (x.Kind()) {
        case CompKind::Transact:
        case CompKind::Expression:
        case CompKind::ExpressionPair:
            return R::ResultSourceModule::Empty(name, id);
        default:
            break;
    }
    const TranslationValue v = to(x, CompKind::Dynamics);
    return TranslationValueModule::resultSource(
        name, v, id, [&](const std::string& n, const Item& i, const R::ResultId& rid) {
            return make(n, i.As<DynamicsOf<A>>(), rid);
        });
}

}  // namespace TranslationCompModule

// A typed view of a computation-kind value over T.
template <class T>
class CompOf {
public:
    explicit CompOf(TranslationComp c) : c_(std::move(c)) {
        CORVANTA_ASSERT(c_.Type() == ResultValueType<T>::Value);
    }
    template <CompKind K>
    static CompOf OfItem(KindItemT<K, T> item) {
        return CompOf(TranslationComp::OfItem<K, T>(std::move(item)));
    }
    const TranslationComp& Comp() const noexcept { return c_; }
    CompKind Kind() const noexcept { return c_.Kind(); }

    template <class B, class F>
    CompOf<B> map(F f) const {
        return CompOf<B>(TranslationCompModule::map<T, B>(std::move(f), c_));
    }
    template <class C, class U, class F>
    CompOf<C> lift2(F f, const CompOf<U>& y) const {
        return CompOf<C>(TranslationCompModule::lift2<T, U, C>(std::move(f), c_, y.Comp()));
    }
    template <class S, class F>
    CompOf<S> fold(F f, S state0) const {
        return CompOf<S>(TranslationCompModule::fold<S, T>(std::move(f), std::move(state0), c_));
    }

private:
    TranslationComp c_;
};

}  // namespace Corvanta::Lang::Translations

#include "translation/computations/CompOfTransacts.h"
