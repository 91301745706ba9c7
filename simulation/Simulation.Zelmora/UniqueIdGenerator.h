#pragma once
#include <cstdint>

namespace Simulation::Zelmora {

// The process-wide source of identifiers of runs, transacts and the other
// identified objects; the first is 1 and none is handed out twice.
struct UniqueIdGenerator {
    static std::uint64_t Next();
};

}  // namespace Simulation::Zelmora
