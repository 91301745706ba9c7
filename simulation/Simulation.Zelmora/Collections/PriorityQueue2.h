#pragma once
#include <cstdint>

#include "simulation/Simulation.Zelmora/Collections/ArrayHeap.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityKey2.h"

namespace Simulation::Zelmora::Collections {

struct PriorityKey2Rules {
    // Sift up stops under a parent that is not greater.
    static bool StopsBelow(const PriorityKey2& parent, const PriorityKey2& k) noexcept {
        return parent.Time < k.Time || (parent.Time == k.Time && parent.NegatedPriority <= k.NegatedPriority);
    }
    // Between two children with equal keys the left one is chosen.
    static bool PrefersRight(const PriorityKey2& l, const PriorityKey2& r) noexcept {
        return l.Time > r.Time || (l.Time == r.Time && r.NegatedPriority < l.NegatedPriority);
    }
    // The same test without short cuts, so that it compiles to flags rather
    // than branches.
    static bool PrefersRightFlat(const PriorityKey2& l, const PriorityKey2& r) noexcept {
        return (l.Time > r.Time) | ((l.Time == r.Time) & (r.NegatedPriority < l.NegatedPriority));
    }
    // Sift down stops above a chosen child that is not smaller.
    static bool StopsAbove(const PriorityKey2& child, const PriorityKey2& k) noexcept {
        return child.Time > k.Time || (child.Time == k.Time && child.NegatedPriority >= k.NegatedPriority);
    }
};

// An event key with a 4-byte value (the event queue's slot numbers) fills
// the key's padding: 16 bytes an entry, four to a cache line, where a
// separate key would leave a quarter of every line empty.
template <>
struct HeapEntry<PriorityKey2, std::uint32_t> {
    double time = 0.0;
    std::int32_t negatedPriority = 0;
    std::uint32_t value = 0;

    HeapEntry() = default;
    HeapEntry(const PriorityKey2& k, std::uint32_t v) noexcept
        : time(k.Time), negatedPriority(k.NegatedPriority), value(v) {}
    PriorityKey2 Key() const noexcept { return PriorityKey2{time, negatedPriority}; }
    std::uint32_t& Value() noexcept { return value; }
    const std::uint32_t& Value() const noexcept { return value; }
};

// The heap of pending events: by time, then by negated priority.
template <class V>
class PriorityQueue2 : public ArrayHeap<PriorityKey2, V, PriorityKey2Rules> {};

}  // namespace Simulation::Zelmora::Collections
