#pragma once
// Recycled storage for the small shared objects that process steps make and
// drop at a high rate (continuations, process functions, continuation
// parameters).  Each thread keeps a bounded free list per size class; a
// block freed on another thread than the one that made it simply joins that
// thread's list, since every block is one plain allocation of its class
// size.  Under the address sanitizer the lists are bypassed, so that a use
// after free is still caught.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Simulation::Zelmora::Detail {

class SmallBlocks {
public:
    static constexpr std::size_t Step = 16;
    static constexpr std::size_t MaxSize = 256;

    static void* Allocate(std::size_t n);
    static void Deallocate(void* p, std::size_t n) noexcept;
};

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
