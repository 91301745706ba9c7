/*
 * Runs a waiting line of stopped processes. Link freezes the continuation of the calling process
 * and stores it with its transact; the unlink functions take items out of the storage, discard
 * those whose process was cancelled meanwhile, and give the first live one to a queued event that
 * moves its transact to a new process. The functions of LinkChainModule are thin wrappers over the
 * static operations of LinkChainAccess, which work on the chain's storage and counters. An item
 * put in raises the count by one and an item taken out by an unlink lowers it, so storage and
 * count must change together.
 */
#pragma once
// Link chains: user chains of the transact layer.  A transact that links
// itself into the chain stops until another activity unlinks it, which
// sends it on to a destination block in a new process.
//
// Ownership: a chain belongs to one run and owns the frozen continuations
// of its linked processes; the run makes it drop them when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/QueueStrategy.h"
#include "simulation/Simulation.Zelmora.Blocks/ResourceCounters.h"
#include "simulation/Simulation.Zelmora.Blocks/RunRelease.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

template <class T>
struct LinkChainDelayedItem {
    ::Simulation::Zelmora::Blocks::Transact<T> Transact;
    // Comp on it gives the continuation back, or nothing when the linked process was cancelled
    // meanwhile; the unlink loops tell live items from dead ones by this.
    FrozenCont<Unit> Cont;
    double Time = 0.0;  // when it was linked

    std::string ToString() const {
        return "{ Transact = " + Transact.ToString() +
               "; Cont = <cont>; Time = " + Corvanta::Base::FormatDouble(Time) + " }";
    }
};

namespace Detail {
// Declared ahead because LinkChain names it as a friend, while its definition needs LinkChain.
template <class T>
struct LinkChainAccess;

// The counters, statistics and signals of a link chain, independent of
// the transact value type and compiled once.
class LinkChainCounters {
public:
    LinkChainCounters(double time, const Run& run);
    LinkChainCounters(const LinkChainCounters&) = delete;
    LinkChainCounters& operator=(const LinkChainCounters&) = delete;

    // Linked items (a cancelled one stays counted until an unlink reaches
    // it).
    std::int32_t QueueCount() const noexcept { return queueCount_; }
    const IntTimingStats& QueueCountStats() const noexcept { return queueCountStats_; }
    double TotalWaitTime() const noexcept { return totalWaitTime_; }
    const DoubleSamplingStats& WaitTime() const noexcept { return waitTime_; }
    const SignalSource<std::int32_t>& QueueCountSource() const noexcept {
        return queueCountSource_;
    }
    const SignalSource<Unit>& WaitTimeSource() const noexcept { return waitTimeSource_; }

    std::string ToString() const;

protected:
    // Protected and not virtual: a chain cannot be deleted through a pointer to its counters.
    ~LinkChainCounters() = default;

    void UpdateQueueCount(std::int32_t d, const Point& p);
    void UpdateWaitTime(double x, const Point& p);

private:
    std::int32_t queueCount_ = 0;
    IntTimingStats queueCountStats_;
    const SignalSource<std::int32_t> queueCountSource_;
    double totalWaitTime_ = 0.0;
    DoubleSamplingStats waitTime_ = DoubleSamplingStats::Empty();
    const SignalSource<Unit> waitTimeSource_;
};

}  // namespace Detail

// The members that depend on the value type are defined out of the class,
// so that `extern template` below keeps them out of every user of the two
// instantiated forms.
template <class T>
class LinkChain final : public Detail::IRunReleasable, public Detail::LinkChainCounters {
    // Private, so that outside code cannot name it in a make_shared call. The constructor itself
    // has to be public, since make_shared calls it.
    struct Token {};

public:
    LinkChain(Token, double time, const Run& run, QueueStoragePtr<LinkChainDelayedItem<T>> chain)
        : Detail::LinkChainCounters(time, run), delayChain_(std::move(chain)) {}
    LinkChain(const LinkChain&) = delete;
    LinkChain& operator=(const LinkChain&) = delete;

    void ReleaseWithRun() noexcept override;

private:
    friend struct Detail::LinkChainAccess<T>;

    const QueueStoragePtr<LinkChainDelayedItem<T>> delayChain_;
};

// Items are dropped without calling Comp on their continuations, so no linked process resumes
// here, and the counters stay as they were. Draining matters because the reentry step given to
// each continuation holds a shared pointer to the chain: chain and item could otherwise keep each
// other alive.
template <class T>
void LinkChain<T>::ReleaseWithRun() noexcept {
    // The function is noexcept, so an exception that left it would end the program; it stops the
    // draining instead.
    try {
        while (!delayChain_->IsEmptyNow()) delayChain_->DequeueNow();
    } catch (...) {
    }
}

