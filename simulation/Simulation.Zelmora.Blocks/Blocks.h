#pragma once
// The block forms of the resource operations: each runs its operation with
// the incoming transact inside the transact's process and, when the
// operation completes, passes the same transact on.  Also the blocks that
// split a transact into copies, each going its own way in a process of its
// own, and the block that hands a transact over to another chain of blocks.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "simulation/Simulation.Zelmora.Blocks/MatchChain.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

// The block-level form of a facility's preemption mode.
template <class T>
struct PreemptBlockMode {
    bool PriorityMode = false;
    std::optional<Block<Transact<T>, Unit>> Transfer;
    bool RemoveMode = false;

    std::string ToString() const {
        return "{ PriorityMode = " + Detail::BoolText(PriorityMode) +
               "; Transfer = " + (Transfer ? "Some " + Transfer->ToString() : std::string("None")) +
               "; RemoveMode = " + Detail::BoolText(RemoveMode) + " }";
    }
};

namespace PreemptBlockModeModule {

// The transfer runs the block with the preempted transact; the remaining
// time of its hold is not passed on.
template <class T>
FacilityPreemptMode<T> ConvertTo(const PreemptBlockMode<T>& m) {
    FacilityPreemptMode<T> r;
    r.PriorityMode = m.PriorityMode;
    r.RemoveMode = m.RemoveMode;
    if (m.Transfer)
        r.Transfer =
            FacilityPreemptTransfer<T>([b = *m.Transfer](Transact<T> t, std::optional<double>) {
                return BlockModule::Run(std::move(t), b);
            });
    return r;
}

// The transfer block runs the process that the transfer function gives
// for the transact without a remaining time.
template <class T>
PreemptBlockMode<T> ConvertFrom(const FacilityPreemptMode<T>& m) {
    PreemptBlockMode<T> r;
    r.PriorityMode = m.PriorityMode;
    r.RemoveMode = m.RemoveMode;
    if (m.Transfer)
        r.Transfer = BlockModule::ArrC<Transact<T>>(
            [f = *m.Transfer](const Transact<T>& t) { return f(t, std::nullopt); });
    return r;
}

}  // namespace PreemptBlockModeModule

namespace Detail {

// A block of an operation that completes within its call.
template <class T, class F>
Block<Transact<T>, Transact<T>> EventBlock(F f) {
    return BlockInvoke::makeSyncBlock<Transact<T>, Transact<T>>(
        [f = std::move(f)](const Transact<T>& t, const ProcIdPtr&, const Point& p) {
            f(t, p);
            return t;
        });
}

// A block of an operation of continuation-passing form f(t, pid, c, p)
// that completes by calling c with unit.
template <class T, class F>
Block<Transact<T>, Transact<T>> ProcBlock(F f) {
    return BlockInvoke::makeBlock<Transact<T>, Transact<T>>(
        [f = std::move(f)](const Transact<T>& t, const ProcIdPtr& pid,
                           const ContParams<Transact<T>>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            Callback<Unit, const Point&> next = [t, c](Unit, const Point& q) {
                ContInvoke::resumeCont(c, t, q);
            };
            f(t, pid, ContInvoke::substituteCont(c, std::move(next)), p);
        });
}

// The same for an operation given as a process made for the transact.
template <class T, class F>
Block<Transact<T>, Transact<T>> ProcOfBlock(F make) {
    return ProcBlock<T>([make = std::move(make)](const Transact<T>& t, const ProcIdPtr& pid,
                                                 const ContParams<Unit>& c, const Point& p) {
        auto m = Zelmora::Detail::Guarded(c, p, [&]() -> Proc<Unit> { return make(t, p); });
        if (m) (*m)(pid, c, p);
    });
}

// The block of an advance: holds the transact's process for the span that
// delay(transact, point) gives, then passes the same transact on, in one
// step with one continuation.  A span that the hold refuses (negative, not
// a number) takes the error path of the transact's process.
template <class T, class F>
Block<Transact<T>, Transact<T>> HoldBlock(F delay) {
    return BlockInvoke::makeHoldingBlock<Transact<T>>(std::move(delay));
}

// The seize block: at a free facility it goes on at once.
template <class T>
class SeizeBlockFn final : public BlockFn<Transact<T>, Transact<T>> {
public:
    explicit SeizeBlockFn(FacilityPtr<T> f) : f_(std::move(f)) {}
    void Invoke(const Transact<T>& t, const ProcIdPtr& pid, const ContParams<Transact<T>>& c,
                const Point& p) const override {
        FacilityAccess<T>::SeizeBlock(t, f_, pid, c, p);
    }
    bool GoesOnAtOnce(const Transact<T>&, const Point&) const noexcept override {
        return FacilityAccess<T>::FreeNow(*f_);
    }
    Transact<T> ApplyAtOnce(const Transact<T>& t, const ProcIdPtr&, const Point& p) const override {
        FacilityAccess<T>::SeizeNow(t, *f_, p);
        return t;
    }

private:
    const FacilityPtr<T> f_;
};

}  // namespace Detail

