// The replaced global allocation functions behind AllocationCounter.  Every
// form of operator new ends in one of the two counting forms below, and every
// form of operator delete in std::free, so the pairs always match.
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// One counter per thread, so no locking is needed and other threads don't disturb a measurement.
// It starts from a constant, so allocations made during static initialisation can already use it.
// It only grows: releasing memory doesn't lower it.
thread_local std::size_t allocations = 0;

void* Allocate(std::size_t size) {
    // Counted before the attempt, so a failed allocation is included.
    ++allocations;
    // malloc may return null for size 0, which would look like a failure here, while operator new
    // must return a non-null pointer; hence at least one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(alignment);
    void* p = nullptr;
    // posix_memalign demands a multiple of the pointer size, so a smaller alignment is raised: 4
    // becomes 8 where pointers have 8 bytes. It reports failure through its result.
    if (posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t TestSupport::AllocationsOfThisThread() noexcept {
    return allocations;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The exception has to be caught here: leaving a noexcept function with it would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t al) {
    return AllocateAligned(size, al);
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return AllocateAligned(size, al);
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, al);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, al);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// Memory from posix_memalign is released by plain free, so the alignment isn't needed.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
