/*
 * Converts and combines computation-kind values by checking the kinds first and then rebuilding
 * the items through the hooks of their value type. Arrays and subscripts settle on one kind by
 * sifting and bring their operands to it with the same conversion, while two-operand lifting uses
 * the join instead. Logic and transfer blocks wrap their operands in new closures, which hold
 * copies because they run after the building call has returned. Errors can therefore arise at two
 * times: while a value is built, or later in a run when an operand is translated there.
 */
#include "translation/computations/TranslationCompModule.h"

#include <memory>
#include <string>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/computations/CompOf.h"
#include "translation/computations/ItemHooks.h"
#include "translation/computations/KindRules.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::TranslationCompModule {

namespace {

namespace Z = Simulation::Zelmora;
namespace TV = TranslationValueModule;

// Does not check the conversion itself: callers must have passed CheckConvert and dealt with equal
// kinds. HooksOf throws for the Function type, so such a value cannot be raised.
TranslationValue Raised(const TranslationComp& x, CompKind kind) {
    const KindHooks& hooks = HooksOf(x.Type());
    const CompKind from = x.Kind();
    return TV::map([&](const Item& i) { return hooks.Raise(from, kind, i); }, x.Value());
}

TranslationComp IntConst(const TranslationValue& v) {
    return TranslationComp::New(CompKind::Const, ValueType::Int, v);
}

TranslationComp BoolConst(bool b) {
    return TranslationComp::New(CompKind::Const, ValueType::Boolean, TranslationValue::NewTranslationItem(b));
}

}  // namespace

// The check comes first, so a refused conversion throws before an item is raised. The equal-kind
// return also keeps HooksOf out of play, which lets a value of Function type be read at its own
// kind.
TranslationValue to(const TranslationComp& x, CompKind kind) {
    KindRules::CheckConvert(x.Kind(), kind);
    if (x.Kind() == kind) return x.Value();
    return Raised(x, kind);
}

TranslationComp convert(const TranslationComp& x, CompKind kind) {
    KindRules::CheckConvert(x.Kind(), kind);
    if (x.Kind() == kind) return x;
    return TranslationComp::New(kind, x.Type(), Raised(x, kind));
}

// Nothing but Const converts into Const, so this throws for every other kind.
TranslationValue toConst(const TranslationComp& x) { return to(x, CompKind::Const); }
TranslationValue toParameter(const TranslationComp& x) { return to(x, CompKind::Parameter); }
TranslationValue toSimulation(const TranslationComp& x) { return to(x, CompKind::Simulation); }
TranslationValue toDynamics(const TranslationComp& x) { return to(x, CompKind::Dynamics); }
TranslationValue toTransact(const TranslationComp& x) { return to(x, CompKind::Transact); }
TranslationValue toExpression(const TranslationComp& x) { return to(x, CompKind::Expression); }
TranslationValue toExpressionPair(const TranslationComp& x) { return to(x, CompKind::ExpressionPair); }

TranslationComp init(const TranslationComp& x) {
    switch (x.Kind()) {
        case CompKind::Const:
        case CompKind::Parameter:
        case CompKind::Simulation:
            return x;
        case CompKind::Transact:
        case CompKind::Dynamics:
        case CompKind::Expression:
        case CompKind::ExpressionPair:
            break;
    }
    // The hooks are looked up only after Const, Parameter and Simulation have returned, so those
    // kinds pass even when their value type has no hooks.
    const KindHooks& hooks = HooksOf(x.Type());
    const CompKind k = x.Kind();
    // A value fixed at the start point no longer varies with time, so Dynamics drops to
    // Simulation. The other kinds that get here keep theirs.
    const CompKind result = k == CompKind::Dynamics ? CompKind::Simulation : k;
    return TranslationComp::New(result, x.Type(),
                                TV::map([&](const Item& i) { return hooks.Init(k, i); }, x.Value()));
}

TranslationComp discrete(const TranslationComp& x) {
    if (!x.IsDynamicsTranslation()) return x;
    const KindHooks& hooks = HooksOf(x.Type());
    return TranslationComp::New(CompKind::Dynamics, x.Type(),
                                TV::map([&](const Item& i) { return hooks.Discrete(i); }, x.Value()));
}

