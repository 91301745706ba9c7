#pragma once
// Match chains: the first transact of a family that reaches the chain
// waits; the next transact of the same family releases it, and both go on.
// Transacts of different families never match.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Simulation::Zelmora::Blocks {

class MatchChain {
    struct Token {};

public:
    MatchChain(Token, SignalSource<AssemblySetPtr> source);
    MatchChain(const MatchChain&) = delete;
    MatchChain& operator=(const MatchChain&) = delete;

    // The waiting process of each family that has one, by the family's
    // identifier.
    using Waiting = std::pair<AssemblySetPtr, ProcIdPtr>;
    std::unordered_map<std::uint64_t, Waiting> ChainMap;
    // Triggered, in an event at the same time, with the family whenever it
    // starts or stops waiting in the chain.
    const SignalSource<AssemblySetPtr> ChainSource;

    static std::shared_ptr<MatchChain> Create(const Run& run);
};

using MatchChainPtr = std::shared_ptr<MatchChain>;

namespace MatchChainModule {

// A new chain: the signal source first, then the empty dictionary.
const Zelmora::Simulation<MatchChainPtr>& Create();

// Waits for the next transact of t's family, or releases the one waiting.
Proc<Unit> MatchTransact(TransactIdPtr t, MatchChainPtr chain);

}  // namespace MatchChainModule
}  // namespace Simulation::Zelmora::Blocks
