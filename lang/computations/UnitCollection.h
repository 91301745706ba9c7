#pragma once
// The unit side of a collection, as the system drives it (CompSystem.cpp):
// every candidate is scanned, then, when the scans left any unit flagged as
// garbage, every candidate is collected; every collected unit is utilized.
#include <cstdint>

namespace Corvanta::Lang::Computations {

class CompUnit;

// One collection's scans: the number that marks the units scanned in it,
// and how many of them are flagged as garbage at the moment.
struct GarbagePass {
    std::uint64_t mark;
    std::int64_t garbage = 0;
};

// A pass with a number that no earlier pass had.
GarbagePass BeginGarbagePass() noexcept;
void ScanGarbage(CompUnit& unit, GarbagePass& pass);
void CollectGarbage(CompUnit& unit, GarbagePass& pass);
void UtilizeGarbage(CompUnit& unit);

}  // namespace Corvanta::Lang::Computations
