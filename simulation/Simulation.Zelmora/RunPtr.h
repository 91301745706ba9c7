#pragma once
// Handles to objects that live inside one run: process and continuation
// identifiers and transact identities.  A run is executed by one thread at a
// time, and what it makes is copied and dropped only by that thread, so the
// counts of handles are plain integers in a header before the object.
// (std::shared_ptr counts atomically once a process has started any thread,
// as every experiment's pool does, and those counts cost a process step
// more than the rest of its work.)  Objects that the runs of a series share
// keep std::shared_ptr.
//
// RunPtr owns; RunWeakPtr observes, like std::weak_ptr: the object goes with
// the last RunPtr, its storage with the last handle of either kind.  An
// object made by MakeRunPtr can hand out handles to itself (FromThis).
// A handle that outlives its run is still sound: it only holds the object.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

#include "simulation/Simulation.Zelmora/SmallBlocks.h"

namespace Simulation::Zelmora {

namespace Detail {

struct RunCounts {
    std::uint32_t strong = 1;
    // Weak handles, plus one while the object is being destroyed.
    std::uint32_t weak = 0;
};

// The object follows its counts at this offset in one block.
inline constexpr std::size_t RunHeader =
    (sizeof(RunCounts) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

template <class T>
RunCounts* CountsOf(const T* p) noexcept {
    return reinterpret_cast<RunCounts*>(
        const_cast<char*>(reinterpret_cast<const char*>(p)) - RunHeader);
}

template <class T>
void FreeRunBlock(T* p) noexcept {
    RunCounts* counts = CountsOf(p);
    counts->~RunCounts();
    SmallBlocks::Deallocate(counts, RunHeader + sizeof(T));
}

template <class T>
void ReleaseStrong(T* p) noexcept {
    RunCounts* counts = CountsOf(p);
    if (--counts->strong != 0) return;
    // Weak handles dropped by the destructor (a table entry of the object,
    // say) must not free the block under it.
    ++counts->weak;
    p->~T();
    if (--counts->weak == 0) FreeRunBlock(p);
}

}  // namespace Detail

template <class T>
class RunWeakPtr;

template <class T>
class RunPtr {
public:
    using element_type = T;

    RunPtr() noexcept = default;
    RunPtr(std::nullptr_t) noexcept {}  // NOLINT: like a pointer

    RunPtr(const RunPtr& o) noexcept : p_(o.p_) {
        if (p_) ++Detail::CountsOf(p_)->strong;
    }
    RunPtr(RunPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RunPtr& operator=(const RunPtr& o) noexcept {
        RunPtr copy(o);
        std::swap(p_, copy.p_);
        return *this;
    }
    RunPtr& operator=(RunPtr&& o) noexcept {
        RunPtr taken(std::move(o));
        std::swap(p_, taken.p_);
        return *this;
    }
    RunPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~RunPtr() {
        if (p_) Detail::ReleaseStrong(p_);
    }

    // A new handle to an object made by MakeRunPtr that is still alive (for
    // the object itself, like shared_from_this).
    static RunPtr FromThis(T* self) noexcept {
        RunPtr r;
        r.p_ = self;
        ++Detail::CountsOf(self)->strong;
        return r;
    }

    void reset() noexcept {
        RunPtr gone(std::move(*this));
    }
    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    std::uint32_t use_count() const noexcept { return p_ ? Detail::CountsOf(p_)->strong : 0; }

    friend bool operator==(const RunPtr& a, const RunPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const RunPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }
    friend auto operator<=>(const RunPtr& a, const RunPtr& b) noexcept {
        return std::compare_three_way{}(a.p_, b.p_);
    }

private:
    template <class U, class... A>
    friend RunPtr<U> MakeRunPtr(A&&... args);
    friend class RunWeakPtr<T>;

    T* p_ = nullptr;
};

template <class T>
class RunWeakPtr {
public:
    RunWeakPtr() noexcept = default;
    RunWeakPtr(const RunPtr<T>& p) noexcept : p_(p.p_) {  // NOLINT: like std::weak_ptr
        if (p_) ++Detail::CountsOf(p_)->weak;
    }
    RunWeakPtr(const RunWeakPtr& o) noexcept : p_(o.p_) {
        if (p_) ++Detail::CountsOf(p_)->weak;
    }
    RunWeakPtr(RunWeakPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RunWeakPtr& operator=(const RunWeakPtr& o) noexcept {
        RunWeakPtr copy(o);
        std::swap(p_, copy.p_);
        return *this;
    }
    RunWeakPtr& operator=(RunWeakPtr&& o) noexcept {
        RunWeakPtr taken(std::move(o));
        std::swap(p_, taken.p_);
        return *this;
    }
    ~RunWeakPtr() {
        if (p_ && --Detail::CountsOf(p_)->weak == 0 && Detail::CountsOf(p_)->strong == 0)
            Detail::FreeRunBlock(p_);
    }

    // A weak handle to an object made by MakeRunPtr.
    static RunWeakPtr FromThis(const T* self) noexcept {
        RunWeakPtr r;
        r.p_ = const_cast<T*>(self);
        ++Detail::CountsOf(self)->weak;
        return r;
    }

    void reset() noexcept {
        RunWeakPtr gone(std::move(*this));
    }
    bool expired() const noexcept { return !p_ || Detail::CountsOf(p_)->strong == 0; }
    RunPtr<T> lock() const noexcept {
        if (expired()) return nullptr;
        return RunPtr<T>::FromThis(p_);
    }

private:
    T* p_ = nullptr;
};

// A new object of T(args...) with its counts, in recycled storage.
template <class T, class... A>
RunPtr<T> MakeRunPtr(A&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* block = Detail::SmallBlocks::Allocate(Detail::RunHeader + sizeof(T));
    auto* counts = ::new (block) Detail::RunCounts();
    T* p;
    try {
        p = ::new (static_cast<char*>(block) + Detail::RunHeader) T(std::forward<A>(args)...);
    } catch (...) {
        counts->~RunCounts();
        Detail::SmallBlocks::Deallocate(block, Detail::RunHeader + sizeof(T));
        throw;
    }
    RunPtr<T> r;
    r.p_ = p;
    return r;
}

}  // namespace Simulation::Zelmora

template <class T>
struct std::hash<Simulation::Zelmora::RunPtr<T>> {
    std::size_t operator()(const Simulation::Zelmora::RunPtr<T>& p) const noexcept {
        return std::hash<T*>{}(p.get());
    }
};
