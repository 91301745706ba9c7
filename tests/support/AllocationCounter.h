#pragma once
// Counts the heap allocations of the calling thread, through a replaced
// global operator new (AllocationCounter.cpp, in the test support library:
// an executable that uses the counter gets the replacement, the others keep
// the standard one).  A test reads the count before and after the code that
// must not allocate.
#include <cstddef>

namespace TestSupport {

// The number of operator new calls made by the calling thread so far.
std::size_t AllocationsOfThisThread() noexcept;

class AllocationCounter {
public:
    AllocationCounter() noexcept : start_(AllocationsOfThisThread()) {}
    std::size_t Count() const noexcept { return AllocationsOfThisThread() - start_; }

private:
    std::size_t start_;
};

}  // namespace TestSupport
