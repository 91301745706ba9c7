#pragma once
// The array binary heap behind both priority queues.  Its sift rules fix the
// order in which entries with equal keys leave, and a model's results depend
// on that order of simultaneous events, so neither std::priority_queue nor
// std::push_heap can stand in for it.  Rules supplies the three key tests,
// written exactly as the sifts compare (which also fixes how NaN behaves).
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Collections {

// Capacity growth: from 11 slots, 24, 50, 102, 153, ...
inline std::size_t GrownCapacity(std::size_t count, std::size_t length) noexcept {
    std::size_t c = length < 64 ? 2 * length + 2 : (length / 2) * 3;
    return count + 1 > c ? count + 1 : c;
}

inline constexpr std::size_t InitialCapacity = 11;

// An entry of the heap: its key and its value side by side, so that a sift
// step reads one place instead of two arrays.  A key with room to spare may
// take a small value into it (see PriorityQueue2.h).
template <class K, class V>
struct HeapEntry {
    K key{};
    V value{};

    HeapEntry() = default;
    HeapEntry(const K& k, V&& v) : key(k), value(std::move(v)) {}
    const K& Key() const noexcept { return key; }
    V& Value() noexcept { return value; }
    const V& Value() const noexcept { return value; }
};

// The entries of a heap in one block aligned to a cache line.  Entries of
// 16 bytes start one entry into the line: then the two children of every
// entry share a line, and so do its four grandchildren, which a sift down
// fetches one level ahead.
template <class Entry>
class HeapEntries {
public:
    static constexpr std::size_t CacheLine = 64;
    static constexpr bool LineShaped = sizeof(Entry) == 16;

    explicit HeapEntries(std::size_t n) : n_(n) {
        block_ = ::operator new(Offset + n * sizeof(Entry), std::align_val_t{CacheLine});
        data_ = reinterpret_cast<Entry*>(static_cast<unsigned char*>(block_) + Offset);
        try {
            std::uninitialized_value_construct_n(data_, n);
        } catch (...) {
            ::operator delete(block_, std::align_val_t{CacheLine});
            throw;
        }
    }
    HeapEntries(HeapEntries&& o) noexcept
        : block_(std::exchange(o.block_, nullptr)), data_(std::exchange(o.data_, nullptr)), n_(std::exchange(o.n_, 0)) {}
    HeapEntries& operator=(HeapEntries&& o) noexcept {
        HeapEntries gone(std::move(*this));
        block_ = std::exchange(o.block_, nullptr);
        data_ = std::exchange(o.data_, nullptr);
        n_ = std::exchange(o.n_, 0);
        return *this;
    }
    ~HeapEntries() {
        if (!block_) return;
        std::destroy_n(data_, n_);
        ::operator delete(block_, std::align_val_t{CacheLine});
    }

    Entry& operator[](std::size_t i) noexcept { return data_[i]; }
    const Entry& operator[](std::size_t i) const noexcept { return data_[i]; }
    const Entry* Data() const noexcept { return data_; }

private:
    static constexpr std::size_t Offset = LineShaped ? sizeof(Entry) : 0;
    void* block_ = nullptr;
    Entry* data_ = nullptr;
    std::size_t n_ = 0;
};

template <class K, class V, class Rules>
class ArrayHeap {
    using Entry = HeapEntry<K, V>;

public:
    ArrayHeap() : entries_(InitialCapacity), length_(InitialCapacity) {}

    std::int32_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    std::size_t Capacity() const noexcept { return length_; }

    void Enqueue(K key, V value) {
        if (!HasRoom()) Grow();
        EnqueueInRoom(key, std::move(value));
    }

    decltype(auto) FrontKey() const {
        CheckNotEmpty();
        return entries_[0].Key();
    }
    V& FrontValue() {
        CheckNotEmpty();
        return entries_[0].Value();
    }

    void Dequeue() {
        CheckNotEmpty();
        Entry last = TakeLast();
        if (count_ > 0) SiftDown(0, std::move(last));
    }

    // The same operations for a caller that has checked the count itself
    // (the event loop, once per event).
    const Entry& Front() const noexcept { return entries_[0]; }
    // The entry at index i < Count() in the heap's array (the front's
    // children are 1 and 2).
    const Entry& At(std::int32_t i) const noexcept { return entries_[i]; }
    void DequeueFront() {
        Entry last = TakeLast();
        if (count_ > 0) SiftDown(0, std::move(last));
    }
    // Room for one more entry without growing: the entry then goes in
    // without anything that could fail.
    bool HasRoom() const noexcept { return static_cast<std::size_t>(count_) < length_; }
    void EnqueueInRoom(K key, V value) {
        ++count_;
        SiftUp(count_ - 1, Entry(key, std::move(value)));
    }

protected:
    void CheckNotEmpty() const {
        if (count_ == 0) throw Corvanta::Base::InvalidOperationException("The priority queue is empty.");
    }

    // Removes the last entry and clears its place.
    Entry TakeLast() {
        --count_;
        Entry e = std::move(entries_[count_]);
        // What a moved-from value still holds goes now; plain values stay.
        if constexpr (!std::is_trivially_destructible_v<Entry>) entries_[count_] = Entry();
        return e;
    }

    void Grow() {
        std::size_t n = GrownCapacity(static_cast<std::size_t>(count_), length_);
        HeapEntries<Entry> entries(n);
        for (std::int32_t i = 0; i < count_; ++i) entries[i] = std::move(entries_[i]);
        entries_ = std::move(entries);
        length_ = n;
    }

    void SiftUp(std::int32_t i, Entry&& e) {
        while (i > 0) {
            std::int32_t p = (i - 1) / 2;
            if (Rules::StopsBelow(entries_[p].Key(), e.Key())) break;
            entries_[i] = std::move(entries_[p]);
            i = p;
        }
        entries_[i] = std::move(e);
    }

    // A heap this small stays in the first level of the cache: fetching
    // ahead would only cost instructions, and a mispredicted choice of
    // child costs less than waiting for each comparison.  A larger heap
    // fetches the grandchildren ahead and chooses the child without a
    // branch (Rules::PrefersRightFlat, the same test without short cuts):
    // which child is smaller is a coin toss.
    static constexpr std::int32_t PrefetchFrom = 256;

    void SiftDown(std::int32_t i, Entry&& e) {
        // Read once: the entries' stores could otherwise be taken to change it.
        const std::int32_t n = count_;
        if constexpr (HeapEntries<Entry>::LineShaped) {
            if (n >= PrefetchFrom) {
                SiftDownIn<true>(i, std::move(e), n);
                return;
            }
        }
        SiftDownIn<false>(i, std::move(e), n);
    }

    template <bool Large>
    void SiftDownIn(std::int32_t i, Entry&& e, const std::int32_t n) {
        const std::int32_t half = n / 2;
        while (i < half) {
            if constexpr (Large) {
                // The grandchildren's line, for the next step.
                const std::int32_t g = 4 * i + 3;
                if (g < n) __builtin_prefetch(entries_.Data() + g);
            }
            std::int32_t l = 2 * i + 1;
            std::int32_t r = l + 1;
            std::int32_t c = l;
            if constexpr (Large) {
                if (r < n) c += static_cast<std::int32_t>(Rules::PrefersRightFlat(entries_[l].Key(), entries_[r].Key()));
            } else {
                if (r < n && Rules::PrefersRight(entries_[l].Key(), entries_[r].Key())) c = r;
            }
            if (Rules::StopsAbove(entries_[c].Key(), e.Key())) break;
            entries_[i] = std::move(entries_[c]);
            i = c;
        }
        entries_[i] = std::move(e);
    }

    HeapEntries<Entry> entries_;
    std::size_t length_;
    std::int32_t count_ = 0;
};

}  // namespace Simulation::Zelmora::Collections
