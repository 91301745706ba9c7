#pragma once
// The double-keyed array heap (smaller key first) behind the static
// priorities of waiting transacts; same sift and growth rules as the event
// heap.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityKey2.h"

namespace Simulation::Zelmora::Collections {

template <class V>
class PriorityQueue {
public:
    PriorityQueue()
        : keys_(std::make_unique<double[]>(InitialCapacity)),
          values_(std::make_unique<V[]>(InitialCapacity)),
          length_(InitialCapacity) {}

    std::int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    std::size_t Capacity() const noexcept { return length_; }

    void Enqueue(double key, V value) {
        if (static_cast<std::size_t>(count_) == length_) Grow();
        ++count_;
        SiftUp(count_ - 1, key, std::move(value));
    }

    double FrontKey() const {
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
        double k = keys_[count_];
        V v = std::move(values_[count_]);
        keys_[count_] = 0.0;
        values_[count_] = V{};
        if (count_ > 0) SiftDown(0, k, std::move(v));
    }

    // Removes the first entry in storage order whose value satisfies pred.
    template <class Pred>
    std::optional<V> RemoveBy(Pred&& pred) {
        std::int32_t i = 0;
        while (i < count_ && !pred(static_cast<const V&>(values_[i]))) ++i;
        if (i == count_) return std::nullopt;
        V matched = std::move(values_[i]);
        --count_;
        double k = keys_[count_];
        V v = std::move(values_[count_]);
        keys_[count_] = 0.0;
        values_[count_] = V{};
        if (i != count_) {
            if (i > 0 && k < keys_[(i - 1) / 2])
                SiftUp(i, k, std::move(v));
            else
                SiftDown(i, k, std::move(v));
        }
        return matched;
    }

    // Visits the stored values in storage order (not in key order).
    template <class F>
    void ForEach(F&& f) const {
        for (std::int32_t i = 0; i < count_; ++i) f(keys_[i], static_cast<const V&>(values_[i]));
    }

private:
    void Grow() {
        std::size_t n = GrownCapacity(static_cast<std::size_t>(count_), length_);
        auto keys = std::make_unique<double[]>(n);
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
    void SiftUp(std::int32_t i, double k, V&& v) {
        while (i > 0) {
            std::int32_t p = (i - 1) / 2;
            if (keys_[p] <= k) break;
            keys_[i] = keys_[p];
            values_[i] = std::move(values_[p]);
            i = p;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    void SiftDown(std::int32_t i, double k, V&& v) {
        while (i < count_ / 2) {
            std::int32_t l = 2 * i + 1;
            std::int32_t r = l + 1;
            std::int32_t c = (r < count_ && keys_[l] > keys_[r]) ? r : l;
            if (keys_[c] >= k) break;
            keys_[i] = keys_[c];
            values_[i] = std::move(values_[c]);
            i = c;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    std::unique_ptr<double[]> keys_;
    std::unique_ptr<V[]> values_;
    std::size_t length_;
    std::int32_t count_ = 0;
};

}  // namespace Simulation::Zelmora::Collections
