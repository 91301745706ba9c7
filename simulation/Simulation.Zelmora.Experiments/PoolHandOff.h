#pragma once
// oneTBB comes from the distribution uninstrumented, so the thread sanitizer
// sees neither that a task handed to the pool starts after it was handed
// over nor that a task group's wait returns after its tasks have ended: every
// read of what a task was given would look like a race.  A hand-over after
// the work is made and before the pool is given it, and a take-over where the
// work starts (before it reads anything it was given), order them as a
// lock's release and acquire would; elsewhere the calls are nothing.  All
// hand-offs share one key, since a task cannot read a key of its own before
// it has taken over.
#if defined(__SANITIZE_THREAD__)
#define ZELMORA_POOL_HAND_OFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELMORA_POOL_HAND_OFF 1
#endif
#endif

#ifdef ZELMORA_POOL_HAND_OFF
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace Simulation::Zelmora::Experiments::Detail {

#ifdef ZELMORA_POOL_HAND_OFF
inline void* PoolHandOffKey() noexcept {
    static char key;
    return &key;
}
#endif

inline void HandOver() noexcept {
#ifdef ZELMORA_POOL_HAND_OFF
    __tsan_release(PoolHandOffKey());
#endif
}

inline void TakeOver() noexcept {
#ifdef ZELMORA_POOL_HAND_OFF
    __tsan_acquire(PoolHandOffKey());
#endif
}

// A task's work on the pool: taken over when it starts, handed back (to the
// waiter of its group) when everything in its scope has ended.
class PoolTaskScope {
public:
    PoolTaskScope() noexcept { TakeOver(); }
    ~PoolTaskScope() { HandOver(); }
    PoolTaskScope(const PoolTaskScope&) = delete;
    PoolTaskScope& operator=(const PoolTaskScope&) = delete;
};

}  // namespace Simulation::Zelmora::Experiments::Detail