// Two nested blocks do the work. The outer one hands the inner one to the process transfer, so the
// destination is looked up inside the transferred computation and not before it.
TranslationValue transferBlock(SimulationOf<TranslationComp> destination) {
    namespace B = Simulation::Zelmora::Blocks;
    using ChainBlock = TransactBlock<BlockChain>;
    // Runs the destination, raises what it yields to Transact and takes out its single item. An
    // Expression Pair has no such conversion, so it throws here, in the run and under the Guarded
    // call below.
    const SimulationOf<ChainBlock> composed([d = std::move(destination)](const Z::Run& r) {
        const TranslationComp c = d(r);
        const TranslationValue v = to(c, CompKind::Transact);
        return TV::toItemAs<ChainBlock>(v);
    });
    // The destination, its block for the transact, then the chain itself.
    const BlockChain inner = B::BlockInvoke::makeBlock<MapTransact, Unit>(
        [composed](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<Unit>& c, const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            // The destination is evaluated for the transact that has just entered, in the run of
            // its point. An empty result ends the step, and neither the chooser nor a chain is
            // started.
            auto chooser = Z::Detail::Guarded(c, p, [&] { return composed(*p.Run); });
            if (!chooser) return;
            // Receives the chain that the chooser produced and runs it for the same transact and
            // process. It goes on from q, the point where the chooser finished, and not from p.
            // The captures are copies because the callback can outlive this frame.
            Z::Callback<BlockChain, const Z::Point&> runChain = [t, pid, c](BlockChain chain, const Z::Point& q) {
                B::BlockModule::Run(t, std::move(chain))(pid, c, q);
            };
            // The chooser yields a BlockChain while c expects a Unit, so runChain is put in its
            // place as the continuation. The original c is resumed by the chain.
            B::BlockModule::Run(t, *chooser)(pid, Z::ContInvoke::substituteCont(c, std::move(runChain)), p);
        });
    const BlockChain outer = B::BlockInvoke::makeBlock<MapTransact, Unit>(
        [inner](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<Unit>& c, const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            Z::ProcModule::Transfer<Unit>(B::BlockModule::Run(t, inner))(pid, c, p);
        });
    return TranslationValue::NewTranslationItem(Item::Of(outer));
}

// Only the kind of y matters; the result keeps the items and value type of x. It throws when the
// higher-ranked kind is not one x converts into.
TranslationComp sift(const TranslationComp& x, const TranslationComp& y) {
    return convert(x, KindRules::SiftKind(x.Kind(), y.Kind()));
}

TranslationComp arr(std::int32_t startIndex, const std::vector<TranslationComp>& items) {
    // Must come before front(), which is undefined on an empty vector.
    if (items.empty()) ThrowTranslation("The array has zero length.");
    TranslationComp acc = items.front();
    // This first pass only finds the common kind. With Const, Parameter and Dynamics the ranks 3,
    // 4 and 6 move acc to Parameter and then to Dynamics; the second pass raises each original
    // item straight to Dynamics.
    for (std::size_t i = 1; i < items.size(); ++i) acc = sift(acc, items[i]);
    const CompKind kind = acc.Kind();
    std::vector<TranslationValue> values;
    values.reserve(items.size());
    for (const auto& c : items) values.push_back(to(c, kind));
    // The value type comes from the first item alone and is not compared with the others, so the
    // caller must pass items of one type.
    return TranslationComp::New(kind, items.front().Type(), TV::arr(startIndex, values));
}

// The value and its subscripts all take part in the sift, so a Const array with a Dynamics
// subscript gives a Dynamics selection. With no subscripts the kind stays that of x.
TranslationComp nths(const TranslationComp& x, const std::vector<TranslationComp>& indices) {
    TranslationComp acc = x;
    for (const auto& i : indices) acc = sift(acc, i);
    const CompKind kind = acc.Kind();
    const TranslationValue value = to(x, kind);
    std::vector<Item> items;
    items.reserve(indices.size());
    for (const auto& i : indices) {
        const TranslationValue v = to(i, kind);
        items.push_back(TV::toItem(v));
    }
    // Constant subscripts are plain ints and can be used now; As throws if one holds another type.
    // In the other kinds a subscript is itself a computation, so the hook builds a selection for
    // the run.
    if (kind == CompKind::Const) {
        std::vector<std::int32_t> ns;
        ns.reserve(items.size());
        for (const auto& i : items) ns.push_back(i.As<std::int32_t>());
        return TranslationComp::New(kind, x.Type(), TV::nths(value, ns));
    }
    return TranslationComp::New(kind, x.Type(), HooksOf(x.Type()).Nths(kind, value, items));
}

