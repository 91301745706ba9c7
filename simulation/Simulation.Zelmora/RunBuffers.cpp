#include "simulation/Simulation.Zelmora/RunBuffers.h"

#include <atomic>
#include <mutex>

namespace Simulation::Zelmora::Detail {

namespace {

struct FreeBuffer {
    FreeBuffer* next;
};

// The kept buffers of one size.  A shelf with no buffer is free for any
// size.
struct Shelf {
    std::size_t size;
    FreeBuffer* head;
    std::uint64_t lastUse;  // of the cache's clock: the least recently used shelf goes first
};

// One thread's cache.  Trivially destructible, so that buffers freed while
// the thread's other objects are destroyed can still look at it.
struct Cache {
    Shelf shelves[RunBuffers::Shelves];
    std::size_t keptBytes;
    std::uint64_t clock;
    // keptBytes as other threads may read it; written only by this thread.
    std::atomic<std::size_t> published;
    bool open;
    bool closed;
    Cache* previous;  // in the list of open caches
    Cache* next;
};

constinit thread_local Cache cache{};

// The open caches, for the sum of what all threads keep.
constinit std::mutex cachesLock;
constinit Cache* caches = nullptr;

// Under the sanitizer nothing is kept, and nothing below is called.
#ifndef ZELMORA_RECYCLING_BYPASS
void Publish(Cache& c) noexcept { c.published.store(c.keptBytes, std::memory_order_relaxed); }

void Empty(Cache& c, Shelf& s) noexcept {
    for (FreeBuffer* b = s.head; b;) {
        FreeBuffer* next = b->next;
        ::operator delete(static_cast<void*>(b), s.size);
        c.keptBytes -= s.size;
        b = next;
    }
    s.head = nullptr;
}

// Frees what the thread keeps when the thread ends; buffers freed later go
// straight back to the heap.
struct Closer {
    Closer() noexcept = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() {
        Cache& c = cache;
        c.closed = true;
        for (Shelf& s : c.shelves) Empty(c, s);
        Publish(c);
        const std::lock_guard<std::mutex> lock(cachesLock);
        if (c.previous)
            c.previous->next = c.next;
        else
            caches = c.next;
        if (c.next) c.next->previous = c.previous;
    }
};

// Makes the thread's closer, once, before the thread keeps any buffer.
void Open(Cache& c) {
    thread_local Closer closer;
    (void)closer;
    const std::lock_guard<std::mutex> lock(cachesLock);
    c.previous = nullptr;
    c.next = caches;
    if (caches) caches->previous = &c;
    caches = &c;
    c.open = true;
}

// The shelf of buffers of n bytes: the one that holds them, else a free
// one, else the least recently used one, emptied.
Shelf& ShelfFor(Cache& c, std::size_t n) noexcept {
    Shelf* freeShelf = nullptr;
    Shelf* oldest = &c.shelves[0];
    for (Shelf& s : c.shelves) {
        if (s.head && s.size == n) return s;
        if (!s.head) {
            if (!freeShelf) freeShelf = &s;
        } else if (s.lastUse < oldest->lastUse || !oldest->head) {
            oldest = &s;
        }
    }
    Shelf& s = freeShelf ? *freeShelf : *oldest;
    Empty(c, s);
    s.size = n;
    return s;
}

// Frees buffers of the least recently used shelves other than `keep` until
// at most `limit` bytes are kept; false if even that is not enough.
bool FreeOldestDownTo(Cache& c, std::size_t limit, const Shelf* keep) noexcept {
    while (c.keptBytes > limit) {
        Shelf* oldest = nullptr;
        for (Shelf& s : c.shelves)
            if (&s != keep && s.head && (!oldest || s.lastUse < oldest->lastUse)) oldest = &s;
        if (!oldest) return false;
        FreeBuffer* b = oldest->head;
        oldest->head = b->next;
        ::operator delete(static_cast<void*>(b), oldest->size);
        c.keptBytes -= oldest->size;
    }
    return true;
}

// Makes room for n more bytes (at most the bound) by freeing buffers of the
// least recently used shelves other than `keep`.
bool MakeRoom(Cache& c, std::size_t n, const Shelf& keep) noexcept {
    return FreeOldestDownTo(c, RunBuffers::MaxKeptBytes - n, &keep);
}
#endif

}  // namespace

void* RunBuffers::Allocate(std::size_t n) {
#ifndef ZELMORA_RECYCLING_BYPASS
    if (n >= MinSize) {
        Cache& c = cache;
        for (Shelf& s : c.shelves) {
            if (s.head && s.size == n) {
                FreeBuffer* b = s.head;
                s.head = b->next;
                s.lastUse = ++c.clock;
                c.keptBytes -= n;
                Publish(c);
                return b;
            }
        }
    }
#endif
    return ::operator new(n);
}

void RunBuffers::Deallocate(void* p, std::size_t n) noexcept {
#ifndef ZELMORA_RECYCLING_BYPASS
    if (n >= MinSize && n <= MaxKeptBytes) {
        Cache& c = cache;
        if (!c.closed) {
            if (!c.open) {
                try {
                    Open(c);
                } catch (...) {
                    // No closer, so nothing may be kept: the heap takes it.
                    ::operator delete(p, n);
                    return;
                }
            }
            Shelf& s = ShelfFor(c, n);
            if (MakeRoom(c, n, s)) {
                auto* b = static_cast<FreeBuffer*>(p);
                b->next = s.head;
                s.head = b;
                s.lastUse = ++c.clock;
                c.keptBytes += n;
                Publish(c);
                return;
            }
        }
    }
#endif
    ::operator delete(p, n);
}

void RunBuffers::TrimThisThread() noexcept {
#ifndef ZELMORA_RECYCLING_BYPASS
    Cache& c = cache;
    FreeOldestDownTo(c, LingerBytes, nullptr);
    Publish(c);
#endif
}

std::size_t RunBuffers::KeptBytesOfThisThread() noexcept { return cache.keptBytes; }

std::size_t RunBuffers::KeptBytesOfAllThreads() noexcept {
    const std::lock_guard<std::mutex> lock(cachesLock);
    std::size_t sum = 0;
    for (const Cache* c = caches; c; c = c->next) sum += c->published.load(std::memory_order_relaxed);
    return sum;
}

}  // namespace Simulation::Zelmora::Detail
