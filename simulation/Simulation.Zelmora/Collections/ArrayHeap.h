#pragma once
// The array binary heap behind both priority queues.  Its sift rules fix the
// order in which entries with equal keys leave, and a model's results depend
// on that order of simultaneous events, so neither std::priority_queue nor
// std::push_heap can stand in for it.  Rules supplies the three key tests,
// written exactly as the sifts compare (which also fixes how NaN behaves).
#include <cstdint>
#include <memory>
#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Collections {

// Capacity growth: from 11 slots, 24, 50, 102, 153, ...
inline std::size_t GrownCapacity(std::size_t count, std::size_t length) noexcept {
    std::size_t c = length < 64 ? 2 * length + 2 : (length / 2) * 3;
    return count + 1 > c ? count + 1 : c;
}

inline constexpr std::size_t InitialCapacity = 11;

template <class K, class V, class Rules>
class ArrayHeap {
public:
    ArrayHeap()
        : keys_(std::make_unique<K[]>(InitialCapacity)),
          values_(std::make_unique<V[]>(InitialCapacity)),
          length_(InitialCapacity) {}

    std::int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    std::size_t Capacity() const noexcept { return length_; }

    void Enqueue(K key, V value) {
        if (static_cast<std::size_t>(count_) == length_) Grow();
        ++count_;
        SiftUp(count_ - 1, key, std::move(value));
    }

    const K& FrontKey() const {
        CheckNotEmpty();
        return keys_[0];
    }
    V& FrontValue() {
        CheckNotEmpty();
        return values_[0];
    }

    void Dequeue() {
        CheckNotEmpty();
        K k;
        V v;
        TakeLast(k, v);
        if (count_ > 0) SiftDown(0, k, std::move(v));
    }

protected:
    void CheckNotEmpty() const {
        if (count_ == 0) throw Corvanta::Base::InvalidOperationException("The priority queue is empty.");
    }

    // Removes the last entry into k, v and clears its slot.
    void TakeLast(K& k, V& v) {
        --count_;
        k = keys_[count_];
        v = std::move(values_[count_]);
        keys_[count_] = K{};
        values_[count_] = V{};
    }

    void Grow() {
        std::size_t n = GrownCapacity(static_cast<std::size_t>(count_), length_);
        auto keys = std::make_unique<K[]>(n);
        auto values = std::make_unique<V[]>(n);
        for (std::int32_t i = 0; i < count_; ++i) {
            keys[i] = keys_[i];
            values[i] = std::move(values_[i]);
        }
        keys_ = std::move(keys);
        values_ = std::move(values);
        length_ = n;
    }

    void SiftUp(std::int32_t i, const K& k, V&& v) {
        while (i > 0) {
            std::int32_t p = (i - 1) / 2;
            if (Rules::StopsBelow(keys_[p], k)) break;
            keys_[i] = keys_[p];
            values_[i] = std::move(values_[p]);
            i = p;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    void SiftDown(std::int32_t i, const K& k, V&& v) {
        while (i < count_ / 2) {
            std::int32_t l = 2 * i + 1;
            std::int32_t r = l + 1;
            std::int32_t c = (r < count_ && Rules::PrefersRight(keys_[l], keys_[r])) ? r : l;
            if (Rules::StopsAbove(keys_[c], k)) break;
            keys_[i] = keys_[c];
            values_[i] = std::move(values_[c]);
            i = c;
        }
        keys_[i] = k;
        values_[i] = std::move(v);
    }

    std::unique_ptr<K[]> keys_;
    std::unique_ptr<V[]> values_;
    std::size_t length_;
    std::int32_t count_ = 0;
};

}  // namespace Simulation::Zelmora::Collections
