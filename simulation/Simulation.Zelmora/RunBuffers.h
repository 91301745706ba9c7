#pragma once
// Recycled storage for the large buffers that a run makes when it starts and
// drops when it ends (the memo tables of its integrals above all).  The runs
// of a series are alike, so the next run on the same thread asks for the
// same sizes again: each thread keeps the buffers of its last runs, by exact
// size, up to a bound, and hands them out again.  Without this every run
// would grow the thread's heap and give it back to the system at its end,
// which interrupts every processor running the process and makes the next
// run fault the pages in again.
//
// A buffer freed on another thread than the one that made it simply joins
// that thread's cache, since every buffer is one plain allocation of its
// size.  The bound is large enough for the tables of a model of a thousand
// stocks over ten thousand steps: what the last run needed at once is what
// the next one needs again.  A thread that runs no more runs for now (a
// worker of an experiment, at its end) trims what it keeps down to a few
// megabytes, which the next series' small tables can still use, and what a
// thread keeps is freed when it ends.  Under the address sanitizer the
// caches are bypassed, so that a use after free is still caught.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora/RecyclingBypass.h"

namespace Simulation::Zelmora::Detail {

class RunBuffers {
public:
    // Smaller buffers are served well by the heap's own per-thread bins.
    static constexpr std::size_t MinSize = 512;
    // What one thread keeps at most, in bytes and in distinct sizes.
    static constexpr std::size_t MaxKeptBytes = std::size_t(512) << 20;
    // What a thread keeps at most once trimmed.
    static constexpr std::size_t LingerBytes = std::size_t(4) << 20;
    static constexpr std::size_t Shelves = 16;

    // n bytes, aligned as operator new aligns them.
    static void* Allocate(std::size_t n);
    static void Deallocate(void* p, std::size_t n) noexcept;

    // Frees what the calling thread keeps beyond LingerBytes, least recently
    // used first.
    static void TrimThisThread() noexcept;

    // The bytes kept by the calling thread, and by all threads together (for
    // measurements: what is kept for later runs is no run's own).
    static std::size_t KeptBytesOfThisThread() noexcept;
    static std::size_t KeptBytesOfAllThreads() noexcept;
};

// An allocator over RunBuffers, for the containers of run-scoped tables.
template <class T>
struct RunBufferAllocator {
    using value_type = T;

    RunBufferAllocator() noexcept = default;
    template <class U>
    RunBufferAllocator(const RunBufferAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        } else {
            if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
            return static_cast<T*>(RunBuffers::Allocate(n * sizeof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(p, std::align_val_t(alignof(T)));
        else
            RunBuffers::Deallocate(p, n * sizeof(T));
    }

    // Made without arguments, an element is default-initialised: a table of
    // numbers sized up front is then written slot by slot as it fills, and
    // each of its pages is touched only once its first slot is.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    friend bool operator==(const RunBufferAllocator&, const RunBufferAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace Simulation::Zelmora::Detail
