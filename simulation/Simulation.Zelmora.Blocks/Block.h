#pragma once
// Blocks: the composable steps of the routes of transacts.  A block takes an
// input within the process that carries it, does its work, possibly over
// model time, and passes an output on by calling exactly one of the
// continuations it is given.
//
// A block that completes within its call, without suspending (an arrow of a
// function, the block forms of eventive operations), also carries its work
// as a plain function; composing such a block in front of another runs the
// two in one call chain, so the step costs no continuation of its own.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcBuilder.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Stream.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

template <class A, class B>
class BlockFn {
public:
    virtual ~BlockFn() = default;
    virtual void Invoke(const A& a, const ProcIdPtr& pid, const ContParams<B>& c,
                        const Point& p) const = 0;
    // Whether Invoke would, for this input at this point, go on within the
    // call with no continuation of its own (a seize at a free facility).
    // Then ApplyAtOnce does the same work and gives the output instead, so
    // that a composition need not make a continuation for the rest.
    virtual bool GoesOnAtOnce(const A&, const Point&) const noexcept { return false; }
    virtual B ApplyAtOnce(const A&, const ProcIdPtr&, const Point&) const {
        throw std::logic_error("The block does not go on at once.");
    }
};

// The work of a block that never suspends: its output, or an exception.
template <class A, class B>
class BlockSyncFn {
public:
    virtual ~BlockSyncFn() = default;
    virtual B Apply(const A& a, const ProcIdPtr& pid, const Point& p) const = 0;
};

namespace Detail {

template <class A, class B, class F>
class BlockFnOf final : public BlockFn<A, B> {
public:
    explicit BlockFnOf(F f) : f_(std::move(f)) {}
    void Invoke(const A& a, const ProcIdPtr& pid, const ContParams<B>& c,
                const Point& p) const override {
        f_(a, pid, c, p);
    }

private:
    F f_;
};

template <class A, class B, class F>
class BlockSyncFnOf final : public BlockSyncFn<A, B> {
public:
    explicit BlockSyncFnOf(F f) : f_(std::move(f)) {}
    B Apply(const A& a, const ProcIdPtr& pid, const Point& p) const override {
        return f_(a, pid, p);
    }

private:
    F f_;
};

// The block function of a block that never suspends: the step check, the
// work in a guard, then passing the output on with the check.
template <class A, class B>
class SyncBlockFn final : public BlockFn<A, B> {
public:
    explicit SyncBlockFn(std::shared_ptr<const BlockSyncFn<A, B>> f) : f_(std::move(f)) {}
    void Invoke(const A& a, const ProcIdPtr& pid, const ContParams<B>& c,
                const Point& p) const override {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        auto r = Zelmora::Detail::Guarded(c, p, [&]() -> B { return f_->Apply(a, pid, p); });
        if (r) ContInvoke::resumeCont(c, std::move(*r), p);
    }

private:
    std::shared_ptr<const BlockSyncFn<A, B>> f_;
};

// A block that holds its process for a span it computes from its input,
// then passes the same input on.  A composition that begins with it holds
// with the rest of the chain as the hold's own continuation.
template <class A>
class HoldingBlockFn : public BlockFn<A, A> {
public:
    // The span for the input at the point; its exception is the block's
    // error.
    virtual double Span(const A& a, const Point& p) const = 0;

    void Invoke(const A& a, const ProcIdPtr& pid, const ContParams<A>& c,
                const Point& p) const final {
        HoldThen(a, pid, c, p, [c, a](Unit, const Point& q) { c.Cont(a, q); });
    }

