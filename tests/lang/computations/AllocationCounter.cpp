/*
 * Replaces the global allocation functions with ones built on malloc and free, and tallies calls
 * and requested bytes in thread-local variables while t_counting is set. Constructing a counter
 * zeroes the tallies and turns counting on, and destroying it turns counting off. The accessors
 * read the tallies of the calling thread, since the state belongs to the thread and not to the
 * object.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local std::size_t t_count = 0;
thread_local std::size_t t_bytes = 0;

void* Allocate(std::size_t size) {
    if (t_counting) {
        ++t_count;
        t_bytes += size;
    }
    // malloc(0) may return null, which would look like a failure here. The bytes were added before
    // this step, so an empty request counts as one call of 0 bytes.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The non-throwing forms end in malloc too (the standard library's temporary
// buffers use them), so that every form of delete below may free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_counting) {
        ++t_count;
        t_bytes += size;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (t_counting) {
        ++t_count;
        t_bytes += size;
    }
    return std::malloc(size == 0 ? 1 : size);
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

namespace Corvanta::Lang::Computations::Testing {

AllocationCounter::AllocationCounter() {
    t_count = 0;
    t_bytes = 0;
    t_counting = true;
}
AllocationCounter::~AllocationCounter() {
    t_counting = false;
}
std::size_t AllocationCounter::Count() const {
    return t_count;
}
std::size_t AllocationCounter::Bytes() const {
    return t_bytes;
}

}  // namespace Corvanta::Lang::Computations::Testing
