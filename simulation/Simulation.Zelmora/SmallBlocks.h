#pragma once
// Recycled storage for the small shared objects that process steps make and
// drop at a high rate (continuations, process functions, continuation
// parameters).  Each thread keeps a bounded free list per size class; a
// block freed on another thread than the one that made it simply joins that
// thread's list, since every block is one plain allocation of its class
// size.  Under the address sanitizer the lists are bypassed, so that a use
// after free is still caught.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "simulation/Simulation.Zelmora/RecyclingBypass.h"

namespace Simulation::Zelmora::Detail {

class SmallBlocks {
public:
    static constexpr std::size_t Step = 16;
    static constexpr std::size_t MaxSize = 256;

    // Taking a kept block and keeping one are inline: a process step makes
    // and drops several.
    static void* Allocate(std::size_t n);
    static void Deallocate(void* p, std::size_t n) noexcept;

    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t Classes = MaxSize / Step;
    // The size class of n bytes, 1 <= n <= MaxSize.
    static constexpr std::size_t ClassOf(std::size_t n) noexcept { return (n - 1) / Step; }
    // Enough for the churn of steps, and a bound on what one thread keeps:
    // Classes * MaxKept blocks at most.
    static constexpr std::uint32_t MaxKept = 1024;
    // Trivially destructible, so that blocks freed while the thread's other
    // objects are destroyed can still look at it.
    struct Lists {
        FreeBlock* heads[Classes];
        std::uint32_t counts[Classes];
        // The thread's closer is made and has not run yet: a block may be
        // kept inline, even on an empty list (with one process, every
        // block a step makes is the only one of its class).
        bool open;
        bool closed;
    };
    static inline thread_local Lists lists{};

private:
    // A block of the class of n (or of n bytes beyond the classes) from the
    // heap.
    static void* AllocateFresh(std::size_t n);
    // Keeps the block when the lists are not open yet (making the thread's
    // closer first) or frees it when its list is full or closed.
    static void DeallocateSlow(void* p, std::size_t n) noexcept;
    // Puts p at the head of list c, which keeps `kept` blocks.
    static void Keep(Lists& l, std::size_t c, std::uint32_t kept, void* p) noexcept {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = l.heads[c];
        l.heads[c] = b;
        l.counts[c] = kept + 1;
    }
};

inline void* SmallBlocks::Allocate(std::size_t n) {
#ifndef ZELMORA_RECYCLING_BYPASS
    // n - 1 wraps for n == 0, which the heap serves.
    if (n - 1 < MaxSize) {
        const std::size_t c = ClassOf(n);
        Lists& l = lists;
        if (FreeBlock* b = l.heads[c]) {
            l.heads[c] = b->next;
            --l.counts[c];
            return b;
        }
    }
#endif
    return AllocateFresh(n);
}

inline void SmallBlocks::Deallocate(void* p, std::size_t n) noexcept {
#ifndef ZELMORA_RECYCLING_BYPASS
    if (n - 1 < MaxSize) {
        const std::size_t c = ClassOf(n);
        Lists& l = lists;
        const std::uint32_t kept = l.counts[c];
        if (kept < MaxKept && l.open) [[likely]] {
            Keep(l, c, kept, p);
            return;
        }
    }
#endif
    DeallocateSlow(p, n);
}

// An allocator over SmallBlocks, for std::allocate_shared.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;

    SmallBlockAllocator() noexcept = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(SmallBlocks::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlocks::Deallocate(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const SmallBlockAllocator&, const SmallBlockAllocator<U>&) noexcept {
        return true;
    }
};

// std::make_shared, with its object and control block in recycled storage.
template <class T, class... Args>
std::shared_ptr<T> MakeSharedSmall(Args&&... args) {
    return std::allocate_shared<T>(SmallBlockAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Simulation::Zelmora::Detail
