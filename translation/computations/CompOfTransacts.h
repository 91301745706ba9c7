/*
 * Maps, lifts and folds items of the three kinds that need a transact. A switch on the kind
 * unboxes the item to its exact type, combines it with the function and boxes the result under the
 * same kind. Blocks go through the block operations, while expressions become closures that do
 * their work when applied to a transact or a pair. Operands must already share one kind, which
 * lift2 gets from PrepareLift2. The type lists at the end drive both the extern declarations here
 * and the instantiations in the CompOfInstances sources, so the two stay in step.
 */
#pragma once
// The builders of the kinds that work on transacts (blocks, expressions,
// expression pairs) behind the typed façade, with the function erased.  The
// common type combinations are instantiated once, in CompOfInstances*.cpp.
#include <functional>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "translation/arrays/ComputedFolds.h"
#include "translation/values/TranslationTypes.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations::TranslationCompModule::Detail {

// k must be the kind x is really stored under, because each case unboxes x to the type that k
// prescribes.
template <class A, class B>
Item MapTransactKinds(CompKind k, const std::function<B(A)>& g, const Item& x) {
    namespace Z = Simulation::Zelmora;
    switch (k) {
        case CompKind::Transact:
            return Item::Of(TransactBlock<B>(Z::Blocks::BlockModule::Map(g, x.As<TransactBlock<A>>())));
        case CompKind::Expression: {
            // g and the unboxed expression are captured by copy: MapItem passes g as a temporary,
            // so a reference would dangle by the time the closure runs. With g halving an int into
            // a double, a transact for which e1 gives 7 yields 3.5.
            Expression<B> e = [g, e1 = x.As<Expression<A>>()](const MapTransact& t) {
                return EventiveOf<B>(Z::Detail::Map(g, e1(t)));
            };
            return Item::Of(std::move(e));
        }
        case CompKind::ExpressionPair: {
            // The same scheme over a pair; both transacts reach e1 untouched.
            ExpressionPair<B> e = [g, e1 = x.As<ExpressionPair<A>>()](const TransactPair& pr) {
                return EventiveOf<B>(Z::Detail::Map(g, e1(pr)));
            };
            return Item::Of(std::move(e));
        }
        default:
            break;
    }
    // Const, Parameter, Simulation and Dynamics end here. MapItem handles those four itself and
    // does not pass them on; the return gives this path a value.
    CORVANTA_ASSERT(false);
    return x;
}

// Both operands must hold kind k, since x and y are unboxed by the same case. Only their value
// types A and B may differ.
template <class A, class B, class C>
Item Lift2TransactKinds(CompKind k, const std::function<C(A, B)>& g, const Item& x, const Item& y) {
    namespace Z = Simulation::Zelmora;
    switch (k) {
        case CompKind::Transact:
            return Item::Of(
                TransactBlock<C>(Z::Blocks::BlockModule::Lift2(g, x.As<TransactBlock<A>>(), y.As<TransactBlock<B>>())));
        case CompKind::Expression: {
            Expression<C> e = [g, e1 = x.As<Expression<A>>(), e2 = y.As<Expression<B>>()](const MapTransact& t) {
                // Both expressions see the same transact. Separate statements fix the order, e1
                // before e2, which two calls written as arguments of Lift2 would leave open. With
                // g adding, results 2 and 3 combine to 5.
                auto a = e1(t);
                auto b = e2(t);
                return EventiveOf<C>(Z::Detail::Lift2(g, std::move(a), std::move(b)));
            };
            return Item::Of(std::move(e));
        }
        case CompKind::ExpressionPair: {
            ExpressionPair<C> e = [g, e1 = x.As<ExpressionPair<A>>(), e2 = y.As<ExpressionPair<B>>()](
                                      const TransactPair& pr) {
                // As above, with the whole pair given to both sides, e1 first.
                auto a = e1(pr);
                auto b = e2(pr);
                return EventiveOf<C>(Z::Detail::Lift2(g, std::move(a), std::move(b)));
            };
            return Item::Of(std::move(e));
        }
        default:
            break;
    }
    CORVANTA_ASSERT(false);
    return x;
}