    // The check, the span in a guard, then the hold going on with then; a
    // span that the hold refuses (negative, not a number) takes the error
    // path.
    template <class T, class Then>
    void HoldThen(const A& a, const ProcIdPtr& pid, const ContParams<T>& c, const Point& p,
                  Then then) const {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        auto dt = Zelmora::Detail::Guarded(c, p, [&]() -> double { return Span(a, p); });
        if (!dt) return;
        Callback<Unit, const Point&> next = std::move(then);
        std::exception_ptr error;
        try {
            Zelmora::Detail::HoldAt(pid, ContParams<Unit>{std::move(next), c.Aux}, *dt, p);
            return;
        } catch (...) {
            error = std::current_exception();
        }
        c.Aux->ECont(std::move(error), p);
    }
};

template <class A, class F>
class HoldingBlockFnOf final : public HoldingBlockFn<A> {
public:
    explicit HoldingBlockFnOf(F span) : span_(std::move(span)) {}
    double Span(const A& a, const Point& p) const override { return span_(a, p); }

private:
    F span_;
};

}  // namespace Detail

template <class A, class B>
class Block {
public:
    using InputType = A;
    using OutputType = B;

    // A block without function; invoking it is a usage error.
    Block() = default;

    explicit Block(std::shared_ptr<const BlockFn<A, B>> fn,
                   std::shared_ptr<const BlockSyncFn<A, B>> sync = nullptr)
        : fn_(std::move(fn)), sync_(std::move(sync)) {}

    // The block function: starts the work for the input in the process.
    const std::shared_ptr<const BlockFn<A, B>>& Invoke() const noexcept { return fn_; }
    void operator()(const A& a, const ProcIdPtr& pid, const ContParams<B>& c,
                    const Point& p) const {
        fn_->Invoke(a, pid, c, p);
    }

    // The plain work of a block that never suspends, or null.
    const std::shared_ptr<const BlockSyncFn<A, B>>& Sync() const noexcept { return sync_; }

    // The two blocks of a composition of blocks of one type, or null; a
    // composition that goes on after it is regrouped from the right.
    using Parts = std::pair<Block<A, B>, Block<A, B>>;
    const std::shared_ptr<const Parts>& Composed() const noexcept { return parts_; }
    Block WithParts(Block first, Block second) const {
        Block b = *this;
        b.parts_ = std::make_shared<const Parts>(std::move(first), std::move(second));
        return b;
    }

    explicit operator bool() const noexcept { return fn_ != nullptr; }

    std::string ToString() const { return "{ Invoke = <fun> }"; }

private:
    std::shared_ptr<const BlockFn<A, B>> fn_;
    std::shared_ptr<const BlockSyncFn<A, B>> sync_;
    std::shared_ptr<const Parts> parts_;
};

namespace BlockInvoke {

// Wraps a function of (input, pid, continuation parameters, point).
template <class A, class B, class F>
Block<A, B> makeBlock(F f) {
    return Block<A, B>(
        std::make_shared<const Detail::BlockFnOf<A, B, std::decay_t<F>>>(std::move(f)));
}

template <class A, class B>
void invokeBlock(const A& a, const ProcIdPtr& pid, const ContParams<B>& c, const Point& p,
                 const Block<A, B>& block) {
    block(a, pid, c, p);
}

// A block that completes within its call: f(input, pid, point) is its
// output, an exception its error.
template <class A, class B, class F>
Block<A, B> makeSyncBlock(F f) {
    auto sync = std::make_shared<const Detail::BlockSyncFnOf<A, B, std::decay_t<F>>>(std::move(f));
    auto fn = std::make_shared<const Detail::SyncBlockFn<A, B>>(sync);
    return Block<A, B>(std::move(fn), std::move(sync));
}

// A block that holds its process for span(input, point), then passes the
// input on.
template <class A, class F>
Block<A, A> makeHoldingBlock(F span) {
    return Block<A, A>(
        std::make_shared<const Detail::HoldingBlockFnOf<A, std::decay_t<F>>>(std::move(span)));
}

}  // namespace BlockInvoke

