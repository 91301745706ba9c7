#pragma once
// Counts the calls of the global operator new made on this thread while a
// counter is alive, and the bytes they ask for.  The replacement operators are in
// AllocationCounter.cpp; they are the only ones in lang_core_tests.
#include <cstddef>

namespace Corvanta::Lang::Computations::Testing {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;
    // The bytes those calls asked for (freed or not).
    std::size_t Bytes() const;
};

}  // namespace Corvanta::Lang::Computations::Testing
