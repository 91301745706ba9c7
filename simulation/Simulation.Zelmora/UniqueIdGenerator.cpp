#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

#include <atomic>

namespace Simulation::Zelmora {

namespace {
// Every transact, queue and run takes one: a lock-free increment keeps the
// threads of a series from queueing up here.  Relaxed order is enough, since
// an identifier only has to be distinct and the counter orders itself.
std::atomic<std::uint64_t> idCounter{0};
}  // namespace

std::uint64_t UniqueIdGenerator::Next() {
    return idCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace Simulation::Zelmora
