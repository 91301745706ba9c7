#pragma once
// The shared counter of tests/support under the name the kernel's tests use.
#include "tests/support/AllocationCounter.h"

namespace ZelmoraTests {
using TestSupport::AllocationCounter;
using TestSupport::AllocationsOfThisThread;
}  // namespace ZelmoraTests