// The shape queries read only the held value and use no hooks, so they need no run and also work
// for the Function type.
TranslationComp length(const TranslationComp& x) { return IntConst(TV::length(x.Value())); }
TranslationComp low(const TranslationComp& x) { return IntConst(TV::low(x.Value())); }
TranslationComp high(const TranslationComp& x) { return IntConst(TV::high(x.Value())); }
TranslationComp lengthByDim(const TranslationComp& x, std::int32_t dim) {
    return IntConst(TV::lengthByDim(x.Value(), dim));
}
TranslationComp lowByDim(const TranslationComp& x, std::int32_t dim) { return IntConst(TV::lowByDim(x.Value(), dim)); }
TranslationComp highByDim(const TranslationComp& x, std::int32_t dim) {
    return IntConst(TV::highByDim(x.Value(), dim));
}
std::int32_t card(const TranslationComp& x) { return TV::card(x.Value()); }

namespace {

// "and" (decisive false) and "or" (decisive true): the first operand equal
// to the decisive value decides; otherwise the second operand, translated
// in the run, gives the result.
SimulationOf<TranslationComp> ShortCircuit(const TranslationComp& x, SimulationOf<TranslationComp> y, bool decisive) {
    namespace B = Simulation::Zelmora::Blocks;
    // item may refer into x, so the closures below copy the operand out of it instead of capturing
    // the reference.
    const Item& item = TV::toItem(x.Value());
    auto now = [](TranslationComp c) { return SimulationOf<TranslationComp>::From(std::move(c)); };
    switch (x.Kind()) {
        case CompKind::Const:
            // For "and", false gives constant false and y is never run, while true returns y
            // itself, still untranslated.
            if (item.As<bool>() == decisive) return now(BoolConst(decisive));
            return y;
        case CompKind::Parameter:
        case CompKind::Simulation: {
            const SimulationOf<bool> first = x.IsParameterTranslation()
                                                 ? SimulationOf<bool>::From(item.As<ParameterOf<bool>>())
                                                 : item.As<SimulationOf<bool>>();
            // The kind of the result is open until the run: a constant when the first operand
            // decides, otherwise whatever kind y yields, with no conversion.
            return SimulationOf<TranslationComp>([first, y, decisive](const Z::Run& r) {
                if (first(r) == decisive) return BoolConst(decisive);
                return y(r);
            });
        }
        // From here on the result has the kind of x, fixed now, so whatever y yields must convert
        // into it. A second operand of kind Expression after a Dynamics one is refused in the run,
        // when it is reached.
        case CompKind::Dynamics: {
            DynamicsOf<bool> z([d = item.As<DynamicsOf<bool>>(), y, decisive](const Z::Point& p) {
                if (d(p) == decisive) return decisive;
                // y is run again at every point where the first operand does not decide.
                const TranslationComp c = y(*p.Run);
                const TranslationValue v = to(c, CompKind::Dynamics);
                const auto second = TV::toItemAs<DynamicsOf<bool>>(v);
                return second(p);
            });
            return now(TranslationComp::OfItem<CompKind::Dynamics, bool>(std::move(z)));
        }
        case CompKind::Transact: {
            TransactBlock<bool> z = B::BlockInvoke::makeBlock<MapTransact, bool>(
                [b = item.As<TransactBlock<bool>>(), y, decisive](const MapTransact& t, const Z::ProcIdPtr& pid,
                                                                  const Z::ContParams<bool>& c, const Z::Point& p) {
                    if (Z::Detail::CancelledAtStep(c, p)) return;
                    // Takes the result of the first block at q, which may be later than p, so
                    // cancellation is tested again before anything is resumed or translated.
                    Z::Callback<bool, const Z::Point&> then = [y, decisive, t, pid, c](bool v, const Z::Point& q) {
                        if (Z::Detail::CancelledAtStep(c, q)) return;
                        if (v == decisive) {
                            Z::ContInvoke::resumeCont(c, decisive, q);
                            return;
                        }
                        auto second = Z::Detail::Guarded(c, q, [&] {
                            const TranslationComp s = y(*q.Run);
                            const TranslationValue w = to(s, CompKind::Transact);
                            return TV::toItemAs<TransactBlock<bool>>(w);
                        });
                        // The second block gets the original continuation, so its result becomes
                        // the result of the whole. If Guarded returned nothing, no block is
                        // started.
                        if (second) B::BlockModule::Run(t, *second)(pid, c, q);
                    };
                    B::BlockModule::Run(t, b)(pid, Z::ContInvoke::substituteCont(c, std::move(then)), p);
                });
            return now(TranslationComp::OfItem<CompKind::Transact, bool>(std::move(z)));
        }
        case CompKind::Expression: {
            // Both operands are applied to the same transact and read at the same point. The work
            // waits for the point, so applying the expression to a transact does not yet run y.
            Expression<bool> z = [e = item.As<Expression<bool>>(), y, decisive](const MapTransact& t) {
                return EventiveOf<bool>([e, y, decisive, t](const Z::Point& p) {
                    if (e(t)(p) == decisive) return decisive;
                    const TranslationComp s = y(*p.Run);
                    const TranslationValue w = to(s, CompKind::Expression);
                    return TV::toItemAs<Expression<bool>>(w)(t)(p);
                });
            };
            return now(TranslationComp::OfItem<CompKind::Expression, bool>(std::move(z)));
        }
        case CompKind::ExpressionPair: {
            ExpressionPair<bool> z = [e = item.As<ExpressionPair<bool>>(), y, decisive](const TransactPair& pr) {
                return EventiveOf<bool>([e, y, decisive, pr](const Z::Point& p) {
                    if (e(pr)(p) == decisive) return decisive;
                    const TranslationComp s = y(*p.Run);
                    const TranslationValue w = to(s, CompKind::ExpressionPair);
                    return TV::toItemAs<ExpressionPair<bool>>(w)(pr)(p);
                });
            };
            return now(TranslationComp::OfItem<CompKind::ExpressionPair, bool>(std::move(z)));
        }
    }
    // Every listed kind has returned above; this serves only a value outside the enumeration.
    return y;
}

using TablePtr = std::shared_ptr<const Z::Table>;

// Shares ownership of the table, so the table lives as long as any computation built over it.
struct Interpolate {
    TablePtr table;
    double operator()(double x) const { return table->Lookup(x); }
};
struct Stepwise {
    TablePtr table;
    double operator()(double x) const { return table->LookupStepwise(x); }
};

// F is the functor that picks the lookup method. It copies the shared pointer out of the table
// item, so the result does not depend on the lifetime of that value.
template <class F>
TranslationComp ApplyLookup(const TranslationValue& table, const TranslationComp& x) {
    const auto& t = TV::toItemAs<TablePtr>(table);
    TV::toItem(x.Value());
    return map<double, double>(F{t}, x);
}

}  // namespace

