#include "simulation/Simulation.Zelmora/SmallBlocks.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZELMORA_SMALL_BLOCKS_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMORA_SMALL_BLOCKS_BYPASS 1
#endif
#endif

namespace Simulation::Zelmora::Detail {

namespace {

constexpr std::size_t Classes = SmallBlocks::MaxSize / SmallBlocks::Step;
// Enough for the churn of steps, and a
// bound on what one thread keeps: Classes * MaxKept blocks at most.
constexpr std::uint32_t MaxKept = 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that blocks freed while the thread's other
// objects are destroyed can still look at it.
struct Lists {
    FreeBlock* heads[Classes];
    std::uint32_t counts[Classes];
    bool closed;
};
thread_local Lists lists{};

// Gives the thread's blocks back when the thread ends; blocks freed later
// go straight back to the heap.
struct Closer {
    Closer() noexcept = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() {
        lists.closed = true;
        for (std::size_t i = 0; i < Classes; ++i) {
            FreeBlock* b = lists.heads[i];
            while (b) {
                FreeBlock* next = b->next;
                ::operator delete(static_cast<void*>(b));
                b = next;
            }
            lists.heads[i] = nullptr;
            lists.counts[i] = 0;
        }
    }
};
// Makes the thread's closer, once, before the thread keeps any block.
inline void OpenLists() {
    thread_local Closer closer;
    (void)closer;
}

inline std::size_t ClassOf(std::size_t n) noexcept {
    return (n + SmallBlocks::Step - 1) / SmallBlocks::Step - 1;
}

}  // namespace

void* SmallBlocks::Allocate(std::size_t n) {
#ifndef ZELMORA_SMALL_BLOCKS_BYPASS
    if (n != 0 && n <= MaxSize) {
        const std::size_t c = ClassOf(n);
        if (FreeBlock* b = lists.heads[c]) {
            lists.heads[c] = b->next;
            --lists.counts[c];
            return b;
        }
        return ::operator new((c + 1) * Step);
    }
#endif
    return ::operator new(n);
}

void SmallBlocks::Deallocate(void* p, std::size_t n) noexcept {
    (void)n;
#ifndef ZELMORA_SMALL_BLOCKS_BYPASS
    if (n != 0 && n <= MaxSize) {
        const std::size_t c = ClassOf(n);
        Lists& l = lists;
        const std::uint32_t kept = l.counts[c];
        if (kept < MaxKept && !l.closed) {
            // A list that is empty may be the thread's first: its closer is
            // made before it keeps anything.
            if (kept == 0) OpenLists();
            auto* b = static_cast<FreeBlock*>(p);
            b->next = l.heads[c];
            l.heads[c] = b;
            l.counts[c] = kept + 1;
            return;
        }
    }
#endif
    ::operator delete(p);
}

}  // namespace Simulation::Zelmora::Detail
