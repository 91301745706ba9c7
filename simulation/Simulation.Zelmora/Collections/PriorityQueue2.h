#pragma once
// The array heap of pending events.  Its sift rules fix the order in which
// entries with equal keys leave, and a model's results depend on that order
// of simultaneous events, so neither std::priority_queue nor std::push_heap
// can stand in for it.
#include <cstdint>
#include <memory>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityKey2.h"

namespace Simulation::Zelmora::Collections {

template <class V>
class PriorityQueue2 {
public:
    PriorityQueue2()
        : keys_(std::make_unique<PriorityKey2[]>(InitialCapacity)),
          values_(std::make_unique<V[]>(InitialCapacity)),
          length_(InitialCapacity) {}

    std::int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    std::size_t Capacity() const noexcept { return length_; }

    void Enqueue(PriorityKey2 key, V value) {
        if (static_cast<std::size_t>(count_) == length_) Grow();
        ++count_;
        SiftUp(count_ - 1, key, std::move(value));
    }

    const PriorityKey2& FrontKey() const {
        if (count_ == 0) throw Corvanta::Base::InvalidOperationException("The priority queue is empty.");
        return keys_[0];
    }
    V& FrontValue() {
        if (count_ == 0) throw Corvanta::Base::InvalidOperationException("The priority queue is empty.");
        return values_[0];
    }

    void Dequeue() {
        if (count_ == 0) throw Corvanta::Base::InvalidOperationException("The priority queue is empty.");
        --count_;
        PriorityKey2 k = keys_[count_];
        V v = std::move(values_[count_]);
        keys_[count_] = PriorityKey2{};
        values_[count_] = V{};
        if (count_ > 0) SiftDown(0, k, std::move(v));
    }

private:
    void Grow() {
        std::size_t n = GrownCapacity(static_cast<std::size_t>(count_), length_);
        auto keys = std::make_unique<PriorityKey2[]>(n);
        auto values = std::make_unique<V[]>(n);
        for (std::int32_t i = 0; i < count_; ++i) {
            keys[i] = keys_[i];
            values[i] = std::move(values_[i]);
        }
        keys_ = std::move(keys);
        values_ = std::move(values);
        length_ = n;
    }

    // The sifts take the moving entry by reference: an action is moved only
    // into its final slot and along the path, never through extra copies.
    void SiftUp(std::int32_t i, PriorityKey2 k, V&& v) {
        while (i > 0) {
            std::int32_t p = (i - 1) / 2;
            const PriorityKey2& pk = keys_[p];
            if (pk.Time < k.Time) break;
            if (pk.Time == k.Time && pk.NegatedPriority <= k.NegatedPriority) break;
            keys_[i] = pk;
            values_[i] = std::move(values_[p]);
            i = p;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    void SiftDown(std::int32_t i, PriorityKey2 k, V&& v) {
        while (i < count_ / 2) {
            std::int32_t l = 2 * i + 1;
            std::int32_t r = l + 1;
            std::int32_t c = l;
            if (r < count_ && (keys_[l].Time > keys_[r].Time ||
                               (keys_[l].Time == keys_[r].Time &&
                                keys_[r].NegatedPriority < keys_[l].NegatedPriority)))
                c = r;
            const PriorityKey2& ck = keys_[c];
            if (ck.Time > k.Time) break;
            if (ck.Time == k.Time && ck.NegatedPriority >= k.NegatedPriority) break;
            keys_[i] = ck;
            values_[i] = std::move(values_[c]);
            i = c;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    std::unique_ptr<PriorityKey2[]> keys_;
    std::unique_ptr<V[]> values_;
    std::size_t length_;
    std::int32_t count_ = 0;
};

}  // namespace Simulation::Zelmora::Collections
