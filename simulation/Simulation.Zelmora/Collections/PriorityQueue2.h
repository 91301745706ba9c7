#pragma once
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
    // Sift down stops above a chosen child that is not smaller.
    static bool StopsAbove(const PriorityKey2& child, const PriorityKey2& k) noexcept {
        return child.Time > k.Time || (child.Time == k.Time && child.NegatedPriority >= k.NegatedPriority);
    }
};

// The heap of pending events: by time, then by negated priority.
template <class V>
class PriorityQueue2 : public ArrayHeap<PriorityKey2, V, PriorityKey2Rules> {};

}  // namespace Simulation::Zelmora::Collections