namespace Blocks {

template <class T>
Block<Transact<T>, Transact<T>> Queue(std::int32_t increment, QueuePtr queue) {
    return Detail::EventBlock<T>(
        [increment, queue = std::move(queue)](const Transact<T>& t, const Point& p) {
            Detail::EnqueueAt(t.TransactId, increment, queue, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Depart(std::int32_t decrement, QueuePtr queue) {
    return Detail::EventBlock<T>(
        [decrement, queue = std::move(queue)](const Transact<T>& t, const Point& p) {
            Detail::DequeueAt(t.TransactId, decrement, queue, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Seize(FacilityPtr<T> f) {
    return Block<Transact<T>, Transact<T>>(
        std::make_shared<const Detail::SeizeBlockFn<T>>(std::move(f)));
}

template <class T>
Block<Transact<T>, Transact<T>> Preempt(PreemptBlockMode<T> mode, FacilityPtr<T> f) {
    return Detail::ProcBlock<T>(
        [mode = PreemptBlockModeModule::ConvertTo(mode), f = std::move(f)](
            const Transact<T>& t, const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            Detail::FacilityAccess<T>::Preempt(t, mode, f, pid, c, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Release(FacilityPtr<T> f) {
    return Detail::EventBlock<T>([f = std::move(f)](const Transact<T>& t, const Point& p) {
        Detail::FacilityAccess<T>::ReleaseOrReturn(t, false, f, p);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> Return_(FacilityPtr<T> f) {
    return Detail::EventBlock<T>([f = std::move(f)](const Transact<T>& t, const Point& p) {
        Detail::FacilityAccess<T>::ReleaseOrReturn(t, true, f, p);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> ReleaseOrReturn(FacilityPtr<T> f) {
    return Detail::EventBlock<T>([f = std::move(f)](const Transact<T>& t, const Point& p) {
        Detail::FacilityAccess<T>::ReleaseOrReturn(t, std::nullopt, f, p);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> Enter(std::int32_t decrement, StoragePtr storage) {
    return Detail::ProcBlock<T>(
        [decrement, storage = std::move(storage)](const Transact<T>& t, const ProcIdPtr& pid,
                                                  const ContParams<Unit>& c, const Point& p) {
            Detail::EnterAt(t.TransactId, decrement, storage, pid, c, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Leave(std::int32_t decrement, StoragePtr storage) {
    return Detail::EventBlock<T>(
        [decrement, storage = std::move(storage)](const Transact<T>&, const Point& p) {
            Detail::LeaveAt(decrement, storage, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Assemble(std::int32_t count) {
    return Detail::ProcOfBlock<T>([count](const Transact<T>& t, const Point&) {
        return TransactModule::Assemble(t.TransactId, count);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> Gather(std::int32_t count) {
    return Detail::ProcOfBlock<T>([count](const Transact<T>& t, const Point&) {
        return TransactModule::Gather(t.TransactId, count);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> WithPriority(std::int32_t priority) {
    return Detail::ProcOfBlock<T>([priority](const Transact<T>& t, const Point&) {
        return TransactModule::WithPriority(t.TransactId, priority);
    });
}

// The priority computed at the current point.
template <class T>
Block<Transact<T>, Transact<T>> WithPriorityC(Eventive<std::int32_t> priority) {
    return Detail::ProcOfBlock<T>(
        [priority = std::move(priority)](const Transact<T>& t, const Point& p) {
            const std::int32_t k = priority(p);
            return TransactModule::WithPriority(t.TransactId, k);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> MatchTransact(MatchChainPtr chain) {
    return Detail::ProcOfBlock<T>([chain = std::move(chain)](const Transact<T>& t, const Point&) {
        return MatchChainModule::MatchTransact(t.TransactId, chain);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> Link(LinkChainPtr<T> chain) {
    return Detail::ProcBlock<T>(
        [chain = std::move(chain)](const Transact<T>& t, const ProcIdPtr& pid,
                                   const ContParams<Unit>& c, const Point& p) {
            Detail::LinkChainAccess<T>::Link(std::nullopt, t, chain, pid, c, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> LinkByPriority(std::int32_t priority, LinkChainPtr<T> chain) {
    return Detail::ProcBlock<T>(
        [priority, chain = std::move(chain)](const Transact<T>& t, const ProcIdPtr& pid,
                                             const ContParams<Unit>& c, const Point& p) {
            Detail::LinkChainAccess<T>::Link(static_cast<double>(priority), t, chain, pid, c, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> LinkByPriorityC(Eventive<std::int32_t> priority,
                                                LinkChainPtr<T> chain) {
    return Detail::ProcBlock<T>(
        [priority = std::move(priority), chain = std::move(chain)](
            const Transact<T>& t, const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            std::optional<std::int32_t> k;
            try {
                k = priority(p);
            } catch (...) {
                c.Aux->ECont(std::current_exception(), p);
                return;
            }
            Detail::LinkChainAccess<T>::Link(static_cast<double>(*k), t, chain, pid, c, p);
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Unlink(Block<Transact<T>, Unit> destination,
                                       LinkChainPtr<T> chain) {
    return Detail::EventBlock<T>([destination = std::move(destination), chain = std::move(chain)](
                                     const Transact<T>&, const Point& p) {
        Detail::LinkChainAccess<T>::Unlink(destination, chain, p);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> UnlinkN(std::int32_t count, Block<Transact<T>, Unit> destination,
                                        LinkChainPtr<T> chain) {
    return Detail::EventBlock<T>([count, destination = std::move(destination),
                                  chain = std::move(chain)](const Transact<T>&, const Point& p) {
        for (std::int32_t i = 0; i < count; ++i)
            Detail::LinkChainAccess<T>::Unlink(destination, chain, p);
    });
}

template <class T>
Block<Transact<T>, Transact<T>> UnlinkByPredicate(std::function<bool(Transact<T>)> pred,
                                                  Block<Transact<T>, Unit> destination,
                                                  LinkChainPtr<T> chain) {
    return Detail::EventBlock<T>([e = LinkChainModule::UnlinkByPredicate(
                                      std::move(pred), std::move(destination), std::move(chain))](
                                     const Transact<T>&, const Point& p) { e(p); });
}

template <class T>
Block<Transact<T>, Transact<T>> UnlinkByPredicateC(std::function<Eventive<bool>(Transact<T>)> pred,
                                                   Block<Transact<T>, Unit> destination,
                                                   LinkChainPtr<T> chain) {
    return Detail::EventBlock<T>([e = LinkChainModule::UnlinkByPredicateC(
                                      std::move(pred), std::move(destination), std::move(chain))](
                                     const Transact<T>&, const Point& p) { e(p); });
}

// Hands the input to the block in place of the rest of the chain: the
// current continuation is dropped, nothing is ever passed on.
template <class B, class A>
Block<A, B> Transfer(Block<A, Unit> block) {
    return BlockInvoke::makeBlock<A, B>([block = std::move(block)](const A& a, const ProcIdPtr& pid,
                                                                   const ContParams<B>& c,
                                                                   const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        block(a, pid, Zelmora::Detail::RootCont(pid), p);
    });
}

// For each block in order: a copy of the transact, of its family, in a
// process of its own running the block; then the transact itself goes on.
// All at the same point.
template <class T>
Block<Transact<T>, Transact<T>> SplitByArray(std::vector<Block<Transact<T>, Unit>> blocks) {
    return BlockInvoke::makeSyncBlock<Transact<T>, Transact<T>>(
        [blocks = std::move(blocks)](const Transact<T>& t, const ProcIdPtr&, const Point& p) {
            for (const auto& b : blocks) {
                Transact<T> copy = TransactModule::Split(t)(*p.Run);
                TransactModule::Transfer(copy.TransactId, BlockModule::Run(copy, b))(p);
            }
            return t;
        });
}

template <class T>
Block<Transact<T>, Transact<T>> Split(std::vector<Block<Transact<T>, Unit>> blocks) {
    return SplitByArray(std::move(blocks));
}

template <class T>
Block<Transact<T>, Transact<T>> SplitByCount(std::int32_t count, Block<Transact<T>, Unit> block) {
    std::vector<Block<Transact<T>, Unit>> blocks;
    for (std::int32_t i = 0; i < count; ++i) blocks.push_back(block);
    return Split(std::move(blocks));
}

}  // namespace Blocks
}  // namespace Simulation::Zelmora::Blocks
