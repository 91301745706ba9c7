#include "lang/generators/GenerationScope.h"

#include <atomic>

namespace Corvanta::Lang::Generators {

namespace {
std::atomic<std::uint64_t> scopeCounter{0};
thread_local std::uint64_t t_current = 0;
}  // namespace

GenerationScope::GenerationScope() : previous_(t_current) {
    t_current = scopeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

GenerationScope::~GenerationScope() {
    t_current = previous_;
}

std::uint64_t GenerationScope::Current() noexcept {
    return t_current;
}

}  // namespace Corvanta::Lang::Generators
