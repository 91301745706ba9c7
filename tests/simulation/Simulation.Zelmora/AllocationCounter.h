#pragma once
// Counts the heap allocations of this test executable's own thread, through
// a replaced global operator new (AllocationCounter.cpp).  A test reads the
// count before and after the code that must not allocate.
#include <cstddef>

namespace ZelmoraTests {

// The number of operator new calls made by the calling thread so far.
std::size_t AllocationsOfThisThread() noexcept;

class AllocationCounter {
public:
    AllocationCounter() noexcept : start_(AllocationsOfThisThread()) {}
    std::size_t Count() const noexcept { return AllocationsOfThisThread() - start_; }

private:
    std::size_t start_;
};

}  // namespace ZelmoraTests
