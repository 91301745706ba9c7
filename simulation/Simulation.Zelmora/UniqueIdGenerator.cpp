#include "simulation/Simulation.Zelmora/UniqueIdGenerator.h"

#include <mutex>

namespace Simulation::Zelmora {

namespace {
std::mutex idLock;
std::uint64_t idCounter = 0;
}  // namespace

std::uint64_t UniqueIdGenerator::Next() {
    std::lock_guard<std::mutex> guard(idLock);
    return ++idCounter;
}

}  // namespace Simulation::Zelmora