template <class T>
using LinkChainPtr = std::shared_ptr<LinkChain<T>>;

namespace Detail {

template <class T>
struct LinkChainAccess {
    using L = LinkChain<T>;
    using LPtr = LinkChainPtr<T>;
    using Item = LinkChainDelayedItem<T>;

    static LPtr Create(QueueStrategyKind kind, const Point& p);
    static void Link(std::optional<double> priority, const Transact<T>& t, const LPtr& chain,
                     const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p);
    // Sends the unlinked transact on: its process is replaced by one that
    // runs the block; the linked process ends by its cancellation.
    static void SendOn(const Item& i, ContParams<Unit> c, Block<Transact<T>, Unit> block,
                       const Point& p);
    static void Unlink(const Block<Transact<T>, Unit>& block, const LPtr& chain, const Point& p);
    template <class Pred>
    static void UnlinkBy(const Pred& pred, const Block<Transact<T>, Unit>& block, const LPtr& chain,
                         const Point& p);
};

template <class T>
LinkChainPtr<T> LinkChainAccess<T>::Create(QueueStrategyKind kind, const Point& p) {
    auto chain = std::make_shared<L>(typename L::Token{}, p.Time, *p.Run,
                                     IQueueStrategy::NewStorage<Item>(kind));
    // The weak pointer lets a chain that nobody else holds go before its run does.
    ReleaseWithRun(p, std::weak_ptr<L>(chain));
    return chain;
}

template <class T>
void LinkChainAccess<T>::Link(std::optional<double> priority, const Transact<T>& t,
                              const LPtr& chain, const ProcIdPtr& pid, const ContParams<Unit>& c,
                              const Point& p) {
    // A process cancelled before this step leaves no item and no change in the count.
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    // Repeats the whole step for a process that has to enter it again: priority, transact and
    // process stay the same, but the new item takes the time of the new point q, so its wait is
    // measured from there.
    Eventive<Unit> reentering([priority, t, chain, pid, c](const Point& q) {
        Link(priority, t, chain, pid, c, q);
        return Unit{};
    });
    // The item gets a copy of fc, because the catch block still needs the handle after the item
    // has been moved away.
    FrozenCont<Unit> fc = ContInvoke::freezeContReentering(c, Unit{}, p, std::move(reentering));
    Item item{t, fc, p.Time};
    try {
        // Tests whether a priority was given, not its value: a priority of 0.0 still goes to the
        // priority form of EnqueueNow.
        if (priority)
            chain->delayChain_->EnqueueNow(*priority, std::move(item));
        else
            chain->delayChain_->EnqueueNow(std::move(item));
    } catch (...) {
        // The refused process goes on to its error continuation, not
        // also to a cancellation later.
        fc.Comp(p);
        c.Aux->ECont(std::current_exception(), p);
        return;
    }
    // Comes after the storage has accepted the item, so a refused process is not counted.
    chain->UpdateQueueCount(1, p);
}

template <class T>
void LinkChainAccess<T>::SendOn(const Item& i, ContParams<Unit> c, Block<Transact<T>, Unit> block,
                                const Point& p) {
    // The move is queued as an event of the same time and priority instead of being run inside the
    // unlink. UnlinkN with three live items therefore queues three events and returns to its
    // caller without running the block itself.
    p.Run->EventQueue->Enqueue(
        p.Time, p.Priority,
        [t = i.Transact, c = std::move(c), block = std::move(block)](const Point& q) {
            TransactModule::Transfer(t.TransactId, BlockModule::Run(t, block))(q);
            // Has to follow the transfer, which is where the linked process gets its cancellation.
            // Comp has already taken this continuation out of its frozen form, so the cancellation
            // must be passed on to it here, or it would be neither resumed nor cancelled.
            if (ContInvoke::contCanceled(c)) ContInvoke::cancelCont(q, c);
        });
}

// Takes items in the storage's order until one is live. Say A, linked at time 2 and since
// cancelled, comes before B, linked at 5, and the unlink runs at 9: A lowers the count from 2 to 1
// and is dropped, B lowers it to 0, adds a wait of 4 and is sent on. On an empty chain nothing
// happens, and the request is not kept for a later link.
template <class T>
void LinkChainAccess<T>::Unlink(const Block<Transact<T>, Unit>& block, const LPtr& chain,
                                const Point& p) {
    while (!chain->delayChain_->IsEmptyNow()) {
        Item i = chain->delayChain_->DequeueNow();
        // Done before the liveness test, since a cancelled item was still counted.
        chain->UpdateQueueCount(-1, p);
        std::optional<ContParams<Unit>> c = i.Cont.Comp(p);
        if (!c) continue;
        // Only live items reach this line, so cancelled waits do not enter the wait time
        // statistics.
        chain->UpdateWaitTime(p.Time - i.Time, p);
        SendOn(i, std::move(*c), block, p);
        return;
    }
}

// The predicate is asked before liveness is known. A dead item that matches is removed and the
// search starts over, while a dead item that does not match stays linked and counted. With items 1
// (no match), 2 (match, dead) and 3 (match, live) in storage order, the first pass removes 2, the
// second asks about 1 again and then sends 3 on. The predicate may thus run more than once for one
// transact.
template <class T>
template <class Pred>
void LinkChainAccess<T>::UnlinkBy(const Pred& pred, const Block<Transact<T>, Unit>& block,
                                  const LPtr& chain, const Point& p) {
    for (;;) {
        // The predicate runs in the middle of the storage's search, so it must not link to or
        // unlink from the same chain.
        std::optional<Item> i =
            chain->delayChain_->DeleteByNow([&](const Item& x) { return pred(x.Transact, p); });
        if (!i) return;
        chain->UpdateQueueCount(-1, p);
        std::optional<ContParams<Unit>> c = i->Cont.Comp(p);
        if (!c) continue;
        chain->UpdateWaitTime(p.Time - i->Time, p);
        SendOn(*i, std::move(*c), block, p);
        return;
    }
}

// UnlinkBy is a member template, which these declarations do not cover: it is instantiated in each
// user for that user's predicate type.
extern template struct LinkChainAccess<AttributeMap>;
extern template struct LinkChainAccess<Unit>;

}  // namespace Detail

