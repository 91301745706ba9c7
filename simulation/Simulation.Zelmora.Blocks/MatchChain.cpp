/*
 * Pairs transacts of one family: MatchTransact looks the family up in ChainMap, then either
 * records the caller and passivates it, or removes the recorded partner, reactivates it and
 * continues at once. As a match removes the entry, arrivals of a family alternate: the first
 * waits, the second frees it, the third waits again. Both outcomes are announced through
 * ChainSource by way of the event queue.
 */
#include "simulation/Simulation.Zelmora.Blocks/MatchChain.h"

#include <utility>

#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora::Blocks {

MatchChain::MatchChain(Token, SignalSource<AssemblySetPtr> source)
    : ChainSource(std::move(source)) {}

std::shared_ptr<MatchChain> MatchChain::Create(const Run& run) {
    auto source = SignalSource<AssemblySetPtr>::Create()(run);
    return std::make_shared<MatchChain>(Token{}, std::move(source));
}

namespace MatchChainModule {

const Zelmora::Simulation<MatchChainPtr>& Create() {
    static const Zelmora::Simulation<MatchChainPtr> create(
        [](const Run& run) { return MatchChain::Create(run); });
    return create;
}

namespace {
// Triggers the chain's source with the family in an event at the same time.
void DeferTrigger(const MatchChainPtr& chain, const AssemblySetPtr& s, const Point& p) {
    // Queued rather than triggered in place, so that handlers do not run in the middle of a change
    // to ChainMap.
    p.Run->EventQueue->Enqueue(
        p.Time, p.Priority,
        [source = chain->ChainSource, s](const Point& q) { source.Trigger(s, q); });
}
}  // namespace

Proc<Unit> MatchTransact(TransactIdPtr t, MatchChainPtr chain) {
    return Proc<Unit>([t = std::move(t), chain = std::move(chain)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        const AssemblySetPtr s = Detail::AssemblySetAt(t, *p.Run);
        auto it = chain->ChainMap.find(s->UniqueId);
        if (it != chain->ChainMap.end()) {
            // Taken out before the erase destroys the entry. The erase in turn precedes c.Cont, so
            // a continuation that returns to this chain waits afresh instead of meeting a partner
            // already released.
            ProcIdPtr partner = std::move(it->second.second);
            chain->ChainMap.erase(it);
            DeferTrigger(chain, s, p);
            Zelmora::Detail::ReactivateAt(partner, p);
            c.Cont(Unit{}, p);
            return;
        }
        // Tested before the emplace, so this failure leaves no entry behind.
        if (!t->ProcId) {
            Detail::FailStep(c, "The transact must be associated with some process", p);
            return;
        }
        chain->ChainMap.emplace(s->UniqueId, MatchChain::Waiting{s, t->ProcId});
        DeferTrigger(chain, s, p);
        ProcModule::Passivate()(pid, c, p);
    });
}

}  // namespace MatchChainModule
}  // namespace Simulation::Zelmora::Blocks
