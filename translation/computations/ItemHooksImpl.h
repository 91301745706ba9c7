/*
 * Converts one boxed item to a later kind, to its start-time form or to its discrete form, and
 * selects items by computed indices. Raising to blocks or expressions first brings a Const,
 * Parameter, Simulation or Dynamics item to a single eventive form; an Expression source takes its
 * own path because it needs the transact. Erased callers reach these functions through the
 * pointers in Table, so the kind argument, T and the type stored in the item must agree before the
 * call.
 */
#pragma once
// The definitions of ItemHooks<T>; included only by the sources that
// instantiate them (and by code that raises items of a type of its own, such
// as the function items of applicative application).
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "translation/arrays/ComputedNths.h"
#include "translation/computations/ItemHooks.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace HookDetail {

namespace Z = Simulation::Zelmora;

// An item of one of the four run kinds as an eventive.
template <class T>
EventiveOf<T> AsEventive(CompKind from, const Item& x) {
    switch (from) {
        case CompKind::Const:
            return EventiveOf<T>::From(x.As<T>());
        case CompKind::Parameter:
            return EventiveOf<T>::From(x.As<ParameterOf<T>>());
        case CompKind::Simulation:
            return EventiveOf<T>::From(x.As<SimulationOf<T>>());
        case CompKind::Dynamics:
            return EventiveOf<T>::From(x.As<DynamicsOf<T>>());
        default:
            break;
    }
    // Transact, Expression and ExpressionPair have no eventive without a transact. Raise therefore
    // deals with an Expression source before it calls this.
    CORVANTA_ASSERT(false);
    return {};
}

// The block of a value that is known at the point: the cancellation check,
// then the value step (a process step of its own: its check, the guarded
// evaluation, the value passed on at once).
template <class T>
TransactBlock<T> EvaluatingBlock(EventiveOf<T> ev) {
    return Z::Blocks::BlockInvoke::makeBlock<MapTransact, T>(
        [ev = std::move(ev)](const MapTransact&, const Z::ProcIdPtr& pid, const Z::ContParams<T>& c,
                             const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // ev is copied, not moved, because the same block can be entered by many transacts and
            // each needs the value.
            Z::Proc<T>::From(ev)(pid, c, p);
        });
}

// The block of an expression: applied to the transact (its exception passes
// out of the step), then evaluated as a step.
template <class T>
TransactBlock<T> ExpressionBlock(Expression<T> e) {
    return Z::Blocks::BlockInvoke::makeBlock<MapTransact, T>(
        [e = std::move(e)](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<T>& c,
                           const Z::Point& p) {
            // The check comes before e(t), so a cancelled process does not have its expression
            // applied.
            if (Z::Detail::CancelledAtStep(c, p)) return;
            auto ev = e(t);
            Z::Proc<T>::From(std::move(ev))(pid, c, p);
        });
}

// Each item must hold exactly a C. Order is kept, so index n stays at position n, and no items
// give an empty vector.
template <class C>
std::vector<C> Unbox(const std::vector<Item>& items) {
    std::vector<C> out;
    out.reserve(items.size());
    for (const auto& i : items) out.push_back(i.As<C>());
    return out;
}

}  // namespace HookDetail

// Kinds are only raised, never lowered. The last return of a case takes the one source kind still
// possible there, so a pair that cannot be converted must be kept out by the caller.
template <class T>
Item ItemHooks<T>::Raise(CompKind from, CompKind to, const Item& x) {
    namespace Z = Simulation::Zelmora;
    using namespace HookDetail;
    // An equal kind returns early, which is also the only way a Const target succeeds.
    if (from == to) return x;
    switch (to) {
        case CompKind::Parameter:
            return Item::Of(ParameterOf<T>::From(x.As<T>()));
        case CompKind::Simulation:
            if (from == CompKind::Const) return Item::Of(SimulationOf<T>::From(x.As<T>()));
            // Const is dealt with above, so x is unboxed as a Parameter here.
            return Item::Of(SimulationOf<T>::From(x.As<ParameterOf<T>>()));
        case CompKind::Dynamics:
            if (from == CompKind::Const) return Item::Of(DynamicsOf<T>::From(x.As<T>()));
            if (from == CompKind::Parameter) return Item::Of(DynamicsOf<T>::From(x.As<ParameterOf<T>>()));
            return Item::Of(DynamicsOf<T>::From(x.As<SimulationOf<T>>()));
        case CompKind::Expression: {
            // The conversion to an eventive happens once, at the raise; the closure then returns
            // that eventive for whichever transact it gets. A constant 5 becomes an expression
            // that gives 5 for each transact.
            Expression<T> e = [ev = AsEventive<T>(from, x)](const MapTransact&) { return ev; };
            return Item::Of(std::move(e));
        }
        case CompKind::ExpressionPair: {
            if (from == CompKind::Expression) {
                // The expression is applied to the first transact of the pair and the second is
                // ignored: for (t1, t2) the result is x1(t1).
                ExpressionPair<T> e = [x1 = x.As<Expression<T>>()](const TransactPair& pr) { return x1(pr.first); };
                return Item::Of(std::move(e));
            }
            ExpressionPair<T> e = [ev = AsEventive<T>(from, x)](const TransactPair&) { return ev; };
            return Item::Of(std::move(e));
        }
        case CompKind::Transact:
            // An expression can only be evaluated once a transact enters, so it gets a block that
            // applies it on entry. The other sources ignore the transact.
            if (from == CompKind::Expression) return Item::Of(ExpressionBlock<T>(x.As<Expression<T>>()));
            return Item::Of(EvaluatingBlock<T>(AsEventive<T>(from, x)));
        case CompKind::Const:
            break;
    }
    CORVANTA_ASSERT(false);
    return x;
}

