#include "simulation/Simulation.Zelmora/SmallBlocks.h"

namespace Simulation::Zelmora::Detail {

namespace {

// Gives the thread's blocks back when the thread ends; blocks freed later
// go straight back to the heap.
struct Closer {
    Closer() noexcept = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() {
        SmallBlocks::Lists& lists = SmallBlocks::lists;
        lists.open = false;
        lists.closed = true;
        for (std::size_t i = 0; i < SmallBlocks::Classes; ++i) {
            SmallBlocks::FreeBlock* b = lists.heads[i];
            while (b) {
                SmallBlocks::FreeBlock* next = b->next;
                ::operator delete(static_cast<void*>(b));
                b = next;
            }
            lists.heads[i] = nullptr;
            lists.counts[i] = 0;
        }
    }
};
#ifndef ZELMORA_RECYCLING_BYPASS
// Makes the thread's closer, once, before the thread keeps any block.
inline void OpenLists() {
    thread_local Closer closer;
    (void)closer;
}
#endif

}  // namespace

void* SmallBlocks::AllocateFresh(std::size_t n) {
#ifndef ZELMORA_RECYCLING_BYPASS
    if (n != 0 && n <= MaxSize) return ::operator new((ClassOf(n) + 1) * Step);
#endif
    return ::operator new(n);
}

void SmallBlocks::DeallocateSlow(void* p, std::size_t n) noexcept {
    (void)n;
#ifndef ZELMORA_RECYCLING_BYPASS
    if (n != 0 && n <= MaxSize) {
        const std::size_t c = ClassOf(n);
        Lists& l = lists;
        const std::uint32_t kept = l.counts[c];
        if (kept < MaxKept && !l.closed) {
            // The thread's first kept block: its closer is made before it
            // keeps anything.
            OpenLists();
            l.open = true;
            Keep(l, c, kept, p);
            return;
        }
    }
#endif
    ::operator delete(p);
}

}  // namespace Simulation::Zelmora::Detail