extern template class LinkChain<AttributeMap>;
extern template class LinkChain<Unit>;

namespace LinkChainModule {

template <class T>
Eventive<LinkChainPtr<T>> Create(const IQueueStrategy& strategy) {
    // Only the kind is captured, so the strategy object need not outlive this call. Each run of
    // the computation makes a new chain.
    return Eventive<LinkChainPtr<T>>([kind = strategy.Kind()](const Point& p) {
        return Detail::LinkChainAccess<T>::Create(kind, p);
    });
}
template <class T>
Eventive<LinkChainPtr<T>> CreateUsingFCFS() {
    return Create<T>(QueueStrategyModule::FCFS());
}
template <class T>
Eventive<LinkChainPtr<T>> CreateUsingLCFS() {
    return Create<T>(QueueStrategyModule::LCFS());
}
template <class T>
Eventive<LinkChainPtr<T>> CreateUsingSIRO() {
    return Create<T>(QueueStrategyModule::SIRO());
}
template <class T>
Eventive<LinkChainPtr<T>> CreateUsingPriorities() {
    return Create<T>(QueueStrategyModule::StaticPriorities());
}

template <class T>
Eventive<std::int32_t> QueueCount(LinkChainPtr<T> chain) {
    return Detail::Read(std::move(chain), [](const LinkChain<T>& x) { return x.QueueCount(); });
}
template <class T>
Eventive<IntTimingStats> QueueCountStats(LinkChainPtr<T> chain) {
    return Detail::Read(std::move(chain),
                        [](const LinkChain<T>& x) { return x.QueueCountStats(); });
}
// Sums the waits of transacts that were sent on; those still linked add nothing until then.
template <class T>
Eventive<double> TotalWaitTime(LinkChainPtr<T> chain) {
    return Detail::Read(std::move(chain), [](const LinkChain<T>& x) { return x.TotalWaitTime(); });
}
template <class T>
Eventive<DoubleSamplingStats> WaitTime(LinkChainPtr<T> chain) {
    return Detail::Read(std::move(chain), [](const LinkChain<T>& x) { return x.WaitTime(); });
}
template <class T>
Eventive<double> AverageResidenceTime(LinkChainPtr<T> chain) {
    return Detail::Read(std::move(chain),
                        [](const LinkChain<T>& x) { return x.WaitTime().Mean(); });
}

template <class T>
Signal<std::int32_t> QueueCountChanged(const LinkChainPtr<T>& chain) {
    return chain->QueueCountSource().Publish();
}
// The same signal with the count dropped, so that Changed_ can join it with the wait time signal,
// which carries Unit.
template <class T>
Signal<Unit> QueueCountChanged_(const LinkChainPtr<T>& chain) {
    return SignalModule::Map([](const std::int32_t&) { return Unit{}; }, QueueCountChanged(chain));
}
template <class T>
Signal<Unit> WaitTimeChanged(const LinkChainPtr<T>& chain) {
    return chain->WaitTimeSource().Publish();
}
template <class T>
Signal<Unit> WaitTimeChanged_(const LinkChainPtr<T>& chain) {
    return chain->WaitTimeSource().Publish();
}
// A live unlink updates the count and then the wait time, so one unlink can trigger this signal
// twice; a link or a dropped dead item touches the count alone.
template <class T>
Signal<Unit> Changed_(const LinkChainPtr<T>& chain) {
    const std::vector<Signal<Unit>> parts = {QueueCountChanged_(chain), WaitTimeChanged_(chain)};
    return SignalModule::Concat(parts);
}

// Stops the process in the chain until an unlink sends the transact on.
template <class T>
Proc<Unit> Link(Transact<T> t, LinkChainPtr<T> chain) {
    return Proc<Unit>([t = std::move(t), chain = std::move(chain)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Blocks::Detail::LinkChainAccess<T>::Link(std::nullopt, t, chain, pid, c, p);
    });
}

// The same, in the order the chain's strategy gives the priority.
template <class T>
Proc<Unit> LinkByPriority(double priority, Transact<T> t, LinkChainPtr<T> chain) {
    // Passing the plain double fills the optional, which selects the priority form of the enqueue.
    return Proc<Unit>([priority, t = std::move(t), chain = std::move(chain)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        Blocks::Detail::LinkChainAccess<T>::Link(priority, t, chain, pid, c, p);
    });
}

// Sends the first live linked transact on to the block; dead items before
// it are discarded.
template <class T>
Eventive<Unit> Unlink(Block<Transact<T>, Unit> block, LinkChainPtr<T> chain) {
    return Eventive<Unit>([block = std::move(block), chain = std::move(chain)](const Point& p) {
        Blocks::Detail::LinkChainAccess<T>::Unlink(block, chain, p);
        return Unit{};
    });
}

// Unlink n times at the same point; nothing for n <= 0.
template <class T>
Eventive<Unit> UnlinkN(std::int32_t n, Block<Transact<T>, Unit> block, LinkChainPtr<T> chain) {
    return Eventive<Unit>([n, block = std::move(block), chain = std::move(chain)](const Point& p) {
        // Dead items do not use up a turn, since one Unlink skips them by itself. With n = 5 and
        // two live items, two transacts are sent on and the remaining turns find the chain empty.
        for (std::int32_t i = 0; i < n; ++i)
            Blocks::Detail::LinkChainAccess<T>::Unlink(block, chain, p);
        return Unit{};
    });
}

// Sends on the first linked transact, in the storage's order, for which
// the predicate (run at the point) holds.
template <class T>
Eventive<Unit> UnlinkByPredicateC(std::function<Eventive<bool>(Transact<T>)> pred,
                                  Block<Transact<T>, Unit> block, LinkChainPtr<T> chain) {
    return Eventive<Unit>([pred = std::move(pred), block = std::move(block),
                           chain = std::move(chain)](const Point& p) {
        // pred(t) only builds a computation; applying it to q runs it at the time of the unlink,
        // so it can read the state of the simulation at that moment.
        Blocks::Detail::LinkChainAccess<T>::UnlinkBy(
            [&](const Transact<T>& t, const Point& q) { return pred(t)(q); }, block, chain, p);
        return Unit{};
    });
}

// The same search with a plain predicate, which decides from the transact alone and is not given
// the point.
template <class T>
Eventive<Unit> UnlinkByPredicate(std::function<bool(Transact<T>)> pred,
                                 Block<Transact<T>, Unit> block, LinkChainPtr<T> chain) {
    return Eventive<Unit>([pred = std::move(pred), block = std::move(block),
                           chain = std::move(chain)](const Point& p) {
        Blocks::Detail::LinkChainAccess<T>::UnlinkBy(
            [&](const Transact<T>& t, const Point&) { return pred(t); }, block, chain, p);
        return Unit{};
    });
}

}  // namespace LinkChainModule
}  // namespace Simulation::Zelmora::Blocks