// f and state0 are moved into the chosen fold, which works because a call takes just one case. The
// state type S may differ from the item type A; the result holds S under the same kind k.
template <class S, class A>
TranslationValue FoldTransactKinds(CompKind k, std::function<S(S, A)> f, S state0, const TranslationValue& v) {
    namespace TV = TranslationValueModule;
    switch (k) {
        case CompKind::Transact:
            return TV::foldTransact<S, A>(std::move(f), std::move(state0), v);
        case CompKind::Expression:
            return TV::foldExpression<S, A>(std::move(f), std::move(state0), v);
        case CompKind::ExpressionPair:
            return TV::foldExpressionPair<S, A>(std::move(f), std::move(state0), v);
        default:
            break;
    }
    CORVANTA_ASSERT(false);
    return v;
}

// The combinations instantiated once.
#define CORVANTA_COMP_MAP_TYPES(X)                                                                              \
    X(bool, bool) X(std::int32_t, bool) X(double, bool) X(bool, std::int32_t) X(double, std::int32_t)          \
        X(std::int32_t, std::int32_t) X(bool, double) X(std::int32_t, double) X(double, double)                \
            X(Simulation::Zelmora::SamplingStats<std::int32_t>, std::int32_t)                                   \
                X(Simulation::Zelmora::SamplingStats<std::int32_t>, double)                                     \
                    X(Simulation::Zelmora::SamplingStats<double>, std::int32_t)                                 \
                        X(Simulation::Zelmora::SamplingStats<double>, double)                                   \
                            X(Simulation::Zelmora::TimingStats<std::int32_t>, std::int32_t)                     \
                                X(Simulation::Zelmora::TimingStats<std::int32_t>, double)                       \
                                    X(Simulation::Zelmora::TimingStats<double>, std::int32_t)                   \
                                        X(Simulation::Zelmora::TimingStats<double>, double)
// Each entry reads as the two operand types, then the result type: (double, double, bool) fits a
// comparison of two doubles, and (double, stats, stats) takes a number and a statistics value to a
// new statistics value.
#define CORVANTA_COMP_LIFT2_TYPES(X)                                                                            \
    X(std::int32_t, std::int32_t, std::int32_t) X(double, double, double) X(std::int32_t, std::int32_t, bool)  \
        X(double, double, bool) X(std::string, std::string, bool)                                              \
            X(std::int32_t, Simulation::Zelmora::SamplingStats<std::int32_t>,                                   \
              Simulation::Zelmora::SamplingStats<std::int32_t>)                                                 \
                X(double, Simulation::Zelmora::SamplingStats<double>, Simulation::Zelmora::SamplingStats<double>) \
                    X(Simulation::Zelmora::SamplingStats<std::int32_t>, Simulation::Zelmora::SamplingStats<std::int32_t>, \
                      Simulation::Zelmora::SamplingStats<std::int32_t>)                                         \
                        X(Simulation::Zelmora::SamplingStats<double>, Simulation::Zelmora::SamplingStats<double>, \
                          Simulation::Zelmora::SamplingStats<double>)
// The state type comes first and the item type second, following the template parameters S and A.
#define CORVANTA_COMP_FOLD_TYPES(X) X(std::int32_t, std::int32_t) X(double, double)

// The extern form stops including sources from emitting their own copy, so each listed combination
// needs its one explicit instantiation or linking fails. An unlisted combination is still
// instantiated where it is used.
#define CORVANTA_EXTERN_MAP(A, B) \
    extern template Item MapTransactKinds<A, B>(CompKind, const std::function<B(A)>&, const Item&);
#define CORVANTA_EXTERN_LIFT2(A, B, C)                                                            \
    extern template Item Lift2TransactKinds<A, B, C>(CompKind, const std::function<C(A, B)>&, const Item&, \
                                                     const Item&);
#define CORVANTA_EXTERN_FOLD(S, A) \
    extern template TranslationValue FoldTransactKinds<S, A>(CompKind, std::function<S(S, A)>, S, const TranslationValue&);
// The helper macros are dropped after use, but the three type lists stay defined because the
// CompOfInstances sources expand them again.
CORVANTA_COMP_MAP_TYPES(CORVANTA_EXTERN_MAP)
CORVANTA_COMP_LIFT2_TYPES(CORVANTA_EXTERN_LIFT2)
CORVANTA_COMP_FOLD_TYPES(CORVANTA_EXTERN_FOLD)
#undef CORVANTA_EXTERN_MAP
#undef CORVANTA_EXTERN_LIFT2
#undef CORVANTA_EXTERN_FOLD

}  // namespace Corvanta::Lang::Translations::TranslationCompModule::Detail