// The result keeps kind k except for Dynamics, which becomes a Simulation item, so the caller has
// to record the changed kind.
template <class T>
Item ItemHooks<T>::Init(CompKind k, const Item& x) {
    namespace Z = Simulation::Zelmora;
    switch (k) {
        case CompKind::Transact: {
            // A block that would hold every transact for ever would lose
            // them without a word: every transact that enters fails instead.
            TransactBlock<T> b = Z::Blocks::BlockInvoke::makeBlock<MapTransact, T>(
                [](const MapTransact&, const Z::ProcIdPtr&, const Z::ContParams<T>& c, const Z::Point& p) {
                    // A cancelled process must return here, or it would also be resumed with the
                    // exception below.
                    if (Z::Detail::CancelledAtStep(c, p)) return;
                    Z::ContInvoke::resumeECont(
                        c, std::make_exception_ptr(TranslationException("Cannot take the initial value of Block.")),
                        p);
                });
            return Item::Of(std::move(b));
        }
        case CompKind::Dynamics:
            return Item::Of(Z::DynamicsModule::RunInStartTime(x.As<DynamicsOf<T>>()));
        case CompKind::Expression: {
            Expression<T> e = [x1 = x.As<Expression<T>>()](const MapTransact& t) {
                // The expression still sees the actual transact; only the eventive it returns is
                // taken at the start time. This happens at each application, since the eventive
                // may differ between transacts.
                auto s = Z::EventiveModule::RunInStartTime(x1(t));
                return EventiveOf<T>::From(s);
            };
            return Item::Of(std::move(e));
        }
        case CompKind::ExpressionPair: {
            ExpressionPair<T> e = [x1 = x.As<ExpressionPair<T>>()](const TransactPair& pr) {
                auto s = Z::EventiveModule::RunInStartTime(x1(pr));
                return EventiveOf<T>::From(s);
            };
            return Item::Of(std::move(e));
        }
        default:
            break;
    }
    // Const, Parameter and Simulation arrive here, as they have no case above.
    CORVANTA_ASSERT(false);
    return x;
}

template <class T>
Item ItemHooks<T>::Discrete(const Item& x) {
    // There is no kind argument to check, so x must hold a Dynamics item.
    return Item::Of(Simulation::Zelmora::DynamicsModule::Discrete(x.As<DynamicsOf<T>>()));
}

// The indices must be of the same kind k as x, over int32. For k = Dynamics, two indices unbox to
// two DynamicsOf<std::int32_t> values, in the order given.
template <class T>
TranslationValue ItemHooks<T>::Nths(CompKind k, const TranslationValue& x, const std::vector<Item>& indices) {
    namespace TV = TranslationValueModule;
    using HookDetail::Unbox;
    switch (k) {
        case CompKind::Parameter:
            return TV::parameterNths<T>(x, Unbox<ParameterOf<std::int32_t>>(indices));
        case CompKind::Simulation:
            return TV::simulationNths<T>(x, Unbox<SimulationOf<std::int32_t>>(indices));
        case CompKind::Dynamics:
            return TV::dynamicsNths<T>(x, Unbox<DynamicsOf<std::int32_t>>(indices));
        case CompKind::Transact:
            return TV::transactNths<T>(x, Unbox<TransactBlock<std::int32_t>>(indices));
        case CompKind::Expression:
            return TV::expressionNths<T>(x, Unbox<Expression<std::int32_t>>(indices));
        case CompKind::ExpressionPair:
            return TV::expressionPairNths<T>(x, Unbox<ExpressionPair<std::int32_t>>(indices));
        case CompKind::Const:
            break;
    }
    CORVANTA_ASSERT(false);
    return x;
}

// The initialisers are matched by position with the fields of KindHooks, so a field added or moved
// there needs the same change here.
template <class T>
const KindHooks ItemHooks<T>::Table{&ItemHooks<T>::Raise, &ItemHooks<T>::Init, &ItemHooks<T>::Discrete,
                                    &ItemHooks<T>::Nths};

}  // namespace Corvanta::Lang::Translations
