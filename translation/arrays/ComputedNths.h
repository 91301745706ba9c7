/*
 * Every selection here follows one plan: the index computations are turned into plain integers in
 * the context of the evaluation, the integers pick one item out of the captured array, and that
 * item then runs in the same context. NthsComputation covers the kinds that take a run or a point,
 * and NthsExpressionOf adds a transact or pair in front of the point. transactNths does the same
 * in continuation style, because each index block delivers its integer to a continuation rather
 * than returning it. The array and the index list are fixed when the result is built, while the
 * chosen integers belong to one evaluation.
 */
#pragma once
// Selections whose indices are only known in a run: each builds one
// computation of the kind that, at every evaluation, runs the index
// computations in order, selects with nths, takes the item and runs it in
// the same context.  Building checks nothing; every error happens when the
// result is evaluated (for a block: on the process's error continuation).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

namespace Detail {

// Arg and K are deduced from the type of the index vector, so the callers name only the item type
// A.
template <class A, class Arg, Simulation::Zelmora::ComputationKind K>
TranslationValue NthsComputation(const TranslationValue& x,
                                 std::vector<Simulation::Zelmora::Computation<std::int32_t, Arg, K>> indices) {
    namespace Z = Simulation::Zelmora;
    using CA = Z::Computation<A, Arg, K>;
    // One computation that yields the whole index vector replaces the list, so the lambda below
    // has a single thing to capture and to call.
    auto all = Z::Detail::OfArray(std::move(indices));
    return TranslationValue::NewTranslationItem(Item::Of(CA([x, all](const Arg& a) -> A {
        const std::vector<std::int32_t> ns = all(a);
        // The number of indices has to match the rank, because toItemAs needs an item: for a rank
        // 2 array, indices 2 and 3 reach an item, while index 2 alone leaves a row.
        const TranslationValue v = nths(x, ns);
        const CA m = toItemAs<CA>(v);
        return m(a);
    })));
}

template <class A, class In>
TranslationValue NthsExpressionOf(const TranslationValue& x,
                                  std::vector<std::function<EventiveOf<std::int32_t>(const In&)>> indices) {
    namespace Z = Simulation::Zelmora;
    using E = std::function<EventiveOf<A>(const In&)>;
    // Both nested lambdas below capture this list, the inner one anew for each transact; the
    // shared pointer keeps those captures from copying the index functions.
    auto is = std::make_shared<const decltype(indices)>(std::move(indices));
    E r = [x, is](const In& t) {
        // The transact is captured by copy, since the returned computation may be evaluated after
        // the reference t has gone.
        return EventiveOf<A>([x, is, t](const Z::Point& p) -> A {
            std::vector<EventiveOf<std::int32_t>> es;
            es.reserve(is->size());
            for (const auto& e : *is) es.push_back(e(t));
            const std::vector<std::int32_t> ns = Z::EventiveModule::OfArray(std::move(es))(p);
            const TranslationValue v = nths(x, ns);
            const E selected = toItemAs<E>(v);
            auto ev = selected(t);
            return ev(p);
        });
    };
    return TranslationValue::NewTranslationItem(Item::Of(std::move(r)));
}

}  // namespace Detail

template <class A>
TranslationValue parameterNths(const TranslationValue& x, std::vector<ParameterOf<std::int32_t>> indices) {
    return Detail::NthsComputation<A>(x, std::move(indices));
}

template <class A>
TranslationValue simulationNths(const TranslationValue& x, std::vector<SimulationOf<std::int32_t>> indices) {
    return Detail::NthsComputation<A>(x, std::move(indices));
}

template <class A>
TranslationValue dynamicsNths(const TranslationValue& x, std::vector<DynamicsOf<std::int32_t>> indices) {
    return Detail::NthsComputation<A>(x, std::move(indices));
}

template <class A>
TranslationValue expressionNths(const TranslationValue& x, std::vector<Expression<std::int32_t>> indices) {
    return Detail::NthsExpressionOf<A, MapTransact>(x, std::move(indices));
}

template <class A>
TranslationValue expressionPairNths(const TranslationValue& x, std::vector<ExpressionPair<std::int32_t>> indices) {
    return Detail::NthsExpressionOf<A, TransactPair>(x, std::move(indices));
}

template <class A>
TranslationValue transactNths(const TranslationValue& x, std::vector<TransactBlock<std::int32_t>> indices) {
    namespace Z = Simulation::Zelmora;
    namespace B = Simulation::Zelmora::Blocks;
    // Shared for the same reason as in NthsExpressionOf: the block can be run for many transacts
    // and the list never changes.
    auto is = std::make_shared<const std::vector<TransactBlock<std::int32_t>>>(std::move(indices));
    TransactBlock<A> b = B::BlockInvoke::makeBlock<MapTransact, A>(
        [x, is](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<A>& c, const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // Applying the index blocks to the transact may fail. Guarded then gives an empty
            // result, the error having gone to c, so the code must return without using c again.
            auto ps = Z::Detail::Guarded(c, p, [&] {
                std::vector<Z::Proc<std::int32_t>> procs;
                procs.reserve(is->size());
                for (const auto& ib : *is) procs.push_back(B::BlockModule::Run(t, ib));
                return Z::ProcModule::OfArray(std::move(procs));
            });
            if (!ps) return;
            // This step runs once the indices are known, perhaps after the enclosing call has
            // returned, so it holds copies of t, pid and c. Its point q is the one at which the
            // indices were delivered, and the selected block starts there and not at p.
            Z::Callback<std::vector<std::int32_t>, const Z::Point&> select =
                [x, t, pid, c](std::vector<std::int32_t> ns, const Z::Point& q) {
                    auto selected = Z::Detail::Guarded(c, q, [&] {
                        const TranslationValue v = nths(x, ns);
                        return toItemAs<TransactBlock<A>>(v);
                    });
                    if (!selected) return;
                    // The block receives c itself, so its result goes directly to the caller's
                    // continuation with no further step here.
                    B::BlockModule::Run(t, *selected)(pid, c, q);
                };
            (*ps)(pid, Z::ContInvoke::substituteCont(c, std::move(select)), p);
        });
    return TranslationValue::NewTranslationItem(Item::Of(std::move(b)));
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
