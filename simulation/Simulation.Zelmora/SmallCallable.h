#pragma once
// A type-erased callable kept in a small inline buffer when it fits (and on
// the heap when it does not), shared by the event actions (move-only) and
// the disposables (copyable).  A trivially copyable and destructible
// callable, or the pointer to one on the heap, is moved bytewise and
// destroyed by nothing, so the common ones move without an indirect call:
// the event heap moves actions on every step.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Simulation::Zelmora::Detail {

template <class Signature, std::size_t InlineSize, bool Copyable>
class SmallCallable;

template <class R, class... Args, std::size_t InlineSize, bool Copyable>
class SmallCallable<R(Args...), InlineSize, Copyable> {
public:
    static constexpr std::size_t BufferSize = InlineSize;

    SmallCallable() noexcept = default;

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallCallable> && std::is_invocable_r_v<R, D&, Args...> &&
                                       (!Copyable || std::is_copy_constructible_v<D>)>>
    explicit SmallCallable(F&& f) {
        Emplace(std::forward<F>(f));
    }

    SmallCallable(const SmallCallable& o)
        requires Copyable
        : ops_(nullptr) {
        if (o.ops_) o.ops_->copy(o.buf_, buf_);
        ops_ = o.ops_;
    }
    SmallCallable& operator=(const SmallCallable& o)
        requires Copyable
    {
        if (this != &o) {
            SmallCallable copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    SmallCallable(SmallCallable&& o) noexcept : ops_(o.ops_) {
        if (ops_) {
            Relocate(o.buf_, buf_);
            o.ops_ = nullptr;
        }
    }
    SmallCallable& operator=(SmallCallable&& o) noexcept {
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            if (ops_) {
                Relocate(o.buf_, buf_);
                o.ops_ = nullptr;
            }
        }
        return *this;
    }
    ~SmallCallable() { reset(); }

    // Replaces the callable by one made from f in place.
    template <class F, class D = std::decay_t<F>>
    void Emplace(F&& f) {
        reset();
        if constexpr (FitsInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::ops;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::ops;
        }
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(Args... args) { return ops_->call(buf_, std::forward<Args>(args)...); }

    // Asks the cache for what the callable will read first when it runs, if
    // it says so (a member Prefetch() const noexcept); it only issues hints,
    // so it may name objects that are gone by then.
    void Prefetch() const noexcept {
        if (ops_ && ops_->prefetch) ops_->prefetch(buf_);
    }

    void reset() noexcept {
        if (ops_) {
            if (ops_->destroy) ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }

private:
    template <class D>
    static constexpr bool FitsInline =
        sizeof(D) <= InlineSize && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(const void* from, void* to);
        // Null: the buffer may be copied bytewise and there is nothing to destroy.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
        void (*prefetch)(const void*) noexcept;
    };
    template <class D>
    static constexpr bool HasPrefetch = requires(const D& d) {
        { d.Prefetch() } noexcept;
    };
    template <class D>
    struct InlineOps {
        static R call(void* b, Args&&... args) { return (*static_cast<D*>(b))(std::forward<Args>(args)...); }
        static void copy(const void* from, void* to) {
            if constexpr (Copyable) ::new (to) D(*static_cast<const D*>(from));
        }
        static void move(void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void destroy(void* b) noexcept { static_cast<D*>(b)->~D(); }
        static void prefetch(const void* b) noexcept {
            if constexpr (HasPrefetch<D>) static_cast<const D*>(b)->Prefetch();
        }
        static constexpr bool trivial = std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
        static constexpr Ops ops{&call, Copyable ? &copy : nullptr, trivial ? nullptr : &move,
                                 trivial ? nullptr : &destroy, HasPrefetch<D> ? &prefetch : nullptr};
    };
    template <class D>
    struct HeapOps {
        static R call(void* b, Args&&... args) { return (**static_cast<D**>(b))(std::forward<Args>(args)...); }
        static void copy(const void* from, void* to) {
            if constexpr (Copyable) *static_cast<D**>(to) = new D(**static_cast<D* const*>(from));
        }
        static void destroy(void* b) noexcept { delete *static_cast<D**>(b); }
        static constexpr Ops ops{&call, Copyable ? &copy : nullptr, nullptr, &destroy, nullptr};
    };

    void Relocate(void* from, void* to) noexcept {
        if (ops_->move)
            ops_->move(from, to);
        else
            std::memcpy(to, from, InlineSize);
    }

    alignas(std::max_align_t) unsigned char buf_[InlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace Simulation::Zelmora::Detail