namespace BlockModule {

// Runs the block with the input in the calling process.
template <class A, class B>
Proc<B> Run(A input, Block<A, B> block) {
    return Proc<B>([input = std::move(input), block = std::move(block)](
                       const ProcIdPtr& pid, const ContParams<B>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        block(input, pid, c, p);
    });
}

namespace Detail {
template <class A, class B, class C>
Block<A, C> ComposeFlat(Block<A, B> b1, Block<B, C> b2) {
    if (b1.Sync() && b2.Sync()) {
        return BlockInvoke::makeSyncBlock<A, C>(
            [s1 = b1.Sync(), s2 = b2.Sync()](const A& a, const ProcIdPtr& pid, const Point& p) {
                B x = s1->Apply(a, pid, p);
                return s2->Apply(x, pid, p);
            });
    }
    if (b1.Sync()) {
        return BlockInvoke::makeBlock<A, C>([s1 = b1.Sync(), b2 = std::move(b2)](
                                                const A& a, const ProcIdPtr& pid,
                                                const ContParams<C>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            auto x = Zelmora::Detail::Guarded(c, p, [&]() -> B { return s1->Apply(a, pid, p); });
            if (!x) return;
            // Passing on to the second block: its own function begins with
            // the check.
            b2(*x, pid, c, p);
        });
    }
    if constexpr (std::is_same_v<A, B>) {
        if (const auto* hold =
                dynamic_cast<const ::Simulation::Zelmora::Blocks::Detail::HoldingBlockFn<A>*>(
                    b1.Invoke().get())) {
            return BlockInvoke::makeBlock<A, C>(
                [b1, hold, fn2 = b2.Invoke()](const A& a, const ProcIdPtr& pid,
                                              const ContParams<C>& c, const Point& p) {
                    hold->HoldThen(a, pid, c, p, [a, fn2, pid, c](Unit, const Point& q) {
                        if (Zelmora::Detail::CancelledAtStep(c, q)) return;
                        fn2->Invoke(a, pid, c, q);
                    });
                });
        }
    }
    return BlockInvoke::makeBlock<A, C>([b1 = std::move(b1), b2 = std::move(b2)](
                                            const A& a, const ProcIdPtr& pid,
                                            const ContParams<C>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        const BlockFn<A, B>& f1 = *b1.Invoke();
        if (f1.GoesOnAtOnce(a, p)) {
            auto x =
                Zelmora::Detail::Guarded(c, p, [&]() -> B { return f1.ApplyAtOnce(a, pid, p); });
            if (x) b2(*x, pid, c, p);
            return;
        }
        // Only the second block's function: the continuation is made
        // for every input that passes.
        Callback<B, const Point&> next = [fn2 = b2.Invoke(), pid, c](B x, const Point& q) {
            if (Zelmora::Detail::CancelledAtStep(c, q)) return;
            fn2->Invoke(x, pid, c, q);
        };
        b1(a, pid, ContInvoke::substituteCont(c, std::move(next)), p);
    });
}
}  // namespace Detail

// The first block, then the second on its output.  A chain written from
// the left, ((a, b), c), runs as (a, (b, c)): a step that suspends then
// needs one continuation for all that follows it, not one for every later
// step.
template <class A, class B, class C>
Block<A, C> Compose(Block<A, B> b1, Block<B, C> b2) {
    if constexpr (std::is_same_v<A, B>) {
        if (b1.Composed() && !b1.Sync()) {
            const auto parts = b1.Composed();
            return Compose(parts->first, Compose(parts->second, std::move(b2)));
        }
    }
    if constexpr (std::is_same_v<A, B> && std::is_same_v<B, C>) {
        Block<A, C> r = Detail::ComposeFlat(b1, b2);
        return r.WithParts(std::move(b1), std::move(b2));
    } else {
        return Detail::ComposeFlat(std::move(b1), std::move(b2));
    }
}

// A block that passes on f of its input at once.
template <class A, class F>
auto Arr(F f) {
    using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
    return BlockInvoke::makeSyncBlock<A, B>(
        [f = std::move(f)](const A& a, const ProcIdPtr&, const Point&) { return B(f(a)); });
}

template <class A, class B>
Block<A, B> ArrDelegate(std::function<B(A)> f) {
    return Arr<A>(std::move(f));
}

// f(input, time, point), passed on at once.
template <class A, class B>
Block<A, B> ArrDelegateTimePoint(std::function<B(A, double, Point)> f) {
    return BlockInvoke::makeSyncBlock<A, B>(
        [f = std::move(f)](const A& a, const ProcIdPtr&, const Point& p) {
            return f(a, p.Time, p);
        });
}

// Runs the process f makes of the input and passes its result on.
template <class A, class F>
auto ArrC(F f) {
    using P = std::decay_t<std::invoke_result_t<const F&, const A&>>;
    using B = typename P::ValueType;
    return BlockInvoke::makeBlock<A, B>([f = std::move(f)](const A& a, const ProcIdPtr& pid,
                                                           const ContParams<B>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        auto m = Zelmora::Detail::Guarded(c, p, [&]() -> P { return f(a); });
        if (m) (*m)(pid, c, p);
    });
}

template <class A, class B>
Block<A, B> ArrCDelegate(std::function<Proc<B>(A)> f) {
    return ArrC<A>(std::move(f));
}

template <class A, class B>
Block<A, B> ArrCDelegateTimePoint(std::function<Proc<B>(A, double, Point)> f) {
    return BlockInvoke::makeBlock<A, B>([f = std::move(f)](const A& a, const ProcIdPtr& pid,
                                                           const ContParams<B>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        auto m = Zelmora::Detail::Guarded(c, p, [&]() -> Proc<B> { return f(a, p.Time, p); });
        if (m) (*m)(pid, c, p);
    });
}

// f of the block's output.
template <class F, class A, class B>
auto Map(F f, Block<A, B> b) {
    using C = std::decay_t<std::invoke_result_t<const F&, B&&>>;
    if (b.Sync()) {
        return BlockInvoke::makeSyncBlock<A, C>(
            [f = std::move(f), s = b.Sync()](const A& a, const ProcIdPtr& pid, const Point& p) {
                return C(f(s->Apply(a, pid, p)));
            });
    }
    auto fs = std::make_shared<const F>(std::move(f));
    return BlockInvoke::makeBlock<A, C>([fs, b = std::move(b)](const A& a, const ProcIdPtr& pid,
                                                               const ContParams<C>& c,
                                                               const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        Callback<B, const Point&> apply = [fs, c](B x, const Point& q) {
            auto r = Zelmora::Detail::Guarded(c, q, [&]() -> C { return C((*fs)(std::move(x))); });
            if (r) ContInvoke::resumeCont(c, std::move(*r), q);
        };
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        b(a, pid, ContInvoke::substituteCont(c, std::move(apply)), p);
    });
}

// The function block first, then the value block on the same input; the
// function applied to the value.
template <class A, class G, class B>
auto Ap(Block<A, G> bf, Block<A, B> bx) {
    using C = std::decay_t<std::invoke_result_t<const G&, B&&>>;
    return BlockInvoke::makeBlock<A, C>([bf = std::move(bf), bx = std::move(bx)](
                                            const A& a, const ProcIdPtr& pid,
                                            const ContParams<C>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        Callback<G, const Point&> runValue = [bx, a, pid, c](G g, const Point& q) {
            Callback<B, const Point&> apply = [g = std::move(g), c](B x, const Point& r) {
                auto v = Zelmora::Detail::Guarded(c, r, [&]() -> C { return C(g(std::move(x))); });
                if (v) ContInvoke::resumeCont(c, std::move(*v), r);
            };
            if (Zelmora::Detail::CancelledAtStep(c, q)) return;
            bx(a, pid, ContInvoke::substituteCont(c, std::move(apply)), q);
        };
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        bf(a, pid, ContInvoke::substituteCont(c, std::move(runValue)), p);
    });
}

// b1, then b2 on the same input; f of the two outputs.
template <class F, class A, class B1, class B2>
auto Lift2(F f, Block<A, B1> b1, Block<A, B2> b2) {
    using C = std::decay_t<std::invoke_result_t<const F&, B1&&, B2&&>>;
    auto fs = std::make_shared<const F>(std::move(f));
    return BlockInvoke::makeBlock<A, C>(
        [fs, b1 = std::move(b1), b2 = std::move(b2)](const A& a, const ProcIdPtr& pid,
                                                     const ContParams<C>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            Callback<B1, const Point&> runSecond = [fs, b2, a, pid, c](B1 x1, const Point& q) {
                Callback<B2, const Point&> apply = [fs, x1 = std::move(x1), c](
                                                       B2 x2, const Point& r) mutable {
                    auto v = Zelmora::Detail::Guarded(
                        c, r, [&]() -> C { return C((*fs)(std::move(x1), std::move(x2))); });
                    if (v) ContInvoke::resumeCont(c, std::move(*v), r);
                };
                if (Zelmora::Detail::CancelledAtStep(c, q)) return;
                b2(a, pid, ContInvoke::substituteCont(c, std::move(apply)), q);
            };
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            b1(a, pid, ContInvoke::substituteCont(c, std::move(runSecond)), p);
        });
}

// A block built by f when it is invoked.
template <class F>
auto Delay(F f) {
    using R = std::decay_t<std::invoke_result_t<const F&, Unit>>;
    using A = typename R::InputType;
    using B = typename R::OutputType;
    return BlockInvoke::makeBlock<A, B>([f = std::move(f)](const A& a, const ProcIdPtr& pid,
                                                           const ContParams<B>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        auto inner = Zelmora::Detail::Guarded(c, p, [&]() -> R { return f(Unit{}); });
        if (inner) (*inner)(a, pid, c, p);
    });
}

// Passes its input on unchanged.
template <class A>
Block<A, A> Identity() {
    static const Block<A, A> identity = BlockInvoke::makeSyncBlock<A, A>(
        [](const A& a, const ProcIdPtr&, const Point&) { return a; });
    return identity;
}

// The end of a route: the input is dropped, nothing else happens to it.
template <class A>
Block<A, Unit> Terminate() {
    static const Block<A, Unit> terminate = BlockInvoke::makeSyncBlock<A, Unit>(
        [](const A&, const ProcIdPtr&, const Point&) { return Unit{}; });
    return terminate;
}

// Suspends the process for good; only its cancellation ends it.
template <class A, class B>
Block<A, B> Never() {
    static const Block<A, B> never = BlockInvoke::makeBlock<A, B>(
        [](const A&, const ProcIdPtr& pid, const ContParams<B>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            ProcModule::Never<B>()(pid, c, p);
        });
    return never;
}

// The composition of the blocks in order; the identity when there are none.
// Folded from the right, so that a step that suspends costs one
// continuation, whatever the length of the rest.
template <class A>
Block<A, A> OfArray(const std::vector<Block<A, A>>& blocks) {
    if (blocks.empty()) return Identity<A>();
    Block<A, A> result = blocks.back();
    for (auto it = blocks.rbegin() + 1; it != blocks.rend(); ++it) result = Compose(*it, result);
    return result;
}

template <class A>
Block<A, A> OfList(const std::vector<Block<A, A>>& blocks) {
    return OfArray(blocks);
}

template <class A, class R>
Block<A, A> OfEnumerable(const R& blocks) {
    std::vector<Block<A, A>> xs;
    for (const auto& b : blocks) xs.push_back(b);
    return OfArray(xs);
}

}  // namespace BlockModule

namespace BlockComposition {
// b1, then b2: the composition of blocks written as a chain.
template <class A, class B, class C>
Block<A, C> operator>>(Block<A, B> b1, Block<B, C> b2) {
    return BlockModule::Compose(std::move(b1), std::move(b2));
}
}  // namespace BlockComposition

// Blocks of the transacts whose value is the attribute dictionary.
namespace BlockExtraModule {

using MapTransact = Transact<AttributeMap>;

// Waits until the signal next fires, then passes the transact on.
Block<MapTransact, MapTransact> AwaitMap(Signal<Arrival<AttributeMap>> signal);

// Waits the same way; the transact passed on has the signalled attributes,
// each named prefix + "." + its key.
Block<MapTransact, MapTransact> AwaitMapAssign(std::string prefix,
                                               Signal<Arrival<AttributeMap>> signal);

}  // namespace BlockExtraModule

}  // namespace Simulation::Zelmora::Blocks