SimulationOf<TranslationComp> liftAnd(const TranslationComp& x, SimulationOf<TranslationComp> y) {
    return ShortCircuit(x, std::move(y), false);
}

SimulationOf<TranslationComp> liftOr(const TranslationComp& x, SimulationOf<TranslationComp> y) {
    return ShortCircuit(x, std::move(y), true);
}

TranslationComp applyTable(const TranslationValue& table, const TranslationComp& x) {
    return ApplyLookup<Interpolate>(table, x);
}

TranslationComp applyStepwiseTable(const TranslationValue& table, const TranslationComp& x) {
    return ApplyLookup<Stepwise>(table, x);
}

namespace Detail {

// The order of the checks decides which message the caller sees: x must be scalar first, then the
// pairs of kinds without a join are refused, then y must be scalar.
Lifted PrepareLift2(const TranslationComp& x, const TranslationComp& y) {
    if (!x.Value().IsTranslationItem()) ThrowTranslation("Expected to see two scalar arguments.");
    const CompKind kx = x.Kind();
    const CompKind ky = y.Kind();
    if (kx == CompKind::Transact && ky == CompKind::ExpressionPair) {
        if (y.Value().IsTranslationItem()) ThrowTranslation("Cannot lift2 to Block and Expression Pair");
        ThrowTranslation("Expected to see two scalar arguments.");
    }
    if (kx == CompKind::ExpressionPair && ky == CompKind::Transact) {
        if (y.Value().IsTranslationItem()) ThrowTranslation("Cannot lift2 to Expression Pair and Block");
        ThrowTranslation("Expected to see two scalar arguments.");
    }
    if (!y.Value().IsTranslationItem()) ThrowTranslation("Expected to see two scalar arguments.");
    // Join is empty only for Transact with Expression Pair, in either order, and both were refused
    // above; without those checks this would dereference an empty optional.
    const CompKind kind = *KindRules::Join(kx, ky);
    // An operand already of the joined kind shares its box and needs no hooks. For Const with
    // Dynamics the kind is Dynamics: a is raised and b is passed on as it is.
    Item a = kx == kind ? x.Value().ItemBox() : HooksOf(x.Type()).Raise(kx, kind, x.Value().ItemBox());
    Item b = ky == kind ? y.Value().ItemBox() : HooksOf(y.Type()).Raise(ky, kind, y.Value().ItemBox());
    return Lifted{kind, std::move(a), std::move(b)};
}

}  // namespace Detail

}  // namespace Corvanta::Lang::Translations::TranslationCompModule
