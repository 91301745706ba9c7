#pragma once
#include <optional>

#include "simulation/Simulation.Zelmora/Collections/ArrayHeap.h"

namespace Simulation::Zelmora::Collections {

struct DoubleKeyRules {
    static bool StopsBelow(double parent, double k) noexcept { return parent <= k; }
    static bool PrefersRight(double l, double r) noexcept { return l > r; }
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
        while (i < this->count_ && !pred(static_cast<const V&>(this->values_[i]))) ++i;
        if (i == this->count_) return std::nullopt;
        V matched = std::move(this->values_[i]);
        double k;
        V v;
        this->TakeLast(k, v);
        if (i != this->count_) {
            if (i > 0 && k < this->keys_[(i - 1) / 2])
                this->SiftUp(i, k, std::move(v));
            else
                this->SiftDown(i, k, std::move(v));
        }
        return matched;
    }

    // Visits the stored entries in storage order (not in key order).
    template <class F>
    void ForEach(F&& f) const {
        for (std::int32_t i = 0; i < this->count_; ++i) f(this->keys_[i], static_cast<const V&>(this->values_[i]));
    }
};

}  // namespace Simulation::Zelmora::Collections
