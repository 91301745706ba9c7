/*
 * Tracks the export running on each thread: the constructor makes a scope current and the
 * destructor restores the outer one, so scopes must end in reverse order on their own thread.
 */
#include "lang/generators/GenerationScope.h"

#include <atomic>

namespace Corvanta::Lang::Generators {

namespace {
std::atomic<std::uint64_t> scopeCounter{0};
thread_local std::uint64_t t_current = 0;
thread_local GenerationScope* t_scope = nullptr;
}  // namespace

GenerationScope::GenerationScope() : previous_(t_current), outer_(t_scope) {
    // Adding 1 gives the first export number 1, leaving 0 for "none".
    t_current = scopeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    t_scope = this;
}

GenerationScope::~GenerationScope() {
    t_current = previous_;
    t_scope = outer_;
}

void GenerationScope::Keep(std::shared_ptr<const void> built) {
    if (t_scope) t_scope->kept_.push_back(std::move(built));
}

std::uint64_t GenerationScope::Current() noexcept {
    return t_current;
}

}  // namespace Corvanta::Lang::Generators
