#pragma once
#include <optional>

#include "simulation/Simulation.Zelmora/Collections/ArrayHeap.h"

namespace Simulation::Zelmora::Collections {

struct DoubleKeyRules {
    static bool StopsBelow(double parent, double k) noexcept { return parent <= k; }
    static bool PrefersRight(double l, double r) noexcept { return l > r; }
    static bool PrefersRightFlat(double l, double r) noexcept { return l > r; }
    static bool StopsAbove(double child, double k) noexcept { return child >= k; }
};

// The double-keyed heap (smaller key first) behind the static priorities of
// waiting transacts.
template <class V>
class PriorityQueue : public ArrayHeap<double, V, DoubleKeyRules> {
    using Base = ArrayHeap<double, V, DoubleKeyRules>;

public:
    // Removes the first entry in storage order whose value satisfies pred.
    template <class Pred>
    std::optional<V> RemoveBy(Pred&& pred) {
        std::int32_t i = 0;
        while (i < this->count_ && !pred(static_cast<const V&>(this->entries_[i].Value()))) ++i;
        if (i == this->count_) return std::nullopt;
        V matched = std::move(this->entries_[i].Value());
        auto last = this->TakeLast();
        if (i != this->count_) {
            if (i > 0 && last.Key() < this->entries_[(i - 1) / 2].Key())
                this->SiftUp(i, std::move(last));
            else
                this->SiftDown(i, std::move(last));
        }
        return matched;
    }

    // Visits the stored entries in storage order (not in key order).
    template <class F>
    void ForEach(F&& f) const {
        for (std::int32_t i = 0; i < this->count_; ++i)
            f(this->entries_[i].Key(), static_cast<const V&>(this->entries_[i].Value()));
    }
};

}  // namespace Simulation::Zelmora::Collections
