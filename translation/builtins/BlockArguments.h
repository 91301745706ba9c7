#pragma once
// The arguments of process blocks, computed for every transact: a constant
// stays a constant, so that its block is built once, at translation; any
// other kind becomes a block run on the transact before the block that the
// value makes.  Used by the sources of the block built-ins only.
#include <optional>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationComp.h"

namespace Corvanta::Lang::Translations::BlockArguments {

template <class A>
struct Arg {
    std::optional<A> constant;
    TransactBlock<A> block;
};

// The block of an expression: applying it to the transact (an attribute
// read fails there when the attribute is missing) is guarded as well as its
// evaluation, so that a failure of either takes the error path of the
// transact's process.
template <class A>
TransactBlock<A> GuardedExpressionBlock(Expression<A> e) {
    namespace Z = Simulation::Zelmora;
    return Z::Blocks::BlockInvoke::makeBlock<MapTransact, A>(
        [e = std::move(e)](const MapTransact& t, const Z::ProcIdPtr& pid, const Z::ContParams<A>& c,
                           const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            auto ev = Z::Detail::Guarded(c, p, [&] { return e(t); });
            if (ev) Z::Proc<A>::From(std::move(*ev))(pid, c, p);
        });
}

// The argument values in the per-transact kind (constants as they are);
// "Cannot convert Expression Pair to Block." as toTransact refuses.
struct Args {
    bool constant;
    TranslationValue value;
};
template <class A>
Args PerTransact(const TranslationComp& c) {
    if (c.IsConstTranslation()) return {true, c.Value()};
    if (c.IsExpressionTranslation())
        return {false, TranslationValueModule::mapOf<Expression<A>>(&GuardedExpressionBlock<A>,
                                                                    c.Value())};
    return {false, TranslationCompModule::toTransact(c)};
}

template <class A>
Arg<A> ArgOf(bool constant, const Item& i) {
    if (constant) return {i.As<A>(), {}};
    return {std::nullopt, i.As<TransactBlock<A>>()};
}

// The single item; "Expected to see a scalar item." for an array.
template <class A>
Arg<A> ScalarArg(const TranslationComp& c) {
    const Args a = PerTransact<A>(c);
    return ArgOf<A>(a.constant, TranslationValueModule::toItem(a.value));
}

// The single item as a block; "Expected to see a scalar item." for an array.
template <class A>
TransactBlock<A> ScalarBlock(const TranslationComp& c) {
    if (c.IsExpressionTranslation())
        return GuardedExpressionBlock<A>(
            TranslationValueModule::toItemAs<Expression<A>>(c.Value()));
    return TranslationValueModule::toItemAs<TransactBlock<A>>(TranslationCompModule::toTransact(c));
}

// The block that runs the argument on the transact, then the block that
// make gives for its value, on the same transact.
template <class A, class Make>
DictionaryBlock ArgBlock(const Arg<A>& arg, Make make) {
    namespace Z = Simulation::Zelmora;
    if (arg.constant) return make(*arg.constant);
    return Z::Blocks::BlockInvoke::makeBlock<MapTransact, MapTransact>(
        [block = arg.block, make = std::move(make)](const MapTransact& t, const Z::ProcIdPtr& pid,
                                                    const Z::ContParams<MapTransact>& c,
                                                    const Z::Point& p) {
            if (Z::Detail::CancelledAtStep(c, p)) return;
            Z::Callback<A, const Z::Point&> next = [make, t, pid, c](A a, const Z::Point& q) {
                const DictionaryBlock b = make(std::move(a));
                b(t, pid, c, q);
            };
            block(t, pid, Z::ContInvoke::substituteCont(c, std::move(next)), p);
        });
}

}  // namespace Corvanta::Lang::Translations::BlockArguments
